// The table's one layout: seats, hand columns, buttons, hit testing, and that
// every invalidation covers what is painted.
#include "tests/table/table_fixture.h"

namespace {

// One row of the table below: the number of columns and the client width that go in, then the step
// and the left origin that must come out.
struct StepCase {
  int nColumns, nWidth, nStep, nOriginX;
};
// The origin is half the width less half the distance from first to last column, each half rounded
// down on its own: 368 / 2 - 65 / 2 = 184 - 32 = 152, where (368 - 65) / 2 would give 151. With
// twenty columns the step is (1000 - 303) / 19 = 36, and the origin 500 - 19 * 36 / 2 = 158.
const StepCase kStepCases[] = {
    {15, 1300, 60, 230},                      // (1300 - 303) / 14 = 71 is above 65
    {20, 1000, 36, 158}, {1, 1000, 60, 460},  // one column is centred on its card
    {2, 368, 65, 152},                        // exactly 65 stays
    {2, 369, 60, 154},                        // 66 becomes 60
};

TEST(HandColumnStep, FollowsTheColumnsAndTheClientWidth) {
  for (const StepCase& c : kStepCases) {
    const ColumnStep s = CalcHandColumnStep(c.nWidth, c.nColumns);
    EXPECT_EQ(c.nStep, s.nStep) << c.nColumns << " columns at " << c.nWidth;
    EXPECT_EQ(c.nOriginX, s.nOriginX) << c.nColumns << " columns at " << c.nWidth;
  }
}

// With no column there is nothing to divide by or to centre. The step still gets a usable value,
// and bHasColumns tells that nOriginX means nothing.
TEST(HandColumnStep, NoColumn_KeepsTheMaximumAndNoOrigin) {
  const ColumnStep s = CalcHandColumnStep(1000, 0);
  EXPECT_EQ(kMaxColStep, s.nStep);
  EXPECT_FALSE(s.bHasColumns);
}

// The table kOff swaps 0 with 2 and leaves 1, the partner, and 3, the own side, in place.
TEST(SideToSlot, DirectionOff_TradesTheOpponentsOnly) {
  const int kOff[] = {2, 1, 0, 3};
  for (int side = 0; side < kSideCount; ++side) {
    EXPECT_EQ(side, SideToSlot(side, TRUE));
    EXPECT_EQ(kOff[side], SideToSlot(side, FALSE));
    // The swap undoes itself as long as both directions get the same flag: side 0 goes to slot 2,
    // and slot 2 leads back to side 0.
    EXPECT_EQ(side, SlotToSide(SideToSlot(side, FALSE), FALSE));
  }
}

using Layout = TableFixture;

// One card of each rank and both jokers make fifteen columns, so the first row of kStepCases must
// come out of the whole CalcLayout too.
TEST_F(Layout, FifteenRanksAtThirteenHundred_StepSixtyFromTwoThirty) {
  Deal("c2 c3 c4 c5 c6 c7 c8 c9 cT cJ cQ cK cA SJ BJ");
  const TableLayout l = Lay(1300, 800);
  EXPECT_EQ(15, l.nHandColumns);
  EXPECT_EQ(60, l.nColStep);
  EXPECT_EQ(230, l.ptHandOrigin.x);
}

TEST_F(Layout, BeforeTheDeal_OwnPanelIsCentredUnderTheTop) {
  const TableLayout before = Lay(1000, 700);
  EXPECT_EQ(before.ptSeatPanel[kSlotTop].x, before.ptSeatPanel[kSlotOwn].x);
  Deal("c3 c4");
  EXPECT_EQ(10, Lay(1000, 700).ptSeatPanel[kSlotOwn].x);
}

// The first layout is still asked after bDirection has changed in the state, so a layout has to
// answer from what CalcLayout stored in it and not from the live state.
TEST_F(Layout, DirectionOff_OpponentsTradeAvatarsRowsAndPanels) {
  Deal("c3 c4");
  state.aSides[0].nPlayedCount = 2;
  const TableLayout on = Lay();
  state.bDirection = FALSE;
  const TableLayout off = Lay();
  EXPECT_EQ(on.rcAvatar[0], off.rcAvatar[2]);
  EXPECT_EQ(on.rcAvatar[2], off.rcAvatar[0]);
  EXPECT_EQ(on.PassMarkRect(0), off.PassMarkRect(2));
  // 500 is the middle of the default client, which is 1000 wide.
  EXPECT_LT(off.PlayedCardsRect(0).left, 500) << "side 0 plays on the left";
  EXPECT_GT(on.PlayedCardsRect(0).left, 500);
}

// A seat at the right edge moves by the full width of the score board, but the button row by only
// half of it, since its centre goes from 500 to (1000 - kScoreBoardWidth) / 2.
TEST_F(Layout, ScoreBoardOnTheRight_NarrowsTheTable) {
  Deal("c3 c4");
  const TableLayout plain = Lay();
  state.nScoreBoard = kScoreBoardRight;
  const TableLayout narrow = Lay();
  EXPECT_EQ(plain.ptSeatPanel[kSlotRight].x - kScoreBoardWidth, narrow.ptSeatPanel[kSlotRight].x);
  // The button row is centred on the narrowed table.
  EXPECT_EQ(plain.rcButton[kLayTakeOut].left - 500 + (1000 - kScoreBoardWidth) / 2,
            narrow.rcButton[kLayTakeOut].left);
  EXPECT_EQ(plain.ptHandOrigin.x, narrow.ptHandOrigin.x) << "the hand uses the plain width";
}

TEST_F(Layout, PlayPhase_PutsTheButtonRowFiftyFiveHigher) {
  Deal("c3 c4");
  state.nPhase = kPhaseTribute;
  const TableLayout tribute = Lay();
  state.nPhase = kPhasePlay;
  const TableLayout play = Lay();
  EXPECT_EQ(tribute.rcButton[kLayPass].top + 55, play.rcButton[kLayPass].top);
  // The tribute phase holds the row as for five cards.
  EXPECT_EQ(4 * kCardOverlap, tribute.nHandHeight);
}

// Six threes form the longest column, and each card after the first adds one overlap, hence five.
// The single four has no influence.
TEST_F(Layout, HandHeight_FollowsTheLongestRunAndStaysWhenTheHandEmpties) {
  Deal("c3 d3 s3 h3 c3 d3 c4");
  EXPECT_EQ(5 * kCardOverlap, Lay().nHandHeight);
  hand.clear();
  groups.Clear();
  // The state holds a pointer to the hand and its counts, not the cards, so Point must run again
  // after each change of the vector.
  Point();
  // The third argument is the height to keep: an empty hand has no column to measure, so 70 comes
  // back unchanged.
  EXPECT_EQ(70, CalcLayout(state, ZQSize{1000, 700}, 70).nHandHeight);
}

TEST_F(Layout, LowestCardOfAColumn_IsHitOverItsFullHeight) {
  Deal("c3 d3 s3");
  const TableLayout l = Lay();
  // This is the top of the lowest card, which lies over the others and is hit down to y0 +
  // kCardHeight - 1. Of the two cards above it only a strip of kCardOverlap each shows, so y0 - 1
  // belongs to the middle card and y0 - kCardOverlap - 1 to the top one.
  const int y0 = l.ptHandOrigin.y + 20;
  const int x = l.ptHandOrigin.x + 5;
  const int nLowest = l.HitTestHand({x, y0 + kCardHeight - 1});
  ASSERT_GE(nLowest, 0);
  EXPECT_EQ(nLowest, l.HitTestHand({x, y0 + 1}));
  EXPECT_EQ(-1, l.HitTestHand({x, y0 + kCardHeight}));
  // The strips above it are the other two cards of the column, one each.
  const int nMiddle = l.HitTestHand({x, y0 - 1});
  const int nTop = l.HitTestHand({x, y0 - kCardOverlap - 1});
  EXPECT_NE(nLowest, nMiddle);
  EXPECT_NE(nMiddle, nTop);
  EXPECT_EQ(-1, l.HitTestHand({x, y0 - 2 * kCardOverlap - 1}));
}

// Each column covers the one before it. The first card can be hit only up to nColStep, where the
// second begins, while the last one keeps its whole width; left edges count as inside, right edges
// do not.
TEST_F(Layout, ColumnBeforeTheLast_IsHitOnlyOnItsStrip) {
  Deal("c3 c9");
  const TableLayout l = Lay();
  const int y = l.ptHandOrigin.y + 20 + 50;
  const int x0 = l.ptHandOrigin.x;
  const int nFirst = l.HitTestHand({x0, y});
  const int nSecond = l.HitTestHand({x0 + l.nColStep, y});
  ASSERT_GE(nFirst, 0);
  ASSERT_GE(nSecond, 0);
  EXPECT_NE(nFirst, nSecond);
  EXPECT_EQ(nSecond, l.HitTestHand({x0 + l.nColStep + kCardWidth - 1, y}));
  EXPECT_EQ(-1, l.HitTestHand({x0 + l.nColStep + kCardWidth, y}));
}

// A side that has played nothing has an empty card rectangle. If the invalidation followed the
// cards alone, the pass mark would never be repainted.
TEST_F(Layout, SideThatPassed_GetsItsPassMarkRepainted) {
  Deal("c3");
  const TableLayout l = Lay();
  EXPECT_TRUE(l.PlayedCardsRect(1).IsEmpty());
  EXPECT_FALSE(l.InvalidRect(TableElement::kTableCards, 1).IsEmpty());
  EXPECT_TRUE(l.InvalidRect(TableElement::kTableCards, 1).Contains(l.PassMarkRect(1)));
}

TEST_F(Layout, EmptyRows_TakeThePassBitmapsSizeAndThePassSignItsOwn) {
  Deal("c3");
  const TableLayout l = Lay();
  // The fixture makes the two sizes differ, 72 by 40 against 66 by 36, and the two checks below
  // guard that. With equal sizes a mix-up could not show; here the partner's row starts 36 left of
  // its anchor, where the sign's size would give 33.
  const ZQSize bmp = state.images.passBitmap, sign = state.images.passMark;
  ASSERT_NE(bmp.cx, sign.cx);
  ASSERT_NE(bmp.cy, sign.cy);
  // Centred on the partner's anchor, ending at the right seat's, on the own
  // cards' bottom line: each by the bitmap.
  EXPECT_EQ(l.ptPlayedCards[kSlotTop].x - bmp.cx / 2, l.TableCardsOrigin(1).x);
  EXPECT_EQ(l.ptPlayedCards[kSlotRight].x - bmp.cx, l.TableCardsOrigin(0).x);
  EXPECT_EQ(l.ptPlayedCards[kSlotOwn].y + kCardHeight - bmp.cy, l.TableCardsOrigin(kOwnSide).y);
  EXPECT_EQ(l.TableCardsOrigin(1).x, l.AnimationOrigin(1).x);
  // The pass sign itself is the picture's size.
  for (int side = 0; side < kSideCount; ++side) {
    EXPECT_EQ(sign.cx, l.PassMarkRect(side).Width()) << side;
    EXPECT_EQ(sign.cy, l.PassMarkRect(side).Height()) << side;
  }
}

// Nine cards fill a row, the first at full width and eight more at one step each. Twenty therefore
// split into 9, 9 and 2, and the two further rows add one overlap each to the height.
TEST_F(Layout, TwentyCardsAtASideSeat_WrapIntoThreeRows) {
  state.aSides[2].nPlayedCount = 20;
  const TableLayout l = Lay();
  const ZQRect r = l.PlayedCardsRect(2);
  EXPECT_EQ(kCardWidth + 8 * kPlayedStep, r.Width());
  EXPECT_EQ(kCardHeight + 2 * kCardOverlap, r.Height());
}

// Only the size changes with the deal: the top-left corner stays, so the bar grows to the right
// and downwards from 378 wide to the 420 by 64 set in the fixture.
TEST_F(Layout, FlushBar_TakesItsPicturesSizeWhileTheHandHoldsCards) {
  const TableLayout empty = Lay();
  EXPECT_EQ(378, empty.rcButton[kLayFlushBar].Width());
  Deal("c3 c4");
  const TableLayout dealt = Lay();
  EXPECT_EQ(empty.rcButton[kLayFlushBar].left, dealt.rcButton[kLayFlushBar].left);
  EXPECT_EQ(empty.rcButton[kLayFlushBar].top, dealt.rcButton[kLayFlushBar].top);
  EXPECT_EQ(420, dealt.rcButton[kLayFlushBar].Width());
  EXPECT_EQ(64, dealt.rcButton[kLayFlushBar].Height());
}

TEST_F(Layout, ScoreBoardOnTheRight_LeavesTheCentreMessageOnTheWholeClient) {
  state.nScoreBoard = kScoreBoardRight;
  // 280 and 720 lie equally far from the middle of the whole 1000; a centre on the narrowed table
  // would shift both to the left.
  EXPECT_EQ((ZQRect{280, 330, 720, 390}), Lay(1000, 700).CentreMessageRect());
}

TEST_F(Layout, OwnLastPlay_PaintedAtItsAnchorBelowThePartnersRow) {
  // The own hand ran out with that play, the place not known yet.
  Deal("c3");
  hand.clear();
  groups.Clear();
  Point();
  state.nPhase = kPhaseLastPlay;
  state.aSides[kOwnSide].nPlayedCount = 1;
  state.aSides[1].nPlayedCount = 3;
  const TableLayout l = Lay(1000, 700);
  const ZQPt o = l.TableCardsOrigin(kOwnSide);
  EXPECT_EQ(l.ptPlayedCards[kSlotOwn].y, o.y);
  EXPECT_GE(l.PlayedCardsRect(kOwnSide).top, l.PlayedCardsRect(1).bottom);
  // Its animations rise four rows.
  EXPECT_EQ(o.y - 4 * kCardOverlap, l.AnimationOrigin(kOwnSide).y);
  EXPECT_EQ(o.x, l.AnimationOrigin(kOwnSide).x);
  // With cards in hand the two agree.
  state.aSides[kOwnSide].nHandCount = 2;
  // Only the hand count was raised, while the hand and its groups are still empty, so the count is
  // what decides between the two origins.
  EXPECT_EQ(Lay(1000, 700).TableCardsOrigin(kOwnSide).y,
            Lay(1000, 700).AnimationOrigin(kOwnSide).y);
}

// An index that names no side or column gives an empty rectangle instead of a read past an array.
// The test below depends on this when it tries every index on every element.
TEST_F(Layout, NoSide_HasNoRectangles) {
  const TableLayout l = Lay();
  EXPECT_TRUE(l.PlayedCardsRect(-1).IsEmpty());
  EXPECT_TRUE(l.InvalidRect(TableElement::kTableCards, -1).IsEmpty());
  EXPECT_TRUE(l.ElementRect(TableElement::kHandColumn, 99).IsEmpty());
}

// Every element the painter draws is inside what its invalidation covers, over
// several client sizes, both direction flags, phases and hands.
TEST_F(Layout, EveryInvalidation_ContainsWhatIsPainted) {
  // Four sizes, two directions, four phases and five played counts make 160 layouts, each checked
  // for every element.
  const ZQSize kSizes[] = {{1000, 700}, {1300, 800}, {800, 600}, {640, 480}};
  const int kPhases[] = {kPhaseReady, kPhaseTribute, kPhasePlay, kPhaseResult};
  // Zero leaves a side without a card row; at nine to a row, 12 cards make two rows at a side seat
  // and 27 make three.
  const int kPlayed[] = {0, 1, 5, 12, 27};
  // The sixteen cards give eleven columns, from a single card up to the five threes, so column
  // heights differ.
  Deal("c3 d3 s3 h3 c3 c4 c5 c6 c7 c9 cT cJ cQ SJ BJ BJ");
  // The layout is handed both the plain hand and the groups, so the selection is set in both.
  hand[0].bySelected = 1;
  groups.m_aMid[0].bySelected = 1;
  state.bCounterShown = TRUE;
  for (const ZQSize& size : kSizes)
    for (BOOL bDirection : {TRUE, FALSE})
      for (int nPhase : kPhases)
        for (int nPlayed : kPlayed) {
          state.bDirection = bDirection;
          state.nPhase = nPhase;
          for (TableSeatState& s : state.aSides) s.nPlayedCount = nPlayed;
          const TableLayout l = Lay(size.cx, size.cy);
          for (TableElement e : kAllTableElements)
            for (int i = 0; i < std::max(int(kLayButtonCount), l.nHandColumns); ++i) {
              // One index range serves all elements. With eleven columns it runs to at least 10,
              // beyond the four sides, and an empty painted rectangle must then count as
              // contained.
              const ZQRect painted = l.ElementRect(e, i);
              const ZQRect inv = l.InvalidRect(e, i);
              EXPECT_TRUE(inv.Contains(painted))
                  << "element " << int(e) << " index " << i << " at " << size.cx << "x" << size.cy
                  << " direction " << bDirection << " phase " << nPhase << " played " << nPlayed
                  << ": painted " << painted.left << "," << painted.top << "-" << painted.right
                  << "," << painted.bottom << " invalidated " << inv.left << "," << inv.top << "-"
                  << inv.right << "," << inv.bottom;
            }
          // The hand's own operations cover every column too.
          for (const ZQRect& c : l.columnRects) {
            // The two rectangles are checked apart because a redraw through either one alone must
            // reach each column.
            EXPECT_TRUE(l.HandAreaRect().Contains(c));
            EXPECT_TRUE(l.RedrawHandRect().Contains(c));
          }
          // The own pass mark sits in the button row that repaints it.
          EXPECT_TRUE(l.ButtonRowRect().Contains(l.PassMarkRect(kOwnSide)));
        }
}

TEST(PlaceControls, NoticeBarStaysCentredAndTheButtonFollowsThePlayerCount) {
  const ControlPlaces four = PlaceControls(ZQSize{1000, 700}, 4, ZQSize{40, 20});
  EXPECT_EQ(200, four.ptNoticeBar.x);
  EXPECT_EQ(ZQRect::At(60, 3, 44, 31), four.rcShowCardButton);
  EXPECT_EQ(950, four.ptClockControl.x);
  // With three players the button leaves the top left for the x of the clock control, 950, and
  // keeps its size of 44 by 31.
  const ControlPlaces three = PlaceControls(ZQSize{1000, 700}, 3, ZQSize{40, 20});
  EXPECT_EQ(ZQRect::At(950, 500, 44, 31), three.rcShowCardButton);
}

TEST(CardCounter, FreshGame_DrawsEveryColumnAtItsPlace) {
  int an[15];
  for (int i = 0; i < 13; ++i) an[i] = 8;
  an[13] = an[14] = 2;
  const ZQPt o{66, 26};
  // The cells run from the highest index down, so cells[0] is index 14. The first three columns
  // are 32 apart, at 21, 53 and 85, and the rest 30 apart: index 0 stands twelve columns after the
  // A, at 85 + 12 * 30 = 445.
  const std::vector<CounterCell> cells = CounterCells(o, an, 15);
  ASSERT_EQ(15u, cells.size());
  EXPECT_EQ(14, cells[0].nIndex);
  EXPECT_EQ(o.x + 21, cells[0].ptTopCentre.x);
  EXPECT_EQ(o.x + 53, cells[1].ptTopCentre.x);
  EXPECT_EQ(o.x + 85, cells[2].ptTopCentre.x);    // A
  EXPECT_EQ(o.x + 445, cells[14].ptTopCentre.x);  // "2"
  EXPECT_EQ(0, cells[14].nIndex);
  // The level marker's left edge is 16 left of its rank's column centre.
  EXPECT_EQ(o.x + 445 - 16, CounterLevelMarker(o, 0).x);
}

// A column's place follows from its index, not from how many cells came before. Indexes 14 and 12
// drop out, so cells[0] is index 13 at its usual 53 and cells[1] is index 11 at 85 + 30 = 115.
// Whoever reads the cells must go by nIndex, as the position in the vector no longer tells the
// rank.
TEST(CardCounter, CountOutOfRange_IsSkippedWithoutShiftingTheOthers) {
  int an[15];
  for (int i = 0; i < 13; ++i) an[i] = 8;
  an[13] = 2;
  an[14] = 3;  // more big jokers than two decks hold
  an[12] = -1;
  const std::vector<CounterCell> cells = CounterCells(ZQPt{0, 0}, an, 15);
  ASSERT_EQ(13u, cells.size());
  EXPECT_EQ(13, cells[0].nIndex);
  EXPECT_EQ(53, cells[0].ptTopCentre.x);
  EXPECT_EQ(11, cells[1].nIndex);
  EXPECT_EQ(115, cells[1].ptTopCentre.x);  // K keeps its place after the missing A
}

}  // namespace
