/*
 * Works out where a moving strip of cards stands in each frame, how wide that strip is, and when
 * enough idle seconds have passed for a keep-alive.
 */
#include "table/logic/card_motion.h"

#include "table/layout/table_layout.h"

#include <algorithm>
#include <cstdlib>

std::vector<ZQRect> CardMotionFrames(const ZQRect& rcStart, ZQPt to, int nStep) {
  const int dx = to.x - rcStart.left, dy = to.y - rcStart.top;
  // The longer axis sets the frame count: a move of 100 by 30 at step 20 gives n = 5, so six
  // frames with start and end included.
  const int n = nStep > 0 ? std::max(std::abs(dx), std::abs(dy)) / nStep : 0;
  const ZQRect rcEnd = ZQRect::At(to.x, to.y, rcStart.Width(), rcStart.Height());
  std::vector<ZQRect> frames;
  if (n == 0) {
    frames.push_back(rcEnd);
    return frames;
  }
  const double fx = double(dx) / n, fy = double(dy) / n;
  for (int i = 0; i <= n; ++i) {
    int x = rcStart.left + int(i * fx), y = rcStart.top + int(i * fy);
    // Never past the end in either axis.
    x = dx >= 0 ? std::min(x, to.x) : std::max(x, to.x);
    y = dy >= 0 ? std::min(y, to.y) : std::max(y, to.y);
    frames.push_back(ZQRect::At(x, y, rcStart.Width(), rcStart.Height()));
  }
  frames.back() = rcEnd;
  return frames;
}

int CardStripWidth(int nCards, int nColStep) {
  return kCardWidth + (std::max(nCards, 1) - 1) * nColStep;
}

bool CKeepAliveCounter::OnSecond(int nIdleSeconds) {
  // A period of 0 or less counts as 1.
  if (++m_nTicks < std::max(nIdleSeconds, 1)) return false;
  m_nTicks = 0;
  return true;
}
