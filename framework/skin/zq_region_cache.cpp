#include "framework/skin/zq_region_cache.h"

#include "framework/skin/zq_skin_geometry.h"

#include <vector>

namespace {

// The region of the pixels that differ from the one at (0, 0).
HRGN BitmapToRegion(HBITMAP hBitmap, int, int) {
  BITMAP bm{};
  if (!hBitmap || !::GetObjectA(hBitmap, sizeof bm, &bm)) return nullptr;
  const int w = bm.bmWidth, h = bm.bmHeight;
  std::vector<DWORD> px(size_t(w) * h);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC hdc = ::GetDC(nullptr);
  const int got = ::GetDIBits(hdc, hBitmap, 0, UINT(h), px.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hdc);
  if (got != h) return nullptr;
  const DWORD key = px[0] & 0xFFFFFF;
  HRGN hResult = nullptr;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      while (x < w && (px[size_t(y) * w + x] & 0xFFFFFF) == key) ++x;
      const int a = x;
      while (x < w && (px[size_t(y) * w + x] & 0xFFFFFF) != key) ++x;
      if (x > a) {
        HRGN hRun = ::CreateRectRgn(a, y, x, y + 1);
        if (!hResult) {
          hResult = hRun;
        } else {
          ::CombineRgn(hResult, hResult, hRun, RGN_OR);
          ::DeleteObject(hRun);
        }
      }
    }
  }
  return hResult;
}

CZQNamedCache<HRGN>& Cache() {
  static CZQNamedCache<HRGN> s_cache;
  return s_cache;
}

}  // namespace

HRGN ZQFindSkinRegion(const char* pszImageName) { return Cache().Find(pszImageName); }

HRGN ZQCacheSkinRegion(const char* pszImageName, HBITMAP hImage) {
  if (HRGN hFound = Cache().Find(pszImageName)) return hFound;
  HRGN hRgn = BitmapToRegion(hImage, 0, 0);
  if (hRgn) Cache().AddFront(pszImageName, hRgn);
  return hRgn;
}

void ZQClearSkinRegionCache() {
  Cache().Clear([](HRGN h) { ::DeleteObject(h); });
}

int ZQSkinRegionCacheSize() { return int(Cache().Size()); }
