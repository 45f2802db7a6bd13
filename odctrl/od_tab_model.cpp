/*
 * Works out the tabs' paint order, the limits on a spin's position and the split of its area,
 * without touching a window.
 */
#include "odctrl/od_tab_model.h"

#include <algorithm>

std::vector<ODTabPaint> ODTabPaintOrder(int nCount, int nSelected) {
  std::vector<ODTabPaint> order;
  for (int i = nCount - 1; i >= 0; --i)
    if (i != nSelected) order.push_back({i, false});
  if (nSelected >= 0 && nSelected < nCount) order.push_back({nSelected, true});
  return order;
}

BOOL CODSpinModel::OnDeltaPos(int nDelta) {
  // Until SetRange has been called each change is allowed and nothing is recorded.
  if (!m_bRange) return FALSE;
  int nNew = m_nPos + nDelta;
  // With range 0 to 5 and position 4, a step of 3 gives 7, is cut to 5 and is allowed as kUpper; a
  // further step of 1 changes nothing and is refused.
  nNew = nNew > m_nUpper ? m_nUpper : std::max(nNew, m_nLower);
  if (nNew == m_nPos) return TRUE;
  if (nDelta != 0) m_bMoving = true;
  if (nNew > m_nLower && nNew < m_nUpper) {
    m_end = ODSpinEnd::kBetween;
  } else if (nNew == m_nUpper) {
    m_end = m_nLower == m_nUpper ? ODSpinEnd::kBoth : ODSpinEnd::kUpper;
    m_bMoving = false;
  } else {
    m_end = ODSpinEnd::kLower;
    m_bMoving = false;
  }
  m_nPos = nNew;
  return FALSE;
}

void ODSplitSpin(int nLeft, int nTop, int nRight, int nBottom, bool bHorizontal, ODHalf& first,
                 ODHalf& second) {
  if (bHorizontal) {
    // An odd pixel goes to the second half: a width of 17 splits into 8 and 9.
    const int nMid = nLeft + (nRight - nLeft) / 2;
    first = {nLeft, nTop, nMid, nBottom};
    second = {nMid, nTop, nRight, nBottom};
  } else {
    const int nMid = nTop + (nBottom - nTop) / 2;
    first = {nLeft, nTop, nRight, nMid};
    second = {nLeft, nMid, nRight, nBottom};
  }
}
