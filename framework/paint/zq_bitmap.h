// CZQBitmap: the bitmap every skinned window draws with. Loads .bmp files with its
// own checked reader, other pictures through the OLE picture loader, and bitmap
// resources; draws at a point, centred, tiled, stretched, masked or as a nine-part
// grid. Beside it, free functions that load pictures from a module's resources.
#pragma once

#include "afx/gdi.h"
#include "afx/object.h"

#include <windows.h>

#include <cstddef>

// A CBitmap (it owns the handle) with run-time class information.
class CZQBitmap : public CBitmap, public CObject {
  DECLARE_DYNAMIC(CZQBitmap)

 public:
  // Draw flags; tile goes before stretch, and stretch before centring.
  enum : UINT {
    DRAW_HCENTER = 0x01,
    DRAW_VCENTER = 0x02,
    DRAW_TILE = 0x04,
    DRAW_STRETCH = 0x08,
    DRAW_MASKED = 0x10,
  };

  CZQBitmap() = default;
  ~CZQBitmap() override;
  CZQBitmap(const CZQBitmap&) = delete;
  CZQBitmap& operator=(const CZQBitmap&) = delete;

  // attributes
  BOOL GetSize(int& nWidth, int& nHeight) const;
  HPALETTE GetPalette() const { return m_hPalette; }
  int GetColorCount() const { return m_nColors; }

  // operations
  // A path holding ".bmp" (any case) is read by the own reader from nOffset, nLength
  // bytes (0: to the end of the file); any other path goes to LoadPicture. bDib is
  // passed on and has no effect.
  BOOL LoadFile(LPCSTR lpszPath, BOOL bDib = TRUE, int nOffset = 0, int nLength = 0);
  BOOL LoadPicture(LPCSTR lpszPath);
  // A packed DIB (header, colour table, pixels) of nSize bytes, checked first.
  BOOL LoadDib(const void* pPackedDib, size_t nSize);
  // Without bDib: LoadBitmap from the module that holds the name; with it: the
  // RT_BITMAP resource of the resource module through LoadDib, keeping its palette.
  BOOL LoadResource(LPCSTR lpszName, BOOL bDib);
  BOOL LoadResourceId(UINT nId, BOOL bDib) { return LoadResource(MAKEINTRESOURCEA(nId), bDib); }

  // Draws into (x, y) with the given size (0 x 0: the source's size, no clipping).
  // pSrc, pMask and pSrcSize may be null. 0 when there is no bitmap, else 1.
  int Draw(HDC hDC, int x, int y, int nWidth, int nHeight, UINT nFlags = 0,
           const POINT* pSrc = nullptr, const POINT* pMask = nullptr,
           const SIZE* pSrcSize = nullptr);
  int DrawAt(HDC hDC, int x, int y, UINT nFlags = 0, const POINT* pSrc = nullptr,
             const POINT* pMask = nullptr, const SIZE* pSrcSize = nullptr) {
    return Draw(hDC, x, y, 0, 0, nFlags, pSrc, pMask, pSrcSize);
  }
  // The rectangle's right and bottom are inclusive; without one, the client area of
  // the DC's window (nothing when the DC has no window).
  int DrawInRect(HDC hDC, const RECT* pRect, UINT nFlags = 0, const POINT* pSrc = nullptr,
                 const POINT* pMask = nullptr, const SIZE* pSrcSize = nullptr);
  // Cuts the bitmap in 3 x 3 cells: corners as they are, edges and centre tiled.
  int DrawNineGrid(HDC hDC, const RECT& rect, int nInflate, BOOL bDrawCenter);
  int RealizePalette(HWND hWnd, HDC hDC, BOOL bForceBackground);

  // implementation
 private:
  BOOL MakeFromDib(const BITMAPINFO* pInfo, const void* pBits, UINT nColors);
  void DrawOne(HDC hDC, HDC hMem, HDC hScratch, int x, int y, int nSrcX, int nSrcY, int nMaskX,
               int nMaskY, int nSrcW, int nSrcH, bool bMasked) const;
  void DeletePalette();

 public:
  DWORD m_dwRop = SRCCOPY;        // raster operation of unmasked drawing
  int m_bPalBackground = 1;       // force-background value used when drawing
  HPALETTE m_hPalette = nullptr;  // only for palette screens and DIBs with a colour table
  int m_nColors = 0;              // entries of the last DIB's colour table
};

// A new bitmap from a module's resources, owned by the caller, or null. nType: 0 bitmap
// (LoadBitmap from hModule), 1 "JPG", 2 "JPEG", 3 "GIF" (through LoadPictureResource).
HBITMAP LoadResourceImage(HMODULE hModule, LPCSTR lpszName, int nType);
inline HBITMAP LoadResourceImageId(HMODULE hModule, UINT nId, int nType) {
  return LoadResourceImage(hModule, MAKEINTRESOURCEA(nId), nType);
}
// A picture resource decoded by the OLE picture loader into a screen-compatible
// bitmap owned by the caller, or null. A null module means the resource module.
HBITMAP LoadPictureResource(HMODULE hModule, LPCSTR lpszName, LPCSTR lpszType);
