/*
 * Runs modal and modeless dialogs and moves data between their controls and program variables.
 * DoModal finds the template, disables the owner, creates the window and pumps messages until
 * EndDialog clears m_bContinueModal; Create makes the window and returns. UpdateData sends one
 * CDataExchange through DoDataExchange in either direction: the DDX_ functions copy values,
 * DDV_MinMaxInt checks them, and the first failure sets m_bFailed, which turns the later calls of
 * that pass into no-ops.
 */
#include "afx/dialog.h"

#include "afx/app.h"
#include "afx/module.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Validation prompts come from the resource module when it has them, so they show
// in the program's language; "%1" and "%2" stand for the bounds.
CString AfxPromptText(UINT nID, const char* pszFallback, int n1, int n2) {
  CString text;
  if (!text.LoadString(nID) || text.IsEmpty()) text = pszFallback;
  CString a, b;
  a.Format("%d", n1);
  b.Format("%d", n2);
  // The inserted numbers hold no '%', so the second Replace cannot hit text from the first.
  text.Replace("%1", a);
  text.Replace("%2", b);
  return text;
}

namespace {
// The dialog's window procedure is AfxWndProc (subclassed at creation, with
// the dialog manager's procedure behind it); the dialog procedure only lets
// the dialog manager do its default processing.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

// Lays out a dialog template without controls as a run of WORDs: header, menu, class, caption.
CMemDialogTemplate::CMemDialogTemplate(DWORD dwStyle, DWORD dwExStyle, short cx, short cy,
                                       const char* pszCaption) {
  DLGTEMPLATE head = {};
  // With DS_SETFONT the dialog manager would expect font data after the caption, and none is
  // written.
  head.style = dwStyle & ~DWORD(DS_SETFONT);
  head.dwExtendedStyle = dwExStyle;
  head.cx = cx;
  head.cy = cy;
  m_words.resize(sizeof head / sizeof(WORD));
  memcpy(m_words.data(), &head, sizeof head);
  m_words.push_back(0);  // no menu
  m_words.push_back(0);  // the dialog class
  const char* psz = pszCaption ? pszCaption : "";
  const int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  const size_t at = m_words.size();
  m_words.resize(at + size_t(n > 0 ? n : 1), 0);
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, psz, -1, reinterpret_cast<wchar_t*>(&m_words[at]), n);
  // Pads to a whole DWORD: 9 header words, 2 zeros and 4 for the caption "abc" with its terminator
  // make 15, so one more is added.
  if (m_words.size() % 2) m_words.push_back(0);
}

// A template in memory takes precedence over a resource name. Resource data belongs to the module
// in *phInst and is not freed by the caller.
const DLGTEMPLATE* CDialog::FindTemplate(HINSTANCE* phInst) const {
  if (m_lpDialogTemplate) {
    *phInst = AfxGetInstanceHandle();
    return m_lpDialogTemplate;
  }
  if (!m_lpszTemplateName) return nullptr;
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
  HGLOBAL hData = hRes ? ::LoadResource(hInst, hRes) : nullptr;
  *phInst = hInst;
  return hData ? static_cast<const DLGTEMPLATE*>(::LockResource(hData)) : nullptr;
}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATE* lpDialogTemplate, HWND hWndParent,
                                 HINSTANCE hInst) {
  if (m_hWnd || !lpDialogTemplate) return FALSE;
  HWND hWnd;
  {
    // The braces end the hook right after the creation call. WM_INITDIALOG arrives within that
    // call, so OnInitDialog has run before it returns.
    CAfxCreateHook hook(this);
    hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, hWndParent, &AfxDlgProc, 0);
  }
  return hWnd != nullptr;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* lpDialogTemplate, CWnd* pParentWnd,
                             HINSTANCE hInst) {
  return CreateFromTemplate(lpDialogTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  m_pParentWnd = pParentWnd;
  HINSTANCE hInst = nullptr;
  const DLGTEMPLATE* pTemplate = FindTemplate(&hInst);
  return CreateIndirect(pTemplate, pParentWnd, hInst);
}

// Returns what EndDialog was given, or -1 if the dialog could not be created or its loop ended
// without EndDialog.
INT_PTR CDialog::DoModal() {
  HINSTANCE hInst = nullptr;
  const DLGTEMPLATE* pTemplate = FindTemplate(&hInst);
  if (!pTemplate) return -1;
  // The owner is the top-level window of the parent (else of the main
  // window); it stays disabled while the dialog runs.
  CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND hOwner = pParent && pParent->m_hWnd ? ::GetAncestor(pParent->m_hWnd, GA_ROOT) : nullptr;
  // An owner that was disabled already, say by another modal dialog, must stay so afterwards;
  // hence it is enabled again only if this call disabled it.
  BOOL bEnableOwner = hOwner && ::IsWindowEnabled(hOwner);
  if (bEnableOwner) ::EnableWindow(hOwner, FALSE);

  m_nModalResult = -1;
  // Set before creation, because OnInitDialog may already call EndDialog; the loop then never runs
  // and that result stands.
  m_bContinueModal = TRUE;
  if (!CreateFromTemplate(pTemplate, hOwner, hInst)) {
    m_bContinueModal = FALSE;
    if (bEnableOwner) ::EnableWindow(hOwner, TRUE);
    return -1;
  }
  RunModalLoop();
  // Hidden first and the owner enabled before the window goes, so that
  // activation returns to the owner.
  if (m_hWnd)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  if (bEnableOwner) ::EnableWindow(hOwner, TRUE);
  if (hOwner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hOwner);
  DestroyWindow();
  return m_nModalResult;
}

void CDialog::RunModalLoop() {
  // Kept in a local so that the IsWindow test below can still ask about the original window after
  // a message destroyed it.
  HWND hWnd = m_hWnd;
  // A template without WS_VISIBLE is shown once the queue first runs dry,
  // after OnInitDialog's own messages.
  BOOL bShowWhenIdle = !(GetStyle() & WS_VISIBLE);
  MSG msg{};
  while (m_bContinueModal) {
    // PM_NOREMOVE only looks: the message stays queued for AfxPumpMessage. Once the window is
    // shown, the peek is skipped.
    if (bShowWhenIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      ShowWindow(SW_SHOWNORMAL);
      UpdateWindow();
      bShowWhenIdle = FALSE;
      continue;
    }
    // The quit message is posted again so that the message loop outside this one ends as well.
    if (!AfxPumpMessage(msg)) {
      ::PostQuitMessage(int(msg.wParam));
      break;
    }
    if (!::IsWindow(hWnd)) break;
  }
  m_bContinueModal = FALSE;
}

// m_bContinueModal tells the two kinds apart: a modal dialog leaves its loop and DoModal destroys
// the window, a modeless one is only hidden.
void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  if (m_bContinueModal) {
    m_bContinueModal = FALSE;
    // Wakes the loop should the call come from outside a message of this thread.
    PostMessage(WM_NULL);
  } else if (m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // Rejected input keeps the dialog open, with the focus where Fail has put it.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.m_bFailed;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Keys of the dialog and its controls: Tab, arrows, Enter (the default
  // button), Escape (IDCANCEL), mnemonics.
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (!m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))) return FALSE;
  // IsDialogMessageA dispatches what it handles, so a nonzero result tells the caller not to
  // dispatch the message again.
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

// --- data exchange ----------------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int nIDC) {
  m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  m_bEditLastControl = FALSE;
  return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWnd = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hWnd;
}

// Focus moves only when saving, and to the control prepared last, so a DDV_ check belongs right
// after the DDX_ call for its value. WM_NEXTDLGCTL lets the dialog manager also update the default
// button, which SetFocus alone would not.
void CDataExchange::Fail() {
  m_bFailed = TRUE;
  if (!m_bSaveAndValidate || !m_hWndLastControl) return;
  if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  m_pDlgWnd->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
}

namespace {
// The control of a DDX_ call, or null when the pass failed already or the
// dialog has no such control.
HWND Control(CDataExchange* pDX, int nIDC, bool bEdit = false) {
  if (pDX->m_bFailed) return nullptr;
  return bEdit ? pDX->PrepareEditCtrl(nIDC) : pDX->PrepareCtrl(nIDC);
}

LRESULT Send(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(hWnd, message, wParam, lParam);
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWnd = Control(pDX, nIDC, true);
  if (!hWnd) return;
  if (pDX->m_bSaveAndValidate)
    AfxGetWindowText(hWnd, value);
  else
    ::SetWindowTextA(hWnd, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWnd = Control(pDX, nIDC, true);
  if (!hWnd) return;
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format("%d", value);
    ::SetWindowTextA(hWnd, text);
    return;
  }
  CString text;
  AfxGetWindowText(hWnd, text);
  text.Trim();
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(text, &end, 10);
  // "12x" stops at 'x' and is refused; an empty text needs its own test, since end then points at
  // the terminator. The INT limits matter where long is wider than int. value is written only
  // after this test.
  if (text.IsEmpty() || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
    AfxMessageBox(AfxPromptText(AFX_IDP_PARSE_INT, "Please enter an integer.", 0, 0),
                  MB_ICONEXCLAMATION);
    pDX->Fail();
    return;
  }
  value = int(n);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWnd = Control(pDX, nIDC);
  if (!hWnd) return;
  if (pDX->m_bSaveAndValidate)
    value = int(Send(hWnd, BM_GETCHECK));
  else
    Send(hWnd, BM_SETCHECK, WPARAM(value));
}

// nIDC is the first button of the group. The walk follows the siblings until the next WS_GROUP and
// counts radio buttons only: with buttons A and B, a label, then C, value 2 means C. -1 stands for
// none checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWnd = Control(pDX, nIDC);
  if (!hWnd) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND h = hWnd; h;) {
    if (Send(h, WM_GETDLGCODE) & DLGC_RADIOBUTTON) {
      if (!pDX->m_bSaveAndValidate)
        Send(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
      else if (value == -1 && Send(h, BM_GETCHECK) == BST_CHECKED)
        value = index;
      ++index;
    }
    h = ::GetWindow(h, GW_HWNDNEXT);
    if (h && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_GROUP)) break;
  }
}

// An index of -1 means no selection in both directions.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWnd = Control(pDX, nIDC);
  if (!hWnd) return;
  if (pDX->m_bSaveAndValidate)
    index = int(Send(hWnd, CB_GETCURSEL));
  else
    Send(hWnd, CB_SETCURSEL, WPARAM(index));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // The exchange runs again on each UpdateData; a control attached in an earlier pass is left
  // alone.
  if (rControl.m_hWnd) return;
  if (HWND hWnd = Control(pDX, nIDC)) rControl.SubclassWindow(hWnd);
}

// Checks only when saving, and both bounds count as valid: with 1 and 99, 99 passes and 100 brings
// up the prompt.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (!pDX->m_bSaveAndValidate || pDX->m_bFailed) return;
  if (value >= minVal && value <= maxVal) return;
  AfxMessageBox(AfxPromptText(AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2.",
                              minVal, maxVal),
                MB_ICONEXCLAMATION);
  pDX->Fail();
}
