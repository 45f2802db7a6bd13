// CWaitDlg: the game's own wait window, shown instead of the still hidden
// main window while a spectator's game data loads. It is the framework's wait
// window on the game's template: the text row a little lower, a smaller icon
// place and rounded corners; Enter does nothing, and the button or the
// caption's close only record the cancel.
#pragma once

#include "framework/widgets/zq_wait_dlg.h"

constexpr UINT IDD_ZQ_GAME_WAIT = 208;
constexpr UINT IDC_ZQ_GAME_WAIT_BUTTON = 1041;
constexpr UINT IDC_ZQ_GAME_WAIT_ICON = 1042;
constexpr UINT IDC_ZQ_GAME_WAIT_TEXT = 1043;
constexpr ZQWaitLayout ZQ_GAME_WAIT_LAYOUT = {IDD_ZQ_GAME_WAIT,
                                              IDC_ZQ_GAME_WAIT_ICON,
                                              IDC_ZQ_GAME_WAIT_TEXT,
                                              IDC_ZQ_GAME_WAIT_BUTTON,
                                              14,
                                              2,
                                              4,
                                              FALSE};

class CWaitDlg : public CZQWaitDlg {
 public:
  // With a text the window is shown at once, without the button.
  explicit CWaitDlg(const char* pszText = nullptr, BOOL bWithButton = FALSE, CWnd* pOwner = nullptr,
                    const char* pszSkinName = nullptr)
      : CZQWaitDlg(ZQ_GAME_WAIT_LAYOUT, bWithButton, pOwner, pszSkinName) {
    if (pszText) ShowMessage(pszText, FALSE);
  }

  // operations
  void ShowMessage(const char* pszText, BOOL bWithButton, BOOL bShowCaption = FALSE) {
    ShowText(pszText, bWithButton, bShowCaption);
  }
  void ShowMessageId(UINT nTextId, BOOL bWithButton, BOOL bShowCaption = FALSE) {
    ShowTextId(nTextId, bWithButton, bShowCaption);
  }
};
