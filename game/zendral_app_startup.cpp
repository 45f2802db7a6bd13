// The application's start-up and shutdown: the profile, the resource library,
// the themes, the owner-draw controls, the sockets, the launch record, the
// crash reporter, the channel, the document and its windows, and the first
// message to the server once the game's handlers are in place.
#include "afx/frame.h"
#include "afx/olecontrol.h"
#include "framework/net/zq_game_socket.h"
#include "framework/paint/zq_gdiplus.h"
#include "framework/services/zq_config.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_msgbox.h"
#include "framework/services/zq_resource_lib.h"
#include "framework/services/zq_sound_manager.h"
#include "framework/services/zq_theme.h"
#include "framework/skin/zq_game_frame.h"
#include "game/run_state.h"
#include "game/wait_dlg.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "odctrl/od_theme_wnd.h"
#include "outside/cefbrowser/cef_browser.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kRegistryKey[] = "Brennolux\\Game";
constexpr char kGameName[] = "Zendral";
constexpr char kSkinIdentify[] = "Zendral_skin_1";
constexpr UINT kHandStyle = MB_ICONHAND;
constexpr int kBoxSeconds = 10;
constexpr int kODCtrlMode = 1;

// The parent of the program folder: the installation's root, where "share"
// and "zendral" sit.
std::string InstallRoot() {
  std::string s = ZQGetProgramFolder();
  const size_t slash = s.find_last_of("\\/");
  return slash == std::string::npos ? s : s.substr(0, slash);
}

}  // namespace

void CZendralApp::CopyChatSkin() {
  const std::string strFolder = ZQGetProgramFolder();
  m_strChatSkinIni = (strFolder + "\\ZQChatSkin.ini").c_str();
  m_strChatSkinBak = (strFolder + "\\ZQChatSkin.bak").c_str();
  std::string strSource = std::string(m_strChatSkinBak);
  if (!m_strSkinFolder.IsEmpty()) {
    const std::string strSkin = std::string(m_strSkinFolder) + "\\ZQChatSkin.ini";
    if (_access(strSkin.c_str(), 0) == 0) strSource = strSkin;
  }
  ::CopyFileA(strSource.c_str(), m_strChatSkinIni, FALSE);  // a failed copy keeps the old file
}

BOOL CZendralApp::InitInstance() {
  InstallBoxRecorder();
  SetRegistryKey(kRegistryKey);
  LoadStdProfileSettings(0);  // no recent-file list: the game opens no files
  if (!CheckResourceLib(kGameName)) return FALSE;
  m_skinPackage.Init(kGameName, kSkinIdentify);
  if (m_skinPackage.GetSkinPaths()) m_strSkinFolder = m_skinPackage.m_szPath1;
  CopyChatSkin();
  SetupThemePaths(kGameName, &m_skinPackage);
  const std::string strTheme = ZQGetShareFolder() + "\\odctrls\\zendral_skn.ini";
  if (!ODCtrlInit(strTheme.c_str(), kODCtrlMode)) return FALSE;
  AfxEnableControlContainer();
  StartGdiplus();
  if (!ZQSocketInit()) {
    ZQMessageBoxIdClose(IDS_ZQ_SOCKET_INIT_FAILED, kHandStyle, kBoxSeconds);
    return FALSE;
  }
  Enable3dControls();  // the system's own 3-D look: nothing to load
  if (!ZQTakeLaunchArgs()) return FALSE;
  const ZQLaunchArgs& args = ZQGetLaunchArgs();
  // A reporter that cannot be made leaves the program without a window.
  if (!StartCrashReporter(args.szUserName)) return TRUE;
  const std::string strRoot = InstallRoot();
  m_strLagRscFile = (strRoot + "\\share\\LangRsc.ini").c_str();
  LoadBrowserLibrary(strRoot);
  m_pRunState = std::make_unique<CRunStateFile>(ZQGetProgramFolder(), args.szUserName, m_tStart,
                                                m_bCrixOn != FALSE);
  m_pRunState->Write();

  if (!EnterChannel()) return FALSE;
  m_socket.DisableReceive();
  // The frame's map reads the lobby's message number: have it before any window.
  CZQGameFrameWnd::GetLobbyMessage();
  CDocTemplate* pTemplate = CreateDocTemplate();
  if (!pTemplate) return FALSE;
  AddDocTemplate(pTemplate);
  m_bGameShown = TRUE;
  if (m_bWatch) {
    m_pRunState->Update(CRunStateFile::kWatch, "1");
    m_nCmdShow = SW_HIDE;
    m_bGameShown = FALSE;
    g_soundManager.SetEnabled(FALSE);
  }
  // The template's document string names no file type: nothing is registered.
  RegisterShellFileTypes(TRUE);
  if (m_bWatch) {
    // The windows are built without being shown: the frame's saved placement
    // sets the show command again while it is created, and a hidden start
    // must not show, activate or put up its window even for a moment.
    if (CDocTemplate* pDocs = GetFirstDocTemplate()) pDocs->OpenDocumentFile(nullptr, FALSE);
  } else {
    OnFileNew();
  }
  if (!m_pMainWnd || !GetDoc()) {
    m_log.Write("%s(%d) start-up: the table's windows could not be made", ZQ_LOGPOS(kLogApp));
    return FALSE;
  }
  if (m_bWatch) {
    auto* pWait = new CWaitDlg;
    pWait->ShowMessageId(IDS_ZQ_READING_GAME_DATA, FALSE);
    m_pWaitDlg = pWait;
  }
  SetMainTitle(args);
  if (!GetDoc()->OnStart()) {
    m_log.Write("%s(%d) start-up: the game did not start", ZQ_LOGPOS(kLogApp));
    return FALSE;
  }
  m_socket.EnableReceive();
  if (!m_bWatch && m_pFrame) m_pFrame->ShowForPlay(m_nShowCmd);
  m_socket.SendClientReady();
  m_log.Write("%s(%d) start-up: ready sent", ZQ_LOGPOS(kLogApp));
  m_bStarted = TRUE;
  return TRUE;
}

BOOL CZendralApp::StartGdiplus() {
  m_gdiplusToken = ZQGdiplusStartup();
  // The pictures drawn with it stay empty; the game goes on.
  if (!m_gdiplusToken) m_log.Write("%s(%d) start-up: GDI+ did not start", ZQ_LOGPOS(kLogApp));
  return m_gdiplusToken != 0;
}

void CZendralApp::SetMainTitle(const ZQLaunchArgs& args) {
  char szTitle[256];
  std::snprintf(szTitle, sizeof szTitle,
                m_bTrueWatch ? "Zendral %s %s[%s]（旁观）" : "Zendral %s %s[%s]", args.szRoomName,
                args.szNickName, args.szUserName);
  m_pMainWnd->SetWindowText(szTitle);
  m_pMainWnd->CenterWindow();
}

void CZendralApp::LoadBrowserLibrary(const std::string& strRoot) {
  const std::string strFile = strRoot + "\\zendral\\CefBrowser.dll";
  m_hCefModule = ::LoadLibraryExA(strFile.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  m_log.Write("%s(%d) 加载cef strFileName:%s, m_strLagRscFile:%s, m_hCefModule:%08x",
              ZQ_LOGPOS(kLogApp), strFile.c_str(), (const char*)m_strLagRscFile,
              unsigned(reinterpret_cast<ULONG_PTR>(m_hCefModule)));
  if (!m_hCefModule) return;
  if (auto pfn = reinterpret_cast<PFN_Initialize>(
          reinterpret_cast<void*>(::GetProcAddress(m_hCefModule, "Initialize"))))
    pfn(m_hInstance);
}
