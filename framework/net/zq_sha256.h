// SHA-256 (FIPS 180-4), for checking the transport-transform blocks.
#pragma once

#include <cstddef>
#include <cstdint>

class CZQSha256 {
 public:
  static constexpr size_t kDigestSize = 32;

  CZQSha256();
  void Update(const void* pData, size_t nLength);
  void Final(uint8_t digest[kDigestSize]);

  static void Digest(const void* pData, size_t nLength, uint8_t digest[kDigestSize]);

 private:
  void Block(const uint8_t* p);

  // Eight words of 4 bytes make the 32 bytes of the digest.
  uint32_t m_state[8];
  uint64_t m_nTotal = 0;
  // SHA-256 works on blocks of 64 bytes, while Update takes input of any length.
  uint8_t m_buf[64];
  size_t m_nBuf = 0;
};
