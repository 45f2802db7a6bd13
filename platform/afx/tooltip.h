// CToolTipCtrl: the common controls' tooltip, thinly; each method is one
// message to the control. As in MFC, the control deactivates itself when the
// frame enters its modal state (WM_DISABLEMODAL) and stays so until activated.
#pragma once

#include "afx/wnd.h"

#include <windows.h>

#include <commctrl.h>

// Sent by a frame to its windows when it enters its modal state; a non-zero
// answer keeps the window from being disabled.
constexpr UINT WM_DISABLEMODAL = 0x036C;

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  // A popup tooltip owned by pParentWnd's window.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  // A tool over pWnd's client rectangle (or lpRectTool), subclassing pWnd so
  // the control sees its mouse messages.
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  int GetToolCount() const { return int(SendMessage(TTM_GETTOOLCOUNT)); }
  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, WPARAM(bActivate)); }
  void SetDelayTime(DWORD dwDuration, int nTime) {
    SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(nTime, 0));
  }
  int SetMaxTipWidth(int nWidth) { return int(SendMessage(TTM_SETMAXTIPWIDTH, 0, nWidth)); }
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, LPARAM(lpMsg)); }
  void Pop() { SendMessage(TTM_POP); }
  void Popup() { SendMessage(TTM_POPUP); }

 protected:
  virtual LRESULT OnDisableModal(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  static TOOLINFOA MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool);
};
