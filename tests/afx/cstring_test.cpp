/*
 * Pins down the string class with byte strings in code page 936. Lengths and positions count
 * bytes, while searches and case changes must step over a double-byte character as a whole. The
 * remaining tests cover out-of-range arguments, edits in place and writing through the raw buffer.
 */
#include "afx/cstring.h"

#include <gtest/gtest.h>

#include <cstring>

// "中文" in code page 936: two double-byte characters.
static const char kZhong[] = "\xD6\xD0";
static const char kWen[] = "\xCE\xC4";

TEST(CString, Format_GrowsPastSmallBuffer) {
  CString s;
  s.Format("%s-%d", std::string(1000, 'x').c_str(), 7);
  // 1000 characters from %s and two more for "-7".
  EXPECT_EQ(1002, s.GetLength());
  EXPECT_EQ(CString("-7"), s.Right(2));
}

TEST(CString, MidLeftRight_ClampToLength) {
  CString s("abcdef");
  EXPECT_EQ(CString("cde"), s.Mid(2, 3));
  EXPECT_EQ(CString("ef"), s.Mid(4, 100));
  // A start beyond the end gives an empty string, as does the negative count for Right below.
  EXPECT_EQ(CString(""), s.Mid(10));
  EXPECT_EQ(CString("ab"), s.Left(2));
  EXPECT_EQ(CString("abcdef"), s.Left(99));
  EXPECT_EQ(CString("def"), s.Right(3));
  EXPECT_EQ(CString(""), s.Right(-1));
}

TEST(CString, Find_SkipsTrailBytesOfDoubleByteCharacters) {
  // 0x5C ('\\') is a valid trail byte in 936: "\x95\x5C" is one character.
  CString s(
      "\x95\x5C"
      "a\\b");
  // The bytes are 95 5C 'a' 5C 'b'. A plain byte search would stop at index 1, inside the first
  // character.
  EXPECT_EQ(3, s.Find('\\'));
  EXPECT_EQ(3, s.ReverseFind('\\'));
  EXPECT_EQ(2, s.Find("a\\"));
  EXPECT_EQ(-1, CString("\x95\x5C").Find('\\'));
}

TEST(CString, ReverseFind_LastBackslashOfPath) {
  CString s("C:\\games\\zendral\\zendral.exe");
  // Adding 1 keeps the backslash. Without any backslash the result -1 becomes 0, and Left gives an
  // empty string.
  EXPECT_EQ(CString("C:\\games\\zendral\\"), s.Left(s.ReverseFind('\\') + 1));
  EXPECT_EQ(-1, CString("none").ReverseFind('\\'));
}

TEST(CString, Replace_StringsAndCharacters) {
  CString s("a.b.c");
  EXPECT_EQ(2, s.Replace(".", "::"));
  EXPECT_EQ(CString("a::b::c"), s);
  // Each of the two "::" holds two colons, hence four replacements.
  EXPECT_EQ(4, s.Replace(':', '-'));
  EXPECT_EQ(CString("a--b--c"), s);
  // An empty search text matches nothing and changes nothing.
  EXPECT_EQ(0, s.Replace("", "x"));
}

TEST(CString, MakeLower_LeavesDoubleByteCharactersAlone) {
  // "\x81\x41" has 'A' as its trail byte; it must not become 'a'.
  CString s(std::string("AB\x81\x41") + kZhong);
  s.MakeLower();
  EXPECT_EQ(CString(std::string("ab\x81\x41") + kZhong), s);
  EXPECT_EQ(0, CString("Zendral").CompareNoCase("zENDRAL"));
}

TEST(CString, Trim_RemovesWhitespaceBothEnds) {
  CString s(" \t k = v \r\n");
  s.Trim();
  EXPECT_EQ(CString("k = v"), s);
  CString t("xxabcxx");
  t.TrimLeft("x");
  t.TrimRight("x");
  EXPECT_EQ(CString("abc"), t);
}

TEST(CString, GetBufferReleaseBuffer_TakesLengthFromNul) {
  CString s;
  char* p = s.GetBuffer(10);
  std::strcpy(p, "abc");
  // Without a length the string is measured up to the terminator: 3, not the 10 asked for.
  s.ReleaseBuffer();
  EXPECT_EQ(3, s.GetLength());
  EXPECT_EQ(CString("abc"), s);
}

TEST(CString, ConcatenationAndComparison) {
  CString s = CString(kZhong) + kWen;
  EXPECT_EQ(4, s.GetLength());
  EXPECT_TRUE(s == (std::string(kZhong) + kWen).c_str());
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_NE(CString("a"), "b");
}

TEST(CString, InsertDeleteRemove) {
  CString s("held");
  s.Insert(2, "llo wor");
  // "he" + "llo wor" + "ld"; deleting 6 characters from index 5 then takes " world" off again.
  EXPECT_EQ(CString("hello world"), s);
  s.Delete(5, 6);
  EXPECT_EQ(CString("hello"), s);
  EXPECT_EQ(2, s.Remove('l'));
  EXPECT_EQ(CString("heo"), s);
}
