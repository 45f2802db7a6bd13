// Dialogs and data exchange.
//   CDialog        a dialog from a template of the current resource module:
//                  modal (DoModal, our own nested message loop) or modeless
//                  (Create); OnInitDialog, OnOK, OnCancel, EndDialog, UpdateData
//   CMemDialogTemplate  a template built in memory (no controls), for
//                  InitModalIndirect and CreateIndirect
//   CDataExchange  the state of one UpdateData pass
//   DDX_Text, DDX_Check, DDX_Radio, DDX_CBIndex, DDX_Control, DDV_MinMaxInt
//
// The modal loop is AfxPumpMessage, so messages of every window (sockets'
// notification windows included) are handled while a dialog runs, and keys go
// through the application's PreTranslateMessage; Enter and Escape reach the
// dialog through IsDialogMessage (CDialog::PreTranslateMessage).
//
// No exceptions: a failed exchange marks the CDataExchange as failed, the
// remaining DDX_/DDV_ calls of that pass do nothing, and UpdateData returns
// FALSE with the focus on the control that failed. The text of a failure is
// shown with AfxMessageBox, which the application object can take over
// (CWinApp::DoMessageBox).
#pragma once

#include "afx/cstring.h"
#include "afx/wnd.h"

#include <windows.h>

#include <vector>

// A dialog template in memory: the style, a size in dialog units and a
// caption (code page of the process), no menu, the dialog class and no
// controls; the dialog makes its controls itself.
class CMemDialogTemplate {
 public:
  CMemDialogTemplate(DWORD dwStyle, DWORD dwExStyle, short cx, short cy, const char* pszCaption);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

 private:
  std::vector<WORD> m_words;  // DWORD-aligned, as the dialog manager wants
};

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  // attributes
  BOOL m_bSaveAndValidate;  // TRUE: controls to members (and validate)
  CWnd* m_pDlgWnd;
  BOOL m_bFailed = FALSE;

  // The control of a DDX_ call (null when the dialog has none of that id);
  // remembered as the one to focus on failure.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Shows nothing; marks the pass failed and puts the focus on the last
  // prepared control (an edit control's text is selected).
  void Fail();

 private:
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

  // attributes
  LPCSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

  // operations
  // Runs the dialog modally and returns the EndDialog result; -1 when the
  // template is missing or the window could not be created, or when WM_QUIT
  // ended the loop (it is posted again for the outer loop).
  virtual INT_PTR DoModal();
  // A modeless dialog from a template of the current resource module.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(const DLGTEMPLATE* lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
  // DoModal runs this template (kept by the caller) instead of a resource.
  void InitModalIndirect(const DLGTEMPLATE* lpDialogTemplate, CWnd* pParentWnd = nullptr) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
  }
  // Ends a modal dialog's loop with nResult; hides a modeless dialog.
  void EndDialog(int nResult);
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  void GotoDlgCtrl(CWnd* pWndCtrl) { SendMessage(WM_NEXTDLGCTL, WPARAM(pWndCtrl->m_hWnd), TRUE); }
  void SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }

  // overridables
  // The base runs UpdateData(FALSE) and returns TRUE (the system then puts
  // the focus on the first control).
  virtual BOOL OnInitDialog();
  // IDOK: UpdateData(TRUE), and EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  // IDCANCEL (also Escape and the close box): EndDialog(IDCANCEL).
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  const DLGTEMPLATE* FindTemplate(HINSTANCE* phInst) const;
  BOOL CreateFromTemplate(const DLGTEMPLATE* lpDialogTemplate, HWND hWndParent, HINSTANCE hInst);
  void RunModalLoop();

  const DLGTEMPLATE* m_lpDialogTemplate = nullptr;
  BOOL m_bContinueModal = FALSE;
  int m_nModalResult = -1;
};

// Text of an edit control (or any window) <-> a string.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Text <-> a signed decimal number; a text that is not one fails the pass.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A group of radio buttons that starts at nIDC (the one with WS_GROUP) and
// runs to the next WS_GROUP: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// The selected item of a combo box, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Subclasses control nIDC into rControl once, in either direction.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// On saving: value must lie in minVal..maxVal, else a box and a failed pass.
// Resource ids of the validation prompts (the values the system's own prompts use).
constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF111;
CString AfxPromptText(UINT nID, const char* pszFallback, int n1, int n2);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
