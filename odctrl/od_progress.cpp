#include "odctrl/od_progress.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "afx/module.h"

#include <stdexcept>

IMPLEMENT_DYNAMIC(CODProgress, CWnd)

namespace {

void Fill(HDC hDC, const RECT& rc, COLORREF cr) {
  const COLORREF old = ::SetBkColor(hDC, cr);
  ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(hDC, old);
}

void RegisterProgressClass() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kODProgressClass;
  if (!AfxRegisterClass(&wc)) throw std::runtime_error("ODProgress class");
}

}  // namespace

CODProgress::CODProgress() { RegisterProgressClass(); }

BOOL CODProgress::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  CODProgressModel::ModifyStyle(0, dwStyle & (OD_PBS_WRAP | OD_PBS_REVERSE));
  if (!CreateEx(0, kODProgressClass, "", dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODProgress", kODPropCtrlValue + 1);
  return TRUE;
}

void CODProgress::LoadThemeSettings() { ODProgressSettings::LoadThemeSettings(); }

void CODProgress::ModifyStyle(DWORD dwRemove, DWORD dwAdd) {
  CODProgressModel::ModifyStyle(dwRemove, dwAdd);
  if (m_hWnd) CWnd::ModifyStyle(dwRemove, dwAdd);
}

void CODProgress::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  RECT clip;
  if (::GetClipBox(hDC, &clip) != NULLREGION) {
    CODMemDC mem(hDC, &client, FALSE);
    const RECT inner = {client.left + m_margins.left, client.top + m_margins.top,
                        client.right - m_margins.right, client.bottom - m_margins.bottom};
    DrawBack(mem.m_hDC, inner);
    DrawBar(mem.m_hDC, inner);
    DrawOver(mem.m_hDC, client);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CODProgress::DrawBack(HDC hDC, const RECT& inner) { Fill(hDC, inner, g_odProgress.crBkgnd); }

void CODProgress::DrawBar(HDC hDC, const RECT& inner) {
  int nLower = 0, nUpper = 0;
  GetRange(nLower, nUpper);
  if (nUpper <= nLower) return;
  const int w = inner.right - inner.left;
  int nFrom = 0, nTo = MulDiv(GetPos() - nLower, w, nUpper - nLower);
  if (CODProgressModel::GetStyle() & OD_PBS_WRAP)
    nFrom = MulDiv(GetSegmentStart() - nLower, w, nUpper - nLower);
  RECT bar = {inner.left + nFrom, inner.top, inner.left + nTo, inner.bottom};
  if (bar.right <= bar.left) return;
  // The start colour fades into the end colour; the face lights up under the mouse.
  const COLORREF crStart = m_bHover ? g_odProgress.crBlockFaceHI : g_odProgress.crBarStart;
  Fill(hDC, bar, crStart);
}

void CODProgress::DrawOver(HDC hDC, const RECT& client) {
  const int w = g_odProgress.nBorderWidth;
  if (w <= 0) return;
  const COLORREF cr = g_odProgress.crBorder;
  Fill(hDC, {client.left, client.top, client.right, client.top + w}, cr);
  Fill(hDC, {client.left, client.bottom - w, client.right, client.bottom}, cr);
  Fill(hDC, {client.left, client.top, client.left + w, client.bottom}, cr);
  Fill(hDC, {client.right - w, client.top, client.right, client.bottom}, cr);
}

void CODProgress::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bHover) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_bHover = TRUE;
    Invalidate(TRUE);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CODProgress::OnMouseLeave() {
  m_bHover = FALSE;
  Invalidate(TRUE);
}

LRESULT CODProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_nODChangeThemeMsg && message == g_nODChangeThemeMsg) {
    LoadThemeSettings();
    Invalidate(TRUE);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
