// The application's shutdown: the owner-draw library, the crash reporter and
// its run-state file, the browser library; then, as the object goes, the
// connection and a last look at what the process still holds.
#include "game/run_state.h"
#include "game/zendral_app.h"
#include "odctrl/od_theme_wnd.h"
#include "outside/cefbrowser/cef_browser.h"

#include <tlhelp32.h>
#include <windows.h>

#include <string>

namespace {

struct ZQLeftWindows {
  DWORD dwProcess = 0;
  int nCount = 0;
  std::string strClasses;
};

void NoteWindow(HWND hWnd, ZQLeftWindows* pLeft) {
  DWORD dwProcess = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcess);
  if (dwProcess != pLeft->dwProcess) return;
  char szClass[64] = {};
  ::GetClassNameA(hWnd, szClass, sizeof szClass);
  ++pLeft->nCount;
  if (pLeft->strClasses.size() < 400) pLeft->strClasses += std::string(" ") + szClass;
}

BOOL CALLBACK NoteTopLevel(HWND hWnd, LPARAM lParam) {
  NoteWindow(hWnd, reinterpret_cast<ZQLeftWindows*>(lParam));
  return TRUE;
}

// Top-level and message-only windows of this process.
ZQLeftWindows LeftWindows() {
  ZQLeftWindows left;
  left.dwProcess = ::GetCurrentProcessId();
  ::EnumWindows(&NoteTopLevel, reinterpret_cast<LPARAM>(&left));
  for (HWND h = ::FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); h;
       h = ::FindWindowExA(HWND_MESSAGE, h, nullptr, nullptr))
    NoteWindow(h, &left);
  return left;
}

int ThreadsOfThisProcess() {
  HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (hSnap == INVALID_HANDLE_VALUE) return -1;
  const DWORD dwProcess = ::GetCurrentProcessId();
  THREADENTRY32 te;
  te.dwSize = sizeof te;
  int n = 0;
  for (BOOL b = ::Thread32First(hSnap, &te); b; b = ::Thread32Next(hSnap, &te))
    if (te.th32OwnerProcessID == dwProcess) ++n;
  ::CloseHandle(hSnap);
  return n;
}

// The exit code of a start-up that ended early: not a success.
constexpr int kStartUpFailedExitCode = 1;

}  // namespace

int CZendralApp::ExitInstance() {
  ODCtrlUninit();
  m_log.Write("shutdown: owner-draw controls ended");
  if (m_bCrixOn && m_pRunState) {
    m_pRunState->Update(CRunStateFile::kExitInstance, "1");
    m_log.Write("shutdown: run state ExitInstance=1");
    StopCrashReporter();
    m_log.Write("shutdown: crash reporter stopped");
    m_pRunState->Remove();
    m_log.Write("shutdown: run-state file removed");
  }
  if (m_hCefModule) {
    if (auto pfn = reinterpret_cast<PFN_Shutdown>(
            reinterpret_cast<void*>(::GetProcAddress(m_hCefModule, "Shutdown"))))
      pfn();
    ::FreeLibrary(m_hCefModule);
    m_hCefModule = nullptr;
    m_log.Write("shutdown: browser library freed");
  }
  if (!m_bStarted) SetExitCode(kStartUpFailedExitCode);
  return CWinApp::ExitInstance();
}

CZendralApp::~CZendralApp() {
  // Also ends a connect worker that is still running.
  m_socket.Close();
  const ZQLeftWindows left = LeftWindows();
  m_log.Write("shutdown: left windows=%d threads=%d classes:%s", left.nCount,
              ThreadsOfThisProcess(), left.strClasses.c_str());
}
