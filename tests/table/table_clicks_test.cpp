// What a click on the table means, in the dispatcher's order.
#include "table/logic/table_clicks.h"

#include "tests/table/table_fixture.h"

namespace {

// Each test starts from a player's own turn in the play phase with three cards dealt, changes a
// few fields of the click state, and asks ResolveClick what a point inside one rectangle means.
// Layout and hot rectangles are made once in SetUp and stay as they are; the click state is passed
// as it stands at each call, so a field must be set before At is called.
class Clicks : public TableFixture {
 protected:
  void SetUp() override {
    // The cards and the phase go in before Lay, because CalcLayout works from the state it finds.
    // The click state has its own nPhase, so a test that changes only that one still clicks on the
    // rectangles of the play phase.
    Deal("c3 c4 c5");
    state.nPhase = kPhasePlay;
    layout = Lay();
    // Stand-ins for what the painters record: small boxes along the top.
    ZQRect* apRects[] = {&hot.rcDetrust,     &hot.rcTrust,     &hot.rcHistory, &hot.rcContinue,
                         &hot.rcExit,        &hot.rcStart,     &hot.rcWatch,   &hot.rcSetup,
                         &hot.rcHelp,        &hot.rcBackpack,  &hot.rcShop,    &hot.rcUseItem,
                         &hot.rcCounterIcon, &hot.rcIconToggle};
    // Boxes 20 wide at a pitch of 30 never overlap, so a point in one cannot also fall in its
    // neighbour. The fourteen of them end before x = 420, where the flush boxes go on at 420, 450,
    // 480 and 510.
    int x = 0;
    for (ZQRect* p : apRects) {
      *p = ZQRect::At(x, 0, 20, 20);
      x += 30;
    }
    for (int suit = 0; suit < 4; ++suit) hot.rcFlush[suit] = ZQRect::At(x + 30 * suit, 0, 20, 20);
    s.nPhase = kPhasePlay;
    s.bMyTurn = true;
    s.anButton[kLayTakeOut] = 1;
    s.anButton[kLayPass] = 1;
    s.anButton[kLaySearch] = 1;
  }
  static ZQPt In(const ZQRect& r) { return ZQPt{r.left + 2, r.top + 2}; }
  TableClickResult At(const ZQRect& r) { return ResolveClick(layout, hot, s, In(r)); }

  TableLayout layout;
  TableHotRects hot;
  TableClickState s;
};

// One card is selected and nShangGong is set, so neither of these can be the reason for a refusal.
TEST_F(Clicks, Spectator_CardsButtonsTributeWatchTrustAndShopDoNothing) {
  s.bPlayer = false;
  s.nSelected = 1;
  s.nShangGong = 1;
  EXPECT_EQ(TableClick::kNone, At(layout.rcButton[kLayTakeOut]).action);
  EXPECT_EQ(TableClick::kNone, At(layout.rcButton[kLayPass]).action);
  EXPECT_EQ(TableClick::kNone, At(hot.rcWatch).action);
  EXPECT_EQ(TableClick::kNone, At(hot.rcTrust).action);
  EXPECT_EQ(TableClick::kNone, At(hot.rcShop).action);
  EXPECT_EQ(TableClick::kNone, At(layout.rcButton[kLayArrange]).action);
  // Phase, nShangGong and selection now equal those that give kTribute in the tribute test, which
  // leaves bPlayer alone to refuse the click.
  s.nPhase = kPhaseTribute;
  EXPECT_EQ(TableClick::kNone, At(layout.rcButton[kLayTribute]).action);
}

TEST_F(Clicks, Spectator_HelpSetupAndHistoryStillOpen) {
  s.bPlayer = false;
  EXPECT_EQ(TableClick::kHelp, At(hot.rcHelp).action);
  EXPECT_EQ(TableClick::kSetup, At(hot.rcSetup).action);
  EXPECT_EQ(TableClick::kHistory, At(hot.rcHistory).action);
}

TEST_F(Clicks, TributeWithTwoCardsSelected_DoesNothing) {
  s.nPhase = kPhaseTribute;
  s.nShangGong = 1;
  s.nSelected = 2;
  EXPECT_EQ(TableClick::kNone, At(layout.rcButton[kLayTribute]).action);
  s.nSelected = 1;
  EXPECT_EQ(TableClick::kTribute, At(layout.rcButton[kLayTribute]).action);
}

TEST_F(Clicks, CannotTake_HasNoClickSoundAndPassHasOne) {
  s.anButton[kLaySearch] = 0;
  s.anButton[kLayCannotTake] = 1;
  const TableClickResult cannot = At(layout.rcButton[kLayCannotTake]);
  EXPECT_EQ(TableClick::kCannotTake, cannot.action);
  EXPECT_FALSE(cannot.bSound);
  const TableClickResult pass = At(layout.rcButton[kLayPass]);
  EXPECT_EQ(TableClick::kPass, pass.action);
  EXPECT_TRUE(pass.bSound);
}

// A button counts as clickable at the value 1 only; the same button at 1 gives kCannotTake in the
// test before.
TEST_F(Clicks, CannotTakeInTheHoverState_IsNotClicked) {
  s.anButton[kLaySearch] = 0;
  s.anButton[kLayCannotTake] = 2;
  EXPECT_EQ(TableClick::kNone, At(layout.rcButton[kLayCannotTake]).action);
}

TEST_F(Clicks, OpenSixCardQuestion_SearchPlaceIsTriplesAndTakeOutPlaceIsPairs) {
  s.bPlateChoice = true;
  EXPECT_EQ(TableClick::kPlateTriples, At(layout.rcButton[kLaySearch]).action);
  EXPECT_EQ(TableClick::kPlatePairs, At(layout.rcButton[kLayTakeOut]).action);
  // Any other click falls through the rest of the order.
  EXPECT_EQ(TableClick::kPass, At(layout.rcButton[kLayPass]).action);
}

TEST_F(Clicks, NotTheOwnTurn_ActionButtonsDoNothing) {
  s.bMyTurn = false;
  EXPECT_EQ(TableClick::kNone, At(layout.rcButton[kLayTakeOut]).action);
}

// The suit constants serve as indexes into rcFlush, so the suit reported has to equal the index of
// the box that was hit.
TEST_F(Clicks, FlushButtons_NameTheirSuits) {
  const int kSuits[] = {kSuitClubs, kSuitDiamonds, kSuitHearts, kSuitSpades};
  for (int suit : kSuits) {
    const TableClickResult r = At(hot.rcFlush[suit]);
    EXPECT_EQ(TableClick::kFlush, r.action);
    EXPECT_EQ(suit, r.nSuit);
    EXPECT_TRUE(r.bSound);
  }
  s.nPhase = kPhaseReady;
  EXPECT_EQ(TableClick::kNone, At(hot.rcFlush[kSuitSpades]).action);
}

TEST_F(Clicks, CounterIconWhileOneIsOwned_EndsWithoutTheShop) {
  s.nCounterCount = 2;
  EXPECT_EQ(TableClick::kEnd, At(hot.rcCounterIcon).action);
  s.nCounterCount = 0;
  EXPECT_EQ(TableClick::kBuyCounter, At(hot.rcCounterIcon).action);
}

TEST_F(Clicks, IconBarToggle_OpensAndCloses) {
  EXPECT_EQ(TableClick::kIconBarOpen, At(hot.rcIconToggle).action);
  s.bIconBarOpen = true;
  EXPECT_EQ(TableClick::kIconBarClose, At(hot.rcIconToggle).action);
}

// The result phase alone is not enough: bResultButtons must be set as well.
TEST_F(Clicks, ResultButtons_OnlyWhileActive) {
  s.nPhase = kPhaseResult;
  EXPECT_EQ(TableClick::kNone, At(hot.rcContinue).action);
  s.bResultButtons = true;
  EXPECT_EQ(TableClick::kContinue, At(hot.rcContinue).action);
  EXPECT_EQ(TableClick::kExit, At(hot.rcExit).action);
}

}  // namespace
