// A control theme made by a test: a resource pack holding the theme ini and
// plain-colour .bmp images, written into a folder of the test's own.
#pragma once

#include "framework/services/zq_pack_file.h"

#include "tests/art/dib_builder.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace od_test {

// A .bmp file: the file header and a 24-bit DIB; colour(x, y) gives 0xRRGGBB.
inline std::string BmpFile(int w, int h, const std::function<uint32_t(int, int)>& colour) {
  const std::vector<uint8_t> dib = PackedDib24(w, h, colour);
  std::string file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  const uint32_t nSize = uint32_t(14 + dib.size()), nBits = 14 + 40;
  std::memcpy(&file[2], &nSize, 4);
  std::memcpy(&file[10], &nBits, 4);
  return file + std::string(dib.begin(), dib.end());
}

inline std::string SolidBmp(int w, int h, uint32_t rgb) {
  return BmpFile(w, h, [rgb](int, int) { return rgb; });
}

// A pack: the ini as "ZQTheme.ini", then the named images.
inline std::string PackBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZQPackHeader h;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.szMagic, "ZQS", 4);
  h.nVersion = ZQ_PACK_VERSION_257;
  std::string s(reinterpret_cast<const char*>(&h), sizeof h);
  s += '\x7F';
  for (const auto& e : entries) {
    ZQPackEntryHeader eh;
    std::memset(&eh, 0, sizeof eh);
    std::memcpy(eh.szName, e.first.data(), e.first.size());
    eh.nDataSize = int32_t(e.second.size());
    s += std::string(reinterpret_cast<const char*>(&eh), sizeof eh) + e.second;
  }
  return s;
}

}  // namespace od_test
