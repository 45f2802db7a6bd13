// A whole file into memory for the image libraries (ANSI path, code page 936).
#pragma once

#include <windows.h>

#include <vector>

namespace zqimg {

// Larger files are no pictures we load.
constexpr DWORD kMaxImageFile = 64u << 20;

inline bool ReadWholeFile(const char* pszPath, std::vector<unsigned char>* pBytes) {
  if (!pszPath || !*pszPath) return false;
  HANDLE h =
      ::CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = ::GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxImageFile;
  if (ok) {
    pBytes->resize(size_t(size.QuadPart));
    DWORD got = 0;
    ok = ::ReadFile(h, pBytes->data(), DWORD(pBytes->size()), &got, nullptr) &&
         got == pBytes->size();
  }
  ::CloseHandle(h);
  return ok;
}

}  // namespace zqimg
