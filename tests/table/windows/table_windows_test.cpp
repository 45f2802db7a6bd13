// The windows around the table opened from their triggers in the program's own
// assembly: the document template's main frame, table pane and document, as the
// program makes them, over the build's sample themes. The browser library
// records what the pages were asked to do instead of showing them.
#include "afx/frame.h"
#include "afx/module.h"
#include "afx/socket.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_test_records.h"
#include "framework/skin/zq_game_frame.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "outside/cefbrowser/cef_browser.h"
#include "table/app/game_view_pane.h"
#include "table/popups/gift_dlg.h"
#include "table/popups/help_dlg.h"
#include "table/popups/notice_bar.h"
#include "table/popups/page_windows.h"
#include "table/popups/score_dlg.h"
#include "table/view/game_view.h"
#include "tests/art/screen_capture.h"
#include "tests/frame/private_theme.h"
#include "tests/game/msg_builder.h"
#include "tests/popups/popups_fixture.h"
#include "tests/support/app_pump.h"
#include "tests/support/message_pump.h"
#include "tests/support/real_keyboard.h"
#include "tests/support/recording_msgbox.h"
#include "tests/support/recording_table.h"
#include "tests/support/win_temp_dir.h"
#include "tests/table/windows/program_frame.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kOwnSeat = 1;                               // side 3
constexpr char kOwnName[] = "\xD5\xC5\xC8\xFD";           // 张三 in code page 936
constexpr char kOwnNameInPages[] = "%E5%BC%A0%E4%B8%89";  // its UTF-8, URL-encoded
constexpr int kOrnamentItem = 9001;  // the ornament's animation: effect\9001.gif
// The %UserName% and %Ticket% placeholders are filled in by the program when it loads a page.
// GameShow carries a second address as a parameter, so the strip test can see that its colon,
// slashes, question mark and equals sign arrive percent-encoded.
constexpr char kLangRsc[] =
    "[Zendral]\r\n"
    "ShopURL=http://pages.example/shop?u=%UserName%&t=%Ticket%\r\n"
    "BackBagURL=http://pages.example/bag?u=%UserName%&t=%Ticket%\r\n"
    "BuyURL=http://pages.example/buy?u=%UserName%&t=%Ticket%\r\n"
    "GameShow=http://pages.example/show?u=%UserName%&returnurl=http://pages.example/r?a=1\r\n";

// The function pointers stay null until SetUpTestSuite has loaded the library and resolved them,
// so Take must not be called before that.
struct Browser {
  HMODULE hLib = nullptr;
  PFN_CefTestGetRecord GetRecord = nullptr;
  PFN_CefTestPageCallback PageCallback = nullptr;
  // Asks for the length first with no buffer, then reads into a string one longer for the
  // terminator and cuts that off again: a record of 5 characters needs 6 bytes and comes back as
  // 5. The tests depend on the record being empty afterwards, since they compare a step's text
  // with that step's requests alone.
  std::string Take() const {
    const int n = GetRecord(nullptr, 0, FALSE);
    std::string s(size_t(n) + 1, '\0');
    GetRecord(&s[0], n + 1, TRUE);
    s.resize(size_t(n));
    return s;
  }
};

// The caller names the function type, and nothing checks that it fits the export. A name the
// library lacks gives a null pointer, which SetUpTestSuite asserts against before the first call.
template <class F>
F Export(HMODULE h, const char* pszName) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(h, pszName)));
}

// In screen coordinates. For a window that no longer exists the rectangle stays all zero.
RECT WindowRect(HWND h) {
  RECT rc{};
  ::GetWindowRect(h, &rc);
  return rc;
}

// Sent, not posted, so the frame has handled the command by the time this returns; whatever it
// posts in turn still needs a pump.
void TellFrameAsTheLobby(HWND hFrame, ZQLobbyFrameCommand command) {
  ::SendMessageA(hFrame, CZQGameFrameWnd::GetLobbyMessage(), 0, LPARAM(command));
}

// The ways the frame goes away, each with the way it comes back.
struct AwayWay {
  const char* name;
  void (*away)(HWND hFrame);
  void (*back)(HWND hFrame);
};
// The tests walk this table in order on one frame, so a way back must leave the frame shown for
// the next entry to start from. Being restored may also put the frame elsewhere, which is why
// those tests save its rectangle first and set it again at the end.
const AwayWay kAwayWays[] = {
    {"hidden by the lobby", [](HWND h) { TellFrameAsTheLobby(h, ZQLobbyFrameCommand::Hide); },
     [](HWND h) { TellFrameAsTheLobby(h, ZQLobbyFrameCommand::Show); }},
    {"minimised", [](HWND h) { ::ShowWindow(h, SW_MINIMIZE); },
     [](HWND h) { ::ShowWindow(h, SW_RESTORE); }},
    {"hidden", [](HWND h) { ::ShowWindow(h, SW_HIDE); }, [](HWND h) { ::ShowWindow(h, SW_SHOW); }},
};

// What the display shows in the rectangle (screen coordinates), as it stands;
// only its part on the screen (Wine reads nothing of a rectangle reaching past it).
std::unique_ptr<DibSurface> ScreenOf(const RECT& rcWanted) {
  // The picture's pixel 0,0 is the corner of the clipped rectangle. It is the wanted rectangle's
  // corner only if that corner lies on the screen: on a display 1024 wide, a request from 900 to
  // 1100 gives 124 columns, and one from -50 to 100 starts at column 50 of the request.
  const RECT rcScreen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  RECT rc;
  ::IntersectRect(&rc, &rcWanted, &rcScreen);
  auto shot = std::make_unique<DibSurface>(rc.right - rc.left, rc.bottom - rc.top);
  // The screen's own device context gives what the user sees, with windows that overlap the
  // rectangle included. The flush that follows ends GDI's batching, so the copied pixels are in
  // the bitmap before they are read directly.
  HDC hScreen = ::GetDC(nullptr);
  ::BitBlt(shot->dc(), 0, 0, shot->width(), shot->height(), hScreen, rc.left, rc.top, SRCCOPY);
  ::ReleaseDC(nullptr, hScreen);
  ::GdiFlush();
  return shot;
}

// Integer halves lose up to half a pixel, as 0 to 101 gives 50, so centres of windows with odd and
// even sizes are compared with a tolerance of 1.
POINT CentreOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// One program, with its frame, document and recording socket, is started for the whole suite and
// shared by its tests. What a test opens, moves or sets therefore stays for the next one unless
// the test puts it back; SetUp restores no more than the ready phase and an empty browser record.
class TableWindows : public ::testing::Test {
 protected:
  // Made on the heap and deleted by TearDownTestSuite, so that its parts end at a chosen moment,
  // before static destructors run. The application holds a pointer to the socket here and has to
  // go first.
  struct Shared {
    TempDir tmp;
    CPrivateTheme theme;
    RecordingMessageBoxes boxes;
    CRecordingSocket socket;
    std::unique_ptr<CZendralApp> app;
    Browser browser;
    std::string creation;  // what the browser was asked while the frame was made
    std::string ornamentGif;
  };
  static Shared* s;

  // The order matters: resources, theme and browser library come before the application, and the
  // profile, language file, players and launch arguments before OnFileNew, because the frame and
  // its windows are made inside that call.
  static void SetUpTestSuite() {
    ZQSetTestRecords(true);  // the frames the ornaments and effects draw
    ZQSocketInit();
    // Without the library the resource handle stays as it was, and the suite goes on with the
    // module's own resources.
    if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
      AfxSetResourceHandle(hRes);
    s = new Shared;
    s->theme.Apply();
    ::SetEnvironmentVariableA("ZENDRAL_BROWSER_RECORD", "1");
    Browser& b = s->browser;
    // The variable that turns recording on is set before the load, so it is in place whenever the
    // library first looks for it.
    b.hLib = ::LoadLibraryA("CefBrowser.dll");
    ASSERT_NE(nullptr, b.hLib);
    b.GetRecord = Export<PFN_CefTestGetRecord>(b.hLib, "CefTestGetRecord");
    b.PageCallback = Export<PFN_CefTestPageCallback>(b.hLib, "CefTestPageCallback");
    auto init = Export<PFN_Initialize>(b.hLib, "Initialize");
    // Checked together before the first use, as a missing export would otherwise be a call through
    // null.
    ASSERT_TRUE(b.GetRecord && b.PageCallback && init);
    ASSERT_TRUE(init(::GetModuleHandleA(nullptr)));
    // Drops what initialising recorded, so that the text kept in creation begins with the frame's
    // own requests.
    b.Take();

    // The ornament's animation beside the program, as the installation has it.
    const std::string effects = ZQGetProgramFolder() + "\\effect\\";
    // The file name is the item number, 9001.gif, which is how an ornament finds its animation.
    // The copy may overwrite one left by a run that broke off, and TearDownTestSuite deletes it.
    s->ornamentGif = effects + std::to_string(kOrnamentItem) + ".gif";
    ASSERT_TRUE(::CopyFileA((effects + "test_gift.gif").c_str(), s->ornamentGif.c_str(), FALSE));

    s->app = std::make_unique<CZendralApp>(s->tmp.file("log.txt").c_str(), &s->socket);
    CZendralApp& app = *s->app;
    // Set before the first profile write, so that the write goes to the temporary file.
    app.m_strProfileName = s->tmp.file("profile.ini").c_str();
    // The installation's folder, named otherwise than the program's own.
    ASSERT_TRUE(app.WriteProfileString("", "Path", (ZQGetProgramFolder() + "\\").c_str()));
    const std::string langRsc = s->tmp.file("LangRsc.ini");
    // Binary mode keeps the line ends as they stand in the text; text mode would turn each \r\n
    // into \r\r\n.
    FILE* f = std::fopen(langRsc.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs(kLangRsc, f);
    std::fclose(f);
    app.m_strLagRscFile = langRsc.c_str();
    // The application is given the handle loaded above, so its windows and the test talk to the
    // same recording library.
    app.m_hCefModule = b.hLib;
    // The paint needs an open connection: a socket of its own, never connected.
    s->socket.m_hSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    const char* names[4] = {"alice", kOwnName, "carol", "dave"};
    // Names are listed by seat but stored by side as seen from the own seat: alice at seat 0 goes
    // to side 2, the own player to 3, carol to 0 and dave to 1.
    for (int seat = 0; seat < 4; ++seat) {
      PlayerInfo& p = app.m_aPlayers[Side(seat)];
      std::strcpy(p.szUserName, names[seat]);
      std::strcpy(p.szShowName, names[seat]);
      p.wSeat = uint16_t(seat);
      p.nPlace = -1;
      p.bEnableWatch = TRUE;
    }
    app.m_nPlayerCount = 4;
    ZQFinishRoomSettings(&app);
    // The arguments are global to the process. Clearing them leaves the ticket empty, which is why
    // the page addresses expected below end right after "t=".
    ZQLaunchArgs& args = ZQGetLaunchArgs();
    std::memset(&args, 0, sizeof args);
    std::strcpy(args.szUserName, kOwnName);
    args.nSeat = kOwnSeat;

    // The program's own template: document, main frame, table pane.
    app.AddDocTemplate(MakeProgramTemplate());
    // The framework makes the document, the frame and the pane from the template here, and the
    // frame makes its popup windows while it is being created.
    app.OnFileNew();
    ASSERT_NE(nullptr, F().hFrame);
    ASSERT_NE(nullptr, View());
    // Taken before the first show, so it holds the requests of creation alone; the first test
    // compares it word for word.
    s->creation = b.Take();
    Doc().m_bSound = Doc().m_bMusic = FALSE;
    ::ShowWindow(F().hFrame, SW_SHOWNORMAL);
    // The panes get their sizes after the frame is shown and before the game starts, so the table
    // is laid out at its real size.
    RecalcFramePanes(s->app->m_pMainWnd);
    app.m_bStarted = TRUE;
    Doc().OnStart();
    PumpPending();
  }
  // The frame is destroyed while the application and document still live, and the pump lets its
  // last messages run. Then the socket is closed and marked invalid, and the application goes
  // before the Shared that holds its socket.
  static void TearDownTestSuite() {
    if (F().hFrame) ::DestroyWindow(F().hFrame);
    PumpPending();
    if (s->socket.m_hSocket != INVALID_SOCKET) ::closesocket(s->socket.m_hSocket);
    s->socket.m_hSocket = INVALID_SOCKET;
    s->app.reset();
    ::DeleteFileA(s->ornamentGif.c_str());
    delete s;
    s = nullptr;
  }
  // Brings the table back to the ready phase, then lets the posted work run before emptying the
  // record; the other way round, requests from that work would be counted against the test.
  void SetUp() override {
    Doc().SetSchedule(SCHEDULE_READY);
    PumpPending();
    s->browser.Take();
  }

  // The own seat comes out as side 3 and the others follow round the table: with own seat 1, seat
  // 2 is (2 - 1 + 7) % 4 = 0, seat 3 is 1 and seat 0 is 2.
  static int Side(int nSeat) { return (nSeat - kOwnSeat + 3 + 4) % 4; }
  // A fresh copy at each call. Tests may keep one for the windows made with the frame, but must
  // call again to see the framework help window, which appears later.
  static FrameWindows F() { return OpenFrame(s->app->m_pMainWnd); }
  static CZendralDoc& Doc() { return *s->app->GetDoc(); }
  // Null when the left pane is not the program's table pane; the suite's set-up asserts once that
  // it is there, and the tests rely on it.
  static CGameView* View() {
    auto* pPane = dynamic_cast<CGameViewPane*>(F().pTablePane);
    return pPane ? pPane->GetGameView() : nullptr;
  }
  // Hands the bytes to the socket's receive handler as if they had come from the server, then runs
  // what the handler posted. The copy lives until the pump is done.
  static void Deliver(const MsgBuilder& b) {
    ZQMsgPtr p = ExactCopy(b.Bytes());
    s->socket.OnMessage(p.get());
    PumpPending();
  }
  // The phase change as the server sends it, with the phase at offset 8. It takes another path
  // than Doc().SetSchedule: tests that put an ornament away call both, because the message is what
  // refreshes the seats.
  static void Schedule(int nPhase) {
    Deliver(MsgBuilder(ZQID_SCHEDULE).Put32(8, uint32_t(nPhase)).Put32(12, 0));
  }
  // A click of the view's picture, after a paint recorded where it stands.
  static void ClickPicture(const std::function<ZQRect()>& where) {
    // The picture's rectangle is recorded by the paint, so the icon bar is opened and the view
    // painted before the callable is asked for it; a rectangle taken earlier could be empty or out
    // of date. Press and release go to its middle: 10,20 to 50,60 is clicked at 30,40. A failed
    // assertion here leaves this helper, not the test that called it.
    CGameView& v = *View();
    v.m_bIconBarOpen = TRUE;
    v.InvalidateView(FALSE);
    ::UpdateWindow(v.GetSafeHwnd());
    const ZQRect rc = where();
    ASSERT_FALSE(rc.IsEmpty());
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessageA(v.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(v.GetSafeHwnd(), WM_LBUTTONUP, 0, at);
    PumpPending();
  }
  // One line of the browser record: the request, the browser's handle and its arguments, such as
  // "load 3 " followed by the address and a line end.
  static std::string Line(const char* kind, int handle, const std::string& rest) {
    return std::string(kind) + " " + std::to_string(handle) + " " + rest + "\n";
  }
};
TableWindows::Shared* TableWindows::s = nullptr;

// Compares windows by owner, not parent: an owned popup stays above the frame and is destroyed
// with it, yet is not clipped to it.
TEST_F(TableWindows, FrameCreation_MakesEveryWindowOnceHiddenAndOwnedByTheFrame) {
  const FrameWindows f = F();
  const struct {
    const char* name;
    CWnd* pWnd;
  } windows[] = {
      {"help", f.pHelp},
      {"score sheet", f.pScore},
      {"backpack", f.pBackbag},
      {"shop", f.pShop},
      {"result strip", f.pStrip},
      {"buy page", f.pBuy},
      {"table effect", f.pEffect},
      {"card-count effect", f.pCountEffect},
      {"ornament 0", f.apOrnament[0]},
      {"ornament 1", f.apOrnament[1]},
      {"ornament 2", f.apOrnament[2]},
      {"ornament 3", f.apOrnament[3]},
  };
  for (const auto& w : windows) {
    // Both assertions stop the test at a missing window, since the checks below them would go
    // through a null pointer or an invalid handle.
    ASSERT_NE(nullptr, w.pWnd) << w.name;
    ASSERT_NE(nullptr, w.pWnd->GetSafeHwnd()) << w.name;
    EXPECT_FALSE(w.pWnd->IsWindowVisible()) << w.name;
    EXPECT_EQ(f.hFrame, ::GetWindow(w.pWnd->GetSafeHwnd(), GW_OWNER)) << w.name;
  }
  // The browsers in the frame's order; none starts on a page with placeholders.
  const RECT bag = WindowRect(f.pBackbag->m_hWnd);
  const RECT shop = WindowRect(f.pShop->m_hWnd);
  const RECT buy = WindowRect(f.pBuy->m_hWnd);
  // Edges, not sizes: left, top, right, bottom, relative to the window that holds the browser.
  auto box = [](int l, int t, int r, int b) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
           std::to_string(b);
  };
  // The browser boxes follow from the windows' real sizes. A backpack 700 by 500 leaves 2 at both
  // sides, 86 above and 12 below, so its browser is asked for as 2,86,698,488. The strip is moved
  // once straight after it is created. An empty "url=" shows that no address with unfilled
  // placeholders was opened.
  const std::string expected =
      Line("create", f.pBackbag->Browser().Handle(),
           box(2, 86, bag.right - bag.left - 2, bag.bottom - bag.top - 12) + " url=") +
      Line("create", f.pShop->Browser().Handle(),
           box(2, 86, shop.right - shop.left - 2, shop.bottom - shop.top - 12) + " url=") +
      Line("create", f.pStrip->Browser().Handle(), "0,0,956,174 url=") +
      Line("move", f.pStrip->Browser().Handle(), "0,0,956,174") +
      Line("create", f.pBuy->Browser().Handle(),
           box(4, 46, 364, buy.bottom - buy.top - 12) + " url=");
  EXPECT_EQ(expected, s->creation);
}

TEST_F(TableWindows, TablePictures_MissingFromTheSkinComeFromTheInstallationsFolder) {
  EXPECT_EQ(std::string(s->app->GetProfilePath()), View()->GetFallbackFolder());
}

TEST_F(TableWindows, ViewIcons_OpenTheirWindowsCentredAndLoadTheirPages) {
  const FrameWindows f = F();
  CGameView& v = *View();
  const struct {
    const char* name;
    // A callable, so that the rectangle is read after ClickPicture has painted, not when the table
    // of cases is built.
    std::function<ZQRect()> icon;
    CWnd* pWnd;
    int nBrowser;         // 0: no page
    // A format with one %s for the player's name. The name itself is full of percent signs, but as
    // an argument it is copied as it stands.
    const char* pszPage;  // the address loaded, before the (empty) ticket
  } cases[] = {
      {"help", [&] { return v.m_hot.rcHelp; }, f.pHelp, 0, ""},
      {"history", [&] { return v.m_hot.rcHistory; }, f.pScore, 0, ""},
      {"shop", [&] { return v.m_hot.rcShop; }, f.pShop, f.pShop->Browser().Handle(),
       "http://pages.example/shop?u=%s&t="},
      {"backpack", [&] { return v.m_hot.rcBackpack; }, f.pBackbag, f.pBackbag->Browser().Handle(),
       "http://pages.example/bag?u=%s&t="},
      {"card counter", [&] { return v.m_hot.rcCounterIcon; }, f.pBuy, f.pBuy->Browser().Handle(),
       "http://pages.example/buy?u=%s&t="},
  };
  // Read once, since opening the windows does not move the frame.
  const POINT frameCentre = CentreOf(WindowRect(f.hFrame));
  for (const auto& c : cases) {
    ClickPicture(c.icon);
    EXPECT_TRUE(c.pWnd->IsWindowVisible()) << c.name;
    const POINT centre = CentreOf(WindowRect(c.pWnd->m_hWnd));
    EXPECT_LE(std::abs(centre.x - frameCentre.x), 1) << c.name << " centred over the frame";
    EXPECT_LE(std::abs(centre.y - frameCentre.y), 1) << c.name << " centred over the frame";
    // Stays empty for the windows without a page, so the comparison below also proves that opening
    // them asks nothing of the browser.
    std::string loads;
    if (c.nBrowser) {
      char page[160];
      std::snprintf(page, sizeof page, c.pszPage, kOwnNameInPages);
      loads = Line("load", c.nBrowser, page);
    }
    EXPECT_EQ(loads, s->browser.Take()) << c.name;
    // Closed again, so that a later case cannot pass on a window left open and the next test
    // starts with none showing.
    c.pWnd->ShowWindow(SW_HIDE);
  }
  EXPECT_EQ(0, f.pScore->Book().ShowIndex()) << "the history shows the newest round";
}

TEST_F(TableWindows, GameResultMessage_AddsTheRoundToTheScoreSheetWithTheNextNumber) {
  const FrameWindows f = F();
  // The sheet and the counter are shared by the suite, so results are checked as steps from these
  // values and not as absolute numbers.
  const size_t nBefore = f.pScore->Book().Count();
  const int nCounter = s->app->m_nGameCounter;
  // Places by seat: the own team (seats 1 and 3) first and second.
  Deliver(MsgBuilder(ZQID_GAME_RESULT)
              .Put8(8, 4)
              .Put8(9, 1)
              .Put8(10, 3)
              .Put8(11, 2)
              .Put32(24, uint32_t(-30))
              .Put32(28, 30)
              .Put32(32, uint32_t(-30))
              .Put32(36, 30)
              .Size(68));
  ASSERT_EQ(nBefore + 1, f.pScore->Book().Count());
  // Index 0 is the newest round; older ones move up by one as rounds are added.
  const ScoreRecord& r = *f.pScore->Book().At(0);
  ASSERT_FALSE(f.pScore->IsWindowVisible()) << "a result adds a round, it shows nothing";
  EXPECT_EQ(nCounter + 1, r.nRound);
  EXPECT_EQ(nCounter + 1, s->app->m_nGameCounter);
  // The rows start with the own player and the partner, then the two opponents, whatever the seat
  // order of the message. Seat 1 came first and seat 3 second, so both go up 3 with 30 points;
  // seats 0 and 2 came fourth and third and lose 1 level and 30 points.
  const struct {
    const char* name;
    int nPlace, nLevelUp, nScore;
  } rows[] = {
      {kOwnName, 1, 3, 30}, {"dave", 2, 3, 30}, {"alice", 4, -1, -30}, {"carol", 3, -1, -30}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(rows[i].name, r.aEntry[i].szName) << "row " << i;
    EXPECT_EQ(rows[i].nPlace, r.aEntry[i].nPlace) << "row " << i;
    EXPECT_EQ(rows[i].nLevelUp, r.aEntry[i].nLevelUp) << "row " << i;
    EXPECT_EQ(rows[i].nScore, r.aEntry[i].nRoundScore) << "row " << i;
  }
  // A second round; the player wheels to the older one, closes the sheet, and
  // the history icon opens it again on the newest.
  Deliver(MsgBuilder(ZQID_GAME_RESULT).Put8(8, 1).Put8(9, 4).Put8(10, 2).Put8(11, 3).Size(68));
  // The second result moves the first one to index 1, which is the round the wheel step below
  // turns to.
  ASSERT_EQ(nBefore + 2, f.pScore->Book().Count());
  EXPECT_EQ(nCounter + 2, f.pScore->Book().At(0)->nRound);
  ::ShowWindow(f.pScore->m_hWnd, SW_SHOWNA);
  ::SendMessageA(f.pScore->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
  // The high word holds the wheel's movement, here -120, one notch towards the user, which is one
  // round back in time.
  EXPECT_EQ(1, f.pScore->Book().ShowIndex());
  ::ShowWindow(f.pScore->m_hWnd, SW_HIDE);
  ClickPicture([] { return View()->m_hot.rcHistory; });
  EXPECT_TRUE(f.pScore->IsWindowVisible());
  // The icon resets the sheet to the newest round; had it merely shown the window, the index would
  // still be 1.
  EXPECT_EQ(0, f.pScore->Book().ShowIndex());
  f.pScore->ShowWindow(SW_HIDE);
}

TEST_F(TableWindows, ResultStripMessage_PlacesTheStripAndLoadsItsPageOrHidesIt) {
  const FrameWindows f = F();
  CResultExDlg& strip = *f.pStrip;
  // The name is the UTF-8 form, though the program holds it in code page 936, and the nested
  // return address is encoded as a whole so that its own "?" and "=" do not end the outer
  // parameter.
  const std::string page = std::string("http://pages.example/show?u=") + kOwnNameInPages +
                           "&returnurl=http%3A%2F%2Fpages.example%2Fr%3Fa%3D1";
  // The steps run on one strip, so what a step finds depends on the one before. The second moves a
  // strip already shown and still expects a new load; the fifth brings back a strip that was
  // hidden.
  const struct {
    int x, y;
    bool bShown;
    std::string loads;
  } steps[] = {
      {300, 420, true, Line("load", strip.Browser().Handle(), page)},
      {320, 440, true, Line("load", strip.Browser().Handle(), page)},
      {300, 0, false, ""},  // y 0: the strip goes whatever x says
      {0, 0, false, ""},
      {300, 420, true, Line("load", strip.Browser().Handle(), page)},
      {300, 420, false, ""},  // no strip page configured: the strip goes
  };
  const std::string ini(s->app->m_strLagRscFile);
  for (const auto& st : steps) {
    // The last step is known by its address in the array, which works because the loop takes the
    // elements by reference. The page is blanked just before it, so the same position that showed
    // the strip one step earlier now hides it.
    if (&st == &steps[std::size(steps) - 1])
      ::WritePrivateProfileStringA("Zendral", "GameShow", "", ini.c_str());
    ::PostMessageA(f.hFrame, WM_ZQ_RESULT_STRIP, WPARAM(st.x), LPARAM(st.y));
    // The message is posted as the view would post it, so nothing has happened until the queue is
    // run.
    PumpPending();
    EXPECT_EQ(st.bShown, bool(strip.IsWindowVisible())) << st.x << "," << st.y;
    EXPECT_EQ(st.loads, s->browser.Take()) << st.x << "," << st.y;
    if (st.bShown) {
      // The message's coordinates are screen coordinates, so they are compared with the window
      // rectangle without conversion.
      const RECT rc = WindowRect(strip.m_hWnd);
      EXPECT_EQ(st.x, rc.left);
      EXPECT_EQ(st.y, rc.top);
      EXPECT_EQ(CResultExDlg::kStripWidth, rc.right - rc.left);
      EXPECT_EQ(CResultExDlg::kStripHeight, rc.bottom - rc.top);
    }
  }
  ::WritePrivateProfileStringA("Zendral", "GameShow",
                               "http://pages.example/show?u=%UserName%&returnurl="
                               "http://pages.example/r?a=1",
                               ini.c_str());
  // A shown strip goes when the frame is minimised.
  ::PostMessageA(f.hFrame, WM_ZQ_RESULT_STRIP, 300, 420);
  PumpPending();
  ASSERT_TRUE(strip.IsWindowVisible());
  // Taken before minimising, as a minimised window reports the place of its icon instead.
  const RECT rcFrame = WindowRect(f.hFrame);
  ::ShowWindow(f.hFrame, SW_MINIMIZE);
  PumpPending();
  EXPECT_FALSE(strip.IsWindowVisible());
  ::ShowWindow(f.hFrame, SW_RESTORE);
  ::SetWindowPos(f.hFrame, nullptr, rcFrame.left, rcFrame.top, rcFrame.right - rcFrame.left,
                 rcFrame.bottom - rcFrame.top, SWP_NOZORDER);
  PumpPending();
  // Drops requests made while the strip was shown and the frame restored, as no comparison follows
  // for them.
  s->browser.Take();
}

TEST_F(TableWindows, ShownResult_StripGoesWithTheFrameAndComesBackWithIt) {
  const FrameWindows f = F();
  CResultExDlg& strip = *f.pStrip;
  CGameView& v = *View();
  const RECT rcFrame = WindowRect(f.hFrame);
  // The field is set directly, so the table is in the result phase without what SetSchedule would
  // do on the way there.
  Doc().m_nSchedule = SCHEDULE_RESULT;
  v.m_bShowResult = TRUE;
  v.InvalidateView(FALSE);
  // The strip appears by way of a paint and a posted message, so a single pump may be too early;
  // up to 3000 ms are allowed.
  ASSERT_TRUE(PumpUntil([&] { return bool(strip.IsWindowVisible()); }, 3000));
  // The place to return to. It is compared exactly, so a frame that came back somewhere else, or a
  // strip placed from stale coordinates, fails here.
  const RECT rcStrip = WindowRect(strip.m_hWnd);
  for (const AwayWay& w : kAwayWays) {
    w.away(f.hFrame);
    PumpPending();
    EXPECT_FALSE(strip.IsWindowVisible()) << w.name;
    w.back(f.hFrame);
    // The view tells the frame where the strip goes at its next paint.
    EXPECT_TRUE(PumpUntil([&] { return bool(strip.IsWindowVisible()); }, 3000)) << w.name;
    const RECT rc = WindowRect(strip.m_hWnd);
    EXPECT_TRUE(::EqualRect(&rc, &rcStrip)) << w.name << ": at its place again";
  }
  // Cleared before the last pump, so that a paint in it does not ask for the strip again. The
  // phase goes back to ready in the next SetUp.
  v.m_bShowResult = FALSE;
  ::SetWindowPos(f.hFrame, nullptr, rcFrame.left, rcFrame.top, rcFrame.right - rcFrame.left,
                 rcFrame.bottom - rcFrame.top, SWP_NOZORDER);
  PumpPending();
  s->browser.Take();
}

TEST_F(TableWindows, FrameAway_TakesTheOrnamentAndEffectsAlong_TheOrnamentComesBack) {
  const FrameWindows f = F();
  // Side 3 is the own seat, and the same index is used for the window, the decoration and the
  // message's lParam.
  CGeneralGiftGifDlg& orn = *f.apOrnament[3];
  CGeneralGiftGifDlg& effect = *f.pEffect;
  const RECT rcFrame = WindowRect(f.hFrame);
  Doc().SetSchedule(SCHEDULE_PLAY);
  PumpPending();
  // Filled in directly instead of through a server message; the posted request then makes the
  // frame read it.
  f.aDecoration[3].nItemId = kOrnamentItem;
  ::PostMessageA(f.hFrame, WM_ZQ_SEAT_ORNAMENT, 0, 3);
  PumpPending();
  ASSERT_TRUE(orn.IsWindowVisible());
  const RECT rcOrnament = WindowRect(orn.m_hWnd);
  // Fills the slot before posting, because the message carries no data and the frame reads the
  // slot when it handles it. The effect is asked for anew in every round, as it plays once and
  // then hides by itself.
  auto playEffect = [&] {
    f.pEffectTable->x = f.pEffectTable->y = 100;
    f.pEffectTable->cx = f.pEffectTable->cy = 64;
    f.pEffectTable->strName = "test_gift";
    ::PostMessageA(f.hFrame, WM_ZQ_TABLE_EFFECT, 0, 0);
  };
  for (const AwayWay& w : kAwayWays) {
    playEffect();
    PumpPending();
    ASSERT_TRUE(effect.IsWindowVisible()) << w.name;
    w.away(f.hFrame);
    PumpPending();
    EXPECT_FALSE(orn.IsWindowVisible()) << w.name;
    EXPECT_FALSE(effect.IsWindowVisible()) << w.name;
    // What the table asks for meanwhile does not show either.
    playEffect();
    ::PostMessageA(f.hFrame, WM_ZQ_SEAT_ORNAMENT, 0, 3);
    PumpPending();
    EXPECT_FALSE(effect.IsWindowVisible()) << w.name << ": an effect asked for while away";
    EXPECT_FALSE(orn.IsWindowVisible()) << w.name << ": the ornament asked for while away";
    w.back(f.hFrame);
    // Nobody asks for the ornament again after the return, so its showing proves that the frame or
    // the table brought it back.
    EXPECT_TRUE(PumpUntil([&] { return bool(orn.IsWindowVisible()); }, 3000)) << w.name;
    const RECT rc = WindowRect(orn.m_hWnd);
    EXPECT_TRUE(::EqualRect(&rc, &rcOrnament)) << w.name << ": beside its seat again";
    ASSERT_NE(nullptr, orn.Picture()) << w.name;
    // Visible is not enough, since a window can come back with a stopped animation; a drawn frame
    // shows that the picture is running. The drawing is noted because the suite turned the test
    // records on.
    EXPECT_TRUE(PumpUntil([&] { return !orn.Picture()->DrawnFrames().empty(); }, 3000))
        << w.name << ": it plays again";
  }
  ::SetWindowPos(f.hFrame, nullptr, rcFrame.left, rcFrame.top, rcFrame.right - rcFrame.left,
                 rcFrame.bottom - rcFrame.top, SWP_NOZORDER);
  // The document's phase is set first and the message follows, which refreshes the seats and hides
  // the ornament. The item number is cleared too, or a later refresh could show it again.
  Doc().SetSchedule(SCHEDULE_READY);
  Schedule(SCHEDULE_READY);
  f.aDecoration[3].nItemId = 0;
  effect.HideGift();
}

TEST_F(TableWindows, FrameAway_TakesTheOpenWindowsAlongAndBringsThemBack) {
  const FrameWindows f = F();
  const RECT rcFrame = WindowRect(f.hFrame);
  // Two windows are opened and help is left closed as the counterpart: a frame that simply showed
  // everything on its return would pass for the first two and fail on help.
  f.pScore->ShowNewest();
  f.pShop->ShowCentred();
  ASSERT_TRUE(f.pScore->IsWindowVisible());
  ASSERT_TRUE(f.pShop->IsWindowVisible());
  for (const AwayWay& w : kAwayWays) {
    w.away(f.hFrame);
    PumpPending();
    EXPECT_FALSE(f.pScore->IsWindowVisible()) << w.name;
    EXPECT_FALSE(f.pShop->IsWindowVisible()) << w.name;
    EXPECT_FALSE(f.pHelp->IsWindowVisible()) << w.name;
    w.back(f.hFrame);
    PumpPending();
    EXPECT_TRUE(f.pScore->IsWindowVisible()) << w.name << ": open before, open again";
    EXPECT_TRUE(f.pShop->IsWindowVisible()) << w.name << ": open before, open again";
    EXPECT_FALSE(f.pHelp->IsWindowVisible()) << w.name << ": closed before, closed still";
  }
  // Hidden while the frame is shown, so they count as closed the next time the frame goes away.
  f.pScore->ShowWindow(SW_HIDE);
  f.pShop->ShowWindow(SW_HIDE);
  ::SetWindowPos(f.hFrame, nullptr, rcFrame.left, rcFrame.top, rcFrame.right - rcFrame.left,
                 rcFrame.bottom - rcFrame.top, SWP_NOZORDER);
  PumpPending();
  s->browser.Take();
}

TEST_F(TableWindows, EffectRequests_PlayOnceWhereTheSlotSaysAndHide) {
  const FrameWindows f = F();
  // The two effects have separate messages, slots and windows, so a mix-up between them leaves the
  // expected window hidden and fails the first assertion.
  const struct {
    const char* name;
    UINT nMsg;
    EffectRequest* pSlot;
    CGeneralGiftGifDlg* pDlg;
  } cases[] = {
      {"table effect", WM_ZQ_TABLE_EFFECT, f.pEffectTable, f.pEffect},
      {"card-count effect", WM_ZQ_COUNT_EFFECT, f.pEffectCount, f.pCountEffect},
  };
  for (const auto& c : cases) {
    // As the document fills the slot before it posts.
    c.pSlot->x = 100;
    c.pSlot->y = 120;
    c.pSlot->cx = c.pSlot->cy = 64;
    c.pSlot->strName = "test_gift";
    ::PostMessageA(f.hFrame, c.nMsg, 0, 0);
    PumpPending();
    ASSERT_TRUE(c.pDlg->IsWindowVisible()) << c.name;
    // The slot counts from the frame's client area, below caption and border, so the point is
    // turned into screen coordinates before the comparison.
    POINT pt{100, 120};
    ::ClientToScreen(f.hFrame, &pt);
    const RECT rc = WindowRect(c.pDlg->m_hWnd);
    EXPECT_EQ(pt.x, rc.left) << c.name;
    EXPECT_EQ(pt.y, rc.top) << c.name;
    EXPECT_EQ(64, rc.right - rc.left) << c.name;
    ASSERT_NE(nullptr, c.pDlg->Picture()) << c.name;
    // Waits for a first drawn frame before looking for the end; an effect that was shown and
    // hidden without playing would otherwise pass.
    EXPECT_TRUE(PumpUntil([&] { return !c.pDlg->Picture()->DrawnFrames().empty(); }, 1000))
        << c.name << " plays";
    EXPECT_EQ(CGeneralGiftGifDlg::kHidePeriod, c.pDlg->HidePeriodAsked()) << c.name;
    // The effect ends on its own timer, so the test merely runs the queue and never hides the
    // window.
    EXPECT_TRUE(PumpUntil([&] { return !c.pDlg->IsWindowVisible(); }, 3000)) << c.name;
  }
}

TEST_F(TableWindows, DecorationMessage_LoopsTheOrnamentBesideTheSeatUntilTheNextReadyPhase) {
  const FrameWindows f = F();
  CGeneralGiftGifDlg& orn = *f.apOrnament[3];
  // The play phase comes first, since the ready phase is where ornaments are taken away.
  Doc().SetSchedule(SCHEDULE_PLAY);
  PumpPending();
  Deliver(MsgBuilder(ZQID_DECORATION, 1)
              .PutText(12, kOwnName)
              .Put32(32, kOrnamentItem)
              .Put32(36, 8)
              .PutText(40, "vase")
              .PutText(60, "a vase")
              .Size(80));
  ASSERT_TRUE(orn.IsWindowVisible());
  // This is what sets an ornament apart from an effect, which uses the same window class but hides
  // itself after playing.
  EXPECT_FALSE(orn.m_bAutoHide);
  // The place follows from the seat panel in the view's layout: a fixed 130 across and 100 below
  // the panel's top, so a panel at y 400 puts the ornament at 130,500 of the frame's client area.
  const ZQPt panel = View()->Layout().ptSeatPanel[3];
  POINT pt{130, panel.y + 100};
  ::ClientToScreen(f.hFrame, &pt);
  const RECT rc = WindowRect(orn.m_hWnd);
  EXPECT_EQ(pt.x, rc.left);
  EXPECT_EQ(pt.y, rc.top);
  EXPECT_EQ(50, rc.right - rc.left);
  EXPECT_EQ(50, rc.bottom - rc.top);
  // The view finds the ornament under the pointer from this rectangle and not from the window, so
  // the two must agree to the pixel.
  const RECT& kept = f.aDecoration[3].rcScreen;
  EXPECT_TRUE(kept.left == rc.left && kept.top == rc.top && kept.right == rc.right &&
              kept.bottom == rc.bottom)
      << "the hover test reads where the ornament stands";
  // It loops: past its three frames it starts again.
  ASSERT_NE(nullptr, orn.Picture());
  // Four draws of a three-frame animation are frames 0, 1, 2 and then 0 again, so the fourth
  // entry, index 3, tells looping from stopping at the last frame.
  EXPECT_TRUE(PumpUntil([&] { return orn.Picture()->DrawnFrames().size() >= 4; }, 3000));
  // A copy, so further draws do not change what is checked.
  const auto drawn = orn.Picture()->DrawnFrames();
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(0u, drawn[3].nFrame);
  EXPECT_TRUE(orn.IsWindowVisible()) << "an ornament stays";

  // Back at the ready table, the server's phase message refreshes the seats.
  Doc().SetSchedule(SCHEDULE_READY);
  Schedule(SCHEDULE_READY);
  EXPECT_FALSE(orn.IsWindowVisible());
  // The pointer where it stood finds no ornament and shows no tip.
  POINT over = CentreOf(rc);
  ::ScreenToClient(View()->GetSafeHwnd(), &over);
  ::SendMessageA(View()->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
  // The window is hidden but the pointer is sent to where it stood, which fails if the hover still
  // goes by the old rectangle.
  EXPECT_FALSE(View()->m_abOrnamentHover[3]);
  f.aDecoration[3].nItemId = 0;
}

// The left and right seats' ornaments stand where the table shows those seats,
// before and after the player swaps the two seats, and the tip of the pointer
// over each lies beside it on the table.
TEST_F(TableWindows, SideSeatOrnaments_StandAtTheirSeatsWithTheirTipsOnTheTableEitherWay) {
  const FrameWindows f = F();
  CGameView& v = *View();
  Doc().SetSchedule(SCHEDULE_PLAY);
  PumpPending();
  // Seats that lie at the left and right of the table; the message names the player, and the
  // program has to find the side itself.
  const struct {
    int nSeat;
    const char* pszName;
  } seats[] = {{2, "carol"}, {0, "alice"}};  // sides 0 and 2
  for (const auto& seat : seats)
    Deliver(MsgBuilder(ZQID_DECORATION, 1)
                .PutText(12, seat.pszName)
                .Put32(32, kOrnamentItem)
                .Put32(36, 8)
                .PutText(40, "vase")
                .PutText(60, "a vase")
                .Size(80));
  // The steps press the direction button twice, so the table ends as it began; the check after the
  // loop holds the test to that for the ones that follow.
  const BOOL bDirection = Doc().GetDirection();
  const struct {
    const char* name;
    bool bSwitch;  // the direction button first
  } steps[] = {{"as the table starts", false},
               {"after the direction button", true},
               {"switched back", true}};
  for (const auto& st : steps) {
    if (st.bSwitch) {
      ::SendMessageA(v.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_ZQ_DIRECTION, 0), 0);
      PumpPending();
    }
    // Painted anew, so that the layout and the recorded ornament places belong to the present
    // direction before they are read.
    v.InvalidateView(FALSE);
    ::UpdateWindow(v.GetSafeHwnd());
    const ZQSize client = v.GetClientSize();
    const ZQRect table{0, 0, client.cx, client.cy};
    POINT origin{0, 0};
    ::ClientToScreen(v.GetSafeHwnd(), &origin);
    for (const auto& seat : seats) {
      const int nSide = Side(seat.nSeat);
      CGeneralGiftGifDlg& orn = *f.apOrnament[nSide];
      ASSERT_TRUE(orn.IsWindowVisible()) << st.name << ", side " << nSide;
      const RECT rc = WindowRect(orn.m_hWnd);
      // Moved from screen to view coordinates by taking off the view's origin, because the avatar,
      // the tip and the mouse message all count from there.
      const ZQRect r{rc.left - origin.x, rc.top - origin.y, rc.right - origin.x,
                     rc.bottom - origin.y};
      const ZQRect seatAvatar = v.Layout().rcAvatar[nSide];
      // Compares two yes-or-no answers, so it holds for either direction: seat and ornament must
      // both be left of the middle or both not.
      EXPECT_EQ(seatAvatar.left < client.cx / 2, r.left < client.cx / 2)
          << st.name << ", side " << nSide << ": on the half of its seat";
      const ZQPt over{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ::SendMessageA(v.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
      ASSERT_TRUE(v.m_abOrnamentHover[nSide]) << st.name << ", side " << nSide;
      // Read after the mouse move, while the hover is on and the tip belongs to this ornament.
      const ZQRect tip = v.OrnamentTip(nSide).rcBox;
      EXPECT_TRUE(table.Contains(tip)) << st.name << ", side " << nSide << ": tip " << tip.left
                                       << ".." << tip.right << " on a table " << client.cx;
      // Two rectangles do not overlap if one ends before the other begins, across or down, so a
      // single true part is enough.
      EXPECT_TRUE(tip.right <= r.left || tip.left >= r.right || tip.bottom <= r.top ||
                  tip.top >= r.bottom)
          << st.name << ", side " << nSide << ": beside the ornament, not over it";
      ::SendMessageA(v.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(client.cx / 2, client.cy / 2));
      // The pointer goes to the middle of the table in between, so the next ornament has to start
      // its own hover and cannot pass on one left over.
      EXPECT_FALSE(v.m_abOrnamentHover[nSide]) << st.name << ", side " << nSide;
    }
  }
  EXPECT_EQ(bDirection, Doc().GetDirection());
  // The direction buttons are put away by hand, so that they do not stay on the table for later
  // tests.
  v.m_btnDirection.ShowWindow(SW_HIDE);
  v.m_btnDirection2.ShowWindow(SW_HIDE);
  Doc().SetSchedule(SCHEDULE_READY);
  Schedule(SCHEDULE_READY);
  for (const auto& seat : seats) {
    EXPECT_FALSE(f.apOrnament[Side(seat.nSeat)]->IsWindowVisible());
    f.aDecoration[Side(seat.nSeat)].nItemId = 0;
  }
}

TEST_F(TableWindows, RefusedPropUse_AnswersThePageOfTheBackpack) {
  const FrameWindows f = F();
  Deliver(MsgBuilder(ZQID_USE_PROP_REPLY, 0).PutText(12, kOwnName).Size(56));
  // The refusal has to reach the backpack's browser and no other: the whole record is compared, so
  // a second call to another page would fail as well.
  EXPECT_EQ(Line("js", f.pBackbag->Browser().Handle(), "OnClientCommand('{\"result\":\"0\"}')"),
            s->browser.Take());
}

TEST_F(TableWindows, PageCallbacks_ReachTheServerThroughTheDocument) {
  const FrameWindows f = F();
  // The same backpack message becomes a switch with effectType 1 and a use with 0. The last case
  // gives a quoted number, which must send nothing at all.
  const struct {
    const char* name;
    int nBrowser;
    const char* pszJson;
    DWORD dwSent;  // 0: nothing
  } cases[] = {
      {"backpack switch", f.pBackbag->Browser().Handle(),
       "{\"data\":{\"MsgId\":7,\"itemguid\":12,\"proptype\":3,\"effectType\":1}}",
       ZQID_SWITCH_PROP},
      {"backpack use", f.pBackbag->Browser().Handle(),
       "{\"data\":{\"MsgId\":7,\"itemguid\":12,\"proptype\":3,\"effectType\":0}}", ZQID_USE_PROP},
      {"buy and use", f.pBuy->Browser().Handle(),
       "{\"data\":{\"action\":0,\"itemguid\":5,\"proptype\":2}}", ZQID_USE_PROP},
      {"shop refresh", f.pShop->Browser().Handle(), "{\"data\":{\"MsgId\":1,\"itemguid\":4}}",
       ZQID_REFRESH_PROPS},
      {"a string for a number", f.pBackbag->Browser().Handle(),
       "{\"data\":{\"itemguid\":\"12\",\"effectType\":0}}", 0},
  };
  // The pages answer once the player has opened them: only a page loaded from
  // the configured host may ask for anything.
  CGameView& v = *View();
  // The addresses carry the configured host, and this is also the way a player opens them.
  ClickPicture([&] { return v.m_hot.rcShop; });
  ClickPicture([&] { return v.m_hot.rcBackpack; });
  ClickPicture([&] { return v.m_hot.rcCounterIcon; });
  // The casts give the list one common type. The windows are hidden before the callbacks, so the
  // answers do not depend on a page being visible.
  for (CWnd* p :
       {static_cast<CWnd*>(f.pShop), static_cast<CWnd*>(f.pBackbag), static_cast<CWnd*>(f.pBuy)})
    p->ShowWindow(SW_HIDE);
  const DWORD ids[] = {ZQID_USE_PROP, ZQID_SWITCH_PROP, ZQID_REFRESH_PROPS};
  for (const auto& c : cases) {
    int before[3];
    // The socket counts for the whole suite, so each case takes its own starting values.
    for (int i = 0; i < 3; ++i) before[i] = s->socket.CountSent(ids[i]);
    // The library passes the text on as if the page had called; what follows may be posted, hence
    // the pump before counting.
    s->browser.PageCallback(c.nBrowser, c.pszJson);
    PumpPending();
    // The comparison adds 1 for the expected request and 0 for the other two, so each case also
    // proves that nothing else was sent. With dwSent 0 none of the counts may move.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(before[i] + (c.dwSent == ids[i]), s->socket.CountSent(ids[i]))
          << c.name << ", request " << std::hex << ids[i];
  }
  EXPECT_TRUE(::IsWindow(f.hFrame)) << "the program goes on";
}

TEST_F(TableWindows, EchoNameChatLine_UnrollsTheNoticeBarAtTheTopCentreOfTheView) {
  CGameView& v = *View();
  ASSERT_NE(nullptr, v.m_pNoticeBar);
  CNoticeBar& bar = *v.m_pNoticeBar;
  // Cleared first, so the five bytes of the name are followed by a terminator and nothing of an
  // earlier name remains.
  std::memset(Doc().m_abRoomData, 0, sizeof Doc().m_abRoomData);
  std::memcpy(Doc().m_abRoomData, "carol", 5);
  const struct {
    const char* line;
    size_t nQueued;
  } lines[] = {
      {"<b>dave</b>\xA3\xBA<i>not echoed</i>", 0},  // "：" full width
      {"<b>carol</b>\xA3\xBA<i>hello table</i>", 1},
  };
  // The queue is checked after both lines: a speaker who is not the configured name leaves it at
  // 0, and the matching one takes it to 1. The line is sent, not posted, as the message carries
  // just a pointer to its text.
  for (const auto& l : lines) {
    ::SendMessageA(v.GetSafeHwnd(), WM_USER + 112, 0, LPARAM(l.line));
    EXPECT_EQ(l.nQueued, bar.QueuedLines()) << l.line;
  }
  // The bar unrolls step by step on a timer, so its place is measured only once it has its full
  // height of 30.
  ASSERT_TRUE(PumpUntil([&] { return bar.RollHeight() == 30; }, 4000));
  RECT rcView, rcBar;
  ::GetClientRect(v.GetSafeHwnd(), &rcView);
  ::GetWindowRect(bar.m_hWnd, &rcBar);
  POINT origin{0, 0};
  ::ClientToScreen(v.GetSafeHwnd(), &origin);
  // Half of the bar's width of 600 is 300, so in a view 1000 wide it starts at 200.
  EXPECT_EQ(rcView.right / 2 - 300, rcBar.left - origin.x);
  EXPECT_EQ(0, rcBar.top - origin.y);
  EXPECT_EQ(600, rcBar.right - rcBar.left);
  EXPECT_EQ(30, rcBar.bottom - rcBar.top);
  EXPECT_EQ(NoticeTimer::kScroll, bar.RunningTimer());
  // A narrower table keeps the bar centred and unrolled.
  const RECT rcFrame = WindowRect(F().hFrame);
  ::SetWindowPos(F().hFrame, nullptr, 0, 0, rcFrame.right - rcFrame.left - 200,
                 rcFrame.bottom - rcFrame.top, SWP_NOMOVE | SWP_NOZORDER);
  PumpPending();
  ::GetClientRect(v.GetSafeHwnd(), &rcView);
  ::GetWindowRect(bar.m_hWnd, &rcBar);
  // The origin from before still holds, since the frame changed its width and did not move. With
  // the view narrower by 200, the bar has to go 100 to the left.
  EXPECT_EQ(rcView.right / 2 - 300, rcBar.left - origin.x);
  EXPECT_EQ(30, rcBar.bottom - rcBar.top);
  ::SetWindowPos(F().hFrame, nullptr, 0, 0, rcFrame.right - rcFrame.left,
                 rcFrame.bottom - rcFrame.top, SWP_NOMOVE | SWP_NOZORDER);
  PumpPending();
}

// Finds the modal About box while DoModal runs, notes it and ends it.
struct AboutSeen {
  std::string title;
  RECT rc{};
  HWND hOwner = nullptr;
};
// A global, because the timer and the window enumeration call plain functions that have no access
// to the test. It is reset at the start of the test that reads it.
AboutSeen g_about;
// Returning TRUE goes on to the next window of the thread and FALSE ends the search.
BOOL CALLBACK FindAbout(HWND h, LPARAM) {
  char title[64] = {};
  ::GetWindowTextA(h, title, sizeof title);
  // The title has to begin with the word, in code page 936. A box that exists but is not yet shown
  // is passed over, and the next tick finds it.
  if (!::IsWindowVisible(h) || std::string(title).find("\xB9\xD8\xD3\xDA") != 0)  // 关于
    return TRUE;
  g_about.title = title;
  // Everything is noted before the closing command is posted, since the window is gone once the
  // modal loop has handled it.
  g_about.rc = WindowRect(h);
  g_about.hOwner = ::GetWindow(h, GW_OWNER);
  ::PostMessageA(h, WM_COMMAND, IDOK, 0);
  return FALSE;
}
// The modal loop dispatches timer messages too, so this runs while the test itself is held inside
// the send.
void CALLBACK AboutTimer(HWND, UINT, UINT_PTR, DWORD) {
  ::EnumThreadWindows(::GetCurrentThreadId(), FindAbout, 0);
}

TEST_F(TableWindows, SystemMenuAbout_RunsTheGameAboutBoxModally) {
  const FrameWindows f = F();
  g_about = AboutSeen{};
  // A timer without a window gets its number from the system, and that number is needed to stop
  // it. Without the timer nobody would close the box and the send would not return.
  const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, AboutTimer);
  ::SendMessageA(f.hFrame, WM_SYSCOMMAND, f.nAboutCmd, 0);  // returns when the box has ended
  ::KillTimer(nullptr, nTimer);
  // The title is filled in only when the box was found, so an empty one means that the command
  // opened nothing.
  EXPECT_FALSE(g_about.title.empty()) << "the About box showed";
  EXPECT_EQ(340, g_about.rc.right - g_about.rc.left) << "the game's taller box";
  EXPECT_EQ(149, g_about.rc.bottom - g_about.rc.top);
  EXPECT_TRUE(::IsWindow(f.hFrame));
}

TEST_F(TableWindows, HelpCommand_TogglesTheFrameworkHelpWindow) {
  const FrameWindows f = F();
  // The same command is sent three times, and the third shows that a window hidden by the second
  // can be opened again.
  const bool shown[] = {true, false, true};
  HWND hHelp = nullptr;
  for (bool bShown : shown) {
    ::SendMessageA(f.hFrame, WM_COMMAND, 131, 0);
    PumpPending();
    // Asked for through a new F(), as the copy taken at the start was made when the window might
    // not exist yet.
    ASSERT_NE(nullptr, F().pHelpWnd);
    // The handle of the first round is kept, and a window destroyed and made anew would show a
    // different one later.
    if (!hHelp) hHelp = F().pHelpWnd->GetSafeHwnd();
    EXPECT_EQ(hHelp, F().pHelpWnd->GetSafeHwnd()) << "made once";
    EXPECT_EQ(bShown, bool(::IsWindowVisible(hHelp)));
  }
  ::ShowWindow(hHelp, SW_HIDE);
}

TEST_F(TableWindows, Screenshot_FrameWithTheScoreSheetAndTheNoticeBarShowing) {
  const FrameWindows f = F();
  CGameView& v = *View();
  ClickPicture([&] { return v.m_hot.rcHistory; });
  ASSERT_TRUE(f.pScore->IsWindowVisible());
  std::memset(Doc().m_abRoomData, 0, sizeof Doc().m_abRoomData);
  std::memcpy(Doc().m_abRoomData, "carol", 5);
  ::SendMessageA(v.GetSafeHwnd(), WM_USER + 112, 0,
                 LPARAM("<b>carol</b>\xA3\xBA<i>a long notice line that scrolls</i>"));
  ASSERT_TRUE(PumpUntil([&] { return v.m_pNoticeBar->RollHeight() == 30; }, 4000));
  // The condition is never true, so this simply runs the queue for 600 ms.
  PumpUntil([] { return false; }, 600);  // the line moves in a little
  // Painted first, read back once the display has it all.
  ::RedrawWindow(f.hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpUntil([] { return false; }, 300);
  // Read from the display and not from the windows, so the sheet and the bar appear as they lie
  // over the table; another window in front would be in the picture too.
  const auto shot = ScreenOf(WindowRect(f.hFrame));
  WritePng(*shot, "table_windows.png");
  const RECT rcFrame = WindowRect(f.hFrame);
  // The sheet's panel where the sheet stands, below its head band.
  const RECT rcSheet = WindowRect(f.pScore->m_hWnd);
  // In the picture's coordinates, 12 in from the sheet's left and bottom edges. This holds while
  // the frame's top left corner is on the screen, since the picture starts there.
  const POINT sheetPoint{rcSheet.left + 12 - rcFrame.left, rcSheet.bottom - 12 - rcFrame.top};
  EXPECT_TRUE(Near(RGB(0xF2, 0xE6, 0xC8), shot->Pixel(sheetPoint.x, sheetPoint.y), 12))
      << std::hex << shot->Pixel(sheetPoint.x, sheetPoint.y);
  // The notice bar's blue over most of the bar (the lines' text is thin).
  RECT rcBar = WindowRect(v.m_pNoticeBar->m_hWnd);
  ::OffsetRect(&rcBar, -rcFrame.left, -rcFrame.top);
  const int nArea = (rcBar.right - rcBar.left) * (rcBar.bottom - rcBar.top);
  // A bar of 600 by 30 has 18000 pixels, so more than 13500 must be near the blue; the rest is
  // left to the text.
  EXPECT_GT(CountNear(*shot, rcBar, RGB(0, 0, 255), 12), nArea * 3 / 4);
  f.pScore->ShowWindow(SW_HIDE);
}

// ---- the keys ---------------------------------------------------------------------

// What reaches the frame as a command, in order.
std::vector<UINT> g_frameCommands;

// Watches the frame's messages without changing them: whatever is noted is also passed on, so the
// commands still do their work.
LRESULT CALLBACK RecordCommands(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
  // An lParam of 0 means a menu or a shortcut key, while a control would send its handle. The low
  // word is the command; the high word is 1 for a shortcut key and is dropped.
  if (message == WM_COMMAND && lParam == 0) g_frameCommands.push_back(LOWORD(wParam));
  return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

TEST_F(TableWindows, KeysOfTableOneTwentyEight_ReachTheirCommandsAndTheTable) {
  const FrameWindows f = F();
  CGameView& v = *View();
  ASSERT_TRUE(::SetWindowSubclass(f.hFrame, RecordCommands, 1, 0));
  ::SetForegroundWindow(f.hFrame);
  // Real key presses go to whichever window is in front, so the test must not type before the
  // frame is there.
  ASSERT_TRUE(PumpAppUntil([&] { return ::GetForegroundWindow() == f.hFrame; }, 5000));
  ::SetFocus(v.GetSafeHwnd());
  // Points the pictures to a folder of the test's own, where any .jpg found later must come from
  // Alt+C.
  Doc().m_strSnapshotPath = s->tmp.file("snapshots").c_str();
  const int nSortBefore = Doc().m_nSortMode;
  const int nReadyBefore = s->socket.CountSent(ZQID_CONTINUE);
  const struct {
    WORD wVk, wModifier;
    UINT nCommand;
  } keys[] = {
      {'C', VK_MENU, 1036}, {'H', VK_MENU, 1008}, {'O', VK_MENU, 1007},     {'R', VK_MENU, 1033},
      {'S', VK_MENU, 1006}, {VK_F1, 0, 57670},    {VK_F1, VK_SHIFT, 57669},
  };
  std::vector<UINT> expected;
  g_frameCommands.clear();
  for (const auto& k : keys) {
    EXPECT_TRUE(real_keyboard::Press(k.wVk, k.wModifier));
    expected.push_back(k.nCommand);
    // Waits for the command of this key before pressing the next, so the order recorded is the
    // order of the presses.
    EXPECT_TRUE(PumpAppUntil([&] { return g_frameCommands.size() >= expected.size(); }, 5000))
        << k.nCommand;
    // Everything the key brought handled before the next: its release too.
    auto up = [](WORD vk) { return vk == 0 || (::GetKeyState(vk) & 0x8000) == 0; };
    EXPECT_TRUE(PumpAppUntil([&] { return up(k.wVk) && up(k.wModifier); }, 5000)) << k.nCommand;
  }
  ::RemoveWindowSubclass(f.hFrame, RecordCommands, 1);
  // Compares the whole list, so a command that came twice or out of order fails, though the waits
  // above would have let it through.
  EXPECT_EQ(expected, g_frameCommands);
  // What the table does with them: Alt+H the other sort order, Alt+S ready in
  // the ready phase, Alt+C the window's picture in the snapshot folder.
  EXPECT_EQ(1 - nSortBefore, Doc().m_nSortMode);
  // One press, one message: the count is taken relative to the start because earlier tests share
  // the socket.
  EXPECT_EQ(nReadyBefore + 1, s->socket.CountSent(ZQID_CONTINUE));
  WIN32_FIND_DATAA fd;
  HANDLE hFind = ::FindFirstFileA(s->tmp.file("snapshots\\*.jpg").c_str(), &fd);
  ASSERT_NE(INVALID_HANDLE_VALUE, hFind) << "no picture in the snapshot folder";
  ::FindClose(hFind);
  // The search returns the bare file name, so the folder is put in front again.
  const std::string jpeg = TempDir::ReadAll(s->tmp.file("snapshots\\") + fd.cFileName);
  ASSERT_GT(jpeg.size(), 3u);
  // A JPEG file begins with these three bytes, so a picture saved in another format under the same
  // ending fails.
  EXPECT_EQ("\xFF\xD8\xFF", jpeg.substr(0, 3));
  // Puts the sort order back for the tests that follow.
  Doc().ToggleSortOrder();
}

TEST_F(TableWindows, PrintedPage_IsTheTableAsItsWindowShowsIt) {
  const FrameWindows f = F();
  CGameView& v = *View();
  auto* pPane = dynamic_cast<CGameViewPane*>(f.pTablePane);
  ASSERT_NE(nullptr, pPane);
  v.InvalidateView(FALSE);
  ::UpdateWindow(v.GetSafeHwnd());
  const ZQSize c = v.GetClientSize();
  // A page twice the table's width: the table fills its width, its shape kept.
  const SIZE page{2 * c.cx, 4 * c.cy};
  DibSurface paper(page.cx, page.cy);
  CDCHandle dc(paper.dc());
  pPane->OnPrint(&dc, page);
  ::GdiFlush();
  // The bitmap belongs to the caller, so it is deleted at the end, after the device context has
  // let go of it.
  HBITMAP hShown = v.ComposeClient();
  ASSERT_NE(nullptr, hShown);
  HDC hShownDC = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ hOld = ::SelectObject(hShownDC, hShown);
  for (const ZQRect& r : {v.m_hot.rcWatch, v.m_hot.rcTrust, v.m_hot.rcShop}) {
    // Inside each picture, clear of its label.
    const int x = r.left + 4, y = r.top + 4;
    // A table pixel becomes two by two on the page: x 10 covers columns 20 and 21, and 2 * x + 1
    // reads the second. Scaling may blend neighbours, hence the tolerance of 24.
    EXPECT_TRUE(Near(::GetPixel(hShownDC, x, y), paper.Pixel(2 * x + 1, 2 * y + 1), 24))
        << x << "," << y << " " << std::hex << ::GetPixel(hShownDC, x, y) << " "
        << paper.Pixel(2 * x + 1, 2 * y + 1);
  }
  ::SelectObject(hShownDC, hOld);
  ::DeleteDC(hShownDC);
  ::DeleteObject(hShown);
  // Nothing at all below the table on the page.
  EXPECT_EQ(paper.Pixel(10, 3 * c.cy), paper.Pixel(page.cx - 10, page.cy - 10));
}

TEST_F(TableWindows, PrintCommandsWithoutAPrinter_PrintNothingAndLeaveTheTable) {
  const FrameWindows f = F();
  // Sent one after the other to the same frame, so the preview also has to work after the direct
  // print has given up.
  for (UINT nCommand : {ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW}) {
    ::SendMessageA(f.hFrame, WM_COMMAND, nCommand, 0);
    PumpPending();
    EXPECT_TRUE(::IsWindowVisible(f.hFrame)) << nCommand;
    // The window in front must be the frame or one that it owns, directly or through others, so
    // the program has not lost the foreground.
    EXPECT_EQ(f.hFrame, ::GetAncestor(::GetForegroundWindow(), GA_ROOTOWNER)) << nCommand;
  }
}

}  // namespace
