// CRIX.dll: crash dumps through dbghelp and reports over TCP (see crix.h).
#define ZQ_CRIX_BUILD
#include "outside/crix/crix.h"

#include "outside/crix/zq_crix_wire.h"

// winsock2.h before windows.h, dbghelp.h after it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <dbghelp.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Applies to each address tried, so a host name with several addresses can take a multiple of it.
constexpr DWORD kConnectTimeoutMs = 3000;
// Bounds a single send or recv on the socket, not the transfer of a whole report.
constexpr DWORD kTransferTimeoutMs = 5000;
// How long a crashing thread waits for its dump and report before the process ends.
constexpr DWORD kCrashBudgetMs = 30000;
constexpr size_t kMaxProjectLength = 32;

// Kept per thread, so a failure on one thread does not overwrite what another is about to read.
thread_local int t_lastError = CRIX_ERROR_NONE;

// Returns 0, the failure value of most exports, so that a caller can record the error and leave in
// one statement.
int Fail(int error) {
  t_lastError = error;
  return 0;
}

// The exports touch its fields under g_lock; the crash worker reads them without it. The address
// of the object is the CRIX_HANDLE given to the caller.
struct Reporter {
  std::string project;               // letters, digits, "_" and "-" only
  std::string version, title, user;  // UTF-8
  ZQCrixServer server;
  bool hasServer = false;
  bool autoReport = false;
  std::wstring dumpDir;  // ends with a backslash
  // This reporter holds one WSAStartup reference, given back in CRIX_Destroy.
  bool winsock = false;
};

// Guards g_live, the reporters' fields and the exports' changes to g_handler. CrashFilter and
// CrashWorker do not take it, because the crashing thread may own it.
std::mutex g_lock;
std::set<Reporter*> g_live;

// The installed crash handler: at most one in the process.
struct CrashHandler {
  // Null while no handler is installed; the exports use it to tell whether the place is free.
  Reporter* owner = nullptr;
  LPTOP_LEVEL_EXCEPTION_FILTER previous = nullptr;
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  HANDLE request = nullptr;  // the filter asks the worker to report
  HANDLE done = nullptr;     // the worker has reported
  HANDLE stop = nullptr;     // the handler is being removed
  // Belongs to the crashing thread, which stays inside CrashFilter while the worker uses it.
  EXCEPTION_POINTERS* pointers = nullptr;
  DWORD crashedThreadId = 0;
  // Set to 1 by the first crashing thread; later ones see it and leave pointers and
  // crashedThreadId alone.
  volatile LONG entered = 0;
};
// Global because neither the filter nor the worker is handed a context of its own.
CrashHandler g_handler;

// Call with g_lock held, and use the result no longer than the lock is held. The handle is looked
// up in g_live by its address alone, so a stale or made-up one is refused without being
// dereferenced.
Reporter* Live(CRIX_HANDLE h) {
  Reporter* r = static_cast<Reporter*>(h);
  if (!r || g_live.count(r) == 0) {
    t_lastError = CRIX_ERROR_INVALID_HANDLE;
    return nullptr;
  }
  return r;
}

std::string AnsiToUtf8(const char* psz) {
  if (!psz || !*psz) return std::string();
  // With length -1 the counts include the NUL: "abc" gives nw 4 and n 4, and the final resize cuts
  // the text to 3. A count of 1 is just the NUL, and 0 is a failure; both give an empty text.
  const int nw = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  if (nw <= 1) return std::string();
  std::wstring w(size_t(nw), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, psz, -1, &w[0], nw);
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string out(size_t(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(size_t(n - 1));
  return out;
}

std::string WideToUtf8(const std::wstring& w) {
  if (w.empty()) return std::string();
  // The length is passed explicitly here, so n counts no NUL and nothing has to be cut off.
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), int(w.size()), &out[0], n, nullptr, nullptr);
  return out;
}

bool IsProjectCode(const char* psz) {
  if (!psz) return false;
  size_t n = 0;
  for (const char* p = psz; *p; ++p, ++n) {
    const char c = *p;
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    // n is the index of the current character, so the 33rd one (n = 32) is refused and a longer
    // text is not read to its end.
    if (!ok || n >= kMaxProjectLength) return false;
  }
  return n > 0;
}

std::wstring DumpFolder(const std::string& project) {
  wchar_t base[MAX_PATH];
  DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
  // A value that does not fit makes the call return the size it needs, so n >= MAX_PATH means that
  // base holds no usable path; the temporary folder is used as for a missing variable.
  if (n == 0 || n >= MAX_PATH) n = ::GetTempPathW(MAX_PATH, base);
  std::wstring dir(base, n < MAX_PATH ? n : 0);
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  dir += L"CRIX\\";
  dir += std::wstring(project.begin(), project.end());  // ASCII by its check
  dir += L'\\';
  return dir;
}

bool MakeFolders(const std::wstring& dir) {
  // The search starts at index 3 to step over a drive root such as "C:\". Each later backslash
  // ends one folder to create: "C:\a\b\" makes "C:\a", then "C:\a\b". The last folder is made
  // because dir ends with a backslash.
  for (size_t i = dir.find(L'\\', 3); i != std::wstring::npos; i = dir.find(L'\\', i + 1)) {
    const std::wstring part = dir.substr(0, i);
    if (!::CreateDirectoryW(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  return true;
}

uint64_t UnixNow() {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  const uint64_t t = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // FILETIME counts 100 ns steps since 1601: the distance to 1970 is taken off and the rest
  // divided down to seconds. 116444736010000000 gives 1.
  return (t - 116444736000000000ull) / 10000000ull;
}

// The fields every report of a reporter starts with.
std::string CommonFields(const Reporter& r) {
  CZQCrixWriter w;
  w.Text(kCrixProject, r.project);
  w.Text(kCrixVersion, r.version);
  w.Text(kCrixTitle, r.title);
  w.Text(kCrixUser, r.user);
  w.U32(kCrixProcessId, ::GetCurrentProcessId());
  w.U64(kCrixTime, UnixNow());
  return w.Bytes();
}

// ---- One report over TCP --------------------------------------------------------------
class Connection {
 public:
  ~Connection() {
    if (m_s != INVALID_SOCKET) ::closesocket(m_s);
  }

  bool Open(const ZQCrixServer& server) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    const std::string port = std::to_string(server.port);
    if (::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &list) != 0) return false;
    // Addresses are tried in the resolver's order, IPv4 and IPv6 alike, until TryConnect sets m_s.
    for (addrinfo* a = list; a && m_s == INVALID_SOCKET; a = a->ai_next) TryConnect(a);
    ::freeaddrinfo(list);
    return m_s != INVALID_SOCKET;
  }

  bool Send(const char* p, size_t n) {
    while (n > 0) {
      // The cap of 1 MiB keeps the conversion from size_t to int in range; send may also take less
      // than asked, hence the loop.
      const int chunk = int(std::min<size_t>(n, 1 << 20));
      const int sent = ::send(m_s, p, chunk, 0);
      if (sent <= 0) return false;
      p += sent;
      n -= size_t(sent);
    }
    return true;
  }
  bool Send(const std::string& s) { return Send(s.data(), s.size()); }

  // The file's bytes from its start, exactly nSize of them.
  bool SendFile(HANDLE hFile, uint64_t nSize) {
    // Static also keeps the 64 KB off the worker's stack.
    static char buffer[64 * 1024];  // used by one report at a time: the crash worker's
    ::SetFilePointer(hFile, 0, nullptr, FILE_BEGIN);
    while (nSize > 0) {
      DWORD got = 0;
      const DWORD want = DWORD(std::min<uint64_t>(nSize, sizeof buffer));
      // A short read counts as failure: the dump field's head has already announced nSize bytes,
      // so the stream cannot be completed correctly with fewer.
      if (!::ReadFile(hFile, buffer, want, &got, nullptr) || got != want) return false;
      if (!Send(buffer, got)) return false;
      nSize -= got;
    }
    return true;
  }

  bool ReadAnswer(uint32_t* pStatus) {
    char answer[kCrixAnswerSize];
    size_t have = 0;
    // TCP may deliver the answer in pieces, so it is gathered until complete; a close, an error or
    // a timeout ends the loop with false.
    while (have < sizeof answer) {
      const int got = ::recv(m_s, answer + have, int(sizeof answer - have), 0);
      if (got <= 0) return false;
      have += size_t(got);
    }
    return ZQReadCrixAnswer(answer, have, pStatus);
  }

 private:
  void TryConnect(const addrinfo* a) {
    SOCKET s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == INVALID_SOCKET) return;
    // The socket is non-blocking during the connect so that select can bound the wait; a blocking
    // connect would last as long as the system's own timeout.
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    bool ok = ::connect(s, a->ai_addr, int(a->ai_addrlen)) == 0;
    if (!ok && ::WSAGetLastError() == WSAEWOULDBLOCK) {
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_ZERO(&failed);
      FD_SET(s, &writable);
      FD_SET(s, &failed);
      // Split into seconds and microseconds: 3000 ms becomes 3 and 0.
      timeval tv{LONG(kConnectTimeoutMs / 1000), LONG(kConnectTimeoutMs % 1000) * 1000};
      int error = 0;
      int len = sizeof error;
      // Windows ignores the first argument and reports a failed connect in the third set, so
      // success needs exactly one ready entry, the writable one. SO_ERROR then confirms that no
      // error is pending.
      ok = ::select(0, nullptr, &writable, &failed, &tv) == 1 && FD_ISSET(s, &writable) &&
           ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len) == 0 &&
           error == 0;
    }
    if (!ok) {
      ::closesocket(s);
      return;
    }
    // Blocking again, because Send and ReadAnswer take a would-block result for a broken
    // connection and the two timeouts below act on blocking calls.
    nonBlocking = 0;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    DWORD timeout = kTransferTimeoutMs;
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout),
                 sizeof timeout);
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                 sizeof timeout);
    m_s = s;
  }

  SOCKET m_s = INVALID_SOCKET;
};

// Sends head, then the dump file's bytes when there is one, then tail, and
// reads the answer. An error code, CRIX_ERROR_NONE when the server took it.
int SendReport(const ZQCrixServer& server, const std::string& head, HANDLE hDump,
               uint64_t nDumpSize, const std::string& tail) {
  // Its destructor closes the socket on every return below.
  Connection c;
  if (!c.Open(server)) return CRIX_ERROR_NETWORK;
  if (!c.Send(head)) return CRIX_ERROR_NETWORK;
  // head must already end with the dump field's tag and length, since the file's bytes follow it
  // directly.
  if (hDump != INVALID_HANDLE_VALUE && !c.SendFile(hDump, nDumpSize)) return CRIX_ERROR_NETWORK;
  uint32_t status = 0;
  if (!c.Send(tail) || !c.ReadAnswer(&status)) return CRIX_ERROR_NETWORK;
  return status == 0 ? CRIX_ERROR_NONE : CRIX_ERROR_REFUSED;
}

// ---- The crash itself (on the handler's worker thread) ----------------------------------
std::wstring DumpPath(const Reporter& r) {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  wchar_t name[96];
  // The date and time parts have a fixed width and run from year to second, so that sorting the
  // names sorts by time; CRIX_DeleteLocalDumpFile relies on this and on the project name with "_"
  // in front.
  std::swprintf(name, 96, L"_%04u%02u%02u_%02u%02u%02u_%lu.dmp", st.wYear, st.wMonth, st.wDay,
                st.wHour, st.wMinute, st.wSecond, ::GetCurrentProcessId());
  return r.dumpDir + std::wstring(r.project.begin(), r.project.end()) + name;
}

void ReportCrash(Reporter& r, EXCEPTION_POINTERS* ep, DWORD crashedThreadId) {
  // Repeated although CRIX_StartCrashHandler made the folders, as they may have been removed
  // since. A failure shows up when the file cannot be created.
  MakeFolders(r.dumpDir);
  const std::wstring path = DumpPath(r);
  // Read access is needed as well, because SendFile reads the dump back through this same handle.
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  // FALSE says that ep is an address in the process doing the writing, which dumps itself here.
  MINIDUMP_EXCEPTION_INFORMATION info{crashedThreadId, ep, FALSE};
  const BOOL written = ::MiniDumpWriteDump(::GetCurrentProcess(), ::GetCurrentProcessId(), f,
                                           MiniDumpNormal, ep ? &info : nullptr, nullptr, nullptr);
  LARGE_INTEGER size{};
  ::GetFileSizeEx(f, &size);
  // The size limit also keeps the cast to uint32_t below lossless. When a condition fails, the
  // dump simply stays on disk.
  if (written && r.autoReport && r.hasServer && uint64_t(size.QuadPart) <= kCrixMaxDump) {
    CZQCrixWriter w;
    w.Raw(CommonFields(r));
    const EXCEPTION_RECORD* rec = ep ? ep->ExceptionRecord : nullptr;
    w.U32(kCrixExceptionCode, rec ? rec->ExceptionCode : 0);
    w.U64(kCrixExceptionAddress, rec ? uint64_t(uintptr_t(rec->ExceptionAddress)) : 0);
    w.U32(kCrixThreadId, crashedThreadId);
    w.Text(kCrixDumpPath, WideToUtf8(path));
    // Writes the tag and length alone; the bytes come from the file during SendReport, so the
    // whole dump is never held in memory, and End() closes the report after them.
    w.FieldHead(kCrixDump, uint32_t(size.QuadPart));
    SendReport(r.server, CZQCrixWriter::Head(ZQCrixKind::Crash) + w.Bytes(), f,
               uint64_t(size.QuadPart), CZQCrixWriter::End());
  }
  ::CloseHandle(f);
}

DWORD WINAPI CrashWorker(void*) {
  // The order matters: the request is index 0, which is the one tested below, and it wins if both
  // events are set.
  HANDLE waits[2] = {g_handler.request, g_handler.stop};
  if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 && g_handler.owner) {
    // The crashing thread may hold any lock, ours too: the reporter is read as it stands.
    ReportCrash(*g_handler.owner, g_handler.pointers, g_handler.crashedThreadId);
    ::SetEvent(g_handler.done);
  }
  return 0;
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* ep) {
  // A crash in the worker itself must not wait for done, which nobody else would set.
  if (::GetCurrentThreadId() == g_handler.threadId) return EXCEPTION_EXECUTE_HANDLER;
  // The exchange lets exactly one thread see 0, so one exception is reported even when several
  // threads crash together.
  if (::InterlockedExchange(&g_handler.entered, 1) == 0) {
    // Both values are stored before the event is set, since the worker reads them as soon as it
    // wakes.
    g_handler.pointers = ep;
    g_handler.crashedThreadId = ::GetCurrentThreadId();
    ::SetEvent(g_handler.request);
  }
  // A second thread that crashes meanwhile waits for the first one's report too.
  ::WaitForSingleObject(g_handler.done, kCrashBudgetMs);
  // Tells the system to end the process without passing the exception on to its own error
  // reporting.
  return EXCEPTION_EXECUTE_HANDLER;
}

void CloseHandler() {
  // Null handles are skipped, so this also cleans up after a start that got only part of its
  // objects.
  for (HANDLE* h : {&g_handler.thread, &g_handler.request, &g_handler.done, &g_handler.stop}) {
    if (*h) ::CloseHandle(*h);
    *h = nullptr;
  }
  g_handler.owner = nullptr;
  g_handler.threadId = 0;
}

bool StopHandlerLocked(Reporter* r) {
  // Call with g_lock held. A reporter that does not own the handler changes nothing, so one
  // reporter cannot remove another's. For the owner, the filter goes first so that no new crash is
  // sent to a worker about to end; then the worker is stopped and waited for, and its handles are
  // closed last.
  if (g_handler.owner != r) return false;
  ::SetUnhandledExceptionFilter(g_handler.previous);
  g_handler.previous = nullptr;
  ::SetEvent(g_handler.stop);
  ::WaitForSingleObject(g_handler.thread, kCrashBudgetMs);
  CloseHandler();
  return true;
}

}  // namespace

extern "C" {

CRIX_HANDLE CRIX_CALL CRIX_CreateA(const char* pszProject, const char* pszVersion,
                                   const char* pszTitle) {
  if (!IsProjectCode(pszProject)) {
    Fail(CRIX_ERROR_INVALID_ARGUMENT);
    return nullptr;
  }
  // Done before the reporter is allocated, so a failure leaves nothing to free.
  WSADATA wsa;
  if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
    Fail(CRIX_ERROR_SYSTEM);
    return nullptr;
  }
  Reporter* r = new Reporter;
  r->winsock = true;
  r->project = pszProject;
  r->version = AnsiToUtf8(pszVersion);
  r->title = AnsiToUtf8(pszTitle);
  r->dumpDir = DumpFolder(r->project);
  std::lock_guard<std::mutex> lock(g_lock);
  g_live.insert(r);
  t_lastError = CRIX_ERROR_NONE;
  return r;
}

int CRIX_CALL CRIX_SetReportServerA(CRIX_HANDLE h, const char* pszHost, int nPort) {
  std::lock_guard<std::mutex> lock(g_lock);
  Reporter* r = Live(h);
  if (!r) return 0;
  ZQCrixServer server;
  // Parsed into a local, so a bad address leaves the server set earlier in use.
  if (ZQParseCrixServer(pszHost, nPort, &server) != ZQCrixAddressError::None) {
    return Fail(CRIX_ERROR_INVALID_ARGUMENT);
  }
  r->server = server;
  r->hasServer = true;
  return 1;
}

int CRIX_CALL CRIX_SetUserIDA(CRIX_HANDLE h, const char* pszUserID) {
  std::lock_guard<std::mutex> lock(g_lock);
  Reporter* r = Live(h);
  if (!r) return 0;
  r->user = AnsiToUtf8(pszUserID);
  return 1;
}

int CRIX_CALL CRIX_DeleteLocalDumpFile(CRIX_HANDLE h, int nKeep) {
  std::wstring dir, prefix;
  {
    // The lock covers just the copying of the two texts; the folder is searched without it, so
    // that slow disk work does not hold up other calls.
    std::lock_guard<std::mutex> lock(g_lock);
    Reporter* r = Live(h);
    if (!r) return -1;
    dir = r->dumpDir;
    prefix = std::wstring(r->project.begin(), r->project.end()) + L"_";
  }
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE find = ::FindFirstFileW((dir + prefix + L"*.dmp").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      // The pattern also matches short names: only our own long names count.
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.size() > prefix.size() + 4 &&
          name.compare(0, prefix.size(), prefix) == 0 &&
          name.compare(name.size() - 4, 4, L".dmp") == 0) {
        names.push_back(name);
      }
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
  }
  std::sort(names.begin(), names.end());  // the names carry the time: oldest first
  // Zero or a negative nKeep keeps nothing.
  const size_t keep = nKeep > 0 ? size_t(nKeep) : 0;
  int deleted = 0;
  // Adding keep to i avoids the unsigned underflow of size() - keep. With 5 names and keep 2,
  // indexes 0 to 2 go; with keep 5 or more, none do.
  for (size_t i = 0; i + keep < names.size(); ++i) {
    // A file that cannot be deleted is passed over and not counted.
    if (::DeleteFileW((dir + names[i]).c_str())) ++deleted;
  }
  return deleted;
}

int CRIX_CALL CRIX_SetAutoReport(CRIX_HANDLE h, int bAuto) {
  std::lock_guard<std::mutex> lock(g_lock);
  Reporter* r = Live(h);
  if (!r) return 0;
  r->autoReport = bAuto != 0;
  return 1;
}

int CRIX_CALL CRIX_StartCrashHandler(CRIX_HANDLE h) {
  std::lock_guard<std::mutex> lock(g_lock);
  Reporter* r = Live(h);
  if (!r) return 0;
  // Starting twice is a success and leaves the running worker in place.
  if (g_handler.owner == r) return 1;
  if (g_handler.owner) return Fail(CRIX_ERROR_HANDLER_BUSY);
  // Made now, so that an unusable dump folder is reported to the caller and not first met during a
  // crash.
  if (!MakeFolders(r->dumpDir)) return Fail(CRIX_ERROR_SYSTEM);
  g_handler.request = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // Manual reset, unlike request: once set it releases all the threads waiting in CrashFilter, not
  // just one.
  g_handler.done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_handler.stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Set before the thread exists, because CrashWorker reads owner and the events from g_handler.
  g_handler.owner = r;
  g_handler.entered = 0;
  if (g_handler.request && g_handler.done && g_handler.stop) {
    // A stack of its own, so that a stack overflow can still be reported.
    g_handler.thread =
        ::CreateThread(nullptr, 256 * 1024, CrashWorker, nullptr, 0, &g_handler.threadId);
  }
  // One test covers both cases: if an event is missing, no thread was started and the handle is
  // still null.
  if (!g_handler.thread) {
    CloseHandler();
    return Fail(CRIX_ERROR_SYSTEM);
  }
  // Installed last, when the worker is there to answer; a crash any earlier goes to the filter
  // that was in place before.
  g_handler.previous = ::SetUnhandledExceptionFilter(CrashFilter);
  return 1;
}

int CRIX_CALL CRIX_StopCrashHandler(CRIX_HANDLE h) {
  std::lock_guard<std::mutex> lock(g_lock);
  Reporter* r = Live(h);
  if (!r) return 0;
  // The result is dropped: stopping a reporter whose handler is not running is a success too.
  StopHandlerLocked(r);
  return 1;
}

void CRIX_CALL CRIX_Destroy(CRIX_HANDLE h) {
  std::lock_guard<std::mutex> lock(g_lock);
  Reporter* r = Live(h);
  if (!r) return;
  // Must come before the delete, since the worker reads the reporter through g_handler.owner.
  StopHandlerLocked(r);
  g_live.erase(r);
  if (r->winsock) ::WSACleanup();
  delete r;
}

unsigned char CRIX_CALL CRIX_SendLog_TCPA(CRIX_HANDLE h, int nLevel, const char* pszCategory,
                                          const char* pszDetails, const char* pszTitle) {
  ZQCrixServer server;
  CZQCrixWriter w;
  {
    // The server and the common fields are copied under the lock and the sending is done outside
    // it, because the network can take seconds and would block the other exports meanwhile.
    std::lock_guard<std::mutex> lock(g_lock);
    Reporter* r = Live(h);
    if (!r) return 0;
    if (!r->hasServer) return static_cast<unsigned char>(Fail(CRIX_ERROR_NO_SERVER));
    server = r->server;
    w.Raw(CommonFields(*r));
  }
  w.I32(kCrixLevel, nLevel);
  w.Text(kCrixCategory, AnsiToUtf8(pszCategory));
  w.Text(kCrixDetails, AnsiToUtf8(pszDetails));
  w.Text(kCrixLogTitle, AnsiToUtf8(pszTitle));
  const int error = SendReport(server, CZQCrixWriter::Head(ZQCrixKind::Log) + w.Bytes(),
                               INVALID_HANDLE_VALUE, 0, CZQCrixWriter::End());
  if (error != CRIX_ERROR_NONE) return static_cast<unsigned char>(Fail(error));
  t_lastError = CRIX_ERROR_NONE;
  return 1;
}

// Reading does not clear the value, and the setters do not reset it on success, so consult it
// after a call that failed.
int CRIX_CALL CRIX_GetLastError(void) { return t_lastError; }

}  // extern "C"
