// Shared helpers of the card-rule tests: cards from their text form, and hands and
// table rows put into a rules object the way the document fills them.
#pragma once

#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Parses `text` at the rules' level. One CardCopies shared between calls makes a
// card named twice the other deck's copy.
inline std::vector<CardRecord> MakeCards(const CZendralRules& rules, const std::string& text,
                                         CardCopies* pCopies = nullptr) {
  CardCopies local;
  std::vector<CardRecord> cards;
  std::string error;
  EXPECT_TRUE(ParseCards(text, rules, pCopies ? pCopies : &local, &cards, &error))
      << error << " in '" << text << "'";
  return cards;
}

inline void SetHand(CZendralRules& rules, int nSide, const std::vector<CardRecord>& cards) {
  if (!cards.empty()) {
    std::memcpy(rules.m_aHands[nSide], cards.data(), sizeof(CardRecord) * cards.size());
  }
  rules.SetHandCount(nSide, int(cards.size()));
}

inline void SetTable(CZendralRules& rules, int nSide, const std::vector<CardRecord>& cards) {
  if (!cards.empty()) {
    std::memcpy(rules.m_aTableCards[nSide], cards.data(), sizeof(CardRecord) * cards.size());
  }
  rules.SetPlayedCount(nSide, int(cards.size()));
  rules.m_nLastSide = cards.empty() ? -1 : nSide;
}

// The hint table as "CODE c1 c2 ..." lines.
inline std::vector<std::string> HintLines(const CZendralRules& rules) {
  std::vector<std::string> lines;
  for (int i = 0; i < rules.GetHintCount(); ++i) {
    const CardHint& e = rules.GetHint(i);
    lines.push_back(std::to_string(e.nCode) + " " + FormatCards(e.aCards, e.nCardCount));
  }
  return lines;
}

inline std::string MarkedCards(const std::vector<CardRecord>& cards) {
  std::vector<CardRecord> marked;
  for (const CardRecord& c : cards) {
    if (c.bMark) marked.push_back(c);
  }
  return FormatCards(marked.data(), int(marked.size()));
}

// A rank letter's byWhat, for readable levels: Rank('7') == 5.
inline int Rank(char c) { return ParseRankLetter(c); }
