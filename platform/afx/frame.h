// Frame windows.
//   CFrameWnd   a top-level window that lays out its children (WM_SIZEPARENT),
//               shows tooltips for the tools its OnToolHitTest names, and
//               creates its client in OnCreateClient
//   WM_SIZEPARENT, AFX_SIZEPARENTPARAMS, AFX_IDW_PANE_FIRST   the layout protocol
#pragma once

#include "afx/wnd.h"

#include <windows.h>

#include <commctrl.h>

// Sent by RecalcLayout to every child: a child that takes a border of the
// frame shrinks AFX_SIZEPARENTPARAMS::rect; what is left goes to the pane.
constexpr UINT WM_SIZEPARENT = 0x0361;
// The child that gets what the other children leave of the client area.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // creation: a top-level window of the given style (no menu here).
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd = nullptr, DWORD dwExStyle = 0);

  // operations
  // Children take their borders (WM_SIZEPARENT), the pane the rest.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Tooltips for the tools OnToolHitTest names; their texts are asked of this
  // window with TTN_NEEDTEXT.
  void EnableToolTips(BOOL bEnable = TRUE);
  HWND GetToolTipWindow() const { return m_hWndToolTip; }

  // overridables
  // The tool at a client point: its id (pTI filled: hwnd, uId, rect, text),
  // or -1 for none.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) { return TRUE; }
  void OnSize(UINT nType, int cx, int cy) override;
  void OnDestroy() override;

  // implementation
 private:
  // Keeps the tooltip's one tool on what is under the mouse.
  void FilterToolTipMessage(const MSG* pMsg);

  HWND m_hWndToolTip = nullptr;
  INT_PTR m_nLastHit = -1;
  BOOL m_bToolTips = FALSE;
};
