// The table view's side of the document's phases and the player's commands.
#include "tests/game/doc_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using ViewLogic = DocFixture;

// Whoever leads has nothing to beat and must play, so there is no pass. The other two buttons wait
// for a selection. The start of the trick names the leader, and the play phase entered after it
// sets the buttons, so the two steps cannot be exchanged.
TEST_F(ViewLogic, OwnLeadOfANewTrick_HidesPassAndDisablesSearchAndTakeOut) {
  Start();
  Deal("c3 c4");
  Schedule(SCHEDULE_STARTTRICK, kOwnSeat);
  doc->SetSchedule(SCHEDULE_PLAY);
  EXPECT_EQ(ZQBS_HIDDEN, view->m_anButtonState[ZQBTN_PASS]);
  EXPECT_EQ(ZQBS_DISABLED, view->m_anButtonState[ZQBTN_SEARCH]);
  EXPECT_EQ(ZQBS_DISABLED, view->m_anButtonState[ZQBTN_TAKEOUT]);
  Select("c3");
  EXPECT_EQ(ZQBS_NORMAL, view->m_anButtonState[ZQBTN_TAKEOUT]);
}

TEST_F(ViewLogic, OwnLeadWithOneCard_PlaysItAfterTwoSeconds) {
  Start();
  Deal("c3");
  Schedule(SCHEDULE_STARTTRICK, kOwnSeat);
  doc->SetSchedule(SCHEDULE_PLAY);
  ASSERT_TRUE(view->IsTimerRunning(ZQTIMER_PLAY_LAST_CARD));
  // Firing the timer by hand stands for the two seconds. The handler must also stop it, or the
  // last card would be sent again at the next tick.
  view->FireTimer(ZQTIMER_PLAY_LAST_CARD);
  EXPECT_EQ(1, socket.CountSent(ZQID_TAKEOUT));
  EXPECT_FALSE(view->IsTimerRunning(ZQTIMER_PLAY_LAST_CARD));
}

TEST_F(ViewLogic, OwnTurnWithNothingToBeatTheTable_ShowsOnlyCannotTake) {
  Start();
  // The single big joker beats both cards, so there is no choice to offer, and one button replaces
  // the usual ones.
  OwnTurnAfter("c3 c4", "BJ");
  EXPECT_EQ(ZQBS_NORMAL, view->m_anButtonState[ZQBTN_CANNOT_TAKE]);
  EXPECT_EQ(ZQBS_HIDDEN, view->m_anButtonState[ZQBTN_TAKEOUT]);
  EXPECT_EQ(ZQBS_HIDDEN, view->m_anButtonState[ZQBTN_PASS]);
}

TEST_F(ViewLogic, Spectator_SeesNoActionButtons) {
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  Start();
  OwnTurnAfter("c3 c4", "c2");
  // Walks the states by number, so it relies on these two constants being the ends of one unbroken
  // run.
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b)
    EXPECT_EQ(ZQBS_HIDDEN, view->m_anButtonState[b]) << b;
}

// A tribute card's value names one card of the two decks: any other value moves
// nothing into the own hand.
TEST_F(ViewLogic, TributeResultCardOutsideTheDecks_MovesNoCard) {
  // Two decks of 54 cards number from 0 to 107, which makes 107 the last valid value and 108 the
  // first one outside. 0xFFFFFFFF would turn into -1 if it were kept as a signed int, so a check
  // of the upper bound alone would let it through.
  const struct {
    uint32_t nValue;
    const char* pszHand;
  } cases[] = {{51, "sA c3"}, {107, "BJ c3"}, {108, "c3"}, {300, "c3"}, {0xFFFFFFFF, "c3"}};
  for (const auto& c : cases) {
    MakeDoc();
    Start();
    Deal("c3");
    Deliver(MsgBuilder(ZQID_SHANGGONG_RESULT)
                .Put32(8, 1)
                .Put8(12, 0)
                .Put8(13, kOwnSeat)
                .Put8(14, 3)
                .Put8(15, 12)
                .Put32(16, c.nValue));
    // The hand is examined after the result timer has fired, since the card is moved as part of
    // that sequence.
    view->FireTimer(ZQTIMER_TRIBUTE_RESULT);
    EXPECT_EQ(c.pszHand, OwnHand()) << c.nValue;
    // The document and the view keep separate copies of the hand; they must stay equally long
    // whether the card was taken or refused.
    EXPECT_EQ(doc->GetHandCount(kOwnSide), view->m_hand.CardCount()) << c.nValue;
  }
}

TEST_F(ViewLogic, EnteringReturnTributeWhenItIsOver_GoesOnToPlay) {
  Start();
  // With the flag already set there is nothing to wait for, so entering the phase must itself lead
  // on to play.
  doc->m_bFinishHuanGong = TRUE;
  doc->SetSchedule(SCHEDULE_RETURN);
  EXPECT_EQ(SCHEDULE_PLAY, doc->m_nSchedule);
}

TEST_F(ViewLogic, SideThatIsOffline_GetsNoTurnMarker) {
  Start();
  Deal("c3 c4");
  // Player records are indexed by side, while the schedule below takes a seat. Seat 2 sits at side
  // 0, hence the marker number checked at the end.
  app->m_aPlayers[Side(2)].dwStatus = ZQPS_OFFLINE;
  Schedule(SCHEDULE_STARTTRICK, 2);
  view->calls.Clear();
  doc->SetSchedule(SCHEDULE_PLAY);
  EXPECT_EQ(0, view->calls.Count("TurnMarker 0"));
}

// The side to play is the one marked current in the player records, the other
// three not; with no side to play none is.
TEST_F(ViewLogic, CurrentSide_IsTheOnlyOneMarkedInThePlayerRecords) {
  Start();
  // Marks all four first, so that the first call must clear the other three and not merely set its
  // own.
  for (PlayerInfo& p : app->m_aPlayers) p.bCurrent = 1;
  for (int nSide : {2, 0, 3, 1, -1}) {
    view->SetCurrentSide(nSide);
    for (int side = 0; side < 4; ++side)
      EXPECT_EQ(side == nSide ? 1 : 0, app->m_aPlayers[side].bCurrent)
          << "current " << nSide << ", side " << side;
  }
}

TEST_F(ViewLogic, DirectionFlagOff_SwapsTheMarkersOfTheOpponents) {
  Start();
  Deal("c3 c4");
  doc->ToggleDirection();
  Schedule(SCHEDULE_STARTTRICK, 2);
  view->calls.Clear();
  doc->SetSchedule(SCHEDULE_PLAY);
  // The leader is again side 0, whose marker would be number 0 with the direction flag on; with it
  // off, the opponents' places are exchanged and number 2 is used.
  EXPECT_TRUE(view->calls.Has("TurnMarker 2"));
}

TEST_F(ViewLogic, ArrangingElevenCards_ShowsTheLimitAndChangesNothing) {
  Start();
  Deal("c2 c3 c4 c5 c6 c7 c8 c9 cT cJ cQ");
  Select("c2 c3 c4 c5 c6 c7 c8 c9 cT cJ cQ");
  // Calls the command directly, without a click. The limit is checked in the command itself,
  // before a column is built or a report sent.
  view->OnArrange();
  EXPECT_EQ("理牌最多不能超出10张请重新选择", view->lastGameMessage);
  EXPECT_EQ(0, view->m_hand.LeftCount() + view->m_hand.RightCount());
  EXPECT_EQ(0, socket.CountSent(ZQID_DIY_CARDS));
}

TEST_F(ViewLogic, RestoreWithNothingSelected_ReportsOneMiddleGroup) {
  Start();
  Deal("c9 d9 s9 h9 c3");
  Select("c9 d9 s9 h9");
  view->OnArrange();
  // Arranging has left nothing selected, so restoring dissolves the columns and the four nines
  // rejoin the c3: five cards in the middle.
  view->OnRestore();
  EXPECT_EQ(0, view->m_hand.LeftCount());
  EXPECT_EQ(5, view->m_hand.m_nMidCount);
  // Three characters per byte put offset 28 at character 84, and six bytes take 6 * 3 - 1 = 17.
  // They are the left, middle and right counts, low byte first: 0, 5, 0.
  EXPECT_EQ("00 00 05 00 00 00", socket.LastHex(ZQID_DIY_CARDS).substr(28 * 3, 17));
}

TEST_F(ViewLogic, InvalidSelection_IsAnsweredWithTheCentreText) {
  Start();
  OwnTurnAfter("c3 c5 c7", "d4");
  // A three and a five form no valid play, so the selection is refused here and not left for the
  // server to judge.
  Select("c3 c5");
  view->OnTakeOut();
  EXPECT_EQ("您的牌型选择错误，请重新选择", view->lastGameMessage);
  EXPECT_EQ(0, socket.CountSent(ZQID_TAKEOUT));
}

TEST_F(ViewLogic, SixCardsReadingTwoWays_AskWhichIsMeant) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;  // hearts 7 are wild
  OwnTurnAfter("c3 d3 c4 d4 h7 h7 cK", "c2");
  Select("c3 d3 c4 d4 h7 h7");
  // Two readings are possible, 333 444 or three neighbouring pairs, so the play is held back until
  // the question is answered; the answer then sends it once.
  view->OnTakeOut();
  EXPECT_EQ(1, view->m_bPlateChoice);
  EXPECT_EQ(0, socket.CountSent(ZQID_TAKEOUT));
  view->OnPlateChoice(TRUE);
  EXPECT_EQ(1, socket.CountSent(ZQID_TAKEOUT));
}

TEST_F(ViewLogic, HintOnTheOwnTurn_SelectsAPlayThatBeatsTheTable) {
  Start();
  OwnTurnAfter("c3 c9 cK", "c8");
  // Either the c9 or the cK would do, so the test fixes the number of cards and the enabled
  // button, not which card is picked.
  view->OnHint();
  EXPECT_EQ(1, view->CountSelected());
  EXPECT_EQ(ZQBS_NORMAL, view->m_anButtonState[ZQBTN_TAKEOUT]);
}

// A hint or a straight flush selected for the player: the count is the cards selected.
TEST_F(ViewLogic, HintOrStraightFlushSelected_CountsEachSelectedCardOnce) {
  enum class Pick { kHint, kFlush };
  struct Case {
    const char* pszName;
    const char* pszHand;
    const char* pszLead;  // alice's lead before the own turn; nullptr: alice still to lead
    Pick pick;
    int nSelected;
  };
  const Case cases[] = {
      {"hint of one card on the own turn", "c3 c9 cK", "c8", Pick::kHint, 1},
      {"hint of a pair on the own turn", "c3 c9 d9 cK", "c8 d8", Pick::kHint, 2},
      {"straight flush on the own turn", "c3 c4 c5 c6 c7 d9", "d4", Pick::kFlush, 5},
      {"straight flush before the own turn", "c3 c4 c5 c6 c7 d9", nullptr, Pick::kFlush, 5},
  };
  for (const Case& c : cases) {
    MakeDoc();
    Start();
    if (c.pszLead) {
      OwnTurnAfter(c.pszHand, c.pszLead);
    } else {
      Deal(c.pszHand);
      // Seat 0 is to lead and has not played, so this is not the own turn; choosing a straight
      // flush must work here too.
      Schedule(SCHEDULE_STARTTRICK, 0);
    }
    if (c.pick == Pick::kHint)
      view->OnHint();
    else
      view->SelectFlush(kSuitClubs);
    // The stored counter and the count over the cards are checked separately, since a card counted
    // twice while being selected would show in the first alone.
    EXPECT_EQ(c.nSelected, view->m_nSelected) << c.pszName;
    EXPECT_EQ(c.nSelected, view->CountSelected()) << c.pszName;
  }
}

TEST_F(ViewLogic, CounterTimer_StopsAtZero) {
  Start();
  doc->m_nRemeberLeftTime = 1;
  view->StartTimer(ZQTIMER_COUNTER_TIME, 1000);
  view->FireTimer(ZQTIMER_COUNTER_TIME);
  // The second tick arrives with the time already at 0 and must not take it to -1.
  view->FireTimer(ZQTIMER_COUNTER_TIME);
  EXPECT_EQ(0, doc->m_nRemeberLeftTime);
  EXPECT_FALSE(view->IsTimerRunning(ZQTIMER_COUNTER_TIME));
}

TEST_F(ViewLogic, RemovingAColumnCard_ClearsTheSelectionWhetherOrNotItWasThere) {
  Start();
  Deal("c3 c4 c5");
  const int nGiven = Cards("c5").at(0).byVal;
  // The c5 is removed in the first pass, while 200 lies outside the two decks and cannot be found.
  // The selection has to go in both cases, so c3 is selected afresh in each pass.
  for (int nValue : {nGiven, 200}) {
    Select("c3");
    ASSERT_EQ(1, view->CountSelected());
    EXPECT_EQ(nValue == nGiven, bool(view->RemoveColumnCard(nValue))) << nValue;
    EXPECT_EQ(0, view->m_nSelected) << nValue;
    EXPECT_EQ(0, view->CountSelected()) << nValue;
    // The view's middle group holds its own copies of the cards with their own flags, which must
    // be cleared along with the document's.
    for (int i = 0; i < view->m_hand.m_nMidCount; ++i)
      EXPECT_EQ(0, view->m_hand.m_aMid[i].bySelected) << nValue;
  }
}

TEST_F(ViewLogic, CounterTimerTick_RepaintsOnlyItsTimeLineWithoutALogLine) {
  Start();
  doc->m_bUsingJipai = TRUE;
  doc->m_nRemeberLeftTime = 30;
  // Where the panel's painter put the time line.
  view->m_hot.rcCounterTime = ZQRect{51, 65, 111, 95};
  view->invalidated.clear();
  view->invalidatedErase.clear();
  view->FireTimer(ZQTIMER_COUNTER_TIME);
  EXPECT_EQ(29, doc->m_nRemeberLeftTime);
  // Its text is centred on the left edge: the repaint reaches as far left again.
  ASSERT_EQ(1u, view->invalidated.size());
  // The line is 111 - 51 = 60 wide, and the repaint starts that much further left: 51 - 60 = -9.
  // Repainting the plain rectangle would leave half of the old text standing.
  EXPECT_EQ((ZQRect{-9, 65, 111, 95}), view->invalidated[0]);
  EXPECT_EQ((std::vector<BOOL>{FALSE}), view->invalidatedErase);
  EXPECT_EQ(std::string::npos, TempDir::ReadAll(tmp.file("log.txt")).find("【刷新记牌器区域】"));
}

TEST_F(ViewLogic, ResultExitButton_SaysGoodByeThenClosesTheFrameWithoutAQuestion) {
  ASSERT_TRUE(ZQSocketInit());
  // A real but unconnected handle makes the socket count as open, so that its closing can be
  // observed.
  socket.m_hSocket = ::socket(AF_INET, SOCK_STREAM, 0);
  Start();
  // Writes the sends into the frame's log, so that one list shows the order of the message and the
  // closing of the frame.
  socket.echo = [this](const ZQMsgHeader* p) { frame.calls.Addf("Send %u", unsigned(p->dwMsgID)); };
  doc->SetSchedule(SCHEDULE_RESULT);
  view->m_bResultButtons = TRUE;
  view->m_hot.rcExit = ZQRect{400, 500, 500, 540};
  frame.calls.Clear();
  view->OnLButtonUp(ZQPt{450, 520});
  EXPECT_EQ((std::vector<std::string>{"Send 514", "DeferredClose"}), frame.calls.lines);
  EXPECT_FALSE(socket.IsOpen());
  EXPECT_FALSE(view->m_bResultButtons);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ViewLogic, ClickSound_GoesBeforeOrAfterTheRequestAsEachButtonHasIt) {
  ASSERT_TRUE(ZQSocketInit());
  socket.m_hSocket = ::socket(AF_INET, SOCK_STREAM, 0);
  Start();
  doc->m_bSound = TRUE;
  // One sequence of what the click sounds, sends and posts.
  std::vector<std::string> seen;
  // The sounds, the socket and the frame have separate logs, which cannot show an order between
  // them; the three hooks feed one list.
  sounds.calls.echo = [&](const std::string& line) {
    if (line.find("1.按钮音效1.wav") != std::string::npos) seen.push_back("Click");
  };
  socket.echo = [&](const ZQMsgHeader* p) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "Send %X", unsigned(p->dwMsgID));
    seen.push_back(sz);
  };
  frame.calls.echo = [&](const std::string& line) {
    if (line == "DeferredClose") seen.push_back(line);
  };
  // The pictures share one rectangle and one click point; which of them reacts depends on the
  // phase and on the single hot rectangle set by the case.
  const ZQRect rcPicture{400, 500, 500, 540};
  const ZQPt at{450, 520};
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> want;
  } cases[] = {
      {"start",
       [&] {
         doc->SetSchedule(SCHEDULE_READY);
         view->m_bShowStart = TRUE;
         view->m_hot.rcStart = rcPicture;
       },
       {"Click", "Send 80050000"}},
      {"continue",
       [&] {
         doc->SetSchedule(SCHEDULE_RESULT);
         view->m_bResultButtons = TRUE;
         view->m_hot.rcContinue = rcPicture;
       },
       {"Click", "Send 80050000"}},
      {"detrust",
       [&] {
         doc->SetSchedule(SCHEDULE_PLAY);
         doc->m_bTrustPlay = TRUE;
         socket.m_dwLeaveFlags |= 1;
         view->m_hot.rcDetrust = rcPicture;
       },
       {"Click", "Send 21B"}},
      {"watch",
       [&] {
         // Builds on the play phase left by the case before it, so the cases cannot be reordered
         // freely.
         doc->m_bTrustPlay = FALSE;
         view->m_hot.rcWatch = rcPicture;
       },
       {"Click", "Send 50031"}},
      // Last: the connection is closed after it.
      {"exit",
       [&] {
         doc->SetSchedule(SCHEDULE_RESULT);
         view->m_bResultButtons = TRUE;
         view->m_hot.rcExit = rcPicture;
       },
       {"Click", "Send 202", "DeferredClose"}},
  };
  for (const Case& c : cases) {
    // Without this reset the rectangle of the previous case would still lie under the same point
    // and could take the click.
    view->m_hot = TableHotRects();
    c.arrange();
    // Comes after the arranging, because a phase change may itself send or sound something.
    seen.clear();
    view->OnLButtonUp(at);
    EXPECT_EQ(c.want, seen) << c.what;
  }
  // The pass button sounds after its request.
  view->m_hot = TableHotRects();
  OwnTurnAfter("c3 c5 c7", "d4");
  ASSERT_EQ(ZQBS_NORMAL, view->m_anButtonState[ZQBTN_PASS]);
  const ZQRect& rcPass = view->Layout().rcButton[kLayPass];
  seen.clear();
  view->OnLButtonUp(ZQPt{rcPass.left + 4, rcPass.top + 4});
  // The reverse of the pictures above: here the request goes out first and the sound follows.
  EXPECT_EQ((std::vector<std::string>{"Send 50015", "Click"}), seen);
}

}  // namespace
