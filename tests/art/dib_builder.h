// Builds small .bmp files and packed DIBs in memory for the bitmap tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// A 24-bit bottom-up DIB; colour(x, y) gives 0xRRGGBB.
inline std::vector<uint8_t> PackedDib24(int w, int h,
                                        const std::function<uint32_t(int, int)>& colour) {
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> out(40 + size_t(stride) * size_t(h));
  uint8_t* p = out.data();
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(p + at, &v, 4); };
  put32(0, 40);
  put32(4, uint32_t(w));
  put32(8, uint32_t(h));
  p[12] = 1;
  p[14] = 24;
  put32(20, uint32_t(stride * h));
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p + 40 + size_t(h - 1 - y) * size_t(stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      row[x * 3] = uint8_t(c);
      row[x * 3 + 1] = uint8_t(c >> 8);
      row[x * 3 + 2] = uint8_t(c >> 16);
    }
  }
  return out;
}

// An 8-bit DIB with a colour table of nColors entries (colour i = table[i]); index(x, y).
inline std::vector<uint8_t> PackedDib8(int w, int h, const std::vector<uint32_t>& table,
                                       const std::function<uint8_t(int, int)>& index) {
  const int stride = (w + 3) & ~3;
  const size_t head = 40 + table.size() * 4;
  std::vector<uint8_t> out(head + size_t(stride) * size_t(h));
  uint8_t* p = out.data();
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(p + at, &v, 4); };
  put32(0, 40);
  put32(4, uint32_t(w));
  put32(8, uint32_t(h));
  p[12] = 1;
  p[14] = 8;
  put32(20, uint32_t(stride * h));
  put32(32, uint32_t(table.size()));
  for (size_t i = 0; i < table.size(); ++i) {
    p[40 + i * 4] = uint8_t(table[i]);
    p[41 + i * 4] = uint8_t(table[i] >> 8);
    p[42 + i * 4] = uint8_t(table[i] >> 16);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[head + size_t(h - 1 - y) * size_t(stride) + size_t(x)] = index(x, y);
  return out;
}

// A whole .bmp file around a packed DIB whose pixels follow its colour table.
inline std::vector<uint8_t> BmpFile(const std::vector<uint8_t>& dib, uint32_t nTableBytes = 0) {
  std::vector<uint8_t> out(14);
  out[0] = 'B';
  out[1] = 'M';
  const uint32_t size = uint32_t(14 + dib.size());
  const uint32_t off = 14 + 40 + nTableBytes;
  std::memcpy(&out[2], &size, 4);
  std::memcpy(&out[10], &off, 4);
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
  std::memcpy(&v[at], &value, 4);
}
inline void Put16(std::vector<uint8_t>& v, size_t at, uint16_t value) {
  std::memcpy(&v[at], &value, 2);
}
