// Layout, scrolling numbers, hit testing, searching and sorting.
#include "odctrl/od_list_model.h"

#include "odctrl/od_scroll_model.h"

#include <algorithm>
#include <cstring>

// The area is cut from the top down: header first, then the optional top row, and m_rcItems keeps
// the rest. m_rcFixed spans header and top row together. The scroll step has to come last because
// ScrollTo takes its page sizes from m_rcItems.
void ODListModel::RecalcLayout(int nWidth, int nHeight) {
  m_rcItems.SetRect(0, 0, nWidth, nHeight);
  const int nHeader = m_pHeader ? m_pHeader->GetHeight() : 0;
  if (m_dwStyle & ODLS_NOHEADER) {
    m_rcHeader.SetRect(0, 0, nWidth, 0);
    m_rcItems.top = 0;
  } else {
    m_rcHeader.SetRect(0, 0, nWidth, nHeader);
    m_rcItems.top = nHeader;
  }
  m_rcFixed = m_rcHeader;
  if (m_dwStyle & ODLS_TOPROW) {
    // The top row is taller than a list row by twice the frame: with a row height of 20 and a
    // frame of 1 it takes 22 pixels. HitTest takes those extra pixels off again.
    const int h = m_nRowHeight + 2 * m_nDlgFrame;
    m_rcTopRow.SetRect(m_rcFixed.left, m_rcHeader.bottom, m_rcFixed.right, m_rcHeader.bottom + h);
    m_rcFixed.bottom += h;
    m_rcItems.top += h;
  } else {
    m_rcTopRow.SetRectEmpty();
  }
  // Scrolling to the current positions recomputes range and page for the new size. ScrollTo calls
  // the On... hooks, so the guard keeps a layout entered again from one of them from starting
  // another round of scrolling.
  if (!m_bLayoutGuard) {
    m_bLayoutGuard = TRUE;
    ScrollTo(ODScrollBarId::kHorizontal, GetScrollPos(ODScrollBarId::kHorizontal));
    ScrollTo(ODScrollBarId::kVertical, GetScrollPos(ODScrollBarId::kVertical));
    m_bLayoutGuard = FALSE;
  }
}

// The stored position can outlive a change in rows or columns, so it is clamped on each read
// rather than trusted. The upper limit is the row count itself, not the last row, so callers must
// cope with a position just past the end.
int ODListModel::GetScrollPos(ODScrollBarId bar) const {
  const int nPos = m_scroll[static_cast<int>(bar)].nPos;
  const int nLimit = bar == ODScrollBarId::kHorizontal ? m_nTotalWidth : m_nRowCount;
  return std::max(0, std::min(nPos, nLimit));
}

// Works from the range and page that ScrollTo stored last and does not recompute them. Unlike
// ScrollTo it asks for no repaint of the list.
void ODListModel::SetScrollPosOnly(ODScrollBarId bar, int nPos, bool bRedraw) {
  ODListScrollInfo& info = m_scroll[static_cast<int>(bar)];
  // nMax is inclusive, hence the + 1: with nMax 99 and nPage 10 the last position is 90. The inner
  // max keeps the limit from falling below nMin when the page is larger than the range.
  info.nPos = std::max(info.nMin, std::min(nPos, std::max(info.nMin, info.nMax - info.nPage + 1)));
  OnScrollChanged(bar, bRedraw);
}

// Refreshes range and page before storing the position, then notifies and repaints. Horizontal
// units are pixels, vertical units are rows. With an empty item area it leaves the old state
// alone, as no page size could be worked out.
void ODListModel::ScrollTo(ODScrollBarId bar, int nPos) {
  if (m_rcItems.IsRectEmpty()) return;
  ODListScrollInfo& info = m_scroll[static_cast<int>(bar)];
  if (bar == ODScrollBarId::kHorizontal) {
    info.nPage = m_rcItems.Width();
    info.nMin = 0;
    info.nMax = m_nTotalWidth > info.nPage ? m_nTotalWidth - 1 : 0;
  } else {
    int nFirst = nPos;
    // Rows may differ in height, so the page is the number of rows that fit when counting starts
    // at the target row, and it can change with each scroll.
    info.nPage = CountVisibleRows(true, &nFirst, nullptr, false);
    info.nMin = 0;
    info.nMax = info.nPage < m_nRowCount ? m_nRowCount - 1 : 0;
  }
  // A vertical position is not held to the last full page here; callers that want that get their
  // target from FullPageTop first.
  info.nPos = std::max(0, nPos);
  // Pixels past the last page are not a position (the bar holds it there too).
  if (bar == ODScrollBarId::kHorizontal)
    info.nPos = std::min(info.nPos, std::max(0, info.nMax - info.nPage + 1));
  // Everything fits, so any leftover offset is dropped and the content returns to the start.
  if (info.nMax <= info.nMin) info.nPos = 0;
  OnScrollChanged(bar, true);
  OnInvalidateAll();
  OnUpdateWindow();
}

// Extra height comes from the item behind the row. A virtual list has no entry in m_items to read,
// so the record is requested by row number instead. If neither is found the base height stands.
int ODListModel::RowHeightOf(int nRow) {
  int h = m_nRowHeight;
  if (m_bExtraHeights && !IsVirtual()) {
    const int nItem = GetItemAtRow(nRow);
    if (nItem >= 0 && nItem < static_cast<int>(m_items.size())) h += m_items[nItem].nExtraHeight;
  } else if (m_bExtraHeights) {
    const ODListItem* pRecord = GetItemRecord(nRow, -1, 0);
    if (pRecord) h += pRecord->nExtraHeight;
  }
  return h;
}

// Walks rows from a fixed end until the item area is used up. Forwards it starts at *pFirst, or at
// the scroll position if that is null, and reports the last row; backwards it starts at *pLast and
// reports the top row. With a height of 100 and rows of 20, five rows count, but only four when
// bFully is set.
int ODListModel::CountVisibleRows(bool bFully, int* pFirst, int* pLast, bool bBackwards) {
  int nSpace = m_rcItems.Height();
  int nCount = 0;
  if (!bBackwards) {
    int nRow = pFirst ? *pFirst : GetScrollPos(ODScrollBarId::kVertical);
    if (nRow < 0) nRow = 0;
    while (nRow < m_nRowCount && nSpace > 0) {
      nSpace -= RowHeightOf(nRow);
      // An exact fit counts as not fully visible: the last row needs a pixel to spare.
      if (bFully && nSpace <= 0) break;
      ++nCount;
      ++nRow;
    }
    // If no row was counted this is one less than the starting row, which callers see as an empty
    // span.
    if (pLast) *pLast = nRow - 1;
    return nCount;
  }
  int nRow = pLast ? *pLast : 0;
  // Starts one below the given row so that, when nothing fits, the reported top also describes an
  // empty span.
  int nTop = nRow + 1;
  while (nRow >= 0 && nSpace > 0) {
    nSpace -= RowHeightOf(nRow);
    if (bFully && nSpace <= 0) break;
    ++nCount;
    nTop = nRow;
    --nRow;
  }
  if (pFirst) *pFirst = nTop;
  return nCount;
}

// Finds the top row that fills the page ending at the last row visible from nFirst. With 100 rows
// and 4 to a page, nFirst 10 ends at row 13 and gives 10, while nFirst 98 is cut to row 99 and
// gives 96, so no blank space is left at the bottom.
int ODListModel::FullPageTop(int nFirst) {
  int nLast = 0;
  CountVisibleRows(true, &nFirst, &nLast, false);
  // nFirst may lie past the end, and then so does nLast. For an empty list this yields -1, handled
  // on the next line.
  nLast = std::min(nLast, m_nRowCount - 1);
  if (nLast < 0) return 0;
  int nTop = nLast;
  CountVisibleRows(true, &nTop, &nLast, true);
  return nTop;
}

// Turns a scroll bar code into a target top row without scrolling; false means the code asks for
// no move. Page steps are measured with CountVisibleRows because row heights can differ.
bool ODListModel::VScrollTarget(int nCode, int nTrack, int* pTarget) {
  const int r = GetScrollPos(ODScrollBarId::kVertical);
  int nFirst = r;
  const int n = CountVisibleRows(true, &nFirst, nullptr, false);
  const int c = m_nRowCount;
  switch (nCode) {
    case OD_SB_LINEUP:
      *pTarget = std::max(r - 1, 0);
      return true;
    case OD_SB_LINEDOWN:
      *pTarget = r + n < c ? r + 1 : r;
      return true;
    case OD_SB_PAGEUP: {
      // The rows that fit with r as the last one; the page before starts above them.
      int nTop = 0, nLast = r;
      // With 4 rows to a page and r at 20, the backward count gives 17, so the target is 16 and
      // the new page shows 16 to 19, ending just above the old top row.
      CountVisibleRows(true, &nTop, &nLast, true);
      *pTarget = std::max(nTop - 1, 0);
      return true;
    }
    case OD_SB_PAGEDOWN:
      *pTarget = FullPageTop(r + n);
      return true;
    case kODScrollThumbPosition:
    case OD_SB_THUMBTRACK:
      *pTarget = FullPageTop(std::max(nTrack, 0));
      return true;
    case OD_SB_TOP:
      *pTarget = 0;
      return true;
    case OD_SB_BOTTOM:
      *pTarget = FullPageTop(std::max(c - 1, 0));
      return true;
    default:
      return false;
  }
}

bool ODListModel::HScrollTarget(int nCode, int nPos, int* pTarget) {
  // Lines are an eighth of the item area, pages the area; the scroll itself
  // holds the position to the columns' last page.
  const int w = m_rcItems.Width();
  // Both thumb codes are treated alike by mapping one to the other. With an item area 400 pixels
  // wide a line step is 50 pixels and a page step 400.
  return ODScrollCodeTarget(nCode == kODScrollThumbPosition ? int(OD_SB_THUMBTRACK) : nCode,
                            GetScrollPos(ODScrollBarId::kHorizontal), w / 8, w, nPos, pTarget);
}

// Moves the list no further than needed: a row above the view becomes the top row, a row below
// becomes the last one. Returns FALSE if the item has no row.
BOOL ODListModel::EnsureVisible(int nItem, bool bFully) {
  const int nRow = ItemToDisplayIndex(nItem);
  if (nRow < 0) return FALSE;
  int nFirst = GetScrollPos(ODScrollBarId::kVertical), nLast = 0;
  CountVisibleRows(bFully, &nFirst, &nLast, false);
  if (nRow < nFirst) {
    ScrollTo(ODScrollBarId::kVertical, nRow);
  } else if (nRow > nLast) {
    int nTop = 0, nBottom = nRow;
    // Counting backwards from the wanted row finds the top that places it last: with 4 rows to a
    // page, row 10 gives top row 7.
    CountVisibleRows(bFully, &nTop, &nBottom, true);
    ScrollTo(ODScrollBarId::kVertical, nTop);
  }
  return TRUE;
}

// nPosition is a display position, which the order table turns into a header index. Header
// rectangles are unscrolled, so they are compared with the scroll offset directly.
void ODListModel::EnsureColumnVisible(int nPosition) {
  const std::vector<int>& order = GetColumnOrder();
  if (nPosition < 0 || nPosition >= static_cast<int>(order.size())) return;
  CRect rc;
  if (!m_pHeader->GetItemRect(order[nPosition], &rc)) return;
  const int nPos = GetScrollPos(ODScrollBarId::kHorizontal);
  if (rc.left < nPos || rc.right > nPos + m_rcItems.Width())
    ScrollTo(ODScrollBarId::kHorizontal, rc.left);
}

// Gives the row's full painted height, extra height included, across the total column width. It
// walks down from the first visible row, so a row outside the view yields false and leaves pRect
// untouched.
bool ODListModel::GetRowRect(int nRow, CRect* pRect) {
  const int h = GetScrollPos(ODScrollBarId::kHorizontal);
  if (nRow == kODTopRow) {
    if (m_rcTopRow.IsRectEmpty()) return false;
    pRect->SetRect(m_rcItems.left - h, m_rcTopRow.top, m_rcItems.left - h + m_nTotalWidth,
                   m_rcTopRow.top + m_nRowHeight);
    return true;
  }
  int y = m_rcItems.top;
  for (int r = GetScrollPos(ODScrollBarId::kVertical); r < m_nRowCount && y < m_rcItems.bottom;
       ++r) {
    const int nHeight = RowHeightOf(r);
    if (r == nRow) {
      pRect->SetRect(m_rcItems.left - h, y, m_rcItems.left - h + m_nTotalWidth, y + nHeight);
      return true;
    }
    y += nHeight;
  }
  return false;
}

// Narrows a row rectangle to one column, so pRect must come in holding the row with its left edge
// already scrolled. nPosition must not be negative; callers filter that out. With widths 100 and
// 50, position 1 covers offsets 100 to 150. Kind 4 stretches the right edge to the total width.
BOOL ODListModel::ColumnSpanOf(int nPosition, int nKind, CRect* pRect) {
  const std::vector<int>& order = GetColumnOrder();
  if (nPosition >= static_cast<int>(order.size())) return FALSE;
  const int nRowLeft = pRect->left;
  for (int i = 0; i < nPosition; ++i) pRect->left += m_pHeader->GetItemWidth(order[size_t(i)]);
  pRect->right = pRect->left + m_pHeader->GetItemWidth(order[size_t(nPosition)]);
  if (nKind == 4) pRect->right = nRowLeft + m_nTotalWidth;
  return TRUE;
}

// Narrows a cell to one part: 0 the whole cell, 1 the image, 2 the check box, anything else the
// label. The mask left by GetItem tells which parts the cell has. FALSE means the part is absent
// or does not fit, and pRect may have been changed by then.
BOOL ODListModel::CellPartOf(int nItem, int nColumn, int nPosition, int nKind, CRect* pRect) {
  ODListItemInfo info;
  info.mask = ODLIF_IMAGE | ODLIF_CHECK | ODLIF_INDENT;
  info.iItem = nItem;
  info.iSubItem = nColumn;
  if (!GetItem(&info)) return FALSE;
  // Indentation applies to the first displayed column alone, one row height per level. The
  // whole-cell kind skips it so that the cell still includes the indent area.
  if (nPosition == 0 && (info.mask & ODLIF_INDENT) && nKind != 0) {
    pRect->left += info.nIndent * m_nRowHeight;
    if (pRect->left > pRect->right) return FALSE;
  }
  const int m = m_nMargin;
  const int nRight = pRect->right;
  const bool bImage = (info.mask & ODLIF_IMAGE) != 0, bCheck = (info.mask & ODLIF_CHECK) != 0;
  switch (nKind) {
    case 0:
      return TRUE;
    case 1:
      if (!bImage) return FALSE;
      pRect->left += m;
      pRect->right = pRect->left + m_nImageWidth;
      return pRect->right <= nRight - m;
    case 2:
      if (!bCheck) return FALSE;
      pRect->left += m + (bImage ? m_nImageWidth + m : 0);
      pRect->right = pRect->left + m_nCheckWidth;
      return pRect->right <= nRight - m;
    default:
      // Each part present pushes the label right by its width plus a margin. With margin 2, image
      // 16 and check box 13, the image covers 2 to 18, the check box 20 to 33, and the label
      // starts at 35.
      pRect->left += m + (bImage ? m_nImageWidth + m : 0) + (bCheck ? m_nCheckWidth + m : 0);
      pRect->right = nRight - m;
      return pRect->right > pRect->left;
  }
}

BOOL ODListModel::GetItemRect(int nRow, int nPosition, CRect* pRect, int nKind) {
  // A negative position stands for the row without a column, which makes sense just for kind 0.
  if (!pRect || (nPosition < 0 && nKind != 0)) return FALSE;
  if (nRow == kODTopRow) {
    if (m_rcTopRow.IsRectEmpty()) return FALSE;
    *pRect = m_rcTopRow;
  } else {
    int nFirst = GetScrollPos(ODScrollBarId::kVertical), nLast = 0;
    // Partly visible rows are accepted too, since bFully is false.
    CountVisibleRows(false, &nFirst, &nLast, false);
    if (nRow < nFirst || nRow > nLast) return FALSE;
    int y = m_rcItems.top;
    for (int r = nFirst; r < nRow; ++r) y += RowHeightOf(r);
    pRect->SetRect(m_rcItems.left, y, m_rcItems.right, y);
  }
  // One base row height, so neither a row's extra height nor the top row's frame is part of the
  // result.
  pRect->bottom = pRect->top + m_nRowHeight;
  const int h = GetScrollPos(ODScrollBarId::kHorizontal);
  pRect->left -= h;
  pRect->right -= h;
  return nPosition < 0 || ColumnSpanOf(nPosition, nKind, pRect);
}

BOOL ODListModel::GetSubItemRect(int nItem, int nColumn, CRect* pRect, int nKind) {
  if (nKind < 0 || nKind > 4) return FALSE;
  const int nRow = ItemToDisplayIndex(nItem);
  // Kind 4 ignores nColumn for placement: it is measured from the first displayed column, and that
  // column's cell also supplies the indent and parts below.
  const int nPosition = nKind == 4 ? 0 : GetColumnDisplayIndex(nColumn);
  if (nRow == kODNoRow || nPosition < 0) return FALSE;
  if (!GetItemRect(nRow, nPosition, pRect, nKind)) return FALSE;
  return CellPartOf(nItem, nKind == 4 ? ColumnIndexAt(0) : nColumn, nPosition, nKind, pRect);
}

// Differs from GetItemRect in adding up heights from row 0 and not from the scroll position, so
// rows out of view get a rectangle as well. The horizontal offset is still applied. The cost grows
// with the row number.
BOOL ODListModel::GetRowRectAbsolute(int nRow, int nPosition, CRect* pRect, int nType) {
  if (nPosition < 0 && nType != 0) return FALSE;
  if (nRow == kODTopRow) {
    *pRect = m_rcTopRow;
  } else {
    if (nRow < 0 || nRow >= m_nRowCount) return FALSE;
    int y = m_rcItems.top;
    for (int r = 0; r < nRow; ++r) y += RowHeightOf(r);
    pRect->SetRect(m_rcItems.left, y, m_rcItems.right, y + m_nRowHeight);
  }
  const int h = GetScrollPos(ODScrollBarId::kHorizontal);
  pRect->left -= h;
  pRect->right -= h;
  return nPosition < 0 || ColumnSpanOf(nPosition, nType, pRect);
}

BOOL ODListModel::GetCellRectAbsolute(int nItem, int nColumn, CRect* pRect, int nType) {
  const int nRow = ItemToDisplayIndex(nItem);
  const int nPosition = nType == 4 ? 0 : GetColumnDisplayIndex(nColumn);
  if (nRow == kODNoRow || nPosition < 0) return FALSE;
  if (!GetRowRectAbsolute(nRow, nPosition, pRect, nType)) return FALSE;
  return CellPartOf(nItem, nType == 4 ? ColumnIndexAt(0) : nColumn, nPosition, nType, pRect);
}

// ---- hit testing ---------------------------------------------------------------------

bool ODListModel::CellHits(int nItem, int nColumn, const CRect& rcCell, int nIndent,
                           ODListHitTest* pHit) {
  ODListItemInfo info;
  info.mask = ODLIF_IMAGE | ODLIF_CHECK | ODLIF_STATE | ODLIF_INDENT;
  info.iItem = nItem;
  info.iSubItem = nColumn;
  GetItem(&info);
  const int x = pHit->pt.x;
  int nLeft = rcCell.left;
  if (pHit->nPosition == 0 && nIndent >= 0) {
    nLeft += nIndent * m_nRowHeight;
    // The expand box is a square one row high at the end of the indent: with cell left 0, indent 2
    // and row height 20 it spans x 20 to 39. It must be tested before the image, whose test has no
    // left limit.
    if ((info.nState & (ODLIS_COLLAPSED | ODLIS_EXPANDED)) && x >= nLeft - m_nRowHeight &&
        x < nLeft) {
      pHit->nFlags |= ODLHT_EXPAND;
      pHit->rect.SetRect(nLeft - m_nRowHeight, rcCell.top, nLeft, rcCell.top + m_nRowHeight);
      return true;
    }
  }
  pHit->rect = rcCell;
  int x0 = nLeft + m_nMargin;
  if (info.mask & ODLIF_IMAGE) {
    x0 += m_nImageWidth + m_nMargin;
    // There is no lower bound, so a click in the indent or left margin counts as the image when
    // there is one.
    if (x < x0) return pHit->nFlags |= ODLHT_IMAGE, true;
  }
  if (info.mask & ODLIF_CHECK) {
    x0 += m_nCheckWidth + m_nMargin;
    if (x < x0) return pHit->nFlags |= ODLHT_CHECK, true;
  }
  if (x >= x0 && x < rcCell.right - m_nMargin) return pHit->nFlags |= ODLHT_LABEL, true;
  pHit->nFlags |= ODLHT_NOWHERE;
  return false;
}

// Takes pt as input and fills in the rest, narrowing from area to row, column and cell part. The
// result is the item, which can be valid even when the flags say the point hit nowhere within its
// row.
int ODListModel::HitTest(ODListHitTest* pHit) {
  if (!pHit) return -1;
  pHit->nItem = kODNoRow;
  pHit->nRow = kODNoRow;
  pHit->nColumn = -1;
  pHit->nPosition = -1;
  pHit->pNode = nullptr;
  pHit->nFlags = 0;
  const CPoint pt = pHit->pt;
  const int h = GetScrollPos(ODScrollBarId::kHorizontal);
  CRect rcTop = m_rcTopRow;
  if (!rcTop.IsRectEmpty()) rcTop.bottom -= 2 * m_nDlgFrame;
  if (!rcTop.PtInRect(pt) && !m_rcItems.PtInRect(pt)) {
    // Measured against the item area, so a point in the header counts as above. Two flags can be
    // set together, for instance above and to the left.
    if (pt.y < m_rcItems.top) pHit->nFlags |= ODLHT_ABOVE;
    if (pt.y >= m_rcItems.bottom) pHit->nFlags |= ODLHT_BELOW;
    if (pt.x < m_rcItems.left) pHit->nFlags |= ODLHT_TOLEFT;
    if (pt.x >= m_rcItems.right) pHit->nFlags |= ODLHT_TORIGHT;
    return kODNoRow;
  }
  CRect rcRow;
  if (rcTop.PtInRect(pt)) {
    if (pt.x < -h || pt.x >= m_nTotalWidth - h) return pHit->nFlags |= ODLHT_NOWHERE, kODNoRow;
    pHit->nItem = kODTopRow;
    pHit->nRow = kODTopRow;
    pHit->nFlags |= ODLHT_TOPROW;
    rcRow.SetRect(m_rcItems.left - h, rcTop.top, m_rcItems.left - h + m_nTotalWidth, rcTop.bottom);
  } else {
    int y = m_rcItems.top;
    bool bFound = false;
    for (int r = GetScrollPos(ODScrollBarId::kVertical); r < m_nRowCount && y < m_rcItems.bottom;
         ++r) {
      const int nHeight = RowHeightOf(r);
      rcRow.SetRect(m_rcItems.left - h, y, m_rcItems.left - h + m_nTotalWidth, y + nHeight);
      if (rcRow.PtInRect(pt)) {
        bFound = true;
        pHit->nRow = r;
        break;
      }
      y += nHeight;
    }
    if (!bFound) return pHit->nFlags |= ODLHT_NOWHERE, kODNoRow;
    pHit->nItem = GetItemAtRow(pHit->nRow);
    if (IsTree()) pHit->pNode = GetItemNode(pHit->nItem);
    // Below the base height lies the row's extra space, which belongs to the item but to no
    // column, so the search ends here.
    if (m_bExtraHeights && rcRow.Height() > m_nRowHeight && pt.y >= rcRow.top + m_nRowHeight) {
      pHit->nFlags |= ODLHT_EXTRA;
      return pHit->nItem;
    }
  }
  CRect rcCell(rcRow.left, rcRow.top, rcRow.right, rcRow.top + m_nRowHeight);
  // A spanning node has one cell over the whole row, so the header is not consulted and rcCell
  // keeps the row's width.
  if (pHit->pNode && pHit->pNode->nSpanColumn >= 0) {
    pHit->nColumn = pHit->pNode->nSpanColumn;
    pHit->nPosition = 0;
  } else {
    const std::vector<int>& order = GetColumnOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      CRect rc;
      if (!m_pHeader->GetItemRect(order[i], &rc)) continue;
      // Header rectangles do not move with the scroll offset, so it is added to the point here and
      // subtracted again when rcCell is built.
      if (pt.x + h >= rc.left && pt.x + h < rc.right) {
        pHit->nColumn = m_pHeader->GetItemData(order[i]);
        pHit->nPosition = static_cast<int>(i);
        rcCell.left = rc.left - h + m_rcItems.left;
        rcCell.right = rc.right - h + m_rcItems.left;
        break;
      }
    }
    if (pHit->nColumn < 0) return pHit->nFlags |= ODLHT_NOWHERE, pHit->nItem;
  }
  int nIndent = -1;
  if (pHit->nPosition == 0) {
    ODListItemInfo info;
    info.mask = ODLIF_INDENT;
    info.iItem = pHit->nItem;
    info.iSubItem = pHit->nColumn;
    if (GetItem(&info) && (info.mask & ODLIF_INDENT)) nIndent = info.nIndent;
  }
  CellHits(pHit->nItem, pHit->nColumn, rcCell, nIndent, pHit);
  return pHit->nItem;
}

// ---- searching ------------------------------------------------------------------

int ODListModel::FindItem(const ODListFindInfo* pFind, int nColumn, int nStart) {
  if (!pFind) return -1;
  if (IsVirtual()) return 0;
  const int nLast = GetItemCount() - 1;
  const bool bBack = (pFind->nFlags & ODLFI_BACKWARDS) != 0;
  const bool bWrap = (pFind->nFlags & ODLFI_WRAP) != 0;
  int nItem = nStart;
  // Index -1 takes part in the cycle, which makes nLast + 2 positions. With three items, nStart 1
  // and wrapping, the order is 2, -1, 0, and reaching 1 ends the search.
  for (int nTried = 0; nTried <= nLast + 1; ++nTried) {
    nItem += bBack ? -1 : 1;
    if (nItem > nLast) {
      if (!bWrap) break;
      nItem = -1;
    } else if (nItem < -1) {
      if (!bWrap) break;
      nItem = nLast;
    }
    if (nItem == nStart) break;
    char sz[kODTextBuffer] = {};
    ODListItemInfo info;
    info.mask = ODLIF_TEXT | ODLIF_IMAGE | ODLIF_CHECK | ODLIF_DATA;
    info.iItem = nItem;
    info.iSubItem = nColumn;
    info.pszText = sz;
    info.cchTextMax = sizeof sz;
    if (!GetItem(&info)) continue;
    bool bMatch = true;
    if (pFind->nFlags & ODLFI_TEXT) {
      const char* pszWant = pFind->pszText ? pFind->pszText : "";
      if (!(info.mask & ODLIF_TEXT)) {
        bMatch = false;
      } else if (pFind->nFlags & ODLFI_PARTIAL) {
        // A partial match compares the start of the text, not its middle, so "ab" finds "abc" but
        // not "cab". An empty search text matches any cell that has text.
        bMatch = std::strncmp(sz, pszWant, std::strlen(pszWant)) == 0;
      } else {
        bMatch = std::strcmp(sz, pszWant) == 0;
      }
    }
    if (bMatch && (pFind->nFlags & ODLFI_IMAGE))
      bMatch = (info.mask & ODLIF_IMAGE) && info.nImage == pFind->nImage;
    if (bMatch && (pFind->nFlags & ODLFI_CHECK))
      bMatch = (info.mask & ODLIF_CHECK) && info.nCheck == pFind->nCheck;
    if (bMatch && (pFind->nFlags & ODLFI_DATA)) bMatch = info.dwData == pFind->dwData;
    if (bMatch) return nItem;
  }
  return kODNoRow;
}

// ---- sorting -----------------------------------------------------------------------

int ODListModel::CompareItems(int nItem1, int nSub1, int nItem2, int nSub2) {
  char sz1[kODTextBuffer] = {}, sz2[kODTextBuffer] = {};
  ODListItemInfo a, b;
  a.mask = b.mask = ODLIF_TEXT | ODLIF_IMAGE | ODLIF_CHECK;
  a.iItem = nItem1;
  a.iSubItem = nSub1;
  a.pszText = sz1;
  a.cchTextMax = sizeof sz1;
  b.iItem = nItem2;
  b.iSubItem = nSub2;
  b.pszText = sz2;
  b.cchTextMax = sizeof sz2;
  if (!GetItem(&a)) a.mask = 0, a.nImage = a.nCheck = -1;
  if (!GetItem(&b)) b.mask = 0, b.nImage = b.nCheck = -1;
  if ((a.mask | b.mask) & ODLIF_TEXT) {
    const int n = ODItemString::CompareMbcs((a.mask & ODLIF_TEXT) ? sz1 : "",
                                            (b.mask & ODLIF_TEXT) ? sz2 : "");
    return n < 0 ? -1 : n > 0 ? 1 : 0;
  }
  int v1 = a.nImage, v2 = b.nImage;
  if ((a.mask | b.mask) & ODLIF_CHECK) {
    v1 = (a.mask & ODLIF_CHECK) ? a.nCheck : -1;
    v2 = (b.mask & ODLIF_CHECK) ? b.nCheck : -1;
  } else {
    v1 = (a.mask & ODLIF_IMAGE) ? a.nImage : -1;
    v2 = (b.mask & ODLIF_IMAGE) ? b.nImage : -1;
  }
  return v1 < v2 ? -1 : v1 > v2 ? 1 : 0;
}

// An in-place quicksort over m_rows, which holds item numbers, so the items themselves stay where
// they are. Items that compare equal may change their relative order.
void ODListModel::SortRange(int nColumn, int nLow, int nHigh, bool bAscending) {
  if (nLow >= nHigh || nLow < 0 || nHigh >= static_cast<int>(m_rows.size())) return;
  // The pivot is kept as an item number, not a position, because the swaps below may move it to
  // another row.
  const int nPivot = m_rows[(nLow + nHigh) / 2];
  int i = nLow, j = nHigh;
  const int nSign = bAscending ? 1 : -1;
  do {
    while (nSign * CompareItems(m_rows[i], nColumn, nPivot, nColumn) < 0) ++i;
    while (nSign * CompareItems(m_rows[j], nColumn, nPivot, nColumn) > 0) --j;
    if (i <= j) {
      // Both indexes advance even if the two entries equal the pivot; otherwise a run of equal
      // items would loop forever.
      if (i != j) std::swap(m_rows[i], m_rows[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (nLow < j) SortRange(nColumn, nLow, j, bAscending);
  if (i < nHigh) SortRange(nColumn, i, nHigh, bAscending);
}

// Detaches the child list and puts the nodes back one at a time through a sorted insert. It
// changes the links alone; SortItems rebuilds the rows afterwards.
void ODListModel::SortChildren(int nColumn, ODListTreeNode* pNode, bool bAscending,
                               bool bAllLevels) {
  if (pNode == kODTreeRoot) pNode = &m_root;
  if (!pNode) return;
  ODListTreeNode* pOld = pNode->pFirstChild;
  pNode->pFirstChild = nullptr;
  while (pOld) {
    // The next sibling must be read first, since the node's own link is cleared before it is
    // inserted again.
    ODListTreeNode* pNext = pOld->pNextSibling;
    pOld->pNextSibling = nullptr;
    if (bAllLevels && pOld->pFirstChild) SortChildren(nColumn, pOld, bAscending, true);
    InsertNodeAt(nColumn, pNode, kODInsertSort, pOld, bAscending);
    pOld = pNext;
  }
}

BOOL ODListModel::SortItems(int nColumn, bool bAscending) {
  if (IsVirtual()) return FALSE;
  const int nPosition = GetColumnDisplayIndex(nColumn);
  if (nPosition < 0) return FALSE;
  // With the no-sort style the header keeps the mark but draws no arrow. An
  // empty list shows it too: its rows come sorted by that column's choice.
  if (m_pHeader) m_pHeader->SetSortIndicator(GetColumnOrder()[nPosition], bAscending);
  // An empty flat list returns FALSE although the header mark has already changed.
  if (!IsTree() && m_nRowCount == 0) return FALSE;
  if (IsTree()) {
    // Row numbers change with the rebuild, so focus is held by node and restored once the new rows
    // exist.
    ODListTreeNode* pFocus = TakeFocusNode();
    SortChildren(nColumn, &m_root, bAscending, true);
    RebuildTreeRows();
    SetFocusNode(pFocus);
  } else {
    const int nFocusItem = GetItemAtRow(m_nFocusRow);
    SortRange(nColumn, 0, m_nRowCount - 1, bAscending);
    MarkDisplayStale();
    // Focus follows the item: if row 2 showed item 7, focus goes to the row where item 7 ended up.
    // The display must be marked stale before this lookup.
    if (m_nFocusRow >= 0) m_nFocusRow = ItemToDisplayIndex(nFocusItem);
  }
  OnInvalidateAll();
  return TRUE;
}

// Adds up the same margins and parts as CellPartOf, without the indent. With margin 2, image 16
// and text 50 the width is 72, and the label part is then exactly 50 wide. Column -1 gets the
// default width, and an unreadable cell just one margin.
BOOL ODListModel::GetCellFitWidth(int nItem, int nColumn, CRect* pRect, bool bLabelOnly) {
  pRect->SetRect(0, 0, m_nDefaultColumnWidth, m_nRowHeight);
  if (nColumn == -1) return TRUE;
  ODListItemInfo info;
  char sz[kODTextBuffer] = {};
  info.mask = ODLIF_TEXT | ODLIF_IMAGE | ODLIF_CHECK | ODLIF_STATE;
  info.iItem = nItem;
  info.iSubItem = nColumn;
  info.pszText = sz;
  info.cchTextMax = sizeof sz;
  if (!GetItem(&info)) info.mask = 0;
  int w = m_nMargin;
  if (!bLabelOnly && (info.mask & ODLIF_IMAGE)) w += m_nImageWidth + m_nMargin;
  if (!bLabelOnly && (info.mask & ODLIF_CHECK)) w += m_nCheckWidth + m_nMargin;
  if ((info.mask & ODLIF_TEXT) && m_pMeasurer)
    w += m_pMeasurer->TextWidth(sz, (info.nState & ODLIS_BOLD) != 0) + m_nMargin;
  pRect->right = pRect->left + w;
  return TRUE;
}

// Follows the order of CompareItems on records already filled in, but text counts when either
// string is non-empty, whatever the mask says. The text result is passed on as it comes, so
// callers should rely on its sign alone.
int ODListCompareRecords(const ODListItemInfo* p1, const ODListItemInfo* p2) {
  if (!p1 || !p2) return -1;
  const char* t1 = p1->pszText ? p1->pszText : "";
  const char* t2 = p2->pszText ? p2->pszText : "";
  if (*t1 || *t2) return ODItemString::CompareMbcs(t1, t2);
  const UINT nBit = ((p1->mask | p2->mask) & ODLIF_CHECK) ? ODLIF_CHECK : ODLIF_IMAGE;
  const int v1 = (p1->mask & nBit) ? (nBit == ODLIF_CHECK ? p1->nCheck : p1->nImage) : -1;
  const int v2 = (p2->mask & nBit) ? (nBit == ODLIF_CHECK ? p2->nCheck : p2->nImage) : -1;
  return v1 < v2 ? -1 : v1 > v2 ? 1 : 0;
}
