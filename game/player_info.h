// PlayerInfo: the application's record of one player, four of them in screen
// order (index = side, the own or watched player at 3). The table view keeps its
// own display values in the tail of the same record.
#pragma once

#include "afx/types.h"

#include <cstddef>
#include <cstdint>

// Status flags.
constexpr uint32_t ZQPS_READY = 0x02;
constexpr uint32_t ZQPS_OFFLINE = 0x04;
constexpr uint32_t ZQPS_TRUST = 0x20;
constexpr uint32_t ZQPS_TRUST_EXIT = 0x40;
constexpr uint32_t ZQPS_ABSENT = ZQPS_OFFLINE | ZQPS_TRUST | ZQPS_TRUST_EXIT;

struct PlayerInfo {
  char szUserName[20];
  char szShowName[20];  // the chat control may replace it later
  uint16_t wSeat;       // absolute seat 0..3
  uint16_t wUnused42;
  int32_t nLevel;
  int32_t bCurrent;  // the side is to play (the view's mark)
  int32_t bEnableWatch;
  int32_t nHandCount;
  int32_t nPlayedCount;
  uint32_t dwStatus;
  int32_t nPlace;         // 1..4 in the last game, -1 none
  int32_t bLastTenShown;  // the low-card warning was shown for this side
  BYTE abyViewData[48];   // the table view's display values
};
static_assert(sizeof(PlayerInfo) == 124, "PlayerInfo is 124 bytes");
static_assert(offsetof(PlayerInfo, wSeat) == 40 && offsetof(PlayerInfo, nLevel) == 44 &&
                  offsetof(PlayerInfo, nHandCount) == 56 && offsetof(PlayerInfo, dwStatus) == 64 &&
                  offsetof(PlayerInfo, nPlace) == 68 && offsetof(PlayerInfo, bLastTenShown) == 72,
              "PlayerInfo field order");
