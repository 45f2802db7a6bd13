// ZQJPG.dll: JPEG decoding (stb_image) and writing (stb_image_write).
#include "outside/zq_image_dib.h"
#include "outside/zq_image_write.h"
#include "outside/zq_outside_api.h"
#include "outside/zq_read_file.h"
#include "outside/zq_stb_image.h"

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cstring>
#include <vector>

namespace {

// Turns JPEG data into a GDI bitmap or a packed DIB, and bitmaps or DIBs into JPEG data. Loading
// goes through Decode to RGBA pixels and from there to ToBitmap or ToPackedDib; writing first gets
// RGBA pixels, then runs Encode and puts the result in a file or in global memory. No state is
// kept between calls. Global memory returned here belongs to the caller, who reads it between
// GetPointerFromHandleLock and UnLockDataHandle and releases it with FreeDataHandle.
struct Decoded {
  stbi_uc* rgba = nullptr;
  int w = 0, h = 0;
  // Frees the pixels on every way out of the callers, early returns included. A Decoded must not
  // be copied, or both copies would free the same buffer.
  ~Decoded() {
    if (rgba) stbi_image_free(rgba);
  }
};

// comp, the channel count of the file, is dropped: the 4 asked for makes the pixels RGBA in any
// case.
bool Decode(const void* pData, int nLength, Decoded* d) {
  if (!pData || nLength <= 0) return false;
  int comp = 0;
  d->rgba =
      stbi_load_from_memory(static_cast<const stbi_uc*>(pData), nLength, &d->w, &d->h, &comp, 4);
  return d->rgba != nullptr;
}

BOOL ToBitmap(const void* pData, int nLength, HBITMAP* phBitmap, HPALETTE* phPalette, int* pnWidth,
              int* pnHeight) {
  // Cleared before the checks, so it is null on failure too; the other outputs are written only on
  // success.
  if (phPalette) *phPalette = nullptr;
  Decoded d;
  if (!phBitmap || !Decode(pData, nLength, &d)) return FALSE;
  HBITMAP hbm = zqimg::BitmapFromRgba(d.rgba, d.w, d.h);
  if (!hbm) return FALSE;
  *phBitmap = hbm;
  if (pnWidth) *pnWidth = d.w;
  if (pnHeight) *pnHeight = d.h;
  return TRUE;
}

// A packed 24-bit bottom-up DIB in global memory.
HGLOBAL ToPackedDib(const void* pData, int nLength, int* pnWidth, int* pnHeight) {
  Decoded d;
  if (!Decode(pData, nLength, &d)) return nullptr;
  // DIB rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  const size_t stride = (size_t(d.w) * 3 + 3) & ~size_t(3);
  const size_t size = sizeof(BITMAPINFOHEADER) + stride * size_t(d.h);
  // A movable block has to be locked before its bytes can be reached. The zero fill also sets the
  // padding at the row ends, which the loop below never writes.
  HGLOBAL hg = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!hg) return nullptr;
  BYTE* p = static_cast<BYTE*>(::GlobalLock(hg));
  if (!p) {
    ::GlobalFree(hg);
    return nullptr;
  }
  BITMAPINFOHEADER bih = zqimg::TopDown32(d.w, d.h);
  // A positive height marks the rows as bottom-up, matching the order in which the loop stores
  // them. At 24 bits there is no colour table, so the pixels directly follow the header.
  bih.biHeight = d.h;
  bih.biBitCount = 24;
  bih.biSizeImage = DWORD(stride * size_t(d.h));
  std::memcpy(p, &bih, sizeof bih);
  for (int y = 0; y < d.h; ++y) {
    // The source has its top row first, so the rows are turned over: with a height of 3, row 0
    // goes to place 2 and row 2 to place 0.
    BYTE* row = p + sizeof bih + stride * size_t(d.h - 1 - y);
    const stbi_uc* src = d.rgba + size_t(y) * size_t(d.w) * 4;
    for (int x = 0; x < d.w; ++x) {
      // Red and blue change places and the alpha byte is left out.
      row[3 * x + 0] = src[4 * x + 2];
      row[3 * x + 1] = src[4 * x + 1];
      row[3 * x + 2] = src[4 * x + 0];
    }
  }
  ::GlobalUnlock(hg);
  if (pnWidth) *pnWidth = d.w;
  if (pnHeight) *pnHeight = d.h;
  return hg;
}

// out must come in empty, as any bytes in it count as output in the final test. Quality is brought
// into 1 to 100: 0 becomes 1 and 250 becomes 100. JPEG has no alpha, so the fourth byte of each
// pixel is lost.
bool Encode(const std::vector<unsigned char>& rgba, int w, int h, int nQuality,
            std::vector<unsigned char>* out) {
  if (nQuality < 1) nQuality = 1;
  if (nQuality > 100) nQuality = 100;
  return stbi_write_jpg_to_func(zqimg::CollectBytes, out, w, h, 4, rgba.data(), nQuality) != 0 &&
         !out->empty();
}

}  // namespace

extern "C" {

BOOL ZQ_OUTSIDE_CALL LoadJpgFromMem(const void* pData, int nLength, HBITMAP* phBitmap,
                                    HPALETTE* phPalette, int* pnWidth, int* pnHeight) {
  return ToBitmap(pData, nLength, phBitmap, phPalette, pnWidth, pnHeight);
}

BOOL ZQ_OUTSIDE_CALL LoadJpgFile(const char* pszPath, HBITMAP* phBitmap, HPALETTE* phPalette,
                                 int* pnWidth, int* pnHeight) {
  std::vector<unsigned char> bytes;
  if (!zqimg::ReadWholeFile(pszPath, &bytes)) return FALSE;
  return ToBitmap(bytes.data(), int(bytes.size()), phBitmap, phPalette, pnWidth, pnHeight);
}

HGLOBAL ZQ_OUTSIDE_CALL LoadJpgImageDataFromMem(const void* pData, int nLength, int* pnWidth,
                                                int* pnHeight) {
  return ToPackedDib(pData, nLength, pnWidth, pnHeight);
}

HGLOBAL ZQ_OUTSIDE_CALL LoadJpgFileImageData(const char* pszPath, int* pnWidth, int* pnHeight) {
  std::vector<unsigned char> bytes;
  if (!zqimg::ReadWholeFile(pszPath, &bytes)) return nullptr;
  return ToPackedDib(bytes.data(), int(bytes.size()), pnWidth, pnHeight);
}

// The path is touched only after the encoding has succeeded, so a failed conversion leaves an
// existing file as it was.
BOOL ZQ_OUTSIDE_CALL WriteDibToJpeg(HGLOBAL hDib, const char* pszPath, int nQuality) {
  std::vector<unsigned char> rgba, jpeg;
  int w = 0, h = 0;
  if (!zqimg::RgbaFromPackedDib(hDib, &rgba, &w, &h) || !Encode(rgba, w, h, nQuality, &jpeg))
    return FALSE;
  return zqimg::WriteWholeFile(pszPath, jpeg);
}

BOOL ZQ_OUTSIDE_CALL WriteBitmapToJpeg(HBITMAP hBitmap, const char* pszPath, int nQuality) {
  std::vector<unsigned char> rgba, jpeg;
  int w = 0, h = 0;
  if (!zqimg::RgbaFromBitmap(hBitmap, &rgba, &w, &h) || !Encode(rgba, w, h, nQuality, &jpeg))
    return FALSE;
  return zqimg::WriteWholeFile(pszPath, jpeg);
}

HGLOBAL ZQ_OUTSIDE_CALL WriteDibToJpegMEM(HGLOBAL hDib, int nQuality, int* pnSize) {
  std::vector<unsigned char> rgba, jpeg;
  int w = 0, h = 0;
  if (!zqimg::RgbaFromPackedDib(hDib, &rgba, &w, &h) || !Encode(rgba, w, h, nQuality, &jpeg))
    return nullptr;
  HGLOBAL hg = zqimg::GlobalFromBytes(jpeg.data(), jpeg.size());
  // The caller needs this size because GlobalSize may report more than was asked for when the
  // block was allocated.
  if (hg && pnSize) *pnSize = int(jpeg.size());
  return hg;
}

// Locks are counted: each successful call here needs its own UnLockDataHandle.
void* ZQ_OUTSIDE_CALL GetPointerFromHandleLock(HGLOBAL h) { return h ? ::GlobalLock(h) : nullptr; }

BOOL ZQ_OUTSIDE_CALL UnLockDataHandle(HGLOBAL h) {
  if (!h) return FALSE;
  // 0 with no error: the last lock was released.
  ::SetLastError(NO_ERROR);
  // A nonzero result means that other locks remain, which is a success too.
  return ::GlobalUnlock(h) || ::GetLastError() == NO_ERROR;
}

// GlobalFree returns null on success and the handle itself on failure.
BOOL ZQ_OUTSIDE_CALL FreeDataHandle(HGLOBAL h) { return h && ::GlobalFree(h) == nullptr; }

}  // extern "C"

ZQ_CHECK_EXPORT(LoadJpgFromMem);
ZQ_CHECK_EXPORT(LoadJpgFile);
ZQ_CHECK_EXPORT(LoadJpgImageDataFromMem);
ZQ_CHECK_EXPORT(LoadJpgFileImageData);
ZQ_CHECK_EXPORT(WriteDibToJpeg);
ZQ_CHECK_EXPORT(WriteBitmapToJpeg);
ZQ_CHECK_EXPORT(WriteDibToJpegMEM);
ZQ_CHECK_EXPORT(GetPointerFromHandleLock);
ZQ_CHECK_EXPORT(UnLockDataHandle);
ZQ_CHECK_EXPORT(FreeDataHandle);

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
