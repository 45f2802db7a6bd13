/*
 * Passes questions and notices to one current host, either the installed one or the system box.
 * The plain front ends strip the password bit and give no answer pointer; only ZQInputBox hands
 * both on. The installed host is borrowed, never deleted here, so it must outlive its
 * installation.
 */
#include "framework/windows/zq_msgbox.h"

#include "afx/app.h"
#include "afx/cstring.h"

#include <windows.h>

namespace {

// Until the skinned boxes exist the system box stands in; it has no countdown.
class CSystemBoxHost : public IZQMessageBoxHost {
 public:
  int Show(const char* pszText, UINT, UINT nStyle, int, char** ppszAnswer) override {
    // The system box has no answer field, so the caller gets null, which free accepts.
    if (ppszAnswer) *ppszAnswer = nullptr;
    return ::MessageBoxA(nullptr, pszText, "Zendral", (nStyle & 0xFFF) | MB_TASKMODAL);
  }
};

CSystemBoxHost g_systemHost;
IZQMessageBoxHost* g_pHost = nullptr;

IZQMessageBoxHost* Host() { return g_pHost ? g_pHost : &g_systemHost; }

}  // namespace

IZQMessageBoxHost* ZQSetMessageBoxHost(IZQMessageBoxHost* pHost) {
  IZQMessageBoxHost* old = g_pHost;
  g_pHost = pHost;
  return old;
}

// The low four bits pick the button row and bits 8 to 11 the default button: 0x103 is
// Yes/No/Cancel with the second as default and gives IDNO. A default beyond the row's button count
// falls back to the first.
int ZQDefaultResult(UINT nStyle) {
  static const int kResults[6][3] = {{IDOK, 0, 0},         {IDOK, IDCANCEL, 0},  {IDABORT, IDRETRY, IDIGNORE},
                                     {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0}, {IDRETRY, IDCANCEL, 0}};
  static const int kCount[6] = {1, 2, 3, 3, 2, 2};
  UINT set = nStyle & 0xF;
  if (set > 5) return IDOK;
  UINT def = nStyle & 0xF00;
  if (def == 0x100 && kCount[set] >= 2) return kResults[set][1];
  if (def == 0x200 && kCount[set] >= 3) return kResults[set][2];
  return kResults[set][0];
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
  return Host()->Show(pszText ? pszText : "", 0, nStyle, nSeconds, ppszAnswer);
}
