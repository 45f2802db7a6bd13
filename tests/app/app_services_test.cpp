// The application's services under Wine: theme pictures found in the skin or
// the profile folder, the layered style set (not toggled), and the crash
// reporter started and ended by the shared LangRsc.ini's switch.
#include "game/zendral_app.h"

#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

constexpr char kShareKey[] = "Software\\Brennolux\\Game\\Share";

class AppServicesTest : public ::testing::Test {
 protected:
  TempDir tmp;
  CGameSocket socket;
  std::unique_ptr<CZendralApp> app;
  std::string strOldShare;
  bool bHadShare = false;

  void SetUp() override {
    app = std::make_unique<CZendralApp>(tmp.file("log.txt").c_str(), &socket);
    app->m_strProfileName = tmp.file("profile.ini").c_str();
    char sz[512] = {};
    DWORD cb = sizeof sz;
    bHadShare = ::RegGetValueA(HKEY_CURRENT_USER, kShareKey, "Path", RRF_RT_REG_SZ, nullptr, sz,
                               &cb) == ERROR_SUCCESS;
    strOldShare = sz;
    SetShare(tmp.path());
  }
  void TearDown() override {
    if (bHadShare)
      SetShare(strOldShare);
    else
      ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kShareKey, "Path");
    app.reset();
  }
  static void SetShare(const std::string& path) {
    ::RegSetKeyValueA(HKEY_CURRENT_USER, kShareKey, "Path", REG_SZ, path.c_str(),
                      DWORD(path.size() + 1));
  }
  void WriteSwitch(const char* pszValue) {
    TempDir::WriteAll(tmp.file("LangRsc.ini"),
                      std::string("[CRIX]\r\n20010=") + pszValue + "\r\nServer=127.0.0.1\r\n");
  }
};

TEST_F(AppServicesTest, ResPicPath_SkinFirstThenTheProfileFolderWhetherThereOrNot) {
  const std::string skin = tmp.file("skin"), profile = tmp.file("profile");
  for (const std::string& d : {skin, skin + "\\theme", skin + "\\theme\\respic"})
    ::CreateDirectoryA(d.c_str(), nullptr);
  TempDir::WriteAll(skin + "\\theme\\respic\\Talk_win.bmp", "BM");
  app->m_strSkinFolder = skin.c_str();
  app->WriteProfileString("", "Path", profile.c_str());
  EXPECT_EQ(skin + "\\theme\\respic\\Talk_win.bmp", app->GetResPicPath(173));
  EXPECT_EQ(profile + "\\theme\\respic\\Pass.bmp", app->GetResPicPath(172));
  EXPECT_STREQ("", app->GetResPicPath(170));
}

TEST_F(AppServicesTest, LayeredAttributesTwice_KeepTheWindowLayered) {
  HWND hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hWnd);
  EXPECT_TRUE(CZendralApp::SetLayeredAttributes(hWnd, RGB(0xF5, 0x3C, 0xF3), 255, LWA_COLORKEY));
  EXPECT_TRUE(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(CZendralApp::SetLayeredAttributes(hWnd, RGB(0xF5, 0x3C, 0xF3), 255, LWA_COLORKEY));
  EXPECT_TRUE(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  COLORREF crKey = 0;
  DWORD dwFlags = 0;
  EXPECT_TRUE(::GetLayeredWindowAttributes(hWnd, &crKey, nullptr, &dwFlags));
  EXPECT_EQ(RGB(0xF5, 0x3C, 0xF3), crKey);
  ::DestroyWindow(hWnd);
  EXPECT_FALSE(CZendralApp::SetLayeredAttributes(hWnd, 0, 0, 0));
}

TEST_F(AppServicesTest, CrashReporterOff_NoReporterAndStartUpGoesOn) {
  WriteSwitch("0");
  EXPECT_TRUE(app->StartCrashReporter("bob"));
  EXPECT_FALSE(app->m_bCrixOn);
  EXPECT_EQ(nullptr, app->m_hCrix);
  app->StopCrashReporter();
}

TEST_F(AppServicesTest, CrashReporterOn_IsCreatedStartedAndEnded) {
  WriteSwitch("1,0");
  EXPECT_TRUE(app->StartCrashReporter("bob"));
  EXPECT_TRUE(app->m_bCrixOn);
  EXPECT_NE(nullptr, app->m_hCrix);
  app->StopCrashReporter();
  EXPECT_EQ(nullptr, app->m_hCrix);
}

TEST_F(AppServicesTest, NoSharedFolder_ReporterStaysOff) {
  ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kShareKey, "Path");
  int nAuto = -1;
  EXPECT_EQ(0, app->ReadCrixSwitch(&nAuto));
  EXPECT_EQ(-1, nAuto);
  EXPECT_EQ("", std::string(app->GetSharePath()));
}

}  // namespace
