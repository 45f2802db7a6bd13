// CODTabCtrl: the library's skinned tab control, painting its own body and
// tabs; CODFlipSpin: the cover over the up-down arrows the tab control makes
// when its tabs overflow, two skinned buttons over the native arrows.
#pragma once

#include "odctrl/od_button.h"
#include "odctrl/od_tab_model.h"

#include "afx/wnd.h"

#include <windows.h>

class CODFlipSpin : public CWnd {
  DECLARE_DYNAMIC(CODFlipSpin)

 public:
  enum : UINT { kIdFirst = 100, kIdSecond = 101 };

  // Takes over a native up-down window and covers it with the two buttons.
  BOOL Attach(HWND hUpDown);
  void SetRange(int nLower, int nUpper) { m_model.SetRange(nLower, nUpper); }
  const CODSpinModel& GetModel() const { return m_model; }
  CODButton& GetButton(int n) { return n == 0 ? m_first : m_second; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMove(int x, int y) override;
  void OnPaint() override { ::ValidateRect(m_hWnd, nullptr); }
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }

 private:
  void PlaceButtons();

  CODButton m_first;
  CODButton m_second;
  CODSpinModel m_model;
};

class CODTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CODTabCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int InsertItem(int nItem, const char* pszText);
  BOOL IsSpinReplaced() const { return m_bSpinReplaced; }
  CODFlipSpin& GetSpin() { return m_spin; }

  static void LoadThemeSettings();

 protected:
  // overridables
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);
  virtual void DrawMainBorder(LPDRAWITEMSTRUCT lpDIS);
  virtual void DrawItemBorder(LPDRAWITEMSTRUCT lpDIS);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }

 private:
  void SubclassSpin();

  BOOL m_bSpinReplaced = FALSE;
  CODFlipSpin m_spin;
};
