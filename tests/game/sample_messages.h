// One well-formed example of every incoming game message, in registration
// order, and the reader each handler applies first. The players at the table
// are "alice" (seat 0), "bob" (1), "carol" (2) and "dave" (3).
#pragma once

#include "game/game_messages.h"
#include "tests/game/msg_builder.h"

#include <string>
#include <vector>

// The bytes start with the message header, and the offsets given to the builder count from there:
// the body begins at 8, or at 12 where the header carries a result.
struct SampleMsg {
  const char* pszName;
  std::vector<uint8_t> bytes;
  size_t nMinimal;  // the shortest cut the handler still takes
};

// Turns card values into the raw records used on the wire. A value modulo 54 gives the face, so 5
// and 59 are two copies of one card: colour 0, rank 5. Faces 52 and 53 are the jokers and carry
// that number as both colour and rank.
inline std::vector<uint8_t> CardBytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) {
    // Starts from zero, so the fields not set below have a fixed value in the bytes.
    CardRecord c{};
    const int k = v % 54;
    c.bySortKey = kNoCard;
    c.byColor = uint8_t(k < 52 ? k / 13 : k);
    c.byWhat = uint8_t(k < 52 ? k % 13 : k);
    c.bFilled = 1;
    c.byVal = uint8_t(v);
    c.nReplacedColor = c.nReplacedWhat = kNoCard;
    // The record is copied as it lies in memory, 12 bytes a card: the two-card play below is 36 +
    // 2 * 12 = 60 bytes long.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&c);
    out.insert(out.end(), p, p + sizeof c);
  }
  return out;
}

// The document tests pick samples by position, such as 1 for the room settings, 10 for the game
// result and 39 for the decoration. Inserting or moving an entry shifts those numbers.
inline std::vector<SampleMsg> GameMessageSamples() {
  std::vector<SampleMsg> v;
  // A minimum of 0 stands for the whole message, so leaving it out says that no shorter cut is
  // taken.
  auto add = [&](const char* name, const MsgBuilder& b, size_t nMinimal = 0) {
    auto bytes = b.Bytes();
    v.push_back({name, bytes, nMinimal ? nMinimal : bytes.size()});
  };
  // Offset 12 is the seat that continues, 20 to 32 hold the four levels in seat order and 40 is
  // the banker's seat.
  add("continue", MsgBuilder(ZQID_CONTINUE)
                      .Put32(12, 1)
                      .Put32(16, 1)
                      .Put32(20, 3)
                      .Put32(24, 4)
                      .Put32(28, 3)
                      .Put32(32, 4)
                      .Put32(40, 0));
  // The document tests expect the 45 at offset 14, the 25 at 26 and the 40 at 44 back as the
  // general, common and first-play times.
  add("initialize", MsgBuilder(ZQID_INITIALIZE)
                        .Put16(8, 0)
                        .Put16(10, 7)
                        .Put16(12, 20)
                        .Put16(14, 45)
                        .Put32(16, 0)
                        .Put16(24, 30)
                        .Put16(26, 25)
                        .Put32(28, 100)
                        .Put16(44, 40));
  {
    MsgBuilder b(ZQID_INITCARD);
    b.Put32(8, 27).Put32(12, 0);
    // The values 0, 4, ... 104 give 27 different faces: up to 52 they are faces themselves, and
    // from 56 on they come round to 2, 6, ... 50.
    for (int i = 0; i < 27; ++i) b.Put8(20 + size_t(i), uint32_t(i * 4));
    add("initcard", b);
  }
  {
    MsgBuilder b(ZQID_TAKEOUT);
    b.Put32(8, 1).Put32(12, 2).Put8(24, 2).Put32(28, 0);
    // Both values are the same face, so this play is a pair.
    auto cards = CardBytes({5, 59});
    b.PutBytes(36, cards.data(), cards.size());
    add("takeout", b);
  }
  add("takeout error", MsgBuilder(ZQID_TAKEOUT_ERROR).Put32(8, 1));
  // The last byte needed is at offset 10, which makes 11 the shortest length; the twelfth byte is
  // filling.
  add("pass", MsgBuilder(ZQID_PASS).Put16(8, 1).Put8(10, 2).Size(12), 11);
  add("game show", MsgBuilder(ZQID_GAME_SHOW, 1));
  add("watchable", MsgBuilder(ZQID_WATCHABLE).Put16(8, 1).Put32(12, 0));
  // The text may be cut away completely, which leaves the 8 header bytes as the minimum.
  add("room text", MsgBuilder(ZQID_ROOM_TEXT).PutText(8, "欢迎来到牌桌"), 8);
  add("ad notify", MsgBuilder(ZQID_AD_NOTIFY).PutText(8, "ad"), 8);
  // Places 1, 3, 2, 4 and then the scores go by seat: alice and carol finish first and second and
  // gain 30, the other two lose 30. Negative scores travel as their unsigned 32-bit pattern.
  add("game result", MsgBuilder(ZQID_GAME_RESULT)
                         .Put8(8, 1)
                         .Put8(9, 3)
                         .Put8(10, 2)
                         .Put8(11, 4)
                         .Put32(24, 30)
                         .Put32(28, uint32_t(-30))
                         .Put32(32, 30)
                         .Put32(36, uint32_t(-30))
                         .Put32(40, 0)
                         .Put32(48, 0)
                         .Put32(52, 0)
                         .Put32(56, 0)
                         .Put32(60, 5)
                         .Put32(64, 0));
  add("place result", MsgBuilder(ZQID_PLACE_RESULT).Put8(8, 1).Put8(9, 1).Size(12), 10);
  add("ignored 20F", MsgBuilder(ZQID_IGNORED_20F).Put32(8, 1), 8);
  add("ignored 20E", MsgBuilder(ZQID_IGNORED_20E).Put32(8, 1), 8);
  add("logged 217", MsgBuilder(ZQID_LOGGED_217).Put32(8, 1), 8);
  // Two entries of 24 bytes follow the count at 16: a 20-byte name and its status bits, so the
  // second name starts at 20 + 24 = 44.
  add("player states", MsgBuilder(ZQID_PLAYER_STATES, 1)
                           .Put32(16, 2)
                           .PutText(20, "bob")
                           .Put32(40, 0x04)
                           .PutText(44, "dave")
                           .Put32(64, 0x20));
  add("ignored 245", MsgBuilder(ZQID_IGNORED_245).Put32(8, 1), 8);
  add("net skin", MsgBuilder(ZQID_NET_SKIN).Put32(8, 0).PutText(12, "a=1").Put8(16, 0), 8);
  // The fixed part ends at 12. The address behind it may be shortened or missing.
  add("feedback url", MsgBuilder(ZQID_FEEDBACK_URL).Put32(8, 1).PutText(12, "http://fb.example/"),
      12);
  add("table state", MsgBuilder(ZQID_TABLE_STATE).Put32(8, 3));
  add("room data", MsgBuilder(ZQID_ROOM_DATA, 1).PutText(12, "dave").Size(32), 12);
  add("ignored 80002031", MsgBuilder(ZQID_IGNORED_80002031, 1), 12);
  add("schedule", MsgBuilder(ZQID_SCHEDULE).Put32(8, 5).Put32(12, 3));
  // Seat at 8, then colour 3, rank 12 and value 51, which agree because 3 * 13 + 12 = 51. The
  // bytes from 13 on are not needed.
  add("shanggong",
      MsgBuilder(ZQID_SHANGGONG).Put8(8, 0).Put8(10, 3).Put8(11, 12).Put8(12, 51).Size(24), 13);
  add("shanggong fail", MsgBuilder(ZQID_SHANGGONG_FAIL, 0));
  // A count, then entries of 8 bytes: giving seat, receiving seat, colour, rank and the card value
  // as 32 bits. A second entry would start at 20.
  add("shanggong result", MsgBuilder(ZQID_SHANGGONG_RESULT)
                              .Put32(8, 1)
                              .Put8(12, 0)
                              .Put8(13, 1)
                              .Put8(14, 3)
                              .Put8(15, 12)
                              .Put32(16, 51));
  add("huangong", MsgBuilder(ZQID_HUANGONG).Put8(8, 1).Put8(10, 0).Put8(11, 1).Put8(12, 1).Size(24),
      13);
  add("huangong fail", MsgBuilder(ZQID_HUANGONG_FAIL, 0));
  add("huangong result", MsgBuilder(ZQID_HUANGONG_RESULT)
                             .Put32(8, 1)
                             .Put8(12, 1)
                             .Put8(13, 0)
                             .Put8(14, 0)
                             .Put8(15, 1)
                             .Put32(16, 1));
  add("jiefeng", MsgBuilder(ZQID_JIEFENG).Put16(8, 1).Put16(10, 3));
  add("kanggong", MsgBuilder(ZQID_KANGGONG).Put16(8, 0).Put16(10, 2));
  // The last player's seat and the third player's seat come first, then their card counts 2 and 1.
  // The card values follow in the same order: 7 and 8 are alice's, 9 is carol's.
  add("gameover cards", MsgBuilder(ZQID_GAMEOVER_CARDS)
                            .Put8(8, 0)
                            .Put8(9, 2)
                            .Put8(10, 2)
                            .Put8(11, 1)
                            .Put8(12, 7)
                            .Put8(13, 8)
                            .Put8(14, 9));
  add("alive", MsgBuilder(ZQID_ALIVE));
  {
    MsgBuilder b(ZQID_WATCH_CARDS);
    // Brings the head to its full 12 bytes, so the card records start at offset 12.
    b.Put8(8, 3).Put8(9, 2).Size(12);
    auto cards = CardBytes({1, 2});
    b.PutBytes(12, cards.data(), cards.size());
    add("watch cards", b);
  }
  add("partner cards", MsgBuilder(ZQID_PARTNER_CARDS)
                           .Put32(8, 1)
                           .Put32(12, 3)
                           .Put8(16, 10)
                           .Put8(17, 11)
                           .Put8(18, 12));
  // The counts at 32 and 36 are one each, which makes two entries of 16 bytes, at 40 and 56, each
  // beginning with the prop's id.
  add("prop list", MsgBuilder(ZQID_PROP_LIST, 1)
                       .PutText(12, "dave")
                       .Put32(32, 1)
                       .Put32(36, 1)
                       .Put32(40, 7)
                       .Put32(44, 1)
                       .Put32(48, 1)
                       .Put32(52, 2)
                       .Put32(56, 9)
                       .Put32(60, 1)
                       .Put32(64, 1)
                       .Put32(68, 2));
  add("use prop", MsgBuilder(ZQID_USE_PROP_REPLY, 1)
                      .PutText(12, "dave")
                      .Put32(32, 7)
                      .Put32(36, 1)
                      .Put32(40, 1)
                      .Put32(44, 1)
                      .Put32(48, 1)
                      .Put32(52, 1)
                      .Put32(56, 9)
                      .Put32(60, 2)
                      .Put32(64, 1)
                      .Put32(68, 3));
  // One group and three loose cards: the size of the group, 2, stands at 36, and its cards come
  // first among the 2 + 3 = 5 values from 37 on.
  add("diy cards", MsgBuilder(ZQID_DIY_CARDS)
                       .PutText(8, "dave")
                       .Put16(28, 1)
                       .Put16(30, 3)
                       .Put16(32, 0)
                       .Put8(36, 2)
                       .Put8(37, 4)
                       .Put8(38, 17)
                       .Put8(39, 20)
                       .Put8(40, 21)
                       .Put8(41, 22));
  add("gift beans", MsgBuilder(ZQID_GIFT_BEANS, 1).PutText(12, "dave").Put32(32, 50));
  // The first text lies in the fixed part, which ends at 60; the second one may be cut.
  add("decoration",
      MsgBuilder(ZQID_DECORATION, 1)
          .PutText(12, "bob")
          .Put32(32, 3)
          .Put32(36, 8)
          .PutText(40, "花瓶")
          .PutText(60, "摆件说明"),
      60);
  return v;
}

// The reader the handler of the message's id starts with: FALSE when the
// handler refuses the message.
inline bool ReadAsItsHandler(const ZQMsgHeader* p) {
  // The id alone picks the reader, so the caller has to pass a message whose header is complete.
  // Cases with a size constant ask for that many bytes, which can be fewer than the sample holds.
  switch (p->dwMsgID) {
    case ZQID_CONTINUE: {
      ZQContinueRecord r;
      return ZQReadRecord(p, ZQ_CONTINUE_READ, &r);
    }
    case ZQID_INITIALIZE: {
      ZQInitializeRecord r;
      return ZQReadRecord(p, ZQ_INITIALIZE_READ, &r);
    }
    case ZQID_INITCARD: {
      ZQInitCardInfo d;
      return ZQReadInitCard(p, &d);
    }
    case ZQID_TAKEOUT: {
      ZQTakeOutInfo d;
      return ZQReadTakeOut(p, &d);
    }
    case ZQID_TAKEOUT_ERROR: {
      ZQTakeOutErrorRecord r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_PASS: {
      ZQPassRecord r;
      return ZQReadRecord(p, ZQ_PASS_READ, &r);
    }
    case ZQID_WATCHABLE: {
      ZQWatchableRecord r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_GAME_RESULT: {
      ZQGameResultRecord r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_PLACE_RESULT: {
      ZQPlaceResultRecord r;
      return ZQReadRecord(p, ZQ_PLACE_RESULT_READ, &r);
    }
    case ZQID_PLAYER_STATES: {
      std::vector<ZQPlayerStateEntry> e;
      return ZQReadPlayerStates(p, &e);
    }
    case ZQID_FEEDBACK_URL: {
      ZQFeedbackUrlRecord r;
      // The text is read only after the fixed part fitted, and its value is dropped by the comma:
      // a shortened address is no refusal, but the read itself still takes place.
      return ZQReadRecord(p, &r) && (ZQReadText(p, sizeof r), true);
    }
    case ZQID_TABLE_STATE: {
      ZQTableStateRecord r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_ROOM_DATA: {
      ZQRoomDataRecord r;
      // The reply header is enough here, so room data of any length behind it is accepted.
      return ZQReadRecord(p, sizeof(ZQReplyHeader), &r);
    }
    case ZQID_SCHEDULE: {
      ZQScheduleRecord r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_SHANGGONG:
    case ZQID_HUANGONG: {
      ZQTributeCardRecord r;
      return ZQReadRecord(p, ZQ_TRIBUTE_CARD_READ, &r);
    }
    case ZQID_SHANGGONG_FAIL:
    case ZQID_HUANGONG_FAIL:
    case ZQID_GAME_SHOW:
    case ZQID_IGNORED_80002031: {
      ZQReplyHeader r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_SHANGGONG_RESULT:
    case ZQID_HUANGONG_RESULT: {
      ZQTributeResultInfo d;
      return ZQReadTributeResult(p, &d);
    }
    case ZQID_JIEFENG:
    case ZQID_KANGGONG: {
      ZQSeatPairRecord r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_GAMEOVER_CARDS: {
      ZQGameOverCardsInfo d;
      return ZQReadGameOverCards(p, &d);
    }
    case ZQID_WATCH_CARDS: {
      ZQWatchCardsInfo d;
      return ZQReadWatchCards(p, &d);
    }
    case ZQID_PARTNER_CARDS: {
      ZQPartnerCardsInfo d;
      return ZQReadPartnerCards(p, &d);
    }
    case ZQID_PROP_LIST: {
      ZQPropListInfo d;
      return ZQReadPropList(p, &d);
    }
    case ZQID_USE_PROP_REPLY: {
      ZQUsePropInfo d;
      return ZQReadUseProp(p, &d);
    }
    case ZQID_DIY_CARDS: {
      ZQDiyCardsInfo d;
      return ZQReadDiyCards(p, &d);
    }
    case ZQID_GIFT_BEANS: {
      ZQGiftBeansRecord r;
      return ZQReadRecord(p, &r);
    }
    case ZQID_DECORATION: {
      ZQDecorationInfo d;
      return ZQReadDecoration(p, &d);
    }
    case ZQID_ROOM_TEXT:
      // Reads the text for the sake of the access alone; even an empty one is accepted.
      return (ZQReadText(p, sizeof(ZQMsgHeader)), true);
    default:
      // An id without a case is accepted at any length, so a message that gets a reader of its own
      // needs a case above.
      return true;  // the ignored ids, the whole-message ones and those without a body
  }
}
