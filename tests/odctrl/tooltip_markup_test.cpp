#include "odctrl/od_tooltip_markup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kH = 16;  // base line height
constexpr int kA = 6;   // average character width, one per byte

// Draws nothing: records what a pass asks of the device context.
class CRecordingCanvas : public IODMarkupCanvas {
 public:
  std::vector<std::string> calls;
  // Kept apart from calls, so that the font changes a pass makes do not get in among the expected
  // drawing calls.
  std::vector<int> weights;
  ODMarkupSize TextExtent(const std::string& s) override {
    // Width is 6 per byte and height is fixed whatever font is selected, so bold text measures the
    // same as plain text.
    return {static_cast<int>(s.size()) * kA, kH};
  }
  ODMarkupSize ImageSize(const ODMarkupToken& t) override { return {t.cx, t.cy}; }
  void SelectFont(const ODMarkupFont& f) override { weights.push_back(f.nWeight); }
  void SetTextColor(COLORREF cr) override { calls.push_back("fg " + std::to_string(cr)); }
  void SetTextBack(COLORREF cr, bool bOpaque) override {
    calls.push_back("bk " + std::to_string(cr) + (bOpaque ? " opaque" : " clear"));
  }
  void DrawText(int x, int y, const std::string& s) override {
    calls.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " + s);
  }
  void DrawRule(int x, int y, int w) override {
    calls.push_back("rule " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(w));
  }
  void DrawImage(const ODMarkupToken&, int x, int y) override {
    calls.push_back("image " + std::to_string(x) + "," + std::to_string(y));
  }
};

// Entry i is set to 1000 + i, so a recorded colour shows which entry was used: fg 1016 is entry
// 16. The pass keeps a pointer to this table, which therefore has to outlive Pass.
COLORREF g_colors[OD_TIP_COLOR_COUNT];

ODMarkupPass Pass(bool bMeasure, int nWeight = 400, int nRight = 200) {
  for (int i = 0; i < OD_TIP_COLOR_COUNT; ++i) g_colors[i] = static_cast<COLORREF>(1000 + i);
  ODMarkupPass pass;
  pass.nRight = nRight;
  pass.nBottom = 200;
  pass.bMeasure = bMeasure;
  pass.baseFont.nWeight = nWeight;
  pass.nBaseHeight = kH;
  pass.nAveWidth = kA;
  pass.pColors = g_colors;
  return pass;
}

// Both passes over one text; returns the drawing calls.
std::vector<std::string> Draw(const std::string& text, ODMarkupSize* pSize = nullptr,
                              ODMarkupLines* pLines = nullptr, int nWeight = 400) {
  ODMarkupLines lines;
  CRecordingCanvas measure, draw;
  // The measuring pass fills lines, and the drawing pass aligns by them, so the order matters and
  // both must get the same text and weight. The measured width becomes the right edge of the
  // second pass, so lines are centred within the widest one and not within 200.
  const ODMarkupSize size = ODLayoutMarkup(text, Pass(true, nWeight), lines, measure);
  ODLayoutMarkup(text, Pass(false, nWeight, size.cx), lines, draw);
  if (pSize) *pSize = size;
  if (pLines) *pLines = lines;
  return draw.calls;
}

TEST(TooltipMarkup, DoubleLessThanIsOneAndATrailingLessThanIsText) {
  const auto tokens = ODReadMarkup("a<<b<");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].strText, "a<b<");
}

TEST(TooltipMarkup, TagsAreReadWithValuesAndAttributesInAnyOrder) {
  const auto tokens = ODReadMarkup(
      "<B>x</b><br=3><ct=0x10><img=Star cy=7 cx=9><bmp=5 mask>"
      "<hr=50%><unknown=4>y");
  // Nine tokens: bold, x, bold closed, break, colour, image, bitmap, rule and y. The indices below
  // follow this order, and the skipped tag takes none.
  ASSERT_EQ(tokens.size(), 9u);  // the unknown tag is skipped
  EXPECT_EQ(tokens[0].kind, ODTagKind::kBold);
  EXPECT_EQ(tokens[2].kind, ODTagKind::kBold);
  EXPECT_TRUE(tokens[2].bClose);
  EXPECT_EQ(tokens[3].dwValue, 3u);
  EXPECT_EQ(tokens[4].dwValue, 16u);
  EXPECT_EQ(tokens[5].strText, "Star");
  EXPECT_EQ(tokens[5].cx, 9);
  EXPECT_EQ(tokens[5].cy, 7);
  EXPECT_TRUE(tokens[6].bMask);
  // A mask attribute without a colour of its own gets the default one.
  EXPECT_EQ(tokens[6].crMask, OD_DEFAULT_MASK);
  EXPECT_TRUE(tokens[7].bPercent);
  EXPECT_EQ(tokens[7].dwValue, 50u);
  EXPECT_EQ(tokens[8].strText, "y");
}

TEST(TooltipMarkup, TabAndLineFeedCharactersAreTagsAndTextAfterThemSurvives) {
  const auto tokens = ODReadMarkup("a\tb\nc");
  // The two control characters become tokens of their own and split the text into three pieces.
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[1].kind, ODTagKind::kTab);
  EXPECT_EQ(tokens[2].strText, "b");
  EXPECT_EQ(tokens[3].kind, ODTagKind::kBreak);
  EXPECT_EQ(tokens[4].strText, "c");
}

TEST(TooltipMarkup, BoldDoublesTheWeightAtMost900AndWeightZeroStaysZero) {
  CRecordingCanvas canvas;
  ODMarkupLines lines;
  ODLayoutMarkup("a<b>b</b>c", Pass(true, 500), lines, canvas);
  // The weights are those of the start, the bold tag, its close and the end of the pass, which
  // selects the base font once more. Doubling 500 gives 1000, held to 900.
  EXPECT_EQ(canvas.weights, (std::vector<int>{500, 900, 500, 500}));
  CRecordingCanvas zero;
  ODLayoutMarkup("<b>b", Pass(true, 0), lines, zero);
  EXPECT_EQ(zero.weights, (std::vector<int>{0, 0, 0}));
}

TEST(TooltipMarkup, TrailingLineFeedAddsAnEmptyLineOfBaseHeight) {
  ODMarkupSize size;
  ODMarkupLines lines;
  Draw("ab\n", &size, &lines);
  EXPECT_EQ(lines.heights, (std::vector<UINT>{kH, kH}));
  EXPECT_EQ(size.cy, 2 * kH);
  EXPECT_EQ(size.cx, 2 * kA);
}

TEST(TooltipMarkup, BreakOf3MovesThreeLinesButRecordsOne) {
  ODMarkupSize size;
  ODMarkupLines lines;
  const auto calls = Draw("a<br=3>b", &size, &lines);
  // The break moves 3 * 16 = 48 down but adds one entry to heights. The total height of 64
  // therefore cannot be had by adding up the entries, which give 32.
  EXPECT_EQ(lines.heights.size(), 2u);
  EXPECT_EQ(calls.back(), "text 0,48 b");
  EXPECT_EQ(size.cy, 4 * kH);
}

TEST(TooltipMarkup, TabsAdvanceToMultiplesOfFourAverageWidths) {
  // A tab goes to the next multiple of 4 * 6 = 24 and does not add 24: after the letter at 6 it
  // still ends at 24, not 30.
  EXPECT_EQ(Draw("\tx").back(), "text 24,0 x");
  EXPECT_EQ(Draw("a\tx").back(), "text 24,0 x");  // from left + 6 to left + 4A
  EXPECT_EQ(Draw("<t=2>x").back(), "text 48,0 x");
}

TEST(TooltipMarkup, BreakTabRuleAndImageNumbersMoveNoFartherThanTheLargestAdvance) {
  // Whole lines of kH and tabs of 4 * kA that the largest advance holds; rules
  // and images are as many pixels as their numbers, up to the largest advance.
  constexpr int kMost = OD_TIP_MAX_ADVANCE;
  // Division drops the part that no longer fits. A limit of 100, for instance, would hold 6 lines
  // of 16 and 4 tabs of 24, 96 pixels either way.
  const int nLines = kMost / kH, nTabs = kMost / (4 * kA);
  // The columns give what one number does as a break, as a tab, and as a rule or image. Zero still
  // moves one line or one tab but draws nothing. A line is shorter than a tab is wide, so tabs
  // reach the limit first: with nTabs + 1 the lines still grow while the tabs stay.
  const struct {
    std::string strCount;
    int nLines;
    int nTabs;
    int nPixels;
  } cases[] = {
      {"0", 1, 1, 0},
      {"3", 3, 3, 3},
      {std::to_string(nTabs + 1), nTabs + 1, nTabs, nTabs + 1},
      {std::to_string(nLines), nLines, nTabs, nLines},
      {std::to_string(nLines + 1), nLines, nTabs, nLines + 1},
      {std::to_string(kMost), nLines, nTabs, kMost},
      {std::to_string(kMost + 1), nLines, nTabs, kMost},
      {"2147483647", nLines, nTabs, kMost},  // INT_MAX
      {"2147483648", nLines, nTabs, kMost},
      {"0x7FFFFFFF", nLines, nTabs, kMost},
      {"4294967295", nLines, nTabs, kMost},
      {"4294967296", nLines, nTabs, kMost},  // past 32 bits: the largest, as on Windows
      {"0xFFFFFFFFFFFFFFFF", nLines, nTabs, kMost},
      {"18446744073709551616", nLines, nTabs, kMost},  // past 64 bits
      {"99999999999999999999999999999999999999999999999999", nLines, nTabs, kMost},
      {"-1", nLines, nTabs, kMost},  // negated modulo 2^32
      {"-4294967295", 1, 1, 1},
  };
  const auto text = [](int x, int y, const char* pszText) {
    return "text " + std::to_string(x) + "," + std::to_string(y) + " " + pszText;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strCount);
    ODMarkupSize size;
    ODMarkupLines lines;
    // The first line is at 0, so b lands as many lines down as the break moved, and its own line
    // adds one more to the total height.
    EXPECT_EQ(Draw("a<br=" + c.strCount + ">b", &size, &lines).back(), text(0, c.nLines * kH, "b"));
    EXPECT_EQ(size.cy, (c.nLines + 1) * kH);
    EXPECT_EQ(lines.heights.size(), 2u);
    EXPECT_EQ(Draw("<t=" + c.strCount + ">x", &size).back(), text(c.nTabs * 4 * kA, 0, "x"));
    EXPECT_EQ(size.cx, c.nTabs * 4 * kA + kA);
    // A rule between two letters.
    const std::string strRule = "rule " + std::to_string(kA) + "," + std::to_string(kH / 2) + " ";
    // For 3 the rule starts at 6 behind the a, half way down the line at 8, and b follows at 9.
    // The width is then 6 + 3 + 6 = 15.
    EXPECT_EQ(Draw("a<hr=" + c.strCount + ">b", &size),
              (std::vector<std::string>{text(0, 0, "a"), strRule + std::to_string(c.nPixels),
                                        text(kA + c.nPixels, 0, "b")}));
    EXPECT_EQ(size.cx, 2 * kA + c.nPixels);
    // A rule of a percentage after a 100-pixel image: a pixel a percent.
    EXPECT_EQ(Draw("<icon=1 cx=100 cy=1><hr=" + c.strCount + "%>", &size, &lines),
              (std::vector<std::string>{
                  "image 0," + std::to_string(kH - 1),
                  "rule 100," + std::to_string(kH / 2) + " " + std::to_string(c.nPixels)}));
    EXPECT_EQ(lines.widths, std::vector<UINT>{UINT(100 + c.nPixels)});
    // An image of that size between two letters, its bottom on the line's.
    const int nLine = std::max(kH, c.nPixels);
    // An image lower than the text leaves the line at 16 and hangs at its bottom: 3 pixels start
    // at 13. A higher one sets the height of the line and pushes both letters down to its lower
    // edge.
    EXPECT_EQ(Draw("a<icon=1 cx=" + c.strCount + " cy=" + c.strCount + ">b", &size, &lines),
              (std::vector<std::string>{
                  text(0, nLine - kH, "a"),
                  "image " + std::to_string(kA) + "," + std::to_string(nLine - c.nPixels),
                  text(kA + c.nPixels, nLine - kH, "b")}));
    EXPECT_EQ(lines.heights, std::vector<UINT>{UINT(nLine)});
    EXPECT_EQ(size.cx, 2 * kA + c.nPixels);
    EXPECT_EQ(size.cy, nLine);
  }
  // Of a wider line a percentage is more pixels, up to the largest advance again.
  ODMarkupLines lines;
  // Of 300 pixels, 20000 percent would be 60000. The limit applies to the resulting pixels, not
  // just to the number in the tag.
  EXPECT_EQ(Draw("<icon=1 cx=300 cy=1><hr=20000%>", nullptr, &lines).back(),
            "rule 300," + std::to_string(kH / 2) + " " + std::to_string(kMost));
  EXPECT_EQ(lines.widths, std::vector<UINT>{UINT(300 + kMost)});
}

TEST(TooltipMarkup, ColourTagsUseTheTableAndIgnoreIndicesPast24) {
  const auto calls = Draw("<cti=16>a<cti=25>b<cb=7>c</cb>d<ct>e");
  std::vector<std::string> colours;
  for (const std::string& call : calls)
    if (call.rfind("text", 0) != 0) colours.push_back(call);
  // Index 25 leaves no call. A colour given by value is passed on as it is, here 7, and makes the
  // background opaque. Closing the tag goes back to entry 17 and a clear background, and ct
  // without a value to entry 16.
  EXPECT_EQ(colours,
            (std::vector<std::string>{"fg 1016", "bk 7 opaque", "bk 1017 clear", "fg 1016"}));
}

TEST(TooltipMarkup, RuleWithoutValueIs100AndPercentRuleCountsInCentring) {
  EXPECT_EQ(Draw("<hr>")[0], "rule 0,8 100");
  ODMarkupLines lines;
  // Line 0: 20 bytes = 120 px; line 1: 10 bytes plus a half-width rule.
  const auto calls = Draw("<al_c>aaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbb<hr=50%>", nullptr, &lines);
  EXPECT_EQ(lines.widths, (std::vector<UINT>{120, 60 + 60}));
  EXPECT_EQ(calls[1], "text 0,16 bbbbbbbbbb");
  EXPECT_EQ(calls[2], "rule 60,24 60");
}

TEST(TooltipMarkup, CentredAndRightAlignedLinesUseTheMeasuredWidths) {
  const auto calls = Draw("aaaa\n<al_c>aa\n<al_r>a");
  // The widest line is 24. The centred one of 12 starts at (24 - 12) / 2 = 6, and the
  // right-aligned one of 6 at 24 - 6 = 18.
  EXPECT_EQ(calls, (std::vector<std::string>{"text 0,0 aaaa", "text 6,16 aa", "text 18,32 a"}));
}

TEST(TooltipMarkup, ImagesSitOnTheLineBottomAndRaiseTheLine) {
  ODMarkupLines lines;
  const auto calls = Draw("a<icon=3 cx=20 cy=30>b", nullptr, &lines);
  EXPECT_EQ(lines.heights[0], 30u);
  // The image of 30 raises the line, so text of 16 starts at 14 to end on the same bottom. The b
  // follows at 6 + 20 = 26.
  EXPECT_EQ(calls, (std::vector<std::string>{"text 0,14 a", "image 6,0", "text 26,14 b"}));
}

TEST(TooltipMarkup, EmptyTextMeasuresNothing) {
  ODMarkupSize size{5, 5};
  EXPECT_TRUE(Draw("", &size).empty());
  // With no text at all there is not even one line, whereas a text made up of tags that draw
  // nothing keeps one of base height.
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
}

TEST(TooltipMarkup, TextOfOnlyTagsThatDrawNothingStillHasItsLine) {
  for (const char* pszText : {"<zz>", "<b>", "<al_c>"}) {
    SCOPED_TRACE(pszText);
    ODMarkupSize size;
    ODMarkupLines lines;
    EXPECT_TRUE(Draw(pszText, &size, &lines).empty());
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, kH);
    EXPECT_EQ(lines.heights, std::vector<UINT>{kH});
  }
}

// Directions 0 and 1 are above the anchor to the left and to the right, and 2 is below to the
// left. The tail offset shifts the balloon back over the anchor: going left from 400 the left edge
// is 400 - 100 + 10 = 310, going right from 50 it is 50 - 10 = 40.
TEST(TooltipPlacement, FlipsWhenItDoesNotFitAndFallsBackToTheEdge) {
  struct Case {
    UINT uDir;
    int x, y;
    int nLeft, nTop;
    UINT uPlaced;
  };
  // A 100 x 50 balloon, tail offset 10, on an 800 x 600 screen.
  const Case cases[] = {
      {0, 400, 300, 310, 250, 0},  // fits above left
      {0, 50, 300, 40, 250, 1},    // not left of the anchor: flips right
      {1, 780, 300, 690, 250, 0},  // not right: flips left
      {0, 400, 20, 310, 20, 2},    // not above: flips below
      {2, 400, 590, 310, 540, 0},  // not below: flips above
  };
  // For the second case the left edge would be 50 - 90 = -40, so it flips right. In the last, 590
  // + 50 passes 600, so the balloon goes up to 540.
  for (const Case& c : cases) {
    const ODTipPlacement p = ODPlaceTip(c.uDir, c.x, c.y, 100, 50, 10, 800, 600);
    EXPECT_EQ(p.nLeft, c.nLeft) << c.x << "," << c.y;
    EXPECT_EQ(p.nTop, c.nTop) << c.x << "," << c.y;
    EXPECT_EQ(p.uDirection, c.uPlaced) << c.x << "," << c.y;
  }
  // Wider than the screen: the left edge.
  EXPECT_EQ(ODPlaceTip(0, 400, 300, 900, 50, 10, 800, 600).nLeft, 0);
}

TEST(TooltipEffects, GradientBandsRunFromAToOneStepShortOfB) {
  // There are 64 bands, numbered from 0. The last one starts from 63 / 64 of the way and so falls
  // short of the end colour, while the edges do reach the full 128.
  EXPECT_EQ(ODGradientBandColor(0, 0xFF, 0), 0u);
  EXPECT_EQ(ODGradientBandColor(0, 0xFF, 63), 251u);  // 255 * 63 / 64
  EXPECT_EQ(ODGradientBandEdge(0, 128, 1), 2);
  EXPECT_EQ(ODGradientBandEdge(0, 128, 64), 128);
}

TEST(TooltipEffects, PaletteRunsFromEndToBeginBlendedWithBegin) {
  CODDib dib;
  ASSERT_NE(dib.Create(4, 4, 8), nullptr);
  // In a COLORREF red is the low byte, so begin is red and end is blue. Entry 0 has 255 * 95 / 100
  // = 242 or F2 of blue, and 255 * 5 / 100 = 12 of red.
  ODFillEffectPalette(dib, 0x0000FF, 0x00FF00, 0xFF0000);
  ASSERT_EQ(dib.GetPaletteSize(), 256);
  EXPECT_EQ(dib.GetPaletteEntry(0), 0xF20000u + 12u);  // end, 5 % begin
  EXPECT_EQ(dib.GetPaletteEntry(255), 0x0000FFu);      // begin stays begin
  // The second rule wrote entry 128: red (255 / 128 = 1) blended is 13, not
  // the first rule's 12.
  EXPECT_EQ(dib.GetPaletteEntry(128) & 0xFF, 13u);
}

TEST(TooltipDib, HeaderStrideAndPaletteFollowTheBitCount) {
  struct Case {
    int nWidth, nHeight, nBits;
    int nStride, nPalette;
  };
  // Rows are filled up to a multiple of 4 bytes: 33 pixels of 1 bit need 5 bytes and take 8, and 3
  // pixels of 24 bits need 9 and take 12. Images of 24 bits carry their colours themselves and
  // have no palette.
  const Case cases[] = {
      {5, 3, 8, 8, 256}, {8, 2, 8, 8, 256}, {33, 1, 1, 8, 2}, {9, 4, 4, 8, 16}, {3, 2, 24, 12, 0},
  };
  CODDib dib;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight << "x" << c.nBits);
    BYTE* pBlock = dib.Create(c.nWidth, c.nHeight, c.nBits);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(dib.GetStride(), c.nStride);
    EXPECT_EQ(dib.GetPaletteSize(), c.nPalette);
    const ODDibHeader& h = dib.GetHeader();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biHeight, c.nHeight);  // positive: bottom row first
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biSizeImage, DWORD(c.nStride * c.nHeight));
    // One block holds the header of 40 bytes, then 4 bytes for each palette entry, then the
    // pixels. With 256 entries these start at 1064.
    EXPECT_EQ(dib.GetBits(), pBlock + 40 + 4 * c.nPalette);
  }
  // A failed Create does not keep the image of the last case, so pointers taken from it are no
  // longer valid.
  EXPECT_EQ(dib.Create(0, 4, 8), nullptr);
  EXPECT_EQ(dib.GetBits(), nullptr);  // the old image went first
}

TEST(TooltipDib, PixelsCountFromTheTopAndAreStoredBottomRowFirst) {
  CODDib dib;
  ASSERT_NE(dib.Create(3, 2, 8), nullptr);
  dib.Clear(7);
  dib.SetPixelIndex(1, 0, 200);  // top row
  dib.SetPixelIndex(3, 0, 99);   // outside: ignored
  dib.SetPixelIndex(0, -1, 99);
  const BYTE* pBits = dib.GetBits();
  // Rows of 3 pixels take 4 bytes, so pixel 1 of the top row is byte 5 in memory and byte 1
  // belongs to the bottom row.
  EXPECT_EQ(pBits[dib.GetStride() + 1], 200);  // the top row is stored last
  EXPECT_EQ(pBits[1], 7);
  EXPECT_EQ(dib.GetPixelIndex(1, 0), 200);
  EXPECT_EQ(dib.GetPixelIndex(2, 1), 7);
}

TEST(TooltipDib, PaletteEntriesWrapAt256AndBlendAtMostAllTheWay) {
  CODDib dib;
  ASSERT_NE(dib.Create(2, 2, 4), nullptr);
  dib.SetPaletteEntry(256 + 3, 10, 20, 30);  // entry 3
  EXPECT_EQ(dib.GetPaletteEntry(3), 0x1E140Au);
  // Wrapping at 256 does not bring 16 back into range. The write is ignored, and reading such an
  // entry gives 0.
  dib.SetPaletteEntry(16, 1, 1, 1);  // beyond the 16 entries of 4 bits
  EXPECT_EQ(dib.GetPaletteEntry(16), 0u);
  dib.BlendPalette(0x0000C8, 50);  // half way to red 200
  // Half of the way from 10, 20, 30 to 200, 0, 0 is 105, 10, 15, which reads 0F0A69 with blue
  // first.
  EXPECT_EQ(dib.GetPaletteEntry(3), 0x0F0A69u);
  dib.BlendPalette(0x00FF00, 250);  // counts as 100
  EXPECT_EQ(dib.GetPaletteEntry(0), 0x00FF00u);
}

TEST(TooltipEffects, GranularityZeroHasNoNoiseButForTheLargestRandom) {
  int n = 0;
  // The remainder is at most 32766, one less than the largest value a random function may give
  // here. That single step decides between no noise and the 129 below.
  auto rand = [&n] { return (n++ * 7919) % 32767; };  // never 32767
  const auto pixels = ODEffectPixels(7, 8, 8, 0, rand);
  for (BYTE b : pixels) EXPECT_EQ(b, 128);
  auto largest = [] { return 32767; };
  EXPECT_EQ(ODEffectPixels(7, 2, 2, 0, largest)[0], 129);
}

TEST(TooltipEffects, VerticalShadeIsBrightAtTheTop) {
  auto zero = [] { return 0; };
  // With a random function that gives 0 the shade alone is left. These pixels start with the top
  // row, unlike the stored rows of CODDib.
  const auto pixels = ODEffectPixels(9, 4, 64, 0, zero);
  EXPECT_GT(pixels[0], 240);                // top row
  EXPECT_EQ(pixels[pixels.size() - 1], 0);  // bottom row
}

TEST(TooltipEffects, EveryEffectRunsToTheEndOnAnySize) {
  // Narrow and one pixel high sizes once divided by zero in effects 14 and 15.
  const int sizes[][2] = {{1, 1}, {5, 1}, {1, 40}, {3, 2}, {40000, 1}, {120, 60}};
  unsigned n = 0;
  // The unsigned product may wrap without harm, and the mask keeps the result within 0 to 32767.
  auto rand = [&n] { return static_cast<int>((n++ * 31337u) & 32767u); };
  for (UINT effect = 7; effect <= 15; ++effect) {
    for (const auto& size : sizes) {
      const auto pixels = ODEffectPixels(effect, size[0], size[1], 12, rand);
      EXPECT_EQ(pixels.size(), static_cast<size_t>(size[0]) * size[1]) << effect;
    }
  }
  // A width of 0 gives no pixels, and the effect must not divide by it.
  EXPECT_TRUE(ODEffectPixels(14, 0, 10, 0, rand).empty());
}

}  // namespace
