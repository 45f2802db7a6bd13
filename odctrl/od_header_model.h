// The owner-draw header's numbers apart from its window: where a dragged
// column would drop and the order that results, how columns share a width,
// and a plain column store that stands in for the header window wherever the
// list runs without one. Portable.
#pragma once

#include "odctrl/od_list_model.h"

#include <vector>

// Own item flags of a header item.
enum ODHeaderItemFlag : UINT {
  ODHIF_FIXEDWIDTH = 0x4,
  ODHIF_NOREMOVE = 0x10,
};
constexpr int kODHeaderNoMaximum = 0x4000;

// The drop position over the item at order nOrderUnder (-1: over no item), or
// -1 when it would not move the column pressed at nPressedOrder.
int ODHeaderDropPosition(int nOrderUnder, bool bRightOfCentre, int nPressedOrder);
// The order array after the column at nPressedOrder is put before the one at
// nDropPosition (the count: at the end).
std::vector<int> ODHeaderMoveColumn(const std::vector<int>& order, int nPressedOrder,
                                    int nDropPosition);

struct ODFitColumn {
  int nWidth;
  int nMin;
  int nMax;  // 0 or less: none
};
// New widths for the columns considered so that they fill nTarget pixels.
std::vector<int> ODHeaderFitWidths(const std::vector<ODFitColumn>& columns, int nTarget);
// The target of a fit: the parent's width (at least the minimums) less the
// right edge of the item the fit starts after (0 for all columns).
int ODHeaderFitTarget(const std::vector<ODFitColumn>& columns, int nClientWidth, int nRightEdge);

// Header items in memory, laid out left to right in order.
class ODHeaderColumns : public IODListHeader {
 public:
  int GetItemCount() const override { return static_cast<int>(m_items.size()); }
  bool GetOrderArray(std::vector<int>* pOrder) const override;
  bool SetOrderArray(const std::vector<int>& order);
  int GetItemData(int nItem) const override;
  bool GetItemRect(int nItem, CRect* pRect) const override;
  int InsertItem(int nIndex, int nWidth, int nData) override;
  bool DeleteItem(int nItem) override;
  bool SetItemWidth(int nItem, int nWidth) override;
  int GetItemWidth(int nItem) const override;
  int GetHeight() const override { return m_nHeight; }
  void SetHeight(int nHeight) { m_nHeight = nHeight; }
  void SetSortIndicator(int nItem, bool bAscending) override {
    m_nSortItem = nItem;
    m_bSortAscending = bAscending;
  }
  int GetSortIndicator() const override { return m_nSortItem; }
  bool IsSortAscending() const override { return m_bSortAscending; }
  // Order position of the item under x (header coordinates), -1 none.
  int OrderAt(int x, bool* pRightOfCentre) const;

 private:
  struct Item {
    int nWidth;
    int nData;
  };
  std::vector<Item> m_items;
  std::vector<int> m_order;
  int m_nHeight = 20;
  int m_nSortItem = -1;
  bool m_bSortAscending = true;
};
