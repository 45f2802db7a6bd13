// The document's start, settings and phases, the countdown the phases run, and
// the application's side of the channel entry.
#include "tests/game/doc_fixture.h"
#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winsock2.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using DocPhases = DocFixture;

// Matches the start of a logged call and ignores its arguments, so "StartClock" is found whatever
// number of seconds follows it. A line shorter than the prefix compares unequal rather than
// failing, and an empty log gives false.
bool HasPrefix(const CCallLog& log, const std::string& prefix) {
  for (const std::string& line : log.lines)
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// A missing section or key reads as an empty string, which no expected value here equals. The path
// has to be a full one, because Windows looks for a bare file name in its own directory. Values
// longer than 63 characters would be cut to fit the buffer.
std::string ReadIni(const std::string& path, const char* pszSection, const char* pszKey) {
  char buf[64] = {};
  ::GetPrivateProfileStringA(pszSection, pszKey, "", buf, sizeof buf, path.c_str());
  return buf;
}

// ---- start and settings -------------------------------------------------------------------

TEST_F(DocPhases, OnStart_MakesSeat0TheBankerAndResetsThePlayers) {
  // The players are spoiled before Start, so the zeros checked afterwards can come only from the
  // reset. The room level is different: it has to survive and become the level of the document.
  app->m_nRoomLevel = 7;
  for (PlayerInfo& p : app->m_aPlayers) {
    p.bCurrent = p.bLastTenShown = 1;
    p.nHandCount = 5;
    p.bEnableWatch = 0;
  }
  Start();
  EXPECT_EQ(Side(0), doc->m_nBanker);
  EXPECT_EQ(7, doc->m_nLevel);
  for (int i = 0; i < 4; ++i) {
    const PlayerInfo& p = app->m_aPlayers[i];
    // One check covers three fields: a value left at 1 or 5 makes the sum nonzero.
    EXPECT_EQ(0, p.bCurrent + p.bLastTenShown + p.nHandCount) << "side " << i;
    EXPECT_EQ(1, p.bEnableWatch) << "side " << i;
  }
}

TEST_F(DocPhases, Destruction_WritesTheSoundSwitchAndTheSettings) {
  doc->m_bSound = FALSE;
  doc->m_bOrder = FALSE;
  doc->m_nSortMode = 0;
  // The settings are written by the destructor, so every read has to come after this line. From
  // here on doc is null, and the checks go through the application and the ini file.
  doc.reset();
  EXPECT_EQ("0", ReadIni(tmp.file("sound.ini"), "SET", "SOUND"));
  // The default of 7 is a value the document does not write here, so a setting that was never
  // stored cannot pass for a 0 or a 1.
  EXPECT_EQ(0u, app->GetProfileInt("Settings", "Sound", 7));
  EXPECT_EQ(0u, app->GetProfileInt("Settings", "Order", 7));
  EXPECT_EQ(0u, app->GetProfileInt("Settings", "SortMode", 7));
  // The test did not touch these two settings; they are written all the same, with the 1 they
  // held.
  EXPECT_EQ(1u, app->GetProfileInt("Settings", "SmallCard", 7));
  EXPECT_EQ(1u, app->GetProfileInt("Settings", "EnableWatch", 7));
}

// ---- the countdown ----------------------------------------------------------------------------

TEST_F(DocPhases, Countdown_TakesTheTimeOfThePhase) {
  // Four different times, so that the number in the logged StartClock call tells which of them was
  // taken.
  app->m_nReadyTime = 41;
  app->m_nFirstPlayTime = 42;
  app->m_nOverTime = 43;
  app->m_nCommonTime = 44;
  // The play phase is the one listed with both values of bInitCard: TRUE takes the first-play
  // time, 42, and FALSE the ordinary one, 43. The tribute row sets the flag too and still gets the
  // common time, 44.
  struct Case {
    int nPhase;
    BOOL bInitCard;
    const char* pszStart;
  } const cases[] = {
      {SCHEDULE_READY, FALSE, "StartClock 41"},  {SCHEDULE_RESULT, FALSE, "StartClock 41"},
      {SCHEDULE_PLAY, TRUE, "StartClock 42"},    {SCHEDULE_PLAY, FALSE, "StartClock 43"},
      {SCHEDULE_TRIBUTE, TRUE, "StartClock 44"}, {SCHEDULE_RETURN, FALSE, "StartClock 44"},
      {SCHEDULE_DEAL, FALSE, "StartClock 44"},
  };
  Start();
  for (const Case& c : cases) {
    view->calls.Clear();
    // The phase is assigned directly instead of going through SetSchedule, so the clock call seen
    // below comes from StartCountdown and not from entering the phase.
    doc->m_nSchedule = c.nPhase;
    doc->m_bInitCard = c.bInitCard;
    doc->StartCountdown(TRUE);
    EXPECT_TRUE(view->calls.Has(c.pszStart)) << "phase " << c.nPhase << " init " << c.bInitCard;
    EXPECT_EQ(1000u, view->timers[ZQTIMER_CLOCK]) << "phase " << c.nPhase;
  }
}

TEST_F(DocPhases, Countdown_OfASpectatorOrWhileSwitchedOff_NeitherStartsNorStops) {
  Start();
  doc->m_nSchedule = SCHEDULE_READY;
  // The two conditions are tried one at a time. The spectator flag is taken back before the
  // countdown is switched off, so each has to block both the start and the stop by itself.
  app->m_bTrueWatch = TRUE;
  doc->StartCountdown(TRUE);
  doc->StartCountdown(FALSE);
  app->m_bTrueWatch = FALSE;
  doc->m_bCountdownOn = FALSE;
  doc->StartCountdown(TRUE);
  doc->StartCountdown(FALSE);
  // The text after the check is evaluated only when the check fails, that is when the log has a
  // line; front() is therefore not reached on an empty log.
  EXPECT_TRUE(view->calls.lines.empty()) << view->calls.lines.front();
}

TEST_F(DocPhases, OwnTurnInARoomOf120Seconds_ThePaintedClockAlsoShows99) {
  Start();
  // Both play times are set to 120, so the result does not depend on whether the turn counts as a
  // first play. The clock has to be cut to 99 in either case.
  app->m_nOverTime = app->m_nFirstPlayTime = 120;
  OwnTurnAfter("c3 c4 cT cK", "d9");  // the king beats the nine: the own turn is played
  // Without the turn having reached side 3, the absence of "SetClock 120" below would prove
  // nothing, so the test stops here if it has not.
  ASSERT_TRUE(view->calls.Has("SetCurrentSide 3"));
  EXPECT_TRUE(view->calls.Has("StartClock 99"));
  EXPECT_FALSE(view->calls.Has("SetClock 120"));
  EXPECT_EQ(99, view->m_nClockSeconds);
}

// ---- phase entries -----------------------------------------------------------------------------

TEST_F(DocPhases, ReadyPhase_CountsDownOnlyInTheFirstGameWithEveryoneAtTheTable) {
  // Side 1 is the partner. Being ready does not hold the countdown back, while being offline or on
  // trust in either form does. The last row has a clear status and fails through bFirstStage
  // alone.
  struct Case {
    const char* pszWhat;
    uint32_t dwPartnerStatus;
    BOOL bFirstStage;
    bool bCountdown;
  } const cases[] = {
      {"first game, all there", 0, TRUE, true},
      {"first game, partner ready", ZQPS_READY, TRUE, true},
      {"first game, partner offline", ZQPS_OFFLINE, TRUE, false},
      {"first game, partner on trust", ZQPS_TRUST, TRUE, false},
      {"first game, partner left on trust", ZQPS_TRUST_EXIT, TRUE, false},
      {"later game", 0, FALSE, false},
  };
  for (const Case& c : cases) {
    MakeDoc();
    Start();
    app->m_aPlayers[1].dwStatus = c.dwPartnerStatus;
    doc->m_bFirstStage = c.bFirstStage;
    doc->SetSchedule(SCHEDULE_READY);
    EXPECT_EQ(c.bCountdown, view->calls.Has("StartClock 30")) << c.pszWhat;
    EXPECT_TRUE(view->calls.Has("RedrawHand 3")) << c.pszWhat;
    // The phase clears the status even in the rows where that status prevented the countdown.
    // SetSchedule therefore has to judge the status before it resets it; in the other order the
    // offline partner would get a clock.
    EXPECT_EQ(0u, app->m_aPlayers[1].dwStatus) << c.pszWhat;
  }
}

TEST_F(DocPhases, ReadyPhase_ClearsTheLastGamesMarks) {
  Start();
  for (PlayerInfo& p : app->m_aPlayers) {
    // Everything the ready phase must reset is given a positive value first, so the sums below
    // cannot reach zero by cancelling out.
    p.nPlace = 2;
    p.nHandCount = p.nPlayedCount = 3;
  }
  for (BOOL& b : doc->m_abReady) b = TRUE;
  doc->m_bOverTimeSent = doc->m_bShangGonging = doc->m_bHuanGonging = TRUE;
  doc->m_nGiftBeans = 9;
  doc->SetSchedule(SCHEDULE_READY);
  for (int i = 0; i < 4; ++i) {
    const PlayerInfo& p = app->m_aPlayers[i];
    EXPECT_EQ(0, p.nPlace + p.nHandCount + p.nPlayedCount) << "side " << i;
    EXPECT_EQ(0, doc->m_abReady[i]) << "side " << i;
  }
  EXPECT_EQ(0, doc->m_bOverTimeSent + doc->m_bShangGonging + doc->m_bHuanGonging);
  EXPECT_EQ(0, doc->m_nGiftBeans);
}

TEST_F(DocPhases, OnTrust_PhasesStartNoCountdownAndMarkNoGiver) {
  const char* const apszTrust[] = {"none", "trust play", "left on trust"};
  for (int nPhase :
       {SCHEDULE_READY, SCHEDULE_DEAL, SCHEDULE_TRIBUTE, SCHEDULE_RETURN, SCHEDULE_PLAY}) {
    for (int nTrust = 0; nTrust < 3; ++nTrust) {
      MakeDoc();
      Start();
      Deal("c3 c4");
      // Both messages name the own seat as giver, which makes the own player the one to be marked
      // in either tribute phase. The phase under test is entered later by the direct SetSchedule
      // call.
      Schedule(SCHEDULE_TRIBUTE, Packed(1, kOwnSeat));
      Schedule(SCHEDULE_RETURN, Packed(1, kOwnSeat));
      doc->m_nCurSide = 3;
      // The ready phase counts down in the first game only, so the flag is set by hand; otherwise
      // the "none" row of that phase would see no clock.
      doc->m_bFirstStage = TRUE;
      // Trust is set after the messages and just before the phase, so it can affect nothing but
      // the phase entry. Each pass sets at most one of the two flags, which shows that either is
      // enough.
      doc->m_bTrustPlay = nTrust == 1;
      doc->m_bTrustExit = nTrust == 2;
      view->calls.Clear();
      doc->SetSchedule(nPhase);
      const std::string what = "phase " + std::to_string(nPhase) + ", " + apszTrust[nTrust];
      const bool bTributePhase = nPhase == SCHEDULE_TRIBUTE || nPhase == SCHEDULE_RETURN;
      // A prefix is searched for because the seconds differ from phase to phase.
      EXPECT_EQ(nTrust == 0, HasPrefix(view->calls, "StartClock")) << what;
      // Without trust one of the two giver flags must be up in the tribute phases, and both must
      // stay down in the others. With trust neither may be set in any phase.
      EXPECT_EQ(nTrust == 0 && bTributePhase, doc->m_bShangGonging || doc->m_bHuanGonging) << what;
    }
  }
}

TEST_F(DocPhases, TributeData_IsUsedUpEvenOnTrust) {
  Start();
  Schedule(SCHEDULE_TRIBUTE, Packed(1, kOwnSeat));
  Schedule(SCHEDULE_RETURN, Packed(1, kOwnSeat));
  doc->m_bTrustPlay = TRUE;
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  doc->SetSchedule(SCHEDULE_RETURN);
  // -1 stands for no data waiting. Trust suppresses the marking of a giver, but the phase still
  // consumes what the server sent, so a later phase does not meet the old giver.
  EXPECT_EQ(-1, doc->m_nShangGongData);
  EXPECT_EQ(-1, doc->m_nHuanGongData);
}

TEST_F(DocPhases, ReturnTributePhase_LeavesTheFinishedFlagThatTheTributePhaseClears) {
  Start();
  // Seat 0 is the giver, not the own seat, so the own player has nothing to choose and the phase
  // does not stop to wait for a card.
  Schedule(SCHEDULE_RETURN, Packed(1, 0));
  doc->m_bFinishHuanGong = TRUE;
  view->calls.Clear();
  doc->SetSchedule(SCHEDULE_RETURN);
  EXPECT_EQ(1, doc->m_bFinishHuanGong);
  EXPECT_EQ(SCHEDULE_PLAY, doc->m_nSchedule);  // the view goes on to the play
  // The finished flag is still TRUE from above at this point, so the 0 at the end shows that the
  // tribute phase itself cleared it.
  Schedule(SCHEDULE_TRIBUTE, Packed(1, 0));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  EXPECT_EQ(0, doc->m_bFinishHuanGong);
}

TEST_F(DocPhases, FirstLeadWithoutBanker_MakesTheLeaderTheBankerOfTheFirstGameOnly) {
  Start();
  doc->m_nBanker = -1;
  Schedule(SCHEDULE_STARTTRICK, 2);
  // The message carries a seat while the document keeps the banker as a side, hence the
  // conversion.
  EXPECT_EQ(Side(2), doc->m_nBanker);
  EXPECT_EQ(0, doc->m_bFirstStage);
  // The first lead has ended the first stage, so with the banker removed again the next leader
  // moves into the turn but does not become banker.
  doc->m_nBanker = -1;
  Schedule(SCHEDULE_STARTTRICK, 3);
  EXPECT_EQ(-1, doc->m_nBanker);
  EXPECT_EQ(Side(3), doc->m_nCurSide);
}

TEST_F(DocPhases, FirstLeadMessage_ReadsTheSoundSwitchesAgainAndClearsTheMarks) {
  Start();
  for (BOOL& b : view->m_abPassMark) b = TRUE;
  view->m_bShowResult = TRUE;
  doc->m_nLastSide = 2;
  // Written after Start, when the document already has its switches; zeros can appear below only
  // if the first lead makes it read the file again.
  WriteSoundIni("[SET]\r\nSOUND=0\r\nGIF=0\r\nMUSIC=0\r\n");
  Schedule(SCHEDULE_STARTTRICK, 0);
  EXPECT_EQ(0, doc->m_bSound + doc->m_bGif + doc->m_bMusic);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, view->m_abPassMark[i]) << "side " << i;
  EXPECT_EQ(0, view->m_bShowResult);
  EXPECT_EQ(-1, doc->m_nLastSide);
  EXPECT_EQ(Side(0), doc->m_nWhoFirstTakeOut);
}

TEST_F(DocPhases, ResultPhase_MovesTheClockOnlyWhenItFollowsTheBlink) {
  Start();
  // The x position in the expected call belongs to this width; another width would call for
  // another number.
  view->nClientWidth = 800;
  doc->SetSchedule(SCHEDULE_RESULT);
  // The log is not cleared between the two entries, so the negative check has to come before the
  // entry that moves the clock.
  EXPECT_FALSE(view->calls.Has("MoveClockTo 613 15"));
  doc->m_bClockFlowBlink = TRUE;
  doc->SetSchedule(SCHEDULE_RESULT);
  EXPECT_TRUE(view->calls.Has("MoveClockTo 613 15"));
}

TEST_F(DocPhases, TimeOutInReturnTribute_GivesItOnlyWhileTheChoiceIsOffered) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;
  Deal("c3 sA h7");
  Schedule(SCHEDULE_RETURN, Packed(1, kOwnSeat));
  doc->SetSchedule(SCHEDULE_RETURN);
  // Entering the phase with the own seat as giver offers the choice, shown by 1 in the view. The
  // time-out goes by this value, so the test changes it by hand to play both situations.
  ASSERT_EQ(1, view->m_nHuanGong);
  view->m_nHuanGong = 0;  // the player gave it already
  doc->OnOverTime();
  EXPECT_EQ(0, socket.CountSent(ZQID_HUANGONG));
  view->m_nHuanGong = 1;
  // The count of sent messages runs on from the first time-out, so 1 means that this call sent
  // exactly one. Sending also withdraws the offer, which keeps a further time-out from giving a
  // second card.
  doc->OnOverTime();
  EXPECT_EQ(1, socket.CountSent(ZQID_HUANGONG));
  EXPECT_EQ(0, view->m_nHuanGong);
}

// ---- delivery around a handler --------------------------------------------------------------

// A document whose first handler runs a nested message loop, as a box does.
class NestingDoc : public CZendralDoc {
 public:
  using CZendralDoc::CZendralDoc;
  // The loop dispatches window messages while this handler is still on the stack, which is where a
  // nested delivery could happen. FIONREAD reports the bytes waiting without taking them, so the
  // loop can wait for the second message without consuming it. A nested delivery would put
  // "second" before "first ends".
  void First(const ZQMsgHeader*) {
    seen.push_back("first begins");
    // Runs until the second message lies waiting on the connection.
    PumpUntil([this] {
      DWORD n = 0;
      return m_pSocketSeen->IOCtl(FIONREAD, &n) && n >= nSecondSize;
    });
    seen.push_back("first ends");
  }
  void Second(const ZQMsgHeader*) { seen.push_back("second"); }
  // Borrowed from the fixture, not owned; it has to be set before the first message is delivered.
  CGameSocket* m_pSocketSeen = nullptr;
  // Has to be set before the bytes are sent. Left at 0, the loop in First would be satisfied at
  // once and would not wait for the second message.
  DWORD nSecondSize = 0;
  std::vector<std::string> seen;
};

TEST_F(DocPhases, MessageArrivingWhileAHandlerRunsALoop_IsDeliveredAfterThatHandler) {
  ASSERT_TRUE(ZQSocketInit());
  SOCKET hListen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // The port stays zero, so the system picks a free one; getsockname then reads it back into the
  // same structure for the connect.
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int nAddr = sizeof addr;
  ASSERT_EQ(0, ::bind(hListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  ASSERT_EQ(0, ::listen(hListen, 1));
  ASSERT_EQ(0, ::getsockname(hListen, reinterpret_cast<sockaddr*>(&addr), &nAddr));
  SOCKET hClient = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // This blocking connect can succeed before accept is called on the same thread, since the
  // listening queue completes the connection.
  ASSERT_EQ(0, ::connect(hClient, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  SOCKET hServer = ::accept(hListen, nullptr, nullptr);
  ::closesocket(hListen);
  ASSERT_NE(INVALID_SOCKET, hServer);

  NestingDoc probe(tmp.path().c_str());
  probe.m_pSocketSeen = &socket;
  // Messages now go to the probe instead of the fixture's document. The probe is local to this
  // test, so the context is put back before it goes out of scope.
  socket.m_pContext = &probe;
  // The cast from a member of the derived class is valid only as long as the object the handler is
  // called on really is a NestingDoc.
  socket.RegisterHandler(0x9001u, static_cast<ZQGameHandler>(&NestingDoc::First));
  socket.RegisterHandler(0x9002u, static_cast<ZQGameHandler>(&NestingDoc::Second));
  ASSERT_TRUE(socket.Attach(hClient));
  std::vector<uint8_t> bytes = MsgBuilder(0x9001u).Size(12).Bytes();
  const std::vector<uint8_t> second = MsgBuilder(0x9002u).Size(16).Bytes();
  probe.nSecondSize = DWORD(second.size());
  // Both messages leave in a single send, so the second can already be waiting when the first
  // handler begins.
  bytes.insert(bytes.end(), second.begin(), second.end());
  ASSERT_EQ(int(bytes.size()),
            ::send(hServer, reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0));

  EXPECT_TRUE(PumpUntil([&] { return probe.seen.size() >= 3; }));
  const std::vector<std::string> expected = {"first begins", "first ends", "second"};
  EXPECT_EQ(expected, probe.seen);
  socket.m_pContext = doc.get();
  socket.Close();
  ::closesocket(hServer);
}

// ---- the channel entry -------------------------------------------------------------------------

class ChannelEntry : public DocFixture {
 protected:
  // The seat number doubles as the gender, which lets a test recognise whose entry was stored. The
  // remaining fields are zero, and the names have to fit their arrays with the terminator.
  static ZQChannelPlayer Entry(int nSeat, const char* pszName) {
    ZQChannelPlayer e{};
    e.dwSeat = uint32_t(nSeat);
    std::strcpy(e.szUserName, pszName);
    std::strcpy(e.szShowName, pszName);
    e.dwGender = uint32_t(nSeat);
    return e;
  }
  // The room level is set to 3 beforehand so that a reset to 0 can be seen. pnSeat works both
  // ways: it brings the launch seat in and takes the table seat out.
  BOOL Take(int* pnSeat, BOOL bHidden, const ZQChannelPlayer* pEntries, const char* pszAttr) {
    app->m_nRoomLevel = 3;
    return app->TakeChannel(pEntries, 4, pszAttr, int(std::strlen(pszAttr)), pnSeat, bHidden,
                            &nText);
  }
  // Starts at a value no test expects, so a 0 afterwards means that the call wrote it.
  UINT nText = 99;
};

TEST_F(ChannelEntry, LaunchSeat_DecidesPlayerSpectatorOrHiddenStart) {
  const ZQChannelPlayer e[4] = {Entry(0, "alice"), Entry(1, "bob"), Entry(2, "carol"),
                                Entry(3, "dave")};
  // Launch seats 5 and 7 are spectators of seats 5 - 4 = 1 and 7 - 4 = 3. A hidden start sets
  // bWatch for a player too, but leaves bTrueWatch FALSE, so the two flags have to be told apart.
  struct Case {
    int nLaunchSeat;
    BOOL bHidden;
    int nSeat;
    BOOL bWatch, bTrueWatch;
  } const cases[] = {
      {1, FALSE, 1, FALSE, FALSE},
      {5, FALSE, 1, TRUE, TRUE},  // a spectator sees the table as seat 1 does
      {1, TRUE, 1, TRUE, FALSE},
      {7, TRUE, 3, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    // A copy, because the call overwrites it with the table seat; the messages keep naming the
    // launch seat.
    int nSeat = c.nLaunchSeat;
    ASSERT_TRUE(Take(&nSeat, c.bHidden, e, "")) << c.nLaunchSeat;
    EXPECT_EQ(c.nSeat, nSeat) << c.nLaunchSeat;
    EXPECT_EQ(c.bWatch, app->m_bWatch) << c.nLaunchSeat;
    EXPECT_EQ(c.bTrueWatch, app->m_bTrueWatch) << c.nLaunchSeat;
    EXPECT_EQ(c.nSeat, app->m_aPlayers[3].wSeat) << c.nLaunchSeat;
    // The own player sits at side 3 and the partner at side 1, two seats on: watching seat 3 puts
    // seat (3 + 2) % 4 = 1 there.
    EXPECT_EQ((c.nSeat + 2) % 4, app->m_aPlayers[1].wSeat) << c.nLaunchSeat;
    EXPECT_EQ(0, app->m_nRoomLevel) << c.nLaunchSeat;
    EXPECT_EQ(0u, nText) << c.nLaunchSeat;
  }
}

TEST_F(ChannelEntry, SeatOf8_IsRefusedWithoutAText) {
  const ZQChannelPlayer e[4] = {Entry(0, "a"), Entry(1, "b"), Entry(2, "c"), Entry(3, "d")};
  int nSeat = 8;
  EXPECT_FALSE(Take(&nSeat, FALSE, e, ""));
  EXPECT_EQ(0u, nText);
}

TEST_F(ChannelEntry, TwoEntriesOnOneSeat_AreRefusedWithText3005) {
  // Four entries, but seat 1 is taken twice and seat 2 is left empty. Unlike a bad launch seat,
  // this refusal comes with a text.
  const ZQChannelPlayer e[4] = {Entry(0, "a"), Entry(1, "b"), Entry(1, "c"), Entry(3, "d")};
  int nSeat = 1;
  EXPECT_FALSE(Take(&nSeat, FALSE, e, ""));
  EXPECT_EQ(IDS_ZQ_INTERNAL_ERROR, nText);
}

TEST_F(ChannelEntry, Attributes_FillTheRoomAndClearTheStatusFlags) {
  const ZQChannelPlayer e[4] = {Entry(0, "a"), Entry(1, "b"), Entry(2, "c"), Entry(3, "d")};
  int nSeat = 0;
  for (PlayerInfo& p : app->m_aPlayers) p.dwStatus = ZQPS_OFFLINE;
  // The third number of the attribute text is the play time, and it goes into both the working
  // value and the saved one.
  ASSERT_TRUE(Take(&nSeat, FALSE, e, "2 0 45"));
  EXPECT_EQ(45, app->m_nOverTime);
  EXPECT_EQ(45, app->m_nOverTimeSaved);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0u, app->m_aPlayers[i].dwStatus) << "side " << i;
  EXPECT_EQ(1, app->m_anGender[1]);
}

TEST_F(ChannelEntry, LogLines_AttributeLengthThenSeatThenTheEnd) {
  const ZQChannelPlayer e[4] = {Entry(0, "a"), Entry(1, "b"), Entry(2, "c"), Entry(3, "d")};
  int nSeat = 6;  // a spectator: the seat logged is the one watched
  // The log already holds lines from the set-up; its length is remembered so that only what this
  // call appends is examined.
  const size_t nBefore = TempDir::ReadAll(tmp.file("log.txt")).size();
  ASSERT_TRUE(Take(&nSeat, FALSE, e, "2 0 45"));
  std::istringstream in(TempDir::ReadAll(tmp.file("log.txt")).substr(nBefore));
  std::vector<std::string> messages;
  // Captures what follows the function name and its number in parentheses. Lines of any other form
  // are dropped, so log output from elsewhere does not disturb the comparison.
  const std::regex line(R"(^\S+ \S+ [0-9a-f]{8}:\d+ Vorl\(\d+\)(.*)$)");
  for (std::string s; std::getline(in, s);) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    std::smatch m;
    if (std::regex_match(s, m, line)) messages.push_back(m[1]);
  }
  // "2 0 45" is 6 characters long, and launch seat 6 watches seat 6 - 4 = 2. The closing line has
  // no text after the function name, hence the empty string.
  const std::vector<std::string> expected = {", dwAttrLen:6", ", arg.nSeat:2", ""};
  EXPECT_EQ(expected, messages);
}

}  // namespace
