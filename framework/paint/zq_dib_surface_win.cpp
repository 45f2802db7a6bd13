// The GDI side of the surface and the sprite sheet.
#include "framework/paint/zq_dib_surface.h"

#include "framework/paint/zq_image.h"
#include "framework/paint/zq_pixel565.h"

#include "afx/gdi.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

const BITMAPINFO* Info(const ZQDibHeader565* pHeader) {
  return reinterpret_cast<const BITMAPINFO*>(pHeader);
}

// Bits per pixel of what a DC draws into: a memory DC's bitmap, else the device.
int DcBitsPerPixel(HDC hDC) {
  if (::GetObjectType(hDC) == OBJ_MEMDC) {
    BITMAP bm{};
    if (::GetObjectA(::GetCurrentObject(hDC, OBJ_BITMAP), sizeof bm, &bm))
      return bm.bmBitsPixel * bm.bmPlanes;
  }
  return ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
}

uint32_t ColourDistance(COLORREF a, COLORREF b) {
  return a > b ? uint32_t(a - b) : uint32_t(b - a);
}

}  // namespace

BOOL CZQDibSurface::CreateFromBitmap(HBITMAP hBitmap) {
  int w = 0, h = 0;
  if (!GetBitmapSize(hBitmap, &w, &h) || w <= 0 || h <= 0) return FALSE;
  void* pBits = nullptr;
  CBitmap section;
  section.Attach(CreateDIB(w, h, 16, &pBits));
  if (!section.m_hObject || !CopyBitmap(section, hBitmap)) return FALSE;
  if (!Create(w, h)) return FALSE;
  ::GdiFlush();
  // A 16-bit DIB row and a surface row are both padded to 4 bytes.
  std::memcpy(m_pPixels.get(), pBits, size_t(m_nRowBytes) * size_t(m_nHeight));
  return TRUE;
}

HBITMAP CZQDibSurface::ToBitmap() const {
  if (!m_pPixels) return nullptr;
  HDC hScreen = ::GetDC(nullptr);
  if (!hScreen) return nullptr;
  CBitmap bitmap;
  CDC dc;
  BOOL ok =
      bitmap.CreateCompatibleBitmap(hScreen, m_nWidth, m_nHeight) && dc.CreateCompatibleDC(hScreen);
  ::ReleaseDC(nullptr, hScreen);
  if (!ok) return nullptr;
  {
    CSelectScope sel(dc);
    if (!sel.Select(bitmap) ||
        !::SetDIBitsToDevice(dc, 0, 0, DWORD(m_nWidth), DWORD(m_nHeight), 0, 0, 0, UINT(m_nHeight),
                             m_pPixels.get(), Info(m_pHeader.get()), DIB_RGB_COLORS))
      return nullptr;
  }
  return bitmap.Detach();
}

int CZQDibSurface::DrawToDC(HDC hDC, const CRect* pSrc, int x, int y) const {
  if (!m_pPixels || !hDC) return 0;
  CRect rcSrc, rcDest;
  if (!Place(*this, pSrc, x, y, kDcBounds, kDcBounds, &rcSrc, &rcDest)) return 1;
  // The source y counts from the bottom, as GDI reads a top-down DIB here.
  const int nLines =
      ::SetDIBitsToDevice(hDC, rcDest.left, rcDest.top, DWORD(rcDest.Width()),
                          DWORD(rcDest.Height()), rcSrc.left, m_nHeight - rcSrc.bottom, 0,
                          UINT(m_nHeight), m_pPixels.get(), Info(m_pHeader.get()), DIB_RGB_COLORS);
  return nLines > 0 ? 1 : 0;
}

int CZQDibSurface::DrawKeyedToDC(HDC hDC, const CRect* pSrc, int x, int y) const {
  if (m_nKeyMode == ZQKEY_NONE) return DrawToDC(hDC, pSrc, x, y);
  if (!m_pPixels || !hDC) return 0;
  CRect rcSrc, rcDest;
  if (!Place(*this, pSrc, x, y, kDcBounds, kDcBounds, &rcSrc, &rcDest)) return 1;
  return DcBitsPerPixel(hDC) == 16 ? DrawKeyed16(hDC, rcSrc, rcDest)
                                   : DrawKeyedMasked(hDC, rcSrc, rcDest);
}

// A 16-bit target: its pixels under the rectangle come into a 5-6-5 section,
// the non-key pixels go over them, and the section goes back. No GDI masks.
int CZQDibSurface::DrawKeyed16(HDC hDC, const CRect& rcSrc, const CRect& rcDest) const {
  const int cx = rcDest.Width(), cy = rcDest.Height();
  void* pvBits = nullptr;
  CBitmap section;
  section.Attach(CreateDIB(cx, cy, 16, &pvBits));
  CDC dc;
  if (!section.m_hObject || !dc.CreateCompatibleDC(hDC)) return 0;
  CSelectScope sel(dc);
  if (!sel.Select(section)) return 0;
  dc.BitBlt(0, 0, cx, cy, hDC, rcDest.left, rcDest.top, SRCCOPY);
  ::GdiFlush();
  const uint16_t nKey = GetKeyValue();
  const int nStride = ZQRowBytes565(cx);
  for (int row = 0; row < cy; ++row) {
    auto* pDest =
        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pvBits) + size_t(row) * nStride);
    const uint16_t* pSrcRow = GetRow(rcSrc.top + row) + rcSrc.left;
    for (int i = 0; i < cx; ++i)
      if (pSrcRow[i] != nKey) pDest[i] = pSrcRow[i];
  }
  return ::BitBlt(hDC, rcDest.left, rcDest.top, cx, cy, dc, 0, 0, SRCCOPY) ? 1 : 0;
}

// Any other target: the surface drawn into a bitmap like the target, the key
// taken back from that bitmap (5-6-5 may not give the stored colour back), a
// mask from it, then AND mask and OR picture.
int CZQDibSurface::DrawKeyedMasked(HDC hDC, const CRect& rcSrc, const CRect& rcDest) const {
  CDCHandle target(hDC);
  const COLORREF crOldBk = target.SetBkColor(RGB(255, 255, 255));
  const COLORREF crOldText = target.SetTextColor(RGB(0, 0, 0));
  auto finish = [&](int nResult) {
    target.SetBkColor(crOldBk);
    target.SetTextColor(crOldText);
    return nResult;
  };
  CDC dcPic, dcMask;
  CBitmap pic, mask;
  if (!dcPic.CreateCompatibleDC(hDC) || !dcMask.CreateCompatibleDC(hDC) ||
      !pic.CreateCompatibleBitmap(hDC, m_nWidth, m_nHeight) ||
      !mask.CreateBitmap(m_nWidth, m_nHeight, 1, 1, nullptr))
    return finish(0);
  CSelectScope selPic(dcPic), selMask(dcMask);
  if (!selPic.Select(pic) || !selMask.Select(mask)) return finish(0);
  ::SetDIBitsToDevice(dcPic, 0, 0, DWORD(m_nWidth), DWORD(m_nHeight), 0, 0, 0, UINT(m_nHeight),
                      m_pPixels.get(), Info(m_pHeader.get()), DIB_RGB_COLORS);

  COLORREF crKey = 0;
  if (m_nKeyMode == ZQKEY_TOP_LEFT) {
    crKey = dcPic.GetPixel(0, 0);
  } else {
    uint32_t nBest = 0xFFFFFFFFu;
    for (int py = rcSrc.top; py < rcSrc.bottom && nBest; ++py)
      for (int px = rcSrc.left; px < rcSrc.right && nBest; ++px) {
        const COLORREF c = dcPic.GetPixel(px, py);
        const uint32_t d = ColourDistance(c, m_crKey);
        if (d < nBest) {
          nBest = d;
          crKey = c;
        }
      }
  }
  dcPic.SetBkColor(crKey);
  dcMask.BitBlt(0, 0, m_nWidth, m_nHeight, dcPic, 0, 0, SRCCOPY);
  // Key pixels of the picture go black, so ORing leaves the target there.
  dcPic.SetBkColor(RGB(0, 0, 0));
  dcPic.SetTextColor(RGB(255, 255, 255));
  dcPic.BitBlt(0, 0, m_nWidth, m_nHeight, dcMask, 0, 0, SRCAND);

  const int cx = rcDest.Width(), cy = rcDest.Height();
  target.BitBlt(rcDest.left, rcDest.top, cx, cy, dcMask, rcSrc.left, rcSrc.top, SRCAND);
  target.BitBlt(rcDest.left, rcDest.top, cx, cy, dcPic, rcSrc.left, rcSrc.top, SRCPAINT);
  return finish(1);
}

// ---- sprite sheet -----------------------------------------------------------------

int CZQSpriteSheet::DrawFrame(HDC hDC, int nIndex, int x, int y, UINT nFlags) const {
  if (!m_pSurface || !m_pSurface->HasPixels() || nIndex < 0 || nIndex >= m_nFrameCount) return 0;
  const CRect rcFrame = FrameRect(nIndex);
  if (!(nFlags & (DRAW_TRANSPARENT | DRAW_TINT_STRONG | DRAW_TINT_LIGHT)))
    return m_pSurface->DrawToDC(hDC, &rcFrame, x, y);

  CZQDibSurface scratch;
  if (!scratch.Create(m_nFrameWidth, m_nFrameHeight)) return 0;
  if (nFlags & DRAW_TRANSPARENT) {
    // The corner nearer to teal (the left one on a tie) holds the transparent colour.
    const int nHint = CZQDibSurface::RgbTo565(kTransparentHint);
    const int nLeft = m_pSurface->GetPixel(rcFrame.left, 0);
    const int nRight = m_pSurface->GetPixel(rcFrame.right - 1, 0);
    const bool bLeft = std::abs(nLeft - nHint) <= std::abs(nRight - nHint);
    m_pSurface->SetColorKeyFromPixel(bLeft ? rcFrame.left : rcFrame.right - 1, 0);
    scratch.BltFrom(*m_pSurface, &rcFrame, 0, 0);
    if (bLeft)
      scratch.SetColorKeyAuto();
    else
      scratch.SetColorKeyFromPixel(m_nFrameWidth - 1, 0);
    if (nFlags & DRAW_TINT_STRONG)
      scratch.BlendFill(m_crTint, nullptr, 150, TRUE);
    else if (nFlags & DRAW_TINT_LIGHT)
      scratch.BlendFill(m_crTint, nullptr, 220, TRUE);
    return scratch.DrawKeyedToDC(hDC, nullptr, x, y);
  }
  scratch.FillRect(0, 0, m_nFrameWidth, m_nFrameHeight, CZQDibSurface::RgbTo565(m_crTint));
  scratch.BlendFrom(*m_pSurface, &rcFrame, 0, 0, (nFlags & DRAW_TINT_STRONG) ? 25 : 50);
  return scratch.DrawToDC(hDC, nullptr, x, y);
}
