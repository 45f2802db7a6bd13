// ZQPNG.dll: PNG decoding (stb_image) and writing (stb_image_write).
#include "outside/zq_image_dib.h"
#include "outside/zq_image_write.h"
#include "outside/zq_outside_api.h"
#include "outside/zq_read_file.h"
#include "outside/zq_stb_image.h"

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <vector>

namespace {

// Turns PNG data into GDI bitmaps, and bitmaps or raw pixels into PNG data. Both loaders end in
// ToBitmap, which decodes to RGBA; the writers all go through Encode, with EncodeBitmap fetching
// the pixels when the source is a bitmap. Nothing is kept between calls, and the bitmaps and
// global memory returned belong to the caller.
BOOL ToBitmap(const void* pData, int nLength, HBITMAP* phBitmap, HPALETTE* phPalette, int* pnWidth,
              int* pnHeight) {
  // Cleared before the checks, so it is null on failure too; the other outputs are written only on
  // success.
  if (phPalette) *phPalette = nullptr;
  if (!phBitmap || !pData || nLength <= 0) return FALSE;
  int w = 0, h = 0, comp = 0;
  stbi_uc* rgba =
      stbi_load_from_memory(static_cast<const stbi_uc*>(pData), nLength, &w, &h, &comp, 4);
  if (!rgba) return FALSE;
  HBITMAP hbm = zqimg::BitmapFromRgba(rgba, w, h);
  // Freed before hbm is tested, so both outcomes release the pixels.
  stbi_image_free(rgba);
  if (!hbm) return FALSE;
  *phBitmap = hbm;
  if (pnWidth) *pnWidth = w;
  if (pnHeight) *pnHeight = h;
  return TRUE;
}

// stride is the distance in bytes from one row to the next. out must come in empty, as any bytes
// in it count as output.
bool Encode(const unsigned char* rgba, int w, int h, int stride, std::vector<unsigned char>* out) {
  return stbi_write_png_to_func(zqimg::CollectBytes, out, w, h, 4, rgba, stride) != 0 &&
         !out->empty();
}

bool EncodeBitmap(HBITMAP hBitmap, std::vector<unsigned char>* out) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  return zqimg::RgbaFromBitmap(hBitmap, &rgba, &w, &h) && Encode(rgba.data(), w, h, w * 4, out);
}

}  // namespace

extern "C" {

BOOL ZQ_OUTSIDE_CALL LoadPNGFromMem(const void* pData, int nLength, HBITMAP* phBitmap,
                                    HPALETTE* phPalette, int* pnWidth, int* pnHeight) {
  return ToBitmap(pData, nLength, phBitmap, phPalette, pnWidth, pnHeight);
}

BOOL ZQ_OUTSIDE_CALL LoadPNGFile(const char* pszPath, HBITMAP* phBitmap, HPALETTE* phPalette,
                                 int* pnWidth, int* pnHeight) {
  std::vector<unsigned char> bytes;
  if (!zqimg::ReadWholeFile(pszPath, &bytes)) return FALSE;
  return ToBitmap(bytes.data(), int(bytes.size()), phBitmap, phPalette, pnWidth, pnHeight);
}

HGLOBAL ZQ_OUTSIDE_CALL WriteBmpToPNGMem(HBITMAP hBitmap, int* pnSize) {
  std::vector<unsigned char> png;
  if (!EncodeBitmap(hBitmap, &png)) return nullptr;
  HGLOBAL hg = zqimg::GlobalFromBytes(png.data(), png.size());
  if (hg && pnSize) *pnSize = int(png.size());
  return hg;
}

// The file is written only once the whole PNG has been encoded.
BOOL ZQ_OUTSIDE_CALL WriteBmpToPNGFile(HBITMAP hBitmap, const char* pszPath) {
  std::vector<unsigned char> png;
  return EncodeBitmap(hBitmap, &png) && zqimg::WriteWholeFile(pszPath, png);
}

// Takes BGRA pixels, top row first, whose rows may be longer than the picture is wide.
HGLOBAL ZQ_OUTSIDE_CALL WriteImageDataToPNGMem(const void* pPixels, int nWidth, int nHeight,
                                               int nStride, int* pnSize) {
  // The width is limited before it is multiplied by 4. A negative stride fails the last test, so
  // bottom-up pixels cannot be passed that way.
  if (!pPixels || nWidth <= 0 || nHeight <= 0 || nWidth > zqimg::kMaxSide ||
      nHeight > zqimg::kMaxSide || nStride < nWidth * 4)
    return nullptr;
  std::vector<unsigned char> rgba(size_t(nWidth) * size_t(nHeight) * 4), png;
  for (int y = 0; y < nHeight; ++y) {
    // Padding is dropped on the way: with a width of 10 and a stride of 48, row 2 is read from
    // byte 96 and stored at byte 80.
    const unsigned char* src =
        static_cast<const unsigned char*>(pPixels) + size_t(y) * size_t(nStride);
    unsigned char* dst = rgba.data() + size_t(y) * size_t(nWidth) * 4;
    for (int x = 0; x < nWidth; ++x) {
      // The PNG writer wants red first, so blue and red change places; alpha is kept.
      dst[4 * x + 0] = src[4 * x + 2];
      dst[4 * x + 1] = src[4 * x + 1];
      dst[4 * x + 2] = src[4 * x + 0];
      dst[4 * x + 3] = src[4 * x + 3];
    }
  }
  if (!Encode(rgba.data(), nWidth, nHeight, nWidth * 4, &png)) return nullptr;
  HGLOBAL hg = zqimg::GlobalFromBytes(png.data(), png.size());
  if (hg && pnSize) *pnSize = int(png.size());
  return hg;
}

}  // extern "C"

ZQ_CHECK_EXPORT(LoadPNGFromMem);
ZQ_CHECK_EXPORT(LoadPNGFile);
ZQ_CHECK_EXPORT(WriteBmpToPNGMem);
ZQ_CHECK_EXPORT(WriteBmpToPNGFile);
ZQ_CHECK_EXPORT(WriteImageDataToPNGMem);

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
