#include "afx/frame.h"

#include "afx/module.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, DWORD dwExStyle) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                       HBRUSH(COLOR_WINDOW + 1));
  // As MFC: a frame's client edge unless the derived frame takes it away.
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  if (!OnCreateClient(lpCreateStruct, pContext)) return -1;
  RecalcLayout();
  return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnDestroy() {
  if (m_hWndToolTip) {
    ::DestroyWindow(m_hWndToolTip);
    m_hWndToolTip = nullptr;
  }
  CWnd::OnDestroy();
}

namespace {

struct LayoutState {
  AFX_SIZEPARENTPARAMS params;
  HWND hWndPane;
};

BOOL CALLBACK SizeParentChild(HWND hWnd, LPARAM lParam) {
  auto* pState = reinterpret_cast<LayoutState*>(lParam);
  if (UINT(::GetDlgCtrlID(hWnd)) == AFX_IDW_PANE_FIRST) {
    pState->hWndPane = hWnd;
    return TRUE;
  }
  ::SendMessageA(hWnd, WM_SIZEPARENT, 0, LPARAM(&pState->params));
  return TRUE;
}

}  // namespace

void CFrameWnd::RecalcLayout(BOOL /*bNotify*/) {
  if (!m_hWnd) return;
  LayoutState state{};
  GetClientRect(&state.params.rect);
  state.params.bStretch = TRUE;
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    SizeParentChild(h, LPARAM(&state));
  if (state.hWndPane) {
    const RECT& r = state.params.rect;
    ::SetWindowPos(state.hWndPane, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---- tooltips ---------------------------------------------------------------------

void CFrameWnd::EnableToolTips(BOOL bEnable) { m_bToolTips = bEnable; }

INT_PTR CFrameWnd::OnToolHitTest(CPoint, TOOLINFOA*) const { return -1; }

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_bToolTips && pMsg->hwnd == m_hWnd) FilterToolTipMessage(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::FilterToolTipMessage(const MSG* pMsg) {
  const UINT m = pMsg->message;
  const bool bMouse =
      (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
  if (!bMouse) return;
  if (!m_hWndToolTip) {
    m_hWndToolTip =
        ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd,
                          nullptr, AfxGetInstanceHandle(), nullptr);
    if (!m_hWndToolTip) return;
  }
  POINT pt = pMsg->pt;
  ScreenToClient(&pt);
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  const INT_PTR nHit = OnToolHitTest(CPoint(pt.x, pt.y), &ti);
  if (nHit != m_nLastHit) {
    TOOLINFOA old{};
    old.cbSize = sizeof old;
    old.hwnd = m_hWnd;
    old.uId = UINT_PTR(m_nLastHit);
    if (m_nLastHit != -1) ::SendMessageA(m_hWndToolTip, TTM_DELTOOLA, 0, LPARAM(&old));
    m_nLastHit = nHit;
    if (nHit != -1) {
      if (!ti.hwnd) ti.hwnd = m_hWnd;
      if (!ti.lpszText) ti.lpszText = LPSTR_TEXTCALLBACKA;
      ti.uFlags |= TTF_TRANSPARENT;
      ::SendMessageA(m_hWndToolTip, TTM_ADDTOOLA, 0, LPARAM(&ti));
    }
  }
  if (nHit == -1) return;
  // The tooltip watches client mouse moves of its tool's window.
  MSG relay = *pMsg;
  relay.message = WM_MOUSEMOVE;
  relay.lParam = MAKELPARAM(pt.x, pt.y);
  ::SendMessageA(m_hWndToolTip, TTM_RELAYEVENT, 0, LPARAM(&relay));
}
