/*
 * Holds the control methods that take more than one message. Buttons and tabs turn a reflected
 * WM_DRAWITEM into a call of the virtual DrawItem, and list texts are fetched by length first,
 * then content.
 */
#include "afx/controls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Only drawing is taken over here; other notifications go on to CWnd.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  *pResult = TRUE;
  return TRUE;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int n = GetLBTextLen(nIndex);
  // A bad index gives an empty string.
  if (n == CB_ERR) {
    rString.Empty();
    return;
  }
  int got = GetLBText(nIndex, rString.GetBuffer(n));
  // Sets the length to what was really copied, or to 0 if the second message failed.
  rString.ReleaseBuffer(got == CB_ERR ? 0 : got);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int n = GetTextLen(nIndex);
  if (n == LB_ERR) {
    rString.Empty();
    return;
  }
  int got = GetText(nIndex, rString.GetBuffer(n));
  rString.ReleaseBuffer(got == LB_ERR ? 0 : got);
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The tab class belongs to the common controls library and must be registered before a window of
  // it can be created.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
  ::InitCommonControlsEx(&icc);
  return CWnd::Create(WC_TABCONTROLA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  *pResult = TRUE;
  return TRUE;
}
