// ZQGIFTGA.dll: GIF animations (every frame composed onto the canvas) and TGA
// pictures, decoded with stb_image.
#include "outside/zq_image_dib.h"
#include "outside/zq_outside_api.h"
#include "outside/zq_read_file.h"
#include "outside/zq_stb_image.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Each load decodes the whole GIF or TGA into a heap object, and the handle given to the caller is
// the pointer to it; later calls only read that object and decode nothing. A GIF handle also
// carries a cursor shared by GetNextImage and GetNextRawFrameData, so a caller mixing the two gets
// each frame from just one of them. Both return 0 after the last frame until Reset rewinds the
// cursor. A handle is closed once, by the close function of its own kind, and the pixel pointers
// of a TGA end with it.
struct GifPicture {
  int width = 0, height = 0, frames = 0;
  std::vector<unsigned char> rgba;  // frames one after the other
  // One entry for each frame, in the decoder's unit; all zero when the decoder gives no delays.
  std::vector<int> delays;
  int next = 0;     // frame GetNextImage delivers next
  int current = 0;  // frame last delivered
  // No range check here: callers keep i below frames. At 100 x 50 a frame takes 20000 bytes, so
  // frame 2 starts at byte 40000.
  const unsigned char* Frame(int i) const {
    return rgba.data() + size_t(i) * size_t(width) * size_t(height) * 4;
  }
};

// The alpha channel is held twice: inside bgra for bitmaps, and alone in alpha, one byte per
// pixel, for GetTgaGetImageAlphaData.
struct TgaPicture {
  int width = 0, height = 0, depth = 0;
  std::vector<unsigned char> bgra;
  std::vector<unsigned char> alpha;
};

GifPicture* DecodeGif(const void* pData, int nLength) {
  if (!pData || nLength <= 0) return nullptr;
  int* delays = nullptr;
  int w = 0, h = 0, z = 0, comp = 0;
  // The final 4 asks for RGBA whatever the file holds; the 4 bytes per pixel assumed by Frame and
  // the copies rest on it.
  stbi_uc* pixels = stbi_load_gif_from_memory(static_cast<const stbi_uc*>(pData), nLength, &delays,
                                              &w, &h, &z, &comp, 4);
  if (!pixels) return nullptr;
  // A failed allocation gives null instead of throwing, and passes through the else branch so that
  // the decoder's buffers are still freed below.
  GifPicture* g = new (std::nothrow) GifPicture;
  if (g && w > 0 && h > 0 && z > 0) {
    g->width = w;
    g->height = h;
    g->frames = z;
    g->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4 * size_t(z));
    // Filled with zeros first, because GetNextImage indexes delays by frame without asking whether
    // the decoder gave some.
    g->delays.assign(size_t(z), 0);
    if (delays) std::memcpy(g->delays.data(), delays, sizeof(int) * size_t(z));
  } else {
    delete g;
    g = nullptr;
  }
  stbi_image_free(pixels);
  stbi_image_free(delays);  // the delays come from the same allocator
  return g;
}

TgaPicture* DecodeTga(const void* pData, int nLength) {
  if (!pData || nLength <= 0) return nullptr;
  int w = 0, h = 0, comp = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(static_cast<const stbi_uc*>(pData), nLength, &w, &h, &comp, 4);
  if (!pixels) return nullptr;
  TgaPicture* t = new (std::nothrow) TgaPicture;
  if (t) {
    t->width = w;
    t->height = h;
    // comp is the channel count of the file, not the 4 asked for: a picture with 3 channels
    // reports 24 although bgra holds 32 bits per pixel.
    t->depth = comp * 8;
    const size_t count = size_t(w) * size_t(h);
    t->bgra.resize(count * 4);
    t->alpha.resize(count);
    // Windows bitmaps want blue first, so red and blue change places: RGBA 10 20 30 40 becomes
    // BGRA 30 20 10 40, and alpha gets 40.
    for (size_t i = 0; i < count; ++i) {
      t->bgra[4 * i + 0] = pixels[4 * i + 2];
      t->bgra[4 * i + 1] = pixels[4 * i + 1];
      t->bgra[4 * i + 2] = pixels[4 * i + 0];
      t->bgra[4 * i + 3] = pixels[4 * i + 3];
      t->alpha[i] = pixels[4 * i + 3];
    }
  }
  stbi_image_free(pixels);
  return t;
}

// The cast checks nothing: the handle must come from the matching loader and still be open. Null
// passes through, and the callers test for it.
GifPicture* Gif(ZQGIFHANDLE h) { return static_cast<GifPicture*>(h); }
TgaPicture* Tga(ZQTGAHANDLE h) { return static_cast<TgaPicture*>(h); }

}  // namespace

extern "C" {

ZQGIFHANDLE ZQ_OUTSIDE_CALL LoadGifFromMem(const void* pData, int nLength, int /*nFlag*/) {
  return DecodeGif(pData, nLength);
}

// The file's bytes are needed only while decoding; the picture keeps its own copy of the pixels.
ZQGIFHANDLE ZQ_OUTSIDE_CALL LoadGifFile(const char* pszPath) {
  std::vector<unsigned char> bytes;
  if (!zqimg::ReadWholeFile(pszPath, &bytes)) return nullptr;
  return DecodeGif(bytes.data(), int(bytes.size()));
}

void ZQ_OUTSIDE_CALL CloseGifHandle(ZQGIFHANDLE h) { delete Gif(h); }

int ZQ_OUTSIDE_CALL GetImageSize(ZQGIFHANDLE h, int* pnWidth, int* pnHeight, int* pnFrames) {
  const GifPicture* g = Gif(h);
  if (!g) return 0;
  if (pnWidth) *pnWidth = g->width;
  if (pnHeight) *pnHeight = g->height;
  if (pnFrames) *pnFrames = g->frames;
  return 1;
}

// Frames are already composed, so each one is reported at 0,0 with the full canvas size and
// disposal 0, and the caller just shows it in place of the one before. The caller owns the bitmap
// and mask it receives and deletes them.
int ZQ_OUTSIDE_CALL GetNextImage(ZQGIFHANDLE h, int* pnLeft, int* pnTop, int* pnWidth,
                                 int* pnHeight, HBITMAP* phBitmap, HBITMAP* phMask, int* pnDelay,
                                 HPALETTE* phPalette, int* pnTransparent, int* pnDisposal) {
  GifPicture* g = Gif(h);
  if (!g || g->next >= g->frames) return 0;
  const unsigned char* frame = g->Frame(g->next);
  HBITMAP hbm = zqimg::BitmapFromRgba(frame, g->width, g->height);
  // Leaves before the cursor moves, so the next call tries the same frame again.
  if (!hbm) return 0;
  bool transparent = false;
  // A null mask does not fail the call; it is handed on as it is.
  HBITMAP mask = zqimg::MaskFromRgba(frame, g->width, g->height, &transparent);
  if (pnLeft) *pnLeft = 0;
  if (pnTop) *pnTop = 0;
  if (pnWidth) *pnWidth = g->width;
  if (pnHeight) *pnHeight = g->height;
  // Any output pointer may be null. A bitmap nobody asked for is deleted here, or its GDI handle
  // would leak.
  if (phBitmap)
    *phBitmap = hbm;
  else
    ::DeleteObject(hbm);
  if (phMask)
    *phMask = mask;
  else if (mask)
    ::DeleteObject(mask);
  if (pnDelay) *pnDelay = g->delays[size_t(g->next)];
  if (phPalette) *phPalette = nullptr;
  if (pnTransparent) *pnTransparent = transparent ? 1 : 0;
  if (pnDisposal) *pnDisposal = 0;
  // With next at 2, current becomes 2 and next 3, so CreateCurrentBmp repeats the frame just
  // delivered.
  g->current = g->next++;
  return 1;
}

int ZQ_OUTSIDE_CALL Reset(ZQGIFHANDLE h) {
  GifPicture* g = Gif(h);
  if (!g) return 0;
  g->next = 0;
  g->current = 0;
  return 1;
}

// Leaves the cursor alone. Before the first delivery it gives frame 0. Each call makes a new
// bitmap that the caller owns.
HBITMAP ZQ_OUTSIDE_CALL CreateCurrentBmp(ZQGIFHANDLE h) {
  const GifPicture* g = Gif(h);
  return g ? zqimg::BitmapFromRgba(g->Frame(g->current), g->width, g->height) : nullptr;
}

// Returns the bytes written as tightly packed BGRA. The result 0 stands for the end of the
// animation as well as for a bad argument or a buffer too small; in the latter case the cursor
// stays, so a larger buffer gets the same frame.
int ZQ_OUTSIDE_CALL GetNextRawFrameData(ZQGIFHANDLE h, void* pBuffer, int nCapacity, int* pnWidth,
                                        int* pnHeight) {
  GifPicture* g = Gif(h);
  if (!g || !pBuffer || g->next >= g->frames) return 0;
  const size_t bytes = size_t(g->width) * size_t(g->height) * 4;
  // The sign is tested first, since a negative capacity cast to size_t would look huge.
  if (nCapacity < 0 || size_t(nCapacity) < bytes) return 0;
  const unsigned char* src = g->Frame(g->next);
  unsigned char* dst = static_cast<unsigned char*>(pBuffer);
  for (size_t i = 0; i < bytes; i += 4) {
    dst[i + 0] = src[i + 2];
    dst[i + 1] = src[i + 1];
    dst[i + 2] = src[i + 0];
    dst[i + 3] = src[i + 3];
  }
  if (pnWidth) *pnWidth = g->width;
  if (pnHeight) *pnHeight = g->height;
  g->current = g->next++;
  return int(bytes);
}

// Frames are kept as RGBA without their colour table, so there are no entries to report.
int ZQ_OUTSIDE_CALL GetGlobalColorIndexTotal(ZQGIFHANDLE) { return 0; }

int ZQ_OUTSIDE_CALL GetGlobalColorIndexData(ZQGIFHANDLE, BYTE*, int) { return 0; }

ZQTGAHANDLE ZQ_OUTSIDE_CALL LoadTgaFromMem(const void* pData, int nLength) {
  return DecodeTga(pData, nLength);
}

ZQTGAHANDLE ZQ_OUTSIDE_CALL LoadTGAFile(const char* pszPath) {
  std::vector<unsigned char> bytes;
  if (!zqimg::ReadWholeFile(pszPath, &bytes)) return nullptr;
  return DecodeTga(bytes.data(), int(bytes.size()));
}

HBITMAP ZQ_OUTSIDE_CALL CreateBitmapFromTGA(ZQTGAHANDLE h) {
  const TgaPicture* t = Tga(h);
  if (!t) return nullptr;
  BITMAPINFOHEADER bih = zqimg::TopDown32(t->width, t->height);
  void* bits = nullptr;
  HBITMAP hbm = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
  // One copy is enough: 32-bit rows need no padding, so the section and bgra have the same layout.
  // The bitmap then no longer depends on the handle.
  if (hbm && bits) std::memcpy(bits, t->bgra.data(), t->bgra.size());
  return hbm;
}

void ZQ_OUTSIDE_CALL CloseTGAHandle(ZQTGAHANDLE h) { delete Tga(h); }
int ZQ_OUTSIDE_CALL GetTgaWidth(ZQTGAHANDLE h) { return Tga(h) ? Tga(h)->width : 0; }
int ZQ_OUTSIDE_CALL GetTgaHeight(ZQTGAHANDLE h) { return Tga(h) ? Tga(h)->height : 0; }
int ZQ_OUTSIDE_CALL GetTgaPalNum(ZQTGAHANDLE) { return 0; }
int ZQ_OUTSIDE_CALL GetTgaPixelDepth(ZQTGAHANDLE h) { return Tga(h) ? Tga(h)->depth : 0; }
// The memory belongs to the handle: the pointer holds until CloseTGAHandle and must not be freed
// by the caller.
const void* ZQ_OUTSIDE_CALL GetTgaGetImageData(ZQTGAHANDLE h) {
  return Tga(h) ? Tga(h)->bgra.data() : nullptr;
}
const void* ZQ_OUTSIDE_CALL GetTgaGetImagePalData(ZQTGAHANDLE) { return nullptr; }
const BYTE* ZQ_OUTSIDE_CALL GetTgaGetImageAlphaData(ZQTGAHANDLE h) {
  return Tga(h) ? Tga(h)->alpha.data() : nullptr;
}

}  // extern "C"

ZQ_CHECK_EXPORT(LoadGifFromMem);
ZQ_CHECK_EXPORT(LoadGifFile);
ZQ_CHECK_EXPORT(CloseGifHandle);
ZQ_CHECK_EXPORT(GetImageSize);
ZQ_CHECK_EXPORT(GetNextImage);
ZQ_CHECK_EXPORT(Reset);
ZQ_CHECK_EXPORT(CreateCurrentBmp);
ZQ_CHECK_EXPORT(GetNextRawFrameData);
ZQ_CHECK_EXPORT(GetGlobalColorIndexTotal);
ZQ_CHECK_EXPORT(GetGlobalColorIndexData);
ZQ_CHECK_EXPORT(LoadTgaFromMem);
ZQ_CHECK_EXPORT(LoadTGAFile);
ZQ_CHECK_EXPORT(CreateBitmapFromTGA);
ZQ_CHECK_EXPORT(CloseTGAHandle);
ZQ_CHECK_EXPORT(GetTgaWidth);
ZQ_CHECK_EXPORT(GetTgaHeight);
ZQ_CHECK_EXPORT(GetTgaPalNum);
ZQ_CHECK_EXPORT(GetTgaPixelDepth);
ZQ_CHECK_EXPORT(GetTgaGetImageData);
ZQ_CHECK_EXPORT(GetTgaGetImagePalData);
ZQ_CHECK_EXPORT(GetTgaGetImageAlphaData);

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
