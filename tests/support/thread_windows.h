// This thread's windows as the system lists them: the popup menu window a
// tracked menu opens, and how many windows there are, so a test can see that
// nothing was left behind.
#pragma once

#include <windows.h>

#include <cstring>

namespace thread_windows_detail {

inline BOOL CALLBACK FindMenu(HWND hWnd, LPARAM lParam) {
  char sz[16] = "";
  ::GetClassNameA(hWnd, sz, sizeof sz);
  if (std::strcmp(sz, "#32768") == 0 && ::IsWindowVisible(hWnd))
    *reinterpret_cast<HWND*>(lParam) = hWnd;
  return TRUE;
}

inline BOOL CALLBACK Count(HWND, LPARAM lParam) {
  ++*reinterpret_cast<int*>(lParam);
  return TRUE;
}

}  // namespace thread_windows_detail

// The visible popup menu window ("#32768") of this thread, if any.
inline HWND OpenMenuWindow() {
  HWND hFound = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), thread_windows_detail::FindMenu,
                      reinterpret_cast<LPARAM>(&hFound));
  return hFound;
}

inline int ThreadWindowCount() {
  int n = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), thread_windows_detail::Count,
                      reinterpret_cast<LPARAM>(&n));
  return n;
}
