// The connect step, the registry proxy and SOCKS, closing and the error texts.
#include "framework/net/zq_game_socket.h"

#include "framework/net/zq_net_util.h"
#include "framework/net/zq_socks.h"
#include "framework/services/zq_config.h"
#include "framework/services/zq_msgbox.h"

#include <process.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {
// Opens and ends the game connection. Connect picks a route (tunnel, SOCKS proxy, relay port or
// direct), lets a worker thread do the blocking connect while the calling thread keeps pumping
// messages, then attaches the socket and runs whatever handshake or relay header the route needs.
// An atomic state shared with the worker decides who owns the new socket, so it is closed or taken
// over once. A connection that breaks goes through OnClose, which calls Close to reset the object
// and then picks the error text.
WSADATA g_wsaData = {};
// Connect accepts a null look-up and treats it as "no relay port".
CZQGameSocket::RelayPortLookup g_fnRelayPort = &GetP80Port;

// The first three values are also stored in m_nConnectState, so they must keep matching its 0, 1
// and 2. kAbandoned is set by StopConnectThread alone.
enum : int { kFailed = 0, kRunning = 1, kConnected = 2, kAbandoned = 3 };

}  // namespace

BOOL ZQSocketInit() { return AfxSocketInit(&g_wsaData); }
const WSADATA& ZQSocketData() { return g_wsaData; }

void CZQGameSocket::SetRelayPortLookup(RelayPortLookup fn) { g_fnRelayPort = fn; }

// One connection attempt, shared by the socket and its worker. The worker works
// only on this; when the socket gives the attempt up, the worker closes what it
// made and the socket object is never touched.
struct CZQGameSocket::ConnectAttempt {
  // Starts as running, so Connect waits even when the worker has not been scheduled yet.
  std::atomic<int> state{kRunning};
  // Written by the worker before it changes the state; the socket reads it only after it has seen
  // the state change.
  SOCKET hNewSocket = INVALID_SOCKET;
  int nLastError = 0;
  std::string host;
  int port = 0;
  bool proxyTarget = false;
  std::unique_ptr<CZQHttpTunnel::COpenJob> tunnelJob;

  // The single compare-exchange away from kRunning settles the race with StopConnectThread.
  // Whichever side loses it knows the outcome of the other and acts on the handle accordingly.
  void Run() {
    SOCKET s = tunnelJob ? tunnelJob->Run(&nLastError) : ConnectDirect();
    hNewSocket = s;
    int expected = kRunning;
    // Release: the handle and the code are written before the state.
    if (!state.compare_exchange_strong(expected, s != INVALID_SOCKET ? kConnected : kFailed,
                                       std::memory_order_acq_rel) &&
        s != INVALID_SOCKET) {
      ::closesocket(s);  // given up meanwhile
      hNewSocket = INVALID_SOCKET;
    }
  }

  // Stops at the first step that fails. Each error code is stored before closesocket runs, because
  // that call may replace the thread's last error.
  SOCKET ConnectDirect() {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
      nLastError = ::WSAGetLastError();
      return INVALID_SOCKET;
    }
    // Zero address and port let the system choose the local end.
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(u_short(port));
    if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      nLastError = ::WSAGetLastError();
    } else if (!ZQResolveIPv4(host.c_str(), &remote.sin_addr, &nLastError)) {
      // nLastError holds the resolver's code
    } else if (::connect(s, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
      // Through a proxy the failing peer is the proxy, not the game server, so a refused connect
      // is reported as 10201 instead of 10061.
      nLastError = proxyTarget ? ZQERR_PROXY_UNREACHABLE : ::WSAGetLastError();
    } else {
      return s;
    }
    ::closesocket(s);
    return INVALID_SOCKET;
  }

  // Takes over the heap-allocated shared_ptr that Connect passes. That reference keeps the attempt
  // alive until Run returns, even if the socket object has dropped its own.
  static unsigned __stdcall Entry(void* p) {
    std::unique_ptr<std::shared_ptr<ConnectAttempt>> self(
        static_cast<std::shared_ptr<ConnectAttempt>*>(p));
    (*self)->Run();
    return 0;
  }
};

const char* CZQGameSocket::ProxyKeyPath() const { return ZQ_PROXY_KEY; }
const char* CZQGameSocket::SystemProxyKeyPath() const { return ZQ_SYSTEM_PROXY_KEY; }

// All or nothing: one missing or invalid value switches the proxy off. User name and password are
// optional, so the results of reading them are ignored.
void CZQGameSocket::ReadProxySettings() {
  HKEY h = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, ProxyKeyPath(), 0, KEY_READ, &h) != ERROR_SUCCESS) {
    m_bUseRegProxy = FALSE;
    return;
  }
  DWORD enable = 0, port = 0, version = 0;
  BOOL ok = ZQRegReadDword(h, "ProxyEnable", &enable);
  ok = ZQRegReadString(h, "SocksServer", m_szProxyHost, sizeof m_szProxyHost) && ok;
  ok = ZQRegReadDword(h, "SocksPort", &port) && ok;
  ok = ZQRegReadDword(h, "SocksVersion", &version) && ok;
  // Ports are 16 bits wide: 1080 passes, 70000 is refused. Version 1 is accepted here, yet Connect
  // neither dials the proxy host nor runs a handshake for it.
  ok = ok && enable != 0 && m_szProxyHost[0] != '\0' && port != 0 && port <= 0xFFFF &&
       (version == 1 || version == 4 || version == 5);
  if (ok) {
    ZQRegReadString(h, "UserName", m_szProxyUser, sizeof m_szProxyUser);
    ZQRegReadString(h, "Password", m_szProxyPass, sizeof m_szProxyPass);
    m_nProxyPort = int(port);
    m_nSocksVersion = int(version);
    m_bUseRegProxy = TRUE;
  } else {
    m_bUseRegProxy = FALSE;
    std::memset(m_szProxyHost, 0, sizeof m_szProxyHost);
    ::SecureZeroMemory(m_szProxyUser, sizeof m_szProxyUser);
    ::SecureZeroMemory(m_szProxyPass, sizeof m_szProxyPass);
    m_nProxyPort = 0;
    m_nSocksVersion = 0;
  }
  ::RegCloseKey(h);
}

// Takes effect at the next Connect. A positive port is used as it is, 0 asks the look-up, and -1
// skips both.
void CZQGameSocket::SetPortMapping(int nRelayPort, DWORD dwRelayWord) {
  m_nRelayPort = nRelayPort;
  m_nRelayWord = dwRelayWord;
}

// OnClose must run before the prompt flag is restored, since the error box obeys the value given
// to Connect. m_bConnecting stays set until the box is gone, so a handler running meanwhile cannot
// start a second Connect.
BOOL CZQGameSocket::FailConnect(BOOL bOldPrompt) {
  OnClose(m_nLastError);
  m_bPrompt = bOldPrompt;
  m_bConnecting = FALSE;
  return FALSE;
}

// Returns only when the connection is ready or has failed, but handlers run during the waits and
// may even call Close. Every exit after m_bPrompt is replaced puts the old value back.
BOOL CZQGameSocket::Connect(const char* pszHost, int nPort, BOOL bPrompt) {
  if (m_bConnecting) return FALSE;
  // Must come before ReadProxySettings: the reset inside Close clears m_bUseRegProxy.
  Close();
  m_bConnecting = TRUE;
  m_nCloseReason = 0;
  ReadProxySettings();
  if (m_nRelayPort == 0) m_nRelayPort = g_fnRelayPort ? g_fnRelayPort(nPort) : 0;

  BOOL bTunnelConfigured = FALSE;
  m_tunnel.IsConfigured(&bTunnelConfigured, ProxyKeyPath(), SystemProxyKeyPath());
  if (bTunnelConfigured && m_bTunnelAllowed) {
    m_bTunnelInUse = TRUE;
  } else if (bTunnelConfigured) {
    // A configured but disallowed tunnel also turns the registry proxy off, so the connection goes
    // direct.
    m_bUseRegProxy = FALSE;
  }

  // With game port 9000 and relay port 80 the connection goes to 80, and the relay header sent at
  // the end names 9000.
  const int nGamePort = m_nRelayPort > 0 ? m_nRelayPort : nPort;
  auto attempt = std::make_shared<ConnectAttempt>();
  if (m_bTunnelInUse) {
    int err = 0;
    m_addrTunnelTarget = {};
    m_addrTunnelTarget.sin_family = AF_INET;
    m_addrTunnelTarget.sin_port = htons(u_short(nGamePort));
    if (!ZQResolveIPv4(pszHost, &m_addrTunnelTarget.sin_addr, &err)) {
      m_bTunnelInUse = FALSE;  // it carries nothing: the connection stays closed
      m_bConnecting = FALSE;
      return FALSE;
    }
    attempt->tunnelJob = m_tunnel.PrepareOpen(m_addrTunnelTarget);
  } else if (m_bUseRegProxy && m_nSocksVersion != 1) {
    // The worker only reaches the proxy; the game host and port travel later in the SOCKS
    // handshake.
    attempt->host = m_szProxyHost;
    attempt->port = m_nProxyPort;
    attempt->proxyTarget = true;
  } else {
    attempt->host = pszHost ? pszHost : "";
    attempt->port = nGamePort;
  }
  m_nTargetPort = attempt->port;

  const BOOL bOldPrompt = m_bPrompt;
  // WaitStep reads this flag: when set, a time-out asks the player whether to go on; otherwise it
  // ends the wait.
  m_bPrompt = bPrompt;
  m_nConnectState = kRunning;
  // The worker needs a reference of its own. Entry frees this copy, unless the thread never
  // starts; then it is deleted below.
  auto* arg = new std::shared_ptr<ConnectAttempt>(attempt);
  unsigned id = 0;
  uintptr_t th = _beginthreadex(nullptr, 0, ConnectAttempt::Entry, arg, 0, &id);
  if (!th) {
    delete arg;
    m_nConnectState = kFailed;
    return FailConnect(bOldPrompt);
  }
  m_hConnectThread = reinterpret_cast<HANDLE>(th);
  m_pAttempt = attempt;

  DWORD start = ::GetTickCount();
  // Acquire pairs with the worker's exchange, so its handle and error code are visible once the
  // state has changed.
  while (attempt->state.load(std::memory_order_acquire) == kRunning) {
    // Time ran out or the player declined. The worker is not waited for, only abandoned.
    if (!WaitStep(&start)) {
      StopConnectThread();
      return FailConnect(bOldPrompt);
    }
    // A Close from a nested message loop gave the attempt up: nothing to report.
    if (m_pAttempt != attempt) {
      m_bPrompt = bOldPrompt;
      m_bConnecting = FALSE;
      return FALSE;
    }
  }
  ::CloseHandle(m_hConnectThread);
  m_hConnectThread = nullptr;
  // From here the local pointer alone keeps the attempt, and a later Close finds nothing to
  // abandon.
  m_pAttempt.reset();
  m_nConnectState = attempt->state.load(std::memory_order_acquire);
  if (!attempt->tunnelJob) {
    m_nLastError = attempt->nLastError;
  } else if (m_nConnectState != kConnected) {
    // A tunnel that did not open leaves the connection's code as it is ("no
    // connection yet"); its own reason goes to the log.
    NetLog("%s(%d) relay tunnel not opened, error %d", ZQ_NET_LOGPOS, attempt->nLastError);
  }
  m_hNewSocket = attempt->hNewSocket;
  attempt->hNewSocket = INVALID_SOCKET;
  if (m_nConnectState != kConnected) return FailConnect(bOldPrompt);
  if (attempt->tunnelJob) m_tunnel.Adopt(*attempt->tunnelJob);

  // Version 2.2 reads 0x0202 and passes, 1.1 reads 0x0101 and does not. The 5-second linger is
  // what ShutdownSocket relies on to get unsent bytes out.
  if (ZQSocketData().wHighVersion >= 0x0200) {
    LINGER linger = {1, 5};
    ::setsockopt(m_hNewSocket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&linger),
                 sizeof linger);
  }
  SOCKET hNew = m_hNewSocket;
  m_hNewSocket = INVALID_SOCKET;
  if (!Attach(hNew, kAllEvents)) {
    if (!m_bTunnelInUse) ::closesocket(hNew);  // the tunnel closes its own channels
    OnClose(m_nLastError);
    m_bPrompt = bOldPrompt;
    m_bConnecting = FALSE;
    return FALSE;
  }

  // The handshake needs the attached socket, because Send and RecvExact work on m_hSocket.
  if (!m_bTunnelInUse && m_bUseRegProxy) {
    BOOL ok = TRUE;
    if (m_nSocksVersion == 4) ok = Socks4Connect(pszHost, nPort);
    if (m_nSocksVersion == 5) ok = Socks5Connect(pszHost, nPort);
    if (!ok) {
      // After the player's "no" the time-out code stays; other failures here are reported as a
      // failed handshake.
      if (!m_bUserCancelled) m_nLastError = ZQERR_PROXY_HANDSHAKE;
      return FailConnect(bOldPrompt);
    }
  }
  if (m_nRelayPort > 0) {
    BYTE header[ZQRELAY_HEADER_SIZE];
    ZQBuildRelayHeader(DWORD(nPort), m_nRelayWord, header);
    SendMsg(reinterpret_cast<const ZQMsgHeader*>(header));  // a failure does not fail Connect
  }
  m_bConnecting = FALSE;
  m_bPrompt = bOldPrompt;
  return TRUE;
}

// May be called with no attempt pending. If the exchange fails, expected holds the state the
// worker reached: a failed attempt leaves nothing to close, a connected one leaves its socket
// here.
void CZQGameSocket::StopConnectThread() {
  if (m_pAttempt) {
    int expected = kRunning;
    if (!m_pAttempt->state.compare_exchange_strong(expected, kAbandoned,
                                                   std::memory_order_acq_rel) &&
        expected == kConnected && m_pAttempt->hNewSocket != INVALID_SOCKET) {
      // Finished but not taken over: the socket is ours to close.
      ::closesocket(m_pAttempt->hNewSocket);
      m_pAttempt->hNewSocket = INVALID_SOCKET;
    }
    m_pAttempt.reset();
  }
  if (m_hConnectThread) {
    ::CloseHandle(m_hConnectThread);
    m_hConnectThread = nullptr;
  }
  m_nConnectState = kFailed;
}

// Collects nLength bytes in as many reads as it takes: for 10 bytes, a read of 4 is followed by a
// request for 6 at offset 4. The time limit covers the whole amount, not each read. On FALSE the
// buffer may be partly filled.
BOOL CZQGameSocket::RecvExact(void* pBuf, int nLength, int nFlags) {
  if (m_hSocket == INVALID_SOCKET) return FALSE;
  const BOOL bSaved = m_bReceiveAllowed;
  m_bReceiveAllowed = FALSE;  // a notification meanwhile is only remembered
  BYTE* p = static_cast<BYTE*>(pBuf);
  int got = 0;
  BOOL ok = TRUE;
  DWORD start = ::GetTickCount();
  while (got < nLength) {
    // WaitStep pumps messages, and a handler may have closed the socket, so the handle is tested
    // again before reading.
    if (!WaitStep(&start) || m_hSocket == INVALID_SOCKET) {
      ok = FALSE;
      break;
    }
    int n = Receive(p + got, nLength - got, nFlags);
    if (n > 0) {
      got += n;
      continue;
    }
    if (n == 0) {
      ok = FALSE;
      break;
    }
    int err = ::WSAGetLastError();
    if (err == WSAEWOULDBLOCK || err == WSAEINPROGRESS) continue;
    m_nLastError = err;
    ok = FALSE;
    break;
  }
  // Restores the earlier value instead of TRUE, since the caller may already have been holding
  // delivery.
  m_bReceiveAllowed = bSaved;
  return ok;
}

// Alternates between sending what the handshake has ready and feeding it exactly the bytes it
// wants, until it leaves the Running state. A partial send counts as failure.
BOOL CZQGameSocket::RunSocks(CZQSocksHandshake& handshake) {
  // Must hold the largest amount Wanted can ask for; the longest SOCKS5 reply is 4 + 1 + 255 + 2 =
  // 262 bytes.
  BYTE reply[300];
  while (handshake.GetState() == CZQSocksHandshake::State::Running) {
    const auto& out = handshake.Output();
    if (!out.empty()) {
      if (Send(out.data(), int(out.size()), 0) != int(out.size())) return FALSE;
      handshake.OutputSent();
    }
    size_t want = handshake.Wanted();
    if (!RecvExact(reply, int(want), 0)) return FALSE;
    handshake.Feed(reply, want);
  }
  return handshake.GetState() == CZQSocksHandshake::State::Done;
}

// Sends the Windows user name, not the one from the proxy settings; an empty name is used when it
// cannot be read. With a relay the proxy is asked for the relay port.
BOOL CZQGameSocket::Socks4Connect(const char* pszHost, int nPort) {
  int port = m_nRelayPort > 0 ? m_nRelayPort : nPort;
  char user[257] = {};
  DWORD size = sizeof user - 1;
  if (!::GetUserNameA(user, &size)) user[0] = '\0';
  CZQSocksHandshake handshake;
  handshake.StartSocks4(pszHost, WORD(port), user);
  return RunSocks(handshake);
}

BOOL CZQGameSocket::Socks5Connect(const char* pszHost, int nPort) {
  int port = m_nRelayPort > 0 ? m_nRelayPort : nPort;
  CZQSocksHandshake handshake;
  handshake.StartSocks5(pszHost, WORD(port), m_szProxyUser, m_szProxyPass);
  return RunSocks(handshake);
}

// ---- closing

void CZQGameSocket::Close() {
  m_bCanLeave = TRUE;
  // While this is set, an OnClose reached from here returns early instead of calling Close again.
  m_bClosing = TRUE;
  StopConnectThread();
  if (m_bTunnelInUse) {
    if (m_hSocket != INVALID_SOCKET) Detach();  // the handle belongs to the tunnel
    m_tunnel.Reset();
    // ResetState does not clear this flag, and IsOpen would keep returning TRUE with it set.
    m_bTunnelInUse = FALSE;
  }
  CAsyncSocket::Close();
  // Also clears the reply slots and moves the generation on, which ends a SendMsg still waiting
  // further up the stack.
  ResetState();
  m_bClosing = FALSE;
  m_pWebNotice.reset();
}

void CZQGameSocket::OnClose(int nErrorCode) {
  if (m_bProcessRegistered) SetMPIDValue(ProgramFileName().c_str(), ::GetCurrentProcessId(), FALSE);
  // The attached handle is one of the tunnel's: let go of it before the
  // tunnel closes it, so it is closed once.
  if (m_bTunnelInUse && m_hSocket != INVALID_SOCKET) Detach();
  m_tunnel.Close();
  m_bCanLeave = TRUE;
  m_nLastError = nErrorCode;
  if (m_bClosing) return;
  CAsyncSocket::OnClose(nErrorCode);
  // The reset inside Close forgets the player's "no"; it still decides the text.
  const BOOL bCancelled = m_bUserCancelled;
  Close();
  m_bUserCancelled = bCancelled;
  // Uses the parameter, because the reset has already set m_nLastError to ZQERR_NOT_CONNECTED.
  ShowSocketError(nErrorCode);
}

// Code 0, an orderly end by the other side, shares the text of a reset. ZQERR_TIMEOUT has the same
// value as WSAETIMEDOUT and so needs no case of its own.
UINT CZQGameSocket::SocketErrorTextId(int nCode) {
  switch (nCode) {
    case 0:
    case WSAECONNRESET:
      return IDS_ZQ_CONNECTION_RESET;
    case WSAECONNREFUSED:
      return IDS_ZQ_SERVICE_DOWN;
    case WSAENETRESET:
      return IDS_ZQ_SOCKET_GAVE_UP;
    case WSAECONNABORTED:
      return IDS_ZQ_CONNECTION_CUT;
    case ZQERR_PROXY_UNREACHABLE:
      return IDS_ZQ_PROXY_UNREACHABLE;
    case ZQERR_PROXY_HANDSHAKE:
      return IDS_ZQ_PROXY_NOT_SOCKS;
    case WSAETIMEDOUT:
      return IDS_ZQ_TIMED_OUT;
    case WSAHOST_NOT_FOUND:
      return IDS_ZQ_NO_SERVER;
    case ZQERR_CLOSED_BY_PROGRAM:
      return 0;
    default:
      return IDS_ZQ_NETWORK_ERROR;
  }
}

void CZQGameSocket::ShowSocketError(int nCode) {
  UINT id = SocketErrorTextId(nCode);
  if (m_bPrompt && !IsCancelled() && id != 0) ZQMessageBoxId(id, MB_ICONEXCLAMATION, 0);
}

void CZQGameSocket::ShutdownSocket() {
  if (ZQSocketData().wHighVersion >= 0x0200) {
    if (m_hSocket == INVALID_SOCKET) return;
    // Event selection has to be cancelled first: Windows Sockets refuses to make a socket blocking
    // while it is active. Only a blocking socket makes closesocket wait for the linger time.
    AsyncSelect(0);
    SOCKET h = Detach();
    u_long blocking = 0;
    ::ioctlsocket(h, FIONBIO, &blocking);
    // A tunnel's channel is closed by the tunnel when the connection closes.
    if (!m_bTunnelInUse) ::closesocket(h);  // waits for unsent bytes up to the linger time
  } else {
    ::Sleep(2000);
  }
}
