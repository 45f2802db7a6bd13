#include "framework/net/zq_http_tunnel.h"

// Until the relay protocol is in, no settings configure the tunnel, so no
// socket ever routes through it.
namespace {
class CNoTunnelJob : public CZQHttpTunnel::COpenJob {
 public:
  SOCKET Run(int* pnError) override {
    *pnError = WSAENETUNREACH;
    return INVALID_SOCKET;
  }
};
}  // namespace

BOOL CZQHttpTunnel::IsConfigured(BOOL* pbConfigured) {
  *pbConfigured = FALSE;
  return TRUE;
}

std::unique_ptr<CZQHttpTunnel::COpenJob> CZQHttpTunnel::PrepareOpen(const sockaddr_in&) {
  return std::make_unique<CNoTunnelJob>();
}

void CZQHttpTunnel::Adopt(COpenJob&) {}

int CZQHttpTunnel::Send(const void*, int, int) {
  ::WSASetLastError(WSAENOTCONN);
  return SOCKET_ERROR;
}

void CZQHttpTunnel::Reset() {}
