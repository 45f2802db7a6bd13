/*
 * Reaches a game server through an HTTP proxy's CONNECT or a relay's pair of channels, and sends
 * over whichever was opened. The registry settings fill the tunnel's fields, PrepareOpen copies
 * them into a job, Run does the blocking work on those copies, and Adopt moves the sockets and the
 * learned relay, serial and redirect line back. The calls have to come in that order. Afterwards
 * Send picks its socket by m_bConnectMode, and Reset closes the sockets for another round.
 */
#include "framework/net/zq_http_tunnel.h"

#include "framework/net/zq_net_util.h"
#include "framework/net/zq_socks.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// Interim answers (100) taken before the real one; a peer that sends only
// those is given up.
constexpr int kMaxInterimAnswers = 16;
// The fourth failed down-channel attempt ends the open.
constexpr int kMaxDownAttempts = 4;

// Leaves INVALID_SOCKET in the caller's variable, so a second call does nothing and callers can
// return that variable as their failure value.
void CloseSocket(SOCKET& s) {
  if (s != INVALID_SOCKET) ::closesocket(s);
  s = INVALID_SOCKET;
}

// Cuts s to nField - 1 characters and zeroes the rest, so the field always ends in a null and
// nothing of a longer earlier value stays. nField must be at least 1, because 0 - 1 would wrap.
void CopyField(char* pField, size_t nField, const std::string& s) {
  const size_t n = s.size() < nField - 1 ? s.size() : nField - 1;
  std::memcpy(pField, s.data(), n);
  std::memset(pField + n, 0, nField - n);
}

ZQHttpEndpoint EndpointOf(const in_addr& addr, int nPort) {
  ZQHttpEndpoint ep = {};
  std::memcpy(ep.abyAddr, &addr, 4);
  ep.nPort = nPort;
  return ep;
}

sockaddr_in SockaddrOf(const ZQHttpEndpoint& ep) {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  std::memcpy(&a.sin_addr, ep.abyAddr, 4);
  a.sin_port = htons(u_short(ep.nPort));
  return a;
}

// The open on the connect worker: everything it reads is its own copy.
class CRelayOpenJob : public CZQHttpTunnel::COpenJob {
 public:
  ~CRelayOpenJob() override {
    // Adopt leaves INVALID_SOCKET here, so this closes the upload channel only of a job that was
    // not adopted. m_hReturned is not closed, as it belongs to Run's caller.
    CloseSocket(m_hUp);
    ::SecureZeroMemory(&m_strAuth[0], m_strAuth.size());
  }

  SOCKET Run(int* pnError) override {
    SOCKET s = Open();
    if (s == INVALID_SOCKET) *pnError = m_nLastError;  // 0: the relay answered, but refused
    m_hReturned = s;
    return s;
  }

  // inputs
  ZQHttpEndpoint m_server = {}, m_relay = {}, m_proxy = {};
  bool m_bUseProxy = false;
  std::string m_strHost, m_strAuth, m_strRedirect;
  int m_nTimeout = CZQHttpTunnel::kReadTimeoutSeconds;
  // outputs
  SOCKET m_hReturned = INVALID_SOCKET;  // the caller's once returned
  SOCKET m_hUp = INVALID_SOCKET;
  bool m_bConnectMode = false;
  std::string m_strSerial;
  int m_nLastError = 0;

 private:
  SOCKET Open() {
    // With a proxy, a CONNECT to the server itself is tried first, one stream for both directions.
    // If that fails, the relay's two channels are opened through the same proxy.
    if (m_bUseProxy) {
      SOCKET s = ProxyConnect();
      if (s != INVALID_SOCKET) {
        m_bConnectMode = true;
        return s;
      }
    }
    // Only an answer that named another relay leads to a further pass, and m_relay and
    // m_strRedirect hold its values by then. Connect errors, refusals and time-outs end the open
    // at once.
    for (int attempt = 0; attempt < kMaxDownAttempts; ++attempt) {
      bool redirected = false;
      SOCKET down = OpenDownChannel(&redirected);
      if (down != INVALID_SOCKET) {
        // The upload request carries the serial from the download answer, so the channels must
        // open in this order. A download channel without its partner is closed.
        if (!OpenUpChannel()) {
          CloseSocket(down);
          return INVALID_SOCKET;
        }
        return down;
      }
      if (!redirected) return INVALID_SOCKET;
    }
    return INVALID_SOCKET;
  }

  SOCKET ConnectTo(const ZQHttpEndpoint& ep) {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
      m_nLastError = ::WSAGetLastError();
      return s;
    }
    const sockaddr_in a = SockaddrOf(ep);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
      // The code is read before closesocket, which may overwrite it.
      m_nLastError = ::WSAGetLastError();
      CloseSocket(s);
    }
    return s;
  }

  bool SendAll(SOCKET s, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      int n = ::send(s, data.data() + sent, int(data.size() - sent), 0);
      if (n == SOCKET_ERROR) {
        m_nLastError = ::WSAGetLastError();
        return false;
      }
      sent += size_t(n);
    }
    return true;
  }

  // One header block; what follows it stays in the socket.
  bool ReadHeaders(SOCKET s, std::string* pBlock) {
    CZQHeaderReader reader;
    while (reader.GetState() == CZQHeaderReader::State::Reading) {
      fd_set rd;
      FD_ZERO(&rd);
      FD_SET(s, &rd);
      timeval tv = {long(m_nTimeout), 0};
      int ready = ::select(0, &rd, nullptr, nullptr, &tv);
      if (ready != 1) {
        m_nLastError = ready == 0 ? WSAETIMEDOUT : ::WSAGetLastError();
        return false;
      }
      BYTE buf[4];
      // Asks for no more than Wanted(), because bytes taken from beyond the blank line would be
      // lost to whoever reads the server's stream from this socket next.
      int n = ::recv(s, reinterpret_cast<char*>(buf), int(reader.Wanted()), 0);
      if (n <= 0) {
        // A return of 0 is the peer's orderly close and sets no error code, so one is supplied.
        m_nLastError = n == 0 ? WSAECONNRESET : ::WSAGetLastError();
        return false;
      }
      reader.Feed(buf, size_t(n));
    }
    if (reader.GetState() != CZQHeaderReader::State::Done) return false;
    *pBlock = reader.Block();
    return true;
  }

  ZQRelayRequest Request() const {
    // The relay is named only when a proxy is used, since the request then needs an absolute URI.
    // The pointer refers to the job's own m_relay.
    return {m_bUseProxy ? &m_relay : nullptr, m_strHost, m_strRedirect, m_strAuth};
  }

  SOCKET ProxyConnect() {
    SOCKET s = ConnectTo(m_proxy);
    if (s == INVALID_SOCKET) return s;
    std::string block;
    if (!SendAll(s, ZQBuildConnectRequest(m_server, m_strAuth)) || !ReadHeaders(s, &block) ||
        ZQParseStatus(block) != 200)
      CloseSocket(s);
    return s;
  }

  SOCKET OpenDownChannel(bool* pbRedirected) {
    SOCKET s = ConnectTo(m_bUseProxy ? m_proxy : m_relay);
    if (s == INVALID_SOCKET) return s;
    std::string block;
    if (!SendAll(s, ZQBuildDownRequest(Request(), m_server))) {
      CloseSocket(s);
      return s;
    }
    ZQDownAnswer answer;
    // Runs at most 17 times, 0 to 16: sixteen interim answers are skipped, and a seventeenth
    // leaves the kind at Interim, which matches neither test below and closes the socket.
    for (int interim = 0; interim <= kMaxInterimAnswers; ++interim) {
      if (!ReadHeaders(s, &block)) {
        CloseSocket(s);
        return s;
      }
      answer = ZQReadDownAnswer(block);
      if (answer.kind != ZQDownAnswer::Kind::Interim) break;
    }
    if (answer.kind == ZQDownAnswer::Kind::Connected) {
      m_strSerial = answer.strSerial;
      return s;  // the bytes after the block are the server's
    }
    if (answer.kind == ZQDownAnswer::Kind::Redirect) {
      // Sent with the following requests, and handed to the tunnel by Adopt, so a later open
      // starts with it until Reset clears it.
      m_strRedirect = answer.strRedirectLine;
      if (answer.bRelayMoved) {
        m_relay = answer.relay;
        *pbRedirected = true;
      }
    }
    CloseSocket(s);
    return s;
  }

  bool OpenUpChannel() {
    CloseSocket(m_hUp);
    m_hUp = ConnectTo(m_bUseProxy ? m_proxy : m_relay);
    if (m_hUp == INVALID_SOCKET) return false;
    // A relay that stops reading must not hold the program's sends for ever.
    const DWORD ms = DWORD(m_nTimeout) * 1000;
    ::setsockopt(m_hUp, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
    if (!SendAll(m_hUp, ZQBuildUpRequest(Request(), m_strSerial.c_str()))) {
      CloseSocket(m_hUp);
      return false;
    }
    return true;
  }
};

}  // namespace

void CZQHttpTunnel::ClearSettings() {
  m_relay = {};
  m_proxy = {};
  m_bUseProxy = FALSE;
  m_bUseSystemProxy = FALSE;
  std::memset(m_szHost, 0, sizeof m_szHost);
  ::SecureZeroMemory(m_szAuthLine, sizeof m_szAuthLine);
}

BOOL CZQHttpTunnel::IsConfigured(BOOL* pbConfigured, const char* pszProxyKey,
                                 const char* pszSystemKey) {
  return ReadSettings(pbConfigured, pszProxyKey, pszSystemKey);
}

// FALSE covers a missing key, ProxyEnable or SocksVersion other than 1, and a bad relay or proxy
// value; the settings are cleared then. TRUE with *pbConfigured FALSE means HttpProxyType is
// missing or above 2. Type 0 goes straight to the relay, 1 through the system's proxy, 2 through
// the one named here.
BOOL CZQHttpTunnel::ReadSettings(BOOL* pbConfigured, const char* pszProxyKey,
                                 const char* pszSystemKey) {
  *pbConfigured = FALSE;
  // m_bUseProxy is only switched on further down, so without this a proxy from an earlier read
  // would stay in force.
  ClearSettings();
  HKEY h = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, pszProxyKey, 0, KEY_READ, &h) != ERROR_SUCCESS)
    return FALSE;
  BOOL result = TRUE;
  DWORD enable = 0, version = 0, type = 0;
  if (!ZQRegReadDword(h, "ProxyEnable", &enable) || enable != 1 ||
      !ZQRegReadDword(h, "SocksVersion", &version) || version != 1) {
    result = FALSE;
  } else if (!ZQRegReadDword(h, "HttpProxyType", &type) || type > 2) {
    // not the tunnel's settings
  } else {
    char relayName[100], proxyName[100];
    DWORD relayPort = 0, proxyPort = 0;
    in_addr relayAddr;
    int error = 0;
    if (!ZQRegReadString(h, "TransServer", relayName, sizeof relayName) || !relayName[0] ||
        !ZQRegReadDword(h, "TransServerPort", &relayPort) || relayPort == 0 || relayPort > 0xFFFF) {
      result = FALSE;
    } else {
      // A relay name that does not resolve leaves an address nothing answers on.
      if (!ZQResolveIPv4(relayName, &relayAddr, &error)) relayAddr.s_addr = INADDR_NONE;
      const ZQHttpEndpoint relay = EndpointOf(relayAddr, int(relayPort));
      if (type == 2) {
        if (!ZQRegReadString(h, "HttpProxyServer", proxyName, sizeof proxyName) || !proxyName[0] ||
            !ZQRegReadDword(h, "HttpProxyPort", &proxyPort) || proxyPort > 0xFFFF)
          result = FALSE;
        else
          result = SetRelayTarget(relay, proxyName, int(proxyPort), pszSystemKey);
      } else {
        // Must be set before the call, which looks at it when no proxy name is given.
        m_bUseSystemProxy = type == 1;
        result = SetRelayTarget(relay, nullptr, 0, pszSystemKey);
      }
      if (result) *pbConfigured = TRUE;
    }
    if (result) {
      char user[64], pass[64];
      // Credentials are optional: unless both are present the line stays empty and the result
      // stands. The longest pair is 63 + 1 + 63 = 127 bytes, 172 in Base64, and with the 27
      // characters in front 199, which fits m_szAuthLine.
      if (ZQRegReadString(h, "HttpProxyUser", user, sizeof user) &&
          ZQRegReadString(h, "HttpProxyPass", pass, sizeof pass) && user[0] && pass[0]) {
        std::string credentials = std::string(user) + ":" + pass;
        std::string line =
            "Proxy-Authorization: Basic " + ZQBase64(credentials.data(), credentials.size());
        CopyField(m_szAuthLine, sizeof m_szAuthLine, line);
        ::SecureZeroMemory(&credentials[0], credentials.size());
        ::SecureZeroMemory(&line[0], line.size());
      }
      ::SecureZeroMemory(user, sizeof user);
      ::SecureZeroMemory(pass, sizeof pass);
    }
  }
  ::RegCloseKey(h);
  if (!result) {
    *pbConfigured = FALSE;
    ClearSettings();
  }
  return result;
}

// A named proxy takes precedence over the system's and has to resolve. Without either, m_bUseProxy
// is left as it was and the call still succeeds.
BOOL CZQHttpTunnel::SetRelayTarget(const ZQHttpEndpoint& relay, const char* pszProxyName,
                                   int nProxyPort, const char* pszSystemKey) {
  m_relay = relay;
  CopyField(m_szHost, sizeof m_szHost, ZQRelayHostText(relay));
  if (pszProxyName && *pszProxyName) {
    in_addr addr;
    int error = 0;
    if (!ZQResolveIPv4(pszProxyName, &addr, &error)) return FALSE;
    m_proxy = EndpointOf(addr, nProxyPort ? nProxyPort : 80);
    m_bUseProxy = TRUE;
    return TRUE;
  }
  if (!m_bUseSystemProxy) return TRUE;
  HKEY h = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, pszSystemKey, 0, KEY_READ, &h) != ERROR_SUCCESS)
    return TRUE;
  // The system's proxy counts only while it is switched on.
  DWORD enable = 0;
  char server[64];
  BOOL result = TRUE;
  if (ZQRegReadDword(h, "ProxyEnable", &enable) && enable != 0) {
    ZQHttpEndpoint proxy;
    // An enabled system proxy that cannot be read as an address and port fails the call, instead
    // of being passed over for a direct connection.
    if (!ZQRegReadString(h, "ProxyServer", server, sizeof server) ||
        !ZQParseHostPort(server, &proxy)) {
      result = FALSE;
    } else {
      m_proxy = proxy;
      m_bUseProxy = TRUE;
    }
  }
  ::RegCloseKey(h);
  return result;
}

// Copies every value, so later changes to the tunnel do not reach a running job. The port goes to
// host order, as ZQHttpEndpoint keeps it.
std::unique_ptr<CZQHttpTunnel::COpenJob> CZQHttpTunnel::PrepareOpen(const sockaddr_in& addrServer) {
  auto job = std::make_unique<CRelayOpenJob>();
  job->m_server = EndpointOf(addrServer.sin_addr, ntohs(addrServer.sin_port));
  job->m_relay = m_relay;
  job->m_proxy = m_proxy;
  job->m_bUseProxy = m_bUseProxy != FALSE;
  job->m_strHost = m_szHost;
  job->m_strAuth = m_szAuthLine;
  job->m_strRedirect = m_szRedirectLine;
  job->m_nTimeout = m_nReadTimeout;
  return job;
}

// Moves ownership: the exchanges leave INVALID_SOCKET in the job, so its destructor has no upload
// socket to close. Handles the tunnel already holds are overwritten, not closed, so Reset has to
// come first. A job of another class is ignored.
void CZQHttpTunnel::Adopt(COpenJob& job) {
  auto* pJob = dynamic_cast<CRelayOpenJob*>(&job);
  if (!pJob) return;
  m_bConnectMode = pJob->m_bConnectMode;
  if (m_bConnectMode)
    m_hConnect = std::exchange(pJob->m_hReturned, INVALID_SOCKET);
  else
    m_hDown = std::exchange(pJob->m_hReturned, INVALID_SOCKET);
  m_hUp = std::exchange(pJob->m_hUp, INVALID_SOCKET);
  // A redirect may have changed the relay, so the next open starts at the new one.
  m_relay = pJob->m_relay;
  CopyField(m_szSerial, sizeof m_szSerial, pJob->m_strSerial);
  CopyField(m_szRedirectLine, sizeof m_szRedirectLine, pJob->m_strRedirect);
  m_nLastError = pJob->m_nLastError;
}

// Returns nBufLen or SOCKET_ERROR, not a partial count. After an error some bytes may already be
// out, so repeating the whole buffer could send them twice.
int CZQHttpTunnel::Send(const void* lpBuf, int nBufLen, int nFlags) {
  SOCKET s = m_bConnectMode ? m_hConnect : m_hUp;
  if (s == INVALID_SOCKET) {
    ::WSASetLastError(WSAENOTCONN);
    return SOCKET_ERROR;
  }
  const char* p = static_cast<const char*>(lpBuf);
  int sent = 0;
  while (sent < nBufLen) {
    int n = ::send(s, p + sent, nBufLen - sent, nFlags);
    if (n != SOCKET_ERROR) {
      sent += n;
      continue;
    }
    int err = ::WSAGetLastError();
    if (err != WSAEWOULDBLOCK) {
      m_nLastError = err;
      return SOCKET_ERROR;
    }
    // The CONNECT stream is the socket's own, non-blocking: wait for room.
    fd_set wr;
    FD_ZERO(&wr);
    FD_SET(s, &wr);
    timeval tv = {long(m_nReadTimeout), 0};
    if (::select(0, nullptr, &wr, nullptr, &tv) != 1) {
      m_nLastError = WSAETIMEDOUT;
      ::WSASetLastError(WSAETIMEDOUT);
      return SOCKET_ERROR;
    }
  }
  return sent;
}

// Can run twice, as with Close and then the destructor, because CloseSocket leaves INVALID_SOCKET
// behind.
void CZQHttpTunnel::Reset() {
  CloseSocket(m_hDown);
  CloseSocket(m_hUp);
  CloseSocket(m_hConnect);
  ClearSettings();
  m_nLastError = 0;
  std::memset(m_szSerial, 0, sizeof m_szSerial);
  m_bConnectMode = FALSE;
  std::memset(m_szRedirectLine, 0, sizeof m_szRedirectLine);
}
