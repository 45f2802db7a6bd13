// Pixel plumbing shared by our image libraries: decoded RGBA into 32-bit DIB
// sections, and any bitmap or packed DIB back into 32-bit rows.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

namespace zqimg {

// Decoded pictures larger than this on either side are refused.
constexpr int kMaxSide = 16384;

inline BITMAPINFOHEADER TopDown32(int w, int h) {
  BITMAPINFOHEADER bih;
  std::memset(&bih, 0, sizeof bih);
  bih.biSize = sizeof bih;
  bih.biWidth = w;
  bih.biHeight = -h;
  bih.biPlanes = 1;
  bih.biBitCount = 32;
  bih.biCompression = BI_RGB;
  return bih;
}

// A 32-bit top-down DIB section from RGBA rows (as decoders give them).
inline HBITMAP BitmapFromRgba(const unsigned char* rgba, int w, int h) {
  if (!rgba || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  BITMAPINFOHEADER bih = TopDown32(w, h);
  void* bits = nullptr;
  HBITMAP hbm = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
  if (!hbm || !bits) return nullptr;
  unsigned char* out = static_cast<unsigned char*>(bits);
  const size_t count = size_t(w) * size_t(h);
  for (size_t i = 0; i < count; ++i) {
    out[4 * i + 0] = rgba[4 * i + 2];
    out[4 * i + 1] = rgba[4 * i + 1];
    out[4 * i + 2] = rgba[4 * i + 0];
    out[4 * i + 3] = rgba[4 * i + 3];
  }
  return hbm;
}

// A monochrome mask: white where the picture is transparent (alpha below 128).
inline HBITMAP MaskFromRgba(const unsigned char* rgba, int w, int h, bool* pbAnyTransparent) {
  if (pbAnyTransparent) *pbAnyTransparent = false;
  if (!rgba || w <= 0 || h <= 0) return nullptr;
  const int stride = ((w + 15) / 16) * 2;  // rows of CreateBitmap are WORD aligned
  std::vector<unsigned char> bits(size_t(stride) * size_t(h), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] < 128) {
        bits[size_t(y) * size_t(stride) + size_t(x / 8)] |=
            static_cast<unsigned char>(0x80 >> (x % 8));
        if (pbAnyTransparent) *pbAnyTransparent = true;
      }
    }
  }
  return ::CreateBitmap(w, h, 1, 1, bits.data());
}

// Any bitmap as RGBA rows, top-down.
inline bool RgbaFromBitmap(HBITMAP hbm, std::vector<unsigned char>* pRgba, int* pw, int* ph) {
  BITMAP bm;
  if (!hbm || !::GetObjectA(hbm, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0 ||
      bm.bmWidth > kMaxSide || bm.bmHeight > kMaxSide)
    return false;
  const int w = bm.bmWidth, h = bm.bmHeight;
  BITMAPINFOHEADER bih = TopDown32(w, h);
  std::vector<unsigned char> bgra(size_t(w) * size_t(h) * 4);
  HDC hdc = ::GetDC(nullptr);
  const int rows = ::GetDIBits(hdc, hbm, 0, UINT(h), bgra.data(),
                               reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hdc);
  if (rows != h) return false;
  pRgba->resize(bgra.size());
  // Bitmaps without alpha come back with 0 there: count them opaque.
  bool anyAlpha = bm.bmBitsPixel == 32;
  if (anyAlpha) {
    anyAlpha = false;
    for (size_t i = 3; i < bgra.size(); i += 4) anyAlpha = anyAlpha || bgra[i] != 0;
  }
  for (size_t i = 0; i < bgra.size(); i += 4) {
    (*pRgba)[i + 0] = bgra[i + 2];
    (*pRgba)[i + 1] = bgra[i + 1];
    (*pRgba)[i + 2] = bgra[i + 0];
    (*pRgba)[i + 3] = anyAlpha ? bgra[i + 3] : 255;
  }
  *pw = w;
  *ph = h;
  return true;
}

// A packed DIB in global memory (header, colour table, rows) as RGBA rows.
inline bool RgbaFromPackedDib(HGLOBAL hDib, std::vector<unsigned char>* pRgba, int* pw, int* ph) {
  if (!hDib) return false;
  const SIZE_T size = ::GlobalSize(hDib);
  if (size < sizeof(BITMAPINFOHEADER)) return false;
  const BYTE* p = static_cast<const BYTE*>(::GlobalLock(hDib));
  if (!p) return false;
  bool ok = false;
  BITMAPINFOHEADER bih;
  std::memcpy(&bih, p, sizeof bih);
  const LONG w = bih.biWidth, h = bih.biHeight < 0 ? -bih.biHeight : bih.biHeight;
  if (bih.biSize >= sizeof bih && bih.biSize < size && w > 0 && h > 0 && w <= kMaxSide &&
      h <= kMaxSide && bih.biPlanes == 1 &&
      (bih.biCompression == BI_RGB || bih.biCompression == BI_BITFIELDS)) {
    DWORD colours = bih.biClrUsed;
    if (colours == 0 && bih.biBitCount <= 8) colours = 1u << bih.biBitCount;
    if (colours > 256) colours = 256;
    SIZE_T table = SIZE_T(colours) * sizeof(RGBQUAD) + (bih.biCompression == BI_BITFIELDS ? 12 : 0);
    const SIZE_T stride = ((SIZE_T(w) * bih.biBitCount + 31) / 32) * 4;
    const SIZE_T need = bih.biSize + table + stride * SIZE_T(h);
    if (bih.biBitCount != 0 && need <= size) {
      // GDI turns every format it knows into one 32-bit section.
      BITMAPINFOHEADER out = TopDown32(int(w), int(h));
      void* bits = nullptr;
      HBITMAP hbm = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS,
                                       &bits, nullptr, 0);
      if (hbm) {
        HDC hdc = ::GetDC(nullptr);
        int rows = ::SetDIBits(hdc, hbm, 0, UINT(h), p + bih.biSize + table,
                               reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, hdc);
        if (rows == h) {
          ::GdiFlush();
          const unsigned char* src = static_cast<const unsigned char*>(bits);
          pRgba->resize(size_t(w) * size_t(h) * 4);
          for (size_t i = 0; i < pRgba->size(); i += 4) {
            (*pRgba)[i + 0] = src[i + 2];
            (*pRgba)[i + 1] = src[i + 1];
            (*pRgba)[i + 2] = src[i + 0];
            (*pRgba)[i + 3] = 255;
          }
          *pw = int(w);
          *ph = int(h);
          ok = true;
        }
        ::DeleteObject(hbm);
      }
    }
  }
  ::GlobalUnlock(hDib);
  return ok;
}

// Bytes into new movable global memory.
inline HGLOBAL GlobalFromBytes(const void* p, size_t n) {
  if (n == 0) return nullptr;
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
  if (!h) return nullptr;
  void* dst = ::GlobalLock(h);
  if (!dst) {
    ::GlobalFree(h);
    return nullptr;
  }
  std::memcpy(dst, p, n);
  ::GlobalUnlock(h);
  return h;
}

}  // namespace zqimg
