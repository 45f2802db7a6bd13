// Where each piece of a bitmap goes when it is laid over a rectangle in the
// framed layouts of DrawBitmapEx: one-to-one copies only, worked out apart from
// GDI so that painting and tests agree on every piece. Portable.
#pragma once

#include "afx/geometry.h"

#include <functional>
#include <vector>

// How a bitmap covers a destination rectangle. Any value not named here
// stretches the source over the destination.
enum ZQBitmapDrawMode : int {
  ZQDRAW_STRETCH = 0,
  ZQDRAW_COPY = 1,        // one copy of the destination's size from the source origin
  ZQDRAW_TILE = 3,        // the whole source repeated, cut at the edges
  ZQDRAW_THREE_PART = 4,  // rows of left third, tiled middle third, right third
  ZQDRAW_NINE_PART = 5,   // top, middle and bottom rows, each laid out as three parts
};

// One copy of the source rectangle's size from ptSrc to rcDest.
struct ZQBlitPiece {
  CRect rcDest;
  CPoint ptSrc;
};

using ZQBlitSink = std::function<void(const ZQBlitPiece&)>;

// Each piece for the copy, tile and framed modes, in drawing order, handed to
// sink as it is found (a small tile over a large area makes many); none for a
// stretch, an empty rectangle or a source too small to be cut in thirds.
void ZQLayoutBitmapEx(const CRect& rcDest, const CRect& rcSrc, ZQBitmapDrawMode nMode,
                      const ZQBlitSink& sink);
// The same pieces collected.
std::vector<ZQBlitPiece> ZQLayoutBitmapEx(const CRect& rcDest, const CRect& rcSrc,
                                          ZQBitmapDrawMode nMode);
