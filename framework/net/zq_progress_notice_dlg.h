// CZQProgressNoticeDlg: the plain notice shown while the channel is entered
// (the skinned look shows its wait dialog instead). A modeless dialog of
// template 29800 that sizes itself to its text; Cancel only marks it cancelled.
#pragma once

#include "afx/dialog.h"
#include "framework/net/zq_net_windows.h"

constexpr UINT IDD_ZQ_PROGRESS_NOTICE = 29800;
constexpr UINT IDC_ZQ_NOTICE_ICON = 29802;
constexpr UINT IDC_ZQ_NOTICE_TEXT = 29803;
constexpr UINT IDC_ZQ_NOTICE_CANCEL = 29804;

class CZQProgressNoticeDlg : public CDialog, public IZQNoticeWindow {
 public:
  // pOwner: the window it is centred on (none: the screen's work area).
  explicit CZQProgressNoticeDlg(CWnd* pOwner = nullptr);

  // attributes
  BOOL m_bCancelled = FALSE;

  // operations
  // Creates the window on first use, lays it out for the text and shows it.
  void ShowText(const char* pszText, BOOL bWithCancel) override;
  void ShowTextId(UINT nTextId, BOOL bWithCancel) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { m_bCancelled = TRUE; }

 private:
  void CentreOnOwner();

  CWnd* m_pOwner;
  int m_nFullHeight = 0;      // window height as the template makes it
  int m_nClientNoButton = 0;  // client height above the button row
};
