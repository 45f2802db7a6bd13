// Helpers the view logic's source files share. Not for use outside them.
#pragma once

#include "game/zendral_doc.h"

#include <algorithm>

namespace table_detail {

inline int OwnCount(const CZendralDoc& doc) {
  return std::clamp(doc.GetHandCount(kOwnSide), 0, kHandCapacity);
}

// Copies the selected cards of the own hand with their marks cleared; bUnselect also
// drops the selection flag from the copies (they go into a column or back to the middle).
inline int CopySelected(const CZendralDoc& doc, CardRecord (&aCards)[kMaxHandCards],
                        bool bUnselect) {
  int n = 0;
  const int nHand = OwnCount(doc);
  for (int i = 0; i < nHand && n < kMaxHandCards; ++i) {
    if (!doc.m_aHands[kOwnSide][i].bySelected) continue;
    aCards[n] = doc.m_aHands[kOwnSide][i];
    if (bUnselect) aCards[n].bySelected = 0;
    ++n;
  }
  doc.ClearMarks(aCards, n, 1);
  return n;
}

}  // namespace table_detail
