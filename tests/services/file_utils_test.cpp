/*
 * Checks the folder, path and version helpers against real files in temporary folders and against
 * the running test program itself. The folder tests look at the disk after a call as well as at
 * its result, since a failed call may leave folders behind. The version tests compare the
 * program's own resource with the build's version macros, then the comparison alone with numbers
 * set by hand. The last one goes through a registry value that points back to the program's
 * folder.
 */
#include "framework/services/zq_file_utils.h"

#include "framework/services/zq_module_version.h"
#include "tests/services/win_test_support.h"

#include <gtest/gtest.h>

#include <string>

TEST(GetModuleDir, OfTheProgram_IsItsFolderWithBackslash) {
  char dir[MAX_PATH];
  EXPECT_EQ(1, GetModuleDir(dir, nullptr));
  EXPECT_EQ(ProgramFolder(), dir);
}

TEST(MakeDirectoryPath, ThreeLevelsDeep_CreatesEachFolder) {
  TempDir dir;
  const std::string deep = dir.file("a\\b\\c");
  EXPECT_TRUE(MakeDirectoryPath(deep.c_str()));
  EXPECT_TRUE(IsDirectory(dir.file("a").c_str()));
  EXPECT_TRUE(IsDirectory(deep.c_str()));
  // Making a path that is already there counts as success, so callers need not look first.
  EXPECT_TRUE(MakeDirectoryPath(deep.c_str())) << "an existing path";
}

TEST(MakeDirectoryPath, FileInTheWay_FailsAndKeepsEarlierFolders) {
  TempDir dir;
  ASSERT_TRUE(MakeDirectoryPath(dir.file("a").c_str()));
  // A plain file stands where the second folder should be. The call fails there, and the folder
  // made before it is not taken back.
  ASSERT_TRUE(TempDir::WriteAll(dir.file("a\\file"), "x"));
  EXPECT_FALSE(MakeDirectoryPath(dir.file("a\\file\\c").c_str()));
  EXPECT_TRUE(IsDirectory(dir.file("a").c_str()));
}

// The missing "sub" shows that the length is judged before the first folder is made.
TEST(MakeDirectoryPath, PathLongerThanMaxPath_MakesNothing) {
  TempDir dir;
  // Cut to fit, its first folders would still be made.
  const std::string longer = dir.file("sub\\" + std::string(MAX_PATH, 'c') + "\\e");
  EXPECT_FALSE(MakeDirectoryPath(longer.c_str()));
  EXPECT_FALSE(IsDirectory(dir.file("sub").c_str()));
}

TEST(MakeDirectoryPath, LeadingBackslashOrEmpty_Fails) {
  EXPECT_FALSE(MakeDirectoryPath("\\zq_never_made"));
  EXPECT_FALSE(MakeDirectoryPath(""));
  EXPECT_FALSE(MakeDirectoryPath(nullptr));
}

TEST(IsDirectory, FilesAndMissingPaths_AreNoFolders) {
  TempDir dir;
  ASSERT_TRUE(TempDir::WriteAll(dir.file("f"), "x"));
  EXPECT_TRUE(IsDirectory(dir.path().c_str()));
  EXPECT_FALSE(IsDirectory(dir.file("f").c_str()));
  EXPECT_FALSE(IsDirectory(dir.file("none").c_str()));
  EXPECT_TRUE(FileExists(dir.file("f").c_str()));
  EXPECT_FALSE(FileExists(nullptr));
}

TEST(ModuleVersion, OwnModule_IsTheBuildVersion) {
  CZQModuleVersion v;
  ASSERT_TRUE(v.Load());
  EXPECT_EQ(ZENDRAL_VERSION_MAJOR, v.m_wMajor);
  EXPECT_EQ(ZENDRAL_VERSION_BUILD, v.m_wRevision);
  EXPECT_STREQ(ZENDRAL_VERSION_DOTTED, v.m_szVersion);
  // This ties the test to the name of its program: a renamed test binary fails here.
  EXPECT_EQ(ProgramFolder() + "services_win_test.exe", v.m_szPath);
}

TEST(ModuleVersion, FileWithoutVersion_LeavesObjectEmpty) {
  TempDir dir;
  ASSERT_TRUE(TempDir::WriteAll(dir.file("plain.txt"), "no version here"));
  CZQModuleVersion v;
  EXPECT_FALSE(v.Load(dir.file("plain.txt").c_str()));
  EXPECT_STREQ("", v.m_szVersion);
  EXPECT_TRUE(v.IsAtLeast("0.0.0.0"));
  EXPECT_FALSE(v.IsAtLeast("0.0.0.1"));
}

TEST(ModuleVersion, IsAtLeast_ComparesPartsInOrder) {
  CZQModuleVersion v;
  v.m_wMajor = 2;
  v.m_wMinor = 5;
  v.m_wBuild = 1;
  v.m_wRevision = 29;
  for (const char* older : {"2.5.1.29", "2.5.0.99", "2,4,9,9"})
    EXPECT_TRUE(v.IsAtLeast(older)) << older;
  for (const char* newer : {"2.5.1.30", "3.0.0.0"}) EXPECT_FALSE(v.IsAtLeast(newer)) << newer;
}

TEST(ModuleVersion, LoadInstalled_ReadsFileInProductFolder) {
  // The process id keeps test programs that run at the same time from sharing a registry key.
  const std::string product = "ZqTestProduct" + std::to_string(::GetCurrentProcessId());
  std::string folder = ProgramFolder();
  // ProgramFolder ends in a backslash; the registry value is written without it.
  folder.pop_back();
  ScopedRegValue path("Software\\Brennolux\\Game\\" + product, "path", folder);
  CZQModuleVersion v;
  v.LoadInstalled("ZqFixOk_Res.dll", product.c_str());
  EXPECT_STREQ(ZENDRAL_VERSION_DOTTED, v.m_szVersion);
  CZQModuleVersion none;
  none.LoadInstalled("ZqFixOk_Res.dll", (product + "Missing").c_str());
  EXPECT_STREQ("", none.m_szVersion);
}
