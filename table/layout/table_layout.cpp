/*
 * Works out where the pieces of a card table go, in client pixels, and paints nothing itself.
 * CalcLayout copies the table state into a TableLayout, measures the hand first, then derives the
 * seat anchors, the buttons and the card places from it. The const queries below read that result
 * to answer hit tests, give an element's rectangle or give the larger area to repaint. The layout
 * keeps pointers to the card records of the state's groups, so it must be computed anew when those
 * groups change or go away. The free functions at the end place the card counter's parts and a few
 * controls from their arguments alone.
 */
#include "table/layout/table_layout.h"

#include "table/logic/hand_groups.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A column of the hand as it is painted: its cards top to bottom.
struct ColumnCards {
  // Points into the CHandGroups passed to HandColumns, so it is valid just as long as those groups
  // stay unchanged.
  std::vector<const CardRecord*> cards;
};

// Gives the columns in painting order: left arranged, middle, right arranged. CountHandColumns has
// to reach the same number, since the step and origin come from its count while the x positions
// come from the index here.
std::vector<ColumnCards> HandColumns(const CHandGroups& g) {
  std::vector<ColumnCards> out;
  auto fromColumn = [&out](const HandColumn& c) {
    if (c.aCards.empty()) return;
    ColumnCards col;
    for (const CardRecord& r : c.aCards) col.cards.push_back(&r);
    out.push_back(std::move(col));
  };
  for (const HandColumn& c : g.m_aLeftCols) fromColumn(c);
  // The middle group is sorted: one column per run of one rank. Its height is the
  // run itself, so a rank partly arranged elsewhere leaves no gap.
  for (int i = 0; i < g.m_nMidCount; ++i) {
    // A change of rank opens a new column: ranks 5, 5, 7 make two columns of two cards and one
    // card. The i == 0 test also guarantees that out.back() exists.
    if (i == 0 || g.m_aMid[i].byWhat != g.m_aMid[i - 1].byWhat) out.emplace_back();
    out.back().cards.push_back(&g.m_aMid[i]);
  }
  for (const HandColumn& c : g.m_aRightCols) fromColumn(c);
  return out;
}

bool HasCardsOrPlace(const TableSeatState& own) {
  return own.nHandCount > 0 || (own.nPlace >= 1 && own.nPlace <= 4);
}

// Reads ptHandOrigin and nColStep, so CalcLayout must have set both. y0 is the top of the lowest
// card in a column; the others stack upwards from it.
void PlaceHand(TableLayout& l) {
  const TableState& s = l.state;
  const int y0 = l.ptHandOrigin.y + 20;
  if (s.bTrueWatch && !s.bOwnAllowWatch) {
    // Only backs, 35 apart, centred; nothing of them is clicked.
    const int n = std::clamp(s.aSides[kOwnSide].nHandCount, 0, kHandCapacity);
    // The bracket is the row's full width, (n - 1) overlaps plus one card; the row then sits 10
    // pixels left of the exact centre.
    const int x0 = l.client.cx / 2 - (n * kCardOverlap + kCardWidth - kCardOverlap) / 2 - 10;
    for (int i = 0; i < n; ++i) {
      HandCardPlace p;
      p.rcCard = ZQRect::At(x0 + i * kCardOverlap, y0, kCardWidth, kCardHeight);
      l.cards.push_back(p);
    }
    // The backs form one evenly spaced row, so the first and last card span it, and it counts as a
    // single column.
    if (n > 0) l.columnRects.push_back(l.cards.front().rcCard.Union(l.cards.back().rcCard));
    return;
  }
  if (!s.pGroups) return;
  const std::vector<ColumnCards> cols = HandColumns(*s.pGroups);
  for (size_t c = 0; c < cols.size(); ++c) {
    const int x = l.ptHandOrigin.x + int(c) * l.nColStep;
    const bool bLast = c + 1 == cols.size();
    const int n = int(cols[c].cards.size());
    ZQRect rcColumn;
    for (int k = 0; k < n; ++k) {
      HandCardPlace p;
      p.pCard = cols[c].cards[size_t(k)];
      p.nColumn = int(c);
      // With three cards and an overlap of 35 the tops are at y0 - 70, y0 - 35 and y0.
      const int y = y0 - (n - 1 - k) * kCardOverlap;
      // A selected card is painted higher, but its hit rectangle below uses y without dy, so the
      // clickable place does not move with the selection.
      const int dy = p.pCard->bySelected ? kRaisedCard : 0;
      p.rcCard = ZQRect::At(x, y - dy, kCardWidth, kCardHeight);
      // The hit area is the part that later cards leave uncovered: one step wide except in the
      // last column, one overlap high except for the bottom card. These strips do not overlap,
      // which lets HitTestHand stop at its first match.
      p.rcHit = ZQRect::At(x, y, bLast ? kCardWidth : l.nColStep,
                           k == n - 1 ? kCardHeight : kCardOverlap);
      l.cards.push_back(p);
      // Room for a raised card is included whether or not one is selected, so the column's
      // rectangle stays the same before and after a click and a repaint covers both positions.
      rcColumn =
          rcColumn.Union(ZQRect::At(x, y - kRaisedCard, kCardWidth, kCardHeight + kRaisedCard));
    }
    l.columnRects.push_back(rcColumn);
  }
}

// Needs the own seat panel and nHandHeight. Horizontal places are taken from the table's centre,
// while the bottom row hangs from the client's lower edge, below any score board space.
void PlaceButtons(TableLayout& l) {
  const int cx = l.table.cx / 2;
  const int p3 = l.ptSeatPanel[kSlotOwn].y;
  // The row rides on top of the hand: with the panel at y = 523 and a hand height of 140 it starts
  // at 328 in the play phase and one row higher, at 273, otherwise.
  const int t = p3 - (l.state.nPhase == kPhasePlay ? 55 : 110) - l.nHandHeight;
  const int b = l.client.cy;
  ZQRect* r = l.rcButton;
  r[kLayPass] = ZQRect{cx - 261, t, cx - 135, t + 55};
  l.rcOwnClock = ZQRect{cx - 89, t, cx + 14, t + 55};
  r[kLaySearch] = r[kLayCannotTake] = ZQRect{cx + 20, t, cx + 146, t + 55};
  r[kLayTakeOut] = ZQRect{cx + 162, t, cx + 298, t + 55};
  // Five fixed rows above the panel; unlike t, this does not follow the hand's height.
  const int tt = p3 - 5 * (kCardOverlap + 11);
  r[kLayTribute] = r[kLayReturn] = ZQRect{cx - 85, tt, cx + 41, tt + 55};
  r[kLayFlushBar] = ZQRect{cx - 300, b - 60, cx + 78, b - 5};
  // Drawn while the own hand holds cards, the bar takes its picture's size.
  const ZQSize bar = l.state.images.flushBar;
  if (l.state.aSides[kOwnSide].nHandCount > 0 && bar.cx > 0 && bar.cy > 0)
    r[kLayFlushBar] = ZQRect::At(cx - 300, b - 60, bar.cx, bar.cy);
  r[kLayArrange] = ZQRect{cx + 15, b - 55, cx + 141, b};
  r[kLayRestore] = ZQRect{cx + 151, b - 55, cx + 277, b};
}

}  // namespace

// ---- the computations ------------------------------------------------------------------

int CountHandColumns(const CHandGroups& g) {
  int n = g.LeftCount() + g.RightCount();
  // The same run rule as in HandColumns; the two must be changed together.
  for (int i = 0; i < g.m_nMidCount; ++i)
    if (i == 0 || g.m_aMid[i].byWhat != g.m_aMid[i - 1].byWhat) ++n;
  return n;
}

ColumnStep CalcHandColumnStep(int nClientWidth, int nColumns) {
  ColumnStep r;
  // With no columns the result keeps its defaults, and CalcLayout then falls back to an origin
  // beside the own seat.
  if (nColumns <= 0) return r;
  r.bHasColumns = true;
  r.nStep = nColumns == 1 ? nClientWidth - 223 : (nClientWidth - kCardWidth - 223) / (nColumns - 1);
  // A step over the maximum is replaced by kWideColStep rather than cut to the maximum, so a hand
  // of few columns gets one fixed spacing.
  if (r.nStep > kMaxColStep) r.nStep = kWideColStep;
  // Several columns are centred by their left edges, leaving out the last card's width: for a
  // client of 1000 and five columns 50 apart the origin is 500 - 100 = 400, and the edges run from
  // 400 to 600. A single column is centred by its card.
  r.nOriginX = nColumns == 1 ? nClientWidth / 2 - kCardWidth / 2
                             : nClientWidth / 2 - ((nColumns - 1) * r.nStep) / 2;
  return r;
}

// Height above the lowest card, taken from the tallest column: the longest run of one rank in the
// own hand or the longest arranged column. With no card found the previous height is kept, so the
// rows above do not jump.
int CalcHandHeight(const TableState& s, int nPrevious) {
  int nMax = 0;
  const int nHand = std::clamp(s.nOwnHand, 0, kHandCapacity);
  int nRun = 0, nWhat = -1;
  for (int i = 0; s.pOwnHand && i < nHand; ++i) {
    const CardRecord& c = s.pOwnHand[i];
    // A hidden card is passed over without ending the run, so equal ranks on either side of it
    // count together.
    if (c.bHidden) continue;
    nRun = c.byWhat == nWhat ? nRun + 1 : 1;
    nWhat = c.byWhat;
    nMax = std::max(nMax, nRun);
  }
  if (s.pGroups) {
    for (const HandColumn& c : s.pGroups->m_aLeftCols) nMax = std::max(nMax, c.Count());
    for (const HandColumn& c : s.pGroups->m_aRightCols) nMax = std::max(nMax, c.Count());
  }
  int nHeight = nPrevious;
  if (nMax >= 1) {
    // Fewer than five cards count as five, and in the tribute and return phases any number does.
    // With an overlap of 35, seven cards give 210 in play but 140 in those phases.
    if (nMax < 5 || s.nPhase == kPhaseTribute || s.nPhase == kPhaseReturn) nMax = 5;
    nHeight = (nMax - 1) * kCardOverlap;
  }
  // Comes last because it overrides the rest: a watcher who may not see the hand gets a single row
  // of backs, whatever the cards are.
  if (s.bTrueWatch && !s.bOwnAllowWatch) nHeight = kCardOverlap;
  return nHeight;
}

TableLayout CalcLayout(const TableState& s, ZQSize client, int nPrevHandHeight) {
  TableLayout l;
  l.state = s;
  l.client = client;
  l.table = client;
  // A score board takes its room from table, not from client. Seats and buttons are centred on
  // what is left, while the hand's step and origin use the whole client width.
  if (s.nScoreBoard == kScoreBoardRight) l.table.cx -= kScoreBoardWidth;
  if (s.nScoreBoard == kScoreBoardBottom) l.table.cy -= kScoreBoardHeight;
  const int W = l.table.cx, H = l.table.cy;

  // The hand first: the side rows and the button row follow its step and height.
  l.nHandColumns = s.pGroups ? CountHandColumns(*s.pGroups) : 0;
  const ColumnStep step = CalcHandColumnStep(client.cx, l.nHandColumns);
  l.nColStep = step.nStep;
  l.nHandHeight = CalcHandHeight(s, nPrevHandHeight);

  const TableSeatState& own = s.aSides[kOwnSide];
  // The own seat stands at the left once it has cards or a finishing place, leaving the middle to
  // the hand; otherwise it is near the centre.
  const int x3 = HasCardsOrPlace(own) ? 30 : W / 2 - 50;
  l.ptSeatPanel[kSlotRight] = {W - 115, H / 2 - 78};
  l.ptSeatPanel[kSlotTop] = {W / 2 - 70, 58};
  l.ptSeatPanel[kSlotLeft] = {10, H / 2 - 78};
  l.ptSeatPanel[kSlotOwn] = {x3 - 20, H - 177};
  l.ptSeatLabel[kSlotRight] = {W - 52, H / 2 - 78};
  l.ptSeatLabel[kSlotTop] = {W / 2 - 90, 39};
  l.ptSeatLabel[kSlotLeft] = {10, H / 2 - 78};
  l.ptSeatLabel[kSlotOwn] = {x3, H - 157};
  const int p3 = H - 177;
  // Places 1 and 2 still keep the played cards above the hand's height, even with no cards left;
  // places 3 and 4 do not, although they do move the seat to the left.
  const bool bOwnRaised = own.nHandCount > 0 || own.nPlace == 1 || own.nPlace == 2;
  // For the right seat this is the right edge of the cards, for the top and own seats their
  // middle, and for the left seat their left edge. TableCardsOrigin turns it into a top left
  // corner.
  l.ptPlayedCards[kSlotRight] = {W - 135 - l.nColStep, H / 2 - 63};
  l.ptPlayedCards[kSlotTop] = {W / 2 - 25, 200};
  l.ptPlayedCards[kSlotLeft] = {150 + l.nColStep, H / 2 - 63};
  l.ptPlayedCards[kSlotOwn] = {W / 2 - 25, bOwnRaised ? p3 - l.nHandHeight - 108 : p3 - 113};
  l.ptClock[kSlotRight] = {W - 273, H / 2 - 40};
  l.ptClock[kSlotTop] = {W / 2 - 27, 225};
  l.ptClock[kSlotLeft] = {190, H / 2 - 40};
  l.ptBlink[kSlotOwn] = {x3 + 84, H - 120};
  l.ptHandOrigin = {step.bHasColumns ? step.nOriginX : x3 + 143, H - 190};

  for (int side = 0; side < kSideCount; ++side) {
    // The avatar rectangles are indexed by side, the anchors by slot; Slot translates between the
    // two.
    const ZQPt p = l.ptSeatPanel[l.Slot(side)];
    l.rcAvatar[side] = ZQRect::At(p.x + 6, p.y + 6, kAvatarSize.cx, kAvatarSize.cy);
  }
  // Both helpers read fields filled in above, so they must stay at the end.
  PlaceButtons(l);
  PlaceHand(l);
  return l;
}

// ---- queries -------------------------------------------------------------------------------

int TableLayout::HitTestHand(ZQPt pt) const {
  // Backs have no card record and are skipped; -1 means that no card was hit.
  for (const HandCardPlace& p : cards)
    if (p.pCard && p.rcHit.Contains(pt)) return p.pCard->byVal;
  return -1;
}

int TableLayout::ColumnOfCard(int nValue) const {
  for (const HandCardPlace& p : cards)
    if (p.pCard && p.pCard->byVal == nValue) return p.nColumn;
  return -1;
}

// Empty when there are no columns, since Union ignores an empty operand.
ZQRect TableLayout::HandRect() const {
  ZQRect r;
  for (const ZQRect& c : columnRects) r = r.Union(c);
  return r;
}

ZQRect TableLayout::GetHandRect() const {
  const ZQRect hand = HandRect();
  if (hand.IsEmpty()) return hand;
  // The larger value is taken so that a hand reaching past the client's edge is not cut off.
  return ZQRect{hand.left, hand.top, std::max(client.cx, hand.right),
                std::max(client.cy, hand.bottom)};
}

ZQRect TableLayout::HandAreaRect() const {
  // From 110 pixels in to the right edge, 20 above the top card to the bottom;
  // widened where a narrow window puts the hand further left.
  const ZQRect hand = HandRect();
  // Without cards the hand's origin stands in for the top card.
  const int nTop = hand.IsEmpty() ? ptHandOrigin.y : hand.top;
  const int nLeft = hand.IsEmpty() ? 110 : std::min(110, hand.left);
  return ZQRect{nLeft, nTop - 20, std::max(client.cx, hand.right),
                std::max(client.cy, hand.bottom)};
}

ZQRect TableLayout::RedrawHandRect() const {
  const ZQRect area = HandAreaRect();
  // Reaches up to the own played cards' anchor, so one repaint covers cards moving from the hand
  // to the table. The smaller top wins when the hand is the taller of the two.
  return ZQRect{area.left, std::min(area.top, ptPlayedCards[kSlotOwn].y), area.right, area.bottom};
}

ZQRect TableLayout::OwnLabelRect() const {
  const ZQPt p = ptSeatLabel[kSlotOwn];
  // The 200 is counted from the shifted left edge, so the area ends 190 pixels past the label.
  return ZQRect{p.x - 10, p.y - 1, p.x - 10 + kOwnLabelSize.cx + 200,
                p.y - 1 + kOwnLabelSize.cy + 10};
}

ZQRect TableLayout::ButtonRowRect() const {
  // The own pass mark and the plate choice sit in this row too.
  ZQRect r{rcButton[kLayPass].left - 50, rcButton[kLayTakeOut].top, rcButton[kLayTakeOut].right,
           rcButton[kLayTakeOut].bottom};
  // The own pass mark shares the row's top but has its picture's size, so it may reach below the
  // buttons.
  return r.Union(PassMarkRect(kOwnSide));
}

ZQRect TableLayout::ArrangeButtonsRect() const {
  // A bar picture wider or taller than its place is covered too.
  return ZQRect{rcButton[kLayFlushBar].left - 50, rcButton[kLayFlushBar].top,
                rcButton[kLayRestore].right, client.cy}
      .Union(rcButton[kLayFlushBar]);
}

ZQRect TableLayout::CardCounterRect() const {
  // A hidden counter gives h = 0: the strip is then 600 by 50 and the empty panel rectangle adds
  // nothing. A panel 100 high makes the strip 150 high.
  const int h = state.bCounterShown ? state.images.counterPanel.cy : 0;
  const ZQPt p = CounterPanelOrigin();
  // The fixed strip, widened for a panel picture larger than it.
  return ZQRect{0, 0, 600, h + 50}.Union(
      ZQRect::At(p.x, p.y, state.bCounterShown ? state.images.counterPanel.cx : 0, h));
}

ZQRect TableLayout::CentreMessageRect() const {
  // On the whole client, whatever room a score board takes.
  return ZQRect{client.cx / 2 - 220, client.cy / 2 - 20, client.cx / 2 + 220, client.cy / 2 + 40};
}

ZQRect TableLayout::CentreClockRect() const {
  return ZQRect{client.cx / 2 - 252, client.cy / 2 - 110, client.cx / 2 + 252, client.cy / 2 + 110};
}

// Empty for a side out of range or without played cards; a pass mark is not included.
ZQRect TableLayout::PlayedCardsRect(int nSide) const {
  if (nSide < 0 || nSide >= kSideCount) return ZQRect();
  const int p = Slot(nSide);
  const int n = std::clamp(state.aSides[nSide].nPlayedCount, 0, kTableCapacity);
  if (n == 0) return ZQRect();
  const ZQPt o = TableCardsOrigin(nSide);
  // The side seats wrap after nine cards, 35 pixels lower each row.
  const bool bWraps = p == kSlotRight || p == kSlotLeft;
  const int nPerRow = bWraps ? std::min(n, kPlayedRowCards) : n;
  // Rounded up to whole rows: with nine to a row, 12 cards at a side seat take two rows, the
  // rectangle being nine cards wide and one overlap taller than a card.
  const int nRows = bWraps ? (n + kPlayedRowCards - 1) / kPlayedRowCards : 1;
  return ZQRect::At(o.x, o.y, (nPerRow - 1) * kPlayedStep + kCardWidth,
                    kCardHeight + (nRows - 1) * kCardOverlap);
}

ZQPt TableLayout::TableCardsOrigin(int nSide) const {
  if (nSide < 0 || nSide >= kSideCount) return ZQPt();
  const int p = Slot(nSide);
  const TableSeatState& seat = state.aSides[nSide];
  const int n = std::clamp(seat.nPlayedCount, 0, kTableCapacity);
  ZQPt o = ptPlayedCards[p];
  // With nothing played the pass picture's width is used, so a pass is aligned by the same rules
  // as cards.
  int w = n > 0 ? (n - 1) * kPlayedStep + kCardWidth : state.images.passBitmap.cx;
  // Past nine cards the side seats shift 70 pixels towards their own edge. The right seat is
  // aligned by its right edge, so its width must also shrink to a single full row.
  if (n > kPlayedRowCards) {
    if (p == kSlotRight) {
      o.x += 70;
      w = kCardWidth + (kPlayedRowCards - 1) * kPlayedStep;
    } else if (p == kSlotLeft) {
      o.x -= 70;
    }
  }
  const bool bReadyOrResult = state.nPhase == kPhaseReady || state.nPhase == kPhaseResult;
  switch (p) {
    case kSlotTop:
    case kSlotOwn:
      o.x -= w / 2;
      // The own pass mark sits on the cards' bottom line.
      if (p == kSlotOwn && n == 0) o.y += kCardHeight - state.images.passBitmap.cy;
      break;
    case kSlotRight:
      o.x -= w;
      // In the ready and result phases the cards move with the number left in that side's hand:
      // over 28 they go 80 pixels inwards, otherwise by the difference between card width and
      // step. The left seat mirrors this.
      if (bReadyOrResult) o.x += seat.nHandCount > 28 ? -80 : kPlayedStep - kCardWidth;
      break;
    default:
      if (bReadyOrResult) o.x += seat.nHandCount > 28 ? 80 : kCardWidth - kPlayedStep;
      break;
  }
  return o;
}

// Differs from TableCardsOrigin just for the own seat with an empty hand; an unknown side gets the
// zero point.
ZQPt TableLayout::AnimationOrigin(int nSide) const {
  ZQPt o = TableCardsOrigin(nSide);
  if (nSide < 0 || nSide >= kSideCount || Slot(nSide) != kSlotOwn) return o;
  const TableSeatState& seat = state.aSides[nSide];
  if (seat.nHandCount > 0) return o;
  // Once the own hand is empty the animations rise four rows over the seat;
  // the cards themselves stay where they are painted.
  if (seat.nPlayedCount <= 0) o.y -= kCardHeight - state.images.passBitmap.cy;
  o.y -= 4 * kCardOverlap;
  return o;
}

ZQRect TableLayout::PassMarkRect(int nSide) const {
  if (nSide < 0 || nSide >= kSideCount) return ZQRect();
  const int k = Slot(nSide);
  const ZQSize m = state.images.passMark;
  const ZQPt P = ptSeatPanel[k];
  const int w2 = int(unsigned(m.cx) >> 1), h2 = int(unsigned(m.cy) >> 1);
  switch (k) {
    case kSlotTop:
      return ZQRect::At(P.x - w2 + 60, P.y + 177, m.cx, m.cy);
    case kSlotLeft:
      return ZQRect::At(P.x + 180, P.y - h2 + 78, m.cx, m.cy);
    case kSlotOwn:
      // The own mark borrows the top seat's x, so both are centred at W / 2 - 70 + 60, and takes
      // its height from the button row, which moves with the hand.
      return ZQRect::At(ptSeatPanel[kSlotTop].x - w2 + 60, rcButton[kLayPass].top, m.cx, m.cy);
    default:
      return ZQRect::At(P.x - m.cx - 50, P.y - h2 + 78, m.cx, m.cy);
  }
}

ZQRect TableLayout::ReadyMarkRect(int nSide) const {
  if (nSide < 0 || nSide >= kSideCount) return ZQRect();
  const int k = Slot(nSide);
  const ZQSize m = state.images.readyMark;
  const ZQPt P = ptSeatPanel[k];
  switch (k) {
    case kSlotTop:
      return ZQRect::At(P.x - 6, P.y + 157, m.cx, m.cy);
    case kSlotLeft:
      return ZQRect::At(P.x + 170, P.y - m.cy / 2 + 78, m.cx, m.cy);
    case kSlotOwn:
      // Placed over the own panel but lined up with the top seat's mark, because the own panel
      // itself shifts sideways.
      return ZQRect::At(ptSeatPanel[kSlotTop].x - 6, P.y - m.cy - 5, m.cx, m.cy);
    default:
      return ZQRect::At(P.x - m.cx - 40, P.y - m.cy / 2 + 78, m.cx, m.cy);
  }
}

ZQRect TableLayout::ClockRect(int nSide) const {
  if (nSide < 0 || nSide >= kSideCount) return ZQRect();
  const int k = Slot(nSide);
  // The own clock lies in the button row, so it follows the hand's height instead of a fixed
  // anchor.
  if (k == kSlotOwn) return rcOwnClock;
  ZQPt p = ptClock[k];
  if (k == kSlotTop) p.x -= 25;
  return ZQRect::At(p.x, p.y, kClockBox.cx, kClockBox.cy);
}

ZQRect TableLayout::RobotMarkRect(int nSlot, const ZQRect& rcInfoBox) const {
  // Left of the box at the right seat, past the score elsewhere; 5 above the box.
  const ZQSize m = state.images.robotMark;
  const int x =
      nSlot == kSlotRight ? rcInfoBox.left - 43 : rcInfoBox.left + state.images.scoreIcon.cx + 90;
  return ZQRect::At(x, rcInfoBox.top - 5, m.cx, m.cy);
}

// The meaning of i depends on e: a side, a column or a button, and it is ignored for the hand and
// the counter. An index out of range gives an empty rectangle.
ZQRect TableLayout::ElementRect(TableElement e, int i) const {
  const bool bSide = i >= 0 && i < kSideCount;
  switch (e) {
    case TableElement::kHand:
      return HandRect();
    case TableElement::kHandColumn:
      return i >= 0 && i < int(columnRects.size()) ? columnRects[size_t(i)] : ZQRect();
    case TableElement::kTableCards:
      return PlayedCardsRect(i);
    case TableElement::kPassMark:
      return PassMarkRect(i);
    case TableElement::kReadyMark:
      return ReadyMarkRect(i);
    case TableElement::kClock:
      return ClockRect(i);
    case TableElement::kLabel:
      return bSide ? ZQRect::At(ptSeatLabel[Slot(i)].x, ptSeatLabel[Slot(i)].y, kOwnLabelSize.cx,
                                kOwnLabelSize.cy)
                   : ZQRect();
    case TableElement::kSeat:
      return bSide ? rcAvatar[i].Inflated(6) : ZQRect();
    case TableElement::kButton:
      return i >= 0 && i < kLayButtonCount ? rcButton[i] : ZQRect();
    case TableElement::kCardCounter: {
      const ZQPt p = CounterPanelOrigin();
      return state.bCounterShown
                 ? ZQRect::At(p.x, p.y, state.images.counterPanel.cx, state.images.counterPanel.cy)
                 : ZQRect();
    }
  }
  return ZQRect();
}

// Gives the area to repaint, which can be larger than ElementRect because neighbouring pieces are
// redrawn together.
ZQRect TableLayout::InvalidRect(TableElement e, int i) const {
  switch (e) {
    case TableElement::kHand:
      return RedrawHandRect();
    case TableElement::kHandColumn:
      return ElementRect(e, i);
    case TableElement::kTableCards:
    case TableElement::kPassMark:
      // One operation repaints a side's row and its pass mark: a side that passed
      // gets its mark repainted, not an empty rectangle.
      return PlayedCardsRect(i).Union(PassMarkRect(i));
    case TableElement::kReadyMark:
      return ReadyMarkRect(i);
    case TableElement::kClock: {
      const ZQRect r = ClockRect(i);
      // In these phases the centre clock's area is repainted along with the side's own clock.
      const bool bCentre = state.nPhase == kPhaseReady || state.nPhase == kPhaseTribute ||
                           state.nPhase == kPhaseReturn;
      return bCentre ? r.Union(CentreClockRect()) : r;
    }
    case TableElement::kLabel: {
      const ZQRect r = ElementRect(e, i);
      return ZQRect{r.left - 10, r.top - 1, r.right + 200, r.bottom + 9};
    }
    case TableElement::kSeat:
      return ElementRect(e, i);
    case TableElement::kButton:
      // The range test depends on the order of the button constants: one inserted between these
      // two would be treated as part of this row.
      if (i >= kLayTakeOut && i <= kLayCannotTake) return ButtonRowRect();
      if (i == kLayTribute || i == kLayReturn) return rcButton[i];
      return ArrangeButtonsRect();
    case TableElement::kCardCounter:
      return CardCounterRect();
  }
  return ZQRect();
}

// ---- the card counter ---------------------------------------------------------------------

std::vector<CounterCell> CounterCells(ZQPt ptPanel, const int* pnCounts, int nCounts) {
  std::vector<CounterCell> out;
  // Big joker, small joker 32 further, then A .. 2 each 30 further: every column keeps
  // its place, so one count out of range does not shift the others.
  auto add = [&](int nIndex, int x, int nMax) {
    // A shorter array is accepted; columns beyond its end are left out.
    if (nIndex >= nCounts) return;
    const int n = pnCounts[nIndex];
    // Zero is within range and keeps its cell; a negative count or one above the limit drops that
    // cell alone.
    if (n < 0 || n > nMax) return;
    out.push_back(CounterCell{nIndex, ZQPt{x, ptPanel.y + 22}});
  };
  add(14, ptPanel.x + 21, 2);
  add(13, ptPanel.x + 53, 2);
  // Index 12 lands at 85 and index 0 at 85 + 12 * 30 = 445.
  for (int k = 12; k >= 0; --k) add(k, ptPanel.x + 85 + (12 - k) * 30, 8);
  return out;
}

ZQPt CounterLevelMarker(ZQPt ptPanel, int nLevel) {
  // Follows the rank columns' spacing: the cell of index k is at 445 - 30 * k, so the marker lies
  // 16 pixels left of the cell whose index is nLevel.
  return ZQPt{ptPanel.x + 429 - 30 * nLevel, ptPanel.y};
}

ZQRect CounterTimeRect(ZQPt o, int nIconWidth) {
  return ZQRect{o.x + 51, o.y + 65, o.x + 51 + nIconWidth + 10, o.y + 95};
}

ControlPlaces PlaceControls(ZQSize client, int nPlayerCount, ZQSize clockControl) {
  ControlPlaces c;
  c.rcNoticeHost = ZQRect::At(3, 18, 120, 60);
  // Four players put the button near the top left, at (60, 3). Otherwise it hangs from the lower
  // right corner: a client of 1000 by 700 gives the anchor (900, 537) and the button at (950,
  // 500).
  const ZQPt anchor = nPlayerCount == 4 ? ZQPt{10, 40} : ZQPt{client.cx - 100, client.cy - 163};
  c.rcShowCardButton = ZQRect::At(anchor.x + 50, anchor.y - 37, 44, 31);
  // The control's own height sets its y, so a taller clock also starts lower: 40 high gives y =
  // 46.
  c.ptClockControl = ZQPt{client.cx - clockControl.cx - 10, clockControl.cy + 6};
  c.ptNoticeBar = ZQPt{client.cx / 2 - 300, 0};
  return c;
}
