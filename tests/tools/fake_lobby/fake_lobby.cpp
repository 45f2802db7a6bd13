// A stand-in for the lobby: makes the launch mapping, the shared room record
// "ZQ_ROOM_REC" with its mutex "ZQROOMEXE", and a window that takes the game's
// WM_COPYDATA requests and writes each one to a report file.
//
//   fake_lobby.exe READY-EVENT REPORT-FILE [--launch NAME FILL] [--room]
//
// FILL: "sample" (seat 3 of user alice), "unterminated" (every text field full
// to its last byte), "seat0", "short" (a mapping of 100 bytes), "practice:PORT"
// (player0 at the first seat of the practice server on the loopback PORT).
// The first report line is "ready window=<hex>"; WM_CLOSE to that window ends it.
#include "framework/services/zq_launch_args.h"
#include "framework/services/zq_lobby.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_report;

void Report(const std::string& line) {
  if (FILE* f = std::fopen(g_report.c_str(), "ab")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
}

LRESULT CALLBACK LobbyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    char line[512];
    const BYTE* p = static_cast<const BYTE*>(cds->lpData);
    std::string hex;
    for (DWORD i = 0; p && i < cds->cbData; ++i) {
      char b[3];
      std::snprintf(b, sizeof b, "%02x", p[i]);
      hex += b;
    }
    ZQLobbyRequest req{};
    if (p && cds->cbData >= sizeof req) std::memcpy(&req, p, sizeof req);
    req.szText[sizeof req.szText - 1] = '\0';
    std::snprintf(line, sizeof line,
                  "copydata wparam=%u data=%08lx size=%lu text=%s value=%d zero=%d bytes=%s",
                  unsigned(wParam), static_cast<unsigned long>(cds->dwData),
                  static_cast<unsigned long>(cds->cbData), req.szText, req.nValue, req.nZero,
                  hex.c_str());
    Report(line);
    return TRUE;
  }
  if (msg == WM_CLOSE) {
    ::DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY || (msg == WM_TIMER && wParam == 1)) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

void FillSample(ZQLaunchArgs* a) {
  a->nSeat = 3;
  std::strcpy(a->szUserName, "alice");
  std::strcpy(a->szNickName, "Ali");
  std::strcpy(a->szRoomName, "R1");
  a->wLoginNo = 7;
  std::strcpy(a->szLoginText, "tok");
  std::strcpy(a->szGameServer, "127.0.0.1");
  a->wGamePort = 8000;
  std::strcpy(a->szChatServer, "ch");
  a->wChatPort = 9000;
  std::strcpy(a->szLevel, "L3");
  a->nScore = 1200;
  a->nHiddenStart = 1;
}

// The run's player at the first seat (one-based here) of a local server.
void FillPractice(ZQLaunchArgs* a, int nPort) {
  a->nSeat = 1;
  std::strcpy(a->szUserName, "player0");
  std::strcpy(a->szNickName, "Player0");
  std::strcpy(a->szRoomName, "room1");
  a->wLoginNo = 7;
  std::strcpy(a->szLoginText, "login-text");
  std::strcpy(a->szGameServer, "127.0.0.1");
  a->wGamePort = WORD(nPort);
  std::strcpy(a->szChatServer, "127.0.0.1");
  a->wChatPort = 1;
  std::strcpy(a->szLevel, "L2");
  a->nScore = 100;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc < 3) return 2;
  g_report = argv[2];
  HANDLE hLaunch = nullptr, hRoom = nullptr, hMutex = nullptr;
  bool room = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--launch") == 0 && i + 2 < argc) {
      const std::string fill = argv[i + 2];
      const DWORD size = fill == "short" ? 100 : sizeof(ZQLaunchArgs);
      hLaunch =
          ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, argv[i + 1]);
      void* view = hLaunch ? ::MapViewOfFile(hLaunch, FILE_MAP_WRITE, 0, 0, size) : nullptr;
      if (!view) return 3;
      ZQLaunchArgs a;
      std::memset(&a, 0, sizeof a);
      if (fill == "unterminated") {
        std::memset(&a, 'x', sizeof a);
        a.nSeat = 2;
      } else if (fill.rfind("practice:", 0) == 0) {
        FillPractice(&a, std::atoi(fill.c_str() + 9));
      } else if (fill != "seat0") {
        FillSample(&a);
      }
      std::memcpy(view, &a, size < sizeof a ? size : sizeof a);
      ::UnmapViewOfFile(view);
      i += 2;
    } else if (std::strcmp(argv[i], "--room") == 0) {
      room = true;
    }
  }

  WNDCLASSA wc{};
  wc.lpfnWndProc = LobbyProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "ZendralFakeLobby";
  ::RegisterClassA(&wc);
  HWND hwnd = ::CreateWindowA(wc.lpszClassName, "fake lobby", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 4;
  // Never outlive the test that started it.
  ::SetTimer(hwnd, 1, 60000, nullptr);

  if (room) {
    hMutex = ::CreateMutexA(nullptr, FALSE, ZQ_ROOM_MUTEX_NAME);
    hRoom = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                 ZQ_ROOM_RECORD_SIZE, ZQ_ROOM_RECORD_NAME);
    BYTE* rec =
        hRoom
            ? static_cast<BYTE*>(::MapViewOfFile(hRoom, FILE_MAP_WRITE, 0, 0, ZQ_ROOM_RECORD_SIZE))
            : nullptr;
    if (!rec || !hMutex) return 5;
    ::WaitForSingleObject(hMutex, 2000);
    const int32_t handle = static_cast<int32_t>(reinterpret_cast<LONG_PTR>(hwnd));
    std::memcpy(rec + ZQ_ROOM_LOBBY_WINDOW, &handle, sizeof handle);
    std::strcpy(reinterpret_cast<char*>(rec + ZQ_ROOM_TICKET), "TICKET-123");
    ::ReleaseMutex(hMutex);
    ::UnmapViewOfFile(rec);
  }

  char line[64];
  std::snprintf(
      line, sizeof line, "ready window=%08lx",
      static_cast<unsigned long>(static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(hwnd))));
  Report(line);
  if (HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1])) {
    ::SetEvent(ready);
    ::CloseHandle(ready);
  }

  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  if (hRoom) ::CloseHandle(hRoom);
  if (hMutex) ::CloseHandle(hMutex);
  if (hLaunch) ::CloseHandle(hLaunch);
  return 0;
}
