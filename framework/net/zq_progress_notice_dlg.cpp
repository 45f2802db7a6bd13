/*
 * Shows a modeless notice that is created on the first ShowText and laid out anew for each text.
 * OnInitDialog measures the template once, and ShowText sizes the frame from those two heights,
 * with or without the button row. Cancel closes nothing: it sets a flag that the next ShowText
 * clears, so a caller has to read it before showing another text.
 */
#include "framework/net/zq_progress_notice_dlg.h"

#include "afx/cstring.h"
#include "afx/gdi.h"

CZQProgressNoticeDlg::CZQProgressNoticeDlg(CWnd* pOwner)
    : CDialog(IDD_ZQ_PROGRESS_NOTICE, pOwner), m_pOwner(pOwner) {}

BOOL CZQProgressNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT rcWindow, rcButton;
  GetWindowRect(&rcWindow);
  m_nFullHeight = rcWindow.bottom - rcWindow.top;
  if (CWnd* pButton = GetDlgItem(IDC_ZQ_NOTICE_CANCEL)) {
    pButton->GetWindowRect(&rcButton);
    POINT top = {rcButton.left, rcButton.top};
    ::ScreenToClient(m_hWnd, &top);
    // The button's top edge in client coordinates is where the client area ends when the button is
    // hidden.
    m_nClientNoButton = top.y;
  }
  return TRUE;
}

BOOL CZQProgressNoticeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_ZQ_NOTICE_CANCEL) {
    OnCancel();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CZQProgressNoticeDlg::ShowTextId(UINT nTextId, BOOL bWithCancel) {
  CString text;
  text.LoadString(nTextId);
  ShowText(text, bWithCancel);
}

void CZQProgressNoticeDlg::ShowText(const char* pszText, BOOL bWithCancel) {
  // Creating the window runs OnInitDialog, so both template heights are known before the layout
  // below uses them.
  if (!m_hWnd && !Create(IDD_ZQ_PROGRESS_NOTICE, m_pOwner)) return;
  m_bCancelled = FALSE;
  ShowWindow(SW_HIDE);
  CWnd* pText = GetDlgItem(IDC_ZQ_NOTICE_TEXT);
  CWnd* pButton = GetDlgItem(IDC_ZQ_NOTICE_CANCEL);
  if (!pText || !pButton) return;
  pText->SetWindowText(pszText ? pszText : "");

  CSize extent;
  {
    CClientDC dc(pText);
    // A fresh DC does not carry the dialog's font; without this selection the extent would be that
    // of another font.
    HFONT hOld = dc.SelectObject(GetFont().m_hObject);
    extent = dc.GetTextExtent(pszText ? pszText : "");
    dc.SelectObject(hOld);
  }
  RECT rcText;
  pText->GetWindowRect(&rcText);
  POINT at = {rcText.left, rcText.top};
  ::ScreenToClient(m_hWnd, &at);
  pText->MoveWindow(at.x, at.y, extent.cx, extent.cy + 2);
  // Text starting at x = 60 and 200 wide gives a client width of 60 + 200 + 32 = 292.
  const int clientWidth = at.x + extent.cx + 32;

  // The style changes before AdjustWindowRectEx, which takes GetStyle() to work out the border and
  // caption sizes.
  if (bWithCancel)
    ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
  else
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  RECT rcFrame = {0, 0, clientWidth, m_nClientNoButton};
  ::AdjustWindowRectEx(&rcFrame, GetStyle(), FALSE, GetExStyle());
  const int width = rcFrame.right - rcFrame.left;
  const int height = bWithCancel ? m_nFullHeight : rcFrame.bottom - rcFrame.top;
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  if (bWithCancel) {
    RECT rcButton;
    pButton->GetWindowRect(&rcButton);
    POINT b = {rcButton.left, rcButton.top};
    ::ScreenToClient(m_hWnd, &b);
    const int w = rcButton.right - rcButton.left;
    pButton->MoveWindow((clientWidth - w) / 2, b.y, w, rcButton.bottom - rcButton.top);
  }
  pButton->ShowWindow(bWithCancel ? SW_SHOW : SW_HIDE);
  CentreOnOwner();
  ShowWindow(SW_SHOW);
  ::UpdateWindow(m_hWnd);
}

void CZQProgressNoticeDlg::CentreOnOwner() {
  RECT rcArea;
  if (m_pOwner && ::IsWindow(m_pOwner->m_hWnd) && m_pOwner->IsWindowVisible())
    m_pOwner->GetWindowRect(&rcArea);
  else
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
  RECT rc;
  GetWindowRect(&rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  SetWindowPos(nullptr, rcArea.left + (rcArea.right - rcArea.left - w) / 2,
               rcArea.top + (rcArea.bottom - rcArea.top - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
