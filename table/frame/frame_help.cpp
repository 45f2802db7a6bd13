/*
 * Finds the help address, in the configuration first and then in the string table, and toggles one
 * window that the caller keeps between calls.
 */
#include "table/frame/frame_help.h"

#include "afx/cstring.h"
#include "framework/services/zq_config.h"
#include "framework/widgets/zq_help_dlg.h"

namespace {

constexpr UINT IDS_ZQ_DEFAULT_HELP_PAGE = 57673;

CString HelpAddress() {
  CString strUrl = GetLangRscUrl("Vorl");
  if (strUrl.IsEmpty()) strUrl.LoadString(IDS_ZQ_DEFAULT_HELP_PAGE);
  return strUrl;
}

}  // namespace

CWnd* ZQToggleFrameHelp(CWnd* pFrame, CWnd* pHelp) {
  if (!pHelp) {
    auto* pDlg = new CZQHelpDlg(pFrame, HelpAddress());
    if (!pDlg->Create(IDD_ZQ_HELP, nullptr)) {
      // The caller gets only null, so the object has to be freed here.
      delete pDlg;
      return nullptr;
    }
    pHelp = pDlg;
  }
  pHelp->ShowWindow(pHelp->IsWindowVisible() ? SW_HIDE : SW_SHOW);
  return pHelp;
}
