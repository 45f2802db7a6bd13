// The readers and builders of the framework's messages, on exact-size buffers.
#include "framework/net/zq_framework_msg.h"

#include "tests/net/net_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// A message in a buffer of exactly its size, so a reader that reads past the
// body shows under the sanitizers.
class Msg {
 public:
  explicit Msg(const Bytes& whole) : m_p(new uint8_t[whole.size()]), m_n(whole.size()) {
    std::memcpy(m_p.get(), whole.data(), whole.size());
  }
  Msg(uint32_t id, const Bytes& body, uint32_t result = 0) : Msg(Message(id, body, result)) {}
  const ZQMsgHeader* get() const { return reinterpret_cast<const ZQMsgHeader*>(m_p.get()); }

 private:
  std::unique_ptr<uint8_t[]> m_p;
  size_t m_n;
};

// ---- notice 549

Bytes Notice(int32_t textId, int32_t linkFlag, uint32_t position, const Bytes& texts) {
  // Seven words make 28 bytes, and the texts follow them. position counts from the start of the
  // texts, not of the body: in the first test "hello" takes 6 bytes with its zero and the link 18,
  // so the code page word lies at 24.
  return Cat({Words({uint32_t(textId), 0x41, 1, uint32_t(linkFlag), 0, 1, position}), texts});
}

TEST(ServerNotice, InlineTextAndLink_ReadWithCodePageWord) {
  Bytes texts = Cat({Text("hello"), Text("http://a.example/"), Words({950})});
  Msg m(ZQID_SERVER_NOTICE, Notice(0, 1, 24, texts));
  ZQServerNotice n;
  ASSERT_TRUE(ZQReadServerNotice(m.get(), &n));
  EXPECT_EQ("hello", n.strText);
  EXPECT_EQ("http://a.example/", n.strLink);
  EXPECT_EQ(950u, n.nCodePage);
  EXPECT_EQ(0x41u, n.dwStyle);
  EXPECT_TRUE(n.bEnd);
  EXPECT_FALSE(n.bClose);
}

TEST(ServerNotice, CodePageWordOutsideBody_Is936) {
  // A link flag of -1 means no link, so strLink stays empty. Position 1000 lies far past the two
  // bytes of text, and the reader falls back to 936 rather than refusing the notice.
  Msg m(ZQID_SERVER_NOTICE, Notice(0, -1, 1000, Text("x")));
  ZQServerNotice n;
  ASSERT_TRUE(ZQReadServerNotice(m.get(), &n));
  EXPECT_EQ(936u, n.nCodePage);
  EXPECT_EQ("", n.strLink);
}

TEST(ServerNotice, OtherTextId_LinkTextStartsTheTexts) {
  // With a text id other than 0 there is no inline text to skip, so the link is read from the
  // first byte of the texts. The position is close to 2^32, where adding an offset in 32 bits
  // would wrap round to a small number and pass a careless bounds check.
  Msg m(ZQID_SERVER_NOTICE, Notice(7, 1, 0xFFFFFFF0u, Text("https://b.example/")));
  ZQServerNotice n;
  ASSERT_TRUE(ZQReadServerNotice(m.get(), &n));
  EXPECT_EQ(7, n.nTextId);
  EXPECT_EQ("https://b.example/", n.strLink);
  EXPECT_EQ(936u, n.nCodePage);
}

TEST(ServerNotice, UnterminatedText_Refused) {
  // Text id 0 asks for inline text, and these two bytes have no zero to end it. The buffer ends
  // right after them, so a search for the zero must stop at the body's end.
  Msg m(ZQID_SERVER_NOTICE, Notice(0, -1, 0, Bytes{'a', 'b'}));
  ZQServerNotice n;
  EXPECT_FALSE(ZQReadServerNotice(m.get(), &n));
}

// ---- every reader refuses a body cut short

TEST(FrameworkReaders, EveryBodyCutShort_Refused) {
  struct Case {
    const char* what;
    uint32_t id;
    // This is the fixed part of each body. The login reply, for example, needs 4 bytes of count
    // and code page, four players of 48 bytes and a 4-byte attribute length, 200 in all.
    size_t full;  // body bytes the reader needs
    std::function<bool(const ZQMsgHeader*)> read;
  } cases[] = {
      {"549", ZQID_SERVER_NOTICE, 28,
       [](const ZQMsgHeader* p) {
         ZQServerNotice n;
         return ZQReadServerNotice(p, &n);
       }},
      {"553 name", ZQID_PLAYER_OFFLINE, 20,
       [](const ZQMsgHeader* p) {
         char name[20];
         return ZQReadBodyName(p, name);
       }},
      {"557", ZQID_CAN_LEAVE, 4,
       [](const ZQMsgHeader* p) {
         DWORD v;
         return ZQReadBodyWord(p, &v);
       }},
      {"560", ZQID_SERVER_QUESTION, 16,
       [](const ZQMsgHeader* p) {
         ZQServerQuestion q;
         return ZQReadServerQuestion(p, &q) != ZQQuestionRead::Bad;
       }},
      {"564", ZQID_SERVER_MSGBOX, 12,
       [](const ZQMsgHeader* p) {
         ZQServerMsgBox b;
         return ZQReadServerMsgBox(p, &b);
       }},
      {"585", ZQID_WEB_NOTICE, 648,
       [](const ZQMsgHeader* p) {
         ZQWebNoticeMsg w;
         return ZQReadWebNotice(p, &w);
       }},
      {"0x8000021B", ZQID_TRUST_STATE, 24,
       [](const ZQMsgHeader* p) {
         ZQTrustState t;
         return ZQReadTrustState(p, &t);
       }},
      {"0x80000200", ZQID_LOGIN_REPLY, 4 + 4 * 48 + 4,
       [](const ZQMsgHeader* p) {
         ZQLoginReply r;
         return ZQReadLoginReply(p, &r) == ZQLoginResult::Accepted;
       }},
  };
  for (const Case& c : cases) {
    // A body that reads fine at full length (ids with bit 31 carry result 1).
    Bytes body(c.full, 0);
    // Four bytes of 0xFF make text id -1. Id 0 would ask for an inline text, which a body of
    // exactly 28 bytes has no room for.
    if (c.id == ZQID_SERVER_NOTICE) std::memset(body.data(), 0xFF, 4);  // no text
    // A nonzero id stands in for the inline text that id 0 would need after the 12 bytes.
    if (c.id == ZQID_SERVER_MSGBOX) body[0] = 5;                        // a string id
    if (c.id == ZQID_LOGIN_REPLY) {
      body[0] = 4;
      // The seats get 0 to 3, at offsets 4, 52, 100 and 148.
      for (int i = 0; i < 4; ++i) body[4 + 48 * i] = uint8_t(i);
    }
    // The full length has to pass first; otherwise a reader that refuses everything would pass the
    // loop below.
    EXPECT_TRUE(c.read(Msg(c.id, body, 1).get())) << c.what << " at full length";
    for (size_t n = 0; n < c.full; ++n) {
      Bytes cut(body.begin(), body.begin() + long(n));
      EXPECT_FALSE(c.read(Msg(c.id, cut, 1).get())) << c.what << " with " << n << " bytes";
    }
  }
}

TEST(FrameworkReaders, QuestionOf16Bytes_HasNoText) {
  ZQServerQuestion q;
  // Four whole words without a text are told apart from a body that is too short: NoText here, Bad
  // below 16 bytes.
  EXPECT_EQ(ZQQuestionRead::NoText,
            ZQReadServerQuestion(Msg(ZQID_SERVER_QUESTION, Bytes(16, 0)).get(), &q));
}

TEST(FrameworkReaders, NameFillingItsField_CutBeforeLastWholeCharacter) {
  // A double-byte character in the last two bytes: cutting at 19 would split it.
  Bytes field = Cat({Bytes(18, 'x'), Bytes{0xB0, 0xA1}});
  char name[ZQ_NAME_FIELD];
  ZQReadNameField(field.data(), name);
  // The field has 20 bytes and the name needs one of them for its zero, so at most 19 characters
  // fit. Keeping 19 would leave 0xB0 without its second byte, so the cut moves back to 18.
  EXPECT_EQ(18u, std::strlen(name));
  // Here the lead byte is itself the one that is cut off, so the 19 single-byte characters before
  // it stay.
  Bytes lead = Cat({Bytes(19, 'x'), Bytes{0xB0}});
  ZQReadNameField(lead.data(), name);
  EXPECT_STREQ(std::string(19, 'x').c_str(), name);
}

TEST(FrameworkReaders, WebNoticeAddressWithoutEnd_Refused) {
  Bytes body = Cat({Text("title", 128), Bytes(512, 'h'), Words({400, 300})});
  ZQWebNoticeMsg w;
  EXPECT_FALSE(ZQReadWebNotice(Msg(ZQID_WEB_NOTICE, body).get(), &w));
  // The address field starts at 128 and is 512 bytes long. A zero in its last byte ends the
  // address after 511 characters, the longest one that is accepted.
  body[128 + 511] = 0;
  ASSERT_TRUE(ZQReadWebNotice(Msg(ZQID_WEB_NOTICE, body).get(), &w));
  EXPECT_EQ("title", w.strTitle);
  EXPECT_EQ(511u, w.strUrl.size());
  EXPECT_EQ(300, w.nHeight);
}

TEST(FrameworkReaders, TrustState_KindCountsAndName) {
  Bytes body = Cat({Bytes{2, 0, 0x03, 0x05}, Text("bob", 20)});
  ZQTrustState t;
  ASSERT_TRUE(ZQReadTrustState(Msg(ZQID_TRUST_STATE, body, 1).get(), &t));
  EXPECT_TRUE(t.bAccepted);
  EXPECT_EQ(2, t.wKind);
  // The two count bytes are read as one little-endian word: 03 05 becomes 0x0503, with the first
  // count in the low byte.
  EXPECT_EQ(0x0503, t.wCounts);
  EXPECT_STREQ("bob", t.szName);
}

TEST(Wealth, RowsOfAAnd5_BMinus5_GiveTheBoxText) {
  // A row is 28 bytes: a 20-byte name, the score and the signed change. The body holds 2 * 28 + 27
  // = 83 bytes, which gives two rows and a rest that is dropped.
  Bytes body = Cat({Text("a", 20), Words({100, 5}), Text("b", 20), Words({90, uint32_t(-5)}),
                    Bytes(27, 0)});  // a part row is not a row
  auto rows = ZQReadWealthRows(Msg(ZQID_WEALTH_RESULT, body, 1).get());
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ(90u, rows[1].dwScore);
  EXPECT_EQ("本局游戏结束后财富值的输赢：\n\n[a] : 5\n[b] : -5\n",
            ZQFormatWealthText("本局游戏结束后财富值的输赢：\n\n", rows));
}

// ---- login

ZQLaunchArgs Launch() {
  // Clearing the whole struct first leaves zeros behind the short texts copied in below.
  ZQLaunchArgs a = {};
  a.nSeat = 2;
  std::strcpy(a.szUserName, "alice");
  std::strcpy(a.szLoginText, "ticket-text");
  std::strcpy(a.szRoomName, "room one");
  a.wLoginNo = 0x1234;
  return a;
}

TEST(Login, RequestBytes_FollowTheLayoutWithZerosAfterEachText) {
  // The length 108 is the body alone: 20 + 40 + 40 for the texts and 8 for the tail. In the tail
  // the login number 0x1234 goes out low byte first, followed by seat 2.
  Bytes expect = Words({512, 108});
  Bytes body = Cat({Text("alice", 20), Text("ticket-text", 40), Text("room one", 40),
                    Bytes{0x34, 0x12, 2, 0, 3, 0, 0, 0}});
  expect.insert(expect.end(), body.begin(), body.end());
  EXPECT_EQ(ToHex(expect), ToHex(ZQBuildLogin(Launch())));
}

TEST(Login, TextsFillingTheirFields_StillEndWithZero) {
  ZQLaunchArgs a = Launch();
  // The field is filled to its last byte, so it has no zero of its own and the builder has to
  // supply one.
  std::memset(a.szLoginText, 'z', sizeof a.szLoginText);
  auto m = ZQBuildLogin(a);
  // The login text starts at 8 + 20, after the header and the user name, and is 40 bytes long. Its
  // last byte, index 39, must be zero while index 38 still carries text.
  EXPECT_EQ(0, m[8 + 20 + 39]);
  EXPECT_EQ('z', m[8 + 20 + 38]);
}

// One player entry is 4 + 20 + 20 + 4 = 48 bytes.
Bytes Player(uint32_t seatWord, const std::string& user, const std::string& shown, uint32_t v) {
  return Cat({Words({seatWord}), Text(user, 20), Text(shown, 20), Words({v})});
}

// attrLen is written as given and not taken from attr, so a test can announce more or fewer bytes
// than it sends.
Bytes LoginBody(uint16_t count, std::initializer_list<Bytes> players, uint32_t attrLen,
                const std::string& attr) {
  Bytes b{uint8_t(count), uint8_t(count >> 8), 0xA8, 0x03};  // code page 936
  for (const Bytes& p : players) b.insert(b.end(), p.begin(), p.end());
  PutWord(b, attrLen);
  b.insert(b.end(), attr.begin(), attr.end());
  return b;
}

Bytes FourPlayers(uint32_t attrLen, const std::string& attr, uint32_t seat3 = 3) {
  return LoginBody(4,
                   {Player(0x03B60000u, "p0", "zero", 1), Player(1, "p1", "one", 2),
                    Player(2, "alice", "Alice", 3), Player(seat3, "p3", "three", 4)},
                   attrLen, attr);
}

TEST(Login, AcceptedReply_PlayersSeatsAndAttributesAsSent) {
  // Result 0x101 still counts as accepted, since its low byte is 1. The announced 8 attribute
  // bytes include a zero after "2,0,45", so the string ends there although dwAttrLength stays 8,
  // and "tail" lies beyond the announced length.
  Msg m(ZQID_LOGIN_REPLY, FourPlayers(8, std::string("2,0,45\0\xFF", 8) + "tail"), 0x101);
  ZQLoginReply r;
  ASSERT_EQ(ZQLoginResult::Accepted, ZQReadLoginReply(m.get(), &r));
  EXPECT_EQ(4, r.nPlayers);
  EXPECT_EQ(936, r.wServerCodePage);
  EXPECT_EQ(0x03B60000u, r.aPlayers[0].dwSeat);  // the code page word stays for the caller
  EXPECT_STREQ("Alice", r.aPlayers[2].szShownName);
  EXPECT_EQ(4u, r.aPlayers[3].dwValue);
  EXPECT_EQ(8u, r.dwAttrLength);
  EXPECT_EQ("2,0,45", r.strAttr);
}

TEST(Login, ResultsAndBrokenAnswers_AreTold) {
  Bytes noLength = FourPlayers(0, "");
  // Dropping the last 4 bytes takes away the attribute length word, so the body ends right after
  // the fourth player.
  noLength.resize(noLength.size() - 4);
  struct Case {
    const char* what;
    uint32_t result;
    Bytes body;
    ZQLoginResult expect;
  } cases[] = {
      {"illegal user", 4, {}, ZQLoginResult::IllegalUser},
      {"refused", 2, {}, ZQLoginResult::Refused},
      {"illegal user, high bytes set", 0x304, {}, ZQLoginResult::IllegalUser},
      {"three players", 1, LoginBody(3, {Player(0, "a", "a", 0)}, 0, ""), ZQLoginResult::Malformed},
      {"attributes past the end", 1, FourPlayers(9, "12345678"), ZQLoginResult::Malformed},
      {"huge attribute length", 1, FourPlayers(0xFFFFFFF0u, "1"), ZQLoginResult::Malformed},
      {"no attribute length", 1, noLength, ZQLoginResult::Malformed},
  };
  // The results are judged by their low byte, as 0x304 gives 4. The attribute cases announce 9
  // bytes where 8 are present, and a length that would wrap if it were added to an offset in 32
  // bits.
  for (const Case& c : cases) {
    ZQLoginReply r;
    EXPECT_EQ(int(c.expect),
              int(ZQReadLoginReply(Msg(ZQID_LOGIN_REPLY, c.body, c.result).get(), &r)))
        << c.what;
  }
}

// A seat outside 0..3 or two players at one seat reach the channel step as
// sent, which refuses them with its own text.
TEST(Login, SeatsNotOfTheChannel_HandedOnAsSent) {
  // The cases are a seat past the last one, a seat already taken by the third player, and a word
  // with both halves set, which must come back unmasked.
  for (uint32_t seat3 : {4u, 2u, 0x00050007u}) {
    ZQLoginReply r;
    ASSERT_EQ(ZQLoginResult::Accepted,
              ZQReadLoginReply(Msg(ZQID_LOGIN_REPLY, FourPlayers(0, "", seat3), 1).get(), &r))
        << seat3;
    EXPECT_EQ(seat3, r.aPlayers[3].dwSeat);
    EXPECT_EQ(2u, r.aPlayers[2].dwSeat);
  }
}

// ---- answers

TEST(Answers, QuestionAnswerWithText_LengthIs8PlusTextAndZero) {
  auto m = ZQBuildQuestionAnswer(77, 1, "yes!");
  // The length word is 0x0D = 13: 4 for the id, 4 for the button, 4 letters and the zero. The four
  // result bytes after the header are not counted in it.
  EXPECT_EQ("30 02 00 80 0D 00 00 00 00 00 00 00 4D 00 00 00 01 00 00 00 79 65 73 21 00", ToHex(m));
}

TEST(Answers, QuestionAnswerWithoutText_CarriesIdAndButton) {
  // A null text adds nothing, not even a zero, so the length is 8.
  EXPECT_EQ("30 02 00 80 08 00 00 00 00 00 00 00 4D 00 00 00 02 00 00 00",
            ToHex(ZQBuildQuestionAnswer(77, 2, nullptr)));
}

TEST(Answers, LocalAddress_InNetworkOrder) {
  const uint8_t addr[4] = {127, 0, 0, 1};
  uint32_t a;
  // Copying the bytes keeps them in network order in memory whatever the machine's byte order, so
  // the builder must store both values without swapping. Two zero bytes fill up the word after the
  // port.
  std::memcpy(&a, addr, 4);
  const uint8_t port[2] = {0x1F, 0x40};  // 8000 in network order
  uint16_t p;
  std::memcpy(&p, port, 2);
  EXPECT_EQ("31 02 00 80 08 00 00 00 00 00 00 00 7F 00 00 01 1F 40 00 00",
            ToHex(ZQBuildLocalAddress(a, p)));
}

TEST(Answers, LeaveRequest_CarriesTheNameField) {
  // This id has bit 31 clear, so no result word stands between the header and the name. The name
  // is padded with zeros to 20 bytes, 0x14.
  EXPECT_EQ("1A 02 00 00 14 00 00 00 62 6F 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
            ToHex(ZQBuildLeaveRequest("bob")));
}

// ---- links

TEST(WebAddress, OnlyHttpAndHttpsWithoutBlanksOrQuotes) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://a.example/x?y=1", true},
      {"HTTPS://a.example", true},
      {"ftp://a.example", false},
      {"file:///c:/windows", false},
      {"C:\\Windows\\calc.exe", false},
      {"http://", false},
      {"http:///path", false},
      {"http://a.example/ -x", false},
      {"http://a.example/\"x", false},
      {"http://a.example/\x7f", false},
      {"http://\xb0\xa1.example", false},
      {"httpx://a.example", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  // An accepted link needs http or https in any case, a host that is not empty, and no blank,
  // quote, control character or byte above 0x7F. The scheme must match whole, so httpx fails.
  for (const Case& c : cases) EXPECT_EQ(c.ok, ZQIsWebAddress(c.url)) << c.url;
}

}  // namespace
