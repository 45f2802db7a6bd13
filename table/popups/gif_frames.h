// The animated picture's timing apart from GDI+: each frame's delay from the
// picture's frame-delay property, and the step to the next frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr unsigned kGifDefaultDelayMs = 80;
constexpr unsigned kGifMinDelayMs = 10;
constexpr unsigned kGifMaxDelayMs = 5000;

// The delays in hundredths of a second, one per frame, from the raw property
// (tag 0x5100): only whole 32-bit values are read.
std::vector<uint32_t> GifDelaysFromProperty(const void* pValue, size_t nBytes);

// Frame nFrame's delay in ms: its hundredths × 10; a missing entry, or a delay
// below 10 ms or above 5000 ms, is 80 ms.
unsigned GifFrameDelayMs(const std::vector<uint32_t>& delays, size_t nFrame);

// What follows a frame: the next one, back to the first, or stay on the last.
enum class GifStep { kNext, kRewind, kHold };
// Frame nFrame has been shown for its delay; where to go. nNext gets the frame
// shown next (unchanged when holding).
GifStep GifNextFrame(size_t nFrame, size_t nFrameCount, bool bPlayOnce, size_t* pNext);

// A frame drawn and the delay asked after it.
struct GifDrawnFrame {
  unsigned nFrame;
  unsigned nDelayMs;
  bool operator==(const GifDrawnFrame& o) const {
    return nFrame == o.nFrame && nDelayMs == o.nDelayMs;
  }
};

// What a picture drew, for tests: its first frames in order and how many in
// all. Fixed in size: a looping seat ornament plays for the whole session.
// Read only by the tests of the gift and effect windows and of the main frame's
// windows (CAnimatedGifImage::DrawnFrames), while they have the test records on.
class CGifDrawnLog {
 public:
  static constexpr size_t kKeptFrames = 8;
  void Record(unsigned nFrame, unsigned nDelayMs);
  std::vector<GifDrawnFrame> Frames() const;  // at most kKeptFrames
  size_t Count() const { return m_nCount; }

 private:
  GifDrawnFrame m_aKept[kKeptFrames] = {};
  size_t m_nCount = 0;
};
