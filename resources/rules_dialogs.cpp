#include "resources/rules_dialogs.h"

#include "afx/module.h"
#include "resources/resource_ids.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// One number of a rules text: spaces skipped, the decimal number read, then on to
// the next space or the end. False when nothing was left to read.
bool ParseNextInt(const char*& p, int& value) {
  while (*p == ' ') ++p;
  if (!*p) return false;
  errno = 0;
  const long n = std::strtol(p, nullptr, 10);
  // atoi's value for a number in range; out of range it clamps instead of overflowing.
  value = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : int(n);
  while (*p && *p != ' ') ++p;
  return true;
}
}  // namespace

ZQRules ZQParseRules(const char* pszText) {
  ZQRules r;
  if (!pszText) return r;
  char buf[1024];
  std::strncpy(buf, pszText, sizeof buf - 1);
  buf[sizeof buf - 1] = '\0';
  int* values[] = {&r.nFirst, &r.nRounds, &r.nSeconds, &r.nRecordScore, &r.nChatMode};
  const char* p = buf;
  for (int* v : values) {
    if (!ParseNextInt(p, *v)) break;
  }
  return r;
}

void ZQExecuteDlgInit(CWnd& dlg, LPCSTR lpszTemplateName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, MAKEINTRESOURCEA(RT_ZQ_DLGINIT));
  HRSRC hRes = ::FindResourceA(hInst, lpszTemplateName, MAKEINTRESOURCEA(RT_ZQ_DLGINIT));
  HGLOBAL hData = hRes ? ::LoadResource(hInst, hRes) : nullptr;
  const BYTE* p = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  if (!p) return;
  const size_t size = ::SizeofResource(hInst, hRes);
  // Entries: control id and message (16 bits each), data length (32 bits), data;
  // a control id of 0 ends the list. Only texts ended by their zero are added.
  size_t at = 0;
  while (at + 2 <= size) {
    WORD id = 0, msg = 0;
    DWORD len = 0;
    std::memcpy(&id, p + at, 2);
    if (id == 0 || at + 8 > size) break;
    std::memcpy(&msg, p + at + 2, 2);
    std::memcpy(&len, p + at + 4, 4);
    at += 8;
    if (len > size - at) break;
    const char* text = reinterpret_cast<const char*>(p + at);
    if (len > 0 && text[len - 1] == '\0') {
      if (msg == ZQ_DLGINIT_ADDSTRING) {
        dlg.SendDlgItemMessage(id, CB_ADDSTRING, 0, LPARAM(text));
      } else if (msg == 0x0401) {
        dlg.SendDlgItemMessage(id, LB_ADDSTRING, 0, LPARAM(text));
      }
    }
    at += len;
  }
}

CRulesSetDlg::CRulesSetDlg(CWnd* pParent) : CDialog(IDD_RULES_SET, pParent) {}

BOOL CRulesSetDlg::OnInitDialog() {
  ZQExecuteDlgInit(*this, MAKEINTRESOURCEA(IDD_RULES_SET));
  return CDialog::OnInitDialog();
}

void CRulesSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_CHAT_MODE, m_nChatMode);
  DDX_Check(pDX, IDC_ROUND_SCORING, m_bRoundScore);
  DDX_Text(pDX, IDC_ROUNDS, m_nRounds);
  DDV_MinMaxInt(pDX, m_nRounds, 4, 100);
  DDX_Check(pDX, IDC_RECORD_SCORE, m_bRecordScore);
  DDX_Text(pDX, IDC_SECONDS, m_nSeconds);
  DDV_MinMaxInt(pDX, m_nSeconds, 10, 600);
}

CString CRulesSetDlg::RulesText() const {
  // The validated values keep the text within 13 characters.
  const int nChat = m_nChatMode >= 0 && m_nChatMode <= 3 ? m_nChatMode : 0;
  CString s;
  s.Format("%d %d %d %d %d", m_nFirst, m_bRoundScore ? m_nRounds : 0, m_nSeconds,
           m_bRecordScore ? 1 : 0, nChat);
  return s;
}

CRulesViewDlg::CRulesViewDlg(CWnd* pParent) : CDialog(IDD_RULES_VIEW, pParent) {}

void CRulesViewDlg::SetRules(const ZQRules& rules) {
  m_bRoundScore = rules.nRounds != 0;
  if (rules.nRounds != 0) {
    m_strRounds.Format("%d", rules.nRounds);
  } else {
    m_strRounds.Empty();
  }
  m_bRecordScore = rules.nRecordScore;
  m_nSeconds = rules.nSeconds;
  m_nChatMode = rules.nChatMode;
}

BOOL CRulesViewDlg::OnInitDialog() {
  ZQExecuteDlgInit(*this, MAKEINTRESOURCEA(IDD_RULES_VIEW));
  return CDialog::OnInitDialog();
}

void CRulesViewDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_CHAT_MODE, m_nChatMode);
  DDX_Check(pDX, IDC_ROUND_SCORING, m_bRoundScore);
  DDX_Text(pDX, IDC_ROUNDS, m_strRounds);
  DDX_Check(pDX, IDC_RECORD_SCORE, m_bRecordScore);
  DDX_Text(pDX, IDC_SECONDS, m_nSeconds);
}
