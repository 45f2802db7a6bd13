// Windows and the message loop.
//   CCmdTarget   an object with a message map (windows now; documents later)
//   CWnd         one window: creation, attaching, subclassing, dispatch to the
//                virtual handlers and the message map, the window operations,
//                and tooltips for the tools its OnToolHitTest names
//   AfxWndProc, AfxRegisterWndClass, AfxRegisterClass, AfxPumpMessage,
//   AfxPreTranslateMessage, AfxDeleteTempWnds
//
// A CWnd finds its window and the window finds its CWnd through a window
// property private to this process and module (set when the window is
// created through CreateEx, subclassed or attached); GWLP_USERDATA is left to
// the program, which marks its windows there. Creation goes through a
// thread-local CBT hook, so the object sees every message of its window from
// the first one on, whatever the window class (own classes, system controls,
// dialogs).
//
// Lifetime of CWnd* results: a window that has its own object (created,
// subclassed or attached) always gives that object. Any other window gives a
// temporary wrapper owned by this thread; it stays valid until the
// application's message loop next goes idle (CWinApp::Run) or
// AfxDeleteTempWnds() runs, so use it at once and do not keep it. A modal
// dialog's loop does not delete temporaries, so a handler that runs a dialog
// may still use what it got before.
#pragma once

#include "afx/cstring.h"
#include "afx/gdi.h"
#include "afx/geometry.h"
#include "afx/msgmap.h"
#include "afx/object.h"

#include <windows.h>
// TOOLINFOA, and DISPID and VARTYPE of the control calls (after windows.h)
#include <commctrl.h>
#include <oleauto.h>

struct CCreateContext;  // filled in by the document templates of later parts
class COleControlSite;  // afx/olecontrol.h

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // The class's message map: TRUE when one of its entries (or a base class's)
  // handled the message, the result in *pResult.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A command (WM_COMMAND's wParam and lParam) through the message map; a
  // frame routes it on to its view and document.
  virtual BOOL OnCmdMsg(WPARAM wParam, LPARAM lParam);
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  // Destroys a window the object still holds (created, subclassed or attached).
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // attributes
  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }     // NOLINT: passes to the API as MFC does
  HWND GetSafeHwnd() const { return m_hWnd; }  // not through a null pointer
  // The window's own object, else a temporary wrapper (see the lifetime note).
  static CWnd* FromHandle(HWND hWnd);
  // The window's own object; null when it has none.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Insert-after values for SetWindowPos.
  static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;

  // creation
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  // Ties an existing window to this object without taking its messages.
  BOOL Attach(HWND hWnd);
  // Unties the window (and puts back its old procedure when it was subclassed).
  HWND Detach();
  // Ties an existing window to this object and takes its messages; what the
  // object does not handle goes on to the window's old procedure.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow() { return Detach(); }

  // overridables
  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  // How CalcWindowRect grows a client rectangle: by the window's borders
  // (without a client edge), or to what the window needs around its content.
  enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
  // The window rectangle for a client rectangle; a frame asks its pane this
  // before it places it.
  virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
  // Runs when the object takes over a window, before its first message.
  virtual void PreSubclassWindow() {}
  // Runs after the window's last message; an object that lives on the heap
  // for its window's lifetime deletes itself here.
  virtual void PostNcDestroy() {}
  // Called by the message loop for messages to this window and its children
  // (see CWinApp::PreTranslateMessage); TRUE when the message was consumed.
  // The base shows this window's mouse messages to its tooltip while tooltips
  // are on, and consumes nothing.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // The tool at a client point: its id (pTI filled: hwnd, uId, rect, text),
  // or -1 for none. The base has no tools.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // What nobody handled: the window's old procedure or the system's default.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_COMMAND: a control's notification goes back to the control first, then
  // the command goes through OnCmdMsg (the message map).
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // WM_NOTIFY: the control first, then the message map.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A notification from this control to its parent, given back to it as
  // AFX_WM_REFLECT_BASE + message; TRUE when the control handled it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // style and text
  DWORD GetStyle() const { return DWORD(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return DWORD(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
  void GetWindowText(CString& rString) const;
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
  }
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  void SetFont(HFONT hFont, BOOL bRedraw = TRUE) {
    SendMessage(WM_SETFONT, WPARAM(hFont), bRedraw);
  }
  CFontHandle GetFont() const { return CFontHandle(HFONT(SendMessage(WM_GETFONT))); }
  HICON SetIcon(HICON hIcon, BOOL bBigIcon) {
    return HICON(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, LPARAM(hIcon)));
  }
  HICON GetIcon(BOOL bBigIcon) const {
    return HICON(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL));
  }

  // size and position
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
  }
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
  }
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy,
                          nFlags);
  }
  void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
  void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
  void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
  void ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
  }
  void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
  void ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
  }
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
  }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
    return ::SetWindowPlacement(m_hWnd, lpwndpl);
  }
  // Centres a child in its parent's client area, a top-level window over its
  // owner (or pAlternateOwner) when that is shown, else on its monitor's work
  // area; the window is kept inside that area.
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  // The window owns hRgn from then on; do not delete it (CRgn::Detach it).
  int SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
  int GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

  // state
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }
  void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, bRedraw); }

  // tooltips
  // A tooltip for the tool OnToolHitTest names under the mouse; its text is
  // asked of the tool's window with TTN_NEEDTEXT. The tooltip is made at the
  // first mouse message and goes with the window.
  void EnableToolTips(BOOL bEnable = TRUE) { m_toolTip.bEnabled = bEnable; }
  HWND GetToolTipWindow() const { return m_toolTip.hWnd; }

  // painting
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
  }
  void InvalidateRgn(HRGN hRgn, BOOL bErase = TRUE) { ::InvalidateRgn(m_hWnd, hRgn, bErase); }
  void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hRgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hRgnUpdate, flags);
  }

  // messages and timers
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
  }
  BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

  // focus, capture, activation
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  static BOOL ReleaseCapture() { return ::ReleaseCapture(); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

  // relatives
  // A child's parent, a popup's owner (as GetParent in the API).
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
  }
  CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
  CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
  CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
  BOOL IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }

  // dialog items
  CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
  void SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) {
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
  }
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
  }
  void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
  UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
  void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) {
    ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
  }
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
  }

  // ActiveX controls (afx/olecontrol.h): the control's own window becomes this
  // object's window; the calls give E_UNEXPECTED while there is no control.
  BOOL CreateControl(REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                     CWnd* pParentWnd, UINT nID);
  HRESULT InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                       const BYTE* pbParamInfo, ...);
  HRESULT SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
  HRESULT GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp);
  COleControlSite* GetControlSite() const { return m_pCtrlSite; }

  // The default processing of the message being handled now.
  LRESULT Default();
  // The message being handled on this thread (null outside any handler).
  static const MSG* GetCurrentMessage();
  // Offers pMsg to the PreTranslateMessage of its window and of each parent
  // (owner, for popups) up to hWndStop; TRUE when one consumed it.
  // *pbReachedStop, when given, says whether hWndStop was on the way.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg, BOOL* pbReachedStop = nullptr);

 protected:
  // message handlers: the base versions do the default processing (and give a
  // control's own notifications back to its object first)
  virtual int OnCreate(LPCREATESTRUCT) { return int(Default()); }
  virtual BOOL OnNcCreate(LPCREATESTRUCT) { return BOOL(Default()); }
  virtual void OnDestroy() { Default(); }
  // Unties the object from the window, then PostNcDestroy; when this was the
  // application's main window the message loop is told to end.
  virtual void OnNcDestroy();
  virtual void OnClose() { Default(); }
  virtual void OnPaint() { Default(); }
  virtual void OnNcPaint() { Default(); }
  virtual BOOL OnEraseBkgnd(CDCHandle*) { return BOOL(Default()); }
  virtual void OnSize(UINT, int, int) { Default(); }
  virtual void OnMove(int, int) { Default(); }
  virtual void OnTimer(UINT_PTR) { Default(); }
  virtual void OnShowWindow(BOOL, UINT) { Default(); }
  virtual void OnMouseMove(UINT, CPoint) { Default(); }
  virtual void OnLButtonDown(UINT, CPoint) { Default(); }
  virtual void OnLButtonUp(UINT, CPoint) { Default(); }
  virtual void OnLButtonDblClk(UINT, CPoint) { Default(); }
  virtual void OnRButtonDown(UINT, CPoint) { Default(); }
  virtual void OnRButtonUp(UINT, CPoint) { Default(); }
  virtual void OnRButtonDblClk(UINT, CPoint) { Default(); }
  virtual void OnMButtonDown(UINT, CPoint) { Default(); }
  virtual void OnMButtonUp(UINT, CPoint) { Default(); }
  virtual BOOL OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
  virtual void OnMouseLeave() { Default(); }
  virtual void OnCaptureChanged(CWnd*) { Default(); }
  virtual BOOL OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
  virtual void OnKeyDown(UINT, UINT, UINT) { Default(); }
  virtual void OnKeyUp(UINT, UINT, UINT) { Default(); }
  virtual void OnChar(UINT, UINT, UINT) { Default(); }
  virtual void OnSysKeyDown(UINT, UINT, UINT) { Default(); }
  virtual void OnSysKeyUp(UINT, UINT, UINT) { Default(); }
  virtual UINT OnGetDlgCode() { return UINT(Default()); }
  virtual void OnSetFocus(CWnd*) { Default(); }
  virtual void OnKillFocus(CWnd*) { Default(); }
  virtual HBRUSH OnCtlColor(CDCHandle* pDC, CWnd* pWnd, UINT nCtlColor);
  virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
  virtual void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    ReflectScroll(WM_HSCROLL, nSBCode, nPos, pScrollBar);
  }
  virtual void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    ReflectScroll(WM_VSCROLL, nSBCode, nPos, pScrollBar);
  }
  virtual BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) { return BOOL(Default()); }
  virtual void OnSysCommand(UINT, LPARAM) { Default(); }
  virtual void OnSettingChange(UINT, LPCSTR) { Default(); }
  virtual void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  virtual void OnActivateApp(BOOL, DWORD) { Default(); }
  virtual void OnWindowPosChanging(WINDOWPOS*) { Default(); }
  virtual void OnWindowPosChanged(WINDOWPOS*) { Default(); }
  virtual void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
  // non-client area
  virtual LRESULT OnNcHitTest(CPoint) { return Default(); }
  virtual void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
  virtual BOOL OnNcActivate(BOOL) { return BOOL(Default()); }
  virtual void OnNcMouseMove(UINT, CPoint) { Default(); }
  virtual void OnNcLButtonDown(UINT, CPoint) { Default(); }
  virtual void OnNcLButtonUp(UINT, CPoint) { Default(); }
  virtual void OnNcLButtonDblClk(UINT, CPoint) { Default(); }
  virtual void OnNcRButtonDown(UINT, CPoint) { Default(); }
  virtual void OnNcRButtonUp(UINT, CPoint) { Default(); }

  // Gives a message to hWndChild's own object as a reflected notification.
  BOOL ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A scroll bar control's own object first, else the default processing.
  void ReflectScroll(UINT message, UINT nSBCode, UINT nPos, CWnd* pScrollBar);

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class CAfxCreateHook;
  explicit CWnd(HWND hWndSentinel) : m_hWnd(hWndSentinel) {}
  // Ties hWnd to this object (the window property).
  void Bind(HWND hWnd);
  void Unbind();
  // Puts AfxWndProc in front of the window's procedure (unless it is the
  // class's own procedure already).
  void HookWindowProc();

  // Keeps the tooltip's one tool on what is under the mouse.
  void FilterToolTipMessage(const MSG* pMsg);
  void DestroyToolTip();

  WNDPROC m_pfnSuper = nullptr;
  bool m_bProcReplaced = false;
  struct ToolTipState {
    BOOL bEnabled = FALSE;
    HWND hWnd = nullptr;
    INT_PTR nLastHit = -1;
    // The tool added for that hit, as the tooltip knows it.
    HWND hToolWnd = nullptr;
    UINT_PTR nToolId = 0;
  } m_toolTip;
  COleControlSite* m_pCtrlSite = nullptr;
  // Closes and forgets the control once its window is gone (or never came).
  void ReleaseControlSite();
};

// Ties the next window created on this thread to pWnd for the scope, so that
// pWnd sees its first message; for creation APIs other than CreateEx
// (dialogs). Scopes nest.
class CAfxCreateHook {
 public:
  explicit CAfxCreateHook(CWnd* pWnd);
  ~CAfxCreateHook();
  CAfxCreateHook(const CAfxCreateHook&) = delete;
  CAfxCreateHook& operator=(const CAfxCreateHook&) = delete;

 private:
  static LRESULT CALLBACK Filter(int nCode, WPARAM wParam, LPARAM lParam);
};

// The window class of the given look, registered once under a name made from
// its values; the name stays valid for the life of the process.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                           HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
// Registers a class unless one of that name exists for its instance; TRUE
// when the class exists afterwards. Its procedure may be AfxWndProc or any
// other: windows created through CWnd are subclassed at creation.
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass);

// The message loop's one step: waits for a message, offers it to
// AfxPreTranslateMessage, translates and dispatches it. FALSE on WM_QUIT (msg
// holds it; a nested loop should post it again for the outer one).
BOOL AfxPumpMessage(MSG& msg);
// The application's PreTranslateMessage, or without an application object
// the walk from the message's window to its top.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Deletes this thread's temporary CWnd wrappers.
void AfxDeleteTempWnds();
// The text of any window, without a CWnd for it.
void AfxGetWindowText(HWND hWnd, CString& rString);
