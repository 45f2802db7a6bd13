// The application's ticket look-up and page-address texts.
#include "framework/services/zq_config.h"
#include "framework/services/zq_launch_params.h"
#include "game/ticket_request.h"
#include "game/zendral_app.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// One code page to another through UTF-16; empty on failure.
std::string Convert(const char* pszText, UINT nFrom, UINT nTo) {
  if (!pszText || !*pszText) return "";
  // The length of -1 makes this count include the closing zero: "ab" gives 3, so a result of 0 can
  // only mean failure.
  const int nWide = ::MultiByteToWideChar(nFrom, 0, pszText, -1, nullptr, 0);
  if (nWide <= 0) return "";
  std::wstring wide(size_t(nWide), L'\0');
  ::MultiByteToWideChar(nFrom, 0, pszText, -1, &wide[0], nWide);
  const int nOut = ::WideCharToMultiByte(nTo, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (nOut <= 0) return "";
  std::string out(size_t(nOut), '\0');
  ::WideCharToMultiByte(nTo, 0, wide.c_str(), -1, &out[0], nOut, nullptr, nullptr);
  // Left in, that zero would make size() one too large, and Utf8ToAnsi sizes its buffer by it.
  out.resize(size_t(nOut - 1));  // the converted zero
  return out;
}

}  // namespace

CString CZendralApp::GetTicket() {
  const ZQLaunchArgs& args = ZQGetLaunchArgs();
  // The length is bounded by the array, so a name that fills it without a closing zero is not read
  // past its end.
  const std::string user(args.szUserName, strnlen(args.szUserName, sizeof args.szUserName));
  const std::string current = ZQReadRoomTicket();
  const std::string host = ZQTicketServerHost(ZQGetShareFolder());
  CString ticket;
  // An empty ticket is what a failed request leaves: the page loads without one.
  RequestNewTicketOk(&ticket, host.c_str(), ZQ_TICKET_PORT, user.c_str(), current.c_str());
  m_log.Write("%s(%d) 【RequestNewTicket】 szUserName:%s, bTicket:%d", ZQ_LOGPOS(kLogApp),
              user.c_str(), ticket.IsEmpty() ? 0 : 1);
  return ticket;
}

// Text that cannot be converted leaves str empty, not unchanged.
void CZendralApp::AnsiToUtf8(CString& str) { str = Convert(str, CP_ACP, CP_UTF8).c_str(); }

CString CZendralApp::UrlEncode(const char* pszText) {
  return ZQUrlEncode(pszText ? pszText : "").c_str();
}

// The caller owns the buffer, which is never null: null, empty or unconvertible text gives an
// empty string.
std::unique_ptr<char[]> CZendralApp::Utf8ToAnsi(const char* pszUtf8) {
  const std::string ansi = Convert(pszUtf8, CP_UTF8, CP_ACP);
  // The trailing () zeroes the array, and the copy below leaves the last byte alone: "abc" takes
  // four bytes, the fourth staying zero.
  std::unique_ptr<char[]> out(new char[ansi.size() + 1]());
  std::memcpy(out.get(), ansi.data(), ansi.size());
  return out;
}
