/*
 * Makes, copies, draws and decodes GDI bitmaps, and turns them into packed DIBs, clipboard data
 * and regions. Decoding picks a reader by the data's first bytes; a result that comes with a
 * palette is copied through CopyBitmap into a screen-compatible bitmap. Region building draws the
 * image into a top-down 5-6-5 section with the same CopyBitmap and scans its rows for runs. Small
 * scope classes hold the screen DC and a selected palette, so the order of their declaration sets
 * the order of release. The table of clipboard functions is the state kept between calls, shared
 * without a lock.
 */
#include "framework/paint/zq_image.h"

#include "framework/paint/zq_dib_layout.h"
#include "framework/paint/zq_pixel565.h"
#include "framework/paint/zq_region_runs.h"
#include "framework/services/zq_outside_libs.h"

#include "afx/gdi.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A header with room for the largest colour table (or the three bit-field masks).
struct ZQDibInfo {
  // The colours must follow the header directly, as in BITMAPINFO, because Get() passes this
  // struct to GDI under that type.
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
  BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// Above this many bits a pixel holds its colour itself.
constexpr int kMaxTableBits = 8;

// 0 means no table, both for the deeper formats and for an unsupported depth; CreateDibSectionEx
// tells the two apart itself.
int ColorTableEntries(int nBitCount) {
  switch (nBitCount) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// words, so 12 bytes.
int DibRowBytes(int nWidth, int nBitCount) { return (nWidth * nBitCount + 31) / 32 * 4; }

// The stock default palette's entries, red and blue in RGBQUAD order.
void FillDefaultColors(RGBQUAD* pColors, int nEntries) {
  PALETTEENTRY entries[256] = {};
  // The stock palette holds 20 colours, so in a 256-entry table the rest keep the caller's zeros,
  // which is black. For depths without a table nEntries is 0 and the loop's second bound stops it
  // at once.
  const UINT nGot = ::GetPaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), 0,
                                        UINT(nEntries), entries);
  for (UINT i = 0; i < nGot && int(i) < nEntries; ++i)
    pColors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
}

// Puts a palette into a DC for the scope and realises it.
class CPaletteScope {
 public:
  // Does nothing for a null DC or palette, so callers can pass null to mean that no palette is
  // wanted.
  CPaletteScope(HDC hDC, HPALETTE hPalette, BOOL bForceBackground) : m_hDC(hDC) {
    if (hDC && hPalette) {
      // The old palette is also the sign that there is something to undo; it stays null when the
      // selection failed.
      m_hOld = ::SelectPalette(hDC, hPalette, bForceBackground);
      ::RealizePalette(hDC);
    }
  }
  // Declare the scope after the DC it uses, so that the old palette goes back before the DC is
  // released. The palette itself is not deleted here and must outlive the scope.
  ~CPaletteScope() {
    if (m_hOld) ::SelectPalette(m_hDC, m_hOld, TRUE);
  }
  // A copy would put the old palette back a second time.
  CPaletteScope(const CPaletteScope&) = delete;
  CPaletteScope& operator=(const CPaletteScope&) = delete;

 private:
  HDC m_hDC;
  HPALETTE m_hOld = nullptr;
};

// The screen DC for the scope.
class CScreenDC : public CDCHandle {
 public:
  // GetDC can fail, so users that need the DC test m_hDC first.
  CScreenDC() { m_hDC = ::GetDC(nullptr); }
  ~CScreenDC() {
    if (m_hDC) ::ReleaseDC(nullptr, m_hDC);
  }
  CScreenDC(const CScreenDC&) = delete;
  CScreenDC& operator=(const CScreenDC&) = delete;
};

// An unreadable bitmap gives an empty rectangle, since GetBitmapSize leaves its outputs untouched
// on failure.
CRect WholeBitmap(HBITMAP hBitmap) {
  int w = 0, h = 0;
  GetBitmapSize(hBitmap, &w, &h);
  return CRect(0, 0, w, h);
}

ZQClipboardApi SystemClipboard() {
  return ZQClipboardApi{&::OpenClipboard, &::EmptyClipboard, &::SetClipboardData,
                        &::CloseClipboard};
}
ZQClipboardApi g_clipboard = SystemClipboard();

}  // namespace

// ---- DIB sections and packed DIBs -------------------------------------------------

HBITMAP CreateDibSectionEx(int nWidth, int nHeight, int nBitCount, void** ppBits) {
  // Cleared before any check, so the caller never sees a stale pointer after a failure.
  if (ppBits) *ppBits = nullptr;
  if (nWidth <= 0 || nHeight <= 0) return nullptr;
  const int nEntries = ColorTableEntries(nBitCount);
  if (nEntries == 0 && nBitCount != 16 && nBitCount != 24 && nBitCount != 32) return nullptr;

  ZQDibInfo info{};
  BITMAPINFOHEADER& bih = info.bmiHeader;
  bih.biSize = sizeof(BITMAPINFOHEADER);
  bih.biWidth = nWidth;
  // A negative height makes the section top-down: row 0 of the memory is the top row, which
  // RegionFrom565 relies on when it numbers rows.
  bih.biHeight = -nHeight;
  bih.biPlanes = 1;
  bih.biBitCount = WORD(nBitCount);
  // Plain BI_RGB at 16 bits would mean 5-5-5, so 5-6-5 has to be stated through masks.
  bih.biCompression = nBitCount == 16 ? BI_BITFIELDS : BI_RGB;
  bih.biSizeImage = DWORD(DibRowBytes(nWidth, nBitCount)) * DWORD(nHeight);
  if (nBitCount == 16) {
    // Red, green and blue masks, stored where a colour table would begin; they match the layout
    // ZQRgbTo565 produces.
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.bmiColors, masks, sizeof masks);
    bih.biClrUsed = 3;
  } else {
    bih.biClrUsed = DWORD(nEntries);
    FillDefaultColors(info.bmiColors, nEntries);
  }

  void* pBits = nullptr;
  // With DIB_RGB_COLORS the table holds real colours and no DC is needed. The bits belong to the
  // bitmap and go when it is deleted.
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return nullptr;
  }
  // A caller that takes the pointer is expected to fill the pixels itself, as RegionFrom565 does
  // through CopyBitmap.
  if (ppBits)
    *ppBits = pBits;
  else
    std::memset(pBits, 0, bih.biSizeImage);
  return hBitmap;
}

HBITMAP CreateDIB(int nWidth, int nHeight, int nBitCount, void** ppBits) {
  return CreateDibSectionEx(nWidth, nHeight, nBitCount, ppBits);
}

BOOL GetBitmapSize(HBITMAP hBitmap, int* pnWidth, int* pnHeight) {
  BITMAP bm{};
  if (!hBitmap || ::GetObjectA(hBitmap, sizeof bm, &bm) != sizeof bm) return FALSE;
  if (pnWidth) *pnWidth = bm.bmWidth;
  if (pnHeight) *pnHeight = bm.bmHeight;
  return TRUE;
}

// Asks GetDIBits twice, first for the image size and then for the pixels, and lays header, table
// and pixels out in one block. GetDIBits needs a bitmap that is not selected into a DC at the
// time.
HGLOBAL DdbToDib(HBITMAP hBitmap, DWORD dwCompression, HPALETTE hPalette) {
  if (!hBitmap || dwCompression == BI_BITFIELDS) return nullptr;
  BITMAP bm{};
  if (::GetObjectA(hBitmap, sizeof bm, &bm) != sizeof bm) return nullptr;
  const int nBitCount = bm.bmPlanes * bm.bmBitsPixel;

  ZQDibInfo info{};
  BITMAPINFOHEADER& bih = info.bmiHeader;
  bih.biSize = sizeof(BITMAPINFOHEADER);
  bih.biWidth = bm.bmWidth;
  // Positive, so the packed DIB is bottom-up.
  bih.biHeight = bm.bmHeight;
  bih.biPlanes = 1;
  bih.biBitCount = WORD(nBitCount);
  bih.biCompression = dwCompression;
  // The table is always full size: 4 bits give 16 entries or 64 bytes, 8 bits give 256 entries or
  // 1024 bytes. The pixels start right behind it.
  const size_t nTable = nBitCount <= 8 ? (size_t(1) << nBitCount) * sizeof(RGBQUAD) : 0;

  CScreenDC screen;
  if (!screen.m_hDC) return nullptr;
  // Declared after the screen DC, so the old palette returns before the DC is released.
  CPaletteScope palette(
      screen, hPalette ? hPalette : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)),
      FALSE);
  // The image size first; GDI leaves it 0 for some forms.
  if (!::GetDIBits(screen, hBitmap, 0, UINT(bm.bmHeight), nullptr, info.Get(), DIB_RGB_COLORS))
    return nullptr;
  size_t nImage = bih.biSizeImage;
  if (nImage == 0) {
    nImage = size_t(DibRowBytes(bm.bmWidth, nBitCount)) * size_t(bm.bmHeight);
    // Run-length coding can make an image larger than its plain form, so half as much again is
    // reserved: 1000 plain bytes become 1500.
    if (dwCompression != BI_RGB) nImage = nImage * 3 / 2;
  }
  bih.biCompression = dwCompression;  // GetDIBits may have filled in its own
  bih.biBitCount = WORD(nBitCount);

  HGLOBAL hDib = ::GlobalAlloc(GMEM_FIXED, sizeof(BITMAPINFOHEADER) + nTable + nImage);
  if (!hDib) return nullptr;
  auto* pDib = static_cast<BYTE*>(hDib);  // fixed memory: the handle is the address
  std::memcpy(pDib, &bih, sizeof bih);
  auto* pInfo = reinterpret_cast<BITMAPINFO*>(pDib);
  // This call writes the colour table into the block through pInfo as well as the pixels behind
  // it.
  if (!::GetDIBits(screen, hBitmap, 0, UINT(bm.bmHeight), pDib + sizeof bih + nTable, pInfo,
                   DIB_RGB_COLORS)) {
    ::GlobalFree(hDib);
    return nullptr;
  }
  return hDib;
}

// Both bitmaps must be free of other DCs, because GDI lets a bitmap be selected into one DC at a
// time; for the same reason source and destination cannot be the same bitmap.
BOOL CopyBitmap(HBITMAP hDest, HBITMAP hSource, HPALETTE hPalette, const RECT* pSrc,
                const RECT* pDest) {
  if (!hDest || !hSource) return FALSE;
  const CRect rcSrc = pSrc ? CRect(*pSrc) : WholeBitmap(hSource);
  const CRect rcDest = pDest ? CRect(*pDest) : WholeBitmap(hDest);
  CDC dcSrc, dcDest;
  if (!dcSrc.CreateCompatibleDC(nullptr) || !dcDest.CreateCompatibleDC(nullptr)) return FALSE;
  // Declared after the DCs, so these scopes end before the DCs are destroyed.
  CSelectScope selSrc(dcSrc), selDest(dcDest);
  if (!selSrc.Select(hSource) || !selDest.Select(hDest)) return FALSE;
  const BOOL bPaletteScreen = (dcSrc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
  CPaletteScope palette(dcSrc, bPaletteScreen ? hPalette : nullptr, FALSE);
  // Dropped rows and columns are simply left out instead of being combined with their neighbours,
  // which keeps colours intact when shrinking.
  dcDest.SetStretchBltMode(COLORONCOLOR);
  if (rcSrc.Size() == rcDest.Size())
    return dcDest.BitBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), dcSrc,
                         rcSrc.left, rcSrc.top, SRCCOPY);
  return dcDest.StretchBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), dcSrc,
                           rcSrc.left, rcSrc.top, rcSrc.Width(), rcSrc.Height(), SRCCOPY);
}

// ---- drawing ----------------------------------------------------------------------

void DrawBitmapEx(HDC hDC, const RECT& rcDest, HBITMAP hBitmap, ZQBitmapDrawMode nMode,
                  const RECT* pSrc) {
  if (!hDC || !hBitmap) return;
  const CRect rcSrc = pSrc ? CRect(*pSrc) : WholeBitmap(hBitmap);
  CDC dcMem;
  if (!dcMem.CreateCompatibleDC(hDC)) return;
  // As in CopyBitmap, hBitmap must not be selected into another DC while it is drawn.
  CSelectScope sel(dcMem);
  if (!sel.Select(hBitmap)) return;
  CDCHandle dc(hDC);
  const CRect rc(rcDest);
  switch (nMode) {
    case ZQDRAW_COPY:
    case ZQDRAW_TILE:
    case ZQDRAW_THREE_PART:
    case ZQDRAW_NINE_PART:
      ZQLayoutBitmapEx(rc, rcSrc, nMode, [&](const ZQBlitPiece& piece) {
        // Pieces outside what is being repainted cost nothing.
        if (::RectVisible(hDC, &piece.rcDest))
          dc.BitBlt(piece.rcDest.left, piece.rcDest.top, piece.rcDest.Width(),
                    piece.rcDest.Height(), dcMem, piece.ptSrc.x, piece.ptSrc.y, SRCCOPY);
      });
      break;
    // Any other mode stretches the source over the whole rectangle, with the stretch mode already
    // set on hDC.
    default:
      dc.StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), dcMem, rcSrc.left, rcSrc.top,
                    rcSrc.Width(), rcSrc.Height(), SRCCOPY);
      break;
  }
}

// Scales the picture into a scratch bitmap, derives a one-bit mask from it, blackens the
// transparent pixels and then combines both with the target by raster operations.
int DrawTransparentBitmap(HBITMAP hBitmap, COLORREF crTransparent, ZQTransparentKind nKind, HDC hDC,
                          int x, int y, int nWidth, int nHeight, BOOL bDisabled) {
  if (nKind != ZQTRANSPARENT_MASKED && nKind != ZQTRANSPARENT_INVERTED) return 0;
  if (!hBitmap || !hDC) return 0;
  int nBmpW = 0, nBmpH = 0;
  if (!GetBitmapSize(hBitmap, &nBmpW, &nBmpH)) return 0;
  // One zero is enough to replace both values: 0 by 50 for a 16 by 16 bitmap draws 16 by 16.
  if (nWidth == 0 || nHeight == 0) {
    nWidth = nBmpW;
    nHeight = nBmpH;
  }
  // The working bitmaps need positive sizes; the signs stay in nWidth and nHeight for the final
  // stretch.
  const int cx = std::abs(nWidth), cy = std::abs(nHeight);

  CScreenDC screen;
  if (!screen.m_hDC) return 0;
  CDC dcBmp, dcScratch, dcMask;
  if (!dcBmp.CreateCompatibleDC(screen) || !dcScratch.CreateCompatibleDC(screen) ||
      !dcMask.CreateCompatibleDC(screen))
    return 0;
  // Declared before the select scopes, so the bitmaps are out of their DCs by the time they are
  // deleted. They are made for the screen DC because a new memory DC holds a monochrome bitmap and
  // would give another one.
  CBitmap scratch, mask;
  if (!scratch.CreateCompatibleBitmap(screen, cx, cy) || !mask.CreateBitmap(cx, cy, 1, 1, nullptr))
    return 0;
  for (HDC h : {HDC(dcBmp), HDC(dcScratch), HDC(dcMask)}) ::SetMapMode(h, MM_TEXT);
  CSelectScope selBmp(dcBmp), selScratch(dcScratch), selMask(dcMask);
  if (!selBmp.Select(hBitmap) || !selScratch.Select(scratch) || !selMask.Select(mask)) return 0;

  if (cx == nBmpW && cy == nBmpH)
    dcScratch.BitBlt(0, 0, cx, cy, dcBmp, 0, 0, SRCCOPY);
  else
    dcScratch.StretchBlt(0, 0, cx, cy, dcBmp, 0, 0, nBmpW, nBmpH, SRCCOPY);
  // Mask 1 where the scratch has the transparent colour; those pixels then go black.
  dcScratch.SetBkColor(crTransparent);
  dcMask.BitBlt(0, 0, cx, cy, dcScratch, 0, 0, SRCCOPY);
  // Copying one-bit data to a colour DC turns 1 into the background colour and 0 into the text
  // colour. With black and white here, AND blackens the transparent pixels and keeps the rest.
  dcScratch.SetBkColor(RGB(0, 0, 0));
  dcScratch.SetTextColor(RGB(255, 255, 255));
  dcScratch.BitBlt(0, 0, cx, cy, dcMask, 0, 0, SRCAND);

  CDCHandle target(hDC);
  // The same expansion now works on the target: mask 1 becomes white, and AND with white leaves
  // the target as it was. These colours are put back below, so no return may be added in between.
  const COLORREF crOldBk = target.SetBkColor(RGB(255, 255, 255));
  const COLORREF crOldText =
      target.SetTextColor(bDisabled ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
  // False for a negative size as well; StretchBlt then mirrors. A width of -32 gives cx 32 and
  // covers the 32 columns to the left of x.
  const bool bOneToOne = nWidth == cx && nHeight == cy;
  auto put = [&](HDC hSrc, DWORD dwRop) {
    if (bOneToOne)
      target.BitBlt(x, y, cx, cy, hSrc, 0, 0, dwRop);
    else
      target.StretchBlt(x, y, nWidth, nHeight, hSrc, 0, 0, cx, cy, dwRop);
  };
  // With black text, a picture pixel first clears the target to 0 and OR then writes its colour. A
  // transparent pixel is ANDed with white and ORed with black, so it stays unchanged.
  if (nKind == ZQTRANSPARENT_MASKED) {
    put(dcMask, SRCAND);
    put(dcScratch, SRCPAINT);
  } else {
    // The mask is not needed here: XOR with the blackened pixels changes nothing.
    put(dcScratch, SRCINVERT);
  }
  target.SetBkColor(crOldBk);
  target.SetTextColor(crOldText);
  return 1;
}

// ---- clipboard --------------------------------------------------------------------

ZQClipboardApi ZQSetClipboardApi(const ZQClipboardApi* pApi) {
  const ZQClipboardApi old = g_clipboard;
  g_clipboard = pApi ? *pApi : SystemClipboard();
  return old;
}

int CopyBitmapToClipboard(HBITMAP hBitmap) {
  // Once open has succeeded, control must reach pfnClose, since an open clipboard blocks other
  // programs.
  if (!hBitmap || !g_clipboard.pfnOpen(nullptr)) return 0;
  int nResult = 0;
  // After a result of 1 the caller must not delete the bitmap; after 0 it still owns it. The
  // earlier contents are gone as soon as pfnEmpty succeeds, even if setting the data then fails.
  if (g_clipboard.pfnEmpty() && g_clipboard.pfnSetData(CF_BITMAP, hBitmap)) nResult = 1;
  g_clipboard.pfnClose();
  return nResult;
}

// ---- regions ----------------------------------------------------------------------

namespace {

// The bitmap's pixels in a 5-6-5 section, then each row's runs other than nKey
// (or the key pixel's value when pKeyPoint is given).
HRGN RegionFrom565(HBITMAP hBitmap, const POINT* pKeyPoint, uint16_t nKeyValue) {
  int w = 0, h = 0;
  if (!GetBitmapSize(hBitmap, &w, &h) || w <= 0 || h <= 0) return nullptr;
  void* pvBits = nullptr;
  CBitmap section;
  section.Attach(CreateDIB(w, h, 16, &pvBits));
  if (!section.m_hObject || !CopyBitmap(section, hBitmap)) return nullptr;
  ::GdiFlush();
  const auto* pBits = static_cast<const BYTE*>(pvBits);
  // Must equal the row size CreateDibSectionEx used. For width 3 both give 8: (6 + 3) & ~3 here,
  // and (48 + 31) / 32 * 4 there.
  const int nStride = ZQRowBytes565(w);
  auto row = [&](int y) { return reinterpret_cast<const uint16_t*>(pBits + size_t(y) * nStride); };

  if (pKeyPoint) {
    // Any negative value selects the last column or row, while a key point beyond the bitmap gives
    // no region.
    const int kx = pKeyPoint->x < 0 ? w - 1 : pKeyPoint->x;
    const int ky = pKeyPoint->y < 0 ? h - 1 : pKeyPoint->y;
    if (kx >= w || ky >= h) return nullptr;
    nKeyValue = row(ky)[kx];
  }

  CRgn result;
  // Receives the rectangles chunk by chunk; returning false reports a failure.
  CZQRegionRuns runs([&](const CRect* pRects, size_t nCount, const CRect& rcBounds) {
    // A 32-byte header plus 16 bytes for each rectangle: a chunk of 800 takes 12832 bytes.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + nCount * sizeof(RECT));
    auto* pData = reinterpret_cast<RGNDATA*>(data.data());
    pData->rdh.dwSize = sizeof(RGNDATAHEADER);
    pData->rdh.iType = RDH_RECTANGLES;
    pData->rdh.nCount = DWORD(nCount);
    pData->rdh.nRgnSize = 0;
    pData->rdh.rcBound = rcBounds;
    std::memcpy(pData->Buffer, pRects, nCount * sizeof(RECT));
    HRGN hChunk = ::ExtCreateRegion(nullptr, DWORD(data.size()), pData);
    if (!hChunk) return false;
    // The first chunk becomes the result itself; later ones are merged into it and then deleted.
    if (!result.m_hObject) {
      result.Attach(hChunk);
      return true;
    }
    const bool ok = result.CombineRgn(result, hChunk, RGN_OR) != ERROR;
    ::DeleteObject(hChunk);
    return ok;
  });
  for (int y = 0; y < h; ++y) runs.AddRow(row(y), w, y, nKeyValue);
  // On failure the CRgn destructor frees whatever was collected. If no chunk came, Detach returns
  // null, the answer for a bitmap made of the key alone.
  if (!runs.Finish()) return nullptr;
  return result.Detach();
}

}  // namespace

HRGN BitmapToRegion(HBITMAP hBitmap, int nKeyX, int nKeyY) {
  // The 0 passed as key value is a placeholder, replaced by the pixel read at this point.
  const POINT ptKey{nKeyX, nKeyY};
  return RegionFrom565(hBitmap, &ptKey, 0);
}

HRGN RegionFromBitmapKey(HBITMAP hBitmap, COLORREF crKey) {
  // Near colours share a key: RGB(255, 0, 255) and RGB(248, 0, 248) both become 0xF81F.
  return RegionFrom565(hBitmap, nullptr, ZQRgbTo565(crKey));
}

// ---- decoding ---------------------------------------------------------------------

namespace {

// A decoded picture that came with a palette is copied through it into a
// screen-compatible bitmap; the decoded one and the palette go.
HBITMAP TakeDecoded(HBITMAP hBitmap, HPALETTE hPalette, int nWidth, int nHeight) {
  // Takes ownership of both handles. Without a palette the decoded bitmap itself is the result.
  if (!hPalette) return hBitmap;
  HBITMAP hResult = nullptr;
  if (hBitmap) {
    CScreenDC screen;
    CBitmap copy;
    // CopyBitmap has put the old palette back when it returns, so the palette can be deleted
    // afterwards.
    if (screen.m_hDC && copy.CreateCompatibleBitmap(screen, nWidth, nHeight) &&
        CopyBitmap(copy, hBitmap, hPalette))
      hResult = copy.Detach();
    ::DeleteObject(hBitmap);
  }
  ::DeleteObject(hPalette);
  return hResult;
}

HBITMAP DecodeGif(const BYTE* pData, size_t nLength) {
  CZQGifImage gif;
  if (gif.LoadFromMemory(pData, int(nLength), 1) != CZQGifImage::kOk) return nullptr;
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0, nDelay = 0, nTransparent = 0, nDisposal = 0;
  HBITMAP hBitmap = nullptr, hMask = nullptr;
  HPALETTE hPalette = nullptr;
  const int nGot = gif.GetNextImage(&nLeft, &nTop, &nWidth, &nHeight, &hBitmap, &hMask, &nDelay,
                                    &hPalette, &nTransparent, &nDisposal);
  gif.Close();
  // The mask is dropped, so the GIF's transparency is not passed on.
  if (hMask) ::DeleteObject(hMask);
  if (nGot != 1) {
    if (hBitmap) ::DeleteObject(hBitmap);
    if (hPalette) ::DeleteObject(hPalette);
    return nullptr;
  }
  return TakeDecoded(hBitmap, hPalette, nWidth, nHeight);
}

using LoadFromMemFn = BOOL (*)(const void*, int, HBITMAP*, HPALETTE*, int*, int*);
// Shared by the PNG and JPEG loaders, which have the same signature. Success without a bitmap
// counts as failure, and handles left by a failed load are deleted.
HBITMAP DecodeWith(LoadFromMemFn pfnLoad, const BYTE* pData, size_t nLength) {
  HBITMAP hBitmap = nullptr;
  HPALETTE hPalette = nullptr;
  int nWidth = 0, nHeight = 0;
  if (!pfnLoad(pData, int(nLength), &hBitmap, &hPalette, &nWidth, &nHeight) || !hBitmap) {
    if (hBitmap) ::DeleteObject(hBitmap);
    if (hPalette) ::DeleteObject(hPalette);
    return nullptr;
  }
  return TakeDecoded(hBitmap, hPalette, nWidth, nHeight);
}

// Built byte by byte, so p needs no alignment: 36 00 00 00 gives 54.
uint32_t Le32(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The colour-table entries CreateDIBSection reads for this header: colours
// used, or all that the bit count allows when 0, never more than it allows; none
// above 8 bits.
uint32_t BmpTableEntries(const BITMAPINFOHEADER& bih) {
  // For 8 bits, a count of 0 gives 256, 16 stays 16 and 1000 is cut to 256. This test also keeps
  // the shift below within range.
  if (bih.biBitCount == 0 || bih.biBitCount > kMaxTableBits) return 0;
  const uint32_t nMax = 1u << bih.biBitCount;
  return bih.biClrUsed == 0 ? nMax : std::min<uint32_t>(bih.biClrUsed, nMax);
}

// The bytes CreateDIBSection reads from the start of the header: the header the
// file declares (masks of bit fields lie right behind a plain one, inside a
// larger one), then nEntries colours.
size_t BmpInfoBytes(const BITMAPINFOHEADER& bih, uint32_t nEntries) {
  constexpr size_t kMaskBytes = 3 * sizeof(DWORD);
  size_t nHeader = bih.biSize;
  // A 40-byte header with bit fields needs 52 bytes, while a 108-byte one already contains its
  // masks and stays at 108.
  if (bih.biCompression == BI_BITFIELDS)
    nHeader = std::max(nHeader, sizeof(BITMAPINFOHEADER) + kMaskBytes);
  return nHeader + size_t(nEntries) * sizeof(RGBQUAD);
}

// The own .bmp reader: the header and colour table go to a DIB section made on
// the screen DC, the pixels are copied in (no more than the data holds).
HBITMAP DecodeBmp(const BYTE* pData, size_t nLength) {
  constexpr size_t kFileHeader = 14;
  // The size stored in the file must match exactly, so both truncated data and extra bytes at the
  // end are refused.
  if (nLength < kFileHeader + sizeof(BITMAPINFOHEADER) || Le32(pData + 2) != nLength)
    return nullptr;
  const size_t nOffset = Le32(pData + 10);
  if (nOffset < kFileHeader + sizeof(BITMAPINFOHEADER) || nOffset > nLength) return nullptr;
  BITMAPINFOHEADER bih;
  std::memcpy(&bih, pData + kFileHeader, sizeof bih);
  // The check above guarantees nOffset is at least 54, so the subtraction cannot wrap.
  if (bih.biSize < sizeof(BITMAPINFOHEADER) || bih.biSize > nOffset - kFileHeader) return nullptr;
  // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  const int64_t nAbsHeight = bih.biHeight < 0 ? -int64_t(bih.biHeight) : int64_t(bih.biHeight);
  if (bih.biWidth <= 0 || nAbsHeight == 0 || bih.biWidth > kZQDibMaxSide ||
      nAbsHeight > kZQDibMaxSide || uint64_t(bih.biWidth) * uint64_t(nAbsHeight) > kZQDibMaxPixels)
    return nullptr;
  // The system reads the colour table from behind the header the file declares,
  // wherever the pixels start: all of it must be the file's own bytes.
  const uint32_t nEntries = BmpTableEntries(bih);
  const size_t nInfo = BmpInfoBytes(bih, nEntries);
  if (nInfo > nLength - kFileHeader) return nullptr;
  // A copy, because two header fields are changed below and the input is read-only.
  std::vector<BYTE> info(pData + kFileHeader, pData + kFileHeader + nInfo);
  auto* pInfoHeader = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  pInfoHeader->biSizeImage = 0;
  // The count sized above, so that the system reads no other.
  pInfoHeader->biClrUsed = nEntries;

  CScreenDC screen;
  void* pBits = nullptr;
  // The header keeps the sign of its height, so the section has the same row order as the file and
  // the rows can be copied without flipping.
  HBITMAP hBitmap = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(info.data()),
                                       DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return nullptr;
  }
  // Computed only after CreateDIBSection has accepted the bit count.
  const size_t nRows = size_t(DibRowBytes(bih.biWidth, bih.biBitCount)) * size_t(nAbsHeight);
  // The smaller size wins: the copy neither writes past the section nor reads past the data.
  std::memcpy(pBits, pData + nOffset, std::min(nRows, nLength - nOffset));
  return hBitmap;
}

}  // namespace

HBITMAP DecodeImage(const void* pvData, size_t nLength) {
  const auto* pData = static_cast<const BYTE*>(pvData);
  // The signature tests below read up to six bytes.
  if (!pData || nLength <= 5) return nullptr;
  if (std::memcmp(pData, "GIF87a", 6) == 0 || std::memcmp(pData, "GIF89a", 6) == 0)
    return DecodeGif(pData, nLength);
  // Compares bytes 1 to 5 and skips the first, which is not a letter.
  if (std::memcmp(pData + 1, "PNG\r\n", 5) == 0) return DecodeWith(&PngLoadFromMem, pData, nLength);
  if (pData[0] == 'B' && pData[1] == 'M') return DecodeBmp(pData, nLength);
  // There is no signature test for JPEG, so unknown data also ends up here and it is up to the
  // loader to refuse it.
  return DecodeWith(&JpegLoadFromMem, pData, nLength);
}

HBITMAP LoadImageFileOrResource(HMODULE hModule, LPCSTR lpszName, LPCSTR lpszType, WORD wLanguage) {
  if (!lpszName) return nullptr;
  if (hModule) {
    HRSRC hRes = ::FindResourceExA(hModule, lpszType, lpszName, wLanguage);
    HGLOBAL hData = hRes ? ::LoadResource(hModule, hRes) : nullptr;
    // Resource memory stays with the module, so there is nothing to free. A missing resource gives
    // null; the name is not tried as a file.
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    return pData ? DecodeImage(pData, ::SizeofResource(hModule, hRes)) : nullptr;
  }
  HANDLE hFile = ::CreateFileA(lpszName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return nullptr;
  HBITMAP hResult = nullptr;
  LARGE_INTEGER size{};
  // Empty files are refused, and the limit of 1 GiB keeps the later casts to DWORD and int within
  // range.
  if (::GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart < (1 << 30)) {
    std::vector<BYTE> bytes(size_t(size.QuadPart));
    DWORD nRead = 0;
    // A short read counts as failure, so a partly filled buffer is never decoded.
    if (::ReadFile(hFile, bytes.data(), DWORD(bytes.size()), &nRead, nullptr) &&
        nRead == bytes.size())
      hResult = DecodeImage(bytes.data(), bytes.size());
  }
  ::CloseHandle(hFile);
  return hResult;
}
