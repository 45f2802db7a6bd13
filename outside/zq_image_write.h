// Encoded bytes out of our image libraries: into a file or global memory.
#pragma once

#include <windows.h>

#include <vector>

namespace zqimg {

// stb_image_write's sink: collects the encoded bytes.
inline void CollectBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const unsigned char* p = static_cast<const unsigned char*>(data);
  out->insert(out->end(), p, p + size);
}

inline bool WriteWholeFile(const char* pszPath, const std::vector<unsigned char>& bytes) {
  if (!pszPath || !*pszPath || bytes.empty()) return false;
  HANDLE h = ::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = ::WriteFile(h, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
  if (!::CloseHandle(h)) ok = false;
  if (!ok) ::DeleteFileA(pszPath);
  return ok;
}

}  // namespace zqimg
