/*
 * Lets the framework box lay itself out first, then resizes it and shifts the icon and OK from
 * where that layout put them.
 */
#include "table/popups/game_about_dlg.h"

#include "table/popups/game_about_run.h"

namespace {

// SetWindowPos takes a child's place in client coordinates while GetWindowRect gives screen ones,
// hence the conversion. An item that does not exist is skipped.
void MoveItemBy(HWND hDlg, UINT nId, int dx, int dy) {
  HWND h = ::GetDlgItem(hDlg, int(nId));
  if (!h) return;
  RECT rc;
  ::GetWindowRect(h, &rc);
  POINT pt{rc.left, rc.top};
  ::ScreenToClient(hDlg, &pt);
  ::SetWindowPos(h, nullptr, pt.x + dx, pt.y + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

BOOL CGameAboutDlg::OnInitDialog() {
  // The framework box lays out texts, icon and caption; the game's box then
  // grows and moves the icon and the button.
  CZQAboutDlg::OnInitDialog();
  // The height counts one border, the bottom one, since the caption takes the top; the width
  // counts both sides.
  SetWindowPos(nullptr, 0, 0, ZQ_ABOUT_INNER_WIDTH + 2 * GetBorderWidth(),
               kInnerHeight + GetCaptionHeight() + GetBorderWidth(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MoveItemBy(m_hWnd, IDC_ZQ_ABOUT_ICON, 0, kIconDrop);
  CRect inner;
  // Read after the resize, so that OK is placed by the new height. An inner width of 300 and a
  // button 80 wide give x = 110.
  GetInnerRect(&inner);
  if (HWND hOk = ::GetDlgItem(m_hWnd, IDOK)) {
    RECT rc;
    ::GetWindowRect(hOk, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    ::SetWindowPos(hOk, nullptr, (inner.Width() - w) / 2, inner.bottom - h - kOkBottomGap, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (CWnd* pParent = GetParent()) CenterWindow(pParent);
  return TRUE;
}

void ZQRunGameAbout(UINT nIconId) {
  CGameAboutDlg dlg(nIconId);
  dlg.DoModal();
}
