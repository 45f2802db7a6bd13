/*
 * Pins down the text helpers with fixed inputs: version numbers, number parsing, path cutting and
 * searching, double-byte text, theme values and shortening with dots. The functions are called on
 * their own and the tests share no state, so their order does not matter. Several cases use a
 * character whose second byte has the code of a backslash, because a search byte by byte would cut
 * or match in the middle of it. The shortening tests pass in their own width function, so no font
 * is involved.
 */
#include "framework/services/zq_text_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Version4, DottedOrCommaParts_MissingPartsZero) {
  struct Case {
    const char* text;
    WORD parts[4];
  } cases[] = {
      {"1.2", {1, 2, 0, 0}},     {"1,2,3,4,5", {1, 2, 3, 4}}, {"2.5.1.29", {2, 5, 1, 29}},
      {"2,4,9,9", {2, 4, 9, 9}}, {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Has room for exactly four parts. The fifth number of "1,2,3,4,5" must be dropped, or it
    // would be written past the end.
    WORD got[4];
    ParseVersion4(c.text, got);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.parts[i], got[i]) << c.text << " part " << i;
  }
}

TEST(PackDottedVersion, BytesFromTheHighestDown) {
  // Each part takes one byte, the first the highest: 2, 21, 6, 26 become 02 15 06 1A.
  EXPECT_EQ(0x0215061Au, PackDottedVersion("2.21.6.26"));
  EXPECT_EQ(0x0215061Au, PackDottedVersion("v2.21.6.26"));
  EXPECT_EQ(0x012C0000u, PackDottedVersion("1.300")) << "300 wraps to 44 (0x2C)";
  EXPECT_EQ(0x01020000u, PackDottedVersion("1.2 beta"));
}

TEST(ParseIntHexOrDec, HexInEitherCaseDecimalWithBlanks) {
  EXPECT_EQ(0xFF00AB, ParseIntHexOrDec("0xff00ab"));
  EXPECT_EQ(0xFF00AB, ParseIntHexOrDec("0XFF00AB"));
  EXPECT_EQ(-42, ParseIntHexOrDec("  -42"));
  // A prefix without digits gives 0, and in the next case reading stops at the first character
  // that is no hex digit.
  EXPECT_EQ(0, ParseIntHexOrDec("0x"));
  EXPECT_EQ(0x12, ParseIntHexOrDec("0x12zz"));
}

TEST(ZQAtol, OutOfRange_IsClampedNotUndefined) {
  EXPECT_EQ(INT32_MAX, ZQAtol("99999999999999999999999"));
  EXPECT_EQ(INT32_MIN, ZQAtol("-99999999999"));
}

TEST(NextListInt, ThreeNumbersInAnyMix_ThenNone) {
  // Each call returns the place where the next one goes on. Blanks and commas in any number make
  // one separator, so ",," gives no zero between 22 and 333.
  const char* p = " 1, 22 ,,333 ";
  int v = 0;
  p = NextListInt(p, &v);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1, v);
  p = NextListInt(p, &v);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(22, v);
  p = NextListInt(p, &v);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(333, v);
  // The last number leaves an empty text, not null. Null comes only from the call that finds no
  // number, so a loop can use the value first and then ask again.
  EXPECT_STREQ("", p);
  EXPECT_EQ(nullptr, NextListInt(p, &v));
}

TEST(NextListInt, OnlySeparators_GivesNone) {
  int v = 7;
  // Without a number the output keeps its old value, here 7.
  EXPECT_EQ(nullptr, NextListInt(" , ", &v));
  EXPECT_EQ(7, v);
}

TEST(CutLastPathPart, ProgramPath_LeavesFolderWithoutBackslash) {
  char path[] = "C:\\Games\\Zendral\\zendral.exe";
  EXPECT_EQ(1, CutLastPathPart(path));
  EXPECT_STREQ("C:\\Games\\Zendral", path);
  // A colon separates too and is cut along with the name, so only the drive letter remains.
  char drive[] = "C:zendral.exe";
  EXPECT_EQ(1, CutLastPathPart(drive));
  EXPECT_STREQ("C", drive);
}

TEST(CutLastPathPart, NoSeparatorOrNoPath_CutsNothing) {
  char bare[] = "zendral.exe";
  EXPECT_EQ(0, CutLastPathPart(bare));
  EXPECT_STREQ("zendral.exe", bare);
  EXPECT_EQ(0, CutLastPathPart(nullptr));
}

TEST(CutLastPathPart, TrailByteLikeBackslash_IsNoSeparator) {
  // 0x95 0x5C is one double-byte character whose second byte looks like '\'.
  char path[] =
      "C:\\dir\\a\x95\x5C"
      "b.exe";
  // A search byte by byte would stop at the 0x5C and leave half a character at the end of the
  // path.
  EXPECT_EQ(1, CutLastPathPart(path));
  EXPECT_STREQ("C:\\dir", path);
}

TEST(FindNoCase, CapitalExtension_FoundAtSameOffset) {
  const char* path = "C:\\theme\\BACK.BMP";
  // "C:\theme\" is 9 characters and "BACK" 4 more, so the extension begins at 13.
  EXPECT_EQ(path + 13, FindNoCase(path, ".bmp"));
  EXPECT_EQ(nullptr, FindNoCase(path, ".png"));
}

TEST(ReverseFindText, LastOccurrenceAtOrBeforeStart) {
  // The dots are at 2 and 5. A start of -1 searches from the end; a start of 4 passes over the dot
  // at 5.
  EXPECT_EQ(5, ReverseFindText("ab.cd.ef", ".", -1));
  EXPECT_EQ(2, ReverseFindText("ab.cd.ef", ".", 4));
  EXPECT_EQ(-1, ReverseFindText("abc", "", -1));
  EXPECT_EQ(-1, ReverseFindText("", "a", -1));
  EXPECT_EQ(-1, ReverseFindText("abc", "x", 99));
}

TEST(ReverseFindText, PatternAtTheStart_IsFound) {
  // The other match begins at 3, after the start, so the search has to go down to index 0 and test
  // that as well.
  EXPECT_EQ(0, ReverseFindText("abcabc", "abc", 2));
}

TEST(ReverseFindText, TrailByteLikeTheBackslash_IsNoMatch) {
  // 0x95 0x5C is one character whose second byte is the code of a backslash.
  EXPECT_EQ(-1, ReverseFindText("ab\x95\\share", "\\share", -1));
  // The later lookalike at 11 is passed over in favour of the real backslash at 2.
  EXPECT_EQ(2, ReverseFindText("c:\\share\\x\x95\\share", "\\share", -1));
}

TEST(VersionTexts, OneTwoThreeFour_FullAndShort) {
  // Each DWORD holds two numbers, the first in its high word. The second number is padded to two
  // digits, so 2 prints as "02"; the short form leaves out the third.
  const DWORD ms = (1u << 16) | 2, ls = (3u << 16) | 4;
  EXPECT_EQ("1.02.3.4", ZQFormatFullVersion(ms, ls));
  EXPECT_EQ("1.02 Beta4", ZQFormatShortVersion(ms, ls));
}

TEST(VersionTexts, FourthNumber255_HasNoBetaSuffix) {
  EXPECT_EQ("3.10", ZQFormatShortVersion((3u << 16) | 10, (0u << 16) | 255));
}

TEST(InternalName, ProgramNameThenResource) {
  EXPECT_TRUE(ZQInternalNameMatches("zendral", "zendral_936_Resource"));
  EXPECT_FALSE(ZQInternalNameMatches("zendral", "zendral_936_Res"));
  EXPECT_FALSE(ZQInternalNameMatches("zendral", "other_936_Resource"));
  EXPECT_FALSE(ZQInternalNameMatches("zendral", "Zendral_936_Resource")) << "compared exactly";
}

TEST(CopyText, CutsToSizeLessOneWithoutSplittingCharacters) {
  char buf[4];
  EXPECT_EQ(3u, ZQCopyText(buf, sizeof buf, "abcdef"));
  EXPECT_STREQ("abc", buf);
  // Three bytes of room hold "a" and one whole two-byte character.
  EXPECT_EQ(3u, ZQCopyText(buf, sizeof buf, "a\xD6\xD0\xCE\xC4"));
  EXPECT_STREQ("a\xD6\xD0", buf);
  char small[3];
  // Two bytes of room would end between the halves of the character, so only "a" is copied and the
  // result is 1.
  EXPECT_EQ(1u, ZQCopyText(small, sizeof small, "a\xD6\xD0"));
  EXPECT_STREQ("a", small);
}

TEST(CompareNoCase, AsciiIgnoresCase_DoubleByteTrailsExact) {
  EXPECT_TRUE(ZQEqualNoCase("ZQTheme.INI", "zqtheme.ini"));
  // 0x81 0x41 and 0x81 0x61 are two different characters.
  EXPECT_FALSE(ZQEqualNoCase("\x81\x41", "\x81\x61"));
}

TEST(PlainFolderName, OnlyOneFolderNameIsAccepted) {
  // "a..b" is refused as well: two dots in a row are not accepted anywhere in the name. The last
  // good name ends in 0x5C, but as the second half of a character.
  for (const char* bad : {"", ".", "..", "..\\x", "a\\b", "a/b", "c:x", "a..b", "skin\\..\\.."})
    EXPECT_FALSE(ZQIsPlainFolderName(bad)) << "'" << bad << "'";
  for (const char* good : {"Zendral_skin_1", "skin.v2", "\xC6\xA4\xB7\xF4", "a\x95\x5C"})
    EXPECT_TRUE(ZQIsPlainFolderName(good)) << "'" << good << "'";
}

TEST(P80IniPath, ProgramInsideShare_UsesShareUnderSameParent) {
  // The path is cut at its "share" folder and comes back in lower case, followed by the fixed
  // "Share\LangRsc.ini".
  EXPECT_EQ("c:\\games\\Share\\LangRsc.ini", ZQP80IniPathFromFolder("C:\\Games\\share\\zendral"));
}

TEST(P80IniPath, NoShareInPath_UsesShareBesideProgramFolder) {
  EXPECT_EQ("c:\\games\\Share\\LangRsc.ini", ZQP80IniPathFromFolder("C:\\Games\\Zendral"));
  // Without a backslash there is no parent folder to put the share in.
  EXPECT_EQ("", ZQP80IniPathFromFolder("nofolder"));
}

TEST(ThemeColor, ValueForms) {
  // A Windows colour has red in its lowest byte, so "255,0,0" is 255 while the digits of 0xFF0000
  // have to be swapped. Sums are not masked: 300 spills over into the green byte.
  struct Case {
    const char* value;
    int expected;
  } cases[] = {
      {"255,0,0", 0x0000FF},   // pure red as a Windows colour
      {"0xFF0000", 0x0000FF},  // the same written as 0xRRGGBB
      {"7", 7},                // one character: its number
      {"10,2", 10 + 2 * 256},  // x,y
      {"1,2,", 1 + 2 * 256},   // missing third number counts 0
      {"300,0,0", 300},        // numbers are not limited to 255
      {"", -5},                // empty: the default
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ZQThemeColorFromText(c.value, -5)) << c.value;
}

TEST(ThemePair, WithoutComma_SetsOnlyFirst) {
  int a = -1, b = -1;
  ZQThemePairFromText("12", &a, &b);
  EXPECT_EQ(12, a);
  EXPECT_EQ(-1, b);
  ZQThemePairFromText("3,4,5", &a, &b);
  EXPECT_EQ(3, a);
  EXPECT_EQ(4, b);
  ZQThemePairFromText("", &a, &b);
  EXPECT_EQ(3, a);
}

namespace {
// Every byte is one unit wide.
int ByteWidth(void*, const char*, int n) { return n; }
}  // namespace

TEST(Ellipsis, TextThatFits_IsKeptWhole) {
  bool shortened = true;
  // A width equal to the room counts as fitting.
  EXPECT_EQ(5u, ZQEllipsisKeepLength("hello", 5, 5, 0, ByteWidth, nullptr, &shortened));
  EXPECT_FALSE(shortened);
}

TEST(Ellipsis, TooWide_KeepsWhatFitsBesideDots) {
  bool shortened = false;
  // The room of 9 less 2 less 3 for the dots leaves 4 bytes: "hell".
  EXPECT_EQ(4u, ZQEllipsisKeepLength("hello world", 11, 9, 2, ByteWidth, nullptr, &shortened));
  EXPECT_TRUE(shortened);
}

TEST(Ellipsis, ChineseText_IsCutBetweenWholeCharacters) {
  const char* text = "\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2";  // four characters, eight bytes
  bool shortened = false;
  // Room for 6 units: 3 for "..." leaves 3, which holds one whole character.
  EXPECT_EQ(2u, ZQEllipsisKeepLength(text, 8, 6, 0, ByteWidth, nullptr, &shortened));
}

TEST(Ellipsis, LongTextWithWideRoom_LeavesRoomForDotsAndTheZero) {
  // 1,100 bytes, of which 1,050 would fit: the result buffer holds only 1,020 and "...".
  const std::string text(1100, 'a');
  bool shortened = false;
  // 1,020 bytes, three dots and the closing zero make 1,024.
  EXPECT_EQ(ZQ_ELLIPSIS_MAX_KEEP, ZQEllipsisKeepLength(text.c_str(), text.size(), 1053, 0,
                                                       ByteWidth, nullptr, &shortened));
  EXPECT_TRUE(shortened);
}

TEST(Ellipsis, NothingFits_KeepsTheFirstCharacter) {
  bool shortened = false;
  // The room is too small even for the dots, yet one whole character is kept, so the result can be
  // wider than the room.
  EXPECT_EQ(2u, ZQEllipsisKeepLength("\xD6\xD0\xCE\xC4", 4, 1, 0, ByteWidth, nullptr, &shortened));
}
