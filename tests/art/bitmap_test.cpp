// CZQBitmap: loading through its own reader and drawing in every mode.
#include "framework/paint/zq_bitmap.h"

#include "tests/art/dib_builder.h"
#include "tests/art/dib_surface.h"
#include "tests/support/win_temp_dir.h"

#include "afx/module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// The draw tests fill the target with this red, which differs from the four picture colours below,
// so a pixel that still reads kBack after drawing a picture in those colours was not painted.
constexpr COLORREF kBack = RGB(255, 0, 0);
// These are 0xRRGGBB values for the DIB builder, while a COLORREF holds red in its low byte. They
// must go through Ref before being compared with a pixel read from a surface.
constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0, kWhite = 0xFFFFFF;

// Reverses the byte order: kBlue, 0x0000FF, becomes RGB(0, 0, 255), which as a COLORREF is
// 0xFF0000.
COLORREF Ref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The assertion needs a void function and leaves only this helper when it fails. The calling test
// is marked as failed but carries on, so its own draw checks still run.
void Load(CZQBitmap& b, int w, int h, const std::function<uint32_t(int, int)>& colour) {
  const std::vector<uint8_t> dib = PackedDib24(w, h, colour);
  ASSERT_TRUE(b.LoadDib(dib.data(), dib.size()));
}

// Nine cells of a 30 x 30 grid bitmap, each its own colour.
uint32_t GridColour(int x, int y) { return 0x101010u * uint32_t(1 + (y / 10) * 3 + x / 10); }
}  // namespace

// The three palette entries are picked by x % 3, so (1, 0) takes entry 1, red, and (2, 2) takes
// entry 2, green. The width of 7 is deliberately no multiple of 4, as DIB rows are padded to four
// bytes and a reader that ignored this would shift the lower rows.
TEST(Bitmap, LoadDib_SizeAndColourCount) {
  CZQBitmap b;
  const std::vector<uint8_t> dib =
      PackedDib8(7, 3, {0x000000, 0xFF0000, 0x00FF00}, [](int x, int) { return uint8_t(x % 3); });
  ASSERT_TRUE(b.LoadDib(dib.data(), dib.size()));
  int w = 0, h = 0;
  ASSERT_TRUE(b.GetSize(w, h));
  EXPECT_EQ(7, w);
  EXPECT_EQ(3, h);
  EXPECT_EQ(3, b.GetColorCount());
  DibSurface dst(7, 3, kBack);
  EXPECT_EQ(1, b.DrawAt(dst.dc(), 0, 0));
  EXPECT_EQ(RGB(255, 0, 0), dst.Pixel(1, 0));
  EXPECT_EQ(RGB(0, 255, 0), dst.Pixel(2, 2));
}

// An empty object must answer with 0 and FALSE instead of reaching GDI with a null bitmap.
TEST(Bitmap, Draw_WithoutBitmap_ReturnsZero) {
  CZQBitmap b;
  DibSurface dst(4, 4, kBack);
  EXPECT_EQ(0, b.Draw(dst.dc(), 0, 0, 4, 4));
  int w = 0, h = 0;
  EXPECT_FALSE(b.GetSize(w, h));
}

TEST(Bitmap, MaskedStripWithoutSourcePoint_DrawsLeftHalfThroughRightHalf) {
  // Picture (x < 50): blue in its first 20 columns, black after; mask (x >= 50): black
  // where the picture covers, white where the target shows through.
  CZQBitmap b;
  // No source or mask point is passed to DrawAt, so the 100-wide strip itself decides the split:
  // 100 / 2 = 50 columns of picture and 50 of mask, each 40 rows high.
  Load(b, 100, 40, [](int x, int) {
    if (x < 50) return x < 20 ? kBlue : kBlack;
    return x - 50 < 20 ? kBlack : kWhite;
  });
  DibSurface dst(120, 50, kBack);
  ASSERT_EQ(1, b.DrawAt(dst.dc(), 5, 5, CZQBitmap::DRAW_MASKED));
  EXPECT_EQ(Ref(kBlue), dst.Pixel(5, 5));
  // This is the last blue pixel: column 5 + 19 = 24 and row 5 + 39 = 44.
  EXPECT_EQ(Ref(kBlue), dst.Pixel(24, 44));
  EXPECT_EQ(kBack, dst.Pixel(25, 20));  // transparent part of the picture
  EXPECT_EQ(kBack, dst.Pixel(54, 20));  // last column of the 50-wide picture
  EXPECT_EQ(kBack, dst.Pixel(55, 20));  // the mask half is never drawn
  EXPECT_EQ(kBack, dst.Pixel(5, 45));   // 40 rows only
}

// The green pixel at each tile's origin shows where a tile starts. A 70 x 40 area takes origins 0,
// 30 and 60 across and 0 and 30 down, and the overhang up to 90 and 60 has to be cut off.
TEST(Bitmap, Tile30Into70x40_TilesAt0_30_60AndClipped) {
  CZQBitmap b;
  Load(b, 30, 30, [](int x, int y) { return x == 0 && y == 0 ? kGreen : kBlue; });
  DibSurface dst(100, 80, kBack);
  ASSERT_EQ(1, b.Draw(dst.dc(), 0, 0, 70, 40, CZQBitmap::DRAW_TILE));
  for (int x : {0, 30, 60})
    for (int y : {0, 30}) EXPECT_EQ(Ref(kGreen), dst.Pixel(x, y)) << x << "," << y;
  // The last pixel inside the area belongs to a cut tile, so partial tiles must be drawn and not
  // left out.
  EXPECT_EQ(Ref(kBlue), dst.Pixel(69, 39));
  EXPECT_EQ(kBack, dst.Pixel(70, 10));  // the third tile is cut at the area's edge
  EXPECT_EQ(kBack, dst.Pixel(10, 40));
}

// A width of zero is not an error: the result is 1, as for a normal draw, and the target keeps its
// colour. The return value therefore does not prove that pixels changed.
TEST(Bitmap, Tile_ZeroArea_DrawsNothing) {
  CZQBitmap b;
  Load(b, 10, 10, [](int, int) { return kBlue; });
  DibSurface dst(20, 20, kBack);
  EXPECT_EQ(1, b.Draw(dst.dc(), 0, 0, 0, 20, CZQBitmap::DRAW_TILE));
  EXPECT_EQ(kBack, dst.Pixel(0, 0));
}

// The shift is (41 - 50) / 2 = -4.5, which integer division cuts towards zero to -4. Rounding down
// to -5 would put blue column 5 on the left edge and fail the green check.
TEST(Bitmap, Centre50In41_MovesByMinusFour) {
  // Column 4 of the bitmap is green: moved by -4 it lands on the area's left edge.
  CZQBitmap b;
  Load(b, 50, 10, [](int x, int) { return x == 4 ? kGreen : kBlue; });
  DibSurface dst(100, 10, kBack);
  ASSERT_EQ(1, b.Draw(dst.dc(), 20, 0, 41, 10, CZQBitmap::DRAW_HCENTER));
  EXPECT_EQ(Ref(kGreen), dst.Pixel(20, 5));
  EXPECT_EQ(Ref(kBlue), dst.Pixel(21, 5));
  EXPECT_EQ(kBack, dst.Pixel(19, 5));  // clipped to the area
  // The area covers columns 20 to 60. Without clipping the bitmap would run on to column 20 - 4 +
  // 49 = 65.
  EXPECT_EQ(kBack, dst.Pixel(61, 5));
}

// The free height is halved: (14 - 4) / 2 = 5, so the green top row lands on row 5 and row 4 stays
// background.
TEST(Bitmap, VerticalCentre_MovesDown) {
  CZQBitmap b;
  Load(b, 4, 4, [](int, int y) { return y == 0 ? kGreen : kBlue; });
  DibSurface dst(4, 20, kBack);
  ASSERT_EQ(1, b.Draw(dst.dc(), 0, 0, 4, 14, CZQBitmap::DRAW_VCENTER));
  EXPECT_EQ(Ref(kGreen), dst.Pixel(0, 5));
  EXPECT_EQ(kBack, dst.Pixel(0, 4));
}

TEST(Bitmap, Stretch_FillsTheArea) {
  CZQBitmap b;
  Load(b, 2, 2, [](int x, int) { return x == 0 ? kGreen : kBlue; });
  DibSurface dst(20, 10, kBack);
  // Both flags are given to show that stretching wins. Centring the 2-wide bitmap would start it
  // at column 9, but here column 0 is already painted, and each source pixel grows to 10 x 5.
  ASSERT_EQ(1, b.Draw(dst.dc(), 0, 0, 20, 10, CZQBitmap::DRAW_STRETCH | CZQBitmap::DRAW_HCENTER));
  EXPECT_EQ(Ref(kGreen), dst.Pixel(0, 0));
  EXPECT_EQ(Ref(kGreen), dst.Pixel(9, 9));
  EXPECT_EQ(Ref(kBlue), dst.Pixel(10, 0));
  EXPECT_EQ(Ref(kBlue), dst.Pixel(19, 9));
}

TEST(Bitmap, StretchMasked_SourceAndMaskPoints) {
  // Cells: picture at (0, 0) blue with a black right column, mask at (4, 0) white there.
  CZQBitmap b;
  Load(b, 8, 4, [](int x, int) {
    if (x < 4) return x == 3 ? kBlack : kBlue;
    return x == 7 ? kWhite : kBlack;
  });
  const POINT src = {0, 0}, mask = {4, 0};
  const SIZE size = {4, 4};
  DibSurface dst(8, 8, kBack);
  // The size names one 4 x 4 cell, which is doubled into the 8 x 8 area. Source column 2 covers
  // target columns 4 and 5, and the masked column 3 covers 6 and 7, which therefore stay
  // background.
  ASSERT_EQ(1, b.Draw(dst.dc(), 0, 0, 8, 8, CZQBitmap::DRAW_STRETCH | CZQBitmap::DRAW_MASKED, &src,
                      &mask, &size));
  EXPECT_EQ(Ref(kBlue), dst.Pixel(0, 0));
  EXPECT_EQ(Ref(kBlue), dst.Pixel(5, 7));
  EXPECT_EQ(kBack, dst.Pixel(6, 0));
  EXPECT_EQ(kBack, dst.Pixel(7, 7));
}

// The right and bottom values count as part of the area here, unlike the usual Win32 rectangle.
// {0, 0, 100, 50} therefore fills 101 x 51 pixels, with (100, 50) as the last one.
TEST(Bitmap, DrawInRect_InclusiveRect_DrawsOneMore) {
  CZQBitmap b;
  Load(b, 10, 10, [](int, int) { return kBlue; });
  DibSurface dst(110, 60, kBack);
  const RECT rc = {0, 0, 100, 50};
  ASSERT_EQ(1, b.DrawInRect(dst.dc(), &rc, CZQBitmap::DRAW_TILE));
  EXPECT_EQ(Ref(kBlue), dst.Pixel(100, 50));
  EXPECT_EQ(kBack, dst.Pixel(101, 50));
  EXPECT_EQ(kBack, dst.Pixel(100, 51));
}

// A memory DC belongs to no window that could supply an area, so leaving out the rectangle gives 0
// and no drawing.
TEST(Bitmap, DrawInRect_NoRectOnMemoryDc_DrawsNothing) {
  CZQBitmap b;
  Load(b, 10, 10, [](int, int) { return kBlue; });
  DibSurface dst(20, 20, kBack);
  EXPECT_EQ(0, b.DrawInRect(dst.dc(), nullptr, 0));
  EXPECT_EQ(kBack, dst.Pixel(0, 0));
}

TEST(Bitmap, NineGrid30Into100x60_CornersEdgesCentre) {
  CZQBitmap b;
  Load(b, 30, 30, GridColour);
  DibSurface dst(120, 80, kBack);
  // Here the right and bottom are exclusive, unlike in DrawInRect: the frame covers columns 5 to
  // 104 and rows 5 to 64, and (105, 35) and (50, 65) must stay background.
  const RECT rc = {5, 5, 105, 65};
  ASSERT_EQ(1, b.DrawNineGrid(dst.dc(), rc, 0, TRUE));
  // Turns a grid position into the colour expected there. Cell (2, 2) is number 1 + 2 * 3 + 2 = 9,
  // so its colour is 0x909090.
  auto cell = [](int col, int row) { return Ref(GridColour(col * 10, row * 10)); };
  // 10 x 10 corners
  EXPECT_EQ(cell(0, 0), dst.Pixel(5, 5));
  EXPECT_EQ(cell(0, 0), dst.Pixel(14, 14));
  EXPECT_EQ(cell(2, 0), dst.Pixel(95, 5));
  EXPECT_EQ(cell(2, 0), dst.Pixel(104, 14));
  EXPECT_EQ(cell(0, 2), dst.Pixel(5, 55));
  EXPECT_EQ(cell(2, 2), dst.Pixel(104, 64));
  // top edge 80 wide, side edges 40 high, centre 80 x 40
  EXPECT_EQ(cell(1, 0), dst.Pixel(15, 5));
  EXPECT_EQ(cell(1, 0), dst.Pixel(94, 14));
  EXPECT_EQ(cell(0, 1), dst.Pixel(5, 15));
  EXPECT_EQ(cell(0, 1), dst.Pixel(14, 54));
  EXPECT_EQ(cell(2, 1), dst.Pixel(104, 54));
  EXPECT_EQ(cell(1, 1), dst.Pixel(50, 35));
  EXPECT_EQ(cell(1, 2), dst.Pixel(60, 64));
  EXPECT_EQ(kBack, dst.Pixel(105, 35));
  EXPECT_EQ(kBack, dst.Pixel(50, 65));
}

TEST(Bitmap, NineGridWithoutCentre_LeavesItAndInflates) {
  CZQBitmap b;
  Load(b, 30, 30, GridColour);
  DibSurface dst(120, 80, kBack);
  const RECT rc = {10, 10, 100, 60};
  // The 5 pushes each side outwards, turning {10, 10, 100, 60} into {5, 5, 105, 65}. The corners
  // are therefore expected at (5, 5) and (104, 64), and FALSE leaves the middle unpainted.
  ASSERT_EQ(1, b.DrawNineGrid(dst.dc(), rc, 5, FALSE));
  EXPECT_EQ(Ref(GridColour(0, 0)), dst.Pixel(5, 5));
  EXPECT_EQ(Ref(GridColour(20, 20)), dst.Pixel(104, 64));
  EXPECT_EQ(kBack, dst.Pixel(50, 35));
}

class BitmapFiles : public ::testing::Test {
 protected:
  // Uses EXPECT because an ASSERT cannot be used in a function that returns a value. The path
  // comes back as a temporary string, so a c_str() taken from it directly lasts only until the end
  // of that statement.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_dir.file(name);
    EXPECT_TRUE(TempDir::WriteAll(path, Bytes(bytes)));
    return path;
  }
  // The picture is blue on the left and green on the right. A row of six 24-bit pixels takes 18
  // bytes and is padded to 20, so four rows need 80 bytes of pixels.
  static std::vector<uint8_t> Valid() {
    return BmpFile(PackedDib24(6, 4, [](int x, int) { return x < 3 ? kBlue : kGreen; }));
  }
  TempDir m_dir;
};

TEST_F(BitmapFiles, LoadFile_ValidBmp) {
  CZQBitmap b;
  ASSERT_TRUE(b.LoadFile(Write("a.bmp", Valid()).c_str()));
  int w = 0, h = 0;
  ASSERT_TRUE(b.GetSize(w, h));
  EXPECT_EQ(6, w);
  EXPECT_EQ(4, h);
  DibSurface dst(6, 4, kBack);
  b.DrawAt(dst.dc(), 0, 0);
  EXPECT_EQ(Ref(kBlue), dst.Pixel(0, 0));
  EXPECT_EQ(Ref(kGreen), dst.Pixel(5, 3));
}

TEST_F(BitmapFiles, LoadFile_CapitalExtension_OwnReader) {
  CZQBitmap b;
  EXPECT_TRUE(b.LoadFile(Write("A.BMP", Valid()).c_str()));
}

TEST_F(BitmapFiles, LoadFile_BmpBeforeAnotherExtension_NeedsBM) {
  CZQBitmap b;
  std::vector<uint8_t> notBm = Valid();
  // Breaks the first letter of the "BM" signature. The second file has the same double extension
  // and intact bytes and does load, so the refusal comes from the content and not from the name.
  notBm[0] = 'X';
  EXPECT_FALSE(b.LoadFile(Write("x.bmp.png", notBm).c_str()));
  EXPECT_TRUE(b.LoadFile(Write("y.bmp.png", Valid()).c_str()));
}

TEST_F(BitmapFiles, LoadFile_OffsetAndLength_ReadOutOfALargerFile) {
  // The bitmap sits between 100 bytes of 0x55 and 50 bytes of 0x66, so reading from the wrong
  // offset finds filler instead of a header.
  std::vector<uint8_t> big(100, 0x55);
  const std::vector<uint8_t> v = Valid();
  big.insert(big.end(), v.begin(), v.end());
  big.insert(big.end(), 50, 0x66);
  const std::string path = Write("pack.bmp", big);
  CZQBitmap b;
  EXPECT_TRUE(b.LoadFile(path.c_str(), TRUE, 100, int(v.size())));
  // The length equals the whole file, but reading starts 100 bytes in, so 100 bytes are lacking.
  // The next two calls try an offset before the start and one past the end.
  EXPECT_FALSE(b.LoadFile(path.c_str(), TRUE, 100, int(big.size())));  // short read
  EXPECT_FALSE(b.LoadFile(path.c_str(), TRUE, -1, 0));
  EXPECT_FALSE(b.LoadFile(path.c_str(), TRUE, int(big.size()) + 1, 0));
}

TEST_F(BitmapFiles, LoadFile_Malformed_LoadsNothing) {
  struct Spoil {
    const char* name;
    size_t at;
    uint32_t value;
  };
  // Offsets count from the start of the file: the file header takes 14 bytes and the info header
  // follows. Rows, for instance, are at 14 + 8 = 22, and 400 of them would need 8000 bytes of
  // pixels.
  const Spoil cases[] = {{"header size", 14, 1000}, {"colour count", 46, 300},
                         {"bit offset", 10, 5000},  {"rows", 22, 400},
                         {"bit count", 28, 3},      {"planes", 26, 0}};
  for (const Spoil& c : cases) {
    std::vector<uint8_t> f = Valid();
    // Planes and bit count are neighbouring 16-bit fields. A 32-bit write at 26 would also
    // overwrite the bit count at 28, and the case would no longer test one field alone.
    if (c.at == 26 || c.at == 28)
      Put16(f, c.at, uint16_t(c.value));
    else
      Put32(f, c.at, c.value);
    CZQBitmap b;
    // A good bitmap is loaded first, so the null handle below shows that a malformed file drops
    // the old bitmap. On an empty object that check would pass without proving anything.
    ASSERT_TRUE(b.LoadFile(Write("ok.bmp", Valid()).c_str()));
    EXPECT_FALSE(b.LoadFile(Write("bad.bmp", f).c_str())) << c.name;
    EXPECT_EQ(nullptr, b.GetSafeHandle()) << c.name;
  }
  std::vector<uint8_t> cut = Valid();
  // One missing byte at the end of the pixels is enough for a refusal.
  cut.resize(cut.size() - 1);
  CZQBitmap b;
  EXPECT_FALSE(b.LoadFile(Write("cut.bmp", cut).c_str()));
  EXPECT_FALSE(b.LoadFile(m_dir.file("missing.bmp").c_str()));
}

TEST_F(BitmapFiles, LoadFile_OtherExtension_GoesThroughThePictureLoader) {
  CZQBitmap b;
  ASSERT_TRUE(b.LoadFile(Write("picture.pic", Valid()).c_str()));
  int w = 0, h = 0;
  ASSERT_TRUE(b.GetSize(w, h));
  EXPECT_EQ(6, w);
  EXPECT_EQ(4, h);
  EXPECT_FALSE(b.LoadFile(Write("junk.jpg", std::vector<uint8_t>(64, 0x11)).c_str()));
}

TEST(Bitmap, LoadDib_Malformed_DropsTheOldBitmap) {
  CZQBitmap b;
  Load(b, 4, 4, [](int, int) { return kBlue; });
  std::vector<uint8_t> bad = PackedDib24(4, 4, [](int, int) { return kBlue; });
  // A packed DIB has no file header, so the row count is at offset 8, not at 22 as in a file.
  // Forty rows of 12 bytes need 480 bytes, and only 48 are there.
  Put32(bad, 8, 40);  // forty rows in the bytes of four
  EXPECT_FALSE(b.LoadDib(bad.data(), bad.size()));
  EXPECT_EQ(nullptr, b.GetSafeHandle());
}

TEST(Bitmap, RuntimeClass_NamesItself) {
  CZQBitmap b;
  EXPECT_STREQ("CZQBitmap", b.GetRuntimeClass()->m_lpszClassName);
  EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(Bitmap, LoadResourceImage_BitmapTypeOnly) {
  // Mapped as a data file, the library gives access to its resources without its code being run.
  HMODULE h = ::LoadLibraryExA((ProgramFolder() + "Zendral_Res_936.dll").c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, h);
  // The returned handle belongs to the caller, which is why the test deletes it.
  HBITMAP bmp = LoadResourceImageId(h, 136, 0);
  EXPECT_NE(nullptr, bmp);
  if (bmp) ::DeleteObject(bmp);
  EXPECT_EQ(nullptr, LoadResourceImageId(h, 136, 4));  // no such type
  EXPECT_EQ(nullptr, LoadResourceImageId(h, 136, 1));  // no "JPG" resource of that id
  EXPECT_EQ(nullptr, LoadPictureResource(h, MAKEINTRESOURCEA(166), "WAVE"));  // not a picture
  ::FreeLibrary(h);
}

TEST(Bitmap, RealizePalette_WithoutPalette_Zero) {
  CZQBitmap b;
  Load(b, 2, 2, [](int, int) { return kBlue; });
  EXPECT_EQ(nullptr, b.GetPalette());  // only palette screens get one
  EXPECT_EQ(0, b.RealizePalette(nullptr, nullptr, FALSE));
}

// Palette screens give a DIB with a colour table its own palette; this screen
// has none, so the one an earlier load would have left is put in by hand.
TEST_F(BitmapFiles, LoadAfterAPaletteDib_DeletesTheEarlierPalette) {
  HMODULE hRes = ::LoadLibraryExA((ProgramFolder() + "Zendral_Res_936.dll").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, hRes);
  const HINSTANCE hOldRes = AfxGetResourceHandle();
  // LoadResourceId is given an id but no module, so the library is made the current resource
  // module. This setting is shared by the whole program and is put back before the library is
  // freed.
  AfxSetResourceHandle(hRes);
  const std::string picture = Write("picture.pic", Valid());
  struct Case {
    const char* name;
    std::function<BOOL(CZQBitmap&)> load;
  };
  const Case cases[] = {
      {"bitmap resource", [](CZQBitmap& b) { return b.LoadResourceId(136, FALSE); }},
      {"picture file", [&](CZQBitmap& b) { return b.LoadFile(picture.c_str()); }},
  };
  for (const Case& c : cases) {
    CZQBitmap b;
    Load(b, 2, 2, [](int, int) { return kBlue; });
    // Laid out like a LOGPALETTE with one entry: version 0x300, the entry count, then the colour.
    struct {
      WORD wVersion, wEntries;
      PALETTEENTRY entry;
    } pal = {0x300, 1, {255, 0, 0, 0}};
    b.m_hPalette = ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&pal));
    // Kept separately because the member is expected to be null after a successful load, and the
    // old handle is still needed to ask GDI about it.
    const HPALETTE hEarlier = b.m_hPalette;
    ASSERT_NE(nullptr, hEarlier);
    // An id that is not found leaves the object as it was, unlike malformed data, which empties
    // it.
    EXPECT_FALSE(b.LoadResourceId(65000, FALSE)) << c.name;
    EXPECT_EQ(hEarlier, b.GetPalette()) << c.name << ": a load that finds nothing keeps both";
    ASSERT_TRUE(c.load(b)) << c.name;
    EXPECT_EQ(nullptr, b.GetPalette()) << c.name;
    // GetObjectType gives 0 for a handle that is no longer a GDI object, so this tells a deleted
    // palette from one that was merely forgotten.
    EXPECT_EQ(0u, ::GetObjectType(hEarlier)) << c.name << ": deleted, not left behind";
  }
  AfxSetResourceHandle(hOldRes);
  ::FreeLibrary(hRes);
}
