/*
 * Asks the monitor nearest the window for its full and work rectangles and has ZQMaximisedPlaceOn
 * turn them into the maximised place.
 */
#include "framework/skin/zq_maximised_place.h"

#include "framework/skin/zq_skin_geometry.h"

namespace {

ZQSkinRect SkinRect(const RECT& rc) { return {rc.left, rc.top, rc.right, rc.bottom}; }

}  // namespace

void ZQSetMaximisedPlace(HWND hWnd, MINMAXINFO* lpMMI) {
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  if (!::GetMonitorInfoA(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &mi)) {
    mi.rcMonitor = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
  }
  const ZQMaximisedPlace place = ZQMaximisedPlaceOn(SkinRect(mi.rcMonitor), SkinRect(mi.rcWork));
  // The tracking limits in lpMMI are left as the caller filled them.
  lpMMI->ptMaxPosition = {place.x, place.y};
  lpMMI->ptMaxSize = {place.cx, place.cy};
}
