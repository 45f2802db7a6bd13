// What the channel entry makes of the login answer: the player entries placed
// into the four records in screen order, the genders by seat, and the room
// settings from the attribute text. Portable, so it is tested natively too.
#pragma once

#include "afx/types.h"
#include "game/player_info.h"
#include "game/room_settings.h"

#include <cstddef>
#include <cstdint>

// One player entry of the login answer.
struct ZQChannelPlayer {
  uint32_t dwSeat;  // low 16 bits: the absolute seat
  char szUserName[20];
  char szShowName[20];
  uint32_t dwGender;  // even male, odd female
};
static_assert(sizeof(ZQChannelPlayer) == 48, "login answer entry");

// The side of an absolute seat seen from nOwnSeat, for a room of nPlayers.
inline int ZQSideOf(int nSeat, int nOwnSeat, int nPlayers) {
  return ((nSeat + nPlayers - nOwnSeat + 3) % nPlayers + nPlayers) % nPlayers;
}

// Fills the records of the n entries seen from nOwnSeat (0..3): seat, names,
// level 0, place -1; and the genders by seat. FALSE when n is not 1..4, a seat
// lies outside the room or a side stays empty.
BOOL ZQPlacePlayers(const ZQChannelPlayer* pEntries, int nPlayers, int nOwnSeat,
                    PlayerInfo aPlayers[4], int anGender[4]);
