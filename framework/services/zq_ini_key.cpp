// The one place the build's ini key setting is read.
#include "framework/services/zq_block_cipher.h"

#ifndef ZENDRAL_INI_KEY
#error "ZENDRAL_INI_KEY must come from the build"
#endif

const char* ZQDefaultIniKey() { return ZENDRAL_INI_KEY; }

// Derived from the key, so the two can never disagree between builds; never 0,
// which would leave the tail as it is.
BYTE ZQDefaultIniTailByte() {
  unsigned sum = 0;
  for (const char* p = ZENDRAL_INI_KEY; *p; ++p) sum += static_cast<unsigned char>(*p);
  return static_cast<BYTE>((sum & 0xFF) ? (sum & 0xFF) : 0xA5);
}
