// ZQCompress.dll: zlib streams for resource-pack entries. A pack entry holds
// the 32-bit uncompressed length and then the stream these functions make and read.
#include "outside/zq_outside_api.h"

#include <zlib.h>

extern "C" {

UINT ZQ_OUTSIDE_CALL ZQ_ZIPCompress(void* pDest, UINT nCapacity, const void* pSource,
                                    UINT nLength) {
  if (!pDest || (!pSource && nLength)) return 0;
  uLongf out = nCapacity;
  if (compress2(static_cast<Bytef*>(pDest), &out, static_cast<const Bytef*>(pSource), nLength,
                Z_BEST_COMPRESSION) != Z_OK)
    return 0;
  return UINT(out);
}

UINT ZQ_OUTSIDE_CALL ZQ_ZIPUncompress(void* pDest, UINT nCapacity, const void* pSource,
                                      UINT nLength) {
  if (!pDest || !pSource || nCapacity == 0 || nLength == 0) return 0;
  // A stream that inflates to less than the capacity is fine: the length word
  // of an entry may overstate it. More than the capacity is an error.
  z_stream zs{};
  zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(pSource));
  zs.avail_in = nLength;
  zs.next_out = static_cast<Bytef*>(pDest);
  zs.avail_out = nCapacity;
  if (inflateInit(&zs) != Z_OK) return 0;
  int r = inflate(&zs, Z_FINISH);
  UINT produced = UINT(zs.total_out);
  inflateEnd(&zs);
  return r == Z_STREAM_END ? produced : 0;
}

}  // extern "C"

ZQ_CHECK_EXPORT(ZQ_ZIPCompress);
ZQ_CHECK_EXPORT(ZQ_ZIPUncompress);

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
