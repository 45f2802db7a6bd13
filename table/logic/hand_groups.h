// The table view's arranged copy of the own hand: bomb columns on the left, the
// sorted middle group, ordinary columns on the right. The document's own hand
// stays the authority; these groups follow it and are what the arrangement
// report carries. Portable: no window code.
#pragma once

#include "game/game_messages.h"
#include "game/rules/zendral_rules.h"

#include <vector>

// Two decks of 54: the server values 0..107.
constexpr int kCardValueCount = 108;

// One arranged column; its cards are owned by the column.
struct HandColumn {
  std::vector<CardRecord> aCards;
  int Count() const { return int(aCards.size()); }
};

class CHandGroups {
 public:
  // attributes
  std::vector<HandColumn> m_aLeftCols;  // at most 40
  int m_nMidCount = 0;
  CardRecord m_aMid[kHandCapacity] = {};
  std::vector<HandColumn> m_aRightCols;  // at most 40

  int LeftCount() const { return int(m_aLeftCols.size()); }
  int RightCount() const { return int(m_aRightCols.size()); }
  int CardCount() const;
  // The number of middle-group cards of that rank.
  int CountValue(int nWhat) const;

  // operations
  void Clear();
  // Every card in the middle group (cut to 41), no columns.
  void SetHandCards(const CardRecord* pCards, int nCount);
  // Removes the first card of that server value: bomb columns, then the middle
  // group, then the ordinary columns; a column left empty goes.
  bool RemoveValue(int nValue);
  // Puts a copy at the end of the middle group (dropped when the group is full).
  void AddCard(const CardRecord& card);
  // Takes the cards out of wherever they are and makes a column of them: on the
  // left for a bomb type (sorted mode 3), else on the right (mode 1).
  void MakeColumn(const CardRecord* pCards, int nCount, int nType, const CZendralRules& rules);
  // Takes the cards out of wherever they are and appends them to the middle group.
  void ReturnToMiddle(const CardRecord* pCards, int nCount);
  // Marks and roles cleared, then the hand order (mode 1).
  void SortMiddle(const CZendralRules& rules);
  // The hand order (mode 1) alone, marks and roles kept: for a group handed over
  // in the server's order.
  void OrderMiddle(const CZendralRules& rules);
  // selected, bHun and the replacements cleared on every card.
  void ClearSelection();

  // The groups as card values, as the report carries them.
  ZQHandArrangement ToArrangement() const;
  // A report the groups can take: no empty column, every value a card (below 108)
  // and no value twice.
  static bool IsValidArrangement(const ZQHandArrangement& groups);
  // From a report: columns sorted with mode 3, the middle group with mode 1. A
  // report that is not valid is refused and the groups stay as they are.
  bool FromArrangement(const ZQHandArrangement& groups, const CZendralRules& rules);
};
