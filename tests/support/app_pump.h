// Pumps this thread's messages as the program's own loop does: each message is
// offered to the windows' PreTranslateMessage first (tooltips, dialog keys,
// accelerators), until a condition holds or a bound runs out.
#pragma once

#include "afx/wnd.h"

#include <windows.h>

#include <functional>

// TRUE when done() became true within nMaxMilliseconds.
inline bool PumpAppUntil(const std::function<bool()>& done, DWORD nMaxMilliseconds = 5000) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
      if (done()) return true;
    }
    if (done()) return true;
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= nMaxMilliseconds) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nMaxMilliseconds - spent, QS_ALLINPUT);
  }
}
