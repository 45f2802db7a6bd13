// CODEdit: the library's self-drawn single-line edit. It keeps its text in
// a CODEditText (bytes of code page 936) and only turns messages into the
// text's operations, paints, blinks the caret and talks to the clipboard.
#pragma once

#include "odctrl/od_class_settings.h"
#include "odctrl/od_edit_text.h"
#include "odctrl/od_menu.h"
#include "odctrl/od_skin_draw.h"

#include "afx/wnd.h"

#include <windows.h>

#include <string>

constexpr const char* kODEditClass = "ODEdit";

class CODEdit : public CWnd {
  DECLARE_DYNAMIC(CODEdit)

 public:
  enum : UINT_PTR { kTimerCaret = 9001, kTimerPwdImage = 9002, kTimerBkImage = 9003 };
  enum : UINT { kCmdCut = 9001, kCmdCopy, kCmdPaste, kCmdClear, kCmdSelectAll };

  CODEdit();
  ~CODEdit() override;

  // operations
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetText(const char* pszText);
  void SetSel(int nStart, int nEnd);
  int GetSelText(std::string& out) const;
  void DeleteSelection();
  void Copy();
  void Cut();
  void Paste();
  void SelectAll() { SetSel(0, -1); }
  void SetLimitText(int nMaxBytes) { m_text.SetLimit(nMaxBytes); }
  void SetNotify(BOOL bNotify) { m_bNotify = bNotify; }
  int CharFromPoint(int x) const;
  int GetCaretX(HDC hDC) const;

  // attributes
  const CODEditText& GetModel() const { return m_text; }
  BOOL IsCaretShown() const { return m_bCaretVisible; }
  int GetScrollOffset() const { return m_nScroll; }
  DWORD GetCreatedStyle() const { return m_dwStyle; }
  const LOGFONTA& GetFont() const { return m_font; }
  CODMenu& GetContextMenu() { return m_menu; }
  const CODSkinImage& GetBackgroundImage() const { return m_bkImage; }

  static void LoadThemeSettings();

 protected:
  // overridables
  virtual void OnChange() {}
  // Called first when the window is being created, before anything is set up.
  virtual void OnCreating(LPCREATESTRUCT /*lpcs*/) {}
  virtual void DrawText(HDC hDC, const RECT& rect);
  virtual void DrawBorder(HDC hDC, const RECT& rect);
  virtual void DrawBackground(HDC hDC, const RECT& rect);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT, CPoint) override { SelectAll(); }
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override { m_bMouseInside = FALSE; }
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  UINT OnGetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The theme's looks, images and font, at creation and again on a theme change.
  void ApplyTheme();
  void LoadImages();
  void LoadFont();
  RECT TextArea() const;
  int PrefixWidth(HDC hDC, int nBytes) const;
  BOOL UsesPasswordImage() const;
  int PasswordImageStep() const;  // pixels per character of the password image
  int CaretX() const;             // GetCaretX in the edit's font
  int TextAreaWidth() const;
  void ScrollRight();
  void ScrollLeft();
  void Changed(const std::string& strBefore);
  std::string ReadClipboard() const;
  void OnContextMenu(POINT ptScreen);

  static ODLeadByteState s_lead;  // shared by every edit, as typing is
  CODEditText m_text;
  DWORD m_dwStyle = 0;  // as created, with WS_CHILD, WS_VISIBLE and WS_CLIPCHILDREN
  RECT m_margins = {2, 2, 2, 2};
  int m_nTextOffset = 1;  // the caret before the first character keeps a pixel of its own
  int m_nCharGap = 0;
  int m_nPwdSpacing = 1;
  int m_nScroll = 0;
  int m_nDragAnchor = 0;
  BOOL m_bFocus = FALSE;
  BOOL m_bCaretVisible = FALSE;
  BOOL m_bSelecting = FALSE;
  BOOL m_bMouseInside = FALSE;
  BOOL m_bNotify = TRUE;
  ODEditSettings m_look = g_odEdit;  // this edit's copy of the theme's values
  LOGFONTA m_font = {};
  HFONT m_hFont = nullptr;  // made from m_font, owned
  CODMenu m_menu;
  CODWndSkinImage m_bkImage;
  CODWndSkinImage m_pwdImage;
};
