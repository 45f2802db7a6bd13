// The process's shared cache of shaped window regions, one per background
// image name (names that differ only in case share one). The regions belong to
// the cache: dialogs copy from them and never change them.
#pragma once

#include <windows.h>

// The region cached for the image name; null when none.
HRGN ZQFindSkinRegion(const char* pszImageName);
// Computes the region of every pixel of the image that differs from its
// pixel at (0, 0), caches it under the name and returns it (null when the
// image has no such pixel). An entry already cached is returned as it is.
// *pbCached false: no memory for the entry, and the region is the caller's to
// delete.
HRGN ZQCacheSkinRegion(const char* pszImageName, HBITMAP hImage, bool* pbCached);
// Deletes every cached region and empties the cache (the game frame does this
// when it goes).
void ZQClearSkinRegionCache();
int ZQSkinRegionCacheSize();
