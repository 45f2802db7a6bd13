// The game document's plays, tribute and results in the cases the table
// depends on: what the own area shows and what each seat is counted to hold.
#include "tests/game/doc_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class DocPlay : public DocFixture {
 protected:
  // A play broadcast whose first nMarked cards are the ones the server lets stand;
  // the records come back raised, as the play request carried them.
  void PlayMarked(int nSeat, const char* pszCards, int nMarked, int nNextSeat, int nNotice) {
    std::vector<CardRecord> cards = Cards(pszCards);
    for (CardRecord& c : cards) c.bySelected = 1;
    for (int i = 0; i < nMarked; ++i) cards[size_t(i)].bMark = 1;
    MsgBuilder b(ZQID_TAKEOUT);
    b.Put32(8, uint32_t(nSeat)).Put32(12, uint32_t(cards.size())).Put8(16, uint32_t(nNotice));
    b.Put8(24, uint32_t(nNextSeat)).Size(36);
    b.PutBytes(36, cards.data(), cards.size() * sizeof(CardRecord));
    Deliver(b);
  }
  // The own player went out first; the partner's hand is shown in the own area.
  void ShowPartnersHand(const char* pszCards) {
    app->m_aPlayers[3].nPlace = 1;
    app->m_aPlayers[3].nHandCount = 0;
    std::vector<CardRecord> cards = Cards(pszCards);
    MsgBuilder b(ZQID_PARTNER_CARDS);
    b.Put32(8, 3).Put32(12, uint32_t(cards.size()));
    for (size_t i = 0; i < cards.size(); ++i) b.Put8(16 + i, cards[i].byVal);
    Deliver(b);
  }
};

// ---- a first lead cut down by a notice code ---------------------------------------------

struct NoticeCase {
  const char* pszName;
  const char* pszDeal;
  int nSeat;             // who leads
  bool bPartnersHand;    // the own area shows the partner's hand "c5 c6 c7"
  const char* pszPlay;   // two cards, the first one marked
  int nSide;             // the side whose count is checked
  int nCountAfter;       // that side's hand count afterwards
  const char* pszShown;  // the own area's hand afterwards
};

TEST_F(DocPlay, NoticeCodeOnTheFirstLead_PutsTheUnmarkedCardBackWhereItCameFrom) {
  const NoticeCase cases[] = {
      {"own lead", "c3 d3 c5", kOwnSeat, false, "c3 d3", 3, 2, "c5 d3"},
      {"opponent's lead", "c3 d3 s3", 2, false, "c9 cT", 0, 2, "s3 d3 c3"},
      {"partner's lead from the own area", "c3 d3 s3", 3, true, "c5 c6", 1, 2, "c7 c6"},
  };
  for (const NoticeCase& c : cases) {
    MakeDoc();
    Start();
    Deal(c.pszDeal);
    Schedule(SCHEDULE_STARTTRICK, c.nSeat);
    if (c.bPartnersHand) ShowPartnersHand("c5 c6 c7");
    PlayMarked(c.nSeat, c.pszPlay, 1, (c.nSeat + 1) % 4, 1);
    EXPECT_EQ(c.nCountAfter, app->m_aPlayers[c.nSide].nHandCount) << c.pszName;
    EXPECT_EQ(1, doc->GetPlayedCount(Side(c.nSeat))) << c.pszName;
    EXPECT_EQ(c.pszShown, OwnHand()) << c.pszName;
    EXPECT_EQ(doc->GetHandCount(3), view->m_hand.m_nMidCount) << c.pszName;
    EXPECT_EQ(0, view->CountSelected()) << c.pszName;
  }
}

TEST_F(DocPlay, NoticeCodeOnTheFirstLead_CountsOnlyTheCardStillOnTheTable) {
  Start();
  Deal("dJ");
  Schedule(SCHEDULE_STARTTRICK, 0);
  // Alice leads two cards; only the 9 stands, and the own jack may beat it.
  PlayMarked(0, "c9 cT", 1, kOwnSeat, 1);
  EXPECT_EQ(1, doc->m_nLastPlayCount);
  EXPECT_EQ(7, doc->m_vecCardCounter[7]) << "the 9 was played";
  EXPECT_EQ(8, doc->m_vecCardCounter[8]) << "the 10 went back to alice";
  EXPECT_EQ(0, doc->m_bAutoPassPending);
  EXPECT_EQ(0, socket.CountSent(ZQID_PASS));
}

TEST_F(DocPlay, NoticeCodeOnALaterLead_LeavesThePlayWhole) {
  Start();
  Deal("c3 d3 s3");
  Schedule(SCHEDULE_STARTTRICK, 0);
  PlayMarked(2, "c9 cT", 1, 3, 1);
  EXPECT_EQ(2, doc->GetPlayedCount(Side(2)));
  EXPECT_EQ(1, app->m_aPlayers[Side(2)].nHandCount);
}

// ---- voices and effects of a play ---------------------------------------------------------

struct KindCase {
  const char* pszCards;   // played by alice (side 2), the own player to move next
  int nVoice;             // the voice section of "sound.ini"
  const char* pszEffect;  // the effect asked of the main frame, "" none
};

// The "7" is the level: hearts 7 is the wild card.
const KindCase kKinds[] = {
    {"c2", 5, ""},
    {"sA", 17, ""},
    {"SJ", 18, ""},
    {"BJ", 19, ""},
    {"h7", 10, ""},
    {"c9 d9", 27, ""},
    {"h7 c9", 27, ""},
    {"SJ SJ", 33, ""},
    {"BJ BJ", 34, ""},
    {"c9 d9 s9", 36, ""},
    {"c9 d9 s9 cT dT sT", 37, "钢板 280 -35 359 300"},
    {"c9 d9 cT dT cJ dJ", 35, "木板 323 -48 278 236"},
    {"c9 d9 s9 cT dT", 38, "三带二 310 65 256 92"},
    {"c8 d9 sT cJ dQ", 39, ""},
    {"c9 d9 s9 h9", 40, "炸弹 294 -130 235 337"},
    {"c9 d9 s9 h9 c9 d9 s9", 40, "炸弹 377 -130 235 337"},
    {"c8 c9 cT cJ cQ", 41, "同花顺 320 -47 240 250"},
    {"SJ SJ BJ BJ", 42, "炸弹 294 -130 235 337"},
};

TEST_F(DocPlay, EveryKindOfPlay_HasItsVoiceAndEffect) {
  std::string ini;
  for (const KindCase& c : kKinds)
    ini += "[" + std::to_string(c.nVoice) + "]\r\nMALE=" + std::to_string(c.nVoice) + ".wav\r\n";
  WriteSoundIni(ini);
  for (const char* d : {"sound", "sound\\男"}) ::CreateDirectoryA(tmp.file(d).c_str(), nullptr);
  for (const KindCase& c : kKinds)
    TempDir::WriteAll(tmp.file("sound\\男\\" + std::to_string(c.nVoice) + ".wav"), "RIFF");
  for (const KindCase& c : kKinds) {
    MakeDoc();
    Start();
    doc->m_nOwnLevel = doc->m_nOppLevel = 5;
    Deal("c3 d3 s3");
    ClearCalls();
    Play(0, c.pszCards, kOwnSeat);
    const std::string voice = tmp.file("sound\\男\\" + std::to_string(c.nVoice) + ".wav");
    EXPECT_EQ(std::vector<std::string>{"File " + voice}, sounds.calls.lines) << c.pszCards;
    std::string effect;
    for (const std::string& line : frame.calls.lines)
      if (line.rfind("TableEffect ", 0) == 0) effect = line.substr(12);
    EXPECT_EQ(c.pszEffect, effect) << c.pszCards;
  }
}

TEST_F(DocPlay, BombWithAnimationsOff_AsksForNoEffect) {
  Start();
  Deal("c3 d3 s3");
  doc->m_bGif = FALSE;
  ClearCalls();
  Play(0, "c9 d9 s9 h9", kOwnSeat);
  for (const std::string& line : frame.calls.lines)
    EXPECT_NE(0u, line.rfind("TableEffect", 0)) << line;
}

// ---- the main window flashes for the own turn -----------------------------------------------

struct FlashCase {
  const char* pszName;
  BOOL bWatch, bTrueWatch;
  int nEvent;  // 0 the deal, 1 a play handing the turn over, 2 a pass doing so
  int nFlashes;
};

TEST_F(DocPlay, InactiveMainWindow_FlashesFiveTimesForTheDealAndTheOwnTurn) {
  const FlashCase cases[] = {
      {"deal", FALSE, FALSE, 0, 5},
      {"deal while watching", TRUE, FALSE, 0, 0},
      {"play, own turn next", FALSE, FALSE, 1, 5},
      {"play, own turn next, spectator", TRUE, TRUE, 1, 0},
      {"pass, own turn next", FALSE, FALSE, 2, 5},
      {"pass, own turn next, spectator", TRUE, TRUE, 2, 0},
  };
  for (const FlashCase& c : cases) {
    MakeDoc();
    Start();
    app->m_bWatch = c.bWatch;
    app->m_bTrueWatch = c.bTrueWatch;
    frame.bActive = FALSE;
    if (c.nEvent != 0) {
      Deal("c3 d3 s3 c5 d5");
      Schedule(SCHEDULE_STARTTRICK, 2);
      if (c.nEvent == 2) Play(2, "c9", 0);
    }
    frame.calls.Clear();
    if (c.nEvent == 0) Deal("c3 d3 s3");
    if (c.nEvent == 1) Play(2, "c9", kOwnSeat);
    if (c.nEvent == 2) PassBroadcast(0, kOwnSeat);
    EXPECT_EQ(c.nFlashes, frame.calls.Count("Flash 0")) << c.pszName;
    EXPECT_EQ(c.nFlashes, frame.calls.Count("Flash 1")) << c.pszName;
  }
}

// ---- the own play ----------------------------------------------------------------------------

TEST_F(DocPlay, OwnPlayWithAWildCard_LogsEachCardWithItsRole) {
  Start();
  doc->m_nOwnLevel = doc->m_nOppLevel = 5;  // the "7": hearts 7 is wild
  OwnTurnAfter("h7 c9 c3", "d4 s4");
  Select("h7 c9");
  view->OnTakeOut();
  char szLine[160];
  std::snprintf(szLine, sizeof szLine,
                "【OnTakeOut点击出牌】username:bob, bHun:1 nColor:2 nWhat:5 nVal:%d  "
                "nReplacedColor:2 nReplacedWhat:7",
                Cards("h7")[0].byVal);
  EXPECT_NE(std::string::npos, TempDir::ReadAll(tmp.file("log.txt")).find(szLine)) << szLine;
}

// ---- the deal and the turn -----------------------------------------------------------------

TEST_F(DocPlay, DealWithoutBanker_PlaysTheLevelOfThePlayersNotAnEarlierOne) {
  Start();
  doc->m_nOppLevel = 9;  // from an earlier match
  app->m_aPlayers[3].nLevel = 4;
  app->m_aPlayers[0].nLevel = 6;
  Deal("c3", -1);
  EXPECT_EQ(6, doc->m_nLevel);
}

TEST_F(DocPlay, PassNamingNoNextSeat_LeavesNobodyToMove) {
  Start();
  Deal("c3 d3 s3");
  Schedule(SCHEDULE_STARTTRICK, 2);
  Play(2, "c9", 3);
  PassBroadcast(3, ZQ_NO_NEXT_SEAT);
  EXPECT_EQ(-1, doc->m_nCurSide);
  EXPECT_EQ(1, view->m_abPassMark[Side(3)]);
}

}  // namespace
