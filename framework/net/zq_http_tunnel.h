// CZQHttpTunnel: carries a connection over HTTP (a CONNECT through an HTTP
// proxy, or the relay server's download and upload channels). Every framework
// socket holds one and uses it when the proxy settings configure it.
//
// The tunnel is opened on the socket's connect worker. So that a worker the
// socket gave up never touches the tunnel, the open runs as a job that owns
// copies of everything it needs; the socket hands a finished job back with
// Adopt on its own thread.
#pragma once

#include "afx/types.h"

#include <winsock2.h>

#include <memory>

class CZQHttpTunnel {
 public:
  class COpenJob {
   public:
    virtual ~COpenJob() = default;
    // Runs on the connect worker: the socket the server's bytes arrive on, or
    // INVALID_SOCKET with a Windows Sockets code in *pnError.
    virtual SOCKET Run(int* pnError) = 0;
  };

  CZQHttpTunnel() = default;
  virtual ~CZQHttpTunnel() { Reset(); }
  CZQHttpTunnel(const CZQHttpTunnel&) = delete;
  CZQHttpTunnel& operator=(const CZQHttpTunnel&) = delete;

  // Reads the settings; *pbConfigured is TRUE when they configure the tunnel.
  BOOL IsConfigured(BOOL* pbConfigured);
  // A job that opens the tunnel to the game server (address in network order).
  std::unique_ptr<COpenJob> PrepareOpen(const sockaddr_in& addrServer);
  // Takes over the channels of a job whose Run succeeded.
  void Adopt(COpenJob& job);
  // Writes to the upload channel (or the CONNECT stream): what send returns.
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags);
  virtual void Close() { Reset(); }
  void Reset();
};
