/*
 * Paints a progress bar whose position, range and style bits come from CODProgressModel and whose
 * colours, images and drawing mode come from m_look, a copy of the theme's settings. OnPaint draws
 * in layers through a memory DC: background, filled part, then percentage and border. BarRect
 * turns the position into a rectangle that the block, gradient and image drawing and the
 * percentage share, so they agree on what is filled. Direction follows the window's shape, and the
 * images are chosen to match it when they are loaded. Hovering, theme messages and image timers
 * lead to a repaint.
 */
#include "odctrl/od_progress.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CODProgress, CWnd)

constexpr UINT_PTR CODProgress::kImageTimers[];

CODProgress::CODProgress() { ODRegisterWndClass(kODProgressClass, 0); }

BOOL CODProgress::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The model keeps its own style bits, so the two it needs are passed on before the window
  // exists.
  CODProgressModel::ModifyStyle(0, dwStyle & (OD_PBS_WRAP | OD_PBS_REVERSE));
  if (!CreateEx(0, kODProgressClass, "", dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  LoadImages();  // again: the bar had no size yet when it was hooked
  return TRUE;
}

void CODProgress::PreSubclassWindow() {
  // The control works on its own copy, which lets SetLook change one bar without touching the
  // others.
  m_look = g_odProgress;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODProgress", kODPropCtrlValue + 1);
  // Each image gets its own timer id, and WindowProc offers WM_TIMER to all of them. The owner is
  // set before the images are loaded.
  for (int n = 0; n < kImageCount; ++n) m_images[n].SetOwner(m_hWnd, kImageTimers[n]);
  LoadImages();
}

void CODProgress::LoadThemeSettings() { ODProgressSettings::LoadThemeSettings(); }

void CODProgress::SetLook(const ODProgressSettings& look) {
  m_look = look;
  LoadImages();
  if (m_hWnd) Invalidate(TRUE);
}

void CODProgress::SetClipRegion(HRGN hRgn) {
  // The control takes over the handle; the caller must not delete it or go on using it.
  m_clipRgn.Attach(hRgn);
  if (m_hWnd) Invalidate(TRUE);
}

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
  // With nothing to paint the drawing is skipped, but EndPaint below still has to run.
  if (::GetClipBox(hDC, &clip) != NULLREGION) {
    if (m_clipRgn.m_hObject) {
      // A copy is shifted, so the stored region stays as it was given.
      CRgn rgn;
      rgn.CreateRectRgn(0, 0, 0, 0);
      rgn.CopyRgn(m_clipRgn);
      rgn.OffsetRgn(client.left, client.top);
      ::ExtSelectClipRgn(hDC, rgn, RGN_AND);
    }
    // The inner scope ends mem before EndPaint gives up the DC it was built on.
    CODMemDC mem(hDC, &client, FALSE);
    const RECT inner = {client.left + m_margins.left, client.top + m_margins.top,
                        client.right - m_margins.right, client.bottom - m_margins.bottom};
    DrawBack(mem.m_hDC, inner);
    DrawBar(mem.m_hDC, inner);
    DrawOver(mem.m_hDC, client);
  }
  ::EndPaint(m_hWnd, &ps);
}

// Upright means higher than wide. A square bar, or one without a window, counts as flat.
BOOL CODProgress::IsVertical() const {
  RECT rc = {};
  if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
  return rc.bottom - rc.top > rc.right - rc.left;
}

void CODProgress::LoadImages() {
  const ODProgressSettings& s = m_look;
  // The choice is made at loading time; a bar that changes from flat to upright keeps the old set
  // until the images are loaded again.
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
  // Position 25 in 0..100 on a length of 200 gives 50. MulDiv rounds and keeps the product from
  // overflowing.
  const int nTo = MulDiv(GetPos() - nLower, nLength, nUpper - nLower);
  // With OD_PBS_WRAP the filled part begins at the segment's start: a start of 10 makes the same
  // bar run from 20 to 50.
  if (CODProgressModel::GetStyle() & OD_PBS_WRAP)
    nFrom = MulDiv(GetSegmentStart() - nLower, nLength, nUpper - nLower);
  if (nTo <= nFrom) return {};
  if (bVert) return {inner.left, inner.bottom - nTo, inner.right, inner.bottom - nFrom};
  return {inner.left + nFrom, inner.top, inner.left + nTo, inner.bottom};
}

void CODProgress::DrawBack(HDC hDC, const RECT& inner) {
  const int nState = m_bHover ? 1 : 0;
  // Mode 0 or a missing image falls back to the plain background colour.
  if (m_look.nBkMode != 0 && !m_images[kImgBack].IsEmpty())
    ODDrawSkinImage(hDC, m_images[kImgBack], inner, nState);
  else
    ODFillSolid(hDC, inner, m_look.crBkgnd);
}

void CODProgress::DrawBar(HDC hDC, const RECT& inner) {
  const RECT bar = BarRect(inner);
  if (::IsRectEmpty(&bar)) return;
  switch (m_look.nPrgMode & OD_PRG_KIND_MASK) {
    case OD_PRG_BLOCKS:
      DrawBlocks(hDC, inner, bar);
      break;
    case OD_PRG_GRADIENT:
      DrawGradient(hDC, inner, bar);
      break;
    default:
      DrawImageBar(hDC, bar);
      break;
  }
}

void CODProgress::DrawImageBar(HDC hDC, const RECT& bar) {
  // Images light up by their second state, the plain face by its hover colour.
  const int nState = m_bHover ? 1 : 0;
  // The bar image is preferred, then the block image, then a plain fill.
  const CODWndSkinImage& face =
      !m_images[kImgBar].IsEmpty() ? m_images[kImgBar] : m_images[kImgBlock];
  if (!face.IsEmpty())
    ODDrawSkinImage(hDC, face, bar, nState);
  else
    ODFillSolid(hDC, bar, m_bHover ? m_look.crBlockFaceHI : m_look.crBarStart);
  const CODWndSkinImage& grow = m_images[kImgGrow];
  if (grow.IsEmpty()) return;
  // The growing end sits on the bar's leading edge, inside the filled part.
  const SIZE cell = grow.GetCellSize();
  // The tip lies at the top of an upright bar and at the right of a flat one. It is cut to the bar
  // when the bar is shorter than the image.
  RECT tip = bar;
  if (IsVertical())
    tip.bottom = std::min<LONG>(bar.bottom, bar.top + cell.cy);
  else
    tip.left = std::max<LONG>(bar.left, bar.right - cell.cx);
  ODDrawSkinImage(hDC, grow, tip, nState);
}

// Blocks of equal length along the whole inner rectangle; those the bar
// covers are drawn, the one it only reaches into cut with "BlockFill".
void CODProgress::DrawBlocks(HDC hDC, const RECT& inner, const RECT& bar) {
  const BOOL bVert = IsVertical();
  const int nCount = std::max(m_look.nBlockCount, 1);
  const int nSpace = std::max(m_look.nBlockSpace, 0);
  const int nLength = bVert ? inner.bottom - inner.top : inner.right - inner.left;
  // For a length of 200 with 10 blocks and a space of 2, a block is (200 - 18) / 10 = 18 long and
  // starts recur every 20. The remaining 2 pixels stay empty at the far end.
  const int nBlock = std::max((nLength - (nCount - 1) * nSpace) / nCount, 1);
  const int nFrom = bVert ? inner.bottom - bar.bottom : bar.left - inner.left;
  const int nTo = bVert ? inner.bottom - bar.top : bar.right - inner.left;
  const COLORREF crFace = m_bHover ? m_look.crBlockFaceHI : m_look.crBlockFace;
  const COLORREF crEdge = m_bHover ? m_look.crBlockEdgeHI : m_look.crBlockEdge;
  for (int i = 0; i < nCount; ++i) {
    const int a = i * (nBlock + nSpace);
    int b = a + nBlock;
    // A block that starts before the filled part is left out whole, so a wrapped segment begins at
    // the next block start.
    if (a < nFrom || a >= nTo) continue;
    // With the bar at 50, the third block of that example spans 40 to 58: it is cut at 50 when
    // nBlockFill is set, and left out otherwise.
    if (b > nTo) {
      if (!m_look.nBlockFill) break;
      b = nTo;
    }
    const RECT rc = bVert ? RECT{inner.left, inner.bottom - b, inner.right, inner.bottom - a}
                          : RECT{inner.left + a, inner.top, inner.left + b, inner.bottom};
    if (!m_images[kImgBlock].IsEmpty()) {
      ODDrawSkinImage(hDC, m_images[kImgBlock], rc, m_bHover ? 1 : 0);
      continue;
    }
    // The edge colour fills the whole block, then the face covers all but a frame of one pixel.
    ODFillSolid(hDC, rc, crEdge);
    ODFillSolid(hDC, {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, crFace);
  }
}

// The blend runs over the whole inner rectangle: the bar shows as much of it as it covers.
void CODProgress::DrawGradient(HDC hDC, const RECT& inner, const RECT& bar) {
  const BOOL bVert = IsVertical();
  auto vertex = [](LONG x, LONG y, COLORREF cr) {
    // GradientFill takes 16 bits per channel, so each 8-bit value moves to the high byte: 255
    // becomes 0xFF00.
    return TRIVERTEX{
        x, y, COLOR16(GetRValue(cr) << 8), COLOR16(GetGValue(cr) << 8), COLOR16(GetBValue(cr) << 8),
        0};
  };
  // Upright bars grow from the bottom: the start colour sits there.
  TRIVERTEX v[2] = {vertex(inner.left, inner.top, bVert ? m_look.crBarEnd : m_look.crBarStart),
                    vertex(inner.right, inner.bottom, bVert ? m_look.crBarStart : m_look.crBarEnd)};
  GRADIENT_RECT gr = {0, 1};
  // The clip to the bar is undone here, so that the percentage and border drawn later are not cut
  // by it.
  const int nSave = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, bar.left, bar.top, bar.right, bar.bottom);
  ::GradientFill(hDC, v, 2, &gr, 1, bVert ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
  ::RestoreDC(hDC, nSave);
}

void CODProgress::DrawOver(HDC hDC, const RECT& client) {
  const int w = m_look.nBorderWidth;
  const RECT inner = {client.left + m_margins.left, client.top + m_margins.top,
                      client.right - m_margins.right, client.bottom - m_margins.bottom};
  // The text goes first, so the border covers it where they meet.
  if (m_look.nPrgMode & OD_PRG_TEXT) DrawPercentage(hDC, inner);
  if (w <= 0) return;
  const COLORREF cr = m_look.crBorder;
  ODFillSolid(hDC, {client.left, client.top, client.right, client.top + w}, cr);
  ODFillSolid(hDC, {client.left, client.bottom - w, client.right, client.bottom}, cr);
  ODFillSolid(hDC, {client.left, client.top, client.left + w, client.bottom}, cr);
  ODFillSolid(hDC, {client.right - w, client.top, client.right, client.bottom}, cr);
}

// The percentage in the middle: in the text colour, and where it lies over
// the bar in the colour on the bar.
void CODProgress::DrawPercentage(HDC hDC, const RECT& inner) {
  int nLower = 0, nUpper = 0;
  GetRange(nLower, nUpper);
  // An empty range shows 0% instead of dividing by zero.
  const int nPercent = nUpper > nLower ? MulDiv(GetPos() - nLower, 100, nUpper - nLower) : 0;
  char szText[8];
  std::snprintf(szText, sizeof szText, "%d%%", nPercent);
  RECT rc = inner;
  const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, m_look.crText);
  const UINT uFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  ::DrawTextA(hDC, szText, -1, &rc, uFormat);
  // The same text is drawn again in the same place, clipped to the bar, so a digit crossing the
  // bar's end changes colour in the middle.
  const RECT bar = BarRect(inner);
  if (!::IsRectEmpty(&bar)) {
    const int nSave = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, bar.left, bar.top, bar.right, bar.bottom);
    ::SetTextColor(hDC, m_look.crTextOnBar);
    ::DrawTextA(hDC, szText, -1, &rc, uFormat);
    ::RestoreDC(hDC, nSave);
  }
  ::SelectObject(hDC, hOld);
}

void CODProgress::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bHover) {
    // Leave tracking ends once it has fired, so it is requested again on each entry; without it
    // the hover look would stay on.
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
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    // Copied after the settings are loaded again, to pick up the new values. A look given through
    // SetLook is replaced here.
    m_look = g_odProgress;
    LoadImages();
    Invalidate(TRUE);
  }
  if (message == WM_TIMER) {
    // An image's OnTimer tells whether the id concerned it, and that alone causes a repaint; the
    // message still goes on to the base.
    for (CODWndSkinImage& image : m_images)
      if (image.OnTimer(wParam)) Invalidate(FALSE);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
