/*
 * Builds a window class with the ANSI calls, fields not set here left zero, and hands it to
 * AfxRegisterClass under the program's instance.
 */
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"
#include "afx/wnd.h"

void ODRegisterWndClass(const char* pszName, UINT nStyle, HBRUSH hBackground,
                        const char* pszCursor) {
  WNDCLASSA wc = {};
  wc.style = nStyle;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorA(nullptr, pszCursor);
  wc.hbrBackground = hBackground;
  wc.lpszClassName = pszName;
  AfxRegisterClass(&wc);
}
