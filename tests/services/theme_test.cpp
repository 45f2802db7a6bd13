/*
 * Checks where the theme folder and file are looked for, how values are read from a theme file,
 * and how a title is shortened when a real device context measures it. SetupThemePaths must run
 * before the folder and file are asked for: the getters take no arguments and give what the last
 * setup left behind. The tests that read values name their file themselves and do not depend on
 * that setup.
 */
#include "framework/services/zq_theme.h"

#include "framework/services/zq_skin_package.h"
#include "tests/services/win_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ThemePaths, WithoutSkinPackage_RootIsTheProgramFolder) {
  ASSERT_TRUE(SetupThemePaths("Zendral", nullptr));
  const std::string folder = ProgramFolder();  // with its trailing backslash
  EXPECT_EQ(folder + "Theme\\", ZQGetThemeFolder());
  EXPECT_EQ(folder + "Zendral.thm", ZQGetThemeFile());
  EXPECT_TRUE(ZQIsSkinnedLook());
}

TEST(ThemePaths, SkinPackageFourthPath_IsTheRoot) {
  CZQSkinPackage package;
  // Filled in directly, without Init, since the root is taken from this path alone. It has no
  // closing backslash; the setup adds one.
  std::strcpy(package.m_szPath4, "C:\\skins\\Zendral\\spring");
  ASSERT_TRUE(SetupThemePaths("Zendral", &package));
  EXPECT_STREQ("C:\\skins\\Zendral\\spring\\Theme\\", ZQGetThemeFolder());
  EXPECT_STREQ("C:\\skins\\Zendral\\spring\\Zendral.thm", ZQGetThemeFile());
}

TEST(ThemePaths, FourthPathTooDeepForTheThemeFolder_RootIsTheProgramFolder) {
  CZQSkinPackage package;
  // It fits its own 260 bytes, but not with "\\Theme\\" after it.
  const std::string deep = "C:\\skins\\" + std::string(MAX_PATH - 15, 'd');
  // 9 + 245 = 254 characters fit in 260 bytes, but the 7 of "\Theme\" would make 261. The folder
  // and the file then both fall back to the program folder, so they cannot end up under different
  // roots.
  std::strcpy(package.m_szPath4, deep.c_str());
  ASSERT_TRUE(SetupThemePaths("Zendral", &package));
  EXPECT_EQ(ProgramFolder() + "Theme\\", ZQGetThemeFolder());
  EXPECT_EQ(ProgramFolder() + "Zendral.thm", ZQGetThemeFile());
}

TEST(ThemeValues, ReadFromTheThemeFile) {
  TempDir dir;
  const std::string thm = dir.file("Zendral.thm");
  ASSERT_TRUE(TempDir::WriteAll(
      thm, "[ZQDLG]\r\nRed=255,0,0\r\nHexRed=0xFF0000\r\nDigit=7\r\nPos=12\r\nSize=30,40\r\n"));
  EXPECT_EQ(0x0000FF, GetThemeColor("ZQDLG", "Red", -1, thm.c_str()));
  EXPECT_EQ(0x0000FF, GetThemeColor("ZQDLG", "HexRed", -1, thm.c_str()));
  EXPECT_EQ(7, GetThemeColor("ZQDLG", "Digit", -1, thm.c_str()));
  EXPECT_EQ(-1, GetThemeColor("ZQDLG", "Missing", -1, thm.c_str()));
  int a = 1, b = 2;
  GetThemePair("ZQDLG", "Pos", &a, &b, thm.c_str());
  EXPECT_EQ(12, a);
  EXPECT_EQ(2, b) << "without a comma only the first is set";
  GetThemePair("ZQDLG", "Size", &a, &b, thm.c_str());
  EXPECT_EQ(40, b);
}

namespace {
// Measures in the font now selected into the context, so the expected widths follow the machine's
// fonts instead of fixed pixel counts.
int Width(HDC hdc, const char* text) {
  SIZE s{};
  ::GetTextExtentPoint32A(hdc, text, int(std::strlen(text)), &s);
  return s.cx;
}
}  // namespace

TEST(EllipsisText, FittingTitle_IsReturnedUnchanged) {
  HDC hdc = ::CreateCompatibleDC(nullptr);
  const char* title = "Zendral";
  EXPECT_EQ(title, EllipsisText(hdc, title, Width(hdc, title) + 5, 0));
  ::DeleteDC(hdc);
}

TEST(EllipsisText, LongTitle_IsShortenedToFitWithDots) {
  HDC hdc = ::CreateCompatibleDC(nullptr);
  const char* title = "A rather long window title for a narrow caption";
  // Exactly the room that 13 characters and the dots need, far less than the whole title.
  const int width = Width(hdc, "A rather long...");
  const std::string out = EllipsisText(hdc, title, width, 0);
  EXPECT_EQ("...", out.substr(out.size() - 3));
  EXPECT_LE(Width(hdc, out.c_str()), width) << out;
  // More than six bytes means more than three characters beside the dots; a result of little but
  // dots would pass the two checks above.
  EXPECT_GT(out.size(), 6u) << out;
  ::DeleteDC(hdc);
}

TEST(EllipsisText, VeryLongTitleWithWideRoom_EndsInDotsInsideItsBuffer) {
  HDC hdc = ::CreateCompatibleDC(nullptr);
  const std::string title(1100, 'W');
  const std::string fits(1050, 'W');
  const std::string out = EllipsisText(hdc, title.c_str(), Width(hdc, fits.c_str()), 0);
  // The room would take 1,050 letters, but the length stops at 1,020 kept bytes plus three dots.
  EXPECT_EQ(1023u, out.size());
  EXPECT_EQ("...", out.substr(out.size() - 3));
  EXPECT_EQ(title.substr(0, 1020), out.substr(0, 1020));
  ::DeleteDC(hdc);
}

TEST(EllipsisText, ChineseTitle_IsCutBetweenWholeCharacters) {
  HDC hdc = ::CreateCompatibleDC(nullptr);
  HFONT font = ::CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                             "WenQuanYi Micro Hei");
  // The old font is kept because a font must not be deleted while it is selected into a device
  // context.
  HGDIOBJ old = ::SelectObject(hdc, font);
  const char* title =
      "\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2\xB2\xE2\xCA\xD4\xD6\xD0\xCE\xC4";  // eight characters
  const std::string out =
      EllipsisText(hdc, title, Width(hdc, "\xD6\xD0\xCE\xC4\xB1\xEA...") + 1, 0);
  // One two-byte character and the dots make 5 bytes. The check has to stop the test here, as a
  // result under 3 bytes would make the substr length below wrap around.
  ASSERT_GE(out.size(), 5u);
  const std::string kept = out.substr(0, out.size() - 3);
  EXPECT_EQ(0u, kept.size() % 2) << "a whole number of two-byte characters";
  // An even length alone proves little; the kept bytes must also be the beginning of the title.
  EXPECT_EQ(0, std::memcmp(title, kept.data(), kept.size()));
  EXPECT_EQ("...", out.substr(out.size() - 3));
  ::SelectObject(hdc, old);
  ::DeleteObject(font);
  ::DeleteDC(hdc);
}
