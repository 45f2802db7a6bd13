// An in-process game-server stand-in for the socket tests: listens on
// 127.0.0.1 with port 0 and runs a script on its own thread against the one
// client it accepts. Reads are blocking with a time-out, so a script that waits
// for bytes that never come ends instead of hanging the test.
#pragma once

#include "tests/net/net_bytes.h"

#include <windows.h>
#include <winsock2.h>

#include <atomic>
#include <functional>
#include <thread>

class PeerConn {
 public:
  explicit PeerConn(SOCKET s) : m_s(s) {}
  // Exactly n bytes, or what came before the peer closed or the time-out.
  Bytes Read(size_t n, DWORD dwTimeoutMs = 5000) {
    Bytes out;
    DWORD start = ::GetTickCount();
    while (out.size() < n && ::GetTickCount() - start < dwTimeoutMs) {
      if (!Readable(50)) continue;
      char buf[65536];
      int want = int(std::min(n - out.size(), sizeof buf));
      int got = ::recv(m_s, buf, want, 0);
      if (got <= 0) break;
      out.insert(out.end(), buf, buf + got);
    }
    return out;
  }
  // One whole message (header, result word, body).
  Bytes ReadMessage(DWORD dwTimeoutMs = 5000) {
    Bytes h = Read(8, dwTimeoutMs);
    if (h.size() < 8) return h;
    uint32_t id, len;
    std::memcpy(&id, h.data(), 4);
    std::memcpy(&len, h.data() + 4, 4);
    Bytes rest = Read((id & 0x80000000u ? 4 : 0) + size_t(len), dwTimeoutMs);
    h.insert(h.end(), rest.begin(), rest.end());
    return h;
  }
  // Keeps the connection open for the time, reading and dropping what comes.
  void Hold(DWORD dwMs) {
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < dwMs) {
      if (!Readable(20)) continue;
      char buf[4096];
      if (::recv(m_s, buf, sizeof buf, 0) <= 0) return;
    }
  }
  // TRUE when nothing arrives within the time.
  bool Quiet(DWORD dwMs) { return !Readable(dwMs); }
  // TRUE when the client has ended the connection (nothing left to read).
  bool ClosedByClient(DWORD dwMs) {
    if (!Readable(dwMs)) return false;
    char b;
    return ::recv(m_s, &b, 1, MSG_PEEK) <= 0;
  }
  void Write(const Bytes& b) {
    size_t pos = 0;
    while (pos < b.size()) {
      int n = ::send(m_s, reinterpret_cast<const char*>(b.data()) + pos, int(b.size() - pos), 0);
      if (n <= 0) return;
      pos += size_t(n);
    }
  }
  SOCKET Handle() const { return m_s; }

 private:
  bool Readable(DWORD dwMs) {
    fd_set rd;
    FD_ZERO(&rd);
    FD_SET(m_s, &rd);
    timeval tv = {long(dwMs / 1000), long(dwMs % 1000) * 1000};
    return ::select(0, &rd, nullptr, nullptr, &tv) == 1;
  }
  SOCKET m_s;
};

// A loopback port nobody listens on (one the system just handed out and took back).
inline int UnusedLoopbackPort() {
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::closesocket(s);
  return ntohs(a.sin_port);
}

class LoopbackPeer {
 public:
  LoopbackPeer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 4);
    int len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
  }
  ~LoopbackPeer() {
    Join();
    ::closesocket(m_listen);
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int Port() const { return m_port; }

  // Accepts one client and runs the script on it; the connection closes when
  // the script returns.
  void Serve(std::function<void(PeerConn&)> script) {
    m_thread = std::thread([this, script] {
      fd_set rd;
      FD_ZERO(&rd);
      FD_SET(m_listen, &rd);
      timeval tv = {10, 0};
      if (::select(0, &rd, nullptr, nullptr, &tv) != 1) return;
      SOCKET c = ::accept(m_listen, nullptr, nullptr);
      if (c == INVALID_SOCKET) return;
      BOOL one = TRUE;
      ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
      PeerConn conn(c);
      script(conn);
      ::closesocket(c);
      m_done = true;
    });
  }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  bool Done() const { return m_done; }

 private:
  SOCKET m_listen = INVALID_SOCKET;
  int m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_done{false};
};
