// Arbitrary card arrays and levels into sorting, recognition, the hint search and
// the straight-flush list: nothing may crash, read or write out of bounds, or break
// the caps of the two tables.
//
// Input: byte 0 level, byte 1 sort mode and record form, bytes 2 and 3 the counts of
// the table row and the hand (beyond the arrays on purpose), then the records: raw
// 12-byte records or server values, one byte each.
#include "game/rules/zendral_rules.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Fill(CZendralRules& rules, CardRecord* p, int nCapacity, const uint8_t*& data, size_t& size,
          bool bRaw) {
  for (int i = 0; i < nCapacity && size > 0; ++i) {
    if (bRaw && size >= sizeof(CardRecord)) {
      std::memcpy(&p[i], data, sizeof(CardRecord));
      data += sizeof(CardRecord);
      size -= sizeof(CardRecord);
    } else {
      rules.DecodeCard(&p[i], *data % 108);
      ++data;
      --size;
    }
  }
}

void Check(bool b) {
  if (!b) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static CZendralRules* pRules = new CZendralRules;
  CZendralRules& rules = *pRules;
  rules.m_nLevel = data[0] % 16;  // 13..15 name no rank: nothing is wild then
  const int nMode = data[1] % 6;
  const bool bRaw = data[1] & 0x80;
  const int nTable = data[2] % 64;
  const int nHand = data[3] % 64;
  data += 4;
  size -= 4;

  std::memset(rules.m_aTableCards, 0, sizeof rules.m_aTableCards);
  std::memset(rules.m_aHands, 0, sizeof rules.m_aHands);
  Fill(rules, rules.m_aTableCards[0], kTableCapacity, data, size, bRaw);
  Fill(rules, rules.m_aHands[3], kHandCapacity, data, size, bRaw);

  CardRecord work[kTableCapacity];
  std::memcpy(work, rules.m_aTableCards[0], sizeof work);
  const int nWork = nTable < kTableCapacity ? nTable : kTableCapacity;
  rules.SortCards(work, nWork, nMode);
  const int nType = rules.GetCardType(work, nWork);
  Check(nType >= 0 && nType <= CARDTYPE_FOURJOKERS);
  rules.IsManySame2(work, nWork);
  rules.IsManySame3(work, nWork);

  rules.SetPlayedCount(0, nTable);
  rules.SetHandCount(3, nHand);
  rules.m_nLastSide = 0;
  rules.SetHintStale();
  rules.SortPlayerCards(3);
  const int nHints = rules.Search(3);
  Check(nHints >= 0 && nHints <= kMaxHints && rules.GetHintCount() <= kMaxHints);
  for (int i = 0; i < rules.GetHintCount(); ++i) {
    const CardHint& e = rules.GetHint(i);
    Check(e.nCardCount >= 1 && e.nCardCount <= kMaxHandCards);
  }
  rules.Search(3);  // the cached answer
  rules.BuildFlushHints();
  Check(rules.GetFlushCount() >= 0 && rules.GetFlushCount() <= kMaxFlushHints);
  return 0;
}
