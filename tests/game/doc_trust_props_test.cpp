// The document's trust play, player states, props and watching: what reaches
// the windows and the state when the server's notices arrive.
#include "tests/game/doc_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

using DocTrustProps = DocFixture;

// Type 1 asks for trust play and type 0 for its end; a result of 0 is a refusal. The name starts
// at 16 and the message ends at 36, which leaves it 20 bytes.
MsgBuilder TrustAnswerMsg(uint32_t dwResult, int nType, const char* pszName, int nSecond = 0) {
  return MsgBuilder(0x8000021Bu, dwResult)
      .Put16(12, uint32_t(nType))
      .Put16(14, uint32_t(nSecond))
      .PutText(16, pszName)
      .Size(36);
}

// Calls the handler directly instead of delivering through the socket. The copy is owned here and
// lives until the handler has returned.
void AnswerTrust(CZendralDoc& doc, const MsgBuilder& b) {
  ZQMsgPtr p = ExactCopy(b.Bytes());
  doc.OnTrustPlay(p.get());
}

// Compares the beginning of each logged call, so a call is found whatever its arguments are.
bool HasCallStarting(const CCallLog& log, const std::string& prefix) {
  for (const std::string& line : log.lines)
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// ---- trust play ------------------------------------------------------------------------------

TEST_F(DocTrustProps, OwnTrustGranted_StopsTheClockAndHidesTheActionButtons) {
  Start();
  OwnTurnAfter("c3 c9 cK", "c8");
  // The clock has to be running first, or finding it stopped afterwards would say nothing about
  // the trust answer.
  ASSERT_TRUE(view->IsTimerRunning(ZQTIMER_CLOCK));
  ClearCalls();
  AnswerTrust(*doc, TrustAnswerMsg(1, 1, "bob"));
  EXPECT_EQ(1, doc->m_bTrustPlay);
  EXPECT_EQ(ZQPS_TRUST, app->m_aPlayers[3].dwStatus);
  EXPECT_FALSE(view->IsTimerRunning(ZQTIMER_CLOCK));
  // Walks the button ids from take-out to cannot-take, which relies on the action buttons being
  // numbered in one run.
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b)
    EXPECT_EQ(ZQBS_HIDDEN, view->m_anButtonState[b]) << "button " << b;
  EXPECT_TRUE(sounds.calls.Has("Wave 189"));
  EXPECT_TRUE(view->calls.Has("RedrawHand 3"));
  EXPECT_TRUE(view->calls.Has("InvalidateRobotMark 3"));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The button states are indexed by button id directly, so their order has to follow the ids.
struct TrustEndCase {
  const char* pszName;
  const char* pszHand;
  const char* pszLead;
  int anButtons[4];  // take-out, pass, search, cannot-take
};

class OwnTrustEnd : public DocFixture, public ::testing::WithParamInterface<TrustEndCase> {};

// Goes through a full cycle on the own turn: trust stops the clock, and its end has to restore
// both clock and buttons from the cards on the table. With clubs 9 and king against an 8 the
// player may act; with 3 and 4 against the big joker only cannot-take remains.
TEST_P(OwnTrustEnd, OnTheOwnTurnAfterAnotherPlay_RestartsTheClockWithTheButtonsTheTableAllows) {
  const TrustEndCase& c = GetParam();
  Start();
  OwnTurnAfter(c.pszHand, c.pszLead);
  AnswerTrust(*doc, TrustAnswerMsg(1, 1, "bob"));
  // Makes sure that the clock seen running at the end was started again and not merely left alone.
  ASSERT_FALSE(view->IsTimerRunning(ZQTIMER_CLOCK));
  AnswerTrust(*doc, TrustAnswerMsg(1, 0, "bob"));
  EXPECT_EQ(0, doc->m_bTrustPlay);
  EXPECT_EQ(0u, app->m_aPlayers[3].dwStatus);
  EXPECT_TRUE(view->IsTimerRunning(ZQTIMER_CLOCK));
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b)
    EXPECT_EQ(c.anButtons[b], view->m_anButtonState[b]) << "button " << b;
}

INSTANTIATE_TEST_SUITE_P(
    Doc, OwnTrustEnd,
    ::testing::Values(TrustEndCase{"CardThatBeatsTheLead",
                                   "c3 c9 cK",
                                   "c8",
                                   {ZQBS_NORMAL, ZQBS_NORMAL, ZQBS_NORMAL, ZQBS_HIDDEN}},
                      TrustEndCase{"NothingBeatsTheLead",
                                   "c3 c4",
                                   "BJ",
                                   {ZQBS_HIDDEN, ZQBS_HIDDEN, ZQBS_HIDDEN, ZQBS_NORMAL}}),
    [](const ::testing::TestParamInfo<TrustEndCase>& i) { return std::string(i.param.pszName); });

TEST_F(DocTrustProps, RefusedTrustAnswer_ShowsTheLimitTextOnlyForARefusedCancel) {
  struct Case {
    int nType;
    int nSecond;
    BOOL bSpectator;
    bool bShown;
  };
  // A refused cancel is shown to a player whatever the second value, here 0. A spectator gets the
  // text when that value is 2, and a refused request for trust shows nothing.
  const Case cases[] = {
      {0, 0, FALSE, true},
      {0, 0, TRUE, false},
      {0, 2, TRUE, true},
      {1, 3, FALSE, false},
  };
  Start();
  for (const Case& c : cases) {
    app->m_bTrueWatch = c.bSpectator;
    // The cases share one document, so the trust flag and the last text are set afresh each time;
    // otherwise a text from an earlier row could satisfy a later one.
    doc->m_bTrustPlay = TRUE;
    view->lastGameMessage.clear();
    AnswerTrust(*doc, TrustAnswerMsg(0, c.nType, "bob", c.nSecond));
    const std::string expected =
        c.bShown ? "您在本局游戏中的托管次数已经超过了3次，不能再解除托管!" : "";
    EXPECT_EQ(expected, view->lastGameMessage)
        << "type " << c.nType << ", second " << c.nSecond << ", spectator " << c.bSpectator;
    // A refusal must not change the state, whichever way the request went.
    EXPECT_EQ(1, doc->m_bTrustPlay) << "type " << c.nType;
  }
}

TEST_F(DocTrustProps, AnotherPlayerLeavingOnTrust_MarksTheSeatAndGetsNoTrustNotice) {
  Start();
  // Both switches are off, so a wave that is still heard does not depend on them.
  doc->m_bSound = doc->m_bVoice = FALSE;
  ZQMsgPtr exit = ExactCopy(MsgBuilder(0x8000021Au, 1).PutText(12, "carol").Size(32).Bytes());
  doc->OnTrustExit(exit.get());
  EXPECT_EQ(ZQPS_TRUST_EXIT, app->m_aPlayers[0].dwStatus);
  // The leave is heard whatever the sound switches say.
  EXPECT_TRUE(sounds.calls.Has("Wave 189"));
  EXPECT_TRUE(view->calls.Has("InvalidateRobotMark 0"));
  // The leave has already played wave 189, so the log is emptied before checking that the trust
  // answer does not play it again.
  ClearCalls();
  AnswerTrust(*doc, TrustAnswerMsg(1, 1, "carol"));
  // The two flags are kept side by side: the answer adds its own bit and leaves the mark of having
  // left in place.
  EXPECT_EQ(ZQPS_TRUST_EXIT | ZQPS_TRUST, app->m_aPlayers[0].dwStatus);
  EXPECT_FALSE(HasCallStarting(view->calls, "ShowNotice"));
  EXPECT_FALSE(sounds.calls.Has("Wave 189"));
}

// ---- player states ---------------------------------------------------------------------------

TEST_F(DocTrustProps, NextGameReady_ShowsTheClearedStatusOnEveryAvatarThatHadOne) {
  Start();
  // carol (side 0) on trust, dave (side 1) offline, alice (side 2) without a flag.
  Deliver(MsgBuilder(ZQID_PLAYER_STATES, 1)
              .Put32(16, 2)
              .PutText(20, "carol")
              .Put32(40, ZQPS_TRUST)
              .PutText(44, "dave")
              .Put32(64, ZQPS_OFFLINE));
  // Delivering the states may itself update avatars; those calls are removed so that the counts
  // belong to the ready phase.
  ClearCalls();
  doc->SetSchedule(SCHEDULE_READY);
  EXPECT_EQ(0u, app->m_aPlayers[0].dwStatus);
  EXPECT_EQ(0u, app->m_aPlayers[1].dwStatus);
  EXPECT_EQ(1, view->calls.Count("UpdateAvatarStatus 0"));
  EXPECT_EQ(1, view->calls.Count("UpdateAvatarStatus 1"));
  // Alice had no flag, so clearing changes nothing for her and her avatar is not drawn again.
  EXPECT_EQ(0, view->calls.Count("UpdateAvatarStatus 2"));
}

// ---- props -----------------------------------------------------------------------------------

TEST_F(DocTrustProps, DoubleScoreOfAnotherPlayer_MarksOnlyThatSide) {
  Start();
  Deliver(MsgBuilder(ZQID_USE_PROP_REPLY, 1)
              .PutText(12, "carol")
              .Put32(32, 5)
              .Put32(36, ZQPROP_DOUBLE_SCORE)
              .Put32(44, ZQEFFECT_BY_COUNT)
              .Put32(52, 1)
              .Size(56));
  // The array is indexed by side and holds the kind of effect in use, not a number of uses. The
  // own entry and the own number of double scores stay at 0, since carol is the one who used the
  // prop.
  EXPECT_EQ(int(ZQEFFECT_BY_COUNT), doc->m_nUsingDouble[0]);
  EXPECT_EQ(0, doc->m_nUsingDouble[3]);
  EXPECT_EQ(0, doc->m_nDoubleNumbers);
  EXPECT_TRUE(view->calls.Has("InvalidateDoubleScore 0"));
}

// Both prop replies carry timed effects: each starts the countdown of its prop.
TEST_F(DocTrustProps, OwnTimedEffects_StartTheCounterAndDoubleScoreCountdowns) {
  // The two replies carry the same effect records and differ in where the count and the first
  // record stand; these offsets let one body build both.
  struct Case {
    const char* pszName;
    uint32_t dwId;
    size_t nEffectCountAt;
    size_t nEffectsAt;
  };
  const Case cases[] = {
      {"prop list", ZQID_PROP_LIST, 36, 40},
      {"use prop", ZQID_USE_PROP_REPLY, 48, 56},
  };
  for (const Case& c : cases) {
    MakeDoc();
    Start();
    // The effects carry an absolute end time in seconds, from which the document works out the
    // time left.
    const uint32_t now = uint32_t(std::time(nullptr));
    MsgBuilder b(c.dwId, 1);
    b.PutText(12, "bob").Put32(c.nEffectCountAt, 2);
    b.Put32(c.nEffectsAt + 4, ZQPROP_CARD_COUNTER)
        .Put32(c.nEffectsAt + 8, ZQEFFECT_BY_TIME)
        .Put32(c.nEffectsAt + 12, now + 600);
    // Records are 16 bytes apart, so the kind at +4 in the first record is at +20 in the second.
    b.Put32(c.nEffectsAt + 20, ZQPROP_DOUBLE_SCORE)
        .Put32(c.nEffectsAt + 24, ZQEFFECT_BY_TIME)
        .Put32(c.nEffectsAt + 28, now + 900);
    Deliver(b);
    // A range instead of exactly 600, because seconds may pass between building the message and
    // handling it.
    EXPECT_GT(doc->m_nRemeberLeftTime, 500) << c.pszName;
    EXPECT_LE(doc->m_nRemeberLeftTime, 600) << c.pszName;
    EXPECT_GT(doc->m_nDoubleLeftTime, 800) << c.pszName;
    EXPECT_LE(doc->m_nDoubleLeftTime, 900) << c.pszName;
    EXPECT_TRUE(view->calls.Has("StartTimer 108 1000")) << c.pszName;
    EXPECT_TRUE(view->calls.Has("StartTimer 109 1000")) << c.pszName;
  }
}

// The own prop list with a time-based card counter for each id, in that order.
MsgBuilder TimedCounterList(const std::vector<uint32_t>& ids) {
  // Items start right after the two counts at 32 and 36. The effect count is 0, so no effect
  // records follow them.
  constexpr size_t kItemsAt = 40, kItemBytes = 16;
  MsgBuilder b(ZQID_PROP_LIST, 1);
  b.PutText(12, "bob").Put32(32, uint32_t(ids.size())).Put32(36, 0);
  for (size_t i = 0; i < ids.size(); ++i) {
    const size_t at = kItemsAt + i * kItemBytes;
    b.Put32(at, ids[i]).Put32(at + 4, ZQPROP_CARD_COUNTER).Put32(at + 8, 1);
    b.Put32(at + 12, ZQEFFECT_BY_TIME);
  }
  // The length follows from the number of ids: three ids give 40 + 3 * 16 = 88 bytes.
  return b.Size(kItemsAt + ids.size() * kItemBytes);
}

// Copies the ids in the order held, so the comparison covers order as well as content.
std::vector<int> TimedCounterIds(const CZendralDoc& doc) {
  return std::vector<int>(doc.m_vecTimedCounterIds.begin(), doc.m_vecTimedCounterIds.end());
}

// The server repeats the whole list when it likes: each id is held once, in
// the order it first came.
TEST_F(DocTrustProps, OwnPropListDeliveredAgain_HoldsEachTimedCounterOnceInFirstOrder) {
  // In the fourth case 9 and 4 are held already, so the second list adds just its 7 at the end,
  // giving 9 4 7 and not the newer order. In the last case the repeat lies within one list: 5 5 3
  // becomes 5 3.
  struct Case {
    const char* pszName;
    std::vector<std::vector<uint32_t>> lists;
    std::vector<int> held;
  };
  const Case cases[] = {
      {"once", {{9, 4, 7}}, {9, 4, 7}},
      {"twice", {{9, 4, 7}, {9, 4, 7}}, {9, 4, 7}},
      {"three times", {{9, 4, 7}, {9, 4, 7}, {9, 4, 7}}, {9, 4, 7}},
      {"again in another order, with a new one", {{9, 4}, {7, 4, 9}}, {9, 4, 7}},
      {"one id twice in a list", {{5, 5, 3}}, {5, 3}},
  };
  for (const Case& c : cases) {
    // A new document for each case, since ids held from the previous one would otherwise stay in
    // the list.
    MakeDoc();
    Start();
    for (const auto& ids : c.lists) Deliver(TimedCounterList(ids));
    EXPECT_EQ(c.held, TimedCounterIds(*doc)) << c.pszName;
    EXPECT_EQ(1, doc->m_bCounterOwned) << c.pszName;
  }
}

// ---- watching --------------------------------------------------------------------------------

TEST_F(DocTrustProps, WatchSwitch_RepaintsTheWatchedHandOnlyForASpectatorOfThatSeat) {
  struct Case {
    BOOL bSpectator;
    int nSeat;
    bool bRepaint;
  };
  const Case cases[] = {
      {TRUE, kOwnSeat, true},
      {TRUE, 2, false},
      {FALSE, kOwnSeat, false},
  };
  Start();
  for (const Case& c : cases) {
    app->m_bTrueWatch = c.bSpectator;
    // Watching is allowed first, so the 0 below has to come from the message. That change is
    // expected in every row, also where nothing is repainted.
    app->m_aPlayers[Side(c.nSeat)].bEnableWatch = 1;
    ClearCalls();
    Deliver(MsgBuilder(ZQID_WATCHABLE).Put16(8, uint32_t(c.nSeat)).Put32(12, 0));
    EXPECT_EQ(0, int(app->m_aPlayers[Side(c.nSeat)].bEnableWatch)) << "seat " << c.nSeat;
    EXPECT_EQ(c.bRepaint, view->calls.Has("InvalidateTableCards 3 1"))
        << "seat " << c.nSeat << ", spectator " << c.bSpectator;
  }
}

// A spectator's watched hand is shown as it comes: the handler replaces the
// view's hand, then asks for the hand area's repaint.
TEST_F(DocTrustProps, WatchedHand_ReplacesTheViewsHandThenRepaintsItsArea) {
  // Set before Start, so the document begins as a spectator's.
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  Start();
  const std::vector<CardRecord> cards = Cards("c3 BJ s7");
  Deliver(MsgBuilder(ZQID_WATCH_CARDS)
              .Put8(8, kOwnSeat)
              .Put8(9, uint32_t(cards.size()))
              .Size(12)
              .PutBytes(12, cards.data(), cards.size() * sizeof(CardRecord)));
  const std::vector<std::string>& lines = view->calls.lines;
  const auto set = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    // The 15 is the length of the prefix with its trailing space; the cards that follow are left
    // out of the comparison.
    return l.compare(0, 15, "SetHandCards 3 ") == 0;
  });
  ASSERT_NE(lines.end(), set) << "the hand is not replaced";
  // The search begins at the replacement, so a repaint requested before it does not count: that
  // one could have painted the old hand.
  EXPECT_NE(lines.end(), std::find(set, lines.end(), "InvalidateHandArea"))
      << "no repaint of the hand area after the hand was replaced";
  ASSERT_FALSE(view->invalidated.empty());
  // The last invalidated area has to cover the whole hand rectangle, or part of the old cards
  // could remain on the screen.
  EXPECT_TRUE(view->invalidated.back().Contains(view->Layout().HandRect()));
}

}  // namespace
