/*
 * Checks how a resource DLL is found, validated and made the current resource module, using small
 * fixture DLLs that each differ in one respect. CheckResourceLib does the whole job and reports a
 * refusal in a message box; LoadResourceLib covers the search alone. The fixture replaces the
 * application object with one that records boxes, gives it a private profile key, and restores the
 * global resource handle afterwards. Tests therefore check both the result and the exact text
 * shown.
 */
#include "framework/services/zq_resource_lib.h"

#include "tests/services/win_test_support.h"
#include "tests/support/recording_msgbox.h"
#include "tests/support/test_allocations.h"

#include "afx/app.h"
#include "afx/module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The boxes put up through the application: the system's own box, which needs
// nothing from a resource library that may be missing or refused.
class CBoxRecordingApp : public CWinApp {
 public:
  using CWinApp::CWinApp;
  // Nothing is displayed, so a refusal cannot block the test run. A null prompt is stored as empty
  // text, since a string must not be built from null.
  int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override {
    m_boxes.push_back({lpszPrompt ? lpszPrompt : "", nType, nIDPrompt});
    return IDOK;
  }
  struct Box {
    std::string text;
    UINT style;
    UINT textId;
  };
  std::vector<Box> m_boxes;
};

// An application object with its own profile key, as the game has one under
// "Brennolux\Game"; the resource module is put back after each test.
class ResourceLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before a test can change it: an accepted library becomes the resource module of the
    // whole process.
    m_hOld = AfxGetResourceHandle();
    m_app.SetRegistryKey("Brennolux\\Game");
    // Set after SetRegistryKey, which fills in a profile name of its own that would otherwise
    // replace this one.
    m_app.m_strProfileName = m_profile.c_str();
  }
  void TearDown() override {
    AfxSetResourceHandle(m_hOld);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Brennolux\\Game\\" + m_profile).c_str());
  }
  // The one box shown, none of them through the framework's own boxes.
  std::string OnlyBoxText() const {
    // Returns a description instead of failing, so the caller's comparison shows what happened,
    // such as "<boxes: 2>" when two appeared.
    if (!m_framework.boxes.empty()) return "<framework box: " + m_framework.boxes[0].text + ">";
    return m_app.m_boxes.size() == 1 ? m_app.m_boxes[0].text
                                     : "<boxes: " + std::to_string(m_app.m_boxes.size()) + ">";
  }

  // The process id keeps test runs going on at the same time out of each other's registry keys.
  std::string m_profile = "ZqResTest" + std::to_string(::GetCurrentProcessId());
  CBoxRecordingApp m_app{"ZqResTest"};
  RecordingMessageBoxes m_framework;
  HINSTANCE m_hOld = nullptr;
};

}  // namespace

TEST_F(ResourceLibTest, MatchingLibrary_IsAcceptedAndBecomesResourceModule) {
  ASSERT_TRUE(CheckResourceLib("ZqFixOk"));
  EXPECT_EQ(0u, m_app.m_boxes.size());
  EXPECT_EQ(0u, m_framework.boxes.size());
  // GetModuleHandle loads nothing, so equality shows that the DLL from the program folder is in
  // the process and is the one in use.
  EXPECT_EQ(::GetModuleHandleA((ProgramFolder() + "ZqFixOk_Res.dll").c_str()),
            AfxGetResourceHandle());
  const ZQVersionInfo& info = ZQGetVersionInfo();
  EXPECT_EQ("zendral_936_Resource", info.strLibraryInternalName);
  EXPECT_EQ("Brennolux", info.strCompanyName);
  EXPECT_EQ("test", info.strSpecialBuild);
  EXPECT_EQ(0x04b00804u, info.dwLibraryTranslation);
}

TEST_F(ResourceLibTest, VersionTexts_FollowTheBuildVersion) {
  ASSERT_TRUE(CheckResourceLib("ZqFixOk"));
  char full[64], shortText[64];
  std::snprintf(full, sizeof full, "%d.%02d.%d.%d", ZENDRAL_VERSION_MAJOR, ZENDRAL_VERSION_MINOR,
                ZENDRAL_VERSION_PATCH, ZENDRAL_VERSION_BUILD);
  std::snprintf(shortText, sizeof shortText, "%d.%02d", ZENDRAL_VERSION_MAJOR,
                ZENDRAL_VERSION_MINOR);
  std::string expectedShort = shortText;
  // A build number of 255 marks a release, which carries no Beta suffix.
  if (ZENDRAL_VERSION_BUILD != 255)
    expectedShort += " Beta" + std::to_string(ZENDRAL_VERSION_BUILD);
  EXPECT_EQ(full, ZQGetVersionInfo().strProgramVersion);
  EXPECT_EQ(full, ZQGetVersionInfo().strLibraryVersion);
  EXPECT_EQ(expectedShort, ZQGetVersionInfo().strShortVersion);
}

TEST_F(ResourceLibTest, FourthNumberDiffers_IsRefused) {
  EXPECT_FALSE(CheckResourceLib("ZqFixBuild"));
  // Matching this text also proves that exactly one box appeared.
  EXPECT_EQ("Incorrect version of ZqFixBuild_Res.dll !", OnlyBoxText());
  ASSERT_EQ(1u, m_app.m_boxes.size());
  EXPECT_EQ(UINT(MB_ICONHAND | MB_OK), m_app.m_boxes[0].style);
}

TEST_F(ResourceLibTest, InternalNameNotEndingInResource_IsRefused) {
  EXPECT_FALSE(CheckResourceLib("ZqFixName"));
  EXPECT_EQ("Incorrect version of ZqFixName_Res.dll !", OnlyBoxText());
}

TEST_F(ResourceLibTest, LibraryOfAppType_IsNoValidResourceFile) {
  EXPECT_FALSE(CheckResourceLib("ZqFixType"));
  // The wrong file type gets a different message from a wrong version, so the two refusals can be
  // told apart.
  EXPECT_EQ("ZqFixType_Res.dll is not a valid resource file !", OnlyBoxText());
}

// A library without version information is no resource file, even while no
// memory is left for reading the program's own version information.
TEST_F(ResourceLibTest, LibraryWithoutVersionInformation_IsRefusedBeforeMemoryCounts) {
  char program[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
  DWORD dwIgnored = 0;
  // The size of the program's own version block becomes the limit from which allocations fail, so
  // reading that block is what runs out of memory.
  const DWORD nProgramBlock = ::GetFileVersionInfoSizeA(program, &dwIgnored);
  ASSERT_GT(nProgramBlock, 0u);
  {
    test_allocations::FailFrom noRoom(nProgramBlock);
    // The library has to be examined before the program's own block is read; in the other order
    // the lack of memory would decide the outcome.
    EXPECT_FALSE(CheckResourceLib("ZqFixNoVersion"));
  }
  EXPECT_EQ("ZqFixNoVersion_Res.dll is not a valid resource file !", OnlyBoxText());
}

TEST_F(ResourceLibTest, MissingLibrary_IsReportedNotFound) {
  EXPECT_FALSE(CheckResourceLib("ZqNone"));
  EXPECT_EQ("ZqNone_Res.dll not found !", OnlyBoxText());
  ASSERT_EQ(1u, m_app.m_boxes.size());
  EXPECT_EQ(UINT(MB_ICONHAND | MB_OK), m_app.m_boxes[0].style);
}

TEST_F(ResourceLibTest, LibraryOnlyInProfilePath_IsLoadedFromThere) {
  std::string path;
  EXPECT_EQ(nullptr, LoadResourceLib("ZqFixPath", &path));
  // The path is filled in even though loading failed, so a caller can name the file it looked for.
  EXPECT_EQ(ProgramFolder() + "ZqFixPath_Res.dll", path) << "the program folder is tried first";
  // The value is read from the profile at each search, so it takes effect without a new
  // application object.
  ASSERT_TRUE(m_app.WriteProfileString("", "Path", (ProgramFolder() + "respath").c_str()));
  EXPECT_NE(nullptr, LoadResourceLib("ZqFixPath", &path));
  // The folder is stored without a trailing backslash, and the search adds one before the file
  // name.
  EXPECT_EQ(ProgramFolder() + "respath\\ZqFixPath_Res.dll", path);
  EXPECT_TRUE(CheckResourceLib("ZqFixPath"));
}

TEST_F(ResourceLibTest, RelativeProfilePath_IsNotSearched) {
  // This is the folder of the test above, now given relative to the current directory; a profile
  // path has to be absolute to be used.
  ASSERT_TRUE(m_app.WriteProfileString("", "Path", "respath"));
  std::string path;
  EXPECT_EQ(nullptr, LoadResourceLib("ZqFixPath", &path));
}
