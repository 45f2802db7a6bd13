// The lobby's shared room record and requests to the lobby window.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr char ZQ_ROOM_RECORD_NAME[] = "ZQ_ROOM_REC";
constexpr char ZQ_ROOM_MUTEX_NAME[] = "ZQROOMEXE";
constexpr DWORD ZQ_ROOM_MUTEX_WAIT = 2000;
constexpr DWORD ZQ_ROOM_RECORD_SIZE = 42536;
constexpr DWORD ZQ_ROOM_LOBBY_WINDOW = 13036;  // 32-bit window handle
constexpr DWORD ZQ_ROOM_TICKET = 23720;        // the current ticket, zero-terminated
constexpr ULONG_PTR ZQ_LOBBY_REQUEST = 0xFFF03001;

// The payload of a request to the lobby window.
#pragma pack(push, 4)
struct ZQLobbyRequest {
  char szText[32];  // at most 31 bytes, zero-filled
  int32_t nValue;
  int32_t nZero;
};
#pragma pack(pop)
static_assert(sizeof(ZQLobbyRequest) == 40, "lobby request size");
static_assert(offsetof(ZQLobbyRequest, nValue) == 32, "lobby request value");

// Maps the room record for reading (the game never writes it).
BOOL OpenRoomRecord();
void CloseRoomRecord();
// The record while it is mapped, else none.
const BYTE* ZQRoomRecord();
// The lobby's window named in the record, read under the lobby's mutex.
HWND ZQLobbyWindow();
// WM_COPYDATA of kind 0xFFF03001 to the lobby window; TRUE when it was sent.
BOOL SendToLobby(const char* pszText, int nValue, WPARAM wParam);
