// The list box's clicks and the selection they leave, by style: run on the
// model natively and as real clicks with Ctrl and Shift under Wine.
#pragma once

#include "odctrl/od_list_box_model.h"

#include <vector>

// The keys are the state held during the click; both can be false for a plain one.
struct ListBoxClick {
  int nIndex;  // -1: below every item
  bool bCtrl;
  bool bShift;
};

// The selection is compared as a whole list, so its indices must be in ascending order, as the
// model returns them.
struct ListBoxClickCase {
  const char* pszName;
  ODListBoxSelMode mode;
  std::vector<ListBoxClick> clicks;
  std::vector<int> selection;
  // -1 means no anchor, which is how the single and multiple styles end. In the extended style a
  // plain or Ctrl click sets it, even when Ctrl takes the item out, while Shift leaves it. After
  // clicks on 3, then 5 and 0 with Shift, the second range replaces the first: 0 to 3, anchor
  // still 3.
  int nAnchor;
};

// On a list of six items.
inline const std::vector<ListBoxClickCase>& ListBoxClickCases() {
  // Built at the first call and kept until the program ends, so the returned reference stays good.
  static const std::vector<ListBoxClickCase> cases = {
      {"single click", ODListBoxSelMode::kSingle, {{1, false, false}, {3, false, false}}, {3}, -1},
      {"single ignores the keys",
       ODListBoxSelMode::kSingle,
       {{1, true, false}, {4, false, true}},
       {4},
       -1},
      {"multiple toggles",
       ODListBoxSelMode::kMultiple,
       {{1, false, false}, {3, false, false}, {1, false, false}},
       {3},
       -1},
      {"multiple has no ranges",
       ODListBoxSelMode::kMultiple,
       {{0, false, false}, {4, false, true}},
       {0, 4},
       -1},
      {"extended plain click",
       ODListBoxSelMode::kExtended,
       {{1, false, false}, {2, false, false}},
       {2},
       2},
      {"extended ctrl adds",
       ODListBoxSelMode::kExtended,
       {{1, false, false}, {3, true, false}, {4, true, false}},
       {1, 3, 4},
       4},
      {"extended ctrl toggles off",
       ODListBoxSelMode::kExtended,
       {{1, false, false}, {3, true, false}, {1, true, false}},
       {3},
       1},
      {"extended shift from the anchor",
       ODListBoxSelMode::kExtended,
       {{1, false, false}, {4, false, true}},
       {1, 2, 3, 4},
       1},
      {"extended shift backwards, anchor kept",
       ODListBoxSelMode::kExtended,
       {{3, false, false}, {5, false, true}, {0, false, true}},
       {0, 1, 2, 3},
       3},
      {"extended shift without anchor starts at 0",
       ODListBoxSelMode::kExtended,
       {{2, false, true}},
       {0, 1, 2},
       -1},
      {"extended shift after ctrl ranges from it",
       ODListBoxSelMode::kExtended,
       {{0, false, false}, {5, true, false}, {3, false, true}},
       {3, 4, 5},
       5},
      {"outside every item",
       ODListBoxSelMode::kExtended,
       {{1, false, false}, {-1, false, false}},
       {1},
       1},
  };
  return cases;
}
