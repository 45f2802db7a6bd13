// CODMenu's keyboard: moving the highlight across slots and columns, the
// digit keys, choosing, and opening and closing sub-menus.
#include "odctrl/od_menu.h"

#include <algorithm>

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
