// CODNcMgrWnd: a window whose outermost pixel ring takes the theme's border
// colour and whose redrawing can be switched with its container's.
// CSBContainerWnd ("MFCSBContainerWnd"): hosts one control with two skinned
// scroll bars, lays the three out, and passes scrolling, the wheel, commands
// and the control's notices on.
#pragma once

#include "odctrl/od_scrollbar.h"

#include "framework/paint/zq_dib_surface.h"

#include "afx/wnd.h"

#include <windows.h>

constexpr const char* kODSBContainerClass = "MFCSBContainerWnd";
constexpr UINT kODHorzBarId = 0xEA00;
constexpr UINT kODVertBarId = 0xEA01;

enum class ODBarWhich : int { kHorizontal = 0, kVertical = 1, kBoth = 3 };

class CODNcMgrWnd : public CWnd {
  DECLARE_DYNAMIC(CODNcMgrWnd)

 public:
  CODNcMgrWnd();
  static void LoadThemeSettings();
  void RefreshBorder();
  virtual void SetRedraw(BOOL bOn);
  BOOL IsRedrawOn() const { return m_bRedraw; }
  COLORREF GetBorderColor() const { return m_crBorder; }
  // The background picture is copied from the bitmap (which goes when bDelete
  // is set); nMode is a draw mode of ODDrawBitmap. A null bitmap clears it.
  void SetBkImage(HBITMAP hBitmap, int nMode, BOOL bDelete);
  BOOL HasBkImage() const { return m_bkImage.HasPixels(); }
  // The background picture over rc in its mode; FALSE without one.
  BOOL DrawBackground(HDC hDC, const RECT& rc) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintBorder();

  COLORREF m_crBorder;
  BOOL m_bRedraw = TRUE;
  CZQDibSurface m_bkImage;
  int m_nBkMode = 3;
};

class CSBContainerWnd : public CODNcMgrWnd {
  DECLARE_DYNCREATE(CSBContainerWnd)

 public:
  CSBContainerWnd();
  ~CSBContainerWnd() override;
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
  BOOL CreateScrollBars();
  static void LoadThemeSettings();
  void ApplyThemeSettings();

  void SetChild(CWnd* pChild);
  CWnd* GetChild() const { return m_pChild; }
  // which: 0 horizontal, 1 vertical; any other value has no bar.
  virtual CODScrollBarCtrl* GetScrollBarCtrl(int nWhich);
  // Per bar; nothing (or 0) for a bar that does not exist.
  int GetScrollPos(int nWhich);
  int SetScrollPos(int nWhich, int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int nWhich, int* pMin, int* pMax);
  BOOL SetScrollInfo(int nWhich, const SCROLLINFO* pInfo, BOOL bRedraw);
  BOOL GetScrollInfo(int nWhich, SCROLLINFO* pInfo, UINT nMask);
  // which 0, 1 or 3 (both); shows or hides, then lays out when a child is set.
  void ShowScrollBar(int nWhich, BOOL bShow);
  void SetBarSizes(int nVertWidth, int nHorzHeight);
  int GetVertBarWidth() const { return m_nVertWidth; }
  int GetHorzBarHeight() const { return m_nHorzHeight; }
  void SetArrowLengths(int nHorz, int nVert);
  void SetMinThumbLengths(int nHorz, int nVert);
  // which 0 or 1: that bar takes the bitmap (its answer); 3: both bars take
  // one each (the second a copy), and the answer is 0. The bitmap is given away.
  BOOL SetSkinBitmaps(int nWhich, HBITMAP hBitmap);
  void BuildPartTables(int nWhich, int a, int b, int c, int d);
  void SetBarsDrawing(BOOL bOn);
  BOOL IsHBarVisible() const;
  BOOL IsVBarVisible() const;
  virtual void DrawCorner(HDC hDC, const RECT& rc);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnSize(int cx, int cy);
  void LayOut();
  void Paint();
  bool VertOnLeft() const { return (GetExStyle() & WS_EX_LEFTSCROLLBAR) != 0; }

  CWnd* m_pChild = nullptr;
  CODScrollBarCtrl m_horz;
  CODScrollBarCtrl m_vert;
  int m_nVertWidth = 13;
  int m_nHorzHeight = 13;
  int m_nLastWidth = -1;
  int m_nLastHeight = -1;
  BOOL m_bCreated = FALSE;
};

// TRUE when the window's object is of the run-time class "CSBContainerWnd".
BOOL ODIsSBContainer(const CWnd* pWnd);
// The container hWnd is, or null.
CSBContainerWnd* ODGetSBContainer(HWND hWnd);
