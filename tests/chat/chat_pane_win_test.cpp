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
#include "table/frame/ad_keys.h"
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

constexpr int kChatInput = 2, kChatOutput = 1;  // the control's edit children
// The test watches bob: the watched player is the last record.
const char* const kNames[4] = {"alice", "carol", "dave", "bob"};
constexpr int kOwnScore = 40, kBobScore = 1500;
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

// The chat control and the advertisement control beside it, for zqregsvr.
std::string ControlFiles() {
  return "\"" + ProgramFolder() + "ZQChatEx.dll\" \"" + ProgramFolder() + "ZQAdCtrl.ocx\"";
}

// The server's advertisement message: the record after the 8-byte header.
std::vector<BYTE> AdMessage(DWORD dwSlot, DWORD dwAd, const std::vector<std::string>& texts) {
  std::vector<BYTE> m(8 + 28, 0);
  auto put = [&m](size_t off, DWORD v) {
    for (int i = 0; i < 4; ++i) m[off + size_t(i)] = BYTE(v >> (8 * i));
  };
  put(0, 0x205);
  put(8, dwSlot);
  put(12, dwAd);
  put(16, 0x00040003);  // the banner's two values
  for (size_t i = 0; i < 4; ++i) {
    m[8 + 24 + i] = BYTE(texts[i].size());
    m.insert(m.end(), texts[i].begin(), texts[i].end());
  }
  put(4, DWORD(m.size() - 8));
  return m;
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
    e.bRegistered = RunRegsvr(ControlFiles()) == 0;

    ZQLaunchArgs& args = ZQGetLaunchArgs();
    args = ZQLaunchArgs{};
    std::strcpy(args.szUserName, "watcher");
    std::strcpy(args.szNickName, "Watcher");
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
    e.app->m_bTrueWatch = TRUE;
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
    RunRegsvr("/u " + ControlFiles());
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
  static void AddUser(const char* pszUser, long nScore, const char* pszNick = nullptr) {
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_I4;
    BOOL bAdded = FALSE;
    Chat().InvokeHelper(ZQCHAT_TEST_INJECT_USER, DISPATCH_METHOD, VT_BOOL, &bAdded, params, pszUser,
                        pszNick ? pszNick : pszUser, nScore);
    EXPECT_TRUE(bAdded) << pszUser;
  }
  static CGameView* TableView() {
    auto* pLeft = dynamic_cast<CGameViewPane*>(chat_test::FramePane(s_env->app.get(), 0));
    return pLeft ? pLeft->GetGameView() : nullptr;
  }
  static RECT InPane(HWND hWnd) {
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, Pane()->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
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
                                             "57:1", "18:chat.test", "19:5000", "35", "49", "47",
                                             // the code page of the connection's login answer
                                             std::to_string(s_env->socket.GetServerCodePage()),
                                             "51",
                                             "70:0",    // its option off
                                             "72:150",  // the stored 400 is kept at 150
                                             "76:1135/1136"};
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(expected, std::vector<std::string>(calls.begin(), calls.begin() + expected.size()));
  EXPECT_EQ(150, Pane()->GetChatHeight());
  EXPECT_EQ(static_cast<CZQChatPane*>(Pane()), Doc()->m_pChatView);
  EXPECT_EQ(static_cast<IZQChatScore*>(Pane()), s_env->socket.m_pChatWnd);
  // A spectator's own row names the player it watches.
  const int nOwn = FindRow(List(), "watcher");
  ASSERT_GE(nOwn, 0);
  EXPECT_EQ("bob", ItemText(List(), nOwn, 3));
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
  EXPECT_EQ(std::vector<std::string>{"watcher: 大家好"}, g_viewLines);
  EXPECT_NE(std::string::npos, WindowText(::GetDlgItem(Chat().m_hWnd, kChatOutput)).find("大家好"));
  EXPECT_EQ("", WindowText(hInput));
}

TEST_F(ChatPaneTest, StartScores_ReadOnceAsPlayersJoinTheListAndWrittenBackWithTheTotals) {
  AddUser("alice", 1200);
  AddUser("carol", 800);
  AddUser("bob", kBobScore);
  AddUser("zoe", 50);  // another spectator in the room: not one of the players
  PumpPending();       // the control's command reaches the pane through the queue
  const ZQStartScores& s = Pane()->GetStartScores();
  const struct {
    int nIndex;
    BOOL bRead;
    int nScore;
  } first[] = {{0, TRUE, 1200}, {1, TRUE, 800}, {2, FALSE, 0}, {3, TRUE, kBobScore}};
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
  } written[] = {{"alice", "1150"}, {"carol", "820"}, {"dave", "300"},
                 {"bob", "1510"},   {"zoe", "50"},    {"watcher", "40"}};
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
  // Without a stored height the control keeps its own list height and
  // reports the -1 back, which the pane then stores unchanged.
  Chat().SetChatSetting(-1);
  EXPECT_EQ(-1, Chat().GetChatSetting());
  RECT rcList;
  ::GetWindowRect(List(), &rcList);
  EXPECT_GT(rcList.bottom - rcList.top, 40);
}

TEST_F(ChatPaneTest, AdControl_AnsweredTheChallengeAndSitsAtTheTopLeftAboveTheChat) {
  CZQAdCtrl& ad = Pane()->GetAdControl();
  ASSERT_TRUE(::IsWindow(ad.GetSafeHwnd()));
  const std::vector<std::string> calls = Calls(ad);
  const std::vector<std::string> proof = {"7", "8", "5", "3:" + std::to_string(ZQ_AD_KEY2)};
  ASSERT_GE(calls.size(), proof.size());
  EXPECT_EQ(proof, std::vector<std::string>(calls.begin(), calls.begin() + 4));
  int nCount = 0;
  CZQAdCtrl* const* pp = Pane()->GetAdControls(&nCount);
  ASSERT_EQ(1, nCount);
  EXPECT_EQ(&ad, pp[0]);
  // The mode's corner of the pane, one pixel in; the chat below it.
  const ZQRect want = ZQChatAdRect(ZQDisplayMode(s_env->app->m_dispMode));
  const RECT rcAd = InPane(ad.GetSafeHwnd()), rcHost = InPane(Pane()->GetHostWnd());
  EXPECT_TRUE(::IsWindowVisible(ad.GetSafeHwnd()));
  EXPECT_EQ(want.left, rcAd.left);
  EXPECT_EQ(want.top, rcAd.top);
  EXPECT_EQ(want.right, rcAd.right);
  EXPECT_EQ(want.bottom, rcAd.bottom);
  EXPECT_EQ(rcAd.bottom + 1, rcHost.top);
  // Rounded corners: the window's own corner pixel is outside its region.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(ad.GetSafeHwnd(), hRgn));
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, want.Width() / 2, want.Height() / 2));
  ::DeleteObject(hRgn);
}

TEST_F(ChatPaneTest, AdRecordOfTheServer_ReachesThePanesControlWithTheOwnNames) {
  CZQAdCtrl& ad = Pane()->GetAdControl();
  const std::string strBefore = CallLog(ad);
  // A banner for the pane's slot, its caption naming the user and nickname.
  auto banner =
      AdMessage(ZQ_AD_KEY2, 31, {"http://ads.test/b.png", "http://ads.test/go", "", "%1 (%2)"});
  Doc()->OnAdNotify(reinterpret_cast<const ZQMsgHeader*>(banner.data()));
  // Another slot's record finds no control.
  auto other = AdMessage(ZQ_AD_KEY2 + 1, 32, {"", "", "", "x"});
  Doc()->OnAdNotify(reinterpret_cast<const ZQMsgHeader*>(other.data()));
  EXPECT_EQ((std::vector<std::string>{"2", "9:31", "http://ads.test/b.png", "http://ads.test/go",
                                      "watcher (Watcher)", "3", "4", "2"}),
            CallsSince(ad, strBefore));
}

TEST_F(ChatPaneTest, ShownNames_EmptyOnesTakeTheListsNicknameOthersStay) {
  PlayerInfo* p = s_env->app->m_aPlayers;
  // Whatever the other cases left: no shown names yet, and a third seat whose
  // user never joins the list.
  for (int i = 0; i < 4; ++i) p[i].szShowName[0] = '\0';
  const std::string strThird = p[2].szUserName;
  std::strcpy(p[2].szUserName, "erin");
  std::strcpy(p[1].szShowName, "Carol0");  // a name the login gave stays
  AddUser("alice", 10, "Alice A");
  AddUser("carol", 20, "Carol C");
  AddUser("bob", 30, "Bobby Tables Jr. III");  // longer than the field
  ASSERT_NE(nullptr, TableView());
  TableView()->RedrawHand(3);  // the own seat's repaint asks the list first
  EXPECT_STREQ("Alice A", p[0].szShowName);
  EXPECT_STREQ("Carol0", p[1].szShowName);
  EXPECT_STREQ("", p[2].szShowName);                     // erin is not in the list
  EXPECT_STREQ("Bobby Tables Jr. II", p[3].szShowName);  // 19 bytes and its end
  std::strcpy(p[2].szUserName, strThird.c_str());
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
