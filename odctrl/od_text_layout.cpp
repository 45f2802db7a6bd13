/*
 * Keeps a text as rows of cells, places them with a measuring function and finds the cell under a
 * point. Draw arranges the cells before painting them, and HitTest searches the rectangles that
 * arrangement left, so a hit is only as current as the last Arrange. The hover cell found there
 * feeds the string queries and the visited mark. Moving text only changes an offset, which shows
 * at the next arrangement.
 */
#include "odctrl/od_text_layout.h"

#include <algorithm>
#include <cctype>

#ifdef _WIN32
#include <windows.h>
#endif

// A bad row counts as having no cells, so callers that check a column against this count have
// checked the row as well.
int CODTextLayout::GetCellCount(int nRow) const {
  const ODTextRow* pRow = GetRow(nRow);
  return pRow ? static_cast<int>(pRow->cells.size()) : 0;
}

// The pointer leads into m_rows and holds only until rows are added or cleared.
const ODTextRow* CODTextLayout::GetRow(int nRow) const {
  if (nRow < 0 || nRow >= GetRowCount()) return nullptr;
  return &m_rows[static_cast<size_t>(nRow)];
}

// Replaces the whole text with one row per line, one cell each. "a\n\nb" gives the rows "a", " "
// and "b" and returns 2; an empty text still gives one row, with an empty cell.
int CODTextLayout::SetText(const std::string& strText) {
  Clear();
  int nLast = -1;
  size_t nFrom = 0;
  for (;;) {
    const size_t nBreak = strText.find('\n', nFrom);
    std::string strPiece =
        strText.substr(nFrom, nBreak == std::string::npos ? std::string::npos : nBreak - nFrom);
    // An empty line still needs a height: it holds a space.
    if (nBreak != std::string::npos && strPiece.empty()) strPiece = " ";
    nLast = AddRow(m_dwRowDefault[0], m_dwRowDefault[1], 0, 0);
    AddCell(nLast, strPiece, std::string(), std::string());
    if (nBreak == std::string::npos) break;
    nFrom = nBreak + 1;
  }
  return nLast;
}

void CODTextLayout::Clear() {
  m_rows.clear();
  for (auto& side : m_side) side.clear();
  m_nHoverRow = m_nHoverColumn = -1;
  // A new text starts at the left edge, not where the old one had moved to.
  m_nMoveOffset = 0;
  m_nExtent = 0;
}

int CODTextLayout::AddRow(DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4) {
  ODTextRow row;
  row.dwValue[0] = dw1, row.dwValue[1] = dw2, row.dwValue[2] = dw3, row.dwValue[3] = dw4;
  m_rows.push_back(row);
  // The side lists grow with m_rows, so each keeps one entry per row.
  for (auto& side : m_side) side.push_back(0);
  return GetRowCount() - 1;
}

ODCellKind CODTextLayout::KindOf(const ODTextCell& cell) {
  return cell.strLink.empty() ? ODCellKind::kText : ODCellKind::kLink;
}

void CODTextLayout::AddCell(int nRow, const std::string& strText, const std::string& strLink,
                            const std::string& strTip, const ODCellAttrs& attrs) {
  if (GetRow(nRow) == nullptr) return;
  ODTextCell cell;
  cell.strText = strText;
  cell.strLink = strLink;
  cell.strTip = strTip;
  cell.nAttr = attrs;
  cell.kind = KindOf(cell);
  m_rows[static_cast<size_t>(nRow)].cells.push_back(cell);
}

void CODTextLayout::GetCell(int nRow, int nColumn, ODTextCell& out) const {
  if (nColumn < 0 || nColumn >= GetCellCount(nRow)) return;
  out = m_rows[static_cast<size_t>(nRow)].cells[static_cast<size_t>(nColumn)];
}

void CODTextLayout::SetCell(int nRow, int nColumn, const ODTextCell& cell) {
  if (nColumn < 0 || nColumn >= GetCellCount(nRow)) return;
  ODTextCell& target = m_rows[static_cast<size_t>(nRow)].cells[static_cast<size_t>(nColumn)];
  target = cell;
  // The kind is derived again from the link, so a cell marked visited becomes a plain link when it
  // is set.
  target.kind = KindOf(cell);
}

ODTextSize CODTextLayout::Arrange(int nLeft, int nTop, const Measure& measure) {
  return Arrange(nLeft, nTop, CellMeasure([&](const ODTextCell& c) { return measure(c.strText); }));
}

ODTextSize CODTextLayout::Arrange(int nLeft, int nTop, const CellMeasure& measure) {
  ODTextSize whole;
  int y = nTop;
  for (ODTextRow& row : m_rows) {
    int x = nLeft + m_nMoveOffset;
    int nHeight = 0;
    for (ODTextCell& cell : row.cells) {
      const ODTextSize size = measure(cell);
      cell.nLeft = x, cell.nTop = y, cell.nRight = x + size.cx, cell.nBottom = y + size.cy;
      // A negative gap counts as none, so cells never overlap through it.
      x += size.cx + std::max(cell.nAttr[OD_CELL_GAP], 0);
      nHeight = std::max(nHeight, size.cy);
    }
    // The row's height is known only after all its cells are measured. Cells 12 and 16 high both
    // end at y + 16, so the space under the shorter one also hits.
    for (ODTextCell& cell : row.cells) cell.nBottom = y + nHeight;
    // Takes the offset out again, so the width stays the same while the text moves. From left 2
    // with offset -10, cells of 30 (gap 5) and 20 end at 47, and 47 - 2 + 10 gives 55.
    whole.cx = std::max(whole.cx, x - nLeft - m_nMoveOffset);
    y += nHeight;
  }
  whole.cy = y - nTop;
  m_nExtent = whole.cx;
  return whole;
}

ODTextSize CODTextLayout::Draw(ODTextCanvas& canvas, const ODTextBox& box) {
  const ODTextSize whole =
      Arrange(box.nLeft, box.nTop,
              CellMeasure([&canvas](const ODTextCell& c) { return canvas.MeasureCell(c); }));
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const auto& cells = m_rows[r].cells;
    for (size_t c = 0; c < cells.size(); ++c)
      canvas.DrawCell(cells[c],
                      static_cast<int>(r) == m_nHoverRow && static_cast<int>(c) == m_nHoverColumn);
  }
  return whole;
}

void CODTextLayout::HitTest(bool bEnable, int x, int y) {
  // Cleared before the search, because HitPass sets a hover cell only when it finds one.
  m_nHoverRow = m_nHoverColumn = -1;
  m_bHitTest = bEnable;
  m_nHitX = x, m_nHitY = y;
  if (bEnable) HitPass(x, y);
}

void CODTextLayout::HitPass(int x, int y) {
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const auto& cells = m_rows[r].cells;
    for (size_t c = 0; c < cells.size(); ++c) {
      const ODTextCell& cell = cells[c];
      // Right and bottom edges are outside, so a point on the border of two touching cells belongs
      // to one only.
      if (x >= cell.nLeft && x < cell.nRight && y >= cell.nTop && y < cell.nBottom) {
        SetHover(static_cast<int>(r), static_cast<int>(c));
        return;
      }
    }
  }
}

const ODTextCell* CODTextLayout::HoverCell() const {
  // The indexes are checked again on each use, since an overriding HitPass may set them freely.
  if (!m_bHitTest || m_nHoverColumn < 0 || m_nHoverColumn >= GetCellCount(m_nHoverRow))
    return nullptr;
  return &m_rows[static_cast<size_t>(m_nHoverRow)].cells[static_cast<size_t>(m_nHoverColumn)];
}

BOOL CODTextLayout::GetHoverString(std::string* pOut, ODHoverString which) const {
  const ODTextCell* pCell = HoverCell();
  // On FALSE the caller's string is left as it was.
  if (pCell == nullptr || pOut == nullptr) return FALSE;
  switch (which) {
    case ODHoverString::kText:
      *pOut = pCell->strText;
      break;
    case ODHoverString::kLink:
      *pOut = pCell->strLink;
      break;
    case ODHoverString::kTip:
      *pOut = pCell->strTip;
      break;
  }
  return TRUE;
}

void CODTextLayout::MarkHoverVisited() {
  const ODTextCell* pCell = HoverCell();
  if (pCell == nullptr) return;
  ODTextCell& cell =
      m_rows[static_cast<size_t>(m_nHoverRow)].cells[static_cast<size_t>(m_nHoverColumn)];
  // Only an unvisited link passes: plain text is 1 and a visited link 32, and neither shares the
  // bit of kLink, 2.
  if (static_cast<int>(cell.kind) & static_cast<int>(ODCellKind::kLink))
    cell.kind = ODCellKind::kVisited;
}

void CODTextLayout::SetTimerOwner(void* hOwner, UINT nTimerId, bool bRunTimer) {
  m_hOwner = hOwner;
  m_nTimerId = nTimerId;
  m_bRunTimer = bRunTimer;
}

// If the timer cannot be set the text stays still, and if it cannot be killed the text still
// counts as moving, so a later call can try again.
void CODTextLayout::SetMoving(bool bOn) {
  if (bOn == m_bMoving) return;
  if (bOn)
    m_bMoving = StartMoving();
  else if (StopMoving())
    m_bMoving = false;
}

bool CODTextLayout::StartMoving() {
#ifdef _WIN32
  if (m_hOwner && m_bRunTimer)
    return ::SetTimer(static_cast<HWND>(m_hOwner), m_nTimerId, kMoveStepMs, nullptr) != 0;
#endif
  return true;
}

bool CODTextLayout::StopMoving() {
#ifdef _WIN32
  if (m_hOwner && m_bRunTimer) return ::KillTimer(static_cast<HWND>(m_hOwner), m_nTimerId) != FALSE;
#endif
  return true;
}

void CODTextLayout::StepMoving(int nWidth) {
  if (!m_bMoving) return;
  --m_nMoveOffset;
  // With an extent of 100 and nWidth 200 the offset runs from 0 to -100, and the next step puts it
  // at 200, the right edge.
  if (m_nMoveOffset < -m_nExtent) m_nMoveOffset = nWidth;
}

bool ODIsWebAddress(const std::string& strTarget) {
  std::string strLower;
  for (char c : strTarget.substr(0, 8))
    strLower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return strLower.rfind("http://", 0) == 0 || strLower.rfind("https://", 0) == 0;
}
