// One real table view in a window, over a document at a table of four, for the
// whole test program: "bob" at seat 1 (side 3), partner dave at seat 3 (side 1).
// Its pictures are the generated theme beside the program.
#pragma once

#include "afx/module.h"
#include "afx/socket.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_params.h"
#include "game/game_messages.h"
#include "game/rules/card_notation.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/view/game_view.h"
#include "tests/art/png_writer.h"
#include "tests/game/msg_builder.h"
#include "tests/support/recording_msgbox.h"
#include "tests/support/recording_table.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class GameViewFixture : public ::testing::Test {
 public:
  static constexpr int kOwnSeat = 1;
  // The client size every case starts at.
  static constexpr int kClientWidth = 1000, kClientHeight = 700;

  // The back buffer's pixels, top row first (copied into a DIB section of our own).
  static std::vector<uint32_t> BackPixels(int* pcx, int* pcy) {
    BITMAP bm = {};
    ::GetObjectA(GameViewFixture::view().GetBackBitmap(), sizeof bm, &bm);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = ::SelectObject(hDC, hDib);
    ::BitBlt(hDC, 0, 0, bm.bmWidth, bm.bmHeight, GameViewFixture::view().GetBackDC(), 0, 0,
             SRCCOPY);
    const uint32_t* p = static_cast<const uint32_t*>(pBits);
    std::vector<uint32_t> px(p, p + size_t(bm.bmWidth) * size_t(bm.bmHeight));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hDib);
    *pcx = bm.bmWidth;
    *pcy = bm.bmHeight;
    return px;
  }

  static void SetUpTestSuite() {
    ZQSocketInit();
    // The clock's digits and the turn marker's strip come from the resource library.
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
      PlayerInfo& p = t.app->m_aPlayers[Side(seat)];
      std::strcpy(p.szUserName, names[seat]);
      std::strcpy(p.szShowName, names[seat]);
      p.wSeat = uint16_t(seat);
      p.nPlace = -1;
      p.bEnableWatch = TRUE;
    }
    t.app->m_nPlayerCount = 4;
    ZQFinishRoomSettings(t.app.get());
    ZQLaunchArgs& args = ZQGetLaunchArgs();
    std::memset(&args, 0, sizeof args);
    std::strcpy(args.szUserName, "bob");
    args.nSeat = kOwnSeat;
    t.doc = std::make_unique<CZendralDoc>(t.tmp.path().c_str());
    t.doc->m_bSound = t.doc->m_bMusic = FALSE;
    t.view = std::make_unique<CGameView>(t.doc.get());
    // The clock's worker would lower the time between a case's set-up and its
    // read: the cases tick it themselves.
    t.view->m_clock.SetTickDriver(CZQClockStatic::TickDriver::kManual);
    t.doc->m_pView = t.view.get();
    t.doc->m_pChatView = &t.chat;
    t.doc->SetFrame(&t.frame);
    t.app->m_pFrame = &t.frame;
    t.doc->SetSounds(&t.sounds);
    const RECT rc = {0, 0, kClientWidth, kClientHeight};
    ASSERT_TRUE(t.view->Create(nullptr, rc, std::string(), ZQGetProgramFolder()));
    t.doc->OnStart();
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
  void SetUp() override {
    // Every test starts at a fresh ready table, with nothing pending from the last.
    StopTableTimers();
    for (int side = 0; side < 4; ++side) {
      doc().SetHandCount(side, 0);
      doc().SetPlayedCount(side, 0);
      s->app->m_aPlayers[side].nPlace = -1;
      s->app->m_aPlayers[side].dwStatus = 0;
    }
    view().SetHandCards(nullptr, 0);
    view().m_bShowResult = FALSE;
    view().m_strGameMsg.Empty();
    view().m_bAllReady = FALSE;
    view().m_bStartHover = FALSE;
    for (BOOL& bHover : view().m_abOrnamentHover) bHover = FALSE;
    doc().SetSchedule(SCHEDULE_READY);
    Resize(kClientWidth, kClientHeight);
    Pump();
  }

  static CZendralDoc& doc() { return *s->doc; }
  static CGameView& view() { return *s->view; }
  // The view's client area as a picture in the build tree's shot folder.
  static bool Shot(const std::string& name) {
    return view().WriteClientPng(png_writer::ShotPath(name).c_str()) != FALSE;
  }
  static CZendralApp& app() { return *s->app; }
  static int Side(int nSeat) { return (nSeat - kOwnSeat + 3 + 4) % 4; }

  static void Resize(int cx, int cy) {
    HWND h = view().GetSafeHwnd();
    RECT rc = {0, 0, cx, cy};
    ::AdjustWindowRect(&rc, DWORD(::GetWindowLongPtrA(h, GWL_STYLE)), FALSE);
    ::SetWindowPos(h, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The table's timers advance the game by the clock (the deal's level
  // announcement ends in the play after two seconds): in a case only what the
  // case calls moves the game, so none of them ever fires on its own.
  static void StopTableTimers() {
    for (UINT nId : kTableTimers) view().StopTimer(nId);
  }
  static void Pump() {
    StopTableTimers();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  static BOOL Deliver(const MsgBuilder& b) {
    ZQMsgPtr p = ExactCopy(b.Bytes());
    const BOOL r = s->socket.OnMessage(p.get());
    Pump();
    return r;
  }
  static std::vector<CardRecord> Cards(const char* pszText) {
    std::vector<CardRecord> out;
    std::string error;
    CardCopies copies;
    EXPECT_TRUE(ParseCards(pszText, doc(), &copies, &out, &error)) << error;
    return out;
  }
  static void Deal(const char* pszCards, int nBankerSeat = kOwnSeat) {
    auto cards = Cards(pszCards);
    MsgBuilder b(ZQID_INITCARD);
    b.Put32(8, uint32_t(cards.size())).Put32(12, uint32_t(nBankerSeat));
    for (size_t i = 0; i < cards.size(); ++i) b.Put8(20 + i, cards[i].byVal);
    b.Size(20 + cards.size());
    Deliver(b);
  }
  static void Schedule(int nPhase, int nData) {
    Deliver(MsgBuilder(ZQID_SCHEDULE).Put32(8, uint32_t(nPhase)).Put32(12, uint32_t(nData)));
  }
  static void Play(int nSeat, const char* pszCards, int nNextSeat, bool bLast = false) {
    auto cards = pszCards && *pszCards ? Cards(pszCards) : std::vector<CardRecord>();
    MsgBuilder b(ZQID_TAKEOUT);
    b.Put32(8, uint32_t(nSeat)).Put32(12, uint32_t(cards.size()));
    b.Put8(24, uint32_t(nNextSeat)).Put32(28, bLast ? 1 : 0).Size(36);
    if (!cards.empty()) b.PutBytes(36, cards.data(), cards.size() * sizeof(CardRecord));
    Deliver(b);
  }
  static void PassBroadcast(int nSeat, int nNextSeat) {
    Deliver(MsgBuilder(ZQID_PASS).Put16(8, uint32_t(nSeat)).Put8(10, uint32_t(nNextSeat)).Size(12));
  }
  static void Select(const char* pszCards) {
    for (const CardRecord& want : Cards(pszCards)) {
      for (int i = 0; i < doc().GetHandCount(3); ++i) {
        CardRecord& c = doc().m_aHands[3][i];
        if (c.byColor == want.byColor && c.byWhat == want.byWhat && !c.bySelected) {
          view().ToggleHandCard(c.byVal);
          view().ToggleColumnCard(c.byVal);
          break;
        }
      }
    }
  }

  // The pixel the window shows at (x, y), as R, G, B.
  static COLORREF Shown(int x, int y) {
    HBITMAP hbm = view().ComposeClient();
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
