/*
 * Drives CZQGameSocket over real loopback connections and checks sending, replies, timeouts,
 * damaged input, proxies and closing. In the connection tests a LoopbackPeer runs a scripted
 * lambda on its own thread, while the test's thread connects a TestSocket and dispatches its
 * notifications, either inside a waiting Request or through PumpUntil. TestSocket's hooks collect
 * delivered messages and close codes, and RecordingMessageBoxes stands in for the player by
 * recording texts and giving queued answers. Tests that join the peer do so before checking the
 * bytes its thread recorded. Proxy tests must write their registry values before Connect or
 * ReadProxySettings runs.
 */
#include "framework/net/zq_game_socket.h"

#include "afx/socket.h"
#include "tests/net/loopback_peer.h"
#include "tests/support/recording_msgbox.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A fatal failure in an environment's SetUp makes GoogleTest skip the tests, so a failed socket
// start is reported once instead of in each connection test.
class WinsockEnvironment : public testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(ZQSocketInit()); }
};
// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment, so g_env must not be deleted.
testing::Environment* const g_env = testing::AddGlobalTestEnvironment(new WinsockEnvironment);

// The connection with its hooks recorded; proxy settings come from a key of its
// own, so tests running beside it never see a proxy.
class TestSocket : public CZQGameSocket {
 public:
  TestSocket() {
    // The process id keeps test binaries running at the same time from reading or deleting each
    // other's proxy values.
    m_key = "Software\\Brennolux\\Game\\Share\\ProxyTest" + std::to_string(::GetCurrentProcessId());
    // With prompting off, a timeout fails at once instead of asking a question. Tests that expect
    // a question or an error text turn it on themselves or pass TRUE to Connect.
    m_bPrompt = FALSE;
  }
  BOOL OnMessage(const ZQMsgHeader* pMsg) override {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(pMsg);
    // The bytes are copied before onMessage runs. The hook may start a nested Request that
    // delivers further messages, and recording first keeps the list in arrival order.
    messages.emplace_back(p, p + ZQMessageSize(pMsg));
    if (onMessage) onMessage(pMsg);
    return CZQGameSocket::OnMessage(pMsg);
  }
  void OnClose(int nErrorCode) override {
    closeCodes.push_back(nErrorCode);
    CZQGameSocket::OnClose(nErrorCode);
  }
  const char* ProxyKeyPath() const override { return m_key.c_str(); }

  // SendMsg gets no separate size, so b must begin with a full header whose length field matches
  // the body that follows.
  BOOL Send(const Bytes& b) { return SendMsg(reinterpret_cast<const ZQMsgHeader*>(b.data())); }
  // Returns once the reply has come or the wait has failed. Other messages can reach OnMessage
  // before it returns, so hooks set by a test may run inside this call.
  BOOL Request(const Bytes& b, ZQMsgHeader** ppReply, DWORD dwWaitId = 0) {
    return SendMsg(reinterpret_cast<const ZQMsgHeader*>(b.data()), ppReply, dwWaitId);
  }

  std::vector<Bytes> messages;
  std::vector<int> closeCodes;
  std::function<void(const ZQMsgHeader*)> onMessage;
  std::string m_key;
};

// Runs the thread's message loop until pred holds or the time is up.
bool PumpUntil(const std::function<bool()>& pred, DWORD dwMs = 5000) {
  // The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFF00 and a
  // present count of 0x100 give 0x200, or 512 ms.
  DWORD start = ::GetTickCount();
  while (!pred()) {
    if (::GetTickCount() - start > dwMs) return false;
    // Sleeps only when no message was pumped, and at most 5 ms, so a condition that changes
    // without a window message is still noticed soon. Input wakes the thread earlier.
    if (!AfxPumpOneMessage()) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

// The size comes from the header and includes the result field where there is one, so p must point
// at a complete message.
Bytes BytesOf(const ZQMsgHeader* p) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(p);
  return Bytes(b, b + ZQMessageSize(p));
}

class GameSocketTest : public testing::Test {
 protected:
  void ConnectTo(LoopbackPeer& peer) {
    ASSERT_TRUE(sock.Connect("127.0.0.1", peer.Port(), FALSE));
    ASSERT_TRUE(sock.IsOpen());
  }
  // Declared before sock, so it is constructed first and destroyed last: the recorder is still in
  // place while the connection is torn down.
  RecordingMessageBoxes boxes;
  TestSocket sock;
};

TEST_F(GameSocketTest, MessageOf65536Bytes_IsWrittenWhole) {
  LoopbackPeer peer;
  Bytes got;
  peer.Serve([&](PeerConn& c) { got = c.Read(65536); });
  ConnectTo(peer);
  // The header takes 8 bytes, so a body of 65528 makes exactly 65536 in total, the largest size
  // the connection accepts.
  Bytes m = Message(0x300, Bytes(65536 - 8, 0x33));
  EXPECT_TRUE(sock.Send(m));
  peer.Join();
  EXPECT_EQ(65536u, got.size());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(GameSocketTest, MessageOf65537Bytes_RefusedWith29674AndConnectionStaysOpen) {
  LoopbackPeer peer;
  Bytes got;
  // Reads exactly the size of the second message, 8 header bytes and 1 body byte. Had part of the
  // refused message been written, its bytes would come first here and the comparison below would
  // fail.
  peer.Serve([&](PeerConn& c) { got = c.Read(9, 2000); });
  ConnectTo(peer);
  EXPECT_FALSE(sock.Send(Message(0x300, Bytes(65537 - 8, 0x33))));
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(29674u, boxes.boxes[0].textId);
  EXPECT_EQ(UINT(MB_ICONINFORMATION), boxes.boxes[0].style);
  EXPECT_TRUE(sock.IsOpen());
  EXPECT_TRUE(sock.Send(Message(0x301, FromHex("01"))));
  peer.Join();
  // Nothing of the refused message reached the wire.
  EXPECT_EQ("01 03 00 00 01 00 00 00 01", ToHex(got));
}

TEST_F(GameSocketTest, ReplyGoesToItsSlot_OtherIdToOnMessage) {
  LoopbackPeer peer;
  peer.Serve([](PeerConn& c) {
    c.ReadMessage();
    // The answer to request 0x300 carries the same id with bit 31 set, 0x80000300. This one is
    // 0x80000301, so it matches no wait and goes to OnMessage while Request keeps waiting.
    c.Write(Message(0x80000301, FromHex("AA"), 9));
    c.Write(Message(0x80000300, FromHex("BB"), 1));
    c.Hold(300);
  });
  ConnectTo(peer);
  ZQMsgHeader* reply = nullptr;
  ASSERT_TRUE(sock.Request(Message(0x300, {}), &reply));
  // Bit 31 also means that a 4-byte result follows the length. The length field counts the body
  // alone: 1 here, though the whole message is 4 + 4 + 4 + 1 = 13 bytes.
  EXPECT_EQ("00 03 00 80 01 00 00 00 01 00 00 00 BB", ToHex(BytesOf(reply)));
  ASSERT_EQ(1u, sock.messages.size());
  EXPECT_EQ("01 03 00 80 01 00 00 00 09 00 00 00 AA", ToHex(sock.messages[0]));
}

TEST_F(GameSocketTest, SameIdWithoutWaiter_GoesToOnMessage) {
  LoopbackPeer peer;
  peer.Serve([](PeerConn& c) {
    c.ReadMessage();
    c.Write(Message(0x80000300, FromHex("01"), 1));
    // The first answer ends the wait, so this second one with the same id finds no slot. It may
    // arrive after Request has returned, which is why the test pumps for it.
    c.Write(Message(0x80000300, FromHex("02"), 2));
    c.Hold(300);
  });
  ConnectTo(peer);
  ZQMsgHeader* reply = nullptr;
  ASSERT_TRUE(sock.Request(Message(0x300, {}), &reply));
  EXPECT_EQ(1u, ZQMsgResult(reply));
  ASSERT_TRUE(PumpUntil([&] { return !sock.messages.empty(); }));
  EXPECT_EQ(2u, ZQMsgResult(reinterpret_cast<const ZQMsgHeader*>(sock.messages[0].data())));
}

TEST_F(GameSocketTest, EleventhNestedWait_ClosesConnection) {
  LoopbackPeer peer;
  peer.Serve([](PeerConn& c) {
    // Every request is answered with a trigger that makes the client send the next.
    for (int i = 0; i < 11; ++i) {
      if (c.ReadMessage().size() < 8) return;
      c.Write(Message(0x400, {}));
    }
    c.Hold(300);
  });
  ConnectTo(peer);
  // Counts the outer request as the first. The handler then runs ten times, raising this from 2 to
  // 11, and each run starts a wait inside the previous one. The eleventh wait is refused and
  // closes the connection, which makes the outer waits fail as well.
  int sent = 1;
  std::vector<BOOL> results;
  sock.onMessage = [&](const ZQMsgHeader* p) {
    if (p->dwMsgID != 0x400) return;
    ++sent;
    ZQMsgHeader* r = nullptr;
    results.push_back(sock.Request(Message(0x300 + sent, {}), &r));
  };
  ZQMsgHeader* reply = nullptr;
  EXPECT_FALSE(sock.Request(Message(0x301, {}), &reply));
  EXPECT_EQ(11, sent);
  EXPECT_FALSE(sock.IsOpen());
  // One result for each handler run; the outermost request's result is checked separately above.
  // The innermost call pushes its result first.
  EXPECT_EQ(10u, results.size());
}

TEST_F(GameSocketTest, TimeoutWithPromptsOff_FailsWith10203AndCloses) {
  LoopbackPeer peer;
  peer.Serve([](PeerConn& c) { c.Hold(2500); });
  ConnectTo(peer);
  sock.SetTimeout(1);
  ZQMsgHeader* reply = nullptr;
  EXPECT_FALSE(sock.Request(Message(0x300, {}), &reply));
  // Must be read straight after the failed request, since later calls may overwrite the thread's
  // last error. The caller sees the reply-wait code, while OnClose gets the timeout code.
  EXPECT_EQ(ZQERR_REPLY_WAIT, ::WSAGetLastError());
  EXPECT_FALSE(sock.IsOpen());
  ASSERT_EQ(1u, sock.closeCodes.size());
  EXPECT_EQ(ZQERR_TIMEOUT, sock.closeCodes[0]);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(GameSocketTest, TimeoutQuestion_YesWaitsOnNoClosesWithoutErrorText) {
  LoopbackPeer peer;
  peer.Serve([](PeerConn& c) { c.Hold(4000); });
  ConnectTo(peer);
  sock.m_bPrompt = TRUE;
  sock.SetTimeout(1);
  // Answers are used in order. Yes starts another waiting period, after which the same question
  // returns, and No ends the wait. The peer stays silent for 4000 ms to leave room for both
  // periods.
  boxes.Answer(IDYES);
  boxes.Answer(IDNO);
  ZQMsgHeader* reply = nullptr;
  EXPECT_FALSE(sock.Request(Message(0x300, {}), &reply));
  ASSERT_EQ(2u, boxes.boxes.size());  // no error text after "no"
  EXPECT_EQ(29910u, boxes.boxes[0].textId);
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), boxes.boxes[0].style);
  EXPECT_EQ(29910u, boxes.boxes[1].textId);
  EXPECT_TRUE(sock.IsCancelled());
}

class LinesLog : public IZQLogSink {
 public:
  void WriteLine(const char* pszLine) override { lines.emplace_back(pszLine); }
  std::vector<std::string> lines;
};

// A message that cannot be read closes the connection with the notification's
// code, 0, whose text tells the player; the log keeps the reason.
TEST_F(GameSocketTest, MessageThatCannotBeRead_ClosesWithCode0AndItsText) {
  // Each case is one raw message that fails at a different point: while inflating, while reading
  // the 4-byte inflated length from a 2-byte body, and at the length field, 0xFFFFFF00, before a
  // body is needed. Bit 30 of the id, as in 0x4000022D, marks a compressed body.
  struct Case {
    const char* what;
    const char* bytes;
    const char* reason;
  } cases[] = {
      // Announces 3 inflated bytes; the stream holds 4.
      {"no room", "2D 02 00 40 10 00 00 00 03 00 00 00 78 9C 63 64 60 60 00 00 00 08 00 02",
       "damaged compressed body, dwMsgID:4000022d, connection closed"},
      {"short body", "2D 02 00 40 02 00 00 00 05 00",
       "no room for the inflated length, dwMsgID:4000022d, connection closed"},
      {"over the size limit", "2D 02 00 00 00 FF FF FF 00",
       "message over the size limit, connection closed"},
  };
  for (const Case& c : cases) {
    LoopbackPeer peer;
    peer.Serve([&](PeerConn& conn) {
      conn.Write(FromHex(c.bytes));
      conn.Hold(500);
    });
    boxes.boxes.clear();
    // A new connection for each case, because the damaged message closes it and its recorded codes
    // and messages must start empty.
    TestSocket s;
    LinesLog log;
    s.SetLogSink(&log);
    // Prompting is needed for the error text to appear. Connect's FALSE holds only while
    // connecting; afterwards the value set here applies again.
    s.m_bPrompt = TRUE;
    ASSERT_TRUE(s.Connect("127.0.0.1", peer.Port(), FALSE)) << c.what;
    ASSERT_TRUE(PumpUntil([&] { return !s.IsOpen(); })) << c.what;
    EXPECT_EQ(std::vector<int>{0}, s.closeCodes) << c.what;
    ASSERT_EQ(1u, boxes.boxes.size()) << c.what;
    EXPECT_EQ(UINT(IDS_ZQ_CONNECTION_RESET), boxes.boxes[0].textId) << c.what;
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), boxes.boxes[0].style) << c.what;
    EXPECT_TRUE(s.messages.empty()) << c.what;
    EXPECT_EQ(1, std::count_if(
                     log.lines.begin(), log.lines.end(),
                     [&](const std::string& l) { return l.find(c.reason) != std::string::npos; }))
        << c.what;
    // The log is declared after the socket and so is destroyed first. Detaching it keeps the
    // socket's destructor from writing to a sink that no longer exists.
    s.SetLogSink(nullptr);
  }
}

// The announced length is the room given to the library; the message carries
// the length the library reports.
TEST_F(GameSocketTest, CompressedBodyShorterThanAnnounced_DeliveredAsInflated) {
  LoopbackPeer peer;
  peer.Serve([](PeerConn& conn) {
    // The body length 16 covers the 4-byte inflated length and a 12-byte zlib stream. The stream
    // announces 9 bytes but inflates to 4, so the delivered header has length 4, and bit 30 is
    // cleared: 0x4000022D becomes 0x22D.
    conn.Write(FromHex("2D 02 00 40 10 00 00 00 09 00 00 00 78 9C 63 64 60 60 00 00 00 08 00 02"));
    conn.Hold(500);
  });
  ConnectTo(peer);
  ASSERT_TRUE(PumpUntil([&] { return !sock.messages.empty(); }));
  EXPECT_EQ("2D 02 00 00 04 00 00 00 01 00 00 00", ToHex(sock.messages[0]));
  EXPECT_TRUE(sock.closeCodes.empty());
}

TEST_F(GameSocketTest, HeldDelivery_MessageDeliveredOnRelease) {
  LoopbackPeer peer;
  peer.Serve([](PeerConn& c) {
    c.Write(Message(0x500, FromHex("01")));
    c.Hold(1500);
  });
  ConnectTo(peer);
  sock.DisableReceive();
  // The condition can't become true, so this simply runs the message loop for 500 ms, long enough
  // for the message to be delivered if holding did not work.
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(sock.messages.empty());
  sock.EnableReceive();
  ASSERT_TRUE(PumpUntil([&] { return !sock.messages.empty(); }));
  EXPECT_EQ("00 05 00 00 01 00 00 00 01", ToHex(sock.messages[0]));
}

// The three messages take 11, 9 and 14 bytes, 34 together. After one step 23 must still be unread,
// which shows that the connection takes no bytes beyond the current message from the system.
TEST_F(GameSocketTest, WaitingBytes_OneStepReadsOneWholeMessageAndNoMore) {
  const Bytes first = Message(0x500, FromHex("01 02 03"));
  const Bytes second = Message(0x501, FromHex("04"));
  const Bytes third = Message(0x80000502, FromHex("05 06"), 7);
  Bytes all = first;
  all.insert(all.end(), second.begin(), second.end());
  all.insert(all.end(), third.begin(), third.end());
  LoopbackPeer peer;
  peer.Serve([&](PeerConn& c) {
    c.Write(all);
    c.Hold(1500);
  });
  ConnectTo(peer);
  // No notification while the bytes gather: the step below is the only one.
  ASSERT_TRUE(sock.AsyncSelect(0));
  auto waiting = [&] {
    DWORD n = 0;
    return sock.IOCtl(FIONREAD, &n) ? size_t(n) : size_t(0);
  };
  ASSERT_TRUE(PumpUntil([&] { return waiting() == all.size(); }));
  sock.OnReceive(0);
  ASSERT_EQ(1u, sock.messages.size());
  EXPECT_EQ(ToHex(first), ToHex(sock.messages[0]));
  EXPECT_EQ(all.size() - first.size(), waiting());
  // Selecting events again posts a read notification for bytes already waiting, so the other two
  // messages arrive without new traffic.
  ASSERT_TRUE(sock.AsyncSelect());
  ASSERT_TRUE(PumpUntil([&] { return sock.messages.size() == 3; }));
  EXPECT_EQ(ToHex(second), ToHex(sock.messages[1]));
  EXPECT_EQ(ToHex(third), ToHex(sock.messages[2]));
}

TEST_F(GameSocketTest, SendDuringLoginWait_FailsWithoutWriting) {
  LoopbackPeer peer;
  Bytes after;
  peer.Serve([&](PeerConn& c) {
    c.ReadMessage();
    c.Write(Message(0x500, {}));
    // The peer listens for 700 ms before it answers the login, so a byte written by the nested
    // send would be caught while the client is still waiting.
    after = c.Read(1, 700);
    c.Write(Message(0x80000200, {}, 1));
    c.Hold(300);
  });
  ConnectTo(peer);
  // Starts as TRUE so that FALSE afterwards proves both that the handler ran and that its send
  // failed.
  BOOL nested = TRUE;
  sock.onMessage = [&](const ZQMsgHeader*) { nested = sock.Send(Message(513, {})); };
  ZQMsgHeader* reply = nullptr;
  EXPECT_TRUE(sock.Request(Message(ZQID_LOGIN, Bytes(108, 0)), &reply));
  EXPECT_FALSE(nested);
  peer.Join();
  EXPECT_TRUE(after.empty());
}

TEST_F(GameSocketTest, GameEndedId_DeliveredUnchangedDespiteBit30) {
  LoopbackPeer peer;
  // This id has bit 30 set like a compressed message, but its body is plain text. Treating it as
  // compressed would fail to inflate and close the connection, so the id must be recognised before
  // the bit is tested.
  Bytes m = Message(0xFFFFFFFF, FromHex("61 62"), 4);
  peer.Serve([&](PeerConn& c) {
    c.Write(m);
    c.Hold(500);
  });
  ConnectTo(peer);
  ASSERT_TRUE(PumpUntil([&] { return !sock.messages.empty(); }));
  EXPECT_EQ(ToHex(m), ToHex(sock.messages[0]));
}

TEST_F(GameSocketTest, RelayPort_HeaderWithRealPortIsFirstOnWire) {
  LoopbackPeer peer;
  Bytes got;
  peer.Serve([&](PeerConn& c) { got = c.Read(16); });
  // Connect is asked for port 8000 but dials the mapped port, where the peer listens. The real
  // port then travels in the first message: id 0x663, length 8, and 40 1F 00 00, which is 8000 in
  // little-endian order.
  sock.SetPortMapping(peer.Port(), 0);
  ASSERT_TRUE(sock.Connect("127.0.0.1", 8000, FALSE));
  peer.Join();
  EXPECT_EQ("63 06 00 00 08 00 00 00 40 1F 00 00 00 00 00 00", ToHex(got));
}

TEST_F(GameSocketTest, ClosedPort_ConnectFailsWithRefusedText) {
  // TRUE turns prompting on for this connect only, so the refusal shows its text although the
  // fixture's socket has prompting off.
  EXPECT_FALSE(sock.Connect("127.0.0.1", UnusedLoopbackPort(), TRUE));
  ASSERT_EQ(1u, sock.closeCodes.size());
  EXPECT_EQ(WSAECONNREFUSED, sock.closeCodes[0]);
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(29901u, boxes.boxes[0].textId);
  EXPECT_EQ(UINT(MB_ICONEXCLAMATION), boxes.boxes[0].style);
  EXPECT_FALSE(sock.m_bConnecting);
  EXPECT_FALSE(sock.m_bPrompt);  // the caller's value is back
}

TEST_F(GameSocketTest, UnresolvableName_ConnectFailsWith11001) {
  EXPECT_FALSE(sock.Connect("no-such-host.invalid", 8000, FALSE));
  ASSERT_EQ(1u, sock.closeCodes.size());
  EXPECT_EQ(WSAHOST_NOT_FOUND, sock.closeCodes[0]);
}

TEST_F(GameSocketTest, ShutdownSocket_LastMessageArrivesBeforeTheEnd) {
  LoopbackPeer peer;
  Bytes got, after;
  peer.Serve([&](PeerConn& c) {
    got = c.ReadMessage();
    after = c.Read(1, 2000);  // nothing more: the stream ends
  });
  ConnectTo(peer);
  // The whole message is 30008 bytes, enough to show that closing right after the send doesn't cut
  // off data still on its way.
  Bytes bye = Message(514, Bytes(30000, 0x42));
  EXPECT_TRUE(sock.Send(bye));
  sock.ShutdownSocket();
  sock.Close();
  peer.Join();
  EXPECT_EQ(bye.size(), got.size());
  EXPECT_TRUE(after.empty());
  // A close asked for by the program itself is not reported through OnClose.
  EXPECT_TRUE(sock.closeCodes.empty());
}

// Codes may share a text: 0 and 10054 both give 29900, while 10203 and 10300 both give 29906. A
// result of 0, as for -1, means that there is no text to show.
TEST(SocketErrorText, CodesMapToTheirTexts) {
  struct Case {
    int code;
    UINT text;
  } cases[] = {{0, 29900},     {10054, 29900}, {10061, 29901}, {10052, 29902},
               {10053, 29903}, {10201, 29904}, {10202, 29905}, {10060, 29907},
               {11001, 29909}, {-1, 0},        {10300, 29906}, {10203, 29906}};
  for (const Case& c : cases) EXPECT_EQ(c.text, CZQGameSocket::SocketErrorTextId(c.code)) << c.code;
}

// ---- registry proxy settings

class ProxySettingsTest : public testing::Test {
 public:
  // The key is removed before and after each test so that values left by an earlier run can't
  // complete a setting the test leaves out. A missing key is harmless here.
  void SetUp() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, sock.m_key.c_str()); }
  void TearDown() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, sock.m_key.c_str()); }
  // Public, like the other helpers, because the spoil lambdas call it through a ProxySettingsTest
  // reference, which protected access would not allow from a derived test. The key is created on
  // first use and opened after that.
  void Dword(const char* name, DWORD v) {
    HKEY h;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, sock.m_key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                      nullptr);
    ::RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), sizeof v);
    ::RegCloseKey(h);
  }
  void Text(const char* name, const std::string& v) {
    HKEY h;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, sock.m_key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                      nullptr);
    ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                     DWORD(v.size() + 1));
    ::RegCloseKey(h);
  }
  // Writes a set of values that is accepted as it stands, so a test can change a single value and
  // know that a refusal comes from that change.
  void Complete(DWORD version) {
    Dword("ProxyEnable", 1);
    Text("SocksServer", "127.0.0.1");
    Dword("SocksPort", 1080);
    Dword("SocksVersion", version);
  }
  TestSocket sock;
};

TEST_F(ProxySettingsTest, CompleteSocks5_UsedWithCredentials) {
  Complete(5);
  Text("UserName", "alice");
  Text("Password", "pw");
  sock.ReadProxySettings();
  EXPECT_TRUE(sock.m_bUseRegProxy);
  EXPECT_STREQ("127.0.0.1", sock.m_szProxyHost);
  EXPECT_EQ(1080, sock.m_nProxyPort);
  EXPECT_EQ(5, sock.m_nSocksVersion);
  EXPECT_STREQ("alice", sock.m_szProxyUser);
  EXPECT_STREQ("pw", sock.m_szProxyPass);
}

TEST_F(ProxySettingsTest, IncompleteOrInvalid_NotUsedAndCleared) {
  struct Case {
    const char* what;
    std::function<void(ProxySettingsTest&)> spoil;
  } cases[] = {
      {"disabled", [](ProxySettingsTest& t) { t.Dword("ProxyEnable", 0); }},
      {"version 2", [](ProxySettingsTest& t) { t.Dword("SocksVersion", 2); }},
      {"port 0", [](ProxySettingsTest& t) { t.Dword("SocksPort", 0); }},
      {"empty host", [](ProxySettingsTest& t) { t.Text("SocksServer", ""); }},
      {"host of 40 bytes",
       [](ProxySettingsTest& t) { t.Text("SocksServer", std::string(40, 'h')); }},
      {"port as text", [](ProxySettingsTest& t) { t.Text("SocksPort", "1080"); }},
  };
  for (const Case& c : cases) {
    // Clears the key by hand, since GoogleTest calls SetUp once for the test and not once per
    // case. Version 4 is then written as the valid base before one value is spoiled.
    SetUp();
    Complete(4);
    c.spoil(*this);
    sock.ReadProxySettings();
    EXPECT_FALSE(sock.m_bUseRegProxy) << c.what;
    EXPECT_EQ(0, sock.m_nProxyPort) << c.what;
    EXPECT_STREQ("", sock.m_szProxyHost) << c.what;
  }
}

TEST_F(ProxySettingsTest, HostOf39Bytes_Used) {
  Complete(4);
  // With the terminating zero, 39 characters fill 40 bytes. This is the longest host accepted; the
  // 40-character case above is refused.
  Text("SocksServer", std::string(39, 'h'));
  sock.ReadProxySettings();
  EXPECT_TRUE(sock.m_bUseRegProxy);
}

// ---- connecting through the relay tunnel

class TunnelConnectTest : public ProxySettingsTest {
 public:
  // Version 1 selects the relay instead of a SOCKS proxy, and its address comes from TransServer
  // and TransServerPort. The tunnel must also be enabled on the socket.
  void Relay(int nPort) {
    Dword("ProxyEnable", 1);
    Dword("SocksVersion", 1);
    Dword("HttpProxyType", 0);
    Text("TransServer", "127.0.0.1");
    Dword("TransServerPort", DWORD(nPort));
    sock.EnableHttpTunnel(TRUE);
  }
  RecordingMessageBoxes boxes;
};

// The request's header block, read up to its empty line.
std::string ReadRequestHead(PeerConn& c) {
  std::string head;
  // The size test comes first because size() - 4 would wrap around for a shorter string. Reading
  // one byte at a time takes nothing past the empty line, and an empty read or 4096 bytes ends the
  // loop.
  while (head.size() < 4096 && (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n"))) {
    const Bytes b = c.Read(1);
    if (b.empty()) break;
    head += char(b[0]);
  }
  return head;
}

// A relay that answers and refuses names no cause a text could give: the close
// carries the connection's own "no connection yet" and its general text.
TEST_F(TunnelConnectTest, RelayRefuses_ClosedWithNoConnectionYetAndItsText) {
  std::string request;
  LoopbackPeer relay;
  relay.Serve([&](PeerConn& c) {
    request = ReadRequestHead(c);
    const std::string answer = "HTTP/1.0 403 Forbidden\r\n\r\n";
    c.Write(Bytes(answer.begin(), answer.end()));
    c.Hold(500);
  });
  Relay(relay.Port());
  EXPECT_FALSE(sock.Connect("127.0.0.1", 8000, TRUE));
  relay.Join();
  // A position of 0 means that the request starts with this text. Later parameters are left
  // unchecked, and the serial number is empty because the test sets none.
  EXPECT_EQ(0u, request.find("GET /default.asp?SERIALNO=&METHOD=CONNECT&")) << request;
  EXPECT_EQ(std::vector<int>{ZQERR_NOT_CONNECTED}, sock.closeCodes);
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(UINT(IDS_ZQ_NETWORK_ERROR), boxes.boxes[0].textId);
  EXPECT_FALSE(sock.IsOpen());
}

TEST_F(TunnelConnectTest, ServerNameThatDoesNotResolve_FailsWithoutTextAndStaysClosed) {
  // The test starts no relay. TRUE is passed to Connect below, so the empty box list shows that
  // this failure is silent even with prompting on.
  Relay(1);
  EXPECT_FALSE(sock.Connect("no-such-host.invalid", 8000, TRUE));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(sock.IsOpen());
  EXPECT_EQ(-1, sock.SendKeepAlive());
}

// ---- connecting through a SOCKS5 proxy that answers slowly

void WriteSocks5Key(const std::string& key, int port) {
  // SlowProxyTest doesn't derive from ProxySettingsTest, so it needs its own writer. The string's
  // size includes the terminating zero.
  HKEY h;
  ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
  DWORD one = 1, p = DWORD(port), five = 5;
  ::RegSetValueExA(h, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  ::RegSetValueExA(h, "SocksServer", 0, REG_SZ, reinterpret_cast<const BYTE*>("127.0.0.1"), 10);
  ::RegSetValueExA(h, "SocksPort", 0, REG_DWORD, reinterpret_cast<BYTE*>(&p), 4);
  ::RegSetValueExA(h, "SocksVersion", 0, REG_DWORD, reinterpret_cast<BYTE*>(&five), 4);
  ::RegCloseKey(h);
}

// A proxy that takes its time over the greeting, then lets the client through.
void SlowSocks5(PeerConn& c, DWORD dwDelayMs, Bytes* pRequest) {
  // A greeting offering two methods is 4 bytes: version, count and the methods. The reply 05 00
  // chooses no authentication, so the client's 10-byte connect request must follow directly,
  // without a login step.
  if (c.Read(4).size() < 4) return;
  c.Hold(dwDelayMs);
  c.Write(FromHex("05 00"));
  *pRequest = c.Read(10);
  c.Write(FromHex("05 00 00 01 7F 00 00 01 1F 40"));
  c.Hold(500);
}

class SlowProxyTest : public GameSocketTest {
 protected:
  // The key must exist before Connect, which reads the proxy settings itself. The base class has
  // already built sock, so its key name is ready.
  void SetUp() override { WriteSocks5Key(sock.m_key, peer.Port()); }
  void TearDown() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, sock.m_key.c_str()); }
  Bytes request;  // outlives the peer's thread, which writes it
  LoopbackPeer peer;
};

// A timer callback has no parameter for user data, so the socket and the nested result pass
// through globals.
TestSocket* g_pTimerSock = nullptr;
int g_nNestedConnect = -1;

void CALLBACK ConnectFromTimer(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  g_nNestedConnect = g_pTimerSock->Connect("127.0.0.1", 1, FALSE);
}

TEST_F(SlowProxyTest, ConnectDuringConnect_FailsAtOnceAndOuterGoesOn) {
  peer.Serve([&](PeerConn& c) { SlowSocks5(c, 600, &request); });
  g_pTimerSock = &sock;
  // Neither TRUE nor FALSE, so the later comparison also fails if the timer did not fire.
  g_nNestedConnect = -1;
  // A timer without a window reaches its callback only through the thread's message loop. Firing
  // after 50 ms, well within the proxy's 600 ms delay, it lands inside the outer Connect, which
  // dispatches messages while it waits.
  UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ConnectFromTimer);
  EXPECT_TRUE(sock.Connect("127.0.0.1", 8000, FALSE));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(FALSE, g_nNestedConnect);
  EXPECT_TRUE(sock.IsOpen());
  // The proxy is asked for the server's port, 1F 40 or 8000, and not for its own.
  EXPECT_EQ("05 01 00 01 7F 00 00 01 1F 40", ToHex(request));
}

TEST_F(SlowProxyTest, NoToTimeoutQuestionDuringConnect_NoErrorText) {
  // The proxy's 2500 ms delay outlasts the timeout, so the question comes up in the middle of the
  // handshake. One queued No is enough, because it ends the wait.
  peer.Serve([&](PeerConn& c) { SlowSocks5(c, 2500, &request); });
  sock.SetTimeout(1);
  boxes.Answer(IDNO);
  EXPECT_FALSE(sock.Connect("127.0.0.1", 8000, TRUE));
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(29910u, boxes.boxes[0].textId);
  ASSERT_EQ(1u, sock.closeCodes.size());
  EXPECT_EQ(ZQERR_TIMEOUT, sock.closeCodes[0]);  // not turned into the handshake code
}

// ---- a handler that throws

class StderrLog : public IZQLogSink {
 public:
  // The death test matches its pattern against the child's error stream. Flushing here gets the
  // line out before the process ends.
  void WriteLine(const char* pszLine) override {
    std::fprintf(stderr, "%s\n", pszLine);
    std::fflush(stderr);
  }
};

void DeliverToThrowingHandler() {
  // The function starts the sockets itself instead of relying on the global environment, as it
  // runs in the death test's child process.
  ZQSocketInit();
  LoopbackPeer peer;
  peer.Serve([](PeerConn& c) {
    c.Write(Message(0x777, {}));
    c.Hold(3000);
  });
  TestSocket s;
  StderrLog log;
  s.SetLogSink(&log);
  // The exception is thrown during delivery, inside the message loop below, and not in Connect.
  s.onMessage = [](const ZQMsgHeader*) { throw std::runtime_error("handler failed"); };
  if (!s.Connect("127.0.0.1", peer.Port(), FALSE)) std::exit(0);
  PumpUntil([] { return false; }, 3000);
  // Reached only if the handler's exception didn't end the process within 3 seconds. Without the
  // expected log line the death test then fails, as it does when the connect fails.
  std::exit(0);
}

// GoogleTest runs suites whose names end in DeathTest before the others. Both the exit code and
// the log text must match, and the id is printed as eight hexadecimal digits.
TEST(GameSocketDeathTest, ExceptionFromHandler_EndsProcessWithCodeAndLogLine) {
  EXPECT_EXIT(DeliverToThrowingHandler(), testing::ExitedWithCode(ZQ_EXIT_HANDLER_EXCEPTION),
              "exception escaped the handler, dwMsgID:00000777");
}

}  // namespace
