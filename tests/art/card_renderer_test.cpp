// The card-face renderer against the real card-face library next to the test program.
#include "framework/paint/zq_card_renderer.h"

#include "framework/paint/zq_bitmap.h"
#include "tests/art/dib_surface.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr COLORREF kRed = RGB(255, 0, 0);

// The face and mask pixels of one cell of a loaded sheet.
struct Cell {
  // Held by reference, so the BitmapPixels object must outlive the Cell.
  const BitmapPixels& sheet;
  int w, h;
  // The high digit of a code is the row, 1 to 4, and the low digit the column, 1 to 14. With 80 x
  // 108 cells, 0x2E starts at (13 * 80, 1 * 108) = (1040, 108).
  COLORREF Face(int code, int x, int y) const {
    return sheet.Pixel((code % 16 - 1) * w + x, (code / 16 - 1) * h + y);
  }
  // The mask fills the last cell of the sheet, column 13 and row 3 counted from zero, which is the
  // cell of code 0x4E. All the cards of a sheet share it.
  COLORREF Mask(int x, int y) const { return sheet.Pixel(13 * w + x, 3 * h + y); }
};

class RendererTest : public ::testing::Test {
 protected:
  // Only the 80 x 108 size is loaded, from the program's own library. If that fails, the assertion
  // keeps the test body from running on a renderer without sheets.
  void SetUp() override { ASSERT_TRUE(m_renderer.Init(8, nullptr)); }
  CZQCardRenderer m_renderer;
};
}  // namespace

TEST_F(RendererTest, Init_LoadsOnlyTheSizesAsked) {
  EXPECT_EQ(8, m_renderer.GetFlags());
  ASSERT_NE(nullptr, m_renderer.GetSheet(8));
  int w = 0, h = 0;
  ASSERT_TRUE(m_renderer.GetSheet(8)->GetSize(w, h));
  // A sheet holds 14 columns and 4 rows of cells: 14 * 80 = 1120 and 4 * 108 = 432.
  EXPECT_EQ(1120, w);
  EXPECT_EQ(432, h);
  EXPECT_EQ(nullptr, m_renderer.GetSheet(1));
  EXPECT_EQ(nullptr, m_renderer.GetSheet(16));
}

namespace {
// The last argument carries the caller's vector through the Windows callback. Returning TRUE goes
// on to the next language, while FALSE would end the listing after the first.
BOOL CALLBACK AddLanguage(HMODULE, LPCSTR, LPCSTR, WORD wLang, LONG_PTR p) {
  reinterpret_cast<std::vector<WORD>*>(p)->push_back(wLang);
  return TRUE;
}

// A copy of the program's card library whose 80 x 108 sheet is a 14 x 4 picture, so that
// a sheet loaded from it tells itself apart.
bool WriteSmallSheetLibrary(const std::string& path) {
  char self[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string lib(self, n);
  // Cuts the program's file name off but keeps the backslash, then names the library in the same
  // folder.
  lib = lib.substr(0, lib.find_last_of('\\') + 1) + "ZQCards.dll";
  if (!::CopyFileA(lib.c_str(), path.c_str(), FALSE)) return false;
  // Opened just to list the languages and closed again before the update starts, because the file
  // cannot be rewritten while it is mapped.
  HMODULE h = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // A resource is replaced only when type, id and language all match. A sheet written under
  // another language would be added beside the old one, which could then still be the one found.
  std::vector<WORD> languages;
  if (h) {
    ::EnumResourceLanguagesA(h, MAKEINTRESOURCEA(2) /* bitmap */, MAKEINTRESOURCEA(131),
                             AddLanguage, reinterpret_cast<LONG_PTR>(&languages));
    ::FreeLibrary(h);
  }
  // Also covers a copy that could not be opened, since the list then stays empty.
  if (languages.empty()) return false;
  // Rows are rounded up to a multiple of four bytes: 14 * 3 = 42, and (42 + 3) & ~3 = 44.
  constexpr int kW = 14, kH = 4, kStride = (kW * 3 + 3) & ~3;
  // A bitmap resource starts straight with the info header, with no file header before it. That
  // makes 40 + 44 * 4 = 216 bytes, in which the pixels keep the fill value 0x7f once the header is
  // copied over the front.
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + kStride * kH, 0x7f);
  BITMAPINFOHEADER bih = {};
  bih.biSize = sizeof bih;
  bih.biWidth = kW;
  bih.biHeight = kH;
  bih.biPlanes = 1;
  bih.biBitCount = 24;
  bih.biCompression = BI_RGB;
  std::memcpy(dib.data(), &bih, sizeof bih);
  // FALSE keeps the library's other resources, so just the one sheet changes.
  HANDLE hUpdate = ::BeginUpdateResourceA(path.c_str(), FALSE);
  if (!hUpdate) return false;
  bool ok = true;
  for (WORD wLang : languages)
    ok = ok && ::UpdateResourceA(hUpdate, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(131), wLang,
                                 dib.data(), DWORD(dib.size()));
  // The second argument means discard, so a failed update leaves the copy unchanged. The call is
  // made in both cases because it also ends the update and releases its handle.
  return ::EndUpdateResourceA(hUpdate, !ok) && ok;
}
}  // namespace

TEST(Renderer, Init_TakesTheSkinFoldersLibraryWhenItHasOneElseTheProgramsOwn) {
  TempDir withCopy, withJunk, without;
  ASSERT_TRUE(WriteSmallSheetLibrary(withCopy.file("ZQCards.dll")));
  ASSERT_TRUE(TempDir::WriteAll(withJunk.file("ZQCards.dll"), "not a library"));
  struct Case {
    // The sheet width tells which library was used: 14 for the prepared copy and 80 * 14 = 1120
    // for the program's own. A folder may end in a backslash or not, and an empty name counts as
    // no folder.
    std::string folder;
    BOOL bLoaded;
    int nSheetWidth;  // 0: no sheet
  } cases[] = {
      {withCopy.path(), TRUE, 14},     {withCopy.path() + "\\", TRUE, 14},
      {withJunk.path(), FALSE, 0},  // the skin's file is the one taken, and it is no library
      {without.path(), TRUE, 80 * 14}, {"", TRUE, 80 * 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("folder \"" + c.folder + "\"");
    CZQCardRenderer r;
    EXPECT_EQ(c.bLoaded, r.Init(8, c.folder.c_str()));
    // Stays 0 when there is no sheet, which is what the junk library's case expects.
    int w = 0, h = 0;
    if (r.GetSheet(8)) r.GetSheet(8)->GetSize(w, h);
    EXPECT_EQ(c.nSheetWidth, w);
  }
  // The null folder is tested apart from the table because a std::string cannot be made from a
  // null pointer.
  CZQCardRenderer r;
  EXPECT_TRUE(r.Init(8, nullptr));
  EXPECT_NE(nullptr, r.GetSheet(8));
}

TEST(Renderer, Init_AllFiveSizes) {
  CZQCardRenderer r;
  ASSERT_TRUE(r.Init(1 | 2 | 4 | 8 | 16, nullptr));
  // Listed in the order of the flags below. The widths do not follow the flag values: flag 4 is
  // the smallest card, 27 wide, and flag 1 is 54 wide.
  const int widths[] = {54 * 14, 42 * 14, 27 * 14, 80 * 14, 106 * 14};
  const WORD flags[] = {1, 2, 4, 8, 16};
  for (int i = 0; i < 5; ++i) {
    int w = 0, h = 0;
    ASSERT_NE(nullptr, r.GetSheet(flags[i])) << "size " << flags[i];
    r.GetSheet(flags[i])->GetSize(w, h);
    EXPECT_EQ(widths[i], w) << "size " << flags[i];
    // The 80 x 108 sheet has 24 bits, the others a colour table.
    if (flags[i] == 8) {
      EXPECT_EQ(0, r.GetSheet(flags[i])->GetColorCount());
    } else {
      EXPECT_GT(r.GetSheet(flags[i])->GetColorCount(), 16) << "size " << flags[i];
    }
  }
}

// Every pixel of the card is (background AND mask) OR face: the red background where the
// mask is white, the face elsewhere (the mask cell drawn as a card shows white corners).
TEST_F(RendererTest, DrawCardAt_SpecialColumn_FaceThroughMask) {
  BitmapPixels sheet(m_renderer.GetSheet(8)->GetSafeHandle());
  ASSERT_TRUE(sheet.ok());
  const Cell cell{sheet, 80, 108};
  // The four codes of column 14 come first, with 0x4E drawing the mask cell itself, then 0x11 and
  // 0x4D as ordinary cards from opposite ends of the sheet.
  for (int code : {0x1E, 0x2E, 0x3E, 0x4E, 0x11, 0x4D}) {
    DibSurface dst(120, 140, kRed);
    ASSERT_EQ(1, m_renderer.DrawCardAt(dst.dc(), code, 10, 20, 0, 0, 8, 0, 0, nullptr))
        << std::hex << code;
    int wrong = 0;
    for (int y = 0; y < 108; ++y) {
      for (int x = 0; x < 80; ++x) {
        // Where the mask is white, red AND white stays red and the black face adds nothing. Where
        // it is black, the background becomes 0 and the face's own colour is left.
        const COLORREF want = (kRed & cell.Mask(x, y)) | cell.Face(code, x, y);
        if (dst.Pixel(10 + x, 20 + y) != want) ++wrong;
      }
    }
    EXPECT_EQ(0, wrong) << "code " << std::hex << code;
    EXPECT_EQ(kRed, dst.Pixel(9, 20)) << "left of the card";
    // With width and height 0 the card takes its cell's size, so it covers columns 10 to 89 and
    // rows 20 to 127. This pixel is the first one diagonally outside.
    EXPECT_EQ(kRed, dst.Pixel(90, 128)) << "right of and below the card";
  }
}

TEST_F(RendererTest, DrawCard_CornersStayBackground) {
  DibSurface dst(80, 108, kRed);
  ASSERT_EQ(1, m_renderer.DrawCardAt(dst.dc(), 0x1E, 0, 0, 0, 0, 8, 0, 0, nullptr));
  EXPECT_EQ(kRed, dst.Pixel(0, 0));
  EXPECT_EQ(kRed, dst.Pixel(79, 0));
  EXPECT_EQ(kRed, dst.Pixel(0, 107));
  EXPECT_EQ(kRed, dst.Pixel(79, 107));
  EXPECT_NE(kRed, dst.Pixel(40, 2));  // the white face just inside the top edge
}

TEST_F(RendererTest, DrawCard_HalfWidthRect_DrawsLeftHalf) {
  DibSurface full(80, 108, kRed), half(80, 108, kRed);
  ASSERT_EQ(1, m_renderer.DrawCard(full.dc(), 0x21, RECT{0, 0, 80, 108}, 8, nullptr, nullptr));
  // A narrower rectangle cuts the card instead of squeezing it: columns 0 to 39 must match the
  // full card pixel for pixel, and the rest stays red. The right edge is exclusive here.
  ASSERT_EQ(1, m_renderer.DrawCard(half.dc(), 0x21, RECT{0, 0, 40, 108}, 8, nullptr, nullptr));
  int differ = 0, drawn = 0;
  for (int y = 0; y < 108; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (x < 40 && half.Pixel(x, y) != full.Pixel(x, y)) ++differ;
      if (x >= 40 && half.Pixel(x, y) != kRed) ++drawn;
    }
  }
  EXPECT_EQ(0, differ);
  EXPECT_EQ(0, drawn);
}

TEST_F(RendererTest, DrawCard_Offset_MovesTheSourceCell) {
  // Offset (80, 0) from the ace of spades takes the two of spades' cell.
  DibSurface moved(80, 108, kRed), two(80, 108, kRed);
  // The offset is added to the source position: cell (0, 0) of code 0x11 moves by one cell width
  // to (80, 0), where code 0x12 lies.
  ASSERT_EQ(1, m_renderer.DrawCardAt(moved.dc(), 0x11, 0, 0, 0, 0, 8, 80, 0, nullptr));
  ASSERT_EQ(1, m_renderer.DrawCardAt(two.dc(), 0x12, 0, 0, 0, 0, 8, 0, 0, nullptr));
  EXPECT_EQ(two.Pixel(20, 20), moved.Pixel(20, 20));
  EXPECT_EQ(two.Pixel(60, 90), moved.Pixel(60, 90));
}

TEST_F(RendererTest, DrawCard_Blend_MixesWithBackground) {
  DibSurface solid(80, 108, kRed), blended(80, 108, kRed);
  // A constant alpha of 128 out of 255 is about one half, with no per-pixel alpha.
  const BLENDFUNCTION half = {AC_SRC_OVER, 0, 128, 0};
  ASSERT_EQ(1, m_renderer.DrawCardAt(solid.dc(), 0x3E, 0, 0, 0, 0, 8, 0, 0, nullptr));
  ASSERT_EQ(1, m_renderer.DrawCardAt(blended.dc(), 0x3E, 0, 0, 0, 0, 8, 0, 0, &half));
  const COLORREF face = solid.Pixel(40, 54), mix = blended.Pixel(40, 54);
  // The background is pure red, so red moves halfway to 255 and blue halfway to 0. The tolerance
  // of 2 allows for rounding and for 128 not being exactly half.
  EXPECT_NEAR((GetRValue(face) + 255) / 2, GetRValue(mix), 2);
  EXPECT_NEAR(GetBValue(face) / 2, GetBValue(mix), 2);
}

struct CodeCase {
  int code;
  // A set of flag bits, so a case can also pass two sizes at once, as 3 does.
  WORD size;
  bool dc;
  int expected;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
  *os << "code " << std::hex << c.code << std::dec << " size " << c.size << (c.dc ? "" : " no DC");
}

class RendererCodes : public ::testing::TestWithParam<CodeCase> {};

// The results also fix the order of the checks: a missing DC gives 10 even with a bad row, and a
// size that is not loaded gives 20 before the row's 40. A bad column gives 30, and a size that is
// not exactly one flag gives 100.
TEST_P(RendererCodes, DrawCard_ReturnsCodeAndDrawsNothingOnError) {
  const CodeCase& c = GetParam();
  CZQCardRenderer r;
  // Sizes 4 and 16 are left out for the cases expecting 20. Sizes 1 and 2 are both loaded, so the
  // 100 for size 3 cannot come from a missing sheet.
  ASSERT_TRUE(r.Init(1 | 2 | 8, nullptr));
  DibSurface dst(120, 120, kRed);
  const int result =
      r.DrawCardAt(c.dc ? dst.dc() : nullptr, c.code, 0, 0, 60, 60, c.size, 0, 0, nullptr);
  EXPECT_EQ(c.expected, result) << "code " << std::hex << c.code << " size " << std::dec << c.size;
  if (result != 1) {
    int drawn = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) drawn += dst.Pixel(x, y) != kRed;
    EXPECT_EQ(0, drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, RendererCodes,
                         ::testing::Values(CodeCase{0x1E, 8, true, 1},    // big joker
                                           CodeCase{0x4E, 8, true, 1},    // mask as a card
                                           CodeCase{0x0D, 8, true, 40},   // row 0
                                           CodeCase{0x5D, 8, true, 40},   // row 5
                                           CodeCase{0x20, 8, true, 30},   // column 0
                                           CodeCase{0x2F, 8, true, 30},   // column 15
                                           CodeCase{0x0D, 8, false, 10},  // no DC first
                                           CodeCase{0x11, 4, true, 20},   // size not loaded
                                           CodeCase{0x0D, 16, true, 20},  // 20 before 40
                                           CodeCase{0x11, 3, true, 100},  // two sizes at once
                                           CodeCase{0x11, 0, true, 100}),
                         [](const ::testing::TestParamInfo<CodeCase>& info) {
                           char name[64];
                           // Test names must be unique and made of letters, digits and
                           // underscores. The first case becomes Code1E_Size8_Dc_Gives1.
                           std::snprintf(name, sizeof name, "Code%02X_Size%d_%s_Gives%d",
                                         info.param.code, info.param.size,
                                         info.param.dc ? "Dc" : "NoDc", info.param.expected);
                           return std::string(name);
                         });

// Run in a copy of this program in a folder without the card-face library.
TEST(Renderer, LibraryMissing_InitFailsAndDrawsNothing) {
  // The test runs twice. The first run copies the program and starts the copy with this variable
  // set. The copy takes this branch and leaves through exit, so it does not start another copy.
  if (std::getenv("ZENDRAL_RENDERER_CHILD")) {
    CZQCardRenderer r;
    const BOOL ok = r.Init(8, nullptr);
    DibSurface dst(80, 108, kRed);
    const int result = r.DrawCardAt(dst.dc(), 0x1E, 0, 0, 0, 0, 8, 0, 0, nullptr);
    int drawn = 0;
    for (int y = 0; y < 108; ++y)
      for (int x = 0; x < 80; ++x) drawn += dst.Pixel(x, y) != kRed;
    // 42 cannot be mistaken for the test framework's own exit codes: 0 would also come from a run
    // in which no test was selected, and 1 from an ordinary failure.
    std::exit(!ok && result == 20 && drawn == 0 ? 42 : 1);
  }
  char self[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  TempDir dir;
  const std::string copy = dir.file("renderer_alone.exe");
  ASSERT_TRUE(::CopyFileA(self, copy.c_str(), FALSE));
  ::SetEnvironmentVariableA("ZENDRAL_RENDERER_CHILD", "1");
  std::string cmd =
      "\"" + copy + "\" --gtest_filter=Renderer.LibraryMissing_InitFailsAndDrawsNothing";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // With no environment block given, the child inherits the parent's, so the variable must be set
  // before this call. The current directory is the temporary folder as well, so the library is not
  // found that way either.
  const BOOL started = ::CreateProcessA(copy.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        dir.path().c_str(), &si, &pi);
  ::SetEnvironmentVariableA("ZENDRAL_RENDERER_CHILD", nullptr);
  // Checked after the variable is removed, so a failed start does not leave it set for later
  // tests.
  ASSERT_TRUE(started);
  ::WaitForSingleObject(pi.hProcess, 60000);
  // If the child is still running after the 60 seconds, the code read is the one for an active
  // process, not 42, and the test fails.
  DWORD code = 0;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(42u, code);
}

TEST(TransparentBlt, KeyColourKeepsDestination) {
  // A 4 x 2 bitmap: magenta key at (0, 0) and (3, 1), blue and green elsewhere.
  DibSurface src(4, 2, RGB(0, 0, 255));
  src.FillRect(0, 0, 1, 1, RGB(255, 0, 255));
  src.FillRect(3, 1, 4, 2, RGB(255, 0, 255));
  src.FillRect(1, 1, 2, 2, RGB(0, 255, 0));
  DibSurface dst(10, 10, RGB(10, 20, 30));
  // Take the bitmap out of its DC so it can be selected again.
  HBITMAP hCopy = static_cast<HBITMAP>(::CopyImage(src.bitmap(), IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(nullptr, hCopy);
  CZQTransparentBlt blt;
  // The target is as large as the source, so a source pixel (x, y) lands on (2 + x, 3 + y): the
  // key pixels fall on (2, 3) and (5, 4), and the green one on (3, 4).
  blt.Draw(dst.dc(), RECT{2, 3, 6, 5}, hCopy, POINT{0, 0});
  ::DeleteObject(hCopy);
  EXPECT_EQ(RGB(10, 20, 30), dst.Pixel(2, 3));  // key
  EXPECT_EQ(RGB(0, 0, 255), dst.Pixel(3, 3));
  EXPECT_EQ(RGB(0, 255, 0), dst.Pixel(3, 4));
  EXPECT_EQ(RGB(10, 20, 30), dst.Pixel(5, 4));  // key
  EXPECT_EQ(RGB(10, 20, 30), dst.Pixel(6, 3));  // outside the rectangle
}
