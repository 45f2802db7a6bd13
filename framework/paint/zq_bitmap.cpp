/*
 * Loads bitmaps from files, resources and memory into one GDI handle and draws them. The bytes of
 * a .bmp file or packed DIB are checked first and then meet in MakeFromDib, which builds the
 * bitmap and, on a palette screen, its palette; other pictures are decoded through OLE and
 * rendered into a screen-compatible bitmap. Drawing at a point, in a rectangle or as a nine-part
 * grid ends in Draw, which sets up a memory DC, palette, clip and scratch bitmap, paints, and
 * undoes that set-up before it returns. A load has to succeed before Draw has anything to show.
 */
#include "framework/paint/zq_bitmap.h"

#include "afx/module.h"
#include "framework/paint/zq_dib_layout.h"

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// CBitmap carries no run-time class of its own: the base reported is CObject's.
IMPLEMENT_DYNAMIC(CZQBitmap, CObject)

namespace {
// Matches ".bmp" anywhere in the path, not just at its end: "A.BMP" and "a.bmp.old" both match,
// and so does a folder named "x.bmp".
bool HasBmpExtension(LPCSTR lpszPath) {
  std::string s(lpszPath);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s.find(".bmp") != std::string::npos;
}

// Reads nLength bytes (0: the rest of the file) from nOffset; false on any short read.
bool ReadFileBlock(LPCSTR lpszPath, int nOffset, int nLength, std::vector<uint8_t>& out) {
  if (nOffset < 0 || nLength < 0) return false;
  HANDLE h = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = false;
  LARGE_INTEGER size;
  if (::GetFileSizeEx(h, &size) && size.QuadPart >= nOffset) {
    // A block that runs past the end is refused, not shortened: in a 100-byte file, offset 60
    // leaves 40 bytes, so a length of 50 fails. An offset equal to the size leaves 0 bytes and
    // fails too, so success means a block that is not empty.
    const LONGLONG nAvail = size.QuadPart - nOffset;
    const LONGLONG nWant = nLength ? nLength : nAvail;
    // The reader takes bitmaps, not whole disks: a block must fit in 256 MB.
    if (nWant > 0 && nWant <= nAvail && nWant <= (LONGLONG(1) << 28)) {
      out.resize(size_t(nWant));
      LARGE_INTEGER pos;
      pos.QuadPart = nOffset;
      DWORD nRead = 0;
      ok = ::SetFilePointerEx(h, pos, nullptr, FILE_BEGIN) &&
           ::ReadFile(h, out.data(), DWORD(nWant), &nRead, nullptr) && nRead == DWORD(nWant);
    }
  }
  ::CloseHandle(h);
  return ok;
}

// Multiplies both figures because a device may spread a pixel's bits over planes: 4 planes of 1
// bit give 4. MakeFromDib builds a palette only when the result is 8 or less.
int ScreenBitsPerPixel() {
  HDC hScreen = ::GetDC(nullptr);
  const int n = ::GetDeviceCaps(hScreen, BITSPIXEL) * ::GetDeviceCaps(hScreen, PLANES);
  ::ReleaseDC(nullptr, hScreen);
  return n;
}

// Decodes a whole picture file or resource held in memory; the caller releases it.
IPicture* DecodePicture(const void* pData, size_t nSize) {
  if (!pData || nSize == 0) return nullptr;
  HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
  if (!hMem) return nullptr;
  void* p = ::GlobalLock(hMem);
  if (!p) {
    ::GlobalFree(hMem);
    return nullptr;
  }
  // The stream needs movable global memory that it can own, so the caller's bytes are copied and
  // may go away as soon as this function returns.
  std::memcpy(p, pData, nSize);
  ::GlobalUnlock(hMem);
  IStream* pStream = nullptr;
  // TRUE hands the memory to the stream, whose last Release frees it. Only when no stream was made
  // does the block still have to be freed here.
  if (FAILED(::CreateStreamOnHGlobal(hMem, TRUE, &pStream))) {
    ::GlobalFree(hMem);
    return nullptr;
  }
  IPicture* pPicture = nullptr;
  if (FAILED(::OleLoadPicture(pStream, LONG(nSize), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&pPicture)))) {
    pPicture = nullptr;
  }
  pStream->Release();
  return pPicture;
}

// Renders a decoded picture into a new bitmap compatible with the screen.
HBITMAP RenderPicture(IPicture* pPicture) {
  // Zero to start with, so that a failed size query gives cx or cy of 0 and ends in a null result,
  // not a bitmap of random size.
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  pPicture->get_Width(&hmWidth);
  pPicture->get_Height(&hmHeight);
  HDC hScreen = ::GetDC(nullptr);
  // OLE gives sizes in hundredths of a millimetre, 2540 to the inch. At 96 dots per inch a width
  // of 5080 becomes 5080 * 96 / 2540 = 192 pixels.
  const int cx = ::MulDiv(hmWidth, ::GetDeviceCaps(hScreen, LOGPIXELSX), 2540);
  const int cy = ::MulDiv(hmHeight, ::GetDeviceCaps(hScreen, LOGPIXELSY), 2540);
  HBITMAP hBitmap = nullptr;
  if (cx > 0 && cy > 0) hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
  HDC hMem = hBitmap ? ::CreateCompatibleDC(hScreen) : nullptr;
  bool ok = false;
  if (hMem) {
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    // OLE pictures are drawn upside down: source from the bottom, negative height.
    ok = SUCCEEDED(pPicture->Render(hMem, 0, 0, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr));
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  ::ReleaseDC(nullptr, hScreen);
  // Also reached when the bitmap was made but its memory DC was not: the caller gets a fully
  // rendered bitmap or null.
  if (!ok && hBitmap) {
    ::DeleteObject(hBitmap);
    hBitmap = nullptr;
  }
  return hBitmap;
}

// Saves and restores one GDI selection in a scope.
class SelectScope {
 public:
  SelectScope(HDC hDC, HGDIOBJ hObj) : m_hDC(hDC), m_hOld(::SelectObject(hDC, hObj)) {}
  ~SelectScope() { ::SelectObject(m_hDC, m_hOld); }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld;
};
}  // namespace

// Only the palette is freed here; the bitmap handle belongs to the CBitmap base.
CZQBitmap::~CZQBitmap() { DeletePalette(); }

// Clears the member as well, so repeated calls do no harm and later drawing skips its palette
// steps. The palette must not be selected into a DC at this point, since GDI objects have to be
// deselected before they are deleted.
void CZQBitmap::DeletePalette() {
  if (m_hPalette) ::DeleteObject(m_hPalette);
  m_hPalette = nullptr;
}

// On FALSE both outputs keep the values the caller gave them.
BOOL CZQBitmap::GetSize(int& nWidth, int& nHeight) const {
  BITMAP bm;
  if (!m_hObject || !::GetObjectA(m_hObject, sizeof bm, &bm)) return FALSE;
  nWidth = bm.bmWidth;
  nHeight = bm.bmHeight;
  return TRUE;
}

BOOL CZQBitmap::LoadFile(LPCSTR lpszPath, BOOL /*bDib*/, int nOffset, int nLength) {
  if (!lpszPath) return FALSE;
  if (!HasBmpExtension(lpszPath)) return LoadPicture(lpszPath);
  std::vector<uint8_t> block;
  if (!ReadFileBlock(lpszPath, nOffset, nLength, block)) return FALSE;
  // Up to this check a failure leaves the current bitmap and palette in place; after it they are
  // lost even if the load fails.
  if (block.size() < 2 || block[0] != 'B' || block[1] != 'M') return FALSE;
  ZQDibLayout layout;
  if (!ZQCheckBmpFile(block.data(), block.size(), &layout)) {
    // Past "BM" the old bitmap is gone, as with LoadDib.
    DeletePalette();
    DeleteObject();
    return FALSE;
  }
  // Steps over the 14-byte file header to the info header. The pixel offset in the layout counts
  // from the info header, which is why LoadDib can use it without this step.
  const uint8_t* pInfo = block.data() + 14;
  return MakeFromDib(reinterpret_cast<const BITMAPINFO*>(pInfo), pInfo + layout.nBitsOffset,
                     layout.nColors);
}

BOOL CZQBitmap::LoadDib(const void* pPackedDib, size_t nSize) {
  ZQDibLayout layout;
  const uint8_t* p = static_cast<const uint8_t*>(pPackedDib);
  if (!ZQCheckPackedDib(p, nSize, &layout)) {
    // The old bitmap goes first, as with every load that reaches the DIB step.
    DeletePalette();
    DeleteObject();
    return FALSE;
  }
  return MakeFromDib(reinterpret_cast<const BITMAPINFO*>(p), p + layout.nBitsOffset,
                     layout.nColors);
}

// Expects a header, colour table and pixel block that one of the layout checks has already passed,
// as it reads them without checks of its own. The pixels are copied into the new bitmap, so the
// source buffer may be freed afterwards.
BOOL CZQBitmap::MakeFromDib(const BITMAPINFO* pInfo, const void* pBits, UINT nColors) {
  DeletePalette();
  DeleteObject();
  m_nColors = int(nColors);

  const BITMAPINFOHEADER& bih = pInfo->bmiHeader;
  // The colour table follows the header, whose length is taken from biSize because longer headers
  // exist. With a plain 40-byte header, BI_BITFIELDS puts three 4-byte colour masks in between, so
  // the table then starts at 40 + 12 = 52; longer headers hold the masks inside themselves.
  const RGBQUAD* pTable = reinterpret_cast<const RGBQUAD*>(
      reinterpret_cast<const uint8_t*>(pInfo) + bih.biSize +
      ((bih.biCompression == BI_BITFIELDS && bih.biSize == sizeof(BITMAPINFOHEADER)) ? 12 : 0));
  if (nColors > 0 && ScreenBitsPerPixel() <= 8) {
    // LOGPALETTE already contains one entry, so the buffer has room for one more than is used.
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + nColors * sizeof(PALETTEENTRY));
    LOGPALETTE* pLog = reinterpret_cast<LOGPALETTE*>(buf.data());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = WORD(nColors);
    for (UINT i = 0; i < nColors; ++i) {
      // Copied field by field because RGBQUAD stores blue first and PALETTEENTRY red first.
      pLog->palPalEntry[i].peRed = pTable[i].rgbRed;
      pLog->palPalEntry[i].peGreen = pTable[i].rgbGreen;
      pLog->palPalEntry[i].peBlue = pTable[i].rgbBlue;
      pLog->palPalEntry[i].peFlags = 0;
    }
    m_hPalette = ::CreatePalette(pLog);
  }

  HDC hScreen = ::GetDC(nullptr);
  HPALETTE hOldPal = nullptr;
  // The palette has to be selected and realized before the bitmap is created, since the DIB's
  // colours are matched against the palette of this DC.
  if (m_hPalette) {
    hOldPal = ::SelectPalette(hScreen, m_hPalette, FALSE);
    ::RealizePalette(hScreen);
  }
  Attach(::CreateDIBitmap(hScreen, &bih, CBM_INIT, pBits, pInfo, DIB_RGB_COLORS));
  if (hOldPal) ::SelectPalette(hScreen, hOldPal, FALSE);
  ::ReleaseDC(nullptr, hScreen);
  return m_hObject != nullptr;
}

BOOL CZQBitmap::LoadResource(LPCSTR lpszName, BOOL bDib) {
  if (!bDib) {
    HBITMAP h = ::LoadBitmapA(AfxFindResourceHandle(lpszName, MAKEINTRESOURCEA(2)), lpszName);
    // A name that is not found leaves the old bitmap and palette untouched.
    if (!h) return FALSE;
    // The new bitmap has no colour table: a palette of an earlier DIB goes with the old one.
    DeletePalette();
    Attach(h);
    return TRUE;
  }
  HINSTANCE hRes = AfxGetResourceHandle();
  HRSRC hInfo = ::FindResourceA(hRes, lpszName, MAKEINTRESOURCEA(2));
  if (!hInfo) return FALSE;
  HGLOBAL hData = ::LoadResource(hRes, hInfo);
  const void* p = hData ? ::LockResource(hData) : nullptr;
  if (!p) return FALSE;
  // A bitmap resource is stored without the 14-byte file header, so it is already a packed DIB.
  // Its memory belongs to the module and is not freed here; the resource size bounds the check.
  return LoadDib(p, ::SizeofResource(hRes, hInfo));
}

BOOL CZQBitmap::LoadPicture(LPCSTR lpszPath) {
  std::vector<uint8_t> data;
  if (!lpszPath || !ReadFileBlock(lpszPath, 0, 0, data)) return FALSE;
  // Decoded before the old bitmap is dropped: an unreadable file keeps the old picture, while a
  // failure in rendering leaves the object empty.
  IPicture* pPicture = DecodePicture(data.data(), data.size());
  if (!pPicture) return FALSE;
  DeletePalette();
  DeleteObject();
  HBITMAP h = RenderPicture(pPicture);
  pPicture->Release();
  if (!h) return FALSE;
  Attach(h);
  return TRUE;
}

// Copies one source rectangle at its own size. For a masked copy, white mask pixels keep the
// target and black ones clear it, then the picture is or-ed in; the picture must therefore be
// black wherever the mask is white. The scratch DC is needed only in the masked case and may be
// null otherwise; m_dwRop has no effect on masked copies.
void CZQBitmap::DrawOne(HDC hDC, HDC hMem, HDC hScratch, int x, int y, int nSrcX, int nSrcY,
                        int nMaskX, int nMaskY, int nSrcW, int nSrcH, bool bMasked) const {
  if (!bMasked) {
    ::BitBlt(hDC, x, y, nSrcW, nSrcH, hMem, nSrcX, nSrcY, m_dwRop);
    return;
  }
  // Through a scratch copy, so the target changes once and does not flicker.
  ::BitBlt(hScratch, 0, 0, nSrcW, nSrcH, hDC, x, y, SRCCOPY);
  ::BitBlt(hScratch, 0, 0, nSrcW, nSrcH, hMem, nMaskX, nMaskY, SRCAND);
  ::BitBlt(hScratch, 0, 0, nSrcW, nSrcH, hMem, nSrcX, nSrcY, SRCPAINT);
  ::BitBlt(hDC, x, y, nSrcW, nSrcH, hScratch, 0, 0, SRCCOPY);
}

int CZQBitmap::Draw(HDC hDC, int x, int y, int nWidth, int nHeight, UINT nFlags, const POINT* pSrc,
                    const POINT* pMask, const SIZE* pSrcSize) {
  BITMAP bm;
  if (!m_hObject || !hDC || !::GetObjectA(m_hObject, sizeof bm, &bm)) return 0;
  const bool bMasked = (nFlags & DRAW_MASKED) != 0;

  int nSrcX = 0, nSrcY = 0, nSrcW = bm.bmWidth, nSrcH = bm.bmHeight;
  int nMaskX = 0, nMaskY = 0;
  if (pSrc) {
    nSrcX = pSrc->x;
    nSrcY = pSrc->y;
    // Without a source size the source runs from the point to the bitmap's right and bottom edges.
    nSrcW = pSrcSize ? pSrcSize->cx : bm.bmWidth - nSrcX;
    nSrcH = pSrcSize ? pSrcSize->cy : bm.bmHeight - nSrcY;
    if (bMasked) {
      // The mask defaults to the same place in the right half: in a bitmap 200 wide, a source at x
      // 10 takes its mask at x 110.
      nMaskX = pMask ? pMask->x : nSrcX + bm.bmWidth / 2;
      nMaskY = pMask ? pMask->y : nSrcY;
    }
  } else if (bMasked) {
    // A masked strip without a source point: picture on the left, mask on the right.
    nSrcW = bm.bmWidth / 2;
    nMaskX = bm.bmWidth / 2;
  }

  HDC hMem = ::CreateCompatibleDC(hDC);
  // Returns 1 although nothing was painted: the result tells only whether there was a bitmap and a
  // DC to work with.
  if (!hMem) return 1;
  HGDIOBJ hOldBmp = ::SelectObject(hMem, m_hObject);
  HPALETTE hOldPalDst = nullptr, hOldPalMem = nullptr;
  if (m_hPalette) {
    hOldPalDst = ::SelectPalette(hDC, m_hPalette, m_bPalBackground);
    ::RealizePalette(hDC);
    hOldPalMem = ::SelectPalette(hMem, m_hPalette, m_bPalBackground);
    ::RealizePalette(hMem);
  }
  const bool bClip = nWidth != 0 && nHeight != 0;
  int nSaved = 0;
  // Saved after the palette is selected, so RestoreDC drops only the clip, and the caller's
  // palette is put back separately at the end.
  if (bClip) {
    nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, x, y, x + nWidth, y + nHeight);
  }

  HDC hScratch = nullptr;
  HBITMAP hScratchBmp = nullptr;
  HGDIOBJ hOldScratch = nullptr;
  // Tiling wins when both flags are set. A masked stretch paints straight on the target, so it
  // needs no scratch bitmap.
  const bool bStretch = (nFlags & DRAW_STRETCH) && !(nFlags & DRAW_TILE);
  if (bMasked && !bStretch && nSrcW > 0 && nSrcH > 0) {
    hScratch = ::CreateCompatibleDC(hDC);
    hScratchBmp = ::CreateCompatibleBitmap(hDC, std::max(nSrcW, nWidth), std::max(nSrcH, nHeight));
    if (hScratch && hScratchBmp) hOldScratch = ::SelectObject(hScratch, hScratchBmp);
  }
  // Beyond skipping useless work, this keeps the tile loops finite: a source width or height of 0
  // would never advance them.
  const bool bCanDraw = nSrcW > 0 && nSrcH > 0 && (!bMasked || bStretch || hOldScratch);

  if (!bCanDraw) {
    // nothing to copy
  } else if (nFlags & DRAW_TILE) {
    // Whole tiles are drawn and the clip cuts the overhang. For a width of 100 and tiles of 30
    // they start at 0, 30, 60 and 90, and the last one loses its final 20 pixels. A size of 0
    // draws no tile.
    for (int oy = 0; oy < nHeight; oy += nSrcH) {
      for (int ox = 0; ox < nWidth; ox += nSrcW) {
        RECT rc = {x + ox, y + oy, x + ox + nSrcW, y + oy + nSrcH};
        if (::RectVisible(hDC, &rc)) {
          DrawOne(hDC, hMem, hScratch, x + ox, y + oy, nSrcX, nSrcY, nMaskX, nMaskY, nSrcW, nSrcH,
                  bMasked);
        }
      }
    }
  } else if (nFlags & DRAW_STRETCH) {
    if (bMasked) {
      ::StretchBlt(hDC, x, y, nWidth, nHeight, hMem, nMaskX, nMaskY, nSrcW, nSrcH, SRCAND);
      ::StretchBlt(hDC, x, y, nWidth, nHeight, hMem, nSrcX, nSrcY, nSrcW, nSrcH, SRCPAINT);
    } else {
      ::StretchBlt(hDC, x, y, nWidth, nHeight, hMem, nSrcX, nSrcY, nSrcW, nSrcH, m_dwRop);
    }
  } else {
    int nX = x, nY = y;
    // For a width of 100 and a source of 40 the picture moves right by 30. With a width of 0, as
    // from DrawAt, it moves left by 20, so x becomes the middle of the picture.
    if (nFlags & DRAW_HCENTER) nX += (nWidth - nSrcW) / 2;
    if (nFlags & DRAW_VCENTER) nY += (nHeight - nSrcH) / 2;
    DrawOne(hDC, hMem, hScratch, nX, nY, nSrcX, nSrcY, nMaskX, nMaskY, nSrcW, nSrcH, bMasked);
  }

  // GDI cannot delete a bitmap while it is selected, so the old one goes back in before the
  // scratch objects are deleted.
  if (hOldScratch) ::SelectObject(hScratch, hOldScratch);
  if (hScratchBmp) ::DeleteObject(hScratchBmp);
  if (hScratch) ::DeleteDC(hScratch);
  if (bClip) ::RestoreDC(hDC, nSaved);
  if (m_hPalette) {
    ::SelectPalette(hMem, hOldPalMem, TRUE);
    ::SelectPalette(hDC, hOldPalDst, TRUE);
    ::RealizePalette(hDC);
  }
  ::SelectObject(hMem, hOldBmp);
  ::DeleteDC(hMem);
  return 1;
}

int CZQBitmap::DrawInRect(HDC hDC, const RECT* pRect, UINT nFlags, const POINT* pSrc,
                          const POINT* pMask, const SIZE* pSrcSize) {
  RECT rc;
  if (pRect) {
    rc = *pRect;
  } else {
    HWND hWnd = hDC ? ::WindowFromDC(hDC) : nullptr;
    if (!hWnd) return 0;
    ::GetClientRect(hWnd, &rc);
  }
  // The added 1 makes the last column and row count: left 0 and right 9 give a width of 10.
  return Draw(hDC, rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1, nFlags, pSrc,
              pMask, pSrcSize);
}

int CZQBitmap::DrawNineGrid(HDC hDC, const RECT& rect, int nInflate, BOOL bDrawCenter) {
  int nBmpW = 0, nBmpH = 0;
  if (!GetSize(nBmpW, nBmpH)) return 1;
  RECT rc = rect;
  ::InflateRect(&rc, nInflate, nInflate);
  // Rounded down: a bitmap 31 wide gives cells of 10 and its last column is never used. Under 3
  // pixels the cell is 0 and Draw paints nothing.
  const int cw = nBmpW / 3, ch = nBmpH / 3;
  // Here right and bottom are exclusive, unlike in DrawInRect. With cells of 10 and W of 100, the
  // corners sit at 0 and 90 from the left and the top edge fills the 80 between. If W is below two
  // cells, that width is negative and the tile loops do not run.
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;
  const SIZE cell = {cw, ch};
  auto part = [&](int col, int row, int x, int y, int w, int h, UINT flags) {
    const POINT src = {col * cw, row * ch};
    Draw(hDC, x, y, w, h, flags, &src, nullptr, &cell);
  };
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  part(0, 0, L, T, cw, ch, 0);
  part(1, 0, L + cw, T, W - 2 * cw, ch, DRAW_TILE);
  part(2, 0, R - cw, T, cw, ch, 0);
  part(0, 1, L, T + ch, cw, H - 2 * ch, DRAW_TILE);
  if (bDrawCenter) part(1, 1, L + cw, T + ch, W - 2 * cw, H - 2 * ch, DRAW_TILE);
  part(2, 1, R - cw, T + ch, cw, H - 2 * ch, DRAW_TILE);
  part(0, 2, L, B - ch, cw, ch, 0);
  part(1, 2, L + cw, B - ch, W - 2 * cw, ch, DRAW_TILE);
  part(2, 2, R - cw, B - ch, cw, ch, 0);
  return 1;
}

// With a DC given, the palette stays selected in it and the result is the number of entries
// remapped; the caller must select another palette before this object loads again or is destroyed.
// With only a window, the selection is undone and the result is that of ReleaseDC.
int CZQBitmap::RealizePalette(HWND hWnd, HDC hDC, BOOL bForceBackground) {
  if (!m_hPalette) return 0;
  if (hDC) {
    ::SelectPalette(hDC, m_hPalette, bForceBackground);
    return int(::RealizePalette(hDC));
  }
  HDC hWndDC = ::GetDC(hWnd);
  if (!hWndDC) return 0;
  HPALETTE hOld = ::SelectPalette(hWndDC, m_hPalette, bForceBackground);
  ::RealizePalette(hWndDC);
  ::SelectPalette(hWndDC, hOld, TRUE);
  return ::ReleaseDC(hWnd, hWndDC);
}

HBITMAP LoadPictureResource(HMODULE hModule, LPCSTR lpszName, LPCSTR lpszType) {
  HMODULE hRes = hModule ? hModule : AfxGetResourceHandle();
  HRSRC hInfo = ::FindResourceA(hRes, lpszName, lpszType);
  if (!hInfo) return nullptr;
  HGLOBAL hData = ::LoadResource(hRes, hInfo);
  const void* p = hData ? ::LockResource(hData) : nullptr;
  if (!p) return nullptr;
  // The decoder works on its own copy, so the bitmap does not depend on the module staying loaded.
  IPicture* pPicture = DecodePicture(p, ::SizeofResource(hRes, hInfo));
  if (!pPicture) return nullptr;
  HBITMAP h = RenderPicture(pPicture);
  pPicture->Release();
  return h;
}

HBITMAP LoadResourceImage(HMODULE hModule, LPCSTR lpszName, int nType) {
  switch (nType) {
    case 0:
      // A null module is passed on as it is here, and LoadBitmap then looks among the system's
      // predefined bitmaps; the picture types fall back to the resource module instead.
      return ::LoadBitmapA(hModule, lpszName);
    case 1:
      return LoadPictureResource(hModule, lpszName, "JPG");
    case 2:
      return LoadPictureResource(hModule, lpszName, "JPEG");
    case 3:
      return LoadPictureResource(hModule, lpszName, "GIF");
    default:
      return nullptr;
  }
}
