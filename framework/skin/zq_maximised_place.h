// A skinned top-level window's maximised position and size, from the work
// area of the monitor the window is on.
#pragma once

#include <windows.h>

// Fills lpMMI's maximised position and size for hWnd; without an answer for
// its monitor, from the primary screen's work area.
void ZQSetMaximisedPlace(HWND hWnd, MINMAXINFO* lpMMI);
