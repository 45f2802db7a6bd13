// Helpers of the Windows services tests: a registry value set for one test,
// the fake lobby process, and the fixture folders next to the test program.
#pragma once

#include "tests/support/win_temp_dir.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Sets an HKCU text value for the test's life, then puts back what was there.
class ScopedRegValue {
 public:
  // Notes whether the key and the value exist before Set creates them; done later, the check would
  // find the key in any case and the destructor would leave it behind.
  ScopedRegValue(const std::string& subkey, const std::string& name, const std::string& value)
      : m_subkey(subkey), m_name(name) {
    HKEY h = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_QUERY_VALUE, &h) ==
        ERROR_SUCCESS) {
      m_keyExisted = true;
      char buf[2048];
      DWORD size = sizeof buf - 1, type = 0;
      if (::RegQueryValueExA(h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf),
                             &size) == ERROR_SUCCESS) {
        m_hadValue = true;
        m_type = type;
        // Keeps the raw bytes and the type, with any closing zero, so the value goes back exactly
        // as it was read.
        m_old.assign(buf, size);
      }
      ::RegCloseKey(h);
    }
    Set(value);
  }
  // Writes the old value back, or deletes the value if there was none. Objects for the same value
  // must be destroyed in reverse order of creation, as scopes do, since each restores what it
  // found.
  ~ScopedRegValue() {
    HKEY h = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, m_subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, &h, nullptr) != ERROR_SUCCESS)
      return;
    if (m_hadValue)
      ::RegSetValueExA(h, m_name.c_str(), 0, m_type, reinterpret_cast<const BYTE*>(m_old.data()),
                       DWORD(m_old.size()));
    else
      ::RegDeleteValueA(h, m_name.c_str());
    ::RegCloseKey(h);
    // Done only after the handle is closed. The call fails on a key that has subkeys, so keys made
    // below it by others stay.
    if (!m_keyExisted) ::RegDeleteKeyA(HKEY_CURRENT_USER, m_subkey.c_str());
  }
  ScopedRegValue(const ScopedRegValue&) = delete;
  ScopedRegValue& operator=(const ScopedRegValue&) = delete;

  // Can be called again during a test; what the destructor restores was noted by the constructor
  // and does not change.
  void Set(const std::string& value) {
    HKEY h = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, m_subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, &h, nullptr) == ERROR_SUCCESS) {
      ::RegSetValueExA(h, m_name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD(value.size() + 1));
      ::RegCloseKey(h);
    }
  }

 private:
  std::string m_subkey, m_name, m_old;
  bool m_keyExisted = false, m_hadValue = false;
  DWORD m_type = REG_SZ;
};

// The fake lobby program (tests/tools/fake_lobby), started for one test.
class FakeLobby {
 public:
  // Starts the program with the event name, the report path and the test's own arguments, then
  // waits until it signals that it is ready. A failed start does not throw, so tests must check
  // started().
  explicit FakeLobby(const std::string& args) {
    static unsigned counter = 0;
    m_report = m_dir.file("report.txt");
    // The process id and the counter keep the names apart when several test programs run at once
    // or one test starts several lobbies.
    const std::string event = "zq_fake_lobby_" + std::to_string(::GetCurrentProcessId()) + "_" +
                              std::to_string(counter++);
    // Created before the process, so that the name exists when the child runs.
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    std::string cmd =
        "\"" + ProgramFolder() + "fake_lobby.exe\" " + event + " \"" + m_report + "\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // CreateProcess takes the command line through a non-const pointer, so it gets a writable copy
    // with its own closing zero.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    if (::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                         &m_pi)) {
      // Waiting on the process too ends the wait at once if the child exits early, instead of
      // after 30 seconds. That gives WAIT_OBJECT_0 + 1 and so counts as not started.
      HANDLE waits[2] = {ready, m_pi.hProcess};
      m_started = ::WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    }
    ::CloseHandle(ready);
    if (m_started) {
      const auto lines = Lines();
      unsigned long handle = 0;
      // Window handles have 32 significant bits and are sign-extended on 64-bit Windows: ffff1234
      // becomes ffffffffffff1234.
      if (!lines.empty() && std::sscanf(lines[0].c_str(), "ready window=%lx", &handle) == 1)
        m_hwnd = reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<int32_t>(handle)));
    }
  }
  ~FakeLobby() { Stop(); }
  FakeLobby(const FakeLobby&) = delete;
  FakeLobby& operator=(const FakeLobby&) = delete;

  bool started() const { return m_started && m_hwnd; }
  HWND window() const { return m_hwnd; }

  // Every report line after the first ("ready ...").
  std::vector<std::string> Requests() const {
    // The report is read afresh on each call, so the result holds what has been written up to now.
    auto lines = Lines();
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }

  // Asks the window to close and ends the process by force after 10 seconds. Clearing m_pi makes a
  // second call, such as the destructor's after a test's own, return at once.
  void Stop() {
    if (!m_pi.hProcess) return;
    if (m_hwnd) ::PostMessageA(m_hwnd, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(m_pi.hProcess, 10000) != WAIT_OBJECT_0)
      ::TerminateProcess(m_pi.hProcess, 1);
    ::CloseHandle(m_pi.hProcess);
    ::CloseHandle(m_pi.hThread);
    m_pi = PROCESS_INFORMATION{};
  }

 private:
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::istringstream in(TempDir::ReadAll(m_report));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // Outlives the child: the destructor's body stops the process before any member is destroyed.
  TempDir m_dir;
  std::string m_report;
  PROCESS_INFORMATION m_pi{};
  bool m_started = false;
  HWND m_hwnd = nullptr;
};

inline std::string FixtureFolder(const std::string& name) {
  return ProgramFolder() + "fixtures\\" + name;
}
