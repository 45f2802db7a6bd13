// The table's small texts.
#include "table/logic/table_text.h"

#include <gtest/gtest.h>

namespace {

TEST(RankText, LevelsReadAsTheirRanks) {
  const struct {
    int nLevel;
    const char* pszText;
  } kCases[] = {{0, "2"}, {8, "10"}, {9, "J"}, {10, "Q"}, {11, "K"}, {12, "A"}};
  for (const auto& c : kCases) EXPECT_EQ(c.pszText, RankText(c.nLevel)) << c.nLevel;
}

TEST(FormatSeconds, HoursMinutesSeconds) {
  const struct {
    int nSeconds;
    const char* pszText;
  } kCases[] = {
      {3661, "01:01:01"},     {0, "00:00:00"},  {3600000, "999:99:99"},
      {3599999, "999:59:59"}, {-5, "00:00:00"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.pszText, FormatSeconds(c.nSeconds)) << c.nSeconds;
}

TEST(Cp936Cut, NeverSplitsACharacter) {
  const std::string name = "ab\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4";  // "ab" and four characters
  EXPECT_EQ("ab\xD5\xC5", Cp936Cut(name, 5));
  EXPECT_EQ("ab\xD5\xC5\xC8\xFD", Cp936Cut(name, 6));
  EXPECT_EQ(name, Cp936Cut(name, 50));
  EXPECT_EQ("ab\xD5\xC5\xC8\xFD\xC0\xEE...", Cp936Abbreviate(name + "x", 9));
  EXPECT_EQ(name, Cp936Abbreviate(name, 10));
}

TEST(SeatNameText, ShownNameSpaceAndBracketedUserName) {
  const struct {
    const char* pszShown;
    const char* pszUser;
    const char* pszText;
  } kCases[] = {
      {"Dave", "dave", "Dave [dave]"},
      {"", "dave", " [dave]"},  // an empty shown name keeps its space
      {"twelve bytes", "eleven chrs", "twelve byt... [eleven chr...]"},
      {"\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5\xCE\xE5", "u",  // six characters
       "\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5... [u]"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.pszText, SeatNameText(c.pszShown, c.pszUser));
}

TEST(Cp936Cut, LeadByteAtTheEnd_IsKeptAlone) {
  // A broken text that ends in a lead byte is cut like a single byte.
  EXPECT_EQ(3u, Cp936CutLength("ab\xD5", 10));
}

TEST(Cp936CharCount, ADoubleByteCharacterCountsOnce) {
  const struct {
    std::string text;
    size_t nChars;
  } kCases[] = {
      {"", 0},
      {"ab 5", 4},
      {"\xBA\xC3\xD4\xCB 5", 4},  // two characters, a space and a digit
      {"ab\xD5", 3},              // a lead byte at the end counts alone
  };
  for (const auto& c : kCases) EXPECT_EQ(c.nChars, Cp936CharCount(c.text)) << c.text;
}

// "<font>bob<font>：<b>hello" style lines of the chat control, in code page 936.
const std::string kColon = "\xA3\xBA";

TEST(ChatEcho, TheEchoNamesLine_GoesToTheNoticeBar) {
  EXPECT_EQ("bob:hello", ChatEchoText("<n>bob</n>" + kColon + "<t>hello", "bob"));
}

TEST(ChatEcho, OtherSpeakersAndLinesWithoutColon_AreIgnored) {
  EXPECT_EQ("", ChatEchoText("<n>amy</n>" + kColon + "<t>hello", "bob"));
  EXPECT_EQ("", ChatEchoText("<n>bob</n>: hello", "bob"));
  EXPECT_EQ("", ChatEchoText("<n>bob</n>" + kColon + "hi", ""));
}

TEST(ChatEcho, ColonBytesInsideACharacter_AreNotAColon) {
  // 0xB1 0xA3 is one character whose trail byte is the colon's lead byte.
  const std::string line = "<n>b\xB1\xA3\xBA</n>x";
  EXPECT_EQ("", ChatEchoText(line, "b\xB1\xA3"));
}

TEST(ChatEcho, LongText_IsCutOnACharacter) {
  std::string body;
  for (int i = 0; i < 600; ++i) body += "\xC4\xE3";
  const std::string out = ChatEchoText("<n>bob</n>" + kColon + body, "bob");
  EXPECT_LE(out.size(), 1023u);
  EXPECT_EQ(0u, (out.size() - 4) % 2) << "no half character at the end";
}

}  // namespace
