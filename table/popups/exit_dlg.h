// The exit choice: the modal question when the player closes the program while
// a game runs. The frame sets the two flags, runs DoModal and reads m_nChoice
// (kExitAskOthers, kExitForce, kExitTrust or kExitCancel).
#pragma once

#include "framework/skin/zq_skin_dialog.h"
#include "framework/widgets/zq_cool_button.h"
#include "table/popups/exit_choice.h"

class CExitDlg : public CZQSkinDialog {
 public:
  enum { IDD = 148 };
  explicit CExitDlg(CWnd* pParent = nullptr);

  int m_nChoice = int(kExitCancel);
  BOOL m_bAskOthersAllowed = TRUE;
  BOOL m_bTrustExit = FALSE;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CCoolButton m_askOthers, m_force, m_trust, m_cancel;
};
