// The table's small texts: ranks, seconds, the chat echo and byte cuts that keep
// code-page-936 characters whole. Portable.
#pragma once

#include "table/layout/table_geometry.h"

#include <cstddef>
#include <string>
#include <vector>

// Level 0..12 as the table writes it: "2" .. "10", "J", "Q", "K", "A".
std::string RankText(int nLevel);

// "HH:MM:SS"; "999:99:99" beyond 999 hours, and a negative time shows as zero.
std::string FormatSeconds(int nSeconds);

// The number of bytes of the text, at most nMaxBytes, that ends on a character
// boundary of code page 936 (a lead byte 0x81..0xFE takes the next byte with it).
size_t Cp936CutLength(const char* pszText, size_t nMaxBytes);
// The number of characters of the text in code page 936 (a lead byte 0x81..0xFE
// and the byte after it are one character).
size_t Cp936CharCount(const std::string& text);
// The text cut to at most nMaxBytes bytes on a character boundary.
std::string Cp936Cut(const std::string& text, size_t nMaxBytes);
// A shown name: its first nMaxBytes bytes and "..." when it is longer.
std::string Cp936Abbreviate(const std::string& text, size_t nMaxBytes);

// A seat's name line: the shown name, a space and the bracketed user name, each
// name cut to 10 bytes and "..." when longer.
std::string SeatNameText(const std::string& shown, const std::string& user);

// The chat control's line as the notice bar echoes it: "speaker:text" when the
// speaker (between the head's first '>' and last '<', the head ending at the first
// full-width colon) is the echo name; empty otherwise. Cut to 1023 bytes.
std::string ChatEchoText(const std::string& line, const std::string& echoName);

// The tip beside a seat's ornament while the pointer is over it: a dark box by
// the screen slot (0 right, 1 top, 2 left, 3 own) and the ornament's rectangle
// in client pixels, the item's name, its description (at most 64 bytes, on two
// lines beyond 32) and what it adds to a won game.
struct DecorationTipLine {
  ZQPt pt;
  std::string text;
};
struct DecorationTip {
  ZQRect rcBox;
  std::vector<DecorationTipLine> lines;
};
DecorationTip LayoutDecorationTip(int nSlot, const ZQRect& rcOrnament, const std::string& name,
                                  const std::string& description, int nScore);
