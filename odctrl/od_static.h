// CODStatic: the library's label, a static control that shows a
// CODTextLayout, changes the cursor over links, opens a clicked web link and
// shows the tip of the cell under the mouse.
#pragma once

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_text_layout.h"

#include "afx/controls.h"

#include <windows.h>

#include <string>

class CODStatic : public CStatic {
  DECLARE_DYNAMIC(CODStatic)

 public:
  enum : UINT_PTR { kTimerMove = 1, kTimerBkImage = 2 };

  ~CODStatic() override;

  BOOL Create(const char* pszText, const RECT& rect, CWnd* pParentWnd, UINT nID);
  CODTextLayout& GetLayout() { return m_layout; }
  void SetTipEnabled(BOOL bOn) { m_bTip = bOn; }
  void SetDefaultTip(const char* pszTip) { m_strDefaultTip = pszTip ? pszTip : ""; }
  // The cursors over the label and over its links; the label takes them and
  // lets the ones it had go. A null one leaves that place to the theme's cursor.
  void SetCursors(HCURSOR hNormal, HCURSOR hFocus);
  const std::string& GetCurrentTip() const { return m_strTip; }
  BOOL IsMouseInside() const { return m_bMouseInside; }
  const CODSkinImage& GetBackgroundImage() const { return m_bkImage; }

  static void LoadThemeSettings();

 protected:
  // overridables
  virtual void DrawBackground(HDC hDC, const RECT& rect);
  virtual void DrawBorder(HDC hDC, const RECT& rect);
  virtual void DrawContent(HDC hDC, const RECT& rect);
  // Opens a web link; TRUE when the shell took it.
  virtual BOOL OpenLink(const std::string& strTarget);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreSubclassWindow() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnSetCursor(CWnd*, UINT, UINT) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;

 private:
  // The theme's looks, background image and cursors, at creation and again
  // on a theme change.
  void ApplyTheme();
  void FreeThemeCursors();
  void Arrange(HDC hDC);
  void OnClicked();

  RECT m_margins = {2, 2, 2, 2};
  // This label's copies of the theme's values.
  ODStaticSettings m_look = g_odStatic;
  ODTxtMovSettings m_txtMov = g_odTxtMov;
  HCURSOR m_hNormalCursor = nullptr;  // owned
  HCURSOR m_hFocusCursor = nullptr;   // owned
  // The theme's "NormalCursor" and "FocusCursor", for a label without its own.
  HCURSOR m_hThemeNormalCursor = nullptr;
  HCURSOR m_hThemeFocusCursor = nullptr;
  BOOL m_bTip = TRUE;
  CODTextLayout m_layout;
  std::string m_strDefaultTip;
  BOOL m_bMouseInside = FALSE;
  BOOL m_bWasMoving = FALSE;
  std::string m_strTip;
  CODWndSkinImage m_bkImage;
};
