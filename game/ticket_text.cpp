/*
 * Converts between plain texts and the bytes of the ticket messages, and encodes text for page
 * addresses, working purely in memory. ZQMakeTicketRequest passes both texts through ZQCutDbcs so
 * that they fit their fixed fields, while ZQReadTicketReply bounds its scan by the length the
 * reply states. No state is kept between calls, and a null input text counts as empty.
 */
#include "game/ticket_text.h"

#include <cstring>

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

std::string ZQTicketHostFromValue(const char* pszValue) {
  const std::string value = pszValue ? pszValue : "";
  const size_t comma = value.find(',');
  if (comma == std::string::npos || comma == 0) return value;
  return value.substr(0, comma);
}

std::string ZQCutDbcs(const char* pszText, size_t nMaxBytes) {
  const std::string text = pszText ? pszText : "";
  size_t n = 0;
  while (n < text.size()) {
    // A lead byte that ends the text has no partner and counts as one byte. With a limit of 19 and
    // 18 bytes taken, a two-byte character would reach 20, so the cut stays at 18.
    const size_t width =
        IsLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
    if (n + width > nMaxBytes) break;
    n += width;
  }
  return text.substr(0, n);
}

ZQTicketRequest ZQMakeTicketRequest(const char* pszUserName, const char* pszTicket) {
  ZQTicketRequest r;
  // The zeros also terminate both texts, which are cut one byte short of their fields and copied
  // without a terminator.
  std::memset(&r, 0, sizeof r);
  r.header.dwMsgID = ZQID_TICKET;
  // The length covers the body alone: 156 - 8 = 148 bytes.
  r.header.dwLength = sizeof r - sizeof r.header;
  const std::string user = ZQCutDbcs(pszUserName, sizeof r.szUserName - 1);
  const std::string ticket = ZQCutDbcs(pszTicket, sizeof r.szTicket - 1);
  std::memcpy(r.szUserName, user.data(), user.size());
  std::memcpy(r.szTicket, ticket.data(), ticket.size());
  return r;
}

bool ZQReadTicketReply(const ZQMsgHeader* pReply, std::string* pTicket) {
  if (!pReply || pReply->dwMsgID != (ZQID_TICKET | ZQMSG_HAS_RESULT)) return false;
  const size_t nWord = 4;
  if (pReply->dwLength < nWord) return false;
  const char* p = reinterpret_cast<const char*>(ZQMsgBody(pReply)) + nWord;
  // A body of exactly four bytes leaves nMax at 0 and gives an empty ticket, still with true.
  const size_t nMax = pReply->dwLength - nWord;
  const void* z = std::memchr(p, 0, nMax);
  pTicket->assign(p, z ? static_cast<const char*>(z) - p : nMax);
  return true;
}

std::string ZQUrlEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned, so that bytes from 0x80 up give table indexes 0 to 15: 0xB5 becomes "%B5".
  for (unsigned char c : text) {
    const bool bAlnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (bAlnum || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
