// What the owner-draw tests read back and draw with: a colour near enough to a
// theme's after the display's rounding, a colour as text for a failure and a
// plain bitmap of one colour. A window's pixels: CaptureWindow
// (tests/art/screen_capture.h) from the window's own DC.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace od_test {

inline bool Near(COLORREF a, COLORREF b, int tolerance = 8) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

inline std::string Hex(COLORREF c) {
  char s[16];
  std::snprintf(s, sizeof s, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

// A screen-compatible bitmap of cx by cy filled with cr; the caller deletes it.
inline HBITMAP SolidBitmap(int cx, int cy, COLORREF cr) {
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  HBRUSH hBrush = ::CreateSolidBrush(cr);
  const RECT rc = {0, 0, cx, cy};
  ::FillRect(hDC, &rc, hBrush);
  ::DeleteObject(hBrush);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  ::ReleaseDC(nullptr, hScreen);
  return hBitmap;
}

}  // namespace od_test
