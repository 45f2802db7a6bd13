// The portable pixel arithmetic: 5-6-5 conversion and blend, region runs and
// their chunks of 800, the framed draw layouts.
#include "framework/paint/zq_draw_layout.h"
#include "framework/paint/zq_pixel565.h"
#include "framework/paint/zq_region_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The layout of a COLORREF, with red in the lowest byte, built without the Windows headers. The
// values are not masked, so each must be at most 255.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

struct Chunk {
  std::vector<CRect> rects;
  CRect rcBounds;
};

// Feeds the rows from top to bottom, numbered from 0, and returns every chunk in the order the
// sink received it.
std::vector<Chunk> Collect(const std::vector<std::vector<uint16_t>>& rows, uint16_t nKey) {
  std::vector<Chunk> chunks;
  CZQRegionRuns runs([&](const CRect* p, size_t n, const CRect& rcBounds) {
    // The rectangles are copied out, so the result does not depend on the run collector's buffer
    // after the call.
    chunks.push_back({std::vector<CRect>(p, p + n), rcBounds});
    return true;
  });
  for (size_t y = 0; y < rows.size(); ++y)
    runs.AddRow(rows[y].data(), int(rows[y].size()), int(y), nKey);
  // Must come after the last row: runs short of a full chunk of 800 are still waiting to be handed
  // on.
  EXPECT_TRUE(runs.Finish());
  return chunks;
}

std::vector<uint16_t> Alternating(int nWidth) {
  std::vector<uint16_t> row(size_t(nWidth), 0);
  // Each odd column is a run of its own, so an even width gives half as many runs as pixels.
  for (int x = 1; x < nWidth; x += 2) row[size_t(x)] = 1;
  return row;
}

}  // namespace

// ---- 5-6-5 ---------------------------------------------------------------------

TEST(Pixel565, FromColour_TakesTopBitsOfEachChannel) {
  EXPECT_EQ(0xF800, ZQRgbTo565(Rgb(255, 0, 0)));
  EXPECT_EQ(0x07E0, ZQRgbTo565(Rgb(0, 255, 0)));
  EXPECT_EQ(0x001F, ZQRgbTo565(Rgb(0, 0, 255)));
  EXPECT_EQ(0xF81F, ZQRgbTo565(Rgb(255, 0, 255)));
  // Low bits are dropped: 7 red, 3 green, 7 blue are still black.
  EXPECT_EQ(0x0000, ZQRgbTo565(Rgb(7, 3, 7)));
  // Red 3 drops to 0, green 128 and 131 both become 32, and blue 128 and 133 both become 16.
  EXPECT_EQ(ZQRgbTo565(Rgb(0, 128, 128)), ZQRgbTo565(Rgb(3, 131, 133)));
}

TEST(Pixel565, ToColour_WidensWithTopBitsRepeated) {
  // Repeating the top bits makes full intensity reach 255: 31 * 8 + 31 / 4 = 248 + 7. A plain
  // shift would stop at 248.
  EXPECT_EQ(Rgb(255, 255, 255), ZQ565ToRgb(0xFFFF));
  EXPECT_EQ(Rgb(255, 0, 255), ZQ565ToRgb(0xF81F));
  // Red 16 -> 16 * 8 + 16 / 4 = 132; green 32 -> 32 * 4 + 32 / 16 = 130.
  EXPECT_EQ(Rgb(132, 130, 132), ZQ565ToRgb(uint16_t((16 << 11) | (32 << 5) | 16)));
  EXPECT_EQ(0u, ZQ565ToRgb(0));
}

TEST(Pixel565, RoundTrip_EveryValueComesBack) {
  // The counter is wider than 16 bits, because a uint16_t would wrap to 0 after 0xFFFF and the
  // loop would not end.
  for (uint32_t v = 0; v <= 0xFFFF; ++v) ASSERT_EQ(v, ZQRgbTo565(ZQ565ToRgb(uint16_t(v)))) << v;
}

TEST(Pixel565, RowBytes_PaddedToFour) {
  EXPECT_EQ(8, ZQRowBytes565(3));
  EXPECT_EQ(4, ZQRowBytes565(2));
  EXPECT_EQ(4, ZQRowBytes565(1));
  // Five pixels are 10 bytes, rounded up to 12.
  EXPECT_EQ(12, ZQRowBytes565(5));
}

TEST(Blend565, AlphaZero_KeepsOld) { EXPECT_EQ(0x1234, ZQBlend565(0x1234, 0xFFFF, 0)); }

TEST(Blend565, Alpha255_ComesWithinOneStepOfOther) {
  const uint16_t v = ZQBlend565(0x0000, 0xFFFF, 255);
  EXPECT_EQ(30, v >> 11);  // 31 * 255 / 256 rounded down
  EXPECT_EQ(62, (v >> 5) & 0x3F);
  EXPECT_EQ(30, v & 0x1F);
  // Alpha counts in 256ths, so 255 falls just short of the other colour. Where both colours are
  // equal there is no difference to scale, and the value stays exact.
  EXPECT_EQ(0xFFFF, ZQBlend565(0xFFFF, 0xFFFF, 255));
}

TEST(Blend565, Half_EachChannelOnItsOwn) {
  // Red 0 -> 31 at 128: 15; green 63 -> 0 at 128: 63 - 32 = 31 (rounded down); blue stays.
  const uint16_t nOld = uint16_t((0 << 11) | (63 << 5) | 10);
  const uint16_t nOther = uint16_t((31 << 11) | (0 << 5) | 10);
  const uint16_t v = ZQBlend565(nOld, nOther, 128);
  EXPECT_EQ(15, v >> 11);
  // The fall of 31.5 is rounded down to -32; rounding towards zero would give 32 here.
  EXPECT_EQ(31, (v >> 5) & 0x3F);
  EXPECT_EQ(10, v & 0x1F);
}

TEST(Blend565, Pair_SameAsTwoSingles) {
  // In the first pixel green rises while red and blue fall, so a carry or borrow leaking between
  // channels or between the two halves would show.
  const uint16_t a[2] = {0x1234, 0xF81F}, b[2] = {0x07E0, 0x0001};
  for (int alpha : {0, 1, 25, 50, 128, 150, 220, 255}) {
    const uint32_t pair =
        ZQBlend565Pair(a[0] | uint32_t(a[1]) << 16, b[0] | uint32_t(b[1]) << 16, alpha);
    EXPECT_EQ(ZQBlend565(a[0], b[0], alpha), uint16_t(pair)) << alpha;
    EXPECT_EQ(ZQBlend565(a[1], b[1], alpha), uint16_t(pair >> 16)) << alpha;
  }
}

// ---- region runs ------------------------------------------------------------------

TEST(RegionRuns, SinglePixelRun_IsOnePixelWide) {
  const auto chunks = Collect({{0, 5, 0}}, 0);
  ASSERT_EQ(1u, chunks.size());
  ASSERT_EQ(1u, chunks[0].rects.size());
  // The right and bottom edges are exclusive, so one pixel at x = 1 reaches from 1 to 2.
  EXPECT_EQ(CRect(1, 0, 2, 1), chunks[0].rects[0]);
}

TEST(RegionRuns, OnlyKeyPixels_NoChunk) {
  EXPECT_TRUE(Collect({{7}}, 7).empty());
  EXPECT_TRUE(Collect({{7, 7}, {7, 7}}, 7).empty());
}

TEST(RegionRuns, RunsPerRow_WithBounds) {
  // Covers a run at the start of a row, one closed by the row's end, a row without runs, and two
  // runs in one row. Runs in different rows stay separate rectangles.
  const auto chunks = Collect({{1, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, {1, 0, 1, 1}}, 0);
  ASSERT_EQ(1u, chunks.size());
  const std::vector<CRect> expected = {CRect(0, 0, 2, 1), CRect(3, 1, 4, 2), CRect(0, 3, 1, 4),
                                       CRect(2, 3, 4, 4)};
  EXPECT_EQ(expected, chunks[0].rects);
  EXPECT_EQ(CRect(0, 0, 4, 4), chunks[0].rcBounds);
}

TEST(RegionRuns, Alternating1000_OneChunkOf500) {
  const auto chunks = Collect({Alternating(1000)}, 0);
  ASSERT_EQ(1u, chunks.size());
  EXPECT_EQ(500u, chunks[0].rects.size());
}

TEST(RegionRuns, Alternating2000_TwoChunksOf800And200) {
  const auto chunks = Collect({Alternating(2000)}, 0);
  ASSERT_EQ(2u, chunks.size());
  EXPECT_EQ(800u, chunks[0].rects.size());
  EXPECT_EQ(200u, chunks[1].rects.size());
  EXPECT_EQ(CRect(1, 0, 2, 1), chunks[0].rects.front());
  // Run n, counted from 0, starts at column 2n + 1, so the 800th is at 1599.
  EXPECT_EQ(CRect(1599, 0, 1600, 1), chunks[0].rects.back());
  EXPECT_EQ(CRect(1601, 0, 1602, 1), chunks[1].rects.front());
  // Each chunk's bounds cover only its own rectangles.
  EXPECT_EQ(CRect(1, 0, 1600, 1), chunks[0].rcBounds);
  EXPECT_EQ(CRect(1601, 0, 2000, 1), chunks[1].rcBounds);
}

TEST(RegionRuns, ExactlyEightHundred_OneChunkNothingLeft) {
  const auto chunks = Collect({Alternating(1600)}, 0);
  // The last run fills the chunk exactly, and Finish must not hand on an empty one after it.
  ASSERT_EQ(1u, chunks.size());
  EXPECT_EQ(800u, chunks[0].rects.size());
}

TEST(RegionRuns, SinkFails_FinishReportsIt) {
  int nCalls = 0;
  CZQRegionRuns runs([&](const CRect*, size_t, const CRect&) {
    ++nCalls;
    return false;
  });
  // 1000 runs would make two chunks. The sink refuses the first, so the other 200 runs must not
  // reach it, and the failure is kept until Finish.
  const auto row = Alternating(2000);
  runs.AddRow(row.data(), int(row.size()), 0, 0);
  EXPECT_FALSE(runs.Finish());
  EXPECT_EQ(1, nCalls);  // nothing more is handed on after a failure
}

// ---- framed draw layouts ----------------------------------------------------------

// Found by argument-dependent look-up, so beside the type's own namespace.
static bool operator==(const ZQBlitPiece& a, const ZQBlitPiece& b) {
  // A piece has no source size to compare: pieces are copied unscaled, so the destination gives
  // it.
  return a.rcDest == b.rcDest && a.ptSrc.x == b.ptSrc.x && a.ptSrc.y == b.ptSrc.y;
}
namespace {
using Pieces = std::vector<ZQBlitPiece>;
ZQBlitPiece P(int l, int t, int r, int b, int sx, int sy) {
  return {CRect(l, t, r, b), CPoint(sx, sy)};
}
}  // namespace

TEST(DrawLayout, Copy_OneDestinationSizedPieceFromSourceOrigin) {
  // The piece is 100 x 20 although the source is 10 x 10: copying takes its size from the
  // destination and just the starting point from the source.
  EXPECT_EQ(Pieces({P(5, 5, 105, 25, 3, 4)}),
            ZQLayoutBitmapEx(CRect(5, 5, 105, 25), CRect(3, 4, 13, 14), ZQDRAW_COPY));
}

TEST(DrawLayout, Tile_LastTilesCutAtEdges) {
  EXPECT_EQ(Pieces({P(0, 0, 30, 30, 0, 0), P(30, 0, 60, 30, 0, 0), P(60, 0, 70, 30, 0, 0),
                    P(0, 30, 30, 40, 0, 0), P(30, 30, 60, 40, 0, 0), P(60, 30, 70, 40, 0, 0)}),
            ZQLayoutBitmapEx(CRect(0, 0, 70, 40), CRect(0, 0, 30, 30), ZQDRAW_TILE));
}

TEST(DrawLayout, ThreePart_WideRow) {
  // Source 30 x 10 (thirds of 10) into 45 x 10: left, middle tiles up to 35, right.
  EXPECT_EQ(Pieces({P(0, 0, 10, 10, 0, 0), P(10, 0, 20, 10, 10, 0), P(20, 0, 30, 10, 10, 0),
                    P(30, 0, 35, 10, 10, 0), P(35, 0, 45, 10, 20, 0)}),
            ZQLayoutBitmapEx(CRect(0, 0, 45, 10), CRect(0, 0, 30, 10), ZQDRAW_THREE_PART));
}

TEST(DrawLayout, ThreePart_NarrowerThanAThird_OnlyLeftThirdCut) {
  EXPECT_EQ(Pieces({P(0, 0, 7, 10, 0, 0)}),
            ZQLayoutBitmapEx(CRect(0, 0, 7, 10), CRect(0, 0, 30, 10), ZQDRAW_THREE_PART));
}

TEST(DrawLayout, ThreePart_BetweenOneAndTwoThirds_RightEndOfRightThird) {
  // 15 wide: left 10, then the last 5 columns of the right third (source x 25).
  EXPECT_EQ(Pieces({P(0, 0, 10, 10, 0, 0), P(10, 0, 15, 10, 25, 0)}),
            ZQLayoutBitmapEx(CRect(0, 0, 15, 10), CRect(0, 0, 30, 10), ZQDRAW_THREE_PART));
}

TEST(DrawLayout, ThreePart_RowsRepeatAndLastIsCut) {
  const Pieces p = ZQLayoutBitmapEx(CRect(0, 0, 20, 25), CRect(0, 0, 30, 10), ZQDRAW_THREE_PART);
  // 20 wide leaves no room for the middle, so each row has a left and a right piece. 25 high gives
  // rows of 10, 10 and 5.
  ASSERT_EQ(6u, p.size());
  EXPECT_EQ(CRect(0, 20, 10, 25), p[4].rcDest);
  EXPECT_EQ(CRect(10, 20, 20, 25), p[5].rcDest);
}

TEST(DrawLayout, NinePart_OneAndAHalfRows_TopThenLastHalfOfBottom) {
  // Source 30 x 30, rows of 10; destination 30 x 15.
  const Pieces p = ZQLayoutBitmapEx(CRect(0, 0, 30, 15), CRect(0, 0, 30, 30), ZQDRAW_NINE_PART);
  ASSERT_EQ(6u, p.size());
  EXPECT_EQ(P(0, 0, 10, 10, 0, 0), p[0]);
  EXPECT_EQ(P(20, 0, 30, 10, 20, 0), p[2]);
  // The bottom row starts at source y 20. Five lines fit, so its first five are skipped and the
  // frame's lower edge is kept.
  EXPECT_EQ(P(0, 10, 10, 15, 0, 25), p[3]);
  EXPECT_EQ(P(20, 10, 30, 15, 20, 25), p[5]);
}

TEST(DrawLayout, NinePart_ThreeRowsAndMore_MiddleRepeatsThenBottom) {
  const Pieces p = ZQLayoutBitmapEx(CRect(0, 0, 10, 40), CRect(0, 0, 30, 30), ZQDRAW_NINE_PART);
  // One piece per band (10 wide is one left third): top, middle, middle, bottom.
  ASSERT_EQ(4u, p.size());
  EXPECT_EQ(0, p[0].ptSrc.y);
  EXPECT_EQ(10, p[1].ptSrc.y);
  EXPECT_EQ(10, p[2].ptSrc.y);
  EXPECT_EQ(20, p[3].ptSrc.y);
  EXPECT_EQ(CRect(0, 30, 10, 40), p[3].rcDest);
}

TEST(DrawLayout, SourceOffset_MovesEveryPiece) {
  const Pieces p = ZQLayoutBitmapEx(CRect(0, 0, 30, 30), CRect(100, 50, 130, 80), ZQDRAW_NINE_PART);
  ASSERT_EQ(9u, p.size());
  // The last piece is the bottom right cell: 100 + 20 across and 50 + 20 down.
  EXPECT_EQ(P(20, 20, 30, 30, 120, 70), p[8]);
}

TEST(DrawLayout, TooSmallOrEmpty_NoPieces) {
  // A third of 2 is 0 in whole numbers, and pieces of no width could not fill the target.
  EXPECT_TRUE(ZQLayoutBitmapEx(CRect(0, 0, 50, 50), CRect(0, 0, 2, 2), ZQDRAW_THREE_PART).empty());
  EXPECT_TRUE(ZQLayoutBitmapEx(CRect(0, 0, 50, 50), CRect(0, 0, 30, 2), ZQDRAW_NINE_PART).empty());
  EXPECT_TRUE(ZQLayoutBitmapEx(CRect(0, 0, 0, 50), CRect(0, 0, 30, 30), ZQDRAW_TILE).empty());
  // Stretching has no unscaled pieces, so the layout is empty even for good sizes.
  EXPECT_TRUE(ZQLayoutBitmapEx(CRect(0, 0, 50, 50), CRect(0, 0, 30, 30), ZQDRAW_STRETCH).empty());
}
