// The hint search: the plays of a hand that beat the last play on the table, as a
// sorted table of at most 26 hints that the hint button walks through.
#include "game/rules/zendral_rules.h"

#include "game/log_source.h"

#include <algorithm>
#include <cstring>

namespace {

int WorkingRank(const CardRecord& c) { return c.bHun ? c.nReplacedWhat : c.byWhat; }

int CountMarked(const CardRecord* p, int n) {
  int m = 0;
  for (int i = 0; i < n; ++i) m += p[i].bMark != 0;
  return m;
}

// Cards of each rank "2" ... A in a hand.
struct RankCounts {
  RankCounts(const CardRecord* p, int n) {
    for (int i = 0; i < n; ++i) {
      if (p[i].byWhat <= kRankAce) ++an[p[i].byWhat];
    }
  }
  // False when n of a kind of rank r cannot be found (exact: the whole group is n
  // cards; other: a group of another size, broken or completed with the free wild
  // cards), so the finder need not be asked. Its answer would be no.
  bool MayHold(int r, int n, int bSame, int nFree) const {
    if (an[r] == 0) return false;
    return bSame == 1 ? an[r] == n : an[r] != n && an[r] + nFree >= n;
  }
  int an[13] = {};
};

bool IsRunType(int nType, int nCount) {
  return nType == CARDTYPE_STRAIGHT || nType == CARDTYPE_STRAIGHTFLUSH ||
         ((nType == CARDTYPE_PAIR || nType == CARDTYPE_TRIPLE) && nCount == 6);
}

}  // namespace

int CZendralRules::Search(int nSide) {
  if (m_nLastSide < 0 || m_nLastSide >= kSideCount) return 0;
  const int n = GetPlayedCount(m_nLastSide);
  if (n <= 0) return 0;
  m_nSearchLastCount = std::min(n, kTableCapacity);
  std::memcpy(m_aSearchLast, m_aTableCards[m_nLastSide],
              sizeof(CardRecord) * size_t(m_nSearchLastCount));
  return SearchByType(m_aSearchLast, m_nSearchLastCount, nSide);
}

int CZendralRules::SearchByType(const CardRecord* pLast, int nLast, int nSide) {
  if (!m_bHintStale) {
    if (m_nHintCount == 0) return 0;
    if (m_nHintIndex < m_nHintCount) return m_nHintCount;
    m_nHintIndex = 0;
    return m_nHintCount;
  }
  m_nHintCount = 0;
  m_nHintIndex = 0;

  // The working copies hold a full hand. A bigger play (a broadcast may carry 40
  // records) is no hand type, and a bigger hand is not searched: both give no hints
  // and leave the table stale, like any play without a case below.
  if (!pLast || nLast <= 0 || nLast > kMaxHandCards) return 0;
  CardRecord last[kMaxHandCards] = {};
  std::memcpy(last, pLast, sizeof(CardRecord) * size_t(nLast));
  const int nType = GetCardType(last, nLast);

  if (nSide < 0 || nSide >= kSideCount) return 0;
  const int h = GetHandCount(nSide);
  if (h < 0 || h > kMaxHandCards) return 0;
  CardRecord hand[kMaxHandCards] = {};
  std::memcpy(hand, m_aHands[nSide], sizeof(CardRecord) * size_t(h));
  // Roles left in the hand by an earlier selection would sort a wild card away
  // from its own rank: clear them before the working order is made.
  ClearMarks(hand, h, 1);
  SortCards(hand, h, IsRunType(nType, nLast) ? SORT_WORKING : SORT_RANK);
  int nFree = CountHun(hand, h);

  const int L = LastRank(pLast, nLast, nType, last);

  switch (nType) {
    case CARDTYPE_SINGLE:
      SearchSingles(L, hand, h);
      break;
    case CARDTYPE_PAIR:
      SearchPairs(L, nLast, nFree, hand, h);
      break;
    case CARDTYPE_TRIPLE:
      SearchTriples(L, nLast, nFree, hand, h);
      break;
    case CARDTYPE_STRAIGHT:
      if (h >= nLast) {
        for (int r = L + 1; r <= 8 && !HintsFull(); ++r) {
          if (SearchStraight(r, 5, nFree, hand, h, 1)) AddHint(r, hand, h);
        }
      }
      break;
    case CARDTYPE_STRAIGHTFLUSH:
      if (h >= nLast) {
        for (int nSuit = 0; nSuit < 4 && !HintsFull(); ++nSuit) {
          for (int r = L + 1; r <= 8 && !HintsFull(); ++r) {
            int nUsed = 0;
            if (SearchFlush(r, 5, nFree, hand, h, 1, &nUsed, nSuit)) {
              AddHint(nUsed > 0 ? r + 2000 : r, hand, h);
            }
            ClearMarks(hand, h, 1);
          }
        }
      }
      break;
    case CARDTYPE_FULLHOUSE:
      if (h >= nLast) SearchFullHouses(L, hand, h);
      ClearMarks(hand, h, 1);
      break;
    case CARDTYPE_FOUR:
    case CARDTYPE_FIVE:
    case CARDTYPE_SIX:
    case CARDTYPE_SIX + 1:
    case CARDTYPE_SIX + 2: {
      const int nSize = nType <= CARDTYPE_FIVE ? nType - 10 : nType - 11;
      SearchAllSame(nSize, L, nLast, nFree, hand, h);
      if (L > m_nLevel && L < kLevelRankKey) {
        if (SearchSameEx(m_nLevel, nSize, hand, h, 1, 1, 1)) AddHint(kLevelRankKey, hand, h);
        if (SearchSameEx(m_nLevel, nSize, hand, h, 0, 1, 1)) AddHint(2051, hand, h);
      }
      break;
    }
    case CARDTYPE_SIX + 3:
    case CARDTYPE_TEN:
      SearchAllSame(nType - 11, L, nLast, nFree, hand, h);
      break;
    default:
      // Four jokers and anything that is no hand: nothing beats it, the table stays stale.
      return 0;
  }

  ClearMarks(hand, h, 1);
  nFree = CountHun(hand, h);
  if (nType < CARDTYPE_FOUR || nType == CARDTYPE_STRAIGHTFLUSH) SearchBombs(nType, nFree, hand, h);
  ClearMarks(hand, h, 1);
  if (nType < CARDTYPE_STRAIGHTFLUSH) SearchFlushBombs(nFree, hand, h);
  ClearMarks(hand, h, 1);
  SearchFourJokers(hand, h);

  SortHints();
  m_nHintIndex = 0;
  m_bHintStale = 0;
  return m_nHintCount;
}

int CZendralRules::LastRank(const CardRecord* pLast, int nLast, int nType,
                            const CardRecord* pTyped) const {
  const char* pszUser = GetOwnUserName();
  if (!pszUser) pszUser = "";
  int L = pLast[0].byWhat;
  if (IsRunType(nType, nLast)) {
    // A run ranks by its lowest card, a wild card counting as the card it stands
    // for; with an ace and a "2" it is the ace-low run, below every other. Read from
    // the typed copy: the table's order does not show where a wild card belongs.
    int nMin = kNoCard;
    bool bAce = false, bTwo = false;
    for (int i = 0; i < nLast; ++i) {
      const int r = WorkingRank(pTyped[i]);
      nMin = std::min(nMin, r);
      bAce = bAce || r == kRankAce;
      bTwo = bTwo || r == 0;
    }
    L = bAce && bTwo ? -1 : nMin;
    if (nType == CARDTYPE_STRAIGHT || nType == CARDTYPE_STRAIGHTFLUSH) {
      // "【搜索】%s(%d) nStartWhat:%d"
      Log("\xA1\xBE\xCB\xD1\xCB\xF7\xA1\xBF%s(%d) nStartWhat:%d", ZQ_LOGFILE, L);
    }
  } else {
    if (IsHun(&pLast[0]) && pLast[0].nReplacedWhat != kNoCard) L = pLast[0].nReplacedWhat;
    if (L == m_nLevel) L = kLevelRankKey;
  }
  // "【搜索，牌型】username:%s, nStartWhat:%d, nCardType:%d, nCardCount:%d"
  Log("\xA1\xBE\xCB\xD1\xCB\xF7\xA3\xAC\xC5\xC6\xD0\xCD\xA1\xBFusername:%s, nStartWhat:%d, "
      "nCardType:%d, nCardCount:%d",
      pszUser, L, nType, nLast);
  return L;
}

void CZendralRules::SearchSingles(int L, CardRecord* hand, int h) {
  for (int i = 0; i < h && !HintsFull();) {
    CardRecord& c = hand[i];
    const int w = c.byWhat;
    const bool bJoker = IsJokerCard(c);
    const bool bBeats =
        L == kLevelRankKey ? bJoker : (w > L || (w == m_nLevel && L < kLevelRankKey));
    if (bBeats) {
      int nCode = bJoker ? w : HintRank(w);
      if (GroupSize(c) > 1) nCode += 2000;
      c.bMark = 1;
      AddHint(nCode, hand, h);
      c.bMark = 0;
    }
    // One hint per rank.
    int j = i + 1;
    while (j < h && hand[j].byWhat == w) ++j;
    i = j;
  }
}

// Pairs or triples (nPer), or their six-card runs, above the last rank: exact groups
// first, then, for a single pair or triple, groups broken or completed.
void CZendralRules::SearchHigherGroups(int nPer, int L, int c, int nFree, CardRecord* hand, int h) {
  if (h < c) return;
  const int nLen = c / nPer;
  const auto find = [&](int r, int len, int bSame) {
    return nPer == 2 ? SearchSame2(r, len, nFree, hand, h, 1, bSame, 1)
                     : SearchSame3(r, len, nFree, hand, h, 1, bSame, 1);
  };
  for (int r = L + 1; r <= 13 - nLen && !HintsFull(); ++r) {
    if (find(r, nLen, 1)) AddHint(r, hand, h);
    ClearMarks(hand, h, 1);
  }
  if (nLen != 1) return;
  for (int r = L + 1; r <= 12 && !HintsFull(); ++r) {
    if (find(r, 1, 0)) AddHint(r + 2000, hand, h);
    ClearMarks(hand, h, 1);
  }
}

void CZendralRules::SearchPairs(int L, int c, int nFree, CardRecord* hand, int h) {
  const char* pszUser = GetOwnUserName();
  if (!pszUser) pszUser = "";
  SearchHigherGroups(2, L, c, nFree, hand, h);
  // "%s(%d)【SearchSame2Ex】 username:%s, nStartWhat:%d, nCardNum:%d  m_nLevel:%d"
  static const char kSame2Ex[] =
      "%s(%d)\xA1\xBESearchSame2Ex\xA1\xBF username:%s, nStartWhat:%d, nCardNum:%d  m_nLevel:%d";
  Log(kSame2Ex, ZQ_LOGFILE, pszUser, L, c, m_nLevel);
  if (L < kLevelRankKey) {
    Log(kSame2Ex, ZQ_LOGFILE, pszUser, L, c, m_nLevel);
    if (SearchSameEx(m_nLevel, c, hand, h, 1, 1, 1)) AddHint(kLevelRankKey, hand, h);
    if (SearchSameEx(m_nLevel, c, hand, h, 0, 1, 1)) AddHint(2051, hand, h);
  }
  if (L < kSmallJoker && SearchSameEx(kSmallJoker, c, hand, h, 1, 1, 1)) {
    AddHint(kSmallJoker, hand, h);
  }
  if (L < kBigJoker && SearchSameEx(kBigJoker, c, hand, h, 1, 1, 1)) AddHint(kBigJoker, hand, h);
}

void CZendralRules::SearchTriples(int L, int c, int nFree, CardRecord* hand, int h) {
  SearchHigherGroups(3, L, c, nFree, hand, h);
  if (L != kLevelRankKey) {
    if (SearchSameEx(m_nLevel, c, hand, h, 1, 1, 1)) AddHint(kLevelRankKey, hand, h);
    if (SearchSameEx(m_nLevel, c, hand, h, 0, 1, 1)) AddHint(2051, hand, h);
  }
}

void CZendralRules::SearchFullHouses(int L, CardRecord* hand, int h) {
  for (int t = L + 1; t <= 12 && !HintsFull(); ++t) {
    if (SearchSameEx(t, 3, hand, h, 1, 1, 1)) SearchFullHousePairs(t, 1, hand, h);
  }
  for (int t = L + 1; t <= 12 && !HintsFull(); ++t) {
    if (SearchSameEx(t, 3, hand, h, 0, 1, 1)) SearchFullHousePairs(t, 2, hand, h);
  }
  if (L != kLevelRankKey && !HintsFull() && SearchSameEx(m_nLevel, 3, hand, h, 1, 1, 1)) {
    SearchFullHousePairs(kLevelRankKey, 3, hand, h);
  }
}

// The pairs that go with the triple now marked in the hand. After each try the hand
// goes back to just the triple, which is the same as clearing and finding it again.
void CZendralRules::SearchFullHousePairs(int t, int nPhase, CardRecord* hand, int h) {
  CardRecord aTriple[kMaxHandCards];
  const size_t nBytes = sizeof(CardRecord) * size_t(h);
  std::memcpy(aTriple, hand, nBytes);
  const auto tryPair = [&](int p, int bSame, int nCode) {
    if (HintsFull() || !SearchSameEx(p, 2, hand, h, bSame, 0, 0)) return;
    if (CountMarked(hand, h) == 5) AddHint(nCode, hand, h);
    std::memcpy(hand, aTriple, nBytes);
  };
  for (int p = 0; p <= 12; ++p) {
    const bool bLevel = p == m_nLevel;
    switch (nPhase) {
      case 1:
        tryPair(p, 1, 10 * t + (bLevel ? 51 : p));
        tryPair(p, 0, 10 * t + (bLevel ? 104 : 53 + p));
        break;
      case 2:
        tryPair(p, 1, 2000 + 10 * t + (bLevel ? 51 : 53 + p));
        tryPair(p, 0, 2000 + 10 * t + (bLevel ? 157 : 106 + p));
        break;
      default:
        tryPair(p, 1, bLevel ? 561 : 510 + p);
        tryPair(p, 0, bLevel ? 2614 : 2563 + p);
        break;
    }
  }
  switch (nPhase) {
    case 1:
      tryPair(kSmallJoker, 1, 10 * t + 52);
      tryPair(kBigJoker, 1, 10 * t + 53);
      break;
    case 2:
      tryPair(kSmallJoker, 1, 10 * t + 158);
      tryPair(kBigJoker, 1, 10 * t + 159);
      break;
    default:
      tryPair(kSmallJoker, 1, 562);
      tryPair(kBigJoker, 1, 563);
      break;
  }
}

void CZendralRules::SearchAllSame(int nSize, int L, int nLastCount, int nFree, CardRecord* hand,
                                  int h) {
  if (!hand || h < nLastCount) return;
  const RankCounts counts(hand, h);
  const auto find = [&](int r, int m, int bSame) {
    return counts.MayHold(r, m, bSame, nFree) && SearchSameEx(r, m, hand, h, bSame, 1, 1);
  };
  for (int r = std::max(L + 1, 0); r <= 12 && !HintsFull(); ++r) {
    if (find(r, nSize, 1)) AddHint(100 * nSize + r, hand, h);
  }
  for (int r = std::max(L + 1, 0); r <= 12 && !HintsFull(); ++r) {
    if (find(r, nSize, 0)) AddHint(2000 + 100 * nSize + r, hand, h);
  }
  // Every bigger bomb beats, up to ten of a kind (eight naturals and both wild cards).
  for (int m = nSize + 1; m <= 10 && h >= m && !HintsFull(); ++m) {
    for (int r = 0; r <= 12; ++r) {
      if (find(r, m, 1)) AddHint(100 * m + r, hand, h);
    }
    for (int r = 0; r <= 12; ++r) {
      if (find(r, m, 0)) AddHint(2000 + 100 * m + r, hand, h);
    }
  }
}

void CZendralRules::SearchBombs(int nLastType, int nFree, CardRecord* hand, int h) {
  const int nFirst = nLastType == CARDTYPE_STRAIGHTFLUSH ? 6 : 4;
  const RankCounts counts(hand, h);
  for (int bSame = 1; bSame >= 0; --bSame) {
    for (int m = nFirst; m <= 10 && h >= m && !HintsFull(); ++m) {
      for (int r = 0; r <= 12; ++r) {
        if (counts.MayHold(r, m, bSame, nFree) && SearchSameEx(r, m, hand, h, bSame, 1, 1)) {
          AddHint((bSame ? 0 : 2000) + 100 * m + HintRank(r), hand, h);
        }
      }
    }
  }
}

void CZendralRules::SearchFlushBombs(int nFree, CardRecord* hand, int h) {
  SortCards(hand, h, SORT_WORKING);
  for (int nSuit = 0; nSuit < 4 && !HintsFull(); ++nSuit) {
    int nUsed = 0;
    if (SearchFlushSuit(nFree, hand, h, 1, &nUsed, nSuit)) {
      AddHint(nUsed > 0 ? 13 * nSuit + 999 : 13 * nSuit - 1, hand, h);
    }
    ClearMarks(hand, h, 1);
    int nPrev = -1;
    for (int i = 0; i < h && !HintsFull(); ++i) {
      if (hand[i].byColor != nSuit || hand[i].byWhat == nPrev) continue;
      nPrev = hand[i].byWhat;
      if (SearchFlush(nPrev, 5, nFree, hand, h, 1, &nUsed, nSuit)) {
        AddHint(nUsed > 0 ? 2550 + nPrev : 550 + nPrev, hand, h);
      }
      ClearMarks(hand, h, 1);
    }
  }
}

void CZendralRules::SearchFourJokers(CardRecord* hand, int h) {
  int nSmall = 0, nBig = 0;
  for (int i = 0; i < h; ++i) {
    nSmall += hand[i].byWhat == kSmallJoker;
    nBig += hand[i].byWhat == kBigJoker;
  }
  if (nSmall < 2 || nBig < 2) return;
  nSmall = nBig = 0;
  for (int i = 0; i < h; ++i) {
    CardRecord& c = hand[i];
    if (c.byWhat == kSmallJoker && nSmall < 2) {
      c.bMark = 1;
      ++nSmall;
    } else if (c.byWhat == kBigJoker && nBig < 2) {
      c.bMark = 1;
      ++nBig;
    }
  }
  AddHint(10000, hand, h);
}

int CZendralRules::AddHint(int nCode, const CardRecord* p, int n) {
  if (m_nHintCount >= kMaxHints || !p || n <= 0 || n > kMaxHandCards) return 0;
  CardHint& e = m_aHints[m_nHintCount];
  int nMarked = 0, nHun = 0;
  for (int i = 0; i < n; ++i) {
    if (!p[i].bMark) continue;
    e.aCards[nMarked++] = p[i];
    nHun += IsHun(&p[i]);
  }
  if (nMarked == 0) return 0;
  e.nCardCount = nMarked;
  e.nCode = nCode;
  e.nHunCount = nHun;
  e.nColor = 0;
  ++m_nHintCount;
  return 1;
}

int CZendralRules::CompareHints(const CardHint& a, const CardHint& b) {
  if (a.nCode != b.nCode) return a.nCode < b.nCode ? -1 : 1;
  if (a.nCardCount != b.nCardCount) return a.nCardCount < b.nCardCount ? -1 : 1;
  return 0;
}

void CZendralRules::SortHints() { SortHintTable(m_aHints, m_nHintCount); }

// Stable, so that equal entries keep the order they were found in on every build;
// the entries are moved once each, along the cycles of the sorted order.
void CZendralRules::SortHintTable(CardHint* p, int n) {
  constexpr int kMax = kMaxHints > kMaxFlushHints ? kMaxHints : kMaxFlushHints;
  if (!p || n <= 1 || n > kMax) return;
  int anOrder[kMax];
  for (int i = 0; i < n; ++i) {
    int j = i;
    for (; j > 0 && CompareHints(p[anOrder[j - 1]], p[i]) > 0; --j) anOrder[j] = anOrder[j - 1];
    anOrder[j] = i;
  }
  bool abDone[kMax] = {};
  for (int i = 0; i < n; ++i) {
    if (abDone[i]) continue;
    abDone[i] = true;
    if (anOrder[i] == i) continue;
    const CardHint tmp = p[i];
    int j = i;
    while (anOrder[j] != i) {
      const int k = anOrder[j];
      p[j] = p[k];
      abDone[k] = true;
      j = k;
    }
    p[j] = tmp;
  }
}
