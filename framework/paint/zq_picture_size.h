// The width and height a PNG or JPEG file states in its header, read without
// decoding the picture: windows that show pictures later size themselves by it
// and decode the picture when it is first drawn.
#pragma once

#include <cstddef>
#include <cstdint>

struct ZQPictureSize {
  int cx = 0;
  int cy = 0;
};

// How many bytes of a file's start ZQReadPictureSize may need at the most: a
// JPEG's size follows its leading segments (application data, tables).
constexpr size_t kZQPictureHeadBytes = 64 * 1024;

// From the first bytes of a PNG (its IHDR chunk) or a JPEG (its first frame
// header); false for any other data, a truncated header or a size of zero.
bool ZQReadPictureSize(const uint8_t* pData, size_t nSize, ZQPictureSize* pSize);
