#include "odctrl/od_wnd_class.h"

#include "afx/module.h"
#include "afx/wnd.h"

void ODRegisterWndClass(const char* pszName, UINT nStyle, HBRUSH hBackground) {
  WNDCLASSA wc = {};
  wc.style = nStyle;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = hBackground;
  wc.lpszClassName = pszName;
  AfxRegisterClass(&wc);
}
