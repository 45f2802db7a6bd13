// Locks and events: owning wrappers of the Win32 objects.
#pragma once

#include <windows.h>

// A thread that already holds the section may lock it again, and then needs one Unlock for each
// Lock. Lock waits without a timeout, so its result is TRUE whenever it returns.
class CCriticalSection {
 public:
  CCriticalSection() { ::InitializeCriticalSection(&m_cs); }
  ~CCriticalSection() { ::DeleteCriticalSection(&m_cs); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  BOOL Lock() {
    ::EnterCriticalSection(&m_cs);
    return TRUE;
  }
  BOOL Unlock() {
    ::LeaveCriticalSection(&m_cs);
    return TRUE;
  }

 private:
  CRITICAL_SECTION m_cs;
};

// A kernel object handle closed with its owner; movable, not copyable.
class CSyncHandle {
 public:
  CSyncHandle() = default;
  explicit CSyncHandle(HANDLE h) : m_h(h) {}
  ~CSyncHandle() { Close(); }
  CSyncHandle(CSyncHandle&& o) noexcept : m_h(o.m_h) { o.m_h = nullptr; }
  CSyncHandle& operator=(CSyncHandle&& o) noexcept {
    // Without this test a self-assignment would close the handle and then lose it.
    if (this != &o) {
      Close();
      m_h = o.m_h;
      o.m_h = nullptr;
    }
    return *this;
  }
  CSyncHandle(const CSyncHandle&) = delete;
  CSyncHandle& operator=(const CSyncHandle&) = delete;
  HANDLE Get() const { return m_h; }
  operator HANDLE() const { return m_h; }  // NOLINT
  bool IsValid() const { return m_h != nullptr; }
  void Close() {
    if (m_h) {
      ::CloseHandle(m_h);
      m_h = nullptr;
    }
  }

 private:
  HANDLE m_h = nullptr;
};

class CMutex {
 public:
  explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCSTR lpszName = nullptr)
      : m_h(::CreateMutexA(nullptr, bInitiallyOwn, lpszName)) {}
  // WAIT_OBJECT_0 or WAIT_ABANDONED count as owned.
  BOOL Lock(DWORD dwTimeout = INFINITE) {
    // A timeout of 0 only polls. After WAIT_ABANDONED the last owner's thread ended without
    // releasing, so the guarded data may be half changed; the TRUE result does not tell the
    // caller.
    DWORD r = ::WaitForSingleObject(m_h, dwTimeout);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
  }
  // Fails when the calling thread does not own the mutex, so Lock and Unlock belong on the same
  // thread.
  BOOL Unlock() { return ::ReleaseMutex(m_h); }
  HANDLE GetHandle() const { return m_h; }
  bool IsValid() const { return m_h.IsValid(); }

 private:
  CSyncHandle m_h;
};

class CEvent {
 public:
  // bInitiallyOwn is the starting state: TRUE creates the event already signalled.
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCSTR lpszName = nullptr)
      : m_h(::CreateEventA(nullptr, bManualReset, bInitiallyOwn, lpszName)) {}
  BOOL SetEvent() { return ::SetEvent(m_h); }
  BOOL ResetEvent() { return ::ResetEvent(m_h); }
  BOOL Lock(DWORD dwTimeout = INFINITE) {
    // On an auto-reset event a successful wait also resets it, so one SetEvent releases one
    // waiter.
    return ::WaitForSingleObject(m_h, dwTimeout) == WAIT_OBJECT_0;
  }
  HANDLE GetHandle() const { return m_h; }

 private:
  CSyncHandle m_h;
};

// Holds a lock for a scope.
template <class TLock>
class CSingleLock {
 public:
  // The lock object is borrowed and must outlive this holder.
  explicit CSingleLock(TLock* pLock, BOOL bInitialLock = FALSE) : m_pLock(pLock) {
    if (bInitialLock) Lock();
  }
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  BOOL Lock() {
    // A repeated Lock takes nothing more, so a single Unlock always balances it.
    if (!m_bLocked) m_bLocked = m_pLock->Lock() != FALSE;
    return m_bLocked;
  }
  BOOL Unlock() {
    if (m_bLocked) {
      m_pLock->Unlock();
      m_bLocked = false;
    }
    return TRUE;
  }
  bool IsLocked() const { return m_bLocked; }

 private:
  TLock* m_pLock;
  bool m_bLocked = false;
};
