/*
 * Builds the HTTP request texts that reach a game server through a proxy's CONNECT or through a
 * relay page, and interprets the relay's answers. The relay uses two requests: a GET that names
 * the server, and a POST that carries the serial number returned for it. Answer bytes collect in
 * CZQHeaderReader until the header block is complete; ZQReadDownAnswer then sorts the block by
 * status, using ZQParseStatus and ZQGetHeaderValue. A redirect yields a header line, and sometimes
 * a new relay address, for the next GET.
 */
#include "framework/net/zq_http_proto.h"

#include "framework/net/zq_socks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr char kRelayPath[] = "/default.asp";

// Handles ASCII letters only, so header names compare the same under any locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// A proxy needs the absolute address to know where to forward the request; a relay reached
// directly gets only the path.
std::string Target(const ZQRelayRequest& req) {
  if (!req.pProxiedRelay) return kRelayPath;
  return "http://" + ZQRelayHostText(*req.pProxiedRelay) + kRelayPath;
}

void AddOptional(std::string& request, const std::string& line) {
  // An empty line must be skipped: ZQAddHeader would turn it into the blank line that ends the
  // headers, with a stray line break after it.
  if (!line.empty()) ZQAddHeader(request, line);
}
}  // namespace

std::string ZQBase64(const void* pData, size_t nLength) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const BYTE* p = static_cast<const BYTE*>(pData);
  std::string out;
  // Four characters for each three bytes, rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((nLength + 2) / 3 * 4);
  for (size_t i = 0; i < nLength; i += 3) {
    const size_t left = nLength - i;
    // Bytes missing at the end count as zero, and "=" replaces the digits they would have filled.
    // The single byte 0x4D makes the group 0x4D0000, digits 19 and 16, and so "TQ==".
    const DWORD group = DWORD(p[i]) << 16 | (left > 1 ? DWORD(p[i + 1]) << 8 : 0) |
                        (left > 2 ? DWORD(p[i + 2]) : 0);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

std::string ZQEndpointText(const ZQHttpEndpoint& ep) {
  // Four three-digit parts with dots, a colon and the longest int take 27 characters, so the text
  // always fits.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u:%d", ep.abyAddr[0], ep.abyAddr[1], ep.abyAddr[2],
                ep.abyAddr[3], ep.nPort);
  return buf;
}

std::string ZQRelayHostText(const ZQHttpEndpoint& relay) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", relay.abyAddr[0], relay.abyAddr[1],
                relay.abyAddr[2], relay.abyAddr[3]);
  std::string host = buf;
  // Port 80 is the default for HTTP and is left out of the host text.
  if (relay.nPort != 80) host += ":" + std::to_string(relay.nPort);
  return host;
}

DWORD ZQRelayServerIp(const ZQHttpEndpoint& server) {
  const BYTE* a = server.abyAddr;
  // The first address byte becomes the lowest: bytes 1, 2, 3, 4 give 0x04030201, which goes into
  // the query as the decimal 67305985.
  return DWORD(a[0]) | DWORD(a[1]) << 8 | DWORD(a[2]) << 16 | DWORD(a[3]) << 24;
}

WORD ZQRelayServerPort(const ZQHttpEndpoint& server) {
  const WORD port = WORD(server.nPort);
  // Swaps the two bytes of the port: 8000 is 0x1F40 and becomes 0x401F, sent as 16415.
  return WORD((port >> 8) | (port & 0xFF) << 8);
}

// Expects a request that ends in a blank line. Cutting at the last CR removes that blank line, the
// new header takes its place, and a fresh blank line closes the request again.
void ZQAddHeader(std::string& strRequest, const std::string& strLine) {
  const size_t cr = strRequest.rfind('\r');
  if (cr != std::string::npos) strRequest.resize(cr);
  strRequest += strLine;
  strRequest += "\r\n\r\n";
}

std::string ZQBuildConnectRequest(const ZQHttpEndpoint& server, const std::string& strAuthLine) {
  std::string r = "CONNECT " + ZQEndpointText(server) +
                  " HTTP/1.1\r\nContent-Type: text/html\r\nProxy-Connection: Keep-Alive\r\n"
                  "Content-length: 0\r\n\r\n";
  AddOptional(r, strAuthLine);
  return r;
}

std::string ZQBuildDownRequest(const ZQRelayRequest& req, const ZQHttpEndpoint& server) {
  char query[160];
  std::snprintf(query, sizeof query,
                "?SERIALNO=%s&METHOD=%s&USERID=%s&SERVERIP=%u&SERVERPORT=%d HTTP/1.0\r\n", "",
                "CONNECT", "", unsigned(ZQRelayServerIp(server)), int(ZQRelayServerPort(server)));
  std::string r = "GET " + Target(req) + query +
                  "Accept: */*\r\nAccept-Language: zh-cn\r\nAccept-Encoding: gzip, deflate\r\n"
                  "USERAGENT: ZQHTTPCLIENT\r\nCache-Control: no-cache, max-age=0\r\nHost: " +
                  req.strHost + "\r\nConnection: keep-alive\r\n\r\n";
  // Both lines are optional, and each goes in front of the blank line, so the redirect line
  // precedes the authorisation line.
  AddOptional(r, req.strRedirectLine);
  AddOptional(r, req.strAuthLine);
  return r;
}

// Builds the headers only. The length announced is the fixed upload length, not the size of one
// message, and a null serial is sent as an empty value.
std::string ZQBuildUpRequest(const ZQRelayRequest& req, const char* pszSerial) {
  std::string r = "POST " + Target(req) +
                  " HTTP/1.0\r\nUSERAGENT: ZQHTTPCLIENT\r\nMETHOD: SEND\r\nSERIALNO: " +
                  std::string(pszSerial ? pszSerial : "") + "\r\nHost: " + req.strHost +
                  "\r\nContent-Length: " + std::to_string(ZQRELAY_UPLOAD_LENGTH) +
                  "\r\nProxy-Connection: Keep-Alive\r\nCache-Control: no-cache, max-age=0\r\n"
                  "Content-Type: application/octet-stream\r\n\r\n";
  AddOptional(r, req.strAuthLine);
  return r;
}

// Tells the caller how many bytes to read next without running past the header block into the data
// behind it. After "\r\n" it asks for 1, and after the following "\r" for 1 again.
size_t CZQHeaderReader::Wanted() const {
  if (m_state != State::Reading) return 0;
  const size_t room = kMaxBlock - m_block.size();
  const size_t n = m_block.size();
  // The fewest bytes that could end the block: one after a line feed (LF LF)
  // or after CR LF CR, two otherwise.
  size_t want = 2;
  if (n >= 1 && m_block[n - 1] == '\n') want = 1;
  if (n >= 3 && m_block.compare(n - 3, 3, "\r\n\r") == 0) want = 1;
  return want < room ? want : room;
}

// Stops at the byte that completes the block and ignores the rest of the input, so the caller
// should pass no more than Wanted() gave. The end is tested before the size limit, so a block that
// ends exactly at the limit is Done.
CZQHeaderReader::State CZQHeaderReader::Feed(const BYTE* p, size_t n) {
  for (size_t i = 0; i < n && m_state == State::Reading; ++i) {
    m_block += char(p[i]);
    const size_t len = m_block.size();
    if ((len >= 2 && m_block.compare(len - 2, 2, "\n\n") == 0) ||
        (len >= 4 && m_block.compare(len - 4, 4, "\r\n\r\n") == 0))
      m_state = State::Done;
    else if (len >= kMaxBlock)
      m_state = State::TooLong;
  }
  return m_state;
}

// Takes the number after the first space: "HTTP/1.0 200 OK" gives 200. Missing digits or a number
// run into other text, such as "200x", give -1.
int ZQParseStatus(const std::string& strBlock) {
  const std::string head = strBlock.substr(0, 510);
  size_t i = head.find(' ');
  if (i == std::string::npos) return -1;
  while (i < head.size() && head[i] == ' ') ++i;
  int status = 0, digits = 0;
  // Nine digits always fit an int; a tenth is left unread and makes the check below fail.
  while (i < head.size() && head[i] >= '0' && head[i] <= '9' && digits < 9) {
    status = status * 10 + (head[i] - '0');
    ++digits;
    ++i;
  }
  if (digits == 0) return -1;
  if (i < head.size() && head[i] != ' ' && head[i] != '\r' && head[i] != '\n') return -1;
  return status;
}

// The first line with a matching name wins, regardless of case, and its value is cut to nMaxValue
// characters. When nothing matches, *pValue keeps its old content.
bool ZQGetHeaderValue(const std::string& strBlock, const char* pszName, size_t nMaxValue,
                      std::string* pValue) {
  const size_t nameLen = std::strlen(pszName);
  size_t line = 0;
  while (line < strBlock.size()) {
    size_t end = strBlock.find('\n', line);
    if (end == std::string::npos) end = strBlock.size();
    // The colon must directly follow the name within the same line, so a longer name that starts
    // alike doesn't match.
    bool match = line + nameLen < end && strBlock[line + nameLen] == ':';
    for (size_t k = 0; match && k < nameLen; ++k)
      match = Lower(strBlock[line + k]) == Lower(pszName[k]);
    if (match) {
      size_t v = line + nameLen + 1;
      if (v < end && strBlock[v] == ' ') ++v;
      size_t stop = v;
      while (stop < end && strBlock[stop] != '\r') ++stop;
      *pValue = strBlock.substr(v, stop - v).substr(0, nMaxValue);
      return true;
    }
    line = end + 1;
  }
  return false;
}

// Accepts only a dotted IPv4 address with a port from 1 to 65535; host names fail. *pOut is
// written only on success.
bool ZQParseHostPort(const std::string& strText, ZQHttpEndpoint* pOut) {
  if (strText.size() > 127) return false;
  const size_t colon = strText.find(':');
  if (colon == std::string::npos) return false;
  const std::string host = strText.substr(0, colon), port = strText.substr(colon + 1);
  ZQHttpEndpoint ep = {};
  if (!ZQParseDottedIPv4(host.c_str(), ep.abyAddr)) return false;
  // Five digits keep atoi within range, at most 99999, and the range check below rejects what is
  // above 65535.
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  ep.nPort = std::atoi(port.c_str());
  if (ep.nPort < 1 || ep.nPort > 65535) return false;
  *pOut = ep;
  return true;
}

// The kind changes only when the answer is usable: a 200 without a serial or a 302 without a
// location keeps the initial kind, as does any other status.
ZQDownAnswer ZQReadDownAnswer(const std::string& strBlock) {
  ZQDownAnswer a;
  std::string value;
  switch (ZQParseStatus(strBlock)) {
    case 100:
      a.kind = ZQDownAnswer::Kind::Interim;
      break;
    case 200:
      if (ZQGetHeaderValue(strBlock, "SERIALNO", 127, &value) && !value.empty()) {
        a.kind = ZQDownAnswer::Kind::Connected;
        a.strSerial = value;
      }
      break;
    case 302:
      if (ZQGetHeaderValue(strBlock, "Location", 127, &value) && !value.empty()) {
        a.kind = ZQDownAnswer::Kind::Redirect;
        // A location that isn't an address with a port still counts as a redirect, but with
        // bRelayMoved false.
        a.bRelayMoved = ZQParseHostPort(value, &a.relay);
        // Needed because a failed lookup leaves the value alone; the location text would otherwise
        // be sent as the route.
        value.clear();
        // An absent route is still sent, with an empty value.
        ZQGetHeaderValue(strBlock, "Redirect-Route", 127, &value);
        // The prefix takes 16 of the 127 characters, so at most 111 characters of the route are
        // kept.
        a.strRedirectLine = ("Redirect-Route: " + value).substr(0, 127);
      }
      break;
    default:
      break;
  }
  return a;
}
