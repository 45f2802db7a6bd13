// What the table's layout reads: a read-only picture of the game as the view
// shows it. The window fills it from the document and the application before it
// lays out; tests fill it by hand. Portable.
#pragma once

#include "afx/types.h"
#include "game/rules/card_record.h"
#include "table/layout/table_geometry.h"

class CHandGroups;

// The phases the table tells apart (the document's schedule numbers).
enum ZQTablePhase : int {
  kPhaseNone = 0,
  kPhaseReady = 1,
  kPhaseDeal = 2,
  kPhaseTribute = 3,
  kPhaseReturn = 4,
  kPhaseStartTrick = 5,
  kPhasePlay = 7,
  kPhaseLastPlay = 8,
  kPhaseResult = 9,
};

// Where the score board takes room ("ScoreBoard" setting).
enum ZQScoreBoard : int { kScoreBoardNone = 0, kScoreBoardRight = 1, kScoreBoardBottom = 2 };

// Screen slots: the layout's tables are indexed by them.
enum ZQSlot : int { kSlotRight = 0, kSlotTop = 1, kSlotLeft = 2, kSlotOwn = 3 };

// A side is shown in the slot of its number, except that sides 0 and 2 trade
// places while the direction flag is 0. The one mapping of the whole table.
constexpr int SideToSlot(int nSide, BOOL bDirection) {
  return (!bDirection && (nSide == 0 || nSide == 2)) ? 2 - nSide : nSide;
}
// The mapping is its own inverse.
constexpr int SlotToSide(int nSlot, BOOL bDirection) { return SideToSlot(nSlot, bDirection); }

// Sizes of the pictures whose size places something; a missing picture
// measures 0.
struct TableImageSizes {
  ZQSize passMark;      // "buchu.png", the pass sign at a seat
  ZQSize passBitmap;    // "Pass.bmp", which places an empty row of played cards
  ZQSize readyMark;     // "ready.png"
  ZQSize counterPanel;  // "jipai.png"
  ZQSize flushBar;      // "flushbk.png"
  ZQSize scoreIcon;     // "score.png", in a seat's info box before the score
  ZQSize robotMark;     // "Robot.png", beside the info box of a player on trust
};

struct TableSeatState {
  int nHandCount = 0;
  int nPlayedCount = 0;
  int nPlace = 0;  // place in the last game, 1..4, else none
};

struct TableState {
  int nPhase = kPhaseNone;
  BOOL bDirection = TRUE;
  int nScoreBoard = kScoreBoardNone;
  TableSeatState aSides[kSideCount];  // by side
  // The document's own hand, the authority the hand height is counted from.
  const CardRecord* pOwnHand = nullptr;
  int nOwnHand = 0;
  // The arranged copy of the own hand that is painted and clicked.
  const CHandGroups* pGroups = nullptr;
  BOOL bTrueWatch = FALSE;     // this client only watches
  BOOL bOwnAllowWatch = TRUE;  // the watched player lets the hand be seen
  BOOL bCounterShown = FALSE;  // the card-counter panel is painted
  TableImageSizes images;
};
