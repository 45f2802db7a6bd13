// The application's services under Wine: theme pictures found in the skin or
// the profile folder, the layered style set (not toggled), the crash
// reporter started and ended by the shared LangRsc.ini's switch, and the
// window's snapshot written as a JPEG file and read back.
#include "framework/services/zq_outside_libs.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"

#include "afx/frame.h"

#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <new>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr char kShareKey[] = "Software\\Brennolux\\Game\\Share";

// Gives each test its own application, with log, profile and shared folder in one temporary
// directory. The shared folder's path sits in the user's registry, outside that directory, so
// SetUp saves the old value and TearDown puts it back or removes the entry. The socket and the
// directory are declared before the application, which uses both, and so outlive it.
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
    // Remembers whether the value existed at all, which strOldShare alone can't tell from a value
    // that was there but empty.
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
  // The stored length counts the terminating zero, as REG_SZ data should.
  static void SetShare(const std::string& path) {
    ::RegSetKeyValueA(HKEY_CURRENT_USER, kShareKey, "Path", REG_SZ, path.c_str(),
                      DWORD(path.size() + 1));
  }
  // The application finds this file through the shared folder, which SetUp points at the temporary
  // directory. The value of 20010 is the crash reporter's switch.
  void WriteSwitch(const char* pszValue) {
    TempDir::WriteAll(tmp.file("LangRsc.ini"),
                      std::string("[CRIX]\r\n20010=") + pszValue + "\r\nServer=127.0.0.1\r\n");
  }
};

TEST_F(AppServicesTest, ResPicPath_SkinFirstThenTheProfileFolderWhetherThereOrNot) {
  const std::string skin = tmp.file("skin"), profile = tmp.file("profile");
  // CreateDirectoryA makes one level at a time, so the parents come first in the list.
  for (const std::string& d : {skin, skin + "\\theme", skin + "\\theme\\respic"})
    ::CreateDirectoryA(d.c_str(), nullptr);
  // Two bytes are enough, since only the file's presence decides the path and nobody loads the
  // picture.
  TempDir::WriteAll(skin + "\\theme\\respic\\Talk_win.bmp", "BM");
  app->m_strSkinFolder = skin.c_str();
  app->WriteProfileString("", "Path", profile.c_str());
  // Picture 173 exists under the skin, so that path wins. Picture 172 doesn't, so the profile's
  // path comes back although no such file exists there either. The id 170 gives an empty path.
  EXPECT_EQ(skin + "\\theme\\respic\\Talk_win.bmp", std::string(app->GetResPicPath(173)));
  EXPECT_EQ(profile + "\\theme\\respic\\Pass.bmp", std::string(app->GetResPicPath(172)));
  EXPECT_STREQ("", app->GetResPicPath(170));
}

TEST_F(AppServicesTest, ResPicPathsHeldTogether_EachKeepsItsOwnPicture) {
  // This skin folder is never created, so both pictures fall back to the profile folder.
  app->m_strSkinFolder = tmp.file("skin").c_str();
  app->WriteProfileString("", "Path", tmp.file("profile").c_str());
  // Both held at once, as a caller that loads two pictures holds them.
  const auto& first = app->GetResPicPath(173);
  // Were the path kept in one buffer shared by the calls, this second call would change the text
  // behind the first reference too.
  const auto& second = app->GetResPicPath(172);
  EXPECT_EQ(tmp.file("profile") + "\\theme\\respic\\Talk_win.bmp",
            std::string(static_cast<const char*>(first)));
  EXPECT_EQ(tmp.file("profile") + "\\theme\\respic\\Pass.bmp",
            std::string(static_cast<const char*>(second)));
}

TEST_F(AppServicesTest, LayeredAttributesTwice_KeepTheWindowLayered) {
  HWND hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hWnd);
  EXPECT_TRUE(CZendralApp::SetLayeredAttributes(hWnd, RGB(0xF5, 0x3C, 0xF3), 255, LWA_COLORKEY));
  EXPECT_TRUE(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  // The second call is the point of the test: flipping the style bit instead of setting it would
  // take WS_EX_LAYERED away again here.
  EXPECT_TRUE(CZendralApp::SetLayeredAttributes(hWnd, RGB(0xF5, 0x3C, 0xF3), 255, LWA_COLORKEY));
  EXPECT_TRUE(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  COLORREF crKey = 0;
  DWORD dwFlags = 0;
  EXPECT_TRUE(::GetLayeredWindowAttributes(hWnd, &crKey, nullptr, &dwFlags));
  EXPECT_EQ(RGB(0xF5, 0x3C, 0xF3), crKey);
  ::DestroyWindow(hWnd);
  // The window is gone by now, so the call has to report failure for the dead handle.
  EXPECT_FALSE(CZendralApp::SetLayeredAttributes(hWnd, 0, 0, 0));
}

TEST_F(AppServicesTest, CrashReporterOff_NoReporterAndStartUpGoesOn) {
  WriteSwitch("0");
  // TRUE here means that start-up may go on, not that a reporter is running.
  EXPECT_TRUE(app->StartCrashReporter("bob"));
  EXPECT_FALSE(app->m_bCrixOn);
  EXPECT_EQ(nullptr, app->m_hCrix);
  // Stopping has to cope with the null handle left by a reporter that was never started.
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
  // A value that no switch was read into: it must still be -1 afterwards, which shows that the
  // output is left alone when there is no shared folder.
  int nAuto = -1;
  EXPECT_EQ(0, app->ReadCrixSwitch(&nAuto));
  EXPECT_EQ(-1, nAuto);
  EXPECT_EQ("", std::string(app->GetSharePath()));
}

// A window whose left half is red and right half blue.
LRESULT CALLBACK TwoColourProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC hdc = ::BeginPaint(hWnd, &ps);
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  RECT left = rc, right = rc;
  // In the 200 pixel wide window of the snapshot test the halves meet at x = 100, so the samples
  // at 50 and 150 lie well away from the edge, where JPEG mixes the colours.
  left.right = right.left = rc.right / 2;
  HBRUSH red = ::CreateSolidBrush(RGB(220, 0, 0)), blue = ::CreateSolidBrush(RGB(0, 0, 220));
  ::FillRect(hdc, &left, red);
  ::FillRect(hdc, &right, blue);
  ::DeleteObject(red);
  ::DeleteObject(blue);
  ::EndPaint(hWnd, &ps);
  return 0;
}

struct Rgb {
  int r, g, b;
};
// GetPixel works on a DC, so the bitmap is selected into a memory DC for the reading. The old
// object goes back before the DC is deleted, which leaves the bitmap free for the caller to
// delete. A point outside the bitmap gives CLR_INVALID, which reads as 255, 255, 255.
Rgb PixelOf(HBITMAP hBitmap, int x, int y) {
  HDC hdc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(hdc, hBitmap);
  const COLORREF c = ::GetPixel(hdc, x, y);
  ::SelectObject(hdc, old);
  ::DeleteDC(hdc);
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

TEST_F(AppServicesTest, Snapshot_WholeWindowAsJpegInANewFolderNamedByTheTime) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = TwoColourProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "ZendralSnapshotTest";
  ::RegisterClassA(&wc);
  // Topmost, to keep ordinary windows from covering the two colours.
  HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 40, 40,
                                200, 120, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, hWnd);
  ::UpdateWindow(hWnd);
  CWnd wnd;
  // Attach only ties the handle to the object; TwoColourProc goes on handling the messages.
  wnd.Attach(hWnd);
  CZendralDoc doc(tmp.path().c_str());
  // Neither shots nor today exists yet, so the snapshot has to create both levels.
  doc.m_strSnapshotPath = tmp.file("shots\\today").c_str();
  app->m_pDoc = &doc;
  app->m_pMainWnd = &wnd;

  char szPath[MAX_PATH] = {};
  ASSERT_TRUE(app->SnapshotWindow(szPath, sizeof szPath));
  const std::string path = szPath;
  const std::string folder = tmp.file("shots\\today") + "\\";
  ASSERT_EQ(folder, path.substr(0, folder.size()));
  // "YYYY年MM月DD日HH时MM分SS秒mmm.jpg" in the program's code page.
  EXPECT_TRUE(std::regex_match(path.substr(folder.size()),
                               std::regex("[0-9]{4}\xC4\xEA[0-9]{2}\xD4\xC2[0-9]{2}\xC8\xD5"
                                          "[0-9]{2}\xCA\xB1[0-9]{2}\xB7\xD6[0-9]{2}\xC3\xEB"
                                          "[0-9]{3}\\.jpg")))
      << path;
  // The snapshot also puts the picture on the clipboard, besides writing the file.
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));

  const std::string jpeg = TempDir::ReadAll(path);
  ASSERT_GT(jpeg.size(), 100u);
  HBITMAP hBitmap = nullptr;
  HPALETTE hPalette = nullptr;
  int cx = 0, cy = 0;
  ASSERT_TRUE(JpegLoadFromMem(jpeg.data(), int(jpeg.size()), &hBitmap, &hPalette, &cx, &cy));
  EXPECT_EQ(200, cx);
  EXPECT_EQ(120, cy);
  const Rgb left = PixelOf(hBitmap, 50, 60), right = PixelOf(hBitmap, 150, 60);
  // JPEG is lossy, so the painted 220 and 0 needn't come back exactly; the limits of 180 and 60
  // leave room for that.
  EXPECT_GT(left.r, 180);
  EXPECT_LT(left.b, 60);
  EXPECT_GT(right.b, 180);
  EXPECT_LT(right.r, 60);
  ::DeleteObject(hBitmap);
  // The application outlives doc and wnd, so its pointers are cleared before they go. Detach comes
  // before DestroyWindow so that wnd no longer holds the handle when the window ends.
  app->m_pMainWnd = nullptr;
  app->m_pDoc = nullptr;
  wnd.Detach();
  ::DestroyWindow(hWnd);
}

TEST_F(AppServicesTest, SnapshotWithoutMainWindow_FailsWithAnEmptyPath) {
  // Starts with old text to show that a failed snapshot empties the buffer, so a caller can't take
  // a stale path for a new one.
  char szPath[MAX_PATH] = "old";
  EXPECT_FALSE(app->SnapshotWindow(szPath, sizeof szPath));
  EXPECT_STREQ("", szPath);
}

// ---- the connection's log lines

class CLoggingSocket : public CGameSocket {
 public:
  using CZQGameSocket::NetLog;
};

TEST(AppLog, ConnectionLines_GoIntoTheApplicationsLogWhileItLives) {
  TempDir tmp;
  CLoggingSocket socket, laterSocket;
  const std::string log = tmp.file("log.txt"), laterLog = tmp.file("later.txt");
  // A later application made in the gone one's place: a connection still
  // pointing at the gone one's log would write into the later one's.
  const auto storage =
      std::make_unique<std::aligned_storage_t<sizeof(CZendralApp), alignof(CZendralApp)>>();
  // Placement new puts both applications at the same address. The unique_ptr frees only the raw
  // storage, so each destructor has to be called by hand.
  CZendralApp* pApp = new (storage.get()) CZendralApp(log.c_str(), &socket);
  socket.NetLog("net(%d) damaged compressed body, connection closed", 7);
  pApp->~CZendralApp();
  pApp = new (storage.get()) CZendralApp(laterLog.c_str(), &laterSocket);
  socket.NetLog("net(%d) after the application", 8);  // goes nowhere
  pApp->~CZendralApp();
  // Both logs are read after their applications have ended, so nothing can still be writing to
  // them.
  const std::string text = TempDir::ReadAll(log), laterText = TempDir::ReadAll(laterLog);
  EXPECT_NE(std::string::npos, text.find("net(7) damaged compressed body, connection closed"));
  EXPECT_EQ(std::string::npos, text.find("after the application"));
  EXPECT_EQ(std::string::npos, laterText.find("after the application"));
}

// ---- the application's commands

using Calls = std::vector<std::string>;

// Opening records what it was asked for and makes nothing.
class CRecordingTemplate : public CDocTemplate {
 public:
  explicit CRecordingTemplate(Calls* pCalls)
      : CDocTemplate(0, nullptr, nullptr, nullptr), m_pCalls(pCalls) {}
  CDocument* OpenDocumentFile(const char* lpszPathName, BOOL) override {
    // A null path is the request for a new document. pCalls is only borrowed, so the list must
    // outlive the template.
    m_pCalls->push_back(lpszPathName ? std::string("open ") + lpszPathName : "new");
    return nullptr;
  }

 private:
  Calls* m_pCalls;
};

// The two dialogs recorded instead of shown.
class CCommandsApp : public CZendralApp {
 public:
  CCommandsApp(const char* pszLog, CGameSocket* pSocket, Calls* pCalls)
      : CZendralApp(pszLog, pSocket), m_pCalls(pCalls) {}
  BOOL DoPromptFileName(CString& fileName) override {
    m_pCalls->push_back("open dialog");
    // The name is filled in and TRUE returned, as if the user had chosen a file, so the
    // application goes on to open it through the template.
    fileName = "C:\\game\\saved.zq";
    return TRUE;
  }
  BOOL DoPrintSetupDialog(PRINTDLGA* pPD) override {
    // One function serves both dialogs, and the PD_PRINTSETUP flag tells them apart. FALSE below
    // stands for a cancelled dialog.
    m_pCalls->push_back((pPD->Flags & PD_PRINTSETUP) ? "printer set-up dialog" : "print dialog");
    return FALSE;
  }

 private:
  Calls* m_pCalls;
};

TEST(AppCommands, FrameCommands_ReachTheApplicationsMapAfterTheFrame) {
  TempDir tmp;
  CGameSocket socket;
  Calls calls;
  CCommandsApp app(tmp.file("log.txt").c_str(), &socket, &calls);
  app.AddDocTemplate(new CRecordingTemplate(&calls));
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "commands", WS_OVERLAPPED, CRect(0, 0, 200, 100)));
  for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_APP_ABOUT})
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
  // ID_FILE_OPEN accounts for two entries, the dialog and then the template's opening of the
  // chosen file. ID_APP_ABOUT adds none.
  EXPECT_EQ((Calls{"new", "open dialog", "open C:\\game\\saved.zq", "printer set-up dialog"}),
            calls);
  // About is taken (by its empty handler); a command nobody maps is not.
  EXPECT_TRUE(frame.OnCmdMsg(MAKEWPARAM(ID_APP_ABOUT, 0), 0));
  constexpr UINT kFileClose = 0xE102;  // the framework's close command, mapped nowhere
  EXPECT_FALSE(frame.OnCmdMsg(MAKEWPARAM(kFileClose, 0), 0));
  frame.DestroyWindow();
}

}  // namespace
