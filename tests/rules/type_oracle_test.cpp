// Recognition against a slow oracle: every way the wild cards can stand for a card
// is tried, and the hand types those readings make are compared with what
// GetCardType says, over numbered random sets (set i is always the same cards).
#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace {

struct Face {
  int nColor;
  int nWhat;
  bool bFromWild;
};

constexpr int kMaxFaces = 10;

uint32_t Bit(int nType) { return 1u << nType; }

// Ranks (sorted) made of nCopies of each of consecutive ranks, the ace also below
// the "2" (A-2-3, A-2, A-2-3-4-5); K-A-2 is no run.
bool Consecutive(const int* r, int n, int nCopies) {
  int distinct[kMaxFaces], d = 0;
  for (int i = 0; i < n; i += nCopies) {
    for (int k = 1; k < nCopies; ++k) {
      if (r[i + k] != r[i]) return false;
    }
    if (d > 0 && distinct[d - 1] == r[i]) return false;
    distinct[d++] = r[i];
  }
  if (distinct[d - 1] - distinct[0] == d - 1) return true;
  if (distinct[d - 1] != kRankAce) return false;
  return distinct[0] == 0 && distinct[d - 2] == d - 2;
}

// The types the cards make as they are. bWildJokerPair: a wild card read as a
// joker, which the rules let make a plain pair only.
uint32_t NaturalTypes(const Face* f, int n, bool* pbWildJokerHouse = nullptr) {
  bool bJoker = false, bWildJoker = false, bSameRank = true, bSameSuit = true;
  bool bNaturalJokers = true;
  int r[kMaxFaces];
  for (int i = 0; i < n; ++i) {
    const Face& x = f[i];
    bJoker = bJoker || x.nWhat >= kSmallJoker;
    bWildJoker = bWildJoker || (x.bFromWild && x.nWhat >= kSmallJoker);
    bNaturalJokers = bNaturalJokers && x.nWhat >= kSmallJoker && !x.bFromWild;
    bSameRank = bSameRank && x.nWhat == f[0].nWhat;
    bSameSuit = bSameSuit && x.nColor == f[0].nColor;
    r[i] = x.nWhat;
  }
  for (int i = 1; i < n; ++i) {  // ranks ascending
    for (int j = i; j > 0 && r[j - 1] > r[j]; --j) std::swap(r[j - 1], r[j]);
  }
  uint32_t m = 0;
  if (n == 1) m |= Bit(CARDTYPE_SINGLE);
  if (n == 2 && bSameRank) m |= Bit(CARDTYPE_PAIR);
  if (n == 3 && bSameRank && !bJoker) m |= Bit(CARDTYPE_TRIPLE);
  if (n == 4 && bNaturalJokers) m |= Bit(CARDTYPE_FOURJOKERS);
  if (n >= 4 && n <= 10 && bSameRank && !bJoker) {
    m |= Bit(n == 4 ? CARDTYPE_FOUR : n == 5 ? CARDTYPE_FIVE : CARDTYPE_SIX + n - 6);
  }
  if (n == 5 && !bJoker && Consecutive(r, 5, 1)) {
    m |= Bit(CARDTYPE_STRAIGHT);
    if (bSameSuit) m |= Bit(CARDTYPE_STRAIGHTFLUSH);
  }
  bool bHouse = false;
  if (n == 5) {
    // A triple and a pair; the pair may be two jokers of one kind.
    const bool bTripleLow = r[0] == r[2] && r[3] == r[4] && r[2] != r[3];
    const bool bTripleHigh = r[0] == r[1] && r[2] == r[4] && r[1] != r[2];
    const int nTriple = bTripleLow ? r[0] : r[4];
    bHouse = (bTripleLow || bTripleHigh) && nTriple < kSmallJoker;
    if (bHouse) m |= Bit(CARDTYPE_FULLHOUSE);
  }
  if (n == 6 && !bJoker) {
    if (Consecutive(r, 6, 2)) m |= Bit(CARDTYPE_PAIR);
    if (Consecutive(r, 6, 3)) m |= Bit(CARDTYPE_TRIPLE);
  }
  if (bWildJoker) {
    if (pbWildJokerHouse) *pbWildJokerHouse = bHouse;
    m &= n == 2 ? Bit(CARDTYPE_PAIR) : 0;
  }
  return m;
}

struct Readings {
  uint32_t required = 0;   // types some reading of the wild cards makes
  uint32_t tolerated = 0;  // a triple with a pair whose pair has a wild card as a joker
};

// Every reading of the wild cards: as any of the 52 cards or a joker.
Readings ReachableTypes(const CZendralRules& rules, const std::vector<CardRecord>& cards) {
  Face f[kMaxFaces];
  int wild[kMaxFaces], nWild = 0;
  const int n = int(cards.size());
  for (int i = 0; i < n; ++i) {
    const CardRecord& c = cards[size_t(i)];
    if (rules.IsHun(&c)) wild[nWild++] = i;
    f[i] = {c.byColor, c.byWhat, false};
  }
  Readings out;
  int pick[kMaxFaces] = {};
  for (;;) {
    for (int k = 0; k < nWild; ++k) {
      const int v = pick[k];
      f[wild[k]] = v < 52 ? Face{v / 13, v % 13, true} : Face{v, v, true};
    }
    bool bWildJokerHouse = false;
    out.required |= NaturalTypes(f, n, &bWildJokerHouse);
    if (bWildJokerHouse) out.tolerated |= Bit(CARDTYPE_FULLHOUSE);
    int k = 0;
    while (k < nWild && ++pick[k] == 54) pick[k++] = 0;
    if (k == nWild) break;
  }
  return out;
}

// The cards with the wild cards read as the roles GetCardType gave them.
uint32_t AssignedTypes(const CZendralRules& rules, const std::vector<CardRecord>& cards) {
  Face f[kMaxFaces];
  const int n = int(cards.size());
  for (int i = 0; i < n; ++i) {
    const CardRecord& c = cards[size_t(i)];
    f[i] = rules.IsHun(&c) && c.bHun ? Face{c.nReplacedColor, c.nReplacedWhat, true}
                                     : Face{c.byColor, c.byWhat, false};
  }
  bool bWildJokerHouse = false;
  uint32_t m = NaturalTypes(f, n, &bWildJokerHouse);
  if (bWildJokerHouse) m |= Bit(CARDTYPE_FULLHOUSE);
  return m;
}

// Set number i: a hand of one family built from the double deck, some cards turned
// into the wild cards, sometimes one card replaced by a random one.
std::vector<CardRecord> NumberedSet(CZendralRules& rules, int i) {
  std::mt19937 rng(uint32_t(i) * 2654435761u + 17);
  rules.m_nLevel = int(rng() % 13);
  int anUsed[54] = {};
  std::vector<int> faces;
  const auto add = [&](int nFace) {
    if (anUsed[nFace] < 2) {
      faces.push_back(nFace + 54 * anUsed[nFace]);
      ++anUsed[nFace];
    }
  };
  const auto face = [](int nColor, int nWhat) { return nColor * 13 + nWhat; };
  const int r = int(rng() % 13);
  switch (rng() % 7) {
    case 0:  // anything
      for (int k = 1 + int(rng() % 10); k > 0; --k) add(int(rng() % 54));
      break;
    case 1:  // n of a kind
      for (int k = 2 + int(rng() % 9); k > 0; --k) add(face(int(rng() % 4), r));
      break;
    case 2: {  // straight, sometimes of one suit, sometimes ace low
      const int nStart = int(rng() % 10) - 1;
      const int nSuit = int(rng() % 4);
      const bool bFlush = rng() % 2;
      for (int k = 0; k < 5; ++k) {
        const int w = nStart + k < 0 ? kRankAce : nStart + k;
        add(face(bFlush ? nSuit : int(rng() % 4), w));
      }
      break;
    }
    case 3:  // triple with a pair
      for (int k = 0; k < 3; ++k) add(face(int(rng() % 4), r));
      for (int k = 0; k < 2; ++k)
        add(rng() % 5 ? face(int(rng() % 4), (r + 1 + int(rng() % 12)) % 13) : 52);
      break;
    case 4:    // three pairs
    case 5: {  // two triples
      const int nPer = rng() % 2 ? 2 : 3;
      const int nLen = nPer == 2 ? 3 : 2;
      const int nStart = int(rng() % (14 - nLen)) - 1;
      for (int j = 0; j < nLen; ++j) {
        for (int k = 0; k < nPer; ++k) {
          add(face(int(rng() % 4), nStart + j < 0 ? kRankAce : nStart + j));
        }
      }
      break;
    }
    default:  // jokers
      for (int k = 1 + int(rng() % 4); k > 0; --k) add(52 + int(rng() % 2));
      break;
  }
  if (faces.empty()) add(0);
  // Some cards become the wild cards, which then have to complete the hand.
  const int nWild = int(rng() % 3);
  for (int k = 0; k < nWild; ++k) {
    const int nHun = face(SUIT_HEARTS, rules.m_nLevel);
    if (anUsed[nHun] >= 2) break;
    const size_t at = rng() % faces.size();
    faces[at] = nHun + 54 * anUsed[nHun]++;
  }
  if (rng() % 4 == 0) faces[rng() % faces.size()] = int(rng() % 108);
  std::vector<CardRecord> cards(faces.size());
  for (size_t k = 0; k < faces.size(); ++k) rules.DecodeCard(&cards[k], faces[k]);
  return cards;
}

TEST(GetCardType, MatchesBruteForceOverNumberedSets) {
  CZendralRules rules;
  const int kPreferred5[] = {CARDTYPE_STRAIGHTFLUSH, CARDTYPE_STRAIGHT, CARDTYPE_FIVE,
                             CARDTYPE_FULLHOUSE};
  const int kPreferred6[] = {CARDTYPE_SIX, CARDTYPE_PAIR, CARDTYPE_TRIPLE};
  int nValid = 0;
  for (int i = 0; i < 6000; ++i) {
    std::vector<CardRecord> cards = NumberedSet(rules, i);
    const int n = int(cards.size());
    const std::string what = "set " + std::to_string(i) + " level " +
                             std::to_string(rules.m_nLevel) + ": " + FormatCards(cards.data(), n);
    const Readings reachable = ReachableTypes(rules, cards);
    const int nType = rules.GetCardType(cards.data(), n);
    const std::string typed =
        " typed " + std::to_string(nType) + " " + FormatCards(cards.data(), n);
    if (reachable.required == 0) {
      // A wild card as the joker of a triple's pair is taken in some card orders only.
      if (nType != 0) {
        ASSERT_NE(0u, reachable.tolerated & Bit(nType)) << what << typed;
      }
      continue;
    }
    ++nValid;
    // One family per size, except where GetCardType prefers one reading.
    int nExpected = 0;
    for (int t = 1; t <= CARDTYPE_FOURJOKERS && !nExpected; ++t) {
      if (reachable.required & Bit(t)) nExpected = t;
    }
    const std::vector<int> preferred =
        n == 5   ? std::vector<int>(std::begin(kPreferred5), std::end(kPreferred5))
        : n == 6 ? std::vector<int>(std::begin(kPreferred6), std::end(kPreferred6))
                 : std::vector<int>();
    for (int t : preferred) {
      if (reachable.required & Bit(t)) {
        nExpected = t;
        break;
      }
    }
    ASSERT_EQ(nExpected, nType) << what << typed;
    // The roles given must make the type.
    ASSERT_NE(0u, AssignedTypes(rules, cards) & Bit(nType)) << what << typed;
  }
  // The generator must keep producing real hands.
  EXPECT_GT(nValid, 2000);
}

}  // namespace
