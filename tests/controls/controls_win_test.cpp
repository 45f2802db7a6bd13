// Our three controls hosted for real: registered for this user, created by
// their class identifiers through the window layer's containment and driven
// through the program's wrappers.
#include "afx/module.h"
#include "afx/olecontrol.h"
#include "afx/wnd.h"
#include "framework/controls/zq_ad_ctrl.h"
#include "framework/controls/zq_avatar.h"
#include "framework/controls/zq_chat_ex.h"
#include "framework/controls/zq_control_host.h"
#include "framework/controls/zq_frame_ad.h"
#include "framework/services/zq_config.h"
#include "framework/services/zq_launch_params.h"
#include "outside/zqcontrols/zq_control_dispids.h"
#include "outside/zqcontrols/zq_control_kit.h"
#include "tests/art/png_writer.h"
#include "tests/controls/control_test_support.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kClassesKey[] = "Software\\Classes";
// Names relative to ProgramFolder(), in the order in which they are handed to the registration
// tool.
const char* const kControlFiles[] = {"ZQChatEx.dll", "ZQAvatar.dll", "ZQAdCtrl.ocx"};
// 1024 + 112 = 1136, the second message number that the typed-line test gives to SetNotify.
constexpr UINT kMsgChatLine = 0x0400 + 112;

// Every key and value under an HKCU key, as "path|name=type:bytes" lines.
void Snapshot(HKEY hRoot, const std::string& strPath, std::map<std::string, std::string>* pOut) {
  HKEY hKey;
  // A key that cannot be opened adds nothing. One that can gets an entry of its own below, so an
  // empty key still counts as a difference.
  if (::RegOpenKeyExA(hRoot, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return;
  (*pOut)[strPath] = "";
  for (DWORD i = 0;; ++i) {
    char szName[16384];
    DWORD cchName = sizeof szName, dwType = 0, cbData = 0;
    // Asks only for the name, the type and the size of the data; the buffer is then made to fit
    // and the value is read by a second call.
    if (::RegEnumValueA(hKey, i, szName, &cchName, nullptr, &dwType, nullptr, &cbData) !=
        ERROR_SUCCESS)
      break;
    std::string data(cbData, '\0');
    // The first call replaced the capacity with the length of the name it found. Without this the
    // second call would find its buffer too small.
    cchName = sizeof szName;
    ::RegEnumValueA(hKey, i, szName, &cchName, nullptr, &dwType, reinterpret_cast<BYTE*>(&data[0]),
                    &cbData);
    (*pOut)[strPath + "|" + szName] = std::to_string(dwType) + ":" + data;
  }
  // The names are gathered and the key is closed before going deeper, so the recursion holds one
  // open key at a time, however deep the tree is.
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    // A key name has at most 255 characters, which leaves room for the terminator.
    char szName[256];
    DWORD cchName = sizeof szName;
    if (::RegEnumKeyExA(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    subkeys.emplace_back(szName);
  }
  ::RegCloseKey(hKey);
  for (const std::string& s : subkeys) Snapshot(hRoot, strPath + "\\" + s, pOut);
}

// Two snapshots are equal only if all paths, value names, types and data agree, so comparing them
// finds anything left behind, changed or lost.
std::map<std::string, std::string> ClassesSnapshot() {
  std::map<std::string, std::string> snapshot;
  Snapshot(HKEY_CURRENT_USER, kClassesKey, &snapshot);
  return snapshot;
}

std::string AllControlFiles() {
  std::string s;
  // Each path is quoted against spaces and has a space in front, so that "/u" can be joined
  // directly to the list.
  for (const char* psz : kControlFiles) s += std::string(" \"") + ProgramFolder() + psz + "\"";
  return s;
}

// Reads the key's unnamed value, the path of the control's file. A class that is not registered
// gives an empty string.
std::string InprocServer(const char* pszClsid) {
  std::string strKey = std::string(kClassesKey) + "\\CLSID\\" + pszClsid + "\\InprocServer32";
  char sz[MAX_PATH] = {};
  LONG cb = sizeof sz;
  if (::RegQueryValueA(HKEY_CURRENT_USER, strKey.c_str(), sz, &cb) != ERROR_SUCCESS) return "";
  return sz;
}

// Messages reach the windows through the queue too (posted commands).
void Pump() {
  MSG msg;
  // Takes messages until the queue is empty and then returns; it does not wait for ones posted
  // later.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

struct Recorded {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string strText;  // the chat line of 1136
};

// A plain window that records the commands and chat lines it receives.
class CRecorderWnd : public CWnd {
 public:
  std::vector<Recorded> m_received;

 protected:
  // The line is copied while the message is being handled, since the pointer in lParam need not
  // outlive it. Each message still goes on to CWnd, so recording does not change how the window
  // behaves.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) m_received.push_back({message, wParam, lParam, ""});
    if (message == kMsgChatLine)
      m_received.push_back(
          {message, wParam, lParam, lParam ? reinterpret_cast<const char*>(lParam) : ""});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

std::string HeaderText(HWND hList, int nColumn) {
  // Zeroed, so a column that does not exist reads as an empty text.
  char sz[64] = {};
  LVCOLUMNA col{};
  col.mask = LVCF_TEXT;
  col.pszText = sz;
  col.cchTextMax = sizeof sz;
  ::SendMessageA(hList, LVM_GETCOLUMNA, WPARAM(nColumn), reinterpret_cast<LPARAM>(&col));
  return sz;
}

// The window's pixels, drawn by the window itself into a memory bitmap (so no
// other window on the display can cover them), as a PNG in the build tree;
// bFromScreen: copied from the display instead (a window with children, which
// Wine's WM_PRINT leaves out).
std::vector<uint8_t> Screenshot(HWND hWnd, const std::string& strName, int* pcx, int* pcy,
                                bool bFromScreen = false) {
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  int cx = rc.right, cy = rc.bottom;
  HDC hScreen = ::GetDC(nullptr);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = cx;
  // A negative height stores the rows from the top down, so that pixel (x, y) is number y * cx +
  // x.
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  // Four bytes for each pixel also mean that no row needs padding.
  bmi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hMem, hDib);
  if (bFromScreen) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The redraw above is carried out at once, children included, so the copy does not catch a
    // window that is still waiting for its paint message.
    HDC hdc = ::GetDC(hWnd);
    ::BitBlt(hMem, 0, 0, cx, cy, hdc, 0, 0, SRCCOPY);
    ::ReleaseDC(hWnd, hdc);
  } else {
    ::SendMessageA(hWnd, WM_PRINT, WPARAM(hMem), PRF_CLIENT | PRF_ERASEBKGND);
  }
  ::GdiFlush();
  // GDI may batch its drawing, so the flush has to come before the bits are read directly. They
  // belong to the bitmap and must be copied before it is deleted.
  std::vector<uint8_t> rgb;
  const auto* p = static_cast<const uint8_t*>(pBits);
  for (int i = 0; i < cx * cy; ++i) {
    // The bitmap stores blue, green, red and a spare byte; the result has red, green, blue. Pixel
    // (x, y) is therefore found at (y * cx + x) * 3.
    rgb.push_back(p[4 * i + 2]);
    rgb.push_back(p[4 * i + 1]);
    rgb.push_back(p[4 * i]);
  }
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hDib);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  png_writer::Write(strName + ".png", cx, cy, rgb);
  *pcx = cx;
  *pcy = cy;
  return rgb;
}

}  // namespace

// --- registration -------------------------------------------------------------------

TEST(ControlRegistration, RegisterThenUnregister_LeavesTheUsersClassesAsTheyWere) {
  // Windows always has the user's classes key; a new Wine prefix makes it only
  // at the first registration.
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, kClassesKey, 0, nullptr, 0,
                                             KEY_READ, nullptr, &hKey, nullptr));
  ::RegCloseKey(hKey);
  // An empty class list goes with the last class taken out of it; one that an
  // earlier removal by other means left behind (regedit's, say) would too.
  ::RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kClassesKey) + "\\CLSID").c_str());
  // RegDeleteKeyA refuses a key that has subkeys, so a class list in use is still there and is
  // part of this snapshot.
  auto before = ClassesSnapshot();
  ASSERT_EQ(0u, RunRegsvr(AllControlFiles()));
  auto registered = ClassesSnapshot();
  // Shows that registering changed something; without it the last comparison would also hold for a
  // tool that does nothing.
  EXPECT_NE(before, registered);
  ASSERT_EQ(0u, RunRegsvr("/u" + AllControlFiles()));
  EXPECT_EQ(before, ClassesSnapshot());
}

TEST(ControlRegistration, Registered_NamesTheFileByFullPathApartmentThreaded) {
  ASSERT_EQ(0u, RunRegsvr(AllControlFiles()));
  // The paths are taken while the classes are registered but compared only after they are removed,
  // so a mismatch leaves no registration for later tests.
  std::string strChat = InprocServer("{78711F80-D92A-4ABE-BA11-073550007F2C}");
  std::string strAd = InprocServer("{E3B11055-7BDD-412D-B1B0-D5E6A1310AC4}");
  EXPECT_EQ(0u, RunRegsvr("/u" + AllControlFiles()));
  EXPECT_EQ(ProgramFolder() + "ZQChatEx.dll", strChat);
  EXPECT_EQ(ProgramFolder() + "ZQAdCtrl.ocx", strAd);
  EXPECT_EQ("", InprocServer("{78711F80-D92A-4ABE-BA11-073550007F2C}"));
}

TEST(ControlRegistration, MissingFile_FailsWithoutTouchingTheRegistry) {
  auto before = ClassesSnapshot();
  // The result tells the cases apart: 1 for a file that cannot be registered, 2 for a command line
  // without a file.
  EXPECT_EQ(1u, RunRegsvr("\"" + ProgramFolder() + "NoSuchControl.dll\""));
  EXPECT_EQ(2u, RunRegsvr(""));
  EXPECT_EQ(before, ClassesSnapshot());
}

TEST(ControlRegistration, NotRegistered_ChatHostGivesNullAndKeepsItsWindow) {
  // This test needs the classes to be absent. The tests above unregister what they register, and
  // HostedControls registers only while its own suite runs.
  ASSERT_TRUE(AfxEnableControlContainer());
  CRecorderWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 100, 100,
                              nullptr, nullptr));
  CZQChatHost host;
  // Null means that there is no usable control, not that nothing was made: the host window exists
  // and still has to go.
  EXPECT_EQ(nullptr, host.Create(1, &parent));
  EXPECT_TRUE(::IsWindow(host.m_hWnd));
  EXPECT_EQ(nullptr, host.m_chat.m_hWnd);
  // A wrapper without its control does nothing and answers nothing.
  EXPECT_EQ(0, host.m_chat.GetUserListWnd());
  EXPECT_FALSE(host.m_chat.CanClose());
  CZQAvatarFrame frame;
  EXPECT_FALSE(frame.Create("u", 1, &parent, 0, 2));
  frame.SetStatusIcon(0x44);  // no control: only the flags are kept
  EXPECT_EQ(0x44, frame.m_nStatusFlags);
}

// --- the hosted controls ------------------------------------------------------------

class HostedControls : public testing::Test {
 protected:
  // Runs once for the suite, so the windows and controls, with their settings and call logs, are
  // shared by all its tests. The order matters: shared folder and registration first, then the
  // launch arguments, then the windows that use them.
  static void SetUpTestSuite() {
    s_env = new Env;
    Env& e = *s_env;
    e.hRes = ::LoadLibraryA((ProgramFolder() + "Zendral_Res_936.dll").c_str());
    // The column titles and the status bitmaps are loaded by number through this module.
    if (e.hRes) AfxSetResourceHandle(e.hRes);
    e.bOle = AfxEnableControlContainer();
    // The shared folder: holds the chat control's file (its version is read
    // there) and the advertisements' folder.
    e.strOldShare = GetRegString(ZQ_SHARE_KEY, "Path", "").GetString();
    // An empty path counts as none, which decides whether the end of the suite writes the old
    // value back or deletes it.
    e.bHadShare = !e.strOldShare.empty();
    SetSharePath(e.share.path());
    ::CopyFileA((ProgramFolder() + "ZQChatEx.dll").c_str(), e.share.file("ZQChatEx.dll").c_str(),
                FALSE);
    // Only noted here; SetUp turns a failure into a failed test. The same goes for bOle and hRes.
    e.bRegistered = RunRegsvr(AllControlFiles()) == 0;

    // A reference to the program's own arguments, cleared so that nothing from elsewhere shows
    // through. The values return in the logs, such as "18:chat.example.net" and "19:5000".
    ZQLaunchArgs& args = ZQGetLaunchArgs();
    args = ZQLaunchArgs{};
    std::strcpy(args.szUserName, "zhangsan");
    std::strcpy(args.szNickName, "张三");
    std::strcpy(args.szChatServer, "chat.example.net");
    args.wChatPort = 5000;
    std::strcpy(args.szLoginText, "login-text");
    args.nScore = 1200;

    e.parent.CreateEx(0, AfxRegisterWndClass(0), "controls", WS_OVERLAPPED | WS_CLIPCHILDREN, 0, 0,
                      640, 480, nullptr, nullptr);
    // The window has to be visible, because one test copies pixels from the display. SW_SHOWNA
    // shows it without taking the focus.
    e.parent.ShowWindow(SW_SHOWNA);
    // A second recorder, so that chat lines sent to a notify window stay apart from the commands
    // that reach the parent.
    e.notify.CreateEx(0, AfxRegisterWndClass(0), "notify", WS_POPUP, 0, 0, 10, 10, nullptr,
                      nullptr);
    e.pHost = std::make_unique<CZQChatHost>();
    e.pChat = e.pHost->Create(1, &e.parent);
    // The first chat test expects exactly this 320 x 400 as the control's client area.
    if (e.pChat) e.pHost->MoveWindow(300, 0, 320, 400);
    e.bAvatar = e.frame.Create("zhangsan", 20045, &e.parent, 1, 2) != 0;
    const RECT rcAd{0, 300, 160, 420};
    e.bAd = e.ad.Create(nullptr, nullptr, WS_VISIBLE, rcAd, &e.parent, ZQ_IDC_AD_CONTROL) != 0;
  }

  // The reverse of the setup: controls and their hosts go before the parent window, and the
  // classes are unregistered only when no control is left. The Env goes last, since it holds the
  // window objects and the shared folder.
  static void TearDownTestSuite() {
    Env* p = s_env;
    s_env = nullptr;
    p->ad.DestroyWindow();
    p->frame.DestroyWindow();
    p->pHost->DestroyWindow();
    p->notify.DestroyWindow();
    p->parent.DestroyWindow();
    RunRegsvr("/u" + AllControlFiles());
    if (p->bHadShare)
      SetSharePath(p->strOldShare);
    else
      ::RegDeleteKeyValueA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, "Path");
    delete p;
  }

  // A fatal failure here keeps the test's body from running. The chat, avatar and advertisement
  // controls are checked by the tests that need them, so one that fails to start does not stop the
  // others.
  void SetUp() override {
    ASSERT_TRUE(s_env->bOle);
    ASSERT_TRUE(s_env->bRegistered);
    ASSERT_NE(nullptr, s_env->hRes);
  }

  // Members are destroyed in reverse order, so the folder, declared before the windows, outlives
  // them.
  struct Env {
    HMODULE hRes = nullptr;
    bool bOle = false, bRegistered = false, bHadShare = false, bAvatar = false, bAd = false;
    std::string strOldShare;
    TempDir share;
    CRecorderWnd parent, notify;
    std::unique_ptr<CZQChatHost> pHost;  // made once the shared folder is set
    CZQChatEx* pChat = nullptr;
    CZQAvatarFrame frame;
    CZQAdCtrl ad;
  };
  static Env* s_env;
};

HostedControls::Env* HostedControls::s_env = nullptr;

// --- chat ---

TEST_F(HostedControls, ChatHost_ModeA_ControlIsAChildWindowWithItsIds) {
  ASSERT_NE(nullptr, s_env->pChat);
  CZQChatEx& chat = *s_env->pChat;
  // The returned pointer is the host's own member. The host owns it and callers must not delete
  // it.
  EXPECT_EQ(&s_env->pHost->m_chat, &chat);
  EXPECT_EQ(int(ZQ_IDC_CHAT_HOST), s_env->pHost->GetDlgCtrlID());
  EXPECT_EQ(int(ZQ_IDC_CHAT_CONTROL), chat.GetDlgCtrlID());
  EXPECT_EQ(s_env->pHost->m_hWnd, ::GetParent(chat.m_hWnd));
  // The handle leads back to this very wrapper, not to a temporary object made for the lookup.
  EXPECT_EQ(&chat, CWnd::FromHandlePermanent(chat.m_hWnd));
  // The host's size reaches the control.
  RECT rc;
  chat.GetClientRect(&rc);
  EXPECT_EQ(320, rc.right);
  EXPECT_EQ(400, rc.bottom);
  // The log is never cleared here, so its first entry remains the first call that the control
  // received.
  EXPECT_EQ("54", Split(CallLog(chat)).front());
}

TEST_F(HostedControls, ChatInstalledVersion_IsReadFromTheSharedFolder) {
  ASSERT_NE(nullptr, s_env->pChat);
  // The two checks enclose the version: at least 29 and not yet 30 in the last part leaves
  // 2.5.1.29.
  EXPECT_TRUE(s_env->pChat->m_installedVersion.IsAtLeast("2.5.1.29"));
  EXPECT_FALSE(s_env->pChat->m_installedVersion.IsAtLeast("2.5.1.30"));
}

TEST_F(HostedControls, ChatSetup_CallsInOrderAndTheListShowsTheColumnsAndOwnRow) {
  ASSERT_NE(nullptr, s_env->pChat);
  CZQChatEx& chat = *s_env->pChat;
  // The log keeps growing over the suite, so a test notes its state first and compares only what
  // was added.
  std::string strBefore = CallLog(chat);
  s_env->parent.m_received.clear();
  // The own row carries the server's code page as given (the login answer's).
  s_env->pHost->Setup("zendral", 0, 29926, "", 0, 0, 936);
  // Split cuts at each comma, so a call's later arguments stand as entries of their own: "936"
  // belongs to call 47. The 100 is the length of a four-column record, 8 + 16 + 20 + 20 + 16 + 20.
  const std::vector<std::string> expected = {
      "57:1", "18:chat.example.net", "19:5000", "35", "49:100", "47:100", "936", "51"};
  EXPECT_EQ(expected, CallsSince(chat, strBefore));

  // The control returns the window handle as a 32-bit number; going through INT_PTR extends its
  // sign to the width of a handle.
  HWND hList = reinterpret_cast<HWND>(INT_PTR(chat.GetUserListWnd()));
  ASSERT_TRUE(::IsWindow(hList));
  char szClass[64] = {};
  ::GetClassNameA(hList, szClass, sizeof szClass);
  EXPECT_STREQ("SysListView32", szClass);
  const std::vector<std::string> headers = {"用户名", "昵称", "积分", "旁观对象"};
  for (size_t i = 0; i < headers.size(); ++i) EXPECT_EQ(headers[i], HeaderText(hList, int(i)));
  EXPECT_EQ("zhangsan", ItemText(hList, 0, 0));
  EXPECT_EQ("张三", ItemText(hList, 0, 1));
  EXPECT_EQ("1200", ItemText(hList, 0, 2));
  EXPECT_EQ("", ItemText(hList, 0, 3));

  // The control's -100 reaches the host's parent as a posted command with lParam 0.
  EXPECT_TRUE(s_env->parent.m_received.empty());
  Pump();
  // Must be fatal, because the next lines index the vector.
  ASSERT_EQ(1u, s_env->parent.m_received.size());
  EXPECT_EQ(-100, int32_t(s_env->parent.m_received[0].wParam));
  EXPECT_EQ(0, s_env->parent.m_received[0].lParam);
}

TEST_F(HostedControls, ChatUsersAddedThroughTheWrapper_AppearAsRowsWithTheirTexts) {
  ASSERT_NE(nullptr, s_env->pChat);
  CZQChatEx& chat = *s_env->pChat;
  s_env->pHost->Setup(nullptr, 0, 29926, "", 0, 0);
  // The type strings join into one list, which tells InvokeHelper how to read its variable
  // arguments. The compiler does not check them, so their number, order and types must match the
  // list.
  static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_I4;
  BOOL bAdded = FALSE;
  chat.InvokeHelper(ZQCHAT_TEST_INJECT_USER, DISPATCH_METHOD, VT_BOOL, &bAdded, params, "lisi",
                    "李四", 300L);
  EXPECT_TRUE(bAdded);
  HWND hList = reinterpret_cast<HWND>(INT_PTR(chat.GetUserListWnd()));
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = "lisi";
  // The row is looked up by its first column because its position is not assumed; starting at -1
  // searches from the top. The answer is -1 when there is no match.
  int nItem =
      int(::SendMessageA(hList, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
  ASSERT_GE(nItem, 0);
  EXPECT_EQ("李四", ItemText(hList, nItem, 1));
  EXPECT_EQ("300", ItemText(hList, nItem, 2));
  // The game connection's score update lands in the score column.
  chat.SetUserScore("lisi", 450);
  EXPECT_EQ("450", ItemText(hList, nItem, 2));
  // The list shows its rows: its area is not one plain colour.
  int cx, cy;
  // Copied from the display, since the list is a child window and WM_PRINT could leave it out.
  std::vector<uint8_t> shot = Screenshot(s_env->pHost->m_hWnd, "chat_control", &cx, &cy, true);
  // The list's position is moved from screen to host coordinates, the ones the picture uses. The 2
  // says that the rectangle is converted as two points.
  RECT rcList;
  ::GetWindowRect(hList, &rcList);
  ::MapWindowPoints(nullptr, s_env->pHost->m_hWnd, reinterpret_cast<POINT*>(&rcList), 2);
  std::set<uint32_t> colours;
  // The two pixels on each side keep the list's border out of the count, which would add colours
  // even to an empty list.
  for (int y = rcList.top + 2; y < rcList.bottom - 2; ++y)
    for (int x = rcList.left + 2; x < rcList.right - 2; ++x) {
      size_t at = (size_t(y) * size_t(cx) + size_t(x)) * 3;
      colours.insert(uint32_t(shot[at]) << 16 | uint32_t(shot[at + 1]) << 8 | shot[at + 2]);
    }
  EXPECT_GT(colours.size(), 2u);
}

TEST_F(HostedControls, ChatTypedLine_ReachesTheNotifyWindow) {
  ASSERT_NE(nullptr, s_env->pChat);
  CZQChatEx& chat = *s_env->pChat;
  s_env->pHost->Setup(nullptr, 0, 29926, "", 0, 0);
  // The handle travels as a 32-bit long, followed by two message numbers. The typed line arrives
  // under the second, 1136.
  chat.SetNotify(long(reinterpret_cast<INT_PTR>(s_env->notify.m_hWnd)), 1135, 1136);
  s_env->notify.m_received.clear();
  // The input line is the control's edit child below the output.
  HWND hInput = ::GetDlgItem(chat.m_hWnd, 2);
  ASSERT_TRUE(::IsWindow(hInput));
  ::SendMessageA(hInput, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("大家好"));
  ::SendMessageA(hInput, WM_KEYDOWN, VK_RETURN, 0);
  // No Pump is needed: the text and the key are sent, not posted, and the line has arrived by the
  // time SendMessageA returns.
  ASSERT_EQ(1u, s_env->notify.m_received.size());
  EXPECT_EQ(kMsgChatLine, s_env->notify.m_received[0].message);
  EXPECT_EQ("zhangsan: 大家好", s_env->notify.m_received[0].strText);
  char sz[8] = {};
  ::GetWindowTextA(hInput, sz, sizeof sz);
  // Sending a line also empties the input.
  EXPECT_STREQ("", sz);
}

TEST_F(HostedControls, ChatOption81_SentOnlyFromVersion2_5_1_29) {
  ASSERT_NE(nullptr, s_env->pChat);
  CZQChatEx& chat = *s_env->pChat;
  struct Case {
    WORD wMajor, wMinor, wBuild, wRevision;
    bool bSent;
  } cases[] = {{2, 5, 1, 28, false}, {2, 5, 1, 29, true}, {2, 6, 0, 0, true}, {0, 0, 0, 0, false}};
  // The wrapper is shared by the suite, so its real version is kept and put back at the end.
  CZQModuleVersion saved = chat.m_installedVersion;
  for (const Case& c : cases) {
    CZQModuleVersion& v = chat.m_installedVersion;
    v.m_wMajor = c.wMajor;
    v.m_wMinor = c.wMinor;
    v.m_wBuild = c.wBuild;
    v.m_wRevision = c.wRevision;
    std::string strBefore = CallLog(chat);
    chat.SetOption81(0);
    std::vector<std::string> calls = CallsSince(chat, strBefore);
    // Below the limit the control must not be called at all, so an empty list is expected rather
    // than a call with another value.
    EXPECT_EQ(c.bSent ? std::vector<std::string>{"81:0"} : std::vector<std::string>{}, calls)
        << c.wMajor << "." << c.wMinor << "." << c.wBuild << "." << c.wRevision;
  }
  chat.m_installedVersion = saved;
}

TEST_F(HostedControls, ChatSettings_RoundTripThroughTheControl) {
  ASSERT_NE(nullptr, s_env->pChat);
  CZQChatEx& chat = *s_env->pChat;
  EXPECT_TRUE(chat.SetChatSetting(150));
  EXPECT_EQ(150, chat.GetChatSetting());
  // The opposite of the answer given by a wrapper that has no control.
  EXPECT_TRUE(chat.CanClose());
}

TEST_F(HostedControls, ChatHostOfType3_CreatesBothWindowsButGivesNull) {
  CZQChatHost host;
  // Here null does not mean failure: the host and its control both exist and have to be destroyed
  // by the caller.
  EXPECT_EQ(nullptr, host.Create(3, &s_env->parent));
  EXPECT_TRUE(::IsWindow(host.m_hWnd));
  EXPECT_TRUE(::IsWindow(host.m_chat.m_hWnd));
  host.DestroyWindow();
  // Destroying the host window also takes the control away from its wrapper.
  EXPECT_EQ(nullptr, host.m_chat.GetControlSite());
}

TEST_F(HostedControls, UnknownClass_CreateControlFailsCleanly) {
  static const CLSID kUnknown = {0x1234, 0x5678, 0x9abc, {1, 2, 3, 4, 5, 6, 7, 8}};
  CWnd wnd;
  const RECT rc{0, 0, 10, 10};
  EXPECT_FALSE(wnd.CreateControl(kUnknown, nullptr, WS_VISIBLE, rc, &s_env->parent, 1));
  EXPECT_EQ(nullptr, wnd.m_hWnd);
  // A window without a control answers a call with an error code, so callers need not test for the
  // control first.
  EXPECT_EQ(E_UNEXPECTED, wnd.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr));
}

TEST_F(HostedControls, DispatchArguments_ReachTheControlAsMfcPassesThem) {
  ASSERT_NE(nullptr, s_env->pChat);
  CZQChatEx& chat = *s_env->pChat;
  std::string strBefore = CallLog(chat);
  chat.EnableOption(FALSE);
  chat.EnableFirst(TRUE);
  chat.SetServerHost("聊天.example");
  chat.LoadEmotions(nullptr, nullptr);  // a null string stays null: the control refuses it
  // TRUE arrives as 1 and FALSE as 0, and the double-byte host name comes back unchanged from its
  // trip through the dispatch call.
  const std::vector<std::string> expected = {"70:0", "57:1", "18:聊天.example", "51"};
  EXPECT_EQ(expected, CallsSince(chat, strBefore));
}

// --- avatar ---

TEST_F(HostedControls, AvatarFrame_SizeTypesMoveAndSizeTheFrame) {
  ASSERT_TRUE(s_env->bAvatar);
  CZQAvatarFrame& frame = s_env->frame;
  auto size = [&frame] {
    RECT rc;
    frame.GetWindowRect(&rc);
    return std::make_pair(int(rc.right - rc.left), int(rc.bottom - rc.top));
  };
  // Type 5 ignores the two zeros and takes its own size, an area of 80 x 112 and a border of 2 on
  // each side.
  frame.SetSizeType(10, 10, 5, 0, 0);
  EXPECT_EQ(std::make_pair(84, 116), size());
  // A type of -1 changes neither the size nor the remembered type, which stays 5.
  frame.SetSizeType(20, 10, -1, 0, 0);
  EXPECT_EQ(std::make_pair(84, 116), size());
  EXPECT_EQ(5, frame.m_nSizeType);
  // Type 0 is the one that uses the width and height passed in.
  frame.SetSizeType(10, 10, 0, 90, 110);
  EXPECT_EQ(std::make_pair(90, 110), size());
}

TEST_F(HostedControls, AvatarFrame_InnerHeightPlacesTheControl) {
  ASSERT_TRUE(s_env->bAvatar);
  CZQAvatarFrame& frame = s_env->frame;
  int nBorder = CZQAvatarFrame::GetBorderWidth();
  for (auto [cyInner, y] : {std::pair{200, 5}, std::pair{40, -34}}) {
    // The frame is sized from the outside, so the border is added twice to reach the wanted inner
    // size. An inner width of 150 leaves the control at x = 0.
    frame.SetSizeType(10, 10, 0, 150 + 2 * nBorder, cyInner + 2 * nBorder);
    EXPECT_EQ(y, frame.m_nControlY) << cyInner;
    RECT rc;
    frame.m_avatar.GetWindowRect(&rc);
    // Measured against the inner window and not the frame, so that the border does not enter into
    // the offset.
    frame.m_wndInner.ScreenToClient(&rc);
    EXPECT_EQ(y, rc.top) << cyInner;
    EXPECT_EQ(0, rc.left);
  }
}

TEST_F(HostedControls, AvatarCreate_SendsTheUserThenOptionsThenFigure) {
  ASSERT_TRUE(s_env->bAvatar);
  const std::vector<std::string> expected = {"8:zhangsan", "20:1", "12:1", "1:null", "14:20045"};
  std::vector<std::string> calls = Split(CallLog(s_env->frame.m_avatar));
  // Must be fatal, since the comparison takes the first five entries. Later tests add to the same
  // log, so anything behind those five is ignored.
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(expected, std::vector<std::string>(calls.begin(), calls.begin() + 5));
}

TEST_F(HostedControls, AvatarStatus_OverlayIsCopiedAndShownAtTheVisibleCorner) {
  ASSERT_TRUE(s_env->bAvatar);
  CZQAvatarFrame& frame = s_env->frame;
  // With a border of 2 on each side, 94 x 114 leaves the inner size named here.
  frame.SetSizeType(10, 10, 0, 94, 114);  // inner 90 x 110: control at (-30, -9)
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(29713));
  CSize size = bitmap.GetSize();
  std::string strBefore = CallLog(frame.m_avatar);
  frame.SetStatusIcon(0x44);
  // The overlay belongs in the lower right corner of the visible part, but the control counts from
  // its own corner, which lies 30 to the left and 9 above. Both are therefore added to the inner
  // position.
  int x = 90 - size.cx + 30, y = 110 - size.cy + 9;
  // The control names the picture it got by its top-left pixel.
  char szCorner[8];
  {
    HDC hMem = ::CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one device context at a time, so this block gives it back
    // before the comparison below selects it again.
    HGDIOBJ hOld = ::SelectObject(hMem, bitmap);
    const COLORREF c = ::GetPixel(hMem, 0, 0);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    std::snprintf(szCorner, sizeof szCorner, "#%02X%02X%02X", GetRValue(c), GetGValue(c),
                  GetBValue(c));
  }
  EXPECT_EQ((std::vector<std::string>{"10:" + std::to_string(x), std::to_string(y),
                                      std::to_string(size.cx), std::to_string(size.cy), szCorner}),
            CallsSince(frame.m_avatar, strBefore));
  // The frame deleted its bitmap after the call: the control shows its own copy.
  int cx, cy;
  std::vector<uint8_t> shot = Screenshot(frame.m_avatar.m_hWnd, "avatar_overlay", &cx, &cy);
  HDC hMem = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hMem, bitmap);
  int nSame = 0, nTotal = 0;
  for (int by = 0; by < size.cy; ++by)
    for (int bx = 0; bx < size.cx; ++bx) {
      COLORREF c = ::GetPixel(hMem, bx, by);
      // Bitmap pixel (bx, by) lies at (x + bx, y + by) in the control's picture, with three bytes
      // for each pixel.
      size_t at = (size_t(y + by) * size_t(cx) + size_t(x + bx)) * 3;
      ++nTotal;
      nSame +=
          shot[at] == GetRValue(c) && shot[at + 1] == GetGValue(c) && shot[at + 2] == GetBValue(c);
    }
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  // All pixels must match, so even a shift by one or a scaled copy is noticed.
  EXPECT_EQ(nTotal, nSame);

  strBefore = CallLog(frame.m_avatar);
  // 0x01 chooses no picture, and that must reach the control as a removal, or the last overlay
  // would stay.
  frame.SetStatusIcon(0x01);
  EXPECT_EQ((std::vector<std::string>{"10:none"}), CallsSince(frame.m_avatar, strBefore));
}

TEST_F(HostedControls, AvatarNotifyWindow_ReceivesTheViewsRequests) {
  ASSERT_TRUE(s_env->bAvatar);
  HWND hNotify = s_env->frame.m_avatar.GetNotifyWnd();
  ASSERT_TRUE(::IsWindow(hNotify));
  ::PostMessageA(hNotify, ZQAVATAR_MSG_PLAYER_MENU, 0, 0);
  ::PostMessageA(hNotify, ZQAVATAR_MSG_SPECTATOR_MENU, 3, 0);
  Pump();
  CString strLog;
  s_env->frame.m_avatar.InvokeHelper(ZQAVATAR_TEST_NOTIFY_LOG, DISPATCH_METHOD, VT_BSTR, &strLog,
                                     nullptr);
  // Each entry is the message number and its wParam, in order of arrival, so the 3 posted with the
  // second message must come through.
  EXPECT_STREQ("1235:0,1236:3", strLog.GetString());
}

// --- advertisement ---

namespace {

// The banner word is fixed here: its halves, 1 and 2, are the last two arguments expected from a
// banner call.
std::vector<BYTE> AdRecord(DWORD dwSlot, DWORD dwAd, DWORD dwPage, DWORD dwSize,
                           const std::vector<std::string>& texts) {
  std::vector<BYTE> r(ZQ_AD_RECORD_HEAD, 0);
  auto put = [&r](size_t off, DWORD v) {
    for (int i = 0; i < 4; ++i) r[off + size_t(i)] = BYTE(v >> (8 * i));
  };
  put(0, dwSlot);
  put(4, dwAd);
  put(8, 0x00020001);
  put(12, dwPage);
  put(20, dwSize);
  // Needs four texts of at most 255 bytes each, since a length is stored in one byte.
  for (size_t i = 0; i < 4; ++i) {
    r[24 + i] = BYTE(texts[i].size());
    r.insert(r.end(), texts[i].begin(), texts[i].end());
  }
  return r;
}

// Sets the number with which the control answers call 2. A record is shown only if its slot is the
// same, so the tests set this first.
void SetSlot(CZQAdCtrl& ad, long nSlot) {
  static const BYTE params[] = VTS_I4;
  ad.InvokeHelper(ZQAD_TEST_SET_SLOT, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nSlot);
}

// The setting stays in the shared control until it is switched back.
void AnswerWrongly(CZQAdCtrl& ad, BOOL bWrong) {
  static const BYTE params[] = VTS_I4;
  ad.InvokeHelper(ZQAD_TEST_ANSWER_WRONGLY, DISPATCH_METHOD, VT_EMPTY, nullptr, params,
                  long(bWrong));
}

}  // namespace

TEST_F(HostedControls, AdVerify_RightAnswerGivesOwnerAndKey) {
  ASSERT_TRUE(s_env->bAd);
  CZQAdCtrl& ad = s_env->ad;
  // Set explicitly, so the result does not depend on what an earlier test left behind.
  AnswerWrongly(ad, FALSE);
  std::string strBefore = CallLog(ad);
  EXPECT_TRUE(ad.VerifyControl(&s_env->parent, 777));
  // 7 and 8 are the check itself; 5 and 3, the latter with the key, follow only once the answer
  // has been accepted.
  EXPECT_EQ((std::vector<std::string>{"7", "8", "5", "3:777"}), CallsSince(ad, strBefore));
}

TEST_F(HostedControls, AdVerify_WrongAnswerSendsNoOwnerOrKey) {
  ASSERT_TRUE(s_env->bAd);
  CZQAdCtrl& ad = s_env->ad;
  AnswerWrongly(ad, TRUE);
  std::string strBefore = CallLog(ad);
  EXPECT_FALSE(ad.VerifyControl(&s_env->parent, 777));
  EXPECT_EQ((std::vector<std::string>{"7", "8"}), CallsSince(ad, strBefore));
  // Back to right answers for the tests that follow.
  AnswerWrongly(ad, FALSE);
}

TEST_F(HostedControls, FrameAdSlot_MadeByTheInstalledMakerIsOurCheckedControl) {
  ASSERT_TRUE(s_env->bAd);
  std::unique_ptr<IZQFrameAd> pSlot = ZQMakeFrameAd();
  ASSERT_TRUE(pSlot->CreateAd(&s_env->parent, ID_ZQ_FRAME_AD));
  // The cast is unchecked: it holds only while the installed maker creates a CZQFrameAdControl.
  CZQAdCtrl& ad = static_cast<CZQFrameAdControl*>(pSlot.get())->Control();
  EXPECT_EQ(s_env->parent.GetSafeHwnd(), ::GetParent(ad.GetSafeHwnd()));
  EXPECT_EQ(int(ID_ZQ_FRAME_AD), ::GetDlgCtrlID(ad.GetSafeHwnd()));
  std::string strBefore = CallLog(ad);
  EXPECT_TRUE(pSlot->CheckAd(&s_env->parent, 4242));
  // The same four calls as a direct VerifyControl, so the slot's check goes through the same
  // exchange.
  EXPECT_EQ((std::vector<std::string>{"7", "8", "5", "3:4242"}), CallsSince(ad, strBefore));
}

TEST_F(HostedControls, AdBanner_LocalImageIsTheAdsFileWhenPresentElseTheDefaultPage) {
  ASSERT_TRUE(s_env->bAd);
  CZQAdCtrl& ad = s_env->ad;
  SetSlot(ad, 5);
  const std::string strShare = s_env->share.path();
  std::string strFolder = strShare + "\\Advert\\12";
  ::CreateDirectoryA((strShare + "\\Advert").c_str(), nullptr);
  ::CreateDirectoryA(strFolder.c_str(), nullptr);
  auto record = AdRecord(5, 12, 0, 0, {"Pic.GIF?x=1", "", "", ""});
  CZQAdCtrl* controls[] = {&ad};

  // The file is written in lower case although the record says "Pic.GIF"; only its presence
  // matters, not what is in it.
  ASSERT_TRUE(TempDir::WriteAll(strFolder + "\\pic.gif", "GIF89a"));
  std::string strBefore = CallLog(ad);
  DispatchAd(record.data(), record.size(), "zhangsan", "张三", 1, controls);
  // Call 2 asks the control for its slot and call 9 shows the banner. The record's empty texts
  // arrive as null.
  EXPECT_EQ((std::vector<std::string>{"2", "9:12", "file://" + strFolder + "\\pic.gif?x=1",
                                      "(null)", "(null)", "1", "2"}),
            CallsSince(ad, strBefore));

  ::DeleteFileA((strFolder + "\\pic.gif").c_str());
  strBefore = CallLog(ad);
  // The same record is dispatched again and now gives the default page, so the disk is looked at
  // on each dispatch and the first answer is not kept.
  DispatchAd(record.data(), record.size(), "zhangsan", "张三", 1, controls);
  EXPECT_EQ((std::vector<std::string>{"2", "9:12", "file://" + strShare + "\\gg.htm", "(null)",
                                      "(null)", "1", "2"}),
            CallsSince(ad, strBefore));
}

TEST_F(HostedControls, AdPage_Mode3UsesShowPageWithoutSizesAndShowSizedPageWithThem) {
  ASSERT_TRUE(s_env->bAd);
  CZQAdCtrl& ad = s_env->ad;
  SetSlot(ad, 0x100003);
  CZQAdCtrl* controls[] = {&ad};
  // 0x0003000A is mode 3 in the high half and a time of 10 in the low half, which the control
  // receives as 10000.
  auto plain = AdRecord(0x100003, 7, 0x0003000A, 0, {"", "", "http://ads.example/p", ""});
  std::string strBefore = CallLog(ad);
  DispatchAd(plain.data(), plain.size(), nullptr, nullptr, 1, controls);
  EXPECT_EQ((std::vector<std::string>{"2", "10:7", "http://ads.example/p", "0", "20", "10000"}),
            CallsSince(ad, strBefore));

  auto sized =
      AdRecord(0x100003, 7, 0x0003000A, (400u << 16) | 300u, {"", "", "http://ads.example/p", ""});
  strBefore = CallLog(ad);
  DispatchAd(sized.data(), sized.size(), nullptr, nullptr, 1, controls);
  EXPECT_EQ((std::vector<std::string>{"2", "12:7", "http://ads.example/p", "400", "300", "20",
                                      "10000", "0"}),
            CallsSince(ad, strBefore));
}

TEST_F(HostedControls, AdPopup_Modes1And2UseShowPopupWithTheirFlag) {
  ASSERT_TRUE(s_env->bAd);
  CZQAdCtrl& ad = s_env->ad;
  SetSlot(ad, 0x100003);
  CZQAdCtrl* controls[] = {&ad};
  // Mode 2 with a time of 5, passed on as 5000. Without a size word both sizes arrive as 0.
  auto mode2 = AdRecord(0x100003, 7, 0x00020005, 0, {"", "", "http://ads.example/p", ""});
  std::string strBefore = CallLog(ad);
  DispatchAd(mode2.data(), mode2.size(), nullptr, nullptr, 1, controls);
  EXPECT_EQ((std::vector<std::string>{"2", "11:7", "http://ads.example/p", "4", "0", "0", "0",
                                      "5000", "1"}),
            CallsSince(ad, strBefore));
  // With sizes the owner is the main window: none here.
  auto mode1 =
      AdRecord(0x100003, 7, 0x00010005, (400u << 16) | 300u, {"", "", "http://ads.example/p", ""});
  strBefore = CallLog(ad);
  DispatchAd(mode1.data(), mode1.size(), nullptr, nullptr, 1, controls);
  // Besides the two sizes only the last argument differs from the call above: 0 for mode 1, 1 for
  // mode 2.
  EXPECT_EQ((std::vector<std::string>{"2", "11:7", "http://ads.example/p", "4", "0", "400", "300",
                                      "5000", "0"}),
            CallsSince(ad, strBefore));
}

TEST_F(HostedControls, AdRecords_TruncatedOrForAnotherSlotAreNotShown) {
  ASSERT_TRUE(s_env->bAd);
  CZQAdCtrl& ad = s_env->ad;
  SetSlot(ad, 0x100003);
  // The null entry stands for a control that was not created; the dispatch has to step over it.
  CZQAdCtrl* controls[] = {&ad, nullptr};
  auto record = AdRecord(0x100003, 7, 0x0003000A, 0, {"", "", "http://ads.example/p", ""});
  std::string strBefore = CallLog(ad);
  // The address loses its last three bytes while its length byte still says 20. The slot matches,
  // so only the parsing can stop this record.
  DispatchAd(record.data(), record.size() - 3, nullptr, nullptr, 2, controls);
  EXPECT_EQ((std::vector<std::string>{"2"}), CallsSince(ad, strBefore));
  EXPECT_EQ(nullptr, ParseAdRecord(record.data(), record.size() - 3, nullptr, nullptr));

  // Complete this time, but for slot 0x100004 while the control answers 0x100003: it is asked once
  // and shown nothing.
  auto other = AdRecord(0x100004, 7, 0x0003000A, 0, {"", "", "http://ads.example/p", ""});
  strBefore = CallLog(ad);
  DispatchAd(other.data(), other.size(), nullptr, nullptr, 2, controls);
  EXPECT_EQ((std::vector<std::string>{"2"}), CallsSince(ad, strBefore));
}
