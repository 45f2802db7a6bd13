// The portable half of the ticket request and the page addresses: the ticket
// server's host from its ini value, the request record and the reply's ticket,
// double-byte-aware cuts and the address encoding.
#pragma once

#include "framework/net/zq_msg.h"

#include <cstddef>
#include <string>

constexpr DWORD ZQID_TICKET = 1627;
constexpr int ZQ_TICKET_PORT = 2000;
constexpr size_t ZQ_TICKET_USER_SIZE = 20;
constexpr size_t ZQ_TICKET_SIZE = 128;

// Message 1627: the user name and the current ticket, each zero-terminated.
#pragma pack(push, 4)
struct ZQTicketRequest {
  ZQMsgHeader header;
  char szUserName[ZQ_TICKET_USER_SIZE];
  char szTicket[ZQ_TICKET_SIZE];
};
#pragma pack(pop)
static_assert(sizeof(ZQTicketRequest) == 156 && offsetof(ZQTicketRequest, szTicket) == 28,
              "ticket request layout");

// Results of the ticket request.
enum class ZQTicketResult : int {
  kOk = 0,
  kConnectFailed = 1,
  kNoServerOrNoReply = 2,  // empty host, port 0, a failed send or no reply
  kRefused = 3,            // the reply's dwResult is not 1
};

// The host of a "RegisterIP" value: the text before its first comma; a value
// without a comma, or starting with one, is the host as a whole.
std::string ZQTicketHostFromValue(const char* pszValue);

// At most nMaxBytes bytes of a code-page-936 text, never ending inside a
// double-byte character.
std::string ZQCutDbcs(const char* pszText, size_t nMaxBytes);

// The request, zero wherever no field is set; the user name is cut to 19 bytes,
// the ticket to 127.
ZQTicketRequest ZQMakeTicketRequest(const char* pszUserName, const char* pszTicket);

// The new ticket of a reply (id 1627 with bit 31): the text after the reply's
// first body word, up to its zero byte or the end of the body. FALSE when the
// reply is not one or too short to hold the word.
bool ZQReadTicketReply(const ZQMsgHeader* pReply, std::string* pTicket);

// Page-address encoding: letters, digits and "-_.~" stay, white space becomes
// "+", every other byte "%XX" in upper-case hexadecimal.
std::string ZQUrlEncode(const std::string& text);
