// CODMenuItem: one item of the menu, drawing its background, icon, text and
// arrow in the colours of its state.
#include "odctrl/od_menu.h"

#include "odctrl/od_menu_parts.h"

#include <cstring>

namespace {

constexpr COLORREF kHoverBlue = RGB(49, 106, 197);

// A one-pixel outline through the four corners: the right and bottom edges
// lie on rc.right and rc.bottom.
void OutlineThroughCorners(HDC hDC, const RECT& rc, COLORREF cr) {
  if (cr == OD_NO_COLOR) return;
  HPEN hPen = ::CreatePen(PS_SOLID, 1, cr);
  const HGDIOBJ hOld = ::SelectObject(hDC, hPen);
  // The first corner is repeated as the fifth point because Polyline does not close a figure by
  // itself.
  const POINT corners[] = {{rc.left, rc.top},
                           {rc.right, rc.top},
                           {rc.right, rc.bottom},
                           {rc.left, rc.bottom},
                           {rc.left, rc.top}};
  ::Polyline(hDC, corners, 5);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hPen);
}

}  // namespace

void CODMenuItemPainter::Draw(HDC hDC, const RECT& rect, int nState) const {
  // A state out of range is painted as state 0, so the array is never read outside its bounds.
  states[nState < 0 || nState >= OD_MENU_STATES ? 0 : nState].Fill(hDC, rect);
}

// Every part starts unpainted in every state, and only the hover colours and the disabled text
// colour are then set. A part left at OD_NO_COLOR is skipped when drawn.
CODMenuItem::CODMenuItem() {
  for (auto& part : m_grid)
    for (COLORREF& cr : part) cr = OD_NO_COLOR;
  m_grid[OD_MIP_BACK][OD_MIS_HOVER] = kHoverBlue;
  m_grid[OD_MIP_FRAME][OD_MIS_HOVER] = kHoverBlue;
  m_grid[OD_MIP_TEXT][OD_MIS_HOVER] = RGB(255, 255, 255);
  m_grid[OD_MIP_TEXT][OD_MIS_DISABLED] = ::GetSysColor(COLOR_BTNSHADOW);
  m_font = ODMenuDefaultFont();
}

int CODMenuItem::SetState(int nState) {
  // Draw and its helpers index the colour grid with m_nState unchecked, so this test is what keeps
  // those reads in range.
  if (nState < OD_MIS_NORMAL || nState > OD_MIS_SPARE) return -1;
  return std::exchange(m_nState, nState);
}

COLORREF CODMenuItem::SetColor(COLORREF cr, int nPart, int nState) {
  // OD_NO_COLOR as a result is ambiguous: the indexes were out of range, or the previous colour
  // was none.
  if (nPart < 0 || nPart >= OD_MENU_PARTS || nState < 0 || nState >= OD_MENU_STATES)
    return OD_NO_COLOR;
  return std::exchange(m_grid[nPart][nState], cr);
}

COLORREF CODMenuItem::GetColor(int nPart, int nState) const {
  if (nPart < 0 || nPart >= OD_MENU_PARTS || nState < 0 || nState >= OD_MENU_STATES)
    return OD_NO_COLOR;
  return m_grid[nPart][nState];
}

std::string CODMenuItem::SetText(const std::string& s) { return std::exchange(m_strText, s); }
std::string CODMenuItem::SetTip(const std::string& s) { return std::exchange(m_strTip, s); }

// At most one of the two pointers is set, so a caller reads the one that fits nWhich and checks it
// for null.
ODMenuItemImageRef CODMenuItem::GetImage(int nWhich) const {
  ODMenuItemImageRef ref;
  if (nWhich == OD_MII_ICON) ref.pImage = m_pIcon;
  if (nWhich == OD_MII_BACK) ref.pPainter = m_pBack;
  if (nWhich == OD_MII_ARROW) ref.pImage = m_pArrow;
  return ref;
}

void CODMenuItem::SetFrame(int nWhich, WORD nFrame) {
  // An index out of range is ignored; GetFrame answers OD_NO_FRAME for it.
  if (nWhich >= OD_MII_ICON && nWhich <= OD_MII_ARROW) m_frames[nWhich] = nFrame;
}

WORD CODMenuItem::GetFrame(int nWhich) const {
  return nWhich >= OD_MII_ICON && nWhich <= OD_MII_ARROW ? m_frames[nWhich] : OD_NO_FRAME;
}

void CODMenuItem::StartIconAnimation() {
  if (m_pIcon) m_pIcon->StartAnimation();
}

void CODMenuItem::StopIconAnimation() {
  if (m_pIcon) m_pIcon->StopAnimation(TRUE);
}

// Paints from back to front: fill, background picture, outline, icon, text, arrow. The background
// picture would cover the others if it came later.
void CODMenuItem::Draw(HDC hDC, const RECT& rect, int nIconWidth, int nTextPadding,
                       int nArrowWidth) const {
  ODMenuFill(hDC, rect, m_grid[OD_MIP_BACK][m_nState]);
  // A painter takes the place of the strip's background frame; the two are never combined.
  if (const CODMenuItemPainter* pBack = GetImage(OD_MII_BACK).pPainter)
    pBack->Draw(hDC, rect, m_nState);
  else if (m_pStrip)
    m_pStrip->DrawFrame(hDC, m_frames[OD_MII_BACK], rect.left, rect.top,
                        CZQSpriteSheet::DRAW_TRANSPARENT);
  OutlineThroughCorners(hDC, rect, m_grid[OD_MIP_FRAME][m_nState]);
  DrawIcon(hDC, rect, nIconWidth);
  DrawText(hDC, rect, nIconWidth, nTextPadding, nArrowWidth);
  DrawArrow(hDC, rect, nArrowWidth);
}

void CODMenuItem::DrawIcon(HDC hDC, const RECT& rect, int nIconWidth) const {
  const int h = rect.bottom - rect.top;
  // The item's own icon comes first; the strip's frame is used only when that icon is missing or
  // has no pixels.
  if (const CODSkinImage* pIcon = GetImage(OD_MII_ICON).pImage;
      pIcon && ODMenuImageLoaded(*pIcon)) {
    const SIZE size = pIcon->GetCellSize();
    // Centres the cell in the icon column, then moves it one pixel right: a 12-pixel cell in a
    // 16-pixel column starts at rect.left + 3. The vertical placing works the same way.
    const int x = rect.left + (nIconWidth - size.cx) / 2 + 1;
    const int y = rect.top + (h - size.cy) / 2 + 1;
    const RECT at = {x, y, x + size.cx, y + size.cy};
    ODDrawSkinImage(hDC, *pIcon, at, m_nState);
    OutlineThroughCorners(hDC, at, m_grid[OD_MIP_ICON][m_nState]);
  } else if (m_pStrip) {
    const int x = rect.left + (nIconWidth - m_pStrip->m_nFrameWidth) / 2 + 1;
    const int y = rect.top + (h - m_pStrip->m_nFrameHeight) / 2 + 1;
    m_pStrip->DrawFrame(hDC, m_frames[OD_MII_ICON], x, y, CZQSpriteSheet::DRAW_TRANSPARENT);
  }
}

void CODMenuItem::DrawText(HDC hDC, const RECT& rect, int nIconWidth, int nTextPadding,
                           int nArrowWidth) const {
  if (m_strText.empty()) return;
  // For an item from 0 to 120 with icon width 16, padding 8 and arrow width 16, the text runs from
  // 24 to 104.
  RECT text = {rect.left + nIconWidth + nTextPadding, rect.top + 1, rect.right - nArrowWidth,
               rect.bottom - 1};
  HFONT hFont = ::CreateFontIndirectA(&m_font);
  const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  // A disabled item takes the disabled text colour whatever m_nState holds, while its background,
  // frame and icon outline still follow m_nState.
  const COLORREF crText = m_grid[OD_MIP_TEXT][m_bEnabled ? m_nState : OD_MIS_DISABLED];
  // With no colour set, the text keeps the colour already selected in the device context.
  if (crText != OD_NO_COLOR) ::SetTextColor(hDC, crText);
  ::SetBkMode(hDC, TRANSPARENT);
  ::DrawTextA(hDC, m_strText.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hFont);
}

void CODMenuItem::DrawArrow(HDC hDC, const RECT& rect, int nArrowWidth) const {
  const int h = rect.bottom - rect.top;
  // OD_NO_FRAME is 0xFFFF, so it fails the frame count test below for a strip with fewer frames
  // than that, and the triangle gets its turn.
  const WORD nFrame = m_frames[OD_MII_ARROW];
  if (const CODSkinImage* pArrow = GetImage(OD_MII_ARROW).pImage;
      pArrow && ODMenuImageLoaded(*pArrow)) {
    const SIZE size = pArrow->GetCellSize();
    // Works from the right edge: with rect.right 120, arrow width 16 and an 8-pixel cell, right is
    // 115 and the image spans 107 to 115.
    const int right = rect.right - (nArrowWidth - size.cx) / 2 - 1;
    const int y = rect.top + (h - size.cy) / 2 + 1;
    ODDrawSkinImage(hDC, *pArrow, RECT{right - size.cx, y, right, y + size.cy}, m_nState);
  } else if (m_pStrip && nFrame < m_pStrip->m_nFrameCount) {
    // The frame's right edge where an arrow image's would be.
    const int right = rect.right - (nArrowWidth - m_pStrip->m_nFrameWidth) / 2 - 1;
    const int y = rect.top + (h - m_pStrip->m_nFrameHeight) / 2 + 1;
    m_pStrip->DrawFrame(hDC, nFrame, right - m_pStrip->m_nFrameWidth, y,
                        CZQSpriteSheet::DRAW_TRANSPARENT);
  } else if (m_bLeadsToSubMenu) {
    // A small solid triangle in the arrow column.
    const int x = rect.right - nArrowWidth / 2 - 2, y = (rect.top + rect.bottom) / 2;
    // Four one-pixel columns, 7, 5, 3 and 1 pixels high, form a triangle pointing right and
    // centred on y. Colour 0 is black, not OD_NO_COLOR, so it is painted in every state.
    for (int i = 0; i < 4; ++i) ODMenuFill(hDC, {x + i, y - 3 + i, x + i + 1, y + 4 - i}, 0);
  }
}
