// CODMenu's painting: border, strips, columns, background image, items and
// separators, through one off-screen buffer.
#include "odctrl/od_menu.h"

#include "odctrl/od_menu_parts.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"

#include <algorithm>

namespace {

// A one-pixel solid line from (x0, y) up to, not including, (x1, y).
void Line(HDC hDC, int x0, int x1, int y, COLORREF cr) {
  if (cr == OD_NO_COLOR) return;
  HPEN hPen = ::CreatePen(PS_SOLID, 1, cr);
  const HGDIOBJ hOld = ::SelectObject(hDC, hPen);
  ::MoveToEx(hDC, x0, y, nullptr);
  ::LineTo(hDC, x1, y);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hPen);
}

}  // namespace

// ---- painting -------------------------------------------------------------------------

void CODMenu::PaintStrips(HDC hDC) {
  RECT in;
  ::GetClientRect(m_hWnd, &in);
  in.left += m_margins.left, in.top += m_margins.top;
  in.right -= m_margins.right, in.bottom -= m_margins.bottom;
  const RECT top = {in.left, in.top, in.right, in.top + StripThickness(kStripTop)};
  const RECT bottom = {in.left, in.bottom - StripThickness(kStripBottom), in.right, in.bottom};
  // The side strips reach one pixel into the top and bottom strips.
  const int nSideTop = std::max(in.top, top.bottom - 1);
  // The max and min hold the side strips inside the margins. With in.top 0 and a top strip 20
  // thick they start at 19; with thickness 0 they start at 0 instead of -1.
  const int nSideBottom = std::min(in.bottom, bottom.top + 1);
  const RECT left = {in.left, nSideTop, in.left + StripThickness(kStripLeft), nSideBottom};
  const RECT right = {in.right - StripThickness(kStripRight), nSideTop, in.right, nSideBottom};
  HFONT hFont = ::CreateFontIndirectA(&m_font);
  // The order must match the Strip enum, since n also indexes m_bStripOn and m_strips. The sides
  // are drawn last, so they cover the shared pixel rows.
  const RECT rects[kStripCount] = {top, bottom, left, right};
  for (int n = 0; n < kStripCount; ++n)
    if (m_bStripOn[n]) m_strips[n].Draw(hDC, rects[n], hFont);
  ::DeleteObject(hFont);
}

// Paints in layers: column fills, background image, items and separators, then the column gaps.
// Moving a layer would hide what lies under it.
void CODMenu::PaintColumns(HDC hDC) {
  const RECT area = GetItemArea();
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int nLeft = ColumnLeft(c);
    const int nIconRight = nLeft + m_nLeftInset + m_nIconWidth;
    ODMenuFill(hDC, {nLeft, area.top, nIconRight, area.bottom}, m_colors[kColorImageBk]);
    ODMenuFill(hDC, {nIconRight, area.top, nLeft + m_nColumnWidth, area.bottom},
               m_colors[kColorTextBk]);
  }
  if (ODMenuImageLoaded(m_backImage)) ODDrawSkinImage(hDC, m_backImage, area, 0);
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int nLeft = ColumnLeft(c);
    for (int i = 0; i < GetSlotCount(c); ++i) {
      const RECT rc = GetItemRect(c, i);
      // A null item is a separator and falls through to the two lines below.
      if (const CODMenuItem* pItem = GetItem(c, i)) {
        pItem->Draw(hDC, rc, m_nIconWidth, m_nTextPadding, m_nArrowWidth);
        continue;
      }
      // At the default height of 5 the shadow line lies at rc.top + 2 and the highlight at rc.top
      // + 3.
      const int y = rc.top + m_nSeparatorHeight / 2;
      // With the default inset 4, icon width 16 and padding 8, an indented line starts 28 pixels
      // into the column, otherwise 4.
      const int x0 =
          nLeft + m_nLeftInset + (m_bSeparatorIndent ? m_nIconWidth + m_nTextPadding : 0);
      const int x1 = nLeft + m_nColumnWidth - m_nRightInset;
      Line(hDC, x0, x1, y, m_colors[kColorSepShadow]);
      Line(hDC, x0, x1, y + 1, m_colors[kColorSepHiLight]);
    }
  }
  // Starts at 1 because a gap lies to the left of its column and the first column has none.
  for (int c = 1; c < GetColumnCount(); ++c) {
    const int nLeft = ColumnLeft(c);
    ODMenuFill(hDC, {nLeft - m_nColumnGap, area.top, nLeft, area.bottom}, m_colors[kColorColumn]);
  }
}

void CODMenu::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  {
    // The inner scope destroys the buffer while hDC is still valid, before EndPaint releases it.
    CODMemDC mem(hDC, &client, FALSE);
    m_border.Draw(mem.m_hDC, client);
    PaintStrips(mem.m_hDC);
    PaintColumns(mem.m_hDC);
  }
  ::EndPaint(m_hWnd, &ps);
}
