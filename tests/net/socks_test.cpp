/*
 * Drives the SOCKS client handshake without a network. A test starts it for version 4 or 5,
 * compares the bytes it wants to send, then feeds it the server's answer as hex. Each answer
 * either moves it on to the next message, ends it as done or makes it fail. Wanted tells how many
 * bytes of answer it expects next.
 */
#include "framework/net/zq_socks.h"

#include "tests/net/net_bytes.h"

#include <gtest/gtest.h>

using State = CZQSocksHandshake::State;

namespace {
std::string Out(const CZQSocksHandshake& h) { return ToHex(h.Output().data(), h.Output().size()); }
// Reports the pending output as sent before the answer goes in, so a later Out shows only what
// that answer called forth.
State Feed(CZQSocksHandshake& h, const std::string& hex) {
  Bytes b = FromHex(hex);
  h.OutputSent();
  return h.Feed(b.data(), b.size());
}
}  // namespace

TEST(DottedIPv4, OnlyFourDecimalParts) {
  BYTE a[4];
  EXPECT_TRUE(ZQParseDottedIPv4("127.0.0.1", a));
  EXPECT_EQ("7F 00 00 01", ToHex(a, 4));
  for (const char* bad : {"127.1", "256.0.0.1", "1.2.3.4.", "a.b.c.d", "", "1.2.3.4 ", "1..2.3"})
    EXPECT_FALSE(ZQParseDottedIPv4(bad, a)) << bad;
}

TEST(Socks4, DottedTarget_RequestWithUserId) {
  CZQSocksHandshake h;
  h.StartSocks4("10.1.2.3", 8000, "bob");
  // Version 4, connect, port 8000 as 1F 40, the four address bytes, then "bob" closed by a zero.
  EXPECT_EQ("04 01 1F 40 0A 01 02 03 62 6F 62 00", Out(h));
  EXPECT_EQ(8u, h.Wanted());
  EXPECT_EQ(State::Done, Feed(h, "00 5A 00 00 00 00 00 00"));
}

TEST(Socks4, NameTarget_IsSocks4aWithNameAfterUserId) {
  CZQSocksHandshake h;
  h.StartSocks4("game.example", 80, "");
  EXPECT_EQ("04 01 00 50 00 00 00 01 00 67 61 6D 65 2E 65 78 61 6D 70 6C 65 00", Out(h));
}

TEST(Socks4, RejectedReply_Fails) {
  CZQSocksHandshake h;
  h.StartSocks4("10.1.2.3", 80, "");
  EXPECT_EQ(State::Failed, Feed(h, "00 5B 00 00 00 00 00 00"));
}

TEST(Socks5, NoAuthChosen_RequestFollowsGreeting) {
  CZQSocksHandshake h;
  h.StartSocks5("127.0.0.1", 8000, "u", "p");
  EXPECT_EQ("05 02 00 02", Out(h));
  EXPECT_EQ(State::Running, Feed(h, "05 00"));
  EXPECT_EQ("05 01 00 01 7F 00 00 01 1F 40", Out(h));
  EXPECT_EQ(5u, h.Wanted());
}

TEST(Socks5, PasswordChosen_SendsRfc1929Request) {
  CZQSocksHandshake h;
  h.StartSocks5("game.example", 8000, "alice", "pw");
  EXPECT_EQ(State::Running, Feed(h, "05 02"));
  EXPECT_EQ("01 05 61 6C 69 63 65 02 70 77", Out(h));
  EXPECT_EQ(State::Running, Feed(h, "01 00"));
  // Address type 3, the name's length 0C for 12 characters, the name, and the port 1F 40.
  EXPECT_EQ("05 01 00 03 0C 67 61 6D 65 2E 65 78 61 6D 70 6C 65 1F 40", Out(h));
}

TEST(Socks5, WrongPassword_Fails) {
  CZQSocksHandshake h;
  h.StartSocks5("127.0.0.1", 1, "alice", "bad");
  Feed(h, "05 02");
  EXPECT_EQ(State::Failed, Feed(h, "01 01"));
}

TEST(Socks5, BadGreetingReplies_Fail) {
  for (const char* reply : {"05 FF", "05 01", "04 03"}) {
    CZQSocksHandshake h;
    h.StartSocks5("127.0.0.1", 1, "", "");
    EXPECT_EQ(State::Failed, Feed(h, reply)) << reply;
  }
}

// Only the second byte of the greeting's and of the request's reply counts.
TEST(Socks5, VersionBytesOfReplies_NotLookedAt) {
  CZQSocksHandshake h;
  h.StartSocks5("127.0.0.1", 8000, "", "");
  EXPECT_EQ(State::Running, Feed(h, "00 00"));
  EXPECT_EQ("05 01 00 01 7F 00 00 01 1F 40", Out(h));
  EXPECT_EQ(State::Running, Feed(h, "04 00 00 01 7F"));
  EXPECT_EQ(State::Done, Feed(h, "00 00 01 1F 40"));
}

TEST(Socks5, ReplyLength_FollowsAddressType) {
  // The five bytes of the head already hold the first byte of the address part. IPv4 leaves 3 + 2
  // port bytes = 5 and IPv6 15 + 2 = 17. For a name that byte is its length, so 9 leaves 9 + 2 =
  // 11 and 0 leaves only the port.
  struct Case {
    const char* head;
    size_t rest;
  } cases[] = {
      {"05 00 00 01 7F", 5}, {"05 00 00 04 00", 17}, {"05 00 00 03 09", 11}, {"05 00 00 03 00", 2}};
  for (const Case& c : cases) {
    CZQSocksHandshake h;
    h.StartSocks5("127.0.0.1", 1, "", "");
    Feed(h, "05 00");
    EXPECT_EQ(State::Running, Feed(h, c.head));
    EXPECT_EQ(c.rest, h.Wanted()) << c.head;
    Bytes tail(c.rest, 0);
    EXPECT_EQ(State::Done, h.Feed(tail.data(), tail.size()));
  }
}

TEST(Socks5, FailedOrMalformedReply_Fails) {
  for (const char* head : {"05 01 00 01 00", "05 05 00 01 00", "05 00 00 02 00"}) {
    CZQSocksHandshake h;
    h.StartSocks5("127.0.0.1", 1, "", "");
    Feed(h, "05 00");
    EXPECT_EQ(State::Failed, Feed(h, head)) << head;
  }
}

TEST(Socks5, NameLongerThan255_FailsBeforeWriting) {
  CZQSocksHandshake h;
  // The length of a name travels in one byte, so 256 can't be expressed and the start itself fails
  // with nothing to send.
  h.StartSocks5(std::string(256, 'a').c_str(), 1, "", "");
  EXPECT_EQ(State::Failed, h.GetState());
  EXPECT_TRUE(h.Output().empty());
}
