// Page addresses of the page windows (shop, result strip, backpack, buy page)
// from their templates, and the rules over the pages' callbacks: the host an
// address names, and the callback records read with their types checked.
#pragma once

#include <string>

constexpr char kUserNamePlaceholder[] = "%UserName%";
constexpr char kTicketPlaceholder[] = "%Ticket%";
constexpr char kReturnUrlKey[] = "returnurl=";

// Every occurrence of from in text replaced by to (from not empty).
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// The address to load and the one to log. The user name (UTF-8) and the ticket
// go in URL-encoded (a ticket's '+', '&' or '#' would otherwise change the
// address); the logged address keeps "%Ticket%" in place of the ticket.
// With bEncodeReturnUrl the text after the first "returnurl=" is encoded in
// place (only there) by pfnEncodeTail (none: ZQUrlEncode of the bytes as they are).
struct PageAddress {
  std::string url;
  std::string logged;
};
PageAddress BuildPageAddress(const std::string& strTemplate, const std::string& strUserUtf8,
                             const std::string& strTicket, bool bEncodeReturnUrl,
                             std::string (*pfnEncodeTail)(const std::string&) = nullptr);

// The host (lower case, without port or user part) of an http or https address;
// empty when it has none.
std::string PageHost(const std::string& url);

// What a page's callback asks for, read from its JSON text.
struct PageCallback {
  int nMsgId = 0;
  int nItemGuid = 0;
  int nPropType = 0;
  int nEffectType = 0;
  int nAction = 0;
};
// False when the text is empty or not JSON, when the root or "data" is not an
// object, or when a member that is present is not an integer (absent ones read
// as 0); pbHasData says whether "data" held any of the members.
bool ParsePageCallback(const char* pszText, PageCallback* pOut, bool* pbHasData = nullptr);
