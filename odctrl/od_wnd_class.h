// The window classes the owner-draw controls register for themselves on
// their first construction.
#pragma once

#include <windows.h>

// The background of a class that the system paints in the button face colour.
inline HBRUSH ODButtonFaceBackground() { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }

// Registers class pszName of the program's module with the default window
// procedure and a system cursor (the arrow unless told), once. Without the
// class the control's Create fails, and says so to its caller.
void ODRegisterWndClass(const char* pszName, UINT nStyle, HBRUSH hBackground = nullptr,
                        const char* pszCursor = IDC_ARROW);
