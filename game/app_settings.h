// The application's small portable rules: the crash reporter's switch and the
// theme pictures it finds by resource id.
#pragma once

#include "afx/types.h"

// The LangRsc.ini value "n,m": the reporter runs when n is not 0; reports are
// sent by themselves when m is not 0. *pnAutoReport is written only when the
// reporter runs; without a comma it is 0 (sending off). Returns n.
int ZQParseCrixSwitch(const char* pszValue, int* pnAutoReport);

// The picture's path under a root, as a format with one "%s" (the root), or
// null for an id that names no picture.
const char* ZQResPicFormat(UINT nId);
