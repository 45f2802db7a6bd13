/*
 * Exercises CStdioFile and CFile against real files in a temporary folder that each test makes for
 * itself. Starting content is written, and results are read back, through TempDir's helpers rather
 * than the classes under test, so a fault in writing can't be hidden by a matching fault in
 * reading. Handles that wrote are closed before the content is compared.
 */
#include "afx/file.h"

#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

TEST(CStdioFile, CreateNoTruncate_KeepsContentAndAppendsAtEnd) {
  TempDir dir;
  std::string path = dir.file("a.txt");
  ASSERT_TRUE(TempDir::WriteAll(path, "first\r\n"));
  CStdioFile f;
  ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
  // modeNoTruncate keeps the old bytes but doesn't move the position to the end; without this seek
  // the write would land on top of "first".
  f.SeekToEnd();
  EXPECT_TRUE(f.WriteString("second\n"));
  f.Close();
  // The open names no typeBinary, so the "\n" that was written reaches the disk as "\r\n".
  EXPECT_EQ("first\r\nsecond\r\n", TempDir::ReadAll(path));
}

TEST(CStdioFile, ModeCreate_Truncates) {
  TempDir dir;
  std::string path = dir.file("a.txt");
  ASSERT_TRUE(TempDir::WriteAll(path, "old content"));
  CStdioFile f;
  ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
  f.WriteString("x\n");
  f.Close();
  EXPECT_EQ("x\n", TempDir::ReadAll(path));
}

TEST(CStdioFile, ReadString_DropsLineEndsAndReportsEnd) {
  TempDir dir;
  std::string path = dir.file("lines.txt");
  // Mixed line ends, and a last line with none: "three" must still count as a line, and the call
  // after it is the first to fail.
  ASSERT_TRUE(TempDir::WriteAll(path, "one\r\ntwo\nthree"));
  CStdioFile f;
  ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
  CString line;
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(CString("one"), line);
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(CString("two"), line);
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(CString("three"), line);
  EXPECT_FALSE(f.ReadString(line));
}

TEST(CFile, ExclusiveOpen_RefusesSecondHandle) {
  TempDir dir;
  std::string path = dir.file("locked.txt");
  CFile a, b;
  ASSERT_TRUE(a.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
  // Neither open names a sharing flag, so the refusal comes from the default.
  EXPECT_FALSE(b.Open(path.c_str(), CFile::modeWrite));
  a.Close();
  EXPECT_TRUE(b.Open(path.c_str(), CFile::modeWrite));
}

TEST(CFile, Remove_DeletesAndReportsMissing) {
  TempDir dir;
  std::string path = dir.file("gone.txt");
  ASSERT_TRUE(TempDir::WriteAll(path, "x"));
  EXPECT_TRUE(CFile::Remove(path.c_str()));
  EXPECT_FALSE(TempDir::Exists(path));
  EXPECT_FALSE(CFile::Remove(path.c_str()));
}

TEST(CFile, ReadSeekLength) {
  TempDir dir;
  std::string path = dir.file("bin");
  ASSERT_TRUE(TempDir::WriteAll(path, "0123456789"));
  CFile f;
  ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
  EXPECT_EQ(10u, f.GetLength());
  EXPECT_EQ(6, f.Seek(6, CFile::begin));
  char buf[8] = {};
  // Only 10 - 6 = 4 bytes are left of the 8 asked for; the zeroed buffer ends the string for the
  // next check.
  EXPECT_EQ(4u, f.Read(buf, sizeof buf));
  EXPECT_STREQ("6789", buf);
}
