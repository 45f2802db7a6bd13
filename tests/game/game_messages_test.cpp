// The game's message records: the requests byte for byte, the readers against
// messages cut at every length and counts beyond their arrays or messages.
#include "game/game_messages.h"

#include "tests/game/msg_builder.h"
#include "tests/game/sample_messages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The length comes from the record's own header, not from sizeof, so a wrong dwLength changes the
// text just as a wrong field does.
template <class R>
std::string HexOfRecord(const R& r) {
  return HexOf(&r, ZQMessageSize(reinterpret_cast<const ZQMsgHeader*>(&r)));
}

// The expected texts are little-endian: four bytes of id, four of dwLength, then the body. "15 00
// 05 00 04 00 00 00" is id 0x00050015 with 4 bytes to follow. The alive answer has bit 31 in its
// id (0x80050041), so its third word is the result and part of the header, and its length is 0.
TEST(GameRequest, FixedRequests_AreByteExact) {
  struct Case {
    const char* pszName;
    std::string actual;
    const char* pszExpected;
  };
  const Case cases[] = {
      {"pass of seat 2", HexOfRecord(ZQMakePass(2)), "15 00 05 00 04 00 00 00 02 00 FF 00"},
      {"time-out of seat 1", HexOfRecord(ZQMakeOverTime(1)), "0B 20 00 00 04 00 00 00 01 00 00 00"},
      {"alive answer", HexOfRecord(ZQMakeAliveReply()), "41 00 05 80 00 00 00 00 01 00 00 00"},
      {"watchable", HexOfRecord(ZQMakeWatchable(3, TRUE)),
       "31 00 05 00 08 00 00 00 03 00 00 00 01 00 00 00"},
      {"tribute", HexOfRecord(ZQMakeTributeCard(ZQID_SHANGGONG, 1, 3, 12, 51)),
       "05 00 05 00 10 00 00 00 01 00 03 0C 33 00 00 00 00 00 00 00 00 00 00 00"},
      {"return tribute", HexOfRecord(ZQMakeTributeCard(ZQID_HUANGONG, 2, 0, 1, 1)),
       "07 00 05 00 10 00 00 00 02 00 00 01 01 00 00 00 00 00 00 00 00 00 00 00"},
      {"trust on", HexOfRecord(ZQMakeTrust(1, "dave")),
       "1B 02 00 00 18 00 00 00 01 00 00 00 64 61 76 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "00 00"},
      {"refresh props", HexOfRecord(ZQMakeNamedValue(ZQID_REFRESH_PROPS, "dave", 9)),
       "50 00 05 00 18 00 00 00 64 61 76 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 09 00 "
       "00 00"},
      {"use prop", HexOfRecord(ZQMakeUseProp("dave", 7, 2)),
       "51 00 05 00 1C 00 00 00 64 61 76 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 "
       "00 00 02 00 00 00"},
      {"switch prop", HexOfRecord(ZQMakeNamedValue(ZQID_SWITCH_PROP, "dave", 7)),
       "53 00 05 00 18 00 00 00 64 61 76 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 "
       "00 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pszExpected, c.actual) << c.pszName;
}

// 48 bytes are a 12-byte header, result word included, plus 0x24 = 36 of body. Only the words at
// 12, 16 and 36 are set; comparing the zeros too catches a field that was left unfilled.
TEST(GameRequest, ContinueOfSeat3_Is48BytesWithOnlyItsFields) {
  const ZQContinueRecord r = ZQMakeContinue(3, TRUE);
  EXPECT_EQ(48u, ZQMessageSize(reinterpret_cast<const ZQMsgHeader*>(&r)));
  EXPECT_EQ(
      "00 00 05 80 24 00 00 00 00 00 00 00 03 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00",
      HexOfRecord(r));
}

TEST(GameRequest, TakeOut_CarriesCountTwentyZerosAndRecords) {
  CardRecord cards[2] = {};
  cards[0].byVal = 5;
  cards[1].byVal = 59;
  const ZQTakeOutRequest r = ZQMakeTakeOut(2, cards, 2);
  // Seat, count and twenty zeros make 28 bytes after the 8-byte header, and two records of 12 make
  // 24. The records therefore start at offset 36 and the second one at 48.
  EXPECT_EQ(28u + 24u, r.header.dwLength);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
  EXPECT_EQ("02 00 00 00 02 00 00 00", HexOf(p + 8, 8));
  for (int i = 16; i < 36; ++i) EXPECT_EQ(0, p[i]) << "byte " << i;
  // byVal is byte 7 of a record, so the two values are looked for at 43 and 55.
  EXPECT_EQ(5, p[36 + 7]);
  EXPECT_EQ(59, p[48 + 7]);
}

// The array is filled to kHandCapacity, which is more than one request may carry; the builder
// lowers the count to kMaxHandCards instead of failing.
TEST(GameRequest, TakeOutOfMoreThanAHand_IsCutToAHand) {
  CardRecord cards[kHandCapacity] = {};
  const ZQTakeOutRequest r = ZQMakeTakeOut(0, cards, kHandCapacity);
  EXPECT_EQ(uint32_t(kMaxHandCards), r.dwCount);
}

// The left and right columns each carry a length byte before their cards, while the middle is bare
// cards counted in the header part. That gives 36 + (1+3) + (1+3) + 10 + (1+5) = 60 bytes, and
// dwLength is 60 - 8 = 52.
TEST(GameRequest, Arrangement_TwoLeftColumnsTenMiddleOneRight_Is60Bytes) {
  ZQHandArrangement g;
  g.left = {{1, 2, 3}, {4, 5, 6}};
  g.mid = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  g.right = {{20, 21, 22, 23, 24}};
  const std::vector<BYTE> m = ZQMakeDiyCards("dave", g);
  EXPECT_EQ(60u, m.size());
  const ZQMsgHeader* h = reinterpret_cast<const ZQMsgHeader*>(m.data());
  EXPECT_EQ(52u, h->dwLength);
  // Three 16-bit counts, left, middle and right, followed by two zero bytes that bring the cards
  // to offset 36.
  EXPECT_EQ("02 00 0A 00 01 00 00 00", HexOf(m.data() + 28, 8));
  EXPECT_EQ("03 01 02 03 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 05 14 15 16 17 18",
            HexOf(m.data() + 36, 24));
}

// Columns of unequal length (4, 2 and 1 cards) make the reader follow each length byte; a fixed
// column width would shift the cards after it.
TEST(GameRequest, Arrangement_ReadsBackAsSent) {
  ZQHandArrangement g;
  g.left = {{1, 2, 3, 4}};
  g.mid = {7, 8};
  g.right = {{20, 21}, {30}};
  const std::vector<BYTE> m = ZQMakeDiyCards("dave", g);
  ZQMsgPtr p = ExactCopy(m);
  ZQDiyCardsInfo d;
  ASSERT_TRUE(ZQReadDiyCards(p.get(), &d));
  EXPECT_EQ(g.left, d.groups.left);
  EXPECT_EQ(g.mid, d.groups.mid);
  EXPECT_EQ(g.right, d.groups.right);
}

// Every message cut at every length: the reader takes exactly the cuts that
// still hold what its handler reads, and never reads past the cut.
TEST(GameMessageRead, EveryMessageCutAtEveryLength_RefusedBelowItsFields) {
  const auto samples = GameMessageSamples();
  ASSERT_EQ(size_t(ZQ_GAME_MESSAGE_COUNT), samples.size());
  for (size_t k = 0; k < samples.size(); ++k) {
    const SampleMsg& s = samples[k];
    uint32_t id;
    std::memcpy(&id, s.bytes.data(), 4);
    // Sample k must belong to id k of the table. Together with the equal sizes checked above, this
    // shows that no message id lacks a sample.
    EXPECT_EQ(g_adwGameMessageIds[k], id) << s.pszName;
    // The cuts start at the bare header, since a shorter piece could not hold its own dwLength,
    // and end with the whole message.
    for (size_t n = ZQHeaderSize(id); n <= s.bytes.size(); ++n) {
      ZQMsgPtr p = ExactCopy(Truncated(s.bytes, n));
      // Checked in both directions: a reader that refuses a long enough cut fails here just like
      // one that accepts a short one.
      EXPECT_EQ(n >= s.nMinimal, ReadAsItsHandler(p.get())) << s.pszName << " cut to " << n;
    }
  }
}

// Cards are single bytes from offset 20, and all 50 are present in the 70-byte message. The cut
// thus comes from the capacity of the array and not from a lack of bytes.
TEST(GameMessageRead, DealOfMoreThan41Cards_IsCutTo41) {
  MsgBuilder b(ZQID_INITCARD);
  b.Put32(8, 50);
  for (int i = 0; i < 50; ++i) b.Put8(20 + size_t(i), uint32_t(i));
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQInitCardInfo d;
  ASSERT_TRUE(ZQReadInitCard(p.get(), &d));
  EXPECT_EQ(kHandCapacity, d.nCount);
}

// Taken as signed, the count is -1, which lies below 41, so the cut to capacity alone would not
// stop it.
TEST(GameMessageRead, DealWithNegativeCount_IsRefused) {
  ZQMsgPtr p = ExactCopy(MsgBuilder(ZQID_INITCARD).Put32(8, uint32_t(-1)).Size(40).Bytes());
  ZQInitCardInfo d;
  EXPECT_FALSE(ZQReadInitCard(p.get(), &d));
}

// The message really holds 45 records of 12 bytes from offset 36, 576 bytes in all; kTableCapacity
// is what limits the count to 40.
TEST(GameMessageRead, PlayOf45Records_IsCutTo40) {
  MsgBuilder b(ZQID_TAKEOUT);
  b.Put32(12, 45).Size(36 + 45 * 12);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQTakeOutInfo d;
  ASSERT_TRUE(ZQReadTakeOut(p.get(), &d));
  EXPECT_EQ(kTableCapacity, d.nCount);
}

// Entries are 8 bytes from offset 12, so 28 bytes hold two. The count is cut to two before the
// length is checked; checked against five entries, the message would need 52 bytes and be refused.
TEST(GameMessageRead, TributeResultCountedFiveWithTwoEntries_KeepsTwo) {
  MsgBuilder b(ZQID_SHANGGONG_RESULT);
  b.Put32(8, 5).Size(28);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQTributeResultInfo d;
  ASSERT_TRUE(ZQReadTributeResult(p.get(), &d));
  EXPECT_EQ(2, d.nEntries);
}

// The counterpart of the test above: a count within the array is not lowered to what the message
// holds. Two entries need 28 bytes and only 20 are there.
TEST(GameMessageRead, TributeResultCountedTwoWithOneEntry_IsRefused) {
  ZQMsgPtr p = ExactCopy(MsgBuilder(ZQID_SHANGGONG_RESULT).Put32(8, 2).Size(20).Bytes());
  ZQTributeResultInfo d;
  EXPECT_FALSE(ZQReadTributeResult(p.get(), &d));
}

// The message ends at offset 20, right after its first entry, so the second one has no bytes to
// come from and must read as zero.
TEST(GameMessageRead, TributeResultOfOneEntry_CopiesItsBytesAndZerosTheRest) {
  MsgBuilder b(ZQID_SHANGGONG_RESULT);
  b.Put32(8, 1).Put8(12, 1).Put8(13, 2).Put8(14, 3).Put8(15, 4).Put32(16, 0x33);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQTributeResultInfo d;
  ASSERT_TRUE(ZQReadTributeResult(p.get(), &d));
  EXPECT_EQ(0x33u, d.record.aEntries[0].dwValue);
  EXPECT_EQ(0u, d.record.aEntries[1].dwValue);
  EXPECT_EQ(0, d.record.aEntries[1].bySeatFrom);
}

TEST(GameMessageRead, PlayerStatesCountBeyondTheMessage_IsRefused) {
  // Entries are 24 bytes, so the 48 bytes hold two and a count of 3 is just one too many.
  // 0x0AAAAAAB times 24 is 2^32 + 8, which wraps to 8 in 32 bits and would seem to fit.
  for (uint32_t nCount : {3u, 0xFFFFFFFFu, 0x0AAAAAABu}) {
    ZQMsgPtr p =
        ExactCopy(MsgBuilder(ZQID_PLAYER_STATES, 1).Put32(16, nCount).Size(20 + 48).Bytes());
    std::vector<ZQPlayerStateEntry> e;
    EXPECT_FALSE(ZQReadPlayerStates(p.get(), &e)) << nCount;
  }
}

TEST(GameMessageRead, PropListCountsThatWrapAround_AreRefused) {
  ZQMsgPtr p =
      ExactCopy(MsgBuilder(ZQID_PROP_LIST, 1).Put32(32, 0xFFFFFFFFu).Put32(36, 1).Size(40).Bytes());
  ZQPropListInfo d;
  EXPECT_FALSE(ZQReadPropList(p.get(), &d));
}

// The count at offset 48 announces two effects, more than the 16 bytes from offset 56 on can hold.
TEST(GameMessageRead, UsePropEffectsBeyondTheMessage_AreRefused) {
  ZQMsgPtr p = ExactCopy(MsgBuilder(ZQID_USE_PROP_REPLY, 1).Put32(48, 2).Size(56 + 16).Bytes());
  ZQUsePropInfo d;
  EXPECT_FALSE(ZQReadUseProp(p.get(), &d));
}

TEST(GameMessageRead, ArrangementBeyondItsArrays_IsRefused) {
  struct Case {
    const char* pszName;
    uint32_t wLeft, wMid, wRight;
    size_t nSize;
  };
  // The 42 middle cards are all in the message, so there the array limit refuses them; the last
  // case is within the array but one byte short.
  const Case cases[] = {
      {"41 left columns", 41, 0, 0, 36 + 41},
      {"42 middle cards", 0, 42, 0, 36 + 42},
      {"middle beyond the message", 0, 5, 0, 36 + 4},
  };
  for (const Case& c : cases) {
    MsgBuilder b(ZQID_DIY_CARDS);
    b.Put16(28, c.wLeft).Put16(30, c.wMid).Put16(32, c.wRight).Size(c.nSize);
    // Filling with ones makes a length byte read as a column of one card, not as an empty column.
    for (size_t i = 36; i < c.nSize; ++i) b.Put8(i, 1);
    ZQMsgPtr p = ExactCopy(b.Bytes());
    ZQDiyCardsInfo d;
    EXPECT_FALSE(ZQReadDiyCards(p.get(), &d)) << c.pszName;
  }
}

// Each part is acceptable alone, but 10 + 10 + 30 = 50 cards exceed a hand. The bytes are complete
// too, 36 + 11 + 11 + 30 = 88, so the total is the reason for refusal.
TEST(GameMessageRead, ArrangementOfMoreCardsThanAHand_IsRefused) {
  MsgBuilder b(ZQID_DIY_CARDS);
  b.Put16(28, 2).Put16(30, 30).Put16(32, 0).Put8(36, 10);
  size_t at = 37 + 10;
  b.Put8(at++, 10);
  b.Size(at + 10 + 30);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQDiyCardsInfo d;
  EXPECT_FALSE(ZQReadDiyCards(p.get(), &d));
}

// A count outside 1 to 27 makes the reader skip that hand, not refuse the message. No card bytes
// follow the two counts, so taking the 28 at its word would read past the end.
TEST(GameMessageRead, LastHandsOfZeroOrAbove27_AreLeftOut) {
  MsgBuilder b(ZQID_GAMEOVER_CARDS);
  b.Put8(10, 0).Put8(11, 28).Size(12);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQGameOverCardsInfo d;
  ASSERT_TRUE(ZQReadGameOverCards(p.get(), &d));
  EXPECT_EQ(0, d.nLastCount);
  EXPECT_EQ(0, d.nThirdCount);
}

// A skipped hand takes up no bytes, so the third hand's cards are not at a fixed offset.
TEST(GameMessageRead, LastHandThatIsSkipped_LetsTheThirdStartAtOffset12) {
  MsgBuilder b(ZQID_GAMEOVER_CARDS);
  b.Put8(10, 0).Put8(11, 2).Put8(12, 40).Put8(13, 41);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQGameOverCardsInfo d;
  ASSERT_TRUE(ZQReadGameOverCards(p.get(), &d));
  EXPECT_EQ(40, d.abyThird[0]);
  EXPECT_EQ(41, d.abyThird[1]);
}

TEST(GameMessageRead, NameFillingItsWholeField_StaysWithinIt) {
  MsgBuilder b(ZQID_GIFT_BEANS, 1);
  // The name fills offsets 12 to 31 without a zero byte, and the value 7 follows directly. Text
  // read up to a zero would run into it; ZQNameText stops after 19 characters.
  b.PutText(12, std::string(20, 'x'), false).Put32(32, 7);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQGiftBeansRecord r;
  ASSERT_TRUE(ZQReadRecord(p.get(), &r));
  EXPECT_EQ(std::string(19, 'x'), ZQNameText(r.szUserName));
}

// A plain cut to 19 bytes would keep index 18 and lose index 19, leaving half a character, so the
// text ends at 18 bytes.
TEST(GameMessageRead, NameEndingInALeadByte_IsCutBeforeIt) {
  char field[ZQ_NAME_SIZE];
  std::memset(field, 'a', sizeof field);
  field[18] = char(0xB0);  // the lead byte of a character whose trail byte would be the 20th
  field[19] = char(0xA1);
  EXPECT_EQ(std::string(18, 'a'), ZQNameText(field));
}

// The second text has no terminator and no length of its own: it runs from offset 60 to the end
// that dwLength gives, here four bytes.
TEST(GameMessageRead, DecorationSecondText_EndsWithTheMessage) {
  MsgBuilder b(ZQID_DECORATION, 1);
  b.PutText(12, "bob").PutText(40, std::string(20, 'n'), false).PutText(60, "tail", false);
  ZQMsgPtr p = ExactCopy(b.Bytes());
  ZQDecorationInfo d;
  ASSERT_TRUE(ZQReadDecoration(p.get(), &d));
  EXPECT_EQ(std::string(19, 'n'), d.strText1);
  EXPECT_EQ("tail", d.strText2);
}

TEST(GameMessageRead, BodyOfAMessageWithTheResultBit_StartsAtOffset12) {
  // The last field put at offset 40 makes the message 44 bytes, four fewer than ZQMakeContinue
  // builds. Passing ZQ_CONTINUE_READ is what lets the reader accept the shorter form.
  ZQMsgPtr p = ExactCopy(MsgBuilder(ZQID_CONTINUE, 77).Put32(12, 2).Put32(40, 1).Bytes());
  ZQContinueRecord r;
  ASSERT_TRUE(ZQReadRecord(p.get(), ZQ_CONTINUE_READ, &r));
  EXPECT_EQ(77u, r.header.dwResult);
  EXPECT_EQ(2u, r.dwSeat);
}

}  // namespace
