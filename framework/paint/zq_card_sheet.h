// The card sheets: a grid of 14 x 4 equal cells in one bitmap per size. Rows:
// spades, hearts, diamonds, clubs; columns A, 2 .. 10, J, Q, K, then the special
// column (big joker, small joker, back, mask). Shared by the card-face renderer and
// the card-face library's own class.
#pragma once

#include <cstdint>

struct ZQCardSheet {
  uint16_t wFlag;  // size flag
  int nWidth;      // cell
  int nHeight;
  unsigned nResourceId;  // bitmap id in the card-face library
};

// In the order the sheets are loaded.
constexpr ZQCardSheet kZQCardSheets[5] = {
    {1, 54, 72, 135}, {4, 27, 38, 132}, {2, 42, 56, 133}, {8, 80, 108, 131}, {16, 106, 144, 151},
};

// The sheet of exactly one size flag, or null (no flag, or several together).
constexpr const ZQCardSheet* ZQFindCardSheet(unsigned nFlag) {
  for (const ZQCardSheet& s : kZQCardSheets) {
    if (s.wFlag == nFlag) return &s;
  }
  return nullptr;
}
constexpr int ZQCardSheetIndex(unsigned nFlag) {
  for (int i = 0; i < 5; ++i) {
    if (kZQCardSheets[i].wFlag == nFlag) return i;
  }
  return -1;
}

// Card-face code: high nibble the row 1..4, low nibble the column 1..14.
constexpr int ZQCardRow(int nCode) { return nCode / 16; }
constexpr int ZQCardColumn(int nCode) { return nCode % 16; }
constexpr int kZQCardMaskColumn = 14;
constexpr int kZQCardMaskRow = 4;
