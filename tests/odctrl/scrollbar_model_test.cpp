/*
 * Checks the scroll bar's arithmetic without a window: how range and page limit the position, how
 * these become a thumb in pixels, and how a pixel turns back into a part or a position. The pixel
 * tests share one bar length, so their expected numbers can be compared with each other. The press
 * tests drive the auto-repeat by hand, calling OnTimer themselves and comparing the text log that
 * the sink kept.
 */
#include "odctrl/od_scrollbar_model.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

// A vertical bar of 200 pixels with 18-pixel arrows: a 164-pixel track.
constexpr int kExtent = 200;
// No thumb length expected below is 17, so a thumb that took this value instead of its own would
// fail.
constexpr int kSystemThumb = 17;

CODScrollBarModel Bar(int nMin, int nMax, int nPage) {
  CODScrollBarModel bar;
  bar.SetScrollRange(nMin, nMax);  // SetScrollInfo's order: range, then page
  bar.SetPageSize(nPage);
  return bar;
}

TEST(ScrollBarModel, Range0To100Page10_PositionsClampTo0And91) {
  CODScrollBarModel bar = Bar(0, 100, 10);
  // The largest position is max - page + 1 = 100 - 10 + 1, where the last page ends exactly at
  // 100.
  EXPECT_EQ(bar.GetLargest(), 91);
  bar.SetScrollPos(200);
  EXPECT_EQ(bar.GetScrollPos(), 91);
  EXPECT_EQ(bar.SetScrollPos(-5), 91);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  int nMin = -1, nMax = -1;
  bar.GetScrollRange(&nMin, &nMax);
  EXPECT_EQ(nMin, 0);
  EXPECT_EQ(nMax, 100);
  EXPECT_EQ(bar.GetThumbMode(), ODThumbMode::kPercent);
  EXPECT_EQ(bar.GetThumbSizeValue(), 9);  // 10 * 100 / 101
}

TEST(ScrollBarModel, Range0To999Page1_ThumbIsTheMinimumEightPixels) {
  CODScrollBarModel bar = Bar(0, 999, 1);
  // 1 * 100 / 1000 is 0 in whole numbers, so the minimum length alone keeps the thumb visible.
  EXPECT_EQ(bar.GetThumbSizeValue(), 0);
  EXPECT_EQ(bar.ThumbLength(kExtent, kSystemThumb), 8);
}

TEST(ScrollBarModel, FixedSliderSize_FixesTheThumbButNotBelowTheMinimum) {
  CODScrollBarModel bar;
  // Set before range and page and kept through both: a page of 50 would give 49 per cent of the
  // track, 80 pixels.
  bar.SetFixedSliderSize(30);
  bar.SetScrollRange(0, 100);
  bar.SetPageSize(50);
  EXPECT_EQ(bar.ThumbLength(kExtent, kSystemThumb), 30);
  bar.SetFixedSliderSize(5);
  // No range or page call follows this time, so the new size is applied explicitly; 5 is then
  // raised to 8.
  bar.ApplyFixedSliderSize();
  EXPECT_EQ(bar.ThumbLength(kExtent, kSystemThumb), 8);
}

TEST(ScrollBarModel, PageAsLargeAsTheRange_ThumbSitsAtTheTrackStart) {
  CODScrollBarModel bar = Bar(0, 9, 10);
  // 9 - 10 + 1 = 0 equals the minimum, so there is one position and no distance to take a ratio
  // of.
  EXPECT_EQ(bar.GetLargest(), 0);
  bar.SetScrollPos(5);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  EXPECT_EQ(bar.Thumb(kExtent, kSystemThumb, FALSE).nStart, 18);
}

TEST(ScrollBarModel, EmptyRange_BehavesAsNoRange) {
  // A maximum equal to the minimum and one below it must behave alike: both collapse to 5..5.
  for (int nMax : {5, 3}) {
    CODScrollBarModel bar = Bar(0, 100, 10);
    // Position 40 and page 10 are set first to show that the refused range replaces them with 5
    // and 0.
    bar.SetScrollPos(40);
    EXPECT_FALSE(bar.SetScrollRange(5, nMax));
    EXPECT_TRUE(bar.IsRangeEmpty());
    EXPECT_EQ(bar.GetPage(), 0);
    EXPECT_EQ(bar.GetScrollPos(), 5);
    bar.SetScrollPos(50);
    EXPECT_EQ(bar.GetScrollPos(), 5);
    EXPECT_FALSE(bar.SetPageSize(20));
    bar.SetScrollPos(50);
    EXPECT_EQ(bar.GetScrollPos(), 5);
    int nMin = 0, nMaxOut = 0;
    bar.GetScrollRange(&nMin, &nMaxOut);
    EXPECT_EQ(nMin, 5);
    EXPECT_EQ(nMaxOut, 5);
    // A real range afterwards scrolls again.
    EXPECT_TRUE(bar.SetScrollRange(0, 100));
    bar.SetPageSize(10);
    bar.SetScrollPos(200);
    EXPECT_EQ(bar.GetScrollPos(), 91);
  }
}

TEST(ScrollBarModel, ThumbPosition_FollowsTheRatioOfTheFreeTrack) {
  CODScrollBarModel bar = Bar(0, 100, 10);  // thumb floor(164 * 9 / 100) = 14
  ASSERT_EQ(bar.ThumbLength(kExtent, kSystemThumb), 14);
  EXPECT_EQ(bar.Thumb(kExtent, kSystemThumb, FALSE).nStart, 18);
  bar.SetScrollPos(91);
  // The free track is 164 - 14 = 150 pixels; at 91 the thumb uses all of it and ends at 182, where
  // the second arrow begins.
  EXPECT_EQ(bar.Thumb(kExtent, kSystemThumb, FALSE).nStart, 18 + 150);
  bar.SetTrackPos(45);  // drawn at the track position while dragging
  // 45 / 91 of 150 is 74.2, cut to 74, so the thumb starts at 92 although the position is still
  // 91.
  EXPECT_EQ(bar.Thumb(kExtent, kSystemThumb, TRUE).nStart, 18 + int(float(45.0 / 91) * 150));
}

TEST(ScrollBarModel, HitTest_PartsInOrder) {
  CODScrollBarModel bar = Bar(0, 100, 10);
  bar.SetScrollPos(45);
  const ODSpan thumb = bar.Thumb(kExtent, kSystemThumb, FALSE);
  struct Case {
    int a;
    ODScrollHit vert, horz;
  };
  // Each part includes its first pixel and excludes its end: 17 is still arrow, 18 already track,
  // and thumb.End() (92 + 14 = 106) is past the thumb.
  const Case cases[] = {
      {0, OD_HIT_UP_ARROW, OD_HIT_LEFT_ARROW},
      {17, OD_HIT_UP_ARROW, OD_HIT_LEFT_ARROW},
      {18, OD_HIT_PAGE_UP, OD_HIT_PAGE_LEFT},
      {thumb.nStart, OD_HIT_THUMB, OD_HIT_THUMB},
      {thumb.End(), OD_HIT_PAGE_DOWN, OD_HIT_PAGE_RIGHT},
      {kExtent - 18, OD_HIT_DOWN_ARROW, OD_HIT_RIGHT_ARROW},
      {kExtent, OD_HIT_NONE, OD_HIT_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bar.HitTest(c.a, kExtent, kSystemThumb, ODBarOrientation::kVertical), c.vert) << c.a;
    EXPECT_EQ(bar.HitTest(c.a, kExtent, kSystemThumb, ODBarOrientation::kHorizontal), c.horz)
        << c.a;
  }
}

TEST(ScrollBarModel, Drag_BeyondTheTrackEndGivesTheLargestPosition) {
  CODScrollBarModel bar = Bar(0, 100, 10);
  EXPECT_EQ(bar.DragPosition(kExtent + 50, 3, kExtent, kSystemThumb), 91);
  EXPECT_EQ(bar.DragPosition(-50, 3, kExtent, kSystemThumb), 0);
  // The second argument is where the thumb was grabbed. Less that 3 and the arrow's 18, 75 of 150
  // free pixels remain: half of 91, cut to 45.
  EXPECT_EQ(bar.DragPosition(18 + 75 + 3, 3, kExtent, kSystemThumb), 45);  // half way
}

TEST(ScrollPartTable, HelpSkinCells) {
  ODScrollPartTable t;
  t.Build(16, 17, 16, 17);  // a 144 x 51 strip cut in nine by three
  EXPECT_EQ(t.vert[ODScrollPartTable::kNormal][1].x, 16);
  EXPECT_EQ(t.vert[ODScrollPartTable::kPressed][0].y, 34);
  EXPECT_EQ(t.horz[ODScrollPartTable::kNormal][0].x, 64);
  EXPECT_EQ(t.horz[ODScrollPartTable::kHot][3].x, 64 + 48);
  EXPECT_EQ(t.horz[ODScrollPartTable::kHot][3].cx, 1);
  // A 17-pixel cell does not halve evenly: this offset is 8, while dHalf is 9.
  EXPECT_EQ(t.vert[ODScrollPartTable::kNormal][7].y, 8);
  EXPECT_EQ(t.gripLeft.x, 128);
  EXPECT_EQ(t.gripLeft.y, 17);
  EXPECT_EQ(t.dHalf, 9);
}

// Records the press's calls as text lines.
class RecordingSink : public IODScrollPressSink {
 public:
  void StartTimer(UINT nId, UINT nMs) override {
    calls.push_back("set " + std::to_string(nId) + " " + std::to_string(nMs));
  }
  void StopTimer(UINT nId) override { calls.push_back("kill " + std::to_string(nId)); }
  // Not logged, so the expected lists hold only timers, acts and leaves; a test moves the cursor
  // by setting the field between ticks.
  int HitTestCursor() override { return cursor; }
  void PartActs(int nHit, int nCode) override {
    calls.push_back("act " + std::to_string(nHit) + " " + std::to_string(nCode));
  }
  void PartLeft(int nHit) override { calls.push_back("left " + std::to_string(nHit)); }

  int cursor = OD_HIT_PAGE_DOWN;
  std::vector<std::string> calls;
};

// Lengths come from the theme as any int: the bar holds them to what a
// window can show, and its geometry never runs past an int.
TEST(ScrollBarModel, ThemeLengthsOutOfRange_AreHeldToThePixelsABarCanHave) {
  struct Case {
    int nGiven;
    int nHeld;
  };
  const Case cases[] = {
      {INT_MAX, OD_MAX_BAR_PIXELS}, {INT_MIN, 0}, {-5, 0}, {40000, OD_MAX_BAR_PIXELS}, {13, 13}};
  for (const Case& c : cases) {
    CODScrollBarModel bar = Bar(0, 100, 10);
    bar.SetArrowLength(c.nGiven);
    bar.SetMinThumbLength(c.nGiven);
    EXPECT_EQ(bar.GetArrowLength(), c.nHeld) << c.nGiven;
    EXPECT_EQ(bar.ThumbLength(kExtent, kSystemThumb) >= 0, true) << c.nGiven;
    const ODSpan thumb = bar.Thumb(kExtent, kSystemThumb, FALSE);
    EXPECT_LE(thumb.End(), 2 * OD_MAX_BAR_PIXELS + kExtent) << c.nGiven;
    // Called only to run its arithmetic with these lengths; the result is not compared.
    bar.HitTest(kExtent / 2, kExtent, kSystemThumb, ODBarOrientation::kVertical);
    EXPECT_EQ(bar.DragPosition(kExtent, 0, kExtent, kSystemThumb) >= 0, true) << c.nGiven;

    ODScrollPartTable t;
    t.Build(c.nGiven, c.nGiven, c.nGiven, c.nGiven);
    EXPECT_EQ(t.a, c.nHeld) << c.nGiven;
    EXPECT_EQ(t.gripRight.x, 8 * c.nHeld) << c.nGiven;
    EXPECT_EQ(t.vert[ODScrollPartTable::kPressed][0].y, 2 * c.nHeld) << c.nGiven;
  }
}

TEST(ScrollPress, HeldTrack_PagesAtOnceThenAfterTheDelayThenEveryRepeat) {
  RecordingSink sink;
  CODScrollPress press(&sink);
  ASSERT_TRUE(press.Press(OD_HIT_PAGE_DOWN));
  // The first-delay timer fires once: it is stopped, the 50 ms repeat timer starts, and the part
  // acts a second time.
  press.OnTimer(OD_TIMER_FIRST_DELAY);
  press.OnTimer(OD_TIMER_REPEAT);
  press.OnTimer(OD_TIMER_REPEAT);
  sink.cursor = OD_HIT_THUMB;  // the thumb has come under the cursor
  // With another part under the cursor the tick logs a leave instead of an act, but the timer
  // keeps running, so paging resumes when the cursor returns.
  press.OnTimer(OD_TIMER_REPEAT);
  sink.cursor = OD_HIT_PAGE_DOWN;
  press.OnTimer(OD_TIMER_REPEAT);
  press.Release();
  // After Release a late tick is turned down and adds nothing to the log.
  EXPECT_FALSE(press.OnTimer(OD_TIMER_REPEAT));
  const std::vector<std::string> expected = {
      "set 5 430", "act 33 3", "kill 5",   "set 3 50", "act 33 3",
      "act 33 3",  "left 33",  "act 33 3", "kill 5",   "kill 3",
  };
  EXPECT_EQ(sink.calls, expected);
}

TEST(ScrollPress, ThumbAndNothingDoNotRepeat) {
  RecordingSink sink;
  CODScrollPress press(&sink);
  EXPECT_FALSE(press.Press(OD_HIT_THUMB));
  EXPECT_FALSE(press.Press(OD_HIT_NONE));
  EXPECT_TRUE(sink.calls.empty());
}

}  // namespace
