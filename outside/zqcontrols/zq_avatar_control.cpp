// The avatar control: the player's figure (a colour picked from the figure
// value) with the user name, and a status picture laid over it where the
// program says. Its notify window takes the table view's avatar requests.
#include "outside/zq_control_clsids.h"
#include "outside/zqcontrols/zq_control_dispids.h"
#include "outside/zqcontrols/zq_control_kit.h"

#include <cstdio>
#include <cstring>

namespace {

// Each call stores a piece of the picture (figure value, user name or overlay) and invalidates the
// window; Paint then rebuilds the whole client area from these fields, in the order background,
// name, overlay. Two windows share this object and its WindowProc: the visible one and a
// zero-sized child that takes requests, told apart by comparing the handle with m_hNotify. The
// child's requests are only collected in a log that a test call reads back. The overlay is a
// private bitmap copy, which is freed when it is replaced and when the object goes.
constexpr char kClassName[] = "ZQAvatarControl";
constexpr char kNotifyClassName[] = "ZQAvatarNotify";

class CAvatarControl final : public CZQControl {
 public:
  CAvatarControl() {
    // No background brush: Paint fills the whole client area itself.
    RegisterControlClass(kClassName, nullptr);
    RegisterControlClass(kNotifyClassName, nullptr);
  }
  ~CAvatarControl() override { ClearOverlay(); }

 protected:
  HRESULT Call(DISPID id, WORD wFlags, const CZQDispArgs& args, VARIANT* pResult) override;
  HWND CreateControlWindow(HWND hWndParent, const RECT& rc) override;
  LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The notify window is a child and is destroyed with its parent, so only the handle has to be
  // dropped here.
  void OnWindowGone() override { m_hNotify = nullptr; }

 private:
  void Paint(HWND hWnd, HDC hdc);
  void ClearOverlay();
  HRESULT SetOverlay(const CZQDispArgs& args);
  std::string OverlayCornerText() const;
  COLORREF FigureColour() const;

  HWND m_hNotify = nullptr;
  std::string m_strUser;
  LONG m_nFigure = 0;
  HBITMAP m_hOverlay = nullptr;  // our own copy
  // Position and size in client coordinates; it has meaning only while m_hOverlay is set.
  RECT m_rcOverlay{};
  std::string m_strNotifyLog;
};

HWND CAvatarControl::CreateControlWindow(HWND hWndParent, const RECT& rc) {
  HWND hWnd = ::CreateWindowExA(0, kClassName, "", WS_CHILD | WS_CLIPCHILDREN, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, hWndParent, nullptr,
                                ZQControlModule(), this);
  if (!hWnd) return nullptr;
  m_hNotify = ::CreateWindowExA(0, kNotifyClassName, "", WS_CHILD, 0, 0, 0, 0, hWnd, nullptr,
                                ZQControlModule(), this);
  // Without its notify window the control is of no use to the program, so the outer window is
  // taken down again and creation fails as a whole.
  if (!m_hNotify) {
    ::DestroyWindow(hWnd);
    return nullptr;
  }
  return hWnd;
}

LRESULT CAvatarControl::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // m_hNotify is set only after CreateWindowExA returns, so messages sent while the child is being
  // created don't match here and go on to the base class.
  if (hWnd == m_hNotify) {
    if (message == ZQAVATAR_MSG_PLAYER_MENU || message == ZQAVATAR_MSG_SPECTATOR_MENU) {
      if (!m_strNotifyLog.empty()) m_strNotifyLog += ',';
      // Entries read "message:wParam" and are joined by commas, in order of arrival; lParam is not
      // recorded.
      m_strNotifyLog += std::to_string(message) + ":" + std::to_string(wParam);
      return 0;
    }
  } else if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    Paint(hWnd, hdc);
    ::EndPaint(hWnd, &ps);
    return 0;
  } else if (message == WM_PRINTCLIENT) {
    // The sender supplies the device context in wParam, so the same drawing is done without
    // BeginPaint and EndPaint.
    Paint(hWnd, reinterpret_cast<HDC>(wParam));
    return 0;
  } else if (message == WM_ERASEBKGND) {
    // Non-zero tells Windows that the background is dealt with. Paint covers all of it, and
    // erasing first would only add flicker.
    return 1;
  }
  return CZQControl::WindowProc(hWnd, message, wParam, lParam);
}

COLORREF CAvatarControl::FigureColour() const {
  // The unsigned product wraps and spreads neighbouring figure values over distant colours. Each
  // channel takes seven bits plus 64, so it stays within 64..191, neither very dark nor very
  // bright. Figure 0 gives RGB(64, 64, 64); figure 1 gives RGB(113, 185, 119).
  auto v = static_cast<DWORD>(m_nFigure) * 2654435761u;
  return RGB(64 + (v & 0x7F), 64 + ((v >> 8) & 0x7F), 64 + ((v >> 16) & 0x7F));
}

void CAvatarControl::Paint(HWND hWnd, HDC hdc) {
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  HBRUSH hbr = ::CreateSolidBrush(FigureColour());
  ::FillRect(hdc, &rc, hbr);
  ::DeleteObject(hbr);
  if (!m_strUser.empty()) {
    ::SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::DrawTextA(hdc, m_strUser.c_str(), int(m_strUser.size()), &rc,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hdc, hOldFont);
  }
  // Drawn last so that it lies over the name. BitBlt doesn't scale: the rectangle only decides
  // where the picture goes and how much of it is copied. The bitmap is selected out again
  // afterwards, because one still selected into a device context can't be deleted by ClearOverlay.
  if (m_hOverlay) {
    HDC hMem = ::CreateCompatibleDC(hdc);
    HGDIOBJ hOld = ::SelectObject(hMem, m_hOverlay);
    ::BitBlt(hdc, m_rcOverlay.left, m_rcOverlay.top, m_rcOverlay.right - m_rcOverlay.left,
             m_rcOverlay.bottom - m_rcOverlay.top, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
}

// The picture's top-left pixel as "#RRGGBB": it tells the status pictures apart.
std::string CAvatarControl::OverlayCornerText() const {
  // A bitmap's pixels are read through a device context it is selected into. SetOverlay calls this
  // only when it holds an overlay.
  HDC hMem = ::CreateCompatibleDC(nullptr);
  if (!hMem) return "#??????";
  const HGDIOBJ hOld = ::SelectObject(hMem, m_hOverlay);
  const COLORREF cr = ::GetPixel(hMem, 0, 0);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  // Seven characters and the NUL: each channel is one byte and so takes exactly two hex digits.
  char sz[8];
  std::snprintf(sz, sizeof sz, "#%02X%02X%02X", GetRValue(cr), GetGValue(cr), GetBValue(cr));
  return sz;
}

void CAvatarControl::ClearOverlay() {
  if (m_hOverlay) ::DeleteObject(m_hOverlay);
  // Set to null so that a second call, for example from the destructor, doesn't delete the same
  // handle again.
  m_hOverlay = nullptr;
}

// The program deletes its bitmap right after the call: the picture is copied now.
HRESULT CAvatarControl::SetOverlay(const CZQDispArgs& args) {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  void* pHandle = nullptr;
  // All five arguments are read before anything changes, so a malformed call leaves the present
  // overlay in place.
  if (!args.Int(0, &x) || !args.Int(1, &y) || !args.Int(2, &cx) || !args.Int(3, &cy) ||
      !args.ByRef(4, &pHandle))
    return DISP_E_TYPEMISMATCH;
  ClearOverlay();
  // The argument is the address of a bitmap handle, not the handle itself. A null address or a
  // null handle just removes the overlay.
  HBITMAP hSource = pHandle ? *static_cast<HBITMAP*>(pHandle) : nullptr;
  // Sizes of 0 make the copy as large as the source; cx and cy only bound what is drawn. If
  // copying fails there is no overlay, the log says "none" and the call still succeeds.
  if (hSource && cx > 0 && cy > 0)
    m_hOverlay = static_cast<HBITMAP>(::CopyImage(hSource, IMAGE_BITMAP, 0, 0, 0));
  // Position and size become edges: x = 10 and cx = 32 give left 10 and right 42.
  m_rcOverlay = {x, y, x + cx, y + cy};
  LogCall(ZQAVATAR_SET_OVERLAY, m_hOverlay ? std::to_string(x) + "," + std::to_string(y) + "," +
                                                 std::to_string(cx) + "," + std::to_string(cy) +
                                                 "," + OverlayCornerText()
                                           : std::string("none"));
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return S_OK;
}

HRESULT CAvatarControl::Call(DISPID id, WORD, const CZQDispArgs& args, VARIANT* pResult) {
  LONG n = 0;
  void* p = nullptr;
  switch (id) {
    case ZQAVATAR_SET_OPTION1:
      if (!args.ByRef(0, &p)) return DISP_E_TYPEMISMATCH;
      // Only whether a pointer was given is logged; what it points to is not read.
      LogCall(id, p ? "set" : "null");
      return ZQReturnInt(pResult, 1);
    case ZQAVATAR_SET_USER: {
      if (!args.ByRef(0, &p) || !args.Int(1, &n)) return DISP_E_TYPEMISMATCH;
      // The length is held within 0..ZQAVATAR_USER_BUFFER, so -1 gives an empty name. strnlen then
      // stops at the first NUL or at that length, which means the buffer need not be terminated.
      LONG cb = n < 0 ? 0 : (n > ZQAVATAR_USER_BUFFER ? ZQAVATAR_USER_BUFFER : n);
      const char* psz = static_cast<const char*>(p);
      m_strUser = psz ? std::string(psz, strnlen(psz, size_t(cb))) : std::string();
      LogCall(id, m_strUser);
      if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return ZQReturnInt(pResult, 1);
    }
    case ZQAVATAR_SET_OVERLAY: {
      HRESULT hr = SetOverlay(args);
      // The result is filled in only on success; on a type mismatch the caller gets just the error
      // code.
      if (SUCCEEDED(hr)) ZQReturnInt(pResult, 1);
      return hr;
    }
    case ZQAVATAR_SET_OPTION12:
    case ZQAVATAR_SET_OPTION20:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      LogCall(id, std::to_string(n));
      return ZQReturnInt(pResult, 1);
    case ZQAVATAR_SET_FIGURE:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_nFigure = n;
      LogCall(id, std::to_string(n));
      if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return ZQReturnInt(pResult, 1);
    case ZQAVATAR_GET_NOTIFY_WND:
      // 0 while there is no notify window. Window handles have 32 significant bits, so a LONG can
      // carry one.
      return ZQReturnInt(pResult, LONG(reinterpret_cast<INT_PTR>(m_hNotify)));
    case ZQAVATAR_TEST_NOTIFY_LOG:
      return ZQReturnText(pResult, m_strNotifyLog);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

CZQControl* CreateAvatar() { return new CAvatarControl; }

}  // namespace

const ZQControlInfo kZQControlInfo = {ZQ_CLSID_AVATAR, "ZQAvatar control", &CreateAvatar};
