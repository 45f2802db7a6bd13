// CZQHttpTunnel: carries a connection over HTTP (a CONNECT through an HTTP
// proxy, or the relay server's download and upload channels). Every framework
// socket holds one and uses it when the proxy settings configure it.
//
// The tunnel is opened on the socket's connect worker. So that a worker the
// socket gave up never touches the tunnel, the open runs as a job that owns
// copies of everything it needs; the socket hands a finished job back with
// Adopt on its own thread. The requests and the header reader are the byte
// machines of zq_http_proto.h.
#pragma once

#include "afx/types.h"
#include "framework/net/zq_http_proto.h"

#include <winsock2.h>

#include <memory>

// The lobby's proxy settings and the system's own proxy, under HKEY_CURRENT_USER.
constexpr char ZQ_PROXY_KEY[] = "Software\\Brennolux\\Game\\Share\\Proxy";
constexpr char ZQ_SYSTEM_PROXY_KEY[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

class CZQHttpTunnel {
 public:
  class COpenJob {
   public:
    virtual ~COpenJob() = default;
    // Runs on the connect worker: the socket the server's bytes arrive on, or
    // INVALID_SOCKET with the Windows Sockets code of the failed step in
    // *pnError (0 when the relay or proxy answered and refused). The returned
    // socket is the caller's; the job keeps the rest until Adopt.
    virtual SOCKET Run(int* pnError) = 0;
  };

  static constexpr int kReadTimeoutSeconds = 60;

  CZQHttpTunnel() = default;
  virtual ~CZQHttpTunnel() { Reset(); }
  CZQHttpTunnel(const CZQHttpTunnel&) = delete;
  CZQHttpTunnel& operator=(const CZQHttpTunnel&) = delete;

  // attributes, as the relay protocol keeps them
  SOCKET m_hDown = INVALID_SOCKET;
  SOCKET m_hUp = INVALID_SOCKET;
  SOCKET m_hConnect = INVALID_SOCKET;
  ZQHttpEndpoint m_relay = {};
  ZQHttpEndpoint m_proxy = {};
  BOOL m_bUseProxy = FALSE;
  BOOL m_bUseSystemProxy = FALSE;
  char m_szHost[64] = {};
  int m_nLastError = 0;
  char m_szSerial[128] = {};
  BOOL m_bConnectMode = FALSE;
  // Holds every line the settings allow (63 + 63 characters of credentials).
  char m_szAuthLine[256] = {};
  char m_szRedirectLine[128] = {};
  int m_nReadTimeout = kReadTimeoutSeconds;

  // operations
  // Reads the settings; *pbConfigured is TRUE when they configure the tunnel.
  BOOL IsConfigured(BOOL* pbConfigured, const char* pszProxyKey = ZQ_PROXY_KEY,
                    const char* pszSystemKey = ZQ_SYSTEM_PROXY_KEY);
  // FALSE when the settings are invalid; *pbConfigured only when they configure it.
  BOOL ReadSettings(BOOL* pbConfigured, const char* pszProxyKey, const char* pszSystemKey);
  // The relay, and the proxy by name (none: the system proxy when that is on).
  BOOL SetRelayTarget(const ZQHttpEndpoint& relay, const char* pszProxyName, int nProxyPort,
                      const char* pszSystemKey = ZQ_SYSTEM_PROXY_KEY);
  // A job that opens the tunnel to the game server (address in network order).
  std::unique_ptr<COpenJob> PrepareOpen(const sockaddr_in& addrServer);
  // Takes over the channels of a job whose Run succeeded.
  void Adopt(COpenJob& job);
  // Writes to the upload channel (or the CONNECT stream): the length once every
  // byte is out, else SOCKET_ERROR.
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags);
  virtual void Close() { Reset(); }
  // Closes the three sockets and clears everything but the read time-out.
  void Reset();

 private:
  void ClearSettings();
};
