// CZQProxySocket: the game connection's socket. At every connection it walks
// a fixed chain of settings and attempts that decides between the ordinary
// connect step (direct, registry proxy, relay tunnel, port-80 relay) and the
// interconnect proxy (a SOCKS5 relay named in the shared language ini), with
// fallbacks between the two, and keeps the optional "TelnProxy.log".
#pragma once

#include "framework/net/zq_game_socket.h"

#include <cstdio>
#include <string>

class CZQProxySocket : public CZQGameSocket {
 public:
  CZQProxySocket();
  ~CZQProxySocket() override;

  // attributes, fixed at construction but for the proxy address
  std::string m_strShareFolder;  // with a trailing backslash; empty when unknown
  DWORD m_dwUse80PortSvr = 0;    // port-80 service mode
  BOOL m_bOtherProxy = FALSE;    // the lobby's proxy settings are switched on
  char m_szGameServer[40] = {};  // the server asked for last, for the log
  int m_nGameServerPort = 0;
  int m_nTelnPort = 80;
  char m_szTelnProxyIP[40] = {};  // found anew at each connection
  char m_szTelnUser[63] = {};
  char m_szTelnPwd[63] = {};  // sent as RFC 1929 defines, never logged
  FILE* m_pLogFile = nullptr;
  BOOL m_bScrambleNames = TRUE;
  BOOL m_bCancelledAtClose = FALSE;

  // operations
  BOOL Connect(const char* pszHost, int nPort, BOOL bPrompt) override;
  void Close() override;
  void OnClose(int nErrorCode) override;
  // One line of "TelnProxy.log" when the log is on.
  void WriteLog(const char* pszFormat, ...)
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;

 protected:
  // The construction-time reads, in their order; the log is opened afresh.
  void LoadSettings();
  BOOL ConnectDirect(const char* pszHost, int nPort, BOOL bPrompt);
  BOOL ConnectViaTelnProxy(const char* pszHost, int nPort, BOOL bPrompt, BOOL bHeader);
  // The interconnect proxy's address into m_szTelnProxyIP.
  BOOL Find80PortProxy();
  BOOL FindProxyForPort(int nPort);
  // "UseTelnNet" of "TelnProxy.dat": written as "1" when missing.
  BOOL IsTelnNetOn();
  // The server is listed in "TelnProxy.dat" as served by the interconnect proxy.
  BOOL IsServerListed(const char* pszHost, int nPort);

 private:
  std::string ShareFile(const char* pszName) const;
  void RememberServer(const char* pszHost, int nPort);
  void CloseLog();
};
