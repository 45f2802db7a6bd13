// The game's About box run modally, for callers whose headers do not mix with
// the skinned dialogs' (the main frame).
#pragma once

#include <windows.h>

void ZQRunGameAbout(UINT nIconId);
