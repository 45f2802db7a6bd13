// The launch record the lobby hands to the game: who the player is, which seat
// and room it joins and where the servers are. The same 496-byte layout is what
// the lobby leaves in its named mapping.
#pragma once

#include "afx/types.h"

#include <cstddef>
#include <cstdint>

struct ZQLaunchArgs {
  int32_t nSeat;  // 0..7 once filled: 0..3 a player, 4..7 a spectator of nSeat - 4
  char szUserName[20];
  char szNickName[20];  // shown in the window title and the chat
  char szRoomName[40];
  uint16_t wLoginNo;      // sent in the login
  char szLoginText[40];   // sent in the login, handed to the chat control
  char szGameServer[40];  // host name or dotted address
  uint16_t wGamePort;
  char szSpare[256];  // filled, never read
  char szChatServer[40];
  uint16_t wChatPort;
  char szLevel[16];  // the player's level as text, for the chat control
  uint8_t abyPad[2];
  int32_t nScore;
  int32_t nHiddenStart;  // non-zero: start hidden until the server shows the game
  int32_t nReserved;
};

static_assert(sizeof(ZQLaunchArgs) == 496, "launch record size");
static_assert(offsetof(ZQLaunchArgs, nSeat) == 0, "nSeat");
static_assert(offsetof(ZQLaunchArgs, szUserName) == 4, "szUserName");
static_assert(offsetof(ZQLaunchArgs, szNickName) == 24, "szNickName");
static_assert(offsetof(ZQLaunchArgs, szRoomName) == 44, "szRoomName");
static_assert(offsetof(ZQLaunchArgs, wLoginNo) == 84, "wLoginNo");
static_assert(offsetof(ZQLaunchArgs, szLoginText) == 86, "szLoginText");
static_assert(offsetof(ZQLaunchArgs, szGameServer) == 126, "szGameServer");
static_assert(offsetof(ZQLaunchArgs, wGamePort) == 166, "wGamePort");
static_assert(offsetof(ZQLaunchArgs, szSpare) == 168, "szSpare");
static_assert(offsetof(ZQLaunchArgs, szChatServer) == 424, "szChatServer");
static_assert(offsetof(ZQLaunchArgs, wChatPort) == 464, "wChatPort");
static_assert(offsetof(ZQLaunchArgs, szLevel) == 466, "szLevel");
static_assert(offsetof(ZQLaunchArgs, abyPad) == 482, "abyPad");
static_assert(offsetof(ZQLaunchArgs, nScore) == 484, "nScore");
static_assert(offsetof(ZQLaunchArgs, nHiddenStart) == 488, "nHiddenStart");
static_assert(offsetof(ZQLaunchArgs, nReserved) == 492, "nReserved");

// Seats the lobby may give, 1-based: four players and four spectator seats.
constexpr int ZQ_LAUNCH_MIN_SEAT = 1;
constexpr int ZQ_LAUNCH_MAX_SEAT = 8;

// Fills the record from the values after the program's name (13 or 14 of them).
// FALSE for any other count or a seat outside 1..8; the record is then zeroed.
BOOL ZQLaunchArgsFromValues(int nValues, const char* const* ppszValues, ZQLaunchArgs* pArgs);

// Takes a record as the lobby left it in its mapping (seat 1-based there too):
// every text is made to end inside its field, a seat outside 1..8 is refused.
BOOL ZQLaunchArgsFromRecord(const void* pRecord, size_t cbRecord, ZQLaunchArgs* pArgs);
