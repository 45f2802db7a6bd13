// The game document's plays, tribute and results in the cases the table
// depends on: what the own area shows and what each seat is counted to hold.
#include "tests/game/doc_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

TEST_F(DocPlay, NoticeCodeOnALaterLead_LeavesThePlayWhole) {
  Start();
  Deal("c3 d3 s3");
  Schedule(SCHEDULE_STARTTRICK, 0);
  PlayMarked(2, "c9 cT", 1, 3, 1);
  EXPECT_EQ(2, doc->GetPlayedCount(Side(2)));
  EXPECT_EQ(1, app->m_aPlayers[Side(2)].nHandCount);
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
