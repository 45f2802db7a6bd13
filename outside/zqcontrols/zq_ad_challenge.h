// The advertisement control's proof of identity, shared by the control and
// the program: the program gives a date value and a tick value, and only a
// control built with this rule gives back the expected answer. It tells our
// control from a foreign one registered under the same class; it is not a
// secret against someone who reads this file.
#pragma once

#include <cstdint>

// The date value: yyyymmdd of the local date.
constexpr uint32_t ZQAdChallengeDate(int nYear, int nMonth, int nDay) {
  return uint32_t(nYear) * 10000u + uint32_t(nMonth) * 100u + uint32_t(nDay);
}

// The answer to a tick value on a date value (both mixed, so neither alone decides).
constexpr uint32_t ZQAdChallengeAnswer(uint32_t dwDate, uint32_t dwTick) {
  uint32_t x = dwDate * 0x9E3779B1u ^ dwTick;
  x ^= x >> 15;
  x *= 0x85EBCA77u;
  x ^= x >> 13;
  x *= 0xC2B2AE3Du;
  x ^= x >> 16;
  return x;
}
