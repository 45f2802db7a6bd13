// CODButton: the library's skinned owner-drawn button: push button, check
// box or radio button; lights up under the mouse and opens a web address
// when clicked. Faces come from the theme's images where it gives them.
#pragma once

#include "afx/controls.h"

#include <windows.h>

#include <string>

enum class ODButtonKind : int { kPush, kCheck, kRadio };

// What a face is drawn for.
enum class ODButtonFace : int { kNormal, kHover, kPressed, kDisabled, kChecked };

class CODButton : public CButton {
  DECLARE_DYNAMIC(CODButton)

 public:
  CODButton();
  ~CODButton() override;

  // operations
  BOOL Create(const char* pszCaption, ODButtonKind kind, const RECT& rect, CWnd* pParentWnd,
              UINT nID);
  void SetCheck(int nState, BOOL bRedraw);
  int GetCheck() const { return m_nCheck; }
  void EndHover();
  void ResetColors(BOOL bRedraw, BOOL bFlag);
  void SetHoverTracking(BOOL bOn) { m_bHoverTracking = bOn; }
  void SetHoverWithoutActiveWindow(BOOL bOn) { m_bHoverInactive = bOn; }
  // Only web addresses are taken: anything else is dropped.
  BOOL SetWebAddress(const char* pszAddress);
  const std::string& GetWebAddress() const { return m_strWebAddress; }

  // attributes
  ODButtonKind GetKind() const { return m_kind; }
  BOOL IsHover() const { return m_bHover; }
  ODButtonFace FaceFor(UINT uItemState) const;
  ODButtonFace GetLastFace() const { return m_lastFace; }  // as last painted

  static void LoadThemeSettings();

 protected:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  UINT OnGetDlgCode() override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) override;

  // overridables
  virtual void OnClicked();
  virtual void OpenWebAddress();

 private:
  // The theme's images, at creation and again on a theme change.
  void LoadImages();
  void DrawFace(HDC hDC, const RECT& rc, ODButtonFace face, const char* pszText);

  BOOL m_bHoverTracking = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bDefault = FALSE;
  ODButtonKind m_kind = ODButtonKind::kPush;
  COLORREF m_colors[15] = {};
  BOOL m_colorFlags[15] = {};
  BOOL m_bHoverInactive = FALSE;
  int m_nCheck = 0;
  std::string m_strWebAddress;
  HBITMAP m_hCheckedImage = nullptr;
  ODButtonFace m_lastFace = ODButtonFace::kNormal;
};
