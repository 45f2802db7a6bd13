// The theme manager's Windows side: ODCtrlInit, ODCtrlUninit and
// ODCtrlReloadTheme, the hidden theme window that reloads the theme on the
// registered "ChangeThemeMsg", and the image and cursor look-ups.
#pragma once

#include "odctrl/od_theme.h"

#include "afx/wnd.h"

#include <windows.h>

class CODSkinImage;

// "ChangeThemeMsg", registered during static construction; 0 when the
// registration failed. Written only then (and by tests that make it look failed).
extern UINT g_nODChangeThemeMsg;

// The theme's reload request: never WM_NULL, should the registration have failed.
inline bool ODIsThemeMessage(UINT message) {
  return g_nODChangeThemeMsg != 0 && message == g_nODChangeThemeMsg;
}

// Window properties of the library's windows.
constexpr const char* kODPropCtrl = "ODCtrl";
constexpr UINT_PTR kODPropCtrlValue = 0x1000;
// Sets a library property on a window.
inline void ODSetProp(HWND hWnd, const char* pszName, UINT_PTR nValue) {
  ::SetPropA(hWnd, pszName, reinterpret_cast<HANDLE>(nValue));
}

int ODCtrlInit(const char* pszPath, int nMode);
int ODCtrlUninit();
int ODCtrlReloadTheme();

HBITMAP ODThemeGetImage(int nId, const char* pszType);
HCURSOR ODThemeGetCursor(int nId);
void ODThemeLoadImageSpec(const char* pszSpec, CODSkinImage* pImage);

// An invisible top-level window: reloads the theme when asked.
class CODThemeWnd : public CWnd {
 public:
  BOOL Create();

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The theme window of the manager (its window exists while initialised).
CODThemeWnd& ODGetThemeWnd();
