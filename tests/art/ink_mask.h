// The ink of a caption or glyph on a button: the near-white pixels inside the
// button's rectangle of a screenshot, kept relative to their own bounding box,
// so the same picture compares equal wherever it is drawn and two pictures can
// be told apart by how much of their ink they do not share.
#pragma once

#include <windows.h>

#include <algorithm>
#include <ostream>
#include <vector>

struct InkMask {
  int nPixels = 0;
  int nRows = 0;  // rows holding ink
  int width = 0, height = 0;
  std::vector<bool> bits;  // width x height, top row first

  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[size_t(y) * width + x];
  }
  bool operator==(const InkMask& o) const {
    return width == o.width && height == o.height && bits == o.bits;
  }
};

inline std::ostream& operator<<(std::ostream& os, const InkMask& m) {
  return os << m.nPixels << " ink pixels in " << m.nRows << " rows, " << m.width << "x" << m.height;
}

// The themes' captions and glyphs are white on coloured faces; faces, their rims
// and the text's shadow never come this close to white.
inline bool IsInk(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return std::min({r, g, b}) >= 200 && std::max({r, g, b}) - std::min({r, g, b}) <= 40;
}

// pixelAt(x, y) reads the screenshot; rc is the button's rectangle in its coordinates.
template <class PixelAt>
InkMask InkIn(const RECT& rc, PixelAt pixelAt) {
  int left = rc.right, top = rc.bottom, right = rc.left, bottom = rc.top;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (IsInk(pixelAt(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  InkMask m;
  if (right <= left) return m;
  m.width = right - left;
  m.height = bottom - top;
  m.bits.assign(size_t(m.width) * m.height, false);
  for (int y = top; y < bottom; ++y) {
    bool bRow = false;
    for (int x = left; x < right; ++x)
      if (IsInk(pixelAt(x, y))) {
        m.bits[size_t(y - top) * m.width + (x - left)] = true;
        ++m.nPixels;
        bRow = true;
      }
    m.nRows += bRow ? 1 : 0;
  }
  return m;
}

// The share of the two masks' ink (laid over each other at their top-left
// corners) that only one of them has: 0 for the same picture, 1 for disjoint ones.
inline double InkDifference(const InkMask& a, const InkMask& b) {
  int nEither = 0, nOnlyOne = 0;
  for (int y = 0; y < std::max(a.height, b.height); ++y)
    for (int x = 0; x < std::max(a.width, b.width); ++x) {
      const bool inA = a.At(x, y), inB = b.At(x, y);
      nEither += (inA || inB) ? 1 : 0;
      nOnlyOne += (inA != inB) ? 1 : 0;
    }
  return nEither ? double(nOnlyOne) / nEither : 0.0;
}

// Two pictures a person tells apart at a glance differ in at least this share.
constexpr double kDistinctInk = 0.3;
