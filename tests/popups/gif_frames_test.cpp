/*
 * Checks the arithmetic behind playing a GIF, with no window or picture: raw property bytes become
 * a list of delays, a delay entry becomes milliseconds, and the current frame leads to the next
 * step. A log of drawn frames is checked as well, both below and far beyond the number it keeps.
 */
#include "table/popups/gif_frames.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct DelayCase {
  uint32_t hundredths;
  unsigned ms;
};

// Entries count hundredths of a second, so 5 gives 50 ms. Both ends of the range belong to it: 1
// gives 10 and 500 gives 5000, while 501 would be 5010 and falls back to 80.
TEST(GifFrameDelay, OutsideTenToFiveThousandMs_Is80) {
  const DelayCase cases[] = {{0, 80},     {5, 50},   {600, 80},        {1, 10},
                             {500, 5000}, {501, 80}, {0xFFFFFFFFu, 80}};
  for (const DelayCase& c : cases)
    EXPECT_EQ(GifFrameDelayMs({c.hundredths}, 0), c.ms) << c.hundredths;
}

TEST(GifFrameDelay, MissingPropertyOrEntry_Is80) {
  EXPECT_EQ(GifFrameDelayMs({}, 0), 80u);
  EXPECT_EQ(GifFrameDelayMs({5}, 1), 80u);
}

TEST(GifFrameDelay, PropertyBytes_OnlyWholeValues) {
  const uint32_t raw[3] = {0, 5, 600};
  EXPECT_EQ(GifDelaysFromProperty(raw, sizeof raw).size(), 3u);
  // Eleven bytes hold two whole 4-byte values; the three bytes left over are dropped, not read as
  // a third delay.
  EXPECT_EQ(GifDelaysFromProperty(raw, sizeof raw - 1).size(), 2u);
  EXPECT_TRUE(GifDelaysFromProperty(nullptr, 12).empty());
}

TEST(GifNextFrame, PlayOnceHoldsTheLast_LoopRewinds) {
  // 99 is no valid frame, so each check shows that the call wrote the result. Holding writes it
  // too, with the current frame 2.
  size_t next = 99;
  EXPECT_EQ(GifNextFrame(0, 3, true, &next), GifStep::kNext);
  EXPECT_EQ(next, 1u);
  EXPECT_EQ(GifNextFrame(2, 3, true, &next), GifStep::kHold);
  EXPECT_EQ(next, 2u);
  EXPECT_EQ(GifNextFrame(2, 3, false, &next), GifStep::kRewind);
  EXPECT_EQ(next, 0u);
}

TEST(GifDrawnLog, ManyThousandFrames_KeepTheFirstInOrderAndCountAll) {
  CGifDrawnLog log;
  constexpr unsigned kFrames = 3, kDrawn = 100000;
  // Frames run 0, 1, 2 with delays 10, 20, 30, so an entry's position gives its expected value and
  // a log that kept the latest frames would not match from the start.
  for (unsigned i = 0; i < kDrawn; ++i) log.Record(i % kFrames, 10 * (i % kFrames + 1));
  EXPECT_EQ(log.Count(), size_t(kDrawn));
  const std::vector<GifDrawnFrame> kept = log.Frames();
  ASSERT_EQ(kept.size(), CGifDrawnLog::kKeptFrames);
  for (size_t i = 0; i < kept.size(); ++i) {
    const GifDrawnFrame expected{unsigned(i % kFrames), unsigned(10 * (i % kFrames + 1))};
    EXPECT_EQ(kept[i], expected) << i;
  }
}

TEST(GifDrawnLog, FewerFramesThanKept_AreAllThere) {
  CGifDrawnLog log;
  EXPECT_TRUE(log.Frames().empty());
  log.Record(0, 80);
  log.Record(1, 50);
  const std::vector<GifDrawnFrame> expected = {{0, 80}, {1, 50}};
  EXPECT_EQ(log.Frames(), expected);
  EXPECT_EQ(log.Count(), 2u);
}

}  // namespace
