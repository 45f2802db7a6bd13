// Decoding of server card values, the sort keys and the five sort orders, seats and
// sides, and the small mark and wild-card operations.
#include "game/rules/zendral_rules.h"

#include <algorithm>
#include <cstring>

namespace {

// Suit order of the sort: hearts 0, clubs 1, diamonds 2, spades 3; jokers 0.
unsigned SuitOrder(uint8_t byColor) {
  switch (byColor) {
    case SUIT_CLUBS:
      return 1;
    case SUIT_DIAMONDS:
      return 2;
    case SUIT_SPADES:
      return 3;
    default:
      return 0;
  }
}

unsigned WorkingRank(const CardRecord& c) { return c.bHun ? c.nReplacedWhat : c.byWhat; }

// Each mode's order packed into one number, ascending. Every key ends in byVal, so
// two physical cards always compare unequal and the order is total: a plain
// comparator that leaves pairs open cannot be sorted on. Two copies of one card
// whose keys tie above come out by byVal, as the hand orders want.
inline uint32_t SortKey(const CardRecord& c, int nMode) {
  const unsigned suit = SuitOrder(c.byColor);
  switch (nMode) {
    case SORT_GROUPS:
      return (255u - c.bySortKey) << 24 | (255u - c.byWhat) << 16 | (3u - suit) << 8 | c.byVal;
    case SORT_RANK: {
      // Jokers, then level-rank cards by suit, then the rest by rank and suit.
      const unsigned cls = c.bySortKey == kLevelRankKey ? 1u : IsJokerCard(c) ? 2u : 0u;
      return (2u - cls) << 24 | (255u - c.byWhat) << 16 | (3u - suit) << 8 | c.byVal;
    }
    case SORT_WORKING:
    case SORT_WORKING_SAME:
      return WorkingRank(c) << 16 | suit << 8 | c.byVal;
    case SORT_WORKING_DESC:
      return (255u - WorkingRank(c)) << 16 | (3u - suit) << 8 | c.byVal;
    default:
      return c.byVal;
  }
}

// Keys with the index in the low bits; one loop per mode, so the key is computed inline.
template <int kMode>
void FillKeys(const CardRecord* p, int n, uint64_t* keys) {
  for (int i = 0; i < n; ++i) keys[i] = uint64_t(SortKey(p[i], kMode)) << 8 | uint64_t(i);
}

// Stable: equal keys (only possible for a set holding the same record twice) keep
// their order on every platform. Small sets sort their keys with the index in the
// low bits, then move each record once.
void SortByKey(CardRecord* p, int n, int nMode) {
  constexpr int kKeyed = 64;
  if (n <= kKeyed) {
    uint64_t keys[kKeyed];
    switch (nMode) {
      case SORT_GROUPS:
        FillKeys<SORT_GROUPS>(p, n, keys);
        break;
      case SORT_RANK:
        FillKeys<SORT_RANK>(p, n, keys);
        break;
      case SORT_WORKING:
        FillKeys<SORT_WORKING>(p, n, keys);
        break;
      case SORT_WORKING_DESC:
        FillKeys<SORT_WORKING_DESC>(p, n, keys);
        break;
      case SORT_WORKING_SAME:
        FillKeys<SORT_WORKING_SAME>(p, n, keys);
        break;
      default:
        FillKeys<-1>(p, n, keys);
        break;
    }
    for (int i = 1; i < n; ++i) {
      const uint64_t k = keys[i];
      int j = i;
      for (; j > 0 && keys[j - 1] > k; --j) keys[j] = keys[j - 1];
      keys[j] = k;
    }
    CardRecord sorted[kKeyed];
    for (int i = 0; i < n; ++i) sorted[i] = p[keys[i] & 0xFF];
    std::memcpy(p, sorted, sizeof(CardRecord) * size_t(n));
    return;
  }
  for (int i = 1; i < n; ++i) {
    const CardRecord c = p[i];
    const uint32_t k = SortKey(c, nMode);
    int j = i;
    for (; j > 0 && SortKey(p[j - 1], nMode) > k; --j) p[j] = p[j - 1];
    p[j] = c;
  }
}

}  // namespace

void CZendralRules::DecodeCard(CardRecord* pCard, int nValue) const {
  if (!pCard) return;
  // The bytes left open are set to their "none" values, so no stale group count or
  // selection survives from the record's previous card.
  std::memset(pCard, 0, sizeof *pCard);
  pCard->byVal = uint8_t(nValue);
  pCard->bFilled = 1;
  pCard->bySortKey = kNoCard;
  const int v = (nValue % 54 + 54) % 54;
  if (v < 52) {
    pCard->byColor = uint8_t(v / 13);
    pCard->byWhat = uint8_t(v % 13);
  } else {
    pCard->byColor = pCard->byWhat = uint8_t(v);
  }
  pCard->nReplacedColor = pCard->nReplacedWhat = kNoCard;
}

void CZendralRules::SortCards(CardRecord* pCards, int nCount, int nMode) const {
  if (!pCards || nCount <= 0) return;
  // Same-rank counts; a table only pays off for bigger sets.
  constexpr int kCountDirectly = 12;
  uint16_t anCount[256];
  if (nCount > kCountDirectly) {
    std::memset(anCount, 0, sizeof anCount);
    for (int i = 0; i < nCount; ++i) ++anCount[pCards[i].byWhat];
  }
  for (int i = 0; i < nCount; ++i) {
    CardRecord& c = pCards[i];
    int nSame = 0;
    if (nCount > kCountDirectly) {
      nSame = anCount[c.byWhat];
    } else {
      for (int j = 0; j < nCount; ++j) nSame += pCards[j].byWhat == c.byWhat;
    }
    const uint8_t bySame = uint8_t(std::min(nSame, 255));
    if (IsJokerCard(c)) {
      c.bySortKey = uint8_t(c.byColor + 3);
      c.byGroupCount = bySame;
    } else if (c.byWhat == m_nLevel) {
      c.bySortKey = kLevelRankKey;
      c.byGroupCount = bySame;
    } else {
      c.bySortKey = bySame;
    }
  }
  SortByKey(pCards, nCount, nMode);
}

void CZendralRules::SortCards(CardRecord* pCards, int nCount, int /*bFlag*/, int nMode) const {
  SortCards(pCards, nCount, nMode);
}

void CZendralRules::SortPlayerCards(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  SortCards(m_aHands[nSide], std::min(GetHandCount(nSide), kHandCapacity), m_nSortMode);
}

void CZendralRules::SortPlayerCards(int nSide, int /*bFlag*/) { SortPlayerCards(nSide); }

int CZendralRules::GetSide(int nSeat) const { return ((nSeat - m_nSeat + 3) % 4 + 4) % 4; }

void CZendralRules::AddTableCards(int nSide, int nWhat, int nColor, int nCount) {
  if (nSide < 0 || nSide >= kSideCount) return;
  for (int i = 0; i < nCount; ++i) {
    const int n = GetPlayedCount(nSide);
    if (n < 0 || n >= kTableCapacity) return;  // the row is full: drop, never overrun
    SetPlayedCount(nSide, n + 1);
    CardRecord& c = m_aTableCards[nSide][n];
    c.byWhat = uint8_t(nWhat);
    c.byColor = uint8_t(nColor);
    c.bHidden = c.bySelected = c.bMark = 0;
    c.bFilled = 1;
  }
}

void CZendralRules::ClearMarks(CardRecord* pCards, int nCount, int bFull) const {
  if (!pCards) return;
  for (int i = 0; i < nCount; ++i) {
    CardRecord& c = pCards[i];
    c.bMark = 0;
    if (bFull) {
      c.bHun = 0;
      c.nReplacedColor = c.nReplacedWhat = kNoCard;
    }
  }
}

void CZendralRules::ClearHandMarks(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  ClearMarks(m_aHands[nSide], std::min(GetHandCount(nSide), kHandCapacity), 1);
}

void CZendralRules::ResetHandSelection(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  const int n = std::min(GetHandCount(nSide), kHandCapacity);
  for (int i = 0; i < n; ++i) {
    m_aHands[nSide][i].bySelected = 0;
    m_aHands[nSide][i].bHun = 0;
  }
}

int CZendralRules::CountHun(const CardRecord* pCards, int nCount) const {
  if (!pCards) return 0;
  int n = 0;
  for (int i = 0; i < nCount; ++i) {
    if (IsHun(&pCards[i]) && pCards[i].nReplacedWhat == kNoCard) ++n;
  }
  return n;
}
