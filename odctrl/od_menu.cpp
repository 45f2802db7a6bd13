#include "odctrl/od_menu.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"

#include "afx/module.h"

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr COLORREF kHoverBlue = RGB(49, 106, 197);
constexpr UINT kCenterX = 0x4, kRightX = 0x8, kCenterY = 0x10, kBottomY = 0x20;
constexpr UINT kClampMask = 0x4000 | 0x8000;

void RegisterMenuClass() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kODMenuClass;
  if (!AfxRegisterClass(&wc)) throw std::runtime_error("ODMenu class");
}

void Fill(HDC hDC, const RECT& rc, COLORREF cr) {
  if (cr == OD_NO_COLOR) return;
  const COLORREF old = ::SetBkColor(hDC, cr);
  ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(hDC, old);
}

void Line(HDC hDC, int x0, int x1, int y, COLORREF cr) { Fill(hDC, {x0, y, x1, y + 1}, cr); }

void Outline(HDC hDC, const RECT& rc, COLORREF cr) {
  if (cr == OD_NO_COLOR) return;
  Line(hDC, rc.left, rc.right, rc.top, cr);
  Line(hDC, rc.left, rc.right, rc.bottom - 1, cr);
  Fill(hDC, {rc.left, rc.top, rc.left + 1, rc.bottom}, cr);
  Fill(hDC, {rc.right - 1, rc.top, rc.right, rc.bottom}, cr);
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

// ---- the item ------------------------------------------------------------------------

CODMenuItem::CODMenuItem() {
  for (auto& part : m_grid)
    for (COLORREF& cr : part) cr = OD_NO_COLOR;
  m_grid[OD_MIP_BACK][OD_MIS_HOVER] = kHoverBlue;
  m_grid[OD_MIP_FRAME][OD_MIS_HOVER] = kHoverBlue;
  m_grid[OD_MIP_TEXT][OD_MIS_HOVER] = RGB(255, 255, 255);
  m_grid[OD_MIP_TEXT][OD_MIS_DISABLED] = ::GetSysColor(COLOR_BTNSHADOW);
  m_font.lfHeight = 12;
  lstrcpyA(m_font.lfFaceName, "\xCB\xCE\xCC\xE5");  // "宋体"
}

int CODMenuItem::SetState(int nState) {
  if (nState < OD_MIS_NORMAL || nState > OD_MIS_SPARE) return -1;
  const int nOld = m_nState;
  m_nState = nState;
  return nOld;
}

COLORREF CODMenuItem::SetColor(COLORREF cr, int nPart, int nState) {
  if (nPart < 0 || nPart > 3 || nState < 0 || nState > 4) return OD_NO_COLOR;
  const COLORREF old = m_grid[nPart][nState];
  m_grid[nPart][nState] = cr;
  return old;
}

COLORREF CODMenuItem::GetColor(int nPart, int nState) const {
  if (nPart < 0 || nPart > 3 || nState < 0 || nState > 4) return OD_NO_COLOR;
  return m_grid[nPart][nState];
}

std::string CODMenuItem::SetText(const std::string& s) { return std::exchange(m_strText, s); }
std::string CODMenuItem::SetTip(const std::string& s) { return std::exchange(m_strTip, s); }

void CODMenuItem::Draw(HDC hDC, const RECT& rect, int nIconWidth, int nTextPadding, int nArrowWidth,
                       BOOL bHasSubMenu) const {
  Fill(hDC, rect, m_grid[OD_MIP_BACK][m_nState]);
  Outline(hDC, rect, m_grid[OD_MIP_FRAME][m_nState]);
  if (!m_strText.empty()) {
    RECT text = {rect.left + nIconWidth + nTextPadding, rect.top + 1, rect.right - nArrowWidth,
                 rect.bottom - 1};
    HFONT hFont = ::CreateFontIndirectA(&m_font);
    const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    const COLORREF crText = m_grid[OD_MIP_TEXT][m_bEnabled ? m_nState : OD_MIS_DISABLED];
    if (crText != OD_NO_COLOR) ::SetTextColor(hDC, crText);
    ::SetBkMode(hDC, TRANSPARENT);
    ::DrawTextA(hDC, m_strText.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFont);
  }
  if (bHasSubMenu) {
    // A small solid triangle in the arrow column.
    const int x = rect.right - nArrowWidth / 2 - 2, y = (rect.top + rect.bottom) / 2;
    for (int i = 0; i < 4; ++i) Fill(hDC, {x + i, y - 3 + i, x + i + 1, y + 4 - i}, 0);
  }
}

// ---- the menu --------------------------------------------------------------------------

CODMenu::CODMenu() { RegisterMenuClass(); }

CODMenu::~CODMenu() {
  m_bAutoDelete = FALSE;  // being deleted already
  if (m_hWnd) DestroyWindow();
}

void CODMenu::LoadThemeSettings() { ODMenuSettings::LoadThemeSettings(); }

BOOL CODMenu::Create(CWnd* pParent, int nColumns, BOOL bKeepTopmost) {
  if (nColumns < 0) return FALSE;
  if (m_hWnd) DestroyWindow();
  Clear();
  m_columns.resize(size_t(nColumns));
  HWND hOwner = pParent ? pParent->GetSafeHwnd() : nullptr;
  // An owned popup: it goes with its owner and never shows in the task bar.
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kODMenuClass, kODMenuName, WS_POPUP, 0, 0, 10, 10,
                hOwner, nullptr))
    return FALSE;
  if (!bKeepTopmost)
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  HFONT hFont = hOwner ? HFONT(::SendMessageA(hOwner, WM_GETFONT, 0, 0)) : nullptr;
  ::GetObjectA(hFont ? hFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof m_font, &m_font);
  return TRUE;
}

void CODMenu::Clear() {
  m_columns.clear();
  m_nHoverColumn = m_nHoverItem = m_nPendingColumn = m_nPendingItem = -1;
  m_ptLast = {-1, -1};
  m_bClosing = FALSE;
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
    pItem->m_nId = nId;
    pItem->m_bCommandWithSubMenu = bCommandWithSubMenu;
    pItem->SetFont(&m_font);
    const ODMenuSettings& s = g_odMenu;
    pItem->SetColor(s.crItemBkNormal, OD_MIP_BACK, OD_MIS_NORMAL);
    pItem->SetColor(s.crItemEdgeMove, OD_MIP_BACK, OD_MIS_HOVER);
    pItem->SetColor(s.crItemBkMove, OD_MIP_FRAME, OD_MIS_HOVER);
    pItem->SetColor(s.crItemTextNormal, OD_MIP_TEXT, OD_MIS_HOVER);
    pItem->SetColor(s.crItemTextDisable, OD_MIP_TEXT, OD_MIS_DISABLED);
  }
  column.items.push_back(std::move(pItem));
  column.subs.emplace_back();
  return int(column.items.size()) - 1;
}

BOOL CODMenu::SetSubMenu(int nColumn, int nSlot, std::unique_ptr<CODMenu> pSub) {
  if (nColumn < 0 || nColumn >= GetColumnCount() || nSlot < 0 || nSlot >= GetSlotCount(nColumn))
    return FALSE;
  pSub->m_pParentMenu = this;
  pSub->m_bAutoDelete = FALSE;  // the parent owns it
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

void CODMenu::Layout() {
  HDC hDC = ::GetDC(m_hWnd);
  HFONT hFont = ::CreateFontIndirectA(&m_font);
  const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  int nWidest = 0;
  m_nMenuHeight = 0;
  for (const Column& column : m_columns) {
    int h = m_nSpacing;
    for (const auto& pItem : column.items) {
      h += (pItem ? m_nItemHeight : m_nSeparatorHeight) + m_nSpacing;
      if (!pItem) continue;
      SIZE size = {};
      ::GetTextExtentPoint32A(hDC, pItem->GetText().data(), int(pItem->GetText().size()), &size);
      nWidest = std::max(nWidest, int(size.cx));
    }
    m_nMenuHeight = std::max(m_nMenuHeight, h);
  }
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hFont);
  ::ReleaseDC(m_hWnd, hDC);
  m_nColumnWidth =
      m_nLeftInset + m_nIconWidth + m_nTextPadding + nWidest + m_nArrowWidth + m_nRightInset;
}

RECT CODMenu::ItemArea() const {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  rc.left += m_margins.left, rc.top += m_margins.top;
  rc.right -= m_margins.right, rc.bottom -= m_margins.bottom;
  return rc;
}

int CODMenu::SlotTop(int nColumn, int nSlot) const {
  int y = ItemArea().top + m_nSpacing;
  for (int i = 0; i < nSlot; ++i)
    y += (GetItem(nColumn, i) ? m_nItemHeight : m_nSeparatorHeight) + m_nSpacing;
  return y;
}

RECT CODMenu::GetItemRect(int nColumn, int nSlot) const {
  const int nLeft = ItemArea().left + nColumn * (m_nColumnWidth + m_nColumnGap);
  const int nTop = SlotTop(nColumn, nSlot);
  return {nLeft + m_nLeftInset, nTop, nLeft + m_nColumnWidth - m_nRightInset, nTop + m_nItemHeight};
}

BOOL CODMenu::TrackPopup(UINT uFlags, int x, int y, CWnd* pOwner) {
  if (!m_hWnd) return FALSE;
  m_hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  Layout();
  for (Column& column : m_columns)
    for (auto& pItem : column.items)
      if (pItem && pItem->GetState() == OD_MIS_HOVER)
        pItem->SetState(pItem->m_bChecked ? OD_MIS_CHECKED : OD_MIS_NORMAL);
  m_nHoverColumn = m_nHoverItem = -1;
  const int nColumns = GetColumnCount();
  const int w = nColumns * m_nColumnWidth + std::max(nColumns - 1, 0) * m_nColumnGap +
                m_margins.left + m_margins.right;
  const int h = m_nMenuHeight + m_margins.top + m_margins.bottom;
  const RECT work = WorkArea();
  int px = x, py = y;
  if (IsRoot()) {
    px = PlaceRoot(x, w, uFlags, kCenterX, kRightX, work.left, work.right);
    py = PlaceRoot(y, h, uFlags, kCenterY, kBottomY, work.top, work.bottom);
  } else {
    if (x + w > work.right && m_pParentMenu->GetSafeHwnd()) {
      RECT parent;
      ::GetWindowRect(m_pParentMenu->GetSafeHwnd(), &parent);
      px = parent.left - w + m_margins.right;
    }
    if (y + h > work.bottom) py = work.bottom - h;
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

bool CODMenu::IsInMenuTree(HWND hWnd) const {
  if (hWnd == nullptr) return false;
  if (hWnd == m_hWnd) return true;
  for (const Column& column : m_columns)
    for (const auto& pSub : column.subs)
      if (pSub && pSub->IsInMenuTree(hWnd)) return true;
  return false;
}

void CODMenu::HideTree() {
  for (Column& column : m_columns)
    for (auto& pSub : column.subs)
      if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) pSub->HideTree();
  if (!IsRoot()) ShowWindow(SW_HIDE);
}

void CODMenu::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  {
    CODMemDC mem(hDC, &client, FALSE);
    const ODMenuSettings& s = g_odMenu;
    Outline(mem.m_hDC, client, ::GetSysColor(COLOR_BTNSHADOW));
    const RECT area = ItemArea();
    for (int c = 0; c < GetColumnCount(); ++c) {
      const int nLeft = area.left + c * (m_nColumnWidth + m_nColumnGap);
      const int nIconRight = nLeft + m_nLeftInset + m_nIconWidth;
      Fill(mem.m_hDC, {nLeft, area.top, nIconRight, area.bottom}, s.crImageBk);
      Fill(mem.m_hDC, {nIconRight, area.top, nLeft + m_nColumnWidth, area.bottom}, s.crTextBk);
      if (c > 0) Fill(mem.m_hDC, {nLeft - m_nColumnGap, area.top, nLeft, area.bottom}, s.crColumn);
      for (int i = 0; i < GetSlotCount(c); ++i) {
        const RECT rc = GetItemRect(c, i);
        if (const CODMenuItem* pItem = GetItem(c, i)) {
          pItem->Draw(mem.m_hDC, rc, m_nIconWidth, m_nTextPadding, m_nArrowWidth,
                      GetSubMenu(c, i) != nullptr);
        } else {
          const int y = rc.top + m_nSeparatorHeight / 2;
          const int x0 = rc.left + m_nIconWidth + m_nTextPadding;
          Line(mem.m_hDC, x0, rc.right, y, s.crSepShadow);
          Line(mem.m_hDC, x0, rc.right, y + 1, s.crSepHiLight);
        }
      }
    }
  }
  ::EndPaint(m_hWnd, &ps);
}

void CODMenu::SetHover(int nColumn, int nSlot) {
  m_nHoverColumn = nColumn;
  m_nHoverItem = nSlot;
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
  const RECT area = ItemArea();
  for (int c = 0; c < GetColumnCount(); ++c) {
    for (int i = 0; i < GetSlotCount(c); ++i) {
      CODMenuItem* pItem = GetItem(c, i);
      if (!pItem || !pItem->m_bEnabled) continue;
      RECT hit = GetItemRect(c, i);
      hit.left = area.left + c * (m_nColumnWidth + m_nColumnGap);
      hit.right = hit.left + m_nColumnWidth + m_nColumnGap;
      const bool bInside = ::PtInRect(&hit, POINT{point.x, point.y}) != FALSE;
      RECT dirty = GetItemRect(c, i);
      ::InflateRect(&dirty, 1, 1);
      if (bInside) {
        bHover = true;
        SetHover(c, i);
        if (pItem->GetState() != OD_MIS_HOVER) {
          pItem->SetState(OD_MIS_HOVER);
          ::InvalidateRect(m_hWnd, &dirty, FALSE);
          if (GetSubMenu(c, i)) {
            if (m_nPendingColumn == c && m_nPendingItem == i) KillTimer(kTimerCloseSub);
            RECT wr;
            ::GetWindowRect(m_hWnd, &wr);
            m_ptSubOpen = {wr.left + hit.left + m_nColumnWidth, wr.top + hit.top};
            SetTimer(kTimerOpenSub, kSubMenuDelayMs);
          }
        }
      } else if (pItem->GetState() == OD_MIS_HOVER) {
        pItem->SetState(pItem->m_bChecked ? OD_MIS_CHECKED : OD_MIS_NORMAL);
        ::InvalidateRect(m_hWnd, &dirty, FALSE);
        CODMenu* pSub = GetSubMenu(c, i);
        if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) {
          m_nPendingColumn = c, m_nPendingItem = i;
          SetTimer(kTimerCloseSub, kSubMenuDelayMs);
        }
      }
    }
  }
  if (!bHover) {
    SetHover(-1, -1);
    KillTimer(kTimerOpenSub);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CODMenu::OnMouseLeave() {
  m_bMouseInside = FALSE;
  for (Column& column : m_columns)
    for (auto& pItem : column.items)
      if (pItem) pItem->SetState(pItem->m_bChecked ? OD_MIS_CHECKED : OD_MIS_NORMAL);
  SetHover(-1, -1);
  m_ptLast = {-1, -1};
  Invalidate(FALSE);
}

void CODMenu::OpenSubMenu(int nColumn, int nSlot, POINT ptAt) {
  CODMenuItem* pItem = GetItem(nColumn, nSlot);
  CODMenu* pSub = GetSubMenu(nColumn, nSlot);
  if (!pItem || !pItem->m_bEnabled || !pSub) return;
  pSub->TrackPopup(0, ptAt.x, ptAt.y, CWnd::FromHandle(m_hOwner));
  if (CODMenuItem* pFirst = pSub->GetItem(0, 0)) pFirst->SetState(OD_MIS_HOVER);
}

void CODMenu::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerOpenSub) {
    KillTimer(kTimerOpenSub);
    for (Column& column : m_columns)
      for (auto& pSub : column.subs)
        if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) pSub->HideTree();
    if (GetSubMenu(m_nHoverColumn, m_nHoverItem) && ::IsWindowVisible(m_hWnd))
      OpenSubMenu(m_nHoverColumn, m_nHoverItem, m_ptSubOpen);
  } else if (nIDEvent == kTimerCloseSub) {
    KillTimer(kTimerCloseSub);
    if (CODMenu* pSub = GetSubMenu(m_nPendingColumn, m_nPendingItem)) pSub->HideTree();
    m_nPendingColumn = m_nPendingItem = -1;
    ::SetFocus(m_hWnd);
  }
}

void CODMenu::Choose(CODMenuItem* pItem) {
  const UINT nId = pItem->m_nId;
  const HWND hOwner = m_hOwner;
  if (::IsWindow(hOwner)) ::PostMessageA(hOwner, WM_COMMAND, nId, 0);
  // The root may delete itself, and this menu with it: nothing after this.
  Root()->DestroyWindow();
}

void CODMenu::ClickAt(POINT pt) {
  for (int c = 0; c < GetColumnCount(); ++c) {
    for (int i = 0; i < GetSlotCount(c); ++i) {
      CODMenuItem* pItem = GetItem(c, i);
      const RECT rc = GetItemRect(c, i);
      if (!pItem || !pItem->m_bEnabled || !::PtInRect(&rc, pt)) continue;
      if (pItem->m_bCommandWithSubMenu || !GetSubMenu(c, i)) Choose(pItem);
      return;
    }
  }
}

void CODMenu::OnLButtonUp(UINT, CPoint point) { ClickAt(POINT{point.x, point.y}); }

void CODMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int c = m_nHoverColumn >= 0 && m_nHoverColumn < GetColumnCount() ? m_nHoverColumn : 0;
  const int n = GetSlotCount(c);
  int i = m_nHoverItem;
  switch (nChar) {
    case VK_ESCAPE:
      Root()->DestroyWindow();
      return;
    case VK_RETURN:
      if (CODMenuItem* pItem = GetItem(c, i)) {
        if (pItem->m_bEnabled && !GetSubMenu(c, i)) {
          Choose(pItem);
          return;
        }
      }
      [[fallthrough]];
    case VK_RIGHT: {
      RECT wr;
      ::GetWindowRect(m_hWnd, &wr);
      OpenSubMenu(c, i, POINT{wr.left + m_nColumnWidth, wr.top + SlotTop(c, std::max(i, 0))});
      return;
    }
    case VK_LEFT:
      if (!IsRoot()) {
        ::SetFocus(m_pParentMenu->GetSafeHwnd());
        ShowWindow(SW_HIDE);
      }
      return;
    case VK_UP:
    case VK_BACK:
      do i = i <= 0 ? n - 1 : i - 1;
      while (i > 0 && !GetItem(c, i));
      break;
    case VK_DOWN:
    case VK_TAB:
      do i = i + 1 >= n ? 0 : i + 1;
      while (i < n - 1 && !GetItem(c, i));
      break;
    default:
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
  }
  if (CODMenuItem* pOld = GetItem(c, m_nHoverItem))
    if (pOld->m_bEnabled) pOld->SetState(pOld->m_bChecked ? OD_MIS_CHECKED : OD_MIS_NORMAL);
  SetHover(c, i);
  if (CODMenuItem* pNew = GetItem(c, i))
    if (pNew->m_bEnabled) pNew->SetState(OD_MIS_HOVER);
  Invalidate(FALSE);
}

void CODMenu::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  CODMenu* pRoot = Root();
  if (::IsWindowVisible(m_hWnd) &&
      !pRoot->IsInMenuTree(pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr) && !pRoot->m_bClosing)
    pRoot->DestroyWindow();
}

void CODMenu::OnDestroy() {
  m_bClosing = TRUE;
  if (m_bDestroying) return;
  m_bDestroying = TRUE;
  KillTimer(kTimerOpenSub);
  KillTimer(kTimerCloseSub);
  HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
  if (IsRoot() && hOwner && ::GetFocus() == m_hWnd) ::SetFocus(hOwner);
  for (Column& column : m_columns)
    for (auto& pSub : column.subs)
      if (pSub && pSub->GetSafeHwnd()) pSub->DestroyWindow();
  m_columns.clear();  // items and sub-menu objects go with their windows
  m_bDestroying = FALSE;
  CWnd::OnDestroy();
}

void CODMenu::PostNcDestroy() {
  // Only here is the window truly gone: deleting earlier would free the
  // object while its own destruction still runs.
  Clear();
  if (IsRoot() && m_bAutoDelete) delete this;
}
