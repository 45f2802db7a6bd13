// The layout of a device-independent bitmap, checked against the bytes that hold it.
// Portable: the framework bitmap's .bmp reader and its fuzz target both use it.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the parts of a checked DIB lie. Offsets count from the first byte of the
// BITMAPINFOHEADER (for a .bmp file: 14 bytes into the file).
struct ZQDibLayout {
  uint32_t nHeaderSize = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;  // negative: rows run top-down
  uint16_t nBitCount = 0;
  uint32_t nCompression = 0;
  uint32_t nColors = 0;     // entries of the colour table (RGBQUADs)
  size_t nTableOffset = 0;  // first colour table entry (after any bit-field masks)
  size_t nInfoSize = 0;     // header, masks and colour table together
  size_t nBitsOffset = 0;   // first byte of the pixels
  size_t nBitsSize = 0;     // bytes of pixels the header asks for
};

// The largest side and area a bitmap may have; a bitmap beyond them is refused
// before any memory is asked for.
constexpr int32_t kZQDibMaxSide = 16384;
constexpr uint64_t kZQDibMaxPixels = uint64_t(1) << 26;

// A packed DIB (header, masks, colour table, pixels) of nSize bytes. Every field is
// checked against the bytes given: header size, width and height, planes, bit count
// and compression, colour count, the pixels' row size times height (or the
// compressed size). False leaves *pLayout unspecified.
bool ZQCheckPackedDib(const uint8_t* pData, size_t nSize, ZQDibLayout* pLayout);

// A whole .bmp file block: "BM", the 14-byte file header, a packed DIB and the file
// header's bit offset, which must point past the colour table to pixels that fit in
// the block. The layout's nBitsOffset is then the bit offset less 14.
bool ZQCheckBmpFile(const uint8_t* pData, size_t nSize, ZQDibLayout* pLayout);
