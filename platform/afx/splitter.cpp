/*
 * Lays out a single row of child panes side by side and lets the user drag the bars between them.
 * CreateStatic comes first, then CreateView for a column. Each column has an ideal, a minimum and
 * a current width: CreateView, SetColumnInfo and an accepted drag set the ideal, and RecalcLayout
 * turns it into the current width and moves the panes. Bar positions are not stored; painting, hit
 * testing and dragging sum the current widths, so a new ideal shows only after RecalcLayout.
 */
#include "afx/splitter.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // One row is all the program splits.
  if (m_hWnd || !pParentWnd || nRows != 1 || nCols < 2 || nCols > kMaxColumns) return FALSE;
  m_nRows = nRows;
  m_nCols = nCols;
  // Filled before the window is created, because creation can already send WM_SIZE and
  // RecalcLayout then indexes this array up to m_nCols.
  m_cols.assign(size_t(nCols), ColInfo{});
  RECT rc;
  pParentWnd->GetClientRect(&rc);
  return CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rc, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
  if (!m_hWnd || row != 0 || col < 0 || col >= m_nCols || GetPane(row, col)) return FALSE;
  m_cols[size_t(col)].nIdealSize = sizeInit.cx;
  const RECT rc{0, 0, sizeInit.cx, sizeInit.cy};
  CView* pView =
      CView::CreateFromClass(pViewClass, this, UINT(IdFromRowCol(row, col)), rc, pContext);
  if (!pView) return FALSE;
  // The first pane is the frame's active view unless the frame chose one.
  if (pContext && pContext->m_pCurrentFrame && !pContext->m_pCurrentFrame->GetActiveView())
    pContext->m_pCurrentFrame->SetActiveView(pView);
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (!m_hWnd || row != 0 || col < 0 || col >= m_nCols) return nullptr;
  // Panes are found by child window identifier, so a column without a view gives null and layout
  // skips it.
  return FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nCols) return;
  m_cols[size_t(col)].nIdealSize = std::max(cxIdeal, 0);
  m_cols[size_t(col)].nMinSize = std::max(cxMin, 0);
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = cxMin = 0;
  if (col < 0 || col >= m_nCols) return;
  cxCur = m_cols[size_t(col)].nCurSize;
  cxMin = m_cols[size_t(col)].nMinSize;
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT rcClient;
  GetClientRect(&rcClient);
  const int cy = std::max(0, int(rcClient.bottom) - 2 * m_cyBorder);
  const int xEnd = rcClient.right - m_cxBorder;
  int x = m_cxBorder;
  for (int col = 0; col < m_nCols; ++col) {
    ColInfo& info = m_cols[size_t(col)];
    const int nLeft = std::max(0, xEnd - x);
    if (col == m_nCols - 1) {
      // The last column takes all the remaining room whatever its ideal, or hides when that room
      // is below its minimum.
      info.nCurSize = nLeft >= info.nMinSize ? nLeft : 0;
    } else {
      // An ideal below the minimum collapses the pane: ideal 30 with minimum 50 gives 0.
      info.nCurSize = info.nIdealSize < info.nMinSize ? 0 : std::min(info.nIdealSize, nLeft);
    }
    if (CWnd* pPane = GetPane(0, col)) {
      // A pane of no width is hidden rather than squeezed.
      const UINT nShow = info.nCurSize > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
      pPane->SetWindowPos(nullptr, x, m_cyBorder, info.nCurSize, cy,
                          SWP_NOZORDER | SWP_NOACTIVATE | nShow);
    }
    // The gap is added even after a hidden pane, so its bar stays reachable.
    x += info.nCurSize + (col < m_nCols - 1 ? m_cxSplitterGap : 0);
  }
  Invalidate(TRUE);
}

CRect CSplitterWnd::GetBarRect(int col) const {
  if (col < 0 || col >= m_nCols - 1 || !m_hWnd) return CRect();
  RECT rcClient;
  GetClientRect(&rcClient);
  int x = m_cxBorder;
  // Must add up as RecalcLayout does. With border 2, gap 6 and widths 200 and 150, bar 1 starts at
  // 2 + 200 + 6 + 150 = 358.
  for (int i = 0; i <= col; ++i) x += m_cols[size_t(i)].nCurSize + (i < col ? m_cxSplitterGap : 0);
  return CRect(x, 0, x + m_cxSplitterGap, rcClient.bottom);
}

int CSplitterWnd::HitTest(CPoint pt) const {
  for (int col = 0; col < m_nCols - 1; ++col) {
    if (GetBarRect(col).PtInRect(pt)) return vSplitterBar1 + col;
  }
  return noHit;
}

void CSplitterWnd::OnDrawSplitter(CDCHandle* pDC, ESplitType nType, const CRect& rect) {
  if (!pDC) {
    InvalidateRect(&rect, TRUE);
    return;
  }
  if (nType == splitBar) ::FillRect(*pDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
}

// Inverting the same rectangle twice restores the screen, so each drawing call needs a matching
// one before m_rectTracker changes.
void CSplitterWnd::OnInvertTracker(const CRect& rect) {
  CClientDC dc(this);
  ::PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT);
}

void CSplitterWnd::SetSplitCursor(int ht) {
  ::SetCursor(::LoadCursorA(nullptr, ht >= vSplitterBar1 ? IDC_SIZEWE : IDC_ARROW));
}

void CSplitterWnd::StartTracking(int ht) {
  if (ht < vSplitterBar1 || ht >= vSplitterBar1 + m_nCols - 1) return;
  m_htTrack = ht;
  m_rectTracker = GetBarRect(ht - vSplitterBar1);
  m_bTracking = TRUE;
  SetCapture();
  OnInvertTracker(m_rectTracker);
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  OnInvertTracker(m_rectTracker);
  if (GetCapture() == this) ReleaseCapture();
  if (!bAccept) return;
  const int col = m_htTrack - vSplitterBar1;
  int x = m_cxBorder;
  for (int i = 0; i < col; ++i) x += m_cols[size_t(i)].nCurSize + m_cxSplitterGap;
  const int cx = m_rectTracker.left - x;
  // A bar dropped left of its own column's start changes nothing.
  if (cx >= 0) {
    // Raised to the minimum, since RecalcLayout would hide a pane whose ideal is smaller.
    m_cols[size_t(col)].nIdealSize = std::max(cx, m_cols[size_t(col)].nMinSize);
    RecalcLayout();
  }
}

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  for (int col = 0; col < m_nCols - 1; ++col) OnDrawSplitter(&dc, splitBar, GetBarRect(col));
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized or empty client area would collapse the columns, so the last widths are kept.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) {
    SetSplitCursor(HitTest(point));
    return;
  }
  OnInvertTracker(m_rectTracker);
  // Centres the bar on the pointer: with gap 6 and the pointer at 300, the left edge becomes 297.
  m_rectTracker.OffsetRect(point.x - m_rectTracker.left - m_cxSplitterGap / 2, 0);
  OnInvertTracker(m_rectTracker);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_bTracking) return;
  StartTracking(HitTest(point));
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

void CSplitterWnd::OnLButtonDblClk(UINT, CPoint) { StopTracking(FALSE); }

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (pWnd == this && nHitTest == HTCLIENT) {
    POINT pt;
    ::GetCursorPos(&pt);
    // WM_SETCURSOR carries no position, so the screen position is fetched and converted for
    // HitTest.
    ScreenToClient(&pt);
    SetSplitCursor(m_bTracking ? m_htTrack : HitTest(CPoint(pt.x, pt.y)));
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
