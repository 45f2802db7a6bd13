// This thread's windows as the system lists them: the popup menu window a
// tracked menu opens, and how many windows there are, so a test can see that
// nothing was left behind.
#pragma once

#include <windows.h>

#include <string>

// The visible popup menu window ("#32768") of this thread, if any.
inline HWND OpenMenuWindow() {
  HWND hFound = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM p) {
        char sz[16] = "";
        ::GetClassNameA(h, sz, sizeof sz);
        if (std::string(sz) == "#32768" && ::IsWindowVisible(h)) *reinterpret_cast<HWND*>(p) = h;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&hFound));
  return hFound;
}

inline int ThreadWindowCount() {
  int n = 0;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(), [](HWND, LPARAM p) { return ++*reinterpret_cast<int*>(p), TRUE; },
      reinterpret_cast<LPARAM>(&n));
  return n;
}
