/*
 * Drives the client side of SOCKS handshakes without touching a socket. A Start method queues the
 * first bytes; each Feed then checks one reply, queues the next request if there is one and sets
 * how many bytes to read next. SOCKS4 ends after a single reply, while SOCKS5 goes through
 * greeting, optional login, request and a reply read in two parts. A refusal or a wrong length
 * ends in Failed, and only a new Start leaves that state.
 */
#include "framework/net/zq_socks.h"

#include <cstring>

bool ZQParseDottedIPv4(const char* psz, BYTE out[4]) {
  if (!psz) return false;
  const char* p = psz;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (*p != '.') return false;
      ++p;
    }
    if (*p < '0' || *p > '9') return false;
    unsigned v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      v = v * 10 + unsigned(*p - '0');
      // At most three digits are taken, so v cannot overflow: "256" and "0001" fail, while "010"
      // is read as decimal 10. Parts already stored in out stay there on failure.
      if (++digits > 3 || v > 255) return false;
      ++p;
    }
    out[part] = BYTE(v);
  }
  return *p == '\0';
}

namespace {
void PutPort(std::vector<BYTE>& out, WORD nPort) {
  // High byte first, as the protocol wants it: port 5000 is 0x1388 and goes out as 0x13, 0x88.
  out.push_back(BYTE(nPort >> 8));
  out.push_back(BYTE(nPort));
}
}  // namespace

void CZQSocksHandshake::StartSocks4(const char* pszHost, WORD nPort, const char* pszUserId) {
  m_out.clear();
  m_state = State::Running;
  BYTE addr[4];
  bool dotted = ZQParseDottedIPv4(pszHost, addr);
  if (!dotted) {
    // SOCKS4a: 0.0.0.1 asks the proxy to resolve the name sent after the user id.
    static const BYTE kAsk[4] = {0, 0, 0, 1};
    std::memcpy(addr, kAsk, 4);
  }
  m_out = {4, 1};
  PutPort(m_out, nPort);
  m_out.insert(m_out.end(), addr, addr + 4);
  const char* user = pszUserId ? pszUserId : "";
  // The + 1 includes the terminating zero, which marks the end of the user id for the proxy.
  m_out.insert(m_out.end(), user, user + std::strlen(user) + 1);
  if (!dotted) m_out.insert(m_out.end(), pszHost, pszHost + std::strlen(pszHost) + 1);
  Expect(Step::Socks4Reply, 8);
}

void CZQSocksHandshake::StartSocks5(const char* pszHost, WORD nPort, const char* pszUser,
                                    const char* pszPass) {
  m_host = pszHost ? pszHost : "";
  m_user = pszUser ? pszUser : "";
  m_pass = pszPass ? pszPass : "";
  m_nPort = nPort;
  m_state = State::Running;
  // Lengths travel in one byte each.
  if (m_host.empty() || m_host.size() > 255 || m_user.size() > 255 || m_pass.size() > 255) {
    Fail();
    return;
  }
  m_out = {5, 2, 0, 2};  // no authentication, or user name and password
  Expect(Step::Greeting, 2);
}

void CZQSocksHandshake::QueueRequest() {
  m_out = {5, 1, 0};
  BYTE addr[4];
  if (ZQParseDottedIPv4(m_host.c_str(), addr)) {
    m_out.push_back(1);
    m_out.insert(m_out.end(), addr, addr + 4);
  } else {
    m_out.push_back(3);
    // Fits one byte because StartSocks5 refuses hosts longer than 255.
    m_out.push_back(BYTE(m_host.size()));
    m_out.insert(m_out.end(), m_host.begin(), m_host.end());
  }
  PutPort(m_out, m_nPort);
  // The reply's length follows from its address type, in its fifth byte.
  Expect(Step::ReplyHead, 5);
}

CZQSocksHandshake::State CZQSocksHandshake::Feed(const BYTE* p, size_t n) {
  if (m_state != State::Running || n != m_nWanted) return Fail();
  switch (m_step) {
    case Step::Socks4Reply:
      // 0x5A is the SOCKS4 code for a granted request.
      if (p[1] != 0x5A) return Fail();
      m_state = State::Done;
      return m_state;
    case Step::Greeting:
      // Only the chosen method counts; the version byte is not looked at.
      if (p[1] == 0) {
        QueueRequest();
      } else if (p[1] == 2) {
        // The leading 1 is the version of the login exchange, which is numbered apart from SOCKS
        // 5.
        m_out = {1, BYTE(m_user.size())};
        m_out.insert(m_out.end(), m_user.begin(), m_user.end());
        m_out.push_back(BYTE(m_pass.size()));
        m_out.insert(m_out.end(), m_pass.begin(), m_pass.end());
        Expect(Step::Auth, 2);
      } else {
        return Fail();
      }
      return m_state;
    case Step::Auth:
      if (p[1] != 0) return Fail();
      QueueRequest();
      return m_state;
    case Step::ReplyHead:
      if (p[1] != 0) return Fail();
      switch (p[3]) {
        case 1:
          Expect(Step::ReplyTail, 10 - 5);
          break;
        case 4:
          Expect(Step::ReplyTail, 22 - 5);
          break;
        case 3:
          // The whole reply is 4 bytes, a length byte, the name and a 2-byte port, of which 5 are
          // read. A 9-character name leaves 7 + 9 - 5 = 11.
          Expect(Step::ReplyTail, size_t(7) + p[4] - 5);
          break;
        default:
          return Fail();
      }
      return m_state;
    case Step::ReplyTail:
      // The bound address is not used, but it has to be read or it would be taken for the server's
      // first data.
      m_state = State::Done;
      return m_state;
  }
  return Fail();
}
