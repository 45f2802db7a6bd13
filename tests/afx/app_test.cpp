#include "afx/app.h"

#include "afx/module.h"
#include "afx/wnd.h"

#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// An application object whose registry key is private to this test process.
class ProfileApp : public CWinApp {
 public:
  ProfileApp() : CWinApp("ZendralTestApp") {
    m_strKey = "ZendralAfxTest" + std::to_string(::GetCurrentProcessId());
    SetRegistryKey(m_strKey.c_str());
  }
  ~ProfileApp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str()); }

  // A value read straight from HKCU\Software\<key>\<subkey>.
  bool ReadDword(const std::string& subkey, const char* name, DWORD* pValue) const {
    HKEY h;
    std::string path = "Software\\" + m_strKey + "\\" + subkey;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
      return false;
    DWORD size = sizeof *pValue, type = 0;
    LONG r = ::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(pValue), &size);
    ::RegCloseKey(h);
    return r == ERROR_SUCCESS && type == REG_DWORD;
  }
  bool KeyExists(const std::string& subkey) const {
    HKEY h;
    std::string path = "Software\\" + m_strKey + "\\" + subkey;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
      return false;
    ::RegCloseKey(h);
    return true;
  }

  std::string m_strKey;
};

}  // namespace

TEST(Profile, IntAndString_ReadBackWhatWasWritten) {
  ProfileApp app;
  ASSERT_TRUE(app.WriteProfileInt("Settings", "Sound", -3));
  // "张三" in GBK.
  ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "\xD5\xC5\xC8\xFD"));
  EXPECT_EQ(-3, int(app.GetProfileInt("Settings", "Sound", 9)));
  EXPECT_EQ(CString("\xD5\xC5\xC8\xFD"), app.GetProfileString("Settings", "Name", "none"));
}

TEST(Profile, MissingEntries_GiveTheDefaults) {
  ProfileApp app;
  EXPECT_EQ(9u, app.GetProfileInt("Settings", "Nothing", 9));
  EXPECT_EQ(CString("none"), app.GetProfileString("Settings", "Nothing", "none"));
}

TEST(Profile, Value_LandsUnderSoftwareKeyProfileNameAndSection) {
  struct Case {
    const char* section;
    const char* profileName;  // null: the application's own
    const char* subkey;
  } cases[] = {
      {"Settings", nullptr, "ZendralTestApp\\Settings"},
      {"", nullptr, "ZendralTestApp"},  // the empty section is the profile key itself
      {"Settings", "Other", "Other\\Settings"},
  };
  for (const Case& c : cases) {
    ProfileApp app;
    if (c.profileName) app.m_strProfileName = c.profileName;
    ASSERT_TRUE(app.WriteProfileInt(c.section, "KeyValue1", 7)) << c.subkey;
    DWORD value = 0;
    EXPECT_TRUE(app.ReadDword(c.subkey, "KeyValue1", &value)) << c.subkey;
    EXPECT_EQ(7u, value) << c.subkey;
    EXPECT_EQ(7u, app.GetProfileInt(c.section, "KeyValue1", 0)) << c.subkey;
  }
}

TEST(Profile, SwitchedProfileNamePutBack_ReadsTheApplicationsOwnAgain) {
  ProfileApp app;
  CString saved = app.m_strProfileName;
  app.m_strProfileName = "Other";
  ASSERT_TRUE(app.WriteProfileInt("Settings", "Sound", 5));
  app.m_strProfileName = saved;
  EXPECT_EQ(0u, app.GetProfileInt("Settings", "Sound", 0));
}

TEST(Profile, NullValue_DeletesTheEntry) {
  ProfileApp app;
  ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "x"));
  EXPECT_TRUE(app.WriteProfileString("Settings", "Name", nullptr));
  EXPECT_EQ(CString("gone"), app.GetProfileString("Settings", "Name", "gone"));
}

TEST(Profile, NullEntry_DeletesTheSection) {
  ProfileApp app;
  ASSERT_TRUE(app.WriteProfileInt("Settings", "Sound", 1));
  ASSERT_TRUE(app.KeyExists("ZendralTestApp\\Settings"));
  EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
  EXPECT_FALSE(app.KeyExists("ZendralTestApp\\Settings"));
}

namespace {

// Counts the steps of the application's life.
class LifeApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    steps.push_back("init");
    if (!m_bStartOk) return FALSE;
    m_pMainWnd = &m_wndMain;
    m_wndMain.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    ::PostQuitMessage(3);
    return TRUE;
  }
  int Run() override {
    steps.push_back("run");
    return CWinApp::Run();
  }
  int ExitInstance() override {
    steps.push_back("exit");
    // Gone before the test ends, so its destruction posts no WM_QUIT.
    m_pMainWnd = nullptr;
    m_wndMain.DestroyWindow();
    return m_bStartOk ? CWinApp::ExitInstance() : 42;
  }
  BOOL m_bStartOk = TRUE;
  CWnd m_wndMain;
  std::vector<std::string> steps;
};

}  // namespace

TEST(CWinApp, RunWithoutMainWindow_ReturnsAtOnceLeavingTheQueue) {
  LifeApp app;
  app.m_bStartOk = FALSE;
  ::PostThreadMessageA(::GetCurrentThreadId(), WM_USER + 1, 0, 0);
  EXPECT_EQ(42, app.Run());
  MSG msg;
  EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
}

TEST(CWinApp, InitInstanceFails_ExitsWithoutRunning) {
  LifeApp app;
  app.m_bStartOk = FALSE;
  EXPECT_EQ(42, AfxWinMain(::GetModuleHandleA(nullptr), const_cast<LPSTR>(""), SW_SHOW));
  EXPECT_EQ((std::vector<std::string>{"init", "exit"}), app.steps);
}

TEST(CWinApp, InitInstanceSucceeds_RunsUntilQuitWithItsCode) {
  LifeApp app;
  EXPECT_EQ(3, AfxWinMain(::GetModuleHandleA(nullptr), const_cast<LPSTR>("-x"), SW_HIDE));
  EXPECT_EQ((std::vector<std::string>{"init", "run", "exit"}), app.steps);
  EXPECT_EQ(CString("-x"), app.m_strCmdLine);
  EXPECT_EQ(SW_HIDE, app.m_nCmdShow);
}

namespace {

class BoxApp : public CWinApp {
 public:
  int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override {
    boxes.push_back({lpszPrompt, nType, nIDPrompt});
    return IDRETRY;
  }
  struct Box {
    std::string text;
    UINT type;
    UINT id;
  };
  std::vector<Box> boxes;
};

}  // namespace

TEST(AfxMessageBox, ByText_GoesThroughTheApplication) {
  BoxApp app;
  EXPECT_EQ(IDRETRY, AfxMessageBox("void CZQGameFrameWnd::OnFrameHelp()", MB_OK));
  ASSERT_EQ(1u, app.boxes.size());
  EXPECT_EQ("void CZQGameFrameWnd::OnFrameHelp()", app.boxes[0].text);
  EXPECT_EQ(UINT(MB_OK), app.boxes[0].type);
  EXPECT_EQ(0u, app.boxes[0].id);
}

TEST(AfxMessageBox, ByStringId_ShowsTheResourceModulesText) {
  BoxApp app;
  HMODULE hDll = ::LoadLibraryA((ProgramFolder() + "afx_test_strings.dll").c_str());
  ASSERT_NE(nullptr, hDll);
  {
    CAfxResourceScope scope(hDll);
    AfxMessageBox(105, MB_YESNO);
  }
  ::FreeLibrary(hDll);
  ASSERT_EQ(1u, app.boxes.size());
  EXPECT_EQ("plain", app.boxes[0].text);
  EXPECT_EQ(UINT(MB_YESNO), app.boxes[0].type);
  EXPECT_EQ(105u, app.boxes[0].id);
}
