// CSetupDlg: the three switches of the table (sound effects, animations,
// background music) as three pairs of radio buttons on dialog template 155.
#pragma once

#include "afx/dialog.h"

class CZendralDoc;

constexpr UINT IDD_ZQ_SETUP = 155;
constexpr UINT IDC_ZQ_SOUND_ON = 1045, IDC_ZQ_SOUND_OFF = 1046;
constexpr UINT IDC_ZQ_GIF_ON = 1047, IDC_ZQ_GIF_OFF = 1048;
constexpr UINT IDC_ZQ_MUSIC_ON = 1049, IDC_ZQ_MUSIC_OFF = 1050;

class CSetupDlg : public CDialog {
 public:
  CSetupDlg(CZendralDoc* pDoc, CWnd* pParent) : CDialog(IDD_ZQ_SETUP, pParent), m_pDoc(pDoc) {}

  // in and out: 1 on, 0 off
  int m_nSound = 1;
  int m_nAnimation = 1;
  int m_nMusic = 1;
  // the radio groups: 0 on, 1 off
  int m_nSoundRadio = 0;
  int m_nAnimationRadio = 0;
  int m_nMusicRadio = 0;

  // A radio of a pair was clicked: the radios into the switches.
  void OnRadio(UINT nId);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CZendralDoc* m_pDoc;  // kept, not used
};
