// A fresh folder under the temporary folder, removed with everything in it.
#pragma once

#include <windows.h>

#include <string>

class TempDir {
 public:
  TempDir() {
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    // The process id, tick count and i together make the name; i changes it when a try fails
    // within the same tick.
    for (unsigned i = 0;; ++i) {
      // GetTempPathA returns a path that ends in a backslash, so the name is appended directly.
      m_path = std::string(base) + "zendral_test_" + std::to_string(::GetCurrentProcessId()) + "_" +
               std::to_string(::GetTickCount()) + "_" + std::to_string(i);
      if (::CreateDirectoryA(m_path.c_str(), nullptr)) break;
    }
  }
  ~TempDir() { RemoveTree(m_path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "\\" + name; }

  static std::string ReadAll(const std::string& path) {
    std::string out;
    // Sharing for reading and writing lets a test read a file that the code under test still holds
    // open for writing, if that code shares it for reading.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened gives the same empty string as an empty file.
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[4096];
    DWORD n = 0;
    while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    ::CloseHandle(h);
    return out;
  }
  static bool WriteAll(const std::string& path, const std::string& data) {
    // CREATE_ALWAYS replaces an existing file's content, so nothing of a longer old text remains.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    // A short write counts as a failure too.
    bool ok = ::WriteFile(h, data.data(), DWORD(data.size()), &n, nullptr) && n == data.size();
    ::CloseHandle(h);
    return ok;
  }
  static bool Exists(const std::string& path) {
    // True for folders as well as files.
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

 private:
  // Works depth first, because RemoveDirectoryA removes only an empty folder.
  static void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::string name = fd.cFileName;
        // These entries name the folder itself and its parent; following them would recurse
        // without end or leave the tree.
        if (name == "." || name == "..") continue;
        std::string full = dir + "\\" + name;
        // Files lose their attributes before deletion, since DeleteFileA refuses a read-only file.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(full);
        } else {
          ::SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
          ::DeleteFileA(full.c_str());
        }
      } while (::FindNextFileA(h, &fd));
      ::FindClose(h);
    }
    ::RemoveDirectoryA(dir.c_str());
  }
  std::string m_path;
};

// The folder of the running test program, with a trailing backslash.
inline std::string ProgramFolder() {
  char module[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string s(module);
  // Cuts after the last backslash: "C:\t\a.exe" gives "C:\t\". With no backslash, npos + 1 wraps
  // to 0 and the result is empty.
  return s.substr(0, s.rfind('\\') + 1);
}
