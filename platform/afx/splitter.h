// CSplitterWnd: a static splitter of one row and a few columns, each column a
// view. The bar between two columns can be dragged (a tracker follows the
// mouse and the split moves on release); derived classes draw the parts, the
// tracker and the cursor themselves through the overridables.
#pragma once

#include "afx/frame.h"

#include <vector>

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

 public:
  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
  // Hit codes: 0 nowhere, vSplitterBar1 + i the bar after column i.
  enum { noHit = 0, vSplitterBar1 = 201 };
  static constexpr int kMaxColumns = 4;

  CSplitterWnd() = default;

  // Creates the splitter with nRows (1) by nCols (2..kMaxColumns) panes.
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                    UINT nID = AFX_IDW_PANE_FIRST);
  // The view of the pane (row, col), created with its ideal width.
  BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                  CCreateContext* pContext);

  // attributes
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  CWnd* GetPane(int row, int col) const;
  static int IdFromRowCol(int row, int col) { return int(AFX_IDW_PANE_FIRST) + row * 16 + col; }
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  // The rectangle of the bar after column col (client coordinates).
  CRect GetBarRect(int col) const;

  // operations
  // Places the panes and bars: each column but the last at its ideal width (0
  // when that is below its minimum), the last takes what is left.
  virtual void RecalcLayout();
  int HitTest(CPoint pt) const;

  // overridables
  // pDC null: invalidate rect instead (the bar is repainted later).
  virtual void OnDrawSplitter(CDCHandle* pDC, ESplitType nType, const CRect& rect);
  virtual void OnInvertTracker(const CRect& rect);
  virtual void SetSplitCursor(int ht);

 protected:
  // bar and gap widths
  int m_cxSplitter = 7, m_cySplitter = 7;
  int m_cxSplitterGap = 7, m_cySplitterGap = 7;
  int m_cxBorder = 2, m_cyBorder = 2;
  // tracking
  BOOL m_bTracking = FALSE;
  int m_htTrack = noHit;
  CRect m_rectTracker;

  void StartTracking(int ht);
  // Ends the drag; with bAccept the column left of the bar gets the width up
  // to the tracker's left edge.
  void StopTracking(BOOL bAccept);

  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

 private:
  struct ColInfo {
    int nIdealSize = 0;
    int nMinSize = 0;
    int nCurSize = 0;
  };
  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<ColInfo> m_cols;
};
