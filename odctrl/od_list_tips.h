// Windows beside the list: CODColumnListBox, a list box of the columns the
// header does not show, and CODTitleTip, a fading tip that shows a cut cell
// whole and lets the mouse pass through to the window below.
#pragma once

#include "afx/controls.h"
#include "afx/wnd.h"

#include <windows.h>

#include <string>

class CODListCtrl;

class CODColumnListBox : public CListBox {
 public:
  explicit CODColumnListBox(CODListCtrl* pList = nullptr) : m_pList(pList) {}
  void SetListCtrl(CODListCtrl* pList) { m_pList = pList; }
  CODListCtrl* GetListCtrl() const { return m_pList; }
  // Lists the hidden columns in column-index order, each with its index as data.
  BOOL Fill();
  // Which hidden columns are offered; all of them by default.
  virtual BOOL IncludeColumn(int /*nColumn*/) { return TRUE; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CODListCtrl* m_pList;
};

class CODTitleTip : public CWnd {
 public:
  static constexpr UINT_PTR kFadeTimer = 1;
  static constexpr UINT kFadeStep = 10;
  static constexpr UINT kFadeInterval = 100;
  static constexpr COLORREF kColorKey = RGB(255, 0, 255);

  CODTitleTip() = default;
  BOOL Create(CWnd* pOwner);
  // Shows the text over rcScreen; with fading it comes in from alpha 0.
  void Show(const RECT& rcScreen, const char* pszText, HFONT hFont, BOOL bFade = TRUE);
  void Hide();
  int GetAlpha() const { return m_nAlpha; }
  BOOL IsFading() const { return m_bFade; }
  const std::string& GetText() const { return m_strText; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Tick();
  void PassMouse(UINT nFlags, CPoint pt);
  void Paint();
  void SetAlpha(int nAlpha);

  HWND m_hOwner = nullptr;
  BOOL m_bFade = FALSE;
  int m_nAlpha = 0;
  RECT m_rcHover = {};
  std::string m_strText;
  HFONT m_hFont = nullptr;
};
