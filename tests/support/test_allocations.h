// The test program's own global operator new and delete (test_allocations.cpp
// among its sources): allocations counted per thread, and large ones made to
// fail on request, for tests of what an owner releases and of what running out
// of memory leaves behind. A block freed on another thread than the one that
// made it counts on the thread that frees it.
#pragma once

#include <cstddef>

namespace test_allocations {

// Allocations made on this thread less those freed on it.
long LiveOnThisThread();
// The bytes those allocations asked for: what a block that grew or shrank in
// place of another leaves, which the count alone does not see.
long long LiveBytesOnThisThread();

// While one lives, every allocation of at least nBytes on this thread fails:
// the throwing forms throw std::bad_alloc, the nothrow forms return null.
class FailFrom {
 public:
  explicit FailFrom(size_t nBytes);
  ~FailFrom();
  FailFrom(const FailFrom&) = delete;
  FailFrom& operator=(const FailFrom&) = delete;

 private:
  size_t m_nPrevious;
};

}  // namespace test_allocations
