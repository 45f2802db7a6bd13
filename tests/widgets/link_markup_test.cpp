// The hyperlink static's text without a window: scanning its markup, laying out
// its runs, and which addresses may reach the shell.
#include "framework/widgets/zq_link_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tokens as one line each: "text a", "break", "link Go -> http://x".
std::vector<std::string> Scan(const std::string& text) {
  std::vector<std::string> out;
  // Tokens hold offsets into the scanned text, not copies, so the drawn part is cut out of the
  // same string. The address is the token's own string.
  for (const ZQLinkToken& t : ZQScanLinkMarkup(text.data(), text.size())) {
    const std::string drawn = text.substr(t.nStart, t.nLength);
    if (t.nKind == ZQLINK_BREAK)
      out.push_back("break");
    else if (t.nKind == ZQLINK_TEXT)
      out.push_back("text " + drawn);
    else
      out.push_back("link " + drawn + " -> " + t.strAddress);
  }
  return out;
}

using Lines = std::vector<std::string>;

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores only.
struct ScanCase {
  const char* name;
  std::string text;
  Lines expected;
};

// Plain text gives one token per character, a double-byte character counting as one, while a link
// is a single token however long it is. A line end may be two characters: in "a\n\r\nb" the first
// \n stands alone and \r\n forms the second break, but \n\n is one pair and gives one break. An
// anchor with another scheme falls back to plain characters, though its closing tag is still
// dropped.
const ScanCase kScanCases[] = {
    {"BackslashN", "a\\nb", {"text a", "break", "text b"}},
    {"CrLfOneBreak", "a\r\nb", {"text a", "break", "text b"}},
    {"LfLfOneBreak", "a\n\nb", {"text a", "break", "text b"}},
    {"LfCrLfTwoBreaks", "a\n\r\nb", {"text a", "break", "break", "text b"}},
    {"Anchor", "<A href=\"http://x.cn/p\">Go</a>!", {"link Go -> http://x.cn/p", "text !"}},
    {"AnchorAnyCase", "<a HREF=\"www.x.cn\">x</A>", {"link x -> www.x.cn"}},
    {"AnchorHttps", "<A href=\"https://x.cn\">s</a>", {"link s -> https://x.cn"}},
    {"AnchorOtherScheme_PlainText",
     "<A href=\"ftp://x\">y</a>",
     {"text <", "text A", "text  ", "text h", "text r", "text e", "text f", "text =", "text \"",
      "text f", "text t", "text p", "text :", "text /", "text /", "text x", "text \"", "text >",
      "text y"}},
    {"BareAddressEndsAtComma",
     "see www.x.cn, ok",
     {"text s", "text e", "text e", "text  ", "link www.x.cn -> www.x.cn", "text ,", "text  ",
      "text o", "text k"}},
    {"BareAddressEndsAtParenthesis",
     "(http://a.b)",
     {"text (", "link http://a.b -> http://a.b", "text )"}},
    {"ChineseRunsWhole", "\xD6\xD0\xCE\xC4", {"text \xD6\xD0", "text \xCE\xC4"}},
    {"LeadByteLast_RunOfOne", "a\xD6", {"text a", "text \xD6"}},
    {"ChineseInAnchorAddressAndText",
     "<A href=\"http://x.cn/\xD6\xD0\">\xCE\xC4</a>",
     {"link \xCE\xC4 -> http://x.cn/\xD6\xD0"}},
    {"BareAddressEndsAtHighByte",
     "www.x.cn\xD6\xD0",
     {"link www.x.cn -> www.x.cn", "text \xD6\xD0"}},
    {"AnchorOpenAtVeryEnd",
     "x<A href=\"",
     {"text x", "text <", "text A", "text  ", "text h", "text r", "text e", "text f",
      "text =", "text \""}},
    {"AnchorAddressAtVeryEnd", "<A href=\"http://", {"link  -> http://"}},
    {"AnchorWithoutEnd_TextToTheEnd", "<A href=\"www.a.b\">rest", {"link rest -> www.a.b"}},
    {"CloseTagAloneSkipped", "a</A>b", {"text a", "text b"}},
};

class LinkScan : public testing::TestWithParam<ScanCase> {};

}  // namespace

TEST_P(LinkScan, Tokens) { EXPECT_EQ(GetParam().expected, Scan(GetParam().text)); }
INSTANTIATE_TEST_SUITE_P(Cases, LinkScan, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& i) { return i.param.name; });

TEST(LinkScanLimits, LongAddress_CutAt255WithoutSplittingACharacter) {
  // 9 + 245 bytes, then Chinese characters: byte 255 would end inside one.
  const std::string text =
      "<A href=\"http://a/" + std::string(245, 'x') + "\xD6\xD0\xD6\xD0\">x</a>";
  // The prefix and the x's fill 9 + 245 = 254 bytes, so a cut at 255 would keep half a Chinese
  // character; the address ends at 254 instead. The plain address below has only single bytes and
  // is cut at exactly 255.
  const auto tokens = ZQScanLinkMarkup(text.data(), text.size());
  ASSERT_EQ(1u, tokens.size());
  EXPECT_EQ(254u, tokens[0].strAddress.size());
  const std::string plain = "www." + std::string(300, 'y');
  EXPECT_EQ(255u, ZQScanLinkMarkup(plain.data(), plain.size())[0].strAddress.size());
}

TEST(LinkScanLimits, TextOf1023Bytes_EndingInsideMarkup_StaysInside) {
  // Every cut of a text full of markup scans without reading past it (the
  // sanitizers watch the native run).
  const std::string full = std::string(1000, 'a') + "<A href=\"http://x.cn\">Go</a>";
  // The text is 1000 + 28 = 1028 bytes long. The cuts start among the a's and then end at every
  // place in the opening tag, the address, the link text and the closing tag.
  for (size_t n = 990; n <= full.size(); ++n) {
    const std::string cut = full.substr(0, n);
    std::vector<char> exact(cut.begin(), cut.end());  // no NUL after it
    for (const ZQLinkToken& t : ZQScanLinkMarkup(exact.data(), exact.size()))
      ASSERT_LE(t.nStart + t.nLength, n) << n;
  }
}

// ---- layout -----------------------------------------------------------------------

namespace {
// Each byte 10 pixels wide, 12 high.
std::vector<ZQLinkPlacedRun> Layout(const std::string& text, int w, int h,
                                    std::vector<ZQLinkToken>* pTokens = nullptr) {
  // The measuring callback ignores where a run starts and counts only its bytes, so expected
  // rectangles can be worked out by hand. Runs name their token by index, so a caller that wants a
  // token's kind needs this same vector, handed out through pTokens.
  std::vector<ZQLinkToken> tokens = ZQScanLinkMarkup(text.data(), text.size());
  auto runs = ZQLayoutLinkRuns(
      tokens, [](size_t, size_t n) { return CSize(int(n) * 10, 12); }, w, h);
  if (pTokens) *pTokens = tokens;
  return runs;
}
}  // namespace

// The three characters before the link end at x = 30. The link's 8 bytes need 80 pixels, and 30 +
// 80 = 110 is over 100, so it goes to x = 0 on the next line, at y = 12 + 2 = 14.
TEST(LinkLayout, LinkCrossingRightEdge_MovesWholeToNextLine) {
  std::vector<ZQLinkToken> tokens;
  const auto runs = Layout("ab www.x.cn", 100, 100, &tokens);
  ASSERT_EQ(4u, runs.size());
  EXPECT_EQ(CRect(20, 0, 30, 12), runs[2].rc);  // the blank
  EXPECT_EQ(ZQLINK_LINK, tokens[runs[3].nToken].nKind);
  EXPECT_EQ(CRect(0, 14, 80, 26), runs[3].rc);
}

// A real line feed and a typed backslash with n break alike. Breaks only move the position and
// place no run, so five tokens give three runs.
TEST(LinkLayout, Breaks_LineHeightPlusTwo) {
  const auto runs = Layout("a\nb\\nc", 100, 100);
  ASSERT_EQ(3u, runs.size());
  EXPECT_EQ(0, runs[0].rc.top);
  EXPECT_EQ(14, runs[1].rc.top);
  EXPECT_EQ(28, runs[2].rc.top);
}

// In the second layout a and b end at 20 of 25 pixels and c would end at 30, so it wraps to y =
// 14. There 14 + 12 + 2 = 28 is over the height of 27, and c is dropped.
TEST(LinkLayout, RunBelowTheHeight_StopsThere) {
  // 30 high: the second line (y 14, 14 + 12 + 2 = 28) fits, the third does not.
  const auto runs = Layout("a\nb\nc\nd", 100, 30);
  ASSERT_EQ(2u, runs.size());
  // A run that wraps below the bottom is left out too.
  EXPECT_EQ(2u, Layout("abc", 25, 27).size());
}

TEST(LinkLayout, TooWideForAnyLine_DrawnAtLineStart) {
  const auto runs = Layout("www.long.cn", 30, 100);
  ASSERT_EQ(1u, runs.size());
  EXPECT_EQ(CRect(0, 0, 110, 12), runs[0].rc);
}

// ---- what may reach the shell ---------------------------------------------------------

namespace {
struct AddressCase {
  const char* name;
  const char* address;
  const char* opened;  // "" when refused
};
const AddressCase kAddressCases[] = {
    {"WwwGetsHttp", "www.x.cn/a", "http://www.x.cn/a"},
    {"Http", "http://x.cn/a?b=1#c", "http://x.cn/a?b=1#c"},
    {"HttpsAnyCase", "HTTPS://X.cn", "HTTPS://X.cn"},
    {"Port", "http://x.cn:8080/p", "http://x.cn:8080/p"},
    {"HostOnly", "http://x.cn", "http://x.cn"},
    {"ChinesePercentEncoded", "http://x.cn/\xD6\xD0", "http://x.cn/%D6%D0"},
    {"NoHost", "http://", ""},
    {"HostStartsWithHyphen", "http://-x.cn", ""},
    {"EmptyLabel", "http://a..b", ""},
    {"EmptyPort", "http://x.cn:/", ""},
    {"LongPort", "http://x.cn:123456", ""},
    {"UserInfo", "http://user@x.cn", ""},
    {"Backslash", "http://x.cn/a\\..\\b", ""},
    {"AngleBrackets", "http://x.cn/<script>", ""},
    {"Quote", "www.x.cn/\"calc", ""},
    {"ControlCharacter", "http://x.cn/\x01", ""},
    {"FileScheme", "file:///c:/windows", ""},
    {"Script", "javascript:alert(1)", ""},
    {"Relative", "x.cn/a", ""},
    {"Empty", "", ""},
};
class ShellAddress : public testing::TestWithParam<AddressCase> {};
}  // namespace

// A refusal is an empty string, not an error, so one comparison covers both outcomes.
TEST_P(ShellAddress, OpenedOrRefused) {
  EXPECT_EQ(GetParam().opened, ZQShellSafeLinkAddress(GetParam().address));
}
INSTANTIATE_TEST_SUITE_P(Cases, ShellAddress, testing::ValuesIn(kAddressCases),
                         [](const testing::TestParamInfo<AddressCase>& i) { return i.param.name; });
