/*
 * Drives CZQFrameReader with byte strings cut into reads of chosen sizes and checks which messages
 * come out, and which lengths it refuses. Feed plays the socket: it asks ReadSize how much to
 * take, copies that much into Reserve, reports it with Commit, and calls Take once Commit says
 * Complete. The steps need that order, and the same reader carries on with the next message after
 * Take.
 */
#include "framework/net/zq_frame_reader.h"

#include "tests/net/net_bytes.h"

#include <gtest/gtest.h>

namespace {
// Feeds bytes in reads of at most nChunk, as the socket does with what is waiting.
std::vector<Bytes> Feed(CZQFrameReader& r, const Bytes& in, size_t nChunk,
                        bool* pTooLarge = nullptr) {
  // Each finished message is copied into out. TooLarge ends the feeding at once and leaves the
  // rest of the input unread.
  std::vector<Bytes> out;
  size_t pos = 0;
  while (pos < in.size()) {
    size_t n = r.ReadSize(std::min(nChunk, in.size() - pos));
    std::memcpy(r.Reserve(n), in.data() + pos, n);
    pos += n;
    auto st = r.Commit(n);
    if (st == CZQFrameReader::Status::TooLarge) {
      if (pTooLarge) *pTooLarge = true;
      return out;
    }
    if (st == CZQFrameReader::Status::Complete) {
      ZQMsgPtr m = r.Take();
      const uint8_t* p = reinterpret_cast<const uint8_t*>(m.get());
      out.emplace_back(p, p + ZQMessageSize(m.get()));
    }
  }
  return out;
}
}  // namespace

TEST(FrameReader, TwentyByteMessageOneBytePerRead_DeliveredOnce) {
  CZQFrameReader r;
  Bytes msg = Message(0x00050011, Bytes(12, 0xAB));
  ASSERT_EQ(20u, msg.size());
  auto got = Feed(r, msg, 1);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(ToHex(msg), ToHex(got[0]));
}

TEST(FrameReader, TwoMessagesInOneRead_SplitAtTheBoundary) {
  CZQFrameReader r;
  Bytes a = Message(0x101, FromHex("01 02 03"));
  Bytes b = Message(0x80000102, FromHex("04"), 7);
  Bytes both = a;
  both.insert(both.end(), b.begin(), b.end());
  // The first read asks only for the header, the second only for the rest of a.
  EXPECT_EQ(8u, r.ReadSize(both.size()));
  auto got = Feed(r, both, both.size());
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(ToHex(a), ToHex(got[0]));
  EXPECT_EQ(ToHex(b), ToHex(got[1]));
}

TEST(FrameReader, ReplyHeader_ReadsTwelveBytesPlusBody) {
  CZQFrameReader r;
  Bytes m = Message(0x80000200, FromHex("AA BB"), 1);
  std::memcpy(r.Reserve(8), m.data(), 8);
  r.Commit(8);
  // The id has bit 31 set, so a 4-byte result follows the 8-byte header: 4 + 2 body bytes are
  // still wanted.
  EXPECT_EQ(6u, r.Wanted());
}

TEST(FrameReader, EmptyBody_CompleteAtHeader) {
  CZQFrameReader r;
  auto got = Feed(r, Message(520, {}), 100);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(8u, got[0].size());
}

TEST(FrameReader, LengthOverCap_RefusedBeforeTheBody) {
  struct Case {
    uint32_t id, length;
  } cases[] = {
      {0x101, uint32_t(ZQMSG_MAX_INCOMING)}, {0x80000101, 0xFFFFFFFFu}, {0x101, 0xFFFFFFF8u}};
  // The lengths near 2^32 would wrap when the header size is added in 32 bits: 0xFFFFFFF8 + 8
  // gives 0.
  for (const Case& c : cases) {
    CZQFrameReader r;
    Bytes h;
    PutWord(h, c.id);
    PutWord(h, c.length);
    bool tooLarge = false;
    Feed(r, h, 8, &tooLarge);
    EXPECT_TRUE(tooLarge) << std::hex << c.id << " " << c.length;
  }
}

TEST(FrameReader, LargestAllowedMessage_Completes) {
  CZQFrameReader r;
  // The cap counts the header too, so the largest body is 8 bytes below it.
  Bytes m = Message(0x101, Bytes(ZQMSG_MAX_INCOMING - 8, 0x5A));
  bool tooLarge = false;
  auto got = Feed(r, m, 65536, &tooLarge);
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(1u, got.size());
}
