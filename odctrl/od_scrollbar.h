// CODScrollBarCtrl: a scroll bar drawn by the library itself, from a skin
// strip cut by its part table or in a system look; it keeps its own range,
// page and positions and tells its parent what the user did with
// WM_HSCROLL / WM_VSCROLL, never moving by itself.
#pragma once

#include "odctrl/od_scrollbar_model.h"
#include "odctrl/od_skin_surface.h"

#include "afx/gdi.h"
#include "afx/wnd.h"

#include <windows.h>

constexpr const char* kODScrollBarClass = "ODScrollBarCtrl";

// One part to draw.
struct ODScrollBarPart {
  enum : UINT { kPressed = 1, kHot = 2, kDisabled = 4 };
  HDC hDC;
  RECT rect;
  int nPart;
  UINT nFlags;
};

// The off-screen buffer the bar paints through.
class CODOffscreenDC : public CDC {
 public:
  CODOffscreenDC() = default;
  ~CODOffscreenDC() { End(TRUE); }
  CODOffscreenDC(const CODOffscreenDC&) = delete;
  CODOffscreenDC& operator=(const CODOffscreenDC&) = delete;
  void Begin(HDC hTarget, const RECT& rect);
  RECT ToLocal(const RECT& rect) const;
  void End(BOOL bCopy);

 private:
  BOOL m_bActive = FALSE;
  RECT m_rect = {};
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap = nullptr;
  HDC m_hTarget = nullptr;
};

class CODScrollBarCtrl : public CWnd, private IODScrollPressSink {
 public:
  CODScrollBarCtrl();
  ~CODScrollBarCtrl() override;

  // operations
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL SetSkinBitmap(BOOL bDeleteAfter, HBITMAP hBitmap);
  void BuildPartTable(int a, int b, int c, int d);
  BOOL SetScrollInfo(const SCROLLINFO* pInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* pInfo, UINT nMask) const;
  void EnableScrollBar(BOOL bEnable);
  int GetScrollPos() const { return m_model.GetScrollPos(); }
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int* pnMin, int* pnMax) const { m_model.GetScrollRange(pnMin, pnMax); }
  void SetScrollRange(int nMin, int nMax, BOOL bRedraw = TRUE);
  void SetPageSize(int nPage, BOOL bRedraw = TRUE);
  int GetTrackPos() const { return m_model.GetTrackPos(); }
  int SetTrackPos(int nPos, BOOL bRedraw = TRUE);
  void SetThumbSize(ODThumbMode mode, int nValue) { m_model.SetThumbSize(mode, nValue); }
  void SetTrackColor(COLORREF cr);
  void SetFaceColor(COLORREF cr);
  void SetHotColors(COLORREF crHotThumb, COLORREF crSecond, BOOL bHotTracking);
  void SetMinThumbLength(int n) { m_model.SetMinThumbLength(n); }
  void SetArrowLength(int n) { m_model.SetArrowLength(n); }
  int GetArrowLength() const { return m_model.GetArrowLength(); }
  void SetDrawingEnabled(BOOL bEnabled) { m_bDrawing = bEnabled; }
  BOOL ShowWindow(int nCmdShow);
  BOOL IsVisibleFlag() const { return m_bVisible; }
  void DrawSkinPart(const ODScrollBarPart& part);
  void DrawSystemGrip(const ODScrollBarPart& part);
  BOOL HasSkin() const { return m_skin.HasPixels(); }
  ODBarOrientation GetOrientation() const { return m_orientation; }
  // The thumb's span along the bar's axis, as drawn now.
  ODSpan GetThumbSpan() const;

  static void LoadThemeSettings();
  void ApplyThemeSettings();

  // overridables
  virtual void DrawPart(const ODScrollBarPart& part);

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnSetFocus(CWnd*) override {}
  void OnKillFocus(CWnd* pNewWnd) override;
  UINT OnGetDlgCode() override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnCaptureChanged(CWnd* pWnd) override;

 private:
  // the press's window side
  void StartTimer(UINT nId, UINT nMilliseconds) override { SetTimer(nId, nMilliseconds); }
  void StopTimer(UINT nId) override { KillTimer(nId); }
  int HitTestCursor() override;
  void PartActs(int nHit, int nCode) override;
  void PartLeft(int nHit) override;

  void Draw(BOOL bUseTrackPos);
  void Redraw() { Draw(m_bDragging); }
  // A memory DC holding the skin as a device bitmap, made at the first piece
  // drawn after the skin was set.
  HDC SkinDC();
  void FreeSkinDC();
  void NotifyParent(int nCode);
  int HitTest(CPoint point) const;
  int Axis(CPoint point) const;
  int AxisExtent() const;
  int SystemThumb() const;
  RECT AxisRect(const RECT& client, ODSpan span) const;
  void SetPressedFlag(int nHit, BOOL bPressed);
  void DrawSystemPart(const ODScrollBarPart& part);
  const ODSkinRect* StateTable(UINT nFlags) const;

  BOOL m_bVisible = FALSE;
  CODScrollBarModel m_model;
  COLORREF m_crTrack;
  COLORREF m_crFace;
  COLORREF m_crHotThumb;
  COLORREF m_crSecond = 0;
  BOOL m_bHotTracking = FALSE;
  BOOL m_bPagePressed = FALSE;
  ODBarOrientation m_orientation = ODBarOrientation::kUnset;
  BOOL m_bFirstArrowPressed = FALSE;
  BOOL m_bSecondArrowPressed = FALSE;
  BOOL m_bDragging = FALSE;
  BOOL m_bCaptured = FALSE;
  BOOL m_bMouseTracking = FALSE;
  BOOL m_bInClient = FALSE;
  int m_nPressedPart = OD_HIT_NONE;
  short m_nDragOffset = 0;
  int m_nLastHover = OD_HIT_NONE;
  BOOL m_bDrawing = TRUE;
  CODSkinSurface m_skin;
  HDC m_hSkinDC = nullptr;
  HBITMAP m_hSkinBitmap = nullptr;
  HGDIOBJ m_hSkinOld = nullptr;
  // While SetScrollInfo applies its parts, their redraws wait for one at its end.
  BOOL m_bHoldDraw = FALSE;
  BOOL m_bDrawHeld = FALSE;
  BOOL m_bHeldTrackPos = FALSE;
  ODScrollPartTable m_parts;
  CODScrollPress m_press;
};
