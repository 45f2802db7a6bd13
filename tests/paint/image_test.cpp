// The image helpers on real GDI objects: regions from keyed bitmaps, the framed
// draws, transparent draws, DIB sections and packed DIBs, the clipboard, and
// decoding through the outside libraries.
#include "framework/paint/zq_image.h"

#include "framework/services/zq_outside_libs.h"
#include "tests/art/dib_builder.h"
#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tests use this key colour in two forms. 0xFF00FF in a pixel function and RGB(255, 0, 255)
// are the same number, because red and blue are equal and their byte order does not matter.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// Three different channel values, none of them shared with the test bitmaps' key or fill colours,
// so a pixel still equal to kBack was not drawn on.
constexpr COLORREF kBack = RGB(10, 20, 30);

// Pixel functions give 0xRRGGBB, while a COLORREF keeps red in its lowest byte. Ref(0x123456) is
// RGB(0x12, 0x34, 0x56), which is 0x563412 as a number.
COLORREF Ref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A bitmap alone (not selected anywhere), from a 24-bit packed DIB.
HBITMAP MakeBitmap(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
  // The caller owns the section that comes back. Most tests put it straight into an OwnedBitmap;
  // the real clipboard test must not, because ownership moves on there.
  return DibSectionFromPacked(PackedDib24(w, h, rgb));
}

// Deletes its bitmap at the end of the scope and accepts null, so a failed call can be wrapped
// first and checked afterwards. GDI refuses to delete a bitmap that is still selected into a
// device context, so a test that selects one must deselect it before the scope ends.
class OwnedBitmap {
 public:
  explicit OwnedBitmap(HBITMAP h) : m_h(h) {}
  ~OwnedBitmap() {
    if (m_h) ::DeleteObject(m_h);
  }
  // Copying is ruled out because two owners would delete the same handle twice.
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  // Implicit on purpose: the object can be passed straight to the image helpers and GDI calls.
  // Comparisons with nullptr go through get() instead.
  operator HBITMAP() const { return m_h; }  // NOLINT
  HBITMAP get() const { return m_h; }

 private:
  HBITMAP m_h;
};

// The same ownership rule as OwnedBitmap, for regions. Box and RectCount need a region that
// exists, so tests assert get() before they use them.
class OwnedRgn {
 public:
  explicit OwnedRgn(HRGN h) : m_h(h) {}
  ~OwnedRgn() {
    if (m_h) ::DeleteObject(m_h);
  }
  OwnedRgn(const OwnedRgn&) = delete;
  OwnedRgn& operator=(const OwnedRgn&) = delete;
  HRGN get() const { return m_h; }
  // The bounding box has exclusive right and bottom edges: a region of the single pixel (3, 1)
  // gives 3,1,4,2.
  RECT Box() const {
    RECT rc{};
    ::GetRgnBox(m_h, &rc);
    return rc;
  }
  // Counts the rectangles GDI stores for the region. The first GetRegionData call has no buffer
  // and returns the size needed; the second fills a buffer of that size, whose header holds the
  // count.
  DWORD RectCount() const {
    const DWORD n = ::GetRegionData(m_h, 0, nullptr);
    std::vector<BYTE> data(n);
    ::GetRegionData(m_h, n, reinterpret_cast<RGNDATA*>(data.data()));
    return reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount;
  }

 private:
  HRGN m_h;
};

// RECT is a plain struct without a comparison of its own. As text it can be compared in one step,
// and a failure prints all four edges.
std::string RectText(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
         "," + std::to_string(rc.bottom);
}

}  // namespace

// ---- regions ----------------------------------------------------------------------

TEST(BitmapToRegion, OnlyKeyPixel_NoRegion) {
  // With the key as the only pixel no run is left, and the helper gives null, not an empty region.
  // So there is nothing to delete, and the results need no owner.
  OwnedBitmap bmp(MakeBitmap(1, 1, [](int, int) { return 0xFF00FFu; }));
  EXPECT_EQ(nullptr, BitmapToRegion(bmp, 0, 0));
  EXPECT_EQ(nullptr, BitmapToRegion(bmp, -1, -1));
}

TEST(BitmapToRegion, KeyAtLastPixel_RegionOfTheOthers) {
  // Pixels 0 and 1 are green and pixel 2 is magenta. The point (-1, -1) takes the key from the
  // last pixel, so the region covers x = 0 and 1, with the right edge 2 exclusive.
  OwnedBitmap bmp(MakeBitmap(3, 1, [](int x, int) { return x < 2 ? 0x00FF00u : 0xFF00FFu; }));
  OwnedRgn rgn(BitmapToRegion(bmp, -1, -1));
  ASSERT_NE(nullptr, rgn.get());
  EXPECT_EQ("0,0,2,1", RectText(rgn.Box()));
}

TEST(BitmapToRegion, SinglePixelRuns_EachPixelInside) {
  // A checkerboard: every run is one pixel.
  OwnedBitmap bmp(
      MakeBitmap(6, 4, [](int x, int y) { return (x + y) % 2 ? 0x112233u : 0xFF00FFu; }));
  // Pixel (0, 0) has an even sum and is magenta, so every even square is key. The 12 odd squares
  // must be inside the region, each closed off by a key pixel or the row's end.
  OwnedRgn rgn(BitmapToRegion(bmp, 0, 0));
  ASSERT_NE(nullptr, rgn.get());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ((x + y) % 2 == 1, ::PtInRegion(rgn.get(), x, y) != 0) << x << "," << y;
}

TEST(BitmapToRegion, ColoursEqualIn565_CountAsKey) {
  // (250, 3, 250) and magenta share their 5-6-5 value.
  OwnedBitmap bmp(MakeBitmap(3, 1, [](int x, int) {
    return x == 0 ? 0xFF00FFu : x == 1 ? 0xFA03FAu : 0x000000u;
  }));
  // 250 keeps its top five bits, 31, and green 3 loses its low two bits and becomes 0. So 0xFA03FA
  // turns into 0xF81F just like magenta, and only the black pixel at x = 2 remains.
  OwnedRgn rgn(BitmapToRegion(bmp, 0, 0));
  ASSERT_NE(nullptr, rgn.get());
  EXPECT_EQ("2,0,3,1", RectText(rgn.Box()));
}

TEST(BitmapToRegion, TwoThousandAlternating_ThousandRectanglesFromTwoChunks) {
  // Odd columns are blue and even ones key, which makes 1000 runs of one pixel. Runs are handed on
  // in chunks of 800, so the region has to be put together from 800 and 200 rectangles.
  OwnedBitmap bmp(MakeBitmap(2000, 1, [](int x, int) { return x % 2 ? 0x0000FFu : 0xFF00FFu; }));
  OwnedRgn rgn(BitmapToRegion(bmp, 0, 0));
  ASSERT_NE(nullptr, rgn.get());
  // No two runs touch, so GDI cannot merge any of them when the chunks are combined, and the count
  // stays exact.
  EXPECT_EQ(1000u, rgn.RectCount());
  EXPECT_TRUE(::PtInRegion(rgn.get(), 1999, 0));
  // Run number 800 is at x = 1599 and the next at x = 1601. This pixel is therefore the first of
  // the second chunk, and the key pixel at 1600 lies on the seam.
  EXPECT_TRUE(::PtInRegion(rgn.get(), 1601, 0));
  EXPECT_FALSE(::PtInRegion(rgn.get(), 1600, 0));
}

TEST(BitmapToRegion, KeyPointOutside_NoRegion) {
  OwnedBitmap bmp(MakeBitmap(3, 3, [](int, int) { return 0u; }));
  // Valid columns are 0 to 2, so x = 3 is the first one outside.
  EXPECT_EQ(nullptr, BitmapToRegion(bmp, 3, 0));
  EXPECT_EQ(nullptr, BitmapToRegion(nullptr, 0, 0));
}

TEST(RegionFromBitmapKey, KeyColour_LeftOut) {
  // This helper is given the key as a colour and not as a point. Only (3, 1) differs from it, so
  // the box is that one pixel.
  OwnedBitmap bmp(
      MakeBitmap(4, 2, [](int x, int y) { return x == 3 && y == 1 ? 0x00FF00u : 0xFF00FFu; }));
  OwnedRgn rgn(RegionFromBitmapKey(bmp, kMagenta));
  ASSERT_NE(nullptr, rgn.get());
  EXPECT_EQ("3,1,4,2", RectText(rgn.Box()));
}

// ---- DrawBitmapEx -------------------------------------------------------------------

namespace {
// A 30 x 30 bitmap of nine 10 x 10 cells, cell (col, row) of colour 0x101010 * (1 + 3 row + col).
uint32_t GridColour(int x, int y) { return 0x101010u * uint32_t(1 + (y / 10) * 3 + x / 10); }
// Looks up a cell by its top left pixel. Cell(2, 2) is 0x101010 * 9 = 0x909090; each cell has its
// own grey, so a drawn pixel tells which cell it came from.
COLORREF Cell(int col, int row) { return Ref(GridColour(col * 10, row * 10)); }
}  // namespace

TEST(DrawBitmapEx, NinePart_OneAndAHalfRows_TopThenBottomRow) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(50, 20, kBack);
  // The thirds are 10 pixels. Across 45 pixels the left cell takes 0 to 9, the middle repeats up
  // to 34 and the right takes 35 to 44. Down 15 pixels the top row takes 10 and the bottom row
  // gets the remaining 5, so the middle row does not appear.
  DrawBitmapEx(dst.dc(), CRect(0, 0, 45, 15), bmp, ZQDRAW_NINE_PART);
  EXPECT_EQ(Cell(0, 0), dst.Pixel(0, 0));
  EXPECT_EQ(Cell(1, 0), dst.Pixel(20, 5));
  EXPECT_EQ(Cell(2, 0), dst.Pixel(44, 9));
  EXPECT_EQ(Cell(0, 2), dst.Pixel(0, 10));
  EXPECT_EQ(Cell(2, 2), dst.Pixel(44, 14));
  // The surface is larger than the target rectangle, so the first column and first row beyond it
  // show whether the draw stayed inside.
  EXPECT_EQ(kBack, dst.Pixel(45, 0));
  EXPECT_EQ(kBack, dst.Pixel(0, 15));
}

TEST(DrawBitmapEx, ThreePart_NarrowerThanAThird_LeftThirdOnly) {
  OwnedBitmap bmp(MakeBitmap(30, 10, &GridColour));
  DibSurface dst(20, 10, kBack);
  // 7 pixels are fewer than the third of 10, so the left cell is cut at 7 and neither the middle
  // nor the right cell is drawn.
  DrawBitmapEx(dst.dc(), CRect(0, 0, 7, 10), bmp, ZQDRAW_THREE_PART);
  EXPECT_EQ(Cell(0, 0), dst.Pixel(6, 9));
  EXPECT_EQ(kBack, dst.Pixel(7, 0));
}

TEST(DrawBitmapEx, Tile_RepeatsFromTopLeft) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(70, 40, kBack);
  DrawBitmapEx(dst.dc(), CRect(0, 0, 70, 40), bmp, ZQDRAW_TILE);
  // Tiles start at 0, 30 and 60 across and at 0 and 30 down. (30, 30) and (60, 0) are first pixels
  // of a tile, and (59, 29) is the last pixel of the second one.
  EXPECT_EQ(Cell(0, 0), dst.Pixel(30, 30));
  EXPECT_EQ(Cell(0, 0), dst.Pixel(60, 0));
  EXPECT_EQ(Cell(2, 2), dst.Pixel(59, 29));
}

TEST(DrawBitmapEx, Copy_NoScalingFromSourceRect) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(40, 40, kBack);
  const RECT rcSrc{10, 10, 30, 30};
  // The target is 20 x 10 and the source rectangle 20 x 20, so the lower half of the source is
  // left out, not squeezed in. Target pixel (24, 14) is 19 right and 9 down from the corner, which
  // is source pixel (29, 19) in cell (2, 1).
  DrawBitmapEx(dst.dc(), CRect(5, 5, 25, 15), bmp, ZQDRAW_COPY, &rcSrc);
  EXPECT_EQ(Cell(1, 1), dst.Pixel(5, 5));
  EXPECT_EQ(Cell(2, 1), dst.Pixel(24, 14));
  EXPECT_EQ(kBack, dst.Pixel(5, 15));
}

TEST(DrawBitmapEx, OtherMode_Stretches) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(60, 60, kBack);
  // 7 is none of the modes used above, and such a value falls back to stretching. Each cell
  // becomes 20 x 20, and the points tested lie on either side of the edge at 20.
  DrawBitmapEx(dst.dc(), CRect(0, 0, 60, 60), bmp, ZQBitmapDrawMode(7));
  EXPECT_EQ(Cell(0, 0), dst.Pixel(19, 19));
  EXPECT_EQ(Cell(1, 1), dst.Pixel(21, 21));
  EXPECT_EQ(Cell(2, 2), dst.Pixel(59, 59));
}

// ---- transparent draws --------------------------------------------------------------

namespace {
// Left half magenta (transparent), right half blue.
uint32_t HalfMagenta(int x, int) { return x < 5 ? 0xFF00FFu : 0x0000FFu; }
}  // namespace

TEST(DrawTransparentBitmap, Masked_KeyShowsTarget) {
  OwnedBitmap bmp(MakeBitmap(10, 4, &HalfMagenta));
  DibSurface dst(20, 10, kBack);
  // Width and height 0 mean the bitmap's own size, here 10 x 4 at (2, 2). Columns 2 to 6 are key
  // and keep the target, 7 to 11 are blue, and 12 is already outside.
  EXPECT_EQ(
      1, DrawTransparentBitmap(bmp, kMagenta, ZQTRANSPARENT_MASKED, dst.dc(), 2, 2, 0, 0, FALSE));
  EXPECT_EQ(kBack, dst.Pixel(2, 2));
  EXPECT_EQ(RGB(0, 0, 255), dst.Pixel(7, 2));
  EXPECT_EQ(RGB(0, 0, 255), dst.Pixel(11, 5));
  EXPECT_EQ(kBack, dst.Pixel(12, 2));
}

TEST(DrawTransparentBitmap, NegativeWidth_Mirrors) {
  OwnedBitmap bmp(MakeBitmap(10, 4, &HalfMagenta));
  DibSurface dst(20, 10, kBack);
  // Drawn from x = 12 leftwards: the blue half lands on the left.
  EXPECT_EQ(1, DrawTransparentBitmap(bmp, kMagenta, ZQTRANSPARENT_MASKED, dst.dc(), 12, 0, -10, 4,
                                     FALSE));
  // Mirrored, the blue half is on the left and the key half on the right. Columns 3 and 9 lie well
  // inside these halves, so the test does not depend on which column the mirrored edge falls on.
  EXPECT_EQ(RGB(0, 0, 255), dst.Pixel(3, 1));
  EXPECT_EQ(kBack, dst.Pixel(9, 1));
}

TEST(DrawTransparentBitmap, Inverted_XorsTheTarget) {
  OwnedBitmap bmp(MakeBitmap(10, 4, &HalfMagenta));
  DibSurface dst(10, 4, RGB(255, 255, 255));
  EXPECT_EQ(
      1, DrawTransparentBitmap(bmp, kMagenta, ZQTRANSPARENT_INVERTED, dst.dc(), 0, 0, 0, 0, FALSE));
  EXPECT_EQ(RGB(255, 255, 255), dst.Pixel(0, 0));  // key pixels are black: XOR keeps
  // White XOR blue clears the blue channel and leaves red and green, which is yellow.
  EXPECT_EQ(RGB(255, 255, 0), dst.Pixel(9, 0));
}

TEST(DrawTransparentBitmap, BadKindOrNoBitmap_Zero) {
  OwnedBitmap bmp(MakeBitmap(4, 4, &HalfMagenta));
  DibSurface dst(4, 4, kBack);
  // The kind is cast from a number outside the two kinds used above. A refusal returns 0 where the
  // successful draws return 1, and the target keeps its colour.
  EXPECT_EQ(
      0, DrawTransparentBitmap(bmp, kMagenta, ZQTransparentKind(3), dst.dc(), 0, 0, 0, 0, FALSE));
  EXPECT_EQ(0, DrawTransparentBitmap(nullptr, kMagenta, ZQTRANSPARENT_MASKED, dst.dc(), 0, 0, 0, 0,
                                     FALSE));
  EXPECT_EQ(kBack, dst.Pixel(0, 0));
}

// ---- DIB sections and packed DIBs -----------------------------------------------------

TEST(CreateDibSectionEx, SixteenBits_BitFieldsTopDownZeroed) {
  OwnedBitmap bmp(CreateDibSectionEx(5, 3, 16));
  ASSERT_NE(nullptr, bmp.get());
  DIBSECTION ds{};
  // GetObject fills the whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
  // returns the smaller size of BITMAP. The returned size therefore proves the kind of bitmap
  // before the fields are read.
  ASSERT_EQ(int(sizeof ds), ::GetObjectA(bmp, sizeof ds, &ds));
  EXPECT_EQ(16, ds.dsBmih.biBitCount);
  EXPECT_EQ(DWORD(BI_BITFIELDS), ds.dsBmih.biCompression);
  // The three masks describe 5-6-5 pixels: five bits of red on top, six of green, five of blue.
  EXPECT_EQ(0xF800u, ds.dsBitfields[0]);
  EXPECT_EQ(0x07E0u, ds.dsBitfields[1]);
  EXPECT_EQ(0x001Fu, ds.dsBitfields[2]);
  // Five pixels of two bytes are 10 bytes, padded to a multiple of four. Three such rows make the
  // 36 bytes checked below.
  EXPECT_EQ(12, ds.dsBm.bmWidthBytes);
  const auto* p = static_cast<const uint8_t*>(ds.dsBm.bmBits);
  for (int i = 0; i < 36; ++i) ASSERT_EQ(0, p[i]) << i;
}

TEST(CreateDibSectionEx, BitCounts_TableOrRefused) {
  for (int bits : {1, 2, 4, 8, 16, 24, 32}) {
    // Reset in each round, so that a pointer from the round before cannot pass for one set by this
    // call.
    void* pBits = nullptr;
    OwnedBitmap bmp(CreateDibSectionEx(3, 2, bits, &pBits));
    // Wine makes no 2-bit sections; the rule for them is the same as for the others.
    if (bits == 2 && !bmp.get()) continue;
    ASSERT_NE(nullptr, bmp.get()) << bits;
    EXPECT_NE(nullptr, pBits) << bits;
  }
  // Bit counts outside the list are refused with null, so no bitmap is left to delete.
  for (int bits : {0, 3, 15, 48}) EXPECT_EQ(nullptr, CreateDibSectionEx(3, 2, bits)) << bits;
}

TEST(CreateDibSectionEx, EightBits_DefaultPaletteColours) {
  OwnedBitmap bmp(CreateDibSectionEx(2, 2, 8));
  ASSERT_NE(nullptr, bmp.get());
  HDC hDC = ::CreateCompatibleDC(nullptr);
  // GetDIBColorTable reads the table of the section selected into the device context, so the
  // bitmap has to be selected first. It is taken out again before the context is deleted, which
  // also lets OwnedBitmap delete it.
  HGDIOBJ hOld = ::SelectObject(hDC, bmp);
  RGBQUAD colours[256] = {};
  const UINT n = ::GetDIBColorTable(hDC, 0, 256, colours);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  // Entry 1 is compared below. Entry 0 would prove little, because it is black and the array
  // starts out as zeros.
  ASSERT_GE(n, 2u);
  PALETTEENTRY pe[2] = {};
  ::GetPaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), 0, 2, pe);
  EXPECT_EQ(pe[1].peRed, colours[1].rgbRed);
  EXPECT_EQ(pe[1].peBlue, colours[1].rgbBlue);
}

TEST(DdbToDib, PackedDibHoldsThePixels) {
  OwnedBitmap bmp(MakeBitmap(3, 2, [](int x, int y) { return y == 0 && x == 2 ? 0x123456u : 0u; }));
  // The packed DIB is global memory that the test owns: it is locked to read it, then unlocked and
  // freed. The source bitmap stays with its own owner.
  HGLOBAL hDib = DdbToDib(bmp);
  ASSERT_NE(nullptr, hDib);
  const auto* pInfo = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDib));
  EXPECT_EQ(3, pInfo->biWidth);
  EXPECT_EQ(2, pInfo->biHeight);
  EXPECT_EQ(24, pInfo->biBitCount);
  EXPECT_EQ(DWORD(BI_RGB), pInfo->biCompression);
  // Bottom-up: the top row is the second one; pixel 2 of it is blue, green, red.
  const auto* pBits = reinterpret_cast<const uint8_t*>(pInfo + 1);
  // Three pixels of three bytes are 9, padded to 12 per row. The top row starts at byte 12, and
  // its pixel 2 is 6 bytes further on. At 24 bits no colour table comes between header and pixels.
  EXPECT_EQ(0x56, pBits[12 + 6]);
  EXPECT_EQ(0x34, pBits[12 + 7]);
  EXPECT_EQ(0x12, pBits[12 + 8]);
  ::GlobalUnlock(hDib);
  ::GlobalFree(hDib);
}

TEST(DdbToDib, BitFieldsOrNoBitmap_Refused) {
  OwnedBitmap bmp(MakeBitmap(3, 2, [](int, int) { return 0u; }));
  EXPECT_EQ(nullptr, DdbToDib(bmp, BI_BITFIELDS));
  EXPECT_EQ(nullptr, DdbToDib(nullptr));
}

TEST(CopyBitmap, SameSizeCopiesOtherSizeStretches) {
  OwnedBitmap src(MakeBitmap(2, 1, [](int x, int) { return x ? 0x00FF00u : 0xFF0000u; }));
  OwnedBitmap dst(CreateDibSectionEx(4, 1, 32));
  // Two pixels stretched over four: targets 0 and 1 are red, 2 and 3 green. Columns 1 and 2 are
  // the ones on either side of the colour change.
  ASSERT_TRUE(CopyBitmap(dst, src));
  BitmapPixels px(dst);
  EXPECT_EQ(RGB(255, 0, 0), px.Pixel(1, 0));
  EXPECT_EQ(RGB(0, 255, 0), px.Pixel(2, 0));
  const RECT rcSrc{1, 0, 2, 1}, rcDest{0, 0, 1, 1};
  // With both rectangles given, source pixel 1 alone goes to target pixel 0, which turns from red
  // to green. The result is read through a new BitmapPixels made after this copy.
  ASSERT_TRUE(CopyBitmap(dst, src, nullptr, &rcSrc, &rcDest));
  BitmapPixels px2(dst);
  EXPECT_EQ(RGB(0, 255, 0), px2.Pixel(0, 0));
}

// ---- clipboard ------------------------------------------------------------------------

namespace {
// The call log the four fakes share. They are plain function pointers and cannot carry state of
// their own, so a test must clear the log before it starts.
std::vector<std::string> g_clipboardCalls;
BOOL WINAPI FakeOpen(HWND) { return g_clipboardCalls.push_back("open"), TRUE; }
// The one fake that reports failure. Opening succeeds, so the copy stops at its second step while
// the clipboard is open.
BOOL WINAPI FakeEmptyFails() { return g_clipboardCalls.push_back("empty"), FALSE; }
HANDLE WINAPI FakeSet(UINT, HANDLE h) { return g_clipboardCalls.push_back("set"), h; }
BOOL WINAPI FakeClose() { return g_clipboardCalls.push_back("close"), TRUE; }
}  // namespace

TEST(CopyBitmapToClipboard, EmptyFails_ZeroAndClosed) {
  const ZQClipboardApi fake{&FakeOpen, &FakeEmptyFails, &FakeSet, &FakeClose};
  // The call installs the fakes and returns the table used before. That table is put back before
  // the log is compared, so later tests reach the real clipboard again.
  const ZQClipboardApi old = ZQSetClipboardApi(&fake);
  g_clipboardCalls.clear();
  OwnedBitmap bmp(MakeBitmap(2, 2, [](int, int) { return 0u; }));
  EXPECT_EQ(0, CopyBitmapToClipboard(bmp));
  ZQSetClipboardApi(&old);
  // No "set" in the log means the bitmap was not handed over, so OwnedBitmap still has to delete
  // it. The "close" shows that the clipboard is released on this failure too. The outer
  // parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ((std::vector<std::string>{"open", "empty", "close"}), g_clipboardCalls);
}

TEST(CopyBitmapToClipboard, RealClipboard_TakesTheBitmap) {
  // A bare handle, because after a successful copy the system owns the bitmap. An OwnedBitmap
  // would delete it while the clipboard still holds it.
  HBITMAP hBitmap = MakeBitmap(2, 2, [](int, int) { return 0x336699u; });
  ASSERT_EQ(1, CopyBitmapToClipboard(hBitmap));  // the clipboard owns it now
  ASSERT_TRUE(::OpenClipboard(nullptr));
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
  ::CloseClipboard();
}

// ---- decoding ---------------------------------------------------------------------------

namespace {
std::vector<uint8_t> Bmp4Bit9Wide() {
  // 9 x 2, 4 bits: rows of 8 bytes; colour i = table[i].
  const std::vector<uint32_t> table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const int stride = 8, w = 9, h = 2;
  // The header is 40 bytes, the 16 table entries 64 and the two rows 16. Nine pixels of 4 bits
  // need 4.5 bytes, and padding to four makes 8 per row.
  std::vector<uint8_t> dib(40 + 16 * 4 + size_t(stride * h));
  Put32(dib, 0, 40);
  Put32(dib, 4, uint32_t(w));
  Put32(dib, 8, uint32_t(h));
  Put16(dib, 12, 1);
  Put16(dib, 14, 4);
  Put32(dib, 32, 16);
  // Stored low byte first, 0x00RRGGBB becomes blue, green, red, zero, which is the order of a
  // colour table entry. The 12 entries after these four stay black.
  for (size_t i = 0; i < table.size(); ++i) Put32(dib, 40 + i * 4, table[i]);
  // Bottom row (stored first) all 1; top row: 2,2,...,2,3 (pixel 8 blue).
  uint8_t* bits = &dib[40 + 64];
  for (int x = 0; x < w; ++x) {
    // Two pixels share a byte, the even one in the high four bits. Pixel 8 is the high half of
    // byte 4, and the other half of that byte belongs to no pixel.
    bits[x / 2] |= uint8_t(1 << (x % 2 ? 0 : 4));
    bits[stride + x / 2] |= uint8_t((x == 8 ? 3 : 2) << (x % 2 ? 0 : 4));
  }
  return BmpFile(dib, 64);
}

// The smallest GIF: 1 x 1, its one pixel red.
const uint8_t kRedGif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0,  0,
                           0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, ';'};
}  // namespace

TEST(DecodeImage, FourBitBmpNineWide_DecodesWhole) {
  const std::vector<uint8_t> bmp = Bmp4Bit9Wide();
  OwnedBitmap hb(DecodeImage(bmp.data(), bmp.size()));
  ASSERT_NE(nullptr, hb.get());
  BitmapPixels px(hb);
  ASSERT_EQ(9, px.width());
  EXPECT_EQ(RGB(0, 255, 0), px.Pixel(0, 0));
  // The ninth pixel sits alone in its byte, so it is the one lost if an odd width were rounded
  // down.
  EXPECT_EQ(RGB(0, 0, 255), px.Pixel(8, 0));
  EXPECT_EQ(RGB(255, 0, 0), px.Pixel(8, 1));
}

TEST(DecodeImage, BmpSizeFieldDiffers_None) {
  std::vector<uint8_t> bmp = Bmp4Bit9Wide();
  // The file size is stored at byte 2. One more than the bytes handed over is enough to have the
  // file refused.
  Put32(bmp, 2, uint32_t(bmp.size() + 1));
  EXPECT_EQ(nullptr, DecodeImage(bmp.data(), bmp.size()));
}

TEST(DecodeImage, BmpOffsetBeyondData_None) {
  std::vector<uint8_t> bmp = Bmp4Bit9Wide();
  // The pixel offset is stored at byte 10. First it points past the end of the data, then to byte
  // 20, while the headers reach from byte 0 to byte 53.
  Put32(bmp, 10, uint32_t(bmp.size() + 10));
  EXPECT_EQ(nullptr, DecodeImage(bmp.data(), bmp.size()));
  Put32(bmp, 10, 20);  // inside the header
  EXPECT_EQ(nullptr, DecodeImage(bmp.data(), bmp.size()));
}

// ---- .bmp colour tables and bit-field masks -----------------------------------------

namespace {

// A file's bytes at the very end of committed memory, an inaccessible page behind
// them: a read past the file's last byte faults.
class GuardedBytes {
 public:
  // If a system call fails, data() stays null, so a test asserts it before decoding. The file's
  // end meets the guard page exactly; its start can therefore lie at any address, aligned or not.
  explicit GuardedBytes(const std::vector<uint8_t>& bytes) {
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    const size_t nPage = si.dwPageSize;
    // Rounds up to whole pages. With pages of 4096 bytes a file of 118 bytes takes one page and
    // starts at byte 3978 of it; the page behind is the guard.
    const size_t nCommitted = (bytes.size() + nPage - 1) / nPage * nPage;
    m_pBase = static_cast<uint8_t*>(
        ::VirtualAlloc(nullptr, nCommitted + nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!m_pBase) return;
    DWORD dwOld = 0;
    if (!::VirtualProtect(m_pBase + nCommitted, nPage, PAGE_NOACCESS, &dwOld)) return;
    m_pData = m_pBase + nCommitted - bytes.size();
    std::memcpy(m_pData, bytes.data(), bytes.size());
    m_nSize = bytes.size();
  }
  ~GuardedBytes() {
    // MEM_RELEASE needs the base address of the allocation and size 0. That is why m_pBase is kept
    // apart from m_pData, and it also frees the pages when the protection call failed.
    if (m_pBase) ::VirtualFree(m_pBase, 0, MEM_RELEASE);
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  const uint8_t* data() const { return m_pData; }
  size_t size() const { return m_nSize; }

 private:
  uint8_t* m_pBase = nullptr;
  uint8_t* m_pData = nullptr;
  size_t m_nSize = 0;
};

// Eight pixels fill whole bytes at 1, 4, 8 and 16 bits, so no pixel row ends inside a byte.
constexpr int kBmpWidth = 8;
constexpr int kBmpHeight = 2;
constexpr size_t kFileHeaderBytes = 14;

// Where the colour table lies: before the pixels; under them (the pixels start
// right behind the header, the file long enough for the whole table); or cut
// by the file's end one byte short.
enum class BmpTable { kBeforePixels, kUnderPixels, kCut };

// One file to build and what decoding must do with it. nClrUsed is written into the header as it
// stands; TableEntries gives the count that really applies.
struct BmpTableCase {
  uint32_t nHeaderSize;  // 40, 108 (version 4) or 124 (version 5)
  uint16_t nBits;
  uint32_t nClrUsed;
  BmpTable table;
  bool bDecodes;
};

std::string BmpCaseName(const BmpTableCase& c) {
  // Indexed by the value of BmpTable, so the order must follow the enum.
  static const char* const kTable[] = {"before pixels", "under pixels", "cut"};
  return std::to_string(c.nHeaderSize) + "-byte header, " + std::to_string(c.nBits) +
         " bits, colours used " + std::to_string(c.nClrUsed) + ", table " + kTable[int(c.table)];
}

uint32_t TableEntries(const BmpTableCase& c) {
  const uint32_t nMax = 1u << c.nBits;
  // 0 stands for the full table, and a count above the limit is cut to it. At 8 bits 0 and 1000
  // both give 256 entries, while 4 stays 4.
  return c.nClrUsed == 0 || c.nClrUsed > nMax ? nMax : c.nClrUsed;
}

// Rows are rounded up to 4 bytes: at 1 bit (8 + 31) / 32 * 4 = 4, at 8 bits (64 + 31) / 32 * 4 =
// 8.
size_t RowBytes(int nBits) { return size_t((kBmpWidth * nBits + 31) / 32 * 4); }

// A header of the given size: the plain fields, the rest zero.
std::vector<uint8_t> BmpHeader(uint32_t nHeaderSize, uint16_t nBits, uint32_t nCompression,
                               uint32_t nClrUsed) {
  std::vector<uint8_t> h(nHeaderSize, 0);
  Put32(h, 0, nHeaderSize);
  Put32(h, 4, uint32_t(kBmpWidth));
  Put32(h, 8, uint32_t(kBmpHeight));
  Put16(h, 12, 1);
  Put16(h, 14, nBits);
  Put32(h, 16, nCompression);
  Put32(h, 32, nClrUsed);
  return h;
}

// "BM", the file header with its size and pixel offset, then body.
std::vector<uint8_t> BmpAround(const std::vector<uint8_t>& body, size_t nPixelOffset) {
  std::vector<uint8_t> f(kFileHeaderBytes, 0);
  f[0] = 'B';
  f[1] = 'M';
  f.insert(f.end(), body.begin(), body.end());
  // Written after the body is in place, so the size covers the whole file. Both this and the pixel
  // offset count from the first byte of the file, not from the info header.
  Put32(f, 2, uint32_t(f.size()));
  Put32(f, 10, uint32_t(nPixelOffset));
  return f;
}

std::vector<uint8_t> TableCaseFile(const BmpTableCase& c) {
  std::vector<uint8_t> body = BmpHeader(c.nHeaderSize, c.nBits, BI_RGB, c.nClrUsed);
  const size_t nTableBytes = size_t(TableEntries(c)) * 4;
  const size_t nPixelBytes = RowBytes(c.nBits) * kBmpHeight;
  size_t nAfterHeader = 0, nPixelOffset = kFileHeaderBytes + c.nHeaderSize;
  switch (c.table) {
    case BmpTable::kBeforePixels:
      // With a 40-byte header at 4 bits, the table is 64 bytes and the pixels 8. The pixels then
      // start at 14 + 40 + 64 = 118.
      nAfterHeader = nTableBytes + nPixelBytes;
      nPixelOffset += nTableBytes;
      break;
    case BmpTable::kUnderPixels:
      // Table and pixels share the same bytes, and the file must hold the longer of them. At 8
      // bits that is the table, 1024 bytes against 16.
      nAfterHeader = std::max(nTableBytes, nPixelBytes);
      break;
    case BmpTable::kCut:
      // At 4 and 8 bits the pixels still fit, with 63 bytes against 8 and 1023 against 16, so the
      // missing last table byte is the reason to refuse.
      nAfterHeader = nTableBytes - 1;
      break;
  }
  // Bytes of no meaning of their own: neighbouring entries differ, none is black.
  for (size_t i = 0; i < nAfterHeader; ++i) body.push_back(uint8_t(i * 37 + 11));
  if (c.table == BmpTable::kBeforePixels) {
    // Pixels of their own, each an entry of the table.
    uint8_t* pPixels = &body[c.nHeaderSize + nTableBytes];
    // The filler bytes have to go first, because the indexes are combined with what is there by
    // OR.
    std::fill(pPixels, pPixels + nPixelBytes, uint8_t(0));
    for (int y = 0; y < kBmpHeight; ++y)
      for (int x = 0; x < kBmpWidth; ++x) {
        // The remainder keeps each index inside a short table. With 4 entries the first stored row
        // begins 1, 0, 3, 2. Here y counts stored rows, so 0 is the bottom one.
        const uint32_t nIndex = uint32_t(x * 3 + y * 5 + 1) % TableEntries(c);
        // The leftmost pixel takes the highest bits. At 1 bit the shift runs from 7 down to 0, at
        // 4 bits it alternates between 4 and 0, and at 8 bits it is 0.
        const int nShift = 8 - c.nBits - (x * c.nBits) % 8;
        pPixels[size_t(y) * RowBytes(c.nBits) + size_t(x * c.nBits / 8)] |=
            uint8_t(nIndex << nShift);
      }
  }
  return BmpAround(body, nPixelOffset);
}

// The colour of (x, y) from the top, looked up as the file lays it out: the
// pixels at the pixel offset, the table right behind the header.
COLORREF ExpectedTableColour(const std::vector<uint8_t>& f, const BmpTableCase& c, int x, int y) {
  uint32_t nPixels = 0;
  std::memcpy(&nPixels, &f[10], 4);
  // Rows are stored from the bottom up, so the top row, y = 0, is stored row 1.
  const size_t nRow = size_t(kBmpHeight - 1 - y);
  const uint8_t byte = f[nPixels + nRow * RowBytes(c.nBits) + size_t(x * c.nBits / 8)];
  const int nShift = 8 - c.nBits - (x * c.nBits) % 8;
  const size_t nIndex = (byte >> nShift) & ((1u << c.nBits) - 1);
  // Counted from the declared header size. Were the table looked for behind a fixed 40 bytes, a
  // 108 or 124-byte header would supply its own fields as colours.
  const size_t e = kFileHeaderBytes + c.nHeaderSize + nIndex * 4;
  return RGB(f[e + 2], f[e + 1], f[e]);
}

}  // namespace

TEST(DecodeImage, BmpColourTable_ReadBehindTheDeclaredHeaderAndOnlyWithinTheFile) {
  using T = BmpTable;
  std::vector<BmpTableCase> cases;
  // Three places, three header sizes and three bit counts make 27 files with a full table. Those
  // with a cut table must be refused.
  for (const T table : {T::kBeforePixels, T::kUnderPixels, T::kCut})
    for (const uint32_t nHeaderSize : {40u, 108u, 124u})
      for (const uint16_t nBits : {1, 4, 8})
        cases.push_back({nHeaderSize, nBits, 0, table, table != T::kCut});
  const BmpTableCase kColoursUsed[] = {
      {124, 8, 4, T::kBeforePixels, true},
      // More colours used than the bits allow: the table the bits allow.
      {40, 1, 3, T::kBeforePixels, true},
      {124, 4, 17, T::kBeforePixels, true},
      {124, 8, 1000, T::kBeforePixels, true},
      {124, 1, 1000, T::kUnderPixels, true},
      {108, 8, 257, T::kUnderPixels, true},
      {124, 8, 300, T::kCut, false},
  };
  cases.insert(cases.end(), std::begin(kColoursUsed), std::end(kColoursUsed));
  for (const BmpTableCase& c : cases) {
    // Pixels that lie on the table may index any entry: the table must be full.
    ASSERT_TRUE(c.table == T::kBeforePixels || TableEntries(c) == 1u << c.nBits);
    const std::vector<uint8_t> f = TableCaseFile(c);
    // The decoder gets the guarded copy and not the vector, so reading even one byte past the end
    // faults at once.
    GuardedBytes bytes(f);
    ASSERT_NE(nullptr, bytes.data());
    OwnedBitmap hb(DecodeImage(bytes.data(), bytes.size()));
    EXPECT_EQ(c.bDecodes, hb.get() != nullptr) << BmpCaseName(c);
    if (!c.bDecodes || !hb.get()) continue;
    // All colours are gathered before the comparison, so a failure shows the whole picture and not
    // just its first wrong pixel.
    std::vector<COLORREF> expected, got;
    BitmapPixels px(hb);
    ASSERT_TRUE(px.ok()) << BmpCaseName(c);
    for (int y = 0; y < kBmpHeight; ++y)
      for (int x = 0; x < kBmpWidth; ++x) {
        expected.push_back(ExpectedTableColour(f, c, x, y));
        got.push_back(px.Pixel(x, y));
      }
    EXPECT_EQ(expected, got) << BmpCaseName(c);
  }
}

struct BmpMaskCase {
  uint32_t nHeaderSize;
  size_t nAfterHeader;  // bytes of the file behind the header
  bool bDecodes;
};

TEST(DecodeImage, BmpBitFieldMasks_ReadFromTheirPlaceAndOnlyWithinTheFile) {
  // 5-6-5 masks as three words, which as 16-bit pixels are red, black, green,
  // black, blue, black; then white and red.
  const uint8_t kMasksThenPixels[] = {0x00, 0xF8, 0x00, 0x00, 0xE0, 0x07, 0x00, 0x00,
                                      0x1F, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xF8};
  const COLORREF kRow[] = {RGB(255, 0, 0), 0, RGB(0, 255, 0),     0,
                           RGB(0, 0, 255), 0, RGB(255, 255, 255), RGB(255, 0, 0)};
  std::vector<COLORREF> expected;
  // Each row is the same 16 bytes, so the two rows look alike and the bottom-up order plays no
  // part.
  for (int y = 0; y < kBmpHeight; ++y) expected.insert(expected.end(), kRow, kRow + kBmpWidth);
  // Three masks take 12 bytes, so 11 bytes leave the last one incomplete.
  const BmpMaskCase cases[] = {
      {40, 2 * sizeof kMasksThenPixels, true},   // masks right behind the plain header
      {124, 2 * sizeof kMasksThenPixels, true},  // masks inside the header
      {40, 11, false},                           // the file ends inside the masks
  };
  for (const BmpMaskCase& c : cases) {
    std::vector<uint8_t> body = BmpHeader(c.nHeaderSize, 16, BI_BITFIELDS, 0);
    // The larger header has the masks at its byte 40, where the plain header has already ended.
    // The bytes behind it are then pixels alone.
    if (c.nHeaderSize > 40) std::memcpy(&body[40], kMasksThenPixels, 12);
    for (size_t i = 0; i < c.nAfterHeader; ++i)
      body.push_back(kMasksThenPixels[i % sizeof kMasksThenPixels]);
    // The pixels begin right behind the header. With the 40-byte header the masks lie there too,
    // so the same bytes are read once as masks and once as the first pixels.
    const std::vector<uint8_t> f = BmpAround(body, kFileHeaderBytes + c.nHeaderSize);
    GuardedBytes bytes(f);
    ASSERT_NE(nullptr, bytes.data());
    OwnedBitmap hb(DecodeImage(bytes.data(), bytes.size()));
    EXPECT_EQ(c.bDecodes, hb.get() != nullptr) << c.nHeaderSize << "-byte header";
    if (!c.bDecodes || !hb.get()) continue;
    BitmapPixels px(hb);
    ASSERT_TRUE(px.ok());
    std::vector<COLORREF> got;
    for (int y = 0; y < kBmpHeight; ++y)
      for (int x = 0; x < kBmpWidth; ++x) got.push_back(px.Pixel(x, y));
    EXPECT_EQ(expected, got) << c.nHeaderSize << "-byte header";
  }
}

TEST(DecodeImage, FiveBytesOrFewer_None) {
  // A GIF signature has six letters, so five bytes cannot hold one. The second call gives a length
  // but no data.
  EXPECT_EQ(nullptr, DecodeImage("GIF89", 5));
  EXPECT_EQ(nullptr, DecodeImage(nullptr, 100));
}

TEST(DecodeImage, Png_ThroughThePngLibrary) {
  std::vector<uint8_t> rgb(4 * 3 * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 1] = 200;  // green
  // Only the red byte of the first pixel changes, and with the green 200 already there it becomes
  // (255, 200, 0). Being the one odd pixel, it shows a flipped or mirrored result.
  rgb[0] = 255;                                                 // (0, 0) yellow
  const std::vector<uint8_t> png = png_writer::Encode(4, 3, rgb);
  OwnedBitmap hb(DecodeImage(png.data(), png.size()));
  ASSERT_NE(nullptr, hb.get());
  BitmapPixels px(hb);
  EXPECT_EQ(4, px.width());
  EXPECT_EQ(RGB(255, 200, 0), px.Pixel(0, 0));
  EXPECT_EQ(RGB(0, 200, 0), px.Pixel(3, 2));
}

TEST(DecodeImage, Gif_FirstFrame) {
  OwnedBitmap hb(DecodeImage(kRedGif, sizeof kRedGif));
  ASSERT_NE(nullptr, hb.get());
  BitmapPixels px(hb);
  EXPECT_EQ(RGB(255, 0, 0), px.Pixel(0, 0));
}

TEST(DecodeImage, GifWithOtherVersion_GoesToJpegAndFails) {
  std::vector<uint8_t> data(kRedGif, kRedGif + sizeof kRedGif);
  // The rest of the file stays a complete GIF, so the version letter alone decides the outcome.
  data[3] = '7';  // "GIF79a": the letters GIF, but no version of it
  EXPECT_EQ(nullptr, DecodeImage(data.data(), data.size()));
}

TEST(DecodeImage, Jpeg_ThroughTheJpegLibrary) {
  TempDir dir;
  // One colour all over, so the JPEG's block transform and any colour subsampling have no edges to
  // blur, and a single pixel in the middle stands for the picture.
  OwnedBitmap src(MakeBitmap(16, 16, [](int, int) { return 0x2080E0u; }));
  HGLOBAL hDib = DdbToDib(src);
  ASSERT_NE(nullptr, hDib);
  const std::string path = dir.file("shot.jpg");
  // Saving leaves the DIB with the test, which frees it afterwards.
  SaveDibAsJpeg(hDib, path.c_str(), 90);
  ::GlobalFree(hDib);
  OwnedBitmap hb(LoadImageFileOrResource(nullptr, path.c_str(), nullptr));
  ASSERT_NE(nullptr, hb.get());
  BitmapPixels px(hb);
  const COLORREF c = px.Pixel(8, 8);
  // JPEG loses precision even at quality 90, so each channel may be off by up to 8.
  EXPECT_NEAR(0x20, GetRValue(c), 8);
  EXPECT_NEAR(0x80, GetGValue(c), 8);
  EXPECT_NEAR(0xE0, GetBValue(c), 8);
}

TEST(LoadImageFileOrResource, FileReadWholeOrMissing) {
  TempDir dir;
  const std::vector<uint8_t> bmp = Bmp4Bit9Wide();
  const std::string path = dir.file("a.bmp");
  // The string is built from a range and not from a C string, so zero bytes inside the file are
  // kept.
  ASSERT_TRUE(TempDir::WriteAll(path, std::string(bmp.begin(), bmp.end())));
  OwnedBitmap hb(LoadImageFileOrResource(nullptr, path.c_str(), nullptr));
  EXPECT_NE(nullptr, hb.get());
  EXPECT_EQ(nullptr, LoadImageFileOrResource(nullptr, dir.file("none.bmp").c_str(), nullptr));
}

TEST(LoadImageFileOrResource, ModuleResource_Decoded) {
  // The test program carries a small BMP as resource "PAINTBMP" of type "ZQIMAGE".
  OwnedBitmap hb(LoadImageFileOrResource(::GetModuleHandleA(nullptr), "PAINTBMP", "ZQIMAGE"));
  // With a module and a type given, the second argument names a resource and not a file. A name
  // the module lacks gives null, just as a missing file does.
  ASSERT_NE(nullptr, hb.get());
  BitmapPixels px(hb);
  EXPECT_EQ(2, px.width());
  EXPECT_EQ(RGB(0, 0, 255), px.Pixel(0, 0));
  EXPECT_EQ(nullptr, LoadImageFileOrResource(::GetModuleHandleA(nullptr), "NOSUCH", "ZQIMAGE"));
}
