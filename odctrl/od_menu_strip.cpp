// CODMenuStrip: a decoration strip along one side of the menu.
#include "odctrl/od_menu.h"

#include "odctrl/od_menu_parts.h"

// Later steps paint over earlier ones: fill, strip image, extras, then text. An empty or inverted
// rect draws nothing.
void CODMenuStrip::Draw(HDC hDC, const RECT& rect, HFONT hFont) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  m_painter.Fill(hDC, rect);
  if (ODMenuImageLoaded(m_image)) ODDrawSkinImage(hDC, m_image, rect, 0);
  for (const Extra& extra : m_extras) {
    if (!extra.pImage || !ODMenuImageLoaded(*extra.pImage)) continue;
    // Extras are placed relative to the strip's top left corner; the shift is made on a copy, so
    // the stored rect stays relative.
    RECT at = extra.rect;
    ::OffsetRect(&at, rect.left, rect.top);
    ODDrawSkinImage(hDC, *extra.pImage, at, 0);
  }
  m_nTextWidth = rect.right - rect.left;
  if (m_text.GetRowCount() == 0) return;
  const int nSave = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, rect.left, rect.top, rect.right, rect.bottom);
  ::SelectObject(hDC, hFont);
  CODTextDC canvas(hDC);
  const ODTextSize whole = m_text.Arrange(
      rect.left, rect.top,
      CODTextLayout::CellMeasure([&](const ODTextCell& c) { return canvas.MeasureCell(c); }));
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, m_crText);
  // The arranged text is centred by height: 20 pixels of text in a strip 100 high start 40 below
  // its top.
  m_text.Draw(canvas, {rect.left, rect.top + (rect.bottom - rect.top - whole.cy) / 2, rect.right,
                       rect.bottom});
  ::RestoreDC(hDC, nSave);
}
