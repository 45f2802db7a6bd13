/*
 * Turns the login answer into the table's state. ZQPlacePlayers orders the players by side as seen
 * from the own seat, ZQReadRoomAttributes stores the listed numbers in the room settings, and
 * ZQFinishRoomSettings fills in times that are still zero, so it belongs after the reading.
 */
#include "game/channel_players.h"

#include "framework/services/zq_text_utils.h"

#include <cstring>
#include <string>

BOOL ZQPlacePlayers(const ZQChannelPlayer* pEntries, int nPlayers, int nOwnSeat,
                    PlayerInfo aPlayers[4], int anGender[4]) {
  // The records and the per-seat arrays hold four players; a larger count
  // would write past them.
  if (!pEntries || nPlayers < 1 || nPlayers > 4 || nOwnSeat < 0 || nOwnSeat > 3) return FALSE;
  bool abFilled[4] = {};
  for (int i = 0; i < nPlayers; ++i) {
    const ZQChannelPlayer& e = pEntries[i];
    int nSeat = int(e.dwSeat & 0xFFFF);
    if (nSeat >= 4) return FALSE;
    // With four players and own seat 1, seat 1 becomes side 3 and seat 2 becomes side 0.
    int b = ZQSideOf(nSeat, nOwnSeat, nPlayers);
    abFilled[b] = true;
    PlayerInfo& p = aPlayers[b];
    p.wSeat = uint16_t(nSeat);
    std::memcpy(p.szUserName, e.szUserName, sizeof p.szUserName);
    std::memcpy(p.szShowName, e.szShowName, sizeof p.szShowName);
    p.szUserName[sizeof p.szUserName - 1] = 0;
    p.szShowName[sizeof p.szShowName - 1] = 0;
    p.nLevel = 0;
    p.nPlace = -1;
    // Genders are indexed by absolute seat, the records by side.
    anGender[nSeat] = int(e.dwGender);
  }
  // Two entries on one side leave another side empty, so duplicates end here; the output arrays
  // have already been written by then.
  for (int b = 0; b < nPlayers; ++b)
    if (!abFilled[b]) return FALSE;
  return TRUE;
}

void ZQReadRoomAttributes(const char* pszText, int nLength, ZQRoomSettings* pRoom) {
  if (!pszText || nLength <= 0) return;
  size_t n = 0;
  while (n < size_t(nLength) && pszText[n]) ++n;
  std::string text(pszText, n);
  int* const apTarget[16] = {
      &pRoom->m_nRoomSet,
      nullptr,
      &pRoom->m_nOverTime,
      &pRoom->m_nRoomValue4,
      nullptr,
      nullptr,
      &pRoom->m_nRoomValue7,
      &pRoom->m_nRoomValue8,
      &pRoom->m_nSettleTime,
      &pRoom->m_nReadyTime,
      &pRoom->m_nRoomLevel,
      &pRoom->m_nRoomValue12,
      &pRoom->m_bAllowExit,
      &pRoom->m_nCommonTime,
      nullptr,
      &pRoom->m_nFirstPlayTime,
  };
  const char* p = text.c_str();
  for (int i = 0; i < 16 && p; ++i) {
    int nValue = 0;
    p = NextListInt(p, &nValue);
    // A list that ends early leaves the remaining settings as they were.
    if (!p) break;
    if (apTarget[i]) *apTarget[i] = nValue;
  }
}

void ZQFinishRoomSettings(ZQRoomSettings* pRoom) {
  pRoom->m_nOverTimeSaved = pRoom->m_nOverTime;
  for (int* p : {&pRoom->m_nFirstPlayTime, &pRoom->m_nSettleTime, &pRoom->m_nReadyTime,
                 &pRoom->m_nCommonTime})
    if (*p == 0) *p = 30;
}
