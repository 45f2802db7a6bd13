// CODMenu's tracking: placing and showing the menu, following the mouse over
// its items, clicks, and closing the tree.
#include "odctrl/od_menu.h"

#include "odctrl/od_menu_parts.h"
#include "odctrl/od_tooltip.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr UINT kCenterX = 0x4, kRightX = 0x8, kCenterY = 0x10, kBottomY = 0x20;
// Either bit makes PlaceRoot push the menu back inside the area instead of flipping it around the
// given point.
constexpr UINT kClampMask = 0x4000 | 0x8000;

// Starts from the primary screen and cuts off the side the taskbar occupies. If the shell gives no
// answer, the whole screen is used.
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

// Works on one axis, so TrackPopup calls it once for x and once for y. If both alignment bits are
// set, the far one wins because it is applied last. Example with v = 1900, nSize = 200, nMax =
// 1920 and no alignment: clamping gives 1720, while the default flips the menu to the other side
// of the point, at 1700.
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
  // The flipped position is held at nMin, so a menu too large for either side starts at the area's
  // near edge.
  if (p + nSize > nMax) p = std::max(v - nSize, nMin);
  return p;
}

}  // namespace

// ---- showing ---------------------------------------------------------------------------

BOOL CODMenu::TrackPopup(UINT uFlags, int x, int y, CWnd* pOwner) {
  if (!m_hWnd) return FALSE;
  m_hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  // Margins asked for make room for the edge images.
  if (m_margins.left || m_margins.top || m_margins.right || m_margins.bottom) {
    // Setting one margin to a nonzero value is enough to get here; then each side with a loaded
    // border image takes that image's cell size, and the other sides keep what they had.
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
  // A top or bottom strip is as thick as its image is high, a side strip as thick as its image is
  // wide. This must come before the window size is summed up below.
  for (int n = 0; n < kStripCount; ++n) {
    CODMenuStrip& strip = m_strips[n];
    if (!m_bStripOn[n] || !ODMenuImageLoaded(strip.m_image)) continue;
    const SIZE size = strip.m_image.GetCellSize();
    strip.m_nThickness = n == kStripTop || n == kStripBottom ? size.cy : size.cx;
  }
  Layout();
  // A checked item goes back to its checked look, not to the plain one.
  for (Column& column : m_columns)
    for (auto& pItem : column.items)
      if (pItem && pItem->GetState() == OD_MIS_HOVER) pItem->SetState(pItem->RestState());
  m_nHoverColumn = m_nHoverItem = -1;
  if (m_backImage.GetDrawMode() == OD_DRAW_CELL) m_backImage.SetDrawMode(OD_DRAW_TILE);
  for (int n = 0; n < kStripCount; ++n)
    if (m_bStripOn[n] && m_strips[n].m_image.GetDrawMode() == OD_DRAW_CELL)
      m_strips[n].m_image.SetDrawMode(OD_DRAW_TILE);

  const int nColumns = GetColumnCount();
  // Gaps lie between columns, so two columns of 150 with a gap of 2 take 302 before strips and
  // margins. The max keeps a menu without columns from subtracting a gap.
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
    // A sub-menu that would cross the right edge opens on the left of its parent instead,
    // overlapping it by the right margin.
    if (x + w > work.right && m_pParentMenu && m_pParentMenu->GetSafeHwnd()) {
      RECT parent;
      ::GetWindowRect(m_pParentMenu->GetSafeHwnd(), &parent);
      px = parent.left - w + m_margins.right;
    }
    // Too low a sub-menu is moved up until its bottom meets the work area's.
    if (y + h > work.bottom) py = work.bottom - h;
  }
  // The animations run while the menu shows.
  m_backImage.StartAnimation();
  for (int n = 0; n < kStripCount; ++n) {
    if (!m_bStripOn[n]) continue;
    m_strips[n].m_image.StartAnimation();
    // Strip n uses timer id kTimerStripText + n, so the ids following kTimerStripText must stay
    // free for the other strips.
    if (m_strips[n].m_nTextStep) SetTimer(kTimerStripText + n, m_strips[n].m_nTextStep);
  }
  ::SetActiveWindow(m_hWnd);
  ::SetWindowPos(m_hWnd, nullptr, px, py, w, h, SWP_NOZORDER | SWP_SHOWWINDOW);
  // Walks up the chain and puts each parent directly behind its child, so the whole open path
  // stays stacked in order without activating the parents.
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

// Searches this menu, its tip and all sub-menus below it. OnKillFocus asks the root, so focus
// moving between menus of one tree does not close it. Null is refused first, since it would
// otherwise equal the handle of a menu that has no window.
BOOL CODMenu::IsInMenuTree(HWND hWnd) const {
  if (hWnd == nullptr) return FALSE;
  if (hWnd == m_hWnd || hWnd == m_pTip->GetSafeHwnd()) return TRUE;
  for (const Column& column : m_columns)
    for (const auto& pSub : column.subs)
      if (pSub && pSub->IsInMenuTree(hWnd)) return TRUE;
  return FALSE;
}

// Hides the deepest visible menus first. The windows are hidden here, not destroyed.
void CODMenu::HideTree() {
  for (Column& column : m_columns)
    for (auto& pSub : column.subs)
      if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) pSub->HideTree();
  if (m_hWnd) ShowWindow(SW_HIDE);
}

// ---- the mouse -----------------------------------------------------------------------

void CODMenu::UpdateTip(const std::string& strTip) {
  const std::string strCurrent = strTip.empty() ? m_strDefaultTip : strTip;
  // The tip window is touched only when the text really changes, since this runs on each handled
  // mouse move.
  if (strCurrent == m_strCurrentTip) return;
  m_strCurrentTip = strCurrent;
  m_pTip->UpdateTipText(m_strCurrentTip.c_str(), this, 0);
}

void CODMenu::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows can send WM_MOUSEMOVE without any movement. OnMouseLeave resets the stored point to
  // -1, -1 so that coming back at the same spot still counts.
  if (point.x == m_ptLast.x && point.y == m_ptLast.y) return;
  m_ptLast = {point.x, point.y};
  if (!m_bMouseInside) {
    // Leave tracking is one-shot: it is requested on entry and again after OnMouseLeave has
    // cleared the flag.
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
        // The loop goes on instead of stopping at the hovered item, because the item that was
        // hovered before may still come and has to be reset.
        if (pItem->GetState() == OD_MIS_HOVER) continue;
        pItem->SetState(OD_MIS_HOVER);
        ::InvalidateRect(m_hWnd, &dirty, FALSE);
        pItem->StartIconAnimation();
        if (!pSub) continue;
        // The mouse is back on the item whose sub-menu was waiting to be closed, so the closing is
        // called off.
        if (m_nPendingColumn == c && m_nPendingItem == i) {
          KillTimer(kTimerCloseSub);
          m_nPendingColumn = m_nPendingItem = -1;
        }
        // Screen position for the sub-menu: with the window at 400, 300, a hover rect starting at
        // 4, 50 and columns 150 wide, it opens at 554, 350.
        m_ptSubOpen = {wr.left + hover.left + m_nColumnWidth, wr.top + hover.top};
        SetTimer(kTimerOpenSub, m_nSubMenuDelay);
      } else if (pItem->GetState() == OD_MIS_HOVER) {
        pItem->SetState(pItem->RestState());
        ::InvalidateRect(m_hWnd, &dirty, FALSE);
        pItem->StopIconAnimation();
        if (pSub && ::IsWindowVisible(pSub->GetSafeHwnd())) {
          // The sub-menu stays up for the delay, which gives the mouse time to return to its item.
          m_nPendingColumn = c, m_nPendingItem = i;
          SetTimer(kTimerCloseSub, m_nSubMenuDelay);
        }
      }
    }
  }
  if (!bHover) {
    // Off all enabled items, a sub-menu still waiting to open must not appear any more.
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
      // Disabled items and empty slots are passed over; the first enabled item under the point
      // ends the search.
      if (!pItem || !pItem->IsEnabled() || !::PtInRect(&rc, pt)) continue;
      // An item that has a sub-menu sends no command unless it is marked as being both.
      if (pItem->IsCommandWithSubMenu() || !GetSubMenu(c, i)) Choose(*pItem);
      return;
    }
  }
}

// ---- closing ---------------------------------------------------------------------------

void CODMenu::Choose(const CODMenuItem& item) {
  // Posted, not sent: the owner gets the command from its message queue, after this call has gone
  // on to close the tree. IsWindow also covers a menu shown without an owner.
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
  // m_bClosing is set before hiding, because hiding moves the focus and OnKillFocus would
  // otherwise start closing the tree again.
  pRoot->HideTree();
  ::PostMessageA(pRoot->m_hWnd, kMsgCloseTree, 0, 0);
}

void CODMenu::CloseToParent() {
  // Focus goes to the parent before this menu is hidden, so OnKillFocus sees it arrive inside the
  // tree and leaves the tree open.
  if (IsRoot() || !m_pParentMenu) return;
  ::SetFocus(m_pParentMenu->GetSafeHwnd());
  ShowWindow(SW_HIDE);
}

void CODMenu::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  CODMenu* pRoot = Root();
  // Three things must hold for a loss of focus to close the tree: this menu is visible, the new
  // window lies outside the tree, and no closing is under way. Focus going to no window counts as
  // outside.
  if (::IsWindowVisible(m_hWnd) &&
      !pRoot->IsInMenuTree(pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr) && !pRoot->m_bClosing)
    CloseTree();
}
