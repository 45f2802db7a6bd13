// Free functions on GDI bitmaps that the skinned windows, the owner-draw controls
// and the snapshot share: DIB sections, packed DIBs for the clipboard and JPEG
// snapshots, copies and framed draws, transparent draws, regions from skin
// images, and decoding GIF, PNG, BMP and JPEG data by its first bytes.
// Every object returned is the caller's; every failure returns none or 0 and
// leaves nothing behind.
#pragma once

#include "framework/paint/zq_draw_layout.h"

#include <windows.h>

// ---- DIB sections and packed DIBs -------------------------------------------------

// A new top-down DIB section: 1, 2, 4 and 8 bits with a colour table from the
// stock default palette, 16 bits as 5-6-5 bit fields, 24 and 32 bits plain; any
// other bit count is refused. Without ppBits the pixels are zeroed.
HBITMAP CreateDibSectionEx(int nWidth, int nHeight, int nBitCount, void** ppBits = nullptr);
// The same; the region functions make their 16-bit sections with it.
HBITMAP CreateDIB(int nWidth, int nHeight, int nBitCount, void** ppBits = nullptr);

// The bitmap as a packed DIB (header, colour table, pixels) in fixed global
// memory that the caller frees, at the bitmap's own depth. dwCompression is
// BI_RGB or a run-length code (BI_BITFIELDS is refused); without a palette the
// stock default palette is used.
HGLOBAL DdbToDib(HBITMAP hBitmap, DWORD dwCompression = BI_RGB, HPALETTE hPalette = nullptr);

BOOL GetBitmapSize(HBITMAP hBitmap, int* pnWidth, int* pnHeight);

// Copies (same sizes) or stretches (COLORONCOLOR) pSrc of hSource into pDest of
// hDest; absent rectangles mean the whole bitmap. The palette, when given and
// the screen uses one, is realised for the source.
BOOL CopyBitmap(HBITMAP hDest, HBITMAP hSource, HPALETTE hPalette = nullptr,
                const RECT* pSrc = nullptr, const RECT* pDest = nullptr);

// ---- drawing ----------------------------------------------------------------------

// The bitmap's pSrc (absent: all of it) laid over rcDest in the given mode.
void DrawBitmapEx(HDC hDC, const RECT& rcDest, HBITMAP hBitmap, ZQBitmapDrawMode nMode,
                  const RECT* pSrc = nullptr);

enum ZQTransparentKind : int {
  ZQTRANSPARENT_MASKED = 1,    // pixels of the colour leave the target visible
  ZQTRANSPARENT_INVERTED = 2,  // the picture is XORed onto the target
};
// Draws hBitmap at (x, y) with crTransparent left out. A width or height of 0
// takes the bitmap's size; negative ones mirror. bDisabled paints the picture's
// shape in the system's grey text colour. 1 when drawn; 0 for another kind, no
// bitmap, a bitmap whose size cannot be read, or no screen DC.
int DrawTransparentBitmap(HBITMAP hBitmap, COLORREF crTransparent, ZQTransparentKind nKind, HDC hDC,
                          int x, int y, int nWidth, int nHeight, BOOL bDisabled);

// ---- clipboard --------------------------------------------------------------------

// 1 when the clipboard took the bitmap (it owns it then), else 0; the clipboard
// is never left open.
int CopyBitmapToClipboard(HBITMAP hBitmap);

// The clipboard calls CopyBitmapToClipboard makes, replaceable so that a test
// can make one of them fail.
struct ZQClipboardApi {
  BOOL(WINAPI* pfnOpen)(HWND);
  BOOL(WINAPI* pfnEmpty)();
  HANDLE(WINAPI* pfnSetData)(UINT, HANDLE);
  BOOL(WINAPI* pfnClose)();
};
// Installs pApi (null: the system's); returns the one in use before.
ZQClipboardApi ZQSetClipboardApi(const ZQClipboardApi* pApi);

// ---- regions ----------------------------------------------------------------------

// All pixels whose colour differs from the key pixel (negative x: the last
// column, negative y: the last row), compared in 5-6-5. None when every pixel
// is the key, or on failure. Built in chunks of 800 rectangles.
HRGN BitmapToRegion(HBITMAP hBitmap, int nKeyX = -1, int nKeyY = -1);
inline HRGN RegionFromBitmap(HBITMAP hBitmap, int nKeyX, int nKeyY) {
  return BitmapToRegion(hBitmap, nKeyX, nKeyY);
}
// The same with a key colour.
HRGN RegionFromBitmapKey(HBITMAP hBitmap, COLORREF crKey);

// ---- decoding ---------------------------------------------------------------------

// GIF (first frame), PNG, BMP (own reader) or else JPEG data, by its first bytes;
// at most 5 bytes is refused. The bytes stay the caller's.
HBITMAP DecodeImage(const void* pData, size_t nLength);
// With a module: the resource of that name, type and language; without one:
// the whole file named lpszName (read sharing). DecodeImage of the bytes.
HBITMAP LoadImageFileOrResource(HMODULE hModule, LPCSTR lpszName, LPCSTR lpszType,
                                WORD wLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
