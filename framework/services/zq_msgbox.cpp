/*
 * Sends texts, resource texts and questions to one replaceable host object, which shows the box
 * and returns the result code. The notice functions strip the password bit and pass no answer
 * pointer, while the input box passes both on. The closing variants post cancel messages to the
 * main window's descendants before they call the matching plain function.
 */
#include "framework/services/zq_msgbox.h"

#include "afx/app.h"
#include "afx/cstring.h"
#include "afx/wnd.h"

#include <windows.h>

namespace {

// The plain box of the system: no countdown, no answer field.
class CSystemBoxHost : public IZQMessageBoxHost {
 public:
  int Show(const char* pszText, UINT, UINT nStyle, int, char** ppszAnswer) override {
    // Cleared because this box has no answer field, so the caller finds a null answer.
    if (ppszAnswer) *ppszAnswer = nullptr;
    return ::MessageBoxA(nullptr, pszText, "Zendral", (nStyle & 0xFFF) | MB_TASKMODAL);
  }
};

CSystemBoxHost g_systemHost;
IZQMessageBoxHost* g_pHost = nullptr;

IZQMessageBoxHost* Host() { return g_pHost ? g_pHost : &g_systemHost; }

}  // namespace

// The host is not owned here. The returned pointer may be null, and passing it back restores the
// built-in box.
IZQMessageBoxHost* ZQSetMessageBoxHost(IZQMessageBoxHost* pHost) {
  IZQMessageBoxHost* old = g_pHost;
  g_pHost = pHost;
  return old;
}

int ZQMessageBox(const char* pszText, UINT nStyle, int nSeconds) {
  return Host()->Show(pszText ? pszText : "", 0, nStyle & ~ZQMB_PASSWORD, nSeconds, nullptr);
}

int ZQMessageBoxId(UINT nTextId, UINT nStyle, int nSeconds) {
  // A text the resource library lacks gives an empty box, not a failure.
  CString text;
  text.LoadString(nTextId);
  return Host()->Show(text, nTextId, nStyle & ~ZQMB_PASSWORD, nSeconds, nullptr);
}

int ZQInputBox(const char* pszText, UINT nStyle, int nSeconds, char** ppszAnswer) {
  CancelPopupModes();
  return Host()->Show(pszText ? pszText : "", 0, nStyle, nSeconds, ppszAnswer);
}

int ZQMessageBoxClose(const char* pszText, UINT nStyle, int nSeconds) {
  CancelPopupModes();
  return ZQMessageBox(pszText, nStyle, nSeconds);
}

int ZQMessageBoxIdClose(UINT nTextId, UINT nStyle, int nSeconds) {
  CancelPopupModes();
  return ZQMessageBoxId(nTextId, nStyle, nSeconds);
}

namespace {

BOOL CALLBACK PostCancelMode(HWND hWnd, LPARAM) {
  ::PostMessageA(hWnd, WM_CANCELMODE, 0, 0);
  // TRUE keeps the enumeration going to the next window.
  return TRUE;
}

}  // namespace

void CancelPopupModes() {
  CWnd* pMain = AfxGetMainWnd();
  if (!pMain || !pMain->m_hWnd) return;
  // EnumChildWindows walks the descendants, not only the direct children.
  ::EnumChildWindows(pMain->m_hWnd, &PostCancelMode, 0);
}
