/*
 * Pure arithmetic: the results follow from the arguments alone, so no state is kept and the
 * functions can be called in any order. The default sizes give the line and page steps, which the
 * scroll code and wheel functions turn into a target or a distance. Neither is cut to the document
 * here; the caller has to do that.
 */
#include "odctrl/od_scroll_model.h"

#include "odctrl/od_scrollbar_model.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kWheelDelta = 120;
constexpr int kDefaultWheelLines = 3;
}  // namespace

ODScrollSizes ODScrollDefaultSizes(CSize total, CSize page, CSize line) {
  ODScrollSizes s{CSize(std::abs(total.cx), std::abs(total.cy)),
                  CSize(std::abs(page.cx), std::abs(page.cy)),
                  CSize(std::abs(line.cx), std::abs(line.cy))};
  if (s.page.cx == 0) s.page.cx = s.total.cx / 10;
  if (s.page.cy == 0) s.page.cy = s.total.cy / 10;
  if (s.line.cx == 0) s.line.cx = s.page.cx / 10;
  if (s.line.cy == 0) s.line.cy = s.page.cy / 10;
  return s;
}

ODScrollBarState ODScrollGetBarState(CSize deviceTotal, CSize client, CSize barSizes, CPoint pos,
                                     bool bInside) {
  ODScrollBarState st;
  st.range = CSize(deviceTotal.cx - client.cx, deviceTotal.cy - client.cy);
  st.move = pos;
  st.bNeedHorz = st.range.cx > 0;
  if (!st.bNeedHorz) {
    st.move.x = 0;
  } else if (bInside) {
    // The horizontal bar covers part of the height, so more of it has to scroll.
    st.range.cy += barSizes.cy;
  }
  st.bNeedVert = st.range.cy > 0;
  if (!st.bNeedVert) {
    st.move.y = 0;
  } else if (bInside) {
    st.range.cx += barSizes.cx;
  }
  // A vertical bar can take away the width that made the horizontal one needless.
  if (st.bNeedVert && !st.bNeedHorz && st.range.cx > 0) {
    st.bNeedHorz = true;
    st.range.cy += barSizes.cy;
  }
  if (st.range.cx > 0) st.move.x = std::min<int>(st.move.x, st.range.cx);
  if (st.range.cy > 0) st.move.y = std::min<int>(st.move.y, st.range.cy);
  return st;
}

bool ODScrollCodeTarget(int nCode, int nCurrent, int nLine, int nPage, int nTrack, int* pTarget) {
  switch (nCode) {
    case OD_SB_LINEUP:
      *pTarget = nCurrent - nLine;
      return true;
    case OD_SB_LINEDOWN:
      *pTarget = nCurrent + nLine;
      return true;
    case OD_SB_PAGEUP:
      *pTarget = nCurrent - nPage;
      return true;
    case OD_SB_PAGEDOWN:
      *pTarget = nCurrent + nPage;
      return true;
    case OD_SB_THUMBTRACK:
      *pTarget = nTrack;
      return true;
    case OD_SB_TOP:
      *pTarget = 0;
      return true;
    // No real position; OnScrollBy cuts it to the limit.
    case OD_SB_BOTTOM:
      *pTarget = INT_MAX;
      return true;
    default:
      return false;
  }
}

int ODScrollWheelLines(bool bRead, unsigned nSetting) {
  return bRead ? static_cast<int>(nSetting) : kDefaultWheelLines;
}

int ODScrollWheelDistance(int nDelta, int nLines, int nLineSize, int nPageSize) {
  if (nLines == -1) return nDelta > 0 ? -nPageSize : (nDelta < 0 ? nPageSize : 0);
  // Turning the wheel forward is positive and scrolls up, hence the minus. A delta of 120 at 3
  // lines of 10 pixels gives -3 lines, or -30.
  const long long steps = static_cast<long long>(-nDelta) * nLines;
  // MulDiv rounds half away from zero.
  const long long n = steps >= 0 ? (steps + kWheelDelta / 2) / kWheelDelta
                                 : -((-steps + kWheelDelta / 2) / kWheelDelta);
  // Only a downward move is held to a page, as the wheel always did here.
  return static_cast<int>(std::min<long long>(n * nLineSize, nPageSize));
}
