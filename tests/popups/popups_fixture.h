// What the popup windows' tests share: the resource library for the dialog
// templates, a window's own picture drawn into a surface, pixels compared with
// a tolerance, and PNG files written beside the test program.
#pragma once

#include "afx/module.h"
#include "framework/services/zq_file_utils.h"
#include "tests/art/screen_capture.h"

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

inline void LoadPopupResources() {
  static HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr);
  if (hRes) AfxSetResourceHandle(hRes);
}

// The window's client area as it paints itself (WM_PRINTCLIENT).
inline std::unique_ptr<DibSurface> PrintClient(HWND hWnd) {
  RECT rc{};
  ::GetClientRect(hWnd, &rc);
  auto s = std::make_unique<DibSurface>(rc.right, rc.bottom, RGB(1, 2, 3));
  ::SendMessageA(hWnd, WM_PRINTCLIENT, WPARAM(s->dc()), PRF_CLIENT);
  ::GdiFlush();
  return s;
}

inline bool Near(COLORREF a, COLORREF b, int n = 8) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= n &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= n &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= n;
}

// How many pixels of the rectangle are near the colour.
inline int CountNear(const DibSurface& s, RECT rc, COLORREF c, int n = 40) {
  int count = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (x >= 0 && y >= 0 && x < s.width() && y < s.height() && Near(s.Pixel(x, y), c, n)) ++count;
  return count;
}
