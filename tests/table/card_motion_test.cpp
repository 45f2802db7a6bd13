// The card movement's frames and the keep-alive count.
#include "table/logic/card_motion.h"

#include "table/logic/result_badge.h"

#include <gtest/gtest.h>

namespace {

TEST(CardMotion, LongMove_EndsExactlyAtTheTarget) {
  const ZQRect start = ZQRect::At(0, 0, 80, 108);
  const auto frames = CardMotionFrames(start, ZQPt{105, -33}, 10);
  ASSERT_EQ(11u, frames.size());  // 105 / 10 = 10 steps, both ends included
  EXPECT_EQ(start, frames.front());
  EXPECT_EQ(ZQRect::At(105, -33, 80, 108), frames.back());
  // No frame on the way may overshoot the target in either direction.
  for (const ZQRect& r : frames) {
    EXPECT_LE(r.left, 105);
    EXPECT_GE(r.top, -33);
  }
}

TEST(CardMotion, MoveShorterThanAStep_IsOneFrameAtTheEnd) {
  const auto frames = CardMotionFrames(ZQRect::At(10, 10, 80, 108), ZQPt{14, 12}, 10);
  ASSERT_EQ(1u, frames.size());
  EXPECT_EQ(ZQRect::At(14, 12, 80, 108), frames[0]);
  // A step of 0 must not be divided by: even a move of 500 gives a single frame.
  EXPECT_EQ(1u, CardMotionFrames(ZQRect::At(0, 0, 80, 108), ZQPt{500, 0}, 0).size());
}

TEST(CardMotion, StripWidth_FollowsTheColumnStep) {
  EXPECT_EQ(80, CardStripWidth(1, 60));
  // One full card plus a step for each further one: 80 + 120 = 200.
  EXPECT_EQ(80 + 2 * 60, CardStripWidth(3, 60));
}

TEST(KeepAlive, GoesOutOnceEveryIdlePeriodOfSeconds) {
  CKeepAliveCounter k;
  int nSent = 0;
  // OnSecond's answer adds 1 when the message is due, so 30 seconds at a period of 10 make 3.
  for (int i = 0; i < 30; ++i) nSent += k.OnSecond(10);
  EXPECT_EQ(3, nSent);
  EXPECT_TRUE(CKeepAliveCounter().OnSecond(0)) << "a period of 0 counts as one second";
}

TEST(ResultBadge, LevelsOfTheWinners) {
  // A positive level-up is itself the badge. Otherwise, in these rows, it is 5 less the place of
  // the partner of the opponent who came first: places 2 and 1 give 3, 1 and 3 give 2, 4 and 1
  // give 1.
  const struct {
    int nLevelUp, nPlace0, nPlace2, nBadge;
  } kCases[] = {
      {3, 0, 0, 3}, {1, 0, 0, 1},  // the own team won
      {0, 2, 1, 3}, {-1, 4, 1, 1},
      {0, 1, 3, 2}, {0, 3, 4, 0},  // neither opponent came first: no badge
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.nBadge, ResultBadgeValue(c.nLevelUp, c.nPlace0, c.nPlace2))
        << c.nLevelUp << " " << c.nPlace0 << " " << c.nPlace2;
}

}  // namespace
