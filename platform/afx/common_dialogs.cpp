/*
 * Forwards two common dialog calls to comdlg32, which is loaded from the system folder at the
 * first call. Each wrapper looks up its export by name and returns FALSE when that fails, the same
 * result as a cancelled dialog.
 */
#include "afx/common_dialogs.h"

#include <string>

namespace {

// From the system folder only, once; it stays bound.
FARPROC CommonDialogProc(const char* pszExport) {
  static const HMODULE s_hLib = [] {
    char dir[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryA(dir, MAX_PATH);
    // Zero means failure; a result of MAX_PATH or more is the size needed, with no usable path.
    if (n == 0 || n >= MAX_PATH) return HMODULE(nullptr);
    return ::LoadLibraryA((std::string(dir, n) + "\\comdlg32.dll").c_str());
  }();
  return s_hLib ? ::GetProcAddress(s_hLib, pszExport) : nullptr;
}

template <typename F>
F Bound(const char* pszExport) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(CommonDialogProc(pszExport)));
}

}  // namespace

BOOL AfxGetOpenFileName(OPENFILENAMEA* pOfn) {
  typedef BOOL(WINAPI * PFN)(OPENFILENAMEA*);
  const PFN pfn = Bound<PFN>("GetOpenFileNameA");
  return pfn ? pfn(pOfn) : FALSE;
}

BOOL AfxPrintDlg(PRINTDLGA* pPd) {
  typedef BOOL(WINAPI * PFN)(PRINTDLGA*);
  const PFN pfn = Bound<PFN>("PrintDlgA");
  return pfn ? pfn(pPd) : FALSE;
}
