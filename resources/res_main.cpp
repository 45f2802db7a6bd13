// The resource library: texts, dialogs, images and sounds of the program, and the
// two rules dialogs the lobby shows through GetProperty and ShowProperty.
#include "afx/module.h"
#include "resources/rules_dialogs.h"

#include <windows.h>

#include <cstring>

namespace {
// The caller's buffer holds at least this many bytes: "1 100 600 1 3" and its zero.
constexpr size_t kRulesTextSize = 14;
}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// Edits a room's rules: on OK the rules text goes into pszRules and the result is
// its length plus one; Cancel returns 0 and leaves the buffer as it was.
extern "C" int __cdecl GetProperty(char* pszRules) {
  AFX_MANAGE_STATE_THIS_MODULE();
  if (!pszRules) return 0;
  CRulesSetDlg dlg;
  if (dlg.DoModal() != IDOK) return 0;
  const CString text = dlg.RulesText();
  std::strncpy(pszRules, text, kRulesTextSize - 1);
  pszRules[kRulesTextSize - 1] = '\0';
  return int(std::strlen(pszRules)) + 1;
}

// Shows the rules of a text (or the start values without one) until OK.
extern "C" int __cdecl ShowProperty(const char* pszRules) {
  AFX_MANAGE_STATE_THIS_MODULE();
  CRulesViewDlg dlg;
  dlg.SetRules(ZQParseRules(pszRules));
  dlg.DoModal();
  return 1;
}
