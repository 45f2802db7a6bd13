// 16-bit 5-6-5 pixels: conversion from and to Windows colour values (0x00BBGGRR)
// and the blend every surface operation shares. Portable.
#pragma once

#include <cstdint>

// Red's top 5 bits, green's top 6, blue's top 5.
constexpr uint16_t ZQRgbTo565(uint32_t crColor) {
  return uint16_t(((crColor & 0xF8u) << 8) | ((crColor & 0xFC00u) >> 5) |
                  ((crColor & 0xF80000u) >> 19));
}

// Each channel widened with its own top bits repeated below, so 31 and 63 give 255.
constexpr uint32_t ZQ565ToRgb(uint16_t nPixel) {
  const uint32_t r = (nPixel >> 11) & 0x1Fu;
  const uint32_t g = (nPixel >> 5) & 0x3Fu;
  const uint32_t b = nPixel & 0x1Fu;
  return (r * 8 + r / 4) | ((g * 4 + g / 16) << 8) | ((b * 8 + b / 4) << 16);
}

// One channel: old + (other - old) * alpha / 256, the quotient rounded down, so a
// blend towards a smaller value may land one step lower than truncation would.
constexpr uint32_t ZQBlendChannel(uint32_t nOld, uint32_t nOther, int nAlpha) {
  return uint32_t(int(nOld) + ((int(nOther) - int(nOld)) * nAlpha >> 8));
}

// nAlpha 0..255: 0 keeps nOld, 255 comes within one step of nOther.
constexpr uint16_t ZQBlend565(uint16_t nOld, uint16_t nOther, int nAlpha) {
  return uint16_t((ZQBlendChannel(nOld >> 11, nOther >> 11, nAlpha) << 11) |
                  (ZQBlendChannel((nOld >> 5) & 0x3Fu, (nOther >> 5) & 0x3Fu, nAlpha) << 5) |
                  ZQBlendChannel(nOld & 0x1Fu, nOther & 0x1Fu, nAlpha));
}

// Two pixels in one 32-bit word (the first in the low half), blended at once.
constexpr uint32_t ZQBlend565Pair(uint32_t nOld, uint32_t nOther, int nAlpha) {
  return uint32_t(ZQBlend565(uint16_t(nOld), uint16_t(nOther), nAlpha)) |
         (uint32_t(ZQBlend565(uint16_t(nOld >> 16), uint16_t(nOther >> 16), nAlpha)) << 16);
}

// Bytes of one row of 16-bit pixels, padded to 4 bytes.
constexpr int ZQRowBytes565(int nWidth) { return (2 * nWidth + 3) & ~3; }
