/*
 * Tests the text rules behind the ticket request on plain memory, without a server. They cover the
 * host taken from a setting, the cut that keeps double-byte characters whole, the layout of the
 * 156-byte request and the reading of its reply, and the encoding for addresses. The request tests
 * depend on the cut rule, because both of its texts are shortened with room for a closing zero.
 */
#include "game/ticket_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct HostCase {
  const char* pszValue;
  const char* pszHost;
};

TEST(TicketText, RegisterIpValue_HostIsTheTextBeforeTheFirstComma) {
  // A comma in first place has no host before it, and the value is then returned unchanged.
  const HostCase kCases[] = {
      {"h,x", "h"}, {",h", ",h"}, {"h", "h"}, {"", ""}, {"a.b.c,2000,x", "a.b.c"}, {"h,", "h"}};
  for (const HostCase& c : kCases)
    EXPECT_EQ(c.pszHost, ZQTicketHostFromValue(c.pszValue)) << "value " << c.pszValue;
  EXPECT_EQ("", ZQTicketHostFromValue(nullptr));
}

TEST(TicketText, CutDbcs_NeverSplitsADoubleByteCharacter) {
  // "\xD5\xC5" and "\xC8\xFD" are two characters of code page 936.
  EXPECT_EQ("abc", ZQCutDbcs("abcdef", 3));
  EXPECT_EQ("a", ZQCutDbcs("a\xD5\xC5", 2));
  // The literal is split because "b" straight after the escape would be read as another hex digit.
  EXPECT_EQ("a\xD5\xC5", ZQCutDbcs("a\xD5\xC5"
                                   "b",
                                   3));
  EXPECT_EQ("\xD5\xC5\xC8\xFD", ZQCutDbcs("\xD5\xC5\xC8\xFD", 4));
  // A trail byte of 0x5C or below 0x80 still belongs to its lead byte.
  EXPECT_EQ("x", ZQCutDbcs("x\x81\x5C", 2));
}

TEST(TicketText, Request_Is156BytesWithNameCutTo19AndTicketTo127) {
  const std::string user(25, 'u');
  const std::string ticket(200, 't');
  const ZQTicketRequest r = ZQMakeTicketRequest(user.c_str(), ticket.c_str());
  const auto* p = reinterpret_cast<const unsigned char*>(&r);
  EXPECT_EQ(1627u, r.header.dwMsgID);
  EXPECT_EQ(148u, r.header.dwLength);
  EXPECT_EQ(std::string(19, 'u'), std::string(r.szUserName));
  // Byte 27 is the last of the name field, 8 header bytes plus 19 characters, and has to stay
  // zero.
  EXPECT_EQ(0, p[8 + 19]);
  EXPECT_EQ(std::string(127, 't'), std::string(r.szTicket));
  EXPECT_EQ(0, p[155]);
}

TEST(TicketText, Request_ZeroWhereNothingIsSet) {
  const ZQTicketRequest r = ZQMakeTicketRequest("ab", "");
  const auto* p = reinterpret_cast<const unsigned char*>(&r);
  // Starts at 10: the 8 header bytes and the two letters of "ab" are set, everything after them is
  // zero.
  for (size_t i = 10; i < sizeof r; ++i) EXPECT_EQ(0, p[i]) << "byte " << i;
}

TEST(TicketText, Request_NameCutBeforeADoubleByteCharacterAtByte19) {
  // The lead byte would be the 19th and last character that fits, its trail byte the 20th. Keeping
  // 19 bytes would split the pair, so the name ends after 18.
  const std::string user = std::string(18, 'a') + "\xD5\xC5";
  const ZQTicketRequest r = ZQMakeTicketRequest(user.c_str(), "t");
  EXPECT_EQ(std::string(18, 'a'), std::string(r.szUserName));
}

std::vector<unsigned char> Reply(DWORD dwId, DWORD dwResult, const std::string& body) {
  std::vector<unsigned char> m(12 + body.size());
  const DWORD head[3] = {dwId, DWORD(body.size()), dwResult};
  std::memcpy(m.data(), head, 12);
  std::memcpy(m.data() + 12, body.data(), body.size());
  return m;
}

TEST(TicketText, Reply_TicketEndsAtItsZeroOrAtTheEndOfTheBody) {
  struct Case {
    std::string body;
    bool bOk;
    const char* pszTicket;
  };
  // The lengths are given because the texts contain zeros. The first four bytes are skipped: 12
  // bytes are those four, "NEW", a zero and four more, and three bytes are too few to hold a
  // ticket.
  const Case kCases[] = {{std::string("\0\0\0\0NEW\0junk", 12), true, "NEW"},
                         {std::string("\0\0\0\0NEW", 7), true, "NEW"},
                         {std::string("\0\0\0\0", 4), true, ""},
                         {std::string("\0\0\0", 3), false, ""}};
  for (const Case& c : kCases) {
    const std::vector<unsigned char> m = Reply(1627u | ZQMSG_HAS_RESULT, 1, c.body);
    std::string ticket;
    EXPECT_EQ(c.bOk, ZQReadTicketReply(reinterpret_cast<const ZQMsgHeader*>(m.data()), &ticket));
    EXPECT_EQ(c.pszTicket, ticket);
  }
  const std::vector<unsigned char> other = Reply(1628u | ZQMSG_HAS_RESULT, 1, "\0\0\0\0X");
  std::string ticket;
  EXPECT_FALSE(ZQReadTicketReply(reinterpret_cast<const ZQMsgHeader*>(other.data()), &ticket));
}

TEST(TicketText, UrlEncode_KeepsUnreservedAndEncodesTheRest) {
  EXPECT_EQ("a+b%2F%C4-_.~", ZQUrlEncode("a b/\xC4-_.~"));
  EXPECT_EQ("AZaz09", ZQUrlEncode("AZaz09"));
  EXPECT_EQ("+++", ZQUrlEncode("\t\n\r"));
  // The length of 4 keeps the zero byte in the input, which is encoded like the others.
  EXPECT_EQ("%25%26%3D%00", ZQUrlEncode(std::string("%&=\0", 4)));
  EXPECT_EQ("", ZQUrlEncode(""));
  const std::string all(255, '\xFF');
  EXPECT_EQ(all.size() * 3, ZQUrlEncode(all).size());
}

}  // namespace
