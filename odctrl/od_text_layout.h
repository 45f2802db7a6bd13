// The label's text engine: a formatted text as rows of cells, each plain text
// or a link with a target and a tip; rows stacked top down, cells left to
// right, placed by a measuring function so that drawing and hit testing use
// the same rectangles. Portable.
#pragma once

#include "afx/types.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

enum class ODCellKind : int { kText = 1, kLink = 2, kVisited = 32 };

// A cell's five attributes as the drawing uses them: the font style bits,
// the text colour and its colour under the mouse (-1: the theme's colour for
// the cell's kind), the colour filled behind the cell (-1: none) and the
// pixels left free after it.
enum ODCellAttr : int {
  OD_CELL_STYLE = 0,
  OD_CELL_COLOR = 1,
  OD_CELL_HOVER_COLOR = 2,
  OD_CELL_BACK_COLOR = 3,
  OD_CELL_GAP = 4,
};
constexpr int OD_CELL_BOLD = 0x01;
constexpr int OD_CELL_ITALIC = 0x02;
constexpr int OD_CELL_UNDERLINE = 0x04;
constexpr int OD_CELL_NO_COLOR = -1;
using ODCellAttrs = std::array<int, 5>;
constexpr ODCellAttrs kODCellPlain = {0, OD_CELL_NO_COLOR, OD_CELL_NO_COLOR, OD_CELL_NO_COLOR, 0};

enum class ODHoverString : int { kText = 0, kLink = 1, kTip = 2 };

struct ODTextCell {
  std::string strText;
  std::string strLink;
  std::string strTip;
  ODCellAttrs nAttr = kODCellPlain;
  ODCellKind kind = ODCellKind::kText;
  // Where the last arrangement put it.
  int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
};

struct ODTextRow {
  std::vector<ODTextCell> cells;
  DWORD dwValue[4] = {0, 0, 0, 0};
};

struct ODTextSize {
  int cx = 0;
  int cy = 0;
};

struct ODTextBox {
  int nLeft = 0;
  int nTop = 0;
  int nRight = 0;
  int nBottom = 0;
};

// What the draw pass measures and paints the cells with: the owner's device
// context behind it.
class ODTextCanvas {
 public:
  virtual ~ODTextCanvas() = default;
  // The cell's size as it is drawn.
  virtual ODTextSize MeasureCell(const ODTextCell& cell) = 0;
  // Paints the cell where the arrangement placed it; bHover: the hover cell.
  virtual void DrawCell(const ODTextCell& cell, bool bHover) = 0;
};

class CODTextLayout {
 public:
  using Measure = std::function<ODTextSize(const std::string&)>;
  // A measure that also sees the cell's attributes (its font style).
  using CellMeasure = std::function<ODTextSize(const ODTextCell&)>;
  // The moving text's step period on the owner's timer.
  static constexpr UINT kMoveStepMs = 40;

  virtual ~CODTextLayout() = default;

  // Attributes
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetCellCount(int nRow) const;
  const ODTextRow* GetRow(int nRow) const;
  int GetHoverRow() const { return m_nHoverRow; }
  int GetHoverColumn() const { return m_nHoverColumn; }
  bool IsMoving() const { return m_bMoving; }
  int GetMoveOffset() const { return m_nMoveOffset; }
  void SetRowDefaults(DWORD dw1, DWORD dw2) { m_dwRowDefault[0] = dw1, m_dwRowDefault[1] = dw2; }

  // Operations
  int SetText(const std::string& strText);  // index of the last row added
  void Clear();
  int AddRow(DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4);
  void AddCell(int nRow, const std::string& strText, const std::string& strLink,
               const std::string& strTip, const ODCellAttrs& attrs = kODCellPlain);
  void GetCell(int nRow, int nColumn, ODTextCell& out) const;
  void SetCell(int nRow, int nColumn, const ODTextCell& cell);
  // Clears the hover cell, keeps the point and the switch, and (switched
  // on) runs the hit pass, which finds the new hover cell.
  void HitTest(bool bEnable, int x, int y);
  BOOL GetHoverString(std::string* pOut, ODHoverString which) const;
  void MarkHoverVisited();

  // Places every cell inside the rectangle from its top-left corner, the
  // moving offset applied, each cell's gap after it; returns the whole extent.
  ODTextSize Arrange(int nLeft, int nTop, const Measure& measure);
  ODTextSize Arrange(int nLeft, int nTop, const CellMeasure& measure);
  // The owner window's timer nTimerId advances the moving text; with
  // bRunTimer the layout sets and kills that timer itself as it starts and
  // stops (every kMoveStepMs), else the owner runs it.
  void SetTimerOwner(void* hOwner, UINT nTimerId, bool bRunTimer);
  void* GetTimerOwner() const { return m_hOwner; }
  UINT GetTimerId() const { return m_nTimerId; }
  // Starting takes the start operation's word for it; stopping ends the
  // movement when the stop operation succeeds; the same state again does nothing.
  void SetMoving(bool bOn);

  // overridables: what the owners call
  // Draws the text into the box: the rows placed from its top-left corner
  // (Arrange with the canvas's measure), then every cell painted through the
  // canvas. The owner clips the DC to its own area. The whole extent.
  virtual ODTextSize Draw(ODTextCanvas& canvas, const ODTextBox& box);
  // Moving text, on the owner's timer: one pixel to the left per step,
  // starting over from nWidth once the whole text has passed the left edge.
  virtual void StepMoving(int nWidth);

 protected:
  // overridables: TRUE when the text may move, or has stopped.
  virtual bool StartMoving();
  virtual bool StopMoving();
  // The hit pass of HitTest: the cell of the last arrangement under the
  // point becomes the hover cell (SetHover), none when no cell is there.
  virtual void HitPass(int x, int y);
  void SetHover(int nRow, int nColumn) { m_nHoverRow = nRow, m_nHoverColumn = nColumn; }

 private:
  static ODCellKind KindOf(const ODTextCell& cell);
  const ODTextCell* HoverCell() const;

  std::vector<ODTextRow> m_rows;
  std::vector<DWORD> m_side[3];
  DWORD m_dwRowDefault[2] = {0, 0};
  int m_nHoverRow = -1;
  int m_nHoverColumn = -1;
  bool m_bHitTest = false;
  int m_nHitX = 0, m_nHitY = 0;
  void* m_hOwner = nullptr;
  UINT m_nTimerId = 0;
  bool m_bRunTimer = false;
  bool m_bMoving = false;
  int m_nMoveOffset = 0;
  int m_nExtent = 0;
};

// Links open only web addresses: "http://" or "https://", any case.
bool ODIsWebAddress(const std::string& strTarget);
