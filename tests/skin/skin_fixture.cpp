/*
 * Gives the skin tests a private theme folder and tools to look at what is drawn.
 * SetUpSkinEnvironment has to run before the theme is used: it copies the theme into a temporary
 * folder and points the framework there, so that WriteSkinKey edits the copy. GrabWindow reads a
 * window's pixels from the screen, and SavePng stores them. WithBox drives a modal box from a
 * thread timer, because its caller is blocked until the box closes; the timer callback finds its
 * state through g_pWatch.
 */
#include "tests/skin/skin_fixture.h"

#include "afx/module.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_skin_package.h"
#include "framework/services/zq_theme.h"
#include "framework/skin/zq_skin_theme.h"
#include "framework/widgets/zq_framework_windows.h"

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// Also the mark that set-up has run; the folder object lives until the program ends.
std::unique_ptr<TempDir> g_themeRoot;
std::string g_themeRootPath;

void CopyTheme(const std::string& from, const std::string& to) {
  ::CopyFileA((from + "\\Zendral.thm").c_str(), (to + "\\Zendral.thm").c_str(), FALSE);
  ::CreateDirectoryA((to + "\\Theme").c_str(), nullptr);
  WIN32_FIND_DATAA fd;
  HANDLE h = ::FindFirstFileA((from + "\\Theme\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    // Skips "." and ".." along with real subfolders: the copy goes one level deep.
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      ::CopyFileA((from + "\\Theme\\" + fd.cFileName).c_str(),
                  (to + "\\Theme\\" + fd.cFileName).c_str(), FALSE);
  } while (::FindNextFileA(h, &fd));
  ::FindClose(h);
}

}  // namespace

const std::string& TestThemeRoot() { return g_themeRootPath; }

void SetUpSkinEnvironment() {
  if (g_themeRoot) return;
  if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
    AfxSetResourceHandle(hRes);
  g_themeRoot = std::make_unique<TempDir>();
  g_themeRootPath = g_themeRoot->path();
  CopyTheme(ZQGetProgramFolder(), g_themeRootPath);
  // Static, because its address is handed out below and has to stay valid after this function
  // returns. The path is filled in before SetupThemePaths gets the package.
  static CZQSkinPackage s_package;
  std::snprintf(s_package.m_szPath4, sizeof s_package.m_szPath4, "%s", g_themeRootPath.c_str());
  SetupThemePaths("Zendral", &s_package);
  ZQInstallFrameworkWindows();
}

void WriteSkinKey(const char* pszSkin, const char* pszKey, const char* pszValue) {
  const std::string section = std::string(ZQ_SKIN_SECTION_PREFIX) + pszSkin;
  ::WritePrivateProfileStringA(section.c_str(), pszKey, pszValue, ZQGetThemeFile());
}

Pixels GrabWindow(HWND hWnd) {
  Pixels p;
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  p.width = rc.right - rc.left;
  p.height = rc.bottom - rc.top;
  HDC hScreen = ::GetDC(nullptr);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  BITMAPINFO bi{};
  // The negative height puts the top row first, and 32 bits per pixel leave no padding between
  // rows, so pixel i starts at byte i * 4.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pBits = nullptr;
  HBITMAP hBmp = ::CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
  ::BitBlt(hMem, 0, 0, p.width, p.height, hScreen, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  const auto* px = static_cast<const uint8_t*>(pBits);
  p.rgb.resize(size_t(p.width) * p.height * 3);
  for (size_t i = 0; i < size_t(p.width) * p.height; ++i) {
    // A pixel lies in memory as blue, green, red and a spare byte; the result is red, green, blue.
    p.rgb[i * 3] = px[i * 4 + 2];
    p.rgb[i * 3 + 1] = px[i * 4 + 1];
    p.rgb[i * 3 + 2] = px[i * 4];
  }
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hBmp);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  return p;
}

bool SavePng(const Pixels& pixels, const std::string& name) {
  return png_writer::Write(name, pixels.width, pixels.height, pixels.rgb);
}

bool Near(COLORREF a, COLORREF b, int n) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= n &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= n &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= n;
}

namespace {

struct BoxWatch {
  std::set<HWND> known;
  std::function<void(HWND)> during;
  HWND hBox = nullptr;
  UINT_PTR nTimer = 0;
  DWORD dwStart = 0;
};
BoxWatch* g_pWatch = nullptr;

BOOL CALLBACK Collect(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::set<HWND>*>(lParam)->insert(hWnd);
  return TRUE;
}

void CALLBACK OnWatch(HWND, UINT, UINT_PTR, DWORD) {
  BoxWatch& w = *g_pWatch;
  if (w.hBox) {
    // The box outlived its test: end it with its first button.
    if (::IsWindow(w.hBox) && ::GetTickCount() - w.dwStart > 20000)
      ::PostMessageA(w.hBox, WM_COMMAND, 29714, 0);
    return;
  }
  std::set<HWND> now;
  ::EnumThreadWindows(::GetCurrentThreadId(), &Collect, LPARAM(&now));
  for (HWND h : now) {
    char cls[16] = {};
    ::GetClassNameA(h, cls, sizeof cls);
    if (!w.known.count(h) && ::IsWindowVisible(h) && std::string(cls) == "#32770") {
      // Set before during runs: if during handles messages, a further tick sees hBox and returns
      // instead of running during again.
      w.hBox = h;
      w.dwStart = ::GetTickCount();
      w.during(h);
      return;
    }
  }
}

}  // namespace

int WithBox(const std::function<int()>& fnShow, const std::function<void(HWND)>& fnDuring) {
  BoxWatch watch;
  ::EnumThreadWindows(::GetCurrentThreadId(), &Collect, LPARAM(&watch.known));
  watch.during = fnDuring;
  // Kept so that one WithBox can run inside another; while the inner one runs, ticks work on the
  // inner watch.
  BoxWatch* pOuter = g_pWatch;
  g_pWatch = &watch;
  watch.nTimer = ::SetTimer(nullptr, 0, 50, &OnWatch);
  const int result = fnShow();
  ::KillTimer(nullptr, watch.nTimer);
  g_pWatch = pOuter;
  return result;
}
