// The real mouse, driven through the system's input queue: the pointer moves and
// the left button goes down and up as a person's would, so windows get genuine
// WM_MOUSEMOVE, button and capture messages (and GetCursorPos and GetKeyState
// agree with them). Tests that use it run alone: the pointer is the display's.
#pragma once

#include "tests/support/message_pump.h"

#include <windows.h>

namespace real_mouse {

inline void Send(DWORD dwFlags, int x = 0, int y = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  if (dwFlags & MOUSEEVENTF_MOVE) {
    // Absolute coordinates run 0..65535 over the primary screen.
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = LONG((x * 65535 + cx / 2) / (cx - 1));
    in.mi.dy = LONG((y * 65535 + cy / 2) / (cy - 1));
    dwFlags |= MOUSEEVENTF_ABSOLUTE;
  }
  in.mi.dwFlags = dwFlags;
  ::SendInput(1, &in, sizeof in);
}

// Moves to (x, y) on the screen and handles what that brings.
inline void MoveTo(int x, int y) {
  Send(MOUSEEVENTF_MOVE, x, y);
  PumpUntil(
      [&] {
        POINT pt{};
        ::GetCursorPos(&pt);
        return pt.x == x && pt.y == y;
      },
      2000);
  PumpUntil([] { return false; }, 50);
}
inline void MoveTo(HWND hWnd, int x, int y) {  // client coordinates of hWnd
  POINT pt{x, y};
  ::ClientToScreen(hWnd, &pt);
  MoveTo(pt.x, pt.y);
}
inline void LeftDown() {
  Send(MOUSEEVENTF_LEFTDOWN);
  PumpUntil([] { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }, 2000);
  PumpUntil([] { return false; }, 50);
}
inline void LeftUp() {
  Send(MOUSEEVENTF_LEFTUP);
  PumpUntil([] { return (::GetKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
  PumpUntil([] { return false; }, 50);
}

}  // namespace real_mouse
