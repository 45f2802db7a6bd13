#include "odctrl/od_skin_cell.h"

#include <cstdint>
#include <limits>

ODCellRect ODSkinCellRect(bool bGrid, int nStates, int nFrames, int nState, int nFrame, int cx,
                          int cy) {
  if (nState < 0 || nState >= nStates) nState = 0;
  if (nFrame < 0) nFrame = 0;
  if (cx < 0 || cy < 0) return ODCellRect{};
  // Column and row in cells; each fits in 63 bits, and so does each times a
  // cell size that fits in 31.
  const int64_t nColumn = bGrid ? nFrame : int64_t(nState) * nFrames + nFrame;
  const int64_t nRow = bGrid ? nState : 0;
  const int64_t x = nColumn * cx, y = nRow * cy;
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  if (nColumn > kMax || x + cx > kMax || y + cy > kMax) return ODCellRect{};
  return ODCellRect{int(x), int(y), int(x + cx), int(y + cy)};
}
