// What a window shows: its pixels read back, from the screen or from its own
// DC, into a DibSurface, and any DibSurface written as a PNG file for a person
// to look at.
#pragma once

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// Where a window's pixels are read from: the screen under it, what the display
// shows (another program's window lying over it included), or the window's
// own DC, what it painted itself (prefer this wherever a test reads its own
// window; a window's colour key or alpha applies only on the screen), or its
// own DC as it stands, without the repaint: what another thread drew last.
enum class CaptureFrom { kScreen, kOwnDc, kOwnDcAsDrawn };

// hWnd's whole window rectangle, after it has painted (unless read as drawn).
inline std::unique_ptr<DibSurface> CaptureWindow(HWND hWnd,
                                                 CaptureFrom from = CaptureFrom::kScreen) {
  if (from != CaptureFrom::kOwnDcAsDrawn)
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::GdiFlush();
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  auto shot = std::make_unique<DibSurface>(rc.right - rc.left, rc.bottom - rc.top);
  const bool bScreen = from == CaptureFrom::kScreen;
  HWND hSource = bScreen ? nullptr : hWnd;
  HDC hDC = bScreen ? ::GetDC(nullptr) : ::GetWindowDC(hWnd);
  ::BitBlt(shot->dc(), 0, 0, shot->width(), shot->height(), hDC, bScreen ? rc.left : 0,
           bScreen ? rc.top : 0, SRCCOPY);
  ::ReleaseDC(hSource, hDC);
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
