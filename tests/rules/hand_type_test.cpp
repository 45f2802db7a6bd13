#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"
#include "tests/rules/rules_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TypeCase {
  char cLevel;
  const char* pszCards;
  const char* pszTyped;  // "CODE cards" in the order GetCardType leaves them
};

std::string Typed(CZendralRules& rules, char cLevel, const char* pszCards) {
  rules.m_nLevel = Rank(cLevel);
  std::vector<CardRecord> cards = MakeCards(rules, pszCards);
  const int nType = rules.GetCardType(cards.data(), int(cards.size()));
  // The records of an invalid set carry no meaning, nor does their order.
  if (nType == 0) return "0";
  return std::to_string(nType) + " " + FormatCards(cards.data(), int(cards.size()));
}

template <size_t N>
void ExpectTyped(const TypeCase (&cases)[N]) {
  CZendralRules rules;
  for (const TypeCase& t : cases) {
    SCOPED_TRACE(t.pszCards);
    EXPECT_EQ(t.pszTyped, Typed(rules, t.cLevel, t.pszCards));
  }
}

const TypeCase kPairsAndKinds[] = {
    {'7', "s7 h7", "2 h7 s7"},     // level card and wild card: no role needed
    {'7', "h7 h7", "2 h7 h7"},     // two wild cards alone
    {'7', "SJ h7", "2 h7>SJ SJ"},  // the wild card stands for the joker
    {'7', "SJ BJ", "0"},
    {'7', "SJ SJ", "2 SJ SJ"},
    {'7', "SJ h7 SJ", "0"},  // jokers make no triple
    {'7', "cK h7 sK", "3 h7>hK cK sK"},
    {'7', "SJ BJ SJ BJ", "22 SJ SJ BJ BJ"},
    {'7', "SJ BJ SJ h7", "0"},
    {'7', "c9 s9 d9 s9", "14 c9 d9 s9 s9"},
    {'7', "c9 s9 h7 d9", "14 h7>h9 c9 d9 s9"},
    {'2', "c8 d8 h8 s8 c8 d8", "17 h8 c8 c8 d8 d8 s8"},  // six of a kind, not runs
    {'5', "c9 c9 d9 d9 h9 h9 s9 s9 h5 h5", "21 h5>h9 h9 h5>h9 h9 c9 c9 d9 d9 s9 s9"},
    {'5', "c9 d8", "0"},
};

TEST(GetCardType, PairsTriplesAndKinds) { ExpectTyped(kPairsAndKinds); }

const TypeCase kStraights[] = {
    // Level "2": the hearts "2" as itself inside A-2-3-4-5.
    {'2', "sA h2 c3 d4 c5", "4 h2 c3 d4 c5 sA"},
    // ... or standing for the "5" when a natural "2" is there.
    {'2', "cA s2 c3 d4 h2", "4 h2>h5 s2 c3 d4 cA"},
    {'2', "cJ dQ cK cA h2", "4 h2>hT cJ dQ cK cA"},
    {'2', "c3 d4 c6 c7 h2", "4 h2>h5 c3 d4 c6 c7"},
    // An ace with a low "3" is tried only as A-2-3-4-5, which this is not.
    {'2', "c3 d4 c5 c6 cA", "0"},
    {'2', "cK cA c2 c3 d4", "0"},  // no K-A-2
    {'2', "cT dJ cQ dK cA", "4 cT dJ cQ dK cA"},
    // Level "5": the wild card completes a flush in the flush's suit.
    {'5', "s9 sT sJ sQ h5", "16 h5>sK s9 sT sJ sQ"},
    {'5', "h9 hT hJ hQ h5", "16 h5>hK h9 hT hJ hQ"},
    // Level "7": standing as itself, the wild card becomes the spades "7".
    {'7', "s5 s6 s8 s9 h7", "16 s5 s6 h7>s7 s8 s9"},
};

TEST(GetCardType, StraightsAndStraightFlushes) { ExpectTyped(kStraights); }

// A flush test that fails on its last card has already given the wild card the
// flush's suit; the straight that is typed next must not inherit it.
const TypeCase kNoLeakedRoles[] = {
    {'5', "s9 sT sJ dQ h5", "4 h5>hK s9 sT sJ dQ"},
    {'5', "s3 s4 h5 s6 d7", "4 s3 s4 h5 s6 d7"},
};

TEST(GetCardType, FailedFlushTest_LeavesNoRoleForTheStraight) { ExpectTyped(kNoLeakedRoles); }

const TypeCase kFullHouses[] = {
    {'2', "cK dK sK c5 d5", "6 cK dK sK c5 d5"},
    {'2', "c5 d5 cK dK sK", "6 cK dK sK c5 d5"},  // the triple goes first
    {'9', "h9 cK dK sK c5", "6 cK dK sK h9>h5 c5"},
    {'9', "h9 cK dK c5 d5", "6 h9>hK cK dK c5 d5"},
    {'9', "h9 h9 cK dK c5", "6 h9>hK cK dK h9>h5 c5"},
    {'9', "SJ SJ cK dK sK", "6 cK dK sK SJ SJ"},
    {'2', "cK c5 d5 s5 c3", "0"},
    {'2', "SJ c5 d5 s5 c3", "0"},
};

TEST(GetCardType, TripleWithPair) { ExpectTyped(kFullHouses); }

const TypeCase kRuns[] = {
    {'2', "cA dA c2 d2 c3 d3", "2 c2 d2 c3 d3 cA dA"},
    {'2', "cQ dQ cK dK cA dA", "2 cQ dQ cK dK cA dA"},
    {'2', "cK dK cA dA c2 d2", "0"},
    {'9', "c3 d3 c4 d4 h9 h9", "2 c3 d3 c4 d4 h9>h5 h9>h5"},
    {'2', "c3 d3 s3 c4 d4 s4", "3 c3 d3 s3 c4 d4 s4"},
    {'2', "cA dA sA c2 d2 s2", "3 c2 d2 s2 cA dA sA"},
    // A-2-3 with both "2"s from the wild cards: the ace fits no other run.
    {'9', "cA dA c3 d3 h9 h9", "2 c3 d3 h9>h2 h9>h2 cA dA"},
};

TEST(GetCardType, ConsecutivePairsAndTriples) { ExpectTyped(kRuns); }

TEST(IsManySame3, TwoPairsAndTwoWildCards_AreTwoTriples) {
  CZendralRules rules;
  rules.m_nLevel = Rank('9');
  std::vector<CardRecord> cards = MakeCards(rules, "c3 d3 c4 d4 h9 h9");
  ASSERT_EQ(1, rules.IsManySame3(cards.data(), 6));
  EXPECT_EQ("c3 d3 c4 d4 h9>h3 h9>h4", FormatCards(cards.data(), 6));
}

TEST(IsManySame2, WritesLogLineWithUserName) {
  struct Sink : IRulesLog {
    std::vector<std::string> lines;
    void Write(const char* psz) override { lines.push_back(psz); }
  } sink;
  struct Named : CZendralRules {
    const char* GetOwnUserName() const override { return "alice"; }
  } rules;
  rules.SetLog(&sink);
  rules.m_nLevel = Rank('9');
  std::vector<CardRecord> cards = MakeCards(rules, "c3 d3 c4 d4 h9 h9");
  rules.IsManySame2(cards.data(), 6);
  ASSERT_EQ(1u, sink.lines.size());
  // "【IsManySame2统计】 username:alice, ..." in code page 936.
  EXPECT_EQ(
      "\xA1\xBEIsManySame2\xCD\xB3\xBC\xC6\xA1\xBF username:alice, nMinWhat:1, nHunCount:2, "
      "bHasA:0",
      sink.lines[0]);
}

TEST(GetCardType, MoreThanTenCards_IsInvalid) {
  CZendralRules rules;
  rules.m_nLevel = Rank('2');
  std::vector<CardRecord> cards =
      MakeCards(rules,
                "c9 c9 d9 d9 h9 h9 s9 s9 c8 c8 d8 d8 h8 h8 s8 s8 c7 c7 d7 d7 h7 h7 s7 s7 "
                "c6 c6 d6 d6 h6 h6 s6 s6 c5 c5 d5 d5 h5 h5 s5 s5");
  ASSERT_EQ(40u, cards.size());
  EXPECT_EQ(0, rules.GetCardType(cards.data(), 40));
  EXPECT_EQ(0, rules.GetCardType(cards.data(), 0));
  EXPECT_EQ(0, rules.GetCardType(nullptr, 3));
}

}  // namespace
