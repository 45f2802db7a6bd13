// The byte-level half of the HTTP relay tunnel: the requests it sends, the
// reader of a response's header block and the look-ups in it, Base64 for the
// proxy credentials. Portable: no window code; the tunnel moves the bytes.
#pragma once

#include "afx/types.h"

#include <cstddef>
#include <string>

// An IPv4 address as its four bytes in wire order, and a port.
struct ZQHttpEndpoint {
  BYTE abyAddr[4];
  int nPort;
};

// Standard Base64 (RFC 4648 alphabet, "=" fills the last group).
std::string ZQBase64(const void* pData, size_t nLength);

// "a.b.c.d", followed by ":port" unless the port is 80: the relay's Host header.
std::string ZQRelayHostText(const ZQHttpEndpoint& relay);
// "a.b.c.d:port".
std::string ZQEndpointText(const ZQHttpEndpoint& ep);

// The number the relay reads as the server's address: the address bytes in
// wire order read as a little-endian word (1.2.3.4 is 67305985).
DWORD ZQRelayServerIp(const ZQHttpEndpoint& server);
// The port's two wire-order bytes read as a little-endian word (8000 is 16415).
WORD ZQRelayServerPort(const ZQHttpEndpoint& server);

// Makes the line the request's last header.
void ZQAddHeader(std::string& strRequest, const std::string& strLine);

// "CONNECT a.b.c.d:port HTTP/1.1" with its fixed headers and, when given, the
// authorization line last.
std::string ZQBuildConnectRequest(const ZQHttpEndpoint& server, const std::string& strAuthLine);
// The download channel's GET and the upload channel's POST. The target is
// the relay's path, or, through a forward proxy, its absolute URI
// ("http://a.b.c.d:port/default.asp..."): pszProxiedRelay names the relay then.
struct ZQRelayRequest {
  const ZQHttpEndpoint* pProxiedRelay;  // null: straight to the relay
  std::string strHost;                  // the Host header
  std::string strRedirectLine;          // empty before any redirect
  std::string strAuthLine;              // empty without credentials
};
std::string ZQBuildDownRequest(const ZQRelayRequest& req, const ZQHttpEndpoint& server);
constexpr DWORD ZQRELAY_UPLOAD_LENGTH = 0x40000000u;
std::string ZQBuildUpRequest(const ZQRelayRequest& req, const char* pszSerial);

// Reads a response's header block byte by byte as it comes, up to the blank
// line (CR LF CR LF or LF LF), never past it: what follows is the server's
// stream. At most 1024 bytes.
class CZQHeaderReader {
 public:
  static constexpr size_t kMaxBlock = 1024;
  enum class State { Reading, Done, TooLong };

  // How many bytes may be read next without crossing the end of the block.
  size_t Wanted() const;
  // Takes bytes (at most Wanted()).
  State Feed(const BYTE* p, size_t n);
  State GetState() const { return m_state; }
  const std::string& Block() const { return m_block; }
  void Reset() {
    m_block.clear();
    m_state = State::Reading;
  }

 private:
  std::string m_block;
  State m_state = State::Reading;
};

// The status code of a header block: the number after the first blank of its
// first 510 characters; -1 when there is none.
int ZQParseStatus(const std::string& strBlock);
// The value of a header, its name matched whole and without regard to case at
// the start of a line; one blank after the colon is skipped; the value runs to
// the end of its line and is cut to nMaxValue characters.
bool ZQGetHeaderValue(const std::string& strBlock, const char* pszName, size_t nMaxValue,
                      std::string* pValue);
// "a.b.c.d:port" (at most 127 characters, port 1..65535).
bool ZQParseHostPort(const std::string& strText, ZQHttpEndpoint* pOut);

// What the relay's answer to the download channel's GET says.
struct ZQDownAnswer {
  enum class Kind {
    Interim,    // 100: another header block follows
    Connected,  // 200 with a SERIALNO: the server's stream follows the block
    Redirect,   // 302 with a Location: the redirect line is to be kept
    Failed,     // anything else
  };
  Kind kind = Kind::Failed;
  std::string strSerial;        // Connected: at most 127 characters
  std::string strRedirectLine;  // Redirect: "Redirect-Route: value", at most 127 characters
  bool bRelayMoved = false;     // Redirect: the Location named a relay to try next
  ZQHttpEndpoint relay = {};
};
ZQDownAnswer ZQReadDownAnswer(const std::string& strBlock);
