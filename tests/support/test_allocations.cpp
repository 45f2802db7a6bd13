#include "tests/support/test_allocations.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Each block starts with a header holding its size, so a release knows how
// many bytes it gives back; the header keeps the caller's part aligned.
union BlockHeader {
  size_t nBytes;
  std::max_align_t align;
};

thread_local long t_nLive = 0;
thread_local long long t_nLiveBytes = 0;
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
  if (nBytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  auto* pHeader = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + nBytes));
  if (!pHeader) return nullptr;
  pHeader->nBytes = nBytes;
  ++t_nLive;
  t_nLiveBytes += static_cast<long long>(nBytes);
  return pHeader + 1;
}

void Release(void* p) noexcept {
  if (!p) return;
  BlockHeader* pHeader = static_cast<BlockHeader*>(p) - 1;
  --t_nLive;
  t_nLiveBytes -= static_cast<long long>(pHeader->nBytes);
  std::free(pHeader);
}

}  // namespace

namespace test_allocations {

long LiveOnThisThread() { return t_nLive; }
long long LiveBytesOnThisThread() { return t_nLiveBytes; }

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
