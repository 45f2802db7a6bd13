// CODListCtrl's painting: background (colour or tiles with corner images),
// the top row, rows and cells (image, check, text, expand button), grid
// lines, focus frames, the empty-list text and the tree lines; the parent
// paints extra row areas (-2048) and, when asked, whole cells (-2063).
#include "odctrl/od_list_ctrl.h"

#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// LineTo leaves out the end pixel, so callers pass one past the last pixel wanted: from x - 2 to x
// + 3 paints five pixels. The pen is whatever the DC holds at that moment.
void Line(HDC hDC, int x0, int y0, int x1, int y1) {
  ::MoveToEx(hDC, x0, y0, nullptr);
  ::LineTo(hDC, x1, y1);
}

// Values of a cell's nCheck when no check strip is set; 1 to 3 are boxes, 4 to 7 radio buttons.
// With a strip, DrawCellCheck passes nCheck on as a frame number and these names play no part.
enum CheckKind : int {
  kCheckChecked = 1,
  kCheckCross = 2,
  kCheckCheckedCross = 3,
  kRadio = 4,
  kRadioChecked = 5,
  kRadioCross = 6,
  kRadioCheckedCross = 7,
};

}  // namespace

// While DrawItems runs, the answer is the snapshot it took, so all rows of one paint agree even if
// a notification to the parent moves the focus. Outside a paint the live state is asked.
bool CODListCtrl::Focused() const {
  if (m_paint.bActive) return m_paint.bFocus;
  return m_bHasFocus || ::GetFocus() == m_hWnd;
}

// Turns a display position into its width and column number. The snapshot spares a header query
// for each cell; the header is asked only outside a paint or for a position past the snapshot.
std::pair<int, int> CODListCtrl::ShownColumn(const std::vector<int>& order, size_t nPosition) {
  if (m_paint.bActive && nPosition < m_paint.columns.size()) return m_paint.columns[nPosition];
  return {m_header.GetItemWidth(order[nPosition]), m_header.GetItemData(order[nPosition])};
}

COLORREF CODListCtrl::BackColor() const {
  return (GetListStyle() & WS_DISABLED) ? m_crColors[7] : m_crColors[0];
}

// An index of -1 or one past the palette is no error: the caller's default colour is used, so an
// empty palette simply gives the standard colours.
COLORREF CODListCtrl::PaletteColor(int nIndex, COLORREF crDefault) const {
  if (nIndex < 0 || nIndex >= int(m_palette.size())) return crDefault;
  return m_palette[size_t(nIndex)];
}

void CODListCtrl::DrawFrameRect(HDC hDC, const RECT& rc, int nPenStyle, COLORREF cr, int nWidth) {
  // A null pen style or CLR_INVALID turns the frame off.
  if (nPenStyle == PS_NULL || cr == CLR_INVALID) return;
  HPEN hPen = ::CreatePen(nPenStyle, nWidth, cr);
  HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
  // The null brush keeps Rectangle from filling the inside and painting over what is already drawn
  // there.
  HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
  ::DeleteObject(hPen);
}

// rc comes by value, so pulling it in to stay clear of the grid lines leaves the caller's
// rectangle alone. The top row passes bBottom as false and keeps its bottom edge.
void CODListCtrl::DrawFocusFrame(HDC hDC, CRect rc, COLORREF crBack, bool bBottom) {
  if (m_model.GetStyle() & (ODLS_HGRID | ODLS_VGRID)) {
    rc.left += 1;
    rc.right -= 1;
    if (bBottom) rc.bottom -= 1;
  }
  ::SetBkColor(hDC, crBack);
  ::SetTextColor(hDC, m_crColors[3]);
  DrawFrameRect(hDC, rc, m_nFocusPenStyle, m_crFocusFrame, 1);
}

// ---- the background ----------------------------------------------------------------------

BOOL CODListCtrl::EraseBackground(HDC hDC, const CRect& rc, COLORREF cr) {
  // Without an image the whole rectangle gets one flat colour, and FALSE tells that no tiles were
  // drawn.
  if (!m_bkImage.HasPixels()) {
    ODFillSolid(hDC, rc, cr);
    return FALSE;
  }
  CRect rcTiles;
  rcTiles.IntersectRect(rc, m_model.GetItemArea());
  const int w = m_bkImage.GetWidth(), h = m_bkImage.GetHeight();
  if (!rcTiles.IsRectEmpty() && w > 0 && h > 0) {
    const int nScroll = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
    // Tiles move with the horizontal scroll position. The double remainder keeps the offset from 0
    // to w - 1 even for negative sums: with w 64, scroll 100 and left 0 it is 36, so the first
    // tile starts at -36.
    const int x0 = rcTiles.left - ((nScroll + rcTiles.left) % w + w) % w;
    // Vertically the tiles are fixed to the window and do not follow the rows: with h 64 and top
    // 70 the first tile starts at 64.
    const int y0 = rcTiles.top - (rcTiles.top % h + h) % h;
    // The first and last tiles can reach over the edges of rcTiles, so the clip is narrowed for
    // the loop and restored afterwards.
    const int nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rcTiles.left, rcTiles.top, rcTiles.right, rcTiles.bottom);
    for (int y = y0; y < rcTiles.bottom; y += h) {
      for (int x = x0; x < rcTiles.right; x += w) m_bkImage.DrawToDC(hDC, nullptr, x, y);
    }
    ::RestoreDC(hDC, nSaved);
  }
  // The corner images go on after the tiles, which would otherwise cover them.
  DrawCorners(hDC);
  return TRUE;
}

void CODListCtrl::DrawCorners(HDC hDC) {
  RECT rcClient;
  GetClientRect(&rcClient);
  if (m_header.GetSafeHwnd() && ::IsWindowVisible(m_header.GetSafeHwnd())) {
    RECT rcHeader;
    ::GetWindowRect(m_header.GetSafeHwnd(), &rcHeader);
    // Only the header's height is used, so its screen coordinates need no mapping. The images then
    // start below the header.
    rcClient.top += rcHeader.bottom - rcHeader.top;
  }
  // The slots follow the order in which SetCornerImages fills them. The left strip is drawn first,
  // then the top strip, and the corner image last, so that it lies over the place where the two
  // strips meet.
  const CZQDibSurface& topLeft = m_corners[0];
  const CZQDibSurface& left = m_corners[1];
  const CZQDibSurface& top = m_corners[2];
  if (left.HasPixels())
    ODDrawSurface(
        hDC, left,
        RECT{rcClient.left, rcClient.top, rcClient.left + left.GetWidth(), rcClient.bottom},
        OD_BITMAP_TILE);
  if (top.HasPixels())
    ODDrawSurface(hDC, top,
                  RECT{rcClient.left, rcClient.top, rcClient.right, rcClient.top + top.GetHeight()},
                  OD_BITMAP_TILE);
  if (topLeft.HasPixels())
    ODDrawSurface(hDC, topLeft,
                  RECT{rcClient.left, rcClient.top, rcClient.left + topLeft.GetWidth(),
                       rcClient.top + topLeft.GetHeight()},
                  OD_BITMAP_TILE);
}

// ---- the whole list ------------------------------------------------------------------------

int CODListCtrl::DrawItems(HDC hDC) {
  CRect rcPaint;
  // The clip box limits the work below to rows and cells that need painting; without one, nothing
  // is drawn and 0 is returned.
  if (::GetClipBox(hDC, &rcPaint) == ERROR) return 0;
  RECT rcClient;
  GetClientRect(&rcClient);
  rcPaint.IntersectRect(rcPaint, CRect(rcClient));
  const int h = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  const COLORREF crBack = BackColor();
  EraseBackground(hDC, rcPaint, crBack);
  // This pen stays selected for the whole pass and draws the grid lines. Helpers that select a pen
  // of their own must put this one back before they return.
  HPEN hGrid = ::CreatePen(m_nGridPenStyle, 1, m_crColors[6]);
  HGDIOBJ hOldPen = ::SelectObject(hDC, hGrid);
  HGDIOBJ hOldFont = ::SelectObject(hDC, m_hFont);
  ::SetBkMode(hDC, TRANSPARENT);
  // The flag must be off here, or Focused() would answer from the snapshot of the last paint
  // instead of the live state.
  m_paint.bActive = false;
  m_paint.bFocus = Focused();
  m_paint.columns.clear();
  for (int nItem : m_model.GetColumnOrder())  // re-read when a drop made it stale
    m_paint.columns.push_back({m_header.GetItemWidth(nItem), m_header.GetItemData(nItem)});
  // From here until the flag is cleared at the end, Focused and ShownColumn answer from the
  // snapshot.
  m_paint.bActive = true;
  const DWORD dwStyle = m_model.GetStyle();
  if (dwStyle & ODLS_TOPROW) DrawTopRow(hDC, rcPaint, crBack);

  const CRect area = m_model.GetItemArea();
  const int nRowHeight = m_model.GetRowHeight();
  int nFocusColumn = -1;
  const int nFocusRow = m_model.GetFocusCell(&nFocusColumn);
  int y = area.top;
  // The vertical scroll position counts rows, not pixels: it is the index of the row drawn at
  // area.top.
  int r = m_model.GetScrollPos(ODScrollBarId::kVertical);
  const int nRows = m_model.GetRowCount();
  for (; r < nRows && y < rcPaint.bottom; ++r) {
    ODListItem record;
    const int nItem = m_model.GetRowRecord(r, &record);
    const int nHeight = m_model.RowHeightOf(r);
    const int nTop = y;
    y += nHeight;
    // A row that ends above the clip box is not drawn, but y has already moved past it, so the
    // rows below keep their places.
    if (y <= rcPaint.top) continue;
    CRect rcRow(area.left - h, nTop, area.left - h + m_model.GetTotalWidth(), nTop + nHeight);
    // The indent is counted in row heights: level 2 with rows of 18 pixels moves the row 36 pixels
    // right. A negative nIndent means no indent.
    if (record.nIndent >= 0) rcRow.left += record.nIndent * nRowHeight;
    // A deep indent can pass the total width; the row then becomes empty instead of having its
    // right edge before its left.
    rcRow.right = std::max(rcRow.right, rcRow.left);
    DrawRow(hDC, rcRow, rcPaint, r, record, (r & 1) != 0);
    // DrawRow puts its cells only in the first nRowHeight pixels; the rest belongs to the parent.
    // A row 50 high with nRowHeight 18 hands over a strip 32 pixels high.
    if (m_model.HasExtraHeights() && nHeight > nRowHeight) {
      ODListDrawExtra extra = {};
      extra.hdr = RecordHeader(ODLN_DRAWEXTRA);
      extra.nItem = nItem;
      extra.nState = record.nState;
      extra.hDC = hDC;
      extra.rcExtra = RECT{rcRow.left, nTop + nRowHeight, rcRow.right, rcRow.bottom};
      extra.dwData = record.dwData;
      SendNotify(&extra.hdr);
    }
    // Drawn after the row and its extra area, whose fills would cover it. It starts at the
    // unindented left edge, so the lines of tree rows line up.
    if (dwStyle & ODLS_HGRID)
      Line(hDC, area.left - h, rcRow.bottom - 1, rcRow.right, rcRow.bottom - 1);
    // The frame goes round the whole row only if cell focus is off or no column has the focus;
    // otherwise DrawRow frames the single cell. An open editor hides both.
    if (Focused() && !m_hEditor && r == nFocusRow &&
        (!(dwStyle & ODLS_CELLFOCUS) || nFocusColumn < 0))
      DrawFocusFrame(hDC, rcRow, crBack, true);
  }
  // r >= nRows tells that the loop came to the end of the list and did not stop at the clip box,
  // so y is then the real end of the last row.
  DrawGridAndEmptyText(hDC, rcPaint, std::min<int>(y, area.bottom), r >= nRows);
  if (DrawTreeLines(hDC)) RedrawExpandButtons(hDC);  // the buttons sit on the lines' ends
  m_paint.bActive = false;
  ::SelectObject(hDC, hOldFont);
  ::SelectObject(hDC, hOldPen);
  ::DeleteObject(hGrid);
  return 1;
}

void CODListCtrl::DrawTopRow(HDC hDC, const CRect& rcPaint, COLORREF crBack) {
  const CRect& rcTop = m_model.GetTopRowRect();
  if (rcTop.IsRectEmpty()) return;
  RECT rcClient;
  GetClientRect(&rcClient);
  // The lower part of the top row's rectangle is a separator strip of twice the dialog frame
  // height: a frame of 3 gives 6 pixels. The strip spans the client width and does not scroll,
  // while the row above it does.
  const int nStrip = 2 * ::GetSystemMetrics(SM_CYDLGFRAME);
  RECT rcStrip = {rcClient.left, rcTop.bottom - nStrip, rcClient.right, rcTop.bottom};
  ODFillSolid(hDC, rcStrip, m_crColors[7]);
  ODDraw3dRect(hDC, rcStrip, m_crColors[10], m_crColors[11]);
  ODListItem record;
  m_model.GetRowRecord(kODTopRow, &record);
  CRect rcRow(rcTop.left - m_model.GetScrollPos(ODScrollBarId::kHorizontal), rcTop.top, rcTop.right,
              rcStrip.top);
  // Passing false for bOdd keeps stripes off the top row.
  DrawRow(hDC, rcRow, rcPaint, kODTopRow, record, false);
  int nFocusColumn = -1;
  // Only the whole-row focus is framed here; a focused cell of the top row gets its frame in
  // DrawRow.
  if (Focused() && !m_hEditor && m_model.GetFocusCell(&nFocusColumn) == kODTopRow &&
      nFocusColumn < 0)
    DrawFocusFrame(hDC, rcRow, crBack, false);
}

void CODListCtrl::DrawGridAndEmptyText(HDC hDC, const CRect& rcPaint, int nBottom, bool bAllDrawn) {
  const CRect area = m_model.GetItemArea();
  const DWORD dwStyle = m_model.GetStyle();
  const int h = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  // At least 1, because it is the step of the loop below, which would never end with 0.
  const int nRowHeight = std::max(m_model.GetRowHeight(), 1);
  // With owner-drawn cells the horizontal lines go on through the empty space. The last row has
  // its own line at nBottom - 1, so with nBottom 100 and rows of 20 the first extra line is at
  // 119.
  if ((dwStyle & ODLS_HGRID) && (dwStyle & ODLS_OWNERDRAWCELLS) && bAllDrawn) {
    for (int y = nBottom - 1 + nRowHeight; y < rcPaint.bottom; y += nRowHeight)
      Line(hDC, area.left - h, y, area.left - h + m_model.GetTotalWidth(), y);
  }
  if (dwStyle & ODLS_VGRID) {
    int x = area.left - h;
    for (int nItem : m_model.GetColumnOrder()) {
      if (x >= rcPaint.right) break;
      x += m_header.GetItemWidth(nItem);
      // The line takes the last pixel of its column, x - 1, and stops at the end of the rows.
      Line(hDC, x - 1, area.top, x - 1, nBottom);
    }
  }
  if (m_model.GetRowCount() == 0 && !m_strEmpty.empty()) {
    RECT rcClient;
    GetClientRect(&rcClient);
    // The text is centred over the columns or the client area, whichever is narrower, so it stays
    // in sight when the columns are wider than the window.
    const int nWidth =
        m_model.GetTotalWidth() < rcClient.right ? m_model.GetTotalWidth() : rcClient.right;
    RECT rc = {area.left - h, area.top + 2, area.left - h + nWidth, area.top + 2 + nRowHeight};
    ::SetTextColor(hDC, m_crColors[3]);
    ::DrawTextA(hDC, m_strEmpty.c_str(), -1, &rc, DT_CENTER | DT_END_ELLIPSIS | DT_SINGLELINE);
  }
}

// ---- one row --------------------------------------------------------------------------------

void CODListCtrl::DrawRow(HDC hDC, const CRect& rcRow, const CRect& rcPaint, int nRow,
                          const ODListItem& record, bool bOdd) {
  const DWORD dwStyle = m_model.GetStyle();
  const bool bFocus = Focused();
  const COLORREF b = BackColor();
  // Later choices win: the stripe, which is palette entry 0, gives way to the record's own colour,
  // and that to a visible selection.
  COLORREF c = (bOdd && (dwStyle & ODLS_STRIPES)) ? PaletteColor(0, b) : b;
  if (record.nBkColor >= 0) c = PaletteColor(record.nBkColor, b);
  const bool bSelected = (record.nState & ODLIS_SELECTED) != 0;
  // Without the focus a selection shows only under ODLS_SHOWSELALWAYS, and then in colour 2
  // instead of 1.
  const bool bShowSel = bSelected && (bFocus || (dwStyle & ODLS_SHOWSELALWAYS));
  if (bShowSel) c = m_crColors[bFocus ? 1 : 2];
  // A row in the plain background colour is left unfilled so that the tiles show through. The top
  // row is filled regardless, since tiles are laid only in the item area.
  if (!(m_bkImage.HasPixels() && c == b && nRow != kODTopRow)) ODFillSolid(hDC, rcRow, c);
  ::SetBkColor(hDC, c);
  HGDIOBJ hOldFont = ::SelectObject(hDC, Font((record.nState & ODLIS_BOLD) != 0));
  const int nItem = m_model.GetItemAtRow(nRow);
  ODListTreeNode* pNode = m_model.IsTree() ? m_model.GetItemNode(nItem) : nullptr;
  int nFocusColumn = -1;
  const int nFocusRow = m_model.GetFocusCell(&nFocusColumn);
  // A copy, so the loop keeps a steady order even if the parent changes columns while it handles a
  // draw notification.
  const std::vector<int> order = m_model.GetColumnOrder();
  const int nRowHeight = m_model.GetRowHeight();
  const int m = m_model.GetMargin();
  int x = rcRow.left;
  for (size_t p = 0; p < order.size() && x < rcPaint.right; ++p) {
    const std::pair<int, int> shown = ShownColumn(order, p);
    const int w = shown.first;
    int nColumn = shown.second;
    // rcRow.left already holds the indent, so the first cell gives up the same width. With a
    // column of 100 and an indent of 36 the cell is 64 wide, and the next column starts where it
    // does in every other row.
    const int k = (p == 0 && record.nIndent >= 0) ? record.nIndent * nRowHeight : 0;
    CRect rcCell(x, rcRow.top, x + w - k, rcRow.top + nRowHeight);
    // A node with a span column shows that column's content over the full row width, and the loop
    // ends after this one cell.
    if (pNode && pNode->nSpanColumn >= 0) {  // one cell across the row
      nColumn = pNode->nSpanColumn;
      rcCell.right = rcRow.right;
    }
    // Cells left of the clip box are skipped, but x still moves on below.
    if (rcCell.right > rcPaint.left && nColumn >= 0) {
      char sz[kODTextBuffer] = {};
      ODListItemInfo cell;
      // The mask asks for these parts; after GetItem it is read as the parts the cell really has,
      // which decides about colour, image, check and text.
      cell.mask = ODLIF_TEXT | ODLIF_IMAGE | ODLIF_CHECK | ODLIF_COLOR | ODLIF_STATE;
      cell.iItem = nItem;
      cell.iSubItem = nColumn;
      cell.pszText = sz;
      cell.cchTextMax = sizeof sz;
      m_model.GetItem(&cell);
      const bool bOwnColor = (cell.mask & ODLIF_COLOR) != 0;
      COLORREF t = bOwnColor ? PaletteColor(cell.nColor, m_crColors[3]) : m_crColors[3];
      // Under ODLS_KEEPCELLCOLORS a cell with its own colour keeps it when selected; otherwise the
      // selection's text colour replaces it, 4 with focus and 5 without.
      const bool bKeep = (dwStyle & ODLS_KEEPCELLCOLORS) && bOwnColor;
      if (bSelected && bFocus && !bKeep) t = m_crColors[4];
      if (bSelected && !bFocus && (dwStyle & ODLS_SHOWSELALWAYS) && !bKeep) t = m_crColors[5];
      // The focus column is compared with the display position p, not with the column number. The
      // top row can show a focused cell even without ODLS_CELLFOCUS.
      const bool bFocusCell = nRow == nFocusRow && int(p) == nFocusColumn &&
                              (nRow == kODTopRow || (dwStyle & ODLS_CELLFOCUS));
      // The focused cell goes back to the plain background and text colours, so it stands out from
      // a selected row.
      if (bFocusCell) {
        ODFillSolid(hDC, rcCell, b);
        t = m_crColors[3];
      }
      ::SetTextColor(hDC, t);
      // The button belongs to the first column and uses the square just left of the cell, inside
      // the indent. Rows that are neither collapsed nor expanded get none.
      if (p == 0 && record.nIndent >= 0 && (record.nState & (ODLIS_COLLAPSED | ODLIS_EXPANDED)))
        DrawExpandButton(hDC,
                         CRect(rcCell.left - nRowHeight, rcCell.top, rcCell.left, rcCell.bottom),
                         (record.nState & ODLIS_EXPANDED) != 0);
      DrawCell(hDC, CRect(rcCell.left + m, rcCell.top, rcCell.right - m, rcCell.bottom), &cell);
      // Comes after DrawCell, so that the content cannot paint over the frame.
      if (bFocusCell && bFocus && !m_hEditor) DrawFocusFrame(hDC, rcCell, b, true);
    }
    x = rcCell.right;
    if (pNode && pNode->nSpanColumn >= 0) break;
  }
  ::SelectObject(hDC, hOldFont);
}

// ---- one cell -------------------------------------------------------------------------------

intptr_t CODListCtrl::DrawCell(HDC hDC, const CRect& rc, ODListItemInfo* pCell) {
  // The parent paints the whole cell and its answer is returned. pItem points to a local of
  // DrawRow, text buffer included, so a handler must not keep it after the call.
  if ((pCell->nState & ODLIS_OWNERDRAW) || (m_model.GetStyle() & ODLS_OWNERDRAWCELLS)) {
    ODListDrawCell rec = {};
    rec.hdr = RecordHeader(ODLN_DRAWCELL);
    rec.pItem = pCell;
    rec.hDC = hDC;
    rec.rcCell = rc;
    return SendNotify(&rec.hdr);
  }
  CRect rest = rc;
  const int m = m_model.GetMargin();
  const int u = DrawCellImage(hDC, rest, *pCell);
  // The width can be above 0 without an image, when the column reserves the space, so texts stay
  // aligned. With left 10, a width of 16 and a margin of 3, the rest starts at 29.
  if (u > 0) {
    rest.left += u + m;
  } else if (pCell->mask & ODLIF_IMAGE) {
    return 0;  // an image that found no room ends the cell
  }
  const int v = DrawCellCheck(hDC, rest, *pCell);
  if (v > 0) {
    rest.left += v + m;
  } else if (pCell->mask & ODLIF_CHECK) {
    return 0;
  }
  DrawCellText(hDC, rest, *pCell);
  return 0;
}

int CODListCtrl::DrawCellImage(HDC hDC, const CRect& rc, const ODListItemInfo& cell) {
  const ODListColumn* pColumn = m_model.GetColumn(cell.iSubItem);
  if (!(cell.mask & ODLIF_IMAGE))
    return (pColumn && (pColumn->nFormat & ODLCF_KEEPIMAGESPACE)) ? m_model.GetImageWidth() : 0;
  if (rc.right <= rc.left) return 0;
  // Centred on the row and set one pixel lower: a cell from 0 to 20 with an image 16 high gives 10
  // - 8 + 1 = 3.
  const int y = (rc.top + rc.bottom) / 2 - m_model.GetImageHeight() / 2 + 1;
  const bool bSelected = (cell.nState & ODLIS_SELECTED) != 0;
  const bool bFocused = (cell.nState & ODLIS_FOCUSED) != 0;
  constexpr UINT kStrong = CZQSpriteSheet::DRAW_TINT_STRONG;
  constexpr UINT kLight = CZQSpriteSheet::DRAW_TINT_LIGHT;
  UINT nFlags = 0;
  // Mode 1 tints selected cells, mode 2 focused ones, and mode 3 both, with selection first. Any
  // other value leaves the tint to the cell's own highlight bits, where ODLIS_HILITE1 wins.
  switch (m_nImageHighlight) {
    case 1:
      nFlags = bSelected ? kLight : 0u;
      break;
    case 2:
      nFlags = bFocused ? kStrong : 0u;
      break;
    case 3:
      nFlags = bSelected ? kLight : (bFocused ? kStrong : 0u);
      break;
    default:
      nFlags =
          (cell.nState & ODLIS_HILITE1) ? kStrong : ((cell.nState & ODLIS_HILITE2) ? kLight : 0u);
      break;
  }
  // The overlay goes on top of the image at the same place with the same tint. Without a strip
  // nothing is drawn, yet the width is still returned and the layout stays the same.
  if (m_pImages) {
    m_pImages->DrawFrame(hDC, cell.nImage, rc.left, y, nFlags | CZQSpriteSheet::DRAW_TRANSPARENT);
    if (cell.mask & ODLIF_OVERLAY)
      m_pImages->DrawFrame(hDC, cell.nOverlay, rc.left, y,
                           nFlags | CZQSpriteSheet::DRAW_TRANSPARENT);
  }
  return m_model.GetImageWidth();
}

int CODListCtrl::DrawCellCheck(HDC hDC, const CRect& rc, const ODListItemInfo& cell) {
  const ODListColumn* pColumn = m_model.GetColumn(cell.iSubItem);
  const int w = m_model.GetCheckWidth(), hCheck = m_model.GetCheckHeight();
  if (!(cell.mask & ODLIF_CHECK))
    return (pColumn && (pColumn->nFormat & ODLCF_KEEPCHECKSPACE)) ? w : 0;
  // The check needs more room than its own width; an exact fit counts as none.
  if (w >= rc.Width()) return 0;
  const int yMid = (rc.top + rc.bottom) / 2;
  if (m_pChecks) {
    m_pChecks->DrawFrame(hDC, cell.nCheck, rc.left, yMid - hCheck / 2 + 1,
                         CZQSpriteSheet::DRAW_TRANSPARENT);
    return w;
  }
  // Adding the full height back to the top keeps odd sizes whole: a height of 13 runs from yMid -
  // 6 to yMid + 7.
  RECT box = {rc.left, yMid - hCheck / 2, rc.left + w, yMid - hCheck / 2 + hCheck};
  const int nKind = cell.nCheck;
  const bool bRadio = nKind >= kRadio && nKind <= kRadioCheckedCross;
  const bool bChecked = nKind == kCheckChecked || nKind == kCheckCheckedCross ||
                        nKind == kRadioChecked || nKind == kRadioCheckedCross;
  const bool bCross = nKind == kCheckCross || nKind == kCheckCheckedCross || nKind == kRadioCross ||
                      nKind == kRadioCheckedCross;
  UINT nState = m_nCheckFrameState | (bRadio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK);
  if (bChecked) nState |= DFCS_CHECKED;
  ::DrawFrameControl(hDC, &box, DFC_BUTTON, nState);
  // DrawFrameControl has no crossed state, so the cross is drawn by hand over the finished box,
  // one pixel further right for radio buttons.
  if (bCross) {
    RECT inner = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    if (nKind == kRadioCross || nKind == kRadioCheckedCross) ::OffsetRect(&inner, 1, 0);
    HPEN hRed = ::CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ hOld = ::SelectObject(hDC, hRed);
    Line(hDC, inner.left, inner.top, inner.right - 1, inner.bottom - 1);
    Line(hDC, inner.right - 1, inner.top, inner.left, inner.bottom);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hRed);
  }
  return w;
}

int CODListCtrl::DrawCellText(HDC hDC, const CRect& rc, const ODListItemInfo& cell) {
  if (rc.right <= rc.left || !(cell.mask & ODLIF_TEXT) || !cell.pszText || !cell.pszText[0])
    return 0;
  const ODListColumn* pColumn = m_model.GetColumn(cell.iSubItem);
  const UINT nAlign = pColumn ? (pColumn->nFormat & ODLCF_ALIGNMASK) : 0;
  // Alignment value 3 means that the column shows no text.
  if (nAlign == 3) return 0;
  const int nLength = int(std::strlen(cell.pszText));
  SIZE size = {};
  ::GetTextExtentPoint32A(hDC, cell.pszText, nLength, &size);
  // DT_VCENTER works only together with DT_SINGLELINE.
  UINT nFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
  if (nAlign == 1) nFormat |= DT_RIGHT;
  if (nAlign == 2) nFormat |= DT_CENTER;
  RECT rcText = rc;
  ::DrawTextA(hDC, cell.pszText, nLength, &rcText, nFormat);
  // The result is the width in use, not the full text width: a text of 120 pixels in a cell of 80
  // gives 80.
  const int nWidth = std::min<int>(size.cx, rc.Width());
  return nWidth < 1 ? 0 : nWidth;
}

int CODListCtrl::DrawExpandButton(HDC hDC, const CRect& rc, bool bExpanded) {
  // The returned value is the right edge of the square that holds the button, also when the
  // rectangle is inverted and nothing is drawn.
  if (rc.right < rc.left) return rc.left + rc.Height();
  const int x = rc.left + rc.Height() / 2, y = (rc.top + rc.bottom) / 2;
  // A box of 9 by 9 pixels round the centre. The border is what remains of the first fill after
  // the smaller second one.
  const RECT box = {x - 4, y - 4, x + 5, y + 5};
  ODFillSolid(hDC, box, m_crColors[9]);
  const RECT inside = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  ODFillSolid(hDC, inside, m_crColors[0]);
  HPEN hPen = ::CreatePen(PS_SOLID, 1, m_crColors[3]);
  HGDIOBJ hOld = ::SelectObject(hDC, hPen);
  Line(hDC, x - 2, y, x + 3, y);
  // The second stroke turns the minus into a plus for a collapsed node.
  if (!bExpanded) Line(hDC, x, y - 2, x, y + 3);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hPen);
  return rc.left + rc.Height();
}

// ---- tree lines -----------------------------------------------------------------------------

void CALLBACK CODListCtrl::TreeLineDot(int x, int y, LPARAM lParam) {
  TreeLinePen* p = reinterpret_cast<TreeLinePen*>(lParam);
  // Paints every second dot. The counter lives in the pen record, so the pattern runs on from one
  // line to the next.
  if (p->nCounter == 1) ::SetPixel(p->hDC, x, y, p->cr);
  p->nCounter = (p->nCounter + 1) % 2;
}

void CODListCtrl::RedrawExpandButtons(HDC hDC) {
  const int h = m_model.GetRowHeight();
  const int nScroll = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  for (int r = m_model.GetScrollPos(ODScrollBarId::kVertical); r < m_model.GetRowCount(); ++r) {
    CRect rcRow;
    // The first row without a rectangle ends the walk.
    if (!m_model.GetRowRect(r, &rcRow)) break;
    ODListItem record;
    m_model.GetRowRecord(r, &record);
    if (!(record.nState & (ODLIS_COLLAPSED | ODLIS_EXPANDED)) || record.nIndent < 0) continue;
    // The same square as in DrawRow: it ends at the indented left edge and is one row height wide.
    const int t = m_model.GetItemArea().left - nScroll + record.nIndent * h;
    DrawExpandButton(hDC, CRect(t - h, rcRow.top, t, rcRow.top + h),
                     (record.nState & ODLIS_EXPANDED) != 0);
  }
}

// A dotted line by the line walker, the dot phase running on from the last
// line. A vertical line walks only its part inside rcClip, and counts the rest.
void CODListCtrl::DottedLine(int x1, int y1, int x2, int y2, const RECT& rcClip) {
  const LPARAM pen = reinterpret_cast<LPARAM>(&m_treePen);
  // Only a vertical line running down can be cut to the clip by simple arithmetic; all others are
  // walked in full.
  if (x1 != x2 || y2 < y1) {
    ::LineDDA(x1, y1, x2, y2, TreeLineDot, pen);
    return;
  }
  const int nStart = m_treePen.nCounter;
  const int yFrom = std::max<int>(y1, rcClip.top), yTo = std::min<int>(y2, rcClip.bottom);
  if (yFrom < yTo) {
    // Sets the phase as if the dots above the clip had been walked: from y1 -7 to a clip top of 0,
    // seven dots are counted, so a start of 0 becomes 1 and the first visible dot is painted.
    m_treePen.nCounter = (nStart + (yFrom - y1)) % 2;
    ::LineDDA(x1, yFrom, x1, yTo, TreeLineDot, pen);
  }
  // LineDDA leaves out the end point, so a full walk would have counted y2 - y1 dots.
  m_treePen.nCounter = (nStart + (y2 - y1)) % 2;
}

bool CODListCtrl::DrawTreeLines(HDC hDC) {
  if (!(m_model.GetStyle() & ODLS_TREELINES) || !m_bTreeLines) return false;
  m_treePen = {hDC, m_crColors[12], 0};
  const int h = std::max(m_model.GetRowHeight(), 1), v = h / 2;
  const CRect& area = m_model.GetItemArea();
  const bool bExtra = m_model.HasExtraHeights();
  const int nRows = m_model.GetRowCount();
  const int nFirst = m_model.GetScrollPos(ODScrollBarId::kVertical);
  const int x0 = area.left - m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  RECT rcClient;
  GetClientRect(&rcClient);
  // Only rows near the view are walked: a line from a row further up ends
  // 10 pixels into its sibling's row, above the client area, unless that
  // sibling is still to come (then its node is an ancestor of the first
  // walked row, or that row's previous sibling).
  const int nFrom = std::max(0, std::min(nFirst - ((10 + int(area.top)) / h + 1), nRows));
  std::vector<int> ys;  // the tops of the rows from nFrom, and the end of the last one
  int y = area.top;
  // area.top is the top of row nFirst, so y is moved up by the real heights of the rows before it.
  for (int r = nFirst - 1; r >= nFrom; --r) y -= m_model.RowHeightOf(r);
  for (int r = nFrom; r < nRows && y < int(rcClient.bottom); ++r) {
    ys.push_back(y);
    y += m_model.RowHeightOf(r);
  }
  // This extra entry makes top(nTo) valid as the end of the last walked row.
  ys.push_back(y);
  const int nTo = nFrom + int(ys.size()) - 1;  // rows nFrom..nTo-1 are walked
  // Walked rows have exact tops. Outside them the place is estimated at h per row, so the row
  // heights of the whole list need not be added up: three rows before nFrom gives ys.front() - 3 *
  // h.
  auto top = [&](int nRow) {
    if (nRow < nFrom) return ys.front() - (nFrom - nRow) * h;
    if (nRow > nTo) return ys.back() + (nRow - nTo) * h;
    return ys[size_t(nRow - nFrom)];
  };
  auto indentX = [&](const ODListItem& record) {
    return record.nIndent >= 0 ? x0 + record.nIndent * h : x0;
  };
  auto siblingLine = [&](ODListTreeNode* pNode, int nRow) {
    ODListTreeNode* pNext = m_model.GetRelatedNode(pNode, ODNodeRelation::kNext);
    // The last of its siblings has no line going down.
    if (!pNext) return;
    ODListItem record;
    m_model.GetRowRecord(nRow, &record);
    const int e = bExtra ? record.nExtraHeight : 0;
    // Without extra height this is the middle of the button square: an indented edge at 54 with h
    // 18 gives 45.
    const int x = (2 * indentX(record) - h + e) / 2;
    const int nSibling = m_model.ItemToDisplayIndex(pNext->nItem);
    // A sibling without a display row sends the line to the bottom of the client area.
    const int yEnd = nSibling == kODNoRow ? int(rcClient.bottom) : top(nSibling) + 10;
    DottedLine(x, top(nRow), x, yEnd, rcClient);
  };
  // With no rows walked there is no first node to start from.
  if (nFrom < nTo) {
    // Lines that come down into the walked rows from above, outermost first.
    ODListTreeNode* pFirst = m_model.GetItemNode(m_model.GetItemAtRow(nFrom));
    std::vector<ODListTreeNode*> above;
    if (ODListTreeNode* pPrevious = m_model.GetRelatedNode(pFirst, ODNodeRelation::kPrevious))
      above.push_back(pPrevious);
    for (ODListTreeNode* p = m_model.GetRelatedNode(pFirst, ODNodeRelation::kParent); p;
         p = m_model.GetRelatedNode(p, ODNodeRelation::kParent))
      above.push_back(p);
    // siblingLine draws nothing for a node without a next sibling. The order of the lines matters
    // because DottedLine carries the dot phase along.
    for (auto it = above.rbegin(); it != above.rend(); ++it)
      siblingLine(*it, m_model.ItemToDisplayIndex((*it)->nItem));
  }
  for (int r = nFrom; r < nTo; ++r) {
    ODListItem record;
    const int nItem = m_model.GetRowRecord(r, &record);
    const int t = indentX(record), yRow = top(r);
    // The branch runs from right to left towards the vertical line: with h 18 and t 54 it goes
    // from 61 to 45.
    DottedLine(t + v - 2, yRow + v, t - v, yRow + v, rcClient);
    siblingLine(m_model.GetItemNode(nItem), r);
  }
  return true;
}

// ---- images and the palette -----------------------------------------------------------------

void CODListCtrl::SetPaletteColors(const std::vector<COLORREF>& colors) {
  m_palette = colors;
  BuildPalette();
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CODListCtrl::BuildPalette() {
  // The old palette is released first, so m_hPalette is either null or the one built last.
  if (m_hPalette) ::DeleteObject(m_hPalette);
  m_hPalette = nullptr;
  const size_t n = m_palette.size();
  // Our background surface draws through a screen bitmap: it brings no colour table.
  if (n == 0) return FALSE;
  // More than 256 colours do not fit a logical palette, so the system's halftone palette stands in
  // for them.
  if (n > 256) {
    HDC hScreen = ::GetDC(nullptr);
    m_hPalette = ::CreateHalftonePalette(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    return m_hPalette != nullptr;
  }
  // LOGPALETTE already contains one entry, so the buffer has room for one more than needed.
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  LOGPALETTE* pLog = reinterpret_cast<LOGPALETTE*>(buffer.data());
  // CreatePalette expects this version number.
  pLog->palVersion = 0x300;
  pLog->palNumEntries = WORD(n);
  PALETTEENTRY* pEntries = pLog->palPalEntry;
  for (size_t i = 0; i < n; ++i)
    pEntries[i] =
        PALETTEENTRY{GetRValue(m_palette[i]), GetGValue(m_palette[i]), GetBValue(m_palette[i]), 0};
  m_hPalette = ::CreatePalette(pLog);
  return m_hPalette != nullptr;
}

BOOL CODListCtrl::SetBkImage(HBITMAP hBitmap) {
  m_bkImage.Free();
  // A null bitmap just removes the image.
  if (!hBitmap) return FALSE;
  // This call takes over hBitmap and deletes it once the surface is made, so the caller must not
  // use it again.
  m_bkImage.CreateFromBitmap(hBitmap);
  ::DeleteObject(hBitmap);
  const BOOL bPalette = BuildPalette();
  if (m_hWnd) Invalidate(FALSE);
  // The result tells whether a palette was built, not whether the image loaded: with no palette
  // colours set it is FALSE.
  return bPalette;
}

void CODListCtrl::SetCornerImages(BOOL bDelete, HBITMAP hTopLeft, HBITMAP hLeft, HBITMAP hTop) {
  const HBITMAP bitmaps[3] = {hTopLeft, hLeft, hTop};
  for (int i = 0; i < 3; ++i) {
    m_corners[i].Free();
    if (bitmaps[i]) m_corners[i].CreateFromBitmap(bitmaps[i]);
  }
  if (bDelete) {
    for (int i = 0; i < 3; ++i) {
      // One bitmap may be given for several corners but can be deleted only once. If hTop equals
      // hTopLeft, it is deleted at index 0 and skipped at index 2. Deleting waits until all three
      // surfaces are made, as a later one may need the same bitmap.
      const bool bSeen = (i > 0 && bitmaps[i] == bitmaps[0]) || (i > 1 && bitmaps[i] == bitmaps[1]);
      if (bitmaps[i] && !bSeen) ::DeleteObject(bitmaps[i]);
    }
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CODListCtrl::SetImageStrip(std::unique_ptr<CZQSpriteSheet> pStrip) {
  m_pImages = std::move(pStrip);
  // Read through the member, since pStrip is empty after the move. A null strip leaves the model's
  // image size as it was, and cells go on reserving that width.
  if (m_pImages) m_model.SetImageSize(m_pImages->m_nFrameWidth, m_pImages->m_nFrameHeight);
  if (m_hWnd) Invalidate(FALSE);
}

void CODListCtrl::SetCheckStrip(std::unique_ptr<CZQSpriteSheet> pStrip) {
  m_pChecks = std::move(pStrip);
  // Without a strip DrawCellCheck goes back to the system's check boxes, in the size last set
  // here.
  if (m_pChecks) m_model.SetCheckSize(m_pChecks->m_nFrameWidth, m_pChecks->m_nFrameHeight);
  if (m_hWnd) Invalidate(FALSE);
}

// ---- WM_PAINT -------------------------------------------------------------------------------

void CODListCtrl::Paint() {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even when the window is not visible: they clear the update region,
  // and without them WM_PAINT would keep coming.
  HDC hTarget = ::BeginPaint(m_hWnd, &ps);
  if (IsWindowVisible()) {
    HPALETTE hOldPalette = nullptr;
    // Only devices that work with palettes need this; elsewhere the colours are used directly.
    if (m_hPalette && (::GetDeviceCaps(hTarget, RASTERCAPS) & RC_PALETTE)) {
      hOldPalette = ::SelectPalette(hTarget, m_hPalette, FALSE);
      ::RealizePalette(hTarget);
    }
    // The header and the open editor paint themselves. Taking their areas out of the clip keeps
    // the list from drawing over them, and GetClipBox in DrawItems sees the reduced region.
    if (m_header.GetSafeHwnd() && ::IsWindowVisible(m_header.GetSafeHwnd())) {
      RECT rcHeader;
      ::GetWindowRect(m_header.GetSafeHwnd(), &rcHeader);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcHeader), 2);
      ::ExcludeClipRect(hTarget, rcHeader.left, rcHeader.top, rcHeader.right, rcHeader.bottom);
    }
    if (m_hEditor && ::IsWindowVisible(m_hEditor)) {
      RECT rcEdit;
      ::GetWindowRect(m_hEditor, &rcEdit);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcEdit), 2);
      ::ExcludeClipRect(hTarget, rcEdit.left, rcEdit.top, rcEdit.right, rcEdit.bottom);
    }
    if (m_bDoubleBuffer) {
      // The buffer lives only in this block, so it is gone before the old palette is put back and
      // EndPaint gives up hTarget.
      CODBufferDC buffer(hTarget);
      DrawItems(buffer.m_hDC);
    } else {
      DrawItems(hTarget);
    }
    if (hOldPalette) ::SelectPalette(hTarget, hOldPalette, FALSE);
  }
  ::EndPaint(m_hWnd, &ps);
}
