/*
 * Checks how a compressed message is turned back into a plain one. Each test builds the wire
 * bytes, passes them through ZQInflateMessage with zlib behind the callback, and compares the
 * result code or the rebuilt message. A compressed body is a little-endian length word followed by
 * the zlib stream, and that word can be set apart from the true size to try wrong values.
 */
#include "framework/net/zq_inflate.h"

#include "tests/net/net_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {
// The length is both input and output: the room in d before the call, the bytes written after it.
int Uncompress(BYTE* d, unsigned long* dl, const BYTE* s, unsigned long sl) {
  uLongf n = *dl;
  int rc = uncompress(d, &n, s, sl);
  *dl = n;
  return rc;
}

// The header's length covers the length word as well as the stream, as Message counts the whole of
// b.
Bytes Compressed(uint32_t id, const Bytes& body, uint32_t announced, uint32_t result = 0) {
  uLongf n = compressBound(uLong(body.size()));
  Bytes z(n);
  compress(z.data(), &n, body.data(), uLong(body.size()));
  z.resize(n);
  Bytes b;
  PutWord(b, announced);
  b.insert(b.end(), z.begin(), z.end());
  return Message(id | ZQMSG_COMPRESSED, b, result);
}

// pOut is filled only on Ok, so after a failure it stays as the caller left it.
ZQInflateResult Inflate(const Bytes& m, Bytes* pOut) {
  ZQMsgPtr out;
  ZQInflateResult r =
      ZQInflateMessage(reinterpret_cast<const ZQMsgHeader*>(m.data()), Uncompress, &out);
  if (r == ZQInflateResult::Ok) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(out.get());
    pOut->assign(p, p + ZQMessageSize(out.get()));
  }
  return r;
}
}  // namespace

// The body length 16 is the length word plus 12 stream bytes; the result has length 4 and id
// 0x22D.
TEST(Inflate, KnownMessage_InflatedWithBit30Cleared) {
  Bytes m = FromHex("2D 02 00 40 10 00 00 00 04 00 00 00 78 9C 63 64 60 60 00 00 00 08 00 02");
  Bytes out;
  ASSERT_EQ(ZQInflateResult::Ok, Inflate(m, &out));
  EXPECT_EQ("2D 02 00 00 04 00 00 00 01 00 00 00", ToHex(out));
}

TEST(Inflate, CompressedReply_KeepsResult) {
  Bytes out;
  ASSERT_EQ(ZQInflateResult::Ok,
            Inflate(Compressed(0x80000200, FromHex("11 22 33"), 3, 0x1234), &out));
  EXPECT_EQ("00 02 00 80 03 00 00 00 34 12 00 00 11 22 33", ToHex(out));
}

TEST(Inflate, LengthWordTooSmall_Fails) {
  Bytes body(100, 0x41);
  for (uint32_t announced : {99u, 0u}) {
    Bytes out;
    EXPECT_EQ(ZQInflateResult::Failed, Inflate(Compressed(0x300, body, announced), &out))
        << announced;
  }
}

// The length word is the room the library is given; the message carries what
// it reports.
TEST(Inflate, LengthWordWithRoomToSpare_BodyAsInflated) {
  const Bytes body(100, 0x41);
  Bytes out;
  ASSERT_EQ(ZQInflateResult::Ok, Inflate(Compressed(0x300, body, 101), &out));
  EXPECT_EQ(ToHex(Message(0x300, body)), ToHex(out));
}

TEST(Inflate, BodyShorterThanLengthWord_Fails) {
  Bytes out;
  EXPECT_EQ(ZQInflateResult::ShortBody, Inflate(Message(0x40000300, FromHex("01 00 00")), &out));
}

// The cap itself is already refused, although the real body is a single byte.
TEST(Inflate, AnnouncedLengthOverCap_RefusedWithoutAllocating) {
  Bytes out;
  EXPECT_EQ(ZQInflateResult::TooLarge,
            Inflate(Compressed(0x300, FromHex("00"), uint32_t(ZQMSG_MAX_INCOMING)), &out));
}

TEST(Inflate, GarbageStream_Fails) {
  Bytes out;
  EXPECT_EQ(ZQInflateResult::Failed,
            Inflate(Message(0x40000300, FromHex("04 00 00 00 01 02 03 04 05")), &out));
}
