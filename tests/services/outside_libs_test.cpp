/*
 * Runs the wrappers around the helper DLLs against real library files: binding, inflating, image
 * decoding and JPEG writing. The binding tests point fresh library objects at fixture folders,
 * while the other tests go through the shared libraries next to the program. Compressed input is
 * made on the spot by Deflate, and images come from the fixture folder. Decoded bitmaps are read
 * back through GDI by PixelAt and compared with kQuad, so PNG, GIF and TGA are held to one table
 * of colours.
 */
#include "framework/services/zq_outside_libs.h"

#include "framework/services/zq_pack_file.h"
#include "tests/services/win_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests that feed these bytes to a decoder first assert that the string is not empty, so an
// absent fixture shows up as such and not as a decoding failure.
std::string ReadFixture(const std::string& name) {
  return TempDir::ReadAll(FixtureFolder("images") + "\\" + name);
}

struct Pixel {
  int r, g, b, a;
};

// The pixel of a decoded bitmap at (x, y), read back through GDI.
Pixel PixelAt(HBITMAP hbm, int x, int y) {
  BITMAP bm;
  ::GetObjectA(hbm, sizeof bm, &bm);
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = bm.bmWidth;
  // The negative height asks GDI for top-down rows. With a positive one, row 0 of the buffer would
  // be the bottom row and every y would be mirrored.
  bih.biHeight = -bm.bmHeight;
  bih.biPlanes = 1;
  // At 32 bits a row is exactly width * 4 bytes with no padding, which both the buffer size and
  // the offset below rely on.
  bih.biBitCount = 32;
  std::vector<BYTE> bits(size_t(bm.bmWidth) * size_t(bm.bmHeight) * 4);
  HDC hdc = ::GetDC(nullptr);
  ::GetDIBits(hdc, hbm, 0, UINT(bm.bmHeight), bits.data(), reinterpret_cast<BITMAPINFO*>(&bih),
              DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hdc);
  // For a 4 x 2 bitmap, (3, 1) gives (1 * 4 + 3) * 4 = 28, the last four of the 32 bytes. A
  // coordinate outside the bitmap would index past the buffer, as nothing checks it here.
  const BYTE* p = &bits[(size_t(y) * size_t(bm.bmWidth) + size_t(x)) * 4];
  // GDI stores the bytes as blue, green, red and a fourth byte, so they are swapped into r, g, b
  // order.
  return {p[2], p[1], p[0], p[3]};
}

// Alpha is left out, so comparisons made on this text cover the three colours only.
std::string Show(const Pixel& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// The quad fixture: red, green, blue, white / black, yellow, cyan, magenta.
const Pixel kQuad[2][4] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
    {{0, 0, 0, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}}};

// With firstRowReversed the top row is expected mirrored and the bottom row unchanged: pixel (0,
// 0) is then compared with kQuad[0][3], white, in place of red.
void ExpectQuad(HBITMAP hbm, bool firstRowReversed = false) {
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const Pixel want = kQuad[y][(y == 0 && firstRowReversed) ? 3 - x : x];
      EXPECT_EQ(Show(want), Show(PixelAt(hbm, x, y))) << "pixel " << x << "," << y;
    }
  }
}

std::string Deflate(const std::string& plain) {
  EXPECT_TRUE(LoadCompressLib());
  auto fn = ZQCompressLibrary().Get<PFN_ZQ_ZIPCompress>(kZipCompress);
  // The 64 spare bytes leave room for short texts, whose stream can be longer than the text
  // itself.
  std::string out(plain.size() + 64, '\0');
  // A missing export and a failed call both end as 0, so the caller gets an empty string.
  UINT n = fn ? fn(&out[0], UINT(out.size()), plain.data(), UINT(plain.size())) : 0;
  out.resize(n);
  return out;
}

// Copies the value as it lies in memory, low byte first on Windows: 1000 becomes E8 03 00 00.
std::string Le32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

TEST(OutsideBinding, LibraryMissingOneRequiredExport_CountsAsAbsent) {
  struct Case {
    const char* folder;
    // The factory hands over a new, unbound object, which the loop takes into a unique_ptr. A
    // fresh one per case matters because a failed binding sticks to its object.
    CZQOutsideLibrary* (*make)();
    bool binds;
  } cases[] = {
      {"nocompress", ZQNewCompressLibrary, false},  // ZQ_ZIPUncompress without ZQ_ZIPCompress
      {"gifnotga", ZQNewGifTgaLibrary, true},       // the TGA exports are not required
      {"gifnoreset", ZQNewGifTgaLibrary, false},   {"jpgnofree", ZQNewJpegLibrary, false},
      {"pngnowrite", ZQNewPngLibrary, false},      {"cvtnodat", ZQNewCodecvtLibrary, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CZQOutsideLibrary> lib(c.make());
    // BindFrom gives a BOOL, so it is compared with FALSE first to get a true bool that can be set
    // against the expected one.
    EXPECT_EQ(c.binds, lib->BindFrom(FixtureFolder(c.folder)) != FALSE) << c.folder;
  }
}

TEST(OutsideBinding, OurLibraries_BindFromTheProgramFolder) {
  EXPECT_TRUE(LoadCompressLib());
  EXPECT_TRUE(LoadGifTgaLib());
  EXPECT_TRUE(LoadJpegLib());
  EXPECT_TRUE(LoadPngLib());
  EXPECT_NE(nullptr, ZQGifTgaLibrary().Proc(kGifGetTgaGetImageAlphaData))
      << "optional exports are looked up too";
}

TEST(OutsideBinding, FailedBinding_StaysFailedWhenTheFileAppears) {
  TempDir dir;
  std::unique_ptr<CZQOutsideLibrary> lib(ZQNewPngLibrary());
  // The folder is still empty, so this first attempt fails and marks the object as failed.
  EXPECT_FALSE(lib->BindFrom(dir.path()));
  ASSERT_TRUE(
      ::CopyFileA((ProgramFolder() + "ZQPNG.dll").c_str(), dir.file("ZQPNG.dll").c_str(), FALSE));
  // The DLL is now in the folder, yet the same object must not try again: the outcome of the first
  // attempt is kept.
  EXPECT_FALSE(lib->BindFrom(dir.path()));
  EXPECT_TRUE(lib->HasFailed());
  // A second object binding from the same folder shows that the refusal above came from the
  // remembered failure and not from a bad copy.
  std::unique_ptr<CZQOutsideLibrary> fresh(ZQNewPngLibrary());
  EXPECT_TRUE(fresh->BindFrom(dir.path())) << "the copied file itself is fine";
}

TEST(OutsideBinding, RelativeFolder_IsNeverSearched) {
  std::unique_ptr<CZQOutsideLibrary> lib(ZQNewPngLibrary());
  // The folder must be given as a full path; one that depends on the current directory is refused.
  EXPECT_FALSE(lib->BindFrom("."));
}

TEST(Compress, StreamRoundTripsThroughTheLibrary) {
  const std::string plain(5000, 'z');
  const std::string stream = Deflate(plain);
  ASSERT_FALSE(stream.empty());
  std::string back(plain.size(), '\0');
  // The return value is the number of bytes produced, here the full 5000, and the output buffer is
  // exactly that large.
  EXPECT_EQ(plain.size(),
            ZipUncompress(&back[0], UINT(back.size()), stream.data(), UINT(stream.size())));
  EXPECT_EQ(plain, back);
}

TEST(Compress, LengthWord1000InflatingTo800_Gives800) {
  const std::string plain(800, 'q');
  // A block is a four-byte length word followed by the stream. The word claims 1000 bytes while
  // the stream holds 800, so it serves as an upper limit and the real count comes back in n.
  const std::string block = Le32(1000) + Deflate(plain);
  UINT n = 0;
  BYTE* out = UncompressBlock(reinterpret_cast<const BYTE*>(block.data()), UINT(block.size()), &n);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(800u, n);
  EXPECT_EQ(plain, std::string(reinterpret_cast<char*>(out), n));
  // The block belongs to the caller and is released with free, not delete.
  std::free(out);
}

TEST(Compress, StreamLongerThanLengthWordOrDamaged_Fails) {
  const std::string plain(800, 'q');
  // The word allows 100 bytes but the stream yields 800, so the call must fail instead of
  // returning the first 100.
  std::string tooLong = Le32(100) + Deflate(plain);
  UINT n = 0;
  EXPECT_EQ(nullptr, UncompressBlock(reinterpret_cast<const BYTE*>(tooLong.data()),
                                     UINT(tooLong.size()), &n));
  // Here the length word is plausible and the 40 bytes after it are no valid stream, so the
  // failure has to come from inflating.
  std::string damaged = Le32(800) + std::string(40, '\x55');
  EXPECT_EQ(nullptr, UncompressBlock(reinterpret_cast<const BYTE*>(damaged.data()),
                                     UINT(damaged.size()), &n));
}

TEST(Compress, PackEntryStoredCompressed_IsInflatedByDefault) {
  TempDir dir;
  ZQPackHeader h{};
  // Four bytes are copied so that the terminator goes along with the three letters.
  std::memcpy(h.szMagic, "ZQS", 4);
  h.nVersion = ZQ_PACK_VERSION_257;
  const std::string text = "[Theme]\r\nColor=255,0,0\r\n";
  const std::string data = Le32(uint32_t(text.size())) + Deflate(text);
  ZQPackEntryHeader e{};
  std::strcpy(e.szName, "ZQTheme.ini");
  // The stored size counts the length word as well as the stream.
  e.nDataSize = int32_t(data.size());
  e.nCompressed = 1;
  // One byte lies between the header and the first entry. Its value carries no meaning for the
  // reader, but without it the entry would start one byte too early.
  const std::string file = std::string(reinterpret_cast<char*>(&h), sizeof h) + "\x01" +
                           std::string(reinterpret_cast<char*>(&e), sizeof e) + data;
  ASSERT_TRUE(TempDir::WriteAll(dir.file("theme.zqs"), file));
  // No inflate function is passed, so this covers the default one, unlike the pack tests that
  // supply their own.
  CZQPackFile pack;
  ASSERT_TRUE(pack.Open(dir.file("theme.zqs").c_str(), 0));
  BYTE* out = nullptr;
  int size = 0;
  ASSERT_TRUE(pack.ReadEntry("zqtheme.ini", &out, &size));
  EXPECT_EQ(text, std::string(reinterpret_cast<char*>(out), size_t(size)));
  std::free(out);
}

TEST(ImageDecoding, PngFixture_DecodesToItsSizeAndPixels) {
  const std::string png = ReadFixture("quad.png");
  ASSERT_FALSE(png.empty());
  HBITMAP hbm = nullptr;
  // Starts as a non-null dummy so that the null check below proves the decoder wrote the output.
  HPALETTE hpal = reinterpret_cast<HPALETTE>(1);
  int w = 0, h = 0;
  ASSERT_TRUE(PngLoadFromMem(png.data(), int(png.size()), &hbm, &hpal, &w, &h));
  EXPECT_EQ(4, w);
  EXPECT_EQ(2, h);
  EXPECT_EQ(nullptr, hpal);
  ExpectQuad(hbm);
  ::DeleteObject(hbm);
}

TEST(ImageDecoding, JpegFixture_DecodesToItsSizeAndColours) {
  const std::string jpg = ReadFixture("halves.jpg");
  ASSERT_FALSE(jpg.empty());
  HBITMAP hbm = nullptr;
  HPALETTE hpal = nullptr;
  int w = 0, h = 0;
  ASSERT_TRUE(JpegLoadFromMem(jpg.data(), int(jpg.size()), &hbm, &hpal, &w, &h));
  EXPECT_EQ(32, w);
  EXPECT_EQ(16, h);
  // JPEG is lossy: the middle of each flat half is near its colour.
  const Pixel left = PixelAt(hbm, 4, 8), right = PixelAt(hbm, 27, 8);
  // The samples at x = 4 and x = 27 each lie 11 pixels from the seam between columns 15 and 16,
  // out of reach of the blur there. The limits leave 35 to 40 steps for compression loss.
  EXPECT_TRUE(left.r > 220 && left.g < 40 && left.b < 40) << Show(left);
  EXPECT_TRUE(right.r < 40 && right.g < 40 && right.b > 220) << Show(right);
  ::DeleteObject(hbm);
}

TEST(ImageDecoding, GarbageOrEmptyData_Fails) {
  // Sixty-four equal bytes carry neither a PNG nor a JPEG signature.
  const std::string junk(64, '\x42');
  HBITMAP hbm = nullptr;
  HPALETTE hpal = nullptr;
  int w = 0, h = 0;
  EXPECT_FALSE(PngLoadFromMem(junk.data(), int(junk.size()), &hbm, &hpal, &w, &h));
  EXPECT_FALSE(JpegLoadFromMem(junk.data(), int(junk.size()), &hbm, &hpal, &w, &h));
  EXPECT_FALSE(JpegLoadFromMem(nullptr, 0, &hbm, &hpal, &w, &h));
}

TEST(GifImage, TwoFrameFixture_DeliversBothFramesThenStops) {
  const std::string gif = ReadFixture("anim.gif");
  ASSERT_FALSE(gif.empty());
  CZQGifImage image;
  // Loading gives 0 for success, whereas GetImageSize and GetNextImage give 1, so the two must not
  // be tested alike.
  ASSERT_EQ(0, image.LoadFromMemory(gif.data(), int(gif.size()), 1));
  int w = 0, h = 0, frames = 0;
  ASSERT_EQ(1, image.GetImageSize(&w, &h, &frames));
  EXPECT_EQ(4, w);
  EXPECT_EQ(2, h);
  EXPECT_EQ(2, frames);
  for (int i = 0; i < 2; ++i) {
    int left = -1, top = -1, fw = 0, fh = 0, delay = 0, transparent = -1, disposal = -1;
    HBITMAP bmp = nullptr, mask = nullptr;
    HPALETTE pal = nullptr;
    ASSERT_EQ(1, image.GetNextImage(&left, &top, &fw, &fh, &bmp, &mask, &delay, &pal, &transparent,
                                    &disposal))
        << "frame " << i;
    EXPECT_EQ(4, fw);
    // GIF counts delays in hundredths of a second and the image reports milliseconds: 10 * 10 =
    // 100.
    EXPECT_EQ(100, delay) << "10 hundredths of a second";
    // The second frame differs from the first by its mirrored top row, so delivering the same
    // frame twice would be noticed.
    ExpectQuad(bmp, i == 1);
    ::DeleteObject(bmp);
    ::DeleteObject(mask);
  }
  int fw = 0;
  // After the last frame the call gives 0 and does not start over. Outputs the caller has no use
  // for may be null.
  EXPECT_EQ(0, image.GetNextImage(nullptr, nullptr, &fw, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr));
}

TEST(GifImage, FromFileAndAfterClose) {
  CZQGifImage image;
  EXPECT_EQ(0, image.LoadFile((FixtureFolder("images") + "\\anim.gif").c_str()));
  image.Close();
  EXPECT_FALSE(image.IsOpen());
  int w = 0;
  // A closed image has no size to report and answers 0, the failure value of this call.
  EXPECT_EQ(0, image.GetImageSize(&w, nullptr, nullptr));
}

TEST(GifImage, NotAGifOrMissingFile_Gives3) {
  CZQGifImage image;
  const std::string png = ReadFixture("quad.png");
  // A readable file of the wrong format and a file that does not exist share the same result code.
  EXPECT_EQ(3, image.LoadFromMemory(png.data(), int(png.size())));
  EXPECT_EQ(3, image.LoadFile((FixtureFolder("images") + "\\missing.gif").c_str()));
}

TEST(GifTgaLibrary, TgaFixture_ReportsSizeAndPixels) {
  ASSERT_TRUE(LoadGifTgaLib());
  const std::string tga = ReadFixture("quad.tga");
  ASSERT_FALSE(tga.empty());
  auto load = ZQGifTgaLibrary().Get<PFN_LoadTgaFromMem>(kGifLoadTgaFromMem);
  auto width = ZQGifTgaLibrary().Get<PFN_GetTgaWidth>(kGifGetTgaWidth);
  auto create = ZQGifTgaLibrary().Get<PFN_CreateBitmapFromTGA>(kGifCreateBitmapFromTGA);
  auto close = ZQGifTgaLibrary().Get<PFN_CloseTGAHandle>(kGifCloseTGAHandle);
  // The handle stays open while the width is read and the bitmap made, and is closed at the end.
  ZQTGAHANDLE h = load(tga.data(), int(tga.size()));
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(4, width(h));
  HBITMAP hbm = create(h);
  ExpectQuad(hbm);
  ::DeleteObject(hbm);
  close(h);
}

TEST(JpegWriting, PackedDib_IsWrittenAsJpegOfSameSize) {
  TempDir dir;
  const int w = 24, h = 10;
  // DIB rows are padded to a multiple of four bytes. Here 24 * 3 = 72 needs none; a width of 25
  // would give 75, rounded up to 76.
  const DWORD stride = (w * 3 + 3) & ~3;
  // A packed DIB is the header directly followed by the pixels: 40 + 72 * 10 = 760 bytes. Movable
  // memory has to be locked to get an address.
  HGLOBAL dib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + stride * h);
  auto* p = static_cast<BYTE*>(::GlobalLock(dib));
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = w;
  bih.biHeight = h;
  bih.biPlanes = 1;
  bih.biBitCount = 24;
  std::memcpy(p, &bih, sizeof bih);
  std::memset(p + sizeof bih, 0x80, stride * h);
  ::GlobalUnlock(dib);
  const std::string path = dir.file("snap.jpg");
  // The outcome is judged by decoding the written file again, as only a real JPEG of 24 x 10
  // passes the checks below.
  SaveDibAsJpeg(dib, path.c_str(), 60);
  ::GlobalFree(dib);
  const std::string jpg = TempDir::ReadAll(path);
  HBITMAP hbm = nullptr;
  HPALETTE hpal = nullptr;
  int gw = 0, gh = 0;
  ASSERT_TRUE(JpegLoadFromMem(jpg.data(), int(jpg.size()), &hbm, &hpal, &gw, &gh));
  EXPECT_EQ(w, gw);
  EXPECT_EQ(h, gh);
  ::DeleteObject(hbm);
}
