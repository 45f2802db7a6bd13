// Points and rectangles of the table, in client pixels. Portable: the window
// code converts them to POINT and RECT at its edge.
#pragma once

#include <algorithm>

struct ZQPt {
  int x = 0, y = 0;
};

struct ZQSize {
  int cx = 0, cy = 0;
};

struct ZQRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  static ZQRect At(int x, int y, int cx, int cy) { return ZQRect{x, y, x + cx, y + cy}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Right and bottom edges are outside, as Windows' PtInRect has them.
  bool Contains(ZQPt p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool Contains(const ZQRect& r) const {
    return r.IsEmpty() ||
           (r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom);
  }
  ZQRect Inflated(int n) const { return ZQRect{left - n, top - n, right + n, bottom + n}; }
  ZQRect Union(const ZQRect& r) const {
    if (IsEmpty()) return r;
    if (r.IsEmpty()) return *this;
    return ZQRect{std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                  std::max(bottom, r.bottom)};
  }
  bool operator==(const ZQRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const ZQRect& o) const { return !(*this == o); }
};
