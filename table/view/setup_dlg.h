// CSetupDlg: the three switches of the table (sound effects, animations,
// background music) as three pairs of radio buttons on dialog template 155,
// a skinned dialog of the look "Setup" with image buttons to confirm and cancel.
#pragma once

#include "framework/skin/zq_skin_dialog.h"
#include "framework/widgets/zq_cool_button.h"
#include "table/view/setup_run.h"

class CSetupDlg : public CZQSkinDialog {
 public:
  CSetupDlg(CZendralDoc* pDoc, CWnd* pParent);

  // in and out: 1 on, 0 off
  int m_nSound = 1;
  int m_nAnimation = 1;
  int m_nMusic = 1;
  // the radio groups: 0 on, 1 off
  int m_nSoundRadio = 0;
  int m_nAnimationRadio = 0;
  int m_nMusicRadio = 0;

  // A radio of a pair was clicked: the radios into the switches.
  void OnSoundRadio();
  void OnAnimationRadio();
  void OnMusicRadio();

  // attributes
  CCoolButton& GetOkButton() { return m_btnOk; }
  CCoolButton& GetCancelButton() { return m_btnCancel; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // implementation
 private:
  // The image button of nId from the dialog's look; a plain push button when no
  // strip loads, so what can be clicked can be seen.
  void SkinButton(CCoolButton* pButton, UINT nId, const char* pszKey);

  CZendralDoc* m_pDoc;  // kept for the log
  CCoolButton m_btnOk;
  CCoolButton m_btnCancel;
};
