/*
 * Checks the transform message and the transform it may name. Parsing splits a body into two
 * states, two block sizes and the two blocks, and refuses sizes that don't add up. A lookup then
 * accepts a block only if it is a known one and gives the function that stands for it. The last
 * tests run that function on data and follow its state.
 */
#include "framework/net/zq_transform.h"

#include "framework/net/zq_sha256.h"
#include "tests/net/net_bytes.h"

#include <gtest/gtest.h>

namespace {
// The size words are given apart from the blocks, so a test can claim sizes that the body doesn't
// have.
Bytes TransformMessage(uint32_t sendState, uint32_t recvState, const Bytes& s1, const Bytes& s2,
                       uint32_t s1Word, uint32_t s2Word) {
  Bytes body;
  PutWord(body, sendState);
  PutWord(body, recvState);
  PutWord(body, s1Word);
  PutWord(body, s2Word);
  body.insert(body.end(), s1.begin(), s1.end());
  body.insert(body.end(), s2.begin(), s2.end());
  return Message(ZQID_TRANSFORM, body);
}
Bytes LcgBlock() { return Bytes(kZQLcgBlock, kZQLcgBlock + kZQLcgBlockSize); }
// Only a view of the bytes: the vector has to outlive the header and the fields parsed from it.
const ZQMsgHeader* H(const Bytes& b) { return reinterpret_cast<const ZQMsgHeader*>(b.data()); }
}  // namespace

TEST(Transform, WellFormedMessage_FieldsPointIntoBody) {
  Bytes m = TransformMessage(0x11, 0x22, FromHex("AA BB"), FromHex("CC"), 2, 1);
  ZQTransformMsg t;
  ASSERT_TRUE(ZQParseTransform(H(m), &t));
  EXPECT_EQ(0x11u, t.dwSendState);
  EXPECT_EQ(0x22u, t.dwRecvState);
  EXPECT_EQ("AA BB", ToHex(t.pSendBlock, t.nSendBlock));
  EXPECT_EQ("CC", ToHex(t.pRecvBlock, t.nRecvBlock));
}

TEST(Transform, BlockSizesBeyondBody_Refused) {
  struct Case {
    // The blocks really hold three bytes. The first two rows claim four. In 32 bits the sums of
    // the others wrap to 1, 0x10 and 0, so checking only the sum could let them through.
    uint32_t s1, s2;
  } cases[] = {{3, 1}, {2, 2}, {0xFFFFFFFFu, 2}, {0xFFFFFFF0u, 0x20}, {0x80000000u, 0x80000000u}};
  for (const Case& c : cases) {
    Bytes m = TransformMessage(0, 0, FromHex("AA BB"), FromHex("CC"), c.s1, c.s2);
    ZQTransformMsg t;
    EXPECT_FALSE(ZQParseTransform(H(m), &t)) << std::hex << c.s1 << " " << c.s2;
  }
}

TEST(Transform, BodyShorterThanItsWords_Refused) {
  // Four words need 16 bytes, and this body has one less.
  Bytes m = Message(ZQID_TRANSFORM, Bytes(15, 0));
  ZQTransformMsg t;
  EXPECT_FALSE(ZQParseTransform(H(m), &t));
}

TEST(Transform, BuiltInBlock_IsTrustedAndListedByItsDigest) {
  const ZQTrustedTransform* t = ZQFindTrustedTransform(kZQLcgBlock, kZQLcgBlockSize);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(&ZQTransformLcg, t->fn);
  uint8_t d[32];
  CZQSha256::Digest(kZQLcgBlock, kZQLcgBlockSize, d);
  EXPECT_EQ(ToHex(d, 32), ToHex(t->digest, 32));
}

TEST(Transform, AnyOtherBlock_NotTrusted) {
  Bytes changed = LcgBlock();
  // One changed bit, a missing byte or no block at all must each end the match.
  changed.back() ^= 1;
  EXPECT_EQ(nullptr, ZQFindTrustedTransform(changed.data(), changed.size()));
  EXPECT_EQ(nullptr, ZQFindTrustedTransform(kZQLcgBlock, kZQLcgBlockSize - 1));
  EXPECT_EQ(nullptr, ZQFindTrustedTransform(nullptr, 0));
}

TEST(Transform, Lcg_XorsTopByteAndStepsState) {
  Bytes b = FromHex("00 00 00");
  DWORD state = 0x12345678;
  ZQTransformLcg(b.data(), b.size(), &state);
  // The same steps worked out by hand. The data is zero, so the result is the key stream itself:
  // the first byte is 0x12345678 >> 24 = 0x12. Unsigned arithmetic wraps at 32 bits, as the state
  // must.
  uint32_t s = 0x12345678, expect[3];
  for (int i = 0; i < 3; ++i) {
    expect[i] = s >> 24;
    s = s * 1664525u + 1013904223u;
  }
  EXPECT_EQ(expect[0], b[0]);
  EXPECT_EQ(expect[1], b[1]);
  EXPECT_EQ(expect[2], b[2]);
  EXPECT_EQ(s, state);
}

TEST(Transform, Lcg_PiecewiseEqualsWhole) {
  Bytes whole(100, 0x5A), parts = whole;
  DWORD a = 7, b = 7;
  ZQTransformLcg(whole.data(), whole.size(), &a);
  // 33 and 67 bytes with one state carried across must give the same as 100 at once.
  ZQTransformLcg(parts.data(), 33, &b);
  ZQTransformLcg(parts.data() + 33, 67, &b);
  EXPECT_EQ(ToHex(whole), ToHex(parts));
  EXPECT_EQ(a, b);
}
