// The room settings the application keeps: filled from the login's room
// attributes, changed by the room message and the game result, read by the
// document and the table view.
#pragma once

#include <cstdint>

struct ZQRoomSettings {
  int m_nRoomSet = 2;         // attribute 1; the room message sets 2
  int m_nOverTime = 60;       // attribute 3: seconds per turn
  int m_nOverTimeSaved = 60;  // the table view's start puts m_nOverTime back from it
  int m_nRoomValue4 = 1;      // attribute 4, nothing reads it
  int m_nRoomValue7 = 0;      // attributes 7 and 8, nothing reads them
  int m_nRoomValue8 = 0;
  int m_nSettleTime = 0;     // attribute 9
  int m_nReadyTime = 0;      // attribute 10: countdown of phases 1 and 9
  int m_nRoomLevel = 0;      // attribute 11 (cleared at the end of the channel entry)
  int m_nRoomValue12 = 0;    // attribute 12, then the initialize message's second level word
  int m_bAllowExit = 0;      // attribute 13
  int m_nCommonTime = 0;     // attribute 14: tribute and the other phases
  int m_nFirstPlayTime = 0;  // attribute 16: the first play of a game
  // Written by the game result.
  int m_bPassA = 0;
  int m_nPassARewardScore = 0;
  int m_nDecScore = 0;  // the own decoration score of the last game
  int m_anLastScore[4] = {};
  int m_anLastPlace[4] = {};
  int m_nGameCounter = 0;  // games fed to the score sheet
};

// Reads up to 16 values of the room attribute text (commas and/or spaces
// between them); a text that ends early leaves the rest as they are.
void ZQReadRoomAttributes(const char* pszText, int nLength, ZQRoomSettings* pRoom);
// After the attributes: the copy of the turn time, and 30 for a time left at 0.
void ZQFinishRoomSettings(ZQRoomSettings* pRoom);
