/*
 * Builds and parses the interconnect proxy's short texts with plain string functions that share no
 * state, so they can be called in any order.
 */
#include "framework/net/zq_teln_proxy_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string ZQTelnScrambleName(const char* pszName, bool bScramble) {
  if (!pszName) return std::string();
  if (!bScramble) return pszName;
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = pszName; *p; ++p) {
    // "80" becomes "0F07": 0x38 ^ 0x37 is 0x0F and 0x30 ^ 0x37 is 0x07.
    const unsigned char b = static_cast<unsigned char>(*p) ^ ZQ_TELN_NAME_KEY;
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

bool ZQTelnLineServesPort(const char* pszLine, int nPort, std::string* pAddress) {
  if (!pszLine) return false;
  const char* semi = std::strchr(pszLine, ';');
  if (!semi) return false;
  std::string address(pszLine, size_t(semi - pszLine));
  if (address.size() > 39) address.resize(39);
  for (const char* p = semi + 1; *p;) {
    const char* next = std::strchr(p, ';');
    const std::string piece(p, next ? size_t(next - p) : std::strlen(p));
    // An empty piece, as in "host;;80", is skipped because atoi would read it as port 0. Since
    // atoi stops at the first non-digit, "80 " still matches 80.
    if (!piece.empty() && std::atoi(piece.c_str()) == nPort) {
      *pAddress = address;
      return true;
    }
    if (!next) break;
    p = next + 1;
  }
  return false;
}

std::string ZQTelnLogLine(const std::tm& when, unsigned long nProcessId, const char* pszMessage) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%y/%m/%d %H:%M:%S", &when);
  char head[64];
  std::snprintf(head, sizeof head, "%s %5lu ", stamp, nProcessId);
  return std::string(head) + (pszMessage ? pszMessage : "") + "\n";
}
