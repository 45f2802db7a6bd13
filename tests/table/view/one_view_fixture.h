// One real table view in a window for the whole test program, over a document
// at a table of four: "bob" at seat 1 (side 3) with his partner at seat 3
// (side 1). Its pictures are the generated theme beside the program.
#pragma once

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

inline constexpr int kOwnSeat = 1;
inline constexpr int kClientWidth = 1000, kClientHeight = 700;

class OneViewFixture : public ::testing::Test {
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
      // Turns a seat into a side relative to kOwnSeat, which lands on side 3: seat 1 gives (1 - 1
      // + 7) % 4 = 3, seat 2 gives 0, seat 3 gives 1 and seat 0 gives 2.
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
    // A failed assertion returns from setup at once, so the sizing and OnStart below are skipped
    // while s stays set.
    ASSERT_TRUE(t.view->Create(nullptr, rc, std::string(), ZQGetProgramFolder()));
    HWND h = t.view->GetSafeHwnd();
    // Grows the rectangle by the borders the window's style adds, so that the client area, not the
    // outer window, measures kClientWidth by kClientHeight.
    RECT rcWindow = rc;
    ::AdjustWindowRect(&rcWindow, DWORD(::GetWindowLongPtrA(h, GWL_STYLE)), FALSE);
    ::SetWindowPos(h, nullptr, 0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    t.doc->OnStart();
  }
  static void TearDownTestSuite() {
    if (s->socket.m_hSocket != INVALID_SOCKET) ::closesocket(s->socket.m_hSocket);
    s->socket.m_hSocket = INVALID_SOCKET;
    // The document outlives the view by one step, so its pointer is cleared before the view is
    // destroyed.
    s->doc->m_pView = nullptr;
    s->view.reset();
    s->doc.reset();
    delete s;
    s = nullptr;
  }

  static CZendralDoc& doc() { return *s->doc; }
  // Dispatches the messages already queued on this thread and returns once none are left, without
  // waiting for new ones.
  static void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  // The pixel the window shows at (x, y).
  static COLORREF Shown(int x, int y) {
    // The caller owns the composed bitmap; it must be selected out of the DC before it can be
    // deleted.
    HBITMAP hbm = s->view->ComposeClient();
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
    const COLORREF cr = ::GetPixel(hDC, x, y);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hbm);
    return cr;
  }

  // Members are destroyed in reverse order, so the app goes before the socket whose address it was
  // given, and the temporary directory goes last.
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
  // Only declared here; one source file of the program must define it.
  static Shared* s;
};
