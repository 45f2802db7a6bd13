// show_record_hook: the window probe's "showrecord" sets this library's hook on
// every thread of the desktop, so the system loads it into each program that
// gets window messages. A program whose environment names a file in
// ZQ_SHOW_RECORD has every show and activation of its top-level windows
// appended there as the window gets the message, before the program goes on:
//   WM_SHOWWINDOW 0x... title=<caption>      (shown)
//   SWP_SHOWWINDOW 0x... title=<caption>     (shown by a position change)
//   WM_NCACTIVATE 0x... title=<caption>      (drawn as active)
//   WM_ACTIVATE 0x... title=<caption>        (activated)
// A test reads from it that a window was never shown, not only that it was
// hidden whenever it looked.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr char kRecordVariable[] = "ZQ_SHOW_RECORD";

// The record file of this program, looked up once: empty when none is asked for.
const char* RecordPath() {
  static char s_szPath[MAX_PATH] = {};
  static bool s_bRead = false;
  if (!s_bRead) {
    const DWORD n = ::GetEnvironmentVariableA(kRecordVariable, s_szPath, sizeof s_szPath);
    if (n == 0 || n >= sizeof s_szPath) s_szPath[0] = 0;
    s_bRead = true;
  }
  return s_szPath;
}

void Record(const char* pszWhat, HWND hWnd) {
  const char* pszPath = RecordPath();
  if (!*pszPath || (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) return;
  char szTitle[256] = {};
  ::GetWindowTextA(hWnd, szTitle, sizeof szTitle);
  char szLine[400];
  const int n =
      std::snprintf(szLine, sizeof szLine, "%s 0x%llX title=%s\n", pszWhat,
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hWnd)), szTitle);
  if (n <= 0) return;
  HANDLE h = ::CreateFileA(pszPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(h, szLine, DWORD(n < int(sizeof szLine) ? n : int(sizeof szLine) - 1), &written,
              nullptr);
  ::CloseHandle(h);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ShowRecordHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION) {
    const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    switch (p->message) {
      case WM_SHOWWINDOW:
        if (p->wParam) Record("WM_SHOWWINDOW", p->hwnd);
        break;
      case WM_WINDOWPOSCHANGING:
        if (reinterpret_cast<const WINDOWPOS*>(p->lParam)->flags & SWP_SHOWWINDOW)
          Record("SWP_SHOWWINDOW", p->hwnd);
        break;
      case WM_NCACTIVATE:
        if (p->wParam) Record("WM_NCACTIVATE", p->hwnd);
        break;
      case WM_ACTIVATE:
        if (LOWORD(p->wParam) != WA_INACTIVE) Record("WM_ACTIVATE", p->hwnd);
        break;
      default:
        break;
    }
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}
