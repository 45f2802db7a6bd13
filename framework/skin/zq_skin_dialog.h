// CZQSkinDialog: the base of every skinned dialog. The whole window is client
// area, painted from theme images (a nine-part background, the title, the
// caption buttons), with optional sizing borders answered through hit testing
// and an optional shaped region cut from the background image. The look comes
// from the theme section "ZQDLG_" + the skin name over the common "ZQDLG".
// Every skinned dialog carries the window mark ZQ_SKIN_DIALOG_MARK, by which
// the lobby's show/hide command finds it.
#pragma once

#include "afx/cstring.h"
#include "afx/dialog.h"
#include "afx/gdi.h"
#include "framework/paint/zq_bitmap.h"
#include "framework/skin/zq_caption_buttons.h"
#include "framework/skin/zq_skin_geometry.h"

#include <windows.h>

constexpr LONG ZQ_SKIN_DIALOG_MARK = 10011;  // GWL_USERDATA of a skinned dialog
constexpr UINT ID_ZQ_CAPTION_CLOSE = 29735;
constexpr UINT ID_ZQ_CAPTION_MAXIMIZE = 29754;
constexpr UINT IDS_ZQ_TITLE_FONT = 29931;  // "宋体"

class CZQSkinDialog : public CDialog {
 public:
  CZQSkinDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CZQSkinDialog() override;

  // operations
  // The theme section becomes "ZQDLG_" + the name; call before the window exists.
  void SetSkinName(const char* pszName);
  // The client rectangle inside the borders and below the caption (or the top
  // border when the caption strip is off).
  void GetInnerRect(LPRECT lpRect) const;
  void ShowCaption(BOOL bShow) { m_bShowCaption = bShow; }
  INT_PTR DoModal() override;

  // attributes
  BOOL IsSkinned() const { return m_szSkinSection[0] != 0; }
  const char* GetSkinSection() const { return m_szSkinSection; }
  int GetBorderWidth() const { return m_nBorderWidth; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  BOOL IsCaptionShown() const { return m_bShowCaption; }
  COLORREF GetCtrlTextColor() const { return m_crCtrlText; }
  CZQCaptionButtons& GetCaptionButtons() { return m_captionButtons; }
  // usetitlemax put a maximise button first in the caption strip.
  BOOL HasMaxButton() const { return m_bHasMaxButton; }
  // The hit rectangles of the last position change, in screen coordinates.
  const ZQSkinHitRects& GetHitRects() const { return m_hitRects; }

  // overridables
  // A new region for the window (the caller owns it), or null for none.
  virtual HRGN CreateWindowRgn();
  virtual void DrawBefore(CDCHandle* /*pDC*/) {}
  virtual void DrawAfter(CDCHandle* /*pDC*/) {}

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) override;
  void OnNcPaint() override;
  LRESULT OnNcHitTest(CPoint point) override;
  void OnNcMouseMove(UINT nHitTest, CPoint point) override;
  void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
  void OnNcLButtonUp(UINT nHitTest, CPoint point) override;
  void OnNcLButtonDblClk(UINT nHitTest, CPoint point) override;
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
  void OnWindowPosChanged(WINDOWPOS* lpwndpos) override;
  void OnSize(UINT nType, int cx, int cy) override;
  HBRUSH OnCtlColor(CDCHandle* pDC, CWnd* pWnd, UINT nCtlColor) override;
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
  BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) override;
  void OnDestroy() override;

  // implementation
 private:
  BOOL BuildLook();
  void ResetLook();
  BOOL LoadBackgrounds(const CString& ownImage);
  void AddCaptionButtons();
  void LayoutCaptionButtons();
  void ToggleMaximized();
  void ComputeHitRects();
  CPoint ToClient(CPoint ptScreen) const;

  ZQSkinHitRects m_hitRects;
  BOOL m_bWasVisible = TRUE;
  BOOL m_bLobbyHidden = FALSE;  // hidden by the lobby's command, not yet shown again
  CZQBitmap m_bmpActive;
  CZQBitmap m_bmpInactive;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  CBrush m_brushCtrl;
  BOOL m_bShowCaption = TRUE;
  CFont m_fontTitle;
  COLORREF m_crTitle = RGB(255, 255, 255);
  BOOL m_bAnomalyFrame = TRUE;
  BOOL m_bResize = FALSE;
  COLORREF m_crCtrlText = RGB(255, 255, 255);
  char m_szSkinSection[256] = {};
  CZQCaptionButtons m_captionButtons;
  int m_nBorderWidth = 4;
  int m_nCaptionHeight = 20;
  BOOL m_bModal = FALSE;
  int m_nMaxButton = 0;
  BOOL m_bUseTitleMax = FALSE;
  BOOL m_bHasMaxButton = FALSE;
  HRGN m_hShapedRgn = nullptr;    // the cache's, not ours, unless it could not be cached
  bool m_bOwnsShapedRgn = false;  // no memory to cache it: the dialog deletes it
};

// Sends the lobby's show (bShow) or hide command to every skinned dialog of
// this process, from hSender (a window of this process).
void ZQForwardLobbyCommand(HWND hSender, BOOL bShow);
// A window of this process; false for none.
bool ZQIsOwnProcessWindow(HWND hWnd);
// A window of this process marked as a skinned dialog.
bool ZQIsSkinDialogOfThisProcess(HWND hWnd);
// A theme value "cell size, file": the part after the first comma, leading
// blanks removed; the whole value when it has no comma.
CString ZQFileAfterComma(const CString& value);
