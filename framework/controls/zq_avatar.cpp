/*
 * Wraps the avatar control's dispatch calls and hosts the control in three nested windows: frame,
 * inner window, control. SetSizeType moves the frame; OnSize then fits the inner window inside the
 * border, places the control and repeats SetStatusIcon, whose overlay position depends on the
 * sizes just stored. The inner window clips a control larger than itself. The border width is one
 * variable for the process, written by the frame's constructor and by Create, so the latest write
 * applies to existing frames at their next layout or paint.
 */
#include "framework/controls/zq_avatar.h"

#include "afx/olecontrol.h"
#include "framework/controls/zq_control_host.h"
#include "outside/zqcontrols/zq_control_dispids.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CZQAvatar, CWnd)

namespace {

int g_nBorderWidth = 2;  // shared by all frames
constexpr int kFrameStartSize = 150;
constexpr int kCreatedSizeType = 3;
constexpr int kEmptyOverlaySize = 14;
constexpr int kHiddenEdgeOutset = 3;

}  // namespace

BOOL CZQAvatar::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext*) {
  return CreateControl(ZQAvatarControlClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

// A null pointer is allowed by this file's own use: the frame's Create passes one. As in the other
// wrappers, the result is 0 if the call stores none.
long CZQAvatar::SetOption1(short* pnValue) {
  static const BYTE params[] = VTS_PI2;
  long n = 0;
  InvokeHelper(ZQAVATAR_SET_OPTION1, DISPATCH_METHOD, VT_I4, &n, params, pnValue);
  return n;
}

// The buffer holds characters; long* is just the pointer type the dispatch call carries, and
// cbBuffer counts bytes.
long CZQAvatar::SetUser(long* pBuffer, long cbBuffer) {
  static const BYTE params[] = VTS_PI4 VTS_I4;
  long n = 0;
  InvokeHelper(ZQAVATAR_SET_USER, DISPATCH_METHOD, VT_I4, &n, params, pBuffer, cbBuffer);
  return n;
}

long CZQAvatar::SetOverlay(short x, short y, short cx, short cy, HBITMAP* phBitmap) {
  static const BYTE params[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_PI4;
  long n = 0;
  // The handle's address goes by reference: the control reads the handle during the call.
  InvokeHelper(ZQAVATAR_SET_OVERLAY, DISPATCH_METHOD, VT_I4, &n, params, x, y, cx, cy,
               reinterpret_cast<long*>(phBitmap));
  return n;
}

long CZQAvatar::SetOption12(long nValue) {
  static const BYTE params[] = VTS_I4;
  long n = 0;
  InvokeHelper(ZQAVATAR_SET_OPTION12, DISPATCH_METHOD, VT_I4, &n, params, nValue);
  return n;
}

long CZQAvatar::SetFigure(long nValue) {
  static const BYTE params[] = VTS_I4;
  long n = 0;
  InvokeHelper(ZQAVATAR_SET_FIGURE, DISPATCH_METHOD, VT_I4, &n, params, nValue);
  return n;
}

HWND CZQAvatar::GetNotifyWnd() {
  long n = 0;
  InvokeHelper(ZQAVATAR_GET_NOTIFY_WND, DISPATCH_METHOD, VT_I4, &n, nullptr);
  // The handle arrives as 32 bits and is widened through INT_PTR to pointer size.
  return reinterpret_cast<HWND>(INT_PTR(n));
}

long CZQAvatar::SetOption20(long nValue) {
  static const BYTE params[] = VTS_I4;
  long n = 0;
  InvokeHelper(ZQAVATAR_SET_OPTION20, DISPATCH_METHOD, VT_I4, &n, params, nValue);
  return n;
}

// --- the frame ----------------------------------------------------------------------

CZQAvatarFrame::CZQAvatarFrame() { g_nBorderWidth = 2; }

int CZQAvatarFrame::GetBorderWidth() { return g_nBorderWidth; }

// Works from the outside in, because each window needs its parent's handle.
BOOL CZQAvatarFrame::Create(LPCSTR pszUserName, long nFigure, CWnd* pParentWnd, int nIndex,
                            int nBorder) {
  if (!pParentWnd || !::IsWindow(pParentWnd->m_hWnd)) return FALSE;
  // Size type and border are set before any window exists, since OnSize reads them and can run
  // during creation.
  m_nSizeType = kCreatedSizeType;
  g_nBorderWidth = nBorder;
  // A border of 2 gives 64 x 88. The window itself starts at 150 x 150; the stored size takes
  // effect when SetSizeType is called with the keep value.
  m_nWidth = 60 + 2 * nBorder;
  m_nHeight = 84 + 2 * nBorder;
  LPCSTR pszClass = AfxRegisterWndClass(0);
  const RECT rcFrame{0, 0, kFrameStartSize, kFrameStartSize};
  // Style 0 leaves the frame hidden during set-up. The three id bases are 10 apart, so indexes 0
  // to 9 keep the ranges separate.
  if (!CWnd::Create(pszClass, nullptr, 0, rcFrame, pParentWnd, ZQ_IDC_AVATAR_FRAME + UINT(nIndex)))
    return FALSE;
  // With a border of 2 this runs from 2 to 148, which leaves 146 x 146 for the control.
  const RECT rcInner{nBorder, nBorder, kFrameStartSize - nBorder, kFrameStartSize - nBorder};
  if (!m_wndInner.Create(pszClass, nullptr, 0, rcInner, this, ZQ_IDC_AVATAR_INNER + UINT(nIndex)))
    return FALSE;
  const RECT rcControl{0, 0, kFrameStartSize - 2 * nBorder, kFrameStartSize - 2 * nBorder};
  if (!m_avatar.Create(nullptr, nullptr, WS_VISIBLE, rcControl, &m_wndInner,
                       ZQ_IDC_AVATAR_CONTROL + UINT(nIndex)))
    return FALSE;
  char user[ZQAVATAR_USER_BUFFER] = {};
  // The buffer starts zeroed and its last byte is not written, so a long name is cut but still
  // terminated. A null name gives an empty one.
  if (pszUserName) std::strncpy(user, pszUserName, sizeof user - 1);
  m_avatar.SetUser(reinterpret_cast<long*>(user), ZQAVATAR_USER_BUFFER);
  m_avatar.SetOption20(1);
  m_avatar.SetOption12(1);
  m_avatar.SetOption1(nullptr);
  m_avatar.SetFigure(nFigure);
  // Shown last, so the windows appear with user and figure already set. The control's own
  // WS_VISIBLE has no effect while its parents are hidden.
  ShowWindow(SW_SHOW);
  m_wndInner.ShowWindow(SW_SHOW);
  m_avatar.ShowWindow(SW_SHOW);
  return TRUE;
}

void CZQAvatarFrame::SetSizeType(int x, int y, int nSizeType, int cx, int cy) {
  if (nSizeType == ZQ_AVATAR_SIZE_CUSTOM) {
    m_nWidth = cx;
    m_nHeight = cy;
  } else if (nSizeType != ZQ_AVATAR_SIZE_KEEP) {
    int w, h;
    // A type the table does not know leaves the size as it was, though the type is still stored
    // below.
    if (ZQAvatarFrameSize(nSizeType, g_nBorderWidth, &w, &h)) {
      m_nWidth = w;
      m_nHeight = h;
    }
  }
  // Must precede MoveWindow, because OnSize runs during the move and reads the type.
  if (nSizeType != ZQ_AVATAR_SIZE_KEEP) m_nSizeType = nSizeType;
  // Before the window exists the values are just stored.
  if (m_hWnd) MoveWindow(x, y, m_nWidth, m_nHeight, TRUE);
}

void CZQAvatarFrame::SetFigure(long nFigure) { m_avatar.SetFigure(nFigure); }

void CZQAvatarFrame::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Size messages can arrive before the inner windows are created, so each is tested for a handle.
  if (m_wndInner.m_hWnd) {
    // A custom frame remembers its actual client size; the other types keep the size chosen by
    // SetSizeType.
    if (m_nSizeType == ZQ_AVATAR_SIZE_CUSTOM) {
      m_nWidth = cx;
      m_nHeight = cy;
    }
    int nBorder = g_nBorderWidth;
    m_wndInner.MoveWindow(nBorder, nBorder, cx - 2 * nBorder, cy - 2 * nBorder, TRUE);
    // cx and cy now become the inner size, which the control's placement below relies on. A 64 x
    // 88 client area with border 2 gives 60 x 84.
    m_nInnerWidth = cx = cx - 2 * nBorder;
    m_nInnerHeight = cy = cy - 2 * nBorder;
  }
  if (m_avatar.m_hWnd) {
    m_nControlX = ZQAvatarControlX(cx);
    m_nControlY = ZQAvatarControlY(cy);
    m_avatar.MoveWindow(m_nControlX, m_nControlY, ZQAVATAR_CONTROL_WIDTH, ZQAVATAR_CONTROL_HEIGHT,
                        TRUE);
    SetStatusIcon(m_nStatusFlags);
  }
}

void CZQAvatarFrame::SetStatusIcon(int nFlags) {
  // Stored before the window test, so flags set early are applied by the first OnSize that finds
  // the control.
  m_nStatusFlags = nFlags;
  if (!m_avatar.m_hWnd) return;
  UINT nPicture = ZQAvatarStatusPicture(nFlags);
  if (!nPicture) {
    // Without a picture the control is still called, with a null bitmap, to replace the earlier
    // overlay arguments.
    m_avatar.SetOverlay(0, 0, kEmptyOverlaySize, kEmptyOverlaySize, nullptr);
    return;
  }
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nPicture)) return;
  CSize size = bitmap.GetSize();
  // Overlay positions count from the control's corner, so the part hidden to the left is added.
  // With inner width 60, control at -45 and a picture 16 wide, x is 60 - 16 + 45 = 89, which puts
  // its right edge at 60 in the inner window.
  int x = m_nInnerWidth - size.cx + (m_nControlX < 0 ? -m_nControlX : 0);
  int y = m_nInnerHeight - size.cy + (m_nControlY < 0 ? -m_nControlY : 0);
  // The call needs the address of a handle, hence the local. The bitmap object is destroyed on
  // return, after the control has made its copy.
  HBITMAP hBitmap = bitmap;
  m_avatar.SetOverlay(short(x), short(y), short(size.cx), short(size.cy), &hBitmap);
}

void CZQAvatarFrame::OnPaint() {
  // Must be constructed even if nothing is drawn: it validates the update region, without which
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (!::RectVisible(dc, &rc)) return;
  // Without a border the edge falls outside the window.
  if (g_nBorderWidth < 1) rc.InflateRect(kHiddenEdgeOutset, kHiddenEdgeOutset);
  ::DrawEdge(dc, &rc, EDGE_BUMP, BF_RECT);
}
