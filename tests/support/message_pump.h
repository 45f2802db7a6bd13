// Pumps this thread's messages until a condition holds or a bound runs out,
// so a test whose message never comes fails instead of hanging.
#pragma once

#include <windows.h>

#include <functional>

// TRUE when done() became true within nMaxMilliseconds.
inline bool PumpUntil(const std::function<bool()>& done, DWORD nMaxMilliseconds = 5000) {
  DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
      if (done()) return true;
    }
    if (done()) return true;
    DWORD spent = ::GetTickCount() - start;
    if (spent >= nMaxMilliseconds) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nMaxMilliseconds - spent, QS_ALLINPUT);
  }
}

// Handles whatever is queued now.
inline void PumpPending() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}
