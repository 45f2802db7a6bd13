#include "tests/support/test_allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long t_nLive = 0;
thread_local size_t t_nFailFrom = 0;  // 0: nothing fails

void* Allocate(size_t nBytes) noexcept {
  if (t_nFailFrom != 0 && nBytes >= t_nFailFrom) return nullptr;
  void* p = std::malloc(nBytes ? nBytes : 1);
  if (p) ++t_nLive;
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  --t_nLive;
  std::free(p);
}

}  // namespace

namespace test_allocations {

long LiveOnThisThread() { return t_nLive; }

FailFrom::FailFrom(size_t nBytes) : m_nPrevious(t_nFailFrom) { t_nFailFrom = nBytes; }
FailFrom::~FailFrom() { t_nFailFrom = m_nPrevious; }

}  // namespace test_allocations

void* operator new(size_t nBytes) {
  if (void* p = Allocate(nBytes)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t nBytes) {
  if (void* p = Allocate(nBytes)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t nBytes, const std::nothrow_t&) noexcept { return Allocate(nBytes); }
void* operator new[](size_t nBytes, const std::nothrow_t&) noexcept { return Allocate(nBytes); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
