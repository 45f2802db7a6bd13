/*
 * Checks the application object against the real registry and message queue. Profile values
 * written through it are read back both through it and straight from HKCU, document templates put
 * their file type under HKEY_CLASSES_ROOT, and the start, run and exit steps are logged and
 * compared in order. Each test has an application object of its own, and free functions such as
 * AfxMessageBox and AfxWinMain, which are handed no object, are expected to find that one.
 * Resource strings come from a fixture library, which has to be the resource module while they are
 * looked up.
 */
#include "afx/app.h"

#include "afx/frame.h"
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
    // The process id keeps test processes that run at the same time out of each other's values.
    // The string is kept because the destructor and the direct reads build their paths from it.
    m_strKey = "ZendralAfxTest" + std::to_string(::GetCurrentProcessId());
    SetRegistryKey(m_strKey.c_str());
  }
  // Removes the whole tree, so the next test starts without stored values. The result is ignored,
  // as a test may have written nothing.
  ~ProfileApp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str()); }

  // A value read straight from HKCU\Software\<key>\<subkey>.
  bool ReadDword(const std::string& subkey, const char* name, DWORD* pValue) const {
    HKEY h;
    std::string path = "Software\\" + m_strKey + "\\" + subkey;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
      return false;
    DWORD size = sizeof *pValue, type = 0;
    // size goes in as the room available, 4 bytes, so a longer value fails the query instead of
    // running past *pValue.
    LONG r = ::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(pValue), &size);
    ::RegCloseKey(h);
    // A value of another type can also fit into 4 bytes, so success alone does not prove a number
    // was stored.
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
  // The number comes back unsigned: -3 is held as 0xFFFFFFFD, and the cast makes it -3 again.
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
    // A fresh object for each case: the destructor of the last one deleted its values, so no case
    // can pass on a value left by another.
    ProfileApp app;
    // Set after construction, so the path has to follow the member's present value: "Other" with
    // "Settings" must land in Other\Settings.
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
  // The 5 lies under Other\Settings. With the name put back the lookup goes to
  // ZendralTestApp\Settings, where nothing was written, and gives the default 0.
  EXPECT_EQ(0u, app.GetProfileInt("Settings", "Sound", 0));
}

TEST(Profile, NullValue_DeletesTheEntry) {
  ProfileApp app;
  ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "x"));
  EXPECT_TRUE(app.WriteProfileString("Settings", "Name", nullptr));
  // Getting "gone" back shows that the entry is absent; a stored empty string would come back
  // empty.
  EXPECT_EQ(CString("gone"), app.GetProfileString("Settings", "Name", "gone"));
}

TEST(Profile, NullEntry_DeletesTheSection) {
  ProfileApp app;
  ASSERT_TRUE(app.WriteProfileInt("Settings", "Sound", 1));
  // Without this check the last expectation would also hold if the write had gone to some other
  // key.
  ASSERT_TRUE(app.KeyExists("ZendralTestApp\\Settings"));
  EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
  EXPECT_FALSE(app.KeyExists("ZendralTestApp\\Settings"));
}

TEST(Profile, StdSettings_TakeThePreviewPages) {
  ProfileApp app;
  app.LoadStdProfileSettings(0);
  EXPECT_EQ(0u, app.m_nNumPreviewPages);
  ASSERT_TRUE(app.WriteProfileInt("Settings", "PreviewPages", 2));
  // The entry is read at each call: the first load found nothing and left 0, this one picks up the
  // stored 2.
  app.LoadStdProfileSettings(0);
  EXPECT_EQ(2u, app.m_nNumPreviewPages);
}

namespace {

constexpr UINT kTypedDocString = 106, kBlankDocString = 107, kOneFieldDocString = 105;
// Both must match the fields of string 106, or RemoveKeys would clear other keys than the ones
// being registered.
constexpr char kTypeId[] = "ZendralAfxTest.Document", kExt[] = ".zqtafx";

// Document strings from the fixture library; the shell's keys of the fixture's
// file type removed before and after.
class ShellTypes : public ::testing::Test {
 protected:
  CWinApp app{"ShellTypes"};
  HMODULE hDll = nullptr;
  HINSTANCE hPrevious = nullptr;

  void SetUp() override {
    hDll = ::LoadLibraryA((ProgramFolder() + "afx_test_strings.dll").c_str());
    ASSERT_NE(nullptr, hDll);
    hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(hDll);
    RemoveKeys();
  }
  // The former resource module is put back before the library is freed, so the handle never names
  // an unloaded module.
  void TearDown() override {
    RemoveKeys();
    AfxSetResourceHandle(hPrevious);
    ::FreeLibrary(hDll);
  }
  // Failures are ignored, since the keys are normally absent before a test. Clearing them first
  // keeps leftovers of an interrupted run from passing for fresh registrations.
  static void RemoveKeys() {
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kTypeId);
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kExt);
  }
  void UseTemplate(UINT nID) {
    // The document, frame and view classes stay null because these tests use nothing but the
    // template's string.
    app.AddDocTemplate(new CSingleDocTemplate(nID, nullptr, nullptr, nullptr));
  }
  // Reads the default value of a key. "-" stands for a key that cannot be read, which keeps a
  // missing key apart from an empty value.
  static std::string Value(const std::string& key) {
    char sz[MAX_PATH] = {};
    LONG cb = sizeof sz;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), sz, &cb) != ERROR_SUCCESS) return "-";
    return sz;
  }
  // Counts the top-level keys, so a registration shows up even under a name the test does not
  // know.
  static DWORD ClassCount() {
    DWORD n = 0;
    ::RegQueryInfoKeyA(HKEY_CLASSES_ROOT, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr);
    return n;
  }
  static std::string Module() {
    char sz[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
    return sz;
  }
};

}  // namespace

TEST_F(ShellTypes, DocString_GivesEachFieldAndFailsPastTheLast) {
  CSingleDocTemplate typed(kTypedDocString, nullptr, nullptr, nullptr);
  const std::pair<CDocTemplate::DocStringIndex, const char*> fields[] = {
      {CDocTemplate::windowTitle, "Test"},
      {CDocTemplate::docName, "ZqTest"},
      {CDocTemplate::filterExt, ".zqtafx"},
      {CDocTemplate::regFileTypeId, "ZendralAfxTest.Document"},
      {CDocTemplate::regFileTypeName, "Zendral test document"},
  };
  CString s;
  for (const auto& f : fields) {
    EXPECT_TRUE(typed.GetDocString(s, f.first)) << f.second;
    EXPECT_EQ(CString(f.second), s);
  }
  CSingleDocTemplate one(kOneFieldDocString, nullptr, nullptr, nullptr);
  EXPECT_TRUE(one.GetDocString(s, CDocTemplate::windowTitle));
  EXPECT_EQ(CString("plain"), s);
  // s still holds "plain" from the call before, so the check after this one proves that a failed
  // lookup clears the string.
  EXPECT_FALSE(one.GetDocString(s, CDocTemplate::regFileTypeId));
  EXPECT_TRUE(s.IsEmpty());
}

TEST_F(ShellTypes, TemplateNamingAType_RegistersItsCommandsAndExtension) {
  UseTemplate(kTypedDocString);
  app.RegisterShellFileTypes(TRUE);
  const std::string quoted = "\"" + Module() + "\"";
  EXPECT_EQ("Zendral test document", Value(kTypeId));
  // The icon entry is the bare path and an icon index, without the quotes the commands need for
  // paths with spaces.
  EXPECT_EQ(Module() + ",0", Value(std::string(kTypeId) + "\\DefaultIcon"));
  EXPECT_EQ(quoted + " \"%1\"", Value(std::string(kTypeId) + "\\shell\\open\\command"));
  EXPECT_EQ(quoted + " /p \"%1\"", Value(std::string(kTypeId) + "\\shell\\print\\command"));
  // %1 is the document; %2 to %4 are the printer, its driver and its port.
  EXPECT_EQ(quoted + " /pt \"%1\" \"%2\" \"%3\" \"%4\"",
            Value(std::string(kTypeId) + "\\shell\\printto\\command"));
  EXPECT_EQ(kTypeId, Value(kExt));
}

TEST_F(ShellTypes, WithoutCompat_OnlyTheTypeAndItsOpenCommand) {
  UseTemplate(kTypedDocString);
  app.RegisterShellFileTypes(FALSE);
  EXPECT_EQ("Zendral test document", Value(kTypeId));
  EXPECT_NE("-", Value(std::string(kTypeId) + "\\shell\\open\\command"));
  EXPECT_EQ("-", Value(std::string(kTypeId) + "\\shell\\print\\command"));
  EXPECT_EQ("-", Value(std::string(kTypeId) + "\\DefaultIcon"));
}

TEST_F(ShellTypes, ExtensionOfAnotherType_StaysWithIt) {
  // The extension is taken before registering. 10 is the length of "Other.Type" without its
  // terminating null.
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueA(HKEY_CLASSES_ROOT, kExt, REG_SZ, "Other.Type", 10));
  UseTemplate(kTypedDocString);
  app.RegisterShellFileTypes(TRUE);
  EXPECT_EQ("Zendral test document", Value(kTypeId));
  EXPECT_EQ("Other.Type", Value(kExt));
}

TEST_F(ShellTypes, TemplateNamingNoType_RegistersNothing) {
  for (UINT nID : {kBlankDocString, kOneFieldDocString}) {
    // Counted anew in each round, as the application is the fixture's and still holds the first
    // template in the second round.
    const DWORD nBefore = ClassCount();
    UseTemplate(nID);
    app.RegisterShellFileTypes(TRUE);
    EXPECT_EQ(nBefore, ClassCount()) << nID;
  }
}

namespace {

// Counts the steps of the application's life.
class LifeApp : public CWinApp {
 public:
  // On success the quit message is queued before Run starts, so the loop ends by itself with code
  // 3. On failure it returns before a main window is set.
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
    // 42 marks the failed start, so a test can tell this result from the quit code 3.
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
  // InitInstance was not called, so there is no main window; Run is expected to go straight to
  // ExitInstance, which gives 42.
  EXPECT_EQ(42, app.Run());
  MSG msg;
  // Finding the message shows that no loop consumed it; removing it keeps it away from later tests
  // on this thread.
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
    // The prompt is copied into a std::string, so the record does not depend on how long the
    // caller's buffer lives.
    boxes.push_back({lpszPrompt, nType, nIDPrompt});
    // A box with only an OK button cannot answer IDRETRY, so this result can come from nowhere but
    // the override.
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
    // The block ends the scope before FreeLibrary, so it does not outlive the library it was
    // given.
    CAfxResourceScope scope(hDll);
    AfxMessageBox(105, MB_YESNO);
  }
  ::FreeLibrary(hDll);
  ASSERT_EQ(1u, app.boxes.size());
  EXPECT_EQ("plain", app.boxes[0].text);
  EXPECT_EQ(UINT(MB_YESNO), app.boxes[0].type);
  EXPECT_EQ(105u, app.boxes[0].id);
}
