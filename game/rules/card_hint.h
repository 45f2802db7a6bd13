// CardHint: one proposed play of the hint search, or one entry of the own hand's
// straight-flush list. The cards are held in the entry itself, so a rebuild of
// either table never allocates and never fails halfway.
#pragma once

#include "game/rules/card_record.h"

#include <cstdint>

struct CardHint {
  int32_t nCardCount;                // cards in the hint, 1..27
  int32_t nCode;                     // sort code: orders the table and names the family
  int32_t nHunCount;                 // wild cards among the cards, in whatever role
  int32_t nColor;                    // straight-flush list only: the flush's suit
  CardRecord aCards[kMaxHandCards];  // the marked records, in hand order, with their roles
};

constexpr int kMaxHints = 26;
constexpr int kMaxFlushHints = 40;  // a full hand has at most 31
