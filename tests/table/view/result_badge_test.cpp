// The result panel's badge on a real table view: the passed-ace and passed-ten
// pictures and the level-gain picture they take the place of.
#include "afx/module.h"
#include "afx/socket.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_params.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/view/game_view.h"
#include "tests/support/recording_msgbox.h"
#include "tests/support/recording_table.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kOwnSeat = 1;
constexpr int kClientWidth = 1000, kClientHeight = 700;
// The generated theme's "winner.png" is 700 x 380: the panel's corner.
constexpr int PX = (kClientWidth - 700) / 2, PY = (kClientHeight - 380) / 2 + 50;
constexpr int kLevelTen = 8, kLevelAce = 12;

// One view in a window for the whole program: "bob" at seat 1 (side 3) with
// his partner at seat 3 (side 1); his team took first and second.
class ResultBadge : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ZQSocketInit();
    if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
      AfxSetResourceHandle(hRes);
    s = new Shared;
    Shared& t = *s;
    t.app = std::make_unique<CZendralApp>(t.tmp.file("log.txt").c_str(), &t.socket);
    t.app->m_strProfileName = t.tmp.file("profile.ini").c_str();
    // The paint needs an open connection: a socket of its own, never connected.
    t.socket.m_hSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    const char* names[4] = {"alice", "bob", "carol", "dave"};
    for (int seat = 0; seat < 4; ++seat) {
      const int side = (seat - kOwnSeat + 3 + 4) % 4;
      PlayerInfo& p = t.app->m_aPlayers[side];
      std::strcpy(p.szUserName, names[seat]);
      std::strcpy(p.szShowName, names[seat]);
      p.wSeat = uint16_t(seat);
    }
    t.app->m_nPlayerCount = 4;
    ZQFinishRoomSettings(t.app.get());
    ZQLaunchArgs& args = ZQGetLaunchArgs();
    std::memset(&args, 0, sizeof args);
    std::strcpy(args.szUserName, "bob");
    args.nSeat = kOwnSeat;
    t.doc = std::make_unique<CZendralDoc>(t.tmp.path().c_str());
    t.doc->m_bSound = t.doc->m_bMusic = t.doc->m_bGif = FALSE;
    t.view = std::make_unique<CGameView>(t.doc.get());
    t.doc->m_pView = t.view.get();
    t.doc->m_pChatView = &t.chat;
    t.doc->SetFrame(&t.frame);
    t.app->m_pFrame = &t.frame;
    t.doc->SetSounds(&t.sounds);
    const RECT rc = {0, 0, kClientWidth, kClientHeight};
    ASSERT_TRUE(t.view->Create(nullptr, rc, std::string(), ZQGetProgramFolder()));
    HWND h = t.view->GetSafeHwnd();
    RECT rcWindow = rc;
    ::AdjustWindowRect(&rcWindow, DWORD(::GetWindowLongPtrA(h, GWL_STYLE)), FALSE);
    ::SetWindowPos(h, nullptr, 0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    t.doc->OnStart();
    t.doc->m_nSchedule = SCHEDULE_RESULT;
    t.view->m_bShowResult = TRUE;
  }
  static void TearDownTestSuite() {
    if (s->socket.m_hSocket != INVALID_SOCKET) ::closesocket(s->socket.m_hSocket);
    s->socket.m_hSocket = INVALID_SOCKET;
    s->doc->m_pView = nullptr;
    s->view.reset();
    s->doc.reset();
    delete s;
    s = nullptr;
  }

  // The pixel the window shows at (x, y).
  static COLORREF Shown(int x, int y) {
    HBITMAP hbm = s->view->ComposeClient();
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
    const COLORREF cr = ::GetPixel(hDC, x, y);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hbm);
    return cr;
  }

  struct Shared {
    TempDir tmp;
    RecordingMessageBoxes boxes;
    CRecordingSocket socket;
    std::unique_ptr<CZendralApp> app;
    std::unique_ptr<CZendralDoc> doc;
    std::unique_ptr<CGameView> view;
    CRecordingFrame frame;
    CRecordingChat chat;
    CRecordingSounds sounds;
  };
  static Shared* s;
};
ResultBadge::Shared* ResultBadge::s = nullptr;

// The generated theme's colour of a "mark" picture: blue 8 + 2 x its load index.
COLORREF MarkColour(TableImage i) { return RGB(210, 40, 8 + 2 * int(i)); }

TEST_F(ResultBadge, LevelAndPassFlagAndRoomWord_ChooseTheBadge) {
  // A badge is read 4 pixels inside its own top-left corner: the pass badges
  // stand 10 pixels higher than the level-gain one.
  constexpr int kPassTop = PY + 105, kUpgradeTop = PY + 115;
  struct Case {
    const char* name;
    int nLevel;
    int bPassA;
    int nRoomWord;    // the room's second level word of the initialize message
    BYTE byEchoName;  // first byte of the room's echo name: not a level at all
    TableImage expected;
    int nTop;
  } cases[] = {
      {"ace passed", kLevelAce, 1, 0, 0, TableImage::kPassA, kPassTop},
      {"ace passed in a ten room", kLevelAce, 1, kLevelTen, 0, TableImage::kPassA, kPassTop},
      {"ten passed in a ten room", kLevelTen, 1, kLevelTen, 0, TableImage::kPass10, kPassTop},
      {"ten passed, echo name starts with 8", kLevelTen, 1, 0, kLevelTen, TableImage::kUpgrade3,
       kUpgradeTop},
      {"ten in a ten room, not passed", kLevelTen, 0, kLevelTen, 0, TableImage::kUpgrade3,
       kUpgradeTop},
      {"ace not passed", kLevelAce, 0, 0, 0, TableImage::kUpgrade3, kUpgradeTop},
      {"ten passed in another room", kLevelTen, 1, 10, 0, TableImage::kUpgrade3, kUpgradeTop},
  };
  const int placesBySide[4] = {3, 2, 4, 1};
  for (int side = 0; side < 4; ++side) s->app->m_aPlayers[side].nPlace = placesBySide[side];
  for (const Case& c : cases) {
    s->doc->m_nLevel = c.nLevel;
    s->app->m_bPassA = c.bPassA;
    s->app->m_nRoomValue12 = c.nRoomWord;
    s->doc->m_abRoomData[0] = c.byEchoName;
    EXPECT_EQ(MarkColour(c.expected), Shown(PX + 590 + 4, c.nTop + 4)) << c.name;
  }
  s->app->m_bPassA = 0;
  s->app->m_nRoomValue12 = 0;
  s->doc->m_abRoomData[0] = 0;
}

}  // namespace
