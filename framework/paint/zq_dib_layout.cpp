/*
 * Reads the raw header bytes of a DIB into a ZQDibLayout, or refuses them. Both entry points end
 * in CheckDib: the packed form passes offset 0, while the .bmp form steps over the file header and
 * rebases the bit offset. CheckDib fills a local layout and copies it out after the last check, so
 * a refusal writes nothing to the caller's struct. No pixel is read; sizes and offsets alone are
 * compared.
 */
#include "framework/paint/zq_dib_layout.h"

namespace {
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr size_t kFileHeaderSize = 14;

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Dword(const uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more cannot reach the sign bit
  // of an int.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool KnownHeaderSize(uint32_t n) { return n == 40 || n == 52 || n == 56 || n == 108 || n == 124; }

// The header and colour table of a DIB at pData; the pixels start at nBitsOffset
// (from pData), or right after the colour table when nBitsOffset is 0.
bool CheckDib(const uint8_t* pData, size_t nSize, size_t nBitsOffset, ZQDibLayout* pOut) {
  if (!pData || !pOut || nSize < 4) return false;
  ZQDibLayout l;
  l.nHeaderSize = Dword(pData);
  // The shortest header accepted is 40 bytes, which keeps the fixed reads below, up to byte 35,
  // inside the buffer.
  if (!KnownHeaderSize(l.nHeaderSize) || l.nHeaderSize > nSize) return false;
  l.nWidth = int32_t(Dword(pData + 4));
  l.nHeight = int32_t(Dword(pData + 8));
  const uint16_t nPlanes = Word(pData + 12);
  l.nBitCount = Word(pData + 14);
  l.nCompression = Dword(pData + 16);
  const uint32_t nSizeImage = Dword(pData + 20);
  const uint32_t nClrUsed = Dword(pData + 32);

  if (l.nWidth < 1 || l.nWidth > kZQDibMaxSide) return false;
  if (l.nHeight == 0 || l.nHeight < -kZQDibMaxSide || l.nHeight > kZQDibMaxSide) return false;
  const uint64_t nRows = uint64_t(l.nHeight < 0 ? -int64_t(l.nHeight) : int64_t(l.nHeight));
  // The area binds before the sides do: 8192 x 8192 is exactly 2^26 and passes, 16384 x 16384 is
  // refused.
  if (uint64_t(l.nWidth) * nRows > kZQDibMaxPixels) return false;
  if (nPlanes != 1) return false;
  switch (l.nBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  switch (l.nCompression) {
    case kRgb:
      break;
    case kRle8:
      // Run-length data is stored bottom-up only, so a negative height is refused.
      if (l.nBitCount != 8 || l.nHeight < 0) return false;
      break;
    case kRle4:
      if (l.nBitCount != 4 || l.nHeight < 0) return false;
      break;
    case kBitFields:
      if (l.nBitCount != 16 && l.nBitCount != 32) return false;
      break;
    default:
      return false;
  }

  if (l.nBitCount <= 8) {
    const uint32_t nMax = 1u << l.nBitCount;
    if (nClrUsed > nMax) return false;
    l.nColors = nClrUsed ? nClrUsed : nMax;
  } else {
    if (nClrUsed > 256) return false;
    l.nColors = nClrUsed;
  }
  // A plain info header keeps the three bit-field masks after itself.
  const size_t nMasks = (l.nCompression == kBitFields && l.nHeaderSize == 40) ? 12 : 0;
  l.nTableOffset = l.nHeaderSize + nMasks;
  l.nInfoSize = l.nTableOffset + size_t(l.nColors) * 4;
  if (l.nInfoSize > nSize) return false;

  l.nBitsOffset = nBitsOffset ? nBitsOffset : l.nInfoSize;
  // Pixels may not overlap the header or table, and the upper bound keeps the subtraction below
  // from wrapping.
  if (l.nBitsOffset < l.nInfoSize || l.nBitsOffset > nSize) return false;
  const uint64_t nRoom = nSize - l.nBitsOffset;
  if (l.nCompression == kRle8 || l.nCompression == kRle4) {
    // A compressed size cannot be worked out from width and height, so the header has to state it.
    if (nSizeImage == 0 || nSizeImage > nRoom) return false;
    l.nBitsSize = nSizeImage;
  } else {
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3, giving 12
    // bytes.
    const uint64_t nStride = (uint64_t(l.nWidth) * l.nBitCount + 31) / 32 * 4;
    const uint64_t nNeed = nStride * nRows;
    if (nNeed > nRoom) return false;
    l.nBitsSize = size_t(nNeed);
  }
  *pOut = l;
  return true;
}
}  // namespace

bool ZQCheckPackedDib(const uint8_t* pData, size_t nSize, ZQDibLayout* pLayout) {
  return CheckDib(pData, nSize, 0, pLayout);
}

bool ZQCheckBmpFile(const uint8_t* pData, size_t nSize, ZQDibLayout* pLayout) {
  if (!pData || nSize < kFileHeaderSize + 4) return false;
  if (pData[0] != 'B' || pData[1] != 'M') return false;
  const uint32_t nOffBits = Dword(pData + 10);
  // Keeps the rebased offset at 4 or more, so it neither wraps nor becomes the 0 that CheckDib
  // takes as "right after the table".
  if (nOffBits < kFileHeaderSize + 4) return false;
  return CheckDib(pData + kFileHeaderSize, nSize - kFileHeaderSize,
                  size_t(nOffBits) - kFileHeaderSize, pLayout);
}
