// Whole-file reading and crash-safe replacing, for the in-memory ini. One
// implementation per platform; callers see only bytes and a path.
#pragma once

#include "afx/types.h"
#include "framework/services/zq_nothrow_list.h"

#include <vector>

// Files larger than this are not read whole.
constexpr size_t ZQ_MAX_WHOLE_FILE = 64u << 20;

// Reads the whole file, sharing it for reading only; with bCreate a missing
// file is created empty. FALSE when it cannot be opened or read, or there is
// no memory for it.
BOOL ZQReadWholeFile(const char* pszPath, BOOL bCreate, CZQNothrowList<BYTE>* pBytes);
// The same into a vector, for callers that keep one.
inline BOOL ZQReadWholeFile(const char* pszPath, BOOL bCreate, std::vector<BYTE>* pBytes) {
  if (!pBytes) return FALSE;
  pBytes->clear();
  CZQNothrowList<BYTE> bytes;
  if (!ZQReadWholeFile(pszPath, bCreate, &bytes)) return FALSE;
  pBytes->assign(bytes.begin(), bytes.end());
  return TRUE;
}

// Writes the bytes to a temporary file beside the path and moves it over the
// path, so that a crash or a full disk leaves the old file whole. FALSE, and
// nothing written, for a path with no room for the temporary file's name.
BOOL ZQReplaceFileContents(const char* pszPath, const void* pData, size_t cbData);
