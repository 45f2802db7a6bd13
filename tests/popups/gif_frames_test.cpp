#include "table/popups/gif_frames.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct DelayCase {
  uint32_t hundredths;
  unsigned ms;
};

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
  EXPECT_EQ(GifDelaysFromProperty(raw, sizeof raw - 1).size(), 2u);
  EXPECT_TRUE(GifDelaysFromProperty(nullptr, 12).empty());
}

TEST(GifNextFrame, PlayOnceHoldsTheLast_LoopRewinds) {
  size_t next = 99;
  EXPECT_EQ(GifNextFrame(0, 3, true, &next), GifStep::kNext);
  EXPECT_EQ(next, 1u);
  EXPECT_EQ(GifNextFrame(2, 3, true, &next), GifStep::kHold);
  EXPECT_EQ(next, 2u);
  EXPECT_EQ(GifNextFrame(2, 3, false, &next), GifStep::kRewind);
  EXPECT_EQ(next, 0u);
}

}  // namespace
