// Trust play on the table: what a change of it invalidates holds what the next
// rebuild of the back buffer changes, the robot mark at every seat and the trust
// picture in the top-right corner.
#include "framework/services/zq_test_records.h"
#include "game/player_info.h"
#include "tests/table/view/game_view_fixture.h"

#include <cstdint>
#include <vector>

namespace {

using TableViewWindow = GameViewFixture;

// What a step changes at the next rebuild, within rcWithin (all of the client
// when empty): the changed pixels, and those of them the step did not invalidate.
struct Change {
  int nChanged = 0;
  int nOutside = 0;
  ZQPt ptFirstOutside{-1, -1};
};

template <class Step>
Change ChangeOf(Step step, ZQRect rcWithin = ZQRect()) {
  CGameView& view = GameViewFixture::view();
  if (view.m_bReDraw) view.RebuildBackBuffer();
  int cx = 0, cy = 0;
  const std::vector<uint32_t> before = GameViewFixture::BackPixels(&cx, &cy);
  if (HRGN h = view.TakeInvalidRegion()) ::DeleteObject(h);
  step();
  HRGN hInvalid = view.TakeInvalidRegion();
  view.RebuildBackBuffer();
  const std::vector<uint32_t> after = GameViewFixture::BackPixels(&cx, &cy);
  if (rcWithin.IsEmpty()) rcWithin = ZQRect{0, 0, cx, cy};
  Change c;
  for (int y = std::max(0, rcWithin.top); y < std::min(cy, rcWithin.bottom); ++y)
    for (int x = std::max(0, rcWithin.left); x < std::min(cx, rcWithin.right); ++x) {
      const size_t i = size_t(y) * size_t(cx) + size_t(x);
      if (before[i] == after[i]) continue;
      ++c.nChanged;
      if (hInvalid && ::PtInRegion(hInvalid, x, y)) continue;
      if (c.nOutside++ == 0) c.ptFirstOutside = ZQPt{x, y};
    }
  if (hInvalid) ::DeleteObject(hInvalid);
  return c;
}

// A player going on trust gets the robot mark beside the seat's info box; its
// invalidation holds all of it, at the right seat (left of the box) as at the
// others (past the score).
TEST_F(TableViewWindow, RobotMark_AtEverySeat_LiesInsideWhatItsInvalidationRepaints) {
  ZQSetTestRecords(true);
  for (int nHand : {0, 27}) {  // the own seat's box moves once cards are dealt
    doc().SetHandCount(kOwnSide, nHand);
    view().InvalidateView(TRUE);
    for (int side = 0; side < kSideCount; ++side) {
      const Change c = ChangeOf([side] {
        app().m_aPlayers[side].dwStatus |= ZQPS_TRUST;
        view().InvalidateRobotMark(side);
      });
      EXPECT_GT(c.nChanged, 0) << "side " << side << ", hand " << nHand << ": no mark painted";
      EXPECT_EQ(0, c.nOutside) << "side " << side << ", hand " << nHand
                               << ": first changed pixel outside at (" << c.ptFirstOutside.x << ", "
                               << c.ptFirstOutside.y << ")";
      app().m_aPlayers[side].dwStatus = 0;
      view().InvalidateView(TRUE);
    }
  }
  ZQSetTestRecords(false);
}

MsgBuilder OwnTrustAnswer(int nType) {
  return MsgBuilder(0x8000021Bu, 1).Put16(12, uint32_t(nType)).PutText(16, "bob").Size(36);
}

// The trust picture shows whether the own player is on trust: each change of
// that repaints it, far as it lies from the hand.
TEST_F(TableViewWindow, OwnTrustChange_RepaintsTheTrustPicture) {
  struct Case {
    const char* pszName;
    void (*run)();
  };
  const Case cases[] = {
      {"trust granted",
       [] {
         ZQMsgPtr p = ExactCopy(OwnTrustAnswer(1).Bytes());
         doc().OnTrustPlay(p.get());
       }},
      {"trust cancelled",
       [] {
         ZQMsgPtr p = ExactCopy(OwnTrustAnswer(0).Bytes());
         doc().OnTrustPlay(p.get());
       }},
      {"player states",
       [] {
         Deliver(MsgBuilder(ZQID_PLAYER_STATES, 1)
                     .Put32(16, 1)
                     .PutText(20, "bob")
                     .Put32(40, ZQPS_TRUST));
       }},
  };
  ZQSetTestRecords(true);
  view().RebuildBackBuffer();
  const ZQRect rcTrust = view().m_hot.rcTrust;
  ASSERT_FALSE(rcTrust.IsEmpty());
  for (const Case& c : cases) {
    const Change change = ChangeOf(c.run, rcTrust);
    EXPECT_GT(change.nChanged, 0) << c.pszName << ": the picture stays";
    EXPECT_EQ(0, change.nOutside) << c.pszName << ": first changed pixel outside at ("
                                  << change.ptFirstOutside.x << ", " << change.ptFirstOutside.y
                                  << ")";
  }
  ZQSetTestRecords(false);
  doc().m_bTrustPlay = FALSE;
  app().m_aPlayers[kOwnSide].dwStatus = 0;
  view().InvalidateView(TRUE);
}

}  // namespace
