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
  int nSystem = 0;  // windows of the system's own threads
};

bool IsSystemThread(DWORD dwThread);

void NoteWindow(HWND hWnd, ZQLeftWindows* pLeft) {
  DWORD dwProcess = 0;
  const DWORD dwThread = ::GetWindowThreadProcessId(hWnd, &dwProcess);
  if (dwProcess != pLeft->dwProcess) return;
  if (IsSystemThread(dwThread)) {
    ++pLeft->nSystem;
    return;
  }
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

// The module a thread started in, so a thread left behind says whose it is.
std::string ThreadStartModule(DWORD dwThread) {
  using PFN_NtQueryInformationThread = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  constexpr int kThreadQuerySetWin32StartAddress = 9;
  const auto pfnQuery = reinterpret_cast<PFN_NtQueryInformationThread>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  HANDLE hThread = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, dwThread);
  if (!pfnQuery || !hThread) {
    if (hThread) ::CloseHandle(hThread);
    return "?";
  }
  PVOID pStart = nullptr;
  const LONG status =
      pfnQuery(hThread, kThreadQuerySetWin32StartAddress, &pStart, sizeof pStart, nullptr);
  ::CloseHandle(hThread);
  HMODULE hModule = nullptr;
  char szPath[MAX_PATH] = "?";
  if (status == 0 && ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                          static_cast<LPCSTR>(pStart), &hModule))
    ::GetModuleFileNameA(hModule, szPath, sizeof szPath);
  return szPath;
}

std::string BaseName(const std::string& strPath) {
  const size_t slash = strPath.find_last_of('\\');
  return slash == std::string::npos ? strPath : strPath.substr(slash + 1);
}

// Threads the system's libraries start for themselves (the sound stack's
// device threads, for one) live as long as the process: they are not ours to end.
bool IsSystemThread(DWORD dwThread) {
  char szSystem[MAX_PATH] = "";
  const UINT n = ::GetSystemDirectoryA(szSystem, sizeof szSystem);
  const std::string strStart = ThreadStartModule(dwThread);
  return n > 0 && n < sizeof szSystem && strStart.size() > n &&
         ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, strStart.c_str(), int(n), szSystem,
                          int(n)) == CSTR_EQUAL &&
         strStart[n] == '\\';
}

struct ZQLeftThreads {
  int nCount = 0;         // ours, this one included
  std::string strSystem;  // where the system's own threads started
};

ZQLeftThreads ThreadsOfThisProcess() {
  ZQLeftThreads left;
  HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (hSnap == INVALID_HANDLE_VALUE) {
    left.nCount = -1;
    return left;
  }
  const DWORD dwProcess = ::GetCurrentProcessId();
  THREADENTRY32 te;
  te.dwSize = sizeof te;
  for (BOOL b = ::Thread32First(hSnap, &te); b; b = ::Thread32Next(hSnap, &te)) {
    if (te.th32OwnerProcessID != dwProcess) continue;
    if (te.th32ThreadID != ::GetCurrentThreadId() && IsSystemThread(te.th32ThreadID)) {
      if (left.strSystem.size() < 400)
        left.strSystem += " " + BaseName(ThreadStartModule(te.th32ThreadID));
    } else {
      ++left.nCount;
    }
  }
  ::CloseHandle(hSnap);
  return left;
}

// The exit code of a start-up that ended early: not a success.
constexpr int kStartUpFailedExitCode = 1;

}  // namespace

int CZendralApp::ExitInstance() {
  ODCtrlUninit();
  m_log.Write("%s(%d) shutdown: owner-draw controls ended", ZQ_LOGPOS(kLogApp));
  // A reporter that could not be made left no run-state file and no handle:
  // there is nothing to mark, stop or remove.
  if (m_bCrixOn && m_pRunState) {
    m_pRunState->Update(CRunStateFile::kExitInstance, "1");
    m_log.Write("%s(%d) shutdown: run state ExitInstance=1", ZQ_LOGPOS(kLogApp));
    StopCrashReporter();
    m_log.Write("%s(%d) shutdown: crash reporter stopped", ZQ_LOGPOS(kLogApp));
    m_pRunState->Remove();
    m_log.Write("%s(%d) shutdown: run-state file removed", ZQ_LOGPOS(kLogApp));
  }
  if (m_hCefModule) {
    if (auto pfn = reinterpret_cast<PFN_Shutdown>(
            reinterpret_cast<void*>(::GetProcAddress(m_hCefModule, "Shutdown"))))
      pfn();
    ::FreeLibrary(m_hCefModule);
    m_hCefModule = nullptr;
    m_log.Write("%s(%d) shutdown: browser library freed", ZQ_LOGPOS(kLogApp));
  }
  // GDI+ is left up until the process ends: objects released after this (the
  // static ones among them) still call into it.
  if (!m_bStarted) SetExitCode(kStartUpFailedExitCode);
  return CWinApp::ExitInstance();
}

CZendralApp::~CZendralApp() {
  // Also ends a connect worker that is still running.
  m_socket.Close();
  // The connection may outlive the log's end (its object is destroyed later).
  m_socket.SetLogSink(nullptr);
  const ZQLeftWindows left = LeftWindows();
  const ZQLeftThreads threads = ThreadsOfThisProcess();
  if (!threads.strSystem.empty() || left.nSystem)
    m_log.Write("%s(%d) shutdown: the system's own threads:%s, their windows %d",
                ZQ_LOGPOS(kLogApp), threads.strSystem.c_str(), left.nSystem);
  m_log.Write("%s(%d) shutdown: left windows=%d threads=%d classes:%s", ZQ_LOGPOS(kLogApp),
              left.nCount, threads.nCount, left.strClasses.c_str());
}
