/*
 * Checks the basic operations on card records: decoding server values, sorting, mapping seats to
 * sides, and handling wild cards, marks and counts. Tests that depend on the level set it before
 * they act, since the hearts card of the level rank is the wild one. Many results are compared as
 * cards printed back to text. Where text cannot show a difference, as between the two copies of a
 * card, the server value is compared instead.
 */
#include "game/rules/card_record.h"

#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"
#include "tests/rules/rules_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct DecodeCase {
  int nValue;
  int nColor;
  int nWhat;
};

// Within a deck the value is suit * 13 + rank, so 38 = 2 * 13 + 12 is the hearts ace. Jokers carry
// 52 or 53 in both fields. The second deck repeats the first from 54 on, so 106 - 54 = 52 is a
// small joker.
const DecodeCase kDecodeCases[] = {
    {0, 0, 0},      // clubs "2"
    {12, 0, 12},    // clubs A
    {13, 1, 0},     // diamonds "2"
    {38, 2, 12},    // hearts A
    {51, 3, 12},    // spades A
    {52, 52, 52},   // small joker
    {53, 53, 53},   // big joker
    {54, 0, 0},     // clubs "2", second deck
    {106, 52, 52},  // small joker, second deck
    {107, 53, 53},  // big joker, second deck
};

TEST(DecodeCard, ServerValues_GiveSuitRankAndValue) {
  CZendralRules rules;
  for (const DecodeCase& t : kDecodeCases) {
    SCOPED_TRACE(t.nValue);
    CardRecord c;
    // The pattern exposes a field that DecodeCard leaves unwritten, since 0xAB matches none of the
    // values expected below.
    std::memset(&c, 0xAB, sizeof c);
    rules.DecodeCard(&c, t.nValue);
    EXPECT_EQ(t.nColor, c.byColor);
    EXPECT_EQ(t.nWhat, c.byWhat);
    EXPECT_EQ(t.nValue, c.byVal);
    EXPECT_EQ(255, c.bySortKey);
    EXPECT_EQ(255, c.nReplacedColor);
    EXPECT_EQ(255, c.nReplacedWhat);
    EXPECT_EQ(0, c.bHun);
    EXPECT_EQ(1, c.bFilled);
    EXPECT_EQ(0, c.bMark);
    EXPECT_EQ(0, c.bySelected);
    EXPECT_EQ(0, c.bHidden);
  }
}

TEST(SortCards, LevelTen_LevelCardsKey51WithGroupCount) {
  CZendralRules rules;
  rules.m_nLevel = Rank('T');
  std::vector<CardRecord> cards = MakeCards(rules, "cT dK sT cK hT");
  rules.SortCards(cards.data(), int(cards.size()), SORT_GROUPS);
  for (const CardRecord& c : cards) {
    SCOPED_TRACE(FormatCard(c));
    if (c.byWhat == Rank('T')) {
      // Level cards get key 51 in place of their group size, which stays readable as the group
      // count 3. The kings' key is simply their group size 2.
      EXPECT_EQ(51, c.bySortKey);
      EXPECT_EQ(3, c.byGroupCount);
    } else {
      EXPECT_EQ(2, c.bySortKey);
    }
  }
}

struct OrderCase {
  int nLevel;
  int nMode;
  const char* pszCards;
  const char* pszSorted;
};

const OrderCase kOrderCases[] = {
    // By rank with the level "10": jokers, level cards by suit, then A ... "2".
    {Rank('T'), SORT_RANK, "SJ BJ sT hT cA c3", "BJ SJ sT hT cA c3"},
    {Rank('T'), SORT_RANK, "c3 hT cA SJ sT BJ", "BJ SJ sT hT cA c3"},
    // By groups: the triple, then the pair, then the single.
    {Rank('2'), SORT_GROUPS, "hA c5 cK d5 sK dK", "sK dK cK d5 c5 hA"},
    // Working order: a wild card standing for a "7" goes before the other sevens.
    {Rank('9'), SORT_WORKING, "s7 d7 h9>h7 c7", "h9>h7 c7 d7 s7"},
    {Rank('9'), SORT_WORKING_SAME, "s7 d7 h9>h7 c7", "h9>h7 c7 d7 s7"},
    {Rank('9'), SORT_WORKING_DESC, "c7 h9>h7 s8 d7", "s8 d7 c7 h9>h7"},
    // The two copies of one card come out by server value, in every mode.
    {Rank('2'), SORT_GROUPS, "cK cK", "cK cK"},
    {Rank('2'), SORT_WORKING, "SJ SJ", "SJ SJ"},
};

TEST(SortCards, Modes_GiveTheirOrders) {
  CZendralRules rules;
  for (const OrderCase& t : kOrderCases) {
    SCOPED_TRACE(t.pszCards);
    rules.m_nLevel = t.nLevel;
    std::vector<CardRecord> cards = MakeCards(rules, t.pszCards);
    rules.SortCards(cards.data(), int(cards.size()), t.nMode);
    EXPECT_EQ(t.pszSorted, FormatCards(cards.data(), int(cards.size())));
  }
}

TEST(SortCards, TwoCopies_SecondDeckLast) {
  CZendralRules rules;
  CardRecord cards[2];
  // The second-deck king of clubs, 11 + 54 = 65, goes in first, so the sort has to swap the pair.
  // Both copies print alike, hence the check by server value.
  rules.DecodeCard(&cards[0], 11 + 54);
  rules.DecodeCard(&cards[1], 11);
  for (int nMode = 0; nMode <= 4; ++nMode) {
    SCOPED_TRACE(nMode);
    rules.SortCards(cards, 2, nMode);
    EXPECT_EQ(11, cards[0].byVal);
  }
}

// A sort whose order is total gives one result for every arrangement of the same
// cards; the open pairs of the working orders (a wild card standing for a "7"
// against the natural hearts "7") must not make the result depend on the input.
TEST(SortCards, AnyInputOrder_SameResultInEveryMode) {
  CZendralRules rules;
  // The fixed seed repeats the same deals on each run with the same standard library, so a failing
  // set can be found again.
  std::mt19937 rng(7);
  for (int nSet = 0; nSet < 200; ++nSet) {
    rules.m_nLevel = nSet % 13;
    std::vector<int> deck(108);
    for (int i = 0; i < 108; ++i) deck[size_t(i)] = i;
    std::shuffle(deck.begin(), deck.end(), rng);
    std::vector<CardRecord> cards(27);
    for (int i = 0; i < 27; ++i) rules.DecodeCard(&cards[size_t(i)], deck[size_t(i)]);
    for (CardRecord& c : cards) {
      // Wild cards standing for a random rank, so that they tie with naturals.
      if (rules.IsHun(&c) && rng() % 2) {
        c.bHun = 1;
        c.nReplacedColor = SUIT_HEARTS;
        c.nReplacedWhat = uint8_t(rng() % 13);
      }
    }
    for (int nMode = 0; nMode <= 5; ++nMode) {
      std::vector<CardRecord> first = cards;
      rules.SortCards(first.data(), 27, nMode);
      for (int k = 0; k < 5; ++k) {
        std::vector<CardRecord> again = cards;
        std::shuffle(again.begin(), again.end(), rng);
        rules.SortCards(again.data(), 27, nMode);
        ASSERT_EQ(FormatCards(first.data(), 27), FormatCards(again.data(), 27))
            << "set " << nSet << " mode " << nMode;
        // Equal text still allows the two copies of a card to have changed places; the server
        // values tell them apart.
        for (int i = 0; i < 27; ++i) ASSERT_EQ(first[size_t(i)].byVal, again[size_t(i)].byVal);
      }
    }
  }
}

TEST(SortPlayerCards, HandCountAboveArray_SortsOnlyTheArray) {
  CZendralRules rules;
  CardRecord guard = rules.m_aTableCards[0][0];
  guard.byVal = 99;
  rules.m_aTableCards[0][0] = guard;
  for (int i = 0; i < kHandCapacity; ++i) rules.DecodeCard(&rules.m_aHands[3][i], 107 - i);
  // The stored count of 60 exceeds the array, so the sort has to stop at kHandCapacity or it would
  // move cards beyond the hand. The 99 planted in the first table card shows whether that card was
  // disturbed.
  rules.SetHandCount(3, 60);
  rules.SortPlayerCards(3);
  EXPECT_EQ(99, rules.m_aTableCards[0][0].byVal);
}

struct SideCase {
  int nSeat;
  int nSide;
};

TEST(GetSide, OwnSeatTwo_MapsEverySeat) {
  CZendralRules rules;
  rules.m_nSeat = 2;
  // The cases fit (seat - own seat + 3) % 4, which puts the own seat on side 3: seat 3 gives (3 -
  // 2 + 3) % 4 = 0. GetPlayerSeat must undo the mapping.
  const SideCase cases[] = {{2, 3}, {0, 1}, {3, 0}, {1, 2}};
  for (const SideCase& t : cases) {
    SCOPED_TRACE(t.nSeat);
    EXPECT_EQ(t.nSide, rules.GetSide(t.nSeat));
    EXPECT_EQ(t.nSeat, rules.GetPlayerSeat(t.nSide));
  }
}

TEST(CountHun, CountsOnlyWildCardsWithoutRole) {
  CZendralRules rules;
  rules.m_nLevel = Rank('7');
  // One h7 is free and the other already stands for s4. The s7 has the level rank but the wrong
  // suit, and hA the right suit but another rank, so the count is 1.
  std::vector<CardRecord> cards = MakeCards(rules, "h7 h7>s4 s7 hA");
  EXPECT_EQ(1, rules.CountHun(cards.data(), int(cards.size())));
}

TEST(IsHun, NullOrOtherSuit_IsNotWild) {
  CZendralRules rules;
  rules.m_nLevel = Rank('7');
  std::vector<CardRecord> cards = MakeCards(rules, "h7 s7 h8");
  EXPECT_EQ(0, rules.IsHun(nullptr));
  EXPECT_EQ(1, rules.IsHun(&cards[0]));
  EXPECT_EQ(0, rules.IsHun(&cards[1]));
  EXPECT_EQ(0, rules.IsHun(&cards[2]));
}

TEST(ClearMarks, FullClearsRolesMarkOnlyKeepsThem) {
  CZendralRules rules;
  rules.m_nLevel = Rank('7');
  std::vector<CardRecord> cards = MakeCards(rules, "h7>s4");
  cards[0].bMark = 1;
  // With the last argument 0 only the mark goes; with 1 the role goes too and its suit returns to
  // 255, the value DecodeCard gives.
  rules.ClearMarks(cards.data(), 1, 0);
  EXPECT_EQ(0, cards[0].bMark);
  EXPECT_EQ("h7>s4", FormatCard(cards[0]));
  rules.ClearMarks(cards.data(), 1, 1);
  EXPECT_EQ("h7", FormatCard(cards[0]));
  EXPECT_EQ(255, cards[0].nReplacedColor);
  rules.ClearMarks(nullptr, 5, 1);  // does nothing
  rules.ClearMarks(cards.data(), 0, 1);
}

TEST(ResetHandSelection, ClearsSelectionAndRoleFlagOnly) {
  CZendralRules rules;
  rules.m_nLevel = Rank('7');
  SetHand(rules, 3, MakeCards(rules, "h7>s4 cA"));
  rules.m_aHands[3][0].bySelected = 1;
  rules.ResetHandSelection(3);
  EXPECT_EQ(0, rules.m_aHands[3][0].bySelected);
  EXPECT_EQ(0, rules.m_aHands[3][0].bHun);
  // The replaced rank stays behind after bHun is cleared, so a reader must test bHun before using
  // it.
  EXPECT_EQ(Rank('4'), rules.m_aHands[3][0].nReplacedWhat);
}

TEST(AddTableCards, AppendsWithCount) {
  CZendralRules rules;
  rules.SetPlayedCount(1, 2);
  rules.AddTableCards(1, Rank('Q'), SUIT_SPADES, 1);
  EXPECT_EQ(3, rules.GetPlayedCount(1));
  EXPECT_EQ(Rank('Q'), rules.m_aTableCards[1][2].byWhat);
  EXPECT_EQ(SUIT_SPADES, rules.m_aTableCards[1][2].byColor);
  EXPECT_EQ(1, rules.m_aTableCards[1][2].bFilled);
}

TEST(AddTableCards, FullRow_StopsAtForty) {
  CZendralRules rules;
  rules.m_aTableCards[2][0].byWhat = 7;
  rules.SetPlayedCount(1, 39);
  // Only one of the three queens fits after 39 cards. A write past slot 39 could reach the next
  // row, whose first card holds 7 to reveal it.
  rules.AddTableCards(1, Rank('Q'), SUIT_SPADES, 3);
  EXPECT_EQ(40, rules.GetPlayedCount(1));
  EXPECT_EQ(7, rules.m_aTableCards[2][0].byWhat);
}

}  // namespace
