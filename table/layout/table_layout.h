// The table's one layout: from the client size and a read-only table state,
// every point and rectangle the view paints, invalidates and hit-tests. The
// painter draws each element inside ElementRect, the invalidation operations
// invalidate InvalidRect of the same element, the click handlers test the same
// rectangles: what is invalidated is what is painted, and what is clicked is
// what is shown. Portable.
#pragma once

#include "table/layout/table_state.h"

#include <vector>

// Sizes and steps of the table, in pixels.
constexpr int kCardWidth = 80;
constexpr int kCardHeight = 108;
constexpr int kCardOverlap = 35;  // between two cards of one column
constexpr int kPlayedStep = 48;   // between two played cards
constexpr int kPlayedRowCards = 9;
constexpr int kMaxColStep = 65;
constexpr int kWideColStep = 60;  // a step above the maximum becomes this
constexpr int kInitialColStep = 55;
constexpr int kInitialHandHeight = 20;
constexpr int kRaisedCard = 5;  // a selected card is drawn this much higher
constexpr int kScoreBoardWidth = 177;
constexpr int kScoreBoardHeight = 80;
constexpr ZQSize kAvatarSize{90, 110};
constexpr ZQSize kOwnLabelSize{94, 34};
constexpr ZQSize kClockBox{126, 55};

// The elements of the table that have a painted and an invalidated rectangle.
enum class TableElement : int {
  kHand,         // the own hand (index unused)
  kHandColumn,   // one column of the own hand (index: column)
  kTableCards,   // a side's played cards (index: side)
  kPassMark,     // a side's pass mark (index: side)
  kReadyMark,    // a side's ready mark (index: side)
  kClock,        // a side's countdown (index: side; the own one sits in the button row)
  kLabel,        // a side's seat label (index: side)
  kSeat,         // a side's seat panel with its avatar (index: side)
  kButton,       // an image button (index: ZQLayoutButton)
  kCardCounter,  // the card-counter panel (index unused)
};
constexpr TableElement kAllTableElements[] = {
    TableElement::kHand,        TableElement::kHandColumn, TableElement::kTableCards,
    TableElement::kPassMark,    TableElement::kReadyMark,  TableElement::kClock,
    TableElement::kLabel,       TableElement::kSeat,       TableElement::kButton,
    TableElement::kCardCounter,
};

// The image buttons the layout places; the first six are the view's button records.
enum ZQLayoutButton : int {
  kLayTakeOut = 0,
  kLayPass = 1,
  kLaySearch = 2,
  kLayCannotTake = 3,  // at the search place
  kLayTribute = 4,
  kLayReturn = 5,  // at the tribute place
  kLayArrange = 6,
  kLayRestore = 7,
  kLayFlushBar = 8,
  kLayButtonCount = 9,
};

// One card of the own hand where it is painted and where it is hit.
struct HandCardPlace {
  const CardRecord* pCard = nullptr;
  int nColumn = 0;
  ZQRect rcCard;  // 80 x 108 at its place, raised when selected
  ZQRect rcHit;   // the visible strip, or the whole card for a column's lowest
};

// The counts of the card-counter panel: where each is drawn.
struct CounterCell {
  int nIndex = 0;  // 0..12 ranks by byWhat, 13 small joker, 14 big joker
  ZQPt ptTopCentre;
};

class TableLayout {
 public:
  // attributes
  TableState state;  // what the layout was computed from
  ZQSize client;     // the plain client size
  ZQSize table;      // the table area, less the score board
  int nColStep = kInitialColStep;
  int nHandHeight = kInitialHandHeight;
  int nHandColumns = 0;

  // Per slot.
  ZQPt ptSeatPanel[kSideCount];
  ZQPt ptSeatLabel[kSideCount];
  ZQPt ptPlayedCards[kSideCount];
  ZQPt ptClock[kSideCount];
  ZQPt ptBlink[kSideCount];
  // Per side: the avatar windows.
  ZQRect rcAvatar[kSideCount];

  ZQPt ptHandOrigin;  // left of the first column, base line of the hand
  ZQRect rcButton[kLayButtonCount];
  ZQRect rcOwnClock;

  std::vector<HandCardPlace> cards;  // columns left to right, each top to bottom
  std::vector<ZQRect> columnRects;   // per column, room for a raised card included

  // operations
  int Slot(int nSide) const { return SideToSlot(nSide, state.bDirection); }

  // The card under the point (its server value), or -1.
  int HitTestHand(ZQPt pt) const;
  // The column a card of that server value is painted in, or -1.
  int ColumnOfCard(int nValue) const;

  // What the painter covers, and what the invalidation operation of the same
  // element invalidates; the second always holds the first.
  ZQRect ElementRect(TableElement e, int nIndex = 0) const;
  ZQRect InvalidRect(TableElement e, int nIndex = 0) const;

  // The rectangles of the view's invalidation operations.
  ZQRect HandRect() const;        // the painted own hand
  ZQRect GetHandRect() const;     // from the hand's top left to the client's corner
  ZQRect HandAreaRect() const;    // InvalidateHandArea
  ZQRect RedrawHandRect() const;  // RedrawHand (3): the hand up to the own played row
  ZQRect OwnLabelRect() const;    // RedrawHand (3): the own label box
  ZQRect ButtonRowRect() const;   // InvalidateButtons, without the tribute place
  ZQRect ArrangeButtonsRect() const;
  ZQRect CardCounterRect() const;  // InvalidateCardCounter
  ZQRect CentreMessageRect() const;
  ZQRect CentreClockRect() const;  // the countdown of phases 1, 3 and 4
  ZQRect PlayedCardsRect(int nSide) const;
  ZQRect PassMarkRect(int nSide) const;
  ZQRect ReadyMarkRect(int nSide) const;
  ZQRect ClockRect(int nSide) const;
  // The robot mark of a slot's player on trust, placed by the seat's info box as
  // the seat painter recorded it: the painter draws it there and its
  // invalidation covers it.
  ZQRect RobotMarkRect(int nSlot, const ZQRect& rcInfoBox) const;
  // Where a side's first played card is painted.
  ZQPt TableCardsOrigin(int nSide) const;
  // Where the animations of a side's play are placed: the painted origin, four
  // rows higher at an own seat with an empty hand.
  ZQPt AnimationOrigin(int nSide) const;
  ZQPt CounterPanelOrigin() const { return ZQPt{66, 26}; }
};

// The number of columns of an arranged hand: every arranged column and every run
// of one rank in the (sorted) middle group.
int CountHandColumns(const CHandGroups& groups);

struct ColumnStep {
  int nStep = kMaxColStep;
  int nOriginX = 0;
  bool bHasColumns = false;
};
// The hand's column step and first column's x for n columns on a client of that
// width (the plain client width, not the table's).
ColumnStep CalcHandColumnStep(int nClientWidth, int nColumns);

// The height of the tallest own column above its lowest card; nPrevious stays
// while the hand is empty.
int CalcHandHeight(const TableState& s, int nPrevious);

// The whole layout. nPrevHandHeight: the hand height of the last layout.
TableLayout CalcLayout(const TableState& s, ZQSize client,
                       int nPrevHandHeight = kInitialHandHeight);

// The card counter's cells in drawing order (big joker, small joker, A .. 2), for
// counts in their range; a count out of range is not drawn but keeps its place.
std::vector<CounterCell> CounterCells(ZQPt ptPanel, const int* pnCounts, int nCounts);
// Where the level rank's marker goes over the counter, for a level 0..12.
ZQPt CounterLevelMarker(ZQPt ptPanel, int nLevel);
// The timed card counter's remaining-time rectangle.
ZQRect CounterTimeRect(ZQPt ptClientTopLeft, int nIconWidth);

// Where the view's few child windows go.
struct ControlPlaces {
  ZQRect rcNoticeHost;      // the child host window (id 102)
  ZQRect rcShowCardButton;  // the small image button (id 1012)
  ZQPt ptClockControl;      // the countdown control (id 1057), kept at zero size
  ZQPt ptNoticeBar;         // the scrolling notice bar, 600 wide, centred
};
ControlPlaces PlaceControls(ZQSize client, int nPlayerCount, ZQSize clockControl);
