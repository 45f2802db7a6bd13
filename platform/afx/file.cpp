/*
 * Wraps a Win32 file handle and, on top of it, a text layer with a read buffer and line-end
 * translation. Buffered reads and ReadString both draw on FillBuffer, so they can be mixed freely.
 * The system's file pointer then runs ahead of what the caller has consumed, which the text
 * layer's Seek makes up for.
 */
#include "afx/file.h"

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags) {
  Close();
  DWORD access = 0;
  switch (nOpenFlags & 3) {
    case modeRead:
      access = GENERIC_READ;
      break;
    case modeWrite:
      access = GENERIC_WRITE;
      break;
    default:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
  }
  DWORD share = 0;
  // The flags name what others are denied while the system wants what they are allowed, so
  // shareDenyWrite (0x20) becomes FILE_SHARE_READ.
  switch (nOpenFlags & 0x70) {
    case shareDenyWrite:
      share = FILE_SHARE_READ;
      break;
    case shareDenyRead:
      share = FILE_SHARE_WRITE;
      break;
    case shareDenyNone:
      share = FILE_SHARE_READ | FILE_SHARE_WRITE;
      break;
    default:
      share = 0;
      break;  // compatibility mode and exclusive both lock the file
  }
  DWORD create = OPEN_EXISTING;
  // modeCreate alone empties an existing file; with modeNoTruncate its contents stay. Without
  // modeCreate a missing file makes Open fail.
  if (nOpenFlags & modeCreate) create = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
  HANDLE h =
      ::CreateFileA(lpszFileName, access, share, &sa, create, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  m_hFile = h;
  m_strFileName = lpszFileName;
  return TRUE;
}

void CFile::Close() {
  if (m_hFile != INVALID_HANDLE_VALUE) {
    ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
  }
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  DWORD got = 0;
  // End of file, a closed file and a read error all give 0.
  if (!IsOpen() || !::ReadFile(m_hFile, lpBuf, nCount, &got, nullptr)) return 0;
  return got;
}

BOOL CFile::Write(const void* lpBuf, UINT nCount) {
  if (!IsOpen()) return FALSE;
  const char* p = static_cast<const char*>(lpBuf);
  while (nCount > 0) {
    DWORD put = 0;
    // A write that succeeds with no progress counts as failure, or the loop would never end.
    if (!::WriteFile(m_hFile, p, nCount, &put, nullptr) || put == 0) return FALSE;
    p += put;
    nCount -= put;
  }
  return TRUE;
}

LONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = lOff;
  DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
  if (!IsOpen() || !::SetFilePointerEx(m_hFile, dist, &pos, method)) return -1;
  return pos.QuadPart;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!IsOpen() || !::GetFileSizeEx(m_hFile, &size)) return 0;
  return ULONGLONG(size.QuadPart);
}

void CFile::SetLength(ULONGLONG nNewLen) {
  // The file pointer stays at the new end afterwards.
  if (Seek(LONGLONG(nNewLen), begin) >= 0) ::SetEndOfFile(m_hFile);
}

void CFile::Flush() {
  if (IsOpen()) ::FlushFileBuffers(m_hFile);
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags) {
  m_bText = (nOpenFlags & typeBinary) == 0;
  m_readBuf.clear();
  m_readPos = 0;
  return CFile::Open(lpszFileName, nOpenFlags);
}

void CStdioFile::Close() {
  m_readBuf.clear();
  m_readPos = 0;
  CFile::Close();
}

bool CStdioFile::FillBuffer() {
  // Refills only once the buffer is used up, so true means at least one byte waits at m_readPos.
  if (m_readPos < m_readBuf.size()) return true;
  char chunk[4096];
  UINT n = CFile::Read(chunk, sizeof chunk);
  m_readBuf.assign(chunk, n);
  m_readPos = 0;
  return n > 0;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  char* out = static_cast<char*>(lpBuf);
  UINT done = 0;
  while (done < nCount && FillBuffer()) {
    size_t take = std::min<size_t>(nCount - done, m_readBuf.size() - m_readPos);
    memcpy(out + done, m_readBuf.data() + m_readPos, take);
    m_readPos += take;
    done += UINT(take);
  }
  return done;
}

LONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  // After a 4096-byte fill with 100 bytes consumed, Seek(0, current) becomes a move by -3996 and
  // returns 100, the caller's own position.
  if (nFrom == current) lOff -= LONGLONG(m_readBuf.size() - m_readPos);
  m_readBuf.clear();
  m_readPos = 0;
  return CFile::Seek(lOff, nFrom);
}

BOOL CStdioFile::ReadString(CString& rString) {
  std::string line;
  bool any = false;
  while (FillBuffer()) {
    any = true;
    char c = m_readBuf[m_readPos++];
    if (c == '\n') {
      if (m_bText && !line.empty() && line.back() == '\r') line.pop_back();
      rString = CString(line);
      return TRUE;
    }
    line += c;
  }
  rString = CString(line);
  // "a\nb" gives "a", then "b" without a line end, then FALSE; a file ending in "\n" yields no
  // extra empty line.
  return any ? TRUE : FALSE;
}

BOOL CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (!m_bText) return CFile::Write(lpBuf, nCount);
  const char* p = static_cast<const char*>(lpBuf);
  std::string out;
  out.reserve(nCount + nCount / 16);
  for (UINT i = 0; i < nCount; ++i) {
    // A '\r' already there is not noticed: "\r\n" goes out as "\r\r\n", so callers pass bare "\n".
    if (p[i] == '\n') out += '\r';
    out += p[i];
  }
  return CFile::Write(out.data(), UINT(out.size()));
}

BOOL CStdioFile::WriteString(LPCSTR lpsz) { return Write(lpsz, UINT(strlen(lpsz ? lpsz : ""))); }
