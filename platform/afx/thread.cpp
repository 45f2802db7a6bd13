/*
 * Runs a std::function on a new thread: Start hands a heap copy to ThreadEntry, which calls it and
 * then frees it.
 */
#include "afx/thread.h"

#include <process.h>

namespace {
unsigned __stdcall ThreadEntry(void* p) {
  std::unique_ptr<std::function<void()>> fn(static_cast<std::function<void()>*>(p));
  (*fn)();
  return 0;
}
}  // namespace

BOOL CWorkerThread::Start(std::function<void()> fn) {
  auto* heap = new std::function<void()>(std::move(fn));
  unsigned id = 0;
  uintptr_t h = _beginthreadex(nullptr, 0, ThreadEntry, heap, 0, &id);
  if (!h) {
    // No thread exists to take over the copy, so it is freed here.
    delete heap;
    return FALSE;
  }
  m_hThread = CSyncHandle(reinterpret_cast<HANDLE>(h));
  m_dwId = id;
  return TRUE;
}

BOOL CWorkerThread::Join(DWORD dwTimeout) {
  if (!m_hThread.IsValid()) return TRUE;
  return ::WaitForSingleObject(m_hThread, dwTimeout) == WAIT_OBJECT_0;
}
