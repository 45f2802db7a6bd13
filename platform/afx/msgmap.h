// Message maps. The MFC macro names stay, but a map is an ordinary member
// function the compiler checks: BEGIN_MESSAGE_MAP opens
//   BOOL theClass::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
// each entry is one `if` that calls its handler through a member pointer of
// the exact handler type (a wrong signature does not compile), and
// END_MESSAGE_MAP ends in baseClass::OnWndMsg. The chain ends in CWnd, which
// hands the standard messages to the virtual handlers (OnPaint, OnTimer ...);
// what nobody handles goes to DefWindowProc (the class's or the subclassed
// window's old procedure).
//
//   class CMyWnd : public CWnd {
//     ...
//     void OnPaint() override;
//     LRESULT OnPing(WPARAM wParam, LPARAM lParam);
//     void OnHelp();
//     DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_WM_PAINT()
//     ON_MESSAGE(WM_USER + 7, OnPing)
//     ON_COMMAND(ID_HELP, OnHelp)
//   END_MESSAGE_MAP()
//
// Commands (WM_COMMAND) and notifications (WM_NOTIFY) reach the map through the
// virtual OnCommand / OnNotify, so overriding those sees them first, as in MFC.
// A control's notification first goes back to the control's own object
// (reflection): ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT, ON_WM_CTLCOLOR_REFLECT.
#pragma once

#include <windows.h>

// Reflected messages: the parent passes a child's notification to the child's
// own map as this base plus the message. Never posted, only dispatched.
constexpr UINT AFX_WM_REFLECT_BASE = 0xBC00;

// A member pointer of a class with a given signature: the handler types.
template <class T, class Sig>
struct AfxMemberFn;
template <class T, class R, class... A>
struct AfxMemberFn<T, R(A...)> {
  using type = R (T::*)(A...);
};
template <class T, class Sig>
using AfxMemberFnT = typename AfxMemberFn<T, Sig>::type;

// The notification code of a WM_COMMAND: 0 for menus and accelerators (which
// have no control window), as a button click has.
inline UINT AfxCommandCode(WPARAM wParam, LPARAM lParam) { return lParam ? HIWORD(wParam) : 0u; }

#define DECLARE_MESSAGE_MAP() \
 protected:                   \
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  BOOL theClass::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { \
    using ThisClass [[maybe_unused]] = theClass;                                          \
    using TheBaseClass = baseClass;

#define END_MESSAGE_MAP()                                          \
  return TheBaseClass::OnWndMsg(message, wParam, lParam, pResult); \
  }

// One entry: when cond holds, pfn_ is the handler as a member pointer of type
// sig and `call` produces *pResult.
#define AFX_MSG_ENTRY(cond, sig, memberFxn, call)              \
  if (cond) {                                                  \
    AfxMemberFnT<ThisClass, sig> pfn_ = &ThisClass::memberFxn; \
    call;                                                      \
    return TRUE;                                               \
  }
#define AFX_MSG_VOID(msg, sig, memberFxn, args) \
  AFX_MSG_ENTRY(message == (msg), sig, memberFxn, ((this->*pfn_) args, *pResult = 0))
#define AFX_MSG_RESULT(msg, sig, memberFxn, args) \
  AFX_MSG_ENTRY(message == (msg), sig, memberFxn, (*pResult = LRESULT((this->*pfn_) args)))

#define AFX_POINT_OF(lp) CPoint(short(LOWORD(lp)), short(HIWORD(lp)))
#define AFX_HWND_OF(v) reinterpret_cast<HWND>(v)

// --- user-defined, registered and command messages --------------------------------

// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(msg, memberFxn) \
  AFX_MSG_RESULT(msg, LRESULT(WPARAM, LPARAM), memberFxn, (wParam, lParam))
// nMessageVariable holds a RegisterWindowMessage value; 0 (not yet registered)
// matches nothing.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                    \
  AFX_MSG_ENTRY((nMessageVariable) != 0 && message == UINT(nMessageVariable), \
                LRESULT(WPARAM, LPARAM), memberFxn, (*pResult = (this->*pfn_)(wParam, lParam)))
// void memberFxn(): a menu item, an accelerator or a button click with this id.
#define ON_COMMAND(id, memberFxn)                                                                 \
  AFX_MSG_ENTRY(                                                                                  \
      message == WM_COMMAND && AfxCommandCode(wParam, lParam) == 0 && LOWORD(wParam) == UINT(id), \
      void(), memberFxn, ((this->*pfn_)(), *pResult = 0))
// void memberFxn(UINT nID) for the ids idFirst..idLast.
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                   \
  AFX_MSG_ENTRY(message == WM_COMMAND && AfxCommandCode(wParam, lParam) == 0 &&        \
                    LOWORD(wParam) >= UINT(idFirst) && LOWORD(wParam) <= UINT(idLast), \
                void(UINT), memberFxn, ((this->*pfn_)(LOWORD(wParam)), *pResult = 0))
// void memberFxn(): a control's notification code from the control with this id.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                  \
  AFX_MSG_ENTRY(message == WM_COMMAND && AfxCommandCode(wParam, lParam) == UINT(wNotifyCode) && \
                    LOWORD(wParam) == UINT(id),                                                 \
                void(), memberFxn, ((this->*pfn_)(), *pResult = 0))
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

#define AFX_NMHDR_OF(lp) reinterpret_cast<NMHDR*>(lp)
// void memberFxn(NMHDR*, LRESULT*): WM_NOTIFY with this code from control id.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                              \
  AFX_MSG_ENTRY(message == WM_NOTIFY && AFX_NMHDR_OF(lParam)->code == UINT(wNotifyCode) && \
                    AFX_NMHDR_OF(lParam)->idFrom == UINT_PTR(id),                          \
                void(NMHDR*, LRESULT*), memberFxn,                                         \
                (*pResult = 0, (this->*pfn_)(AFX_NMHDR_OF(lParam), pResult)))
// BOOL memberFxn(UINT id, NMHDR*, LRESULT*) for ids idFirst..idLast; FALSE lets
// the rest of the map (and the base classes) see the notification.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, idFirst, idLast, memberFxn)                       \
  if (message == WM_NOTIFY && AFX_NMHDR_OF(lParam)->code == UINT(wNotifyCode) &&          \
      AFX_NMHDR_OF(lParam)->idFrom >= UINT_PTR(idFirst) &&                                \
      AFX_NMHDR_OF(lParam)->idFrom <= UINT_PTR(idLast)) {                                 \
    AfxMemberFnT<ThisClass, BOOL(UINT, NMHDR*, LRESULT*)> pfn_ = &ThisClass::memberFxn;   \
    *pResult = 0;                                                                         \
    if ((this->*pfn_)(UINT(AFX_NMHDR_OF(lParam)->idFrom), AFX_NMHDR_OF(lParam), pResult)) \
      return TRUE;                                                                        \
  }

// --- events of hosted ActiveX controls ---------------------------------------------

// A hosted control's event, given to its parent window's map by the control's
// site (never posted, only dispatched): wParam the control's id, lParam the
// event (AFX_EVENT, afx/olecontrol.h).
constexpr UINT AFX_WM_CONTROL_EVENT = 0xBBF0;
// TRUE when lParam's event has this dispatch id and arguments of exactly the
// kinds the VTS_* list names, in order.
BOOL AfxIsControlEvent(LPARAM lParam, LONG dispid, const char* pszParamKinds);
// void memberFxn(): event dispid of the hosted control with this id, when its
// arguments are of the kinds vtsParams lists. The handler takes none of them,
// so an out-argument (a cancel flag) keeps the value the control gave it.
#define ON_EVENT(theClass, id, dispid, memberFxn, vtsParams)               \
  AFX_MSG_ENTRY(message == AFX_WM_CONTROL_EVENT && wParam == WPARAM(id) && \
                    AfxIsControlEvent(lParam, LONG(dispid), vtsParams),    \
                void(), memberFxn, ((this->*pfn_)(), *pResult = 0))

// --- reflected notifications, handled in the control's own class -------------------

// void memberFxn(): the control's own WM_COMMAND notification.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                \
  AFX_MSG_ENTRY(                                                                                  \
      message == AFX_WM_REFLECT_BASE + WM_COMMAND && HIWORD(wParam) == UINT(wNotifyCode), void(), \
      memberFxn, ((this->*pfn_)(), *pResult = 0))
// void memberFxn(NMHDR*, LRESULT*): the control's own WM_NOTIFY.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                    \
  AFX_MSG_ENTRY(message == AFX_WM_REFLECT_BASE + WM_NOTIFY &&        \
                    AFX_NMHDR_OF(lParam)->code == UINT(wNotifyCode), \
                void(NMHDR*, LRESULT*), memberFxn,                   \
                (*pResult = 0, (this->*pfn_)(AFX_NMHDR_OF(lParam), pResult)))
// HBRUSH CtlColor(CDCHandle* pDC, UINT nCtlColor): the control's own colours;
// a null brush leaves them to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                             \
  if (message >= AFX_WM_REFLECT_BASE + WM_CTLCOLORMSGBOX &&                                  \
      message <= AFX_WM_REFLECT_BASE + WM_CTLCOLORSTATIC) {                                  \
    AfxMemberFnT<ThisClass, HBRUSH(CDCHandle*, UINT)> pfn_ = &ThisClass::CtlColor;           \
    CDCHandle dc_(reinterpret_cast<HDC>(wParam));                                            \
    HBRUSH hBrush_ = (this->*pfn_)(&dc_, message - AFX_WM_REFLECT_BASE - WM_CTLCOLORMSGBOX); \
    if (hBrush_) {                                                                           \
      *pResult = reinterpret_cast<LRESULT>(hBrush_);                                         \
      return TRUE;                                                                           \
    }                                                                                        \
  }

// --- standard messages: the virtual handlers of CWnd ---------------------------------
// Listing one in a map documents that the class handles it and runs it before
// the base classes' entries; CWnd dispatches every one of them anyway.

#define ON_WM_CREATE()                                     \
  AFX_MSG_RESULT(WM_CREATE, int(LPCREATESTRUCT), OnCreate, \
                 (reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_NCCREATE()                                        \
  AFX_MSG_RESULT(WM_NCCREATE, BOOL(LPCREATESTRUCT), OnNcCreate, \
                 (reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() AFX_MSG_VOID(WM_DESTROY, void(), OnDestroy, ())
#define ON_WM_NCDESTROY() AFX_MSG_VOID(WM_NCDESTROY, void(), OnNcDestroy, ())
#define ON_WM_CLOSE() AFX_MSG_VOID(WM_CLOSE, void(), OnClose, ())
#define ON_WM_PAINT() AFX_MSG_VOID(WM_PAINT, void(), OnPaint, ())
#define ON_WM_NCPAINT() AFX_MSG_VOID(WM_NCPAINT, void(), OnNcPaint, ())
#define ON_WM_ERASEBKGND()                                                     \
  if (message == WM_ERASEBKGND) {                                              \
    AfxMemberFnT<ThisClass, BOOL(CDCHandle*)> pfn_ = &ThisClass::OnEraseBkgnd; \
    CDCHandle dc_(reinterpret_cast<HDC>(wParam));                              \
    *pResult = (this->*pfn_)(&dc_);                                            \
    return TRUE;                                                               \
  }
#define ON_WM_SIZE()                                  \
  AFX_MSG_VOID(WM_SIZE, void(UINT, int, int), OnSize, \
               (UINT(wParam), short(LOWORD(lParam)), short(HIWORD(lParam))))
#define ON_WM_MOVE() \
  AFX_MSG_VOID(WM_MOVE, void(int, int), OnMove, (short(LOWORD(lParam)), short(HIWORD(lParam))))
#define ON_WM_TIMER() AFX_MSG_VOID(WM_TIMER, void(UINT_PTR), OnTimer, (UINT_PTR(wParam)))
#define ON_WM_SHOWWINDOW() \
  AFX_MSG_VOID(WM_SHOWWINDOW, void(BOOL, UINT), OnShowWindow, (BOOL(wParam), UINT(lParam)))

#define AFX_MOUSE_ENTRY(msg, memberFxn) \
  AFX_MSG_VOID(msg, void(UINT, CPoint), memberFxn, (UINT(wParam), AFX_POINT_OF(lParam)))
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// The wheel's point is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                               \
  AFX_MSG_RESULT(WM_MOUSEWHEEL, BOOL(UINT, short, CPoint), OnMouseWheel, \
                 (UINT(LOWORD(wParam)), short(HIWORD(wParam)), AFX_POINT_OF(lParam)))
#define ON_WM_MOUSELEAVE() AFX_MSG_VOID(WM_MOUSELEAVE, void(), OnMouseLeave, ())
#define ON_WM_CAPTURECHANGED()                                   \
  AFX_MSG_VOID(WM_CAPTURECHANGED, void(CWnd*), OnCaptureChanged, \
               (CWnd::FromHandle(AFX_HWND_OF(lParam))))
#define ON_WM_SETCURSOR()                                 \
  AFX_MSG_RESULT(                                         \
      WM_SETCURSOR, BOOL(CWnd*, UINT, UINT), OnSetCursor, \
      (CWnd::FromHandle(AFX_HWND_OF(wParam)), UINT(short(LOWORD(lParam))), UINT(HIWORD(lParam))))

#define AFX_KEY_ENTRY(msg, memberFxn)                  \
  AFX_MSG_VOID(msg, void(UINT, UINT, UINT), memberFxn, \
               (UINT(wParam), UINT(LOWORD(lParam)), UINT(HIWORD(lParam))))
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_GETDLGCODE() AFX_MSG_RESULT(WM_GETDLGCODE, UINT(), OnGetDlgCode, ())
#define ON_WM_SETFOCUS() \
  AFX_MSG_VOID(WM_SETFOCUS, void(CWnd*), OnSetFocus, (CWnd::FromHandle(AFX_HWND_OF(wParam))))
#define ON_WM_KILLFOCUS() \
  AFX_MSG_VOID(WM_KILLFOCUS, void(CWnd*), OnKillFocus, (CWnd::FromHandle(AFX_HWND_OF(wParam))))

// HBRUSH OnCtlColor(CDCHandle* pDC, CWnd* pWnd, UINT nCtlColor) for every
// WM_CTLCOLORxxx; nCtlColor is CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR()                                                                          \
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {                             \
    AfxMemberFnT<ThisClass, HBRUSH(CDCHandle*, CWnd*, UINT)> pfn_ = &ThisClass::OnCtlColor;       \
    CDCHandle dc_(reinterpret_cast<HDC>(wParam));                                                 \
    *pResult = reinterpret_cast<LRESULT>(                                                         \
        (this->*pfn_)(&dc_, CWnd::FromHandle(AFX_HWND_OF(lParam)), message - WM_CTLCOLORMSGBOX)); \
    return TRUE;                                                                                  \
  }
#define ON_WM_DRAWITEM()                                             \
  AFX_MSG_VOID(WM_DRAWITEM, void(int, LPDRAWITEMSTRUCT), OnDrawItem, \
               (int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
#define ON_WM_MEASUREITEM()                                                   \
  AFX_MSG_VOID(WM_MEASUREITEM, void(int, LPMEASUREITEMSTRUCT), OnMeasureItem, \
               (int(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
#define AFX_SCROLL_ENTRY(msg, memberFxn)       \
  AFX_MSG_VOID(                                \
      msg, void(UINT, UINT, CWnd*), memberFxn, \
      (UINT(LOWORD(wParam)), UINT(HIWORD(wParam)), CWnd::FromHandle(AFX_HWND_OF(lParam))))
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
#define ON_WM_COPYDATA()                                     \
  AFX_MSG_RESULT(                                            \
      WM_COPYDATA, BOOL(CWnd*, COPYDATASTRUCT*), OnCopyData, \
      (CWnd::FromHandle(AFX_HWND_OF(wParam)), reinterpret_cast<COPYDATASTRUCT*>(lParam)))
#define ON_WM_SYSCOMMAND() \
  AFX_MSG_VOID(WM_SYSCOMMAND, void(UINT, LPARAM), OnSysCommand, (UINT(wParam), lParam))
#define ON_WM_SETTINGCHANGE()                                         \
  AFX_MSG_VOID(WM_SETTINGCHANGE, void(UINT, LPCSTR), OnSettingChange, \
               (UINT(wParam), reinterpret_cast<LPCSTR>(lParam)))
#define ON_WM_ACTIVATE()                                \
  AFX_MSG_VOID(                                         \
      WM_ACTIVATE, void(UINT, CWnd*, BOOL), OnActivate, \
      (UINT(LOWORD(wParam)), CWnd::FromHandle(AFX_HWND_OF(lParam)), BOOL(HIWORD(wParam))))
#define ON_WM_ACTIVATEAPP() \
  AFX_MSG_VOID(WM_ACTIVATEAPP, void(BOOL, DWORD), OnActivateApp, (BOOL(wParam), DWORD(lParam)))
#define ON_WM_WINDOWPOSCHANGING()                                           \
  AFX_MSG_VOID(WM_WINDOWPOSCHANGING, void(WINDOWPOS*), OnWindowPosChanging, \
               (reinterpret_cast<WINDOWPOS*>(lParam)))
#define ON_WM_WINDOWPOSCHANGED()                                          \
  AFX_MSG_VOID(WM_WINDOWPOSCHANGED, void(WINDOWPOS*), OnWindowPosChanged, \
               (reinterpret_cast<WINDOWPOS*>(lParam)))
#define ON_WM_GETMINMAXINFO()                                        \
  AFX_MSG_VOID(WM_GETMINMAXINFO, void(MINMAXINFO*), OnGetMinMaxInfo, \
               (reinterpret_cast<MINMAXINFO*>(lParam)))

// --- non-client area ---
#define ON_WM_NCHITTEST() \
  AFX_MSG_RESULT(WM_NCHITTEST, LRESULT(CPoint), OnNcHitTest, (AFX_POINT_OF(lParam)))
#define ON_WM_NCCALCSIZE()                                                  \
  AFX_MSG_VOID(WM_NCCALCSIZE, void(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize, \
               (BOOL(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)))
#define ON_WM_NCACTIVATE() AFX_MSG_RESULT(WM_NCACTIVATE, BOOL(BOOL), OnNcActivate, (BOOL(wParam)))
#define AFX_NCMOUSE_ENTRY(msg, memberFxn) \
  AFX_MSG_VOID(msg, void(UINT, CPoint), memberFxn, (UINT(wParam), AFX_POINT_OF(lParam)))
#define ON_WM_NCMOUSEMOVE() AFX_NCMOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_NCMOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_NCMOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)
