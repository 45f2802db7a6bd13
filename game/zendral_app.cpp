/*
 * Starts the application's log, takes a channel's players and settings into the application
 * object, and turns a hidden start into a visible game. TakeChannel and ShowMainWindowForPlay work
 * as a pair through two flags: the first keeps the real spectator state in m_bTrueWatch, the
 * second copies it back into m_bWatch. ShowMainWindowForPlay therefore has to come after
 * TakeChannel.
 */
#include "game/zendral_app.h"

#include "afx/frame.h"
#include "framework/widgets/zq_wait_dlg.h"
#include "game/run_state.h"
#include "game/table_view_iface.h"
#include "game/zendral_doc.h"

CZendralApp* ZQGetApp() { return dynamic_cast<CZendralApp*>(AfxGetApp()); }

BEGIN_MESSAGE_MAP(CZendralApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CZendralApp::CZendralApp(const char* pszLogPath, CGameSocket* pSocket)
    : m_socket(pSocket ? *pSocket : *(m_pOwnSocket = std::make_unique<CGameSocket>())) {
  m_tStart = std::time(nullptr);
  for (PlayerInfo& p : m_aPlayers) p.nPlace = -1;
  m_log.SetPath(pszLogPath ? CString(pszLogPath) : CLogFile::DefaultPath());
  m_log.Start();
  m_socket.SetLogSink(&m_socketLog);
}

CZendralDoc* CZendralApp::GetDoc() const {
  // A document set directly wins; otherwise a missing main window, or one that is no frame, gives
  // null.
  if (m_pDoc) return m_pDoc;
  auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  return pFrame ? dynamic_cast<CZendralDoc*>(pFrame->GetActiveDocument()) : nullptr;
}

BOOL CZendralApp::TakeChannel(const ZQChannelPlayer* pEntries, int nPlayers, const char* pszAttr,
                              int nAttrLength, int* pnSeat, BOOL bHiddenStart, UINT* pnFailText) {
  *pnFailText = 0;
  m_nPlayerCount = nPlayers;
  // An impossible seat fails without a text to show. Seat 6 passes and leaves as seat 2 with
  // m_bWatch set.
  if (*pnSeat >= 8 || *pnSeat < 0) return FALSE;
  m_bWatch = FALSE;
  if (*pnSeat > 3) {
    m_bWatch = TRUE;
    *pnSeat -= 4;  // a spectator sits where the watched player sits
  }
  if (!ZQPlacePlayers(pEntries, nPlayers, *pnSeat, m_aPlayers, m_anGender)) {
    m_socket.Close();
    *pnFailText = IDS_ZQ_INTERNAL_ERROR;
    return FALSE;
  }
  m_log.Write("%s(%d), dwAttrLen:%d", ZQ_LOGPOS(kLogApp), nAttrLength);
  if (nAttrLength != 0) ZQReadRoomAttributes(pszAttr, nAttrLength, this);
  // Runs even when no attributes came.
  ZQFinishRoomSettings(this);
  m_log.Write("%s(%d), arg.nSeat:%d", ZQ_LOGPOS(kLogApp), *pnSeat);
  m_nRoomLevel = 0;
  // Saved before a hidden start forces m_bWatch on; the other way round, a hidden player would
  // stay a spectator once the window shows.
  m_bTrueWatch = m_bWatch;
  if (bHiddenStart) m_bWatch = TRUE;
  // Bounded by 4 as well, the size of m_aPlayers, whatever count the caller passes.
  for (int i = 0; i < nPlayers && i < 4; ++i) m_aPlayers[i].dwStatus = 0;
  m_log.Write("%s(%d)", ZQ_LOGPOS(kLogApp));
  return TRUE;
}

void CZendralApp::ShowMainWindowForPlay() {
  // The wait window of a hidden start goes as the game shows.
  if (auto* pWait = static_cast<CZQWaitDlg*>(m_pWaitDlg)) {
    pWait->DestroyWindow();
    delete pWait;
  }
  m_pWaitDlg = nullptr;
  if (m_pFrame) m_pFrame->ShowForPlay(m_nShowCmd);
  m_bWatch = m_bTrueWatch;
}
