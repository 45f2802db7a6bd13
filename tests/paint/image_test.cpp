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

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBack = RGB(10, 20, 30);

COLORREF Ref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A bitmap alone (not selected anywhere), from a 24-bit packed DIB.
HBITMAP MakeBitmap(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
  return DibSectionFromPacked(PackedDib24(w, h, rgb));
}

class OwnedBitmap {
 public:
  explicit OwnedBitmap(HBITMAP h) : m_h(h) {}
  ~OwnedBitmap() {
    if (m_h) ::DeleteObject(m_h);
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  operator HBITMAP() const { return m_h; }  // NOLINT
  HBITMAP get() const { return m_h; }

 private:
  HBITMAP m_h;
};

class OwnedRgn {
 public:
  explicit OwnedRgn(HRGN h) : m_h(h) {}
  ~OwnedRgn() {
    if (m_h) ::DeleteObject(m_h);
  }
  OwnedRgn(const OwnedRgn&) = delete;
  OwnedRgn& operator=(const OwnedRgn&) = delete;
  HRGN get() const { return m_h; }
  RECT Box() const {
    RECT rc{};
    ::GetRgnBox(m_h, &rc);
    return rc;
  }
  DWORD RectCount() const {
    const DWORD n = ::GetRegionData(m_h, 0, nullptr);
    std::vector<BYTE> data(n);
    ::GetRegionData(m_h, n, reinterpret_cast<RGNDATA*>(data.data()));
    return reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount;
  }

 private:
  HRGN m_h;
};

std::string RectText(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
         "," + std::to_string(rc.bottom);
}

}  // namespace

// ---- regions ----------------------------------------------------------------------

TEST(BitmapToRegion, OnlyKeyPixel_NoRegion) {
  OwnedBitmap bmp(MakeBitmap(1, 1, [](int, int) { return 0xFF00FFu; }));
  EXPECT_EQ(nullptr, BitmapToRegion(bmp, 0, 0));
  EXPECT_EQ(nullptr, BitmapToRegion(bmp, -1, -1));
}

TEST(BitmapToRegion, KeyAtLastPixel_RegionOfTheOthers) {
  OwnedBitmap bmp(MakeBitmap(3, 1, [](int x, int) { return x < 2 ? 0x00FF00u : 0xFF00FFu; }));
  OwnedRgn rgn(BitmapToRegion(bmp, -1, -1));
  ASSERT_NE(nullptr, rgn.get());
  EXPECT_EQ("0,0,2,1", RectText(rgn.Box()));
}

TEST(BitmapToRegion, SinglePixelRuns_EachPixelInside) {
  // A checkerboard: every run is one pixel.
  OwnedBitmap bmp(
      MakeBitmap(6, 4, [](int x, int y) { return (x + y) % 2 ? 0x112233u : 0xFF00FFu; }));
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
  OwnedRgn rgn(BitmapToRegion(bmp, 0, 0));
  ASSERT_NE(nullptr, rgn.get());
  EXPECT_EQ("2,0,3,1", RectText(rgn.Box()));
}

TEST(BitmapToRegion, TwoThousandAlternating_ThousandRectanglesFromTwoChunks) {
  OwnedBitmap bmp(MakeBitmap(2000, 1, [](int x, int) { return x % 2 ? 0x0000FFu : 0xFF00FFu; }));
  OwnedRgn rgn(BitmapToRegion(bmp, 0, 0));
  ASSERT_NE(nullptr, rgn.get());
  EXPECT_EQ(1000u, rgn.RectCount());
  EXPECT_TRUE(::PtInRegion(rgn.get(), 1999, 0));
  EXPECT_TRUE(::PtInRegion(rgn.get(), 1601, 0));
  EXPECT_FALSE(::PtInRegion(rgn.get(), 1600, 0));
}

TEST(BitmapToRegion, KeyPointOutside_NoRegion) {
  OwnedBitmap bmp(MakeBitmap(3, 3, [](int, int) { return 0u; }));
  EXPECT_EQ(nullptr, BitmapToRegion(bmp, 3, 0));
  EXPECT_EQ(nullptr, BitmapToRegion(nullptr, 0, 0));
}

TEST(RegionFromBitmapKey, KeyColour_LeftOut) {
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
COLORREF Cell(int col, int row) { return Ref(GridColour(col * 10, row * 10)); }
}  // namespace

TEST(DrawBitmapEx, NinePart_OneAndAHalfRows_TopThenBottomRow) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(50, 20, kBack);
  DrawBitmapEx(dst.dc(), CRect(0, 0, 45, 15), bmp, ZQDRAW_NINE_PART);
  EXPECT_EQ(Cell(0, 0), dst.Pixel(0, 0));
  EXPECT_EQ(Cell(1, 0), dst.Pixel(20, 5));
  EXPECT_EQ(Cell(2, 0), dst.Pixel(44, 9));
  EXPECT_EQ(Cell(0, 2), dst.Pixel(0, 10));
  EXPECT_EQ(Cell(2, 2), dst.Pixel(44, 14));
  EXPECT_EQ(kBack, dst.Pixel(45, 0));
  EXPECT_EQ(kBack, dst.Pixel(0, 15));
}

TEST(DrawBitmapEx, ThreePart_NarrowerThanAThird_LeftThirdOnly) {
  OwnedBitmap bmp(MakeBitmap(30, 10, &GridColour));
  DibSurface dst(20, 10, kBack);
  DrawBitmapEx(dst.dc(), CRect(0, 0, 7, 10), bmp, ZQDRAW_THREE_PART);
  EXPECT_EQ(Cell(0, 0), dst.Pixel(6, 9));
  EXPECT_EQ(kBack, dst.Pixel(7, 0));
}

TEST(DrawBitmapEx, Tile_RepeatsFromTopLeft) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(70, 40, kBack);
  DrawBitmapEx(dst.dc(), CRect(0, 0, 70, 40), bmp, ZQDRAW_TILE);
  EXPECT_EQ(Cell(0, 0), dst.Pixel(30, 30));
  EXPECT_EQ(Cell(0, 0), dst.Pixel(60, 0));
  EXPECT_EQ(Cell(2, 2), dst.Pixel(59, 29));
}

TEST(DrawBitmapEx, Copy_NoScalingFromSourceRect) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(40, 40, kBack);
  const RECT rcSrc{10, 10, 30, 30};
  DrawBitmapEx(dst.dc(), CRect(5, 5, 25, 15), bmp, ZQDRAW_COPY, &rcSrc);
  EXPECT_EQ(Cell(1, 1), dst.Pixel(5, 5));
  EXPECT_EQ(Cell(2, 1), dst.Pixel(24, 14));
  EXPECT_EQ(kBack, dst.Pixel(5, 15));
}

TEST(DrawBitmapEx, OtherMode_Stretches) {
  OwnedBitmap bmp(MakeBitmap(30, 30, &GridColour));
  DibSurface dst(60, 60, kBack);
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
  EXPECT_EQ(RGB(0, 0, 255), dst.Pixel(3, 1));
  EXPECT_EQ(kBack, dst.Pixel(9, 1));
}

TEST(DrawTransparentBitmap, Inverted_XorsTheTarget) {
  OwnedBitmap bmp(MakeBitmap(10, 4, &HalfMagenta));
  DibSurface dst(10, 4, RGB(255, 255, 255));
  EXPECT_EQ(
      1, DrawTransparentBitmap(bmp, kMagenta, ZQTRANSPARENT_INVERTED, dst.dc(), 0, 0, 0, 0, FALSE));
  EXPECT_EQ(RGB(255, 255, 255), dst.Pixel(0, 0));  // key pixels are black: XOR keeps
  EXPECT_EQ(RGB(255, 255, 0), dst.Pixel(9, 0));
}

TEST(DrawTransparentBitmap, BadKindOrNoBitmap_Zero) {
  OwnedBitmap bmp(MakeBitmap(4, 4, &HalfMagenta));
  DibSurface dst(4, 4, kBack);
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
  ASSERT_EQ(int(sizeof ds), ::GetObjectA(bmp, sizeof ds, &ds));
  EXPECT_EQ(16, ds.dsBmih.biBitCount);
  EXPECT_EQ(DWORD(BI_BITFIELDS), ds.dsBmih.biCompression);
  EXPECT_EQ(0xF800u, ds.dsBitfields[0]);
  EXPECT_EQ(0x07E0u, ds.dsBitfields[1]);
  EXPECT_EQ(0x001Fu, ds.dsBitfields[2]);
  EXPECT_EQ(12, ds.dsBm.bmWidthBytes);
  const auto* p = static_cast<const uint8_t*>(ds.dsBm.bmBits);
  for (int i = 0; i < 36; ++i) ASSERT_EQ(0, p[i]) << i;
}

TEST(CreateDibSectionEx, BitCounts_TableOrRefused) {
  for (int bits : {1, 2, 4, 8, 16, 24, 32}) {
    void* pBits = nullptr;
    OwnedBitmap bmp(CreateDibSectionEx(3, 2, bits, &pBits));
    // Wine makes no 2-bit sections; the rule for them is the same as for the others.
    if (bits == 2 && !bmp.get()) continue;
    ASSERT_NE(nullptr, bmp.get()) << bits;
    EXPECT_NE(nullptr, pBits) << bits;
  }
  for (int bits : {0, 3, 15, 48}) EXPECT_EQ(nullptr, CreateDibSectionEx(3, 2, bits)) << bits;
}

TEST(CreateDibSectionEx, EightBits_DefaultPaletteColours) {
  OwnedBitmap bmp(CreateDibSectionEx(2, 2, 8));
  ASSERT_NE(nullptr, bmp.get());
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hDC, bmp);
  RGBQUAD colours[256] = {};
  const UINT n = ::GetDIBColorTable(hDC, 0, 256, colours);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  ASSERT_GE(n, 2u);
  PALETTEENTRY pe[2] = {};
  ::GetPaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), 0, 2, pe);
  EXPECT_EQ(pe[1].peRed, colours[1].rgbRed);
  EXPECT_EQ(pe[1].peBlue, colours[1].rgbBlue);
}

TEST(DdbToDib, PackedDibHoldsThePixels) {
  OwnedBitmap bmp(MakeBitmap(3, 2, [](int x, int y) { return y == 0 && x == 2 ? 0x123456u : 0u; }));
  HGLOBAL hDib = DdbToDib(bmp);
  ASSERT_NE(nullptr, hDib);
  const auto* pInfo = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDib));
  EXPECT_EQ(3, pInfo->biWidth);
  EXPECT_EQ(2, pInfo->biHeight);
  EXPECT_EQ(24, pInfo->biBitCount);
  EXPECT_EQ(DWORD(BI_RGB), pInfo->biCompression);
  // Bottom-up: the top row is the second one; pixel 2 of it is blue, green, red.
  const auto* pBits = reinterpret_cast<const uint8_t*>(pInfo + 1);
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
  ASSERT_TRUE(CopyBitmap(dst, src));
  BitmapPixels px(dst);
  EXPECT_EQ(RGB(255, 0, 0), px.Pixel(1, 0));
  EXPECT_EQ(RGB(0, 255, 0), px.Pixel(2, 0));
  const RECT rcSrc{1, 0, 2, 1}, rcDest{0, 0, 1, 1};
  ASSERT_TRUE(CopyBitmap(dst, src, nullptr, &rcSrc, &rcDest));
  BitmapPixels px2(dst);
  EXPECT_EQ(RGB(0, 255, 0), px2.Pixel(0, 0));
}

// ---- clipboard ------------------------------------------------------------------------

namespace {
std::vector<std::string> g_clipboardCalls;
BOOL WINAPI FakeOpen(HWND) { return g_clipboardCalls.push_back("open"), TRUE; }
BOOL WINAPI FakeEmptyFails() { return g_clipboardCalls.push_back("empty"), FALSE; }
HANDLE WINAPI FakeSet(UINT, HANDLE h) { return g_clipboardCalls.push_back("set"), h; }
BOOL WINAPI FakeClose() { return g_clipboardCalls.push_back("close"), TRUE; }
}  // namespace

TEST(CopyBitmapToClipboard, EmptyFails_ZeroAndClosed) {
  const ZQClipboardApi fake{&FakeOpen, &FakeEmptyFails, &FakeSet, &FakeClose};
  const ZQClipboardApi old = ZQSetClipboardApi(&fake);
  g_clipboardCalls.clear();
  OwnedBitmap bmp(MakeBitmap(2, 2, [](int, int) { return 0u; }));
  EXPECT_EQ(0, CopyBitmapToClipboard(bmp));
  ZQSetClipboardApi(&old);
  EXPECT_EQ((std::vector<std::string>{"open", "empty", "close"}), g_clipboardCalls);
}

TEST(CopyBitmapToClipboard, RealClipboard_TakesTheBitmap) {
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
  std::vector<uint8_t> dib(40 + 16 * 4 + size_t(stride * h));
  Put32(dib, 0, 40);
  Put32(dib, 4, uint32_t(w));
  Put32(dib, 8, uint32_t(h));
  Put16(dib, 12, 1);
  Put16(dib, 14, 4);
  Put32(dib, 32, 16);
  for (size_t i = 0; i < table.size(); ++i) Put32(dib, 40 + i * 4, table[i]);
  // Bottom row (stored first) all 1; top row: 2,2,...,2,3 (pixel 8 blue).
  uint8_t* bits = &dib[40 + 64];
  for (int x = 0; x < w; ++x) {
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
  EXPECT_EQ(RGB(0, 0, 255), px.Pixel(8, 0));
  EXPECT_EQ(RGB(255, 0, 0), px.Pixel(8, 1));
}

TEST(DecodeImage, BmpSizeFieldDiffers_None) {
  std::vector<uint8_t> bmp = Bmp4Bit9Wide();
  Put32(bmp, 2, uint32_t(bmp.size() + 1));
  EXPECT_EQ(nullptr, DecodeImage(bmp.data(), bmp.size()));
}

TEST(DecodeImage, BmpOffsetBeyondData_None) {
  std::vector<uint8_t> bmp = Bmp4Bit9Wide();
  Put32(bmp, 10, uint32_t(bmp.size() + 10));
  EXPECT_EQ(nullptr, DecodeImage(bmp.data(), bmp.size()));
  Put32(bmp, 10, 20);  // inside the header
  EXPECT_EQ(nullptr, DecodeImage(bmp.data(), bmp.size()));
}

TEST(DecodeImage, FiveBytesOrFewer_None) {
  EXPECT_EQ(nullptr, DecodeImage("GIF89", 5));
  EXPECT_EQ(nullptr, DecodeImage(nullptr, 100));
}

TEST(DecodeImage, Png_ThroughThePngLibrary) {
  std::vector<uint8_t> rgb(4 * 3 * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 1] = 200;  // green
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
  data[3] = '7';  // "GIF79a": the letters GIF, but no version of it
  EXPECT_EQ(nullptr, DecodeImage(data.data(), data.size()));
}

TEST(DecodeImage, Jpeg_ThroughTheJpegLibrary) {
  TempDir dir;
  OwnedBitmap src(MakeBitmap(16, 16, [](int, int) { return 0x2080E0u; }));
  HGLOBAL hDib = DdbToDib(src);
  ASSERT_NE(nullptr, hDib);
  const std::string path = dir.file("shot.jpg");
  SaveDibAsJpeg(hDib, path.c_str(), 90);
  ::GlobalFree(hDib);
  OwnedBitmap hb(LoadImageFileOrResource(nullptr, path.c_str(), nullptr));
  ASSERT_NE(nullptr, hb.get());
  BitmapPixels px(hb);
  const COLORREF c = px.Pixel(8, 8);
  EXPECT_NEAR(0x20, GetRValue(c), 8);
  EXPECT_NEAR(0x80, GetGValue(c), 8);
  EXPECT_NEAR(0xE0, GetBValue(c), 8);
}

TEST(LoadImageFileOrResource, FileReadWholeOrMissing) {
  TempDir dir;
  const std::vector<uint8_t> bmp = Bmp4Bit9Wide();
  const std::string path = dir.file("a.bmp");
  ASSERT_TRUE(TempDir::WriteAll(path, std::string(bmp.begin(), bmp.end())));
  OwnedBitmap hb(LoadImageFileOrResource(nullptr, path.c_str(), nullptr));
  EXPECT_NE(nullptr, hb.get());
  EXPECT_EQ(nullptr, LoadImageFileOrResource(nullptr, dir.file("none.bmp").c_str(), nullptr));
}

TEST(LoadImageFileOrResource, ModuleResource_Decoded) {
  // The test program carries a small BMP as resource "PAINTBMP" of type "ZQIMAGE".
  OwnedBitmap hb(LoadImageFileOrResource(::GetModuleHandleA(nullptr), "PAINTBMP", "ZQIMAGE"));
  ASSERT_NE(nullptr, hb.get());
  BitmapPixels px(hb);
  EXPECT_EQ(2, px.width());
  EXPECT_EQ(RGB(0, 0, 255), px.Pixel(0, 0));
  EXPECT_EQ(nullptr, LoadImageFileOrResource(::GetModuleHandleA(nullptr), "NOSUCH", "ZQIMAGE"));
}
