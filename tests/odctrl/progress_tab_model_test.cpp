/*
 * Checks the arithmetic of the progress bar, spin and tab models on plain objects, with no window
 * made. The bar tests use a subclass that overrides the model's hooks, so they see which hooks a
 * call reached as well as the position it left. The spin tests feed in deltas and read back the
 * position and the end it touches; the tab tests compare a paint order and the edges of split
 * rectangles.
 */
#include "odctrl/od_progress_model.h"
#include "odctrl/od_tab_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the hooks in their order.
class CRecordingBar : public CODProgressModel {
 public:
  std::vector<int> changing, changed;
  int nInvalidated = 0;
  BOOL OnPosChanging(int, int nNew) override {
    changing.push_back(nNew);
    return TRUE;
  }
  void OnPosChanged(int nNew) override { changed.push_back(nNew); }
  void OnInvalidate() override { ++nInvalidated; }
};

TEST(ProgressModel, SetPosBeyondUpperStopsThereAndReturnsOldPosition) {
  CRecordingBar bar;
  bar.SetPos(30);
  EXPECT_EQ(bar.SetPos(500), 30);
  EXPECT_EQ(bar.GetPos(), 100);
  EXPECT_EQ(bar.SetPos(-5), 100);
  EXPECT_EQ(bar.GetPos(), 0);
}

TEST(ProgressModel, SamePositionCallsNoHookAndDoesNotRepaint) {
  CRecordingBar bar;
  bar.SetPos(40);
  // The first SetPos(40) reached the hooks itself, so its records go before the repeat.
  bar.changing.clear();
  bar.changed.clear();
  bar.nInvalidated = 0;
  bar.SetPos(40);
  EXPECT_TRUE(bar.changing.empty());
  EXPECT_TRUE(bar.changed.empty());
  EXPECT_EQ(bar.nInvalidated, 0);
}

TEST(ProgressModel, PlainStepsStopAtTheUpperLimit) {
  CRecordingBar bar;
  bar.SetStep(30);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    bar.StepIt();
    seen.push_back(bar.GetPos());
  }
  // The fourth step, 90 + 30 = 120, is cut to 100; the fifth changes nothing and so adds no entry
  // to changed.
  EXPECT_EQ(seen, (std::vector<int>{30, 60, 90, 100, 100}));
  EXPECT_EQ(bar.changed, (std::vector<int>{30, 60, 90, 100}));
}

TEST(ProgressModel, WrappingBarAtTheEndWrapsTo10AndFlipsDirection) {
  CRecordingBar bar;
  bar.ModifyStyle(0, OD_PBS_WRAP);
  bar.SetPos(100);
  bar.SetSegment(100, 20);
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 10);
  EXPECT_EQ(bar.GetSegmentStart(), 0);
  EXPECT_TRUE(bar.GetStyle() & OD_PBS_REVERSE);
}

TEST(ProgressModel, WrappingBarNegativeStepStillMovesForward) {
  CRecordingBar bar;
  bar.ModifyStyle(0, OD_PBS_WRAP);
  bar.SetSegment(0, 20);
  bar.SetPos(40);
  bar.SetStep(-10);
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 50);
  // The step of -10 counts as 10; the start is the new position less the segment's length, 50 - 20
  // = 30.
  EXPECT_EQ(bar.GetSegmentStart(), 30);
  EXPECT_FALSE(bar.GetStyle() & OD_PBS_REVERSE);
}

TEST(SpinModel, AtUpperLimitAnUpStepIsRefused) {
  CODSpinModel spin;
  spin.SetRange(0, 5);
  spin.SetPos(5);
  // TRUE means refused. The later step of -10 from 4 is accepted and cut to the lower limit 0.
  EXPECT_TRUE(spin.OnDeltaPos(1));
  EXPECT_FALSE(spin.OnDeltaPos(-1));
  EXPECT_EQ(spin.GetPos(), 4);
  EXPECT_EQ(spin.GetEnd(), ODSpinEnd::kBetween);
  EXPECT_TRUE(spin.IsMoving());
  EXPECT_FALSE(spin.OnDeltaPos(-10));
  EXPECT_EQ(spin.GetPos(), 0);
  EXPECT_EQ(spin.GetEnd(), ODSpinEnd::kLower);
  EXPECT_FALSE(spin.IsMoving());
}

TEST(SpinModel, EqualLimitsEndStateIs3_NoRangeAllowsAll) {
  CODSpinModel spin;
  EXPECT_FALSE(spin.OnDeltaPos(100));
  spin.SetRange(3, 3);
  EXPECT_FALSE(spin.OnDeltaPos(1));
  EXPECT_EQ(spin.GetEnd(), ODSpinEnd::kBoth);
}

TEST(TabModel, PaintOrderIsLastToFirstWithTheSelectedOneLast) {
  const std::vector<ODTabPaint> order = ODTabPaintOrder(4, 1);
  std::vector<int> items;
  // The selected item is stored negated, which could not mark item 0.
  for (const ODTabPaint& p : order) items.push_back(p.nItem * (p.bSelected ? -1 : 1));
  EXPECT_EQ(items, (std::vector<int>{3, 2, 0, -1}));
  EXPECT_TRUE(ODTabPaintOrder(0, -1).empty());
  EXPECT_EQ(ODTabPaintOrder(2, -1).size(), 2u);
}

TEST(TabModel, SpinHalvesSplitSideBySideOrStacked) {
  ODHalf a{}, b{};
  ODSplitSpin(0, 0, 31, 16, true, a, b);
  // 31 / 2 = 15; the second half takes the odd pixel.
  EXPECT_EQ(a.nRight, 15);
  EXPECT_EQ(b.nLeft, 15);
  EXPECT_EQ(b.nRight, 31);
  ODSplitSpin(0, 0, 16, 30, false, a, b);
  EXPECT_EQ(a.nBottom, 15);
  EXPECT_EQ(b.nTop, 15);
}

}  // namespace
