/*
 * Lists the columns a list control is not showing, and runs a small popup that shows one line of
 * text over a given screen rectangle. Show measures the text, places the popup and, when fading,
 * starts a timer whose ticks raise the alpha until it is full. Hide reuses that alpha and timer to
 * clear the fade state, so showing and hiding meet in the tick code. A mouse move outside the
 * hover rectangle hides the popup and is posted on to the window found below it.
 */
#include "odctrl/od_list_tips.h"

#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_skin_image.h"

#include "afx/module.h"

#include <algorithm>

// ---- column chooser ----------------------------------------------------------------------

BOOL CODColumnListBox::Fill() {
  if (!m_hWnd) return FALSE;
  ResetContent();
  // An unattached box is simply left empty, and that counts as success; only a missing window
  // fails.
  if (!m_pList) return TRUE;
  ODListModel& model = m_pList->Model();
  for (int nColumn = 0; nColumn < model.GetColumnCount(); ++nColumn) {
    if (model.IsColumnShown(nColumn) || !IncludeColumn(nColumn)) continue;
    // A sorting list box may insert the row anywhere, so the column index goes to the row
    // AddString reports. A negative result means no row was added.
    const int nIndex = AddString(model.GetColumn(nColumn)->strTitle.c_str());
    if (nIndex >= 0) SendMessage(LB_SETITEMDATA, WPARAM(nIndex), LPARAM(nColumn));
  }
  return TRUE;
}

LRESULT CODColumnListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A disabled box gets the button-face colour as its background; an enabled one keeps the list
  // box's own erasing.
  if (message == WM_ERASEBKGND && !IsWindowEnabled()) {
    RECT rc;
    GetClientRect(&rc);
    ::FillRect(HDC(wParam), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// ---- title tip --------------------------------------------------------------------------------

namespace {
using SetLayeredAttributesFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Looked up once: where the system has no layered windows the tip shows at once.
SetLayeredAttributesFn LayeredAttributes() {
  static const SetLayeredAttributesFn pfn = [] {
    HMODULE hUser = ::GetModuleHandleA("user32.dll");
    return hUser ? reinterpret_cast<SetLayeredAttributesFn>(reinterpret_cast<void*>(
                       ::GetProcAddress(hUser, "SetLayeredWindowAttributes")))
                 : nullptr;
  }();
  return pfn;
}
}  // namespace

BOOL CODTitleTip::Create(CWnd* pOwner) {
  m_hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  LPCSTR pszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorA(nullptr, IDC_ARROW),
                                        ::GetSysColorBrush(COLOR_INFOBK));
  // The layered style is asked for only when the alpha call exists, so SetAlpha and the window
  // style agree.
  const DWORD dwLayered = LayeredAttributes() ? WS_EX_LAYERED : 0;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | dwLayered, pszClass, "", WS_POPUP | WS_BORDER,
                  RECT{0, 0, 1, 1}, pOwner, 0);
}

void CODTitleTip::SetAlpha(int nAlpha) {
  m_nAlpha = nAlpha;
  if (SetLayeredAttributesFn pfn = LayeredAttributes())
    pfn(m_hWnd, kColorKey, BYTE(nAlpha), LWA_ALPHA);
}

void CODTitleTip::Show(const RECT& rcScreen, const char* pszText, HFONT hFont, BOOL bFade) {
  if (!m_hWnd) return;
  m_strText = pszText ? pszText : "";
  m_hFont = hFont;
  m_bFade = bFade && LayeredAttributes();
  HDC hDC = ::GetDC(m_hWnd);
  HGDIOBJ hOld = ::SelectObject(hDC, hFont ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE size = {};
  ::GetTextExtentPoint32A(hDC, m_strText.c_str(), int(m_strText.size()), &size);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(m_hWnd, hDC);
  // The tip covers at least the cell: text 120 wide over a 90-wide cell gives 128, over a 200-wide
  // cell 200.
  const int nWidth = std::max<int>(size.cx + 8, rcScreen.right - rcScreen.left);
  const int nHeight = rcScreen.bottom - rcScreen.top;
  m_rcHover = RECT{0, 0, nWidth, nHeight};
  // Set before the window appears, so a fading tip does not flash up opaque first.
  SetAlpha(m_bFade ? 0 : 255);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, rcScreen.left, rcScreen.top, nWidth, nHeight,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(TRUE);
  if (m_bFade) SetTimer(kFadeTimer, kFadeInterval, nullptr);
}

void CODTitleTip::Hide() {
  if (!m_hWnd) return;
  if (m_bFade) {
    // Full alpha is the mark Tick reads as a request to reset. A Show before that tick overwrites
    // it with 0 and fades in as usual.
    m_nAlpha = 255;
    SetTimer(kFadeTimer, kFadeInterval, nullptr);
  }
  if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CODTitleTip::Tick() {
  if (m_nAlpha >= 255) {
    m_nAlpha = 0;  // a hide asked for this: the next show fades in from nothing
    KillTimer(kFadeTimer);
    return;
  }
  // From 0 in steps of 10, the 26th tick would reach 260 and is held at 255: about 2.6 seconds at
  // 100 ms a tick.
  int nAlpha = m_nAlpha + int(kFadeStep);
  if (nAlpha >= 255) {
    nAlpha = 255;
    KillTimer(kFadeTimer);
  }
  SetAlpha(nAlpha);
}

void CODTitleTip::PassMouse(UINT nFlags, CPoint pt) {
  if (::PtInRect(&m_rcHover, pt)) return;
  // Hiding comes first because WindowFromPoint skips hidden windows and can then find what lay
  // under the tip.
  Hide();
  POINT ptScreen = pt;
  ClientToScreen(&ptScreen);
  HWND hBelow = ::WindowFromPoint(ptScreen);
  if (hBelow == m_hWnd) hBelow = m_hOwner;
  if (!hBelow) return;
  // The hit test picks the message: client moves carry client coordinates, the others carry the
  // hit code and screen coordinates.
  const LRESULT nHit = ::SendMessageA(hBelow, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
  if (nHit == HTCLIENT) {
    POINT ptClient = ptScreen;
    ::ScreenToClient(hBelow, &ptClient);
    ::PostMessageA(hBelow, WM_MOUSEMOVE, nFlags, MAKELPARAM(ptClient.x, ptClient.y));
  } else {
    ::PostMessageA(hBelow, WM_NCMOUSEMOVE, WPARAM(nHit), MAKELPARAM(ptScreen.x, ptScreen.y));
  }
}

void CODTitleTip::Paint() {
  PAINTSTRUCT ps;
  HDC hTarget = ::BeginPaint(m_hWnd, &ps);
  RECT rc;
  GetClientRect(&rc);
  {
    // The inner block ends the memory DC before EndPaint releases the DC it was made for.
    CODMemDC mem(hTarget, &rc, FALSE);
    HDC hDC = mem.m_hDC;
    ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_INFOBK));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ::GetSysColor(COLOR_INFOTEXT));
    HGDIOBJ hOld = ::SelectObject(hDC, m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    rc.left += 3;
    ::DrawTextA(hDC, m_strText.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CODTitleTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kFadeTimer) Tick();
      break;
    case WM_MOUSEMOVE:
      // The casts to short keep negative coordinates negative.
      PassMouse(UINT(wParam), CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the paint fills the whole tip
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
