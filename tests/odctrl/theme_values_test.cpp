/*
 * Checks the helpers that turn theme text into values: numbers and colours, points, separated
 * pieces, image specs and the path of the resource library. The cases call plain functions on
 * literal text and share no state, so they need no loaded theme and can run in any order. Two of
 * them walk a table and print the text that failed.
 */
#include "odctrl/od_theme_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ValueCase {
  const char* text;
  int def;
  int expected;
};

TEST(ThemeValues, ParseValue_NumbersAndColours) {
  const ValueCase cases[] = {
      {"#255#128#0", 7, int(ODMakeColor(255, 128, 0))},
      {"#300#0#0", 7, 44},  // each component keeps its low 8 bits
      {"#10", 7, 10},       // missing components count 0
      {"#", 7, 0},
      {"#1#x#3", 7, 1},  // reading stops at what cannot be read
      {"12abc", 7, 12},
      {"abc", 7, 0},
      {"-5", 7, -5},
      {"  42", 7, 42},
      {"", 7, 7},
      {"4294967295", 7, -1},  // wraps at 32 bits, never overflows
  };
  for (const ValueCase& c : cases) EXPECT_EQ(ODParseValue(c.text, c.def), c.expected) << c.text;
  // Null gives the default, as the empty string does. Text that is there but holds no number, such
  // as abc, gives 0 instead.
  EXPECT_EQ(ODParseValue(nullptr, 9), 9);
}

TEST(ThemeValues, ParseValue_ReadsAtMost255Characters) {
  // The 7 is character 256 here, so it is not read and the blanks alone give 0, not the default 3.
  // After 254 blanks it is character 255 and still counts.
  std::string text(255, ' ');
  EXPECT_EQ(ODParseValue((text + "7").c_str(), 3), 0);
  EXPECT_EQ(ODParseValue((std::string(254, ' ') + "7").c_str(), 3), 7);
}

struct PointCase {
  const char* text;
  BOOL ok;
  int x, y;
};

TEST(ThemeValues, ParsePoint_Cases) {
  // The empty text alone is refused, and it leaves the 11 and 22 set below untouched. Reading
  // stops at a number that is not there, so (,7) gives 0,0 and not 0,7.
  const PointCase cases[] = {
      {"(5,7)", TRUE, 5, 7}, {"(5", TRUE, 5, 0},   {"(-3, 4)", TRUE, -3, 4},
      {"5,7", TRUE, 0, 0},   {"(,7)", TRUE, 0, 0}, {"", FALSE, 11, 22},
  };
  for (const PointCase& c : cases) {
    int x = 11, y = 22;
    EXPECT_EQ(ODParsePoint(c.text, &x, &y), c.ok) << c.text;
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
  }
}

TEST(ThemeValues, SplitString_CountsEveryPieceButCopiesAtMostMax) {
  char a[4] = "---", b[4] = "---";
  char* fields[] = {a, b};
  // The result counts zzz too, though two pieces are copied, so a result above the maximum tells
  // that pieces were left out.
  EXPECT_EQ(ODSplitString(',', "x,yy,zzz", 2, fields, sizeof a), 3);
  EXPECT_STREQ(a, "x");
  EXPECT_STREQ(b, "yy");
  EXPECT_EQ(ODSplitString(',', "", 2, fields, sizeof a), 1);
  EXPECT_STREQ(a, "");
  EXPECT_EQ(ODSplitString(',', "a,b", 0, fields, sizeof a), 0);
}

TEST(ThemeValues, SplitString_LongPieceIsCutToItsBuffer) {
  char a[4] = "", b[4] = "";
  char* fields[] = {a, b};
  EXPECT_EQ(ODSplitString(',', "abcdefgh,ij", 2, fields, sizeof a), 2);
  // Four bytes hold three letters and the closing zero; the rest of the piece is dropped and does
  // not spill into b.
  EXPECT_STREQ(a, "abc");
  EXPECT_STREQ(b, "ij");
}

TEST(ThemeValues, ImageSpec_KindsAndDefaults) {
  ODImageSpec imageSpec;
  ASSERT_TRUE(ODParseImageSpec("0,12", &imageSpec));
  EXPECT_EQ(imageSpec.kind, ODImageSpecKind::kThemeImage);
  EXPECT_EQ(imageSpec.nId, 12);
  EXPECT_EQ(imageSpec.nTransparency, -1);
  EXPECT_EQ(imageSpec.nCells, 1);
  EXPECT_EQ(imageSpec.nStates, 1);
  EXPECT_EQ(imageSpec.nFrames, 1);
  EXPECT_EQ(imageSpec.nDelay, 0);

  ASSERT_TRUE(ODParseImageSpec("0,12,16711935,8,2,4,100", &imageSpec));
  EXPECT_EQ(imageSpec.nTransparency, 16711935);
  EXPECT_EQ(imageSpec.nCells, 8);
  EXPECT_EQ(imageSpec.nStates, 2);
  EXPECT_EQ(imageSpec.nFrames, 4);
  EXPECT_EQ(imageSpec.nDelay, 100);

  ASSERT_TRUE(ODParseImageSpec("1, walk.gif", &imageSpec));
  EXPECT_EQ(imageSpec.kind, ODImageSpecKind::kAnimation);
  EXPECT_EQ(imageSpec.strFile, " walk.gif");

  // An unknown kind is refused, and so is a kind with no second field.
  EXPECT_FALSE(ODParseImageSpec("2,12", &imageSpec));
  EXPECT_FALSE(ODParseImageSpec("0", &imageSpec));
  EXPECT_FALSE(ODParseImageSpec("", &imageSpec));
}

TEST(ThemeValues, ImageSpec_LongFileNameIsCut) {
  ODImageSpec imageSpec;
  const std::string file(2000, 'f');
  ASSERT_TRUE(ODParseImageSpec(("1," + file).c_str(), &imageSpec));
  EXPECT_EQ(imageSpec.strFile.size(), OD_SPEC_FIELD_SIZE - 1);
}

TEST(ThemeValues, ResourceLibraryPath_BareNameOnlyFromIniFolder) {
  EXPECT_EQ(ODResourceLibraryPath("C:\\share\\odctrls\\a.ini", "ODCtrlRes.dll"),
            "C:\\share\\odctrls\\ODCtrlRes.dll");
  EXPECT_EQ(ODResourceLibraryPath("C:\\share\\odctrls\\a.ini", "D:\\lib\\x.dll"), "D:\\lib\\x.dll");
  EXPECT_EQ(ODResourceLibraryPath("C:\\share\\odctrls\\a.ini", ""), "C:\\share\\odctrls\\");
  // Never a name the system would search for along its path.
  EXPECT_EQ(ODResourceLibraryPath("a.ini", "x.dll"), ".\\x.dll");
}

}  // namespace
