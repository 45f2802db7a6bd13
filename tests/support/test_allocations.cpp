/*
 * Replaces the program's global new and delete with malloc and free behind a small header that
 * remembers each block's size. The forms of new defined here go through Allocate and those of
 * delete through Release, which rely on the same header layout and must change together. The
 * counters and the failure threshold are thread-local, so one thread's tests do not disturb
 * another's.
 */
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

void* Allocate(size_t nBytes) noexcept {
  // Refused before anything is counted, so a failed request leaves both counters as they were.
  if (t_nFailFrom != 0 && nBytes >= t_nFailFrom) return nullptr;
  // Without this check the sum below could wrap round to a small number and malloc would return
  // too short a block.
  if (nBytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  auto* pHeader = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + nBytes));
  if (!pHeader) return nullptr;
  pHeader->nBytes = nBytes;
  ++t_nLive;
  t_nLiveBytes += static_cast<long long>(nBytes);
  // The caller gets the address just past the header; Release steps back by one header to find it.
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

// Remembers the threshold in force, so nested objects work if destroyed in reverse order; a size
// of 0 lifts the failing meanwhile.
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
