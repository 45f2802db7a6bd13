// A report server for the tests: listens on loopback only, on a port of its
// own, takes one report per Receive and answers it; every wait is bounded.
#pragma once

#include "outside/crix/zq_crix_wire.h"

#include <windows.h>
#include <winsock2.h>

#include <string>

class CrixTestServer {
 public:
  CrixTestServer() {
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 2), &wsa);
    m_listen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof a;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::listen(m_listen, 4) == 0 &&
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
      m_port = ntohs(a.sin_port);
    }
  }
  ~CrixTestServer() {
    Close();
    ::WSACleanup();
  }
  CrixTestServer(const CrixTestServer&) = delete;
  CrixTestServer& operator=(const CrixTestServer&) = delete;

  int Port() const { return m_port; }
  // Stops listening: connections are refused from here on.
  void Close() {
    if (m_listen != INVALID_SOCKET) ::closesocket(m_listen);
    m_listen = INVALID_SOCKET;
  }

  // Waits up to nTimeoutMs for a connection, reads one report with short reads
  // and, when it is whole, answers with nStatus. False with a reason otherwise.
  bool Receive(DWORD nTimeoutMs, uint32_t nStatus, ZQCrixReport* pOut, std::string* pWhy) {
    if (!Wait(nTimeoutMs)) return Why(pWhy, "no connection");
    SOCKET s = ::accept(m_listen, nullptr, nullptr);
    if (s == INVALID_SOCKET) return Why(pWhy, "accept failed");
    DWORD timeout = nTimeoutMs;
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                 sizeof timeout);
    CZQCrixReader reader;
    char buf[1000];
    while (reader.GetState() == CZQCrixReader::State::NeedMore) {
      const int got = ::recv(s, buf, sizeof buf, 0);
      if (got <= 0) break;
      reader.Feed(buf, size_t(got));
    }
    const bool whole = reader.GetState() == CZQCrixReader::State::Done;
    if (whole) {
      const std::string answer = ZQCrixAnswer(nStatus);
      ::send(s, answer.data(), int(answer.size()), 0);
      *pOut = reader.Report();
    }
    ::closesocket(s);
    return whole || Why(pWhy, std::string("report: ") + ZQCrixReadErrorName(reader.Error()));
  }

  // True when a connection is waiting to be accepted now.
  bool Pending() { return Wait(0); }

 private:
  bool Wait(DWORD nTimeoutMs) {
    if (m_listen == INVALID_SOCKET) return false;
    fd_set r;
    FD_ZERO(&r);
    FD_SET(m_listen, &r);
    timeval tv{LONG(nTimeoutMs / 1000), LONG(nTimeoutMs % 1000) * 1000};
    return ::select(0, &r, nullptr, nullptr, &tv) == 1;
  }
  static bool Why(std::string* pWhy, const std::string& text) {
    if (pWhy) *pWhy = text;
    return false;
  }

  SOCKET m_listen = INVALID_SOCKET;
  int m_port = 0;
};
