// System colours for the built-in looks, by the system's colour index; on
// Windows GetSysColor, elsewhere the classic scheme (for the native tests).
#pragma once

#include "afx/types.h"

enum ODSysColorIndex : int {
  OD_COLOR_SCROLLBAR = 0,
  OD_COLOR_WINDOW = 5,
  OD_COLOR_WINDOWTEXT = 8,
  OD_COLOR_CAPTIONTEXT = 9,
  OD_COLOR_HIGHLIGHT = 13,
  OD_COLOR_HIGHLIGHTTEXT = 14,
  OD_COLOR_BTNFACE = 15,
  OD_COLOR_BTNSHADOW = 16,
  OD_COLOR_GRAYTEXT = 17,
  OD_COLOR_BTNTEXT = 18,
  OD_COLOR_BTNHIGHLIGHT = 20,
  OD_COLOR_3DDKSHADOW = 21,
  OD_COLOR_3DLIGHT = 22,
  OD_COLOR_INFOTEXT = 23,
  OD_COLOR_INFOBK = 24,
};

COLORREF ODSysColor(ODSysColorIndex nIndex);
