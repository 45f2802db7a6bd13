/*
 * Ties CWnd objects to Win32 windows and routes window messages to them. CreateEx uses a thread
 * hook to bind the object while its window is being created; SubclassWindow does the same for an
 * existing window. AfxWndProc then looks the object up in a map shared by the threads and calls
 * WindowProc, which tries the message maps and falls back on the window's former procedure.
 * WM_NCDESTROY undoes the tie. The current message, the pending creation and the temporary objects
 * are kept per thread. Helpers for styles, text, centring, tooltips, window classes and the
 * message loop complete it.
 */
#include "afx/wnd.h"

#include "afx/app.h"
#include "afx/module.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Each thread has its own copy, so access needs no lock.
struct ThreadState {
  // The message being handled, for Default().
  const MSG* pCurrentMsg = nullptr;
  // The object whose window CreateEx is creating, until the hook ties them.
  CWnd* pWndInit = nullptr;
  HHOOK hCreateHook = nullptr;
  // Creations nest when a WM_CREATE handler creates children; the hook belongs to the outermost
  // scope.
  int nCreateDepth = 0;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temps;
};

ThreadState& State() {
  thread_local ThreadState state;
  return state;
}

// The objects of this copy of the layer by their windows. Each module that
// links the layer has its own map, so a window of another copy (or process)
// never yields a foreign pointer. Every message looks its object up here: a
// window property would cost a call to the window server (under Wine a round
// trip to the wineserver) for each one.
class CWndMap {
 public:
  // The lock covers the lookup, not the use of the returned pointer, so the caller must know that
  // the object stays alive.
  CWnd* Find(HWND hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_map.find(hWnd);
    return it == m_map.end() ? nullptr : it->second;
  }
  void Set(HWND hWnd, CWnd* pWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_map[hWnd] = pWnd;
  }
  // Forgets the window when it is still this object's.
  void Remove(HWND hWnd, const CWnd* pWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_map.find(hWnd);
    if (it != m_map.end() && it->second == pWnd) m_map.erase(it);
  }

 private:
  std::mutex m_lock;  // windows of several threads, and their objects, live in one map
  std::unordered_map<HWND, CWnd*> m_map;
};

CWndMap& WndMap() {
  static CWndMap* s_map = new CWndMap;  // never destroyed: windows may outlive static objects
  return *s_map;
}

WNDPROC GetWndProc(HWND hWnd) {
  return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

}  // namespace

CAfxCreateHook::CAfxCreateHook(CWnd* pWnd) {
  ThreadState& t = State();
  // With a child created inside WM_CREATE the depth goes 0, 1, 2 and back; only the steps away
  // from 0 and back to 0 touch the hook.
  if (t.nCreateDepth++ == 0)
    t.hCreateHook = ::SetWindowsHookExA(WH_CBT, &Filter, nullptr, ::GetCurrentThreadId());
  t.pWndInit = pWnd;
}

CAfxCreateHook::~CAfxCreateHook() {
  ThreadState& t = State();
  // If creation failed before the hook ran, the pointer is still set; left there, it would tie the
  // object to the next window created under a hook.
  t.pWndInit = nullptr;
  if (--t.nCreateDepth == 0 && t.hCreateHook) {
    ::UnhookWindowsHookEx(t.hCreateHook);
    t.hCreateHook = nullptr;
  }
}

LRESULT CALLBACK CAfxCreateHook::Filter(int nCode, WPARAM wParam, LPARAM lParam) {
  ThreadState& t = State();
  if (nCode == HCBT_CREATEWND && t.pWndInit) {
    // The first window created in the scope is the object's; it is tied
    // before the window gets any message.
    CWnd* pWnd = std::exchange(t.pWndInit, nullptr);
    // Bind comes first because HookWindowProc works on m_hWnd.
    pWnd->Bind(reinterpret_cast<HWND>(wParam));
    pWnd->HookWindowProc();
  }
  // The result goes back to the system, where a non-zero value would cancel the creation.
  return ::CallNextHookEx(t.hCreateHook, nCode, wParam, lParam);
}

// --- CCmdTarget ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

BOOL CCmdTarget::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// Only whether a handler was found is reported; the handler's result is dropped.
BOOL CCmdTarget::OnCmdMsg(WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  return OnWndMsg(WM_COMMAND, wParam, lParam, &lResult);
}

// --- CWnd: objects and windows ------------------------------------------------------

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// HWND_BOTTOM and its like are placement values, not windows. FromHandlePermanent answers null for
// them, so the destructor destroys nothing.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd() {
  // Only the object in the map destroys the window; a temporary one is not in it. The derived
  // parts are already gone here, so messages sent during DestroyWindow reach CWnd's own virtuals.
  // A class that needs its overrides to run must destroy the window earlier.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    ::DestroyWindow(m_hWnd);
    // A window of another thread cannot be destroyed from here: let it go.
    if (m_hWnd) Detach();
  }
  ReleaseControlSite();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  // A window gone by a road that never told its object has no object either.
  if (!hWnd || !::IsWindow(hWnd)) return nullptr;
  return WndMap().Find(hWnd);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
  // A repeated call on this thread gives the same temporary object until AfxDeleteTempWnds runs,
  // so callers must not keep the pointer beyond that.
  std::unique_ptr<CWnd>& temp = State().temps[hWnd];
  if (!temp) {
    temp.reset(new CWnd);
    // The handle is set without Bind: the object stays out of the map and receives no messages.
    temp->m_hWnd = hWnd;
  }
  return temp.get();
}

void AfxDeleteTempWnds() {
  auto& temps = State().temps;
  // With a null handle the destructors leave the windows alone.
  for (auto& entry : temps) entry.second->m_hWnd = nullptr;
  // The table's buckets go too: a burst of other windows leaves nothing behind.
  decltype(State().temps)().swap(temps);
}

void CWnd::Bind(HWND hWnd) {
  m_hWnd = hWnd;
  WndMap().Set(hWnd, this);
}

// Clears the object's side only. The window's procedure is untouched, so Detach has to restore it
// before m_pfnSuper is lost here.
void CWnd::Unbind() {
  // A child's tooltip is owned by its top-level window, so it would outlive the child.
  DestroyToolTip();
  if (m_hWnd) WndMap().Remove(m_hWnd, this);
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  m_bProcReplaced = false;
}

void CWnd::HookWindowProc() {
  PreSubclassWindow();
  // Windows of a class from AfxRegisterWndClass already run AfxWndProc. Saving that as m_pfnSuper
  // would make DefWindowProc call back into AfxWndProc without end, so the system's default
  // procedure takes its place.
  if (GetWndProc(m_hWnd) == &AfxWndProc) {
    m_pfnSuper = &::DefWindowProcA;
    m_bProcReplaced = false;
  } else {
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    m_bProcReplaced = true;
  }
}

BOOL CWnd::Attach(HWND hWnd) {
  // An object holds one window and a window has one permanent object; a second tie on either side
  // is refused.
  if (m_hWnd || !hWnd || FromHandlePermanent(hWnd)) return FALSE;
  Bind(hWnd);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (!hWnd) return nullptr;
  // Put the old procedure back only while ours is still the first one, so a
  // later subclasser's chain stays whole.
  if (m_bProcReplaced && GetWndProc(hWnd) == &AfxWndProc)
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  Unbind();
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  HookWindowProc();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWnd = pParent ? ::GetDlgItem(pParent->m_hWnd, int(nID)) : nullptr;
  return hWnd && SubclassWindow(hWnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  // A null class name gets a default class with an arrow cursor and double clicks. Overrides may
  // change cs, and a FALSE result makes CreateEx give up before any window exists.
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  return TRUE;
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD dwExStyle = GetExStyle();
  // With adjustBorder the client edge is left out of the growth, so the result is smaller for
  // windows with that style.
  if (nAdjustType == adjustBorder) dwExStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                  pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // The rectangle's edges become a position and a size: {10, 20, 110, 70} gives x 10, y 20, width
  // 100 and height 50.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCTA cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) return FALSE;
  HWND hWnd;
  {
    // The inner scope removes the hook as soon as the creation call returns.
    CAfxCreateHook hook(this);
    // The hook sets m_hWnd during this call, so handlers of WM_CREATE can already use it. A failed
    // creation can run PostNcDestroy, which may delete the object; afterwards only the local
    // handle is read.
    hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                             cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  }
  // A window whose WM_CREATE failed is gone again and has already let go.
  return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

void CWnd::OnNcDestroy() {
  // The order matters: Default needs the handle and m_pfnSuper that Unbind clears, and
  // PostNcDestroy comes last because the object may delete itself there.
  Default();
  if (CWinApp* pApp = AfxGetApp()) {
    // The end of the main window posts WM_QUIT, on which AfxPumpMessage returns FALSE.
    if (pApp->m_pMainWnd == this) {
      pApp->m_pMainWnd = nullptr;
      ::PostQuitMessage(0);
    }
  }
  Unbind();
  ReleaseControlSite();
  PostNcDestroy();
}

// --- CWnd: dispatch -----------------------------------------------------------------

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = WndMap().Find(hWnd);
  // A window can run this procedure without an object, for instance after Detach from a window
  // whose class uses it.
  if (!pWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  ThreadState& t = State();
  MSG msg{hWnd, message, wParam, lParam, 0, {0, 0}};
  // Handlers can send further messages on the same thread, so the outer message is saved and put
  // back; otherwise Default in the outer handler would find the wrong one or none.
  const MSG* pPrevious = std::exchange(t.pCurrentMsg, &msg);
  LRESULT lResult = pWnd->WindowProc(message, wParam, lParam);
  t.pCurrentMsg = pPrevious;
  // A handler that overrode OnNcDestroy without the base left the object
  // tied to a window that no longer exists. (The object is not touched
  // otherwise: it may have deleted itself.)
  if (message == WM_NCDESTROY && WndMap().Find(hWnd) == pWnd) pWnd->Unbind();
  return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  BOOL bHandled;
  // Commands and notifications take their own paths so that the child they come from is asked
  // before this window's message map.
  if (message == WM_COMMAND) {
    bHandled = OnCommand(wParam, lParam);
  } else if (message == WM_NOTIFY) {
    bHandled = OnNotify(wParam, lParam, &lResult);
  } else {
    bHandled = OnWndMsg(message, wParam, lParam, &lResult);
  }
  if (!bHandled) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProcA is required rather than a direct call, because the saved value may be a
  // special handle through which the system converts between ANSI and Unicode.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // The message's original parameters are passed on, so changes a handler made to its own
  // arguments have no effect here. Outside any message the result is 0.
  const MSG* pMsg = State().pCurrentMsg;
  return pMsg ? DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam) : 0;
}

const MSG* CWnd::GetCurrentMessage() { return State().pCurrentMsg; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  // lParam is the control's window and is zero for menus and accelerators, which go straight to
  // OnCmdMsg.
  if (lParam &&
      ReflectToChild(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, &lResult))
    return TRUE;
  return OnCmdMsg(wParam, lParam);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
  if (pHdr && ReflectToChild(pHdr->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  return OnWndMsg(WM_NOTIFY, wParam, lParam, pResult);
}

BOOL CWnd::ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult) {
  CWnd* pChild = FromHandlePermanent(hWndChild);
  // FALSE leaves the message to the parent: the child has no permanent object, did not handle it,
  // or is this very window, which must not get its own message back as a reflection.
  return pChild && pChild != this && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The offset keeps a reflected message apart from the same message sent by the child's own
  // children.
  return OnWndMsg(AFX_WM_REFLECT_BASE + message, wParam, lParam, pResult);
}

HBRUSH CWnd::OnCtlColor(CDCHandle* pDC, CWnd* pWnd, UINT nCtlColor) {
  LRESULT lResult = 0;
  // The WM_CTLCOLOR messages are numbered in the order of the CTLCOLOR codes: CTLCOLOR_EDIT is 1,
  // and 0x0132 + 1 is WM_CTLCOLOREDIT.
  if (pWnd && ReflectToChild(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor,
                             reinterpret_cast<WPARAM>(pDC->m_hDC),
                             reinterpret_cast<LPARAM>(pWnd->m_hWnd), &lResult))
    return reinterpret_cast<HBRUSH>(lResult);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  LRESULT lResult = 0;
  // A menu item's hwndItem is a menu, not a window.
  if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU &&
      ReflectToChild(lpDrawItemStruct->hwndItem, WM_DRAWITEM, WPARAM(nIDCtl),
                     reinterpret_cast<LPARAM>(lpDrawItemStruct), &lResult))
    return;
  Default();
}

void CWnd::ReflectScroll(UINT message, UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
  LRESULT lResult = 0;
  // pScrollBar is null for the window's own scroll bars, which have no child to ask. MAKEWPARAM
  // keeps the low 16 bits of nPos, so 0x12345 arrives as 0x2345.
  if (pScrollBar && ReflectToChild(pScrollBar->m_hWnd, message, MAKEWPARAM(nSBCode, nPos),
                                   reinterpret_cast<LPARAM>(pScrollBar->m_hWnd), &lResult))
    return;
  Default();
}

// The end of every message map: the standard messages go to the virtual
// handlers; WM_COMMAND and WM_NOTIFY come here only through OnCmdMsg and
// OnNotify, and reflected messages only through OnChildNotify, and stop here.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  using ThisClass = CWnd;
  ON_WM_NCCREATE()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
  ON_WM_CLOSE()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_MOUSELEAVE()
  ON_WM_CAPTURECHANGED()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SYSKEYDOWN()
  ON_WM_SYSKEYUP()
  ON_WM_GETDLGCODE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_COPYDATA()
  ON_WM_SYSCOMMAND()
  ON_WM_SETTINGCHANGE()
  ON_WM_ACTIVATE()
  ON_WM_ACTIVATEAPP()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_GETMINMAXINFO()
  ON_WM_NCHITTEST()
  ON_WM_NCCALCSIZE()
  ON_WM_NCACTIVATE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCRBUTTONDOWN()
  ON_WM_NCRBUTTONUP()
  return CCmdTarget::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  // The tooltip only observes: the result stays FALSE and the message goes on to its window.
  if (m_toolTip.bEnabled && pMsg->hwnd == m_hWnd) FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg, BOOL* pbReachedStop) {
  if (pbReachedStop) *pbReachedStop = FALSE;
  // The walk goes from the target window upwards, so the innermost object decides first. GetParent
  // also yields a popup's owner, so it can pass from a dialog to the window that owns it.
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    // The stop window has had its turn before the walk ends. *pbReachedStop stays FALSE when a
    // window consumed the message or the stop window is not in the chain; a null hWndStop walks to
    // the top.
    if (hWnd == hWndStop) {
      if (pbReachedStop) *pbReachedStop = TRUE;
      break;
    }
  }
  return FALSE;
}

// --- CWnd: tooltips -----------------------------------------------------------------

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFOA*) const { return -1; }

void CWnd::FilterToolTipMessage(const MSG* pMsg) {
  const UINT m = pMsg->message;
  const bool bMouse =
      (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
  if (!bMouse) return;
  ToolTipState& tip = m_toolTip;
  // The control is created on the first mouse message, so windows that never get one cost nothing.
  if (!tip.hWnd) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    tip.hWnd = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd,
                                 nullptr, AfxGetInstanceHandle(), nullptr);
    if (!tip.hWnd) return;
  }
  // The message's pt is in screen coordinates for client and non-client messages alike, which
  // lParam is not.
  POINT pt = pMsg->pt;
  ScreenToClient(&pt);
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  const INT_PTR nHit = OnToolHitTest(CPoint(pt.x, pt.y), &ti);
  // The tool is replaced only when the hit changes. For hits 1, 1, 2 the first adds a tool, the
  // second only relays, and the third deletes tool 1 before adding tool 2; -1 means no tool.
  if (nHit != tip.nLastHit) {
    if (tip.nLastHit != -1) {
      TOOLINFOA old{};
      old.cbSize = sizeof old;
      old.hwnd = tip.hToolWnd;
      old.uId = tip.nToolId;
      ::SendMessageA(tip.hWnd, TTM_DELTOOLA, 0, LPARAM(&old));
    }
    tip.nLastHit = nHit;
    if (nHit != -1) {
      if (!ti.hwnd) ti.hwnd = m_hWnd;
      // Without a text the control asks the tool's window for one by a notification when it is
      // about to show.
      if (!ti.lpszText) ti.lpszText = LPSTR_TEXTCALLBACKA;
      ti.uFlags |= TTF_TRANSPARENT;
      ::SendMessageA(tip.hWnd, TTM_ADDTOOLA, 0, LPARAM(&ti));
      // This pair is kept because the control needs it to find the tool when it is deleted.
      tip.hToolWnd = ti.hwnd;
      tip.nToolId = ti.uId;
    }
  }
  if (nHit == -1) return;
  // The tooltip watches client mouse moves of its tool's window.
  MSG relay = *pMsg;
  relay.message = WM_MOUSEMOVE;
  relay.lParam = MAKELPARAM(pt.x, pt.y);
  ::SendMessageA(tip.hWnd, TTM_RELAYEVENT, 0, LPARAM(&relay));
}

void CWnd::DestroyToolTip() {
  // A top-level window's tooltip is gone already: the system destroys owned
  // windows before their owner.
  if (m_toolTip.hWnd && ::IsWindow(m_toolTip.hWnd)) ::DestroyWindow(m_toolTip.hWnd);
  m_toolTip.hWnd = nullptr;
  // A tooltip created later knows no tools, so the next hit must count as a change.
  m_toolTip.nLastHit = -1;
}

// --- CWnd: operations ---------------------------------------------------------------

namespace {
BOOL ModifyWindowLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD dwOld = DWORD(::GetWindowLongPtrA(hWnd, nIndex));
  // Removal comes before addition, so a bit in both masks ends up set. Style 5 with remove 1 and
  // add 2 gives 4 | 2 = 6.
  DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
  if (dwOld == dwNew) return FALSE;
  ::SetWindowLongPtrA(hWnd, nIndex, LONG_PTR(dwNew));
  // Some style changes show only after SetWindowPos, for instance with SWP_FRAMECHANGED in nFlags;
  // zero skips the call.
  if (nFlags)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void AfxGetWindowText(HWND hWnd, CString& rString) {
  int n = ::GetWindowTextLengthA(hWnd);
  char* p = rString.GetBuffer(n);
  // n + 1 counts the terminating zero. The length asked for beforehand may be larger than the
  // text, so the string is cut to what was really copied.
  int got = ::GetWindowTextA(hWnd, p, n + 1);
  rString.ReleaseBuffer(got > 0 ? got : 0);
}

void CWnd::GetWindowText(CString& rString) const { AfxGetWindowText(m_hWnd, rString); }

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing item gives length 0 and not the caller's old text.
  rString.Empty();
  if (HWND hItem = ::GetDlgItem(m_hWnd, nID)) AfxGetWindowText(hItem, rString);
  return rString.GetLength();
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
  CRect rcArea, rcCenter;
  // A child is placed in its parent's client coordinates; any other window is placed in screen
  // coordinates within a monitor's work area.
  if (GetStyle() & WS_CHILD) {
    HWND hParent = ::GetParent(m_hWnd);
    ::GetClientRect(hParent, &rcArea);
    rcCenter = rcArea;
    if (hCenter) {
      ::GetWindowRect(hCenter, &rcCenter);
      ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    }
  } else {
    if (!hCenter) hCenter = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden or minimised owner has no useful position, so the window is centred on its own
    // monitor's work area instead.
    if (hCenter && (!::IsWindowVisible(hCenter) || ::IsIconic(hCenter))) hCenter = nullptr;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR hMonitor = ::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
    if (!::GetMonitorInfoA(hMonitor, &mi))
      ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
    rcArea = mi.rcWork;
    rcCenter = rcArea;
    if (hCenter) ::GetWindowRect(hCenter, &rcCenter);
  }
  CRect rc;
  ::GetWindowRect(m_hWnd, &rc);
  int x = (rcCenter.left + rcCenter.right) / 2 - rc.Width() / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - rc.Height() / 2;
  // The right and bottom limits come first, so that left and top win when the window is too large.
  // In an area from 0 to 800, a width of 1000 gives x = 400 - 500 = -100, then -200, then 0.
  if (x + rc.Width() > rcArea.right) x = rcArea.right - rc.Width();
  if (x < rcArea.left) x = rcArea.left;
  if (y + rc.Height() > rcArea.bottom) y = rcArea.bottom - rc.Height();
  if (y < rcArea.top) y = rcArea.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- window classes and the message loop ---------------------------------------------

namespace {
std::mutex g_classLock;
// A deque does not move its elements when it grows at the end, so c_str pointers already returned
// stay valid; a vector would move short strings.
std::deque<std::string> g_classNames;  // stable storage for the names handed out
}  // namespace

BOOL AfxRegisterClass(WNDCLASSA* lpWndClass) {
  WNDCLASSA existing;
  if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  // The class may have been registered by another thread since the check above, so that error
  // counts as success.
  return ::RegisterClassA(lpWndClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  HINSTANCE hInst = AfxGetInstanceHandle();
  char name[96];
  // The name holds every parameter, so equal parameters lead to the same class and different ones
  // never share it.
  std::snprintf(name, sizeof name, "ZAfx:%p:%x:%p:%p:%p", static_cast<void*>(hInst), nClassStyle,
                static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                static_cast<void*>(hIcon));
  // Held over both search and registration, so two threads asking for the same class record its
  // name once.
  std::lock_guard<std::mutex> lock(g_classLock);
  for (const std::string& s : g_classNames) {
    if (s == name) return s.c_str();
  }
  WNDCLASSA wc{};
  wc.style = nClassStyle;
  wc.lpfnWndProc = &AfxWndProc;
  wc.hInstance = hInst;
  wc.hIcon = hIcon;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = name;
  // A failed registration is not recorded, so a later call tries again.
  if (!AfxRegisterClass(&wc)) return nullptr;
  g_classNames.emplace_back(name);
  return g_classNames.back().c_str();
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
  // With an application object its override decides alone; the plain walk up the windows serves
  // modules without one.
  if (CWinApp* pApp = AfxGetApp()) return pApp->PreTranslateMessage(pMsg);
  return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage(MSG& msg) {
  BOOL r = ::GetMessageA(&msg, nullptr, 0, 0);
  // 0 means WM_QUIT and -1 an error; both end the caller's loop.
  if (r == 0 || r == -1) return FALSE;
  // A consumed message is neither translated nor dispatched, so no WM_CHAR follows from a key used
  // as a shortcut.
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}
