// Fuzzes the .bmp layout checker. Inputs are used as they come and also as a few
// byte changes to a valid header, so the mutations reach the deeper checks; whatever
// the checker accepts must lie inside the bytes, which every accepted pixel read proves.
#include "framework/paint/zq_dib_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
uint8_t Touch(const uint8_t* p, size_t n) {
  uint8_t x = 0;
  for (size_t i = 0; i < n; ++i) x ^= p[i];
  return x;
}

void CheckFile(const std::vector<uint8_t>& f) {
  ZQDibLayout l;
  if (!ZQCheckBmpFile(f.data(), f.size(), &l)) return;
  const size_t dibSize = f.size() - 14;
  if (l.nInfoSize > dibSize || l.nBitsOffset < l.nInfoSize || l.nBitsOffset > dibSize ||
      l.nBitsSize > dibSize - l.nBitsOffset ||
      l.nTableOffset + size_t(l.nColors) * 4 != l.nInfoSize)
    std::abort();
  volatile uint8_t sink = Touch(f.data() + 14 + l.nBitsOffset, l.nBitsSize);
  sink = Touch(f.data() + 14 + l.nTableOffset, size_t(l.nColors) * 4);
  (void)sink;
}

void CheckPacked(const uint8_t* p, size_t n) {
  ZQDibLayout l;
  if (!ZQCheckPackedDib(p, n, &l)) return;
  if (l.nBitsOffset != l.nInfoSize || l.nInfoSize > n || l.nBitsSize > n - l.nBitsOffset)
    std::abort();
  volatile uint8_t sink = Touch(p + l.nBitsOffset, l.nBitsSize);
  (void)sink;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> raw(data, data + size);
  CheckFile(raw);
  CheckPacked(raw.data(), raw.size());

  // A valid 4 x 4, 8-bit file header with 16 colours. The first input byte gives a
  // number of (position, value) pairs that change it; the rest becomes the colour
  // table and pixels.
  static const uint8_t kHeader[54] = {
      'B', 'M', 0, 0, 0, 0, 0, 0,  0, 0, 54 + 64, 0, 0, 0, 40, 0, 0, 0, 4, 0,  0, 0, 4, 0, 0, 0, 1,
      0,   8,   0, 0, 0, 0, 0, 16, 0, 0, 0,       0, 0, 0, 0,  0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> f(kHeader, kHeader + 54);
  size_t used = 0;
  if (size > 0) {
    const size_t nPairs = data[0] % 8;
    used = 1;
    for (size_t k = 0; k < nPairs && used + 1 < size; ++k, used += 2) {
      f[data[used] % 54] = data[used + 1];
    }
  }
  f.insert(f.end(), data + used, data + size);
  CheckFile(f);
  CheckPacked(f.data() + 14, f.size() - 14);
  return 0;
}
