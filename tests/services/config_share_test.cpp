// Look-ups through the lobby's shared folder (HKCU "...\Game\Share" value "Path").
#include "framework/services/zq_config.h"

#include "tests/services/win_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// googletest builds a new fixture for each test, so a test may change the registry value without
// affecting the next. The folder is declared before the registry value because that value is built
// from its path; on the way out the value goes first, then the folder.
class ShareFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TempDir::WriteAll(m_share.file("LangRsc.ini"),
                                  "[URL]\r\nShop=http://shop.example/?u=%s\r\n"
                                  "[String]\r\n57344=\xCE\xC4\xB1\xBE\r\n"
                                  "[P80Port]\r\n8000=8080\r\n"));
  }
  TempDir m_share;
  ScopedRegValue m_path{ZQ_SHARE_KEY, "Path", m_share.path()};
};

}  // namespace

TEST_F(ShareFolderTest, LangRscUrlAndString_AreReadFromSharedFolder) {
  EXPECT_EQ("http://shop.example/?u=%s", GetLangRscUrl("Shop").str());
  EXPECT_EQ("\xCE\xC4\xB1\xBE", GetLangRscString(57344).str());
}

TEST_F(ShareFolderTest, MissingKeys_GiveEmptyTexts) {
  EXPECT_EQ("", GetLangRscUrl("Nothing").str());
  EXPECT_EQ("", GetLangRscString(1).str());
}

TEST_F(ShareFolderTest, NoSharedFolder_GivesEmptyTextsAndNoPort) {
  // LangRsc.ini still lies in the folder; only the registry value that leads to it is emptied.
  m_path.Set("");
  EXPECT_EQ("", GetLangRscUrl("Shop").str());
  EXPECT_EQ(0, ZQP80PortFrom("C:\\zq_nowhere\\zendral", 8000));
}

// The fixture's own share maps port 8000 to 8080 and this one maps it to 443, so the answer tells
// which file was read: the one beside the program wins.
TEST_F(ShareFolderTest, ProgramInsideShare_ReadsPortFromShareUnderSameParent) {
  TempDir root;
  ASSERT_TRUE(::CreateDirectoryA(root.file("share").c_str(), nullptr));
  ASSERT_TRUE(TempDir::WriteAll(root.file("share\\LangRsc.ini"), "[P80Port]\r\n8000=443\r\n"));
  EXPECT_EQ(443, ZQP80PortFrom(root.file("share\\zendral").c_str(), 8000));
}

// The program folder does not exist, so only the registry's folder can supply 8080.
TEST_F(ShareFolderTest, NoIniBesideProgram_FallsBackToSharedFolder) {
  EXPECT_EQ(8080, ZQP80PortFrom("C:\\zq_nowhere\\zendral", 8000));
  EXPECT_EQ(0, ZQP80PortFrom("C:\\zq_nowhere\\zendral", 9000)) << "a port without relay";
}

TEST(GetRegString, MissingValue_GivesDefault) {
  EXPECT_EQ("dflt", GetRegString("Software\\Brennolux\\Game\\ZqNoSuchKey", "Path", "dflt").str());
  EXPECT_EQ("", GetRegString("Software\\Brennolux\\Game\\ZqNoSuchKey", "Path", nullptr).str());
}

TEST(ScreenSize, FullScreenMetrics_ArePositive) {
  EXPECT_GT(GetFullScreenWidth(), 0);
  EXPECT_GT(GetFullScreenHeight(), 0);
}
