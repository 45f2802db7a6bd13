// Window regions from pixels: the runs of each row that differ from a key value
// become one-pixel-high rectangles, handed on in chunks of at most 800, so no
// single region request grows without bound. Portable; the GDI side turns each
// chunk into a region and ORs it into the result.
#pragma once

#include "afx/geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

constexpr size_t kZQRegionChunk = 800;

class CZQRegionRuns {
 public:
  // Gets each full chunk, and the rest at Finish; rcBounds covers the chunk.
  using ChunkSink = std::function<bool(const CRect* pRects, size_t nCount, const CRect& rcBounds)>;

  explicit CZQRegionRuns(ChunkSink sink);

  // Row y of nWidth pixels: each run of pixels other than nKey, from column a to
  // column b inclusive, becomes (a, y, b + 1, y + 1).
  void AddRow(const uint16_t* pRow, int nWidth, int y, uint16_t nKey);
  void AddRun(int nLeft, int nRight, int y);  // nRight exclusive
  // Hands on what is left. False when a sink call failed (now or before).
  bool Finish();

  size_t RectCount() const { return m_nTotal; }

 private:
  void Flush();

  ChunkSink m_sink;
  std::vector<CRect> m_rects;
  CRect m_rcBounds;
  size_t m_nTotal = 0;
  bool m_bFailed = false;
};
