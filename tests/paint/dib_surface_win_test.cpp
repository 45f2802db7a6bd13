// The DIB surface and the sprite sheet on GDI: from and to bitmaps, opaque and
// keyed draws on 32-bit and 16-bit targets, frames plain, transparent, tinted.
#include "framework/paint/zq_dib_surface.h"

#include "framework/paint/zq_image.h"
#include "framework/paint/zq_pixel565.h"
#include "tests/art/dib_builder.h"
#include "tests/art/dib_surface.h"
#include "tests/art/screen_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the surface and the sprite sheet through GDI: small pictures are built from a colour
// function, drawn into a memory bitmap and read back pixel by pixel. The targets start in a
// background colour, so a pixel that still has it was left out by the key or lies outside the
// draw. Expected colours pass through the same 5-6-5 conversion as the source, except where the
// channels are 0 or 255, which survive it unchanged.
constexpr COLORREF kBack = RGB(20, 40, 60);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A surface whose pixel (x, y) is the 5-6-5 form of colour(x, y).
std::unique_ptr<CZQDibSurface> Surface(int w, int h,
                                       const std::function<COLORREF(int, int)>& colour) {
  auto s = std::make_unique<CZQDibSurface>();
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(s->Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->FillRect(x, y, 1, 1, ZQRgbTo565(colour(x, y)));
  return s;
}

// The colour after a trip through 5-6-5, which loses the low bits: what a drawn pixel looks like
// on a target with eight bits a channel.
COLORREF Widened(COLORREF c) { return ZQ565ToRgb(ZQRgbTo565(c)); }

// A 16-bit 5-6-5 target to draw on, read back as 16-bit values.
class Target565 {
 public:
  Target565(int w, int h, uint16_t nFill) : m_w(w) {
    m_hBitmap = CreateDIB(w, h, 16, &m_pBits);
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    // Fills whole rows, padding included: the row length in bytes, halved, is the number of 16-bit
    // values from one row to the next.
    for (int i = 0; i < ZQRowBytes565(w) / 2 * h; ++i) static_cast<uint16_t*>(m_pBits)[i] = nFill;
  }
  // The DC's first bitmap goes back in before the deletes, because GDI does not delete a bitmap
  // that is still selected into a DC.
  ~Target565() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteDC(m_hDC);
    ::DeleteObject(m_hBitmap);
  }
  // The object owns its DC and bitmap; a copy would release the same handles a second time.
  Target565(const Target565&) = delete;
  Target565& operator=(const Target565&) = delete;
  HDC dc() const { return m_hDC; }
  // GDI may batch its drawing, so it is flushed before the bitmap's memory is read directly. The
  // pixel must lie inside the target, as nothing checks the range.
  uint16_t Pixel(int x, int y) const {
    ::GdiFlush();
    return static_cast<const uint16_t*>(m_pBits)[y * (ZQRowBytes565(m_w) / 2) + x];
  }

 private:
  int m_w;
  void* m_pBits = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HDC m_hDC = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

}  // namespace

TEST(DibSurfaceGdi, CreateFromBitmap_PixelsIn565) {
  // The builder's colours are 0xRRGGBB, the reverse of a COLORREF: 0xFF0000 is red here and is
  // expected as 0xF800.
  const std::vector<uint8_t> dib = PackedDib24(3, 2, [](int x, int y) {
    return y ? 0x0000FFu : x == 2 ? 0xFF0000u : 0x00FF00u;
  });
  HBITMAP hBitmap = DibSectionFromPacked(dib);
  CZQDibSurface s;
  ASSERT_TRUE(s.CreateFromBitmap(hBitmap));
  ::DeleteObject(hBitmap);
  // The bitmap is already deleted, so these reads show that the surface holds its own copy of the
  // pixels.
  EXPECT_EQ(3, s.GetWidth());
  EXPECT_EQ(0x07E0, s.GetPixel(0, 0));
  EXPECT_EQ(0xF800, s.GetPixel(2, 0));
  EXPECT_EQ(0x001F, s.GetPixel(1, 1));
  EXPECT_FALSE(s.CreateFromBitmap(nullptr));
}

TEST(DibSurfaceGdi, ToBitmap_RoundTripsWidenedColours) {
  auto s = Surface(4, 3, [](int x, int y) { return RGB(x * 60, y * 100, 200); });
  HBITMAP hBitmap = s->ToBitmap();
  ASSERT_NE(nullptr, hBitmap);
  BitmapPixels px(hBitmap);
  // Red and green depend on x and y, so a mirrored or upside-down bitmap would fail here. The
  // caller deletes the returned bitmap.
  EXPECT_EQ(Widened(RGB(180, 200, 200)), px.Pixel(3, 2));
  EXPECT_EQ(Widened(RGB(0, 0, 200)), px.Pixel(0, 0));
  ::DeleteObject(hBitmap);
  CZQDibSurface empty;
  EXPECT_EQ(nullptr, empty.ToBitmap());
}

TEST(DibSurfaceGdi, DrawToDC_SourceRectAtPointTopRowFirst) {
  auto s = Surface(6, 4, [](int x, int y) { return RGB(x * 40, y * 60, 0); });
  DibSurface dst(20, 20, kBack);
  // Three columns by two rows: source (2, 1) goes to (10, 10) and source (4, 2) to (12, 11).
  // Column 13 and row 12 are the first ones outside.
  const CRect rcSrc(2, 1, 5, 3);
  EXPECT_EQ(1, s->DrawToDC(dst.dc(), &rcSrc, 10, 10));
  EXPECT_EQ(Widened(RGB(80, 60, 0)), dst.Pixel(10, 10));
  EXPECT_EQ(Widened(RGB(160, 120, 0)), dst.Pixel(12, 11));
  EXPECT_EQ(kBack, dst.Pixel(13, 10));
  EXPECT_EQ(kBack, dst.Pixel(10, 12));
  // Off the DC's left edge the placement cuts the source too.
  EXPECT_EQ(1, s->DrawToDC(dst.dc(), nullptr, -2, 0));
  // Two columns are lost at the left, so source column 2, with red 2 * 40, comes first.
  EXPECT_EQ(Widened(RGB(80, 0, 0)), dst.Pixel(0, 0));
  EXPECT_EQ(1, s->DrawToDC(dst.dc(), nullptr, 70000, 0));  // nothing visible: done
}

TEST(DibSurfaceGdi, DrawKeyed_TrueColourTarget_MagentaLeftOut) {
  // Odd source columns hold the key; drawn at x 1 they fall on target columns 2 and 4, which must
  // keep the background.
  auto s = Surface(4, 2, [](int x, int) { return x % 2 ? kMagenta : RGB(0, 0, 255); });
  s->SetColorKey(kMagenta);  // stored as (31, 0, 31): no exact 32-bit match needed
  DibSurface dst(10, 4, kBack);
  EXPECT_EQ(1, s->DrawKeyedToDC(dst.dc(), nullptr, 1, 1));
  EXPECT_EQ(RGB(0, 0, 255), dst.Pixel(1, 1));
  EXPECT_EQ(kBack, dst.Pixel(2, 1));
  EXPECT_EQ(RGB(0, 0, 255), dst.Pixel(3, 2));
  EXPECT_EQ(kBack, dst.Pixel(4, 2));
}

TEST(DibSurfaceGdi, DrawKeyed_TopLeftKeyAndNoKey) {
  auto s = Surface(3, 1, [](int x, int) { return x == 1 ? RGB(0, 255, 0) : RGB(255, 255, 0); });
  DibSurface dst(3, 1, kBack);
  s->SetColorKeyAuto();
  EXPECT_EQ(1, s->DrawKeyedToDC(dst.dc(), nullptr, 0, 0));
  EXPECT_EQ(kBack, dst.Pixel(0, 0));
  EXPECT_EQ(RGB(0, 255, 0), dst.Pixel(1, 0));
  // The key is taken from the top-left pixel but applies to its colour wherever it occurs, here
  // also in the last column.
  EXPECT_EQ(kBack, dst.Pixel(2, 0));
  CZQDibSurface plain;
  ASSERT_TRUE(plain.Create(3, 1));
  plain.FillRect(0, 0, 3, 1, 0xF800);
  EXPECT_EQ(1, plain.DrawKeyedToDC(dst.dc(), nullptr, 0, 0));  // key mode 0: opaque
  EXPECT_EQ(RGB(255, 0, 0), dst.Pixel(0, 0));
}

TEST(DibSurfaceGdi, DrawKeyed_SixteenBitTarget_KeyLeftOutWithoutMasks) {
  auto s = Surface(4, 2, [](int x, int) { return x < 2 ? kMagenta : RGB(0, 255, 0); });
  s->SetColorKey(kMagenta);
  // Starts out blue. The two key columns fall on x 1 and 2, the green ones on 3 and 4, and column
  // 5 is past the picture.
  Target565 dst(6, 3, 0x001F);
  EXPECT_EQ(1, s->DrawKeyedToDC(dst.dc(), nullptr, 1, 1));
  EXPECT_EQ(0x001F, dst.Pixel(1, 1));
  EXPECT_EQ(0x001F, dst.Pixel(2, 2));
  EXPECT_EQ(0x07E0, dst.Pixel(3, 1));
  EXPECT_EQ(0x07E0, dst.Pixel(4, 2));
  EXPECT_EQ(0x001F, dst.Pixel(5, 1));
}

// ---- sprite sheet -------------------------------------------------------------------

namespace {
constexpr int kFw = 8, kFh = 6, kFrames = 3;
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kTealPlus = RGB(0, 128, 136);   // blue 17: one step above teal
constexpr COLORREF kTealMinus = RGB(0, 128, 120);  // blue 15: one step below
constexpr COLORREF kBody[kFrames] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};

// Frame 0: teal left column, white right column; frame 1: corners equally far
// from teal (left one step above, right one step below); frame 2: white left,
// teal right. Everything else is the frame's body colour.
COLORREF SheetColour(int x, int) {
  // The frame number and the column within it: x 15 is frame 1, column 7, its right edge. Rows do
  // not matter, so a test may read any row of a frame.
  const int f = x / kFw, fx = x % kFw;
  if (f == 0) return fx == 0 ? kTeal : fx == kFw - 1 ? RGB(255, 255, 255) : kBody[0];
  if (f == 1) return fx == 0 ? kTealPlus : fx == kFw - 1 ? kTealMinus : kBody[1];
  return fx == 0 ? RGB(255, 255, 255) : fx == kFw - 1 ? kTeal : kBody[2];
}

class SpriteSheetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sheet's fields are filled by hand, so the surface must be exactly as wide as the frames
    // together: 3 * 8 = 24.
    m_sheet.m_pSurface = Surface(kFrames * kFw, kFh, &SheetColour);
    m_sheet.m_nFrameCount = kFrames;
    m_sheet.m_nFrameWidth = kFw;
    m_sheet.m_nFrameHeight = kFh;
    // No body colour contains blue, so any blue in a body pixel comes from the tint.
    m_sheet.m_crTint = RGB(0, 0, 255);
  }
  CZQSpriteSheet m_sheet;
};
}  // namespace

// The key is chosen anew for each frame: frame 0 has teal at the left and frame 2 at the right,
// and in both the white corner is drawn.
TEST_F(SpriteSheetTest, Transparent_CornerNearerTealIsKey) {
  DibSurface dst(40, 10, kBack);
  EXPECT_NE(0, m_sheet.DrawFrame(dst.dc(), 0, 0, 0, CZQSpriteSheet::DRAW_TRANSPARENT));
  EXPECT_EQ(kBack, dst.Pixel(0, 3));
  EXPECT_EQ(RGB(255, 0, 0), dst.Pixel(1, 3));
  EXPECT_EQ(RGB(255, 255, 255), dst.Pixel(kFw - 1, 3));
  EXPECT_NE(0, m_sheet.DrawFrame(dst.dc(), 2, 10, 0, CZQSpriteSheet::DRAW_TRANSPARENT));
  EXPECT_EQ(RGB(255, 255, 255), dst.Pixel(10, 3));
  EXPECT_EQ(kBack, dst.Pixel(10 + kFw - 1, 3));
}

// In 5-6-5 the corners have blue 17 and 15 against teal's 16, one step away each. The tie goes to
// the left corner, and the right one is drawn like any other pixel.
TEST_F(SpriteSheetTest, Transparent_CornersEquallyFar_TopLeftWins) {
  DibSurface dst(10, 10, kBack);
  EXPECT_NE(0, m_sheet.DrawFrame(dst.dc(), 1, 0, 0, CZQSpriteSheet::DRAW_TRANSPARENT));
  EXPECT_EQ(kBack, dst.Pixel(0, 2));
  EXPECT_EQ(Widened(kTealMinus), dst.Pixel(kFw - 1, 2));
}

TEST_F(SpriteSheetTest, IndexOutOfRangeOrNoSurface_ZeroNothingDrawn) {
  DibSurface dst(10, 10, kBack);
  EXPECT_EQ(0, m_sheet.DrawFrame(dst.dc(), kFrames, 0, 0, 0));
  EXPECT_EQ(0, m_sheet.DrawFrame(dst.dc(), -1, 0, 0, CZQSpriteSheet::DRAW_TRANSPARENT));
  EXPECT_EQ(kBack, dst.Pixel(3, 3));
  CZQSpriteSheet empty;
  // With a count of 1, index 0 is in range, so the zero result comes from the missing surface.
  empty.m_nFrameCount = 1;
  EXPECT_EQ(0, empty.DrawFrame(dst.dc(), 0, 0, 0, 0));
}

TEST_F(SpriteSheetTest, Plain_FrameCopied) {
  DibSurface dst(10, 10, kBack);
  EXPECT_EQ(1, m_sheet.DrawFrame(dst.dc(), 1, 1, 1, 0));
  // Without the transparent flag no key applies: the left column, which a transparent draw of this
  // frame leaves out, is copied as well.
  EXPECT_EQ(Widened(kTealPlus), dst.Pixel(1, 1));
  EXPECT_EQ(RGB(0, 255, 0), dst.Pixel(3, 4));
}

TEST_F(SpriteSheetTest, TintWithoutTransparency_FrameOverTint) {
  DibSurface dst(20, 10, kBack);
  EXPECT_EQ(1, m_sheet.DrawFrame(dst.dc(), 0, 0, 0, CZQSpriteSheet::DRAW_TINT_STRONG));
  EXPECT_EQ(1, m_sheet.DrawFrame(dst.dc(), 0, 10, 0, CZQSpriteSheet::DRAW_TINT_LIGHT));
  const uint16_t nTint = ZQRgbTo565(RGB(0, 0, 255)), nRed = ZQRgbTo565(RGB(255, 0, 0));
  // The tint lies underneath and the frame is blended over it, with weight 25 for the strong tint
  // and 50 for the light one.
  EXPECT_EQ(ZQ565ToRgb(ZQBlend565(nTint, nRed, 25)), dst.Pixel(3, 3));
  EXPECT_EQ(ZQ565ToRgb(ZQBlend565(nTint, nRed, 50)), dst.Pixel(13, 3));
}

TEST_F(SpriteSheetTest, TintWithTransparency_KeyLeftOutBodyTinted) {
  DibSurface dst(20, 10, kBack);
  const UINT nStrong = CZQSpriteSheet::DRAW_TRANSPARENT | CZQSpriteSheet::DRAW_TINT_STRONG;
  const UINT nLight = CZQSpriteSheet::DRAW_TRANSPARENT | CZQSpriteSheet::DRAW_TINT_LIGHT;
  EXPECT_NE(0, m_sheet.DrawFrame(dst.dc(), 0, 0, 0, nStrong));
  EXPECT_NE(0, m_sheet.DrawFrame(dst.dc(), 0, 10, 0, nLight));
  const uint16_t nTint = ZQRgbTo565(RGB(0, 0, 255)), nRed = ZQRgbTo565(RGB(255, 0, 0));
  EXPECT_EQ(kBack, dst.Pixel(0, 3));
  // With transparency the operands change places: the frame is underneath and the tint goes over
  // it, so 150 and 220 are weights of the tint and cannot be compared with the 25 and 50 of the
  // opaque case.
  EXPECT_EQ(ZQ565ToRgb(ZQBlend565(nRed, nTint, 150)), dst.Pixel(3, 3));
  EXPECT_EQ(ZQ565ToRgb(ZQBlend565(nRed, nTint, 220)), dst.Pixel(13, 3));
  ASSERT_TRUE(WritePng(dst, "sprite_sheet_tints.png"));
}
