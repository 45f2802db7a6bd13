// CZendralApp: the program's one application object. This is the part the game
// document stands on: the log writer, the game connection, the four player
// records, the room settings, the watching flags and the pending-send counter.
#pragma once

#include "afx/app.h"
#include "afx/cstring.h"
#include "framework/services/zq_skin_package.h"
#include "game/channel_players.h"
#include "game/game_socket.h"
#include "game/log_file.h"
#include "game/player_info.h"
#include "game/room_settings.h"

#include <ctime>
#include <memory>

class CZendralDoc;
class CZQGameFrame;

// Texts of the resource library.
constexpr UINT IDS_ZQ_INTERNAL_ERROR = 3005;

class CZendralApp : public CWinApp, public ZQRoomSettings {
  // Declared first: the connection below may refer to it.
  std::unique_ptr<CGameSocket> m_pOwnSocket;

 public:
  // The log goes to the program folder's "CZQZendrallog.txt" unless a path is
  // given; the connection is the application's own unless one is handed in
  // (the application then uses it, the caller keeps it alive).
  explicit CZendralApp(const char* pszLogPath = nullptr, CGameSocket* pSocket = nullptr);
  ~CZendralApp() override;

  // attributes
  CLogFile m_log;
  int m_nShowCmd = SW_SHOWNORMAL;
  CGameSocket& m_socket;
  BOOL m_bWatch = FALSE;      // hidden and following the game (a spectator, or a hidden start)
  BOOL m_bTrueWatch = FALSE;  // a spectator
  PlayerInfo m_aPlayers[4] = {};
  int m_anGender[4] = {};  // by absolute seat: even male, odd female
  int m_nPlayerCount = 0;
  BOOL m_bGameShown = TRUE;
  void* m_pWaitDlg = nullptr;
  int m_nSending = 0;
  BOOL m_bCrixOn = FALSE;
  CString m_strLagRscFile;
  CZQSkinPackage m_skinPackage;
  time_t m_tStart = 0;
  CZendralDoc* m_pDoc = nullptr;     // the document, once the template made it
  CZQGameFrame* m_pFrame = nullptr;  // the main frame's side the document uses

  // The pending-send counter: the table view refuses new actions while a
  // request of the document is being sent.
  void BeginSend() { ++m_nSending; }
  int EndSend() {
    if (m_nSending > 0) --m_nSending;
    return m_nSending;
  }
  BOOL IsSending() const { return m_nSending > 0; }

  CZendralDoc* GetDoc() const { return m_pDoc; }

  // Connects to the launch record's server, logs in and takes the channel:
  // the seat, the players and the room settings.
  BOOL EnterChannel();
  // The channel entry after a successful login: the players of the answer into
  // the records, the room attributes into the settings. nSeat is the launch
  // record's seat (0..7; 4..7 a spectator of seat - 4), bHiddenStart its flag.
  // On FALSE *pnFailText is the text to show (0: none).
  BOOL TakeChannel(const ZQChannelPlayer* pEntries, int nPlayers, const char* pszAttr,
                   int nAttrLength, int* pnSeat, BOOL bHiddenStart, UINT* pnFailText);

  // The server shows the game to a hidden start.
  void ShowMainWindowForPlay();

  // A fresh login ticket for the page addresses; empty when none came.
  CString GetTicket();
  // Page-address texts: the program's code page to UTF-8 in place, the address
  // encoding, and UTF-8 back to the program's code page (a new text the caller owns).
  static void AnsiToUtf8(CString& str);
  static CString UrlEncode(const char* pszText);
  static std::unique_ptr<char[]> Utf8ToAnsi(const char* pszUtf8);
};

// The application object of this process.
CZendralApp* ZQGetApp();
