/*
 * Creates the container and the list in it once, at the first initial update, then passes size
 * changes to the container and the focus to the list.
 */
#include "odctrl/od_list_view.h"

IMPLEMENT_DYNCREATE(CODListView, CView)

CODListView::~CODListView() = default;

BOOL CODListView::PreCreateWindow(CREATESTRUCTA& cs) {
  const BOOL bResult = CView::PreCreateWindow(cs);
  // Keeps the low word, where a control's own styles lie; the window bits are added when the list
  // is created.
  m_dwListStyle = cs.style & 0xFFFF;
  return bResult;
}

void CODListView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_bInitialised) return;
  // With a subclass's list the container gets no window, and OnSize then leaves it alone.
  if (GetListCtrl() == &m_list) {
    m_dwListStyle |= WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    RECT rc;
    GetClientRect(&rc);
    // Without its windows the view stays empty.
    if (!m_container.Create(rc, this, 0, WS_CHILD | WS_VISIBLE)) return;
    if (!m_list.Create(m_dwListStyle, rc, &m_container, 0)) return;
    m_container.SetChild(&m_list);
  }
  m_bInitialised = TRUE;
}

void CODListView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (!m_bInitialised || !m_container.GetSafeHwnd()) return;
  ::MoveWindow(m_container.GetSafeHwnd(), 0, 0, cx, cy, TRUE);
}

void CODListView::OnSetFocus(CWnd* pOldWnd) {
  CView::OnSetFocus(pOldWnd);
  CODListCtrl* pList = GetListCtrl();
  if (m_bInitialised && pList && pList->GetSafeHwnd()) ::SetFocus(pList->GetSafeHwnd());
}
