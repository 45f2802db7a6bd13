// CPoint, CSize, CRect: on Windows they are the SDK's POINT, SIZE and RECT, so
// they pass straight to the API; elsewhere they keep the same fields.
#pragma once

#include "afx/types.h"

#include <algorithm>

#ifdef _WIN32
using AfxPointBase = POINT;
using AfxSizeBase = SIZE;
using AfxRectBase = RECT;
#else
struct AfxPointBase {
  LONG x, y;
};
struct AfxSizeBase {
  LONG cx, cy;
};
// The field order matters: the CRect constructors fill the base by position.
struct AfxRectBase {
  LONG left, top, right, bottom;
};
#endif

class CSize : public AfxSizeBase {
 public:
  CSize() : AfxSizeBase{0, 0} {}
  CSize(int x, int y) : AfxSizeBase{x, y} {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const CSize& o) const { return !(*this == o); }
};

class CPoint : public AfxPointBase {
 public:
  CPoint() : AfxPointBase{0, 0} {}
  CPoint(int ix, int iy) : AfxPointBase{ix, iy} {}
  // Implicit, so a function can fill a plain POINT and return it as a CPoint.
  CPoint(const AfxPointBase& p) : AfxPointBase(p) {}  // NOLINT
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint operator+(const CSize& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const CSize& s) const { return CPoint(x - s.cx, y - s.cy); }
  CSize operator-(const CPoint& p) const { return CSize(x - p.x, y - p.y); }
};

// Right and bottom lie just outside the rectangle, so width is right - left. Nothing forces left
// <= right or top <= bottom; an inverted rectangle has a negative width or height and counts as
// empty until NormalizeRect swaps its edges.
class CRect : public AfxRectBase {
 public:
  CRect() : AfxRectBase{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : AfxRectBase{l, t, r, b} {}
  CRect(const AfxRectBase& r) : AfxRectBase(r) {}  // NOLINT
  CRect(const CPoint& pt, const CSize& sz) : AfxRectBase{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the half toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Stricter than IsRectEmpty: (5, 5, 5, 5) is empty but not null.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool PtInRect(const CPoint& p) const {
    // Left and top are inside, right and bottom are not, so a point on the edge shared by two
    // adjacent rectangles belongs to just one of them.
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }

  void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(const CPoint& p) { OffsetRect(p.x, p.y); }
  // Moves both sides, so the width grows by 2 * dx and the height by 2 * dy.
  void InflateRect(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  // Doesn't stop at zero: deflating a width of 10 by 6 leaves -2, which IsRectEmpty reports as
  // empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  bool IntersectRect(const CRect& a, const CRect& b) {
    // Built in a local so that a or b may be this rectangle. (0, 0, 10, 10) and (5, 5, 20, 20)
    // give (5, 5, 10, 10); rectangles that merely touch give an empty result, stored as all zeros.
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (r.IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    *this = r;
    return true;
  }
  bool UnionRect(const CRect& a, const CRect& b) {
    // An empty rectangle is left out, or its coordinates would stretch the result. When both are
    // empty, b's coordinates are copied as they are and the result is false.
    if (a.IsRectEmpty()) {
      *this = b;
      return !b.IsRectEmpty();
    }
    if (b.IsRectEmpty()) {
      *this = a;
      return true;
    }
    // The bounding box of both, which may cover area in neither. The arguments are computed before
    // SetRect writes, so a or b may be this rectangle.
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
    return true;
  }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
#ifdef _WIN32
  // Gives the API write access to this rectangle; a const CRect converts only to the read-only
  // pointer below.
  operator LPRECT() { return this; }             // NOLINT: passes to the API as MFC does
  operator const RECT*() const { return this; }  // NOLINT
#endif
};
