/*
 * Hands the index straight to GetSysColor, whose numbering the enum follows.
 */
#include "odctrl/od_sys_color.h"

#include <windows.h>

COLORREF ODSysColor(ODSysColorIndex nIndex) { return ::GetSysColor(int(nIndex)); }
