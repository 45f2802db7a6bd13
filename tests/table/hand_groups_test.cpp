// The table view's arranged copy of the own hand.
#include "table/logic/hand_groups.h"

#include "game/rules/card_notation.h"

#include <gtest/gtest.h>

namespace {

class HandGroupsTest : public ::testing::Test {
 protected:
  // A parse error is reported with the parser's message but does not stop the test. The copies
  // member is shared by the calls within one test and fresh for the next, as GoogleTest builds a
  // new fixture each time.
  std::vector<CardRecord> Cards(const char* pszText) {
    std::vector<CardRecord> out;
    std::string error;
    EXPECT_TRUE(ParseCards(pszText, rules, &copies, &out, &error)) << error;
    return out;
  }
  CZendralRules rules;
  CardCopies copies;
  CHandGroups g;
};

TEST_F(HandGroupsTest, FourOfAKind_GoesToTheLeft) {
  auto hand = Cards("c9 d9 s9 c9 cK dK c3");
  g.SetHandCards(hand.data(), int(hand.size()));
  g.MakeColumn(hand.data(), 4, CARDTYPE_FOUR, rules);
  EXPECT_EQ(1, g.LeftCount());
  EXPECT_EQ(0, g.RightCount());
  // Seven cards less the four in the column.
  EXPECT_EQ(3, g.m_nMidCount);
}

TEST_F(HandGroupsTest, Pair_GoesToTheRight) {
  auto hand = Cards("cK dK c3");
  g.SetHandCards(hand.data(), int(hand.size()));
  g.MakeColumn(hand.data(), 2, CARDTYPE_PAIR, rules);
  EXPECT_EQ(1, g.RightCount());
  EXPECT_EQ(1, g.m_nMidCount);
}

TEST_F(HandGroupsTest, CardArrangedAgain_MovesAndTheEmptyColumnGoes) {
  auto hand = Cards("cK dK c3 d3");
  g.SetHandCards(hand.data(), int(hand.size()));
  g.MakeColumn(&hand[0], 1, CARDTYPE_SINGLE, rules);
  // The first king already stands alone in a column. Taking it into the pair empties that column,
  // which must go, so one column remains and the hand still counts 2 + 2 = 4 cards.
  g.MakeColumn(&hand[0], 2, CARDTYPE_PAIR, rules);
  ASSERT_EQ(1, g.RightCount());
  EXPECT_EQ(2, g.m_aRightCols[0].Count());
  EXPECT_EQ(4, g.CardCount());
}

TEST_F(HandGroupsTest, LastCardOfAColumnPlayed_RemovesTheColumn) {
  auto hand = Cards("cK c3 d3");
  g.SetHandCards(hand.data(), int(hand.size()));
  g.MakeColumn(&hand[0], 1, CARDTYPE_SINGLE, rules);
  g.MakeColumn(&hand[1], 2, CARDTYPE_PAIR, rules);
  EXPECT_TRUE(g.RemoveValue(hand[0].byVal));
  // The king's column is gone, so the pair's column has moved up to index 0.
  ASSERT_EQ(1, g.RightCount());
  EXPECT_EQ(2, g.m_aRightCols[0].Count());
}

TEST_F(HandGroupsTest, UnknownCard_IsNotRemoved) {
  auto hand = Cards("cK");
  g.SetHandCards(hand.data(), 1);
  EXPECT_FALSE(g.RemoveValue(99));
  EXPECT_EQ(1, g.CardCount());
}

TEST_F(HandGroupsTest, FullMiddleGroup_DropsAFurtherCard) {
  CardRecord c{};
  // The same blank record each time: the group takes equal cards without complaint, and only the
  // capacity stops the last three.
  for (int i = 0; i < kHandCapacity + 3; ++i) g.AddCard(c);
  EXPECT_EQ(kHandCapacity, g.m_nMidCount);
}

TEST_F(HandGroupsTest, Arrangement_RoundTripsThroughCardValues) {
  auto hand = Cards("c9 d9 s9 c9 cK dK c3");
  g.SetHandCards(hand.data(), int(hand.size()));
  g.MakeColumn(hand.data(), 4, CARDTYPE_FOUR, rules);
  g.MakeColumn(&hand[4], 2, CARDTYPE_PAIR, rules);
  CHandGroups back;
  // The arrangement is loaded into a new object, so the columns have to be rebuilt from the values
  // and the rules alone.
  back.FromArrangement(g.ToArrangement(), rules);
  EXPECT_EQ(1, back.LeftCount());
  EXPECT_EQ(1, back.RightCount());
  EXPECT_EQ(1, back.m_nMidCount);
  // Four in the left column, two in the right and one in the middle.
  EXPECT_EQ(7, back.CardCount());
}

TEST_F(HandGroupsTest, FullSide_KeepsEveryCardInTheMiddle) {
  auto hand = Cards("cK dK c3");
  g.SetHandCards(hand.data(), int(hand.size()));
  // Fills the right side directly with one-card columns, leaving no room for the pair. The cards
  // must then stay in the middle and not be lost.
  g.m_aRightCols.resize(ZQ_MAX_HAND_COLUMNS, HandColumn{{CardRecord{}}});
  g.MakeColumn(hand.data(), 2, CARDTYPE_PAIR, rules);
  EXPECT_EQ(ZQ_MAX_HAND_COLUMNS, g.RightCount());
  EXPECT_EQ(3, g.m_nMidCount);
}

TEST_F(HandGroupsTest, ArrangementReport_RefusesWhatNoHandHolds) {
  struct {
    const char* pszName;
    ZQHandArrangement groups;
    bool bValid;
  } const kCases[] = {
      {"plain", {{{4, 5}}, {9}, {{17}}}, true},
      {"repeated value", {{{4, 4}}, {}, {}}, false},
      {"value across groups", {{{4}}, {4}, {}}, false},
      {"value 108", {{}, {108}, {}}, false},
      {"empty column", {{{}}, {9}, {}}, false},
  };
  const auto hand = Cards("c3");
  for (const auto& c : kCases) {
    EXPECT_EQ(c.bValid, CHandGroups::IsValidArrangement(c.groups)) << c.pszName;
    CHandGroups h;
    // A hand of one card shows what a refusal leaves behind.
    h.SetHandCards(hand.data(), 1);
    EXPECT_EQ(c.bValid, h.FromArrangement(c.groups, rules)) << c.pszName;
    // An accepted arrangement replaces the hand, giving 4 cards and not 5; a refused one leaves
    // the single card in place.
    EXPECT_EQ(c.bValid ? c.groups.CardCount() : 1, h.CardCount()) << c.pszName;
  }
}

}  // namespace
