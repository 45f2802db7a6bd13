#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"
#include "tests/rules/rules_test_util.h"
#include "tests/tools/rules_probe/probe_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HintCase {
  const char* pszCommand;  // "hints L | last | hand", the last play as the table holds it
  const char* pszAnswer;
};

const HintCase kHintCases[] = {
    // A single "9" at level "2": the "10", the level "2", the small joker, then one K
    // taken from the pair.
    {"hints 2 | c9 | cT cK dK c2 SJ", "4\n8 cT\n51 c2\n52 SJ\n2011 dK\n"},
    // After a level-rank single only the jokers; both copies of the small joker: 2052.
    {"hints 2 | d2 | SJ SJ BJ cA cK", "2\n53 BJ\n2052 SJ\n"},
    // A pair of K at level "5": a pair from the three aces, a pair from the three
    // level-rank cards, then the bomb the wild card completes.
    {"hints 5 | cK dK | cA dA sA s5 c5 h5", "3\n2012 sA dA\n2051 s5 c5\n2412 h5>?A sA dA cA\n"},
    // 3-4-5-6-7: straights from the "4" to the "10"; 2-3-4-5-6 does not beat it.
    {"hints K | c3 d4 c5 d6 c7 | c2 d3 c4 d5 c6 d7 c8 d9 cT dJ cQ dK cA",
     "7\n2 c4 d5 c6 d7 c8\n3 d5 c6 d7 c8 d9\n4 c6 d7 c8 d9 cT\n5 d7 c8 d9 cT dJ\n"
     "6 c8 d9 cT dJ cQ\n7 d9 cT dJ cQ dK\n8 cT dJ cQ dK cA\n"},
    // The ace-low straight is the lowest: 2-3-4-5-6 beats it.
    {"hints K | cA d2 c3 d4 c5 | c2 d3 c4 d5 c6 d7", "2\n0 c2 d3 c4 d5 c6\n1 d3 c4 d5 c6 d7\n"},
    // Four jokers: nothing beats them.
    {"hints 2 | SJ SJ BJ BJ | c3 c3 d3 d3 h3 h3 s3 s3 h2 h2", "0\n"},
    // No play to beat.
    {"hints 2 | - | c3 d3", "0\n"},
};

TEST(Search, PartCases_OfferHintsInCodeOrder) {
  for (const HintCase& t : kHintCases) {
    SCOPED_TRACE(t.pszCommand);
    CRulesProbe probe;
    EXPECT_EQ(t.pszAnswer, probe.Answer(t.pszCommand));
  }
}

// Plays that a reading by the first card held would rank wrongly or lose,
// answered for correct play.
const HintCase kMendedCases[] = {
    // The ace-low straight as GetCardType leaves it ("2" ... "5", A) ranks the same
    // as with the ace in front.
    {"hints K | d2 c3 d4 c5 cA | c2 d3 c4 d5 c6 d7", "2\n0 c2 d3 c4 d5 c6\n1 d3 c4 d5 c6 d7\n"},
    // ... and with the wild card as the ace.
    {"hints 9 | h9>hA c2 d3 c4 d5 | c2 d3 c4 d5 c6 d7", "2\n0 c2 d3 c4 d5 c6\n1 d3 c4 d5 c6 d7\n"},
    // A wild card sorted in front of a straight that it tops: the straight is 4-8.
    {"hints 2 | h2>h8 c4 d5 c6 d7 | c5 d6 c7 d8 c9 dT", "2\n3 c5 d6 c7 d8 c9\n4 d6 c7 d8 c9 dT\n"},
    // A-2-3 of pairs and A-2 of triples are the lowest runs.
    {"hints K | c2 d2 c3 d3 cA dA | c2 d2 c3 d3 c4 d4", "1\n0 c2 d2 c3 d3 c4 d4\n"},
    {"hints K | c2 d2 s2 cA dA sA | c2 d2 s2 c3 d3 s3", "1\n0 c2 d2 s2 c3 d3 s3\n"},
    // After four of a kind every bigger bomb beats, nine of a kind included.
    {"hints K | c3 d3 s3 c3 | c9 c9 d9 d9 h9 h9 s9 s9 hK",
     "6\n807 s9 s9 d9 d9 c9 c9 h9 h9\n2407 s9 s9 d9 d9\n2507 s9 s9 d9 d9 c9\n"
     "2607 s9 s9 d9 d9 c9 c9\n2707 s9 s9 d9 d9 c9 c9 h9\n2907 hK>?9 s9 s9 d9 d9 c9 c9 h9 h9\n"},
    // A pair that cannot be completed (its wild card is in the triple as itself)
    // leaves no stray mark: the pair of aces still goes with the level triple.
    {"hints 5 | c3 d3 s3 c4 d4 | s5 c5 h5 cK cA dA",
     "3\n42 s5 c5 h5 dA cA\n522 s5 c5 h5 dA cA\n2277 s5 c5 h5>?A dA cA\n"},
};

TEST(Search, LostPlays_AreOffered) {
  for (const HintCase& t : kMendedCases) {
    SCOPED_TRACE(t.pszCommand);
    CRulesProbe probe;
    EXPECT_EQ(t.pszAnswer, probe.Answer(t.pszCommand));
  }
}

// Thirty plays beat the single: the first 26 found are kept (singles, then the
// straight flushes in suit order), then sorted; four jokers come too late.
TEST(Search, ThirtyPossibleHints_KeepsFirst26Found) {
  CZendralRules rules;
  rules.m_nLevel = Rank('A');
  SetTable(rules, 0, MakeCards(rules, "c2"));
  SetHand(rules, 3,
          MakeCards(rules,
                    "c3 d3 c4 d4 c5 d5 c6 d6 c7 d7 c8 d8 c9 d9 cT dT cJ dJ cQ dQ cK dK "
                    "SJ SJ BJ BJ cA"));
  ASSERT_EQ(26, rules.Search(3));
  std::vector<int> codes;
  for (int i = 0; i < 26; ++i) codes.push_back(rules.GetHint(i).nCode);
  EXPECT_EQ((std::vector<int>{51,   551,  551,  552,  552,  553,  553,  554,  554,
                              555,  556,  557,  558,  2001, 2002, 2003, 2004, 2005,
                              2006, 2007, 2008, 2009, 2010, 2011, 2052, 2053}),
            codes);
  // Equal codes keep the order they were found in: clubs before diamonds.
  EXPECT_EQ(SUIT_CLUBS, rules.GetHint(1).aCards[0].byColor);
  EXPECT_EQ(SUIT_DIAMONDS, rules.GetHint(2).aCards[0].byColor);
}

struct SearchFixture : ::testing::Test {
  void SetUp() override {
    rules.m_nLevel = Rank('2');
    SetTable(rules, 0, MakeCards(rules, "c9"));
    SetHand(rules, 3, MakeCards(rules, "cT cK dK c2 SJ"));
  }
  CZendralRules rules;
};

TEST_F(SearchFixture, NothingChanged_TableIsNotRebuilt) {
  ASSERT_EQ(4, rules.Search(3));
  EXPECT_EQ(0, rules.IsHintStale());
  SetHand(rules, 3, MakeCards(rules, "cA"));
  EXPECT_EQ(4, rules.Search(3));
  EXPECT_EQ(8, rules.GetHint(0).nCode);
  rules.SetHintStale();
  EXPECT_EQ(1, rules.Search(3));
}

TEST_F(SearchFixture, CursorPastLastHint_WrapsToFirst) {
  ASSERT_EQ(4, rules.Search(3));
  rules.m_nHintIndex = 3;
  EXPECT_EQ(4, rules.Search(3));
  EXPECT_EQ(3, rules.m_nHintIndex);
  rules.m_nHintIndex = 4;
  EXPECT_EQ(4, rules.Search(3));
  EXPECT_EQ(0, rules.m_nHintIndex);
}

TEST_F(SearchFixture, Rebuild_PutsCursorBackToFirst) {
  ASSERT_EQ(4, rules.Search(3));
  rules.m_nHintIndex = 2;
  rules.SetHintStale();
  ASSERT_EQ(4, rules.Search(3));
  EXPECT_EQ(0, rules.m_nHintIndex);
}

TEST_F(SearchFixture, FourJokersOnTable_NoHintsAndStaysStale) {
  SetTable(rules, 0, MakeCards(rules, "SJ SJ BJ BJ"));
  EXPECT_EQ(0, rules.Search(3));
  EXPECT_EQ(1, rules.IsHintStale());
  EXPECT_EQ(0, rules.Search(3));
}

TEST_F(SearchFixture, NoLastSideOrEmptyPlay_NoHints) {
  rules.m_nLastSide = -1;
  EXPECT_EQ(0, rules.Search(3));
  rules.m_nLastSide = 0;
  rules.SetPlayedCount(0, 0);
  EXPECT_EQ(0, rules.Search(3));
}

// A broadcast may carry 40 records and a deal 41, but the working copies hold 27.
TEST_F(SearchFixture, PlayOfFortyCards_NoHintsNoOverrun) {
  for (int i = 0; i < kTableCapacity; ++i) rules.DecodeCard(&rules.m_aTableCards[0][i], i);
  rules.SetPlayedCount(0, kTableCapacity);
  EXPECT_EQ(0, rules.Search(3));
  EXPECT_EQ(1, rules.IsHintStale());
  rules.SetPlayedCount(0, 200);  // a count beyond the row is cut to the row
  EXPECT_EQ(0, rules.Search(3));
}

TEST_F(SearchFixture, LastPlayOf28_NoHints) {
  std::vector<CardRecord> last(28);
  for (int i = 0; i < 28; ++i) rules.DecodeCard(&last[size_t(i)], i);
  EXPECT_EQ(0, rules.SearchByType(last.data(), 28, 3));
  EXPECT_EQ(1, rules.IsHintStale());
}

TEST_F(SearchFixture, HandAboveFullHand_NoHints) {
  for (int i = 0; i < kHandCapacity; ++i) rules.DecodeCard(&rules.m_aHands[3][i], 107 - i);
  rules.SetHandCount(3, kHandCapacity);
  EXPECT_EQ(0, rules.Search(3));
  rules.SetHandCount(3, 1000);
  EXPECT_EQ(0, rules.Search(3));
}

TEST_F(SearchFixture, HintCopies_CountTheirWildCards) {
  SetTable(rules, 0, MakeCards(rules, "cK dK"));
  SetHand(rules, 3, MakeCards(rules, "cA h2 c3"));
  ASSERT_EQ(1, rules.Search(3));
  EXPECT_EQ(2012, rules.GetHint(0).nCode);
  EXPECT_EQ(2, rules.GetHint(0).nCardCount);
  EXPECT_EQ(1, rules.GetHint(0).nHunCount);
}

TEST(AddHint, Refusals) {
  CZendralRules rules;
  std::vector<CardRecord> cards = MakeCards(rules, "cA cK");
  EXPECT_EQ(0, rules.AddHint(1, cards.data(), 2));  // nothing marked
  cards[0].bMark = 1;
  EXPECT_EQ(0, rules.AddHint(1, nullptr, 2));
  EXPECT_EQ(0, rules.AddHint(1, cards.data(), 0));
  EXPECT_EQ(0, rules.AddHint(1, cards.data(), 28));
  for (int i = 0; i < kMaxHints; ++i) ASSERT_EQ(1, rules.AddHint(i, cards.data(), 2));
  EXPECT_EQ(0, rules.AddHint(99, cards.data(), 2));  // the table is full
  EXPECT_EQ(kMaxHints, rules.GetHintCount());
}

TEST(SortHints, CodeThenCardCount) {
  CZendralRules rules;
  std::vector<CardRecord> cards = MakeCards(rules, "cA cK cQ");
  const int kAdd[][2] = {{5, 3}, {2, 2}, {5, 1}, {2, 1}};
  for (const auto& a : kAdd) {
    rules.ClearMarks(cards.data(), 3, 1);
    for (int i = 0; i < a[1]; ++i) cards[size_t(i)].bMark = 1;
    rules.AddHint(a[0], cards.data(), 3);
  }
  rules.SortHints();
  EXPECT_EQ((std::vector<std::string>{"2 cA", "2 cA cK", "5 cA", "5 cA cK cQ"}), HintLines(rules));
}

TEST(Search, LogLinesCarrySourceAndUser) {
  struct Sink : IRulesLog {
    std::vector<std::string> lines;
    void Write(const char* psz) override { lines.push_back(psz); }
  } sink;
  struct Named : CZendralRules {
    const char* GetOwnUserName() const override { return "bob"; }
  } rules;
  rules.SetLog(&sink);
  rules.m_nLevel = Rank('2');
  SetTable(rules, 0, MakeCards(rules, "c3 d4 c5 d6 c7"));
  SetHand(rules, 3, MakeCards(rules, "c4 d5 c6 d7 c8"));
  ASSERT_EQ(1, rules.Search(3));
  ASSERT_EQ(2u, sink.lines.size());
  // "【搜索】hint_search.cpp(NN) nStartWhat:1"
  EXPECT_EQ(0u, sink.lines[0].find("\xA1\xBE\xCB\xD1\xCB\xF7\xA1\xBFhint_search.cpp("));
  EXPECT_NE(std::string::npos, sink.lines[0].find(") nStartWhat:1"));
  // "【搜索，牌型】username:bob, nStartWhat:1, nCardType:4, nCardCount:5"
  EXPECT_EQ(
      "\xA1\xBE\xCB\xD1\xCB\xF7\xA3\xAC\xC5\xC6\xD0\xCD\xA1\xBFusername:bob, nStartWhat:1, "
      "nCardType:4, nCardCount:5",
      sink.lines[1]);
}

}  // namespace
