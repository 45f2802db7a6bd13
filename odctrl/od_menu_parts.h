// What the menu's own files share in drawing: a fill that a colour of none
// leaves alone, the default font and whether an image has pixels.
#pragma once

#include "odctrl/od_menu.h"
#include "odctrl/od_skin_draw.h"

#include <windows.h>

inline void ODMenuFill(HDC hDC, const RECT& rc, COLORREF cr) {
  if (cr != OD_NO_COLOR) ODFillSolid(hDC, rc, cr);
}

inline LOGFONTA ODMenuDefaultFont() {
  constexpr int kMenuFontHeight = 12;
  const char kMenuFontFace[] = "\xCB\xCE\xCC\xE5";  // "宋体"
  LOGFONTA lf = {};
  lf.lfHeight = kMenuFontHeight;
  lstrcpyA(lf.lfFaceName, kMenuFontFace);
  return lf;
}

inline bool ODMenuImageLoaded(const CODSkinImage& image) { return !image.IsEmpty(); }
