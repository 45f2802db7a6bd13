#include "framework/paint/zq_draw_layout.h"

#include <algorithm>

namespace {

void Add(const ZQBlitSink& pieces, int x, int y, int cx, int cy, int sx, int sy) {
  if (cx > 0 && cy > 0) pieces({CRect(x, y, x + cx, y + cy), CPoint(sx, sy)});
}

// One band of height nBand at y, source row nSrcY: the left third at the left
// edge, the middle third tiled up to right - c, then the right third to the edge.
void AddThreeParts(const ZQBlitSink& pieces, const CRect& rcDest, const CRect& rcSrc, int y,
                   int nBand, int nSrcY) {
  const int c = rcSrc.Width() / 3;
  const int nDestW = rcDest.Width();
  Add(pieces, rcDest.left, y, std::min<int>(c, nDestW), nBand, rcSrc.left, nSrcY);
  int x = rcDest.left + c;
  while (x < rcDest.right - c) {
    const int cx = std::min<int>(c, rcDest.right - c - x);
    Add(pieces, x, y, cx, nBand, rcSrc.left + c, nSrcY);
    x += cx;
  }
  if (nDestW > c) {
    // A destination narrower than two thirds shows the right-hand end of the right third.
    const int nSrcX = 2 * c + std::max<int>(0, 2 * c - nDestW);
    Add(pieces, x, y, rcDest.right - x, nBand, rcSrc.left + nSrcX, nSrcY);
  }
}

void LayoutTile(const ZQBlitSink& pieces, const CRect& rcDest, const CRect& rcSrc) {
  const int w = rcSrc.Width(), h = rcSrc.Height();
  for (int y = rcDest.top; y < rcDest.bottom; y += h)
    for (int x = rcDest.left; x < rcDest.right; x += w)
      Add(pieces, x, y, std::min<int>(w, rcDest.right - x), std::min<int>(h, rcDest.bottom - y),
          rcSrc.left, rcSrc.top);
}

void LayoutThreePart(const ZQBlitSink& pieces, const CRect& rcDest, const CRect& rcSrc) {
  const int h = rcSrc.Height();
  for (int y = rcDest.top; y < rcDest.bottom; y += h)
    AddThreeParts(pieces, rcDest, rcSrc, y, std::min<int>(h, rcDest.bottom - y), rcSrc.top);
}

void LayoutNinePart(const ZQBlitSink& pieces, const CRect& rcDest, const CRect& rcSrc) {
  const int r = rcSrc.Height() / 3;
  int nBandIndex = 0;
  for (int y = rcDest.top; y < rcDest.bottom; ++nBandIndex) {
    const int g = std::min<int>(r, rcDest.bottom - y);
    const bool bLast = y + g >= rcDest.bottom;
    int nRowY;
    if (nBandIndex == 0)
      nRowY = 0;
    else if (nBandIndex == 1 && bLast && g < r)
      nRowY = 3 * r - g;  // the last lines of the bottom row close a short frame
    else if (rcDest.bottom - y > r)
      nRowY = r;
    else
      nRowY = 2 * r;
    AddThreeParts(pieces, rcDest, rcSrc, y, g, rcSrc.top + nRowY);
    y += g;
  }
}

}  // namespace

void ZQLayoutBitmapEx(const CRect& rcDest, const CRect& rcSrc, ZQBitmapDrawMode nMode,
                      const ZQBlitSink& pieces) {
  if (rcDest.IsRectEmpty() || rcSrc.IsRectEmpty()) return;
  switch (nMode) {
    case ZQDRAW_COPY:
      Add(pieces, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), rcSrc.left, rcSrc.top);
      break;
    case ZQDRAW_TILE:
      LayoutTile(pieces, rcDest, rcSrc);
      break;
    case ZQDRAW_THREE_PART:
      // Narrower than three pixels there is no third to tile.
      if (rcSrc.Width() >= 3) LayoutThreePart(pieces, rcDest, rcSrc);
      break;
    case ZQDRAW_NINE_PART:
      if (rcSrc.Width() >= 3 && rcSrc.Height() >= 3) LayoutNinePart(pieces, rcDest, rcSrc);
      break;
    default:
      break;
  }
}

std::vector<ZQBlitPiece> ZQLayoutBitmapEx(const CRect& rcDest, const CRect& rcSrc,
                                          ZQBitmapDrawMode nMode) {
  std::vector<ZQBlitPiece> pieces;
  ZQLayoutBitmapEx(rcDest, rcSrc, nMode,
                   [&](const ZQBlitPiece& piece) { pieces.push_back(piece); });
  return pieces;
}
