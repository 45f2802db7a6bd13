/*
 * Finds the program's folder, tests and creates folders, and loads libraries by full path. Paths
 * are byte strings in which a double-byte character may contain the backslash value, so the scans
 * step over whole characters.
 */
#include "framework/services/zq_file_utils.h"

#include "framework/services/zq_text_utils.h"

#include "afx/cstring.h"

#include <cstring>

int GetModuleDir(char* pszBuffer, HMODULE hModule) {
  if (!pszBuffer) return 0;
  DWORD n = ::GetModuleFileNameA(hModule, pszBuffer, MAX_PATH);
  // A count of MAX_PATH means the path was cut, so the buffer is emptied, yet the result is still
  // 1.
  if (n == 0 || n >= MAX_PATH) {
    pszBuffer[0] = '\0';
    return 1;
  }
  char* last = nullptr;
  for (char* p = pszBuffer; *p;
       p += (afx::IsLeadByte936(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1) {
    if (*p == '\\') last = p;
  }
  // "C:\Game\a.exe" becomes "C:\Game\".
  if (last) last[1] = '\0';
  return 1;
}

BOOL IsDirectory(const char* pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  DWORD attr = ::GetFileAttributesA(pszPath);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL MakeDirectoryPath(const char* pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  char path[MAX_PATH];
  // A path cut to fit would make folders nobody asked for.
  if (std::strlen(pszPath) >= sizeof path) return FALSE;
  ZQCopyText(path, sizeof path, pszPath);
  // Cuts the path at each backslash in turn: "C:\a\b" checks "C:", then "C:\a", and the full path
  // after the loop. A failure partway leaves the folders already made.
  for (char* p = path; *p;
       p += (afx::IsLeadByte936(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1) {
    if (*p != '\\') continue;
    *p = '\0';
    BOOL ok = IsDirectory(path) || ::CreateDirectoryA(path, nullptr);
    *p = '\\';
    if (!ok) return FALSE;
  }
  return IsDirectory(path) || ::CreateDirectoryA(path, nullptr);
}

bool FileExists(const char* pszPath) {
  // A folder passes this test too.
  return pszPath && *pszPath && ::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES;
}

std::string ZQGetProgramFolder() {
  char path[MAX_PATH];
  DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH || !CutLastPathPart(path)) return std::string();
  return path;
}

HMODULE ZQLoadLibraryIn(const std::string& strFolder, const char* pszFileName,
                        std::string* pstrPath) {
  if (pstrPath) pstrPath->clear();
  if (!pszFileName || strFolder.empty()) return nullptr;
  std::string full = strFolder;
  if (full.back() != '\\') full += '\\';
  full += pszFileName;
  // Set before the checks below, so a caller can name the path even when loading fails.
  if (pstrPath) *pstrPath = full;
  // Only a full path: a drive and a backslash, or a share.
  const bool absolute =
      (full.size() > 2 && full[1] == ':' && full[2] == '\\') || full.compare(0, 2, "\\\\") == 0;
  if (!absolute || full.size() >= MAX_PATH) return nullptr;
  // With this flag the library's own dependencies are looked for in its folder first, which
  // requires an absolute path.
  return ::LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
