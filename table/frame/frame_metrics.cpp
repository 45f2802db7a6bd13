/*
 * Turns screen measurements and the stored "WindowPos" text into the frame's placement, and
 * settles splitter, hit-test and close questions from plain values. ZQStartPlacement joins most of
 * it: it parses the text, picks the mode from the screen width, sizes the rectangle and then moves
 * it onto a monitor's work area. The functions share no state; whatever they need comes in as
 * arguments.
 */
#include "table/frame/frame_metrics.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

ZQDisplayMode ZQChooseDisplayMode(int nScreenWidth) {
  return nScreenWidth <= ZQ_NARROW_SCREEN_MAX ? ZQDisplayMode::Narrow : ZQDisplayMode::Wide;
}

int ZQRightPaneWidth(ZQDisplayMode mode) {
  return mode == ZQDisplayMode::Narrow ? ZQ_RIGHT_PANE_NARROW : ZQ_RIGHT_PANE_WIDE;
}

CRect ZQNormalRect(ZQDisplayMode mode, const CRect& rc, const ZQScreen& screen) {
  // The taskbar (or whatever shortens the work area) comes off a short screen.
  const int nCut = screen.cy - screen.rcWork.Height();
  CRect r = rc;
  // A 1366 x 768 screen with a 40-pixel taskbar is narrow and short, so the window gets 1300 x 710
  // (750 - 40). A 1920 x 1080 screen gives 1524 x 888 whatever the taskbar takes.
  if (mode == ZQDisplayMode::Narrow) {
    r.right = r.left + 1300;
    r.bottom = r.top + (screen.cy > 800 ? 720 : 750 - nCut);
  } else {
    r.right = r.left + 1524;
    r.bottom = r.top + (screen.cy > 768 ? 888 : 918 - nCut);
  }
  return r;
}

int ZQParseWindowPos(const char* pszText, ZQPlacement* p) {
  if (!pszText || !*pszText) return 0;
  unsigned flags = p->flags, showCmd = p->showCmd;
  // Loaded with the current values, so fields the text does not reach are written back unchanged.
  // The last two entries take the saved screen size, which is read and counted but not stored.
  int v[10] = {int(p->ptMin.x),
               int(p->ptMin.y),
               int(p->ptMax.x),
               int(p->ptMax.y),
               int(p->rcNormal.left),
               int(p->rcNormal.top),
               int(p->rcNormal.right),
               int(p->rcNormal.bottom),
               0,
               0};
  const int n = std::sscanf(pszText, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &showCmd, &v[0],
                            &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
  // Covers both 0 for text that does not start with a number and the negative end-of-input result;
  // the placement is untouched in either case.
  if (n <= 0) return 0;
  p->flags = flags;
  p->showCmd = showCmd;
  p->ptMin = CPoint(v[0], v[1]);
  p->ptMax = CPoint(v[2], v[3]);
  p->rcNormal = CRect(v[4], v[5], v[6], v[7]);
  return n;
}

std::string ZQFormatWindowPos(const ZQPlacement& p, int cxScreen, int cyScreen) {
  // Twelve numbers of at most 11 characters, 11 commas and the terminator need 144 bytes, so
  // nothing is cut.
  char sz[160];
  std::snprintf(sz, sizeof sz, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd,
                int(p.ptMin.x), int(p.ptMin.y), int(p.ptMax.x), int(p.ptMax.y),
                int(p.rcNormal.left), int(p.rcNormal.top), int(p.rcNormal.right),
                int(p.rcNormal.bottom), cxScreen, cyScreen);
  return sz;
}

CRect ZQKeepOnArea(const CRect& rc, const CRect& rcArea) {
  CRect r = rc;
  // Right and bottom come before left and top, so the top-left corner wins when the rectangle is
  // too large. In an area from 0 to 1280, a window from 100 to 1400 first moves to -20..1280 and
  // then to 0..1300.
  if (r.right > rcArea.right) r.OffsetRect(rcArea.right - r.right, 0);
  if (r.left < rcArea.left) r.OffsetRect(rcArea.left - r.left, 0);
  if (r.bottom > rcArea.bottom) r.OffsetRect(0, rcArea.bottom - r.bottom);
  if (r.top < rcArea.top) r.OffsetRect(0, rcArea.top - r.top);
  return r;
}

namespace {

// How far apart two rectangles are, along both axes; 0 when they touch or overlap.
long Gap(const CRect& a, const CRect& b) {
  const long dx = std::max({0L, long(a.left) - long(b.right), long(b.left) - long(a.right)});
  const long dy = std::max({0L, long(a.top) - long(b.bottom), long(b.top) - long(a.bottom)});
  return dx + dy;
}

}  // namespace

CRect ZQWorkAreaFor(const CRect& rc, const ZQScreen& screen) {
  if (screen.aMonitorWork.empty()) return screen.rcWork;
  const CRect* pBest = nullptr;
  long long nBestOverlap = 0;
  for (const CRect& area : screen.aMonitorWork) {
    CRect overlap;
    if (!overlap.IntersectRect(rc, area)) continue;
    // Multiplied in 64 bits, as the area of a large overlap may not fit in 32. On equal overlaps
    // the earlier monitor in the list is kept.
    const long long n = (long long)overlap.Width() * overlap.Height();
    if (n > nBestOverlap) nBestOverlap = n, pBest = &area;
  }
  if (pBest) return *pBest;
  // No monitor overlaps the window, so the one with the smallest gap is taken, starting from the
  // first.
  pBest = &screen.aMonitorWork.front();
  for (const CRect& area : screen.aMonitorWork)
    if (Gap(rc, area) < Gap(rc, *pBest)) pBest = &area;
  return *pBest;
}

ZQPlacement ZQStartPlacement(const char* pszWindowPos, const ZQScreen& screen) {
  ZQPlacement p;
  if (ZQParseWindowPos(pszWindowPos, &p) == 0) {
    p = ZQPlacement{};
    p.showCmd = ZQ_SW_SHOWNORMAL;
    p.flags = ZQ_WPF_RESTORETOMAXIMIZED;
  }
  const ZQDisplayMode mode = ZQChooseDisplayMode(screen.cx);
  // The size is set before the position: both the choice of monitor and the shift onto it depend
  // on the size the window will really have.
  const CRect rcSized = ZQNormalRect(mode, p.rcNormal, screen);
  p.rcNormal = ZQKeepOnArea(rcSized, ZQWorkAreaFor(rcSized, screen));
  // On a narrow screen the game always starts maximised.
  p.showCmd = mode == ZQDisplayMode::Narrow ? ZQ_SW_SHOWMAXIMIZED : ZQ_SW_SHOWNORMAL;
  return p;
}

CRect ZQScaleWorkArea(const CRect& rcWork, int nLogPixels) {
  // Guards the division below; without a usable resolution the area stays unscaled.
  if (nLogPixels <= 0) return rcWork;
  // c / (dpi / 96) in integers: C++ division truncates toward zero.
  auto scale = [nLogPixels](LONG c) { return LONG(int64_t(c) * 96 / nLogPixels); };
  // At 144 pixels per inch a right edge of 1920 becomes 1920 * 96 / 144 = 1280. The product is
  // formed in 64 bits so that it cannot overflow.
  return CRect(scale(rcWork.left), scale(rcWork.top), scale(rcWork.right), scale(rcWork.bottom));
}

int ZQSplitLeftWidth(int cxClient, int nRightPane, int nGap, bool bRightPaneShown) {
  // With a client width of 1280, a pane of 160 and a gap of 8, the left side gets 1112, or all
  // 1280 while the pane is hidden.
  return cxClient - (bRightPaneShown ? nRightPane + nGap : 0);
}

int ZQArrowSplitX(int cxClient, int nRightPane, int nGap, bool bRightPaneShownNow) {
  return ZQSplitLeftWidth(cxClient, nRightPane, nGap, bRightPaneShownNow);
}

long ZQFrameHitCode(long nBaseCode) {
  constexpr long kHtClient = 1, kHtLeft = 10, kHtBottomLeft = 16;
  // The bottom-right corner's code is 17, just above the range, so it passes through unchanged.
  return nBaseCode >= kHtLeft && nBaseCode <= kHtBottomLeft ? kHtClient : nBaseCode;
}

ZQCloseAction ZQDecideClose(const ZQCloseState& s) {
  // The order of the tests matters. A spectator may leave even while a game runs, and so may a
  // player whose leave request was accepted; bServerEnded is looked at only once no game runs.
  if (s.bTrueWatch) return ZQCloseAction::ByeAndCloseNow;
  if (s.bTrustExitDone) return ZQCloseAction::CloseNow;
  if (!s.bGameIdle)
    return s.bTrustExitAllowed ? ZQCloseAction::AskLeaveOnTrust : ZQCloseAction::KeepOpen;
  return s.bServerEnded ? ZQCloseAction::ByeThenDeferred : ZQCloseAction::ConfirmThenDeferred;
}

bool ZQExitNeedsQuestion(bool bSocketOpen, bool bWatching, bool bTrustExit, bool bTrustPlay) {
  return bSocketOpen && !bWatching && !bTrustExit && !bTrustPlay;
}
