// The relay tunnel's texts: requests, the header reader and its look-ups.
#include "framework/net/zq_http_proto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The address is given in dotted order, so a lands in abyAddr[0] and d in abyAddr[3].
ZQHttpEndpoint Ep(BYTE a, BYTE b, BYTE c, BYTE d, int port) { return {{a, b, c, d}, port}; }

TEST(Base64, StandardVectors) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"user:pass", "dXNlcjpwYXNz"}};
  for (const Case& c : cases) EXPECT_EQ(c.out, ZQBase64(c.in, std::strlen(c.in))) << c.in;
  // The two bytes split into the six-bit groups 62, 63 and 60. The first two give '+' and '/',
  // which none of the texts above produce, and both bytes lie above 127, where a signed char would
  // go wrong.
  const BYTE high[] = {0xFB, 0xFF};
  EXPECT_EQ("+/8=", ZQBase64(high, 2));
}

TEST(RelayHost, Port80IsLeftOut) {
  EXPECT_EQ("10.0.0.5", ZQRelayHostText(Ep(10, 0, 0, 5, 80)));
  EXPECT_EQ("10.0.0.5:8080", ZQRelayHostText(Ep(10, 0, 0, 5, 8080)));
}

TEST(RelayServer, AddressAndPortAsTheRelayReadsThem) {
  const ZQHttpEndpoint s = Ep(1, 2, 3, 4, 8000);
  EXPECT_EQ(67305985u, ZQRelayServerIp(s));
  EXPECT_EQ(16415, ZQRelayServerPort(s));
}

// The authorization line is passed without a line end; the builder adds that and the blank line
// closing the request. dTpw is the Base64 form of u:p.
TEST(Requests, Connect_WithAuthorizationLast) {
  EXPECT_EQ(
      "CONNECT 1.2.3.4:8000 HTTP/1.1\r\nContent-Type: text/html\r\nProxy-Connection: "
      "Keep-Alive\r\nContent-length: 0\r\nProxy-Authorization: Basic dTpw\r\n\r\n",
      ZQBuildConnectRequest(Ep(1, 2, 3, 4, 8000), "Proxy-Authorization: Basic dTpw"));
}

// A null relay pointer puts the path alone in the request line. The server passed as second
// argument appears in the query as the two swapped numbers, not as dotted text.
TEST(Requests, DownChannelToTheRelay_OriginFormWithRedirectThenAuthorization) {
  ZQRelayRequest req = {nullptr, "10.0.0.5", "Redirect-Route: r1", "Proxy-Authorization: Basic x"};
  EXPECT_EQ(
      "GET /default.asp?SERIALNO=&METHOD=CONNECT&USERID=&SERVERIP=67305985&SERVERPORT=16415 "
      "HTTP/1.0\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nAccept-Encoding: gzip, "
      "deflate\r\nUSERAGENT: ZQHTTPCLIENT\r\nCache-Control: no-cache, max-age=0\r\nHost: "
      "10.0.0.5\r\nConnection: keep-alive\r\nRedirect-Route: r1\r\nProxy-Authorization: Basic "
      "x\r\n\r\n",
      ZQBuildDownRequest(req, Ep(1, 2, 3, 4, 8000)));
}

TEST(Requests, ThroughAProxy_AbsoluteUriOfTheCurrentRelay) {
  const ZQHttpEndpoint relay = Ep(10, 0, 0, 6, 8000);
  ZQRelayRequest req = {&relay, "10.0.0.5", "", ""};
  const std::string get = ZQBuildDownRequest(req, Ep(1, 2, 3, 4, 8000));
  EXPECT_EQ(0u, get.find("GET http://10.0.0.6:8000/default.asp?SERIALNO=&")) << get;
  EXPECT_NE(std::string::npos, get.find("\r\nHost: 10.0.0.5\r\n"));
  const std::string post = ZQBuildUpRequest(req, "S1");
  EXPECT_EQ(0u, post.find("POST http://10.0.0.6:8000/default.asp HTTP/1.0\r\n")) << post;
}

// The announced length is 2 to the power of 30. It does not depend on any data, since the builder
// is given only the request fields and the serial.
TEST(Requests, UpChannel_CarriesSerialHostAndTheLongLength) {
  ZQRelayRequest req = {nullptr, "10.0.0.5:8080", "", ""};
  EXPECT_EQ(
      "POST /default.asp HTTP/1.0\r\nUSERAGENT: ZQHTTPCLIENT\r\nMETHOD: SEND\r\nSERIALNO: "
      "abc\r\nHost: 10.0.0.5:8080\r\nContent-Length: 1073741824\r\nProxy-Connection: "
      "Keep-Alive\r\nCache-Control: no-cache, max-age=0\r\nContent-Type: "
      "application/octet-stream\r\n\r\n",
      ZQBuildUpRequest(req, "abc"));
}

// Feeds the text as the tunnel does: never more than Wanted() at a time.
std::string ReadBlock(CZQHeaderReader& r, const std::string& stream, size_t* pUsed) {
  size_t pos = 0;
  while (r.GetState() == CZQHeaderReader::State::Reading && pos < stream.size()) {
    // Near the end Wanted() can exceed what is left, so the piece is cut to the rest of the text.
    // Only this count moves pos, so the loop relies on Wanted() being above zero while the state
    // is Reading.
    size_t n = r.Wanted();
    if (n > stream.size() - pos) n = stream.size() - pos;
    r.Feed(reinterpret_cast<const BYTE*>(stream.data() + pos), n);
    pos += n;
  }
  *pUsed = pos;
  return r.Block();
}

TEST(HeaderReader, StopsAtTheBlankLine_TheStreamAfterItStays) {
  struct Case {
    const char* what;
    std::string block;
  } cases[] = {{"CR LF", "HTTP/1.0 200 OK\r\nSERIALNO: 7\r\n\r\n"},
               {"LF only", "HTTP/1.0 200 OK\nSERIALNO: 7\n\n"},
               {"short", "\n\n"},
               {"CR LF then LF", "HTTP/1.0 200 OK\r\n\n"}};
  // The text after each block starts with another blank line, so a reader that took even one byte
  // too many would show it in both the block and the used count. The block includes its closing
  // blank line.
  for (const Case& c : cases) {
    CZQHeaderReader r;
    size_t used = 0;
    EXPECT_EQ(c.block, ReadBlock(r, c.block + "\n\nSTREAM\r\n\r\n", &used)) << c.what;
    EXPECT_EQ(c.block.size(), used) << c.what;
    EXPECT_EQ(int(CZQHeaderReader::State::Done), int(r.GetState())) << c.what;
  }
}

// With no blank line in sight the reader gives up after exactly 1024 bytes and leaves the other
// 976 unread.
TEST(HeaderReader, BlockOf1024BytesWithoutEnd_TooLong) {
  CZQHeaderReader r;
  size_t used = 0;
  ReadBlock(r, std::string(2000, 'a'), &used);
  EXPECT_EQ(int(CZQHeaderReader::State::TooLong), int(r.GetState()));
  EXPECT_EQ(1024u, used);
}

// 1020 letters and the four closing bytes make exactly 1024, so the end of the block has to be
// noticed before the limit is applied.
TEST(HeaderReader, EndInTheLastByte_Done) {
  CZQHeaderReader r;
  size_t used = 0;
  ReadBlock(r, std::string(1020, 'a') + "\r\n\r\n", &used);
  EXPECT_EQ(int(CZQHeaderReader::State::Done), int(r.GetState()));
}

// Several blanks before the number are skipped, and the number must be digits throughout: 20x
// gives -1, not 20.
TEST(Status, NumberAfterTheFirstBlank) {
  struct Case {
    const char* block;
    int status;
  } cases[] = {{"HTTP/1.0 200 OK\r\n\r\n", 200}, {"HTTP/1.1   302 Found\r\n\r\n", 302},
               {"HTTP/1.0 100\r\n\r\n", 100},    {"HTTP/1.0\r\n\r\n", -1},
               {"HTTP/1.0 abc\r\n\r\n", -1},     {"HTTP/1.0 20x OK\r\n\r\n", -1}};
  for (const Case& c : cases) EXPECT_EQ(c.status, ZQParseStatus(c.block)) << c.block;
  // A first word of 510 characters also gives -1, although a well-formed 200 follows it.
  EXPECT_EQ(-1, ZQParseStatus(std::string(510, 'a') + " 200 OK"));
}

// X-SERIALNO stands before the real header, so a plain substring search would return "wrong". The
// blank after the colon is optional, and a longer name such as SERIALNOX is no match either.
TEST(HeaderValue, NameMatchedWholeWithoutCase) {
  const std::string block =
      "HTTP/1.0 200 OK\r\nX-SERIALNO: wrong\r\nserialno:right\r\nLocation: 1.2.3.4:80\r\n\r\n";
  std::string v;
  ASSERT_TRUE(ZQGetHeaderValue(block, "SERIALNO", 127, &v));
  EXPECT_EQ("right", v);
  ASSERT_TRUE(ZQGetHeaderValue(block, "Location", 127, &v));
  EXPECT_EQ("1.2.3.4:80", v);
  EXPECT_FALSE(ZQGetHeaderValue(block, "Redirect-Route", 127, &v));
  EXPECT_FALSE(ZQGetHeaderValue("HTTP/1.0 200 OK\r\nSERIALNOX: 1\r\n\r\n", "SERIALNO", 127, &v));
}

// The third argument is the greatest number of characters returned. A longer value is shortened
// and still counts as found.
TEST(HeaderValue, LongValue_CutToTheField) {
  std::string v;
  ASSERT_TRUE(ZQGetHeaderValue("A: " + std::string(300, 'v') + "\n\n", "A", 127, &v));
  EXPECT_EQ(127u, v.size());
}

// The port must lie between 1 and 65535 and end the text, and the address needs all four numbers.
TEST(HostPort, DottedAddressAndPortOnly) {
  ZQHttpEndpoint ep;
  ASSERT_TRUE(ZQParseHostPort("10.0.0.6:8000", &ep));
  EXPECT_EQ(6, ep.abyAddr[3]);
  EXPECT_EQ(8000, ep.nPort);
  for (const char* bad : {"relay.example:80", "10.0.0.6", "10.0.0.6:", "10.0.0.6:0",
                          "10.0.0.6:65536", "10.0.0.6:80x", "1.2.3:80"})
    EXPECT_FALSE(ZQParseHostPort(bad, &ep)) << bad;
  EXPECT_FALSE(ZQParseHostPort("1.2.3.4:" + std::string(130, '1'), &ep));
}

// A 200 counts as Connected only with a non-empty SERIALNO, and a 302 needs a non-empty Location;
// a lone blank after the colon is still empty.
TEST(DownAnswer, StatusDecidesWhatFollows) {
  using K = ZQDownAnswer::Kind;
  struct Case {
    const char* block;
    K kind;
  } cases[] = {{"HTTP/1.0 100 Continue\r\n\r\n", K::Interim},
               {"HTTP/1.0 200 OK\r\nSERIALNO: 42\r\n\r\n", K::Connected},
               {"HTTP/1.0 200 OK\r\nSERIALNO:\r\n\r\n", K::Failed},
               {"HTTP/1.0 200 OK\r\n\r\n", K::Failed},
               {"HTTP/1.0 302 Found\r\n\r\n", K::Failed},
               {"HTTP/1.0 302 Found\r\nLocation: \r\n\r\n", K::Failed},
               {"HTTP/1.0 404 Not Found\r\n\r\n", K::Failed}};
  for (const Case& c : cases)
    EXPECT_EQ(int(c.kind), int(ZQReadDownAnswer(c.block).kind)) << c.block;
  // This picks the Connected case by its index, so the table's second row has to stay where it is.
  EXPECT_EQ("42", ZQReadDownAnswer(cases[1].block).strSerial);
}

// The route is kept as a complete header line without a line end, the form ZQRelayRequest takes
// for the next request.
TEST(DownAnswer, Redirect_LocationAndRouteKept) {
  ZQDownAnswer a = ZQReadDownAnswer(
      "HTTP/1.0 302 Found\r\nLocation: 10.0.0.6:8000\r\nRedirect-Route: r-9\r\n\r\n");
  EXPECT_EQ(int(ZQDownAnswer::Kind::Redirect), int(a.kind));
  EXPECT_TRUE(a.bRelayMoved);
  EXPECT_EQ("10.0.0.6:8000", ZQEndpointText(a.relay));
  EXPECT_EQ("Redirect-Route: r-9", a.strRedirectLine);
}

TEST(DownAnswer, RedirectWithoutRoute_EmptyRouteStillSent) {
  ZQDownAnswer a = ZQReadDownAnswer("HTTP/1.0 302 Found\r\nLocation: 10.0.0.6:8000\r\n\r\n");
  EXPECT_EQ("Redirect-Route: ", a.strRedirectLine);
}

// A Location that is not a dotted address is still a Redirect, only with no new relay in it. The
// limit of 127 covers the whole line: 16 characters of name, colon and blank, then 111 of the 200
// letters.
TEST(DownAnswer, RedirectToAName_NoRelayToTry) {
  ZQDownAnswer a =
      ZQReadDownAnswer("HTTP/1.0 302 Found\r\nLocation: relay.example:80\r\nRedirect-Route: " +
                       std::string(200, 'r') + "\r\n\r\n");
  EXPECT_EQ(int(ZQDownAnswer::Kind::Redirect), int(a.kind));
  EXPECT_FALSE(a.bRelayMoved);
  EXPECT_EQ(127u, a.strRedirectLine.size());
}

// The string is changed in place: the new line goes in before the closing blank line and gets its
// own line end.
TEST(AddHeader, BecomesTheLastHeader) {
  std::string r = "GET / HTTP/1.0\r\nA: 1\r\n\r\n";
  ZQAddHeader(r, "B: 2");
  EXPECT_EQ("GET / HTTP/1.0\r\nA: 1\r\nB: 2\r\n\r\n", r);
}

}  // namespace
