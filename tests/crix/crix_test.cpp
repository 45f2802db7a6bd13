// CRIX.dll through its import library: reports to a loopback server, a real
// crash in a child program, the dump folder, and calls with bad arguments.
#include "outside/crix/crix.h"

#include "tests/crix/crix_test_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// A crash has 30 s for its dump and report before its process ends; on a
// loaded machine it may take much of that, so the test waits twice as long.
constexpr DWORD kWaitMs = 60000;

// Asks for the length first, then converts into a string of that size. Passing the byte count
// keeps a terminator out of the result; empty or failing input gives an empty string.
std::wstring Utf8ToWide(const std::string& s) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), &w[0], n);
  return w;
}

// The documented dump folder of a project.
std::wstring DumpFolder(const char* project) {
  // Works the folder out separately from the library, so that the tests can compare the two. For
  // K_CRASH it ends in CRIX\K_CRASH\.
  wchar_t base[MAX_PATH];
  DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
  // Zero means the variable is missing or empty, and a value of MAX_PATH or more is the size that
  // would have been needed. Either way base holds no usable path, so the temporary folder takes
  // its place.
  if (n == 0 || n >= MAX_PATH) n = ::GetTempPathW(MAX_PATH, base);
  std::wstring dir(base, n);
  if (dir.back() != L'\\') dir += L'\\';
  const std::string p(project);
  // Widens the project code byte by byte, which is right for ASCII codes only.
  return dir + L"CRIX\\" + std::wstring(p.begin(), p.end()) + L"\\";
}

// Binary mode keeps line-end translation from changing the dump's bytes. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::wstring& path) {
  std::ifstream f(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int CountDumps(const std::wstring& dir) {
  WIN32_FIND_DATAW fd;
  HANDLE h = ::FindFirstFileW((dir + L"*.dmp").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  // FindFirstFileW has already delivered the first match, so it is counted before the next is
  // asked for.
  do ++n;
  while (::FindNextFileW(h, &fd));
  ::FindClose(h);
  return n;
}

// Starts crix_victim from the test's own folder.
PROCESS_INFORMATION StartVictim(const char* project, int port, int autoReport,
                                const char* how = "") {
  wchar_t exe[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path(exe, n);
  path = path.substr(0, path.rfind(L'\\') + 1) + L"crix_victim.exe";
  const std::string args = std::string(project) + " " + std::to_string(port) + " " +
                           std::to_string(autoReport) + " " + how;
  // CreateProcessW may write to its command line, so it gets a writable string. The quotes keep a
  // path with spaces as one argument. An empty "how" leaves only a trailing blank, and the victim
  // then sees three arguments after its name.
  std::wstring cmd = L"\"" + path + L"\" " + std::wstring(args.begin(), args.end());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(path.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
    // After a failed start pi is still all zero, so callers test hProcess before they go on.
    ADD_FAILURE() << "cannot start crix_victim, error " << ::GetLastError();
  }
  return pi;
}

// Ends the victim by force if it overruns the wait, and closes both handles in either case. It
// must be called once for each started victim, and pi's handles are of no use afterwards.
DWORD WaitForExit(const PROCESS_INFORMATION& pi) {
  DWORD code = 0;
  if (::WaitForSingleObject(pi.hProcess, kWaitMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(pi.hProcess, 1);
    ADD_FAILURE() << "crix_victim did not end";
  }
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return code;
}

// A reporter pointed at the loopback server.
class Reporter {
 public:
  // Uses EXPECT because a constructor cannot return early through ASSERT; a test goes on even if
  // the set-up failed. Tests declare the server first, so the reporter is destroyed before it.
  Reporter(const char* project, int port) : m_h(CRIX_CreateA(project, "2.21.6.4", "Zendral")) {
    EXPECT_NE(nullptr, m_h) << CRIX_GetLastError();
    EXPECT_EQ(1, CRIX_SetReportServerA(m_h, "127.0.0.1", port));
  }
  ~Reporter() { CRIX_Destroy(m_h); }
  CRIX_HANDLE h() const { return m_h; }

 private:
  CRIX_HANDLE m_h;
};

}  // namespace

TEST(CrixCrash, DeliberateCrash_LeavesMinidumpAndReportReachesServer) {
  CrixTestServer server;
  ASSERT_NE(0, server.Port());
  PROCESS_INFORMATION pi = StartVictim("K_CRASH", server.Port(), 1);
  ASSERT_NE(nullptr, pi.hProcess);
  ZQCrixReport rep;
  std::string why;
  // The report is taken before the wait for the exit, because the victim sends it from its crash
  // handler while its process is still alive.
  const bool got = server.Receive(kWaitMs, 0, &rep, &why);
  const DWORD pid = pi.dwProcessId;
  // Comes before the assertion on got, so the victim is waited for and its handles are closed even
  // when no report arrived.
  EXPECT_EQ(DWORD(EXCEPTION_ACCESS_VIOLATION), WaitForExit(pi));
  ASSERT_TRUE(got) << why;

  EXPECT_EQ(ZQCrixKind::Crash, rep.kind);
  EXPECT_EQ("K_CRASH", rep.project);
  EXPECT_EQ("2.21.6.4", rep.version);
  EXPECT_EQ(u8"测试用户", rep.user);
  EXPECT_EQ(pid, rep.processId);
  EXPECT_EQ(uint32_t(EXCEPTION_ACCESS_VIOLATION), rep.exceptionCode);
  // The victim writes through a null pointer, so a zero here could mean that the data address was
  // reported instead of the instruction's.
  EXPECT_NE(0u, rep.exceptionAddress);
  EXPECT_NE(0u, rep.threadId);
  ASSERT_GE(rep.dump.size(), 32u);
  EXPECT_EQ("MDMP", rep.dump.substr(0, 4));

  // The dump stays in the documented folder, and it is what was sent.
  const std::wstring path = Utf8ToWide(rep.dumpPath);
  const std::wstring dir = DumpFolder("K_CRASH");
  // Position 0 means the reported path begins with the expected folder.
  EXPECT_EQ(0u, path.find(dir)) << rep.dumpPath;
  ASSERT_TRUE(Exists(path)) << rep.dumpPath;
  EXPECT_EQ(rep.dump, ReadFile(path));
}

TEST(CrixCrash, StackOverflow_IsReportedFromTheHandlersOwnStack) {
  CrixTestServer server;
  PROCESS_INFORMATION pi = StartVictim("K_OVERFLOW", server.Port(), 1, "overflow");
  ASSERT_NE(nullptr, pi.hProcess);
  ZQCrixReport rep;
  std::string why;
  const bool got = server.Receive(kWaitMs, 0, &rep, &why);
  // The exit code is the exception's own code, so the handler lets the process end as the crash
  // would have ended it.
  EXPECT_EQ(DWORD(EXCEPTION_STACK_OVERFLOW), WaitForExit(pi));
  ASSERT_TRUE(got) << why;
  EXPECT_EQ(uint32_t(EXCEPTION_STACK_OVERFLOW), rep.exceptionCode);
  EXPECT_EQ("MDMP", rep.dump.substr(0, 4));
}

TEST(CrixCrash, AutoReportOff_LeavesMinidumpAndSendsNothing) {
  CrixTestServer server;
  PROCESS_INFORMATION pi = StartVictim("K_NOAUTO", server.Port(), 0);
  ASSERT_NE(nullptr, pi.hProcess);
  // The exit has to come first: asked earlier, Pending could answer false merely because the
  // victim had not got that far.
  EXPECT_EQ(DWORD(EXCEPTION_ACCESS_VIOLATION), WaitForExit(pi));
  // The handler had finished before the process ended: nothing can come later.
  EXPECT_FALSE(server.Pending());
  // The victim deleted earlier dumps at its start: this run's is the only one.
  EXPECT_EQ(1, CountDumps(DumpFolder("K_NOAUTO")));
}

TEST(CrixLog, ServerTakesIt_OneAndEveryFieldArrives) {
  CrixTestServer server;
  Reporter r("K_LOG", server.Port());
  // The name goes in as a narrow string and is compared at the server with its UTF-8 form.
  CRIX_SetUserIDA(r.h(), "张三");
  ZQCrixReport rep;
  std::string why;
  bool got = false;
  // CRIX_SendLog_TCPA returns only with the server's verdict, so the server has to run on another
  // thread. got, why and rep are read after the join, when that thread no longer writes them.
  std::thread t([&] { got = server.Receive(kWaitMs, 0, &rep, &why); });
  const unsigned char taken = CRIX_SendLog_TCPA(
      r.h(), 0, "game start", "can not enter channel,Vorl 617", "can not enter channel");
  t.join();
  EXPECT_EQ(1, taken) << CRIX_GetLastError();
  ASSERT_TRUE(got) << why;
  EXPECT_EQ(ZQCrixKind::Log, rep.kind);
  EXPECT_EQ("K_LOG", rep.project);
  EXPECT_EQ(u8"张三", rep.user);
  EXPECT_EQ(0, rep.level);
  EXPECT_EQ("game start", rep.category);
  EXPECT_EQ("can not enter channel,Vorl 617", rep.details);
  EXPECT_EQ("can not enter channel", rep.logTitle);
  EXPECT_EQ(::GetCurrentProcessId(), rep.processId);
}

TEST(CrixLog, ServerRefuses_ZeroAndRefused) {
  CrixTestServer server;
  Reporter r("K_LOG", server.Port());
  ZQCrixReport rep;
  // Status 3 stands for any nonzero answer: the report arrives whole, but the server does not
  // accept it.
  std::thread t([&] { server.Receive(kWaitMs, 3, &rep, nullptr); });
  const unsigned char taken = CRIX_SendLog_TCPA(r.h(), 1, "c", "d", "t");
  t.join();
  EXPECT_EQ(0, taken);
  EXPECT_EQ(CRIX_ERROR_REFUSED, CRIX_GetLastError());
}

TEST(CrixLog, NobodyListens_ZeroAndNetwork) {
  CrixTestServer server;
  Reporter r("K_LOG", server.Port());
  // The port was really bound a moment ago and is closed now, so the connection is refused, unlike
  // the test below, where no address is set at all.
  server.Close();
  EXPECT_EQ(0, CRIX_SendLog_TCPA(r.h(), 1, "c", "d", "t"));
  EXPECT_EQ(CRIX_ERROR_NETWORK, CRIX_GetLastError());
}

TEST(CrixLog, NoServerSet_ZeroAndNoServer) {
  CRIX_HANDLE h = CRIX_CreateA("K_LOG", "1", "t");
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(0, CRIX_SendLog_TCPA(h, 1, "c", "d", "t"));
  EXPECT_EQ(CRIX_ERROR_NO_SERVER, CRIX_GetLastError());
  // The blank makes the host name invalid, so the address is refused when it is set, before any
  // connection is tried.
  EXPECT_EQ(0, CRIX_SetReportServerA(h, "no host", 10007));
  EXPECT_EQ(CRIX_ERROR_INVALID_ARGUMENT, CRIX_GetLastError());
  CRIX_Destroy(h);
}

TEST(CrixCalls, NoReporter_EveryCallFailsQuietly) {
  // The program reports a failed channel entry, and stops and destroys after a
  // failed creation, with the empty handle.
  EXPECT_EQ(0, CRIX_SendLog_TCPA(nullptr, 0, "game start", "d", "t"));
  EXPECT_EQ(CRIX_ERROR_INVALID_HANDLE, CRIX_GetLastError());
  EXPECT_EQ(0, CRIX_SetReportServerA(nullptr, "127.0.0.1", 10007));
  EXPECT_EQ(0, CRIX_SetUserIDA(nullptr, "u"));
  // This call returns a count, where 0 means nothing was deleted, so failure needs -1.
  EXPECT_EQ(-1, CRIX_DeleteLocalDumpFile(nullptr, 0));
  EXPECT_EQ(0, CRIX_SetAutoReport(nullptr, 1));
  EXPECT_EQ(0, CRIX_StartCrashHandler(nullptr));
  EXPECT_EQ(0, CRIX_StopCrashHandler(nullptr));
  CRIX_Destroy(nullptr);
  EXPECT_EQ(CRIX_ERROR_INVALID_HANDLE, CRIX_GetLastError());
  // A freed reporter is no reporter either.
  CRIX_HANDLE h = CRIX_CreateA("K_CALLS", "1", "t");
  CRIX_Destroy(h);
  // h still holds its old nonzero value, so a check for null alone would not catch it.
  EXPECT_EQ(0, CRIX_SetAutoReport(h, 1));
  EXPECT_EQ(CRIX_ERROR_INVALID_HANDLE, CRIX_GetLastError());
}

TEST(CrixCalls, BadProjectCode_NoReporterAndInvalidArgument) {
  const std::string tooLong(33, 'K');
  // The project code becomes a folder name, where "..\\x" would lead out of the CRIX folder. The
  // other cases are empty, hold a blank, a slash or a non-ASCII character, or are 33 characters
  // long.
  for (const char* project : {"", "..\\x", "a b", "K/ZDL", "张", tooLong.c_str()}) {
    EXPECT_EQ(nullptr, CRIX_CreateA(project, "1", "t")) << project;
    EXPECT_EQ(CRIX_ERROR_INVALID_ARGUMENT, CRIX_GetLastError()) << project;
  }
  EXPECT_EQ(nullptr, CRIX_CreateA(nullptr, "1", "t"));
}

namespace {
// Serves only as a recognisable address for the test below, which compares the installed filter
// with it.
LONG WINAPI OtherFilter(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }
}  // namespace

TEST(CrixCalls, CrashHandler_OneAtATimeAndStopPutsThePreviousFilterBack) {
  // Puts a known filter in place before any handler starts. The original is kept in before and
  // goes back in the last line, so that later tests run with it.
  LPTOP_LEVEL_EXCEPTION_FILTER before = ::SetUnhandledExceptionFilter(OtherFilter);
  CRIX_HANDLE a = CRIX_CreateA("K_HANDLER", "1", "t");
  CRIX_HANDLE b = CRIX_CreateA("K_HANDLER", "1", "t");
  EXPECT_EQ(1, CRIX_StartCrashHandler(a));
  // The crash filter belongs to the whole process, so b is turned away while a holds it and
  // succeeds once a has stopped.
  EXPECT_EQ(0, CRIX_StartCrashHandler(b));
  EXPECT_EQ(CRIX_ERROR_HANDLER_BUSY, CRIX_GetLastError());
  EXPECT_EQ(1, CRIX_StopCrashHandler(a));
  EXPECT_EQ(1, CRIX_StartCrashHandler(b));
  CRIX_Destroy(b);  // stops its handler too
  CRIX_Destroy(a);
  // SetUnhandledExceptionFilter returns the filter it replaces, so this one call both checks that
  // OtherFilter was back and restores the original.
  EXPECT_EQ(&OtherFilter, ::SetUnhandledExceptionFilter(before));
}

TEST(CrixCalls, DeleteLocalDumpFile_KeepsTheNewestAndOnlyItsOwn) {
  CRIX_HANDLE h = CRIX_CreateA("K_DEL", "1", "t");
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(1, CRIX_StartCrashHandler(h));  // makes the dump folder
  const std::wstring dir = DumpFolder("K_DEL");
  // Clears dumps left by an earlier run, which would otherwise upset the counts of 2 and 1 below.
  CRIX_DeleteLocalDumpFile(h, 0);
  // Listed oldest first and written in that order, so the date in the name and the file's own time
  // agree on which is newest.
  const wchar_t* own[] = {L"K_DEL_20240101_000000_1.dmp", L"K_DEL_20250101_000000_2.dmp",
                          L"K_DEL_20260101_000000_3.dmp"};
  // Each name misses the project's pattern in one way: no underscore after the code, another name
  // altogether, or the right beginning with the wrong extension.
  const wchar_t* foreign[] = {L"K_DELX.dmp", L"other.dmp", L"K_DEL_notes.txt"};
  // Both arrays need the same number of elements: the loop takes pointers to whole arrays, and
  // arrays of different length have different types.
  for (auto* names : {&own, &foreign}) {
    // The temporary stream closes at the end of the statement, so no open handle stands in the way
    // of the deletion.
    for (const wchar_t* name : *names) std::ofstream((dir + name).c_str()) << "x";
  }
  // Keeping one of three dumps deletes two. The later call that keeps none then finds just the one
  // left over.
  EXPECT_EQ(2, CRIX_DeleteLocalDumpFile(h, 1));
  EXPECT_FALSE(Exists(dir + own[0]));
  EXPECT_FALSE(Exists(dir + own[1]));
  EXPECT_TRUE(Exists(dir + own[2]));
  for (const wchar_t* name : foreign) {
    EXPECT_TRUE(Exists(dir + name));
    ::DeleteFileW((dir + name).c_str());
  }
  EXPECT_EQ(1, CRIX_DeleteLocalDumpFile(h, 0));
  CRIX_Destroy(h);
}
