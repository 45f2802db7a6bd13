/*
 * Trades a stored ticket for a new one over a socket that lives for a single request, and supplies
 * the two inputs of that trade. ZQReadRoomTicket copies the current ticket out of shared memory,
 * and ZQTicketServerHost takes the server's name from an ini file. RequestNewTicket then connects,
 * sends, reads the result word and only afterwards the ticket text. The functions share no state,
 * and building and parsing the messages is left to the ticket_text functions.
 */
#include "game/ticket_request.h"

#include "framework/net/zq_game_socket.h"
#include "framework/services/zq_lobby.h"
#include "game/log_file.h"
#include "game/named_mutex_lock.h"
#include "game/zendral_app.h"

#include <cstring>
#include <memory>

namespace {

// The record is mapped only as far as the ticket field reaches, read-only.
constexpr DWORD kRoomView = ZQ_ROOM_TICKET + ZQ_TICKET_SIZE;
static_assert(kRoomView <= ZQ_ROOM_RECORD_SIZE, "the ticket lies inside the room record");

// Null when the process has no CZendralApp object; the callers then skip the log line, so a
// request also works without the application.
CLogFile* AppLog() {
  CZendralApp* app = ZQGetApp();
  return app ? &app->m_log : nullptr;
}

}  // namespace

ZQTicketResult RequestNewTicket(const char* pszHost, int nPort, const char* pszUserName,
                                const char* pszTicket, CString* pTicket) {
  if (!pszHost || !*pszHost || nPort == 0) return ZQTicketResult::kNoServerOrNoReply;
  auto socket = std::make_unique<CZQGameSocket>();
  socket->m_bPrompt = FALSE;
  socket->m_bTunnelAllowed = FALSE;
  if (!socket->Connect(pszHost, nPort, FALSE)) return ZQTicketResult::kConnectFailed;
  if (CLogFile* log = AppLog())
    log->Write("%s(%d), RequestNewTicket Connect success", ZQ_LOGPOS(kLogTicket));

  const ZQTicketRequest request = ZQMakeTicketRequest(pszUserName, pszTicket);
  ZQMsgHeader* pReply = nullptr;
  // A send that succeeds but leaves pReply null counts as a failure too, because everything below
  // dereferences it.
  if (!socket->SendMsg(&request.header, &pReply, ZQID_TICKET | ZQMSG_HAS_RESULT) || !pReply) {
    socket->Close();
    return ZQTicketResult::kNoServerOrNoReply;
  }
  const DWORD dwResult = ZQMsgResult(pReply);
  if (CLogFile* log = AppLog())
    log->Write("%s(%d), RequestNewTicket dwResult:%d", ZQ_LOGPOS(kLogTicket), int(dwResult));
  std::string ticket;
  // The result is tested first, so a refusal's body is never parsed for a ticket. A result of 1
  // whose body cannot be read also ends as kRefused.
  if (dwResult != 1 || !ZQReadTicketReply(pReply, &ticket)) {
    socket->Close();
    return ZQTicketResult::kRefused;
  }
  // Copied out before the close frees the reply with its slot.
  *pTicket = ticket.c_str();
  if (CLogFile* log = AppLog())
    log->Write("%s(%d), RequestNewTicket success", ZQ_LOGPOS(kLogTicket));
  socket->Close();
  return ZQTicketResult::kOk;
}

BOOL RequestNewTicketOk(CString* pTicket, const char* pszHost, int nPort, const char* pszUserName,
                        const char* pszTicket) {
  return RequestNewTicket(pszHost, nPort, pszUserName, pszTicket, pTicket) == ZQTicketResult::kOk;
}

std::string ZQReadRoomTicket() {
  std::string ticket;
  CNamedMutexLock lock(ZQ_ROOM_MUTEX_NAME);
  // A null handle or view just leaves the ticket empty; the handle is closed even when mapping the
  // view fails.
  if (HANDLE h = ::OpenFileMappingA(FILE_MAP_READ, FALSE, ZQ_ROOM_RECORD_NAME)) {
    if (const void* view = ::MapViewOfFile(h, FILE_MAP_READ, 0, 0, kRoomView)) {
      const char* p = static_cast<const char*>(view) + ZQ_ROOM_TICKET;
      // Bounded by the field: a record without a zero there gives 127 bytes.
      ticket.assign(p, strnlen(p, ZQ_TICKET_SIZE - 1));
      ::UnmapViewOfFile(view);
    }
    ::CloseHandle(h);
  }
  lock.Release();
  return ticket;
}

std::string ZQTicketServerHost(const std::string& strShareFolder) {
  if (strShareFolder.empty()) return "";
  std::string ini = strShareFolder;
  // The empty folder had to return earlier, since back() needs at least one character. "D:\Share"
  // and "D:\Share\" lead to the same file.
  if (ini.back() != '\\') ini += '\\';
  ini += "LangRsc.ini";
  char value[1024] = {};
  ::GetPrivateProfileStringA(ZQ_TICKET_SECTION, ZQ_TICKET_KEY, "", value, sizeof value,
                             ini.c_str());
  return ZQTicketHostFromValue(value);
}
