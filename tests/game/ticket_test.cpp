// The ticket request against a loopback ticket server, the room record's
// ticket and the named-mutex guard, under Wine.
#include "framework/net/zq_game_socket.h"
#include "framework/services/zq_lobby.h"
#include "game/named_mutex_lock.h"
#include "game/ticket_request.h"
#include "game/zendral_app.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- the named-mutex guard ---------------------------------------------------------------------

std::string MutexName(const char* pszTest) {
  // The process id keeps two test runs on one machine from meeting on the same system-wide name.
  return std::string("zendral_test_mutex_") + pszTest + "_" +
         std::to_string(::GetCurrentProcessId());
}

TEST(NamedMutexLock, FreeMutex_IsTakenAndReleasedOnDestruction) {
  const std::string name = MutexName("free");
  {
    CNamedMutexLock lock(name.c_str());
    EXPECT_TRUE(lock.m_bLocked);
    EXPECT_NE(nullptr, lock.m_hMutex);
  }
  BOOL bLater = FALSE;
  // Asked from another thread because a Windows mutex lets its owner in again: the same thread
  // would succeed even if the guard had never released it.
  std::thread([&] { bLater = CNamedMutexLock(name.c_str()).m_bLocked; }).join();
  EXPECT_TRUE(bLater);
}

TEST(NamedMutexLock, HeldElsewhere_WaitsTwoSecondsAndReportsNotLocked) {
  const std::string name = MutexName("held");
  CNamedMutexLock holder(name.c_str());
  ASSERT_TRUE(holder.m_bLocked);
  BOOL bLocked = TRUE;
  DWORD dwWaited = 0;
  // The wait has to happen on a second thread, since the holder's own thread would get the mutex
  // at once.
  std::thread([&] {
    const DWORD t0 = ::GetTickCount();
    CNamedMutexLock other(name.c_str());
    dwWaited = ::GetTickCount() - t0;
    bLocked = other.m_bLocked;
  }).join();
  EXPECT_FALSE(bLocked);
  // The tick count moves in coarse steps, so the measured wait may come out a little short; 100 ms
  // are allowed for that.
  EXPECT_GE(dwWaited, CNamedMutexLock::kWaitMs - 100);
}

TEST(NamedMutexLock, AbandonedByAnEndedOwner_IsTakenOver) {
  const std::string name = MutexName("abandoned");
  // The thread ends without releasing the mutex, which marks it abandoned. The next waiter then
  // becomes its owner, with a wait result different from the usual one, and the guard has to count
  // that as locked.
  std::thread([&] {
    HANDLE h = ::CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(nullptr, h);
    // Ends owning it; the handle stays open so the mutex lives on.
  }).join();
  CNamedMutexLock lock(name.c_str());
  EXPECT_TRUE(lock.m_bLocked);
}

TEST(NamedMutexLock, ReleaseThenDestruction_ReleasesOnce) {
  const std::string name = MutexName("once");
  CNamedMutexLock outer(name.c_str());
  ASSERT_TRUE(outer.m_bLocked);
  {
    // The same thread owns it twice now.
    CNamedMutexLock inner(name.c_str());
    ASSERT_TRUE(inner.m_bLocked);
    // Gives back one of the two ownerships and clears the handle. A second release in the
    // destructor would take the outer guard's ownership away and let the other thread in.
    inner.Release();
    EXPECT_EQ(nullptr, inner.m_hMutex);
  }
  // Still owned once, by the outer guard: another thread cannot take it.
  BOOL bOther = TRUE;
  std::thread([&] { bOther = CNamedMutexLock(name.c_str()).m_bLocked; }).join();
  EXPECT_FALSE(bOther);
}

// ---- the room record's ticket ------------------------------------------------------------------

class RoomRecord : public ::testing::Test {
 protected:
  // Creates the shared record under the name the ticket reader opens. It is backed by the page
  // file and starts as zeros, so a text written into it ends at a zero byte.
  void SetUp() override {
    m_hMap = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  ZQ_ROOM_RECORD_SIZE, ZQ_ROOM_RECORD_NAME);
    ASSERT_NE(nullptr, m_hMap);
    m_pView = static_cast<char*>(::MapViewOfFile(m_hMap, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(nullptr, m_pView);
  }
  void TearDown() override {
    // The name disappears with the last view and handle, and the test without a record depends on
    // that.
    if (m_pView) ::UnmapViewOfFile(m_pView);
    if (m_hMap) ::CloseHandle(m_hMap);
  }
  HANDLE m_hMap = nullptr;
  char* m_pView = nullptr;
};

TEST_F(RoomRecord, Ticket_IsReadFromItsOffset) {
  std::strcpy(m_pView + ZQ_ROOM_TICKET, "TICKET-123");
  EXPECT_EQ("TICKET-123", ZQReadRoomTicket());
}

TEST_F(RoomRecord, TicketWithoutItsZero_IsCutTo127Bytes) {
  // Fills from the ticket's offset to the end of the record, leaving no zero for the reader to
  // stop at; its limit of 127 characters has to end the text.
  std::memset(m_pView + ZQ_ROOM_TICKET, 'T', ZQ_ROOM_RECORD_SIZE - ZQ_ROOM_TICKET);
  EXPECT_EQ(std::string(127, 'T'), ZQReadRoomTicket());
}

// Uses no fixture, so no mapping of that name is created for it.
TEST(RoomRecordMissing, NoRecord_GivesAnEmptyTicket) { EXPECT_EQ("", ZQReadRoomTicket()); }

// ---- the ticket server -------------------------------------------------------------------------

// A ticket server on 127.0.0.1 for one request: it reads the 156 bytes, keeps
// them, answers with `reply` (in short pieces) unless it is empty, then waits
// until the client closes.
class TicketServer {
 public:
  // Binds to port 0, so the system picks a free port, and reads the number back. The socket
  // already listens when the thread starts, so a client may connect as soon as the constructor
  // returns.
  explicit TicketServer(std::vector<char> reply) : m_reply(std::move(reply)) {
    ZQSocketInit();
    m_hListen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int n = sizeof addr;
    ::bind(m_hListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_hListen, 1);
    ::getsockname(m_hListen, reinterpret_cast<sockaddr*>(&addr), &n);
    m_nPort = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~TicketServer() { Join(); }
  // Waits until the server has served its one client, who closed or went
  // silent; request and bClientClosed are read after this.
  void Join() {
    // Closing the listening socket makes a waiting accept fail, so the thread ends even if no
    // client came. The socket and thread are checked first, so the destructor may run after an
    // explicit Join.
    if (m_hListen != INVALID_SOCKET) ::closesocket(m_hListen);
    m_hListen = INVALID_SOCKET;
    if (m_thread.joinable()) m_thread.join();
  }
  int Port() const { return m_nPort; }
  std::vector<char> request;
  bool bClientClosed = false;

 private:
  void Serve() {
    SOCKET s = ::accept(m_hListen, nullptr, nullptr);
    if (s == INVALID_SOCKET) return;
    char buf[512];
    // The request may arrive in several pieces. Collecting ends at 156 bytes, or earlier if the
    // client closes or the connection fails.
    while (request.size() < 156) {
      const int n = ::recv(s, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.insert(request.end(), buf, buf + n);
    }
    // Five bytes at a time split even the 12-byte header over three sends. The 30-byte reply with
    // "NEW-TICKET-77" takes six, so the client has to put the pieces together.
    for (size_t i = 0; i < m_reply.size(); i += 5) {
      ::send(s, m_reply.data() + i, int(std::min<size_t>(5, m_reply.size() - i)), 0);
      ::Sleep(1);
    }
    if (m_reply.empty()) ::shutdown(s, SD_BOTH);
    // Limits the wait for the client's close to 20 seconds. When it runs out, recv returns an
    // error and bClientClosed stays false, instead of Join waiting for ever.
    DWORD timeout = 20000;
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                 sizeof timeout);
    while (true) {
      const int n = ::recv(s, buf, sizeof buf, 0);
      if (n == 0) bClientClosed = true;
      if (n <= 0) break;
    }
    ::closesocket(s);
  }
  std::vector<char> m_reply;
  SOCKET m_hListen = INVALID_SOCKET;
  int m_nPort = 0;
  std::thread m_thread;
};

std::vector<char> Reply(DWORD dwResult, const std::string& ticket) {
  // Four bytes come before the ticket and are not part of it; the sevens would show up in the
  // result if the reader started too early. The length in the header counts this body without the
  // 12 header bytes.
  const std::string body = std::string(4, '\x07') + ticket + std::string(1, '\0');
  const DWORD head[3] = {ZQID_TICKET | ZQMSG_HAS_RESULT, DWORD(body.size()), dwResult};
  std::vector<char> m(12 + body.size());
  std::memcpy(m.data(), head, 12);
  std::memcpy(m.data() + 12, body.data(), body.size());
  return m;
}

class TicketRequest : public ::testing::Test {
 protected:
  // The log has to be running before the request, because the first test looks for lines in it.
  // The app is the last member, so it is destroyed before the socket and the folder it was built
  // on.
  void SetUp() override {
    app = std::make_unique<CZendralApp>(tmp.file("log.txt").c_str(), &socket);
    app->m_log.Start();
  }
  std::string Log() const { return TempDir::ReadAll(tmp.file("log.txt")); }
  TempDir tmp;
  CGameSocket socket;
  std::unique_ptr<CZendralApp> app;
};

TEST_F(TicketRequest, Accepted_GivesTheNewTicketAndLogsNoTicket) {
  CString ticket = "unchanged";
  {
    TicketServer server(Reply(1, "NEW-TICKET-77"));
    const std::string user(25, 'u');
    // 204 characters, of which the request can carry 127: "CUR-" and 123 times "c".
    const std::string current = "CUR-" + std::string(200, 'c');
    EXPECT_EQ(ZQTicketResult::kOk,
              RequestNewTicket("127.0.0.1", server.Port(), user.c_str(), current.c_str(), &ticket));
    // The server thread fills the request, so it has to have ended before the bytes are read here.
    server.Join();
    ASSERT_EQ(156u, server.request.size());
    DWORD head[2];
    std::memcpy(head, server.request.data(), 8);
    EXPECT_EQ(1627u, head[0]);
    // 148 is the 156 bytes less the 8 of the header: 20 for the name and 128 for the ticket.
    EXPECT_EQ(148u, head[1]);
    EXPECT_EQ(std::string(19, 'u'), std::string(server.request.data() + 8));
    EXPECT_EQ(current.substr(0, 127), std::string(server.request.data() + 28));
  }
  EXPECT_EQ("NEW-TICKET-77", ticket);
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("RequestNewTicket Connect success")) << log;
  EXPECT_EQ(std::string::npos, log.find("NEW-TICKET")) << log;
  EXPECT_EQ(std::string::npos, log.find("CUR-")) << log;
}

TEST_F(TicketRequest, Refused_LeavesTheTicketAndClosesTheConnection) {
  CString ticket;
  TicketServer server(Reply(0, "NOT-FOR-YOU"));
  EXPECT_EQ(ZQTicketResult::kRefused,
            RequestNewTicket("127.0.0.1", server.Port(), "alice", "T", &ticket));
  EXPECT_TRUE(ticket.IsEmpty());
  EXPECT_FALSE(RequestNewTicketOk(&ticket, "127.0.0.1", 1, "alice", "T"));
  // The server waits for the end of the connection after its reply, so the flag is final once the
  // thread has ended.
  server.Join();
  EXPECT_TRUE(server.bClientClosed);
}

TEST_F(TicketRequest, ServerClosingWithoutAReply_IsNoReply) {
  CString ticket;
  // An empty reply makes the server shut the connection down once it has read the request.
  TicketServer server({});
  EXPECT_EQ(ZQTicketResult::kNoServerOrNoReply,
            RequestNewTicket("127.0.0.1", server.Port(), "alice", "T", &ticket));
  EXPECT_TRUE(ticket.IsEmpty());
}

TEST_F(TicketRequest, NoHostOrPort_IsRefusedBeforeConnecting) {
  CString ticket;
  EXPECT_EQ(ZQTicketResult::kNoServerOrNoReply, RequestNewTicket("", 2000, "a", "t", &ticket));
  EXPECT_EQ(ZQTicketResult::kNoServerOrNoReply,
            RequestNewTicket("127.0.0.1", 0, "a", "t", &ticket));
  EXPECT_EQ(ZQTicketResult::kNoServerOrNoReply, RequestNewTicket(nullptr, 2000, "a", "t", &ticket));
}

TEST_F(TicketRequest, NobodyListening_IsAConnectionFailure) {
  // A port that was just free.
  int nPort = 0;
  {
    TicketServer server(Reply(1, "x"));
    nPort = server.Port();
    // A bare connection that is closed at once lets the server thread run to its end; leaving the
    // block then closes the server, and its port has no listener any more.
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(u_short(nPort));
    ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::closesocket(s);
  }
  CString ticket;
  EXPECT_EQ(ZQTicketResult::kConnectFailed,
            RequestNewTicket("127.0.0.1", nPort, "alice", "T", &ticket));
}

TEST(TicketServerHost, FromLangRscIni_TextBeforeTheComma) {
  TempDir tmp;
  ::WritePrivateProfileStringA(ZQ_TICKET_SECTION, ZQ_TICKET_KEY, "ticket.example,9",
                               tmp.file("LangRsc.ini").c_str());
  EXPECT_EQ("ticket.example", ZQTicketServerHost(tmp.path()));
  EXPECT_EQ("", ZQTicketServerHost(""));
  EXPECT_EQ("", ZQTicketServerHost(tmp.file("missing")));
}

// ---- the page-address texts --------------------------------------------------------------------

TEST(PageTexts, AnsiToUtf8AndBack_RoundTripsCodePage936) {
  CString s = "\xD5\xC5\xC8\xFD abc";  // two characters of code page 936
  // Converts in place: the two characters grow from two bytes to three each. The way back returns
  // a new buffer, which the caller owns.
  CZendralApp::AnsiToUtf8(s);
  EXPECT_EQ("\xE5\xBC\xA0\xE4\xB8\x89 abc", s);
  const std::unique_ptr<char[]> back = CZendralApp::Utf8ToAnsi(s);
  EXPECT_STREQ("\xD5\xC5\xC8\xFD abc", back.get());
  CString empty;
  CZendralApp::AnsiToUtf8(empty);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_STREQ("", CZendralApp::Utf8ToAnsi("").get());
  EXPECT_EQ("a+b%2F%C4-_.~", CZendralApp::UrlEncode("a b/\xC4-_.~"));
}

}  // namespace
