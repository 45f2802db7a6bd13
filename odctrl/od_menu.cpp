// CODMenu: the popup menu window, its items laid out in columns, shown,
// painted, tracked by mouse and keyboard and closed.
#include "odctrl/od_menu.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_menu_parts.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "framework/paint/zq_dib_surface.h"

#include "afx/module.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr UINT kCenterX = 0x4, kRightX = 0x8, kCenterY = 0x10, kBottomY = 0x20;
constexpr UINT kClampMask = 0x4000 | 0x8000;

// The default looks of a menu, before the theme's.
constexpr COLORREF kDefaultColors[CODMenu::kThemeColorCount] = {
    RGB(255, 0, 0),     RGB(225, 208, 175),
    RGB(225, 208, 175), RGB(255, 255, 236),
    RGB(121, 82, 59),   RGB(225, 208, 175),
    RGB(156, 125, 93),  RGB(156, 125, 93),
    RGB(255, 255, 255), 0 /* the system's grey text */};

// The grid cells the five item colours of the theme fill.
struct GridCell {
  int nColor;
  int nPart;
  int nState;
};
constexpr GridCell kThemedCells[] = {
    {CODMenu::kColorItemBkNormal, OD_MIP_BACK, OD_MIS_NORMAL},
    {CODMenu::kColorItemBkMove, OD_MIP_FRAME, OD_MIS_HOVER},
    {CODMenu::kColorItemEdgeMove, OD_MIP_BACK, OD_MIS_HOVER},
    {CODMenu::kColorItemTextNormal, OD_MIP_TEXT, OD_MIS_HOVER},
    {CODMenu::kColorItemTextDisable, OD_MIP_TEXT, OD_MIS_DISABLED},
};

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

RECT WorkArea() {
  RECT rc = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  APPBARDATA abd = {};
  abd.cbSize = sizeof abd;
  if (::SHAppBarMessage(ABM_GETTASKBARPOS, &abd)) {
    switch (abd.uEdge) {
      case ABE_LEFT:
        rc.left = abd.rc.right;
        break;
      case ABE_RIGHT:
        rc.right = abd.rc.left;
        break;
      case ABE_TOP:
        rc.top = abd.rc.bottom;
        break;
      default:
        rc.bottom = abd.rc.top;
        break;
    }
  }
  return rc;
}

int PlaceRoot(int v, int nSize, UINT uFlags, UINT uCenter, UINT uFar, int nMin, int nMax) {
  int p = v;
  if (uFlags & uCenter) p = v - nSize / 2;
  if (uFlags & uFar) p = v - nSize;
  if (uFlags & kClampMask) {
    if (p < nMin) p = nMin;
    if (p + nSize > nMax) p = nMax - nSize;
    return p;
  }
  if (p < nMin) p = v;
  if (p + nSize > nMax) p = std::max(v - nSize, nMin);
  return p;
}

}  // namespace

// ---- the menu: set-up --------------------------------------------------------------------

CODMenu::CODMenu() {
  ODRegisterWndClass(kODMenuClass, 0);
  Reset();
}

CODMenu::~CODMenu() {
  m_bAutoDelete = FALSE;  // being deleted already
  if (m_hWnd) DestroyWindow();
}

void CODMenu::LoadThemeSettings() { ODMenuSettings::LoadThemeSettings(); }

void CODMenu::Reset() {
  m_columns.clear();
  m_images.clear();
  m_margins = {0, 0, 0, 0};
  m_nTextPadding = 8, m_nLeftInset = 4, m_nRightInset = 4, m_nSpacing = 2;
  m_nSeparatorHeight = 5, m_nColumnGap = 1;
  m_nIconWidth = 16, m_nArrowWidth = 16, m_nItemHeight = 20;
  m_nMenuHeight = m_nColumnWidth = 0;
  m_bRoot = TRUE;
  m_pParentMenu = nullptr;
  m_hOwner = nullptr;
  m_nHoverItem = m_nHoverColumn = m_nPendingItem = m_nPendingColumn = -1;
  m_nSubMenuDelay = kSubMenuDelayMs;
  m_bSeparatorIndent = TRUE;
  for (BOOL& bOn : m_bStripOn) bOn = FALSE;
  ResetColors();
  for (COLORREF& cr : m_border.m_crColor) cr = ::GetSysColor(COLOR_BTNSHADOW);
  m_font = ODMenuDefaultFont();
  m_strCurrentTip.clear();
  m_ptLast = {-1, -1};
  m_bMouseInside = FALSE;
  m_bClosing = FALSE;
  // Tools are only ever added: a new window starts with a new tooltip.
  m_pTip = std::make_unique<CODToolTip>();
}

void CODMenu::ResetColors() {
  for (int n = 0; n < kThemeColorCount; ++n)
    if (!m_bColorSet[n])
      m_colors[n] = n == kColorItemTextDisable ? ::GetSysColor(COLOR_GRAYTEXT) : kDefaultColors[n];
  for (auto& part : m_grid)
    for (COLORREF& cr : part) cr = OD_NO_COLOR;
  for (const GridCell& cell : kThemedCells) m_grid[cell.nPart][cell.nState] = m_colors[cell.nColor];
}

void CODMenu::ApplyTheme() {
  const ODMenuSettings& s = g_odMenu;
  for (int n = 0; n < CODBorder::kImageCount; ++n) {
    if (!m_bEdgeImgSet[n]) lstrcpynA(m_szEdgeImg[n], s.szEdgeImg[n], OD_SPEC_TEXT_SIZE);
    // Sides tiled, corners once.
    m_border.m_images[n].LoadSpec(m_szEdgeImg[n], n < 4 ? OD_DRAW_TILE : OD_DRAW_CELL);
  }
  const COLORREF theme[kThemeColorCount] = {
      s.crColumn,       s.crTextBk,     s.crImageBk,      s.crSepHiLight,     s.crSepShadow,
      s.crItemBkNormal, s.crItemBkMove, s.crItemEdgeMove, s.crItemTextNormal, s.crItemTextDisable};
  for (int n = 0; n < kThemeColorCount; ++n)
    if (!m_bColorSet[n]) m_colors[n] = theme[n];
  for (const GridCell& cell : kThemedCells) {
    const COLORREF crOld = std::exchange(m_grid[cell.nPart][cell.nState], m_colors[cell.nColor]);
    // Items follow, unless one was given its own colour.
    for (Column& column : m_columns)
      for (auto& pItem : column.items)
        if (pItem && pItem->GetColor(cell.nPart, cell.nState) == crOld)
          pItem->SetColor(m_colors[cell.nColor], cell.nPart, cell.nState);
  }
}

void CODMenu::SetEdgeImage(int nImage, const char* pszSpec) {
  if (nImage < 0 || nImage >= CODBorder::kImageCount) return;
  lstrcpynA(m_szEdgeImg[nImage], pszSpec ? pszSpec : "", OD_SPEC_TEXT_SIZE);
  m_bEdgeImgSet[nImage] = TRUE;
}

void CODMenu::SetThemeColor(int nColor, COLORREF cr) {
  if (nColor < 0 || nColor >= kThemeColorCount) return;
  m_colors[nColor] = cr;
  m_bColorSet[nColor] = TRUE;
  for (const GridCell& cell : kThemedCells)
    if (cell.nColor == nColor) m_grid[cell.nPart][cell.nState] = cr;
}

COLORREF CODMenu::GetThemeColor(int nColor) const {
  return nColor < 0 || nColor >= kThemeColorCount ? OD_NO_COLOR : m_colors[nColor];
}

BOOL CODMenu::IsThemeColorSet(int nColor) const {
  return nColor >= 0 && nColor < kThemeColorCount && m_bColorSet[nColor];
}

void CODMenu::SetStripOn(int nStrip, BOOL bOn) {
  if (nStrip >= 0 && nStrip < kStripCount) m_bStripOn[nStrip] = bOn;
}

BOOL CODMenu::IsStripOn(int nStrip) const {
  return nStrip >= 0 && nStrip < kStripCount && m_bStripOn[nStrip];
}

void CODMenu::SetStripText(int nStrip, const std::string& strText, COLORREF crText, UINT nStepMs) {
  CODMenuStrip& strip = GetStrip(nStrip);
  strip.m_text.SetText(strText);
  strip.m_text.SetMoving(nStepMs > 0);
  strip.m_crText = crText;
  strip.m_nTextStep = nStepMs;
}

void CODMenu::SetBackImage(const char* pszSpec) {
  m_backImage.LoadSpec(pszSpec, OD_DRAW_TILE);
  m_backImage.StopAnimation(TRUE);  // it runs while the menu shows
}

int CODMenu::AddImage(const char* pszSpec) {
  auto pImage = std::make_unique<CODMenuImage>();
  pImage->LoadSpec(pszSpec);
  if (!ODMenuImageLoaded(*pImage)) return -1;
  pImage->SetOwner(m_hWnd, m_images.size());
  m_images.push_back(std::move(pImage));
  return int(m_images.size()) - 1;
}

CODSkinImage* CODMenu::GetOwnedImage(int nIndex) const {
  return nIndex >= 0 && size_t(nIndex) < m_images.size() ? m_images[size_t(nIndex)].get() : nullptr;
}

void CODMenu::SetImageOwners() {
  for (size_t n = 0; n < m_images.size(); ++n) m_images[n]->SetOwner(m_hWnd, n);
  m_backImage.SetOwner(m_hWnd, kTimerBackImage);
  for (int n = 0; n < kStripCount; ++n) m_strips[n].m_image.SetOwner(m_hWnd, kTimerStripImage + n);
}

void CODMenu::SetUpToolTip() {
  m_strCurrentTip = m_strDefaultTip;
  if (m_pTip->GetSafeHwnd()) {
    m_pTip->UpdateTipText(m_strCurrentTip.c_str(), this, 0);
    return;
  }
  const BOOL bMade = m_pTip->Create(this, FALSE);
  const BOOL bAdded = bMade && m_pTip->AddTool(this, m_strCurrentTip.c_str(), nullptr, 0);
  if (bMade && bAdded) {
    m_pTip->Activate(TRUE);
    m_pTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  }
}

BOOL CODMenu::Create(CWnd* pParent, int nColumns, BOOL bKeepTopmost) {
  if (nColumns < 0) return FALSE;
  if (m_hWnd) {
    // The object lives on for the new window, whatever its auto-delete says.
    const BOOL bAutoDelete = std::exchange(m_bAutoDelete, FALSE);
    DestroyWindow();
    m_bAutoDelete = bAutoDelete;
  }
  HWND hOwner = pParent ? pParent->GetSafeHwnd() : nullptr;
  // An owned popup: it goes with its owner and never shows in the task bar.
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kODMenuClass, kODMenuName, WS_POPUP, 0, 0, 10, 10,
                hOwner, nullptr))
    return FALSE;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODMenu", kODPropCtrlValue);
  if (!bKeepTopmost)
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetUpToolTip();
  for (int& nWidth : m_border.m_nWidth) nWidth = 1;
  m_columns.clear();
  m_columns.resize(size_t(nColumns));
  SetImageOwners();
  ApplyTheme();
  HFONT hFont = HFONT(::SendMessageA(hOwner ? hOwner : m_hWnd, WM_GETFONT, 0, 0));
  if (hFont) ::GetObjectA(hFont, sizeof m_font, &m_font);
  m_bClosing = FALSE;
  return TRUE;
}

void CODMenu::CopyGridInto(CODMenuItem& item) const {
  for (int p = 0; p < OD_MENU_PARTS; ++p)
    for (int s = 0; s < OD_MENU_STATES; ++s) item.SetColor(m_grid[p][s], p, s);
}

int CODMenu::AddItem(const std::string& strText, UINT nId, const std::string& strTip,
                     BOOL bCommandWithSubMenu, int nColumn) {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return 0;
  Column& column = m_columns[size_t(nColumn)];
  std::unique_ptr<CODMenuItem> pItem;
  if (!strText.empty()) {
    pItem = std::make_unique<CODMenuItem>();
    pItem->SetText(strText);
    pItem->SetTip(strTip);
    pItem->SetId(nId);
    pItem->SetCommandWithSubMenu(bCommandWithSubMenu);
    CopyGridInto(*pItem);
    pItem->SetFont(&m_font);
    pItem->SetImageStrip(m_pImageStrip);
  }
  column.items.push_back(std::move(pItem));
  column.subs.emplace_back();
  return int(column.items.size()) - 1;
}

BOOL CODMenu::SetSubMenu(int nColumn, int nSlot, std::unique_ptr<CODMenu> pSub) {
  if (!pSub || nSlot < 0 || nSlot >= GetSlotCount(nColumn)) return FALSE;
  pSub->m_pParentMenu = this;
  pSub->m_bRoot = FALSE;
  pSub->m_bAutoDelete = FALSE;  // the parent owns it
  if (CODMenuItem* pItem = GetItem(nColumn, nSlot)) pItem->SetLeadsToSubMenu(TRUE);
  m_columns[size_t(nColumn)].subs[size_t(nSlot)] = std::move(pSub);
  return TRUE;
}

int CODMenu::GetSlotCount(int nColumn) const {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return 0;
  return int(m_columns[size_t(nColumn)].items.size());
}

CODMenuItem* CODMenu::GetItem(int nColumn, int nSlot) const {
  if (nSlot < 0 || nSlot >= GetSlotCount(nColumn)) return nullptr;
  return m_columns[size_t(nColumn)].items[size_t(nSlot)].get();
}

CODMenu* CODMenu::GetSubMenu(int nColumn, int nSlot) const {
  if (nSlot < 0 || nSlot >= GetSlotCount(nColumn)) return nullptr;
  return m_columns[size_t(nColumn)].subs[size_t(nSlot)].get();
}

// ---- geometry -------------------------------------------------------------------------

void CODMenu::Layout() {
  HDC hDC = ::GetDC(m_hWnd);
  int nWidest = 0;
  m_nMenuHeight = 0;
  for (int c = 0; c < GetColumnCount(); ++c) {
    int h = m_nSpacing;
    for (int i = 0; i < GetSlotCount(c); ++i) {
      h += SlotHeight(c, i) + m_nSpacing;
      const CODMenuItem* pItem = GetItem(c, i);
      if (!pItem) continue;
      HFONT hFont = ::CreateFontIndirectA(&pItem->GetFont());
      const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
      SIZE size = {};
      ::GetTextExtentPoint32A(hDC, pItem->GetText().data(), int(pItem->GetText().size()), &size);
      ::SelectObject(hDC, hOld);
      ::DeleteObject(hFont);
      nWidest = std::max(nWidest, int(size.cx));
    }
    m_nMenuHeight = std::max(m_nMenuHeight, h);
  }
  ::ReleaseDC(m_hWnd, hDC);
  m_nColumnWidth =
      m_nLeftInset + m_nIconWidth + m_nTextPadding + nWidest + m_nArrowWidth + m_nRightInset;
}

int CODMenu::StripThickness(int nStrip) const {
  return IsStripOn(nStrip) ? m_strips[nStrip].m_nThickness : 0;
}

RECT CODMenu::GetItemArea() const {
  RECT rc = {0, 0, 0, 0};
  if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
  rc.left += m_margins.left + StripThickness(kStripLeft);
  rc.top += m_margins.top + StripThickness(kStripTop);
  rc.right -= m_margins.right + StripThickness(kStripRight);
  rc.bottom -= m_margins.bottom + StripThickness(kStripBottom);
  return rc;
}

int CODMenu::ColumnLeft(int nColumn) const {
  return GetItemArea().left + nColumn * (m_nColumnWidth + m_nColumnGap);
}

int CODMenu::SlotHeight(int nColumn, int nSlot) const {
  return GetItem(nColumn, nSlot) ? m_nItemHeight : m_nSeparatorHeight;
}

int CODMenu::SlotTop(int nColumn, int nSlot) const {
  int y = GetItemArea().top + m_nSpacing;
  for (int i = 0; i < nSlot; ++i) y += SlotHeight(nColumn, i) + m_nSpacing;
  return y;
}

RECT CODMenu::GetItemRect(int nColumn, int nSlot) const {
  const int nLeft = ColumnLeft(nColumn);
  const int nTop = SlotTop(nColumn, nSlot);
  return {nLeft + m_nLeftInset, nTop, nLeft + m_nColumnWidth - m_nRightInset, nTop + m_nItemHeight};
}

RECT CODMenu::GetHoverRect(int nColumn, int nSlot) const {
  const int nLast = GetColumnCount() - 1;
  const int nLeft = ColumnLeft(nColumn);
  const int nTop = SlotTop(nColumn, nSlot);
  RECT rc = {nLeft, nTop, nLeft + m_nColumnWidth + (nColumn < nLast ? m_nColumnGap : 0),
             nTop + m_nItemHeight};
  if (nColumn == 0) rc.left -= m_margins.left;
  if (nColumn == nLast) rc.right += m_margins.right;
  return rc;
}

POINT CODMenu::KeyboardSubMenuPoint(int nColumn, int nSlot) const {
  RECT wr;
  ::GetWindowRect(m_hWnd, &wr);
  int x = wr.left + StripThickness(kStripLeft) + m_nColumnWidth;
  // Columns after the first lie a margin and their predecessors further right.
  if (nColumn > 0) x += m_margins.left + nColumn * (m_nColumnWidth + m_nColumnGap);
  int y = wr.top + m_margins.top + StripThickness(kStripTop);
  for (int i = 0; i < nSlot; ++i) y += SlotHeight(nColumn, i) + m_nSpacing;
  return {x, y};
}

// ---- showing ---------------------------------------------------------------------------

BOOL CODMenu::TrackPopup(UINT uFlags, int x, int y, CWnd* pOwner) {
  if (!m_hWnd) return FALSE;
  m_hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  // Margins asked for make room for the edge images.
  if (m_margins.left || m_margins.top || m_margins.right || m_margins.bottom) {
    const CODWndSkinImage* images = m_border.m_images;
    if (ODMenuImageLoaded(images[CODBorder::kImgLeft]))
      m_margins.left = images[CODBorder::kImgLeft].GetCellSize().cx;
    if (ODMenuImageLoaded(images[CODBorder::kImgRight]))
      m_margins.right = images[CODBorder::kImgRight].GetCellSize().cx;
    if (ODMenuImageLoaded(images[CODBorder::kImgTop]))
      m_margins.top = images[CODBorder::kImgTop].GetCellSize().cy;
    if (ODMenuImageLoaded(images[CODBorder::kImgBottom]))
      m_margins.bottom = images[CODBorder::kImgBottom].GetCellSize().cy;
  }
  for (int n = 0; n < kStripCount; ++n) {
    CODMenuStrip& strip = m_strips[n];
    if (!m_bStripOn[n] || !ODMenuImageLoaded(strip.m_image)) continue;
    const SIZE size = strip.m_image.GetCellSize();
    strip.m_nThickness = n == kStripTop || n == kStripBottom ? size.cy : size.cx;
  }
  Layout();
  for (Column& column : m_columns)
    for (auto& pItem : column.items)
      if (pItem && pItem->GetState() == OD_MIS_HOVER) pItem->SetState(pItem->RestState());
  m_nHoverColumn = m_nHoverItem = -1;
  if (m_backImage.GetDrawMode() == OD_DRAW_CELL) m_backImage.SetDrawMode(OD_DRAW_TILE);
  for (int n = 0; n < kStripCount; ++n)
    if (m_bStripOn[n] && m_strips[n].m_image.GetDrawMode() == OD_DRAW_CELL)
      m_strips[n].m_image.SetDrawMode(OD_DRAW_TILE);

  const int nColumns = GetColumnCount();
  const int w = nColumns * m_nColumnWidth + std::max(nColumns - 1, 0) * m_nColumnGap +
                StripThickness(kStripLeft) + StripThickness(kStripRight) + m_margins.left +
                m_margins.right;
  const int h = m_nMenuHeight + StripThickness(kStripTop) + StripThickness(kStripBottom) +
                m_margins.top + m_margins.bottom;
  const RECT work = WorkArea();
  int px = x, py = y;
  if (IsRoot()) {
    px = PlaceRoot(x, w, uFlags, kCenterX, kRightX, work.left, work.right);
    py = PlaceRoot(y, h, uFlags, kCenterY, kBottomY, work.top, work.bottom);
  } else {
    if (x + w > work.right && m_pParentMenu && m_pParentMenu->GetSafeHwnd()) {
      RECT parent;
      ::GetWindowRect(m_pParentMenu->GetSafeHwnd(), &parent);
      px = parent.left - w + m_margins.right;
    }
    if (y + h > work.bottom) py = work.bottom - h;
  }
  // The animations run while the menu shows.
  m_backImage.StartAnimation();
  for (int n = 0; n < kStripCount; ++n) {
    if (!m_bStripOn[n]) continue;
    m_strips[n].m_image.StartAnimation();
    if (m_strips[n].m_nTextStep) SetTimer(kTimerStripText + n, m_strips[n].m_nTextStep);
  }
  ::SetActiveWindow(m_hWnd);
  ::SetWindowPos(m_hWnd, nullptr, px, py, w, h, SWP_NOZORDER | SWP_SHOWWINDOW);
  for (CODMenu* p = this; p->m_pParentMenu; p = p->m_pParentMenu)
    ::SetWindowPos(p->m_pParentMenu->GetSafeHwnd(), p->GetSafeHwnd(), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetFocus(m_hWnd);
  return TRUE;
}

CODMenu* CODMenu::Root() {
  CODMenu* p = this;
  while (p->m_pParentMenu) p = p->m_pParentMenu;
  return p;
}

BOOL CODMenu::IsInMenuTree(HWND hWnd) const {
  if (hWnd == nullptr) return FALSE;
  if (hWnd == m_hWnd || hWnd == m_pTip->GetSafeHwnd()) return TRUE;
  for (const Column& column : m_columns)
    for (const auto& pSub : column.subs)
      if (pSub && pSub->IsInMenuTree(hWnd)) return TRUE;
  return FALSE;
}

void CODMenu::HideTree() {
  for (Column& column : m_columns)
    for (auto& pSub : column.subs)
      if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) pSub->HideTree();
  if (m_hWnd) ShowWindow(SW_HIDE);
}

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
  const int nSideBottom = std::min(in.bottom, bottom.top + 1);
  const RECT left = {in.left, nSideTop, in.left + StripThickness(kStripLeft), nSideBottom};
  const RECT right = {in.right - StripThickness(kStripRight), nSideTop, in.right, nSideBottom};
  HFONT hFont = ::CreateFontIndirectA(&m_font);
  const RECT rects[kStripCount] = {top, bottom, left, right};
  for (int n = 0; n < kStripCount; ++n)
    if (m_bStripOn[n]) m_strips[n].Draw(hDC, rects[n], hFont);
  ::DeleteObject(hFont);
}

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
      if (const CODMenuItem* pItem = GetItem(c, i)) {
        pItem->Draw(hDC, rc, m_nIconWidth, m_nTextPadding, m_nArrowWidth);
        continue;
      }
      const int y = rc.top + m_nSeparatorHeight / 2;
      const int x0 =
          nLeft + m_nLeftInset + (m_bSeparatorIndent ? m_nIconWidth + m_nTextPadding : 0);
      const int x1 = nLeft + m_nColumnWidth - m_nRightInset;
      Line(hDC, x0, x1, y, m_colors[kColorSepShadow]);
      Line(hDC, x0, x1, y + 1, m_colors[kColorSepHiLight]);
    }
  }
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
    CODMemDC mem(hDC, &client, FALSE);
    m_border.Draw(mem.m_hDC, client);
    PaintStrips(mem.m_hDC);
    PaintColumns(mem.m_hDC);
  }
  ::EndPaint(m_hWnd, &ps);
}

// ---- the mouse -----------------------------------------------------------------------

void CODMenu::UpdateTip(const std::string& strTip) {
  const std::string strCurrent = strTip.empty() ? m_strDefaultTip : strTip;
  if (strCurrent == m_strCurrentTip) return;
  m_strCurrentTip = strCurrent;
  m_pTip->UpdateTipText(m_strCurrentTip.c_str(), this, 0);
}

void CODMenu::OnMouseMove(UINT nFlags, CPoint point) {
  if (point.x == m_ptLast.x && point.y == m_ptLast.y) return;
  m_ptLast = {point.x, point.y};
  if (!m_bMouseInside) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_bMouseInside = TRUE;
  }
  bool bHover = false;
  std::string strTip;
  RECT wr;
  ::GetWindowRect(m_hWnd, &wr);
  for (int c = 0; c < GetColumnCount(); ++c) {
    for (int i = 0; i < GetSlotCount(c); ++i) {
      CODMenuItem* pItem = GetItem(c, i);
      if (!pItem || !pItem->IsEnabled()) continue;
      const RECT hover = GetHoverRect(c, i);
      RECT dirty = GetItemRect(c, i);
      ::InflateRect(&dirty, 1, 1);
      CODMenu* pSub = GetSubMenu(c, i);
      if (::PtInRect(&hover, POINT{point.x, point.y})) {
        bHover = true;
        m_nHoverColumn = c, m_nHoverItem = i;
        strTip = pItem->GetTip();
        if (pItem->GetState() == OD_MIS_HOVER) continue;
        pItem->SetState(OD_MIS_HOVER);
        ::InvalidateRect(m_hWnd, &dirty, FALSE);
        pItem->StartIconAnimation();
        if (!pSub) continue;
        if (m_nPendingColumn == c && m_nPendingItem == i) {
          KillTimer(kTimerCloseSub);
          m_nPendingColumn = m_nPendingItem = -1;
        }
        m_ptSubOpen = {wr.left + hover.left + m_nColumnWidth, wr.top + hover.top};
        SetTimer(kTimerOpenSub, m_nSubMenuDelay);
      } else if (pItem->GetState() == OD_MIS_HOVER) {
        pItem->SetState(pItem->RestState());
        ::InvalidateRect(m_hWnd, &dirty, FALSE);
        pItem->StopIconAnimation();
        if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) {
          m_nPendingColumn = c, m_nPendingItem = i;
          SetTimer(kTimerCloseSub, m_nSubMenuDelay);
        }
      }
    }
  }
  if (!bHover) {
    m_nHoverColumn = m_nHoverItem = -1;
    KillTimer(kTimerOpenSub);
  }
  UpdateTip(strTip);
  m_pTip->RelayMouseMove(m_hWnd, POINT{point.x, point.y});
  CWnd::OnMouseMove(nFlags, point);
}

void CODMenu::ResetHoverStates() {
  for (Column& column : m_columns)
    for (auto& pItem : column.items) {
      if (!pItem) continue;
      pItem->SetState(pItem->RestState());
      pItem->StopIconAnimation();
    }
}

void CODMenu::OnMouseLeave() {
  m_bMouseInside = FALSE;
  ResetHoverStates();
  m_nHoverColumn = m_nHoverItem = -1;
  m_ptLast = {-1, -1};
  m_pTip->RelayMouseLeave();
  Invalidate(FALSE);
}

void CODMenu::OnLButtonUp(UINT, CPoint point) { ClickAt(POINT{point.x, point.y}); }

void CODMenu::ClickAt(POINT pt) {
  for (int c = 0; c < GetColumnCount(); ++c) {
    for (int i = 0; i < GetSlotCount(c); ++i) {
      const CODMenuItem* pItem = GetItem(c, i);
      const RECT rc = GetItemRect(c, i);
      if (!pItem || !pItem->IsEnabled() || !::PtInRect(&rc, pt)) continue;
      if (pItem->IsCommandWithSubMenu() || !GetSubMenu(c, i)) Choose(*pItem);
      return;
    }
  }
}

// ---- closing ---------------------------------------------------------------------------

void CODMenu::Choose(const CODMenuItem& item) {
  if (::IsWindow(m_hOwner)) ::PostMessageA(m_hOwner, WM_COMMAND, item.GetId(), 0);
  CloseTree();
}

void CODMenu::CloseTree() {
  CODMenu* pRoot = Root();
  if (pRoot == this) {
    // The root may delete itself, and its sub-menus with it: nothing after this.
    DestroyWindow();
    return;
  }
  // A sub-menu's handler is running, and the sub-menu goes with the root:
  // the tree disappears now and is destroyed from the message loop.
  pRoot->m_bClosing = TRUE;
  pRoot->HideTree();
  ::PostMessageA(pRoot->m_hWnd, kMsgCloseTree, 0, 0);
}

void CODMenu::CloseToParent() {
  if (IsRoot() || !m_pParentMenu) return;
  ::SetFocus(m_pParentMenu->GetSafeHwnd());
  ShowWindow(SW_HIDE);
}

void CODMenu::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  CODMenu* pRoot = Root();
  if (::IsWindowVisible(m_hWnd) &&
      !pRoot->IsInMenuTree(pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr) && !pRoot->m_bClosing)
    CloseTree();
}

// ---- the keyboard ----------------------------------------------------------------------

void CODMenu::StepBack(int& c, int& i) const {
  if (i > 0) {
    --i;
    return;
  }
  // From slot 0 the last slot of the previous column, from column 0 the last column's.
  for (int k = 0; k < GetColumnCount(); ++k) {
    c = c == 0 ? GetColumnCount() - 1 : c - 1;
    if (GetSlotCount(c) > 0) {
      i = GetSlotCount(c) - 1;
      return;
    }
  }
}

void CODMenu::StepForward(int& c, int& i) const {
  if (i + 1 < GetSlotCount(c)) {
    ++i;
    return;
  }
  for (int k = 0; k < GetColumnCount(); ++k) {
    c = c + 1 >= GetColumnCount() ? 0 : c + 1;
    if (GetSlotCount(c) > 0) {
      i = 0;
      return;
    }
  }
}

void CODMenu::SkipSeparators(BOOL bBackward) {
  const int c = m_nHoverColumn, n = GetSlotCount(c);
  int i = m_nHoverItem;
  if (n == 0) return;
  if (bBackward)
    while (i > 0 && !GetItem(c, i)) --i;
  else
    while (i < n - 1 && !GetItem(c, i)) ++i;
  m_nHoverItem = i;
}

int CODMenu::NthItem(int nColumn, int n) const {
  for (int i = 0, nSeen = 0; i < GetSlotCount(nColumn); ++i)
    if (GetItem(nColumn, i) && ++nSeen == n) return i;
  return -1;
}

void CODMenu::MoveHover(int nOldColumn, int nOldItem) {
  if (CODMenuItem* pOld = GetItem(nOldColumn, nOldItem); pOld && pOld->IsEnabled()) {
    pOld->SetState(pOld->RestState());
    pOld->StopIconAnimation();
  }
  if (CODMenuItem* pNew = GetItem(m_nHoverColumn, m_nHoverItem); pNew && pNew->IsEnabled()) {
    pNew->SetState(OD_MIS_HOVER);
    pNew->StartIconAnimation();
  }
  Invalidate(FALSE);
}

// Digits pick the 1st to 9th, "0" the 10th item of the hover column. Without
// Ctrl the item is selected and its sub-menu opens; with Ctrl an item whose
// command also goes with a sub-menu, and that has none, is chosen.
bool CODMenu::OnDigit(UINT nChar) {
  const int n = nChar == '0' ? 10 : int(nChar - '0');
  const int c = m_nHoverColumn >= 0 && m_nHoverColumn < GetColumnCount() ? m_nHoverColumn : 0;
  const int i = NthItem(c, n);
  const CODMenuItem* pItem = GetItem(c, i);
  if (!pItem) return true;
  if (::GetKeyState(VK_CONTROL) < 0) {
    if (pItem->IsEnabled() && pItem->IsCommandWithSubMenu() && !GetSubMenu(c, i)) {
      Choose(*pItem);
      return false;
    }
    return true;
  }
  const int nOldColumn = m_nHoverColumn, nOldItem = m_nHoverItem;
  m_nHoverColumn = c, m_nHoverItem = i;
  SkipSeparators(FALSE);
  MoveHover(nOldColumn, nOldItem);
  OpenSubMenu(m_nHoverColumn, m_nHoverItem);
  return true;
}

void CODMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int nOldColumn = m_nHoverColumn, nOldItem = m_nHoverItem;
  int c = m_nHoverColumn >= 0 && m_nHoverColumn < GetColumnCount() ? m_nHoverColumn : 0;
  int i = m_nHoverItem;
  BOOL bBackward = FALSE;
  switch (nChar) {
    case VK_ESCAPE:
      CloseTree();
      return;
    case VK_RETURN:
      if (const CODMenuItem* pItem = GetItem(m_nHoverColumn, m_nHoverItem)) {
        if (pItem->IsEnabled() && !GetSubMenu(m_nHoverColumn, m_nHoverItem)) {
          Choose(*pItem);
          return;
        }
      }
      [[fallthrough]];
    case VK_RIGHT:
      OpenSubMenu(m_nHoverColumn, m_nHoverItem);
      return;
    case VK_LEFT:
      CloseToParent();
      return;
    case VK_UP:
    case VK_BACK:
      StepBack(c, i);
      bBackward = TRUE;
      break;
    case VK_DOWN:
    case VK_TAB:
      StepForward(c, i);
      break;
    case VK_HOME:
      c = 0, i = 0;
      break;
    case VK_END:
      c = std::max(GetColumnCount() - 1, 0);
      i = GetSlotCount(c) - 1;
      bBackward = TRUE;
      break;
    default:
      if (nChar >= '0' && nChar <= '9') {
        OnDigit(nChar);
        return;
      }
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
  }
  if (GetSlotCount(c) == 0) return;
  m_nHoverColumn = c, m_nHoverItem = i;
  SkipSeparators(bBackward);
  MoveHover(nOldColumn, nOldItem);
}

void CODMenu::OpenSubMenu(int nColumn, int nSlot) {
  const CODMenuItem* pItem = GetItem(nColumn, nSlot);
  CODMenu* pSub = GetSubMenu(nColumn, nSlot);
  if (!pItem || !pItem->IsEnabled() || !pSub) return;
  const POINT pt = KeyboardSubMenuPoint(nColumn, nSlot);
  pSub->TrackPopup(0, pt.x, pt.y, CWnd::FromHandle(m_hOwner));
  if (CODMenuItem* pFirst = pSub->GetItem(0, 0)) {
    pFirst->SetState(OD_MIS_HOVER);
    // The keys go on from the item they see highlighted.
    pSub->m_nHoverColumn = 0, pSub->m_nHoverItem = 0;
  }
}

// ---- timers and the window's end ---------------------------------------------------------

void CODMenu::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent < m_images.size()) {
    if (m_images[nIDEvent]->OnTimer(nIDEvent)) Invalidate(FALSE);
    return;
  }
  if (nIDEvent == kTimerBackImage) {
    if (m_backImage.OnTimer(nIDEvent)) Invalidate(FALSE);
    return;
  }
  if (nIDEvent >= kTimerStripImage && nIDEvent < kTimerStripImage + kStripCount) {
    CODMenuStrip& strip = m_strips[nIDEvent - kTimerStripImage];
    if (m_bStripOn[nIDEvent - kTimerStripImage] && ODMenuImageLoaded(strip.m_image) &&
        strip.m_image.OnTimer(nIDEvent))
      Invalidate(FALSE);
    return;
  }
  if (nIDEvent >= kTimerStripText && nIDEvent < kTimerStripText + kStripCount) {
    CODMenuStrip& strip = m_strips[nIDEvent - kTimerStripText];
    if (m_bStripOn[nIDEvent - kTimerStripText] && ODMenuImageLoaded(strip.m_image)) {
      strip.m_text.StepMoving(strip.m_nTextWidth);
      Invalidate(FALSE);
    }
    return;
  }
  if (nIDEvent == kTimerOpenSub) {
    KillTimer(kTimerOpenSub);
    for (Column& column : m_columns)
      for (auto& pSub : column.subs)
        if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) pSub->HideTree();
    CODMenu* pSub = GetSubMenu(m_nHoverColumn, m_nHoverItem);
    if (pSub && ::IsWindowVisible(m_hWnd))
      pSub->TrackPopup(0, m_ptSubOpen.x, m_ptSubOpen.y, CWnd::FromHandle(m_hOwner));
    return;
  }
  if (nIDEvent == kTimerCloseSub) {
    KillTimer(kTimerCloseSub);
    if (CODMenu* pSub = GetSubMenu(m_nPendingColumn, m_nPendingItem)) pSub->HideTree();
    m_nPendingColumn = m_nPendingItem = -1;
    ::SetFocus(m_hWnd);
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

LRESULT CODMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgCloseTree) {
    if (m_bClosing && m_hWnd) DestroyWindow();
    return 0;
  }
  if (g_nODChangeThemeMsg && message == g_nODChangeThemeMsg) {
    LoadThemeSettings();
    ApplyTheme();
    // Sub-menus and the tip are windows of their own: they follow too.
    for (Column& column : m_columns)
      for (auto& pSub : column.subs)
        if (pSub && pSub->GetSafeHwnd()) pSub->SendMessage(message, wParam, lParam);
    if (m_pTip->GetSafeHwnd()) m_pTip->SendMessage(message, wParam, lParam);
    if (m_hWnd) Invalidate(FALSE);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CODMenu::OnDestroy() {
  m_bClosing = TRUE;
  if (m_bDestroying) return;
  m_bDestroying = TRUE;
  KillTimer(kTimerOpenSub);
  KillTimer(kTimerCloseSub);
  m_backImage.StopAnimation(TRUE);
  // The focus goes back to the window the menu opened for, unless it went elsewhere.
  const HWND hParent = ::GetWindow(m_hWnd, GW_OWNER);
  const HWND hFocus = ::GetFocus();
  if (IsRoot() && hParent && (!hFocus || IsInMenuTree(hFocus))) ::SetFocus(hParent);
  for (int n = 0; n < kStripCount; ++n) {
    if (!m_bStripOn[n]) continue;
    m_strips[n].m_image.StopAnimation(TRUE);
    KillTimer(kTimerStripText + n);
  }
  for (auto& pImage : m_images) pImage->StopAnimation(TRUE);
  for (Column& column : m_columns)
    for (auto& pSub : column.subs)
      if (pSub && pSub->GetSafeHwnd()) pSub->DestroyWindow();
  m_images.clear();
  m_columns.clear();  // the items and the sub-menus
  if (m_pTip->GetSafeHwnd()) m_pTip->DestroyWindow();
  m_bDestroying = FALSE;
  CWnd::OnDestroy();
}

void CODMenu::PostNcDestroy() {
  // Only here is the window truly gone: deleting earlier would free the
  // object while its own destruction still runs.
  if (IsRoot() && m_bAutoDelete) {
    delete this;
    return;
  }
  Reset();
}
