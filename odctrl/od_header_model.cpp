/*
 * Works out column order and widths from plain numbers, without a window. A drag can run from
 * OrderAt, which finds the column under x, through ODHeaderDropPosition to ODHeaderMoveColumn,
 * whose result suits SetOrderArray. A fit takes its pixels from ODHeaderFitTarget and shares them
 * out in ODHeaderFitWidths. ODHeaderColumns keeps m_items by item index and m_order as a
 * permutation of those indexes, so inserting or deleting an item has to renumber the order as
 * well.
 */
#include "odctrl/od_header_model.h"

#include <algorithm>
#include <numeric>

int ODHeaderDropPosition(int nOrderUnder, bool bRightOfCentre, int nPressedOrder) {
  if (nOrderUnder < 0) return -1;
  const int nDrop = nOrderUnder + (bRightOfCentre ? 1 : 0);
  // The gaps on both sides of the pressed column are where it already stands: with order 2
  // pressed, drops 2 and 3 both give -1.
  if (nDrop == nPressedOrder || nDrop == nPressedOrder + 1) return -1;
  return nDrop;
}

std::vector<int> ODHeaderMoveColumn(const std::vector<int>& order, int nPressedOrder,
                                    int nDropPosition) {
  const int nCount = static_cast<int>(order.size());
  if (nPressedOrder < 0 || nPressedOrder >= nCount || nDropPosition < 0 || nDropPosition > nCount)
    return order;
  std::vector<int> moved = order;
  const int nItem = moved[nPressedOrder];
  moved.erase(moved.begin() + nPressedOrder);
  // Erasing shifts the later columns one place left. Moving order 1 of {0,1,2,3} to drop 3 leaves
  // {0,2,3} and inserts at 2, giving {0,2,1,3}.
  const int nAt = nDropPosition > nPressedOrder ? nDropPosition - 1 : nDropPosition;
  moved.insert(moved.begin() + nAt, nItem);
  return moved;
}

namespace {
int MaxOf(const ODFitColumn& c) { return c.nMax <= 0 ? kODHeaderNoMaximum : c.nMax; }
}  // namespace

int ODHeaderFitTarget(const std::vector<ODFitColumn>& columns, int nClientWidth, int nRightEdge) {
  int nMinimums = 0;
  for (const ODFitColumn& c : columns) nMinimums += c.nMin;
  return std::max(nClientWidth, nMinimums) - nRightEdge;
}

std::vector<int> ODHeaderFitWidths(const std::vector<ODFitColumn>& columns, int nTarget) {
  std::vector<int> widths;
  long long nSum = 0;
  for (const ODFitColumn& c : columns) nSum += c.nWidth;
  // Keeps the division below valid when the widths add up to 0.
  if (nSum < 1) nSum = 1;
  int nTotal = 0;
  for (const ODFitColumn& c : columns) {
    const long long w = static_cast<long long>(c.nWidth) * nTarget / nSum;
    // The minimum is applied last, so it wins over a smaller maximum.
    const int nClamped =
        static_cast<int>(std::max<long long>(c.nMin, std::min<long long>(w, MaxOf(c))));
    widths.push_back(nClamped);
    nTotal += nClamped;
  }
  // One pixel at a time, round the columns, until the sum fits or nothing moves.
  const size_t n = widths.size();
  // Hands out what rounding and clamping left over: three widths of 100 for a target of 200 scale
  // to 66 each, then the first two gain a pixel.
  while (n > 0 && nTotal != nTarget) {
    const int nBefore = nTotal;
    for (size_t i = 0; i < n && nTotal != nTarget; ++i) {
      if (nTotal < nTarget && widths[i] < MaxOf(columns[i])) {
        ++widths[i];
        ++nTotal;
      } else if (nTotal > nTarget && widths[i] > columns[i].nMin) {
        --widths[i];
        --nTotal;
      }
    }
    // Every column is at its limit; without this exit an unreachable target would loop forever.
    if (nTotal == nBefore) break;
  }
  return widths;
}

bool ODHeaderColumns::GetOrderArray(std::vector<int>* pOrder) const {
  if (!pOrder) return false;
  *pOrder = m_order;
  return true;
}

bool ODHeaderColumns::SetOrderArray(const std::vector<int>& order) {
  if (order.size() != m_items.size()) return false;
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // Once sorted, a permutation reads 0, 1, 2 and so on; a duplicate as in {0,0,2} fails at i = 1.
  // GetItemRect and OrderAt index m_items by these values unchecked.
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != static_cast<int>(i)) return false;
  }
  m_order = order;
  return true;
}

int ODHeaderColumns::GetItemData(int nItem) const {
  return nItem >= 0 && nItem < GetItemCount() ? m_items[nItem].nData : -1;
}

int ODHeaderColumns::GetItemWidth(int nItem) const {
  return nItem >= 0 && nItem < GetItemCount() ? m_items[nItem].nWidth : 0;
}

bool ODHeaderColumns::GetItemRect(int nItem, CRect* pRect) const {
  int x = 0;
  for (int n : m_order) {
    if (n == nItem) {
      pRect->SetRect(x, 0, x + m_items[n].nWidth, m_nHeight);
      return true;
    }
    x += m_items[n].nWidth;
  }
  return false;
}

int ODHeaderColumns::InsertItem(int nIndex, int nWidth, int nData) {
  if (nIndex < 0 || nIndex > GetItemCount()) nIndex = GetItemCount();
  m_items.insert(m_items.begin() + nIndex, Item{nWidth, nData});
  // Items from nIndex on have moved up by one: order {1,0} with an insert at 1 becomes {2,0}, then
  // {2,1,0}.
  for (int& n : m_order) {
    if (n >= nIndex) ++n;
  }
  m_order.insert(m_order.begin() + std::min<int>(nIndex, int(m_order.size())), nIndex);
  return nIndex;
}

bool ODHeaderColumns::DeleteItem(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount()) return false;
  m_items.erase(m_items.begin() + nItem);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), nItem), m_order.end());
  // Closes the gap in the numbering: deleting item 0 from order {2,0,1} leaves {2,1}, renumbered
  // to {1,0}.
  for (int& n : m_order) {
    if (n > nItem) --n;
  }
  if (m_nSortItem == nItem) m_nSortItem = -1;
  return true;
}

bool ODHeaderColumns::SetItemWidth(int nItem, int nWidth) {
  if (nItem < 0 || nItem >= GetItemCount()) return false;
  m_items[nItem].nWidth = nWidth;
  return true;
}

int ODHeaderColumns::OrderAt(int x, bool* pRightOfCentre) const {
  int nLeft = 0;
  for (size_t i = 0; i < m_order.size(); ++i) {
    const int w = m_items[m_order[i]].nWidth;
    // The right edge belongs to the next column, so a column of width 0 is never hit.
    if (x >= nLeft && x < nLeft + w) {
      if (pRightOfCentre) *pRightOfCentre = x > nLeft + w / 2;
      return static_cast<int>(i);
    }
    nLeft += w;
  }
  return -1;
}
