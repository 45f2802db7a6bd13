// Entry into the game channel: the login through the connection, then the
// players and the room settings of its answer.
#include "framework/net/zq_framework_msg.h"
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_msgbox.h"
#include "game/zendral_app.h"

#include <cstdio>
#include <cstring>

namespace {

// The number the failed entry's report carries.
constexpr int kChannelEntryFailure = 617;

}  // namespace

static_assert(sizeof(ZQLoginPlayer) == sizeof(ZQChannelPlayer) &&
                  offsetof(ZQLoginPlayer, szUserName) == offsetof(ZQChannelPlayer, szUserName) &&
                  offsetof(ZQLoginPlayer, dwValue) == offsetof(ZQChannelPlayer, dwGender),
              "the login's player entry is the channel's");

BOOL CZendralApp::EnterChannel() {
  ZQLaunchArgs& args = ZQGetLaunchArgs();
  int nPlayers = 0, nAttrLength = 0;
  ZQLoginPlayer aEntries[ZQ_CHANNEL_PLAYERS] = {};
  CString strAttr;
  if (!m_socket.EnterChannel(args, &nPlayers, aEntries, &nAttrLength, &strAttr)) {
    // The connection has shown its own text; the reporter gets the event.
    char szDetails[64];
    std::snprintf(szDetails, sizeof szDetails, "can not enter channel,Vorl %d",
                  kChannelEntryFailure);
    ReportEvent(0, "game start", szDetails, "can not enter channel");
    return FALSE;
  }
  ZQChannelPlayer aPlayers[ZQ_CHANNEL_PLAYERS];
  std::memcpy(aPlayers, aEntries, sizeof aPlayers);
  int nSeat = args.nSeat;
  UINT nText = 0;
  const BOOL bOk =
      TakeChannel(aPlayers, nPlayers, strAttr, nAttrLength, &nSeat, args.nHiddenStart, &nText);
  args.nSeat = nSeat;
  if (!bOk && nText) ZQMessageBoxIdClose(nText, MB_ICONHAND, 10);
  return bOk;
}
