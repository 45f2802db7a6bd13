// The result panel's rows, badge and the own part in the next tribute.
#include "game/result_panel.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  int anPlace[4];  // by side: 3 own, 1 partner, 0 and 2 the others
  bool bOwnWon;
  int nBadge;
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
  EXPECT_EQ(3, r.aLosers[0].nSide);
  EXPECT_EQ(1, r.aLosers[1].nSide);
  EXPECT_EQ(-1, r.nLevelUp);
}

}  // namespace
