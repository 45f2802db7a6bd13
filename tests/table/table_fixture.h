// A table state over a parsed own hand, for the portable table tests.
#pragma once

#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"
#include "table/layout/table_layout.h"
#include "table/logic/hand_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TableFixture : public ::testing::Test {
 protected:
  TableFixture() {
    state.images.passMark = ZQSize{66, 36};
    state.images.passBitmap = ZQSize{72, 40};  // apart from the pass sign's size
    state.images.readyMark = ZQSize{62, 34};
    state.images.counterPanel = ZQSize{470, 60};
    state.images.flushBar = ZQSize{420, 64};  // larger than its place either way
    for (TableSeatState& s : state.aSides) s.nPlace = -1;
  }

  std::vector<CardRecord> Cards(const char* pszText) {
    std::vector<CardRecord> out;
    std::string error;
    EXPECT_TRUE(ParseCards(pszText, rules, &copies, &out, &error)) << error;
    return out;
  }
  // The own hand, dealt: sorted and all in the middle group.
  void Deal(const char* pszText) {
    hand = Cards(pszText);
    rules.SortCards(hand.data(), int(hand.size()), 1, SORT_RANK);
    groups.SetHandCards(hand.data(), int(hand.size()));
    groups.SortMiddle(rules);
    Point();
  }
  void Point() {
    state.pOwnHand = hand.data();
    state.nOwnHand = int(hand.size());
    state.aSides[kOwnSide].nHandCount = int(hand.size());
    state.pGroups = &groups;
  }
  TableLayout Lay(int cx = 1000, int cy = 700) { return CalcLayout(state, ZQSize{cx, cy}); }

  CZendralRules rules;
  CardCopies copies;
  std::vector<CardRecord> hand;
  CHandGroups groups;
  TableState state;
};
