// The group finders of the hint search: n of a kind, runs of pairs and triples,
// straights and straight flushes, each marking the cards it takes and closing the
// gaps with free wild cards; and the own hand's straight-flush list built on them.
#include "game/rules/zendral_rules.h"

#include "game/log_source.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxRunRanks = 15;  // a window may run two ranks past the ace

bool IsFreeHun(const CZendralRules& rules, const CardRecord& c) {
  return rules.IsHun(&c) && c.nReplacedWhat == kNoCard;
}

// The first unmarked free wild card that may fill rank nWhat (not one of that rank
// itself, unless bOwnRankToo), or null.
CardRecord* NextFiller(const CZendralRules& rules, CardRecord* p, int n, int nWhat,
                       bool bOwnRankToo) {
  for (int i = 0; i < n; ++i) {
    CardRecord& c = p[i];
    if (!c.bMark && IsFreeHun(rules, c) && (bOwnRankToo || c.byWhat != nWhat)) return &c;
  }
  return nullptr;
}

bool GroupFits(const CardRecord& c, int nSize, int bSame) {
  if (bSame == 1) return GroupSize(c) == nSize;
  if (bSame == 0) return GroupSize(c) != nSize;
  return true;
}

}  // namespace

int CZendralRules::SearchSameEx(int nWhat, int nSize, CardRecord* p, int n, int bSame,
                                int bClearFirst, int bReset) const {
  if (!p || n <= 0 || nSize <= 0) return 0;
  int nFree = CountHun(p, n);
  if (bClearFirst) {
    ClearMarks(p, n, bReset);
    nFree = CountHun(p, n);
  }
  int nMatches = 0;
  for (int i = 0; i < n; ++i) {
    const CardRecord& c = p[i];
    if (c.byWhat == nWhat && !c.bMark && GroupFits(c, nSize, bSame)) ++nMatches;
  }
  if (nMatches == 0) return 0;
  if (bSame == 1 && nMatches != nSize) return 0;
  const int nNeed = nSize - std::min(nMatches, nSize);
  if (nNeed > nFree) return 0;
  if (IsJokerRank(nWhat) && nNeed > 0) return 0;  // jokers take no wild cards
  // Count the usable fillers before marking anything: a wild card already taken as
  // itself still counts as free, and a failed search must leave the set as it was
  // (the triple-with-a-pair search looks for its pairs without clearing).
  if (nNeed > 0) {
    int nFillers = 0;
    for (int i = 0; i < n; ++i) {
      const CardRecord& c = p[i];
      if (!c.bMark && IsFreeHun(*this, c) && c.byWhat != nWhat) ++nFillers;
    }
    if (nFillers < nNeed) return 0;
  }
  int nMarked = 0;
  for (int i = 0; i < n && nMarked < nSize; ++i) {
    CardRecord& c = p[i];
    if (c.byWhat == nWhat && !c.bMark && GroupFits(c, nSize, bSame)) {
      c.bMark = 1;
      ++nMarked;
    }
  }
  for (; nMarked < nSize; ++nMarked) {
    CardRecord* w = NextFiller(*this, p, n, nWhat, false);
    w->bHun = 1;
    w->nReplacedWhat = uint8_t(nWhat);
    w->bMark = 1;
  }
  return 1;
}

int CZendralRules::SearchSame_Ex(int nPerRank, int nStart, int nLen, int nFree, CardRecord* p,
                                 int n, int bClearFirst, int bSame, int bReset) const {
  if (!p || n <= 0) return 0;
  if (bClearFirst) ClearMarks(p, n, bReset);
  return FindSame(nPerRank, nStart, nLen, nFree, p, n, bSame, true);
}

// k cards of each rank from nStart on, nLen ranks, gaps closed with free wild cards.
// A run (bSame -1) takes any cards of its ranks; a single group (nLen 1) looks at
// the group sizes and leaves the level rank, which is searched apart.
int CZendralRules::FindSame(int nPerRank, int nStart, int nLen, int nFree, CardRecord* p, int n,
                            int bSame, bool bLog) const {
  if (nPerRank <= 0 || nLen <= 0 || nLen > kMaxRunRanks) return 0;
  // Never more than k cards of one rank: a fifth "9" must not spill into the
  // next rank's places.
  int anTaken[kMaxRunRanks] = {};
  for (int i = 0; i < n; ++i) {
    CardRecord& c = p[i];
    const int r = c.byWhat - nStart;
    if (r < 0 || r >= nLen || c.bMark || IsJokerCard(c) || anTaken[r] >= nPerRank) continue;
    if (!GroupFits(c, nPerRank, bSame)) continue;
    if (nPerRank >= 4 && GroupSize(c) > nPerRank) continue;
    if (nLen == 1 && c.byWhat == m_nLevel) continue;
    c.bMark = 1;
    ++anTaken[r];
    if (IsHun(&c)) --nFree;
  }
  int nMissing = 0;
  for (int r = 0; r < nLen; ++r) nMissing += nPerRank - anTaken[r];
  if (IsJokerRank(nStart) && nMissing > 0) return 0;
  if (nMissing == 0) return 1;
  if (nMissing >= nPerRank * nLen || nMissing > nFree) return 0;
  const char* pszUser = GetOwnUserName();
  for (int r = 0; r < nLen; ++r) {
    for (int k = anTaken[r]; k < nPerRank; ++k) {
      CardRecord* w = NextFiller(*this, p, n, nStart + r, false);
      if (!w) return 0;
      w->bHun = 1;
      w->nReplacedColor = w->byColor;
      w->nReplacedWhat = uint8_t(nStart + r);
      w->bMark = 1;
      if (!bLog) continue;
      // "%s(%d)【SearchSame_Ex Mark混】 username:%s, Color:%d, What:%d, bMark:%d, nCurWhat:%d,
      //  nWhat:%d, nCardNum:%d, bSame:%d"
      Log("%s(%d)\xA1\xBESearchSame_Ex Mark\xBB\xEC\xA1\xBF username:%s, Color:%d, What:%d, "
          "bMark:%d, nCurWhat:%d, nWhat:%d, nCardNum:%d, bSame:%d",
          ZQ_LOGFILE, pszUser ? pszUser : "", w->byColor, w->byWhat, w->bMark, nStart + r, nStart,
          nPerRank, bSame);
    }
  }
  return 1;
}

int CZendralRules::SearchSame2(int nStart, int nLen, int nFree, CardRecord* p, int n,
                               int bClearFirst, int bSame, int bReset) const {
  if (nLen <= 1) return SearchSame_Ex(2, nStart, nLen, nFree, p, n, bClearFirst, bSame, bReset);
  if (!p || n <= 0) return 0;
  ClearMarks(p, n, bReset);  // a run always starts afresh
  return FindSame(2, nStart, nLen, nFree, p, n, -1, false);
}

int CZendralRules::SearchSame3(int nStart, int nLen, int nFree, CardRecord* p, int n,
                               int bClearFirst, int bSame, int bReset) const {
  if (nLen <= 1) return SearchSame_Ex(3, nStart, nLen, nFree, p, n, bClearFirst, bSame, bReset);
  if (!p || n <= 0) return 0;
  ClearMarks(p, n, bReset);
  return FindSame(3, nStart, nLen, nFree, p, n, -1, false);
}

int CZendralRules::SearchStraight(int nStart, int nLen, int nFree, CardRecord* p, int n,
                                  int bReset) const {
  return FindRun(nStart, nLen, nFree, p, n, bReset, -1, nullptr);
}

int CZendralRules::SearchFlush(int nStart, int nLen, int nFree, CardRecord* p, int n, int bReset,
                               int* pnUsed, int nSuit) const {
  return FindRun(nStart, nLen, nFree, p, n, bReset, nSuit, pnUsed);
}

// One card of each of nLen ranks from nStart on, of one suit (nSuit 0..3) or any
// (-1); the gaps take free wild cards, which in a flush stand for the flush's suit.
// Slots past the ace (from a J or a Q) are gaps like any other.
int CZendralRules::FindRun(int nStart, int nLen, int nFree, CardRecord* p, int n, int bReset,
                           int nSuit, int* pnUsed) const {
  if (pnUsed) *pnUsed = 0;
  if (!p || n <= 0 || nLen <= 0 || nLen > kMaxRunRanks) return 0;
  ClearMarks(p, n, bReset);
  bool abHave[kMaxRunRanks] = {};
  for (int i = 0; i < n; ++i) {
    CardRecord& c = p[i];
    const int r = c.byWhat - nStart;
    if (r < 0 || r >= nLen || abHave[r] || IsJokerCard(c)) continue;
    if (nSuit < 0 ? IsFreeHun(*this, c) : c.byColor != nSuit || IsHun(&c)) continue;
    c.bMark = 1;
    abHave[r] = true;
  }
  int nMissing = 0;
  for (int r = 0; r < nLen; ++r) nMissing += !abHave[r];
  if (pnUsed) *pnUsed = nMissing;
  bool bFound = nMissing < nLen && nMissing <= nFree;
  for (int r = 0; r < nLen && bFound; ++r) {
    if (abHave[r]) continue;
    CardRecord* w = NextFiller(*this, p, n, nStart + r, true);
    if (!w) {
      bFound = false;
      break;
    }
    // A wild card of the gap's own rank stands as itself.
    if (w->byWhat != nStart + r) {
      w->bHun = 1;
      w->nReplacedColor = uint8_t(nSuit < 0 ? w->byColor : nSuit);
      w->nReplacedWhat = uint8_t(nStart + r);
    }
    w->bMark = 1;
  }
  if (!bFound) {
    ClearMarks(p, n, bReset);
    if (pnUsed) *pnUsed = 0;
  }
  return bFound;
}

int CZendralRules::SearchFlushSuit(int nFree, CardRecord* p, int n, int bReset, int* pnUsed,
                                   int nSuit) const {
  if (pnUsed) *pnUsed = 0;
  if (!p || n <= 0) return 0;
  ClearMarks(p, n, bReset);
  CardRecord* pAce = nullptr;
  for (int i = 0; i < n && !pAce; ++i) {
    if (p[i].byWhat == kRankAce && p[i].byColor == nSuit && !IsHun(&p[i])) pAce = &p[i];
  }
  if (!pAce) return 0;
  bool abHave[4] = {};
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; i < n; ++i) {
      CardRecord& c = p[i];
      if (c.byWhat == r && c.byColor == nSuit && !c.bMark) {
        c.bMark = 1;
        abHave[r] = true;
        if (IsHun(&c)) --nFree;
        break;
      }
    }
  }
  int nUsed = 0;
  for (int r = 0; r < 4; ++r) nUsed += !abHave[r];
  if (pnUsed) *pnUsed = nUsed;
  if (nUsed > nFree) return 0;
  for (int r = 0; r < 4; ++r) {
    if (abHave[r]) continue;
    CardRecord* w = NextFiller(*this, p, n, r, true);
    if (!w) return 0;
    w->bHun = 1;
    w->nReplacedColor = uint8_t(nSuit);
    w->nReplacedWhat = uint8_t(r);
    w->bMark = 1;
  }
  pAce->bMark = 1;
  return 1;
}

void CZendralRules::BuildFlushHints() {
  if (m_fnFlushSuitReset) m_fnFlushSuitReset();
  m_nFlushCount = 0;
  m_nFlushIndex = 0;
  std::fill(std::begin(m_abFlushSuit), std::end(m_abFlushSuit), 0);

  // More than a full hand cannot be copied; such a hand has no list.
  const int h = GetHandCount(kOwnSide);
  if (h <= 0 || h > kMaxHandCards) return;
  CardRecord hand[kMaxHandCards];
  std::memcpy(hand, m_aHands[kOwnSide], sizeof(CardRecord) * size_t(h));
  ClearMarks(hand, h, 1);
  const int nFree = CountHun(hand, h);
  SortCards(hand, h, SORT_WORKING);

  for (int nSuit = 0; nSuit < 4; ++nSuit) {
    int nUsed = 0;
    if (SearchFlushSuit(nFree, hand, h, 1, &nUsed, nSuit)) {
      AddFlushHint(13 * nSuit - 1 + (nUsed > 0 ? 1000 : 0), hand, h, nSuit);
      m_abFlushSuit[nSuit] = 1;
    }
    ClearMarks(hand, h, 1);
    int nPrev = -1;
    for (int i = 0; i < h; ++i) {
      if (hand[i].byColor != nSuit || hand[i].byWhat == nPrev) continue;
      nPrev = hand[i].byWhat;
      if (SearchFlush(nPrev, 5, nFree, hand, h, 1, &nUsed, nSuit)) {
        AddFlushHint(13 * nSuit + nPrev + (nUsed > 0 ? 1000 : 0), hand, h, nSuit);
        m_abFlushSuit[nSuit] = 1;
      }
      ClearMarks(hand, h, 1);
    }
  }
  SortFlushHints();
}

int CZendralRules::AddFlushHint(int nCode, const CardRecord* p, int n, int nSuit) {
  if (m_nFlushCount >= kMaxFlushHints || !p || n <= 0 || n > kMaxHandCards) return 0;
  CardHint& e = m_aFlushHints[m_nFlushCount];
  int nMarked = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i].bMark) e.aCards[nMarked++] = p[i];
  }
  if (nMarked == 0) return 0;
  e.nCardCount = nMarked;
  e.nCode = nCode;
  e.nHunCount = 0;
  e.nColor = nSuit;
  ++m_nFlushCount;
  return 1;
}

void CZendralRules::SortFlushHints() { SortHintTable(m_aFlushHints, m_nFlushCount); }
