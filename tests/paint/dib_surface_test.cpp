// The DIB surface's pixel work, natively: its header and rows, keys, filling,
// copying and blending with placement, origin and clip rectangle.
#include "framework/paint/zq_dib_surface.h"

#include "framework/paint/zq_pixel565.h"

#include <gtest/gtest.h>

namespace {

// Checks 5-6-5 surfaces in memory, with no device context: pixels go in through FillRect and come
// back through GetPixel. Copies start from numbered surfaces, so a value found in the target tells
// which source pixel it came from. Blends are compared with ZQBlend565 applied to single pixels,
// its first argument being the colour underneath. The last test covers the sprite sheet's frame
// rectangle and its release.
constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

// A w x h surface whose pixel (x, y) is x + 16 y (distinct small values).
void Numbered(CZQDibSurface& s, int w, int h) {
  // A failed assertion here leaves only the helper, and the calling test runs on. Values stay
  // distinct up to a width of 16.
  ASSERT_TRUE(s.Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.FillRect(x, y, 1, 1, uint16_t(x + 16 * y));
}

}  // namespace

TEST(DibSurface, Create_RowsPaddedAndHeaderForGdi) {
  CZQDibSurface s;
  ASSERT_TRUE(s.Create(3, 5));
  // Three pixels take 6 bytes, padded to the next multiple of four: 8. Five such rows give the 40
  // bytes of biSizeImage.
  EXPECT_EQ(8, s.GetRowBytes());
  const ZQDibHeader565* h = s.GetHeader();
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(40u, h->biSize);
  EXPECT_EQ(3, h->biWidth);
  // A negative height tells GDI that the top row comes first in memory.
  EXPECT_EQ(-5, h->biHeight);
  EXPECT_EQ(16, h->biBitCount);
  // 3 is BI_BITFIELDS: GDI then reads the three channel masks that follow the header.
  EXPECT_EQ(3u, h->biCompression);
  EXPECT_EQ(40u, h->biSizeImage);
  EXPECT_EQ(3u, h->biClrUsed);
  EXPECT_EQ(0xF800u, h->dwMasks[0]);
  EXPECT_EQ(0x07E0u, h->dwMasks[1]);
  EXPECT_EQ(0x001Fu, h->dwMasks[2]);
  ASSERT_TRUE(s.Create(2, 1));
  EXPECT_EQ(4, s.GetRowBytes());
  // A failed Create also drops the pixels of the 2 x 1 surface made before it.
  EXPECT_FALSE(s.Create(0, 4));
  EXPECT_FALSE(s.HasPixels());
}

TEST(DibSurface, CreateAndFree_ClearKeyKeepOriginAndClip) {
  CZQDibSurface s;
  ASSERT_TRUE(s.Create(4, 4));
  s.SetColorKey(0x00FF00FF);
  s.SetOrigin(1, 1);
  s.SetClipRect(CRect(0, 0, 2, 2));
  ASSERT_TRUE(s.Create(4, 4));
  EXPECT_EQ(ZQKEY_NONE, s.GetKeyMode());
  // Sets a key again, since Create has just cleared the first one and Free would have nothing to
  // clear.
  s.SetColorKeyAuto();
  s.Free();
  EXPECT_EQ(ZQKEY_NONE, s.GetKeyMode());
  EXPECT_EQ(0u, s.GetKeyColor());
  EXPECT_EQ(0, s.GetWidth());
  EXPECT_EQ(0, s.GetRowBytes());
  EXPECT_EQ(CRect(0, 0, 2, 2), s.GetClipRect());
  EXPECT_EQ(0, s.GetPixel(0, 0));
}

TEST(DibSurface, ColorKeyFromPixel_InsideWidensOutsideKeeps) {
  CZQDibSurface s;
  ASSERT_TRUE(s.Create(2, 2));
  // 0xF81F is red 31, green 0, blue 31; widened to eight bits each this gives the key 0x00FF00FF.
  s.FillRect(0, 0, 2, 2, 0xF81F);
  s.SetColorKeyFromPixel(1, 1);
  EXPECT_EQ(ZQKEY_COLOR, s.GetKeyMode());
  EXPECT_EQ(0x00FF00FFu, s.GetKeyColor());
  s.SetColorKey(0x00123456);
  // x 2 is one past the last column and -1 one before the first; neither may touch the key.
  s.SetColorKeyFromPixel(2, 0);
  s.SetColorKeyFromPixel(-1, 0);
  EXPECT_EQ(0x00123456u, s.GetKeyColor());
}

TEST(DibSurface, FillRect_MovedByOriginCutToSurfaceAndClip) {
  CZQDibSurface s;
  ASSERT_TRUE(s.Create(6, 4));
  s.FillRect(0, 0, 6, 4, 0);
  s.SetOrigin(2, 1);
  s.FillRect(-5, -5, 8, 8, kRed);  // lands on (-3, -4)..(5, 4), cut to the surface
  EXPECT_EQ(kRed, s.GetPixel(0, 0));
  EXPECT_EQ(kRed, s.GetPixel(4, 3));
  EXPECT_EQ(0, s.GetPixel(5, 0));
  s.SetOrigin(0, 0);
  // The right and bottom edges are exclusive, so only pixels 1 and 2 each way turn blue.
  s.SetClipRect(CRect(1, 1, 3, 3));
  s.FillRect(0, 0, 6, 4, kBlue);
  EXPECT_EQ(kBlue, s.GetPixel(2, 2));
  EXPECT_EQ(kRed, s.GetPixel(0, 0));
  EXPECT_EQ(0, s.GetPixel(5, 3));
}

TEST(DibSurface, BltFrom_NegativePlacement_TakesSourceFromOffset) {
  CZQDibSurface src, dst;
  Numbered(src, 10, 10);
  ASSERT_TRUE(dst.Create(10, 10));
  dst.FillRect(0, 0, 10, 10, kWhite);
  // Five columns and rows fall off the top left, so source pixel (5, 5), value 85, lands on (0,
  // 0), and only a 5 x 5 block is written.
  ASSERT_TRUE(dst.BltFrom(src, nullptr, -5, -5));
  EXPECT_EQ(5 + 16 * 5, dst.GetPixel(0, 0));
  EXPECT_EQ(9 + 16 * 9, dst.GetPixel(4, 4));
  EXPECT_EQ(kWhite, dst.GetPixel(5, 5));
  EXPECT_EQ(kWhite, dst.GetPixel(0, 5));
}

TEST(DibSurface, BltFrom_SourceRectOriginAndClip) {
  CZQDibSurface src, dst;
  Numbered(src, 8, 8);
  ASSERT_TRUE(dst.Create(8, 8));
  dst.FillRect(0, 0, 8, 8, kWhite);
  dst.SetOrigin(1, 2);
  dst.SetClipRect(CRect(0, 0, 4, 8));
  const CRect rcSrc(2, 3, 6, 5);                // 4 x 2 from (2, 3)
  ASSERT_TRUE(dst.BltFrom(src, &rcSrc, 1, 0));  // to (2, 2), cut at x 4
  EXPECT_EQ(2 + 16 * 3, dst.GetPixel(2, 2));
  EXPECT_EQ(3 + 16 * 4, dst.GetPixel(3, 3));
  // The clip rectangle is in surface coordinates: had the origin moved it, the cut would be at x 5
  // and this pixel overwritten.
  EXPECT_EQ(kWhite, dst.GetPixel(4, 2));
  EXPECT_EQ(kWhite, dst.GetPixel(2, 4));
}

TEST(DibSurface, CopyOntoItself_OverlappingAnyWay_IsACopyOfTheOriginal) {
  struct Case {
    const char* what;
    CRect rcSrc;
    int x, y;
  } cases[] = {
      {"down", CRect(1, 0, 7, 6), 1, 2},
      {"up", CRect(1, 2, 7, 8), 1, 0},
      {"right within rows", CRect(0, 1, 6, 7), 2, 1},
      {"down and left", CRect(2, 0, 8, 5), 0, 3},
  };
  // Each case would go wrong in some plain copying order: moving down by two rows from the top,
  // for instance, would overwrite row 2 before it is read. The expected result comes from a
  // separate source, where nothing overlaps.
  for (const Case& c : cases) {
    for (bool blend : {false, true}) {
      CZQDibSurface self, original, expected;
      Numbered(self, 8, 8);
      Numbered(original, 8, 8);
      Numbered(expected, 8, 8);
      if (blend) {
        // A blend also reads its target, so a source pixel that was already written would show up
        // as blended twice.
        ASSERT_TRUE(self.BlendFrom(self, &c.rcSrc, c.x, c.y, 128));
        ASSERT_TRUE(expected.BlendFrom(original, &c.rcSrc, c.x, c.y, 128));
      } else {
        ASSERT_TRUE(self.BltFrom(self, &c.rcSrc, c.x, c.y));
        ASSERT_TRUE(expected.BltFrom(original, &c.rcSrc, c.x, c.y));
      }
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          ASSERT_EQ(expected.GetPixel(x, y), self.GetPixel(x, y))
              << c.what << (blend ? " blended" : " copied") << " at " << x << "," << y;
    }
  }
}

TEST(DibSurface, BltFrom_NothingVisibleDoneNoPixelsFails) {
  CZQDibSurface src, dst, empty;
  Numbered(src, 4, 4);
  ASSERT_TRUE(dst.Create(4, 4));
  // A placement wholly outside the target counts as success; only a surface without pixels, on
  // either side, makes the call fail.
  EXPECT_TRUE(dst.BltFrom(src, nullptr, 100, 0));
  EXPECT_FALSE(dst.BltFrom(empty, nullptr, 0, 0));
  EXPECT_FALSE(empty.BltFrom(src, nullptr, 0, 0));
  EXPECT_FALSE(dst.BlendFrom(empty, nullptr, 0, 0, 100));
  EXPECT_FALSE(empty.BlendFill(0, nullptr, 100, FALSE));
}

// Five pixels leave an odd one at the end of each row, followed by two bytes of padding.
TEST(DibSurface, BlendFrom_OddWidthRows_EveryPixelBlended) {
  CZQDibSurface src, dst;
  ASSERT_TRUE(src.Create(5, 2));
  src.FillRect(0, 0, 5, 2, kWhite);
  ASSERT_TRUE(dst.Create(5, 2));
  dst.FillRect(0, 0, 5, 2, 0);
  ASSERT_TRUE(dst.BlendFrom(src, nullptr, 0, 0, 128));
  const uint16_t half = ZQBlend565(0, kWhite, 128);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(half, dst.GetPixel(x, y)) << x << "," << y;
}

TEST(DibSurface, BlendFill_AlphaZero_ChangesNothing) {
  CZQDibSurface s;
  Numbered(s, 5, 3);
  ASSERT_TRUE(s.BlendFill(0x00FFFFFF, nullptr, 0, FALSE));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(x + 16 * y, s.GetPixel(x, y));
}

TEST(DibSurface, BlendFill_SkipKeyWithoutKey_BlendsEverything) {
  CZQDibSurface s;
  ASSERT_TRUE(s.Create(3, 1));
  s.FillRect(0, 0, 3, 1, kGreen);
  // The colour is a COLORREF with red in the low byte, hence kRed in the expected value.
  ASSERT_TRUE(s.BlendFill(0x000000FF, nullptr, 200, TRUE));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(ZQBlend565(kGreen, kRed, 200), s.GetPixel(x, 0));
}

TEST(DibSurface, BlendFill_SkipKey_KeyPixelsKept) {
  CZQDibSurface s;
  ASSERT_TRUE(s.Create(4, 1));
  s.FillRect(0, 0, 4, 1, kGreen);
  s.FillRect(2, 0, 1, 1, kBlue);
  s.SetColorKey(0x00FF0000);  // blue
  // Reaches past the right edge and is cut to the surface. Starting at 1 keeps pixel 0 green for
  // the automatic key below.
  const CRect rc(1, 0, 10, 1);
  ASSERT_TRUE(s.BlendFill(0x000000FF, &rc, 255, TRUE));
  EXPECT_EQ(kGreen, s.GetPixel(0, 0));  // outside the rectangle
  EXPECT_EQ(ZQBlend565(kGreen, kRed, 255), s.GetPixel(1, 0));
  EXPECT_EQ(kBlue, s.GetPixel(2, 0));
  s.SetColorKeyAuto();  // the top-left pixel (green) is the key now
  ASSERT_TRUE(s.BlendFill(0x000000FF, nullptr, 255, TRUE));
  EXPECT_EQ(kGreen, s.GetPixel(0, 0));
  // Blue is no longer the key, so this pixel is blended now.
  EXPECT_NE(kBlue, s.GetPixel(2, 0));
}

TEST(SpriteSheet, Free_ClearsSurfaceAndFrames) {
  CZQSpriteSheet sheet;
  sheet.m_pSurface = std::make_unique<CZQDibSurface>();
  sheet.m_nFrameCount = 4;
  sheet.m_nFrameWidth = 10;
  sheet.m_nFrameHeight = 5;
  // Frames lie side by side in one row: frame 2 starts at 2 * 10. The rectangle needs only the
  // frame sizes, as the surface here has no pixels.
  EXPECT_EQ(CRect(20, 0, 30, 5), sheet.FrameRect(2));
  sheet.Free();
  EXPECT_EQ(nullptr, sheet.m_pSurface);
  EXPECT_EQ(0, sheet.m_nFrameCount);
  EXPECT_EQ(0, sheet.m_nFrameWidth);
}
