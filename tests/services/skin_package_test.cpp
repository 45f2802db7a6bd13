// Skin packages in the shared folder's "skin" folder, and the download
// requests they send to the (fake) lobby.
#include "framework/services/zq_skin_package.h"

#include "framework/services/zq_config.h"
#include "framework/services/zq_text_utils.h"
#include "tests/services/win_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kGame[] = "ZqSkinGame";
const char kIdentity[] = "Zendral_skin_1";

// Gives each test its own shared folder, with registry values leading to it, and a package on
// which Init has not been called yet. Tests write the list and the installed skins first and call
// Init afterwards.
class SkinPackageTest : public ::testing::Test {
 protected:
  // CreateDirectory makes one level only, so "skin" must exist before WriteList or Install puts
  // anything below it.
  void SetUp() override { ASSERT_TRUE(::CreateDirectoryA(m_share.file("skin").c_str(), nullptr)); }

  // Replaces the whole list file. The lines go into a section named after the game, and each must
  // be a complete "key=value" line with its own line end.
  void WriteList(const std::string& lines) {
    ASSERT_TRUE(TempDir::WriteAll(m_share.file("skin\\GameClientSkin.ini"),
                                  std::string("[") + kGame + "]\r\n" + lines));
  }
  // Makes the game folder and then the skin folder, one level at a time. Their results are not
  // checked because the game folder already exists on a second call; a folder that could not be
  // made shows up when the version file is written.
  void Install(const std::string& skinId, const std::string& version) {
    const std::string folder = Folder(skinId);
    ::CreateDirectoryA(m_share.file(std::string("skin\\") + kGame).c_str(), nullptr);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(
        TempDir::WriteAll(folder + "\\version.ini", "[Version]\r\nVersion=" + version + "\r\n"));
  }
  std::string Folder(const std::string& skinId) const {
    return m_share.file(std::string("skin\\") + kGame + "\\" + skinId);
  }

  // Must stay above m_path: members are built in this order, and m_path takes its value from
  // m_share.
  TempDir m_share;
  ScopedRegValue m_path{ZQ_SHARE_KEY, "Path", m_share.path()};
  ScopedRegValue m_gamePath{std::string("Software\\Brennolux\\Game\\") + kGame, "Path",
                            "C:\\Games\\Default"};
  CZQSkinPackage m_package;
};

}  // namespace

TEST_F(SkinPackageTest, InitTwice_KeepsTheFirstGame) {
  EXPECT_TRUE(m_package.Init(kGame, kIdentity));
  EXPECT_FALSE(m_package.Init("Other", kIdentity));
  EXPECT_STREQ(kGame, m_package.m_szGameName);
  EXPECT_EQ(m_share.file("skin\\GameClientSkin.ini"), m_package.m_szIniPath);
}

TEST_F(SkinPackageTest, WithoutInit_NoPaths) { EXPECT_FALSE(m_package.GetSkinPaths()); }

TEST_F(SkinPackageTest, MissingList_LeavesDefaultPaths) {
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  EXPECT_FALSE(m_package.GetSkinPaths());
  EXPECT_STREQ("C:\\Games\\Default", m_package.m_szPath1);
  EXPECT_STREQ("C:\\Games\\Default", m_package.m_szPath4);
}

TEST_F(SkinPackageTest, OnlyTheLineInItsPeriod_SetsPaths2And4) {
  Install("spring", "1.0.0.2");
  Install("summer", "1.0.0.3");
  // No time is passed in here, so the periods are wide: 2000-2099 is running and 2000-2001 is
  // over. Line b has flags 9, which would set paths 1 and 3; finding the defaults there shows that
  // it was passed over. Line c fails on its identity.
  WriteList(
      "a=1,Zendral_skin_1,spring,2000-2099,Spring,1.0.0.2,2\r\n"
      "b=1,ZENDRAL_SKIN_1,summer,2000-2001,Summer,1.0.0.3,9\r\n"
      "c=1,other,spring,2000-2099,Autumn,1.0.0.2,1\r\n");
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  EXPECT_TRUE(m_package.GetSkinPaths());
  EXPECT_STREQ("C:\\Games\\Default", m_package.m_szPath1);
  EXPECT_EQ(Folder("spring"), m_package.m_szPath2);
  EXPECT_STREQ("C:\\Games\\Default", m_package.m_szPath3);
  EXPECT_EQ(Folder("spring"), m_package.m_szPath4);
}

TEST_F(SkinPackageTest, PathFlags9_SetsPaths1_2And3) {
  Install("spring", "1.0.0.2");
  // 9 is 8 + 1. Compared with flags 2, which set paths 2 and 4, it sets 1, 2 and 3 and leaves the
  // fourth at its default.
  WriteList("a=1,Zendral_skin_1,spring,2000-2099,Spring,1.0.0.2,9\r\n");
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  EXPECT_TRUE(m_package.GetSkinPaths());
  EXPECT_EQ(Folder("spring"), m_package.m_szPath1);
  EXPECT_EQ(Folder("spring"), m_package.m_szPath2);
  EXPECT_EQ(Folder("spring"), m_package.m_szPath3);
  EXPECT_STREQ("C:\\Games\\Default", m_package.m_szPath4);
}

TEST_F(SkinPackageTest, WrongInstalledVersionOrFlagOff_SetsNothing) {
  Install("spring", "1.0.0.1");
  WriteList(
      "a=1,Zendral_skin_1,spring,2000-2099,Spring,1.0.0.2,2\r\n"
      "b=0,Zendral_skin_1,spring,2000-2099,Spring,1.0.0.1,2\r\n");
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  EXPECT_FALSE(m_package.GetSkinPaths());
}

TEST_F(SkinPackageTest, SkinIdLeavingTheSkinFolder_IsIgnored) {
  // A version file where "..\.." would point: the shared folder itself.
  ASSERT_TRUE(TempDir::WriteAll(m_share.file("version.ini"), "[Version]\r\nVersion=1.0.0.2\r\n"));
  ::CreateDirectoryA(m_share.file(std::string("skin\\") + kGame).c_str(), nullptr);
  // The version matches the file written above, so only the refusal of the id can keep path 4 at
  // its default.
  WriteList("a=1,Zendral_skin_1,..\\..,2000-2099,Evil,1.0.0.2,2\r\n");
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  EXPECT_FALSE(m_package.GetSkinPaths());
  EXPECT_STREQ("C:\\Games\\Default", m_package.m_szPath4);
}

TEST_F(SkinPackageTest, ServerList_ReplacesSectionAndRequestsOutdatedPackages) {
  // Started before the data is handled, so that its window is there to receive the requests.
  FakeLobby lobby("--room");
  ASSERT_TRUE(lobby.started());
  Install("spring", "1.0.0.2");
  Install("autumn", "3.0.0.0");
  WriteList("old=1,Zendral_skin_1,old,2000-2099,Old,9.9.9.9,2\r\n");
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  const char data[] =
      "a=1,Zendral_skin_1,spring,2000-2099,Spring Pack,2.21.6.26,2\0"
      "b=1,Zendral_skin_1,winter,2000-2099,Winter,1.0.0.1,2\0"
      "c=1,Zendral_skin_1,autumn,2000-2099,Autumn,3.0.0.0,2\0"
      "d=1,Zendral_skin_1,ended,2000-2001,Ended,1.0.0.1,2\0";
  // The size leaves out the zero that the compiler adds to the literal, but keeps the one that
  // ends the last entry.
  m_package.HandleNetSkinData(data, int(sizeof data - 1));
  const auto requests = lobby.Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_NE(std::string::npos,
            requests[0].find("text=Spring Pack value=" +
                             std::to_string(int(PackDottedVersion("2.21.6.26")))))
      << requests[0];
  EXPECT_NE(std::string::npos, requests[1].find("text=Winter value=")) << requests[1];
  char old[16] = "";
  ::GetPrivateProfileStringA(kGame, "old", "", old, sizeof old, m_package.m_szIniPath);
  EXPECT_STREQ("", old) << "the section was replaced";
}

TEST_F(SkinPackageTest, ShareFolderTooLongForTheList_LeavesNoSkinFolder) {
  // "<share>\skin\GameClientSkin.ini" would not fit: no folder rather than a cut one.
  ScopedRegValue share(ZQ_SHARE_KEY, "Path", "C:\\" + std::string(240, 'a'));
  // The folder has 243 characters and the list path adds 24, which makes 267 and passes MAX_PATH.
  // "\skin" alone would still fit with 248, yet both texts stay empty, and Init succeeds all the
  // same.
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  EXPECT_STREQ("", m_package.m_szSkinFolder);
  EXPECT_STREQ("", m_package.m_szIniPath);
}

TEST_F(SkinPackageTest, GameFolderTooLongForThePaths_LeavesThemEmpty) {
  // Lies over the fixture's value of the same name. As a local it is destroyed before the
  // fixture's members, so the two values are put back in reverse order.
  ScopedRegValue game(std::string("Software\\Brennolux\\Game\\") + kGame, "Path",
                      "C:\\" + std::string(300, 'b'));
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  m_package.SetDefaultPaths();
  for (const char* path :
       {m_package.m_szPath1, m_package.m_szPath2, m_package.m_szPath3, m_package.m_szPath4})
    EXPECT_STREQ("", path);
}

TEST_F(SkinPackageTest, MissingVersionFile_IsNeverTheLinesVersion) {
  ASSERT_TRUE(m_package.Init(kGame, kIdentity));
  ZQSkinLine line;
  // An empty version still counts as a field, so the line has its seven. A missing version file
  // can also read as empty text, so comparing texts alone would take the skin for installed.
  ASSERT_TRUE(m_package.ParseIniLine("1,Zendral_skin_1,spring,2000-2099,Spring,,2", &line));
  // Not there: not installed, and to be downloaded.
  EXPECT_FALSE(m_package.IsInstalled(line));
  EXPECT_TRUE(m_package.IsOutdated(line));
  // There, with the same (empty) version: installed and up to date.
  Install("spring", "");
  EXPECT_TRUE(m_package.IsInstalled(line));
  EXPECT_FALSE(m_package.IsOutdated(line));
}
