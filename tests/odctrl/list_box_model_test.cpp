/*
 * Checks the list box's selection, keyboard, hover and item placement on the model alone, with no
 * window. Most cases fill a model with numbered items, apply one or more actions, and then read
 * back the selection, the hot item or the anchor. These three are separate pieces of state: a
 * click sets the selection and perhaps the anchor, a hover sets the hot item and may change the
 * selection, and a key sets the selection and the hot item together. Inserting and deleting must
 * keep the stored indices on the same items.
 */
#include "odctrl/od_list_box_model.h"

#include "tests/odctrl/list_box_clicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sel = std::vector<int>;

// An index of -1 appends, so item n carries the text "item n", which lets a test recognise an item
// after the indices have shifted.
CODListBoxModel WithItems(int nCount) {
  CODListBoxModel model;
  for (int i = 0; i < nCount; ++i) model.Insert(-1, ("item " + std::to_string(i)).c_str(), 0);
  return model;
}

// One source for the clicks of every style, also run by real clicks under Wine.
TEST(ListBoxModel, ClicksSelectByStyle) {
  for (const ListBoxClickCase& c : ListBoxClickCases()) {
    // A new model for each case, so no selection or anchor carries over.
    CODListBoxModel model = WithItems(6);
    for (const ListBoxClick& click : c.clicks)
      model.Click(click.nIndex, c.mode, click.bCtrl, click.bShift);
    EXPECT_EQ(model.GetSelection(), c.selection) << c.pszName;
    EXPECT_EQ(model.GetAnchor(), c.nAnchor) << c.pszName;
  }
}

TEST(ListBoxModel, KeysWrapAndLeaveOneItemSelected) {
  struct Case {
    const char* pszName;
    // The items selected before the key. With several, the move starts from the first: 0 and 2
    // selected and a press of down gives 1, and both old ones are deselected.
    Sel before;
    ODListBoxKey key;
    // The old index is -1 when nothing was selected. The moved flag is false when another key
    // leaves the first selected item where it was.
    ODListBoxKeyMove move;
  };
  const Case cases[] = {
      {"down from the last wraps to 0", {2}, ODListBoxKey::kDown, {2, 0, true}},
      {"up from 0 wraps to the last", {0}, ODListBoxKey::kUp, {0, 2, true}},
      {"other key, nothing selected: the last", {}, ODListBoxKey::kOther, {-1, 2, true}},
      {"other key keeps the first selected", {1, 2}, ODListBoxKey::kOther, {1, 1, false}},
      {"down moves from the first selected", {0, 2}, ODListBoxKey::kDown, {0, 1, true}},
  };
  for (const Case& c : cases) {
    CODListBoxModel model = WithItems(3);
    for (int n : c.before) model.SetSel(n, true);
    const ODListBoxKeyMove move = model.Key(c.key);
    EXPECT_EQ(move.nOld, c.move.nOld) << c.pszName;
    EXPECT_EQ(move.nNew, c.move.nNew) << c.pszName;
    EXPECT_EQ(move.bMoved, c.move.bMoved) << c.pszName;
    EXPECT_EQ(model.GetSelection(), Sel{c.move.nNew}) << c.pszName;
    EXPECT_EQ(model.GetHot(), c.move.nNew) << c.pszName;
  }
}

TEST(ListBoxModel, KeysOnAnEmptyListMoveNothingButUpAndDownStillCount) {
  CODListBoxModel model;
  for (ODListBoxKey key : {ODListBoxKey::kUp, ODListBoxKey::kDown}) {
    const ODListBoxKeyMove move = model.Key(key);
    EXPECT_EQ(move.nNew, CODListBoxModel::kNone);
    // Up and down report a move even with no item to move to, unlike other keys, so a caller has
    // to check the new index before using it.
    EXPECT_TRUE(move.bMoved);
  }
  EXPECT_FALSE(model.Key(ODListBoxKey::kOther).bMoved);
  EXPECT_EQ(model.GetHot(), CODListBoxModel::kNone);
}

TEST(ListBoxModel, HoverOverSeveralSelectedLeavesOnlyTheHotItem) {
  CODListBoxModel model = WithItems(4);
  model.SetSel(0, true);
  model.SetSel(2, true);
  // With the second argument true the hovered item becomes the whole selection. The result tells
  // whether the hot item changed, so the same call again returns false.
  EXPECT_TRUE(model.Hover(3, true));
  EXPECT_EQ(model.GetSelection(), Sel{3});
  EXPECT_FALSE(model.Hover(3, true));  // the same item: nothing changes
  EXPECT_TRUE(model.Hover(-1, true));  // off the items: the hot item goes, the selection stays
  EXPECT_EQ(model.GetHot(), CODListBoxModel::kNone);
  EXPECT_EQ(model.GetSelection(), Sel{3});
  model.SetSel(1, true);
  EXPECT_TRUE(model.Hover(0, false));  // a multiple selection is left alone
  EXPECT_EQ(model.GetSelection(), (Sel{1, 3}));
}

TEST(ListBoxModel, VariableHeightsPlaceAndFindItemsByHalving) {
  CODListBoxModel model = WithItems(5);
  model.SetVariable(true);
  // The item of height 0 shares its top, 40, with the one after it and covers no pixel, so a
  // search for y 40 must give item 3 and never item 2.
  const int heights[] = {10, 30, 0, 20, 5};  // tops 0, 10, 40, 40, 60; total 65
  for (int i = 0; i < 5; ++i) model.SetMeasuredHeight(i, heights[i]);
  EXPECT_EQ(model.GetTotalHeight(), 65);
  EXPECT_EQ(model.GetItemTop(3), 40);
  EXPECT_EQ(model.GetItemHeight(1), 30);
  struct Probe {
    int y;
    int nItem;
  };
  const Probe probes[] = {{-1, -1}, {0, 0},  {9, 0},  {10, 1}, {39, 1},
                          {40, 3},  {59, 3}, {60, 4}, {64, 4}, {65, -1}};
  for (const Probe& p : probes) EXPECT_EQ(model.ItemAtY(p.y), p.nItem) << "y " << p.y;
  // The range leaves out its lower end: 39 to 41 still touches item 1, 40 to 45 starts with item
  // 3, and the empty range 20 to 20 touches nothing.
  EXPECT_EQ(model.FirstIntersecting(0, 5), 0);
  EXPECT_EQ(model.FirstIntersecting(10, 100), 1);
  EXPECT_EQ(model.FirstIntersecting(39, 41), 1);
  EXPECT_EQ(model.FirstIntersecting(40, 45), 3);
  EXPECT_EQ(model.FirstIntersecting(65, 80), -1);
  EXPECT_EQ(model.FirstIntersecting(20, 20), -1);
  model.SetVariable(false);  // the fixed height again
  // The measured heights no longer count; items are 12 high again, so y 25 falls in item 25 / 12 =
  // 2.
  EXPECT_EQ(model.GetTotalHeight(), 5 * 12);
  EXPECT_EQ(model.ItemAtY(25), 2);
}

TEST(ListBoxModel, OutsideTheListNothingChangesAndNothingIsRead) {
  // Two items make 2 the first index outside. Reads then give null or 0 and changes return false,
  // leaving count and selection as they were.
  CODListBoxModel model = WithItems(2);
  EXPECT_EQ(model.GetItem(2), nullptr);
  EXPECT_EQ(model.GetItemHeight(-1), 0);
  EXPECT_FALSE(model.SetSel(2, true));
  EXPECT_FALSE(model.SetImage(-1, 0, ODListBoxImagePos::kLeft));
  EXPECT_FALSE(model.Delete(5));
  EXPECT_EQ(model.GetCount(), 2);
  EXPECT_TRUE(model.GetSelection().empty());
}

TEST(ListBoxModel, InsertAndDeleteKeepTheHotItemAndAnchorOnTheirItems) {
  CODListBoxModel model = WithItems(4);
  model.Click(2, ODListBoxSelMode::kExtended, false, false);
  model.Hover(3, false);
  // The insertion at the front moves the anchor from 2 to 3 and the hot item from 3 to 4.
  EXPECT_EQ(model.Insert(0, "first", 7), 0);
  EXPECT_EQ(model.GetAnchor(), 3);
  EXPECT_EQ(model.GetHot(), 4);
  EXPECT_EQ(model.GetItem(0)->dwData, 7u);
  // Index 4 is the hot item itself, so no item is hot afterwards. Deleting index 1 then lies
  // before the anchor and moves it from 3 to 2, still on "item 2".
  model.Delete(4);
  EXPECT_EQ(model.GetHot(), CODListBoxModel::kNone);
  model.Delete(1);
  EXPECT_EQ(model.GetAnchor(), 2);
  EXPECT_EQ(model.GetItem(model.GetAnchor())->strText, "item 2");
}

TEST(ListBoxModel, AnItemWithoutTextHasNoTextFlag) {
  CODListBoxModel model;
  // A null text leaves the flag off, while an empty string sets it, so the two are different items
  // even though neither shows any characters.
  model.Insert(-1, nullptr, 0);
  model.Insert(-1, "", 0);
  model.SetImage(0, 3, ODListBoxImagePos::kUnderText);
  EXPECT_EQ(model.GetItem(0)->nFlags, OD_LBIF_IMAGE);
  EXPECT_EQ(model.GetItem(1)->nFlags, OD_LBIF_TEXT);
  EXPECT_EQ(model.GetItem(0)->imagePos, ODListBoxImagePos::kUnderText);
}

}  // namespace
