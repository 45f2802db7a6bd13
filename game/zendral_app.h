// CZendralApp: the program's one application object. This is the part the game
// document stands on: the log writer, the game connection, the four player
// records, the room settings, the watching flags and the pending-send counter.
#pragma once

#include "afx/app.h"
#include "afx/cstring.h"
#include "framework/services/zq_launch_args.h"
#include "framework/services/zq_skin_package.h"
#include "game/channel_players.h"
#include "game/game_socket.h"
#include "game/log_file.h"
#include "game/player_info.h"
#include "game/room_settings.h"

#include <ctime>
#include <memory>
#include <string>

class CDocTemplate;
class CRunStateFile;
class CZendralDoc;
class CZQGameFrame;

// Texts of the resource library.
constexpr UINT IDS_ZQ_INTERNAL_ERROR = 3005;
constexpr UINT IDS_ZQ_SOCKET_INIT_FAILED = 104;   // "Windows 通信端口初始化失败。"
constexpr UINT IDS_ZQ_READING_GAME_DATA = 29916;  // "正在读取游戏进程数据..."
constexpr UINT IDR_ZQ_DOC_TEMPLATE = 128;

class CZendralApp : public CWinApp, public ZQRoomSettings {
  // Declared first: the connection below may refer to it.
  std::unique_ptr<CGameSocket> m_pOwnSocket;

 public:
  // The log goes to the program folder's "CZQZendrallog.txt" unless a path is
  // given; the connection is the application's own unless one is handed in
  // (the application then uses it, the caller keeps it alive).
  explicit CZendralApp(const char* pszLogPath = nullptr, CGameSocket* pSocket = nullptr);
  ~CZendralApp() override;

  // Start-up and shutdown. InitInstance is FALSE when start-up ends early.
  BOOL InitInstance() override;
  int ExitInstance() override;
  // The document template of the table, made by the program above the game
  // (the table's frame and view live there); null: start-up ends.
  virtual CDocTemplate* CreateDocTemplate() { return nullptr; }
  // The skin's chat settings (or the shipped backup) into the program folder.
  void CopyChatSkin();
  // With ZENDRAL_BOX_RECORD=1 message boxes are logged and answered with their
  // default button instead of shown (runs without a person).
  void InstallBoxRecorder();
  // AfxMessageBox's box, the system's own; logged instead while boxes are recorded.
  int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
  // The About command of the application: the frame's system menu has the box.
  void OnAppAbout() {}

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
  bool m_bBoxesRecorded = false;  // ZENDRAL_BOX_RECORD=1: boxes go into the log
  ULONG_PTR m_gdiplusToken = 0;   // GDI+ from start-up to the process's end; 0 while not started
  CString m_strLagRscFile;
  CString m_strSkinFolder;  // the installed skin package's folder, empty without one
  CZQSkinPackage m_skinPackage;
  time_t m_tStart = 0;
  int m_dispMode = 1;                   // the main frame's display mode (1 or 2)
  int m_nFirstShowCmd = SW_SHOWNORMAL;  // how start-up first shows the main window
  BOOL m_bStarted = FALSE;              // start-up has shown the main window
  CZendralDoc* m_pDoc = nullptr;        // the document, once the template made it
  CZQGameFrame* m_pFrame = nullptr;     // the main frame's side the document uses

  // The pending-send counter: the table view refuses new actions while a
  // request of the document is being sent.
  void BeginSend() { ++m_nSending; }
  int EndSend() {
    if (m_nSending > 0) --m_nSending;
    return m_nSending;
  }
  BOOL IsSending() const { return m_nSending > 0; }

  // The document set for it, else the main frame's active document.
  CZendralDoc* GetDoc() const;
  CString GetSkinFolder() const { return m_strSkinFolder; }
  // "Path" of the program's own profile key.
  CString GetProfilePath() { return GetProfileString("", "Path", ""); }

  // Connects to the launch record's server, logs in and takes the channel:
  // the seat, the players and the room settings.
  BOOL EnterChannel();
  // The channel entry after a successful login: the players of the answer into
  // the records, the room attributes into the settings. nSeat is the launch
  // record's seat (0..7; 4..7 a spectator of seat - 4), bHiddenStart its flag.
  // On FALSE *pnFailText is the text to show (0: none).
  BOOL TakeChannel(const ZQChannelPlayer* pEntries, int nPlayers, const char* pszAttr,
                   int nAttrLength, int* pnSeat, BOOL bHiddenStart, UINT* pnFailText);

  // Theme pictures by resource id: the skin folder's file, else the profile
  // folder's; empty for an unknown id.
  CString GetResPicPath(UINT nId);
  // Makes the window layered (keeping it so on a second call) and sets its
  // colour key, alpha and flags.
  static BOOL SetLayeredAttributes(HWND hWnd, COLORREF crKey, BYTE byAlpha, DWORD dwFlags);
  // The whole main window as a JPEG file in the document's snapshot folder,
  // named by the local time; the path goes into pszPath (nSize bytes).
  BOOL SnapshotWindow(char* pszPath, size_t nSize);
  CString GetSharePath();
  HMODULE GetBrowserModule() const { return m_hCefModule; }

  // The crash reporter: the switch in the shared LangRsc.ini, its start (FALSE
  // when it is switched on and cannot be created) and its end.
  int ReadCrixSwitch(int* pnAutoReport);
  BOOL StartCrashReporter(const char* pszUserName);
  void StopCrashReporter();
  // One run-state event ("key=value"); written only while the reporter is on.
  BOOL UpdateRunState(const char* pszKey, const char* pszValue);
  // One event for the reporter, made with the process's reporter handle even
  // when none was created; one the library does not take goes to the fallback file.
  void ReportEvent(int nLevel, const char* pszCategory, const char* pszDetails,
                   const char* pszTitle);
  void* m_hCrix = nullptr;
  HMODULE m_hCefModule = nullptr;
  CString m_strChatSkinIni, m_strChatSkinBak;
  std::unique_ptr<CRunStateFile> m_pRunState;  // while the crash reporter is on

  // The server shows the game to a hidden start.
  void ShowMainWindowForPlay();

  // A fresh login ticket for the page addresses; empty when none came.
  CString GetTicket();
  // Page-address texts: the program's code page to UTF-8 in place, the address
  // encoding, and UTF-8 back to the program's code page (a new text the caller owns).
  static void AnsiToUtf8(CString& str);
  static CString UrlEncode(const char* pszText);
  static std::unique_ptr<char[]> Utf8ToAnsi(const char* pszUtf8);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The connection's own log lines, into the application's log.
  class CSocketLog : public IZQLogSink {
   public:
    explicit CSocketLog(CLogFile* pLog) : m_pLog(pLog) {}
    void WriteLine(const char* pszLine) override { m_pLog->Write("%s", pszLine); }

   private:
    CLogFile* m_pLog;
  };
  CSocketLog m_socketLog{&m_log};

  // Start-up's steps.
  BOOL StartGdiplus();
  void SetMainTitle(const ZQLaunchArgs& args);
  void LoadBrowserLibrary(const std::string& strRoot);
};

// The application object of this process.
CZendralApp* ZQGetApp();
