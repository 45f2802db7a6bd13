// The result panel's rows, badge and the own part in the next tribute.
#include "game/result_panel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Feeds finishing places and scores straight into the two result calculations and compares what
// they return, with no window or document involved. One table of places drives the panel checks,
// and a second table, local to its test, drives the score lines. The cases share no state, so
// their order is free, and each failure prints its case's name.
struct Case {
  const char* name;
  int anPlace[4];  // by side: 3 own, 1 partner, 0 and 2 the others
  bool bOwnWon;
  // Follows the place of the first winner's partner: second gives 3, third 2, fourth 1, whichever
  // team won.
  int nBadge;
  // First place receives and fourth gives; when one team takes first and second, its second also
  // receives and the other team's third also gives.
  int nRole;
  int nFirstWinner;  // side
};

const Case kCases[] = {
    {"own 1 partner 2", {3, 2, 4, 1}, true, 3, kTributeReceives, 3},
    {"own 2 partner 1", {3, 1, 4, 2}, true, 3, kTributeReceives, 1},
    {"own 4 partner 1", {2, 1, 3, 4}, true, 1, kTributeGives, 1},
    {"own 1 partner 3", {2, 3, 4, 1}, true, 2, kTributeReceives, 3},
    {"own 3 partner 4: the others first and second", {2, 4, 1, 3}, false, 3, kTributeGives, 2},
    {"own 4 partner 3", {1, 3, 2, 4}, false, 3, kTributeGives, 0},
    {"own 2 partner 3", {1, 3, 4, 2}, false, 1, kTributeNone, 0},
};

TEST(ResultPanel, PlacesGiveTheRowsTheBadgeAndTheTributeRole) {
  for (const Case& c : kCases) {
    const ZQResultPanel r = ComputeResultPanel(c.anPlace);
    EXPECT_EQ(c.bOwnWon, r.bOwnWon) << c.name;
    EXPECT_EQ(c.nBadge, r.nBadge) << c.name;
    EXPECT_EQ(c.nRole, r.nTributeRole) << c.name;
    EXPECT_EQ(c.nFirstWinner, r.aWinners[0].nSide) << c.name;
    EXPECT_EQ(1, r.aWinners[0].nPlace) << c.name;
  }
}

TEST(ResultPanel, LostGame_ListsTheOwnTeamAsLosersOwnFirst) {
  const int places[4] = {1, 3, 2, 4};
  const ZQResultPanel r = ComputeResultPanel(places);
  // The own side leads although the partner finished better, third against fourth: losers are not
  // sorted by place.
  EXPECT_EQ(3, r.aLosers[0].nSide);
  EXPECT_EQ(1, r.aLosers[1].nSide);
  EXPECT_EQ(-1, r.nLevelUp);
}

// The score lines: the winners gain what the own team won or lost, a player on
// trust counts by the partner, and no score the server sends overflows them.
TEST(ResultPanel, ScoreLinesFollowTheWinnerAndTrustAndHoldAnyScore) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const struct {
    const char* name;
    bool bOwnWon, bOwnTrust, bSide2Trust;
    // On a win the losers' line reads side 2, or side 0 when side 2 is on trust: -20 becomes -30.
    int anScore[4];  // by side
    // A win adds both, 5 + 3 = 8; a loss counts the pass reward alone, 5.
    int nPassReward, nDecScore;
    // Wider than int because negating kMin gives 2147483648, one above kMax.
    long long nWinners, nLosers, nExtra;
  } cases[] = {
      {"won", true, false, false, {-30, 30, -20, 40}, 0, 0, 40, -20, 0},
      {"won, own on trust", true, true, false, {-30, 30, -20, 40}, 0, 0, 30, -20, 0},
      {"won, side 2 on trust", true, false, true, {-30, 30, -20, 40}, 0, 0, 40, -30, 0},
      {"won with rewards", true, false, false, {-30, 30, -20, 40}, 5, 3, 40, -20, 8},
      {"lost", false, false, false, {30, -30, 20, -40}, 5, 3, 40, -40, 5},
      {"lost, own on trust", false, true, false, {30, -30, 20, -40}, 0, 0, 30, -30, 0},
      {"lost by the lowest score",
       false,
       false,
       false,
       {0, 0, 0, kMin},
       0,
       0,
       2147483648LL,
       kMin,
       0},
      {"the highest rewards", true, false, false, {0, 0, 0, 0}, kMax, kMax, 0, 0, 2LL * kMax},
  };
  for (const auto& c : cases) {
    const ZQResultScores r = ComputeResultScores(c.bOwnWon, c.anScore, c.bOwnTrust, c.bSide2Trust,
                                                 c.nPassReward, c.nDecScore);
    EXPECT_EQ(c.nWinners, r.nWinners) << c.name;
    EXPECT_EQ(c.nLosers, r.nLosers) << c.name;
    EXPECT_EQ(c.nExtra, r.nExtra) << c.name;
  }
}

}  // namespace
