// One top-level window of the table's size that paints a colour and a line of
// text, and a message loop: nothing of the client's. Once the window has been
// painted and the queue is idle, the file named by the first argument (if any)
// is written, so a benchmark knows when to measure.
//   floor_window.exe [READY_FILE]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 1300;
constexpr int kHeight = 800;
constexpr UINT_PTR kReadyTimer = 1;
const char kClass[] = "ZendralFloorWindow";
const char* g_pszReadyFile = nullptr;

void WriteReady() {
  if (!g_pszReadyFile) return;
  if (std::FILE* f = std::fopen(g_pszReadyFile, "w")) {
    std::fputs("ready\n", f);
    std::fclose(f);
  }
  g_pszReadyFile = nullptr;
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(hWnd, &ps);
      RECT rc;
      ::GetClientRect(hWnd, &rc);
      HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 96, 48));
      ::FillRect(hDC, &rc, hBrush);
      ::DeleteObject(hBrush);
      ::SetBkMode(hDC, TRANSPARENT);
      ::SetTextColor(hDC, RGB(255, 255, 255));
      static const char kText[] = "floor";
      ::TextOutA(hDC, 20, 20, kText, int(sizeof kText - 1));
      ::EndPaint(hWnd, &ps);
      // A timer message comes only once the queue holds nothing else.
      ::SetTimer(hWnd, kReadyTimer, 0, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kReadyTimer) {
        ::KillTimer(hWnd, kReadyTimer);
        WriteReady();
      }
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nShow) {
  if (__argc > 1) g_pszReadyFile = __argv[1];
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClass;
  if (!::RegisterClassA(&wc)) return 1;
  HWND hWnd = ::CreateWindowExA(0, kClass, "floor", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, hInstance, nullptr);
  if (!hWnd) return 1;
  ::ShowWindow(hWnd, nShow);
  ::UpdateWindow(hWnd);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return int(msg.wParam);
}
