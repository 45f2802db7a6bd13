/*
 * Turns the raw delay property into milliseconds, decides which frame follows, and keeps a short
 * log of what was drawn.
 */
#include "table/popups/gif_frames.h"

#include <algorithm>
#include <cstring>

std::vector<uint32_t> GifDelaysFromProperty(const void* pValue, size_t nBytes) {
  std::vector<uint32_t> delays;
  if (!pValue) return delays;
  delays.resize(nBytes / sizeof(uint32_t));
  if (!delays.empty()) std::memcpy(delays.data(), pValue, delays.size() * sizeof(uint32_t));
  return delays;
}

unsigned GifFrameDelayMs(const std::vector<uint32_t>& delays, size_t nFrame) {
  if (nFrame >= delays.size()) return kGifDefaultDelayMs;
  // Widened before multiplying: in 32 bits a delay of 429496731 would wrap to 14 ms and pass the
  // range check. A delay of 7 gives 70 ms, while 0 or 600 gives the default.
  const uint64_t ms = uint64_t(delays[nFrame]) * 10u;
  if (ms < kGifMinDelayMs || ms > kGifMaxDelayMs) return kGifDefaultDelayMs;
  return unsigned(ms);
}

GifStep GifNextFrame(size_t nFrame, size_t nFrameCount, bool bPlayOnce, size_t* pNext) {
  size_t next = nFrame + 1;
  if (next < nFrameCount) {
    *pNext = next;
    return GifStep::kNext;
  }
  if (bPlayOnce) {
    *pNext = nFrame;
    return GifStep::kHold;
  }
  *pNext = 0;
  return GifStep::kRewind;
}

void CGifDrawnLog::Record(unsigned nFrame, unsigned nDelayMs) {
  // Past kKeptFrames only the count grows, so Frames has to cap its range.
  if (m_nCount < kKeptFrames) m_aKept[m_nCount] = {nFrame, nDelayMs};
  ++m_nCount;
}

std::vector<GifDrawnFrame> CGifDrawnLog::Frames() const {
  return std::vector<GifDrawnFrame>(m_aKept, m_aKept + std::min(m_nCount, kKeptFrames));
}
