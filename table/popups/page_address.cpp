/*
 * Builds the addresses that the page windows load and log, extracts the host used to compare them,
 * and turns a page's JSON callback into a typed record. The address is built around a ticket mark,
 * so the loaded and the logged form come from the same text and differ only in what replaces that
 * mark. Parsing is all or nothing: the caller's record is written only on success.
 */
#include "table/popups/page_address.h"

#include "game/ticket_text.h"

#include <json/json.h>

#include <cctype>
#include <memory>

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty search text would match at every position and the loop would not end.
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Skips the inserted text, so a replacement that itself contains the search text is not
    // replaced again.
    pos += to.size();
  }
  return text;
}

namespace {

std::string EncodeReturnUrl(std::string url, std::string (*pfnEncodeTail)(const std::string&)) {
  const size_t key = url.find(kReturnUrlKey);
  if (key == std::string::npos) return url;
  // The sizeof counts the terminating zero, hence the minus one. Everything from here to the end,
  // later parameters included, is encoded as the return address.
  const size_t start = key + sizeof kReturnUrlKey - 1;
  const std::string tail = url.substr(start);
  return url.substr(0, start) + (pfnEncodeTail ? pfnEncodeTail(tail) : ZQUrlEncode(tail));
}

}  // namespace

PageAddress BuildPageAddress(const std::string& strTemplate, const std::string& strUserUtf8,
                             const std::string& strTicket, bool bEncodeReturnUrl,
                             std::string (*pfnEncodeTail)(const std::string&)) {
  // The ticket goes in last, so that no other replacement can act on its text.
  const std::string withUser =
      ReplaceAll(strTemplate, kUserNamePlaceholder, ZQUrlEncode(strUserUtf8));
  // Holds the ticket's place through the tail encoding, so the ticket is encoded once even inside
  // the return address. A user name standing there, already encoded, passes through the tail
  // encoder as well.
  const std::string ticketMark = "\x01ticket\x01";
  std::string marked = ReplaceAll(withUser, kTicketPlaceholder, ticketMark);
  if (bEncodeReturnUrl) {
    // The mark inside the tail is encoded like the rest; restore it first.
    const std::string encodedMark = ZQUrlEncode(ticketMark);
    marked = ReplaceAll(EncodeReturnUrl(marked, pfnEncodeTail), encodedMark, ticketMark);
  }
  PageAddress a;
  a.url = ReplaceAll(marked, ticketMark, ZQUrlEncode(strTicket));
  a.logged = ReplaceAll(marked, ticketMark, kTicketPlaceholder);
  return a;
}

std::string PageHost(const std::string& url) {
  size_t start;
  if (url.compare(0, 7, "http://") == 0)
    start = 7;
  else if (url.compare(0, 8, "https://") == 0)
    start = 8;
  else
    return std::string();
  size_t end = url.find_first_of("/?#", start);
  std::string authority =
      url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // The user part goes before the port is looked for, since it may hold a colon of its own:
  // "u:p@Shop:8080" ends as "shop".
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  const size_t colon = authority.find(':');
  if (colon != std::string::npos) authority.erase(colon);
  for (char& c : authority) c = char(std::tolower(static_cast<unsigned char>(c)));
  return authority;
}

namespace {

// An absent member reads as 0; a present one must be an integer in range.
bool ReadInt(const Json::Value& data, const char* pszName, int* pOut, bool* pbSeen) {
  if (!data.isMember(pszName)) return true;
  const Json::Value& v = data[pszName];
  // A string "5" or the number 5000000000 fails here, and with it the whole callback.
  if (!v.isIntegral() || !v.isInt()) return false;
  *pOut = v.asInt();
  *pbSeen = true;
  return true;
}

}  // namespace

bool ParsePageCallback(const char* pszText, PageCallback* pOut, bool* pbHasData) {
  if (pbHasData) *pbHasData = false;
  if (!pszText || !*pszText || !pOut) return false;
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  const char* end = pszText + std::char_traits<char>::length(pszText);
  if (!reader->parse(pszText, end, &root, &errors) || !root.isObject()) return false;
  PageCallback cb;
  bool seen = false;
  // Without "data" the parse still succeeds, with zeros and pbHasData false.
  if (root.isMember("data")) {
    const Json::Value& data = root["data"];
    if (!data.isObject()) return false;
    if (!ReadInt(data, "MsgId", &cb.nMsgId, &seen) ||
        !ReadInt(data, "itemguid", &cb.nItemGuid, &seen) ||
        !ReadInt(data, "proptype", &cb.nPropType, &seen) ||
        !ReadInt(data, "effectType", &cb.nEffectType, &seen) ||
        !ReadInt(data, "action", &cb.nAction, &seen))
      return false;
  }
  *pOut = cb;
  if (pbHasData) *pbHasData = seen;
  return true;
}
