// The main frame made by the document template over the build's sample theme:
// the splitter with both panes and the display mode's right pane, the frame's
// marks, the close decisions and the deferred close that waits for the chat.
#include "table/frame/main_frame.h"

#include "afx/frame.h"
#include "game/run_state.h"
#include "game/zendral_app.h"

#include "tests/frame/private_theme.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class CPlainDoc : public CDocument {
  DECLARE_DYNCREATE(CPlainDoc)
};
IMPLEMENT_DYNCREATE(CPlainDoc, CDocument)

class CTableStandIn : public CView {
  DECLARE_DYNCREATE(CTableStandIn)

 public:
  void OnDraw(CDCHandle*) override {}
};
IMPLEMENT_DYNCREATE(CTableStandIn, CView)

// The chat pane's say in the close, as the test sets it.
BOOL g_bChatMayClose = TRUE;
// Counts how often the frame asked, refusals included, which lets a test measure the pace of the
// retries.
int g_nChatAsked = 0;
// Takes the chat's place in the right pane. The frame finds out through IZQCloseGate whether a
// deferred close may go on, and the test decides the answer with g_bChatMayClose.
class CChatStandIn : public CView, public IZQCloseGate {
  DECLARE_DYNCREATE(CChatStandIn)

 public:
  void OnDraw(CDCHandle*) override {}
  BOOL CanClose() override {
    ++g_nChatAsked;
    return g_bChatMayClose;
  }
};
IMPLEMENT_DYNCREATE(CChatStandIn, CView)

class MainFrameTest : public ::testing::Test {
 protected:
  // One theme serves the whole suite, so a test that writes to it has to reset it before the next
  // one runs.
  static CPrivateTheme* s_pTheme;
  static void SetUpTestSuite() { s_pTheme = new CPrivateTheme; }
  static void TearDownTestSuite() { delete s_pTheme; }

  // The order matters: the app is given a pointer to the socket and a log path in the temporary
  // folder, so both are declared first and outlive it.
  TempDir tmp;
  CGameSocket socket;
  std::unique_ptr<CZendralApp> app;

  void SetUp() override {
    s_pTheme->Apply();
    app = std::make_unique<CZendralApp>(tmp.file("log.txt").c_str(), &socket);
    // Settings go to a file in the temporary folder, so each test starts with an empty profile and
    // leaves nothing behind for others.
    app->m_strProfileName = tmp.file("profile.ini").c_str();
    // Must be set before OnFileNew(), because the right pane is created along with the frame.
    CMainFrame::s_pRightPaneClass = RUNTIME_CLASS(CChatStandIn);
    app->AddDocTemplate(new CSingleDocTemplate(IDR_ZQ_MAINFRAME, RUNTIME_CLASS(CPlainDoc),
                                               RUNTIME_CLASS(CMainFrame),
                                               RUNTIME_CLASS(CTableStandIn)));
    g_bChatMayClose = TRUE;
    g_nChatAsked = 0;
    socket.m_bCanLeave = TRUE;
    socket.m_bServerEnded = FALSE;
    socket.m_dwLeaveFlags = 0;
    socket.m_bTrustExitAllowed = FALSE;
    app->OnFileNew();
    ASSERT_NE(nullptr, Frame());
    Frame()->ShowWindow(SW_SHOWNORMAL);
    app->m_bStarted = TRUE;
  }
  void TearDown() override {
    g_bChatMayClose = TRUE;
    socket.m_bTrustExitAllowed = TRUE;  // whatever the case left, close at once
    if (Frame()) Frame()->SendMessage(WM_CLOSE);
    PumpPending();
    MSG msg;
    // Removes any quit message left by closing the main window; the next test's message loop on
    // this thread would otherwise meet it.
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app.reset();
  }
  // Null stands for a closed frame, and the tests use it that way. Call it again after anything
  // that may close the window rather than keep the pointer.
  CMainFrame* Frame() const { return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
};
CPrivateTheme* MainFrameTest::s_pTheme = nullptr;

TEST_F(MainFrameTest, Creation_SplitsTableAndChatWithTheModesRightPaneAndMarksTheFrame) {
  CMainFrame* pFrame = Frame();
  EXPECT_TRUE(pFrame->m_bSplitterReady);
  EXPECT_NE(nullptr, dynamic_cast<CTableStandIn*>(pFrame->m_wndSplitter.GetPane(0, 0)));
  EXPECT_NE(nullptr, dynamic_cast<CChatStandIn*>(pFrame->m_wndSplitter.GetPane(0, 1)));
  // The mode follows the real screen of the machine that runs the test, so the expected values are
  // worked out from it instead of being fixed.
  const ZQDisplayMode mode = ZQChooseDisplayMode(::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(mode, pFrame->GetDisplayMode());
  EXPECT_EQ(int(mode), app->m_dispMode);
  EXPECT_EQ(ZQRightPaneWidth(mode), pFrame->m_wndSplitter.m_nRightPaneWidth);
  EXPECT_EQ(ZQ_MAIN_FRAME_MARK, ::GetWindowLongPtrA(pFrame->m_hWnd, GWLP_USERDATA));
  EXPECT_EQ(ZQ_AD_KEY1, DWORD(app->GetProfileInt("", "KeyValue1", 0)));
  EXPECT_EQ(ZQ_AD_KEY2, DWORD(app->GetProfileInt("", "KeyValue2", 0)));
  // The table view's mark: the frame writes the value the view keeps there.
  EXPECT_EQ(73729, app->GetProfileInt("", "KeyValue3", 0));
  // The app holds the frame as its base class, so the pointer is converted before the two are
  // compared.
  EXPECT_EQ(static_cast<CZQGameFrame*>(pFrame), app->m_pFrame);
  EXPECT_FALSE(pFrame->GetExStyle() & WS_EX_CLIENTEDGE);

  // Lays the panes out for the current window size before the right one is measured.
  pFrame->m_wndSplitter.RecalcPanes();
  RECT rcRight;
  pFrame->m_wndSplitter.GetPane(0, 1)->GetWindowRect(&rcRight);
  EXPECT_EQ(ZQRightPaneWidth(mode), rcRight.right - rcRight.left);
}

TEST_F(MainFrameTest, SplitterBarNamedOnlyByTheGamesTheme_IsTakenFromThere) {
  // A skin folder without "vorl.thm": the bar's name comes from the game's theme
  // file, its picture (12 pixels wide) from the skin's "theme" folder.
  const std::string skin = tmp.file("skin");
  ::CreateDirectoryA(skin.c_str(), nullptr);
  ::CreateDirectoryA((skin + "\\theme").c_str(), nullptr);
  ASSERT_TRUE(::CopyFileA((ZQGetProgramFolder() + "\\theme\\hun1.png").c_str(),
                          (skin + "\\theme\\bar.png").c_str(), FALSE));
  // The bar is loaded while a frame is being created, so the frame from SetUp() has to go before
  // the skin folder and theme are changed and a new one is made.
  socket.m_bTrustExitAllowed = TRUE;
  Frame()->SendMessage(WM_CLOSE);
  ASSERT_EQ(nullptr, Frame());
  app->m_strSkinFolder = skin.c_str();
  s_pTheme->Write("ZQSPLITTER", "SPLITTER", "bar.png");
  app->OnFileNew();
  // Comes before the assertion, so that a failure there can't leave the changed entry in the
  // shared theme.
  s_pTheme->Reset();
  ASSERT_NE(nullptr, Frame());
  // A loaded picture sets both bar and gap to its width. The splitter's own defaults are 2 and 4,
  // so 12 can only come from the picture.
  EXPECT_EQ(12, Frame()->m_wndSplitter.GetSplitterWidth());
  EXPECT_EQ(12, Frame()->m_wndSplitter.GetSplitterGap());
}

TEST_F(MainFrameTest, DisplayChange_ShowsNoHiddenWindowAndKeepsAMinimisedOneSo) {
  const HWND h = Frame()->m_hWnd;
  const struct {
    const char* state;
    int nShow;
    bool bVisible, bIconic;
  } cases[] = {{"hidden (the lobby's hide)", SW_HIDE, false, false},
               {"minimised", SW_SHOWMINNOACTIVE, true, true},
               {"maximised", SW_SHOWMAXIMIZED, true, false},  // shown normal after it
               {"normal", SW_SHOWNORMAL, true, false}};
  // The cases run on one window in turn, each starting from the state the previous one left. The
  // message repeats the present resolution, so only the frame's handling of it can change the
  // window's state.
  for (const auto& c : cases) {
    ::ShowWindow(h, c.nShow);
    ::SendMessageA(h, WM_DISPLAYCHANGE, 32,
                   MAKELPARAM(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)));
    // Lets anything the handler has posted take effect before the state is checked.
    PumpPending();
    EXPECT_EQ(c.bVisible, bool(::IsWindowVisible(h))) << c.state;
    EXPECT_EQ(c.bIconic, bool(::IsIconic(h))) << c.state;
    EXPECT_FALSE(::IsZoomed(h)) << c.state;
  }
}

TEST_F(MainFrameTest, ClosingDuringAGameWithoutLeaveOnTrust_KeepsTheWindowSilently) {
  // SetUp() has already ruled out leaving on trust, so this leaves no way to close.
  socket.m_bCanLeave = FALSE;
  Frame()->SendMessage(WM_CLOSE);
  // A close that was only put off would happen here, so the checks below cover that as well.
  PumpPending();
  ASSERT_NE(nullptr, Frame());
  EXPECT_TRUE(Frame()->IsWindowVisible());
}

TEST_F(MainFrameTest, ServerEnded_DeferredCloseWaitsForTheChatByTimerThenCloses) {
  socket.m_bServerEnded = TRUE;
  g_bChatMayClose = FALSE;
  Frame()->SendMessage(WM_CLOSE);
  // Refused: asked again every so often, not in a busy loop.
  PumpUntil([] { return g_nChatAsked >= 3; }, 3000);
  // The lower bound proves that a refusal leads to another question, the upper one that there is a
  // pause between them. The margin up to 12 allows for a slow machine.
  EXPECT_GE(g_nChatAsked, 3);
  EXPECT_LE(g_nChatAsked, 12) << "a retry every 100 ms, not a busy queue";
  ASSERT_NE(nullptr, Frame());
  // No second WM_CLOSE is sent: the retry already under way has to notice the new answer and
  // finish the close.
  g_bChatMayClose = TRUE;
  EXPECT_TRUE(PumpUntil([this] { return Frame() == nullptr; }, 2000));
  EXPECT_FALSE(app->GetProfileString("Settings", "WindowPos", "").IsEmpty())
      << "the placement is saved while the window is visible";
}

// The run-state file's lines after the eight of the run's start.
std::vector<std::string> RunStateMilestones(const CRunStateFile& file) {
  // Reads the file back from disk. Eight lines or fewer, or a file that can't be opened, give an
  // empty list.
  std::vector<std::string> lines;
  std::ifstream in(file.Path());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines.size() > 8 ? std::vector<std::string>(lines.begin() + 8, lines.end())
                          : std::vector<std::string>();
}

TEST_F(MainFrameTest, CloseOfAPlayerOrASpectator_RecordsTheConnectionsAndFramesEndForThePlayer) {
  const struct {
    BOOL bTrueWatch;
    std::vector<std::string> milestones;
  } cases[] = {{FALSE, {"SocketClose=1", "MainFrameClose=1"}}, {TRUE, {}}};
  for (const auto& c : cases) {
    if (!Frame()) app->OnFileNew();  // the previous case closed it
    ASSERT_NE(nullptr, Frame());
    Frame()->ShowWindow(SW_SHOWNORMAL);
    app->m_bCrixOn = TRUE;
    app->m_bTrueWatch = c.bTrueWatch;
    // Each case gets its own run-state object, written while the frame is open, so the lines after
    // the start can only come from the close that follows.
    app->m_pRunState = std::make_unique<CRunStateFile>(tmp.path(), "player0", 0, true);
    ASSERT_TRUE(app->m_pRunState->Write());
    socket.m_bTrustExitAllowed = TRUE;  // both close at once
    Frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, Frame()) << c.bTrueWatch;
    EXPECT_EQ(c.milestones, RunStateMilestones(*app->m_pRunState)) << c.bTrueWatch;
  }
}

TEST_F(MainFrameTest, LeaveAcceptedByTheServer_ClosesAtOnce) {
  socket.m_bTrustExitAllowed = TRUE;
  // SendMessage returns once the close has been handled. The frame must be gone without any
  // pumping, unlike in the deferred close.
  Frame()->SendMessage(WM_CLOSE);
  EXPECT_EQ(nullptr, Frame());
}

}  // namespace
