// The ticket request: the player's current ticket from the lobby's room record,
// exchanged for a new one at the ticket server over a short connection of its
// own. Tickets are never written to the log.
#pragma once

#include "afx/cstring.h"
#include "game/ticket_text.h"

#include <windows.h>

#include <string>

// LangRsc.ini's section and key that name the ticket server.
constexpr char ZQ_TICKET_SECTION[] = "RegisterIP";
constexpr char ZQ_TICKET_KEY[] = "TicketServer";

// Exchanges the current ticket; *pTicket is set only on kOk. Nothing is shown
// to the player.
ZQTicketResult RequestNewTicket(const char* pszHost, int nPort, const char* pszUserName,
                                const char* pszTicket, CString* pTicket);
BOOL RequestNewTicketOk(CString* pTicket, const char* pszHost, int nPort, const char* pszUserName,
                        const char* pszTicket);

// The current ticket of the lobby's room record, read under the lobby's mutex
// (read all the same when the wait fails); empty without a record.
std::string ZQReadRoomTicket();

// The ticket server's host from "LangRsc.ini" in a shared folder; empty
// without the folder, the file or the value.
std::string ZQTicketServerHost(const std::string& strShareFolder);
