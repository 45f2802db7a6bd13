// The tab control's paint order and the flip spin's numbers, apart from their
// windows: the limit check on a position change and the halves its two arrow
// buttons cover. Portable.
#pragma once

#include "afx/types.h"

#include <vector>

// Tabs are painted from the last to the first, the selected one last of all
// so that it lies over its neighbours.
struct ODTabPaint {
  int nItem;
  bool bSelected;
};
std::vector<ODTabPaint> ODTabPaintOrder(int nCount, int nSelected);

enum class ODSpinEnd : int { kBetween = 0, kUpper = 1, kLower = 2, kBoth = 3 };

class CODSpinModel {
 public:
  void SetRange(int nLower, int nUpper) { m_nLower = nLower, m_nUpper = nUpper, m_bRange = true; }
  void SetPos(int nPos) { m_nPos = nPos; }
  int GetPos() const { return m_nPos; }
  ODSpinEnd GetEnd() const { return m_end; }
  bool IsMoving() const { return m_bMoving; }

  // The answer to the up-down control's position change: TRUE refuses it.
  BOOL OnDeltaPos(int nDelta);

 private:
  bool m_bRange = false;
  bool m_bMoving = false;
  int m_nPos = 0;
  int m_nLower = 0;
  int m_nUpper = 0;
  ODSpinEnd m_end = ODSpinEnd::kBetween;
};

struct ODHalf {
  int nLeft, nTop, nRight, nBottom;
};
// The first and second button's halves: side by side when horizontal.
void ODSplitSpin(int nLeft, int nTop, int nRight, int nBottom, bool bHorizontal, ODHalf& first,
                 ODHalf& second);
