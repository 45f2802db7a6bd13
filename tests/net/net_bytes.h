// Small helpers for building and showing wire bytes in the connection tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes FromHex(const std::string& hex) {
  Bytes out;
  int hi = -1;
  for (char c : hex) {
    int v = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(uint8_t(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

inline std::string ToHex(const uint8_t* p, size_t n) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02X", p[i]);
    if (i) s += ' ';
    s += b;
  }
  return s;
}
inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

inline void PutWord(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Pieces of bodies: parts joined, little-endian words, a zero-terminated text
// (or one zero-filled to a field of the given size).
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
inline Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t w : words) PutWord(b, w);
  return b;
}
inline Bytes Text(const std::string& s, size_t nField = 0) {
  Bytes b(s.begin(), s.end());
  b.resize(nField ? nField : s.size() + 1, 0);
  return b;
}

// A whole message: id, length, the result word when bit 31 is set, the body.
inline Bytes Message(uint32_t id, const Bytes& body, uint32_t result = 0) {
  Bytes b;
  PutWord(b, id);
  PutWord(b, uint32_t(body.size()));
  if (id & 0x80000000u) PutWord(b, result);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
