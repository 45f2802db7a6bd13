/*
 * Checks how replies find the waits they belong to: Take reserves the lowest free of ten slots for
 * a message id, Match moves a message into the first active slot still waiting for that id, and
 * Release ends the wait.
 */
#include "framework/net/zq_reply_slots.h"

#include "tests/net/net_bytes.h"

#include <gtest/gtest.h>

namespace {
// Copies the built bytes into a malloc block that the returned pointer owns.
ZQMsgPtr Msg(uint32_t id, uint32_t result) {
  Bytes b = Message(id, {}, result);
  auto* p = static_cast<ZQMsgHeader*>(std::malloc(b.size()));
  std::memcpy(p, b.data(), b.size());
  return ZQMsgPtr(p);
}
}  // namespace

TEST(ReplySlots, TwoWaitsForOneId_LowerSlotAnsweredFirst) {
  CZQReplySlots s;
  EXPECT_EQ(0, s.Take(0x80000200));
  EXPECT_EQ(1, s.Take(0x80000200));
  ZQMsgPtr m = Msg(0x80000200, 1);
  EXPECT_EQ(0, s.Match(m));
  // A match takes the message over, so the caller's pointer is empty; after a refusal it still
  // holds the message.
  EXPECT_EQ(nullptr, m.get());
}

TEST(ReplySlots, SecondMessageOfSameId_DoesNotReplaceFirstReply) {
  CZQReplySlots s;
  s.Take(0x80000200);
  ZQMsgPtr first = Msg(0x80000200, 1), second = Msg(0x80000200, 2);
  EXPECT_EQ(0, s.Match(first));
  EXPECT_EQ(-1, s.Match(second));
  EXPECT_NE(nullptr, second.get());
  EXPECT_EQ(1u, ZQMsgResult(s.Get(0).pReply.get()));
}

TEST(ReplySlots, OtherIdOrInactiveSlot_NotMatched) {
  CZQReplySlots s;
  int slot = s.Take(0x80000200);
  ZQMsgPtr other = Msg(0x80000201, 0);
  EXPECT_EQ(-1, s.Match(other));
  s.Release(slot);
  ZQMsgPtr late = Msg(0x80000200, 0);
  EXPECT_EQ(-1, s.Match(late));
}

TEST(ReplySlots, AllTenBusy_EleventhRefused) {
  CZQReplySlots s;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(i, s.Take(0x80000300 + i));
  EXPECT_EQ(-1, s.Take(0x80000400));
}

TEST(ReplySlots, HeldReplyStaysUntilSlotTakenAgain) {
  CZQReplySlots s;
  int slot = s.Take(0x80000200);
  ZQMsgPtr m = Msg(0x80000200, 5);
  s.Match(m);
  s.Release(slot);
  // Release leaves the reply readable. Only the next Take of the slot drops it.
  EXPECT_NE(nullptr, s.Get(0).pReply.get());
  EXPECT_EQ(0, s.Take(0x80000201));
  EXPECT_EQ(nullptr, s.Get(0).pReply.get());
}
