#include "game/log_file.h"

#include "framework/services/zq_cost_meter.h"

#include <cstdio>
#include <ctime>

CLogFile::~CLogFile() {
  if (m_bStarted) End();
}

CString CLogFile::DefaultPath() {
  char module[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  CString path(module);
  int slash = path.ReverseFind('\\');
  return path.Left(slash + 1) + kFileName;
}

void CLogFile::SetPath(const char* pszPath) {
  m_strPath = pszPath;
  m_nLine = 0;
  // Opened first so that a file another process holds open is left alone.
  CStdioFile old;
  if (old.Open(m_strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite)) {
    old.Close();
    CFile::Remove(m_strPath);
  }
}

BOOL CLogFile::Start() {
  if (m_bStarted) return TRUE;
  if (m_strPath.IsEmpty()) return FALSE;
  m_bStarted = TRUE;
  Write("%s", kStartLine);
  return TRUE;
}

void CLogFile::End() {
  Write("%s", kEndLine);
  m_bStarted = FALSE;
}

BOOL CLogFile::OpenOnce() {
  return m_file.Open(m_strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
}

BOOL CLogFile::Write(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  BOOL ok = WriteV(pszFormat, args);
  va_end(args);
  return ok;
}

BOOL CLogFile::WriteV(const char* pszFormat, va_list args) {
  if (!m_bStarted) return FALSE;
  const CZQCostScope cost(ZQCost::kLog);
  CSingleLock<CCriticalSection> lock(&m_lock, TRUE);
  ++m_nLine;  // also for a line that is lost, so the loss shows as a gap

  BOOL opened = FALSE;
  for (int i = 0; i < kOpenAttempts && !opened; ++i) opened = OpenOnce();
  if (!opened) return FALSE;
  m_file.SeekToEnd();

  char message[kBufferSize];
  std::vsnprintf(message, sizeof message, pszFormat, args);

  char date[16] = {}, clock[16] = {};
  _strdate(date);
  _strtime(clock);
  char line[kBufferSize];
  int n = std::snprintf(line, sizeof line, "%s %s %08x:%d %s\n", date, clock,
                        unsigned(::GetCurrentProcessId()), m_nLine, message);
  if (n < 0) n = 0;
  if (n >= kBufferSize) {
    // A cut line keeps its line feed, or the next line would run into it.
    n = kBufferSize - 1;
    line[n - 1] = '\n';
  }
  m_file.Write(line, UINT(n));
  m_file.Close();
  return TRUE;
}
