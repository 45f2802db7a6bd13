// What the display shows: a window's pixels read back from the screen into a
// DibSurface, and any DibSurface written as a PNG file for a person to look at.
#pragma once

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// The screen under hWnd's whole window rectangle, after it has painted.
inline std::unique_ptr<DibSurface> CaptureWindow(HWND hWnd) {
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::GdiFlush();
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  auto shot = std::make_unique<DibSurface>(rc.right - rc.left, rc.bottom - rc.top);
  HDC hScreen = ::GetDC(nullptr);
  ::BitBlt(shot->dc(), 0, 0, shot->width(), shot->height(), hScreen, rc.left, rc.top, SRCCOPY);
  ::ReleaseDC(nullptr, hScreen);
  return shot;
}

inline bool WritePng(const DibSurface& surface, const std::string& path) {
  std::vector<uint8_t> rgb(size_t(surface.width()) * size_t(surface.height()) * 3);
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      const COLORREF c = surface.Pixel(x, y);
      uint8_t* p = &rgb[(size_t(y) * size_t(surface.width()) + size_t(x)) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  return png_writer::Write(path, surface.width(), surface.height(), rgb);
}

// The folder of the running test program (in the build tree), with a backslash.
inline std::string TestProgramFolder() {
  char path[MAX_PATH] = "";
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path);
  return s.substr(0, s.find_last_of("\\/") + 1);
}
