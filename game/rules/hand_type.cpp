// Hand-type recognition: what a set of one to ten cards is, with the roles the wild
// cards (the hearts of the level rank) take to complete it.
#include "game/rules/zendral_rules.h"

#include <cstring>

namespace {

constexpr int kMaxTyped = 10;

// Roles are given in record order to the first free wild card that may take them.
int GiveRole(const CZendralRules& rules, CardRecord* p, int n, int nWhat, bool bMark,
             bool bOwnRankToo) {
  for (int i = 0; i < n; ++i) {
    CardRecord& c = p[i];
    if (!rules.IsHun(&c) || c.nReplacedWhat != kNoCard) continue;
    if (!bOwnRankToo && c.byWhat == nWhat) continue;
    c.bHun = 1;
    c.nReplacedColor = c.byColor;
    c.nReplacedWhat = uint8_t(nWhat);
    if (bMark) c.bMark = 1;
    return 1;
  }
  return 0;
}

// Counts of a run check: naturals of rank r plus wild cards already standing for r.
int CountRank(const CZendralRules& rules, const CardRecord* p, int n, int nWhat) {
  int c = 0;
  for (int i = 0; i < n; ++i) {
    if (rules.IsHun(&p[i]) ? p[i].nReplacedWhat == nWhat : p[i].byWhat == nWhat) ++c;
  }
  return c;
}

// The lowest natural rank of records in working order (-1 if all are wild), whether
// a natural ace is among them, and whether a joker is.
int LowestNatural(const CZendralRules& rules, const CardRecord* p, int n, bool* pbAce,
                  bool* pbJoker) {
  int nMin = -1;
  for (int i = 0; i < n; ++i) {
    if (IsJokerCard(p[i])) *pbJoker = true;
    if (rules.IsHun(&p[i])) continue;
    if (p[i].byWhat == kRankAce) *pbAce = true;
    if (nMin < 0) nMin = p[i].byWhat;
  }
  return nMin;
}

// Three pairs (nPer 2) or two triples (nPer 3) from nMin on, or the ace-low run
// (A-2-3, A-2): every rank needs nPer cards, the gaps take free wild cards.
int FillGroups(const CZendralRules& rules, CardRecord* p, int n, int nPer, int nMin, bool bAceLow,
               int nFree, bool bOwnRankToo) {
  const int nLen = nPer == 2 ? 3 : 2;
  int anRanks[3], anHave[3], nRanks = 0, nAces = 0;
  if (bAceLow) {
    nAces = CountRank(rules, p, n, kRankAce);
    if (nAces > nPer || nAces + nFree < nPer) return 0;
    nFree -= nPer - nAces;
    for (int r = 0; r < nLen - 1; ++r) anRanks[nRanks++] = r;
  } else {
    for (int r = nMin; r < nMin + nLen; ++r) anRanks[nRanks++] = r;
  }
  for (int k = 0; k < nRanks; ++k) {
    const int c = CountRank(rules, p, n, anRanks[k]);
    if (c > nPer || c + nFree < nPer) return 0;
    nFree -= nPer - c;
    anHave[k] = c;
  }
  if (bAceLow) {
    for (int j = nAces; j < nPer; ++j) GiveRole(rules, p, n, kRankAce, false, bOwnRankToo);
  }
  for (int k = 0; k < nRanks; ++k) {
    for (int j = anHave[k]; j < nPer; ++j) GiveRole(rules, p, n, anRanks[k], false, bOwnRankToo);
  }
  return 1;
}

}  // namespace

int CZendralRules::GetCardType(CardRecord* pCards, int nCount) {
  if (!pCards || nCount <= 0) return CARDTYPE_INVALID;
  SortCards(pCards, nCount, SORT_WORKING);
  if (nCount == 1) return CARDTYPE_SINGLE;
  if (nCount == 2) return IsSame(pCards, 2) ? CARDTYPE_PAIR : CARDTYPE_INVALID;
  if (nCount == 3) return IsSame(pCards, 3) ? CARDTYPE_TRIPLE : CARDTYPE_INVALID;
  if (nCount == 4) {
    if (AllJokers(pCards, 4)) return CARDTYPE_FOURJOKERS;
    return IsSame(pCards, 4) ? CARDTYPE_FOUR : CARDTYPE_INVALID;
  }
  if (nCount > kMaxTyped) return CARDTYPE_INVALID;

  // Each test starts from the records as they were before the first one: a test
  // that fails halfway (a flush whose last card has another suit, a triple whose
  // pair is missing) must not hand its wild-card roles to the next test.
  CardRecord aStart[kMaxTyped];
  const size_t nBytes = sizeof(CardRecord) * size_t(nCount);
  const auto restore = [&] { std::memcpy(pCards, aStart, nBytes); };

  if (nCount == 5) {
    // Still in working order from above: sorting again would change nothing.
    std::memcpy(aStart, pCards, nBytes);
    if (IsStraightFlush(pCards, 5)) return CARDTYPE_STRAIGHTFLUSH;
    restore();
    if (IsStraight(pCards, 5)) return CARDTYPE_STRAIGHT;
    restore();
    if (IsSame(pCards, 5)) return CARDTYPE_FIVE;
    restore();
    SortCards(pCards, 5, SORT_RANK);
    std::memcpy(aStart, pCards, nBytes);
    if (IsSame(pCards, 3) && IsSame(pCards + 3, 2)) return CARDTYPE_FULLHOUSE;
    restore();
    if (IsSame(pCards, 2) && IsSame(pCards + 2, 3)) {
      // The triple goes first: records 2-4, then the pair.
      CardRecord aPair[2] = {pCards[0], pCards[1]};
      std::memmove(pCards, pCards + 2, sizeof(CardRecord) * 3);
      pCards[3] = aPair[0];
      pCards[4] = aPair[1];
      return CARDTYPE_FULLHOUSE;
    }
    restore();
    if (IsFullHouse(pCards, 5)) return CARDTYPE_FULLHOUSE;
    restore();
    return CARDTYPE_INVALID;
  }

  std::memcpy(aStart, pCards, nBytes);
  if (IsSame(pCards, nCount)) return CARDTYPE_SIX + (nCount - 6);
  restore();
  if (nCount == 6) {
    if (IsManySame2(pCards, 6)) return CARDTYPE_PAIR;
    restore();
    if (IsManySame3(pCards, 6)) return CARDTYPE_TRIPLE;
    restore();
  }
  return CARDTYPE_INVALID;
}

int CZendralRules::IsSame(CardRecord* p, int n) const {
  if (!p || n <= 0) return 0;
  // Two wild cards alone are a pair as they are.
  if (n == 2 && IsHun(&p[0]) && IsHun(&p[1])) return 1;
  int nTarget = p[0].byWhat;
  for (int i = 0; i < n; ++i) {
    if (!IsHun(&p[i])) {
      nTarget = p[i].byWhat;
      break;
    }
  }
  // A joker pairs with its twin or with a wild card, but forms nothing bigger.
  if (n > 2 && IsJokerRank(nTarget)) return 0;
  int nMatched = 0, nFree = 0;
  for (int i = 0; i < n; ++i) {
    const CardRecord& c = p[i];
    if (!IsHun(&c)) {
      if (c.byWhat == nTarget) ++nMatched;
    } else if (c.nReplacedWhat == kNoCard) {
      ++nFree;
    } else if (c.nReplacedWhat == nTarget) {
      ++nMatched;
    }
  }
  if (nMatched + nFree < n) return 0;
  for (int i = 0; i < n; ++i) {
    CardRecord& c = p[i];
    if (IsHun(&c) && c.nReplacedWhat == kNoCard && c.byWhat != nTarget) {
      c.bHun = 1;
      c.nReplacedColor = c.byColor;
      c.nReplacedWhat = uint8_t(nTarget);
    }
  }
  SortCards(p, n, SORT_WORKING_SAME);
  return 1;
}

int CZendralRules::AllJokers(const CardRecord* p, int n) const {
  for (int i = 0; i < n; ++i) {
    if (!IsJokerCard(p[i])) return 0;
  }
  return 1;
}

int CZendralRules::HasJoker(const CardRecord* p, int n) const {
  for (int i = 0; i < n; ++i) {
    if (IsJokerCard(p[i])) return 1;
  }
  return 0;
}

int CZendralRules::IsStraight(CardRecord* p, int n) const {
  if (!p || n != 5) return 0;
  bool bHasAce = false;
  int nFirst = -1, nWild = 0;
  for (int i = 0; i < n; ++i) {
    const CardRecord& c = p[i];
    if (IsJokerCard(c)) return 0;
    if (IsHun(&c)) {
      ++nWild;
      continue;
    }
    if (c.byWhat == kRankAce) bHasAce = true;
    if (nFirst < 0) nFirst = c.byWhat;
  }
  if (nFirst < 0) return 0;

  // The ranks to fill: "2" to "5" under a natural ace, else five from the lowest
  // natural card (at most 10-J-Q-K-A).
  int nStart, nLen;
  if (nFirst <= 2 && bHasAce) {
    nStart = 0;
    nLen = 4;
  } else {
    nStart = nFirst < 8 ? nFirst : 8;
    nLen = 5;
  }
  bool abPresent[5] = {};
  for (int i = 0; i < n; ++i) {
    const CardRecord& c = p[i];
    if (IsHun(&c)) continue;
    const int r = c.byWhat - nStart;
    if (r >= 0 && r < nLen) abPresent[r] = true;
  }
  int nMissing = 0;
  for (int r = 0; r < nLen; ++r) nMissing += !abPresent[r];
  if (nMissing > nWild) return 0;
  for (int r = 0; r < nLen; ++r) {
    // A wild card of the missing rank itself needs no role: it stays as it is.
    if (!abPresent[r]) GiveRole(*this, p, n, nStart + r, true, false);
  }
  return 1;
}

int CZendralRules::IsStraightFlush(CardRecord* p, int n) const {
  if (!IsStraight(p, n)) return 0;
  int nSuit = -1;
  for (int i = 0; i < n; ++i) {
    if (!IsHun(&p[i])) {
      nSuit = p[i].byColor;
      break;
    }
  }
  for (int i = 0; i < n; ++i) {
    CardRecord& c = p[i];
    if (IsHun(&c)) {
      if (c.nReplacedWhat != kNoCard) {
        c.nReplacedColor = uint8_t(nSuit);
      } else if (nSuit != SUIT_HEARTS) {
        // The wild card as itself becomes the level-rank card of the flush's suit.
        c.bHun = 1;
        c.nReplacedColor = uint8_t(nSuit);
        c.nReplacedWhat = c.byWhat;
      }
    } else if (c.byColor != nSuit) {
      return 0;
    }
  }
  return 1;
}

int CZendralRules::IsFullHouse(CardRecord* p, int n) const {
  if (!p || n != 5) return 0;
  ClearMarks(p, n, 1);
  if (!IsHun(&p[0]) || !IsSame(p + 1, 3)) return 0;
  CardRecord w = p[0];
  w.bHun = 1;
  w.nReplacedColor = w.byColor;
  w.nReplacedWhat = p[4].byWhat;
  w.bMark = 1;
  std::memmove(p, p + 1, sizeof(CardRecord) * 3);
  p[3] = w;
  return CARDTYPE_FULLHOUSE;
}

int CZendralRules::IsManySame2(CardRecord* p, int n) const {
  if (!p || n < 6 || HasJoker(p, n)) return 0;
  SortCards(p, n, SORT_WORKING);
  const int nFree = CountHun(p, n);
  bool bHasAce = false, bJoker = false;
  int nMin = LowestNatural(*this, p, n, &bHasAce, &bJoker);
  if (IsLogOn()) {
    const char* pszUser = GetOwnUserName();
    // "【IsManySame2统计】 username:%s, nMinWhat:%d, nHunCount:%d, bHasA:%d"
    Log("\xA1\xBEIsManySame2\xCD\xB3\xBC\xC6\xA1\xBF username:%s, nMinWhat:%d, nHunCount:%d, "
        "bHasA:%d",
        pszUser ? pszUser : "", nMin, nFree, bHasAce ? 1 : 0);
  }
  if (nMin < 0) return 0;
  if (nMin > 10) nMin = 10;  // Q-K-A is the highest
  // A-2-3 when an ace meets a "2" or a "3": with "3"s alone both "2"s come from
  // wild cards, and the ace can belong to no other run of pairs.
  return FillGroups(*this, p, n, 2, nMin, bHasAce && nMin <= 1, nFree, false);
}

int CZendralRules::IsManySame3(CardRecord* p, int n) const {
  if (!p || n < 6 || n % 3 != 0) return 0;
  SortCards(p, n, SORT_WORKING);
  const int nFree = CountHun(p, n);
  bool bHasAce = false, bJoker = false;
  int nMin = LowestNatural(*this, p, n, &bHasAce, &bJoker);
  if (bJoker || nMin < 0) return 0;
  if (nMin > 11) nMin = 11;  // K-A is the highest
  // Here a wild card of the rank it fills takes the role too.
  return FillGroups(*this, p, n, 3, nMin, bHasAce && nMin == 0, nFree, true);
}
