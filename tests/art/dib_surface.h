// A 32-bit top-down DIB section selected into a memory DC: something to draw on
// and read back pixel by pixel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Gives tests pixel access to GDI bitmaps in one common form, 32-bit rows with the top row first.
// DibSurface owns a bitmap that GDI and direct memory writes share, so its accessors flush GDI
// before touching the pixels. BitmapPixels instead takes a one-time copy of an existing bitmap,
// which later drawing does not change. DibSectionFromPacked turns packed bytes into a bitmap
// handle. Check ok() before reading pixels from either class.
class DibSurface {
 public:
  DibSurface(int nWidth, int nHeight, COLORREF crFill = RGB(0, 0, 0))
      : m_nWidth(nWidth), m_nHeight(nHeight) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = nWidth;
    // A negative height makes the rows top-down, which lets y * width + x find a pixel. 32-bit
    // rows need no padding.
    bi.bmiHeader.biHeight = -nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits),
                                   nullptr, 0);
    // The previous bitmap is kept because the destructor must select it back: GDI does not delete
    // a bitmap still selected into a DC.
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    Fill(crFill);
  }
  ~DibSurface() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  // A copy would release the same GDI handles twice.
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  HDC dc() const { return m_hDC; }
  HBITMAP bitmap() const { return m_hBitmap; }
  int width() const { return m_nWidth; }
  int height() const { return m_nHeight; }
  bool ok() const { return m_hDC && m_hBitmap && m_pBits; }

  void Fill(COLORREF cr) { FillRect(0, 0, m_nWidth, m_nHeight, cr); }
  // Fills x0 to x1 - 1 and y0 to y1 - 1 without clipping, so the caller must keep the rectangle
  // inside the surface.
  void FillRect(int x0, int y0, int x1, int y1, COLORREF cr) {
    ::GdiFlush();
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) m_pBits[y * m_nWidth + x] = ToPixel(cr);
  }
  // The pixel as a COLORREF (red in the low byte).
  COLORREF Pixel(int x, int y) const {
    ::GdiFlush();
    const uint32_t p = m_pBits[y * m_nWidth + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  const uint32_t* bits() const {
    ::GdiFlush();
    // This is the live memory, not a copy; after more GDI drawing, call bits() again so that the
    // batched calls are flushed.
    return m_pBits;
  }

 private:
  // COLORREF keeps red in the low byte, the DIB keeps blue there. RGB(255, 128, 0) is 0x000080FF
  // as a COLORREF and becomes 0x00FF8000 here.
  static uint32_t ToPixel(COLORREF cr) {
    return (uint32_t(GetRValue(cr)) << 16) | (uint32_t(GetGValue(cr)) << 8) | GetBValue(cr);
  }
  int m_nWidth, m_nHeight;
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  uint32_t* m_pBits = nullptr;
};

// The pixels of any bitmap, read through GetDIBits as 32-bit top-down rows.
class BitmapPixels {
 public:
  explicit BitmapPixels(HBITMAP hBitmap) {
    BITMAP bm = {};
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof bm, &bm)) return;
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = m_nWidth;
    bi.bmiHeader.biHeight = -m_nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    m_pixels = new uint32_t[size_t(m_nWidth) * size_t(m_nHeight)];
    HDC hScreen = ::GetDC(nullptr);
    // On failure the buffer is dropped, so ok() turns false although width and height stay set.
    if (!::GetDIBits(hScreen, hBitmap, 0, UINT(m_nHeight), m_pixels, &bi, DIB_RGB_COLORS)) {
      delete[] m_pixels;
      m_pixels = nullptr;
    }
    ::ReleaseDC(nullptr, hScreen);
  }
  ~BitmapPixels() { delete[] m_pixels; }
  BitmapPixels(const BitmapPixels&) = delete;
  BitmapPixels& operator=(const BitmapPixels&) = delete;

  bool ok() const { return m_pixels != nullptr; }
  int width() const { return m_nWidth; }
  int height() const { return m_nHeight; }
  COLORREF Pixel(int x, int y) const {
    const uint32_t p = m_pixels[y * m_nWidth + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int m_nWidth = 0, m_nHeight = 0;
  uint32_t* m_pixels = nullptr;
};

// A DIB section (selected nowhere, owned by the caller) holding a packed DIB
// without colour table, as PackedDib24 builds one.
inline HBITMAP DibSectionFromPacked(const std::vector<uint8_t>& dib) {
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(dib.data()),
                                       DIB_RGB_COLORS, &pBits, nullptr, 0);
  // Skips the 40-byte header; a colour table would be copied as pixels. Row order and padding
  // already match, because the section is created from the same header.
  if (hBitmap) std::memcpy(pBits, dib.data() + 40, dib.size() - 40);
  return hBitmap;
}
