// Where a skin image's cells lie, for the counts a theme may give: the
// ordinary ones and ones whose places no coordinate can hold.
#include "odctrl/od_skin_cell.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The last 8-pixel column whose end a coordinate still holds.
constexpr int kLast = INT_MAX / 8 - 1;

struct CellCase {
  const char* pszName;
  bool bGrid;
  int nStates, nFrames, nState, nFrame, cx, cy;
  ODCellRect expected;
};

const CellCase kCellCases[] = {
    // 8 cells of 2 states by 4 frames: state 1, frame 2 is cell 6.
    {"strip", false, 2, 4, 1, 2, 10, 20, {60, 0, 70, 20}},
    {"grid", true, 2, 4, 1, 2, 10, 20, {20, 20, 30, 40}},
    {"state past the count", false, 2, 4, 2, 1, 10, 20, {10, 0, 20, 20}},
    {"negative state", true, 2, 4, -1, 1, 10, 20, {10, 0, 20, 20}},
    {"no frame yet", false, 2, 4, 1, -1, 10, 20, {40, 0, 50, 20}},
    {"last cell that fits", false, 1, 1, 0, kLast, 8, 8, {kLast * 8, 0, kLast * 8 + 8, 8}},
    {"states by frames past any column", false, 100000, 100000, 99999, 0, 10, 10, {}},
    {"column past the coordinates", false, 70000, 70000, 40000, 0, 1, 1, {}},
    {"place past the coordinates", false, 1000, 1000, 999, 999, 4096, 16, {}},
    {"grid frame past the coordinates", true, 1, INT_MAX, 0, INT_MAX - 1, 2, 2, {}},
    {"grid state past the coordinates", true, INT_MAX, 1, INT_MAX - 1, 0, 2, 2, {}},
    {"cell end past the coordinates", false, 1, 1, 0, INT_MAX / 8, 8, 8, {}},
};

}  // namespace

TEST(SkinCell, CellRectanglesByLayoutAndCounts) {
  for (const CellCase& c : kCellCases) {
    const ODCellRect r =
        ODSkinCellRect(c.bGrid, c.nStates, c.nFrames, c.nState, c.nFrame, c.cx, c.cy);
    EXPECT_EQ(r.nLeft, c.expected.nLeft) << c.pszName;
    EXPECT_EQ(r.nTop, c.expected.nTop) << c.pszName;
    EXPECT_EQ(r.nRight, c.expected.nRight) << c.pszName;
    EXPECT_EQ(r.nBottom, c.expected.nBottom) << c.pszName;
  }
}
