// Starting a worker thread: the thread's handle is owned by the returned object,
// which waits for nothing on its own; callers decide when to join.
#pragma once

#include "afx/sync.h"

#include <functional>
#include <memory>

class CWorkerThread {
 public:
  CWorkerThread() = default;
  CWorkerThread(CWorkerThread&&) = default;
  CWorkerThread& operator=(CWorkerThread&&) = default;

  // Starts fn on a new thread; FALSE when the thread could not be created.
  BOOL Start(std::function<void()> fn);
  // Waits up to dwTimeout ms; TRUE when the thread has ended.
  BOOL Join(DWORD dwTimeout = INFINITE);
  HANDLE GetHandle() const { return m_hThread; }
  DWORD GetId() const { return m_dwId; }
  bool IsStarted() const { return m_hThread.IsValid(); }

 private:
  CSyncHandle m_hThread;
  DWORD m_dwId = 0;
};
