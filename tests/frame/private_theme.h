// A private copy of the build's sample theme (Zendral.thm and the Theme folder
// with its subfolders) for one test program, so it may rewrite theme keys
// without touching what other programs read. Header-only: the gtests and
// window_probe share it.
#pragma once

#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_skin_package.h"
#include "framework/services/zq_theme.h"
#include "tests/support/win_temp_dir.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

inline void CopyFolderTree(const std::string& from, const std::string& to) {
  ::CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA fd;
  HANDLE h = ::FindFirstFileA((from + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CopyFolderTree(from + "\\" + name, to + "\\" + name);
    else
      ::CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
  } while (::FindNextFileA(h, &fd));
  ::FindClose(h);
}

class CPrivateTheme {
 public:
  // Copies the theme beside the program and points the theme paths at the copy.
  CPrivateTheme() {
    const std::string from = ZQGetProgramFolder();
    CopyFolderTree(from + "\\Theme", m_dir.path() + "\\Theme");
    m_strPristine = m_dir.file("Zendral.thm.orig");
    ::CopyFileA((from + "\\Zendral.thm").c_str(), m_strPristine.c_str(), FALSE);
    std::snprintf(m_package.m_szPath4, sizeof m_package.m_szPath4, "%s", m_dir.path().c_str());
    Reset();
  }
  // The theme file as the build drew it again, and the paths on the copy.
  void Reset() {
    ::CopyFileA(m_strPristine.c_str(), m_dir.file("Zendral.thm").c_str(), FALSE);
    Apply();
  }
  // Another part of the program may have pointed the paths elsewhere.
  void Apply() { SetupThemePaths("Zendral", &m_package); }
  void Write(const char* pszSection, const char* pszKey, const char* pszValue) {
    ::WritePrivateProfileStringA(pszSection, pszKey, pszValue, ZQGetThemeFile());
  }
  const std::string& Root() const { return m_dir.path(); }

 private:
  TempDir m_dir;
  std::string m_strPristine;
  CZQSkinPackage m_package;
};
