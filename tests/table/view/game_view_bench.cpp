// The time of one full back-buffer rebuild of the table view at 1300 x 800 (a
// benchmark, not a test): a dealt hand of 27 cards, four played rows, every seat
// panel. Prints the median and the quartiles of 300 rebuilds in milliseconds.
#include "afx/socket.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_params.h"
#include "game/rules/card_notation.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/view/game_view.h"
#include "tests/support/recording_table.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  ZQSocketInit();
  CRecordingSocket socket;
  // Painting needs an open connection, so the socket is created but never connected.
  socket.m_hSocket = ::socket(AF_INET, SOCK_STREAM, 0);
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  const std::string dir = std::string(temp) + "zq_view_bench";
  ::CreateDirectoryA(dir.c_str(), nullptr);
  CZendralApp app((dir + "\\log.txt").c_str(), &socket);
  app.m_strProfileName = (dir + "\\profile.ini").c_str();
  const char* names[4] = {"alice", "bob", "carol", "dave"};
  for (int seat = 0; seat < 4; ++seat) {
    // Turns a seat into a side as seen from seat 1: bob's seat 1 gives (1 + 2) % 4 = 3, the own
    // side, and dave's seat 3 gives side 1, opposite.
    PlayerInfo& p = app.m_aPlayers[(seat + 2) % 4];
    std::strcpy(p.szUserName, names[seat]);
    std::strcpy(p.szShowName, names[seat]);
    p.wSeat = uint16_t(seat);
    p.nPlace = -1;
  }
  app.m_nPlayerCount = 4;
  std::strcpy(ZQGetLaunchArgs().szUserName, "bob");
  ZQGetLaunchArgs().nSeat = 1;
  CRecordingFrame frame;
  CRecordingSounds sounds;
  CZendralDoc doc(dir.c_str());
  doc.m_bSound = doc.m_bMusic = FALSE;
  CGameView view(&doc);
  doc.m_pView = &view;
  doc.SetFrame(&frame);
  app.m_pFrame = &frame;
  doc.SetSounds(&sounds);
  const RECT rc = {0, 0, 1300, 800};
  if (!view.Create(nullptr, rc, std::string(), ZQGetProgramFolder())) {
    std::printf("error window\n");
    return 1;
  }
  doc.OnStart();
  doc.SetSchedule(SCHEDULE_PLAY);
  std::vector<CardRecord> hand;
  CardCopies copies;
  std::string error;
  ParseCards("c2 c3 c4 c5 c6 c7 c8 c9 cT cJ cQ cK cA d2 d3 d4 d5 d6 d7 d8 d9 dT dJ dQ dK dA BJ",
             doc, &copies, &hand, &error);
  // The own hand is held twice, by the document for side 3 and by the view, so both are filled.
  std::memcpy(doc.m_aHands[3], hand.data(), hand.size() * sizeof(CardRecord));
  doc.SetHandCount(3, int(hand.size()));
  view.SetHandCards(hand.data(), int(hand.size()));
  for (int side = 0; side < 3; ++side) {
    doc.SetHandCount(side, 27);
    // Side 0 shows cards 0 to 4 of the hand, side 1 cards 5 to 9 and side 2 cards 10 to 14, so the
    // hand must hold at least 15.
    for (int i = 0; i < 5; ++i) doc.m_aTableCards[side][i] = hand[size_t(i + 5 * side)];
    doc.SetPlayedCount(side, 5);
  }
  auto measure = [&view](const char* pszWhat) {
    LARGE_INTEGER f, t0, t1;
    ::QueryPerformanceFrequency(&f);
    std::vector<double> ms;
    for (int i = 0; i < 320; ++i) {
      ::QueryPerformanceCounter(&t0);
      view.RebuildBackBuffer();
      ::QueryPerformanceCounter(&t1);
      // The first 20 of the 320 rebuilds are warm-up and are dropped, which leaves 300 samples.
      if (i >= 20) ms.push_back(double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart));
    }
    // Sorting lets the quartiles be read by index: 75, 150 and 225 of 300.
    std::sort(ms.begin(), ms.end());
    std::printf("rebuild 1300x800, %s: median %.3f ms, quartiles %.3f .. %.3f ms (%zu runs)\n",
                pszWhat, ms[ms.size() / 2], ms[ms.size() / 4], ms[ms.size() * 3 / 4], ms.size());
  };
  measure("27 own cards, 15 played");
  // The same table without cards: what the cards cost.
  for (int side = 0; side < 4; ++side) doc.SetPlayedCount(side, 0);
  doc.SetHandCount(3, 0);
  view.SetHandCards(nullptr, 0);
  measure("no cards");
  // Locals go in reverse order, the view before the document, which must not keep a pointer to it.
  doc.m_pView = nullptr;
  ::closesocket(socket.m_hSocket);
  socket.m_hSocket = INVALID_SOCKET;
  return 0;
}
