/*
 * Builds the table's short texts and cuts byte strings in code page 936 without splitting a
 * character. The measuring functions walk from the start of the text, because a trail byte can
 * look like a lead byte or a letter when read alone. Cp936CutLength is the base: the cut, the
 * abbreviated name, the seat line, the chat echo and the ornament tip rest on it. Nothing is kept
 * between calls.
 */
#include "table/logic/table_text.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The full-width colon of code page 936.
constexpr char kWideColon[] = "\xA3\xBA";
constexpr size_t kEchoBytes = 1023;

// The first full-width colon that starts a character (not a trail byte's pair).
size_t FindWideColon(const std::string& s) {
  // Stepping by whole characters matters: B0 A3 BA C3 holds the bytes A3 BA at offset 1, yet it is
  // two other characters and gives no match.
  for (size_t i = 0; i < s.size();) {
    if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
      if (s.compare(i, 2, kWideColon) == 0) return i;
      i += 2;
    } else {
      ++i;
    }
  }
  return std::string::npos;
}

}  // namespace

std::string RankText(int nLevel) {
  // Level 9 gives 11 and so "J"; level 8 falls to the default and gives "10".
  switch (nLevel + 2) {
    case 11:
      return "J";
    case 12:
      return "Q";
    case 13:
      return "K";
    case 14:
      return "A";
    default:
      return std::to_string(nLevel + 2);
  }
}

std::string FormatSeconds(int nSeconds) {
  if (nSeconds < 0) nSeconds = 0;
  // 3725 seconds give 1, 2 and 5, so "01:02:05".
  const int h = nSeconds / 3600, m = (nSeconds / 60) % 60, s = nSeconds % 60;
  if (h > 999) return "999:99:99";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

size_t Cp936CutLength(const char* pszText, size_t nMaxBytes) {
  size_t i = 0;
  while (pszText[i] && i < nMaxBytes) {
    // A lead byte right before the terminator counts as one byte, so the walk cannot step over the
    // end.
    const size_t n = IsLeadByte(static_cast<unsigned char>(pszText[i])) && pszText[i + 1] ? 2 : 1;
    // With two double-byte characters and a limit of 3, the second would end at 4, so the result
    // is 2.
    if (i + n > nMaxBytes) break;
    i += n;
  }
  return i;
}

size_t Cp936CharCount(const std::string& text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n)
    i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  return n;
}

std::string Cp936Cut(const std::string& text, size_t nMaxBytes) {
  return text.substr(0, Cp936CutLength(text.c_str(), nMaxBytes));
}

std::string Cp936Abbreviate(const std::string& text, size_t nMaxBytes) {
  if (text.size() <= nMaxBytes) return text;
  // The dots come on top of the limit: a limit of 10 can give 13 bytes.
  return Cp936Cut(text, nMaxBytes) + "...";
}

std::string ChatEchoText(const std::string& line, const std::string& echoName) {
  // Without this test an empty speaker, as in "><", would match an empty echo name.
  if (echoName.empty()) return std::string();
  const size_t nColon = FindWideColon(line);
  if (nColon == std::string::npos) return std::string();
  const std::string head = line.substr(0, nColon);
  const std::string body = line.substr(nColon + 2);
  // Byte searches suffice here, since trail bytes start at 0x40, above both '<' and '>'.
  const size_t a = head.find('>'), b = head.rfind('<');
  if (a == std::string::npos || b == std::string::npos || b <= a) return std::string();
  const std::string speaker = head.substr(a + 1, b - a - 1);
  if (speaker != echoName) return std::string();
  const size_t c = body.rfind('>');
  const std::string text = c == std::string::npos ? body : body.substr(c + 1);
  return Cp936Cut(speaker + ":" + text, kEchoBytes);
}

std::string SeatNameText(const std::string& shown, const std::string& user) {
  constexpr size_t kNameBytes = 10;
  return Cp936Abbreviate(shown, kNameBytes) + " [" + Cp936Abbreviate(user, kNameBytes) + "]";
}

DecorationTip LayoutDecorationTip(int nSlot, const ZQRect& r, const std::string& name,
                                  const std::string& description, int nScore) {
  constexpr size_t kLineBytes = 32, kMaxBytes = 64;
  const std::string d = Cp936Cut(description, kMaxBytes);
  // The split keeps a double-byte character whole: its first line may hold 31 bytes.
  const bool bTwoLines = d.size() > kLineBytes;
  // The box is 300 wide, so in slot 0 it ends 40 pixels right of the ornament's left edge.
  const int x0 = nSlot == 0 ? r.left - 260 : nSlot == 3 ? r.left : r.left + 50;
  const int y0 = nSlot == 3 ? r.top - 100 : nSlot == 0 ? r.top + 50 : r.top;
  DecorationTip tip;
  tip.rcBox = ZQRect::At(x0, y0, 300, bTwoLines ? 110 : 90);
  const int x = x0 + 10;
  tip.lines.push_back({ZQPt{x, y0 + 10}, "摆件名称：" + name});
  if (bTwoLines) {
    // A first line of 31 bytes leaves up to 33 for the second.
    const size_t nFirst = Cp936CutLength(d.c_str(), kLineBytes);
    tip.lines.push_back({ZQPt{x, y0 + 30}, "摆件说明：" + d.substr(0, nFirst)});
    tip.lines.push_back({ZQPt{x, y0 + 50}, "          " + d.substr(nFirst)});
  } else {
    tip.lines.push_back({ZQPt{x, y0 + 30}, "摆件说明：" + d});
  }
  char effect[96];
  if (nScore != 0)
    std::snprintf(effect, sizeof effect, "摆件效果：获胜后额外增加%d点积分", nScore);
  else
    std::snprintf(effect, sizeof effect, "摆件效果：无");
  tip.lines.push_back({ZQPt{x, y0 + (bTwoLines ? 70 : 50)}, effect});
  return tip;
}
