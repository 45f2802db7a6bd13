/*
 * Exercises the lock wrappers, with a second thread where ownership matters, because a mutex or
 * critical section can be taken again by the thread that already holds it.
 */
#include "afx/sync.h"
#include "afx/thread.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(CMutex, NamedMutex_IsSharedBetweenHandles) {
  CMutex a(FALSE, "zendral_test_mutex_shared");
  CMutex b(FALSE, "zendral_test_mutex_shared");
  ASSERT_TRUE(a.Lock(0));
  // Starts at -1 so that a worker that never ran can't pass for a refused lock, which stores 0.
  std::atomic<int> gotIt{-1};
  CWorkerThread t;
  ASSERT_TRUE(t.Start([&] { gotIt = b.Lock(0) ? 1 : 0; }));
  ASSERT_TRUE(t.Join(5000));
  EXPECT_EQ(0, gotIt.load());
  a.Unlock();
}

TEST(CEvent, ManualReset_StaysSignalled) {
  CEvent e(FALSE, TRUE);
  EXPECT_FALSE(e.Lock(0));
  e.SetEvent();
  EXPECT_TRUE(e.Lock(0));
  EXPECT_TRUE(e.Lock(0));
  e.ResetEvent();
  EXPECT_FALSE(e.Lock(0));
}

TEST(CSingleLock, ReleasesAtScopeEnd) {
  CCriticalSection cs;
  {
    CSingleLock<CCriticalSection> lock(&cs, TRUE);
    EXPECT_TRUE(lock.IsLocked());
  }
  std::atomic<bool> entered{false};
  CWorkerThread t;
  ASSERT_TRUE(t.Start([&] {
    cs.Lock();
    entered = true;
    cs.Unlock();
  }));
  ASSERT_TRUE(t.Join(5000));
  EXPECT_TRUE(entered);
}
