// CNamedMutexLock: a scoped hold on a named mutex shared with other processes
// (the lobby's room record is read under "ZQROOMEXE"). The wait is bounded, so
// a lobby that hangs holding it costs at most two seconds.
#pragma once

#include <windows.h>

class CNamedMutexLock {
 public:
  static constexpr DWORD kWaitMs = 2000;

  explicit CNamedMutexLock(const char* pszName);
  ~CNamedMutexLock() { Unlock(); }
  CNamedMutexLock(const CNamedMutexLock&) = delete;
  CNamedMutexLock& operator=(const CNamedMutexLock&) = delete;

  // attributes
  BOOL m_bLocked = FALSE;  // the wait succeeded: this thread owns the mutex
  HANDLE m_hMutex = nullptr;

  // operations
  // Lets go early; the destructor then does nothing.
  void Release();

 private:
  void Unlock();
};
