// CZQWaitDlg: the modeless notice for a step that takes a while: an icon, one
// line of text and optionally a cancel button. A cancel request is only
// recorded (m_bCancelled); the waiting code polls it and closes the window.
#pragma once

#include "afx/controls.h"
#include "afx/cstring.h"
#include "framework/net/zq_net_windows.h"
#include "framework/skin/zq_skin_dialog.h"
#include "framework/widgets/zq_cool_button.h"
#include "framework/widgets/zq_link_static.h"

#include <windows.h>

constexpr UINT IDD_ZQ_WAIT = 29734;
constexpr UINT IDC_ZQ_WAIT_ICON = 29802;
constexpr UINT IDC_ZQ_WAIT_TEXT = 29803;
constexpr UINT IDC_ZQ_WAIT_CANCEL = 29804;

// A wait window's template and the few places where a program's own wait
// window lays out differently from the framework's.
struct ZQWaitLayout {
  UINT nDialog, nIcon, nText, nButton;
  int nContentTop;          // icon and text rows below the inner top
  int nIconInset;           // the icon control shrunk by this on every side
  int nRegionCorner;        // rounded window region's corner size; 0: none
  BOOL bCaptionExtraAlone;  // the caption's extra height also without the button
};
constexpr ZQWaitLayout ZQ_FRAMEWORK_WAIT_LAYOUT = {
    IDD_ZQ_WAIT, IDC_ZQ_WAIT_ICON, IDC_ZQ_WAIT_TEXT, IDC_ZQ_WAIT_CANCEL, 8, 0, 0, TRUE};

class CZQWaitDlg : public CZQSkinDialog {
 public:
  // With a text the dialog is shown at once, without a cancel button. A class
  // derived from this one uses the layout constructor below instead.
  explicit CZQWaitDlg(const char* pszText = nullptr, BOOL bWithCancel = FALSE,
                      CWnd* pOwner = nullptr, const char* pszSkinName = nullptr);
  ~CZQWaitDlg() override;
  CZQWaitDlg(const CZQWaitDlg&) = delete;
  CZQWaitDlg& operator=(const CZQWaitDlg&) = delete;

  // operations
  // Creates the window on first use, lays it out for the text and shows it.
  void ShowText(const char* pszText, BOOL bWithCancel, BOOL bShowCaption = FALSE);
  void ShowTextId(UINT nTextId, BOOL bWithCancel, BOOL bShowCaption = FALSE);

  // attributes
  BOOL m_bCancelled = FALSE;
  BOOL IsCreated() const { return m_bCreated; }
  HICON GetThemeIcon() const { return m_hIcon; }
  BOOL IsWithButton() const { return m_bWithCancel; }

 protected:
  // A wait window on another template. It makes no window: while a base is
  // being constructed the derived class's overrides are not reached yet, so a
  // derived class that wants its text shown at once calls ShowText from its
  // own constructor.
  CZQWaitDlg(const ZQWaitLayout& layout, BOOL bWithCancel, CWnd* pOwner, const char* pszSkinName);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { m_bCancelled = TRUE; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DrawAfter(CDCHandle* pDC) override;
  // The window is gone: the next ShowText makes a new one.
  void OnDestroy() override;

  // implementation
 private:
  void LayOut();

  CStatic m_icon;
  CCoolButton m_cancel;
  CZQLinkStatic m_text;
  CString m_strText;
  BOOL m_bWithCancel = FALSE;
  BOOL m_bCreated = FALSE;
  HICON m_hIcon = nullptr;
  CWnd* m_pOwner;
  ZQWaitLayout m_layout;
  SIZE m_sizeIcon = {};  // the icon control's size in the template
};

// The connection's login notice in the skinned look: a wait dialog.
class CZQWaitNotice : public IZQNoticeWindow {
 public:
  explicit CZQWaitNotice(CWnd* pOwner = nullptr) : m_dlg(nullptr, FALSE, pOwner) {}
  void ShowText(const char* pszText, BOOL bWithCancel) override {
    m_dlg.ShowText(pszText, bWithCancel);
  }
  void ShowTextId(UINT nTextId, BOOL bWithCancel) override {
    m_dlg.ShowTextId(nTextId, bWithCancel);
  }
  CZQWaitDlg& Dialog() { return m_dlg; }

 private:
  CZQWaitDlg m_dlg;
};
