// The rules of a game room as the lobby edits and shows them: five numbers,
// "%d %d %d %d %d" (always 1, rounds of round scoring or 0, seconds per card, record
// the score, chat mode).
//   CRulesSetDlg   dialog 186: edits the rules (GetProperty)
//   CRulesViewDlg  dialog 207: shows them read-only (ShowProperty)
#pragma once

#include "afx/cstring.h"
#include "afx/dialog.h"

#include <windows.h>

// The five values of a rules text, with their start values.
struct ZQRules {
  int nFirst = 1;
  int nRounds = 0;
  int nSeconds = 100;
  int nRecordScore = 1;
  int nChatMode = 0;
};

// Reads up to five numbers one after the other; a missing number keeps its value.
// A text longer than 1,023 bytes is cut there first.
ZQRules ZQParseRules(const char* pszText);

// Fills the dialog's combo boxes from its initialisation data (DLGINIT) in the
// resource module, as the framework does before the first data exchange.
void ZQExecuteDlgInit(CWnd& dlg, LPCSTR lpszTemplateName);

class CRulesSetDlg : public CDialog {
 public:
  explicit CRulesSetDlg(CWnd* pParent = nullptr);

  // attributes, in the order the dialog exchanges them
  int m_nChatMode = 0;     // combo 1068
  int m_bRoundScore = 0;   // check 1001
  int m_nRounds = 4;       // edit 1004, 4..100 (checked even while round scoring is off)
  int m_bRecordScore = 1;  // check 1066
  int m_nSeconds = 100;    // edit 1069, 10..600
  int m_nFirst = 1;        // always 1

  // The rules text of the confirmed dialog: the rounds are 0 without round scoring.
  CString RulesText() const;

  // overridables
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CRulesViewDlg : public CDialog {
 public:
  explicit CRulesViewDlg(CWnd* pParent = nullptr);

  // attributes
  int m_nChatMode = 0;
  int m_bRoundScore = 0;
  CString m_strRounds;  // empty while round scoring is off
  int m_bRecordScore = 1;
  int m_nSeconds = 100;

  void SetRules(const ZQRules& rules);

  // overridables
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};
