// CFile and CStdioFile: files opened with the MFC mode flags.
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"

#include <windows.h>

// Owns its handle and closes it on destruction; copying is disabled because two objects would
// close the same handle.
class CFile : public CObject {
 public:
  // Open takes one value from each group, joined with |. The access and share values are small
  // numbers under the masks 3 and 0x70, not single bits: shareDenyRead (0x30) has the bits of
  // shareExclusive and shareDenyWrite together.
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // In a destructor this call reaches CFile::Close, not an override.
  ~CFile() override { Close(); }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags);
  virtual void Close();
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
  HANDLE GetHandle() const { return m_hFile; }
  const CString& GetFilePath() const { return m_strFileName; }

  // Returns the number of bytes read, which may be less than nCount.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Writes all bytes; FALSE when fewer were written.
  virtual BOOL Write(const void* lpBuf, UINT nCount);
  // Returns the new position from the start of the file, or -1 on failure.
  virtual LONGLONG Seek(LONGLONG lOff, UINT nFrom);
  LONGLONG SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG GetLength() const;
  void SetLength(ULONGLONG nNewLen);
  void Flush();

  static BOOL Remove(LPCSTR lpszFileName) { return ::DeleteFileA(lpszFileName); }
  static BOOL Rename(LPCSTR lpszOld, LPCSTR lpszNew) { return ::MoveFileA(lpszOld, lpszNew); }

 protected:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  CString m_strFileName;
};

// Text lines: ReadString drops the line end ("\r\n" or "\n"); WriteString
// writes "\n" as "\r\n" unless the file was opened typeBinary.
class CStdioFile : public CFile {
 public:
  BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags) override;
  void Close() override;
  BOOL ReadString(CString& rString);
  BOOL WriteString(LPCSTR lpsz);
  // Gives the bytes as stored, in text mode too; only ReadString drops line ends.
  UINT Read(void* lpBuf, UINT nCount) override;
  BOOL Write(const void* lpBuf, UINT nCount) override;
  LONGLONG Seek(LONGLONG lOff, UINT nFrom) override;

 private:
  bool FillBuffer();
  bool m_bText = true;
  std::string m_readBuf;
  // Bytes of m_readBuf from here on have been read from the file but not yet handed out.
  size_t m_readPos = 0;
};
