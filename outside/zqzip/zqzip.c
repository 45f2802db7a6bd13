/* ZQZip.dll: zlib's one-call compress and uncompress under their own names and
   signatures. The exports are renamed in zqzip.def, so these wrappers do not
   clash with the zlib functions they call. */
#include <zlib.h>

int ZQZip_uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
  return uncompress(dest, destLen, source, sourceLen);
}

int ZQZip_compress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
  return compress(dest, destLen, source, sourceLen);
}
