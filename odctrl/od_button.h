// CODButton: the library's skinned owner-drawn button: push button, check
// box or radio button; lights up under the mouse with an optional sound,
// plays a click sound, opens a drop-down menu below itself whose chosen
// command goes to a target window, or opens a web address when clicked.
// Faces come from the theme's images where it gives them.
#pragma once

#include "odctrl/od_bitmap_menu.h"

#include "afx/controls.h"

#include <windows.h>

#include <memory>
#include <string>

enum class ODButtonKind : int { kPush, kCheck, kRadio };

// What a face is drawn for.
enum class ODButtonFace : int { kNormal, kHover, kPressed, kDisabled, kChecked };

// A sound as PlaySound takes it: a name (or a resource made with
// MAKEINTRESOURCE), its module and the flags; no name plays nothing.
class CODButtonSound {
 public:
  void Set(LPCSTR pszName, HMODULE hModule, DWORD dwFlags);
  BOOL IsSet() const { return m_bSet; }
  void Play() const;

 private:
  BOOL m_bSet = FALSE;
  std::string m_strName;
  LPCSTR m_pszResource = nullptr;  // a resource id, when the name is one
  HMODULE m_hModule = nullptr;
  DWORD m_dwFlags = 0;
};

class CODButton : public CButton {
  DECLARE_DYNAMIC(CODButton)

 public:
  // The menu's position: its top-left corner at the button's bottom-left.
  static constexpr UINT kMenuFlags = TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD;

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
  // The drop-down menu: its first sub-menu opens on a click. The button
  // takes the menu over; none takes it away.
  void SetMenu(HMENU hMenu);
  CODBitmapMenu* GetMenu() const { return m_pMenu.get(); }
  // Where a chosen command goes (none: the parent).
  void SetCommandTarget(HWND hTarget) { m_hCommandTarget = hTarget; }
  // Told just before the menu opens: message nMsg with the sub-menu
  // (CODBitmapMenu*) in wParam and lParam as given.
  void SetMenuNotify(HWND hWnd, UINT nMsg, LPARAM lParam);
  // The cursor over the button (none: the class's); it stays the caller's.
  void SetButtonCursor(HCURSOR hCursor) { m_hCursor = hCursor; }
  void SetHoverSound(LPCSTR pszName, HMODULE hModule, DWORD dwFlags);
  void SetClickSound(LPCSTR pszName, HMODULE hModule, DWORD dwFlags);
  // Faces of this button alone, by theme image id, out and under the mouse.
  void SetFaceImages(int nOutId, int nInId);

  // attributes
  ODButtonKind GetKind() const { return m_kind; }
  BOOL IsHover() const { return m_bHover; }
  BOOL IsMenuOpen() const { return m_bMenuOpen; }
  BOOL IsDefault() const { return m_bDefault; }
  COLORREF GetColor(int nIndex) const { return m_colors[nIndex]; }
  ODButtonFace FaceFor(UINT uItemState) const;
  ODButtonFace GetLastFace() const { return m_lastFace; }  // as last painted

  static void LoadThemeSettings();

 protected:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  UINT OnGetDlgCode() override;
  // The face is painted whole by DrawItem.
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) override;
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) override;

  // overridables
  virtual void OnClicked();
  virtual void OpenWebAddress();
  // Tracks the sub-menu as the system does; the chosen command or 0.
  virtual UINT TrackMenu(CODBitmapMenu* pSub, int x, int y);

 private:
  // One face image: the bitmap owned, its transparent colour.
  struct FaceImage {
    HBITMAP hBitmap = nullptr;
    COLORREF crTrans = 0;
  };
  enum FaceSlot { kOut, kIn, kChecked, kUnchecked, kRadioed, kUnradioed, kSlotCount };

  // The theme's images, at creation and again on a theme change.
  void LoadImages();
  void FreeImages();
  void OnEnable(BOOL bEnable);
  LRESULT OnMenuChar(UINT nChar, UINT nFlags, HMENU hMenu);
  void OpenMenu();
  void DrawFace(HDC hDC, const RECT& rc, ODButtonFace face, const char* pszText, BOOL bFocus);
  void DrawPushFace(HDC hDC, const RECT& rc, ODButtonFace face);
  void DrawMark(HDC hDC, const RECT& box, ODButtonFace face);

  BOOL m_bHoverTracking = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bDefault = FALSE;
  ODButtonKind m_kind = ODButtonKind::kPush;
  COLORREF m_colors[15] = {};
  BOOL m_colorFlags[15] = {};
  HWND m_hCommandTarget = nullptr;
  BOOL m_bMenuOpen = FALSE;
  std::unique_ptr<CODBitmapMenu> m_pMenu;
  HCURSOR m_hCursor = nullptr;
  BOOL m_bHoverInactive = FALSE;
  int m_nCheck = 0;
  std::string m_strWebAddress;
  struct MenuNotify {
    HWND hWnd = nullptr;
    UINT nMsg = 0;
    LPARAM lParam = 0;
  } m_menuNotify;
  CODButtonSound m_hoverSound;
  CODButtonSound m_clickSound;
  FaceImage m_faces[kSlotCount];
  int m_nOwnOut = 0, m_nOwnIn = 0;  // this button's own faces, by image id
  ODButtonFace m_lastFace = ODButtonFace::kNormal;
};
