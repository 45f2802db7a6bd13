// The main frame as the program builds it, with the table pane on the left and
// the chat pane on the right over our real chat control (registered for the
// test's user): the pane's start-up calls in order, a typed line reaching the
// table view, the players' start scores read as the list reports them and
// written back after a game, added lines, and the chat height kept at close.
#include "table/chat/chat_view.h"

#include "afx/frame.h"
#include "afx/olecontrol.h"
#include "framework/services/zq_config.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_params.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "outside/zqcontrols/zq_control_dispids.h"
#include "outside/zqcontrols/zq_control_kit.h"
#include "table/app/game_view_pane.h"
#include "table/view/game_view.h"
#include "tests/chat/chat_pane_frame.h"
#include "tests/controls/control_test_support.h"
#include "tests/skin/skin_fixture.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChatInput = 2, kChatOutput = 1;                    // the control's edit children
const char* const kNames[4] = {"alice", "carol", "dave", "bob"};  // own player last
constexpr int kOwnScore = 1500;
// The skin's border picture, one colour, so the border shows where it is drawn.
constexpr COLORREF kBorderColour = RGB(200, 60, 140);

// A 24-bit bitmap file of one colour.
void WriteBitmap(const std::string& strPath, int cx, int cy, COLORREF cr) {
  const int nStride = (cx * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = cx;
  info.biHeight = cy;
  info.biPlanes = 1;
  info.biBitCount = 24;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + DWORD(nStride * cy);
  std::string pixels(size_t(nStride) * size_t(cy), '\0');
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      char* p = &pixels[size_t(y) * size_t(nStride) + size_t(x) * 3];
      p[0] = char(GetBValue(cr));
      p[1] = char(GetGValue(cr));
      p[2] = char(GetRValue(cr));
    }
  FILE* f = std::fopen(strPath.c_str(), "wb");
  if (!f) return;
  std::fwrite(&file, sizeof file, 1, f);
  std::fwrite(&info, sizeof info, 1, f);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  std::fclose(f);
}

// The control's calls so far, "id" or "id:detail", oldest first.
std::vector<std::string> Calls(CWnd& control) { return Split(CallLog(control)); }

int FindRow(HWND hList, const char* pszUser) {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = pszUser;
  return int(::SendMessageA(hList, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
}

std::string WindowText(HWND hWnd) {
  char sz[4096] = {};
  ::GetWindowTextA(hWnd, sz, sizeof sz);
  return sz;
}

// The chat lines that reach the table view's window.
std::vector<std::string> g_viewLines;
LRESULT CALLBACK RecordViewLines(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  if (message == ZQ_CHAT_NOTIFY_LINE && lParam)
    g_viewLines.emplace_back(reinterpret_cast<const char*>(lParam));
  return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

class ChatPaneTest : public ::testing::Test {
 protected:
  struct Env {
    TempDir tmp, share, skin;
    std::string strOldShare;
    bool bRegistered = false;
    CGameSocket socket;
    std::unique_ptr<CZendralApp> app;
  };
  static Env* s_env;

  static void SetUpTestSuite() {
    SetUpSkinEnvironment();
    s_env = new Env;
    Env& e = *s_env;
    AfxEnableControlContainer();
    // The shared folder holds the installed control's file, whose version
    // lets the pane send its option.
    e.strOldShare = GetRegString(ZQ_SHARE_KEY, "Path", "").GetString();
    SetSharePath(e.share.path());
    ::CopyFileA((ProgramFolder() + "ZQChatEx.dll").c_str(), e.share.file("ZQChatEx.dll").c_str(),
                FALSE);
    e.bRegistered = RunRegsvr("\"" + ProgramFolder() + "ZQChatEx.dll\"") == 0;

    ZQLaunchArgs& args = ZQGetLaunchArgs();
    args = ZQLaunchArgs{};
    std::strcpy(args.szUserName, "bob");
    std::strcpy(args.szNickName, "Bob");
    std::strcpy(args.szChatServer, "chat.test");
    args.wChatPort = 5000;
    std::strcpy(args.szLoginText, "login-text");
    args.nScore = kOwnScore;

    e.app = std::make_unique<CZendralApp>(e.tmp.file("log.txt").c_str(), &e.socket);
    e.app->m_strProfileName = e.tmp.file("profile.ini").c_str();
    e.app->WriteProfileInt("Settings", "ChatHeight", 400);
    e.app->m_strSkinFolder = e.skin.path().c_str();
    ::CreateDirectoryA(e.skin.file("theme").c_str(), nullptr);
    ::CreateDirectoryA(e.skin.file("theme\\respic").c_str(), nullptr);
    WriteBitmap(e.skin.file("theme\\respic\\Talk_win.bmp"), 16, 16, kBorderColour);
    for (int i = 0; i < 4; ++i) {
      std::strcpy(e.app->m_aPlayers[i].szUserName, kNames[i]);
      e.app->m_aPlayers[i].wSeat = uint16_t(i);
    }
    e.app->m_nPlayerCount = 4;
    chat_test::AddProgramTemplate(e.app.get());
    e.app->OnFileNew();
    if (Frame()) {
      e.app->m_bStarted = TRUE;
      chat_test::ShowFrame(e.app.get());
      if (HWND hView = TableViewWnd()) ::SetWindowSubclass(hView, &RecordViewLines, 1, 0);
    }
    PumpPending();
  }

  static void TearDownTestSuite() {
    Env* p = s_env;
    CloseFrame();
    p->app.reset();
    RunRegsvr("/u \"" + ProgramFolder() + "ZQChatEx.dll\"");
    if (!p->strOldShare.empty())
      SetSharePath(p->strOldShare);
    else
      ::RegDeleteKeyValueA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, "Path");
    s_env = nullptr;
    delete p;
  }

  void SetUp() override {
    ASSERT_TRUE(s_env->bRegistered);
    ASSERT_NE(nullptr, Frame());
    ASSERT_NE(nullptr, Pane());
    ASSERT_NE(nullptr, Pane()->GetChatControl()) << "the chat control was not created";
  }

  static void CloseFrame() {
    s_env->socket.m_bTrustExitAllowed = TRUE;  // the close goes at once
    if (CWnd* pFrame = Frame()) pFrame->SendMessage(WM_CLOSE);
    PumpPending();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  static CWnd* Frame() { return s_env ? chat_test::Frame(s_env->app.get()) : nullptr; }
  static CChatView* Pane() {
    return s_env ? dynamic_cast<CChatView*>(chat_test::FramePane(s_env->app.get(), 1)) : nullptr;
  }
  static CZendralDoc* Doc() { return s_env->app->GetDoc(); }
  static HWND TableViewWnd() {
    auto* pLeft = dynamic_cast<CGameViewPane*>(chat_test::FramePane(s_env->app.get(), 0));
    return pLeft && pLeft->GetGameView() ? pLeft->GetGameView()->GetSafeHwnd() : nullptr;
  }
  static CZQChatEx& Chat() { return *Pane()->GetChatControl(); }
  static HWND List() { return reinterpret_cast<HWND>(INT_PTR(Chat().GetUserListWnd())); }
  static void AddUser(const char* pszUser, long nScore) {
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_I4;
    BOOL bAdded = FALSE;
    Chat().InvokeHelper(ZQCHAT_TEST_INJECT_USER, DISPATCH_METHOD, VT_BOOL, &bAdded, params, pszUser,
                        pszUser, nScore);
    EXPECT_TRUE(bAdded) << pszUser;
  }
};
ChatPaneTest::Env* ChatPaneTest::s_env = nullptr;

TEST_F(ChatPaneTest, StartUp_CallsTheControlInOrderAndHandsItsPointersOut) {
  // Record lengths depend on the columns: only the ids of those two are compared.
  std::vector<std::string> calls = Calls(Chat());
  for (std::string& c : calls)
    if (c.rfind("49:", 0) == 0 || c.rfind("47:", 0) == 0) c.resize(2);
  const std::vector<std::string> expected = {"54",    // the host makes it in mode A
                                             "81:0",  // the installed control is new enough
                                             "53",    // the stored pane position is 0: mode B
                                             "57:1",        "18:chat.test", "19:5000", "35",
                                             "49",          "47",           "51",
                                             "70:0",    // its option off
                                             "72:150",  // the stored 400 is kept at 150
                                             "76:1135/1136"};
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(expected, std::vector<std::string>(calls.begin(), calls.begin() + expected.size()));
  EXPECT_EQ(150, Pane()->GetChatHeight());
  EXPECT_EQ(static_cast<CZQChatPane*>(Pane()), Doc()->m_pChatView);
  EXPECT_EQ(static_cast<IZQChatScore*>(Pane()), s_env->socket.m_pChatWnd);
  // The own row: a player watches nobody.
  const int nOwn = FindRow(List(), "bob");
  ASSERT_GE(nOwn, 0);
  EXPECT_EQ("", ItemText(List(), nOwn, 3));
}

TEST_F(ChatPaneTest, Frame_TableOnTheLeftChatControlFillsTheRightPaneInsideItsBorder) {
  CWnd* pFrame = Frame();
  CWnd* pLeft = chat_test::FramePane(s_env->app.get(), 0);
  ASSERT_NE(nullptr, dynamic_cast<CGameViewPane*>(pLeft));
  RECT rcPane, rcHost, rcLeft;
  Pane()->GetWindowRect(&rcPane);
  pLeft->GetWindowRect(&rcLeft);
  ::GetWindowRect(Pane()->GetHostWnd(), &rcHost);
  EXPECT_EQ(chat_test::RightPaneWidth(s_env->app.get()), rcPane.right - rcPane.left);
  EXPECT_LE(rcLeft.right, rcPane.left);
  EXPECT_EQ((RECT{rcPane.left + 1, rcPane.top + 1, rcPane.right - 1, rcPane.bottom - 1}).left,
            rcHost.left);
  EXPECT_EQ(rcPane.bottom - 1, rcHost.bottom);
  const POINT ptMid = {(rcPane.left + rcPane.right) / 2, (rcPane.top + rcPane.bottom) / 2};
  HWND hAt = ::WindowFromPoint(ptMid);
  EXPECT_TRUE(hAt == Chat().m_hWnd || ::IsChild(Chat().m_hWnd, hAt)) << "the pane's middle";

  pFrame->SetForegroundWindow();
  ::RedrawWindow(pFrame->m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpPending();
  const Pixels shot = GrabWindow(pFrame->m_hWnd);
  ASSERT_TRUE(SavePng(shot, "chat_pane_frame.png"));
  RECT rcFrame;
  pFrame->GetWindowRect(&rcFrame);
  auto at = [&](LONG x, LONG y) { return shot.At(int(x - rcFrame.left), int(y - rcFrame.top)); };
  // The frame line left of the host, in the default black pen; the skin's
  // picture in the border above the host.
  EXPECT_TRUE(Near(RGB(0, 0, 0), at(rcPane.left, ptMid.y)));
  EXPECT_TRUE(Near(kBorderColour, at(ptMid.x, rcPane.top)));
  // The control's input line at the bottom of the host, in the window colour.
  RECT rcInput;
  ::GetWindowRect(::GetDlgItem(Chat().m_hWnd, kChatInput), &rcInput);
  EXPECT_EQ(rcHost.bottom, rcInput.bottom);
  EXPECT_TRUE(
      Near(::GetSysColor(COLOR_WINDOW), at(rcInput.left + 40, (rcInput.top + rcInput.bottom) / 2)));
}

TEST_F(ChatPaneTest, LineTypedInTheControl_ReachesTheTableView) {
  g_viewLines.clear();
  HWND hInput = ::GetDlgItem(Chat().m_hWnd, kChatInput);
  ASSERT_TRUE(::IsWindow(hInput));
  ::SendMessageA(hInput, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("大家好"));
  ::SendMessageA(hInput, WM_KEYDOWN, VK_RETURN, 0);
  PumpPending();
  EXPECT_EQ(std::vector<std::string>{"bob: 大家好"}, g_viewLines);
  EXPECT_NE(std::string::npos, WindowText(::GetDlgItem(Chat().m_hWnd, kChatOutput)).find("大家好"));
  EXPECT_EQ("", WindowText(hInput));
}

TEST_F(ChatPaneTest, StartScores_ReadOnceAsPlayersJoinTheListAndWrittenBackWithTheTotals) {
  AddUser("alice", 1200);
  AddUser("carol", 800);
  AddUser("zoe", 50);  // a spectator in the room: not one of the players
  PumpPending();       // the control's command reaches the pane through the queue
  const ZQStartScores& s = Pane()->GetStartScores();
  const struct {
    int nIndex;
    BOOL bRead;
    int nScore;
  } first[] = {{0, TRUE, 1200}, {1, TRUE, 800}, {2, FALSE, 0}, {3, TRUE, kOwnScore}};
  for (const auto& c : first) {
    EXPECT_EQ(c.bRead, s.abRead[c.nIndex]) << kNames[c.nIndex];
    EXPECT_EQ(c.nScore, s.anScore[c.nIndex]) << kNames[c.nIndex];
  }
  // dave joins later; alice's row changes meanwhile but her start stays.
  Chat().SetUserScore("alice", 999);
  AddUser("dave", 300);
  PumpPending();
  EXPECT_TRUE(s.abRead[2]);
  EXPECT_EQ(300, s.anScore[2]);
  EXPECT_EQ(1200, s.anScore[0]);

  const int totals[4] = {-50, 20, 0, 10};
  std::memcpy(Doc()->m_anTotalScore, totals, sizeof totals);
  Pane()->RefreshScore();
  const struct {
    const char* pszUser;
    const char* pszScore;
  } written[] = {
      {"alice", "1150"}, {"carol", "820"}, {"dave", "300"}, {"bob", "1510"}, {"zoe", "50"}};
  for (const auto& w : written) {
    const int nRow = FindRow(List(), w.pszUser);
    ASSERT_GE(nRow, 0) << w.pszUser;
    EXPECT_EQ(w.pszScore, ItemText(List(), nRow, ZQ_CHAT_SCORE_SUBITEM)) << w.pszUser;
  }
  // The connection's score rows reach the list through the pane.
  s_env->socket.m_pChatWnd->SetUserScore("carol", 777);
  EXPECT_EQ("777", ItemText(List(), FindRow(List(), "carol"), ZQ_CHAT_SCORE_SUBITEM));
}

TEST_F(ChatPaneTest, AddedText_GoesToTheChatWithItsMarkup) {
  Pane()->AddChatText("abc", 0x0000FF, 10);
  const std::string strOut = WindowText(::GetDlgItem(Chat().m_hWnd, kChatOutput));
  const std::string strLine = "<s=10,c=#FF#00#00,b>abc";
  ASSERT_GE(strOut.size(), strLine.size());
  EXPECT_EQ(strLine, strOut.substr(strOut.size() - strLine.size()));
}

TEST_F(ChatPaneTest, SplitterInfo_HandsTheStoredHeightToTheControlAgain) {
  Chat().SetChatSetting(60);
  chat_test::LoadSplitterInfo(s_env->app.get());
  EXPECT_EQ(150, Chat().GetChatSetting());
  EXPECT_TRUE(Pane()->CanClose());
}

// Last: closes the frame the suite made.
TEST_F(ChatPaneTest, ZClosingTheFrame_StoresTheControlsHeightAndForgetsThePane) {
  Chat().SetChatSetting(90);
  CloseFrame();
  EXPECT_EQ(nullptr, Frame());
  EXPECT_EQ(90, s_env->app->GetProfileInt("Settings", "ChatHeight", 0));
  EXPECT_EQ(nullptr, s_env->socket.m_pChatWnd);
}

}  // namespace
