// CODTabCtrl: the library's skinned tab control, painting its own body and
// tabs; CODFlipSpin: the cover over the up-down arrows the tab control makes
// when its tabs overflow, two skinned buttons over the native arrows.
#pragma once

#include "odctrl/od_button.h"
#include "odctrl/od_class_settings.h"
#include "odctrl/od_tab_model.h"

#include "afx/controls.h"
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
  // The buttons' faces: the theme's left and right, or top and bottom, arrows.
  void ApplyTheme();

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMove(int x, int y) override;
  // Only the spin itself: its arrow buttons paint on their own.
  void OnPaint() override {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
  }
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }

 private:
  void PlaceButtons();
  RECT HalfOf(UINT nId) const;
  void OnFlipButton(UINT nId);

  CODButton m_first;
  CODButton m_second;
  CODSpinModel m_model;
};

class CODTabCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(CODTabCtrl)

 public:
  ~CODTabCtrl() override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL IsSpinReplaced() const { return m_bSpinReplaced; }
  CODFlipSpin& GetSpin() { return m_spin; }

  static void LoadThemeSettings();

 protected:
  // overridables
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual void DrawMainBorder(LPDRAWITEMSTRUCT lpDIS);
  virtual void DrawItemBorder(LPDRAWITEMSTRUCT lpDIS);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }

 private:
  void SubclassSpin();
  // The theme's body image and background colour, at creation and again on a
  // theme change.
  void LoadImages();

  ODTabCtrlSettings m_look = g_odTabCtrl;  // this control's copy of the theme's values
  COLORREF m_crBack = 0;
  LOGFONTA m_font = {};  // of the font the control was last given
  BOOL m_bSpinReplaced = FALSE;
  CODFlipSpin m_spin;
  HBITMAP m_hBodyImage = nullptr;  // the theme's "DefBkImage", owned
};
