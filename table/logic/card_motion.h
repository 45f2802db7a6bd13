// The steps of a card movement across the table and the keep-alive count of the
// view's seconds. Portable.
#pragma once

#include "table/layout/table_geometry.h"

#include <vector>

// The places of a strip of cards moving from its start rectangle to the point
// `to` (its new top-left corner), one per frame, the last one at `to`. A move
// shorter than one step, or a step of 0 or less, is one frame at the end.
std::vector<ZQRect> CardMotionFrames(const ZQRect& rcStart, ZQPt to, int nStep);

// The width of a moving strip of n cards.
int CardStripWidth(int nCards, int nColStep);

// Counts the view's one-second ticks towards the keep-alive; only the seconds
// timer counts, so other running timers do not shorten the idle period.
class CKeepAliveCounter {
 public:
  // One tick of the seconds timer: TRUE when the keep-alive is due (the count
  // starts again).
  bool OnSecond(int nIdleSeconds);
  int Ticks() const { return m_nTicks; }

 private:
  int m_nTicks = 0;
};
