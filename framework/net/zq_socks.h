// SOCKS4, SOCKS4a and SOCKS5 (with user name and password) client handshakes as
// byte machines: the socket writes Output(), reads exactly Wanted() bytes and
// feeds them back until the handshake is done or failed.
#pragma once

#include "afx/types.h"

#include <string>
#include <vector>

// Four decimal parts 0..255 separated by dots; the address in wire order.
bool ZQParseDottedIPv4(const char* psz, BYTE out[4]);

class CZQSocksHandshake {
 public:
  enum class State { Running, Done, Failed };

  // SOCKS4, or SOCKS4a when the host is not a dotted IPv4 address.
  void StartSocks4(const char* pszHost, WORD nPort, const char* pszUserId);
  void StartSocks5(const char* pszHost, WORD nPort, const char* pszUser, const char* pszPass);

  // Bytes to write before the next read; empty when there are none.
  const std::vector<BYTE>& Output() const { return m_out; }
  void OutputSent() { m_out.clear(); }
  // Bytes to read next, exactly; 0 once done or failed.
  size_t Wanted() const { return m_state == State::Running ? m_nWanted : 0; }
  State Feed(const BYTE* p, size_t n);
  State GetState() const { return m_state; }

 private:
  enum class Step { Socks4Reply, Greeting, Auth, ReplyHead, ReplyTail };

  State Fail() {
    m_state = State::Failed;
    m_out.clear();
    return m_state;
  }
  void Expect(Step step, size_t n) {
    m_step = step;
    m_nWanted = n;
  }
  void QueueRequest();

  State m_state = State::Failed;
  Step m_step = Step::Socks4Reply;
  size_t m_nWanted = 0;
  std::vector<BYTE> m_out;
  std::string m_host, m_user, m_pass;
  WORD m_nPort = 0;
};
