// A skin's own copy: 16-bit 5-6-5 top-down pixels, made from a bitmap and
// turned back into a device bitmap for drawing.
#pragma once

#include <windows.h>

class CODSkinSurface {
 public:
  CODSkinSurface() = default;
  ~CODSkinSurface() { Free(); }
  CODSkinSurface(const CODSkinSurface&) = delete;
  CODSkinSurface& operator=(const CODSkinSurface&) = delete;

  // (Re)creates the copy at the bitmap's size; the bitmap stays the caller's.
  BOOL CreateFromBitmap(HBITMAP hBitmap);
  void Free();
  BOOL HasPixels() const { return m_hDib != nullptr; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  // A new screen-compatible bitmap of the pixels (the caller deletes it).
  HBITMAP ToBitmap() const;
  // The colour key; CLR_INVALID for none.
  void SetColorKey(COLORREF cr) { m_crKey = cr; }
  COLORREF GetColorKey() const { return m_crKey; }

 private:
  HBITMAP m_hDib = nullptr;
  void* m_pBits = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  COLORREF m_crKey = CLR_INVALID;
};
