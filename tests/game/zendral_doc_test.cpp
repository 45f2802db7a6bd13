// The game document driven by built messages: what it does with the state,
// what it asks of the windows and the bytes it sends.
#include "table/layout/table_state.h"
#include "tests/game/doc_fixture.h"
#include "tests/game/sample_messages.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Doc = DocFixture;

// The id and the length of 4 come first, low byte first, then seat 1 as 16 bits. LastHex gives
// bytes in this form, two digits and a blank, so byte n starts at character 3 * n.
constexpr char kPassOfSeat1[] = "15 00 05 00 04 00 00 00 01 00 FF 00";

// ---- start and settings ------------------------------------------------------------------

TEST_F(Doc, OnStart_RegistersTheFortyHandlersInTableOrder) {
  Start();
  ASSERT_EQ(ZQ_GAME_MESSAGE_COUNT, socket.m_nHandlerCount);
  // Position matters as well as presence: the ids are compared index by index with the table.
  for (int i = 0; i < ZQ_GAME_MESSAGE_COUNT; ++i)
    EXPECT_EQ(g_adwGameMessageIds[i], socket.m_adwIds[i]) << i;
  EXPECT_EQ(doc.get(), socket.m_pContext);
  // The own player is bob in seat 1, but the tables of players and hands go by side: the own seat
  // is side 3, seat 2 is side 0, the partner in seat 3 is side 1 and seat 0 is side 2.
  EXPECT_EQ(kOwnSeat, doc->m_nSeat);
}

TEST_F(Doc, RegisterHandlers_OnAFullTable_AddsNothing) {
  // Fills the socket's table to its limit first, so registering the document's handlers finds no
  // room and must leave the entries alone.
  for (int i = 0; i < CGameSocket::kMaxHandlers; ++i)
    socket.RegisterHandler(0x7000u + DWORD(i), &CZendralDoc::OnIgnored);
  doc->RegisterHandlers();
  EXPECT_EQ(CGameSocket::kMaxHandlers, socket.m_nHandlerCount);
  EXPECT_EQ(0x7000u, socket.m_adwIds[0]);
}

TEST_F(Doc, OnStart_ForAPlayer_TakesEnableWatchFromTheProfile) {
  // The profile is written before Start, which is when a player's document takes the switch over.
  app->WriteProfileInt("Settings", "EnableWatch", 0);
  Start();
  EXPECT_EQ(0, doc->m_bEnableWatch);
  EXPECT_EQ(0, app->m_aPlayers[3].bEnableWatch);
}

TEST_F(Doc, Spectator_KeepsEnableWatchAndDoesNotSaveIt) {
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  app->WriteProfileInt("Settings", "EnableWatch", 0);
  Start();
  EXPECT_EQ(1, doc->m_bEnableWatch);
  // A null value deletes the entry. Reading it later with the default 7, which is no switch value,
  // shows whether SaveSettings wrote anything.
  app->WriteProfileString("Settings", "EnableWatch", nullptr);
  doc->SaveSettings();
  EXPECT_EQ(7u, app->GetProfileInt("Settings", "EnableWatch", 7));
}

TEST_F(Doc, ShowOrderAtTen_StaysTen) {
  app->WriteProfileInt("Settings", "ShowOrder", 10);
  MakeDoc();
  doc->SaveSettings();
  EXPECT_EQ(10u, app->GetProfileInt("Settings", "ShowOrder", 0));
}

TEST_F(Doc, ShowOrderBelowTen_CountsUp) {
  // The document reads the number while it is built and saves it one higher, 4 becoming 5; at 10
  // it stays where it is.
  app->WriteProfileInt("Settings", "ShowOrder", 4);
  MakeDoc();
  doc->SaveSettings();
  EXPECT_EQ(5u, app->GetProfileInt("Settings", "ShowOrder", 0));
}

TEST_F(Doc, Construction_ReadsTheSwitchesOfSoundIni) {
  // The file has to exist before MakeDoc, as the switches are read by the constructor. The path of
  // the music file is set even though music is off.
  WriteSoundIni("[SET]\r\nSOUND=0\r\nGIF=1\r\nMUSIC=0\r\n");
  MakeDoc();
  EXPECT_EQ(0, doc->m_bSound);
  EXPECT_EQ(1, doc->m_bGif);
  EXPECT_EQ(0, doc->m_bMusic);
  EXPECT_EQ(CString((tmp.path() + "\\sound\\bgm.mp3").c_str()), doc->m_strMusicFile);
}

// ---- phases and countdown ------------------------------------------------------------------

TEST_F(Doc, RoomTimeOf120_CountsDownFrom99) {
  Start();
  // Both times are above the limit, so whichever applies to this turn, the clock has to be cut to
  // 99.
  app->m_nOverTime = 120;
  app->m_nFirstPlayTime = 120;
  OwnTurnAfter("c3 c4 c5 c6", "d9");
  EXPECT_TRUE(view->calls.Has("StartClock 99"));
  EXPECT_EQ(99, view->m_nClockSeconds);
}

TEST_F(Doc, EnteringTheFirstLead_StopsTheCountdownWithoutTheViewsPhaseChange) {
  Start();
  doc->SetSchedule(SCHEDULE_READY);
  // Forgets the calls made by the ready phase, so the ones checked below belong to the lead alone.
  view->calls.Clear();
  Schedule(SCHEDULE_STARTTRICK, 2);
  EXPECT_FALSE(view->calls.Has("SetSchedule 5"));
  EXPECT_TRUE(view->calls.Has("StopClock"));
  EXPECT_FALSE(view->calls.Has("StartClock 30"));
  EXPECT_EQ(Side(2), doc->m_nCurSide);
}

TEST_F(Doc, TributeDataEnteredTwice_ActsOnce) {
  Start();
  // The packed value holds the number of givers and then their seats. The message brings this
  // data, and entering the phase acts on it.
  Schedule(SCHEDULE_TRIBUTE, Packed(1, kOwnSeat));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  EXPECT_EQ(1, doc->m_bShangGonging);
  // Cleared by hand so that a second run would show: entering the phase again with the same data
  // must neither reopen the choice nor start another clock.
  doc->m_bShangGonging = FALSE;
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  EXPECT_EQ(0, doc->m_bShangGonging);
  EXPECT_EQ(1, view->calls.Count("StartClock 30"));
}

TEST_F(Doc, TwoGivers_EitherSeatMakesTheOwnPlayerGive) {
  Start();
  // The own seat is the second of the two givers here, so looking at the first one alone would
  // miss it.
  Schedule(SCHEDULE_TRIBUTE, Packed(2, 0, kOwnSeat));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  EXPECT_EQ(1, doc->m_bShangGonging);
}

TEST_F(Doc, PhaseChangeOtherThanResult_HidesTheResultStrip) {
  Start();
  doc->SetSchedule(SCHEDULE_PLAY);
  // Two zeros hide the strip. Entering the result phase must not do so, as that is where it is
  // used.
  EXPECT_TRUE(frame.calls.Has("ResultStrip 0 0"));
  frame.calls.Clear();
  doc->SetSchedule(SCHEDULE_RESULT);
  EXPECT_FALSE(frame.calls.Has("ResultStrip 0 0"));
}

TEST_F(Doc, PhaseMessage_RefreshesTheFourSeatOrnaments) {
  Start();
  Schedule(6, 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(frame.calls.Has("SeatOrnament " + std::to_string(i)));
}

TEST_F(Doc, OtherPlayersTurn_StopsTheCountdown) {
  Start();
  Deal("c3 c4 c5 c6");
  Schedule(SCHEDULE_STARTTRICK, kOwnSeat);
  // The own lead has already started a clock; without this, its call would still be in the list.
  view->calls.Clear();
  Play(kOwnSeat, "c3", 2);
  EXPECT_FALSE(view->calls.Has("StartClock 30"));
  EXPECT_TRUE(view->calls.Has("StopClock"));
}

TEST_F(Doc, TimeOutInPlayWithoutTrust_SendsThePass) {
  Start();
  OwnTurnAfter("c3 c4 c5 c6", "d9");
  // Leaves only what the time-out itself sends to be compared.
  socket.sent.clear();
  doc->OnCmdMsg(MAKEWPARAM(ID_ZQ_OVERTIME, 0), 0);
  EXPECT_EQ(kPassOfSeat1, socket.LastHex(ZQID_PASS));
  EXPECT_EQ(0, socket.CountSent(ZQID_TRUST));
}

TEST_F(Doc, TimeOutInPlayWithTrust_SendsTrustType2AndNoPass) {
  Start();
  // The flag permits trust. With it, running out of time hands the play over to trust and no pass
  // goes out.
  socket.m_dwLeaveFlags = 1;
  OwnTurnAfter("c3 c4 c5 c6", "d9");
  socket.sent.clear();
  doc->OnOverTime();
  // 24 bytes follow the header: type 2 as 32 bits, then "bob" in a name field of 20 bytes filled
  // with zeros.
  EXPECT_EQ(
      "1B 02 00 00 18 00 00 00 02 00 00 00 62 6F 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00",
      socket.LastHex(ZQID_TRUST));
  EXPECT_EQ(0, socket.CountSent(ZQID_PASS));
  EXPECT_EQ(0, app->m_nSending);
}

TEST_F(Doc, TimeOutAfterAResultInARoomThatAllowsLeaving_ClosesInsteadOfContinuing) {
  Start();
  // The room's permission to leave decides between the two ways out of a result: close the window
  // here, continue in the next test.
  app->m_bAllowExit = 1;
  doc->SetSchedule(SCHEDULE_RESULT);
  doc->OnOverTime();
  EXPECT_TRUE(frame.calls.Has("DeferredClose"));
  EXPECT_EQ(0, socket.CountSent(ZQID_CONTINUE));
}

TEST_F(Doc, TimeOutAfterAResult_Continues) {
  Start();
  doc->SetSchedule(SCHEDULE_RESULT);
  doc->OnOverTime();
  EXPECT_EQ(1, socket.CountSent(ZQID_CONTINUE));
  EXPECT_EQ(SCHEDULE_READY, doc->m_nSchedule);
}

TEST_F(Doc, TimeOutInAnotherPhase_ReportsTheTimeOut) {
  Start();
  doc->SetSchedule(SCHEDULE_LASTPLAY);
  doc->OnOverTime();
  EXPECT_EQ("0B 20 00 00 04 00 00 00 01 00 00 00", socket.LastHex(ZQID_OVERTIME));
  // The flag also holds back later passes, as SendPass does nothing while it is set.
  EXPECT_EQ(1, doc->m_bOverTimeSent);
}

TEST_F(Doc, TimeOutOfASpectator_DoesNothing) {
  Start();
  // Seats at the table are 0 to 3, so 5 makes this client a mere onlooker.
  doc->m_nSeat = 5;
  doc->SetSchedule(SCHEDULE_READY);
  doc->OnOverTime();
  EXPECT_TRUE(socket.sent.empty());
}

// ---- deal and play -------------------------------------------------------------------------

TEST_F(Doc, DealOf27Cards_FillsTheOwnHandSorted) {
  Start();
  Deal("c2 c3 c4 c5 c6 c7 c8 c9 cT cJ cQ cK cA d2 d3 d4 d5 d6 d7 d8 d9 dT dJ dQ dK dA SJ");
  EXPECT_EQ(27, doc->GetHandCount(3));
  // The other players' cards are unknown, but their hands are counted as 27 as well.
  EXPECT_EQ(27, doc->GetHandCount(0));
  EXPECT_EQ(27, view->m_hand.m_nMidCount);
  // The hand is sorted from the strongest card down, which puts the joker dealt last in front.
  EXPECT_EQ("SJ", FormatCard(doc->m_aHands[3][0]));
  EXPECT_TRUE(view->IsTimerRunning(ZQTIMER_LEVEL_SHOWN));
  EXPECT_EQ(0, doc->m_bFirstStage);
}

TEST_F(Doc, DealWithoutBanker_TakesTheLevelsFromThePlayers) {
  Start();
  // Without a banker the levels come from the players' entries: side 3 for the own team and side 0
  // for the other.
  app->m_aPlayers[3].nLevel = 4;
  app->m_aPlayers[0].nLevel = 6;
  Deal("c3", -1);
  EXPECT_EQ(-1, doc->m_nBanker);
  EXPECT_EQ(4, doc->m_nOwnLevel);
  EXPECT_EQ(6, doc->m_nOppLevel);
}

TEST_F(Doc, DealWithBanker_PlaysTheBankersLevel) {
  Start();
  doc->m_nOwnLevel = 5;
  doc->m_nOppLevel = 9;
  // Seat 2 belongs to the other team, so the game is played at that team's level 9 and not at the
  // own 5.
  Deal("c3", 2);
  EXPECT_EQ(Side(2), doc->m_nBanker);
  EXPECT_EQ(9, doc->m_nLevel);
}

TEST_F(Doc, AceLowStraight_ShowsTheAceFirst) {
  Start();
  // Ranks count from the 2 as 0, so level 5 is the 7. No 7 occurs in this straight, so no level
  // card disturbs its order.
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;
  Deal("c3 c4");
  Play(0, "c3 sA d5 c2 h4", 2);
  EXPECT_EQ("sA", FormatCard(doc->m_aTableCards[Side(0)][0]));
}

TEST_F(Doc, AceHighStraight_KeepsItsOrder) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;
  Deal("c3 c4");
  // Arrives unsorted and is laid out from the ten up, with the ace as its highest card at the end.
  Play(0, "sA cT dJ cQ hK", 2);
  EXPECT_EQ("cT", FormatCard(doc->m_aTableCards[Side(0)][0]));
  EXPECT_EQ("sA", FormatCard(doc->m_aTableCards[Side(0)][4]));
}

TEST_F(Doc, CardCounter_NeverGoesBelowZero) {
  Start();
  Deal("c3");
  // Eight nines are all there are in two packs, and they take the counter at index 7 (9 less 2)
  // from 8 to 0. The ninth one must not make it negative, and the eights at index 6 keep their 8.
  Play(0, "c9 d9 s9 h9 c9 d9 s9 h9", 2);
  Play(2, "c9", 3);
  EXPECT_EQ(0, doc->m_vecCardCounter[7]);
  EXPECT_EQ(8, doc->m_vecCardCounter[6]);
}

TEST_F(Doc, Bombs_MultiplyThePlayingTeam) {
  Start();
  Deal("c3");
  Play(kOwnSeat, "c9 d9 s9 h9", 2);  // own team: four of a kind
  Play(2, "SJ SJ BJ BJ", 3);         // the other team: four jokers
  Play(3, "c5 c6 c7 c8 c9", 0);      // own team: a straight flush
  // The own team needs its two bombs to reach 4, while the other team gets there with the four
  // jokers alone.
  EXPECT_EQ(4, doc->m_nOwnMultiple);
  EXPECT_EQ(4, doc->m_nOppMultiple);
}

TEST_F(Doc, OwnPlay_LeavesTheOwnHandAndTheView) {
  Start();
  Deal("c3 c4 c5");
  Play(kOwnSeat, "c4", 2);
  EXPECT_EQ("c5 c3", OwnHand());
  EXPECT_EQ(2, view->m_hand.m_nMidCount);
  EXPECT_TRUE(view->calls.Has("RemoveCards 1 c4"));
}

TEST_F(Doc, PlayedCardNotInTheHand_LeavesTheHand) {
  Start();
  Deal("c3 c4");
  // The hand is searched for the played card itself. Lowering the count without finding it would
  // leave one card here instead of two.
  Play(kOwnSeat, "dK", 2);
  EXPECT_EQ(2, doc->GetHandCount(3));
}

TEST_F(Doc, AutomaticPass_TwoCardsAfterATriple_SendsThePassAtOnce) {
  Start();
  // Two cards cannot answer a triple, so the pass goes out as soon as the turn arrives, without
  // waiting for the clock.
  OwnTurnAfter("c3 c4", "c9 d9 s9");
  EXPECT_EQ(kPassOfSeat1, socket.LastHex(ZQID_PASS));
}

TEST_F(Doc, AutomaticPass_ThreeCardsAfterATriple_DoesNotPass) {
  Start();
  // These three cards hold no triple either, but their number would allow one. The count decides,
  // so the player gets the clock and the choice.
  OwnTurnAfter("c3 c4 c5", "c9 d9 s9");
  EXPECT_EQ(0, socket.CountSent(ZQID_PASS));
  EXPECT_TRUE(view->calls.Has("StartClock 60"));
}

TEST_F(Doc, AutomaticPass_AfterAPassBroadcast_TheLastPlayStillDecides) {
  Start();
  Deal("c3 c4");
  Schedule(SCHEDULE_STARTTRICK, 2);
  Play(2, "c9 d9 s9", 3);
  EXPECT_EQ(0, socket.CountSent(ZQID_PASS));
  PassBroadcast(3, 0);
  // The turn reaches the own seat through two passes. What has to be beaten is still the triple of
  // seat 2, not the passes in between.
  PassBroadcast(0, kOwnSeat);
  EXPECT_EQ(kPassOfSeat1, socket.LastHex(ZQID_PASS));
}

TEST_F(Doc, PlayerGoingOut_EntersPhase8WithoutVoiceOrPass) {
  WriteSoundIni("[36]\r\nMALE=a.wav\r\nFEMALE=a.wav\r\n");
  ::CreateDirectoryA(tmp.file("sound").c_str(), nullptr);
  ::CreateDirectoryA(tmp.file("sound\\男").c_str(), nullptr);
  // Four bytes are enough to make the voice file exist; nothing in the test plays it.
  TempDir::WriteAll(tmp.file("sound\\男\\a.wav"), "RIFF");
  MakeDoc();
  Start();
  Deal("c3 c4");
  Schedule(SCHEDULE_STARTTRICK, 0);
  Play(0, "c9 d9 s9", kOwnSeat, true);
  EXPECT_EQ(SCHEDULE_LASTPLAY, doc->m_nSchedule);
  EXPECT_EQ(0, socket.CountSent(ZQID_PASS));
  EXPECT_TRUE(sounds.calls.lines.empty());
  // The same cards from a player who stays in are voiced, which shows that the silence above came
  // from going out and not from the setup.
  Play(2, "c9 d9 s9", 3);
  EXPECT_TRUE(sounds.calls.Has("File " + tmp.file("sound\\男\\a.wav")));
}

TEST_F(Doc, PlayWithNoOneToMoveNext_VoicesThePlayer) {
  WriteSoundIni("[5]\r\nMALE=m.wav\r\nFEMALE=f.wav\r\n");
  for (const char* d : {"sound", "sound\\男", "sound\\女"})
    ::CreateDirectoryA(tmp.file(d).c_str(), nullptr);
  TempDir::WriteAll(tmp.file("sound\\女\\f.wav"), "RIFF");
  // The gender table goes by seat: index 2 is the player of seat 2, whose side is 0.
  app->m_anGender[2] = 1;
  MakeDoc();
  Start();
  Deal("c3");
  Play(2, "c2", ZQ_NO_NEXT_SEAT);
  EXPECT_EQ(-1, doc->m_nCurSide);
  EXPECT_TRUE(sounds.calls.Has("File " + tmp.file("sound\\女\\f.wav")));
}

TEST_F(Doc, TurnBackToTheLastPlayer_StartsANewTrick) {
  Start();
  Deal("c3 c4 c5 c6");
  Schedule(SCHEDULE_STARTTRICK, 2);
  Play(2, "c9", 3);
  PassBroadcast(3, 0);
  PassBroadcast(0, kOwnSeat);
  // The third pass brings the turn back to seat 2, who made the last play. That ends the trick:
  // the lead is free and the cards on the table are cleared.
  PassBroadcast(kOwnSeat, 2);
  EXPECT_EQ(1, doc->m_bFirstTakeOut);
  EXPECT_EQ(0, doc->GetPlayedCount(Side(2)));
}

TEST_F(Doc, OwnSelectedCards_GoOutAsOnePlay) {
  Start();
  OwnTurnAfter("c5 d5 c7", "d4 s4");
  Select("c5 d5");
  view->OnTakeOut();
  const std::string sent = socket.LastHex(ZQID_TAKEOUT);
  // A 60-byte message, 36 bytes of head and two records of 12, gives 60 pairs of digits with 59
  // blanks between them.
  ASSERT_EQ(3u * 60 - 1, sent.size());
  EXPECT_EQ("11 00 05 00 34 00 00 00 01 00 00 00 02 00 00 00", sent.substr(0, 47));
  // Stays set until an answer comes, which keeps a second play or pass from going out meanwhile.
  EXPECT_EQ(1, doc->m_bActionPending);
}

TEST_F(Doc, RefusedPlay_LetsThePlayerChooseAgain) {
  Start();
  OwnTurnAfter("c3 d3 c7", "d2 s2");
  // Stands for a play that has been sent and not answered; the refusal has to take it back.
  doc->m_bActionPending = TRUE;
  Deliver(MsgBuilder(ZQID_TAKEOUT_ERROR).Put32(8, 3));
  EXPECT_EQ("当前牌型不符合出牌规则请重新选择！", view->lastGameMessage);
  EXPECT_EQ(0, doc->m_bActionPending);
  EXPECT_EQ(ZQBS_NORMAL, view->m_anButtonState[ZQBTN_PASS]);
  EXPECT_EQ(ZQBS_DISABLED, view->m_anButtonState[ZQBTN_TAKEOUT]);
  EXPECT_TRUE(sounds.calls.Has("Resource 172"));
}

// A sound player whose every play fails.
class CFailingSounds : public CRecordingSounds {
 public:
  void PlayResource(UINT) override { throw std::runtime_error("no sound device"); }
  void PlayFile(const char*) override { throw std::runtime_error("no sound device"); }
  void PlayMusic(const char*, int) override { throw std::runtime_error("no sound device"); }
};

TEST_F(Doc, SoundsThatFail_AreLoggedByTheirNamesAndTheGameGoesOn) {
  CFailingSounds failing;
  doc->SetSounds(&failing);
  Start();
  OwnTurnAfter("c3 d3 c7", "d2 s2");
  Deliver(MsgBuilder(ZQID_TAKEOUT_ERROR).Put32(8, 3));
  EXPECT_EQ("当前牌型不符合出牌规则请重新选择！", view->lastGameMessage);
  doc->PlayWaveFile("x.wav");
  doc->PlaySoundFile("y.mp3");
  // The document outlives the local object, so it has to let go of it before the test ends.
  doc->SetSounds(&sounds);
  const std::string log = TempDir::ReadAll(tmp.file("log.txt"));
  for (const char* psz : {"播放声音失败 #172", "播放声音失败 x.wav", "播放声音失败 y.mp3"})
    EXPECT_NE(std::string::npos, log.find(psz)) << psz;
}

TEST_F(Doc, PassWhilePending_IsNotSent) {
  Start();
  doc->m_bActionPending = TRUE;
  doc->SendPass();
  // Either flag alone has to hold the pass back, so the first is cleared before the second is
  // tried.
  doc->m_bActionPending = FALSE;
  doc->m_bOverTimeSent = TRUE;
  doc->SendPass();
  EXPECT_TRUE(socket.sent.empty());
}

TEST_F(Doc, PartnersHand_AfterTheOwnHandWentOut_IsPlayedFromTheOwnArea) {
  Start();
  Deal("c3");
  // The partner's cards are taken over only when the own player has a place and no cards left, so
  // both are set first.
  app->m_aPlayers[3].nPlace = 1;
  app->m_aPlayers[3].nHandCount = 0;
  Deliver(
      MsgBuilder(ZQID_PARTNER_CARDS).Put32(8, 3).Put32(12, 3).Put8(16, 5).Put8(17, 6).Put8(18, 7));
  EXPECT_EQ(1, doc->m_nPartnerMode);
  EXPECT_EQ(3, doc->GetHandCount(3));
  // The value 5 dealt above is the club 7. It is played from seat 3 but leaves side 3, where the
  // partner's hand now lies.
  Play(3, "c7", 0);
  EXPECT_EQ(2, doc->GetHandCount(3));
}

TEST_F(Doc, PartnersHand_WhileTheOwnHandHoldsCards_IsIgnored) {
  Start();
  Deal("c3");
  // The place alone is not enough: the own hand still holds the c3, so the message has no effect.
  app->m_aPlayers[3].nPlace = 1;
  Deliver(MsgBuilder(ZQID_PARTNER_CARDS).Put32(8, 3).Put32(12, 1).Put8(16, 5));
  EXPECT_EQ(0, doc->m_nPartnerMode);
}

// ---- tribute ---------------------------------------------------------------------------------

TEST_F(Doc, AutomaticTribute_SkipsAWildCardThatSortsFirst) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;  // the "7": hearts 7 is wild
  Deal("c3 sA h7");
  Schedule(SCHEDULE_TRIBUTE, Packed(1, kOwnSeat));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  ASSERT_EQ(1, view->m_nShangGong);
  doc->OnOverTime();
  // From byte 10 on: colour 3, rank 12 and value 0x33 = 51, the ace of spades. The hearts 7 sorts
  // before it but is wild and may not be given.
  EXPECT_EQ("05 00 05 00 10 00 00 00 01 00 03 0C 33 00 00 00 00 00 00 00 00 00 00 00",
            socket.LastHex(ZQID_SHANGGONG));
}

TEST_F(Doc, AutomaticTribute_TwoWildCardsFirst_GivesTheStrongestCardThatIsNotWild) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;  // the "7": both hearts 7 are wild
  Deal("c3 sA h7 h7");
  Schedule(SCHEDULE_TRIBUTE, Packed(1, kOwnSeat));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  // Both wild cards stand in front, so the choice has to go on past the second place to find the
  // ace.
  ASSERT_EQ("h7 h7 sA c3", OwnHand());
  ASSERT_EQ(1, view->m_nShangGong);
  doc->OnOverTime();
  // Taking the second card would offer the other wild card, which the tribute's
  // own check refuses: the time-out would give nothing.
  EXPECT_EQ("05 00 05 00 10 00 00 00 01 00 03 0C 33 00 00 00 00 00 00 00 00 00 00 00",
            socket.LastHex(ZQID_SHANGGONG));
  EXPECT_EQ("", view->lastGameMessage);
}

TEST_F(Doc, AutomaticTribute_GivesTheStrongestCard) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;
  Deal("c3 BJ h7");
  Schedule(SCHEDULE_TRIBUTE, Packed(1, kOwnSeat));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  doc->OnOverTime();
  const std::string sent = socket.LastHex(ZQID_SHANGGONG);
  // Character 30 is byte 10, the colour. The big joker is 53, or 0x35, in both colour and rank.
  EXPECT_EQ("35 35", sent.substr(30, 5));
}

TEST_F(Doc, WildCardAsTribute_IsRefusedByTheClient) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;
  Deal("c3 h7");
  Select("h7");
  // The check runs before anything is sent: the call returns 0 and the player sees the text
  // without asking the server.
  EXPECT_EQ(0, doc->SendShangGong());
  EXPECT_EQ("进贡的牌必须是手中最大的牌不包含红心参谋。", view->lastGameMessage);
  EXPECT_EQ(0, socket.CountSent(ZQID_SHANGGONG));
}

TEST_F(Doc, ReturnTributeOfAJack_IsRefusedWithItsText) {
  Start();
  Deal("cJ c3");
  Select("cJ");
  EXPECT_EQ(0, doc->SendHuanGong());
  EXPECT_EQ("还贡的牌必须等于或小于10。", view->lastGameMessage);
  EXPECT_EQ(0, socket.CountSent(ZQID_HUANGONG));
  // The choice stays open, so the player can pick another card.
  EXPECT_EQ(1, doc->m_bHuanGonging);
}

TEST_F(Doc, ReturnTributeOfATen_IsSent) {
  Start();
  Deal("cJ cT");
  // The ten is the highest card that may go back, so the limit includes it.
  Select("cT");
  EXPECT_EQ(1, doc->SendHuanGong());
  EXPECT_EQ(1, socket.CountSent(ZQID_HUANGONG));
}

TEST_F(Doc, AutomaticReturnTribute_GivesTheWeakestCard) {
  Start();
  Deal("cK c3 c9");
  Schedule(SCHEDULE_RETURN, Packed(1, kOwnSeat));
  doc->SetSchedule(SCHEDULE_RETURN);
  doc->OnOverTime();
  // Character 24 is byte 8: seat 1, then colour 0, rank 1 and value 1, the club 3, weakest of the
  // three cards dealt.
  EXPECT_EQ("01 00 00 01 01", socket.LastHex(ZQID_HUANGONG).substr(24, 14));
}

TEST_F(Doc, GivenTribute_LeavesTheOwnHandAndLandsOnTheTable) {
  Start();
  Deal("sA c3");
  Deliver(
      MsgBuilder(ZQID_SHANGGONG).Put8(8, kOwnSeat).Put8(10, 3).Put8(11, 12).Put8(12, 51).Size(24));
  EXPECT_EQ("c3", OwnHand());
  // The card given by the own seat goes from the hand to side 3 of the table.
  EXPECT_EQ(1, doc->GetPlayedCount(3));
  EXPECT_TRUE(view->calls.Has("RemoveColumnCard 51"));
}

TEST_F(Doc, TributeResult_CopiesTheRecordAndMovesTheCardTwoSecondsLater) {
  Start();
  Deal("c3");
  Schedule(SCHEDULE_RETURN, Packed(1, 3));
  Deliver(MsgBuilder(ZQID_SHANGGONG_RESULT)
              .Put32(8, 1)
              .Put8(12, 0)
              .Put8(13, kOwnSeat)
              .Put8(14, 3)
              .Put8(15, 12)
              .Put32(16, 51));
  EXPECT_TRUE(view->m_shangGongResult.bSet);
  // The message is 20 bytes long, so byte 20 is the first one behind it: the rest of the copy has
  // to be zero.
  EXPECT_EQ(0, view->m_shangGongResult.aby[20]);
  EXPECT_EQ(SCHEDULE_RETURN, doc->m_nSchedule);
  ASSERT_TRUE(view->IsTimerRunning(ZQTIMER_TRIBUTE_RESULT));
  // The card moves when the timer fires, not when the message arrives. The test fires it by hand
  // and need not wait.
  view->FireTimer(ZQTIMER_TRIBUTE_RESULT);
  EXPECT_EQ("sA c3", OwnHand());
  EXPECT_EQ(2, view->m_hand.m_nMidCount);
}

TEST_F(Doc, TributeResultCountedOtherThanOneOrTwo_MovesNoCardAndStillGoesOn) {
  // The message holds two complete entries whatever the count says, so a handler that trusted the
  // entries and not the count would move a card.
  for (int nCount : {0, 3, 5, -1}) {
    MakeDoc();
    Start();
    Deal("c3");
    Deliver(MsgBuilder(ZQID_SHANGGONG_RESULT)
                .Put32(8, uint32_t(nCount))
                .Put8(12, 0)
                .Put8(13, kOwnSeat)
                .Put32(16, 51)
                .Put8(20, 2)
                .Put8(21, kOwnSeat)
                .Put32(24, 50));
    view->FireTimer(ZQTIMER_TRIBUTE_RESULT);
    EXPECT_EQ(1, doc->GetHandCount(3)) << nCount;
    // Searching backwards from position 0 finds the word only at the start of the line, so this
    // checks that no recorded call is a card transfer.
    for (const std::string& line : view->calls.lines)
      EXPECT_NE(0u, line.rfind("CardTransfer", 0)) << nCount << ": " << line;
    EXPECT_EQ(SCHEDULE_RETURN, doc->m_nSchedule) << nCount;
  }
}

// The return-tribute result: the own seat gives alice (seat 0) the clubs 3.
MsgBuilder OwnReturnToAlice(int nOwnSeat) {
  return MsgBuilder(ZQID_HUANGONG_RESULT)
      .Put32(8, 1)
      .Put8(12, uint32_t(nOwnSeat))
      .Put8(13, 0)
      .Put8(14, 0)
      .Put8(15, 1)
      .Put32(16, 1);
}

TEST_F(Doc, ReturnTributeResult_LeavesThePlayedCountsToTheCardsOwnMove) {
  Start();
  Deal("c3 c4");
  // The returned card still lies at the own seat, the tribute at the left seat.
  doc->SetPlayedCount(3, 1);
  doc->SetPlayedCount(Side(0), 1);
  // The sides get the counts 1, 1 and 2, so clearing the wrong place or more than one would show
  // below.
  doc->SetPlayedCount(Side(2), 2);
  Deliver(OwnReturnToAlice(kOwnSeat));
  view->FireTimer(ZQTIMER_RETURN_RESULT);
  // The move empties the giver's place only; the timer itself clears nothing.
  EXPECT_EQ(0, doc->GetPlayedCount(3));
  EXPECT_EQ(1, doc->GetPlayedCount(Side(0)));
  EXPECT_EQ(2, doc->GetPlayedCount(Side(2)));
}

TEST_F(Doc, ReturnTributeResult_EntersPlayTwoSecondsLater) {
  Start();
  Deal("c3 c4");
  Deliver(OwnReturnToAlice(kOwnSeat));
  EXPECT_EQ(-2, doc->m_nResultPanelState);
  // Set as soon as the result arrives; the change to the play phase waits for the timer.
  EXPECT_EQ(1, doc->m_bFinishHuanGong);
  view->FireTimer(ZQTIMER_RETURN_RESULT);
  EXPECT_EQ(SCHEDULE_PLAY, doc->m_nSchedule);
}

TEST_F(Doc, TributeResultsStillWaiting_AreDroppedByTheNextDeal) {
  Start();
  Deal("c3 c4");
  // A tribute and a return whose timers have not fired when the next deal comes.
  Deliver(
      MsgBuilder(ZQID_SHANGGONG_RESULT).Put32(8, 1).Put8(12, 0).Put8(13, kOwnSeat).Put32(16, 51));
  Deliver(MsgBuilder(ZQID_HUANGONG_RESULT).Put32(8, 1).Put8(12, kOwnSeat).Put8(13, 0).Put32(16, 1));
  // The new deal has to cancel both waiting timers, or the old results would change a hand they do
  // not belong to.
  Deal("d5 d6 d7");
  EXPECT_FALSE(view->IsTimerRunning(ZQTIMER_TRIBUTE_RESULT));
  EXPECT_FALSE(view->IsTimerRunning(ZQTIMER_RETURN_RESULT));
  // Were a tick still to come, it moves nothing of the new hand.
  view->FireTimer(ZQTIMER_TRIBUTE_RESULT);
  // Even a late tick finds no result to act on, and the new hand keeps its three cards.
  view->FireTimer(ZQTIMER_RETURN_RESULT);
  EXPECT_EQ(3, doc->GetHandCount(3));
}

TEST_F(Doc, RefusedTributeReply_ReopensTheChoice) {
  Start();
  Deliver(MsgBuilder(ZQID_SHANGGONG_FAIL, 0));
  EXPECT_EQ(1, doc->m_bShangGonging);
  // The view is put back into the tribute phase, so the card can be chosen again.
  EXPECT_TRUE(view->calls.Has("SetSchedule 3"));
  EXPECT_EQ("进贡的牌必须是手中最大的牌不包含红心参谋。", view->lastGameMessage);
}

TEST_F(Doc, ResistedTribute_ShowsItsTextAndMarksBothSeats) {
  Start();
  Deliver(MsgBuilder(ZQID_KANGGONG).Put16(8, 0).Put16(10, 2));
  EXPECT_EQ("抗贡成功!", view->lastGameMessage);
  EXPECT_EQ(Side(0), doc->m_nKangGongSide1);
  EXPECT_EQ(Side(2), doc->m_nKangGongSide2);
}

TEST_F(Doc, LeadPassedToThePartner_StartsANewTrickThere) {
  Start();
  Deal("c3");
  Schedule(SCHEDULE_STARTTRICK, 2);
  Play(2, "c9", 3);
  Deliver(MsgBuilder(ZQID_JIEFENG).Put16(8, kOwnSeat).Put16(10, 3));
  EXPECT_EQ(1, doc->m_nCurSide);
  // Seat 3 is side 1. Making it the side of the last play too means it has nothing to beat, and
  // the cards of seat 2 are cleared.
  EXPECT_EQ(1, doc->m_nLastSide);
  EXPECT_EQ(1, doc->m_bFirstTakeOut);
  EXPECT_EQ(0, doc->GetPlayedCount(Side(2)));
  EXPECT_TRUE(frame.calls.Has("TableEffect 接风 966 2101 183 117"));
}

// The lead passed to each side in both play directions, placed by the real
// layout: the effect lands on the table, and a slot gets the same place
// whichever side the direction shows there.
TEST_F(Doc, LeadPassedEffect_LandsOnTheTableAtTheReceiversSlotInBothDirections) {
  Start();
  // Switches the view from fixed answers to the real layout, so the positions below are computed.
  view->bLayoutQueries = true;
  const ZQSize client = view->GetClientSize();
  std::string bySlot[kSideCount];
  for (BOOL bDirection : {TRUE, FALSE}) {
    doc->m_bOrder = bDirection;
    for (int side = 0; side < kSideCount; ++side) {
      // Turns a side back into its seat for the own seat 1: side 0 is (0 + 1 + 1) % 4 = seat 2.
      // The giver sits opposite, two seats on.
      const int nToSeat = (side + kOwnSeat + 1) % 4, nFromSeat = (nToSeat + 2) % 4;
      ASSERT_EQ(side, Side(nToSeat));
      frame.calls.Clear();
      Deliver(MsgBuilder(ZQID_JIEFENG).Put16(8, uint32_t(nFromSeat)).Put16(10, uint32_t(nToSeat)));
      const std::string prefix = "TableEffect 接风 ";
      std::vector<std::string> effects;
      for (const std::string& l : frame.calls.lines)
        if (l.rfind(prefix, 0) == 0) effects.push_back(l);
      ASSERT_EQ(1u, effects.size()) << side;
      const std::string& line = effects[0];
      int x = 0, y = 0, cx = 0, cy = 0;
      ASSERT_EQ(4, std::sscanf(line.c_str() + prefix.size(), "%d %d %d %d", &x, &y, &cx, &cy))
          << line;
      const std::string where = "side " + std::to_string(side) + ", direction " +
                                std::to_string(bDirection) + ": " + line;
      EXPECT_GE(x, 0) << where;
      EXPECT_LE(x + cx, client.cx) << where;
      EXPECT_GE(y, 0) << where;
      EXPECT_LE(y + cy, client.cy) << where;
      const int nSlot = SideToSlot(side, bDirection);
      // The first direction to reach a slot stores its line; the other has to produce the same
      // one, though another side may be shown there.
      if (bySlot[nSlot].empty())
        bySlot[nSlot] = line;
      else
        EXPECT_EQ(bySlot[nSlot], line) << where;
    }
  }
  // Puts the direction back to the value it was first tried with.
  doc->m_bOrder = TRUE;
}

// ---- results and the next game ------------------------------------------------------------

struct LevelCase {
  // Places of sides 3, 1, 0 and 2, then the expected results; -1 stands for none.
  int own, partner, opp0, opp2, levelUp, doubleWin;
};

TEST_F(Doc, LevelUp_FollowsTheOwnTeamsPlaces) {
  // The own team rises only when it has the first place, by what its second player reaches: 3
  // levels for places 1 and 2, 2 for 1 and 3, 1 for 1 and 4. The double win is 3 whichever team
  // takes the first two places, as the first and last rows show.
  const LevelCase cases[] = {
      {1, 2, 3, 4, 3, 3},  {2, 1, 3, 4, 3, 3},  {1, 3, 2, 4, 2, -1},  {3, 1, 2, 4, 2, -1},
      {1, 4, 2, 3, 1, -1}, {4, 1, 2, 3, 1, -1}, {4, 2, 1, 3, -1, -1}, {3, 4, 1, 2, -1, 3},
  };
  Start();
  doc->m_nSchedule = SCHEDULE_RESULT;
  for (const LevelCase& c : cases) {
    app->m_aPlayers[3].nPlace = c.own;
    app->m_aPlayers[1].nPlace = c.partner;
    app->m_aPlayers[0].nPlace = c.opp0;
    app->m_aPlayers[2].nPlace = c.opp2;
    EXPECT_EQ(c.levelUp, doc->GetLevelUp()) << c.own << " " << c.partner;
    EXPECT_EQ(c.doubleWin, doc->m_nDoubleWin) << c.own << " " << c.partner;
  }
}

TEST_F(Doc, LevelUpOutsideTheResult_IsNone) {
  Start();
  app->m_aPlayers[3].nPlace = 1;
  app->m_aPlayers[1].nPlace = 2;
  doc->m_nSchedule = SCHEDULE_PLAY;
  EXPECT_EQ(-1, doc->GetLevelUp());
}

TEST_F(Doc, ContinueForTheOwnSeat_LeavesOnlyTheReadyBit) {
  Start();
  // Several bits are set beforehand; continuing has to drop them and leave the ready bit alone.
  app->m_aPlayers[3].dwStatus = 0x64;
  Deliver(MsgBuilder(ZQID_CONTINUE).Put32(12, kOwnSeat).Put32(16, 1).Put32(40, 0));
  EXPECT_EQ(ZQPS_READY, app->m_aPlayers[3].dwStatus);
  EXPECT_EQ(1, doc->m_abReady[3]);
}

TEST_F(Doc, FourthContinue_StopsTheCountdownAndStartsTheNextGameTimer) {
  Start();
  // The levels go by seat as 2, 3, 2, 3 and the banker is seat 3. Seats 1 and 3 are the own team,
  // so its level is 3, the other's 2, and the game is played at 3.
  for (int seat = 0; seat < 4; ++seat)
    Deliver(MsgBuilder(ZQID_CONTINUE)
                .Put32(12, uint32_t(seat))
                .Put32(20, 2)
                .Put32(24, 3)
                .Put32(28, 2)
                .Put32(32, 3)
                .Put32(40, 3));
  EXPECT_TRUE(view->IsTimerRunning(ZQTIMER_LEVEL_SHOWN));
  EXPECT_EQ(1, view->m_bAllReady);
  EXPECT_EQ(Side(3), doc->m_nBanker);
  EXPECT_EQ(3, doc->m_nOwnLevel);
  EXPECT_EQ(2, doc->m_nOppLevel);
  EXPECT_EQ(3, doc->m_nLevel);
  // The play phase starts from the timer, after the fourth player has continued.
  view->FireTimer(ZQTIMER_LEVEL_SHOWN);
  EXPECT_EQ(SCHEDULE_PLAY, doc->m_nSchedule);
}

TEST_F(Doc, ContinueInTheReadyPhase_SendsButKeepsThePhase) {
  Start();
  doc->SetSchedule(SCHEDULE_READY);
  doc->SendContinue();
  EXPECT_EQ(SCHEDULE_READY, doc->m_nSchedule);
  EXPECT_EQ(1, socket.CountSent(ZQID_CONTINUE));
}

TEST_F(Doc, Continue_SendsTheWatchSwitchOfSoundIni) {
  WriteSoundIni("[SET]\r\nEnableWatch=0\r\n");
  Start();
  doc->SendContinue();
  // The switch is the 32-bit value at byte 16, here 0. The length 0x24 = 36 leaves out the 12-byte
  // header, which makes 48 bytes in all.
  EXPECT_EQ(
      "00 00 05 80 24 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00",
      socket.LastHex(ZQID_CONTINUE));
}

TEST_F(Doc, ContinueWithoutASavedSwitch_SendsTheSwitchTheTableShows) {
  Start();
  doc->SendContinue();
  // Character 48 is byte 16, the watch switch.
  EXPECT_EQ("01 00 00 00", socket.LastHex(ZQID_CONTINUE).substr(48, 11));
}

TEST_F(Doc, RoomMessage_ClearsTheTotalScoresAndTakesTheTimes) {
  Start();
  doc->m_anTotalScore[2] = 50;
  // Sample 1 is the room settings message; its times 45, 25 and 40 are checked below.
  Deliver(GameMessageSamples()[1].bytes);
  EXPECT_EQ(0, doc->m_anTotalScore[2]);
  EXPECT_EQ(45, app->m_nOverTime);
  EXPECT_EQ(25, app->m_nCommonTime);
  EXPECT_EQ(40, app->m_nFirstPlayTime);
  EXPECT_EQ(2, app->m_nRoomSet);
}

TEST_F(Doc, GameResult_FeedsTheScoreSheetAndTheTotals) {
  Start();
  Deliver(GameMessageSamples()[10].bytes);
  EXPECT_EQ(30, doc->m_anTotalScore[Side(0)]);
  EXPECT_EQ(3, app->m_aPlayers[3].nPlace);
  // The seats' places 1, 3, 2, 4 appear here in side order: sides 0 to 3 are seats 2, 3, 0 and 1,
  // which gives 2, 4, 1, 3. The scores are turned round in the same way.
  EXPECT_TRUE(frame.calls.Has("AddRoundResult 0 30 -30 30 -30 2 4 1 3 0 0 0 0"));
  EXPECT_EQ(1, app->m_nGameCounter);
  EXPECT_EQ(1, view->m_bResultEffect);
  EXPECT_TRUE(chat.calls.Has("RefreshScore"));
}

TEST_F(Doc, GameResultsAtTheIntBounds_KeepTheTotalsAtTheBounds) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // Alice (seat 0) scores towards the lower bound, carol (seat 2) towards the upper.
  auto result = [](int nAlice, int nCarol) {
    MsgBuilder b(ZQID_GAME_RESULT);
    b.Put8(8, 1).Put8(9, 3).Put8(10, 2).Put8(11, 4);
    // Scores go by seat in steps of 4 from offset 24, so carol in seat 2 is at 32.
    b.Put32(24, uint32_t(nAlice)).Put32(32, uint32_t(nCarol));
    return b.Size(68);
  };
  Start();
  // The first game takes the totals to the bounds and the next two would pass them, so they stay
  // there. The last one moves away by 30, which shows that a total at a bound can still change.
  const struct {
    int nAlice, nCarol, nAliceTotal, nCarolTotal;
  } games[] = {
      {kMin, kMax, kMin, kMax},
      {kMin, kMax, kMin, kMax},
      {-1, 1, kMin, kMax},
      {30, -30, kMin + 30, kMax - 30},
  };
  for (const auto& g : games) {
    Deliver(result(g.nAlice, g.nCarol));
    EXPECT_EQ(g.nAliceTotal, doc->m_anTotalScore[Side(0)]) << g.nAlice;
    EXPECT_EQ(g.nCarolTotal, doc->m_anTotalScore[Side(2)]) << g.nCarol;
  }
}

TEST_F(Doc, GameResultWhileHidden_DoesNotReachTheScoreSheet) {
  Start();
  frame.bVisible = FALSE;
  Deliver(GameMessageSamples()[10].bytes);
  EXPECT_EQ(0, app->m_nGameCounter);
}

TEST_F(Doc, LastHands_GoOnTheTableAndThePanelFollows) {
  Start();
  Deliver(GameMessageSamples()[31].bytes);
  // Sample 31 names seat 0 as last and seat 2 as third, with two cards and one card left, so
  // places 4 and 3 are entered and those cards are laid out.
  EXPECT_EQ(4, app->m_aPlayers[Side(0)].nPlace);
  EXPECT_EQ(3, app->m_aPlayers[Side(2)].nPlace);
  EXPECT_EQ(2, doc->GetPlayedCount(Side(0)));
  EXPECT_EQ(1, doc->GetPlayedCount(Side(2)));
  EXPECT_EQ(SCHEDULE_RESULT, doc->m_nSchedule);
  view->FireTimer(ZQTIMER_SHOW_RESULT);
  EXPECT_EQ(1, view->m_bShowResult);
}

TEST_F(Doc, Alive_IsAnsweredAtOnce) {
  Start();
  Deliver(MsgBuilder(ZQID_ALIVE));
  // The reply has a 12-byte header and no body: the length is 0 and the result 1.
  EXPECT_EQ("41 00 05 80 00 00 00 00 01 00 00 00", socket.LastHex(ZQID_ALIVE_REPLY));
}

// ---- trust and player states ------------------------------------------------------------------

MsgBuilder TrustAnswer(uint32_t dwResult, int nType, const char* pszName, int nCounts = 0) {
  // The type is at 12, the two counts share the 16 bits at 14, and the name fills 20 bytes from
  // 16.
  MsgBuilder b(0x8000021Bu, dwResult);
  b.Put16(12, uint32_t(nType)).Put16(14, uint32_t(nCounts)).PutText(16, pszName).Size(36);
  return b;
}

TEST_F(Doc, TrustGrantedForAnotherPlayer_MarksOnlyThatSeat) {
  Start();
  // These answers come through a callback and not through the handler table, so the test hands the
  // message over itself.
  ZQMsgPtr p = ExactCopy(TrustAnswer(1, 1, "carol").Bytes());
  doc->OnTrustPlay(p.get());
  EXPECT_EQ(ZQPS_TRUST, app->m_aPlayers[Side(2)].dwStatus);
  EXPECT_TRUE(view->calls.Has("InvalidateRobotMark 0"));
  EXPECT_FALSE(view->calls.Has("RedrawHand 3"));
  EXPECT_EQ(0, doc->m_bTrustPlay);
}

TEST_F(Doc, OwnTrustEndingDuringTheOwnLead_RestartsTheCountdownWithDisabledButtons) {
  Start();
  Deal("c3 c4");
  Schedule(SCHEDULE_STARTTRICK, kOwnSeat);
  Play(kOwnSeat, "c3", 2);
  // Own play passed the turn to seat 2; setting the side by hand brings it back without a new turn
  // message.
  doc->m_nCurSide = 3;
  doc->m_bTrustPlay = TRUE;
  view->calls.Clear();
  ZQMsgPtr p = ExactCopy(TrustAnswer(1, 0, "bob").Bytes());
  doc->OnTrustPlay(p.get());
  EXPECT_EQ(0, doc->m_bTrustPlay);
  EXPECT_TRUE(view->calls.Has("StartClock 60"));
  // The clock runs again, but the buttons stay disabled until something else enables them.
  EXPECT_EQ(ZQBS_DISABLED, view->m_anButtonState[ZQBTN_TAKEOUT]);
  EXPECT_EQ(ZQBS_DISABLED, view->m_anButtonState[ZQBTN_PASS]);
  EXPECT_EQ(ZQBS_DISABLED, view->m_anButtonState[ZQBTN_SEARCH]);
}

TEST_F(Doc, RefusedTrustCancel_ShowsTheLimitText) {
  Start();
  // Result 0 refuses the request, and both counts are 3, so the text names 3 whichever byte it
  // uses.
  ZQMsgPtr p = ExactCopy(TrustAnswer(0, 0, "bob", 0x0303).Bytes());
  doc->OnTrustPlay(p.get());
  EXPECT_EQ("您在本局游戏中的托管次数已经超过了3次，不能再解除托管!", view->lastGameMessage);
}

TEST_F(Doc, TrustExitForTheOwnName_OnlySetsTheFlag) {
  Start();
  // The name is in capitals while the player is "bob", so the comparison has to ignore case.
  ZQMsgPtr p = ExactCopy(MsgBuilder(0x8000021Au, 1).PutText(12, "BOB").Size(32).Bytes());
  doc->OnTrustExit(p.get());
  EXPECT_EQ(1, doc->m_bTrustExit);
  EXPECT_TRUE(sounds.calls.lines.empty());
  EXPECT_EQ(0u, app->m_aPlayers[3].dwStatus);
}

TEST_F(Doc, TrustRequestWithoutPermission_IsNotSent) {
  Start();
  // The leave flags have not been set, and without them a request for trust is dropped.
  doc->SendTrust(1);
  EXPECT_TRUE(socket.sent.empty());
}

TEST_F(Doc, PlayerStatesWithLeftOnTrustForTheOwnPlayer_SetTrustPlay) {
  Start();
  Deliver(MsgBuilder(ZQID_PLAYER_STATES, 1).Put32(16, 1).PutText(20, "bob").Put32(40, 0x40));
  EXPECT_EQ(1, doc->m_bTrustPlay);
  // A later status without the bit does not end trust: this message can switch the flag on but not
  // off.
  Deliver(MsgBuilder(ZQID_PLAYER_STATES, 1).Put32(16, 1).PutText(20, "bob").Put32(40, 0));
  EXPECT_EQ(1, doc->m_bTrustPlay);
}

TEST_F(Doc, OfflineAndBack_SwitchTheOfflineBit) {
  Start();
  ZQMsgPtr off = ExactCopy(MsgBuilder(553).PutText(8, "dave").Size(28).Bytes());
  doc->OnPlayerOffline(off.get());
  EXPECT_EQ(ZQPS_OFFLINE, app->m_aPlayers[1].dwStatus);
  ZQMsgPtr back = ExactCopy(MsgBuilder(554).PutText(8, "dave").Size(28).Bytes());
  doc->OnPlayerBack(back.get());
  EXPECT_EQ(0u, app->m_aPlayers[1].dwStatus);
}

// ---- props, watching, arrangement
// ----------------------------------------------------------------

TEST_F(Doc, PropListWithTwoTimedCounters_KeepsBothAndTheSmallestIsUsed) {
  Start();
  // Two entries of 16 bytes start at 40 and 56 with the ids 9 and 4, so the smallest is the second
  // one.
  Deliver(MsgBuilder(ZQID_PROP_LIST, 1)
              .PutText(12, "bob")
              .Put32(32, 2)
              .Put32(36, 0)
              .Put32(40, 9)
              .Put32(44, 1)
              .Put32(48, 1)
              .Put32(52, 2)
              .Put32(56, 4)
              .Put32(60, 1)
              .Put32(64, 1)
              .Put32(68, 2));
  EXPECT_EQ(2, doc->m_vecTimedCounterIds.GetSize());
  EXPECT_EQ(4, doc->GetSmallestPropId());
  EXPECT_EQ(1, doc->m_bCounterOwned);
}

TEST_F(Doc, SmallestPropIdOfNoProps_IsNone) {
  Start();
  EXPECT_EQ(-1, doc->GetSmallestPropId());
}

TEST_F(Doc, PropListOfAnotherPlayer_LeavesTheOwnCounters) {
  Start();
  doc->m_nJipaiNumbers = 3;
  Deliver(MsgBuilder(ZQID_PROP_LIST, 1).PutText(12, "carol").Size(40));
  EXPECT_EQ(3, doc->m_nJipaiNumbers);
}

TEST_F(Doc, UsingACountedCounter_LowersTheCountAndShowsTheCounter) {
  Start();
  doc->m_nJipaiNumbers = 2;
  Deliver(MsgBuilder(ZQID_USE_PROP_REPLY, 1)
              .PutText(12, "bob")
              .Put32(32, 7)
              .Put32(36, 1)
              .Put32(44, 1)
              .Put32(52, 1)
              .Size(56));
  EXPECT_EQ(1, doc->m_nJipaiNumbers);
  EXPECT_EQ(1, doc->m_bUsingJipai);
}

TEST_F(Doc, RefusedPropUse_OnlyTellsTheBackpack) {
  Start();
  frame.bBackpack = TRUE;
  doc->m_nJipaiNumbers = 2;
  // A result other than 1 is a refusal. It is passed on to the backpack as text, and the count of
  // 2 is not lowered.
  Deliver(MsgBuilder(ZQID_USE_PROP_REPLY, 5).PutText(12, "bob").Put32(36, 1).Put32(44, 1).Size(56));
  EXPECT_TRUE(frame.calls.Has("BackpackScript OnClientCommand('{\"result\":\"5\"}')"));
  EXPECT_EQ(2, doc->m_nJipaiNumbers);
}

TEST_F(Doc, EnableWatchUnchanged_WritesAndSendsNothing) {
  Start();
  // The switch is on already after Start, so this call has nothing to change and must touch
  // neither the file nor the socket.
  doc->SetEnableWatch(TRUE);
  EXPECT_TRUE(socket.sent.empty());
  EXPECT_FALSE(TempDir::ReadAll(tmp.file("sound.ini")).find("EnableWatch") != std::string::npos);
}

TEST_F(Doc, EnableWatchChanged_IsSavedAndSent) {
  Start();
  doc->SetEnableWatch(FALSE);
  // Seat 1 at byte 8 and the new switch, 0, at byte 12.
  EXPECT_EQ("31 00 05 00 08 00 00 00 01 00 00 00 00 00 00 00", socket.LastHex(ZQID_WATCHABLE));
  EXPECT_EQ(0u, ::GetPrivateProfileIntA("SET", "EnableWatch", 7, tmp.file("sound.ini").c_str()));
}

TEST_F(Doc, GiftBeansForAnotherPlayer_LeaveTheOwnBeans) {
  Start();
  // The name decides: beans given to carol must not be added to the own ones.
  Deliver(MsgBuilder(ZQID_GIFT_BEANS, 1).PutText(12, "carol").Put32(32, 50));
  EXPECT_EQ(0, doc->m_nGiftBeans);
  Deliver(MsgBuilder(ZQID_GIFT_BEANS, 1).PutText(12, "bob").Put32(32, 50));
  EXPECT_EQ(50, doc->m_nGiftBeans);
}

TEST_F(Doc, Decoration_FillsTheSeatAndRefreshesItsOrnament) {
  Start();
  Deliver(GameMessageSamples()[39].bytes);
  // Sample 39 names bob, whose seat 1 is side 3; this is also the number of the refreshed
  // ornament.
  const SeatDecoration& d = frame.m_aDecoration[Side(1)];
  EXPECT_EQ(3, d.nItemId);
  EXPECT_EQ(CString("花瓶"), d.strText1);
  EXPECT_EQ(CString("摆件说明"), d.strText2);
  EXPECT_TRUE(frame.calls.Has("SeatOrnament 3"));
}

TEST_F(Doc, ArrangedHand_IsReportedWithItsGroups) {
  Start();
  Deal("c9 d9 s9 h9 cK dK c3");
  Select("c9 d9 s9 h9");
  view->OnArrange();
  const std::string sent = socket.LastHex(ZQID_DIY_CARDS);
  ASSERT_FALSE(sent.empty());
  // Byte 28 starts three 16-bit counts: one group, three loose cards and none in the last.
  EXPECT_EQ("01 00 03 00 00 00", sent.substr(28 * 3, 17));
  // 36 bytes of head, one group size and the seven cards make 44 bytes.
  EXPECT_EQ(size_t(36 + 1 + 7) * 3 - 1, sent.size());
}

TEST_F(Doc, WatchedPlayersArrangement_ReachesTheView) {
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  Start();
  Deliver(MsgBuilder(ZQID_DIY_CARDS)
              .PutText(8, "bob")
              .Put16(28, 1)
              .Put16(30, 2)
              .Put16(32, 0)
              .Put8(36, 1)
              .Put8(37, 4)
              .Put8(38, 17)
              .Put8(39, 20));
  // The group of one card becomes a column on the left, and the two loose cards stay in the
  // middle.
  EXPECT_EQ(1, view->m_hand.LeftCount());
  EXPECT_EQ(2, view->m_hand.m_nMidCount);
}

TEST_F(Doc, WatchedHand_ReplacesTheOwnHandButNotItsCount) {
  app->m_bTrueWatch = app->m_bWatch = TRUE;
  Start();
  const auto cards = CardBytes({1, 2});
  Deliver(MsgBuilder(ZQID_WATCH_CARDS)
              .Put8(8, kOwnSeat)
              .Put8(9, 2)
              .Size(12)
              .PutBytes(12, cards.data(), cards.size()));
  // The watched cards are shown by the view, while the document's count of that hand stays as it
  // was.
  EXPECT_EQ(0, doc->GetHandCount(3));
  EXPECT_EQ(2, view->m_hand.m_nMidCount);
}

TEST_F(Doc, GameShow_ShowsAHiddenStartAndSwitchesSoundsOn) {
  app->m_bWatch = TRUE;
  app->m_bGameShown = FALSE;
  Start();
  Deliver(MsgBuilder(ZQID_GAME_SHOW, 1));
  EXPECT_TRUE(frame.calls.Has("ShowForPlay 1"));
  EXPECT_EQ(FALSE, app->m_bWatch);
  EXPECT_EQ(TRUE, app->m_bGameShown);
  EXPECT_TRUE(sounds.calls.Has("Enabled 1"));
}

TEST_F(Doc, RoomTextAndRoomData_AreKept) {
  Start();
  Deliver(GameMessageSamples()[8].bytes);
  EXPECT_EQ(CString("欢迎来到牌桌"), doc->m_strRoomText);
  Deliver(GameMessageSamples()[20].bytes);
  EXPECT_EQ(std::string("dave"), reinterpret_cast<const char*>(doc->m_abRoomData));
}

// ---- every message, cut at every length ------------------------------------------------------

// The message at the very end of a readable page, the next page unreadable: a
// read past the message's end faults.
class GuardedMessage {
 public:
  // Reserves two pages in one piece and closes the second. Both are needed together, because the
  // message has to end exactly where the closed page begins.
  GuardedMessage() {
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    m_nPage = si.dwPageSize;
    m_pBase = static_cast<BYTE*>(
        ::VirtualAlloc(nullptr, m_nPage * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    ::VirtualProtect(m_pBase + m_nPage, m_nPage, PAGE_NOACCESS, &old);
  }
  // Releasing takes a size of 0 and the address that was returned at first.
  ~GuardedMessage() { ::VirtualFree(m_pBase, 0, MEM_RELEASE); }
  // The message must not be longer than a page. A new one overwrites the memory, so the returned
  // pointer is good until the next call.
  const ZQMsgHeader* Place(const std::vector<uint8_t>& bytes) {
    BYTE* p = m_pBase + m_nPage - bytes.size();
    std::memcpy(p, bytes.data(), bytes.size());
    return reinterpret_cast<const ZQMsgHeader*>(p);
  }

 private:
  size_t m_nPage = 4096;
  BYTE* m_pBase = nullptr;
};

TEST_F(Doc, EveryMessageCutAtEveryLength_IsHandledWithoutReadingPastIt) {
  Start();
  // Permits trust, so the paths that depend on the flag are run as well.
  socket.m_dwLeaveFlags = 1;
  GuardedMessage guard;
  for (const SampleMsg& s : GameMessageSamples()) {
    uint32_t id;
    std::memcpy(&id, s.bytes.data(), 4);
    // Starts at the header size for this id, 8 or 12 bytes, and ends with the whole message; a cut
    // inside the header is not tried.
    for (size_t n = ZQHeaderSize(id); n <= s.bytes.size(); ++n) {
      const ZQMsgHeader* p = guard.Place(Truncated(s.bytes, n));
      // The socket reports the id as handled even if the cut is too short for the handler to use.
      EXPECT_TRUE(socket.OnMessage(p)) << s.pszName << " cut to " << n;
      // Runs posted work before the next cut is placed over this one.
      view->DeliverPosted();
    }
  }
  // The framework's notices that reach the document through callbacks.
  const std::vector<uint8_t> notices[] = {
      TrustAnswer(1, 1, "carol").Bytes(),
      MsgBuilder(0x8000021Au, 1).PutText(12, "carol").Size(32).Bytes(),
      MsgBuilder(553).PutText(8, "carol").Size(28).Bytes(),
  };
  for (const auto& whole : notices) {
    for (size_t n = 8; n <= whole.size(); ++n) {
      uint32_t id;
      std::memcpy(&id, whole.data(), 4);
      // An id with a result has a 12-byte header, so its cuts of 8 to 11 bytes are left out.
      if (n < ZQHeaderSize(id)) continue;
      const ZQMsgHeader* p = guard.Place(Truncated(whole, n));
      // The four callbacks get the same notice, also those of other ids, so their reads have to
      // stay within lengths meant for another layout.
      doc->OnTrustPlay(p);
      doc->OnTrustExit(p);
      doc->OnPlayerOffline(p);
      doc->OnPlayerBack(p);
    }
  }
}

TEST_F(Doc, CutDeal_ChangesNothing) {
  Start();
  const std::vector<uint8_t> whole = GameMessageSamples()[2].bytes;
  // One missing byte spoils the whole deal: no card is taken and the view is not called.
  Deliver(Truncated(whole, whole.size() - 1));
  EXPECT_EQ(0, doc->GetHandCount(3));
  EXPECT_TRUE(view->calls.lines.empty());
}

// ---- seats from the server ------------------------------------------------------------

TEST_F(Doc, SeatOutsideTheTable_IsRefusedByEachHandlerThatTakesOne) {
  Start();
  Deal("c3 d4 s5");
  // Seat 9 would come round to the own side 3, seat 11 to the partner's side 1.
  constexpr uint32_t kBad = 9, kBadPartner = 11;
  CardRecord c3 = Cards("c3")[0];
  const struct {
    const char* pszName;
    MsgBuilder msg;
    // The own hand gone out at the first place, as the partner's hand comes.
    bool bOwnHandOut = false;
  } cases[] = {
      {"continue", MsgBuilder(ZQID_CONTINUE).Put32(12, kBad).Put32(16, 1).Put32(40, 0)},
      {"takeout", MsgBuilder(ZQID_TAKEOUT)
                      .Put32(8, kBad)
                      .Put32(12, 1)
                      .Put8(24, 2)
                      .Put32(28, 0)
                      .Size(36)
                      .PutBytes(36, &c3, sizeof c3)},
      {"pass", MsgBuilder(ZQID_PASS).Put16(8, kBad).Put8(10, 2).Size(12)},
      {"watchable", MsgBuilder(ZQID_WATCHABLE).Put16(8, kBad).Put32(12, 0)},
      {"place result", MsgBuilder(ZQID_PLACE_RESULT).Put8(8, kBad).Put8(9, 1).Size(12)},
      {"shanggong",
       MsgBuilder(ZQID_SHANGGONG).Put8(8, kBad).Put8(10, 3).Put8(11, 12).Put8(12, 51).Size(24)},
      {"huangong",
       MsgBuilder(ZQID_HUANGONG).Put8(8, kBad).Put8(10, 0).Put8(11, 1).Put8(12, 1).Size(24)},
      {"jiefeng", MsgBuilder(ZQID_JIEFENG).Put16(8, kBad).Put16(10, 3)},
      {"kanggong", MsgBuilder(ZQID_KANGGONG).Put16(8, 0).Put16(10, kBad)},
      // The last seat off the table, the third seat 0, one card of the last.
      {"gameover cards", MsgBuilder(ZQID_GAMEOVER_CARDS)
                             .Put8(8, kBad)
                             .Put8(9, 0)
                             .Put8(10, 1)
                             .Put8(11, 0)
                             .Put8(12, 7)},
      {"watch cards",
       MsgBuilder(ZQID_WATCH_CARDS).Put8(8, kBad).Put8(9, 1).PutBytes(12, &c3, sizeof c3)},
      {"partner cards",
       MsgBuilder(ZQID_PARTNER_CARDS).Put32(8, kBadPartner).Put32(12, 1).Put8(16, 5), true},
  };
  for (const auto& c : cases) {
    // Without this the partner's hand would be refused because the own cards are still there, and
    // the seat would not be tested.
    if (c.bOwnHandOut) {
      app->m_aPlayers[3].nPlace = 1;
      app->m_aPlayers[3].nHandCount = 0;
    }
    PlayerInfo before[4];
    // The copy is taken after that setup, so any difference found later comes from the message.
    std::memcpy(before, app->m_aPlayers, sizeof before);
    int anPlayed[4], anHand[4];
    for (int side = 0; side < 4; ++side) {
      anPlayed[side] = doc->GetPlayedCount(side);
      anHand[side] = doc->GetHandCount(side);
    }
    const int nKangGong = doc->m_nKangGongSide2;
    // Drops the calls made by the deal and the earlier cases, so the list must be empty after the
    // message.
    ClearCalls();
    Deliver(c.msg);
    EXPECT_EQ(0, std::memcmp(before, app->m_aPlayers, sizeof before)) << c.pszName;
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(anPlayed[side], doc->GetPlayedCount(side)) << c.pszName << " side " << side;
      EXPECT_EQ(anHand[side], doc->GetHandCount(side)) << c.pszName << " side " << side;
    }
    EXPECT_EQ(nKangGong, doc->m_nKangGongSide2) << c.pszName;
    EXPECT_TRUE(view->calls.lines.empty())
        << c.pszName << ": " << (view->calls.lines.empty() ? "" : view->calls.lines[0]);
  }
}

// A message whose own seat is sound but that names another seat off the table:
// that seat is nobody, however it would come round.
TEST_F(Doc, SecondSeatOffTheTable_NamesNobody) {
  constexpr uint32_t kBad = 9;  // would come round to the own side 3
  struct Case {
    const char* pszName;
    std::function<void()> deliver;
    std::function<int()> named;  // the side the seat decided, -1 for nobody
  };
  // The acting seat is sound in these messages, so they are carried out. Only the other seat is
  // dropped: (9 - 2) % 4 = 3 would otherwise make it the own player.
  const Case cases[] = {
      {"next player of a play",
       [this] {
         Schedule(SCHEDULE_STARTTRICK, 0);
         Play(0, "c9", kBad);
       },
       [this] { return doc->m_nCurSide; }},
      {"next player of a pass",
       [this] {
         Schedule(SCHEDULE_STARTTRICK, 0);
         Play(0, "c9", 2);
         PassBroadcast(2, kBad);
       },
       [this] { return doc->m_nCurSide; }},
      {"banker of the next game",
       [this] { Deliver(MsgBuilder(ZQID_CONTINUE).Put32(12, 0).Put32(16, 1).Put32(40, kBad)); },
       [this] { return doc->m_nBanker; }},
      {"leader of the first lead", [this] { Schedule(SCHEDULE_STARTTRICK, kBad); },
       [this] { return doc->m_nCurSide; }},
      {"giver of the tribute",
       [this] {
         Schedule(SCHEDULE_TRIBUTE, Packed(1, kBad));
         doc->SetSchedule(SCHEDULE_TRIBUTE);
       },
       [this] { return doc->m_bShangGonging ? kOwnSide : -1; }},
      {"second giver of the return tribute",
       [this] {
         Schedule(SCHEDULE_RETURN, Packed(2, 0, kBad));
         doc->SetSchedule(SCHEDULE_RETURN);
       },
       [this] { return doc->m_bHuanGonging ? kOwnSide : -1; }},
  };
  for (const Case& c : cases) {
    // Each case gets a new document, as a side or flag left by the one before could hide a wrong
    // result.
    MakeDoc();
    Start();
    Deal("c3 d4 s5");
    c.deliver();
    EXPECT_EQ(-1, c.named()) << c.pszName;
  }
}

TEST_F(Doc, TributeResultEntryWithASeatOffTheTable_PlacesAndMovesNothing) {
  // (giving seat, receiving seat): seat 9 would come round to the own side.
  const std::pair<uint32_t, uint32_t> cases[] = {{9, kOwnSeat}, {0, 9}};
  for (const auto& c : cases) {
    MakeDoc();
    Start();
    Deal("c3");
    Deliver(MsgBuilder(ZQID_SHANGGONG_RESULT)
                .Put32(8, 1)
                .Put8(12, c.first)
                .Put8(13, c.second)
                .Put8(14, 3)
                .Put8(15, 12)
                .Put32(16, 51));
    for (int side = 0; side < 4; ++side)
      EXPECT_EQ(0, doc->GetPlayedCount(side)) << c.first << ">" << c.second << " side " << side;
    view->FireTimer(ZQTIMER_TRIBUTE_RESULT);
    // The timer still fires, but the spade ace neither joins the own hand nor leaves a transfer in
    // the calls.
    EXPECT_EQ("c3", OwnHand()) << c.first << ">" << c.second;
    for (const std::string& line : view->calls.lines)
      EXPECT_NE(0u, line.rfind("CardTransfer", 0)) << c.first << ">" << c.second << ": " << line;
  }
}

}  // namespace
