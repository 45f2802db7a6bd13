/*
 * Tests the finders that pick a combination out of a sorted hand by marking its cards, and the
 * list of straight flushes built from the own hand. A hand gets its level and is sorted, one
 * finder runs, and the marked cards are compared in hand order. A wild card that stands for
 * another card shows its role after the > sign. BuildFlushHints collects such finds as coded
 * hints, flags the suits that have one and resets the list's cursor.
 */
#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"
#include "tests/rules/rules_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A hand at a level, sorted so that its group sizes are current.
struct Hand {
  Hand(char cLevel, const char* pszCards, int nMode = SORT_RANK) {
    // The level has to be set before the sort, which places level cards by it, and before free()
    // counts the wild cards.
    rules.m_nLevel = Rank(cLevel);
    cards = MakeCards(rules, pszCards);
    rules.SortCards(cards.data(), n(), nMode);
  }
  int n() const { return int(cards.size()); }
  int free() const { return rules.CountHun(cards.data(), n()); }
  CZendralRules rules;
  std::vector<CardRecord> cards;
};

TEST(SearchSameEx, ExactPairOfATriple_Fails) {
  Hand h('2', "c9 d9 s9 cK");
  // The fifth argument 1 asks for a group of exactly the given size, so a pair out of three nines
  // is refused. With 0, as in the next test, the triple may be split.
  EXPECT_EQ(0, h.rules.SearchSameEx(Rank('9'), 2, h.cards.data(), h.n(), 1, 1, 1));
}

TEST(SearchSameEx, OtherPairOfATriple_TakesFirstTwoInHandOrder) {
  Hand h('2', "c9 d9 s9 cK");
  ASSERT_EQ(1, h.rules.SearchSameEx(Rank('9'), 2, h.cards.data(), h.n(), 0, 1, 1));
  EXPECT_EQ("s9 d9", MarkedCards(h.cards));
}

TEST(SearchSameEx, OtherPairFromOneCard_WildCardStandsForIt) {
  Hand h('2', "c9 h2 cK");
  ASSERT_EQ(1, h.rules.SearchSameEx(Rank('9'), 2, h.cards.data(), h.n(), 0, 1, 1));
  // The role's suit is left open by this finder.
  EXPECT_EQ("h2>?9 c9", MarkedCards(h.cards));
}

TEST(SearchSameEx, JokerPairWithWildCard_Fails) {
  Hand h('2', "SJ h2 cK");
  // This finder does not complete a joker pair with a wild card, although GetCardType does type SJ
  // with a wild card as a pair.
  EXPECT_EQ(0, h.rules.SearchSameEx(kSmallJoker, 2, h.cards.data(), h.n(), 0, 1, 1));
}

// The triple-with-a-pair search looks for pairs without clearing: a pair that
// cannot be completed must leave the triple as it was, with no stray mark.
TEST(SearchSameEx, FillerAlreadyTakenAsItself_FailsWithoutMarking) {
  Hand h('5', "s5 c5 h5 cK cA dA");
  ASSERT_EQ(1, h.rules.SearchSameEx(Rank('5'), 3, h.cards.data(), h.n(), 1, 1, 1));
  // The h5 is the hand's only wild card and already serves as the third five, so the lone king
  // finds no partner.
  EXPECT_EQ(0, h.rules.SearchSameEx(Rank('K'), 2, h.cards.data(), h.n(), 0, 0, 0));
  EXPECT_EQ("s5 c5 h5", MarkedCards(h.cards));
}

TEST(SearchSame2, RunOfPairs_WildCardFillsTheGap) {
  Hand h('9', "c3 d3 c4 c5 d5 h9", SORT_WORKING);
  ASSERT_EQ(1, h.rules.SearchSame2(Rank('3'), 3, h.free(), h.cards.data(), h.n(), 1, 1, 1));
  // Six cards are needed and five are natural, so h9 becomes the second four. It got its role
  // after the sort and therefore still stands last.
  EXPECT_EQ("c3 d3 c4 c5 d5 h9>h4", MarkedCards(h.cards));
}

// At most two cards of one rank: a third "3" must not take the "4"'s place.
TEST(SearchSame2, RunOfPairs_TakesTwoOfThree) {
  Hand h('9', "c3 d3 s3 c4 d4 c5 d5", SORT_WORKING);
  ASSERT_EQ(1, h.rules.SearchSame2(Rank('3'), 3, h.free(), h.cards.data(), h.n(), 1, 1, 1));
  EXPECT_EQ("c3 d3 c4 d4 c5 d5", MarkedCards(h.cards));
}

TEST(SearchSame2, PairFromFive_TakesTwo) {
  Hand h('2', "c9 d9 s9 c9 d9 cK");
  ASSERT_EQ(1, h.rules.SearchSame2(Rank('9'), 1, h.free(), h.cards.data(), h.n(), 1, 0, 1));
  EXPECT_EQ("s9 d9", MarkedCards(h.cards));
}

TEST(SearchSame3, TripleFromFive_TakesThree) {
  Hand h('2', "c9 d9 s9 c9 d9 cK");
  ASSERT_EQ(1, h.rules.SearchSame3(Rank('9'), 1, h.free(), h.cards.data(), h.n(), 1, 0, 1));
  // The sorted group is s9 d9 d9 c9 c9, and its first three cards are taken.
  EXPECT_EQ("s9 d9 d9", MarkedCards(h.cards));
}

TEST(SearchSame2, LevelRankAlone_IsNotTakenAsAPair) {
  Hand h('9', "c9 d9 cK");
  EXPECT_EQ(0, h.rules.SearchSame2(Rank('9'), 1, h.free(), h.cards.data(), h.n(), 1, 1, 1));
}

TEST(SearchStraight, GapAtQueen_WildCardFillsItAndAceStaysOut) {
  Hand h('2', "c9 dT cJ dK cA h2", SORT_WORKING);
  ASSERT_EQ(1, h.rules.SearchStraight(Rank('9'), 5, h.free(), h.cards.data(), h.n(), 1));
  EXPECT_EQ("h2>hQ c9 dT cJ dK", MarkedCards(h.cards));
}

TEST(SearchStraight, TwoGapsOneWildCard_FailsAndClears) {
  Hand h('2', "c9 cJ dK cA h2", SORT_WORKING);
  // Ten and queen are both missing, and the single wild card can fill only one of them.
  EXPECT_EQ(0, h.rules.SearchStraight(Rank('9'), 5, h.free(), h.cards.data(), h.n(), 1));
  EXPECT_EQ("", MarkedCards(h.cards));
}

TEST(SearchFlush, GapOfTheLevelRank_WildCardStandsAsItself) {
  Hand h('7', "s5 s6 s8 s9 h7 d7", SORT_WORKING);
  int nUsed = -1;
  ASSERT_EQ(1, h.rules.SearchFlush(Rank('5'), 5, h.free(), h.cards.data(), h.n(), 1, &nUsed,
                                   SUIT_SPADES));
  // The h7 counts as used although it carries no role, because the gap has its own rank.
  EXPECT_EQ(1, nUsed);
  EXPECT_EQ("s5 s6 h7 s8 s9", MarkedCards(h.cards));
  // Typed at play time, the wild card becomes the spades "7".
  std::vector<CardRecord> play;
  for (const CardRecord& c : h.cards) {
    if (c.bMark) play.push_back(c);
  }
  // Clearing marks and roles lets GetCardType assign the roles afresh, and it gives the wild card
  // the flush's suit.
  h.rules.ClearMarks(play.data(), 5, 1);
  EXPECT_EQ(CARDTYPE_STRAIGHTFLUSH, h.rules.GetCardType(play.data(), 5));
  EXPECT_EQ("s5 s6 h7>s7 s8 s9", FormatCards(play.data(), 5));
}

TEST(SearchFlushSuit, AceTwoFourAndBothWildCards_FillThreeAndFive) {
  Hand h('9', "sA s2 s4 h9 h9 cK", SORT_WORKING);
  int nUsed = -1;
  ASSERT_EQ(1, h.rules.SearchFlushSuit(h.free(), h.cards.data(), h.n(), 1, &nUsed, SUIT_SPADES));
  EXPECT_EQ(2, nUsed);
  // The spades 2, 4 and A leave 3 and 5 open, which takes both wild cards. The ace prints last
  // because the working order ranks it high even when it plays low.
  EXPECT_EQ("s2 s4 h9>s3 h9>s5 sA", MarkedCards(h.cards));
}

TEST(SearchFlushSuit, NoAceOfTheSuit_Fails) {
  Hand h('9', "hA s2 s3 s4 s5", SORT_WORKING);
  int nUsed = -1;
  EXPECT_EQ(0, h.rules.SearchFlushSuit(h.free(), h.cards.data(), h.n(), 1, &nUsed, SUIT_SPADES));
}

// The straight-flush list of the own hand.
struct FlushList {
  FlushList(char cLevel, const char* pszHand) {
    rules.m_nLevel = Rank(cLevel);
    SetHand(rules, 3, MakeCards(rules, pszHand));
    // The callback captures this, so a FlushList must not be copied or moved. It is set before the
    // first build, so nResets is 1 once construction ends.
    rules.SetFlushSuitReset([this] { ++nResets; });
    rules.BuildFlushHints();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < rules.GetFlushCount(); ++i) {
      const CardHint& e = rules.GetFlushHint(i);
      lines.push_back(std::to_string(e.nCode) + " " + std::to_string(e.nColor) + " " +
                      FormatCards(e.aCards, e.nCardCount));
    }
    return lines;
  }
  CZendralRules rules;
  int nResets = 0;
};

TEST(BuildFlushHints, AceLowWithTwoWildCards_Code1038) {
  FlushList f('9', "sA s2 s4 h9 h9 cK");
  ASSERT_EQ(1, f.rules.GetFlushCount());
  EXPECT_EQ("1038 3 s2 s4 h9>s3 h9>s5 sA", f.Lines()[0]);
  EXPECT_EQ(1, f.rules.m_abFlushSuit[SUIT_SPADES]);
  EXPECT_EQ(0, f.rules.m_abFlushSuit[SUIT_HEARTS]);
}

// From the J the window runs past the ace; the wild card fills the place beyond it.
TEST(BuildFlushHints, JackToAceWithWildCard_Code1048) {
  FlushList f('2', "sJ sQ sK sA h2 c5");
  ASSERT_EQ(1, f.rules.GetFlushCount());
  EXPECT_EQ("1048 3 h2>s? sJ sQ sK sA", f.Lines()[0]);
}

TEST(BuildFlushHints, SeveralSuits_SortedByCode) {
  FlushList f('2', "c3 c4 c5 c6 c7 c8 d9 dT dJ dQ dK");
  // The codes here fit suit * 13 + first rank, counting "2" as rank 0: clubs from 3 give 1,
  // diamonds from 9 give 13 + 7 = 20. Six clubs in a row yield two overlapping windows.
  EXPECT_EQ(
      (std::vector<std::string>{"1 0 c3 c4 c5 c6 c7", "2 0 c4 c5 c6 c7 c8", "20 1 d9 dT dJ dQ dK"}),
      f.Lines());
  EXPECT_EQ(1, f.rules.m_abFlushSuit[SUIT_CLUBS]);
  EXPECT_EQ(1, f.rules.m_abFlushSuit[SUIT_DIAMONDS]);
}

TEST(BuildFlushHints, NoStraightFlush_EmptyListAndNoFlags) {
  FlushList f('2', "c3 d4 c5 d6 c7 SJ BJ");
  EXPECT_EQ(0, f.rules.GetFlushCount());
  for (int nSuit = 0; nSuit < 4; ++nSuit) EXPECT_EQ(0, f.rules.m_abFlushSuit[nSuit]);
}

TEST(BuildFlushHints, Rebuild_ResetsViewSuitAndCursor) {
  FlushList f('2', "c3 c4 c5 c6 c7");
  f.rules.m_nFlushIndex = 1;
  f.rules.BuildFlushHints();
  EXPECT_EQ(2, f.nResets);
  EXPECT_EQ(0, f.rules.m_nFlushIndex);
}

TEST(AddFlushHint, FortyEntries_TheNextIsRefused) {
  Hand h('2', "c3 c4 c5 c6 c7");
  // No finder runs before AddFlushHint here, so the cards are marked by hand.
  for (CardRecord& c : h.cards) c.bMark = 1;
  for (int i = 0; i < 40; ++i) ASSERT_EQ(1, h.rules.AddFlushHint(i, h.cards.data(), h.n(), 0)) << i;
  EXPECT_EQ(0, h.rules.AddFlushHint(40, h.cards.data(), h.n(), 0));
  EXPECT_EQ(40, h.rules.GetFlushCount());
}

TEST(BuildFlushHints, HandAboveFullHand_NoList) {
  FlushList f('2', "c3 c4 c5 c6 c7");
  // The constructor has already listed this hand's flush, so the rebuild at 28 cards, one above a
  // full hand, must also empty the old list and flags.
  f.rules.SetHandCount(3, 28);
  f.rules.BuildFlushHints();
  EXPECT_EQ(0, f.rules.GetFlushCount());
  EXPECT_EQ(0, f.rules.m_abFlushSuit[SUIT_CLUBS]);
}

}  // namespace
