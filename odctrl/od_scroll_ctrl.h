// CODScrollCtrl ("ODScrollCtrl"): the base of the library's scrolling
// controls. It keeps a document of a total size, scrolls it by lines, pages,
// thumb and wheel and paints it through an off-screen buffer into the virtual
// OnDraw. Inside a scroll-bar container it uses the container's skinned bars,
// elsewhere its own standard ones. CODScrollView: a view holding a container
// with a scroll control in it.
#pragma once

#include "odctrl/od_sb_container.h"
#include "odctrl/od_scroll_model.h"

#include "afx/frame.h"

#include <windows.h>

constexpr const char* kODScrollCtrlClass = "ODScrollCtrl";
// A parent that lays children out answers with the rectangle left to them.
constexpr UINT kODRecalcParentMsg = 0x0368;
// The mapping mode of a control that scales its document to fit.
constexpr int kODMapScaleToFit = -1;

class CODScrollCtrl : public CODNcMgrWnd {
  DECLARE_DYNAMIC(CODScrollCtrl)

 public:
  CODScrollCtrl();
  ~CODScrollCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

  // Attributes
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, SIZE sizePage = SIZE{0, 0},
                      SIZE sizeLine = SIZE{0, 0});
  void SetScaleToFitSize(SIZE sizeTotal);
  int GetMapMode() const { return m_nMapMode; }
  CSize GetTotalSize() const { return m_totalLog; }
  CSize GetDeviceTotal() const { return m_totalDev; }
  CSize GetDevicePage() const { return m_pageDev; }
  CSize GetDeviceLine() const { return m_lineDev; }
  CPoint GetScrollPosition();
  int GetBarSize(int nBar);
  int GetWheelScrollLines();

  // Operations
  void ScrollToDevicePosition(POINT pt);
  void UpdateBars();
  // Bar routing: the container's skinned bar when the parent is one, else our own.
  int GetScrollPos(int nBar);
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int nBar, int* pMin, int* pMax);
  BOOL GetScrollInfo(int nBar, SCROLLINFO* pInfo, UINT nMask = SIF_ALL);
  BOOL SetScrollInfo(int nBar, SCROLLINFO* pInfo, BOOL bRedraw = TRUE);
  void ShowScrollBar(int nBar, BOOL bShow = TRUE);
  int GetScrollLimit(int nBar);

  // Also switches the container's bars when the parent is one.
  void SetRedraw(BOOL bOn) override;
  // adjustOutside: the window a document of the total size needs, with room
  // for the bars it would show; adjustBorder: the borders only.
  void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;

  // Overridables
  virtual CODScrollBarCtrl* GetScrollBarCtrl(int /*nBar*/) const { return nullptr; }
  virtual void OnDraw(HDC /*hDC*/) {}
  virtual const char* GetWndClassName() const { return kODScrollCtrlClass; }
  virtual CSize GetWheelScrollDistance(CSize sizeDistance, BOOL bHorz, BOOL bVert);
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll);
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSBContainerWnd* Container() const;
  CSize GetScrollBarSizes();
  BOOL GetTrueClientSize(CSize* pSize, CSize* pBars);
  bool BarShown(int nBar);
  BOOL Wheel(UINT nFlags, short nDelta);
  void Paint();

  int m_nMapMode = 0;
  CSize m_totalLog;
  CSize m_totalDev;
  CSize m_pageDev;
  CSize m_lineDev;
  BOOL m_bInsideUpdate = FALSE;
  // The system's wheel setting, read once.
  bool m_bWheelLinesRead = false;
  int m_nWheelLines = 0;
};

class CODScrollView : public CView {
  DECLARE_DYNCREATE(CODScrollView)

 public:
  CODScrollView() = default;
  ~CODScrollView() override;
  virtual CODScrollCtrl* GetScrollCtrl() { return &m_ctrl; }
  CSBContainerWnd& Container() { return m_container; }
  BOOL IsInitialised() const { return m_bInitialised; }

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void OnInitialUpdate() override;
  void OnDraw(CDCHandle* /*pDC*/) override {}

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  BOOL OnEraseBkgnd(CDCHandle* /*pDC*/) override { return TRUE; }

 private:
  BOOL m_bInitialised = FALSE;
  CSBContainerWnd m_container;
  CODScrollCtrl m_ctrl;
  DWORD m_dwCtrlStyle = 0;
};
