#include "tests/support/test_allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long t_nLive = 0;
thread_local size_t t_nFailFrom = 0;  // 0: nothing fails
thread_local int t_nSucceeding = 0;   // large ones that still succeed first
thread_local int t_nFailures = 0;

void* Allocate(size_t nBytes) noexcept {
  if (t_nFailFrom != 0 && nBytes >= t_nFailFrom) {
    if (t_nSucceeding == 0) {
      ++t_nFailures;
      return nullptr;
    }
    --t_nSucceeding;
  }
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

FailFrom::FailFrom(size_t nBytes, int nSucceeding)
    : m_nPrevious(t_nFailFrom),
      m_nPreviousSucceeding(t_nSucceeding),
      m_nPreviousFailures(t_nFailures) {
  t_nFailFrom = nBytes;
  t_nSucceeding = nSucceeding;
  t_nFailures = 0;
}
FailFrom::~FailFrom() {
  t_nFailFrom = m_nPrevious;
  t_nSucceeding = m_nPreviousSucceeding;
  t_nFailures = m_nPreviousFailures;
}
int FailFrom::Failures() const { return t_nFailures; }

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
