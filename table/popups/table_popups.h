// The windows around the table that the main frame makes once, hidden, as the
// table view reaches them to open them from its icons. The frame implements it;
// a window that could not be made is null.
#pragma once

class CWnd;
class CHelpDlg;
class CScoreDlg;
class CShopDlg;
class CBackbagDlg;
class CBuyDlg;

class IZQTablePopups {
 public:
  virtual ~IZQTablePopups() = default;
  virtual CHelpDlg* GetHelpDlg() = 0;
  virtual CScoreDlg* GetScoreDlg() = 0;
  virtual CShopDlg* GetShopDlg() = 0;
  virtual CBackbagDlg* GetBackbagDlg() = 0;
  virtual CBuyDlg* GetBuyDlg() = 0;
  // The window the help pages centre over.
  virtual CWnd* GetPopupOwner() = 0;
};
