// The card-face library: its exported class, its sheets and a contact sheet of every
// face at every size for people to look at (card_faces.png beside the test program).
#include "cardfaces/cards.h"

#include "framework/paint/zq_bitmap.h"
#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr COLORREF kRed = RGB(255, 0, 0);
// The contact sheet's background. The corner check there relies on no card painting over it at the
// rounded corners.
constexpr COLORREF kFelt = RGB(0, 110, 60);

// One card size: the flag used to ask for it, the size of a single cell, the bitmap resource's id
// and its colour depth.
struct Size {
  unsigned short flag;
  int w, h, id, bits;
};
constexpr Size kSizes[] = {
    {4, 27, 38, 132, 8},   {2, 42, 56, 133, 8},    {1, 54, 72, 135, 8},
    {8, 80, 108, 131, 24}, {16, 106, 144, 151, 8},
};

class CardsTest : public ::testing::Test {
 protected:
  // All five sizes are loaded, so the tests of this fixture can use any entry of kSizes.
  void SetUp() override { ASSERT_EQ(1, m_cards.Initialization(1 | 2 | 4 | 8 | 16)); }
  static int SheetIndex(unsigned short flag) {
    // The library keeps its sheets in this order, not by flag value: flag 4 is in slot 1 and flag
    // 2 in slot 2. If the slots change in the library, this list must follow.
    const unsigned short order[] = {1, 4, 2, 8, 16};
    for (int i = 0; i < 5; ++i)
      if (order[i] == flag) return i;
    return -1;
  }
  // The flag must be one of the five, because SheetIndex answers -1 for others and that would
  // index before the array.
  const CZQBitmap* Sheet(unsigned short flag) { return m_cards.m_pSheets[SheetIndex(flag)]; }
  Cards m_cards;
};

// Counts pixels that differ from the background, so 0 means that nothing visible was drawn.
int CountNot(const DibSurface& s, COLORREF cr) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.Pixel(x, y) != cr;
  return n;
}
}  // namespace

TEST_F(CardsTest, Initialization_LoadsEverySheetFromItsOwnModule) {
  // The sheets lie in the library's own resources, so the object must hold the library's handle
  // and not the one of the running program.
  EXPECT_EQ(::GetModuleHandleA("ZQCards.dll"), m_cards.m_hModule);
  EXPECT_EQ(1 | 2 | 4 | 8 | 16, m_cards.m_wFlags);
  for (const Size& s : kSizes) {
    ASSERT_NE(nullptr, Sheet(s.flag)) << "size " << s.flag;
    int w = 0, h = 0;
    ASSERT_TRUE(Sheet(s.flag)->GetSize(w, h));
    EXPECT_EQ(s.w * 14, w) << "size " << s.flag;
    EXPECT_EQ(s.h * 4, h) << "size " << s.flag;
  }
}

TEST_F(CardsTest, ShowCard_BigJokerAtSize8_Doubled160x216) {
  BitmapPixels sheet(Sheet(8)->GetSafeHandle());
  ASSERT_TRUE(sheet.ok());
  DibSurface dst(200, 240, kRed);
  // With width and height 0, size 8 is drawn at twice its cell, 160 x 216. The size 1 test below
  // shows the same zeros giving an unscaled card.
  ASSERT_EQ(1, m_cards.ShowCard(dst.dc(), 0x1E, 10, 10, 0, 0, 8, 0, 0));
  int wrong = 0;
  for (int y = 0; y < 216; ++y) {
    for (int x = 0; x < 160; ++x) {
      // Each source pixel covers 2 x 2 target pixels, hence the halved coordinates. Code 0x1E is
      // column 13 of row 0, and the mask is in the same column of row 3.
      const COLORREF face = sheet.Pixel(13 * 80 + x / 2, y / 2);
      const COLORREF mask = sheet.Pixel(13 * 80 + x / 2, 3 * 108 + y / 2);
      if (dst.Pixel(10 + x, 10 + y) != ((kRed & mask) | face)) ++wrong;
    }
  }
  EXPECT_EQ(0, wrong);
  EXPECT_EQ(kRed, dst.Pixel(10, 10));    // outside the mask: the background stays
  EXPECT_EQ(kRed, dst.Pixel(169, 225));  // the far corner, outside the mask as well
  EXPECT_EQ(kRed, dst.Pixel(170, 100));  // nothing right of the card
  EXPECT_EQ(kRed, dst.Pixel(90, 226));   // nor below it
  EXPECT_NE(kRed, dst.Pixel(90, 118));
}

TEST_F(CardsTest, ShowCard_Size1_Unscaled54x72) {
  BitmapPixels sheet(Sheet(1)->GetSafeHandle());
  DibSurface dst(80, 90, kRed);
  ASSERT_EQ(1, m_cards.ShowCard(dst.dc(), 0x1E, 10, 10, 0, 0, 1, 0, 0));
  // The middle of the cell is compared directly because the mask is black there, so the face
  // arrives unchanged.
  EXPECT_EQ(sheet.Pixel(13 * 54 + 27, 36), dst.Pixel(10 + 27, 10 + 36));
  EXPECT_EQ(kRed, dst.Pixel(64, 40));
  EXPECT_EQ(kRed, dst.Pixel(40, 82));
  // Column 10 + 53 = 63 is the last one of the card, and column 64 above is already background.
  EXPECT_NE(kRed, dst.Pixel(63, 40));
}

struct ShowCase {
  // Becomes part of the test's name, so it must be unique and hold just letters and digits.
  const char* name;
  unsigned short code;
  unsigned short size;
  bool dc;
  int expected;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class CardsCodes : public ::testing::TestWithParam<ShowCase> {};

// Some cases break two rules to fix the order of the checks. 0x50 has a bad row and a bad column
// and gives 40, not 30. With a null DC it gives 10, and with a size that was not loaded it gives
// 20.
TEST_P(CardsCodes, ShowCard_CodeAndNothingDrawn) {
  const ShowCase& c = GetParam();
  Cards cards;
  // Sizes 4 and 16 stay out, so size 16 can stand for one that was not initialised.
  ASSERT_EQ(1, cards.Initialization(1 | 2 | 8));
  DibSurface dst(240, 240, kRed);
  EXPECT_EQ(c.expected,
            cards.ShowCard(c.dc ? dst.dc() : nullptr, c.code, 0, 0, 0, 0, c.size, 0, 0));
  if (c.expected != 1) {
    EXPECT_EQ(0, CountNot(dst, kRed));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CardsCodes,
    ::testing::Values(ShowCase{"BigJoker", 0x1E, 8, true, 1}, ShowCase{"Code0F", 0x0F, 8, true, 40},
                      ShowCase{"Code50", 0x50, 8, true, 40}, ShowCase{"Code10", 0x10, 8, true, 30},
                      ShowCase{"Code1F", 0x1F, 8, true, 30}, ShowCase{"NullDc", 0x1E, 8, false, 10},
                      ShowCase{"NullDcBeforeBadCode", 0x50, 8, false, 10},
                      ShowCase{"Size16NotInitialised", 0x1E, 16, true, 20},
                      ShowCase{"NotInitialisedBeforeBadCode", 0x50, 16, true, 20},
                      ShowCase{"Size3", 0x1E, 3, true, 100}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST(Cards, FailedInitialization_FlagsRememberedSheetMissing_Gives20) {
  // The state a failed Initialization leaves: the flag is set, the sheet is not there.
  Cards cards;
  cards.m_wFlags = 8;
  DibSurface dst(200, 240, kRed);
  // ShowCard must look at the sheet itself and not rely on the flag, or it would use a null
  // pointer here. The answer is the same 20 as for a size that was never asked for.
  EXPECT_EQ(20, cards.ShowCard(dst.dc(), 0x1E, 0, 0, 0, 0, 8, 0, 0));
  EXPECT_EQ(0, CountNot(dst, kRed));
}

TEST_F(CardsTest, ShowCard_NullRectOnMemoryDc_DrawsNothing) {
  DibSurface dst(200, 240, kRed);
  // The missing rectangle gives the same code as a missing DC, since a memory DC has no window to
  // supply an area.
  EXPECT_EQ(10, m_cards.ShowCard(dst.dc(), 0x1E, nullptr, 8, nullptr));
  EXPECT_EQ(0, CountNot(dst, kRed));
}

TEST_F(CardsTest, ShowCard_RectForm_InclusiveRectAndCellSourceByDefault) {
  DibSurface a(100, 120, kRed), b(100, 120, kRed);
  // Inclusive edges give 84 - 5 + 1 = 80 columns and 112 - 5 + 1 = 108 rows.
  const RECT rc = {5, 5, 84, 112};  // 80 x 108 with the right and bottom included
  ASSERT_EQ(1, m_cards.ShowCard(a.dc(), 0x21, &rc, 8, nullptr));
  // The same card with everything spelled out. The null size in the call above must give the same
  // pixels as passing 80 and 108 here.
  ASSERT_EQ(1, m_cards.ShowCard(b.dc(), 0x21, 5, 5, 80, 108, 8, 80, 108));
  int differ = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 100; ++x) differ += a.Pixel(x, y) != b.Pixel(x, y);
  EXPECT_EQ(0, differ);
  EXPECT_NE(kRed, a.Pixel(44, 112));
  // Row 112 is still card and row 113 is not, which pins the bottom edge as inclusive.
  EXPECT_EQ(kRed, a.Pixel(44, 113));
}

TEST(Cards, Destructor_DeletesAllFiveSheets) {
  // Declared outside the block so that the handles can still be checked after the destructor has
  // run.
  HBITMAP handles[5] = {};
  {
    Cards cards;
    ASSERT_EQ(1, cards.Initialization(31));
    for (int i = 0; i < 5; ++i) {
      ASSERT_NE(nullptr, cards.m_pSheets[i]);
      handles[i] = cards.m_pSheets[i]->GetSafeHandle();
      EXPECT_EQ(OBJ_BITMAP, DWORD(::GetObjectType(handles[i])));
    }
  }
  // GDI reports type 0 for a handle that no longer names an object, so this proves the bitmaps
  // were deleted and not just dropped.
  for (HBITMAP h : handles) EXPECT_EQ(0u, DWORD(::GetObjectType(h)));
}

TEST(Cards, Exports_ByOrdinal) {
  HMODULE h = ::GetModuleHandleA("ZQCards.dll");
  ASSERT_NE(nullptr, h);
  // The position in this list is the ordinal, starting at 1, so the order matters. The names are
  // mangled C++ ones and hold the parameter types, with t for unsigned short and s for short, so
  // changing a signature changes the name.
  const char* names[] = {"_ZN5CardsC1Ev",
                         "_ZN5CardsD1Ev",
                         "_ZTV5Cards",
                         "_ZN5Cards14InitializationEt",
                         "_ZN5Cards8ShowCardEP5HDC__tssttttt",
                         "_ZN5Cards8ShowCardEP5HDC__tPK7tagRECTtPK7tagSIZE"};
  for (int i = 0; i < 6; ++i) {
    FARPROC byName = ::GetProcAddress(h, names[i]);
    ASSERT_NE(nullptr, byName) << names[i];
    // A small number passed in place of a name asks for the export by ordinal, and both ways must
    // lead to the same address.
    EXPECT_EQ(byName, ::GetProcAddress(h, MAKEINTRESOURCEA(i + 1))) << "ordinal " << i + 1;
  }
}

TEST(Cards, VersionResource) {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(::GetModuleHandleA("ZQCards.dll"), path, MAX_PATH);
  DWORD ignored = 0;
  // The size is 0 when the file has no version data, which the empty check below catches.
  std::vector<char> info(::GetFileVersionInfoSizeA(path, &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(::GetFileVersionInfoA(path, 0, DWORD(info.size()), info.data()));
  // Will point into the info buffer, so it is valid only as long as that vector is.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT n = 0;
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &n));
  // Each half holds two 16-bit parts, so the two values together read as version 1.0.0.2.
  EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
  EXPECT_EQ(0x00000002u, fixed->dwFileVersionLS);
  EXPECT_EQ(DWORD(VFT_DLL), fixed->dwFileType);
  const std::pair<const char*, const char*> texts[] = {
      {"FileDescription", "Cards DLL"},
      {"InternalName", "Cards"},
      {"OriginalFilename", "Cards.DLL"},
      {"ProductName", "Cards Dynamic Link Library"},
      {"SpecialBuild", "2"}};
  for (const auto& t : texts) {
    char* value = nullptr;
    // The block is named by language and code page in hex: 0804 is simplified Chinese and 04b0 is
    // 1200, Unicode.
    const std::string key = std::string("\\StringFileInfo\\080404b0\\") + t.first;
    ASSERT_TRUE(::VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &n))
        << t.first;
    EXPECT_STREQ(t.second, value) << t.first;
  }
}

TEST(Cards, SheetResources_SizesAndDepths) {
  HMODULE h = ::GetModuleHandleA("ZQCards.dll");
  for (const Size& s : kSizes) {
    // Asks for the language explicitly instead of leaving the choice to the system's settings.
    // Type 2 is the standard bitmap type.
    HRSRC r = ::FindResourceExA(h, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(s.id),
                                MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    ASSERT_NE(nullptr, r) << "bitmap " << s.id << " in language 2052";
    // The resource data begins with the info header, so it can be read in place. It belongs to the
    // loaded module and is not freed here.
    const BITMAPINFOHEADER* bih =
        static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(h, r)));
    EXPECT_EQ(s.w * 14, bih->biWidth) << s.id;
    EXPECT_EQ(s.h * 4, bih->biHeight) << s.id;
    EXPECT_EQ(s.bits, bih->biBitCount) << s.id;
  }
}

// Where the mask is white every face is pure black; the mask itself is only black and white.
TEST_F(CardsTest, Sheets_FacesBlackOutsideTheMask) {
  for (const Size& s : kSizes) {
    BitmapPixels sheet(Sheet(s.flag)->GetSafeHandle());
    ASSERT_TRUE(sheet.ok());
    int notBlack = 0, notMaskColour = 0, whiteInMask = 0;
    for (int y = 0; y < s.h; ++y) {
      for (int x = 0; x < s.w; ++x) {
        const COLORREF m = sheet.Pixel(13 * s.w + x, 3 * s.h + y);
        if (m != RGB(0, 0, 0) && m != RGB(255, 255, 255)) ++notMaskColour;
        // Only positions under the white part matter from here on. A face with any colour there
        // would be ORed into the background and show as a stain around the card.
        if (m != RGB(255, 255, 255)) continue;
        ++whiteInMask;
        for (int row = 0; row < 4; ++row)
          for (int col = 0; col < 14; ++col)
            if (!(row == 3 && col == 13) && sheet.Pixel(col * s.w + x, row * s.h + y) != 0)
              ++notBlack;
      }
    }
    EXPECT_EQ(0, notMaskColour) << "size " << s.flag;
    EXPECT_EQ(0, notBlack) << "size " << s.flag;
    // More than four pixels means that more than the bare corner points are cut away.
    EXPECT_GT(whiteInMask, 4) << "size " << s.flag << ": the corners are rounded";
    EXPECT_EQ(RGB(255, 255, 255), sheet.Pixel(13 * s.w, 3 * s.h)) << "size " << s.flag;
    EXPECT_EQ(RGB(0, 0, 0), sheet.Pixel(13 * s.w + s.w / 2, 3 * s.h + s.h / 2))
        << "size " << s.flag;
  }
}

TEST_F(CardsTest, ContactSheet_EveryFaceAtEverySize) {
  const int gap = 6;
  int width = 0, height = gap;
  for (const Size& s : kSizes) {
    // The widest size sets the page: 6 + 14 * (106 + 6) = 1574 for the 106-wide cards.
    width = std::max(width, gap + 14 * (s.w + gap));
    height += 4 * (s.h + gap) + gap;
  }
  DibSurface page(width, height, kFelt);
  int top = gap, drawn = 0, cornersOk = 0;
  for (const Size& s : kSizes) {
    for (int row = 1; row <= 4; ++row) {
      for (int col = 1; col <= 14; ++col) {
        if (row == 4 && col == 14) continue;  // the mask is not a card
        // Columns count from 1 as in the card codes, so the first card starts at x = 6.
        const short x = short(gap + (col - 1) * (s.w + gap));
        const short y = short(top + (row - 1) * (s.h + gap));
        // Width and height are given because zeros would draw size 8 doubled, and its cards would
        // then overlap.
        drawn += m_cards.ShowCard(page.dc(), (unsigned short)(row * 16 + col), x, y,
                                  (unsigned short)s.w, (unsigned short)s.h, s.flag, 0, 0) == 1;
        // Looks at the top left and bottom right pixel of the card, which the white mask corners
        // must leave as felt.
        cornersOk += page.Pixel(x, y) == kFelt && page.Pixel(x + s.w - 1, y + s.h - 1) == kFelt;
      }
    }
    // Must use the same step as the height sum above, or the lower sizes would run off the page.
    top += 4 * (s.h + gap) + gap;
  }
  // A sheet has 4 * 14 = 56 cells, less the mask, so 55 cards for each of the five sizes.
  EXPECT_EQ(5 * 55, drawn);
  EXPECT_EQ(5 * 55, cornersOk);

  // Three bytes a pixel in red, green, blue order, with no padding between rows. The size is
  // computed as size_t to keep the product out of int.
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = page.Pixel(x, y);
      uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  const std::string path = png_writer::ShotPath("card_faces.png");
  ASSERT_TRUE(png_writer::Write(path, width, height, rgb)) << path;
  EXPECT_TRUE(TempDir::Exists(path));
}
