// The interconnect proxy's decision chain against scripted servers: a game
// server and a SOCKS5 interconnect proxy on loopback ports, the settings in a
// shared folder of the test's own.
#include "framework/net/zq_proxy_socket.h"

#include "framework/net/zq_teln_proxy_text.h"
#include "tests/net/loopback_peer.h"
#include "tests/net/net_test_windows.h"
#include "tests/support/recording_msgbox.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps the registry side of the decision apart from the machine's real settings: both key paths
// lead to a scratch key that lives as long as the socket. The settings have to be read in this
// constructor's body. While the base is being built, virtual calls don't reach these overrides and
// m_proxyKey doesn't exist yet.
class TestProxySocket : public CZQProxySocket {
 public:
  TestProxySocket() : m_proxyKey("TelnProxyKey") { LoadSettings(); }
  // Passes the code on to the base, which the log test relies on: the line about the closed
  // connection comes from there.
  void OnClose(int nErrorCode) override {
    closeCodes.push_back(nErrorCode);
    CZQProxySocket::OnClose(nErrorCode);
  }
  const char* ProxyKeyPath() const override { return m_proxyKey.path().c_str(); }
  const char* SystemProxyKeyPath() const override { return m_proxyKey.path().c_str(); }
  // Reads the construction-time settings again after a test changed them.
  void Reload() { LoadSettings(); }
  std::vector<int> closeCodes;
  ScratchKey m_proxyKey;
};

// What the interconnect proxy saw of the client.
struct SocksSeen {
  // The parts of the handshake in the order they arrive. A part stays empty if the client stopped
  // before it, and an empty "after" means the client sent nothing once the relay had said yes.
  Bytes greeting, user, pass, request, after;
};

// A SOCKS5 relay that asks for a user name and password, then says yes to
// everything (or refuses the login).
void Interconnect(PeerConn& c, SocksSeen* seen, bool acceptLogin) {
  // The greeting is read as exactly four bytes, which fits a client offering two methods: version,
  // count, then methods 0 and 2.
  seen->greeting = c.Read(4);
  c.Write({5, 2});
  // The login is read in pieces because each text is preceded by its own length byte. The second
  // byte here is the length of the name, and only after the name does the password's length
  // follow.
  Bytes head = c.Read(2);
  if (head.size() < 2) return;
  seen->user = c.Read(head[1]);
  Bytes plen = c.Read(1);
  if (plen.empty()) return;
  seen->pass = c.Read(plen[0]);
  // A status other than 0 refuses the login, so the client must not send its request and
  // seen->request stays empty.
  if (!acceptLogin) {
    c.Write({1, 1});
    c.Hold(500);
    return;
  }
  c.Write({1, 0});
  // Ten bytes is a request for an IPv4 target: four of head, four of address, two of port. A
  // target sent as a name would have another length.
  seen->request = c.Read(10);
  c.Write({5, 0, 0, 1, 127, 0, 0, 1, 0, 0});
  // Waits a while for anything the client sends unasked after the yes. The 16 bytes are the size
  // of the relay header that the port 80 test expects.
  seen->after = c.Read(16, 800);
}

// Takes the port from the last two bytes, high byte first: 1F 40 gives 0x1F << 8 | 0x40 = 8000. A
// request of another length gives -1, which equals no real port, so the comparison in the test
// fails.
int TargetPort(const Bytes& request) {
  return request.size() == 10 ? request[8] << 8 | request[9] : -1;
}

std::string Scrambled(const std::string& name) { return ZQTelnScrambleName(name.c_str(), true); }

// Each test writes its files and starts its servers first, then makes a socket and connects. What
// a server noted is read after joining that server, because its handler runs while the test is
// inside Connect.
class ProxyChainTest : public testing::Test {
 protected:
  // Port 80 mode is off unless a test turns it on, and the log is on because most checks read the
  // route taken from it.
  void SetUp() override {
    RegSetDword(ZQ_SHARE_KEY, "Use80PortSvr", 0);
    share.Write("TelnProxy.dat", "[Debug]\r\nlog=1\r\n");
  }
  // The value lies in the user's registry, not in the scratch key, so it would outlast the test if
  // it weren't deleted here.
  void TearDown() override {
    HKEY h;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, 0, KEY_SET_VALUE, &h) == 0) {
      ::RegDeleteValueA(h, "Use80PortSvr");
      ::RegCloseKey(h);
    }
  }
  // langrsc.ini with the proxy port, the login and the given lines.
  void Lang(const std::string& lines) {
    // The given lines come last without a section head of their own, so they still belong to
    // [TelnProxy]. The port is known only at run time, because the proxy peer picks it.
    share.Write("langrsc.ini", "[TelnProxy]\r\nPort=" + std::to_string(proxy.Port()) +
                                   "\r\nTelnUser=teln-user\r\nTelnPwd=teln-secret\r\n" + lines);
  }
  // "TelnProxy.dat" with the log on and, scrambled, the given server listed.
  void ListServer(int port, const std::string& host) {
    // Replaces the whole file, so the log switch has to be written again. The port is the section
    // and the host a key in it with the value 1.
    share.Write("TelnProxy.dat", "[Debug]\r\nlog=1\r\n[" + Scrambled(std::to_string(port)) +
                                     "]\r\n" + Scrambled(host) + "=1\r\n");
  }
  void GameServer() {
    // Sets the flag from the server's handler. Tests call game.Join() before they look at it.
    game.Serve([this](PeerConn& c) {
      reachedGame = true;
      c.Hold(300);
    });
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(TempDir::ReadAll(share.dir.file("TelnProxy.log")));
    // getline cuts at the line feed only, so the carriage return is taken off here to let whole
    // lines be compared.
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
    return lines;
  }
  // Looks for a part of a line, since each message is preceded by a time and process id that a
  // test can't know beforehand.
  bool Logged(const std::string& part) {
    for (const std::string& l : LogLines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  ShareFolder share;
  RecordingMessageBoxes boxes;
  LoopbackPeer proxy, game;
  SocksSeen seen;
  bool reachedGame = false;
};

// The server is both configured and listed, so the interconnect proxy would be used but for the
// other proxy being switched on.
TEST_F(ProxyChainTest, OtherProxyOn_DirectWhateverTheFilesSay) {
  Lang("1=127.0.0.1;" + std::to_string(game.Port()) + "\r\n");
  ListServer(game.Port(), "127.0.0.1");
  GameServer();
  TestProxySocket sock;
  // The scratch key's path is known only once the socket exists, and by then its settings have
  // been read. Hence the Reload after the change.
  RegSetDword(sock.m_proxyKey.path(), "ProxyEnable", 1);
  sock.Reload();
  ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), FALSE));
  game.Join();
  EXPECT_TRUE(reachedGame);
  EXPECT_TRUE(Logged("[连接]当前使用了其它代理服务器，互联代理不启用。"));
  EXPECT_TRUE(Logged("[连接]直连方式连接成功 GSIP:127.0.0.1:" + std::to_string(game.Port())));
}

TEST_F(ProxyChainTest, NoToTheTimeoutQuestion_NoErrorBoxAfterTheClose) {
  Lang("");
  // The lobby's SOCKS5 proxy takes longer than the wait allows.
  proxy.Serve([](PeerConn& c) {
    c.Read(4);
    c.Hold(2500);
  });
  TestProxySocket sock;
  const std::string key = sock.m_proxyKey.path();
  RegSetDword(key, "ProxyEnable", 1);
  RegSetText(key, "SocksServer", "127.0.0.1");
  RegSetDword(key, "SocksPort", DWORD(proxy.Port()));
  RegSetDword(key, "SocksVersion", 5);
  sock.Reload();
  sock.SetTimeout(1);
  // The answer must be waiting before Connect, because the question is asked inside that call.
  boxes.Answer(IDNO);
  EXPECT_FALSE(sock.Connect("127.0.0.1", 8000, TRUE));
  // With prompting on, a separate error box would make this two.
  ASSERT_EQ(1u, boxes.boxes.size());  // the question only
  EXPECT_EQ(29910u, boxes.boxes[0].textId);
  EXPECT_TRUE(sock.m_bCancelledAtClose);
  EXPECT_TRUE(Logged("[连接]直连方式连接失败 GSIP:127.0.0.1:8000"));
}

TEST_F(ProxyChainTest, ListedServer_ThroughTheInterconnectProxyWithItsLogin) {
  // The game's port stands second after the address, so the search has to go past 7000 to find it.
  Lang("1=127.0.0.1;7000;" + std::to_string(game.Port()) + "\r\n");
  ListServer(game.Port(), "127.0.0.1");
  proxy.Serve([this](PeerConn& c) { Interconnect(c, &seen, true); });
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), TRUE));
  proxy.Join();
  EXPECT_EQ("05 02 00 02", ToHex(seen.greeting));
  EXPECT_EQ("teln-user", std::string(seen.user.begin(), seen.user.end()));
  EXPECT_EQ("teln-secret", std::string(seen.pass.begin(), seen.pass.end()));
  // The proxy is asked for the game server's own port. This shows the route, since the relay says
  // yes whatever it is asked for.
  EXPECT_EQ(game.Port(), TargetPort(seen.request));
  EXPECT_TRUE(seen.after.empty());  // no relay port: no relay header
  // -1 is the value when no relay port was chosen, and it goes with the missing header above.
  EXPECT_EQ(-1, sock.m_nRelayPort);
  EXPECT_TRUE(sock.m_bPrompt);
  EXPECT_EQ(30, sock.m_nTimeout);
  EXPECT_TRUE(Logged("[连接]此游戏服务器连接使用互联代理方式"));
  EXPECT_TRUE(Logged("[连接]当前使用互联代理连接 GSIP:127.0.0.1:" + std::to_string(game.Port()) +
                     " TPIP:127.0.0.1:" + std::to_string(proxy.Port())));
}

TEST_F(ProxyChainTest, NotListedServer_DirectFirst) {
  Lang("1=127.0.0.1;" + std::to_string(game.Port()) + "\r\n");
  // Nothing is written for this server into TelnProxy.dat, so it is configured but not listed, and
  // the direct way comes first.
  GameServer();
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), TRUE));
  game.Join();
  EXPECT_TRUE(reachedGame);
  EXPECT_TRUE(sock.m_bPrompt);
  EXPECT_TRUE(Logged("[连接]游戏配置了支持互联代理，但此台游戏服务器不支持，127.0.0.1:"));
}

TEST_F(ProxyChainTest, NotListedServerDirectFails_QuietlyTriesTheProxy) {
  // Nobody listens on this port, so the direct attempt must fail. Connect still succeeds
  // afterwards, because the scripted relay agrees without reaching any server.
  const int nobody = UnusedLoopbackPort();
  Lang("1=127.0.0.1;" + std::to_string(nobody) + "\r\n");
  proxy.Serve([this](PeerConn& c) { Interconnect(c, &seen, true); });
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", nobody, TRUE));
  proxy.Join();
  EXPECT_EQ(nobody, TargetPort(seen.request));
  EXPECT_TRUE(boxes.boxes.empty());  // the failed direct attempt showed nothing
  EXPECT_TRUE(Logged("[连接]直连游戏服务器失败，使用互联代理再次尝试连接，127.0.0.1:"));
}

TEST_F(ProxyChainTest, ProxyRefusesTheLogin_BackToDirect) {
  Lang("1=127.0.0.1;" + std::to_string(game.Port()) + "\r\n");
  ListServer(game.Port(), "127.0.0.1");
  proxy.Serve([this](PeerConn& c) { Interconnect(c, &seen, false); });
  GameServer();
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), TRUE));
  game.Join();
  EXPECT_TRUE(reachedGame);
  // After the fallback the relay port is 0, not the -1 of a connection that went through the
  // proxy.
  EXPECT_EQ(0, sock.m_nRelayPort);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(Logged("[连接]Socket5代理协议发送失败切回直连方式 127.0.0.1:"));
}

// Both ways fail here: the relay refuses the login and the direct attempt finds no server. One box
// in all shows that only the final failure is reported.
TEST_F(ProxyChainTest, ProxyRefusesAndNoServer_TheCallersPromptShowsTheText) {
  Lang("1=127.0.0.1;1\r\n");
  ListServer(1, "127.0.0.1");
  proxy.Serve([this](PeerConn& c) { Interconnect(c, &seen, false); });
  TestProxySocket sock;
  EXPECT_FALSE(sock.Connect("127.0.0.1", 1, TRUE));
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(29901u, boxes.boxes[0].textId);
}

TEST_F(ProxyChainTest, Port80ModeWithMapping_SocksToTheRelayPortThenTheRelayHeader) {
  RegSetDword(ZQ_SHARE_KEY, "Use80PortSvr", 1);
  // The port asked for, the port the proxy should be sent to, and the bytes after its yes. 8000 is
  // mapped to 8443 and followed by a header that carries the original port low byte first, 40 1F
  // 00 00. 80 is mapped to 8080 without a header, and 7000 has no mapping and goes out unchanged.
  struct Case {
    int port;
    int target;
    const char* after;
  } cases[] = {{8000, 8443, "63 06 00 00 08 00 00 00 40 1F 00 00 00 00 00 00"},
               {80, 8080, ""},
               {7000, 7000, ""}};
  for (const Case& c : cases) {
    // A new server and a new record for each row, so that no bytes of the row before can satisfy
    // this one.
    LoopbackPeer one;
    SocksSeen s;
    one.Serve([&s](PeerConn& conn) { Interconnect(conn, &s, true); });
    // Windows file names ignore case, so this is the same file that Lang writes elsewhere. No
    // numbered server lines are needed in this mode.
    share.Write("LangRsc.ini",
                "[TelnProxy]\r\nPort=" + std::to_string(one.Port()) +
                    "\r\n80PortIP=127.0.0.1\r\n[P80Port]\r\n8000=8443\r\n80=8080\r\n");
    TestProxySocket sock;
    ASSERT_TRUE(sock.Connect("127.0.0.1", c.port, FALSE)) << c.port;
    one.Join();
    EXPECT_EQ(c.target, TargetPort(s.request)) << c.port;
    EXPECT_EQ(c.after, ToHex(s.after)) << c.port;
  }
}

TEST_F(ProxyChainTest, EmptyFirstLine_EndsTheSearch) {
  // The second line would match the game server, and the server is listed too. Only the empty
  // first line keeps the proxy out.
  Lang("1=\r\n2=127.0.0.1;" + std::to_string(game.Port()) + "\r\n");
  ListServer(game.Port(), "127.0.0.1");
  GameServer();
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), FALSE));
  game.Join();
  EXPECT_TRUE(reachedGame);
  EXPECT_TRUE(Logged("[连接]当前游戏没有配置支持互联代理，127.0.0.1:"));
}

TEST_F(ProxyChainTest, MissingUseTelnNet_WrittenAsOneAndOn_ZeroSwitchesItOff) {
  Lang("");
  GameServer();
  {
    // The first connection finds no switch in the file and writes it there, with both names
    // scrambled.
    TestProxySocket sock;
    ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), FALSE));
  }
  game.Join();
  const std::string dat = TempDir::ReadAll(share.dir.file("TelnProxy.dat"));
  EXPECT_NE(std::string::npos, dat.find("[" + Scrambled("Setting") + "]")) << dat;
  EXPECT_NE(std::string::npos, dat.find(Scrambled("UseTelnNet") + "=1")) << dat;
  EXPECT_TRUE(Logged("[连接]当前没有手动禁用互联代理功能"));

  // The file is replaced with the switch at 0, and a new socket then connects to a second server,
  // the first one having been joined.
  share.Write("TelnProxy.dat", "[Debug]\r\nlog=1\r\n[" + Scrambled("Setting") + "]\r\n" +
                                   Scrambled("UseTelnNet") + "=0\r\n");
  LoopbackPeer again;
  again.Serve([](PeerConn& c) { c.Hold(200); });
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", again.Port(), FALSE));
  EXPECT_TRUE(Logged("[连接]当前手动禁用了互联代理功能"));
}

TEST_F(ProxyChainTest, EncryptOff_NamesInPlainText) {
  Lang("1=127.0.0.1;" + std::to_string(game.Port()) + "\r\n");
  // The port and the host stand unscrambled, and the switch that the socket adds itself must come
  // out unscrambled as well.
  share.Write("TelnProxy.dat", "[Debug]\r\nlog=1\r\nEncrypt=0\r\n[" + std::to_string(game.Port()) +
                                   "]\r\n127.0.0.1=1\r\n");
  proxy.Serve([this](PeerConn& c) { Interconnect(c, &seen, true); });
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), FALSE));
  proxy.Join();
  EXPECT_EQ(game.Port(), TargetPort(seen.request));
  const std::string dat = TempDir::ReadAll(share.dir.file("TelnProxy.dat"));
  EXPECT_NE(std::string::npos, dat.find("[Setting]\r\nUseTelnNet=1")) << dat;
}

TEST_F(ProxyChainTest, LogLines_StampPidAndTextWithoutThePassword) {
  Lang("1=127.0.0.1;" + std::to_string(game.Port()) + "\r\n");
  ListServer(game.Port(), "127.0.0.1");
  proxy.Serve([this](PeerConn& c) { Interconnect(c, &seen, true); });
  {
    TestProxySocket sock;
    ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), FALSE));
    // Called by hand so that the closing message is certain to be the last line of the log.
    sock.OnClose(0);
  }
  std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::string(85, '-'), lines[0]);
  // Date, time, the process id set to the right in five places, then a message that begins with
  // its tag in brackets.
  const std::regex form(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d [ \d]{4}\d \[.*)");
  // Skips the leading rules of 85 dashes, which carry no stamp. From there on each line must have
  // the form.
  size_t i = 0;
  while (i < lines.size() && lines[i] == std::string(85, '-')) ++i;
  for (; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], form)) << lines[i];
  EXPECT_NE(std::string::npos, lines.back().find("[连接]收到OnClose消息网络断开"));
  const std::string all = TempDir::ReadAll(share.dir.file("TelnProxy.log"));
  EXPECT_EQ(std::string::npos, all.find("teln-secret"));
  EXPECT_EQ(std::string::npos, all.find("teln-user"));
}

// Another program making its connection meanwhile reads the lobby's folder of
// its own registry, not the test's: nothing of it lands in the test's log.
TEST_F(ProxyChainTest, AnotherProgramsConnection_WritesNothingIntoTheTestsLog) {
  Lang("");
  // The handle must be inheritable, and CreateProcess must be told to pass handles on. Without
  // both, the child couldn't use it as its standard input and output.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Reading NUL gives end of file at once, so the probe, which reads its input to the end, doesn't
  // wait for a console.
  HANDLE hNul = ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, hNul);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = si.hStdOutput = si.hStdError = hNul;
  // The probe makes its connection socket, reads the end of its input and ends.
  std::string command = "\"" + ProgramFolder() + "net_probe.exe\"";
  PROCESS_INFORMATION pi{};
  const BOOL bStarted =
      ::CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  ::CloseHandle(hNul);
  ASSERT_TRUE(bStarted) << command;
  EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pi.hProcess, 60000));
  // Starts at 1 so that a failed query of the exit code can't pass for success.
  DWORD code = 1;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(0u, code);
  // This test makes no socket of its own, so a log here could only come from the probe.
  EXPECT_FALSE(TempDir::Exists(share.dir.file("TelnProxy.log")));
}

TEST_F(ProxyChainTest, LogOff_NothingWritten) {
  // Replaces the file from SetUp, which had the log on.
  share.Write("TelnProxy.dat", "[Debug]\r\nlog=0\r\n");
  Lang("");
  GameServer();
  TestProxySocket sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", game.Port(), FALSE));
  EXPECT_FALSE(TempDir::Exists(share.dir.file("TelnProxy.log")));
}

}  // namespace
