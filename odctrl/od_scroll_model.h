// The scroll control's numbers apart from its window: default page and line
// sizes, which bars a document needs in a client area and where it may
// scroll, the targets of the scroll codes and the wheel's distance. Portable.
#pragma once

#include "afx/geometry.h"

#include <climits>

// A page of 0 is a tenth of the total, a line of 0 a tenth of the page.
struct ODScrollSizes {
  CSize total;
  CSize page;
  CSize line;
};
ODScrollSizes ODScrollDefaultSizes(CSize total, CSize page, CSize line);

struct ODScrollBarState {
  bool bNeedHorz = false;
  bool bNeedVert = false;
  CSize range;  // device total - client, grown by the bars that take room
  CPoint move;  // the position cut to the range
};
// bInside: the bars take their room from the client area itself.
ODScrollBarState ODScrollGetBarState(CSize deviceTotal, CSize client, CSize barSizes, CPoint pos,
                                     bool bInside);

// The position a scroll code asks for from nCurrent; false for codes that
// change nothing (SB_THUMBPOSITION, SB_ENDSCROLL and unknown ones).
bool ODScrollCodeTarget(int nCode, int nCurrent, int nLine, int nPage, int nTrack, int* pTarget);

// The lines one wheel notch scrolls, from the system's setting: 3 when it
// could not be read; 0 (no wheel scrolling) and -1 (by pages) as they are.
int ODScrollWheelLines(bool bRead, unsigned nSetting);

// One wheel message: the distance to scroll along the bar that takes it
// (negative: up or left). nLines -1 scrolls by pages.
int ODScrollWheelDistance(int nDelta, int nLines, int nLineSize, int nPageSize);
