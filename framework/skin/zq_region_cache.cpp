/*
 * Looks a shaped region up by image name in one function-local cache and computes it from the
 * bitmap when the name is missing.
 */
#include "framework/skin/zq_region_cache.h"

#include "framework/paint/zq_image.h"
#include "framework/skin/zq_skin_geometry.h"

namespace {

CZQNamedCache<HRGN>& Cache() {
  static CZQNamedCache<HRGN> s_cache;
  return s_cache;
}

}  // namespace

HRGN ZQFindSkinRegion(const char* pszImageName) { return Cache().Find(pszImageName); }

HRGN ZQCacheSkinRegion(const char* pszImageName, HBITMAP hImage, bool* pbCached) {
  *pbCached = true;
  if (HRGN hFound = Cache().Find(pszImageName)) return hFound;
  HRGN hRgn = BitmapToRegion(hImage, 0, 0);
  // A null region is not cached, so *pbCached stays true and the next call computes again.
  if (hRgn && !Cache().AddFront(pszImageName, hRgn)) *pbCached = false;
  return hRgn;
}

void ZQClearSkinRegionCache() {
  Cache().Clear([](HRGN h) { ::DeleteObject(h); });
}

int ZQSkinRegionCacheSize() { return int(Cache().Size()); }
