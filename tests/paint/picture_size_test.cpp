// A picture file's stated size, read from its first bytes: PNG and JPEG
// headers as encoders write them, and data that states no size.
#include "framework/paint/zq_picture_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A whole PNG start is 33 bytes: signature, IHDR length and type (16), width and height, high byte
// first (8), then 9 more. The CRC is left at zero, so a reader that verified it would refuse these
// headers.
Bytes Png(uint32_t w, uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, ..., CRC
  return b;
}

// A segment: marker, big-endian length (itself included), body.
void Segment(Bytes* b, uint8_t marker, const Bytes& body) {
  // The length counts its own two bytes but not the marker, so the 65-byte table body is stated as
  // 67, written 0x00 0x43.
  const size_t len = body.size() + 2;
  b->insert(b->end(), {0xFF, marker, uint8_t(len >> 8), uint8_t(len)});
  b->insert(b->end(), body.begin(), body.end());
}

// Height comes before width in a JPEG frame, the reverse of PNG. For 1300 by 800 the bytes are 3,
// 0x20, then 5, 0x14.
Bytes FrameBody(unsigned w, unsigned h) {
  return {8, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 1, 1, 0x11, 0};
}

// Start of image, the JFIF application segment, a quantisation table, then what follows.
Bytes JpegHead() {
  Bytes b = {0xFF, 0xD8};
  Segment(&b, 0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  Segment(&b, 0xDB, Bytes(65, 1));
  return b;
}

Bytes Jpeg(uint8_t frameMarker, unsigned w, unsigned h, bool bFill = false) {
  Bytes b = JpegHead();
  // JPEG allows extra 0xFF bytes before a marker, so here the frame follows as FF FF FF C0 and the
  // reader has to skip to the first byte that isn't 0xFF.
  if (bFill) b.insert(b.end(), {0xFF, 0xFF});
  Segment(&b, frameMarker, FrameBody(w, h));
  Segment(&b, 0xDA, {1, 1, 0, 0, 63, 0});
  return b;
}

// The 10 by 10 frame behind the scan is bait: a reader that searched on past the scan marker would
// report it.
Bytes ScanBeforeFrame() {
  Bytes b = JpegHead();
  Segment(&b, 0xDA, {1, 1, 0, 0, 63, 0});
  Segment(&b, 0xC0, FrameBody(10, 10));
  return b;
}

Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

}  // namespace

// Both cuts end inside the height. 23 bytes of PNG lack its last byte, and head plus 6 leaves FF
// C0, the length, the depth and one height byte. The 0xC4 case has a body shaped like a frame, so
// only the marker tells it apart.
TEST(PictureSize, HeadersStateTheSizeAndOtherDataNone) {
  const Bytes jpeg = Jpeg(0xC0, 1300, 800);
  const struct Case {
    const char* what;
    Bytes data;
    bool ok;
    int cx, cy;
  } cases[] = {
      {"png", Png(126, 55), true, 126, 55},
      {"png of no width", Png(0, 55), false, 0, 0},
      {"png cut inside its header", Cut(Png(126, 55), 23), false, 0, 0},
      {"baseline jpeg after its tables", jpeg, true, 1300, 800},
      {"progressive jpeg", Jpeg(0xC2, 480, 320), true, 480, 320},
      {"jpeg with fill bytes before the frame", Jpeg(0xC0, 64, 48, true), true, 64, 48},
      {"jpeg whose huffman table is no frame", Jpeg(0xC4, 64, 48), false, 0, 0},
      {"jpeg scan before any frame", ScanBeforeFrame(), false, 0, 0},
      {"jpeg cut inside its frame header", Cut(jpeg, JpegHead().size() + 6), false, 0, 0},
      {"bitmap", {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}, false, 0, 0},
      {"nothing", {}, false, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh size for each case, so the zeros expected on refusal can't be left over from an
    // earlier row.
    ZQPictureSize size;
    EXPECT_EQ(c.ok, ZQReadPictureSize(c.data.data(), c.data.size(), &size)) << c.what;
    EXPECT_EQ(c.cx, size.cx) << c.what;
    EXPECT_EQ(c.cy, size.cy) << c.what;
  }
}
