// The view's mouse handlers over a document at a table of recording windows:
// clicks go through the layout's hit test and the dispatcher.
#include "tests/game/doc_fixture.h"

#include <gtest/gtest.h>

namespace {

// Turns simulated presses, moves and releases into effects that can be read back: selected cards,
// button states, sent messages and logged calls of the view. A test first starts the table and
// puts it into a phase, then takes its points from the current layout, or sets hot rectangles by
// hand, and passes them to the handlers. The results come from several places that must agree: the
// document's hand, the view's own groups and counters, and the logs of the fake socket, sounds and
// view. The order matters, because a point is valid only for the hand and layout it was taken
// from.
constexpr const char* kClickSound = "\\sound\\1.按钮音效1.wav";

class Mouse : public DocFixture {
 protected:
  // The size comes after the base setup because it is set on the view. A test that calls MakeDoc
  // again has to repeat it, or its layout would not be the 1000 by 700 one.
  void SetUp() override {
    DocFixture::SetUp();
    view->SetClientSize(1000, 700);
  }
  // The middle of the visible part of an own card, as the layout places it.
  ZQPt PointOf(const char* pszCard) {
    const CardRecord want = Cards(pszCard).at(0);
    // Cards are matched by suit and rank, not by their value in the two decks, so of two equal
    // cards the first one placed is returned.
    for (const HandCardPlace& p : view->Layout().cards) {
      if (p.pCard && p.pCard->byColor == want.byColor && p.pCard->byWhat == want.byWhat)
        return ZQPt{p.rcHit.left + p.rcHit.Width() / 2, p.rcHit.top + p.rcHit.Height() / 2};
    }
    // ADD_FAILURE does not end the test: the caller goes on with (-1, -1), and later expectations
    // may fail as a consequence.
    ADD_FAILURE() << "no " << pszCard << " in the hand";
    return ZQPt{-1, -1};
  }
  static ZQPt Centre(const ZQRect& r) {
    return ZQPt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(ZQPt pt) {
    view->OnLButtonDown(pt);
    view->OnLButtonUp(pt);
  }
  // Takes a kLay... place of the layout, not a ZQBTN_... index into the button states; the two
  // sets of constants are not interchangeable. The layout is read at each call, so a button that
  // has moved is still hit.
  void ClickButton(int nButton) { Click(Centre(view->Layout().rcButton[nButton])); }
  // Counts the log lines that start with "File " and contain the click's path; rfind with position
  // 0 is a prefix test. Other sounds played in the same test do not disturb the count.
  int ClickSounds() {
    int n = 0;
    for (const std::string& l : sounds.calls.lines)
      n += l.rfind("File ", 0) == 0 && l.find(kClickSound) != std::string::npos;
    return n;
  }
  // Reads the selection from the document's hand, in hand order, and not from the view's counter,
  // so tests can hold the two against each other. Nothing selected gives "".
  std::string Selected() {
    std::vector<CardRecord> sel;
    for (int i = 0; i < doc->GetHandCount(kOwnSide); ++i)
      if (doc->m_aHands[kOwnSide][i].bySelected) sel.push_back(doc->m_aHands[kOwnSide][i]);
    return FormatCards(sel.data(), int(sel.size()));
  }
};

TEST_F(Mouse, DragAcrossFiveCards_TogglesEachOnce) {
  Start();
  OwnTurnAfter("c3 c4 c5 c6 c7 c9", "d2");
  const char* kCards[] = {"c3", "c4", "c5", "c6", "c7"};
  // The press already lands on c3, and the loop then moves over c3 twice more. The card must still
  // end up selected, so the press and those moves together may toggle it just once.
  view->OnLButtonDown(PointOf(kCards[0]));
  for (const char* c : kCards) {
    view->OnMouseMove(TRUE, PointOf(c));
    view->OnMouseMove(TRUE, PointOf(c));  // staying on a card toggles it no further
  }
  view->OnLButtonUp(PointOf(kCards[4]));
  EXPECT_EQ(5, view->CountSelected()) << Selected();
  // The stored counter has to agree with the count taken from the cards.
  EXPECT_EQ(5, view->m_nSelected);
  EXPECT_FALSE(view->bCapture);
}

TEST_F(Mouse, DoubleClick_SelectsAndDeselects) {
  Start();
  OwnTurnAfter("c3 c9", "d2");
  const ZQPt pt = PointOf("c3");
  view->OnLButtonDown(pt);
  view->OnLButtonUp(pt);
  EXPECT_EQ(1, view->CountSelected());
  // Windows sends a double-click message in place of the second press, so the sequence is down,
  // up, double-click, up. The handler must toggle like a press: 0 to 1, then back to 0.
  view->OnLButtonDblClk(pt);
  view->OnLButtonUp(pt);
  EXPECT_EQ(0, view->CountSelected());
}

TEST_F(Mouse, DragEndingInEmptySpace_KeepsTheSelection) {
  Start();
  OwnTurnAfter("c3 c9", "d4");
  view->OnLButtonDown(PointOf("c3"));
  view->OnMouseMove(TRUE, ZQPt{5, 5});
  view->OnLButtonUp(ZQPt{5, 5});
  EXPECT_EQ("c3", Selected());
  // A click that starts outside the cards clears it.
  Click(ZQPt{5, 5});
  EXPECT_EQ("", Selected());
  // The c9 could beat the d4, so the take-out button stays visible on this turn and is merely
  // disabled while nothing is selected.
  EXPECT_EQ(ZQBS_DISABLED, view->m_anButtonState[ZQBTN_TAKEOUT]);
}

TEST_F(Mouse, MoveWithTheButtonUp_EndsTheCapture) {
  Start();
  OwnTurnAfter("c3 c9", "d2");
  view->OnLButtonDown(PointOf("c3"));
  EXPECT_TRUE(view->bCapture);
  // FALSE says the button is no longer held, as when the release went to another window. The move
  // has to end the drag by itself and must not toggle the c9 under it.
  view->OnMouseMove(FALSE, PointOf("c9"));
  EXPECT_FALSE(view->bCapture);
  EXPECT_EQ("c3", Selected());
}

TEST_F(Mouse, Spectator_ClicksOnCardsAndButtonsDoNothing) {
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  Start();
  OwnTurnAfter("c3 c9", "d2");
  // A spectator's buttons are hidden, and a hidden button would ignore the click anyway. Forcing
  // this one to normal makes the test reach the check for spectators.
  view->m_anButtonState[ZQBTN_PASS] = ZQBS_NORMAL;
  Click(PointOf("c3"));
  ClickButton(kLayPass);
  ClickButton(kLayArrange);
  EXPECT_EQ(0, view->CountSelected());
  EXPECT_TRUE(socket.sent.empty());
  EXPECT_EQ(0, ClickSounds());
}

TEST_F(Mouse, CannotTake_PassesWithoutTheClickSound) {
  Start();
  // Neither card beats the big joker, so the cannot-take button is offered. It sends the same pass
  // message as the pass button, but silently.
  OwnTurnAfter("c3 c4", "BJ");
  ASSERT_EQ(ZQBS_NORMAL, view->m_anButtonState[ZQBTN_CANNOT_TAKE]);
  ClickButton(kLayCannotTake);
  EXPECT_EQ(1, socket.CountSent(ZQID_PASS));
  EXPECT_EQ(0, ClickSounds());
}

TEST_F(Mouse, PassButton_PassesWithTheClickSound) {
  Start();
  // Both c9 and cK beat the c8, so passing is a choice here and the ordinary pass button is shown.
  OwnTurnAfter("c3 c9 cK", "c8");
  ASSERT_EQ(ZQBS_NORMAL, view->m_anButtonState[ZQBTN_PASS]);
  ClickButton(kLayPass);
  EXPECT_EQ(1, socket.CountSent(ZQID_PASS));
  EXPECT_EQ(1, ClickSounds());
}

TEST_F(Mouse, OpenSixCardQuestion_SearchPlacePlaysTriplesAndTakeOutPlacePairs) {
  struct {
    int nPlace;
    const char* pszWhat;
  } const kCases[] = {{kLaySearch, "triples"}, {kLayTakeOut, "pairs"}};
  for (const auto& c : kCases) {
    // Each case needs a fresh document: the counts of sent messages below start from zero, and the
    // first case has already played its cards.
    MakeDoc();
    view->SetClientSize(1000, 700);
    Start();
    doc->m_nOwnLevel = doc->m_nOppLevel = 5;  // hearts 7 are wild
    // With two wild cards the six read as 333 444, one wild in each triple, or as three
    // neighbouring pairs, with the wilds forming a pair beside 33 and 44.
    OwnTurnAfter("c3 d3 c4 d4 h7 h7 cK", "c2");
    Select("c3 d3 c4 d4 h7 h7");
    // The first click on take-out opens the question and sends nothing. While it is open, the same
    // place and the search place give the answers instead of their usual commands.
    ClickButton(kLayTakeOut);
    ASSERT_TRUE(view->m_bPlateChoice) << c.pszWhat;
    ASSERT_EQ(0, socket.CountSent(ZQID_TAKEOUT));
    ClickButton(c.nPlace);
    EXPECT_FALSE(view->m_bPlateChoice) << c.pszWhat;
    EXPECT_EQ(1, socket.CountSent(ZQID_TAKEOUT)) << c.pszWhat;
  }
}

TEST_F(Mouse, ElevenCardsAndTheArrangeButton_ShowTheLimitAndSendNothing) {
  Start();
  // Eleven cards, one more than a column may hold. The refusal must come before the hand is
  // regrouped or reported.
  OwnTurnAfter("c2 c3 c4 c5 c6 c7 c8 c9 cT cJ cQ", "BJ");
  Select("c2 c3 c4 c5 c6 c7 c8 c9 cT cJ cQ");
  ClickButton(kLayArrange);
  EXPECT_TRUE(view->calls.Has("GameMessage 理牌最多不能超出10张请重新选择"));
  EXPECT_EQ(0, socket.CountSent(ZQID_DIY_CARDS));
  EXPECT_EQ(0, view->m_hand.LeftCount() + view->m_hand.RightCount());
}

TEST_F(Mouse, ArrangementReport_IsByteExact) {
  Start();
  Deal("c9 d9 s9 h9 cK dK c3");
  Select("c9 d9 s9 h9");
  view->OnArrange();
  Select("cK dK");
  view->OnArrange();
  // Header (id, the length of the rest: 28 + 2 columns + 7 cards), "bob", wLeft 1,
  // wMid 1, wRight 1, two unused bytes, then [4: the nines in bomb order] [c3]
  // [2: the kings].
  const std::string kExpected =
      "42 00 05 00 25 00 00 00 62 6F 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "01 00 01 00 01 00 00 00 04 2E 14 07 21 01 02 18 0B";
  EXPECT_EQ(kExpected, socket.LastHex(ZQID_DIY_CARDS));
  // In the hex text a byte takes three characters, except the last, which has no space after it:
  // 134 characters give (134 + 1) / 3 = 45 bytes.
  EXPECT_EQ(size_t(36 + 2 + 7), (kExpected.size() + 1) / 3);
}

TEST_F(Mouse, ArrangementReportWithRepeatedOrForeignValues_IsRefused) {
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  Start();
  // The first body reads: one left column, one middle card, no right column, two unused bytes,
  // then a column of 2 cards with values 4 and 4, and the middle card 9. The valid 9 must not be
  // taken either, as a report is refused whole.
  struct {
    const char* pszName;
    std::vector<uint8_t> body;  // wLeft wMid wRight at 28, groups at 36
  } const kCases[] = {
      {"repeated value", {1, 0, 1, 0, 0, 0, 0, 0, 2, 4, 4, 9}},
      {"value 108", {0, 0, 2, 0, 0, 0, 0, 0, 108, 3}},
      {"empty column", {1, 0, 1, 0, 0, 0, 0, 0, 0, 5}},
  };
  for (const auto& c : kCases) {
    // Starting from an empty hand makes a card taken from a refused report show up in the count.
    view->m_hand.Clear();
    MsgBuilder b(ZQID_DIY_CARDS);
    b.PutText(8, "bob").Size(28 + c.body.size());
    b.PutBytes(28, c.body.data(), c.body.size());
    Deliver(b);
    EXPECT_EQ(0, view->m_hand.CardCount()) << c.pszName;
  }
}

TEST_F(Mouse, OtherTimers_DoNotCountTowardsTheKeepAlive) {
  Start();
  const int nIdle = int(CZQGameSocket::GetIdleSeconds());
  // Three times the idle limit would be well past the point of sending, if ticks of this timer
  // were counted.
  for (int i = 0; i < 3 * nIdle; ++i) view->OnTimer(ZQTIMER_COUNTER_TIME);
  EXPECT_EQ(0, socket.CountSent(ZQID_KEEPALIVE));
}

TEST_F(Mouse, ClockTickWithTheDirectionOff_RepaintsTheClockWhereTheSideSits) {
  Start();
  Deal("c3 c4");
  doc->ToggleDirection();
  Schedule(SCHEDULE_STARTTRICK, 2);  // carol, side 0, leads: shown on the left
  doc->SetSchedule(SCHEDULE_PLAY);
  // Entering the play phase may repaint too; clearing here leaves the areas of this one tick, and
  // back() below is read only after the list is known not to be empty.
  view->invalidated.clear();
  view->OnTimer(ZQTIMER_CLOCK);
  ASSERT_FALSE(view->invalidated.empty());
  const TableLayout& l = view->Layout();
  const ZQPt left = l.ptClock[kSlotLeft];
  EXPECT_EQ(left.x, view->invalidated.back().left);
  EXPECT_EQ(left.y, view->invalidated.back().top);
}

}  // namespace

namespace {

// Adds nothing to Mouse; the separate type gives these tests their own suite name with the same
// helpers and client size.
class ViewCommands : public Mouse {};

TEST_F(ViewCommands, SameFlushSuitAgain_SelectsTheNextFlushAndWraps) {
  Start();
  OwnTurnAfter("c3 c4 c5 c6 c7 c9 cT cJ cQ cK", "d4");
  doc->BuildFlushHints();
  ASSERT_GE(doc->GetFlushCount(), 2);
  view->SelectFlush(kSuitClubs);
  const std::string first = Selected();
  EXPECT_EQ(5, view->CountSelected());
  view->SelectFlush(kSuitClubs);
  EXPECT_NE(first, Selected());
  // Steps through the remaining flushes, so that the next call is the one that wraps. With two
  // flushes, 3 to 7 and 9 to K, the loop runs no times and the third call returns to the first.
  for (int i = 2; i < doc->GetFlushCount(); ++i) view->SelectFlush(kSuitClubs);
  view->SelectFlush(kSuitClubs);
  EXPECT_EQ(first, Selected()) << "the walk wraps to the first flush";
  view->SelectFlush(kSuitSpades);
  EXPECT_EQ(first, Selected()) << "no spade flush: the selection stays";
}

TEST_F(ViewCommands, EchoNamesChatLine_GoesToTheNoticeBar) {
  Start();
  // Four bytes, so that the terminating zero is copied along with the name.
  std::memcpy(doc->m_abRoomData, "bob", 4);
  view->OnChatLine("<n>bob</n>\xA3\xBA<t>hi");
  view->OnChatLine("<n>amy</n>\xA3\xBA<t>hi");
  EXPECT_TRUE(view->calls.Has("NoticeText bob:hi"));
  EXPECT_EQ(1,
            int(std::count_if(view->calls.lines.begin(), view->calls.lines.end(),
                              [](const std::string& l) { return l.rfind("NoticeText", 0) == 0; })));
}

TEST_F(ViewCommands, FeedbackAddress_OnlyAWebPageIsOpened) {
  Start();
  view->m_strFeedbackUrl = "C:\\windows\\system32\\calc.exe";
  view->OnFeedback();
  view->m_strFeedbackUrl = "file:///c:/x.bat";
  view->OnFeedback();
  // The scheme is recognised in capitals as well, and the address is passed on exactly as written.
  view->m_strFeedbackUrl = "HTTPS://example.invalid/feedback";
  view->OnFeedback();
  EXPECT_EQ(
      1, int(std::count_if(view->calls.lines.begin(), view->calls.lines.end(),
                           [](const std::string& l) { return l.rfind("OpenAddress", 0) == 0; })));
  EXPECT_TRUE(view->calls.Has("OpenAddress HTTPS://example.invalid/feedback"));
}

TEST_F(ViewCommands, SpectatorsHelpSetupAndHistoryClicks_OpenTheirWindows) {
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  Start();
  // The zones are set by hand, so the clicks do not depend on a paint. A spectator may open three
  // of the four windows, and the shop click must do nothing.
  view->m_hot.rcHelp = ZQRect::At(900, 0, 20, 20);
  view->m_hot.rcSetup = ZQRect::At(930, 0, 20, 20);
  view->m_hot.rcHistory = ZQRect::At(960, 0, 20, 20);
  view->m_hot.rcShop = ZQRect::At(870, 0, 20, 20);
  for (int x : {905, 935, 965, 875}) Click(ZQPt{x, 5});
  EXPECT_TRUE(view->calls.Has("OpenWindow help"));
  EXPECT_TRUE(view->calls.Has("OpenWindow setup"));
  EXPECT_TRUE(view->calls.Has("OpenWindow history"));
  EXPECT_FALSE(view->calls.Has("OpenWindow shop"));
}

TEST_F(ViewCommands, TributeClickWithTwoCardsSelected_SendsNothing) {
  Start();
  Deal("c3 c4 c5");
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  ASSERT_EQ(1, view->m_nShangGong);
  Select("c3 c4");
  // Drops what dealing and the phase change may have sent, so that an empty list speaks for the
  // click alone.
  socket.sent.clear();
  ClickButton(kLayTribute);
  EXPECT_TRUE(socket.sent.empty());
  EXPECT_EQ(1, view->m_nShangGong);
}

TEST_F(ViewCommands, CentreTextOfAResistedTribute_ClearsItsSeatsWhenItGoes) {
  Start();
  doc->m_nKangGongSide1 = 1;
  doc->m_nKangGongSide2 = 2;
  view->m_strGameMsg = "抗贡成功!";
  view->StartTimer(ZQTIMER_GAME_MESSAGE, 3000);
  view->FireTimer(ZQTIMER_GAME_MESSAGE);
  // Both sides return to -1, the value for no side, together with the text; otherwise the next
  // centre text would find the old seats still set.
  EXPECT_EQ(-1, doc->m_nKangGongSide1);
  EXPECT_EQ(-1, doc->m_nKangGongSide2);
  EXPECT_TRUE(view->m_strGameMsg.IsEmpty());
  EXPECT_FALSE(view->IsTimerRunning(ZQTIMER_GAME_MESSAGE));
}

TEST_F(ViewCommands, SwitchDirection_TradesTheOpponentsAndTheButtons) {
  Start();
  view->OnSwitchDirection();
  EXPECT_EQ(0, doc->GetDirection());
  EXPECT_TRUE(view->calls.Has("ShowChild 1018 0"));
  EXPECT_TRUE(view->calls.Has("ShowChild 1019 1"));
  EXPECT_TRUE(view->calls.Has("PlaceAvatars"));
  // The direction can still be switched at this count, but the exchange of the two child buttons
  // no longer takes place.
  doc->m_nShowOrder = 10;
  view->calls.Clear();
  view->OnSwitchDirection();
  EXPECT_FALSE(view->calls.Has("ShowChild 1018 1")) << "after ten games the buttons stay";
}

TEST_F(ViewCommands, DoubleScoreHotZone_ShowsTheRemainingGames) {
  Start();
  OwnTurnAfter("c3 c4", "d4");
  doc->m_nUsingDouble[kOwnSide] = int(ZQEFFECT_BY_COUNT);
  doc->m_nDoubleNumbers = 2;
  view->m_hot.rcDoubleMark = ZQRect::At(100, 100, 60, 20);
  // This x lies within the rectangle, which spans 100 to 160, yet brings no tip, so the part that
  // reacts starts further right. The tip's last two numbers are the pointer plus 100 and plus 5.
  view->OnMouseMove(FALSE, ZQPt{110, 105});  // left of the zone
  view->OnMouseMove(FALSE, ZQPt{130, 105});
  EXPECT_TRUE(view->calls.Has("BubbleTip 剩余2局（含当局） 130 105 230 110"));
  EXPECT_EQ(1,
            int(std::count_if(view->calls.lines.begin(), view->calls.lines.end(),
                              [](const std::string& l) { return l.rfind("BubbleTip", 0) == 0; })));
}

}  // namespace

namespace {

using CardTransfer = Mouse;

TEST_F(CardTransfer, CardIntoAFullHand_IsDroppedWithoutOverflow) {
  Start();
  // Sets the count without dealing, so the document's hand is full while the view's groups are
  // still empty. That is why the view can take the card and the document cannot.
  doc->SetHandCount(kOwnSide, kHandCapacity);
  CardRecord card{};
  doc->DecodeCard(&card, 5);
  view->OnCardTransfer(card, kOwnSide, 1);
  EXPECT_EQ(kHandCapacity, doc->GetHandCount(kOwnSide));
  EXPECT_EQ(1, view->m_hand.m_nMidCount) << "the view's copy holds what fits";
}

TEST_F(CardTransfer, ReceivedCard_JoinsTheMiddleGroupAndTheHand) {
  Start();
  Deal("c3 c9");
  CardRecord card{};
  doc->DecodeCard(&card, 20);
  view->OnCardTransfer(card, kOwnSide, 1);
  EXPECT_EQ(3, doc->GetHandCount(kOwnSide));
  EXPECT_EQ(3, view->m_hand.m_nMidCount);
  // The card leaves side 1 as a transfer and must not be booked among the cards that side has
  // played.
  EXPECT_EQ(0, doc->GetPlayedCount(1));
}

}  // namespace
