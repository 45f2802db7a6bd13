/*
 * Checks the SHA-256 code against published digests, feeding the same input in pieces of several
 * sizes to show that the result doesn't depend on how it is cut.
 */
#include "framework/net/zq_sha256.h"

#include "tests/net/net_bytes.h"

#include <gtest/gtest.h>

namespace {
std::string HexDigest(const std::string& s, size_t nChunk) {
  CZQSha256 h;
  // The last piece may be shorter. Empty input calls no Update at all, only Final.
  for (size_t i = 0; i < s.size(); i += nChunk)
    h.Update(s.data() + i, std::min(nChunk, s.size() - i));
  uint8_t d[32];
  h.Final(d);
  std::string out = ToHex(d, 32);
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}
}  // namespace

TEST(Sha256, StandardVectors_MatchInAnyChunking) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
      {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
      {std::string(1000000, 'a'),
       "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
  };
  for (const Case& c : cases) {
    // Pieces of 63 bytes straddle the 64-byte blocks, while 64 fits them exactly.
    for (size_t chunk : {size_t(1), size_t(63), size_t(64), size_t(1000)}) {
      if (c.input.size() > 100000 && chunk < 64) continue;
      EXPECT_EQ(c.digest, HexDigest(c.input, chunk)) << c.input.size() << " bytes, chunk " << chunk;
    }
  }
}
