// What the owner-draw tests read back and draw with: a colour near enough to a
// theme's after the display's rounding, a colour as text for a failure, a
// plain bitmap of one colour, and a window's pixels read from its own DC.
#pragma once

#include "tests/art/dib_surface.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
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

// hWnd's whole window as it has just painted itself, read from its own DC
// rather than from the screen, where another program's window may lie over it.
inline std::unique_ptr<DibSurface> CaptureOwnWindow(HWND hWnd) {
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::GdiFlush();
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  auto shot = std::make_unique<DibSurface>(rc.right - rc.left, rc.bottom - rc.top);
  HDC hDC = ::GetWindowDC(hWnd);
  ::BitBlt(shot->dc(), 0, 0, shot->width(), shot->height(), hDC, 0, 0, SRCCOPY);
  ::ReleaseDC(hWnd, hDC);
  return shot;
}

}  // namespace od_test
