/*
 * Owns a 16-bit pixel buffer with its GDI header, and copies, blends and fills in that memory.
 * Create has to succeed first; without pixels the drawing operations return early. BltFrom and
 * BlendFrom get a matching pair of cut rectangles from Place and then walk the rows, while
 * FillRect applies the same origin and clip itself. BlendFill uses plain surface coordinates and
 * ignores both. Copies carry key pixels along like any others; here only BlendFill can spare them.
 */
#include "framework/paint/zq_dib_surface.h"

#include "framework/paint/zq_pixel565.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kBiBitFields = 3;

// a cut to b (both as left, top, right, bottom).
CRect Intersect(const CRect& a, const CRect& b) {
  // Rectangles that do not meet give right < left or bottom < top, so callers test IsRectEmpty
  // before using the result.
  return CRect(std::max<int>(a.left, b.left), std::max<int>(a.top, b.top),
               std::min<int>(a.right, b.right), std::min<int>(a.bottom, b.bottom));
}

// Blends nCount pixels of pOther into pDest, two at a time, the odd last one alone.
void BlendRow(uint16_t* pDest, const uint16_t* pOther, int nCount, int nAlpha) {
  int i = 0;
  for (; i + 1 < nCount; i += 2) {
    uint32_t nOld, nNew;
    // memcpy, because a row may start at an odd pixel and then be aligned to 2 bytes only. With
    // nCount 5 the loop takes pixels 0-1 and 2-3, and pixel 4 is left for the single blend.
    std::memcpy(&nOld, pDest + i, 4);
    std::memcpy(&nNew, pOther + i, 4);
    const uint32_t nPair = ZQBlend565Pair(nOld, nNew, nAlpha);
    std::memcpy(pDest + i, &nPair, 4);
  }
  if (i < nCount) pDest[i] = ZQBlend565(pDest[i], pOther[i], nAlpha);
}

}  // namespace

CZQDibSurface::~CZQDibSurface() = default;

uint16_t CZQDibSurface::RgbTo565(COLORREF crColor) { return ZQRgbTo565(crColor); }

uint16_t CZQDibSurface::GetPixel(int x, int y) const {
  if (!m_pPixels || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  return GetRow(y)[x];
}

uint16_t CZQDibSurface::GetKeyValue() const {
  // In top-left mode the key is read from the pixels at each call, so painting over (0, 0) changes
  // it.
  return m_nKeyMode == ZQKEY_TOP_LEFT ? GetPixel(0, 0) : ZQRgbTo565(m_crKey);
}

BOOL CZQDibSurface::Create(int nWidth, int nHeight) {
  Free();
  if (nWidth <= 0 || nHeight <= 0) return FALSE;
  const int nRowBytes = ZQRowBytes565(nWidth);
  m_pPixels.reset(new (std::nothrow) uint8_t[size_t(nRowBytes) * size_t(nHeight)]);
  m_pHeader.reset(new (std::nothrow) ZQDibHeader565{});
  // Either allocation may fail alone; Free then drops the other, so pixels and header exist
  // together or not at all.
  if (!m_pPixels || !m_pHeader) {
    Free();
    return FALSE;
  }
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nRowBytes = nRowBytes;
  ZQDibHeader565& h = *m_pHeader;
  h.biSize = 40;
  h.biWidth = nWidth;
  h.biHeight = -nHeight;
  h.biPlanes = 1;
  h.biBitCount = 16;
  // Without bit fields GDI would read 16-bit pixels as 5-5-5; the masks set below tell it that
  // green has six bits.
  h.biCompression = kBiBitFields;
  h.biSizeImage = uint32_t(nRowBytes) * uint32_t(nHeight);
  h.biClrUsed = 3;
  h.dwMasks[0] = 0xF800;
  h.dwMasks[1] = 0x07E0;
  h.dwMasks[2] = 0x001F;
  return TRUE;
}

void CZQDibSurface::Free() {
  m_pPixels.reset();
  m_pHeader.reset();
  m_nWidth = m_nHeight = m_nRowBytes = 0;
  m_crKey = 0;
  m_nKeyMode = ZQKEY_NONE;
}

void CZQDibSurface::SetColorKey(COLORREF crKey) {
  m_crKey = crKey;
  m_nKeyMode = ZQKEY_COLOR;
}

void CZQDibSurface::SetColorKeyAuto() { m_nKeyMode = ZQKEY_TOP_LEFT; }

void CZQDibSurface::SetColorKeyFromPixel(int x, int y) {
  if (!m_pPixels || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  // The key is kept as a COLORREF and GetKeyValue narrows it again, so the two conversions must
  // round-trip for this pixel to match its own key.
  SetColorKey(ZQ565ToRgb(GetRow(y)[x]));
}

BOOL CZQDibSurface::Place(const CZQDibSurface& src, const CRect* pSrc, int x, int y, int nDestWidth,
                          int nDestHeight, CRect* prcSrc, CRect* prcDest) const {
  CRect rcSrc = pSrc ? *pSrc : CRect(0, 0, src.m_nWidth, src.m_nHeight);
  CRect rcDest(x + m_nOriginX, y + m_nOriginY, x + m_nOriginX + rcSrc.Width(),
               y + m_nOriginY + rcSrc.Height());
  // Each cut moves the other rectangle's sides by the same amounts.
  auto cut = [](CRect& a, CRect& b, const CRect& bounds) {
    const CRect c = Intersect(a, bounds);
    // Ten source columns placed at x = -3 start as 0..10 and -3..7. Cutting the destination to
    // 0..7 moves its left side by 3, so the source becomes 3..10 and both stay 7 wide.
    b.left += c.left - a.left;
    b.top += c.top - a.top;
    b.right += c.right - a.right;
    b.bottom += c.bottom - a.bottom;
    a = c;
    return !a.IsRectEmpty();
  };
  // The source is cut to its own bounds first, then the destination to its size and the clip. The
  // first cut that leaves nothing ends the chain, and the output rectangles are not written.
  if (rcSrc.IsRectEmpty() || !cut(rcSrc, rcDest, CRect(0, 0, src.m_nWidth, src.m_nHeight)) ||
      !cut(rcDest, rcSrc, CRect(0, 0, nDestWidth, nDestHeight)) ||
      (!m_rcClip.IsRectEmpty() && !cut(rcDest, rcSrc, m_rcClip)))
    return FALSE;
  *prcSrc = rcSrc;
  *prcDest = rcDest;
  return TRUE;
}

void CZQDibSurface::FillRect(int x, int y, int nWidth, int nHeight, uint16_t nValue) {
  if (!m_pPixels) return;
  CRect rc(x + m_nOriginX, y + m_nOriginY, x + m_nOriginX + nWidth, y + m_nOriginY + nHeight);
  rc = Intersect(rc, CRect(0, 0, m_nWidth, m_nHeight));
  if (!m_rcClip.IsRectEmpty()) rc = Intersect(rc, m_rcClip);
  // An inverted rectangle must stop here, since std::fill with left beyond right would run out of
  // the row.
  if (rc.IsRectEmpty()) return;
  for (int row = rc.top; row < rc.bottom; ++row)
    std::fill(Row(row) + rc.left, Row(row) + rc.right, nValue);
}

namespace {

// The order in which rows i = 0 .. n - 1 of a copy are taken: from this
// surface onto itself further down, the bottom row first, so that no source
// row is written before it is read.
int CopyRow(int i, int n, bool bBottomUp) { return bBottomUp ? n - 1 - i : i; }

}  // namespace

BOOL CZQDibSurface::BltFrom(const CZQDibSurface& src, const CRect* pSrc, int x, int y) {
  if (!m_pPixels || !src.m_pPixels) return FALSE;
  CRect rcSrc, rcDest;
  // Nothing visible counts as success; FALSE is kept for missing pixels.
  if (!Place(src, pSrc, x, y, m_nWidth, m_nHeight, &rcSrc, &rcDest)) return TRUE;
  const bool bBottomUp = &src == this && rcDest.top > rcSrc.top;
  const int n = rcDest.Height();
  // memmove: within one row the source may overlap the destination too.
  for (int k = 0; k < n; ++k) {
    const int i = CopyRow(k, n, bBottomUp);
    std::memmove(Row(rcDest.top + i) + rcDest.left, src.GetRow(rcSrc.top + i) + rcSrc.left,
                 size_t(rcDest.Width()) * 2);
  }
  return TRUE;
}

BOOL CZQDibSurface::BlendFrom(const CZQDibSurface& src, const CRect* pSrc, int x, int y,
                              int nAlpha) {
  if (!m_pPixels || !src.m_pPixels) return FALSE;
  CRect rcSrc, rcDest;
  if (!Place(src, pSrc, x, y, m_nWidth, m_nHeight, &rcSrc, &rcDest)) return TRUE;
  // Each source row is copied out before blending. When a surface is blended onto itself one pixel
  // to the right, the pair written at columns 1 and 2 would otherwise feed the next source pair at
  // 2 and 3.
  std::vector<uint16_t> other(size_t(rcDest.Width()));
  const bool bBottomUp = &src == this && rcDest.top > rcSrc.top;
  const int n = rcDest.Height();
  for (int k = 0; k < n; ++k) {
    const int i = CopyRow(k, n, bBottomUp);
    std::memcpy(other.data(), src.GetRow(rcSrc.top + i) + rcSrc.left, other.size() * 2);
    BlendRow(Row(rcDest.top + i) + rcDest.left, other.data(), rcDest.Width(), nAlpha);
  }
  return TRUE;
}

BOOL CZQDibSurface::BlendFill(COLORREF crColor, const CRect* pRect, int nAlpha, BOOL bSkipKey) {
  if (!m_pPixels) return FALSE;
  const CRect rc = Intersect(pRect ? *pRect : CRect(0, 0, m_nWidth, m_nHeight),
                             CRect(0, 0, m_nWidth, m_nHeight));
  if (rc.IsRectEmpty()) return TRUE;
  const uint16_t nFill = ZQRgbTo565(crColor);
  const bool bKeyed = bSkipKey && m_nKeyMode != ZQKEY_NONE;
  const uint16_t nKey = GetKeyValue();
  // One row of solid colour serves every row and lets the unkeyed fill use BlendRow's pairs.
  std::vector<uint16_t> fill(size_t(rc.Width()), nFill);
  for (int row = rc.top; row < rc.bottom; ++row) {
    uint16_t* p = Row(row) + rc.left;
    if (!bKeyed) {
      BlendRow(p, fill.data(), rc.Width(), nAlpha);
      continue;
    }
    // Pixel by pixel, because a pair may hold one key pixel and one that has to be blended.
    for (int i = 0; i < rc.Width(); ++i)
      if (p[i] != nKey) p[i] = ZQBlend565(p[i], nFill, nAlpha);
  }
  return TRUE;
}

void CZQSpriteSheet::Free() {
  m_pSurface.reset();
  // With a count of 0, DrawFrame refuses every index. The tint colour is kept.
  m_nFrameCount = 0;
  m_nFrameWidth = 0;
  m_nFrameHeight = 0;
}
