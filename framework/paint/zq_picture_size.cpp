#include "framework/paint/zq_picture_size.h"

#include <cstring>

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
unsigned BigEndian16(const uint8_t* p) { return (unsigned(p[0]) << 8) | unsigned(p[1]); }

bool Png(const uint8_t* p, size_t n, ZQPictureSize* pSize) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the first chunk: its length, "IHDR", width and height.
  if (n < 24 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  *pSize = ZQPictureSize{int(w), int(h)};
  return true;
}

// A start-of-frame marker: C0..CF but for the Huffman (C4), arithmetic (CC)
// tables and the reserved C8.
bool IsFrameHeader(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool Jpeg(const uint8_t* p, size_t n, ZQPictureSize* pSize) {
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  size_t at = 2;
  while (at + 4 <= n) {
    if (p[at] != 0xFF) return false;
    const uint8_t m = p[at + 1];
    if (m == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {  // markers without a length
      at += 2;
      continue;
    }
    const size_t len = BigEndian16(p + at + 2);
    if (len < 2) return false;
    if (IsFrameHeader(m)) {
      // Length, precision, height, width.
      if (len < 7 || at + 9 > n) return false;
      const unsigned h = BigEndian16(p + at + 5), w = BigEndian16(p + at + 7);
      if (w == 0 || h == 0) return false;
      *pSize = ZQPictureSize{int(w), int(h)};
      return true;
    }
    if (m == 0xD9 || m == 0xDA) return false;  // the end, or the scan, before any frame header
    at += 2 + len;
  }
  return false;
}

}  // namespace

bool ZQReadPictureSize(const uint8_t* pData, size_t nSize, ZQPictureSize* pSize) {
  if (!pData || !pSize) return false;
  return Png(pData, nSize, pSize) || Jpeg(pData, nSize, pSize);
}
