// The message boxes in their two looks, with the same behaviour:
//   CZQTimedMsgBox  plain dialog (template 29810), while the skinned look is off
//   CZQMsgBox       skinned dialog (template 29733, skin "MsgBox")
// Each shows one to three buttons chosen by the style word, an icon, the text
// and an optional countdown that ends it with the default button's answer.
// Only a button (or Enter on the default one) or the countdown ends a box.
#pragma once

#include "afx/controls.h"
#include "afx/cstring.h"
#include "afx/dialog.h"
#include "framework/skin/zq_skin_dialog.h"
#include "framework/widgets/zq_cool_button.h"
#include "framework/widgets/zq_link_static.h"
#include "framework/widgets/zq_msgbox_layout.h"

#include <windows.h>

constexpr UINT IDD_ZQ_MSGBOX = 29733;
constexpr UINT IDD_ZQ_TIMED_MSGBOX = 29810;
constexpr UINT IDC_ZQ_BOX_TEXT = 29811;
constexpr UINT IDC_ZQ_BOX_ICON = 29812;
constexpr UINT IDC_ZQ_BOX_COUNTDOWN = 29813;
constexpr UINT IDC_ZQ_BOX_BUTTON1 = 29714;
constexpr UINT IDC_ZQ_BOX_BUTTON2 = 29715;
constexpr UINT IDC_ZQ_BOX_BUTTON3 = 29716;
constexpr UINT IDC_ZQ_BOX_ANSWER = 29852;
constexpr UINT IDC_ZQ_BOX_MASKED = 29853;

// What a box is asked to show and what it answers; both looks hold one.
struct ZQBoxContent {
  ZQBoxContent(const char* pszText, UINT nStyle, int nSeconds, BOOL bWantAnswer);

  CString m_strText;
  CString m_strAnswer;        // the plain field, when a button ended an answer box
  CString m_strMaskedAnswer;  // the masked field
  UINT m_nStyle;              // bit 31 cleared
  CZQBoxCountdown m_countdown;
  int m_nButtons = 1;
  int m_anResults[3] = {};
  int m_nDefaultResult = 0;
  HFONT m_hFont = nullptr;  // the dialog's font, for measuring
  BOOL m_bMasked;
  BOOL m_bWantAnswer;
  int m_nChosen = 0;  // the result of the button that ended the box; 0: none
};

class CZQTimedMsgBox : public CDialog, public ZQBoxContent {
 public:
  CZQTimedMsgBox(const char* pszText, UINT nStyle, int nSeconds, BOOL bWantAnswer,
                 CWnd* pParent = nullptr);

  virtual void OnButton2();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnButton1();
  void OnButton3();
  DECLARE_MESSAGE_MAP()

 private:
  CZQLinkStatic m_text;  // link markup in a message becomes a link
};

class CZQMsgBox : public CZQSkinDialog, public ZQBoxContent {
 public:
  CZQMsgBox(const char* pszText, UINT nStyle, int nSeconds, BOOL bWantAnswer,
            CWnd* pParent = nullptr);
  ~CZQMsgBox() override;

  virtual void OnButton2();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnTimer(UINT_PTR nIDEvent) override;
  void DrawAfter(CDCHandle* pDC) override;
  void OnButton1();
  void OnButton3();
  DECLARE_MESSAGE_MAP()

 private:
  CZQLinkStatic m_text;
  CCoolButton m_aButtons[3];
  HICON m_hThemeIcon = nullptr;  // owned
};

// The line extents of a box's text in a font: W the widest line, H the sum of
// (line height + 2); an empty line measures as one space.
SIZE ZQMeasureBoxText(HDC hDC, HFONT hFont, const char* pszText);
