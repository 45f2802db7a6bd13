#include "table/popups/notice_roll.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

NoticeLine Line(int cx) {
  NoticeLine l;
  l.text = "line";
  l.cx = cx;
  l.cy = 12;
  return l;
}

TEST(NoticeRollHeight, StepsOneToSeven_WithBothTermsOne) {
  const int expected[] = {1, 4, 7, 12, 17, 24, 31};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(NoticeRollHeight(n, 1, 1), expected[n - 1]) << n;
}

TEST(NoticeRoll, RollDown_ShownHeightsUpToTheBar) {
  NoticeRoll roll(600, 30);
  roll.Queue(Line(200));
  EXPECT_EQ(roll.Tick(), NoticeTimer::kRollDown);  // the idle tick takes the line
  std::vector<int> heights;
  while (roll.Running() == NoticeTimer::kRollDown) {
    roll.Tick();
    heights.push_back(roll.Height());
  }
  EXPECT_EQ(heights, (std::vector<int>{1, 4, 7, 12, 17, 24, 30}));
  EXPECT_EQ(roll.Running(), NoticeTimer::kScroll);
}

// The timers each tick leaves running, with their periods, for one queued line.
TEST(NoticeRoll, OneLine_ScrollsAcrossThenRollsUpAndIdles) {
  NoticeRoll roll(600, 30);
  EXPECT_EQ(roll.Tick(), NoticeTimer::kIdle);  // empty queue: nothing
  roll.Queue(Line(200));
  std::vector<std::pair<NoticeTimer, int>> runs;  // timer and how many ticks it ran
  NoticeTimer t = roll.Running();
  int ticks = 0;
  for (int i = 0; i < 2000 && !(t == NoticeTimer::kIdle && !runs.empty()); ++i) {
    const NoticeTimer next = roll.Tick();
    ++ticks;
    if (next != t) {
      runs.emplace_back(t, ticks);
      ticks = 0;
      t = next;
    }
  }
  const std::vector<std::pair<NoticeTimer, int>> expected = {
      {NoticeTimer::kIdle, 1},
      {NoticeTimer::kRollDown, 7},
      {NoticeTimer::kScroll, 800},  // 600 + 200 pixels, one a tick
      {NoticeTimer::kRollUp, 7},
  };
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(roll.Height(), 0);
  EXPECT_EQ(NoticeTimerPeriod(NoticeTimer::kIdle), 1000u);
  EXPECT_EQ(NoticeTimerPeriod(NoticeTimer::kScroll), 30u);
  EXPECT_EQ(NoticeTimerPeriod(NoticeTimer::kRollUp), 30u);
}

TEST(NoticeRoll, TwoLines_SecondFollowsWithoutRollingUp) {
  NoticeRoll roll(600, 30);
  roll.Queue(Line(100));
  roll.Queue(Line(50));
  while (roll.Running() != NoticeTimer::kScroll) roll.Tick();
  for (int i = 0; i < 700; ++i) roll.Tick();
  EXPECT_EQ(roll.Running(), NoticeTimer::kScroll);
  EXPECT_EQ(roll.Current().cx, 50);
  EXPECT_EQ(roll.TextLeft(), 600);  // the second line starts at the right edge
  EXPECT_EQ(roll.Height(), 30);
}

TEST(NoticeRoll, LongText_IsCut) {
  NoticeRoll roll(600, 30);
  NoticeLine l;
  l.text.assign(5000, 'x');
  roll.Queue(l);
  roll.Tick();
  EXPECT_EQ(roll.Current().text.size(), kNoticeMaxText);
}

}  // namespace
