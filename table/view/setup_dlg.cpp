/*
 * Shows a modal dialog over three on/off switches and hands the values back. ZQRunSetupDialog
 * copies the caller's values in, OnInitDialog turns them into radio positions, and each click
 * reads the radios through DoDataExchange and updates the one switch it belongs to. Switches and
 * radios count in opposite ways: on is 1 in a switch and 0 in a radio. The switches change at the
 * click and are copied out whatever the result, so a caller that treats cancel differently must
 * check the returned value.
 */
#include "table/view/setup_dlg.h"

#include "game/log_file.h"
#include "game/zendral_doc.h"

namespace {

// A radio value into its switch: 0 is on, 1 is off, anything else keeps it.
void TakeRadio(int nRadio, int* pnValue) {
  if (nRadio == 0) *pnValue = 1;
  if (nRadio == 1) *pnValue = 0;
}

}  // namespace

CSetupDlg::CSetupDlg(CZendralDoc* pDoc, CWnd* pParent)
    : CZQSkinDialog(IDD_ZQ_SETUP, pParent), m_pDoc(pDoc) {
  SetSkinName(kZQSetupSkinName);
}

void CSetupDlg::DoDataExchange(CDataExchange* pDX) {
  // Each id is the first button of its group, so on reads as 0 and off as 1. With neither checked
  // the value is -1, which TakeRadio leaves without effect.
  DDX_Radio(pDX, IDC_ZQ_SOUND_ON, m_nSoundRadio);
  DDX_Radio(pDX, IDC_ZQ_GIF_ON, m_nAnimationRadio);
  DDX_Radio(pDX, IDC_ZQ_MUSIC_ON, m_nMusicRadio);
}

void CSetupDlg::SkinButton(CCoolButton* pButton, UINT nId, const char* pszKey) {
  if (pButton->SetSkin(this, nId, GetSkinSection(), pszKey, 0, 0, TRUE)) return;
  // Nothing draws an owner-drawn button without its strip, and the image button
  // takes no click without one: the system's own push button takes over.
  if (pButton->GetSafeHwnd()) pButton->UnsubclassWindow();
  if (HWND h = ::GetDlgItem(m_hWnd, int(nId))) {
    // BS_PUSHBUTTON is zero, so adding it alone would change nothing: the old type bits have to be
    // masked out first.
    const LONG_PTR style = ::GetWindowLongPtrA(h, GWL_STYLE);
    ::SetWindowLongPtrA(h, GWL_STYLE, (style & ~LONG_PTR(BS_TYPEMASK)) | BS_PUSHBUTTON);
  }
}

BOOL CSetupDlg::OnInitDialog() {
  CZQSkinDialog::OnInitDialog();
  SkinButton(&m_btnOk, IDOK, "IDOK");
  SkinButton(&m_btnCancel, IDCANCEL, "IDCANCEL");
  // Any nonzero switch counts as on. The radios must be set before UpdateData(FALSE), which moves
  // them to the buttons.
  m_nSoundRadio = m_nSound ? 0 : 1;
  m_nAnimationRadio = m_nAnimation ? 0 : 1;
  m_nMusicRadio = m_nMusic ? 0 : 1;
  UpdateData(FALSE);
  return TRUE;
}

// All three groups are read, but only the sound switch is taken. The log line prints radio values,
// so 0 there means on.
void CSetupDlg::OnSoundRadio() {
  UpdateData(TRUE);
  if (m_pDoc)
    m_pDoc->Log("%s(%d)【设置】 m_nSound:%d m_nAnimation:%d", ZQ_LOGPOS(kLogSetupDlg),
                m_nSoundRadio, m_nAnimationRadio);
  TakeRadio(m_nSoundRadio, &m_nSound);
  UpdateData(FALSE);
}

void CSetupDlg::OnAnimationRadio() {
  UpdateData(TRUE);
  if (m_pDoc)
    m_pDoc->Log("%s(%d)【设置】 m_nSound:%d m_nAnimation:%d", ZQ_LOGPOS(kLogSetupDlg),
                m_nSoundRadio, m_nAnimationRadio);
  TakeRadio(m_nAnimationRadio, &m_nAnimation);
  UpdateData(FALSE);
}

void CSetupDlg::OnMusicRadio() {
  UpdateData(TRUE);
  if (m_pDoc)
    m_pDoc->Log("%s(%d)【设置】 m_nMusic:%d m_nSound:%d m_nAnimation:%d", ZQ_LOGPOS(kLogSetupDlg),
                m_nMusicRadio, m_nSoundRadio, m_nAnimationRadio);
  TakeRadio(m_nMusicRadio, &m_nMusic);
  UpdateData(FALSE);
}

BOOL CSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Both buttons of a pair share a handler, because it reads the group and not the clicked id.
  // Confirm and cancel fall through to the base class.
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_ZQ_SOUND_ON:
      case IDC_ZQ_SOUND_OFF:
        OnSoundRadio();
        return TRUE;
      case IDC_ZQ_GIF_ON:
      case IDC_ZQ_GIF_OFF:
        OnAnimationRadio();
        return TRUE;
      case IDC_ZQ_MUSIC_ON:
      case IDC_ZQ_MUSIC_OFF:
        OnMusicRadio();
        return TRUE;
      default:
        break;
    }
  }
  return CZQSkinDialog::OnCommand(wParam, lParam);
}

int ZQRunSetupDialog(CZendralDoc* pDoc, CWnd* pParent, int* pnSound, int* pnGif, int* pnMusic) {
  CSetupDlg dlg(pDoc, pParent);
  // Filled in before DoModal, because OnInitDialog derives the radios from them.
  dlg.m_nSound = *pnSound;
  dlg.m_nAnimation = *pnGif;
  dlg.m_nMusic = *pnMusic;
  const int nResult = int(dlg.DoModal());
  *pnSound = dlg.m_nSound;
  *pnGif = dlg.m_nAnimation;
  *pnMusic = dlg.m_nMusic;
  return nResult;
}
