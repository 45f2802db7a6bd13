#include "odctrl/od_progress.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "afx/module.h"

#include <algorithm>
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

constexpr UINT_PTR CODProgress::kImageTimers[];

CODProgress::CODProgress() { RegisterProgressClass(); }

BOOL CODProgress::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  CODProgressModel::ModifyStyle(0, dwStyle & (OD_PBS_WRAP | OD_PBS_REVERSE));
  if (!CreateEx(0, kODProgressClass, "", dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  LoadImages();  // again: the bar had no size yet when it was hooked
  return TRUE;
}

void CODProgress::PreSubclassWindow() {
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODProgress", kODPropCtrlValue + 1);
  for (int n = 0; n < kImageCount; ++n) m_images[n].SetOwner(m_hWnd, kImageTimers[n]);
  LoadImages();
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

BOOL CODProgress::IsVertical() const {
  RECT rc = {};
  if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
  return rc.bottom - rc.top > rc.right - rc.left;
}

void CODProgress::LoadImages() {
  const ODProgressSettings& s = g_odProgress;
  const BOOL bVert = IsVertical();
  m_images[kImgBack].LoadSpec(bVert ? s.szVertBkImg : s.szBkImg, OD_DRAW_TILE);
  m_images[kImgBar].LoadSpec(bVert ? s.szVertBarImg : s.szBarImg, OD_DRAW_TILE);
  m_images[kImgGrow].LoadSpec(bVert ? s.szVertGrowImg : s.szGrowImg, OD_DRAW_CELL);
  m_images[kImgBlock].LoadSpec(bVert ? s.szVertBlockImg : s.szBlockImg, OD_DRAW_TILE);
}

// The filled part: from the left of a flat bar, from the bottom of an upright one.
RECT CODProgress::BarRect(const RECT& inner) const {
  int nLower = 0, nUpper = 0;
  GetRange(nLower, nUpper);
  if (nUpper <= nLower) return {};
  const BOOL bVert = IsVertical();
  const int nLength = bVert ? inner.bottom - inner.top : inner.right - inner.left;
  int nFrom = 0;
  const int nTo = MulDiv(GetPos() - nLower, nLength, nUpper - nLower);
  if (CODProgressModel::GetStyle() & OD_PBS_WRAP)
    nFrom = MulDiv(GetSegmentStart() - nLower, nLength, nUpper - nLower);
  if (nTo <= nFrom) return {};
  if (bVert) return {inner.left, inner.bottom - nTo, inner.right, inner.bottom - nFrom};
  return {inner.left + nFrom, inner.top, inner.left + nTo, inner.bottom};
}

void CODProgress::DrawBack(HDC hDC, const RECT& inner) {
  const int nState = m_bHover ? 1 : 0;
  if (!m_images[kImgBack].IsEmpty())
    ODDrawSkinImage(hDC, m_images[kImgBack], inner, nState);
  else
    Fill(hDC, inner, g_odProgress.crBkgnd);
}

void CODProgress::DrawBar(HDC hDC, const RECT& inner) {
  const RECT bar = BarRect(inner);
  if (::IsRectEmpty(&bar)) return;
  // Images light up by their second state, the plain face by its hover colour.
  const int nState = m_bHover ? 1 : 0;
  const CODWndSkinImage& face =
      !m_images[kImgBar].IsEmpty() ? m_images[kImgBar] : m_images[kImgBlock];
  if (!face.IsEmpty())
    ODDrawSkinImage(hDC, face, bar, nState);
  else
    Fill(hDC, bar, m_bHover ? g_odProgress.crBlockFaceHI : g_odProgress.crBarStart);
  const CODWndSkinImage& grow = m_images[kImgGrow];
  if (grow.IsEmpty()) return;
  // The growing end sits on the bar's leading edge, inside the filled part.
  const SIZE cell = grow.GetCellSize();
  RECT tip = bar;
  if (IsVertical())
    tip.bottom = std::min<LONG>(bar.bottom, bar.top + cell.cy);
  else
    tip.left = std::max<LONG>(bar.left, bar.right - cell.cx);
  ODDrawSkinImage(hDC, grow, tip, nState);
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
    LoadImages();
    Invalidate(TRUE);
  }
  if (message == WM_TIMER) {
    for (CODWndSkinImage& image : m_images)
      if (image.OnTimer(wParam)) Invalidate(FALSE);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
