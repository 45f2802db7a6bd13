#include "table/view/setup_dlg.h"

#include "game/zendral_doc.h"

void CSetupDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_ZQ_SOUND_ON, m_nSoundRadio);
  DDX_Radio(pDX, IDC_ZQ_GIF_ON, m_nAnimationRadio);
  DDX_Radio(pDX, IDC_ZQ_MUSIC_ON, m_nMusicRadio);
}

BOOL CSetupDlg::OnInitDialog() {
  // Without the skin nothing draws the owner-drawn confirm and cancel buttons:
  // they become plain push buttons, so what can be clicked can be seen.
  for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) {
    if (HWND h = ::GetDlgItem(m_hWnd, int(id))) {
      const LONG_PTR style = ::GetWindowLongPtrA(h, GWL_STYLE);
      ::SetWindowLongPtrA(h, GWL_STYLE, (style & ~LONG_PTR(BS_TYPEMASK)) | BS_PUSHBUTTON);
    }
  }
  m_nSoundRadio = m_nSound ? 0 : 1;
  m_nAnimationRadio = m_nAnimation ? 0 : 1;
  m_nMusicRadio = m_nMusic ? 0 : 1;
  return CDialog::OnInitDialog();
}

void CSetupDlg::OnRadio(UINT nId) {
  UpdateData(TRUE);
  auto take = [](int nRadio, int* pnValue) {
    if (nRadio == 0) *pnValue = 1;
    if (nRadio == 1) *pnValue = 0;
  };
  if (nId == IDC_ZQ_SOUND_ON || nId == IDC_ZQ_SOUND_OFF) take(m_nSoundRadio, &m_nSound);
  if (nId == IDC_ZQ_GIF_ON || nId == IDC_ZQ_GIF_OFF) take(m_nAnimationRadio, &m_nAnimation);
  if (nId == IDC_ZQ_MUSIC_ON || nId == IDC_ZQ_MUSIC_OFF) take(m_nMusicRadio, &m_nMusic);
  UpdateData(FALSE);
}

BOOL CSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  if (nId >= IDC_ZQ_SOUND_ON && nId <= IDC_ZQ_MUSIC_OFF && HIWORD(wParam) == BN_CLICKED) {
    OnRadio(nId);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
