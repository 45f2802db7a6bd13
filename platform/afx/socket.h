// CAsyncSocket and CSocket: Windows Sockets with notifications delivered as
// window messages. Each thread that attaches a socket gets one hidden
// notification window; WSAAsyncSelect posts to it and the window calls the
// socket's On... overridables on that thread.
//   CAsyncSocket  non-blocking socket with event notifications
//   CSocket       adds a Send that writes every byte, dispatching window
//                 messages while the socket is busy
#pragma once

#include <windows.h>
#include <winsock2.h>

// Starts Windows Sockets 1.1; the implementation's data (its highest version
// word among it) goes to lpwsaData when given.
BOOL AfxSocketInit(WSADATA* lpwsaData = nullptr);
// The end of the program's sockets: the calling thread's notification window
// goes, and Windows Sockets is ended once for each successful AfxSocketInit.
void AfxSocketTerm();

// One step of a message loop on this thread: a waiting message is offered to
// the application's PreTranslateMessage, then translated and dispatched.
// FALSE when no message was waiting.
BOOL AfxPumpOneMessage();

class CAsyncSocket {
 public:
  static constexpr long kAllEvents =
      FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

  CAsyncSocket() = default;
  virtual ~CAsyncSocket();
  CAsyncSocket(const CAsyncSocket&) = delete;
  CAsyncSocket& operator=(const CAsyncSocket&) = delete;

  // attributes
  SOCKET m_hSocket = INVALID_SOCKET;
  operator SOCKET() const { return m_hSocket; }  // NOLINT
  static int GetLastError() { return ::WSAGetLastError(); }

  // operations
  // Takes over a socket handle and selects the events for it (which makes it
  // non-blocking); FALSE when the object already holds one or the selection fails.
  BOOL Attach(SOCKET hSocket, long lEvent = kAllEvents);
  // Gives the handle back without closing it; its notifications are dropped.
  SOCKET Detach();
  // Events to be notified of; 0 clears the selection.
  BOOL AsyncSelect(long lEvent = kAllEvents);
  BOOL IOCtl(long lCommand, DWORD* lpArgument);
  BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen,
                  int nLevel = SOL_SOCKET);
  virtual void Close();
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
  virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);

  // overridables (the error code of the notification)
  virtual void OnReceive(int /*nErrorCode*/) {}
  virtual void OnSend(int /*nErrorCode*/) {}
  virtual void OnOutOfBandData(int /*nErrorCode*/) {}
  virtual void OnAccept(int /*nErrorCode*/) {}
  virtual void OnConnect(int /*nErrorCode*/) {}
  virtual void OnClose(int /*nErrorCode*/) {}

  // implementation: called by the notification window.
  void DispatchNotification(int nEvent, int nErrorCode);
};

class CSocket : public CAsyncSocket {
 public:
  // Writes all bytes; while the socket cannot take more it dispatches window
  // messages. Returns nBufLen, or SOCKET_ERROR (also when the socket was closed
  // meanwhile).
  int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
  // One non-blocking read: bytes read, 0 when the peer closed, or SOCKET_ERROR
  // (WSAEWOULDBLOCK when nothing is waiting).
  int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;

 protected:
  // One wait step of a busy Send; FALSE stops the Send.
  virtual BOOL OnMessagePending();
};
