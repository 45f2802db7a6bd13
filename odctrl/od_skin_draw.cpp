/*
 * Paints skin images into a device context, steps their animations and fills plain or blended
 * backgrounds. ODDrawSkinImage sends an animation to DrawAnimationFrame and cuts a strip's cell
 * out itself; both clip to the target rectangle and put the DC's state back before they return.
 * The image's current frame links timing and drawing: OnTimer advances it, ODFrameDelay reads its
 * pace and DrawAnimationFrame shows its picture. The fills all go through ODFillSolid.
 */
#include "odctrl/od_skin_draw.h"

#include "odctrl/od_theme_wnd.h"

#include <algorithm>

namespace {

// Frames advance at least this often apart.
constexpr UINT kMinFrameDelay = 20;
// Used when neither the picture nor the image gives a positive delay.
constexpr UINT kDefaultFrameDelay = 100;
// The blend is drawn as this many bands, not pixel rows.
constexpr int kBlendBands = 64;

// Clip regions are in device units, the rectangle in the DC's logical ones.
void ToDevice(HDC hDC, HRGN hRgn) {
  // Only the origin's shift is applied, not a scale, so this fits a DC whose logical units are
  // pixels.
  POINT org = {0, 0};
  ::LPtoDP(hDC, &org, 1);
  ::OffsetRgn(hRgn, org.x, org.y);
}

// The current picture of an animation: once at the origin, tiled by the
// canvas size, or stretched over the rectangle (the mask is not stretched).
void DrawAnimationFrame(HDC hDC, const CODSkinImage& image, const RECT& rect) {
  // A negative current frame counts as the first one.
  const CODSkinImage::Frame* pFrame = image.GetFrame(std::max(0, image.GetCurrentFrame()));
  if (!pFrame || !pFrame->hImage) return;
  BITMAP bm = {};
  if (!::GetObjectA(pFrame->hImage, sizeof bm, &bm)) return;
  const SIZE canvas = image.GetCellSize();
  // RestoreDC at the end undoes both the clip rectangle and the stretch mode.
  const int nSave = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, rect.left, rect.top, rect.right, rect.bottom);
  HDC hMem = ::CreateCompatibleDC(hDC);
  const HGDIOBJ hOld = ::SelectObject(hMem, pFrame->hImage);
  // A picture may cover just a part of the canvas, so its own offset is added to the canvas's
  // corner.
  auto put = [&](int x, int y) {
    x += pFrame->pos.x, y += pFrame->pos.y;
    if (pFrame->hMask)  // white mask bits keep what is under the picture
      ::MaskBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, hMem, 0, 0, pFrame->hMask, 0, 0,
                MAKEROP4(0x00AA0029, SRCCOPY));
    else
      ::BitBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
  };
  switch (image.GetDrawMode()) {
    case OD_DRAW_TILE:
      // The canvas size is the loop step; a zero size would never reach the end, hence the test.
      for (int y = rect.top; canvas.cx > 0 && canvas.cy > 0 && y < rect.bottom; y += canvas.cy)
        for (int x = rect.left; x < rect.right; x += canvas.cx) put(x, y);
      break;
    case OD_DRAW_STRETCH:
      if (canvas.cx > 0 && canvas.cy > 0) {
        ::SetStretchBltMode(hDC, COLORONCOLOR);
        // Offset and size scale by rectangle over canvas: on a canvas 100 wide stretched to 200, a
        // picture at 10 and 30 wide lands at 20 and is 60 wide.
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        ::StretchBlt(hDC, rect.left + MulDiv(pFrame->pos.x, w, canvas.cx),
                     rect.top + MulDiv(pFrame->pos.y, h, canvas.cy),
                     MulDiv(bm.bmWidth, w, canvas.cx), MulDiv(bm.bmHeight, h, canvas.cy), hMem, 0,
                     0, bm.bmWidth, bm.bmHeight, SRCCOPY);
      }
      break;
    default:
      put(rect.left, rect.top);
      break;
  }
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::RestoreDC(hDC, nSave);
}

}  // namespace

// Draws nothing for an empty image, an empty rectangle or a kind other than animation and strip.
// nState picks the cell of a strip; an animation ignores it.
void ODDrawSkinImage(HDC hDC, const CODSkinImage& image, const RECT& rect, int nState) {
  if (image.IsEmpty()) return;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  if (image.GetKind() == ODSkinKind::kAnimation) {
    DrawAnimationFrame(hDC, image, rect);
    return;
  }
  if (image.GetKind() != ODSkinKind::kStrip) return;
  // The bitmap belongs to this call: it is deleted at the end, after hMem has let go of it, since
  // a bitmap still selected into a DC cannot be deleted.
  HBITMAP hBitmap = image.GetSurface().ToBitmap();
  if (!hBitmap) return;
  RECT cell;
  image.GetCellRect(nState, &cell);
  const int cw = cell.right - cell.left, ch = cell.bottom - cell.top;
  const int nSave = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, rect.left, rect.top, rect.right, rect.bottom);
  // The region holds the pixels to leave unpainted. It is moved to device units, then taken out of
  // the clip, so the plain copies below need no mask. The DC keeps its own copy of the clip, so
  // the region can be deleted at once.
  if (HRGN hClear = image.GetWindowRegion(rect, nState)) {
    ToDevice(hDC, hClear);
    ::ExtSelectClipRgn(hDC, hClear, RGN_DIFF);
    ::DeleteObject(hClear);
  }
  HDC hMem = ::CreateCompatibleDC(hDC);
  const HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  switch (image.GetDrawMode()) {
    case OD_DRAW_TILE:
      // As with the canvas above, an empty cell must not become the loop step.
      for (int y = rect.top; cw > 0 && ch > 0 && y < rect.bottom; y += ch)
        for (int x = rect.left; x < rect.right; x += cw)
          ::BitBlt(hDC, x, y, cw, ch, hMem, cell.left, cell.top, SRCCOPY);
      break;
    case OD_DRAW_STRETCH:
      ::SetStretchBltMode(hDC, COLORONCOLOR);
      ::StretchBlt(hDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, hMem,
                   cell.left, cell.top, cw, ch, SRCCOPY);
      break;
    default:
      ::BitBlt(hDC, rect.left, rect.top, cw, ch, hMem, cell.left, cell.top, SRCCOPY);
      break;
  }
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::RestoreDC(hDC, nSave);
  ::DeleteObject(hBitmap);
}

// The animation is stopped before its pictures are freed and started only once the new image and
// draw mode are in place. A null or empty spec loads nothing, so the call then just drops the old
// image.
void CODWndSkinImage::LoadSpec(const char* pszSpec, int nDrawMode) {
  StopAnimation(TRUE);
  Free();
  if (pszSpec && *pszSpec) ODThemeLoadImageSpec(pszSpec, this);
  SetDrawMode(nDrawMode);
  StartAnimation();
}

// Returns TRUE for the image's own timer even when a single frame leaves nothing to advance.
// Nothing is painted here; that is left to the caller.
BOOL CODWndSkinImage::OnTimer(UINT_PTR nId) {
  if (!m_nTimerId || nId != m_nTimerId) return FALSE;
  const int nFrames = GetFrameCount();
  // Wraps around: with 4 frames, 3 is followed by 0.
  if (nFrames > 1) SetCurrentFrame((GetCurrentFrame() + 1) % nFrames);
  return TRUE;
}

UINT ODFrameDelay(const CODSkinImage& image) {
  // An animation runs at its pictures' own pace, a strip at the theme's.
  int nGiven = image.GetDelay();
  // The picture's delay replaces the image's even when it is 0, which then leads to the default.
  if (const CODSkinImage::Frame* pFrame = image.GetFrame(std::max(0, image.GetCurrentFrame())))
    nGiven = pFrame->nDelay;
  // A delay of 5 becomes 20, 50 stays, and 0 or less becomes 100.
  return nGiven > 0 ? std::max<UINT>(UINT(nGiven), kMinFrameDelay) : kDefaultFrameDelay;
}

UINT_PTR CODWndSkinImage::StartFrameTimer() {
  if (!m_hOwner || !m_nTimerId) return 0;
  // Setting a timer again with the same window and id replaces the running one, so a repeated call
  // changes the pace and does not add a second timer.
  return ::SetTimer(m_hOwner, m_nTimerId, ODFrameDelay(*this), nullptr);
}

BOOL CODWndSkinImage::StopFrameTimer() {
  // The owner may already be destroyed, so its handle is checked before use.
  if (m_hOwner && ::IsWindow(m_hOwner)) ::KillTimer(m_hOwner, m_nTimerId);
  return TRUE;
}

void CODBackPainter::Fill(HDC hDC, const RECT& rect) const {
  const int h = rect.bottom - rect.top;
  // Equal colours or a single row need no blend; past this point there are at least two bands.
  if (crStart == crEnd || h <= 1) {
    ODFillSolid(hDC, rect, crStart);
    return;
  }
  // A height of 10 gives 10 bands of one row, a height of 200 gives 64 bands of 3 or 4 rows.
  const int nBands = std::min(kBlendBands, h);
  for (int i = 0; i < nBands; ++i) {
    // Dividing by nBands - 1 makes the first band exactly crStart and the last exactly crEnd.
    auto mix = [&](int a, int b) { return a + (b - a) * i / std::max(1, nBands - 1); };
    const COLORREF cr =
        RGB(mix(GetRValue(crStart), GetRValue(crEnd)), mix(GetGValue(crStart), GetGValue(crEnd)),
            mix(GetBValue(crStart), GetBValue(crEnd)));
    // A band's bottom is worked out by the same formula as the next one's top, so rounding leaves
    // no gap or overlap.
    const RECT band = {rect.left, rect.top + h * i / nBands, rect.right,
                       rect.top + h * (i + 1) / nBands};
    ODFillSolid(hDC, band, cr);
  }
}

// An opaque empty text output fills without making a brush for every rectangle.
void ODFillSolid(HDC hDC, const RECT& rc, COLORREF cr) {
  // ETO_OPAQUE fills with the background colour, so the DC's own is kept and put back.
  const COLORREF old = ::SetBkColor(hDC, cr);
  ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(hDC, old);
}

// Draws a frame one pixel wide and leaves the inside alone. The top and left edges stop one pixel
// short, so the top right and bottom left corners take crBottomRight: in a 10 by 10 rectangle the
// top edge covers columns 0..8 and the right edge column 9.
void ODDraw3dRect(HDC hDC, const RECT& rc, COLORREF crTopLeft, COLORREF crBottomRight) {
  ODFillSolid(hDC, RECT{rc.left, rc.top, rc.right - 1, rc.top + 1}, crTopLeft);
  ODFillSolid(hDC, RECT{rc.left, rc.top, rc.left + 1, rc.bottom - 1}, crTopLeft);
  ODFillSolid(hDC, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, crBottomRight);
  ODFillSolid(hDC, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, crBottomRight);
}
