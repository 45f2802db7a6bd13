/*
 * Steps the notice bar's state machine by hand, with no window or timer. Lines are queued with a
 * measured width, and each tick advances the running stage and returns the timer to run next:
 * idle, roll down, scroll, roll up. The checks cover the heights and tick counts of these stages,
 * a second line waiting behind the first, the cutting of text and a line that finds no memory.
 */
#include "table/popups/notice_roll.h"

#include "tests/support/test_allocations.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A line "line" whose extent the bar measured as cx.
void QueueLine(NoticeRoll& roll, int cx) { ASSERT_TRUE(roll.Queue("line", 4, cx, 12)); }

TEST(NoticeRollHeight, StepsOneToSeven_WithBothTermsOne) {
  // The growth between steps is 3, 3, 5, 5, 7, 7. The last value, 31, is one more than the
  // 30-pixel bar used below, which therefore stops at 30.
  const int expected[] = {1, 4, 7, 12, 17, 24, 31};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(NoticeRollHeight(n, 1, 1), expected[n - 1]) << n;
}

TEST(NoticeRoll, RollDown_ShownHeightsUpToTheBar) {
  NoticeRoll roll(600, 30);
  QueueLine(roll, 200);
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
  QueueLine(roll, 200);
  std::vector<std::pair<NoticeTimer, int>> runs;  // timer and how many ticks it ran
  NoticeTimer t = roll.Running();
  int ticks = 0;
  // The roll starts idle, so idle ends the loop only once a run has been recorded. The limit of
  // 2000 leaves ample room for the 815 ticks expected.
  for (int i = 0; i < 2000 && !(t == NoticeTimer::kIdle && !runs.empty()); ++i) {
    const NoticeTimer next = roll.Tick();
    ++ticks;
    // The tick that changes the timer counts towards the stage it ends, which is why taking the
    // line appears as one idle tick.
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
  QueueLine(roll, 100);
  QueueLine(roll, 50);
  while (roll.Running() != NoticeTimer::kScroll) roll.Tick();
  // The first line needs 600 + 100 ticks to cross, so the last of these 700 is the one that brings
  // in the second line.
  for (int i = 0; i < 700; ++i) roll.Tick();
  EXPECT_EQ(roll.Running(), NoticeTimer::kScroll);
  EXPECT_EQ(roll.Current().cx, 50);
  EXPECT_EQ(roll.TextLeft(), 600);  // the second line starts at the right edge
  EXPECT_EQ(roll.Height(), 30);
}

TEST(NoticeRoll, LongText_IsCut) {
  NoticeRoll roll(600, 30);
  const std::string text(5000, 'x');
  ASSERT_TRUE(roll.Queue(text.c_str(), text.size(), 100, 12));
  // Current holds the line only after the idle tick has taken it from the queue.
  roll.Tick();
  EXPECT_EQ(roll.Current().text.size(), kNoticeMaxText);
}

// The given length is only an upper limit: "short" with 1023 stops at its zero after 5, so nothing
// behind the string is read. Each row is checked twice, by the function and through a queued line.
// Null text counts as length 0, and the roll still accepts it.
TEST(NoticeTextLength, UpToTheFirstZeroAndTheBarsLimit) {
  const std::string longText(2000, 'x');
  const struct {
    const char* what;
    const char* pszText;
    size_t nLength, nShown;
  } cases[] = {
      {"whole", "notice", 6, 6},
      {"a zero inside", "ab\0cd", 5, 2},
      {"a length past the zero", "short", 1023, 5},
      {"longer than the bar takes", longText.c_str(), longText.size(), kNoticeMaxText},
      {"none", nullptr, 5, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.nShown, NoticeTextLength(c.pszText, c.nLength)) << c.what;
    NoticeRoll roll(600, 30);
    ASSERT_TRUE(roll.Queue(c.pszText, c.nLength, 10, 12)) << c.what;
    roll.Tick();
    EXPECT_EQ(c.nShown, roll.Current().text.size()) << c.what;
  }
}

TEST(NoticeRoll, LineThatCannotBeHeld_IsDroppedAndTheBarGoesOn) {
  NoticeRoll roll(600, 30);
  const std::string text(1000, 'x');
  {
    // The failure is limited to this block, so the roll gets memory again for the line queued
    // afterwards.
    test_allocations::FailFrom fail(64);
    EXPECT_FALSE(roll.Queue(text.c_str(), text.size(), 100, 12));
  }
  // The refused line must leave no trace: the queue is empty, a tick stays idle, and the next line
  // starts rolling as usual.
  EXPECT_EQ(0u, roll.Queued());
  EXPECT_EQ(NoticeTimer::kIdle, roll.Tick());
  QueueLine(roll, 100);
  EXPECT_EQ(NoticeTimer::kRollDown, roll.Tick());
}

}  // namespace
