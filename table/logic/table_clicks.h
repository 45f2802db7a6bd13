// What a left-button release on the table means: the dispatcher's order of
// tests as one decision over the layout, the painters' recorded rectangles and
// the state of the game. The view carries the decision out. Portable.
#pragma once

#include "table/layout/table_layout.h"

enum class TableClick : int {
  kNone,  // no test matched: the avatars and the selection rule follow
  kEnd,   // a test matched that has nothing to do
  kDetrust,
  kPlateTriples,  // the six-card question: two consecutive triples
  kPlatePairs,    // the six-card question: three consecutive pairs
  kIconBarClose,
  kIconBarOpen,
  kWatch,
  kSetup,
  kUseCounter,
  kBuyCounter,
  kBackpack,
  kHelp,
  kFlush,  // nSuit: the button's byColor
  kArrange,
  kRestore,
  kTrust,
  kHistory,
  kShop,
  kTribute,
  kReturnTribute,
  kContinue,
  kExit,
  kStart,
  kTakeOut,
  kPass,
  kSearch,
  kCannotTake,
};

// Suits of the straight-flush buttons, as byColor values.
enum ZQSuit : int { kSuitClubs = 0, kSuitDiamonds = 1, kSuitHearts = 2, kSuitSpades = 3 };

// The rectangles of the clickable pictures, as the painters last recorded them.
struct TableHotRects {
  ZQRect rcDetrust, rcTrust, rcHistory, rcContinue, rcExit, rcStart;
  ZQRect rcIconToggle, rcWatch, rcSetup, rcHelp, rcBackpack, rcShop;
  ZQRect rcUseItem, rcCounterIcon, rcDoubleMark;
  ZQRect rcCounterTime;  // the timed card counter's remaining time
  ZQRect rcFlush[4];     // by byColor
  ZQRect rcInfoBox[4];   // each seat's name-and-score box, by slot
};

struct TableClickState {
  int nPhase = kPhaseNone;
  bool bPlayer = true;    // not a spectator
  bool bFree = true;      // not showing the partner's hand
  bool bOnTrust = false;  // on trust or leaving on trust
  bool bMyTurn = false;   // the turn is at the own side
  bool bPlateChoice = false;
  bool bIconBarOpen = false;
  bool bResultButtons = false;
  bool bShowStart = false;
  int anButton[4] = {};  // take-out, pass, search, cannot-take states
  int nShangGong = 0;    // the tribute button's state
  int nHuanGong = 0;     // the return-tribute button's state
  int nSelected = 0;
  bool bTimedCounterOwned = false;
  bool bCounterInUse = false;
  int nCounterCount = 0;  // card counters owned by count
};

struct TableClickResult {
  TableClick action = TableClick::kNone;
  int nSuit = -1;
  bool bSound = false;       // the click sound goes with it
  bool bSoundFirst = false;  // ... before the action rather than after it
};

TableClickResult ResolveClick(const TableLayout& layout, const TableHotRects& hot,
                              const TableClickState& s, ZQPt pt);
