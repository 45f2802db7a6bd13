#include "odctrl/od_theme_wnd.h"

#include "framework/services/zq_msgbox.h"

UINT g_nODChangeThemeMsg = ::RegisterWindowMessageA("ChangeThemeMsg");

namespace {

// The resource library only ever gives resources: it is mapped as data, so
// no code of it runs, and only by the full path the theme names.
class CODWinThemeHost : public IODThemeHost {
 public:
  void* LoadResourceLibrary(const std::string& strPath) override {
    return ::LoadLibraryExA(strPath.c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  void FreeResourceLibrary(void* hLibrary) override {
    ::FreeLibrary(static_cast<HMODULE>(hLibrary));
  }
  void ShowError(const std::string& strText) override {
    ZQMessageBox(strText.c_str(), MB_ICONHAND | MB_OK);
  }
};

class CODThemeWindowSlot : public IODThemeWindow {
 public:
  BOOL Create() override { return ODGetThemeWnd().Create(); }
  void Destroy() override {
    if (ODGetThemeWnd().GetSafeHwnd()) ODGetThemeWnd().DestroyWindow();
  }
};

// Never destroyed: the theme object may unload after every other static.
CODWinThemeHost& WinHost() {
  static CODWinThemeHost* pHost = new CODWinThemeHost;
  return *pHost;
}

}  // namespace

CODThemeWnd& ODGetThemeWnd() {
  static CODThemeWnd wnd;
  return wnd;
}

int ODCtrlInit(const char* pszPath, int nMode) {
  static CODThemeWindowSlot slot;
  return ODManagerInit(pszPath, nMode, &WinHost(), &slot);
}

int ODCtrlUninit() { return ODManagerUninit(); }

int ODCtrlReloadTheme() { return ODManagerReload(); }

BOOL CODThemeWnd::Create() {
  if (GetSafeHwnd()) return TRUE;
  return CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, nullptr, nullptr);
}

int CODThemeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "ODThemeWnd", kODPropCtrlValue);
  return 0;
}

LRESULT CODThemeWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    ODCtrlReloadTheme();
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
