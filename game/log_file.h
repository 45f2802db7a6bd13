// CLogFile: the program's one text log. Every line opens, appends to and closes
// the file, so the log survives a crash up to its last line.
#pragma once

#include "game/log_source.h"

#include "afx/cstring.h"
#include "afx/file.h"
#include "afx/sync.h"

class CLogFile {
 public:
  static constexpr const char* kFileName = "CZQZendrallog.txt";
  static constexpr const char* kStartLine = "StartLog------------------------";
  static constexpr const char* kEndLine = "EndLog--------------------------";
  static constexpr int kBufferSize = 1024;
  static constexpr int kOpenAttempts = 10;

  CLogFile() = default;
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Stores the path, restarts the numbering and removes a previous run's file.
  void SetPath(const char* pszPath);
  BOOL Start();
  void End();
  BOOL Write(const char* pszFormat, ...)
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  BOOL WriteV(const char* pszFormat, va_list args);

  BOOL IsStarted() const { return m_bStarted; }
  const CString& GetPath() const { return m_strPath; }
  int GetLineNumber() const { return m_nLine; }

  // The log path of this program: its folder plus the file name.
  static CString DefaultPath();

 protected:
  // One attempt to open the file for appending.
  virtual BOOL OpenOnce();

 private:
  BOOL m_bStarted = FALSE;
  CString m_strPath;
  CStdioFile m_file;
  CCriticalSection m_lock;
  int m_nLine = 0;
};
