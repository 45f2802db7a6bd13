// CZQGameSocket: the one TCP connection to the game server. Messages are framed
// records (zq_msg.h); requests may wait for their reply in one of ten slots
// while a nested message loop keeps the program alive; the server can switch on
// a transport transform; the connection goes direct, through a SOCKS proxy, the
// port-80 relay or the HTTP relay tunnel.
//
// Everything runs on the user-interface thread except the connect worker,
// which hands its socket over through the attempt's state word.
#pragma once

#include "afx/socket.h"
#include "framework/net/zq_frame_reader.h"
#include "framework/net/zq_http_tunnel.h"
#include "framework/net/zq_msg.h"
#include "framework/net/zq_reply_slots.h"
#include "framework/net/zq_transform.h"

#include <windows.h>

#include <memory>

// Codes the connection keeps beside the Windows Sockets ones.
constexpr int ZQERR_CLOSED_BY_PROGRAM = -1;
constexpr int ZQERR_TIMEOUT = 10060;  // WSAETIMEDOUT: a wait ran out of time
constexpr int ZQERR_PROXY_UNREACHABLE = 10201;
constexpr int ZQERR_PROXY_HANDSHAKE = 10202;
constexpr int ZQERR_REPLY_WAIT = 10203;
constexpr int ZQERR_NOT_CONNECTED = 10300;

// Texts of the resource library.
constexpr UINT IDS_ZQ_SEND_TOO_LARGE = 29674;
constexpr UINT IDS_ZQ_WAIT_TIMEOUT = 29910;

// The exit code of a process whose message handler let an exception escape.
constexpr UINT ZQ_EXIT_HANDLER_EXCEPTION = 3;

// Source position for the connection's log lines: "%s(%d)".
#define ZQ_NET_LOGPOS __FILE_NAME__, __LINE__

// Where the connection writes its log lines (the application's log writer).
class IZQLogSink {
 public:
  virtual ~IZQLogSink() = default;
  virtual void WriteLine(const char* pszLine) = 0;
};

// Starts Windows Sockets and keeps the implementation's data.
BOOL ZQSocketInit();
const WSADATA& ZQSocketData();

class CZQGameSocket : public CSocket {
 public:
  // The port-80 relay port for a game port (0: none); wired to the language
  // ini by the application.
  typedef int (*RelayPortLookup)(int nPort);
  static void SetRelayPortLookup(RelayPortLookup fn);

  CZQGameSocket();
  ~CZQGameSocket() override;

  // attributes
  BOOL m_bUseRegProxy = FALSE;
  BOOL m_bPrompt = TRUE;
  HANDLE m_hConnectThread = nullptr;
  SOCKET m_hNewSocket = INVALID_SOCKET;
  int m_nCloseReason = 0;
  void* m_pChatWnd = nullptr;
  void* m_pFloatText = nullptr;
  int m_nConnectState = 0;  // 0 idle or failed, 1 connecting, 2 connected
  int m_nTargetPort = 0;    // the worker connects to its own copy of the target
  int m_nLastError = 0;
  int m_nTimeout = 30;
  BOOL m_bUserCancelled = FALSE;
  BOOL m_bReceiveAllowed = TRUE;
  BOOL m_bReceivePending = FALSE;
  CZQReplySlots m_aReplySlot;
  CZQFrameReader m_recv;  // the message being received and its byte count
  BOOL m_bClosing = FALSE;
  char m_szProxyHost[40] = {};
  int m_nProxyPort = 0;
  int m_nSocksVersion = 0;
  char m_szProxyUser[64] = {};
  char m_szProxyPass[64] = {};
  BOOL m_bLoginWait = FALSE;
  BOOL m_bSendTransform = FALSE;
  BOOL m_bRecvTransform = FALSE;
  DWORD m_dwSendState = 0;
  DWORD m_dwRecvState = 0;
  const ZQTrustedTransform* m_pSendBlock = nullptr;
  const ZQTrustedTransform* m_pRecvBlock = nullptr;
  BOOL m_bConnecting = FALSE;
  BOOL m_bCanLeave = TRUE;
  BOOL m_bServerEnded = FALSE;
  DWORD m_dwLeaveFlags = 0;
  BOOL m_bTrustExitAllowed = FALSE;
  BOOL m_bProcessRegistered = FALSE;
  void* m_pWebNotice = nullptr;
  int m_nRelayPort = 0;  // 0 none, -1 neither a relay nor a look-up
  DWORD m_nRelayWord = 0;
  BOOL m_bTunnelInUse = FALSE;
  BOOL m_bTunnelAllowed = FALSE;
  sockaddr_in m_addrTunnelTarget = {};
  CZQHttpTunnel m_tunnel;

  BOOL IsOpen() const { return m_hSocket != INVALID_SOCKET || m_bTunnelInUse; }
  BOOL IsCancelled() const { return m_bUserCancelled; }
  int SetTimeout(int nSeconds);
  void SetLogSink(IZQLogSink* pLog) { m_pLog = pLog; }

  // overridables, in slot order
  // Connects and prepares the connection; bPrompt stands for m_bPrompt meanwhile.
  virtual BOOL Connect(const char* pszHost, int nPort, BOOL bPrompt);
  // Sends a whole message. With ppReply the call waits for the reply (dwWaitId,
  // or the message's id with bit 31 when 0); the reply stays owned by its slot
  // until the slot is taken by a later wait or the connection is reset.
  virtual BOOL SendMsg(const ZQMsgHeader* pMsg, ZQMsgHeader** ppReply = nullptr,
                       DWORD dwWaitId = 0);
  // Every complete message no reply slot took; TRUE when handled.
  virtual BOOL OnMessage(const ZQMsgHeader* pMsg);

  // operations
  void Close() override;
  int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
  int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
  void OnReceive(int nErrorCode) override;
  void OnClose(int nErrorCode) override;

  void DisableReceive();
  void EnableReceive();
  // One step of every blocking wait; FALSE when the wait is over (time-out).
  BOOL WaitStep(DWORD* pdwStartTick);
  void PumpMessage();
  ZQMsgPtr UncompressMessage(const ZQMsgHeader* pMsg);
  static BOOL LoadZipLib();
  void ResetState();

  void ShowSocketError(int nCode);
  void ShutdownSocket();
  void StopConnectThread();
  BOOL RecvExact(void* pBuf, int nLength, int nFlags = 0);
  BOOL Socks4Connect(const char* pszHost, int nPort);
  BOOL Socks5Connect(const char* pszHost, int nPort);
  void ReadProxySettings();
  void SetPortMapping(int nRelayPort, DWORD dwRelayWord);
  void EnableHttpTunnel(BOOL bAllow) { m_bTunnelAllowed = bAllow; }

  // The text of a connection error code, 0 when it has none.
  static UINT SocketErrorTextId(int nCode);

 protected:
  // The registry key of the proxy settings under HKEY_CURRENT_USER.
  virtual const char* ProxyKeyPath() const;
  BOOL InstallTransform(const ZQMsgHeader* pMsg);
  void WriteLog(const char* pszFormat, ...)
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;

 private:
  struct ConnectAttempt;
  BOOL FailConnect(BOOL bOldPrompt);
  BOOL RunSocks(class CZQSocksHandshake& handshake);
  void Deliver(ZQMsgPtr msg);

  std::shared_ptr<ConnectAttempt> m_pAttempt;
  IZQLogSink* m_pLog = nullptr;
  // Moves on at every reset, so a wait can tell its slot was cleared under it.
  unsigned m_nGeneration = 0;
  BOOL m_bInSend = FALSE;
};
