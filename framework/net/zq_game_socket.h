// CZQGameSocket: the one TCP connection to the game server. Messages are framed
// records (zq_msg.h); requests may wait for their reply in one of ten slots
// while a nested message loop keeps the program alive; the server can switch on
// a transport transform; the connection goes direct, through a SOCKS proxy, the
// port-80 relay or the HTTP relay tunnel.
//
// Everything runs on the user-interface thread except the connect worker,
// which hands its socket over through the attempt's state word.
#pragma once

#include "afx/cstring.h"
#include "afx/socket.h"
#include "framework/net/zq_frame_reader.h"
#include "framework/net/zq_framework_msg.h"
#include "framework/net/zq_http_tunnel.h"
#include "framework/net/zq_msg.h"
#include "framework/net/zq_net_windows.h"
#include "framework/net/zq_reply_slots.h"
#include "framework/net/zq_transform.h"
#include "framework/services/zq_launch_args.h"

#include <windows.h>

#include <memory>
#include <string>

// Codes the connection keeps beside the Windows Sockets ones.
constexpr int ZQERR_CLOSED_BY_PROGRAM = -1;
constexpr int ZQERR_TIMEOUT = 10060;  // WSAETIMEDOUT: a wait ran out of time
constexpr int ZQERR_PROXY_UNREACHABLE = 10201;
constexpr int ZQERR_PROXY_HANDSHAKE = 10202;
constexpr int ZQERR_REPLY_WAIT = 10203;
constexpr int ZQERR_NOT_CONNECTED = 10300;

// Texts of the resource library.
constexpr UINT IDS_ZQ_SEND_TOO_LARGE = 29674;
// The texts of a connection that broke, by the socket's error.
constexpr UINT IDS_ZQ_CONNECTION_RESET = 29900;
constexpr UINT IDS_ZQ_SERVICE_DOWN = 29901;
constexpr UINT IDS_ZQ_SOCKET_GAVE_UP = 29902;
constexpr UINT IDS_ZQ_CONNECTION_CUT = 29903;
constexpr UINT IDS_ZQ_PROXY_UNREACHABLE = 29904;
constexpr UINT IDS_ZQ_PROXY_NOT_SOCKS = 29905;
constexpr UINT IDS_ZQ_NETWORK_ERROR = 29906;
constexpr UINT IDS_ZQ_TIMED_OUT = 29907;
constexpr UINT IDS_ZQ_NO_SERVER = 29909;
constexpr UINT IDS_ZQ_CONNECTING = 29908;
constexpr UINT IDS_ZQ_WAIT_TIMEOUT = 29910;
constexpr UINT IDS_ZQ_READING_PLAYERS = 29913;
constexpr UINT IDS_ZQ_CHANNEL_REFUSED = 29914;
constexpr UINT IDS_ZQ_ILLEGAL_USER = 29915;
constexpr UINT IDS_ZQ_KICKOUT = 29917;
constexpr UINT IDS_ZQ_OWN_ROOM_BREAK = 29918;
constexpr UINT IDS_ZQ_PLAYER_LEFT = 29919;
constexpr UINT IDS_ZQ_PLAYER_ESCAPE = 29920;
constexpr UINT IDS_ZQ_PLAYER_TIMEOUT = 29921;
constexpr UINT IDS_ZQ_FATAL_END = 29922;
constexpr UINT IDS_ZQ_PLAYER_OFFLINE = 29929;
constexpr UINT IDS_ZQ_PLAYER_BACK = 29930;
constexpr UINT IDS_ZQ_GAME_OVER_CLOSE = 29934;
constexpr UINT IDS_ZQ_ROOM_BREAK = 29935;
constexpr UINT IDS_ZQ_TRUST_REFUSED = 29940;
constexpr UINT IDS_ZQ_UNTRUST_REFUSED = 29941;
constexpr UINT IDS_ZQ_UNTRUST_LIMIT = 29942;
constexpr UINT IDS_ZQ_TRUSTED = 29943;
constexpr UINT IDS_ZQ_TRUST_EXIT_REFUSED = 29944;
constexpr UINT IDS_ZQ_WEALTH_RESULT = 29945;
constexpr UINT IDS_ZQ_TIMEOUT_TRUSTED = 29946;
constexpr UINT IDS_ZQ_UNTRUSTED = 29947;

// The lobby's registry of running games and its switch window.
constexpr char ZQ_MPID_KEY[] = "Software\\Brennolux\\Game\\Share\\Settings\\MPID";
constexpr char ZQ_SWITCH_WINDOW[] = "switch window";
constexpr UINT ZQ_WM_SWITCH_PROCESS = 0x1212;
// The keep-alive period when the registry does not name one.
constexpr DWORD ZQ_DEFAULT_IDLE_SECONDS = 120;

// The exit code of a process whose message handler let an exception escape.
// Not 0: the lobby and the run scripts read 0 as a normal end, and this is a
// failure.
constexpr UINT ZQ_EXIT_HANDLER_EXCEPTION = 3;

// The source and line of the connection's log lines, "%s(%d)": its source
// file's name without folders.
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
  // Makes the skinned wait notice and the web notice popup (none: plain notice,
  // no web notices). Set by the application once its windows can be made.
  static void SetWindowFactory(IZQNetWindowFactory* pFactory);

  CZQGameSocket();
  ~CZQGameSocket() override;

  // attributes
  BOOL m_bUseRegProxy = FALSE;
  BOOL m_bPrompt = TRUE;
  HANDLE m_hConnectThread = nullptr;
  SOCKET m_hNewSocket = INVALID_SOCKET;
  int m_nCloseReason = 0;
  IZQChatScore* m_pChatWnd = nullptr;    // set by the chat pane
  IZQFloatText* m_pFloatText = nullptr;  // set by the table view
  int m_nConnectState = 0;               // 0 idle or failed, 1 connecting, 2 connected
  int m_nTargetPort = 0;                 // the worker connects to its own copy of the target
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
  std::unique_ptr<IZQWebNotice> m_pWebNotice;
  int m_nRelayPort = 0;  // 0 none, -1 neither a relay nor a look-up
  DWORD m_nRelayWord = 0;
  BOOL m_bTunnelInUse = FALSE;
  BOOL m_bTunnelAllowed = FALSE;
  sockaddr_in m_addrTunnelTarget = {};
  CZQHttpTunnel m_tunnel;

  BOOL IsOpen() const { return m_hSocket != INVALID_SOCKET || m_bTunnelInUse; }
  BOOL IsCancelled() const { return m_bUserCancelled; }
  BOOL* GetCancelFlag() { return &m_bUserCancelled; }
  // The server's code page from the login's answer (2 until one came).
  WORD GetServerCodePage() const { return m_wServerCodePage; }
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
  // Every complete message no reply slot took; TRUE when handled here. The
  // framework's messages are handled here; 0x80000202 and 0xFFFFFFFF are
  // handled and still offered to the game (FALSE).
  virtual BOOL OnMessage(const ZQMsgHeader* pMsg);
  // The server ended the room: close reason 6 and a close without a text.
  virtual void OnServerClose(int nValue);
  // A player went offline or came back: a box with the name (delivery held).
  virtual void OnPlayerOffline(const ZQMsgHeader* pMsg);
  virtual void OnPlayerBack(const ZQMsgHeader* pMsg);
  // Trust answers for the game; nothing here.
  virtual void OnTrustAnswer(const ZQMsgHeader* pMsg);
  virtual void OnTrustExitAnswer(const ZQMsgHeader* pMsg);
  // The game is over and the player must leave: box 29934, then WM_CLOSE.
  virtual void OnGameOverClose(const ZQMsgHeader* pMsg);
  // Puts the process id under the lobby's MPID key.
  virtual void RegisterProcess(const ZQMsgHeader* pMsg);
  // Shows a pushed web page (http and https only).
  virtual void OnWebNotice(const ZQMsgHeader* pMsg);

  // requests
  // Connects to the launch record's game server, logs in and hands out copies
  // of the players (4), the attribute text and its length. Delivery stays held
  // on success until start-up releases it.
  BOOL EnterChannel(const ZQLaunchArgs& args, int* pnPlayers,
                    ZQLoginPlayer aPlayers[ZQ_CHANNEL_PLAYERS], int* pnAttrLen, CString* pstrAttr);
  int SendKeepAlive();  // the SendMsg result, -1 without a connection
  void SendByeAndClose();
  void SendForceQuitAndClose();
  BOOL SendClientReady();
  void RequestTrustExit();
  // The keep-alive period: "IdleSecond" of the lobby's key, 120 when missing.
  static DWORD GetIdleSeconds();
  // Sets or removes the process's value under the MPID key and tells the
  // switch window.
  void SetMPIDValue(const char* pszFileName, DWORD dwProcessId, BOOL bSet);

  // boxes and lines
  int MessageBoxText(const char* pszText, UINT nStyle, int nSeconds);
  int MessageBoxId(UINT nTextId, UINT nStyle, int nSeconds);
  void ShowFloatText(const char* pszText);
  static void CancelMainWindowModes();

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
  // The system's own proxy settings (read by the tunnel).
  virtual const char* SystemProxyKeyPath() const;
  // The registry key of the running games under HKEY_CURRENT_USER.
  virtual const char* MpidKeyPath() const;
  // Opens a web address with the shell.
  virtual void ShellOpen(const char* pszUrl);
  BOOL InstallTransform(const ZQMsgHeader* pMsg);
  BOOL RunSocks(class CZQSocksHandshake& handshake);

  // handlers of the framework's messages
  void OnServerNotice(const ZQMsgHeader* pMsg);
  void OnServerQuestion(const ZQMsgHeader* pMsg);
  void ReportLocalAddress();
  void OnServerMessageBox(const ZQMsgHeader* pMsg);
  void OnPlayerLeft(const ZQMsgHeader* pMsg);
  void OnGameEnded(const ZQMsgHeader* pMsg);
  void OnTrustExit(const ZQMsgHeader* pMsg);
  void OnTrustState(const ZQMsgHeader* pMsg);
  void OnWealthResult(const ZQMsgHeader* pMsg);
  // A line for the application's log (the sink given with SetLogSink).
  void NetLog(const char* pszFormat, ...)
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;

 private:
  struct ConnectAttempt;
  BOOL FailConnect(BOOL bOldPrompt);
  void Deliver(ZQMsgPtr msg);
  void RefuseMessage(const ZQMsgHeader* pMsg);
  // The program's file name without its folder: its name under the MPID key.
  static std::string ProgramFileName();
  BOOL SendBody(DWORD dwMsgID, const void* pBody = nullptr, size_t nBody = 0);

  std::shared_ptr<ConnectAttempt> m_pAttempt;
  IZQLogSink* m_pLog = nullptr;
  // Moves on at every reset, so a wait can tell its slot was cleared under it.
  unsigned m_nGeneration = 0;
  BOOL m_bInSend = FALSE;
  WORD m_wServerCodePage = 2;
};
