/*
 * Wraps the system tooltip control: Create makes its popup window, and the tool methods fill a
 * TOOLINFOA through MakeToolInfo and send it as a message. The control finds a tool by its window
 * and id, so DelTool and UpdateTipText need the same pair that AddTool got.
 */
#include "afx/tooltip.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BEGIN_MESSAGE_MAP(CToolTipCtrl, CWnd)
  ON_MESSAGE(WM_DISABLEMODAL, OnDisableModal)
END_MESSAGE_MAP()

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

TOOLINFOA CToolTipCtrl::MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti{};
  // The shorter V1 size is accepted by older common controls as well.
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  // With id 0 the window handle itself serves as the id, and TTF_IDISHWND tells the control so.
  ti.uId = nIDTool ? nIDTool : UINT_PTR(ti.hwnd);
  if (!nIDTool) ti.uFlags = TTF_IDISHWND;
  return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool);
  ti.uFlags |= TTF_SUBCLASS;
  if (lpRectTool)
    ti.rect = *lpRectTool;
  else if (pWnd)
    pWnd->GetClientRect(&ti.rect);
  ti.lpszText = const_cast<LPSTR>(lpszText);
  return BOOL(SendMessage(TTM_ADDTOOLA, 0, LPARAM(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool);
  SendMessage(TTM_DELTOOLA, 0, LPARAM(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool);
  ti.lpszText = const_cast<LPSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXTA, 0, LPARAM(&ti));
}

LRESULT CToolTipCtrl::OnDisableModal(WPARAM, LPARAM) {
  Activate(FALSE);
  return 0;
}
