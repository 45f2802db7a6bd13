// CODDialog: the library's skinned dialog base. It draws its own border and
// caption strip (system-menu icon, title, close, maximise and minimise
// buttons from the theme's images), cuts the window's shape from the
// transparent parts of those images, paints its client background from a
// two-colour fill or an image, and runs the images' animations on its timers.
#pragma once

#include "odctrl/od_skin_draw.h"
#include "odctrl/od_text_layout.h"

#include "afx/dialog.h"

#include <windows.h>

// What a point of the caption strip is over.
enum ODCaptionHit : int {
  OD_CAPTION_NONE = -1,
  OD_CAPTION_ICON = 0,
  OD_CAPTION_CLOSE = 1,
  OD_CAPTION_MAXIMIZE = 2,
  OD_CAPTION_MINIMIZE = 3,
};

// Caption buttons by state index, and their states.
enum ODCaptionButton : int { OD_BTN_CLOSE = 0, OD_BTN_MAXIMIZE = 1, OD_BTN_MINIMIZE = 2 };
enum ODCaptionButtonState : int {
  OD_BTNSTATE_NORMAL = 0,
  OD_BTNSTATE_HOT = 1,
  OD_BTNSTATE_PRESSED = 2
};

// The frame around the dialog: four widths and colours, four sides and four
// corners from images.
class CODBorder {
 public:
  enum Side : int { kLeft, kTop, kRight, kBottom, kSideCount };
  enum Image : int {
    kImgLeft,
    kImgRight,
    kImgTop,
    kImgBottom,
    kImgLeftTop,
    kImgRightTop,
    kImgLeftBottom,
    kImgRightBottom,
    kImageCount
  };

  int m_nWidth[kSideCount] = {1, 1, 1, 1};
  COLORREF m_crColor[kSideCount] = {};
  CODWndSkinImage m_images[kImageCount];

  // The colours in the four bands, then the images over them.
  void Draw(HDC hDC, const RECT& rect) const;
  // The union of the images' transparent parts placed on the rectangle;
  // none when no image gives one (the caller owns the region).
  HRGN GetRegion(const RECT& rect) const;
  BOOL OnTimer(UINT_PTR nId);

 private:
  RECT ImageRect(const RECT& rect, int nImage) const;
};

// The caption strip: its layout, drawing, hit test and button states.
class CODDialogCaption {
 public:
  enum Image : int {
    kImgLeft,
    kImgCenter,
    kImgRight,
    kImgSysMenu,
    kImgMinimize,
    kImgMaximize,
    kImgClose,
    kImgRestore,
    kImageCount
  };
  // A y of this value centres the image in the caption.
  static constexpr int kCentred = 65535;

  static void LoadThemeSettings();
  // Takes the class-wide caption settings; the images animate on the
  // owner's timers.
  void ApplyTheme(HWND hOwner);
  void SetStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle & (WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
  }

  // operations
  int SetButtonState(int nIndex, int nState);
  int GetButtonState(int nIndex) const;
  void SetZoomed(BOOL bOn) { m_bZoomed = bOn; }
  void SetIconic(BOOL bOn) { m_bIconic = bOn; }
  void SetInactive(BOOL bOn) { m_bInactive = bOn; }
  BOOL IsZoomed() const { return m_bZoomed; }
  BOOL IsIconic() const { return m_bIconic; }
  void Draw(HDC hDC, const RECT& rect);
  int HitTest(const RECT& rect, POINT pt) const;
  HRGN GetRegion(const RECT& rect) const;
  BOOL OnTimer(UINT_PTR nId);
  CODTextLayout& GetTitle() { return m_title; }
  // The height the images want, 0 without a centre image.
  int GetImageHeight() const;

 private:
  struct Places {
    RECT rc[4] = {};  // by ODCaptionHit: icon, close, maximise, minimise
    bool bShown[4] = {};
    int nTitleLeft = 0;
    int nTitleRight = 0;
  };
  Places Place(const RECT& rect) const;
  const CODWndSkinImage& ButtonImage(int nHit) const;
  RECT ImageAt(const RECT& caption, const CODSkinImage& image, int nLeft, int y) const;
  void DrawTitle(HDC hDC, const RECT& rect);

  DWORD m_dwStyle = 0;
  POINT m_ptSysMenu = {14, kCentred};
  POINT m_ptMinimize = {2, kCentred};
  POINT m_ptMaximize = {2, kCentred};
  POINT m_ptClose = {4, kCentred};
  POINT m_ptText = {6, kCentred};
  int m_nBkMode = 0;
  int m_nState[3] = {0, 0, 0};
  BOOL m_bInactive = FALSE;
  BOOL m_bZoomed = FALSE;
  BOOL m_bIconic = FALSE;
  CODBackPainter m_painter;
  CODWndSkinImage m_images[kImageCount];
  CODTextLayout m_title;
  COLORREF m_crText = 0;
  int m_nAlign = 0;
  int m_nTitleWidth = 0;
  int m_nMoveStep = 0;  // ms between moving steps of the title; 0 keeps it still
};

class CODDialog : public CDialog {
  DECLARE_DYNAMIC(CODDialog)

 public:
  // The images' animation timers.
  enum : UINT_PTR {
    kTimerCaptionLeft = 60001,
    kTimerTitleText = 60004,
    kTimerClientBk = 60005,
    kTimerSysMenu = 60006,
    kTimerBorderSide = 60011,
    kTimerBorderCorner = 60015,
  };

  CODDialog() = default;
  explicit CODDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
      : CDialog(nIDTemplate, pParentWnd) {}

  static void LoadThemeSettings();

  // attributes
  CODDialogCaption& GetCaption() { return m_caption; }
  CODBorder& GetBorder() { return m_border; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  BOOL HasCaption() const { return (m_dwStyle & WS_CAPTION) == WS_CAPTION; }

  BOOL OnInitDialog() override;

 protected:
  // overridables
  // Takes the class-wide theme settings (at creation and on a theme change).
  virtual void ApplyTheme();
  // Client content over the background, in the double buffer.
  virtual void OnDrawClient(HDC) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) override;
  void OnNcPaint() override;
  BOOL OnNcActivate(BOOL) override { return TRUE; }
  LRESULT OnNcHitTest(CPoint point) override;
  void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
  void OnNcMouseMove(UINT nHitTest, CPoint point) override;
  void OnNcLButtonUp(UINT nHitTest, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  // Validates only, through BeginPaint, so that a pending erase still paints
  // the background (a bare ValidateRect drops it).
  void OnPaint() override {
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
  }
  void OnSize(UINT nType, int cx, int cy) override;

  void RedrawFrame();
  void UpdateRegion();

 private:
  RECT CaptionRect() const;
  RECT ClientInWindow() const;
  int CaptionHitAt(CPoint ptScreen) const;
  // Every caption button back to normal, repainted when one was not.
  void ClearButtons();

  CODBorder m_border;
  CODDialogCaption m_caption;
  int m_nClientBkMode = 0;
  CODWndSkinImage m_clientImage;
  CODBackPainter m_clientPainter;
  int m_nCaptionHeight = 24;
  DWORD m_dwStyle = 0;
};
