/*
 * Scans pixel rows for runs that differ from the key and buffers each run as a rectangle, growing
 * a bounding box along with them. A buffer that reaches the chunk size goes to the sink at once.
 * Finish must follow the last row, or the remainder is not delivered.
 */
#include "framework/paint/zq_region_runs.h"

#include <utility>

CZQRegionRuns::CZQRegionRuns(ChunkSink sink) : m_sink(std::move(sink)) {
  m_rects.reserve(kZQRegionChunk);
}

void CZQRegionRuns::AddRow(const uint16_t* pRow, int nWidth, int y, uint16_t nKey) {
  int x = 0;
  while (x < nWidth) {
    while (x < nWidth && pRow[x] == nKey) ++x;
    const int nStart = x;
    while (x < nWidth && pRow[x] != nKey) ++x;
    // With key 0, the row 0 5 5 0 gives the run 1 to 3. Trailing key pixels leave x equal to
    // nStart and add nothing.
    if (x > nStart) AddRun(nStart, x, y);
  }
}

void CZQRegionRuns::AddRun(int nLeft, int nRight, int y) {
  const CRect rc(nLeft, y, nRight, y + 1);
  if (m_rects.empty()) {
    m_rcBounds = rc;
  } else {
    m_rcBounds.left = std::min<int>(m_rcBounds.left, rc.left);
    m_rcBounds.top = std::min<int>(m_rcBounds.top, rc.top);
    m_rcBounds.right = std::max<int>(m_rcBounds.right, rc.right);
    m_rcBounds.bottom = std::max<int>(m_rcBounds.bottom, rc.bottom);
  }
  m_rects.push_back(rc);
  ++m_nTotal;
  if (m_rects.size() == kZQRegionChunk) Flush();
}

void CZQRegionRuns::Flush() {
  if (m_rects.empty()) return;
  // After one failed sink call the later chunks are dropped without calling it again, though
  // m_nTotal still counts their rectangles.
  if (!m_bFailed && !m_sink(m_rects.data(), m_rects.size(), m_rcBounds)) m_bFailed = true;
  m_rects.clear();
}

bool CZQRegionRuns::Finish() {
  Flush();
  return !m_bFailed;
}
