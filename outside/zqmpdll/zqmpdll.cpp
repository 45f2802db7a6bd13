// ZQMPDll.dll: music files played through the multimedia command interface
// (MCI). Each file gets its own device alias. Opening the first file starts
// the system's whole media stack (a fifth of a second and more), so the
// commands go to a player thread of the library's own, in the order of the
// calls; the calls answer from the library's table of open files. The player
// starts once the calling thread has nothing else to do (its timer comes
// last of its messages), so the stack's start does not compete with the
// program's own start-up. The program calls in from its user-interface
// thread only, and a lock keeps the table whole all the same.
#include "outside/zqmpdll/zqmpdll.h"

#include <windows.h>

#include <mmsystem.h>
#include <objbase.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>

extern "C" {
int ZQMP_CALL ZQMPInit(void);
int ZQMP_CALL ZQMPIsValid(void);
int ZQMP_CALL ZQMPPlayFile(const char* pszFile, int nValue);
int ZQMP_CALL ZQMPStopPlayName(const char* pszFile);
int ZQMP_CALL ZQMPCloseAll(void);
}

ZQMP_CHECK_EXPORT(ZQMPInit);
ZQMP_CHECK_EXPORT(ZQMPIsValid);
ZQMP_CHECK_EXPORT(ZQMPPlayFile);
ZQMP_CHECK_EXPORT(ZQMPStopPlayName);
ZQMP_CHECK_EXPORT(ZQMPCloseAll);

namespace {

std::mutex g_lock;
bool g_bStarted = false;
std::string g_strRecord;  // the record file, empty while not recording
int g_nNextAlias = 1;
// File name (as given, lower-cased ASCII) → its device alias.
std::map<std::string, std::string> g_open;

// The player thread's work, run in the order of the calls: a command with a
// second form tried when the first fails; for an opening, the play after it
// (with its own second form), and the close when the play fails.
struct Job {
  std::string command, otherForm;
  std::string play, otherPlay, close;
};
std::deque<Job> g_jobs;
std::condition_variable g_jobsQueued;
bool g_bPlayerRunning = false;
UINT_PTR g_nStartTimer = 0;     // the caller's timer that starts the player, 0 when none waits
HMODULE g_hStartRef = nullptr;  // the library's reference the waiting start hands on

std::string KeyOf(const char* pszFile) {
  std::string s(pszFile);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool Send(const std::string& command) {
  return ::mciSendStringA(command.c_str(), nullptr, 0, nullptr) == 0;
}

bool SendEither(const std::string& command, const std::string& otherForm) {
  return Send(command) || (!otherForm.empty() && Send(otherForm));
}

void Run(const Job& job) {
  if (!SendEither(job.command, job.otherForm) || job.play.empty()) return;
  if (!SendEither(job.play, job.otherPlay)) Send(job.close);
}

// Runs the jobs as they come while a file is open, so each device lives in
// the thread (and COM apartment) that opened it; with no job left and no file
// open the thread ends, holding the library until it has (the program may
// free it meanwhile).
DWORD WINAPI PlayerThread(LPVOID hSelf) {
  ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> g(g_lock);
      g_jobsQueued.wait(g, [] { return !g_jobs.empty() || g_open.empty(); });
      if (g_jobs.empty()) {
        g_bPlayerRunning = false;
        break;
      }
      job = std::move(g_jobs.front());
      g_jobs.pop_front();
    }
    Run(job);
  }
  ::CoUninitialize();
  ::FreeLibraryAndExitThread(static_cast<HMODULE>(hSelf), 0);
  return 0;
}

// Starts the player thread with the library's reference hSelf; g_lock is
// held. Without a thread (none can be made), the jobs run here.
void StartPlayer(HMODULE hSelf) {
  if (hSelf) {
    if (HANDLE hThread = ::CreateThread(nullptr, 0, PlayerThread, hSelf, 0, nullptr)) {
      ::CloseHandle(hThread);
      g_bPlayerRunning = true;
      return;
    }
    ::FreeLibrary(hSelf);
  }
  while (!g_jobs.empty()) {
    Run(g_jobs.front());
    g_jobs.pop_front();
  }
}

void CALLBACK StartPlayerWhenIdle(HWND, UINT, UINT_PTR nTimer, DWORD) {
  ::KillTimer(nullptr, nTimer);
  std::lock_guard<std::mutex> g(g_lock);
  if (nTimer != g_nStartTimer) return;
  g_nStartTimer = 0;
  HMODULE hSelf = g_hStartRef;
  g_hStartRef = nullptr;
  StartPlayer(hSelf);
}

// Queues a job; g_lock is held. The player starts at the caller's timer,
// at once when no timer can be set.
void Queue(Job job) {
  g_jobs.push_back(std::move(job));
  if (g_bPlayerRunning) {
    g_jobsQueued.notify_one();
    return;
  }
  if (g_nStartTimer) return;
  HMODULE hSelf = nullptr;
  // The reference keeps the timer's procedure loaded until the thread has it.
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCSTR>(&PlayerThread), &hSelf))
    hSelf = nullptr;
  if (hSelf) {
    g_nStartTimer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &StartPlayerWhenIdle);
    if (g_nStartTimer) {
      g_hStartRef = hSelf;
      return;
    }
  }
  StartPlayer(hSelf);
}

// A name the command text can carry: no quote inside, a usable length.
bool IsPlayableName(const char* pszFile) {
  if (!pszFile || !*pszFile) return false;
  size_t n = std::strlen(pszFile);
  return n < MAX_PATH && std::strchr(pszFile, '"') == nullptr;
}

void CloseAlias(const std::string& alias) { Queue({"close " + alias, "", "", "", ""}); }

// One line at the end of the record file; each line is on disk when the call returns.
void Record(const std::string& line) {
  if (g_strRecord.empty()) return;
  if (FILE* f = std::fopen(g_strRecord.c_str(), "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

}  // namespace

int ZQMP_CALL ZQMPInit(void) {
  std::lock_guard<std::mutex> g(g_lock);
  char szRecord[MAX_PATH] = "";
  const DWORD n = ::GetEnvironmentVariableA("ZENDRAL_MUSIC_RECORD", szRecord, sizeof szRecord);
  g_strRecord = (n > 0 && n < sizeof szRecord) ? szRecord : "";
  Record("init");
  g_bStarted = true;
  return 1;
}

int ZQMP_CALL ZQMPIsValid(void) {
  std::lock_guard<std::mutex> g(g_lock);
  return g_bStarted ? 1 : 0;
}

int ZQMP_CALL ZQMPPlayFile(const char* pszFile, int nValue) {
  std::lock_guard<std::mutex> g(g_lock);
  if (pszFile) Record("play " + std::string(pszFile) + " " + std::to_string(nValue));
  if (!g_bStarted || !IsPlayableName(pszFile)) return 0;
  if (::GetFileAttributesA(pszFile) == INVALID_FILE_ATTRIBUTES) return 0;
  const std::string key = KeyOf(pszFile);
  auto it = g_open.find(key);
  if (it != g_open.end()) {
    CloseAlias(it->second);
    g_open.erase(it);
  }
  char szAlias[32];
  std::snprintf(szAlias, sizeof szAlias, "zqmp%d", g_nNextAlias++);
  const std::string alias(szAlias);
  // MP3 opens as a digital video device; WAVE and MIDI files as their own types.
  // A device without "repeat" plays the background music once.
  Queue({"open \"" + std::string(pszFile) + "\" type mpegvideo alias " + alias,
         "open \"" + std::string(pszFile) + "\" alias " + alias,
         "play " + alias + (nValue == 1 ? " repeat" : ""), nValue == 1 ? "play " + alias : "",
         "close " + alias});
  g_open[key] = alias;
  return 1;
}

int ZQMP_CALL ZQMPStopPlayName(const char* pszFile) {
  std::lock_guard<std::mutex> g(g_lock);
  if (!pszFile) return 0;
  Record("stop " + std::string(pszFile));
  auto it = g_open.find(KeyOf(pszFile));
  if (it == g_open.end()) return 0;
  CloseAlias(it->second);
  g_open.erase(it);
  return 1;
}

int ZQMP_CALL ZQMPCloseAll(void) {
  std::lock_guard<std::mutex> g(g_lock);
  Record("closeall");
  int n = 0;
  for (auto& entry : g_open) {
    CloseAlias(entry.second);
    ++n;
  }
  g_open.clear();
  return n;
}
