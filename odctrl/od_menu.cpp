// CODMenu: the popup menu window: its set-up, items, columns and geometry,
// timers and end. Painting is in od_menu_draw.cpp, showing, the mouse and
// closing in od_menu_track.cpp, the keyboard in od_menu_keys.cpp.
#include "odctrl/od_menu.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_menu_parts.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include <algorithm>
#include <utility>

namespace {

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
// ResetColors, ApplyTheme and SetThemeColor all walk this table, so a row added here takes effect
// in the three of them.
constexpr GridCell kThemedCells[] = {
    {CODMenu::kColorItemBkNormal, OD_MIP_BACK, OD_MIS_NORMAL},
    {CODMenu::kColorItemBkMove, OD_MIP_FRAME, OD_MIS_HOVER},
    {CODMenu::kColorItemEdgeMove, OD_MIP_BACK, OD_MIS_HOVER},
    {CODMenu::kColorItemTextNormal, OD_MIP_TEXT, OD_MIS_HOVER},
    {CODMenu::kColorItemTextDisable, OD_MIP_TEXT, OD_MIS_DISABLED},
};

}  // namespace

// ---- the menu: set-up --------------------------------------------------------------------

CODMenu::CODMenu() {
  ODRegisterWndClass(kODMenuClass, 0);
  Reset();
}

CODMenu::~CODMenu() {
  m_bAutoDelete = FALSE;  // being deleted already
  // DestroyWindow runs PostNcDestroy inside this destructor; with auto-delete still on, a root
  // menu would delete itself a second time.
  if (m_hWnd) DestroyWindow();
}

void CODMenu::LoadThemeSettings() { ODMenuSettings::LoadThemeSettings(); }

// Runs at construction and again when a window ends without the object being deleted. The marks
// for colours and edge images the program chose are not touched, so those choices outlast a
// window.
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
  // Clears the whole grid first, so that cells outside the table hold no colour.
  for (auto& part : m_grid)
    for (COLORREF& cr : part) cr = OD_NO_COLOR;
  for (const GridCell& cell : kThemedCells) m_grid[cell.nPart][cell.nState] = m_colors[cell.nColor];
}

void CODMenu::ApplyTheme() {
  const ODMenuSettings& s = g_odMenu;
  for (int n = 0; n < CODBorder::kImageCount; ++n) {
    // An edge image given by SetEdgeImage keeps its text here, and the load below then uses that
    // text. Longer theme texts are cut to fit the buffer.
    if (!m_bEdgeImgSet[n]) lstrcpynA(m_szEdgeImg[n], s.szEdgeImg[n], OD_SPEC_TEXT_SIZE);
    // Sides tiled, corners once.
    m_border.m_images[n].LoadSpec(m_szEdgeImg[n], n < 4 ? OD_DRAW_TILE : OD_DRAW_CELL);
  }
  // Copied by position, so the order must match the kColor indices.
  const COLORREF theme[kThemeColorCount] = {
      s.crColumn,       s.crTextBk,     s.crImageBk,      s.crSepHiLight,     s.crSepShadow,
      s.crItemBkNormal, s.crItemBkMove, s.crItemEdgeMove, s.crItemTextNormal, s.crItemTextDisable};
  for (int n = 0; n < kThemeColorCount; ++n)
    if (!m_bColorSet[n]) m_colors[n] = theme[n];
  for (const GridCell& cell : kThemedCells) {
    // The old grid colour tells which items still follow the theme. If the cell goes from red to
    // blue, items with red there turn blue, while an item set to green stays green. An item given
    // the same red on purpose follows too.
    const COLORREF crOld = std::exchange(m_grid[cell.nPart][cell.nState], m_colors[cell.nColor]);
    // Items follow, unless one was given its own colour.
    for (Column& column : m_columns)
      for (auto& pItem : column.items)
        if (pItem && pItem->GetColor(cell.nPart, cell.nState) == crOld)
          pItem->SetColor(m_colors[cell.nColor], cell.nPart, cell.nState);
  }
}

// Stores the text only. The image is loaded by the next ApplyTheme, which runs in Create and on a
// theme message; a null text counts as an empty one.
void CODMenu::SetEdgeImage(int nImage, const char* pszSpec) {
  if (nImage < 0 || nImage >= CODBorder::kImageCount) return;
  lstrcpynA(m_szEdgeImg[nImage], pszSpec ? pszSpec : "", OD_SPEC_TEXT_SIZE);
  m_bEdgeImgSet[nImage] = TRUE;
}

void CODMenu::SetThemeColor(int nColor, COLORREF cr) {
  if (nColor < 0 || nColor >= kThemeColorCount) return;
  m_colors[nColor] = cr;
  // From here on ApplyTheme and ResetColors leave this colour alone.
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
  // A step of 0 ms keeps the text still. The step is just stored: no timer starts here.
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
  // The id is the index the image is about to get, so it must be taken before the push: the first
  // image gets 0, the next 1. OnTimer finds the image by that number.
  pImage->SetOwner(m_hWnd, m_images.size());
  m_images.push_back(std::move(pImage));
  return int(m_images.size()) - 1;
}

// The menu keeps ownership, and the pointer dies when the window is destroyed, because OnDestroy
// clears the images.
CODSkinImage* CODMenu::GetOwnedImage(int nIndex) const {
  return nIndex >= 0 && size_t(nIndex) < m_images.size() ? m_images[size_t(nIndex)].get() : nullptr;
}

// Create calls this once the window exists, since images added before it were given a null window
// handle.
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
  // The tool is added only after the tip window was made; if either step fails the menu goes on
  // without an active tip.
  const BOOL bAdded = bMade && m_pTip->AddTool(this, m_strCurrentTip.c_str(), nullptr, 0);
  if (bMade && bAdded) {
    m_pTip->Activate(TRUE);
    // A maximum width also lets the tooltip break long text into several lines.
    m_pTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  }
}

BOOL CODMenu::Create(CWnd* pParent, int nColumns, BOOL bKeepTopmost) {
  if (nColumns < 0) return FALSE;
  if (m_hWnd) {
    // The object lives on for the new window, whatever its auto-delete says.
    const BOOL bAutoDelete = std::exchange(m_bAutoDelete, FALSE);
    // With auto-delete off, PostNcDestroy resets the object instead of freeing it. Margins, sizes
    // and strip switches set for the old window therefore go back to their defaults.
    DestroyWindow();
    m_bAutoDelete = bAutoDelete;
  }
  HWND hOwner = pParent ? pParent->GetSafeHwnd() : nullptr;
  // An owned popup: it goes with its owner and never shows in the task bar.
  // WS_CHILD beside WS_POPUP would make the system treat it as a child of the
  // window it opens for, clipped to it: the popup bit alone.
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kODMenuClass, kODMenuName, WS_POPUP, 0, 0, 10, 10,
                hOwner, nullptr))
    return FALSE;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODMenu", kODPropCtrlValue);
  if (!bKeepTopmost)
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetUpToolTip();
  for (int& nWidth : m_border.m_nWidth) nWidth = 1;
  // Items from before are dropped, so a menu is filled after Create. A count of 0 is accepted and
  // gives a menu that AddItem cannot add to.
  m_columns.clear();
  m_columns.resize(size_t(nColumns));
  SetImageOwners();
  ApplyTheme();
  // A window using the system font answers null, and m_font then keeps the default that Reset gave
  // it.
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
  // Empty text leaves the pointer null, and a null item is what the rest of the menu takes for a
  // separator.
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
  // Both vectors must grow together: a slot number indexes items and subs alike, and GetSubMenu
  // checks it against the item count alone.
  column.items.push_back(std::move(pItem));
  column.subs.emplace_back();
  return int(column.items.size()) - 1;
}

BOOL CODMenu::SetSubMenu(int nColumn, int nSlot, std::unique_ptr<CODMenu> pSub) {
  // The sub-menu is taken by value, so on failure it is destroyed here and the caller no longer
  // has it.
  if (!pSub || nSlot < 0 || nSlot >= GetSlotCount(nColumn)) return FALSE;
  pSub->m_pParentMenu = this;
  pSub->m_bRoot = FALSE;
  pSub->m_bAutoDelete = FALSE;  // the parent owns it
  if (CODMenuItem* pItem = GetItem(nColumn, nSlot)) pItem->SetLeadsToSubMenu(TRUE);
  // A sub-menu already in this slot is destroyed by the assignment.
  m_columns[size_t(nColumn)].subs[size_t(nSlot)] = std::move(pSub);
  return TRUE;
}

int CODMenu::GetSlotCount(int nColumn) const {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return 0;
  return int(m_columns[size_t(nColumn)].items.size());
}

// Null means either a separator or a slot that does not exist; GetSlotCount tells them apart.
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
    // Spacing stands above the first slot and below each one. With the default sizes, item,
    // separator, item gives 2 + 22 + 7 + 22 = 53.
    int h = m_nSpacing;
    for (int i = 0; i < GetSlotCount(c); ++i) {
      h += SlotHeight(c, i) + m_nSpacing;
      const CODMenuItem* pItem = GetItem(c, i);
      if (!pItem) continue;
      // Items may have fonts of their own, so each text is measured in its item's font.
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
  // One width serves all columns, taken from the widest text in the menu. With the defaults a text
  // of 100 gives 4 + 16 + 8 + 100 + 16 + 4 = 148.
  m_nColumnWidth =
      m_nLeftInset + m_nIconWidth + m_nTextPadding + nWidest + m_nArrowWidth + m_nRightInset;
}

// A strip that is off counts as 0, so the geometry below can add all four without testing them.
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

// With columns 148 wide and a gap of 1, column 2 starts 298 right of the item area's left edge.
int CODMenu::ColumnLeft(int nColumn) const {
  return GetItemArea().left + nColumn * (m_nColumnWidth + m_nColumnGap);
}

int CODMenu::SlotHeight(int nColumn, int nSlot) const {
  return GetItem(nColumn, nSlot) ? m_nItemHeight : m_nSeparatorHeight;
}

int CODMenu::SlotTop(int nColumn, int nSlot) const {
  int y = GetItemArea().top + m_nSpacing;
  // Slot 2 after an item and a separator starts 2 + 22 + 7 = 31 below the area's top, with the
  // default sizes.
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
  // The gap belongs to the column on its left, so neighbouring rectangles meet with no dead strip
  // between them. The outer columns also take in the side margins.
  RECT rc = {nLeft, nTop, nLeft + m_nColumnWidth + (nColumn < nLast ? m_nColumnGap : 0),
             nTop + m_nItemHeight};
  if (nColumn == 0) rc.left -= m_margins.left;
  if (nColumn == nLast) rc.right += m_margins.right;
  return rc;
}

// Gives a screen point at the right edge of the column, beside the slot. It starts from the window
// rectangle, not the client area, and leaves out the spacing SlotTop adds above the first slot.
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

// ---- timers and the window's end ---------------------------------------------------------

void CODMenu::OnTimer(UINT_PTR nIDEvent) {
  // Image timers use the image's index as id, so the kTimer constants must stay above the number
  // of images.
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
    // A tick for a strip that is off or has no image is swallowed without a repaint.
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
    // Windows timers repeat, so the timer is stopped at once to open the sub-menu a single time.
    KillTimer(kTimerOpenSub);
    // Open sub-menus are hidden before the new one shows, so two branches do not stand open side
    // by side.
    for (Column& column : m_columns)
      for (auto& pSub : column.subs)
        if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) pSub->HideTree();
    // The hovered slot is read now, not when the timer was set: if the pointer has moved to an
    // item without a sub-menu, nothing opens. The menu itself may also have been hidden meanwhile.
    CODMenu* pSub = GetSubMenu(m_nHoverColumn, m_nHoverItem);
    if (pSub && ::IsWindowVisible(m_hWnd))
      pSub->TrackPopup(0, m_ptSubOpen.x, m_ptSubOpen.y, CWnd::FromHandle(m_hOwner));
    return;
  }
  if (nIDEvent == kTimerCloseSub) {
    KillTimer(kTimerCloseSub);
    if (CODMenu* pSub = GetSubMenu(m_nPendingColumn, m_nPendingItem)) pSub->HideTree();
    // Both set to -1 means no close is pending; GetSubMenu answers null for such a slot.
    m_nPendingColumn = m_nPendingItem = -1;
    ::SetFocus(m_hWnd);
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

LRESULT CODMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgCloseTree) {
    // DestroyWindow can end in PostNcDestroy deleting this object, so no member may be touched
    // after it.
    if (m_bClosing && m_hWnd) DestroyWindow();
    return 0;
  }
  if (ODIsThemeMessage(message)) {
    // Settings are loaded before ApplyTheme, which copies from the global menu settings.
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
  // Destroying sub-menus and moving the focus send messages of their own; the flag makes a nested
  // call return before it repeats the clean-up.
  if (m_bDestroying) return;
  m_bDestroying = TRUE;
  KillTimer(kTimerOpenSub);
  KillTimer(kTimerCloseSub);
  m_backImage.StopAnimation(TRUE);
  // The focus goes back to the window the menu opened for, unless it went elsewhere.
  const HWND hParent = ::GetWindow(m_hWnd, GW_OWNER);
  const HWND hFocus = ::GetFocus();
  // A null focus counts as the menu's own. Only the root does this, so a closing sub-menu does not
  // pull the focus out of its parent menu.
  if (IsRoot() && hParent && (!hFocus || IsInMenuTree(hFocus))) ::SetFocus(hParent);
  for (int n = 0; n < kStripCount; ++n) {
    if (!m_bStripOn[n]) continue;
    m_strips[n].m_image.StopAnimation(TRUE);
    KillTimer(kTimerStripText + n);
  }
  for (auto& pImage : m_images) pImage->StopAnimation(TRUE);
  // Sub-menu windows go while their objects still exist. SetSubMenu switched their auto-delete
  // off, so they reset themselves and are freed once, by the clear below.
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
  // An object that is kept returns to its starting state, with a fresh tooltip, and can be given
  // to Create again.
  Reset();
}
