// The hint search over many random deals and levels: every hint is made of the own
// cards, each at most once, and, typed again as the player would play it, beats
// the last play by the game's order of strength (judged here independently).
#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"
#include "tests/rules/rules_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Strength {
  int nBomb;  // 0 no bomb; 1 four, 2 five, 3 straight flush, 4..8 six to ten, 9 four jokers
  int nType;  // the non-bomb family
  int nCount;
  int nRank;  // rank within the family; the level rank is 51, the jokers 52 / 53
};

int BombClass(int nType) {
  switch (nType) {
    case CARDTYPE_FOUR:
      return 1;
    case CARDTYPE_FIVE:
      return 2;
    case CARDTYPE_STRAIGHTFLUSH:
      return 3;
    case CARDTYPE_FOURJOKERS:
      return 9;
    default:
      return nType >= CARDTYPE_SIX && nType <= CARDTYPE_TEN ? 4 + nType - CARDTYPE_SIX : 0;
  }
}

// The rank a typed play is compared by, from the cards as they are read: a wild
// card counts as the card it stands for.
Strength StrengthOf(const CZendralRules& rules, int nType, const CardRecord* p, int n) {
  int anRank[kMaxHandCards];
  for (int i = 0; i < n; ++i) {
    anRank[i] = rules.IsHun(&p[i]) && p[i].bHun ? p[i].nReplacedWhat : p[i].byWhat;
  }
  std::sort(anRank, anRank + n);
  const auto asLevel = [&](int r) { return r == rules.m_nLevel ? 51 : r; };
  Strength s{BombClass(nType), nType, n, 0};
  switch (nType) {
    case CARDTYPE_STRAIGHT:
    case CARDTYPE_STRAIGHTFLUSH:
      s.nRank = anRank[n - 1] == kRankAce && anRank[0] == 0 ? -1 : anRank[0];
      break;
    case CARDTYPE_PAIR:
    case CARDTYPE_TRIPLE:
      if (n == 6) {
        s.nRank = anRank[n - 1] == kRankAce && anRank[0] == 0 ? -1 : anRank[0];
      } else {
        s.nRank = asLevel(anRank[n - 1]);
      }
      break;
    case CARDTYPE_FULLHOUSE:
      s.nRank = asLevel(anRank[2]);  // the middle card belongs to the triple
      break;
    default:
      s.nRank = asLevel(anRank[n - 1]);
      break;
  }
  return s;
}

bool Beats(const Strength& a, const Strength& b) {
  if (a.nBomb != b.nBomb) return a.nBomb > b.nBomb;
  if (a.nBomb == 0 && (a.nType != b.nType || a.nCount != b.nCount)) return false;
  return a.nRank > b.nRank;
}

// The ways the player can play the cards: GetCardType, and for six cards that read
// both as three pairs and as two triples the reading the player then picks.
std::vector<Strength> Readings(CZendralRules& rules, const CardRecord* pHint, int n) {
  std::vector<Strength> out;
  std::vector<CardRecord> cards(pHint, pHint + n);
  rules.ClearMarks(cards.data(), n, 1);
  const int nType = rules.GetCardType(cards.data(), n);
  if (nType) out.push_back(StrengthOf(rules, nType, cards.data(), n));
  if (n == 6) {
    for (int k = 0; k < 2; ++k) {
      cards.assign(pHint, pHint + n);
      rules.ClearMarks(cards.data(), n, 1);
      if (k == 0 ? rules.IsManySame2(cards.data(), n) : rules.IsManySame3(cards.data(), n)) {
        out.push_back(StrengthOf(rules, k == 0 ? CARDTYPE_PAIR : CARDTYPE_TRIPLE, cards.data(), n));
      }
    }
  }
  return out;
}

// The last play as the document holds it: typed, with the ace in front of an
// ace-low straight.
std::vector<CardRecord> AsPlayed(CZendralRules& rules, const CardHint& e, int* pnType) {
  std::vector<CardRecord> cards(e.aCards, e.aCards + e.nCardCount);
  rules.ClearMarks(cards.data(), e.nCardCount, 1);
  *pnType = rules.GetCardType(cards.data(), e.nCardCount);
  if ((*pnType == CARDTYPE_STRAIGHT || *pnType == CARDTYPE_STRAIGHTFLUSH)) {
    const auto rank = [](const CardRecord& c) { return c.bHun ? c.nReplacedWhat : c.byWhat; };
    if (rank(cards[4]) == kRankAce && rank(cards[0]) == 0) {
      std::rotate(cards.begin(), cards.begin() + 4, cards.end());
    }
  }
  return cards;
}

// Weak plays of each family that the other players' hints are drawn from.
const char* const kSeeds[] = {
    "c3",
    "c3 d3",
    "c3 d3 s3",
    "cA d2 c3 d4 c5",
    "c3 d3 s3 c4 d4",
    "cA dA c2 d2 c3 d3",
    "cA dA sA c2 d2 s2",
    "c3 d3 s3 c3",
    "c3 d3 s3 c3 d3",
    "c3 d3 s3 c3 d3 s3",
    "c2 c3 c4 c5 c6",
};

TEST(SearchProperty, RandomDeals_EveryHintIsOwnCardsAndBeatsTheLastPlay) {
  CZendralRules rules, other;
  std::mt19937 rng(20240607);
  int nChecked = 0, nWithHints = 0;
  for (int nDeal = 0; nDeal < 240; ++nDeal) {
    const int nLevel = nDeal % 13;
    rules.m_nLevel = other.m_nLevel = nLevel;
    std::vector<int> deck(108);
    for (int i = 0; i < 108; ++i) deck[size_t(i)] = i;
    std::shuffle(deck.begin(), deck.end(), rng);
    CardRecord hands[4][kMaxHandCards];
    for (int s = 0; s < 4; ++s) {
      for (int i = 0; i < kMaxHandCards; ++i)
        rules.DecodeCard(&hands[s][i], deck[size_t(s * 27 + i)]);
    }
    std::memcpy(rules.m_aHands[3], hands[3], sizeof hands[3]);
    rules.SetHandCount(3, kMaxHandCards);
    std::set<int> own;
    for (const CardRecord& c : hands[3]) own.insert(c.byVal);

    // The straight-flush list: every entry a straight flush of its suit.
    rules.BuildFlushHints();
    ASSERT_LE(rules.GetFlushCount(), kMaxFlushHints);
    int abSuit[4] = {};
    for (int i = 0; i < rules.GetFlushCount(); ++i) {
      const CardHint& e = rules.GetFlushHint(i);
      std::vector<CardRecord> cards(e.aCards, e.aCards + e.nCardCount);
      rules.ClearMarks(cards.data(), e.nCardCount, 1);
      ASSERT_EQ(CARDTYPE_STRAIGHTFLUSH, rules.GetCardType(cards.data(), e.nCardCount))
          << "deal " << nDeal << ": " << FormatCards(e.aCards, e.nCardCount);
      abSuit[e.nColor] = 1;
      if (i > 0) {
        ASSERT_LE(rules.GetFlushHint(i - 1).nCode, e.nCode);
      }
    }
    for (int s = 0; s < 4; ++s) ASSERT_EQ(abSuit[s], rules.m_abFlushSuit[s]) << "deal " << nDeal;

    // Last plays: hints of another player's hand against weak plays of each family.
    const int nOther = int(rng() % 3);
    std::memcpy(other.m_aHands[3], hands[nOther], sizeof hands[nOther]);
    other.SetHandCount(3, kMaxHandCards);
    for (const char* pszSeed : kSeeds) {
      SetTable(other, 0, MakeCards(other, pszSeed));
      other.SetHintStale();
      const int nCandidates = other.Search(3);
      if (nCandidates == 0) continue;
      const CardHint& pick = other.GetHint(int(rng() % unsigned(nCandidates)));
      int nLastType = 0;
      std::vector<CardRecord> last = AsPlayed(other, pick, &nLastType);
      ASSERT_NE(0, nLastType) << FormatCards(pick.aCards, pick.nCardCount);
      const Strength lastStrength = StrengthOf(other, nLastType, last.data(), int(last.size()));

      SetTable(rules, 0, last);
      rules.SetHintStale();
      const int n = rules.Search(3);
      ASSERT_LE(n, kMaxHints);
      nWithHints += n > 0;
      const std::string what = "deal " + std::to_string(nDeal) + " level " +
                               std::to_string(nLevel) + " last " +
                               FormatCards(last.data(), int(last.size()));
      for (int i = 0; i < n; ++i) {
        const CardHint& e = rules.GetHint(i);
        const std::string hint =
            what + " hint " + std::to_string(e.nCode) + " " + FormatCards(e.aCards, e.nCardCount);
        ASSERT_GE(e.nCardCount, 1) << hint;
        ASSERT_LE(e.nCardCount, kMaxHandCards) << hint;
        std::set<int> used;
        int nHun = 0;
        for (int k = 0; k < e.nCardCount; ++k) {
          ASSERT_TRUE(used.insert(e.aCards[k].byVal).second) << hint << ": a card twice";
          ASSERT_TRUE(own.count(e.aCards[k].byVal)) << hint << ": not an own card";
          nHun += rules.IsHun(&e.aCards[k]);
        }
        ASSERT_EQ(nHun, e.nHunCount) << hint;
        if (i > 0) {
          ASSERT_LE(CZendralRules::CompareHints(rules.GetHint(i - 1), e), 0) << hint;
        }
        bool bBeats = false;
        for (const Strength& s : Readings(rules, e.aCards, e.nCardCount)) {
          bBeats = bBeats || Beats(s, lastStrength);
        }
        ASSERT_TRUE(bBeats) << hint;
        ++nChecked;
      }
    }
  }
  // The deals must really exercise the search.
  EXPECT_GT(nChecked, 5000);
  EXPECT_GT(nWithHints, 1000);
}

}  // namespace
