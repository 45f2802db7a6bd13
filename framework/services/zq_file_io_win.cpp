/*
 * Reads and replaces whole files through the Windows API, reporting success only when every byte
 * got through. Replacement runs in a fixed order: write the temporary file, flush, close, move.
 */
#include "framework/services/zq_file_io.h"

#include <windows.h>

#include <cstdio>

BOOL ZQReadWholeFile(const char* pszPath, BOOL bCreate, CZQNothrowList<BYTE>* pBytes) {
  if (!pszPath || !*pszPath || !pBytes) return FALSE;
  pBytes->clear();
  // Sharing for reading only makes the open fail while another handle has the file open for
  // writing.
  HANDLE h = ::CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                           bCreate ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  LARGE_INTEGER size;
  BOOL ok = ::GetFileSizeEx(h, &size) && size.QuadPart >= 0 &&
            ULONGLONG(size.QuadPart) <= ZQ_MAX_WHOLE_FILE;
  if (ok) ok = pBytes->Resize(size_t(size.QuadPart));
  if (ok) {
    size_t got = 0;
    while (ok && got < pBytes->size()) {
      DWORD n = 0;
      // The size limit checked above keeps this count within a DWORD. Zero bytes read means the
      // file ended early.
      if (!::ReadFile(h, pBytes->data() + got, DWORD(pBytes->size() - got), &n, nullptr) || n == 0)
        ok = FALSE;
      else
        got += n;
    }
  }
  ::CloseHandle(h);
  if (!ok) pBytes->clear();
  return ok;
}

BOOL ZQReplaceFileContents(const char* pszPath, const void* pData, size_t cbData) {
  // One WriteFile call takes a 32-bit count, so larger data is refused before anything is created.
  if (!pszPath || !*pszPath || cbData > 0xFFFFFFFFu) return FALSE;
  char temp[MAX_PATH + 8];
  const int n = std::snprintf(temp, sizeof temp, "%s.zqtmp", pszPath);
  if (n < 0 || size_t(n) >= sizeof temp) return FALSE;
  HANDLE h =
      ::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  // Empty data skips the write and still leaves an empty file.
  BOOL ok =
      cbData == 0 || (::WriteFile(h, pData, DWORD(cbData), &written, nullptr) && written == cbData);
  if (ok) ok = ::FlushFileBuffers(h);
  // The handle shares nothing, so it must be closed before the move can rename the file.
  if (!::CloseHandle(h)) ok = FALSE;
  if (ok) ok = ::MoveFileExA(temp, pszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) ::DeleteFileA(temp);
  return ok;
}
