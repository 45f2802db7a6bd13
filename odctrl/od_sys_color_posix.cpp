/*
 * Answers system colour queries from a fixed table of RGB values, so the result never depends on
 * the desktop's settings.
 */
#include "odctrl/od_sys_color.h"

#include "odctrl/od_theme_values.h"

COLORREF ODSysColor(ODSysColorIndex nIndex) {
  switch (nIndex) {
    case OD_COLOR_SCROLLBAR:
      return ODMakeColor(200, 200, 200);
    case OD_COLOR_WINDOW:
      return ODMakeColor(255, 255, 255);
    case OD_COLOR_HIGHLIGHT:
      return ODMakeColor(0, 0, 128);
    case OD_COLOR_HIGHLIGHTTEXT:
      return ODMakeColor(255, 255, 255);
    case OD_COLOR_BTNFACE:
      return ODMakeColor(192, 192, 192);
    case OD_COLOR_BTNSHADOW:
      return ODMakeColor(128, 128, 128);
    case OD_COLOR_GRAYTEXT:
      return ODMakeColor(128, 128, 128);
    case OD_COLOR_BTNHIGHLIGHT:
      return ODMakeColor(255, 255, 255);
    case OD_COLOR_3DDKSHADOW:
      return ODMakeColor(64, 64, 64);
    case OD_COLOR_3DLIGHT:
      return ODMakeColor(223, 223, 223);
    case OD_COLOR_INFOBK:
      return ODMakeColor(255, 255, 225);
    // The text colours for windows, captions, buttons and tips have no case of their own and come
    // out black here, as does an index outside the enum.
    default:
      return ODMakeColor(0, 0, 0);
  }
}
