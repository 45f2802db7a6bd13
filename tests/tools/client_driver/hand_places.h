// The own hand as the client lays it out, computed here from what the test
// knows (the level, the phase and the seat's cards): the same decoding, sort
// and table layout the view runs, so a click at a card's place reaches that
// card in the client. Portable.
#pragma once

#include "game/rules/zendral_rules.h"
#include "table/layout/table_layout.h"
#include "table/logic/hand_groups.h"

#include <string>
#include <vector>

class CHandPlaces {
 public:
  // The state the client is in; the cards are server values.
  void Set(int nLevel, int nPhase, const std::vector<int>& values, ZQSize client, int nScoreBoard);
  // Where a click reaches the card of that value: the middle of its visible strip.
  bool PointOf(int nValue, ZQPt* pPt) const;
  // A button of the layout by name (takeout, pass, search, cannottake, tribute,
  // return, arrange, restore): its rectangle.
  bool Button(const std::string& name, ZQRect* pRect) const;
  const TableLayout& Layout() const { return m_layout; }

 private:
  CZendralRules m_rules;
  CardRecord m_aHand[kHandCapacity] = {};
  int m_nHand = 0;
  CHandGroups m_groups;
  TableLayout m_layout;
};
