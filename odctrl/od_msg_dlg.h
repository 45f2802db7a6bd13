// The library's two ready-made dialogs on the skinned base: CODWaitDlg, a
// waiting dialog with an image, a text, an optional button and a running
// progress bar, and CODMsgDlg, a message box with an icon, a text, up to four
// buttons and an optional countdown in the caption that closes it.
#pragma once

#include "odctrl/od_button.h"
#include "odctrl/od_dialog.h"
#include "odctrl/od_progress.h"
#include "odctrl/od_static.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// A button of a message box: the result it ends the dialog with and its text.
struct ODMsgButton {
  int nResult;
  std::string strText;
};

// The buttons a message-box style (MB_OK ... MB_RETRYCANCEL) shows, in
// order; texts from the theme's "MB_…" key of the style ("a,b,c"), else the
// system's own words. An unknown style shows the OK button.
std::vector<ODMsgButton> ODMsgButtonsFor(UINT uType);

class CODMsgDlg : public CODDialog {
 public:
  enum : UINT_PTR { kTimerCountdown = 1001 };
  static constexpr UINT kCountdownPeriod = 1000;  // ms per tick

  // nCountdown ticks of a second before the dialog ends itself with -1; 0 none.
  CODMsgDlg(const char* pszText, const char* pszCaption, UINT uType, int nCountdown = 0,
            CWnd* pParentWnd = nullptr);

  INT_PTR DoModal() override;
  static void LoadThemeSettings();

  // attributes
  int GetRemaining() const { return m_nRemaining; }
  int GetButtonCount() const { return int(m_buttons.size()); }
  // The control id of button i, 0 outside.
  UINT GetButtonId(int i) const;
  CODButton* GetButton(int i);

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDrawClient(HDC hDC) override;
  void ApplyTheme() override;

 private:
  // Escape and the close box: the cancel button, the only button, or nothing.
  void Cancel();
  void Tick();
  void Arrange();
  int ResultForCancel() const;

  std::string m_strText;
  std::string m_strCaption;
  UINT m_uType;
  int m_nRemaining;
  std::string m_strSavedTitle;
  std::vector<ODMsgButton> m_buttons;
  std::vector<std::unique_ptr<CODButton>> m_buttonWnds;
  CODStatic m_text;
  CODWndSkinImage m_icon;
  RECT m_rcIcon = {};
  std::unique_ptr<CMemDialogTemplate> m_template;
};

class CODWaitDlg : public CODDialog {
 public:
  enum : UINT_PTR { kTimerStep = 1000 };
  static constexpr UINT kStepPeriod = 30;  // ms per animation step

  // With bButton a cancel button shows under the text.
  explicit CODWaitDlg(const char* pszText, BOOL bButton = FALSE);

  // Shows the dialog without a loop of its own; Close takes it down.
  BOOL Create(CWnd* pParentWnd);
  void Close();
  // One step of the running bar (what timer 1000 does).
  void Step();
  static void LoadThemeSettings();

  // attributes
  CODProgress& GetProgress() { return m_progress; }
  BOOL IsCancelled() const { return m_bCancelled; }

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnCancel() override;
  void OnDrawClient(HDC hDC) override;
  void ApplyTheme() override;

 private:
  std::string m_strText;
  BOOL m_bButton;
  BOOL m_bCancelled = FALSE;
  int m_nMode = 0;
  CODProgress m_progress;
  CODStatic m_text;
  CODButton m_button;
  CODWndSkinImage m_image;
  RECT m_rcImage = {};
  std::unique_ptr<CMemDialogTemplate> m_template;
};
