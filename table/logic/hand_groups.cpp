/*
 * Keeps the own hand split into left columns, a fixed middle array and right columns, and moves
 * cards between them by server value. A move first takes the card out of its present group and
 * then inserts a copy, so that it does not end up in two groups. SetHandCards and FromArrangement
 * rebuild everything, while ToArrangement reduces the groups to plain values again. Sorting and
 * decoding are left to the rules object passed in.
 */
#include "table/logic/hand_groups.h"

#include <algorithm>
#include <cstring>

namespace {

// Stops at the first match. Returning at once matters, because erasing an emptied column leaves
// the cards reference and both indexes stale.
bool RemoveFromColumns(std::vector<HandColumn>& cols, int nValue) {
  for (size_t i = 0; i < cols.size(); ++i) {
    auto& cards = cols[i].aCards;
    for (size_t k = 0; k < cards.size(); ++k) {
      if (cards[k].byVal != nValue) continue;
      cards.erase(cards.begin() + std::ptrdiff_t(k));
      if (cards.empty()) cols.erase(cols.begin() + std::ptrdiff_t(i));
      return true;
    }
  }
  return false;
}

void ClearColumn(CardRecord* p, int n) {
  for (int i = 0; i < n; ++i) {
    p[i].bySelected = 0;
    p[i].bHun = 0;
    p[i].nReplacedColor = p[i].nReplacedWhat = kNoCard;
  }
}

}  // namespace

int CHandGroups::CardCount() const {
  int n = m_nMidCount;
  for (const auto& c : m_aLeftCols) n += c.Count();
  for (const auto& c : m_aRightCols) n += c.Count();
  return n;
}

int CHandGroups::CountValue(int nWhat) const {
  int n = 0;
  for (int i = 0; i < m_nMidCount; ++i) n += m_aMid[i].byWhat == nWhat;
  return n;
}

void CHandGroups::Clear() {
  m_aLeftCols.clear();
  m_aRightCols.clear();
  m_nMidCount = 0;
}

void CHandGroups::SetHandCards(const CardRecord* pCards, int nCount) {
  Clear();
  // A null pointer or a negative count gives an empty middle group, and the copy is then skipped.
  m_nMidCount = pCards ? std::clamp(nCount, 0, kHandCapacity) : 0;
  if (m_nMidCount) std::memcpy(m_aMid, pCards, size_t(m_nMidCount) * sizeof(CardRecord));
}

bool CHandGroups::RemoveValue(int nValue) {
  if (RemoveFromColumns(m_aLeftCols, nValue)) return true;
  for (int i = 0; i < m_nMidCount; ++i) {
    if (m_aMid[i].byVal != nValue) continue;
    // Closes the gap and keeps the order: removing index 2 of 5 cards moves two records down, and
    // removing the last one moves none.
    std::memmove(&m_aMid[i], &m_aMid[i + 1], size_t(m_nMidCount - i - 1) * sizeof(CardRecord));
    --m_nMidCount;
    return true;
  }
  return RemoveFromColumns(m_aRightCols, nValue);
}

void CHandGroups::AddCard(const CardRecord& card) {
  if (m_nMidCount < kHandCapacity) m_aMid[m_nMidCount++] = card;
}

// pCards must not point into these groups, since RemoveValue shifts or frees their records before
// the cards are copied into the new column.
void CHandGroups::MakeColumn(const CardRecord* pCards, int nCount, int nType,
                             const CZendralRules& rules) {
  if (nCount <= 0) return;
  for (int i = 0; i < nCount; ++i) RemoveValue(pCards[i].byVal);
  // Relies on the numeric order of the card types: CARDTYPE_FOUR and everything above it goes to
  // the left side.
  const bool bBomb = nType >= CARDTYPE_FOUR;
  auto& cols = bBomb ? m_aLeftCols : m_aRightCols;
  if (int(cols.size()) >= ZQ_MAX_HAND_COLUMNS) {
    // A full side keeps the cards in the middle rather than losing them; they are
    // out of every group already, so they are only put back.
    for (int i = 0; i < nCount; ++i) AddCard(pCards[i]);
    return;
  }
  HandColumn col;
  col.aCards.assign(pCards, pCards + nCount);
  rules.SortCards(col.aCards.data(), nCount, 1, bBomb ? SORT_WORKING_DESC : SORT_RANK);
  cols.push_back(std::move(col));
}

// Cards already in the middle move to its end too. Nothing is sorted here, so a caller that wants
// the hand order has to call SortMiddle or OrderMiddle afterwards.
void CHandGroups::ReturnToMiddle(const CardRecord* pCards, int nCount) {
  for (int i = 0; i < nCount; ++i) RemoveValue(pCards[i].byVal);
  for (int i = 0; i < nCount; ++i) AddCard(pCards[i]);
}

void CHandGroups::SortMiddle(const CZendralRules& rules) {
  rules.ClearMarks(m_aMid, m_nMidCount, 1);
  OrderMiddle(rules);
}

void CHandGroups::OrderMiddle(const CZendralRules& rules) {
  rules.SortCards(m_aMid, m_nMidCount, 1, SORT_RANK);
}

void CHandGroups::ClearSelection() {
  for (auto& c : m_aLeftCols) ClearColumn(c.aCards.data(), c.Count());
  ClearColumn(m_aMid, m_nMidCount);
  for (auto& c : m_aRightCols) ClearColumn(c.aCards.data(), c.Count());
}

// Only byVal is carried, in the stored order; selection and replacement marks do not travel with
// it.
ZQHandArrangement CHandGroups::ToArrangement() const {
  ZQHandArrangement out;
  auto values = [](const CardRecord* p, int n) {
    std::vector<BYTE> v;
    for (int i = 0; i < n; ++i) v.push_back(p[i].byVal);
    return v;
  };
  for (const auto& c : m_aLeftCols) out.left.push_back(values(c.aCards.data(), c.Count()));
  out.mid = values(m_aMid, m_nMidCount);
  for (const auto& c : m_aRightCols) out.right.push_back(values(c.aCards.data(), c.Count()));
  return out;
}

// One abSeen table serves all three groups, so a value is refused when it repeats across groups as
// well: 5 in a left column and 5 in the middle fails. An empty middle group passes.
bool CHandGroups::IsValidArrangement(const ZQHandArrangement& groups) {
  bool abSeen[kCardValueCount] = {};
  auto values = [&abSeen](const std::vector<BYTE>& v) {
    for (BYTE b : v) {
      // The range test has to come first, as it guards the index into abSeen.
      if (b >= kCardValueCount || abSeen[b]) return false;
      abSeen[b] = true;
    }
    return true;
  };
  auto columns = [&values](const std::vector<std::vector<BYTE>>& cols) {
    for (const auto& c : cols)
      if (c.empty() || !values(c)) return false;
    return true;
  };
  return groups.CardCount() <= kHandCapacity && columns(groups.left) && values(groups.mid) &&
         columns(groups.right);
}

bool CHandGroups::FromArrangement(const ZQHandArrangement& groups, const CZendralRules& rules) {
  if (!IsValidArrangement(groups)) return false;
  Clear();
  auto columns = [&](const std::vector<std::vector<BYTE>>& in, std::vector<HandColumn>& out) {
    for (const auto& values : in) {
      if (int(out.size()) >= ZQ_MAX_HAND_COLUMNS) break;
      HandColumn col;
      col.aCards.resize(values.size());
      for (size_t i = 0; i < values.size(); ++i) rules.DecodeCard(&col.aCards[i], values[i]);
      rules.SortCards(col.aCards.data(), col.Count(), 1, SORT_WORKING_DESC);
      out.push_back(std::move(col));
    }
  };
  columns(groups.left, m_aLeftCols);
  m_nMidCount = std::min(int(groups.mid.size()), kHandCapacity);
  for (int i = 0; i < m_nMidCount; ++i) rules.DecodeCard(&m_aMid[i], groups.mid[size_t(i)]);
  rules.SortCards(m_aMid, m_nMidCount, 1, SORT_RANK);
  columns(groups.right, m_aRightCols);
  return true;
}
