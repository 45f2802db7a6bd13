// CODScrollCtrl and CODScrollView.
#include "odctrl/od_scroll_ctrl.h"

#include "odctrl/od_skin_image.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

#include <algorithm>

namespace {

// The lower bound is applied last, so it wins if nHigh lies below nLow. The 64-bit argument lets a
// caller add a position and a distance without overflow.
int Clamp(long long v, int nLow, int nHigh) {
  return int(std::max<long long>(nLow, std::min<long long>(v, nHigh)));
}

}  // namespace

IMPLEMENT_DYNAMIC(CODScrollCtrl, CODNcMgrWnd)

CODScrollCtrl::CODScrollCtrl() {
  // Registered here, so the window class exists before Create can be called.
  ODRegisterWndClass(kODScrollCtrlClass, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                     ODButtonFaceBackground());
}

CODScrollCtrl::~CODScrollCtrl() {
  // The derived parts are already gone, so messages sent while the window goes down reach this
  // class's overrides, not those of a derived class.
  if (m_hWnd) DestroyWindow();
}

// The constructor registers kODScrollCtrlClass alone. A derived class whose GetWndClassName
// returns another name must have that class registered before this call.
BOOL CODScrollCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  return CreateEx(0, GetWndClassName(), "", dwStyle, rect, pParent, nID);
}

// Looked up afresh on each call from the direct parent, so the bar methods follow the window if
// its parent changes. Null without a window.
CSBContainerWnd* CODScrollCtrl::Container() const {
  return m_hWnd ? ODGetSBContainer(::GetParent(m_hWnd)) : nullptr;
}

// ---- sizes --------------------------------------------------------------------------------

void CODScrollCtrl::SetScrollSizes(int nMapMode, SIZE sizeTotal, SIZE sizePage, SIZE sizeLine) {
  const int nOldMode = m_nMapMode;
  m_nMapMode = nMapMode;
  m_totalLog = CSize(sizeTotal.cx, sizeTotal.cy);
  // The sizes become device pixels through the screen's DC. The metric mapping modes count y
  // upwards, so converted heights can be negative; ODScrollDefaultSizes takes the absolute values.
  POINT pts[3] = {
      {sizeTotal.cx, sizeTotal.cy}, {sizePage.cx, sizePage.cy}, {sizeLine.cx, sizeLine.cy}};
  HDC hScreen = ::GetDC(nullptr);
  ::SetMapMode(hScreen, nMapMode);
  ::LPtoDP(hScreen, pts, 3);
  ::SetMapMode(hScreen, MM_TEXT);
  ::ReleaseDC(nullptr, hScreen);
  const ODScrollSizes s = ODScrollDefaultSizes(CSize(pts[0].x, pts[0].y), CSize(pts[1].x, pts[1].y),
                                               CSize(pts[2].x, pts[2].y));
  m_totalDev = s.total;
  m_pageDev = s.page;
  m_lineDev = s.line;
  // Without a window only the numbers are kept; a later WM_SIZE sets the bars from them.
  if (m_hWnd) {
    UpdateBars();
    if (nOldMode != nMapMode) Invalidate(TRUE);
  }
}

// The device total is made equal to the client area, so nothing is left to scroll and no bar is
// needed. m_totalLog keeps the logical size, which WM_SIZE hands back to this method so that the
// device total follows each resize.
void CODScrollCtrl::SetScaleToFitSize(SIZE sizeTotal) {
  m_nMapMode = kODMapScaleToFit;
  m_totalLog = CSize(sizeTotal.cx, sizeTotal.cy);
  if (!m_hWnd) return;
  // The bars go first, because hiding them changes the client area measured below.
  if (GetStyle() & (WS_HSCROLL | WS_VSCROLL)) {
    SetScrollPos(SB_HORZ, 0);
    SetScrollPos(SB_VERT, 0);
    ShowScrollBar(SB_BOTH, FALSE);
  }
  RECT rc;
  GetClientRect(&rc);
  m_totalDev = CSize(rc.right, rc.bottom);
  UpdateBars();
  Invalidate(TRUE);
}

CPoint CODScrollCtrl::GetScrollPosition() {
  return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

int CODScrollCtrl::GetBarSize(int nBar) {
  CSBContainerWnd* pContainer = Container();
  if (nBar == SB_VERT)
    return pContainer ? pContainer->GetVertBarWidth() : ::GetSystemMetrics(SM_CXVSCROLL);
  if (nBar == SB_HORZ)
    return pContainer ? pContainer->GetHorzBarHeight() : ::GetSystemMetrics(SM_CYHSCROLL);
  return 0;
}

// Asks the system once per object; a later change of the setting is not picked up.
int CODScrollCtrl::GetWheelScrollLines() {
  if (!m_bWheelLinesRead) {
    UINT n = 0;
    const bool bRead = ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &n, 0) != FALSE;
    m_nWheelLines = ODScrollWheelLines(bRead, n);
    m_bWheelLinesRead = true;
  }
  return m_nWheelLines;
}

CSize CODScrollCtrl::GetWheelScrollDistance(CSize sizeDistance, BOOL bHorz, BOOL bVert) {
  return CSize(bHorz ? sizeDistance.cx / 10 : 0, bVert ? sizeDistance.cy / 10 : 0);
}

void CODScrollCtrl::SetRedraw(BOOL bOn) {
  CODNcMgrWnd::SetRedraw(bOn);
  if (CSBContainerWnd* pContainer = Container()) pContainer->SetBarsDrawing(bOn);
}

void CODScrollCtrl::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  if (nAdjustType != adjustOutside) {
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle() & ~WS_EX_CLIENTEDGE);
    return;
  }
  ::AdjustWindowRectEx(lpClientRect, 0, FALSE, GetExStyle());
  if (m_nMapMode == kODMapScaleToFit) return;
  // Both sides are measured before either grows, so room added for one bar does not hide the need
  // for the other.
  const int cx = lpClientRect->right - lpClientRect->left;
  const int cy = lpClientRect->bottom - lpClientRect->top;
  // A bar the document would need takes its room outside the given area.
  if (cy < m_totalDev.cy) lpClientRect->right += GetBarSize(SB_VERT);
  if (cx < m_totalDev.cx) lpClientRect->bottom += GetBarSize(SB_HORZ);
}

// ---- bar routing ---------------------------------------------------------------------------

int CODScrollCtrl::GetScrollPos(int nBar) {
  if (CSBContainerWnd* pContainer = Container()) return pContainer->GetScrollPos(nBar);
  return ::GetScrollPos(m_hWnd, nBar);
}

int CODScrollCtrl::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  // While m_bRedraw is off the bar is not redrawn, whatever the caller asks.
  const BOOL bDraw = bRedraw && m_bRedraw;
  if (CSBContainerWnd* pContainer = Container()) return pContainer->SetScrollPos(nBar, nPos, bDraw);
  return ::SetScrollPos(m_hWnd, nBar, nPos, bDraw);
}

void CODScrollCtrl::GetScrollRange(int nBar, int* pMin, int* pMax) {
  *pMin = *pMax = 0;
  if (CSBContainerWnd* pContainer = Container()) {
    pContainer->GetScrollRange(nBar, pMin, pMax);
    return;
  }
  ::GetScrollRange(m_hWnd, nBar, pMin, pMax);
}

// Sets cbSize itself, so a zeroed structure will do. nMask counts only with a container; the
// window's own bars are asked for everything.
BOOL CODScrollCtrl::GetScrollInfo(int nBar, SCROLLINFO* pInfo, UINT nMask) {
  pInfo->cbSize = sizeof *pInfo;
  if (CSBContainerWnd* pContainer = Container())
    return pContainer->GetScrollInfo(nBar, pInfo, nMask);
  pInfo->fMask = SIF_ALL;
  return ::GetScrollInfo(m_hWnd, nBar, pInfo);
}

BOOL CODScrollCtrl::SetScrollInfo(int nBar, SCROLLINFO* pInfo, BOOL bRedraw) {
  pInfo->cbSize = sizeof *pInfo;
  const BOOL bDraw = bRedraw && m_bRedraw;
  if (CSBContainerWnd* pContainer = Container())
    return pContainer->SetScrollInfo(nBar, pInfo, bDraw);
  ::SetScrollInfo(m_hWnd, nBar, pInfo, bDraw);
  return TRUE;
}

void CODScrollCtrl::ShowScrollBar(int nBar, BOOL bShow) {
  if (CSBContainerWnd* pContainer = Container()) {
    pContainer->ShowScrollBar(nBar, bShow);
    return;
  }
  ::ShowScrollBar(m_hWnd, nBar, bShow);
}

// The largest position is nMax less the page minus one. A document of 1000 pixels in a client area
// of 200 has nMax 999 and page 200, so the limit is 999 - 199 = 800. If GetScrollInfo fails, the
// upper end of the range is taken instead. The result is never negative.
int CODScrollCtrl::GetScrollLimit(int nBar) {
  SCROLLINFO si = {};
  int nLimit = 0;
  if (GetScrollInfo(nBar, &si, SIF_PAGE | SIF_RANGE)) {
    nLimit = si.nMax - std::max(int(si.nPage) - 1, 0);
  } else {
    int nMin = 0;
    GetScrollRange(nBar, &nMin, &nLimit);
  }
  return std::max(nLimit, 0);
}

bool CODScrollCtrl::BarShown(int nBar) {
  if (CSBContainerWnd* pContainer = Container())
    return (nBar == SB_HORZ ? pContainer->IsHBarVisible() : pContainer->IsVBarVisible()) != 0;
  return (GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// ---- the bars -------------------------------------------------------------------------------

CSize CODScrollCtrl::GetScrollBarSizes() {
  CSize bars;
  // With WS_BORDER a bar counts one pixel less, so 17 becomes 16. A direction for which
  // GetScrollBarCtrl returns a control counts as 0.
  const int nBorder = (GetStyle() & WS_BORDER) ? 1 : 0;
  if (!GetScrollBarCtrl(SB_VERT)) bars.cx = GetBarSize(SB_VERT) - nBorder;
  if (!GetScrollBarCtrl(SB_HORZ)) bars.cy = GetBarSize(SB_HORZ) - nBorder;
  return bars;
}

// Gives the client size as if no bar were shown: 183 pixels beside a shown bar of 17 count as 200.
// Returns FALSE if the area is no larger than the bars in at least one direction.
BOOL CODScrollCtrl::GetTrueClientSize(CSize* pSize, CSize* pBars) {
  RECT rc;
  GetClientRect(&rc);
  *pSize = CSize(rc.right, rc.bottom);
  *pBars = GetScrollBarSizes();
  // A shown bar, our own or the container's, gives its room back.
  if (pBars->cx && BarShown(SB_VERT)) pSize->cx += pBars->cx;
  if (pBars->cy && BarShown(SB_HORZ)) pSize->cy += pBars->cy;
  return pSize->cx > pBars->cx && pSize->cy > pBars->cy;
}

// Fits the bars to the document. The room comes from the parent if it answers kODRecalcParentMsg,
// otherwise from the window's own client area; ODScrollGetBarState then decides which bars are
// needed and where the position may stay.
void CODScrollCtrl::UpdateBars() {
  // Showing or hiding a standard bar resizes the client area and sends WM_SIZE, which leads back
  // here. The flag stops that second run, so every way out below has to clear it.
  if (m_bInsideUpdate || !m_hWnd) return;
  m_bInsideUpdate = TRUE;
  CSize client, bars;
  RECT rcParent = {};
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent && ::SendMessageA(hParent, kODRecalcParentMsg, 0, LPARAM(&rcParent))) {
    client = CSize(rcParent.right - rcParent.left, rcParent.bottom - rcParent.top);
    bars = GetScrollBarSizes();
  } else if (!GetTrueClientSize(&client, &bars)) {
    RECT rc;
    GetClientRect(&rc);
    if (!::IsRectEmpty(&rc)) ShowScrollBar(SB_BOTH, FALSE);
    m_bInsideUpdate = FALSE;
    return;
  }
  const ODScrollBarState st =
      ODScrollGetBarState(m_totalDev, client, bars, GetScrollPosition(), true);
  // From here client is the area left beside the needed bars, which becomes the page size below.
  if (st.bNeedHorz) client.cy -= bars.cy;
  if (st.bNeedVert) client.cx -= bars.cx;
  // Done while the bars still have their old range. A standard bar cuts its position itself when
  // the range shrinks, and the picture would then not be moved along with it.
  ScrollToDevicePosition(st.move);
  ShowScrollBar(SB_HORZ, st.bNeedHorz);
  if (st.bNeedHorz) {
    // Range ends are inclusive, so nMax is the last pixel, total - 1. SIF_POS is left out to keep
    // the position set above.
    SCROLLINFO si = {sizeof si, SIF_PAGE | SIF_RANGE, 0, m_totalDev.cx - 1, UINT(client.cx), 0, 0};
    SetScrollInfo(SB_HORZ, &si, TRUE);
  }
  ShowScrollBar(SB_VERT, st.bNeedVert);
  if (st.bNeedVert) {
    SCROLLINFO si = {sizeof si, SIF_PAGE | SIF_RANGE, 0, m_totalDev.cy - 1, UINT(client.cy), 0, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
  }
  m_bInsideUpdate = FALSE;
}

// Negative targets are ignored. A bar may cut the position it is given, so it is read back and the
// picture moves by the accepted distance: from 100 towards 900, cut to 800, the picture moves up
// 700.
void CODScrollCtrl::ScrollToDevicePosition(POINT pt) {
  if (pt.x < 0 || pt.y < 0) return;
  const CPoint old = GetScrollPosition();
  SetScrollPos(SB_HORZ, pt.x);
  SetScrollPos(SB_VERT, pt.y);
  const CPoint now = GetScrollPosition();
  ::ScrollWindow(m_hWnd, old.x - now.x, old.y - now.y, nullptr, nullptr);
  Invalidate(FALSE);
}

// ---- scrolling ------------------------------------------------------------------------------

BOOL CODScrollCtrl::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  const CPoint cur = GetScrollPosition();
  int x = cur.x, y = cur.y;
  // The low byte holds the horizontal code and the high byte the vertical one; 0xFF means none for
  // that direction.
  const int nHorz = LOBYTE(nScrollCode), nVert = HIBYTE(nScrollCode);
  // For a code that changes nothing the target keeps the current position, which makes the
  // distance 0.
  if (nHorz != 0xFF) ODScrollCodeTarget(nHorz, cur.x, m_lineDev.cx, m_pageDev.cx, int(nPos), &x);
  if (nVert != 0xFF) ODScrollCodeTarget(nVert, cur.y, m_lineDev.cy, m_pageDev.cy, int(nPos), &y);
  const BOOL bResult = OnScrollBy(CSize(x - cur.x, y - cur.y), bDoScroll);
  if (bDoScroll) {
    // OnScrollBy invalidates only when it moves, so this makes UpdateWindow repaint in the other
    // case too.
    if (!bResult) Invalidate(FALSE);
    UpdateWindow();
  }
  return bResult;
}

// Tells whether the position changes; with bDoScroll FALSE it only tests. A direction whose bar is
// not shown cannot move.
BOOL CODScrollCtrl::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  if (!BarShown(SB_HORZ)) sizeScroll.cx = 0;
  if (!BarShown(SB_VERT)) sizeScroll.cy = 0;
  const CPoint old = GetScrollPosition();
  // OD_SB_BOTTOM arrives as the distance to INT_MAX and is cut to the real limit here.
  const int x = Clamp(static_cast<long long>(old.x) + sizeScroll.cx, 0, GetScrollLimit(SB_HORZ));
  const int y = Clamp(static_cast<long long>(old.y) + sizeScroll.cy, 0, GetScrollLimit(SB_VERT));
  if (x == old.x && y == old.y) return FALSE;
  if (!bDoScroll) return TRUE;
  ::ScrollWindow(m_hWnd, old.x - x, old.y - y, nullptr, nullptr);
  // This only marks the area. Paint runs later and reads the positions set below.
  Invalidate(FALSE);
  if (x != old.x) SetScrollPos(SB_HORZ, x);
  if (y != old.y) SetScrollPos(SB_VERT, y);
  return TRUE;
}

// With Shift or Ctrl held nothing scrolls. WindowProc returns this result directly, so the base
// class does not see the message in either case.
BOOL CODScrollCtrl::Wheel(UINT nFlags, short nDelta) {
  if (nFlags & (MK_SHIFT | MK_CONTROL)) return FALSE;
  const bool bVert = BarShown(SB_VERT), bHorz = BarShown(SB_HORZ);
  if (!bVert && !bHorz) return TRUE;
  const int nLines = GetWheelScrollLines();
  CSize move;
  // A shown vertical bar takes the wheel; the horizontal one gets it only when it is alone.
  if (bVert) {
    move.cy = ODScrollWheelDistance(nDelta, nLines, m_lineDev.cy, m_pageDev.cy);
  } else {
    move.cx = ODScrollWheelDistance(nDelta, nLines, m_lineDev.cx, m_pageDev.cx);
  }
  if (OnScrollBy(move, TRUE)) UpdateWindow();
  return TRUE;
}

void CODScrollCtrl::Paint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  if (IsWindowVisible()) {
    // Shifting the origin by the position lets OnDraw use document coordinates: at position 300,
    // document row 300 lands on client row 0.
    const CPoint pos = GetScrollPosition();
    ::SetViewportOrgEx(hDC, -pos.x, -pos.y, nullptr);
    // The buffer goes out of scope before EndPaint gives hDC back.
    CODBufferDC buffer(hDC);
    OnDraw(buffer.m_hDC);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CODScrollCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT r = CODNcMgrWnd::WindowProc(message, wParam, lParam);
      // The device total is the client size in this mode, so it has to be worked out again and not
      // just the bars.
      if (m_nMapMode == kODMapScaleToFit) {
        SetScaleToFitSize(m_totalLog);
      } else {
        UpdateBars();
      }
      return r;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      HWND hFrom = HWND(lParam);
      // A child bar of our own reports to its own owner.
      if (hFrom && ::IsChild(m_hWnd, hFrom)) break;
      const UINT nCode = LOWORD(wParam);
      // Packs the code the way OnScroll unpacks it: page down (3) on the vertical bar becomes
      // 0x03FF.
      const UINT nScroll = message == WM_HSCROLL ? MAKEWORD(nCode, 0xFF) : MAKEWORD(0xFF, nCode);
      OnScroll(nScroll, HIWORD(wParam), TRUE);
      return 0;
    }
    case WM_MOUSEWHEEL:
      return Wheel(LOWORD(wParam), short(HIWORD(wParam)));
    case WM_PAINT:
      if (!m_bRedraw) return 0;
      Paint();
      return 0;
    default:
      break;
  }
  return CODNcMgrWnd::WindowProc(message, wParam, lParam);
}

// ---- the view -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CODScrollView, CView)

CODScrollView::~CODScrollView() = default;

BOOL CODScrollView::PreCreateWindow(CREATESTRUCTA& cs) {
  const BOOL bResult = CView::PreCreateWindow(cs);
  // The low word holds the styles particular to a window class; the WS_ bits lie above it and are
  // chosen anew in OnInitialUpdate.
  m_dwCtrlStyle = cs.style & 0xFFFF;
  return bResult;
}

// Builds the nested windows once, from the outside in: the container is the control's parent and
// must exist first. m_bInitialised is set only after both succeed, and OnSize and OnSetFocus do
// nothing with the windows until then.
void CODScrollView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_bInitialised) return;
  CODScrollCtrl* pCtrl = GetScrollCtrl();
  if (!pCtrl) return;
  const DWORD dwStyle = m_dwCtrlStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  RECT rc;
  GetClientRect(&rc);
  // Without its windows the view stays empty.
  if (!m_container.Create(rc, this, 0, WS_CHILD | WS_VISIBLE)) return;
  if (!pCtrl->Create(dwStyle, rc, &m_container, 0)) return;
  m_container.SetChild(pCtrl);
  m_bInitialised = TRUE;
}

void CODScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  CODScrollCtrl* pCtrl = GetScrollCtrl();
  // Only the container is resized here; the control inside it is not touched.
  if (m_bInitialised && pCtrl && pCtrl->GetSafeHwnd() && m_container.GetSafeHwnd())
    ::MoveWindow(m_container.GetSafeHwnd(), 0, 0, cx, cy, TRUE);
}

void CODScrollView::OnSetFocus(CWnd* pOldWnd) {
  CView::OnSetFocus(pOldWnd);
  CODScrollCtrl* pCtrl = GetScrollCtrl();
  // The view passes the focus on, so that keys go to the control.
  if (m_bInitialised && pCtrl && pCtrl->GetSafeHwnd()) ::SetFocus(pCtrl->GetSafeHwnd());
}
