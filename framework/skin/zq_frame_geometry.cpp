/*
 * Works out from plain numbers where the parts of the skinned frame lie and what a point on its
 * border means. ZQComputeFrameHitRects gives overlapping rectangles relative to the frame; the
 * caller shifts them with Offset into the coordinates of its points, and ZQFrameHitTest settles
 * the overlaps by the order of its tests. The painted pieces are laid out from the same image
 * sizes as the hit rectangles. No state is kept between calls.
 */
#include "framework/skin/zq_frame_geometry.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBorderThickness = 10;  // the corner pieces' depth
constexpr int kTopStrip = 2;          // the top sizing strip's height
constexpr int kBandInset = 16;        // the frame region's bands stop short of the corners
constexpr int kTitleGap = 12;
constexpr int kTitleIconRoom = 18;
constexpr int kTitleShortenGap = 30;

}  // namespace

ZQFrameSizing ZQFrameSizingOf(int nCanNotChangeWidth) {
  switch (nCanNotChangeWidth) {
    case 1:
      return ZQFrameSizing::HeightOnly;
    case 2:
      return ZQFrameSizing::WidthOnly;
    default:
      return ZQFrameSizing::Both;
  }
}

ZQFrameHitRects ZQFrameHitRects::Offset(int dx, int dy) const {
  ZQFrameHitRects r;
  for (int i = 0; i < ZQFR_COUNT; ++i) r.a[i] = a[i].Offset(dx, dy);
  return r;
}

ZQFrameHitRects ZQComputeFrameHitRects(int W, int H, const ZQFrameSizes& s) {
  // The side images' widths also set how far the corner pieces reach along the border. With L = 20
  // the top-left corner is one piece of 20 x 10 and one of 10 x 20.
  const int L = s[ZQFP_10].cx, R = s[ZQFP_12].cx;
  const int B21h = s[ZQFP_21].cy;
  const int T = kBorderThickness;
  ZQFrameHitRects r;
  r.a[ZQFR_TOPLEFT_H] = {0, 0, L, T};
  r.a[ZQFR_TOPLEFT_V] = {0, 0, T, L};
  r.a[ZQFR_BOTTOMLEFT_H] = {0, H - T, L, H};
  r.a[ZQFR_BOTTOMLEFT_V] = {0, H - L, T, H};
  r.a[ZQFR_TOPRIGHT_H] = {W - R, 0, W, T};
  r.a[ZQFR_TOPRIGHT_V] = {W - T, 0, W, R};
  // The bottom-right grip reaches as far as the right edge, like the other
  // corners reach as far as their side's edge.
  r.a[ZQFR_BOTTOMRIGHT_H] = {W - R, H - T, W, H};
  r.a[ZQFR_BOTTOMRIGHT_V] = {W - T, H - R, W, H};
  // The edges run the full height and width, straight through the corner pieces, so whoever tests
  // them must mind the order.
  r.a[ZQFR_LEFT] = {0, 0, L, H};
  r.a[ZQFR_RIGHT] = {W - R, 0, W, H};
  r.a[ZQFR_TOP] = {0, 0, W, kTopStrip};
  r.a[ZQFR_BOTTOM] = {0, H - B21h, W, H};
  return r;
}

namespace {

bool In(const ZQFrameHitRects& r, ZQFrameRect i, int x, int y) { return r.a[i].Contains(x, y); }

// Corners are asked before edges: the left edge, tested first, would take every point of the
// horizontal pieces at its two ends.
int SizingBoth(const ZQFrameHitRects& r, int x, int y) {
  if (In(r, ZQFR_TOPLEFT_H, x, y) || In(r, ZQFR_TOPLEFT_V, x, y)) return ZQHT_TOPLEFT;
  if (In(r, ZQFR_BOTTOMLEFT_H, x, y) || In(r, ZQFR_BOTTOMLEFT_V, x, y)) return ZQHT_BOTTOMLEFT;
  if (In(r, ZQFR_TOPRIGHT_H, x, y) || In(r, ZQFR_TOPRIGHT_V, x, y)) return ZQHT_TOPRIGHT;
  if (In(r, ZQFR_BOTTOMRIGHT_H, x, y) || In(r, ZQFR_BOTTOMRIGHT_V, x, y)) return ZQHT_BOTTOMRIGHT;
  if (In(r, ZQFR_LEFT, x, y)) return ZQHT_LEFT;
  if (In(r, ZQFR_RIGHT, x, y)) return ZQHT_RIGHT;
  if (In(r, ZQFR_TOP, x, y)) return ZQHT_TOP;
  if (In(r, ZQFR_BOTTOM, x, y)) return ZQHT_BOTTOM;
  return ZQHT_DEFAULT;
}

// Only the height changes: the vertical corner pieces and the top and bottom
// edges size, the horizontal pieces and the side edges drag the window.
int SizingHeightOnly(const ZQFrameHitRects& r, int x, int y) {
  if (In(r, ZQFR_TOPLEFT_V, x, y) || In(r, ZQFR_TOP, x, y) || In(r, ZQFR_TOPRIGHT_V, x, y))
    return ZQHT_TOP;
  if (In(r, ZQFR_BOTTOMLEFT_V, x, y) || In(r, ZQFR_BOTTOM, x, y) || In(r, ZQFR_BOTTOMRIGHT_V, x, y))
    return ZQHT_BOTTOM;
  for (ZQFrameRect i : {ZQFR_TOPLEFT_H, ZQFR_BOTTOMLEFT_H, ZQFR_TOPRIGHT_H, ZQFR_BOTTOMRIGHT_H,
                        ZQFR_LEFT, ZQFR_RIGHT})
    if (In(r, i, x, y)) return ZQHT_CAPTION;
  return ZQHT_DEFAULT;
}

// The mirror of SizingHeightOnly: horizontal corner pieces and side edges size, vertical pieces
// and the top and bottom edges drag. Where a side crosses the top or bottom edge, the side wins.
int SizingWidthOnly(const ZQFrameHitRects& r, int x, int y) {
  if (In(r, ZQFR_TOPLEFT_H, x, y) || In(r, ZQFR_LEFT, x, y) || In(r, ZQFR_BOTTOMLEFT_H, x, y))
    return ZQHT_LEFT;
  if (In(r, ZQFR_TOPRIGHT_H, x, y) || In(r, ZQFR_RIGHT, x, y) || In(r, ZQFR_BOTTOMRIGHT_H, x, y))
    return ZQHT_RIGHT;
  for (ZQFrameRect i : {ZQFR_TOPLEFT_V, ZQFR_BOTTOMLEFT_V, ZQFR_TOPRIGHT_V, ZQFR_BOTTOMRIGHT_V,
                        ZQFR_TOP, ZQFR_BOTTOM})
    if (In(r, i, x, y)) return ZQHT_CAPTION;
  return ZQHT_DEFAULT;
}

}  // namespace

int ZQFrameHitTest(const ZQFrameHitRects& rects, int x, int y, ZQFrameSizing sizing,
                   int nButtonCode, bool bInFrameRegion) {
  int nCode = ZQHT_DEFAULT;
  switch (sizing) {
    case ZQFrameSizing::Both:
      nCode = SizingBoth(rects, x, y);
      break;
    case ZQFrameSizing::HeightOnly:
      nCode = SizingHeightOnly(rects, x, y);
      break;
    case ZQFrameSizing::WidthOnly:
      nCode = SizingWidthOnly(rects, x, y);
      break;
  }
  // The border goes before the buttons, so a caption button reaching into the top 2 pixels does
  // not answer there.
  if (nCode != ZQHT_DEFAULT) return nCode;
  if (nButtonCode != ZQHT_NONE) return nButtonCode;
  return bInFrameRegion ? ZQHT_CAPTION : ZQHT_DEFAULT;
}

std::vector<ZQFramePiece> ZQLayoutFramePieces(int W, int H, const ZQFrameSizes& s) {
  const ZQFrameSize &s00 = s[ZQFP_00], &s01 = s[ZQFP_01], &s02 = s[ZQFP_02];
  const ZQFrameSize &s10 = s[ZQFP_10], &s12 = s[ZQFP_12];
  const ZQFrameSize &s20 = s[ZQFP_20], &s21 = s[ZQFP_21], &s22 = s[ZQFP_22];
  // Corners keep their image size and the edges fill the space between: in a frame 800 wide with
  // top corners of 100 and 120, the top edge is tiled from 100 to 680. A frame smaller than its
  // corners yields edges with right before left, which the caller must skip.
  return {
      {ZQFP_00, {0, 0, s00.cx, s00.cy}, false},
      {ZQFP_02, {W - s02.cx, 0, W, s02.cy}, false},
      {ZQFP_01, {s00.cx, 0, W - s02.cx, s01.cy}, true},
      {ZQFP_20, {0, H - s20.cy, s20.cx, H}, false},
      {ZQFP_22, {W - s22.cx, H - s22.cy, W, H}, false},
      {ZQFP_10, {0, s00.cy, s10.cx, H - s20.cy}, true},
      {ZQFP_12, {W - s12.cx, s02.cy, W, H - s22.cy}, true},
      {ZQFP_21, {s20.cx, H - s21.cy, W - s22.cx, H}, true},
  };
}

std::vector<ZQSkinRect> ZQFrameRegionBands(int W, int H, bool bShapedBottom) {
  // The two bands cross and leave 16 x 16 squares free at the corners. Without a shaped bottom the
  // second band runs down to H and covers the lower two squares.
  return {{kBandInset, 0, W - kBandInset, H},
          {0, kBandInset, W, bShapedBottom ? H - kBandInset : H}};
}

ZQSysMenuSpot ZQParseSysMenuStyle(const char* pszValue) {
  ZQSysMenuSpot spot;
  int kind = 0, l = 0, t = 0, r = 0, b = 0;
  // The numbers go into locals first, so a short or odd value leaves the default spot complete and
  // not half overwritten.
  if (!pszValue || std::sscanf(pszValue, "%d,%d,%d,%d,%d", &kind, &l, &t, &r, &b) != 5 ||
      (kind != 0 && kind != 1))
    return spot;
  spot.bEllipse = kind == 1;
  spot.rect = {l, t, r, b};
  return spot;
}

ZQTitleLayout ZQLayoutCentredTitle(int W, int w00, int w02, int nStripWidth, int nTitleHeight,
                                   int tw, int th) {
  ZQTitleLayout out;
  int t = std::min(w00, W / 3);
  // The right side keeps room for the corner image or the button strip, whichever is wider, with
  // the strip counted as at most a third of the frame.
  const int v = std::max(w02, std::min(nStripWidth, W / 3));
  const int room = W - v - t - kTitleGap;
  if (room < tw + kTitleIconRoom) {
    out.bShorten = true;
    // The 30 is the 12 of the title gap plus the icon's 18, so this is room less 18.
    out.nFitWidth = W - v - t - kTitleShortenGap;
  } else {
    // For W = 600, w00 = 100, w02 = 80, a strip of 90 and a text 200 wide, room is 398, so the
    // icon moves from 100 to 190 and the text starts at 208.
    t += (room - tw - kTitleIconRoom) / 2;
  }
  out.x = t + kTitleIconRoom;
  out.y = (nTitleHeight - th) / 2;
  out.nIconX = t;
  return out;
}
