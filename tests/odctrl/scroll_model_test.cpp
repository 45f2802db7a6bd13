// The scroll control's numbers: default sizes, which bars a document needs,
// the scroll codes' targets and the wheel's distance.
#include "odctrl/od_scroll_model.h"

#include "odctrl/od_scrollbar_model.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Codes that move nothing.
constexpr int kThumbPosition = 4;
constexpr int kEndScroll = 8;

TEST(ScrollSizes, ZeroPageAndLine_AreTenthsOfTotalAndPage) {
  const ODScrollSizes s = ODScrollDefaultSizes(CSize(1000, 500), CSize(0, 0), CSize(0, 0));
  EXPECT_EQ(s.page, CSize(100, 50));
  EXPECT_EQ(s.line, CSize(10, 5));
  // Given sizes stay; negative ones (a mapping mode with y up) turn positive.
  const ODScrollSizes g = ODScrollDefaultSizes(CSize(400, -300), CSize(0, -60), CSize(7, 0));
  EXPECT_EQ(g.total, CSize(400, 300));
  EXPECT_EQ(g.page, CSize(40, 60));
  EXPECT_EQ(g.line, CSize(7, 6));
}

struct BarCase {
  const char* name;
  CSize total;
  CSize client;
  CPoint pos;
  bool bHorz;
  bool bVert;
  CSize range;
  CPoint move;
};

TEST(ScrollBarState, TableOfDocumentsAndClients) {
  const CSize bars(13, 13);
  const BarCase cases[] = {
      {"client larger than the total: no bars, back to 0",
       {200, 100},
       {300, 200},
       {40, 30},
       false,
       false,
       {-100, -100},
       {0, 0}},
      {"only taller: a vertical bar",
       {200, 500},
       {300, 200},
       {0, 120},
       false,
       true,
       {-87, 300},
       {0, 120}},
      {"the vertical bar takes the width that fitted",
       {295, 1000},
       {300, 200},
       {0, 0},
       true,
       true,
       {8, 813},
       {0, 0}},
      {"both needed; the position is cut to the range",
       {1000, 1000},
       {300, 200},
       {900, 900},
       true,
       true,
       {713, 813},
       {713, 813}},
  };
  for (const BarCase& c : cases) {
    const ODScrollBarState st = ODScrollGetBarState(c.total, c.client, bars, c.pos, true);
    EXPECT_EQ(st.bNeedHorz, c.bHorz) << c.name;
    EXPECT_EQ(st.bNeedVert, c.bVert) << c.name;
    EXPECT_EQ(st.range, c.range) << c.name;
    EXPECT_EQ(st.move, c.move) << c.name;
  }
}

TEST(ScrollCodes, TargetsFromTheCurrentPosition) {
  struct Case {
    int nCode;
    bool bMoves;
    int nTarget;
  };
  const Case cases[] = {
      {OD_SB_LINEUP, true, 40},      {OD_SB_LINEDOWN, true, 60},   {OD_SB_PAGEUP, true, -50},
      {OD_SB_PAGEDOWN, true, 150},   {OD_SB_THUMBTRACK, true, 77}, {OD_SB_TOP, true, 0},
      {OD_SB_BOTTOM, true, INT_MAX}, {kThumbPosition, false, -1},  {kEndScroll, false, -1},
  };
  for (const Case& c : cases) {
    int nTarget = -1;
    EXPECT_EQ(ODScrollCodeTarget(c.nCode, 50, 10, 100, 77, &nTarget), c.bMoves) << c.nCode;
    EXPECT_EQ(nTarget, c.nTarget) << c.nCode;
  }
}

TEST(ScrollWheel, LinesFromTheSystemSetting) {
  struct Case {
    bool bRead;
    unsigned nSetting;
    int nLines;
  };
  const Case cases[] = {
      {true, 5, 5},
      {true, 0, 0},          // the wheel scrolls nothing
      {true, UINT_MAX, -1},  // by pages
      {false, 0, 3},         // the setting could not be read
  };
  for (const Case& c : cases)
    EXPECT_EQ(ODScrollWheelLines(c.bRead, c.nSetting), c.nLines) << c.bRead << " " << c.nSetting;
  EXPECT_EQ(ODScrollWheelDistance(-120, ODScrollWheelLines(true, 0), 10, 100), 0);
}

TEST(ScrollWheel, LinesPagesAndTheDownwardCap) {
  struct Case {
    int nDelta;
    int nLines;
    int nDistance;
  };
  const Case cases[] = {
      {-120, 3, 30},                // one notch down, three lines of 10
      {120, 3, -30},                // up
      {-1200, 3, 100},              // ten notches down stop at a page
      {120, -1, -100},              // page scrolling: one notch is one page up
      {-120, -1, 100}, {40, 1, 0},  // a third of a notch at one line rounds to nothing
      {60, 1, -10},                 // half a notch rounds away from zero
  };
  for (const Case& c : cases)
    EXPECT_EQ(ODScrollWheelDistance(c.nDelta, c.nLines, 10, 100), c.nDistance)
        << c.nDelta << " " << c.nLines;
}

}  // namespace
