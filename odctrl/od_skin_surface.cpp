/*
 * Copies a bitmap into a 16-bit DIB section owned by the object, and makes device bitmaps from it
 * on request. CreateFromBitmap frees the former copy first and stores the new handle, bits and
 * size only once the blit has worked, so a failure leaves the surface empty.
 */
#include "odctrl/od_skin_surface.h"

namespace {

// With BI_BITFIELDS the three colour masks are read straight after the header, which is why they
// share one struct.
struct Bitfields565 {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

}  // namespace

void CODSkinSurface::Free() {
  if (m_hDib) ::DeleteObject(m_hDib);
  m_hDib = nullptr;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = 0;
  // The key goes with the pixels, so SetColorKey has to follow CreateFromBitmap, which calls Free.
  m_crKey = CLR_INVALID;
}

BOOL CODSkinSurface::CreateFromBitmap(HBITMAP hBitmap) {
  Free();
  BITMAP bm = {};
  if (!hBitmap || !::GetObjectA(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return FALSE;
  Bitfields565 bi = {};
  bi.header.biSize = sizeof(BITMAPINFOHEADER);
  bi.header.biWidth = bm.bmWidth;
  // A negative height makes the first row in memory the top one.
  bi.header.biHeight = -bm.bmHeight;
  bi.header.biPlanes = 1;
  bi.header.biBitCount = 16;
  bi.header.biCompression = BI_BITFIELDS;
  bi.masks[0] = 0xF800;
  bi.masks[1] = 0x07E0;
  bi.masks[2] = 0x001F;
  HDC hScreen = ::GetDC(nullptr);
  HDC hSrc = ::CreateCompatibleDC(hScreen);
  HDC hDst = ::CreateCompatibleDC(hScreen);
  void* pBits = nullptr;
  HBITMAP hDib = ::CreateDIBSection(hScreen, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS,
                                    &pBits, nullptr, 0);
  BOOL bOk = FALSE;
  if (hSrc && hDst && hDib) {
    HGDIOBJ hOldSrc = ::SelectObject(hSrc, hBitmap);
    HGDIOBJ hOldDst = ::SelectObject(hDst, hDib);
    bOk = ::BitBlt(hDst, 0, 0, bm.bmWidth, bm.bmHeight, hSrc, 0, 0, SRCCOPY);
    ::SelectObject(hDst, hOldDst);
    ::SelectObject(hSrc, hOldSrc);
    ::GdiFlush();
  }
  if (hDst) ::DeleteDC(hDst);
  if (hSrc) ::DeleteDC(hSrc);
  ::ReleaseDC(nullptr, hScreen);
  if (!bOk) {
    if (hDib) ::DeleteObject(hDib);
    return FALSE;
  }
  m_hDib = hDib;
  m_pBits = pBits;
  m_nWidth = bm.bmWidth;
  m_nHeight = bm.bmHeight;
  return TRUE;
}

HBITMAP CODSkinSurface::ToBitmap() const {
  if (!m_hDib) return nullptr;
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, m_nWidth, m_nHeight);
  HDC hSrc = ::CreateCompatibleDC(hScreen);
  HDC hDst = ::CreateCompatibleDC(hScreen);
  // A bitmap made without both DCs would hold no copied pixels, so it is deleted and null
  // returned.
  if (hBitmap && hSrc && hDst) {
    HGDIOBJ hOldSrc = ::SelectObject(hSrc, m_hDib);
    HGDIOBJ hOldDst = ::SelectObject(hDst, hBitmap);
    ::BitBlt(hDst, 0, 0, m_nWidth, m_nHeight, hSrc, 0, 0, SRCCOPY);
    ::SelectObject(hDst, hOldDst);
    ::SelectObject(hSrc, hOldSrc);
  } else if (hBitmap) {
    ::DeleteObject(hBitmap);
    hBitmap = nullptr;
  }
  if (hDst) ::DeleteDC(hDst);
  if (hSrc) ::DeleteDC(hSrc);
  ::ReleaseDC(nullptr, hScreen);
  return hBitmap;
}
