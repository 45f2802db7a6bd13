#include "game/named_mutex_lock.h"

CNamedMutexLock::CNamedMutexLock(const char* pszName)
    : m_hMutex(::CreateMutexA(nullptr, FALSE, pszName)) {
  if (!m_hMutex) return;
  const DWORD r = ::WaitForSingleObject(m_hMutex, kWaitMs);
  // An owner that ended without releasing leaves the mutex to us.
  m_bLocked = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

void CNamedMutexLock::Release() { Unlock(); }

void CNamedMutexLock::Unlock() {
  if (!m_hMutex) return;
  // Only a mutex this thread owns is released: one the wait never got is left
  // to its owner.
  if (m_bLocked) ::ReleaseMutex(m_hMutex);
  ::CloseHandle(m_hMutex);
  m_hMutex = nullptr;
  m_bLocked = FALSE;
}
