/*
 * Skins the four buttons, shows those ExitFaceFor picks from the two flags, and turns a button
 * press into m_nChoice before the dialog closes; the flags are read once, in OnInitDialog.
 */
#include "table/popups/exit_dlg.h"

#include "afx/cstring.h"

CExitDlg::CExitDlg(CWnd* pParent) : CZQSkinDialog(IDD, pParent) { SetSkinName("Exit"); }

BOOL CExitDlg::OnInitDialog() {
  CZQSkinDialog::OnInitDialog();
  // A dialog object run a second time must not start with its last answer; closing without one of
  // the buttons then counts as cancel.
  m_nChoice = int(kExitCancel);
  m_askOthers.SetSkin(this, kExitAskOthers, GetSkinSection(), "IDC_ASKOTHERS", 0, 0, TRUE);
  m_force.SetSkin(this, kExitForce, GetSkinSection(), "IDC_FORCEEXIT", 0, 0, TRUE);
  m_trust.SetSkin(this, kExitTrust, GetSkinSection(), "IDC_WANTTRUSTEXIT", 0, 0, TRUE);
  m_cancel.SetSkin(this, kExitCancel, GetSkinSection(), "IDCANCEL", 0, 0, TRUE);
  const ExitFace face = ExitFaceFor(m_bAskOthersAllowed != FALSE, m_bTrustExit != FALSE);
  const struct {
    unsigned id;
    bool shown;
  } buttons[] = {{kExitAskOthers, face.bAskOthers},
                 {kExitForce, face.bForce},
                 {kExitTrust, face.bTrust},
                 {kExitCancel, face.bCancel}};
  for (const auto& b : buttons)
    if (HWND h = ::GetDlgItem(m_hWnd, int(b.id))) ::ShowWindow(h, b.shown ? SW_SHOW : SW_HIDE);
  if (face.bTrustQuestion) {
    CString question;
    question.LoadString(kExitTrustQuestionString);
    ::SetDlgItemTextA(m_hWnd, int(kExitQuestion), question);
  }
  return TRUE;
}

BOOL CExitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const unsigned id = LOWORD(wParam);
  // A control sends its window handle in lParam; menu and accelerator commands carry 0 there and
  // go to the base class.
  if (lParam != 0 &&
      (id == kExitAskOthers || id == kExitForce || id == kExitTrust || id == kExitCancel)) {
    m_nChoice = int(id);
    // Cancel closes through OnOK too, so only m_nChoice tells the choices apart.
    OnOK();
    return TRUE;
  }
  return CZQSkinDialog::OnCommand(wParam, lParam);
}
