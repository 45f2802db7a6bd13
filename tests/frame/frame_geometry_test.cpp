// The game frame's portable geometry and what the web popups accept.
#include "framework/skin/zq_frame_geometry.h"
#include "framework/widgets/zq_web_address.h"

#include <gtest/gtest.h>

namespace {

// The sample theme's frame images: each its own size.
ZQFrameSizes SampleSizes() {
  // All eight widths differ, so a rectangle built from the wrong tile's width misses its expected
  // number. The edges the tests lean on are 6 wide on the left (10), 7 on the right (12), 30 high
  // at the top (01) and 8 high at the bottom (21).
  ZQFrameSizes s;
  s.a[ZQFP_00] = {40, 30};
  s.a[ZQFP_01] = {8, 30};
  s.a[ZQFP_02] = {44, 30};
  s.a[ZQFP_10] = {6, 10};
  s.a[ZQFP_12] = {7, 10};
  s.a[ZQFP_20] = {12, 8};
  s.a[ZQFP_21] = {3, 8};
  s.a[ZQFP_22] = {14, 9};
  return s;
}

constexpr int W = 800, H = 600;

// The point counts from the frame's top-left corner, so the last column inside is W - 1 = 799 and
// the last row H - 1 = 599. The name only labels a failure.
struct HitCase {
  const char* name;
  ZQFrameSizing sizing;
  int x, y;
  int expected;
};

// One source of truth for the border's answers, inside the frame region and
// with no caption button under the point.
const HitCase kHitCases[] = {
    {"top strip", ZQFrameSizing::Both, W / 2, 1, ZQHT_TOP},
    {"below the top strip", ZQFrameSizing::Both, W / 2, 2, ZQHT_CAPTION},
    {"left edge", ZQFrameSizing::Both, 0, H / 2, ZQHT_LEFT},
    {"right edge", ZQFrameSizing::Both, W - 1, H / 2, ZQHT_RIGHT},
    {"bottom edge", ZQFrameSizing::Both, W / 2, H - 1, ZQHT_BOTTOM},
    {"top-left", ZQFrameSizing::Both, 1, 1, ZQHT_TOPLEFT},
    {"top-right", ZQFrameSizing::Both, W - 1, 1, ZQHT_TOPRIGHT},
    {"bottom-left", ZQFrameSizing::Both, 1, H - 1, ZQHT_BOTTOMLEFT},
    // The bottom-right grip reaches as far as the right edge (7), not the
    // bottom tile's width (3).
    {"bottom-right inside the right edge", ZQFrameSizing::Both, W - 6, H - 5, ZQHT_BOTTOMRIGHT},
    {"height only: left edge drags", ZQFrameSizing::HeightOnly, 0, H / 2, ZQHT_CAPTION},
    {"height only: right edge drags", ZQFrameSizing::HeightOnly, W - 1, H / 2, ZQHT_CAPTION},
    {"height only: top sizes", ZQFrameSizing::HeightOnly, W / 2, 1, ZQHT_TOP},
    {"height only: top-left vertical piece", ZQFrameSizing::HeightOnly, 1, 5, ZQHT_TOP},
    {"height only: bottom", ZQFrameSizing::HeightOnly, W / 2, H - 1, ZQHT_BOTTOM},
    {"width only: left sizes", ZQFrameSizing::WidthOnly, 0, H / 2, ZQHT_LEFT},
    {"width only: top drags", ZQFrameSizing::WidthOnly, W / 2, 1, ZQHT_CAPTION},
    {"width only: bottom drags", ZQFrameSizing::WidthOnly, W / 2, H - 1, ZQHT_CAPTION},
    {"width only: right", ZQFrameSizing::WidthOnly, W - 1, H / 2, ZQHT_RIGHT},
};

TEST(FrameHitTest, BorderPoints_AnswerTheirModesCodes) {
  // The rectangles depend on size and images alone. The sizing mode comes in with each hit test,
  // so one set serves the cases of all three modes.
  const ZQFrameHitRects rects = ZQComputeFrameHitRects(W, H, SampleSizes());
  for (const HitCase& c : kHitCases)
    EXPECT_EQ(c.expected, ZQFrameHitTest(rects, c.x, c.y, c.sizing, ZQHT_NONE, true)) << c.name;
}

TEST(FrameHitTest, CaptionButtonBeforeCaption_SizingBeforeButton) {
  const ZQFrameHitRects rects = ZQComputeFrameHitRects(W, H, SampleSizes());
  // (780, 10) lies below the two sizing rows, so the button's code is passed through. At (400, 0)
  // the same button code is handed in, but the top strip is asked first and wins.
  EXPECT_EQ(ZQHT_CLOSE, ZQFrameHitTest(rects, W - 20, 10, ZQFrameSizing::Both, ZQHT_CLOSE, true));
  EXPECT_EQ(ZQHT_TOP, ZQFrameHitTest(rects, W / 2, 0, ZQFrameSizing::Both, ZQHT_CLOSE, true));
}

TEST(FrameHitTest, OutsideTheFrameRegion_IsDefault) {
  const ZQFrameHitRects rects = ZQComputeFrameHitRects(W, H, SampleSizes());
  // The last argument says whether the point is in the window region. When it is false the answer
  // is the default code, whatever the rectangles hold at (400, 300).
  EXPECT_EQ(ZQHT_DEFAULT,
            ZQFrameHitTest(rects, W / 2, H / 2, ZQFrameSizing::Both, ZQHT_NONE, false));
}

TEST(FrameHitTest, OtherModeValues_SizeBothWays) {
  // Only 1 and 2 restrict sizing. A value outside the known ones, such as 7, falls back to both
  // ways just as 0 does.
  EXPECT_EQ(ZQFrameSizing::Both, ZQFrameSizingOf(0));
  EXPECT_EQ(ZQFrameSizing::Both, ZQFrameSizingOf(7));
  EXPECT_EQ(ZQFrameSizing::HeightOnly, ZQFrameSizingOf(1));
  EXPECT_EQ(ZQFrameSizing::WidthOnly, ZQFrameSizingOf(2));
}

TEST(FramePieces, EightPiecesCoverTheBorderWithoutOverlapOnTheTop) {
  // The order is part of the contract, since the checks below pick pieces by index: the top
  // corners come first, then the top tile, and the bottom tile is last. Along the top the pieces
  // meet at 40 and at 800 - 44 = 756.
  const auto pieces = ZQLayoutFramePieces(W, H, SampleSizes());
  ASSERT_EQ(8u, pieces.size());
  // 00 and 02 at the top corners, 01 tiled between them.
  EXPECT_EQ(ZQFP_00, pieces[0].pos);
  EXPECT_EQ(0, pieces[0].rect.left);
  EXPECT_EQ(ZQFP_02, pieces[1].pos);
  EXPECT_EQ(W - 44, pieces[1].rect.left);
  EXPECT_EQ(ZQFP_01, pieces[2].pos);
  EXPECT_EQ(40, pieces[2].rect.left);
  EXPECT_EQ(W - 44, pieces[2].rect.right);
  EXPECT_TRUE(pieces[2].bTile);
  // The bottom tile runs between the bottom corners' own widths.
  EXPECT_EQ(ZQFP_21, pieces[7].pos);
  // The span is 12 to 800 - 14 = 786. Its top, 600 - 8 = 592, comes from the tile's own height and
  // not from the bottom-right corner's 9.
  EXPECT_EQ(12, pieces[7].rect.left);
  EXPECT_EQ(W - 14, pieces[7].rect.right);
  EXPECT_EQ(H - 8, pieces[7].rect.top);
}

TEST(FrameRegion, BandsStopSixteenShortOfShapedCorners) {
  // With shaped corners the first band spans columns 16 to 784 and the second ends at row 584.
  // Without them the second band runs down to row 600.
  const auto shaped = ZQFrameRegionBands(W, H, true);
  ASSERT_EQ(2u, shaped.size());
  EXPECT_EQ(16, shaped[0].left);
  EXPECT_EQ(W - 16, shaped[0].right);
  EXPECT_EQ(H - 16, shaped[1].bottom);
  EXPECT_EQ(H, ZQFrameRegionBands(W, H, false)[1].bottom);
}

TEST(SysMenuStyle, Values_GiveTheirSpot) {
  struct Case {
    const char* value;
    bool bEllipse;
    ZQSkinRect rect;
  } cases[] = {
      {"0,1,2,30,40", false, {1, 2, 30, 40}}, {"1,3,4,20,21", true, {3, 4, 20, 21}},
      {"1,3,4,20", true, {10, 5, 39, 34}},  // four numbers: the default ellipse
      {"5,3,4,20,21", true, {10, 5, 39, 34}}, {"", true, {10, 5, 39, 34}},
  };
  // The first number picks the shape, 0 for a rectangle and 1 for an ellipse, and five numbers are
  // needed. Comparing left and bottom is enough to tell a parsed value from the default:
  // "1,3,4,20,21" gives 3 and 21, the fallback 10 and 34.
  for (const Case& c : cases) {
    const ZQSysMenuSpot spot = ZQParseSysMenuStyle(c.value);
    EXPECT_EQ(c.bEllipse, spot.bEllipse) << c.value;
    EXPECT_EQ(c.rect.left, spot.rect.left) << c.value;
    EXPECT_EQ(c.rect.bottom, spot.rect.bottom) << c.value;
  }
}

TEST(CentredTitle, RoomyTitle_IsCentredBetweenCornerAndButtons) {
  // t = 40, v = max(44, min(150, 266)) = 150, room = 800 - 150 - 40 - 12 = 598.
  const ZQTitleLayout lay = ZQLayoutCentredTitle(W, 40, 44, 150, 30, 100, 12);
  EXPECT_FALSE(lay.bShorten);
  // Icon and title are centred as one block: the 18 pixels before the text count with its 100, so
  // the icon starts at 40 + 480 / 2 = 280 and the text at 298.
  EXPECT_EQ(40 + (598 - 100 - 18) / 2, lay.nIconX);
  EXPECT_EQ(lay.nIconX + 18, lay.x);
  EXPECT_EQ(9, lay.y);
}

TEST(CentredTitle, WideTitle_IsShortenedToTheRoom) {
  const ZQTitleLayout lay = ZQLayoutCentredTitle(300, 40, 44, 150, 21, 400, 12);
  // t = 40, v = max(44, min(150, 100)) = 100.
  EXPECT_TRUE(lay.bShorten);
  // The room is 300 - 100 - 40 - 12 = 148, too little for a title of 400. Taking off the icon's 18
  // leaves 130 for the text, which then starts at 40 + 18 = 58, with no centring.
  EXPECT_EQ(300 - 100 - 40 - 30, lay.nFitWidth);
  EXPECT_EQ(58, lay.x);
}

TEST(WebAddress, OnlyHttpAndHttpsPages) {
  // The scheme matches in either case, but a scheme alone is not enough: a host must follow the
  // two slashes, and a line break anywhere refuses the address.
  EXPECT_TRUE(ZQIsWebAddress("http://notice.example/a?b=1"));
  EXPECT_TRUE(ZQIsWebAddress("HTTPS://notice.example/"));
  EXPECT_FALSE(ZQIsWebAddress("file:///c:/windows/win.ini"));
  EXPECT_FALSE(ZQIsWebAddress("javascript:alert(1)"));
  EXPECT_FALSE(ZQIsWebAddress("c:\\game\\help.htm"));
  EXPECT_FALSE(ZQIsWebAddress("http://"));
  EXPECT_FALSE(ZQIsWebAddress("http:///etc/passwd"));
  EXPECT_FALSE(ZQIsWebAddress("http://a\r\nb"));
  EXPECT_FALSE(ZQIsWebAddress(""));
}

TEST(WebAddress, ExtentsStayWithinTheScreen) {
  // The result lies between 1 and the limit. The lower bound wins when the two conflict, so a
  // limit of 0 still gives 1.
  EXPECT_EQ(400, ZQClampExtent(400, 1024));
  EXPECT_EQ(1024, ZQClampExtent(100000, 1024));
  EXPECT_EQ(1, ZQClampExtent(-5, 1024));
  EXPECT_EQ(1, ZQClampExtent(0, 0));
}

}  // namespace
