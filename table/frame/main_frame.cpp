/*
 * Runs the game's top-level window from creation to close: it builds the two-pane splitter,
 * applies the stored placement while hidden, and follows size, move and screen changes.
 * m_wndPlacement is the shared record: sizing and moving refresh it, ReplaceWindow rewrites it and
 * SaveWindowPlacement stores it. A close collects the program's and the socket's flags, lets
 * ZQDecideClose choose, and may end in a posted message that waits for the right pane's consent.
 * Steps that can run a nested loop hold their own copy of m_pAlive, because the frame may be gone
 * when they return.
 */
#include "table/frame/main_frame.h"

#include "afx/app.h"
#include "framework/controls/zq_ad_ctrl.h"
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_msgbox.h"
#include "framework/services/zq_theme.h"
#include "game/run_state.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"

#include <io.h>

#include <string>

namespace {

constexpr char kLeaveOnTrustQuestion[] =
    "游戏正在进行中，为了不影响其他人游戏请玩完这局再退出，如果你确实有及事要离开请按是。";
// MB_DEFBUTTON2 makes No the default button, so a stray Enter keeps the player in the game.
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr int kQuestionSeconds = 10;
constexpr char kSettings[] = "Settings";

// A blank right pane while the program has named none.
class CBlankPane : public CView {
  DECLARE_DYNCREATE(CBlankPane)

 public:
  void OnDraw(CDCHandle*) override {}
};
IMPLEMENT_DYNCREATE(CBlankPane, CView)

CString ProgramFolder() {
  char sz[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
  std::string path(sz);
  // The trailing backslash is kept: C:\Game\a.exe gives C:\Game\. With no backslash at all, npos +
  // 1 wraps to 0 and the result is an empty string.
  return CString(path.substr(0, path.find_last_of('\\') + 1).c_str());
}

// Called once per monitor while CurrentScreen waits in EnumDisplayMonitors; lParam is that
// function's local ZQScreen, which outlives the enumeration.
BOOL CALLBACK AddMonitorWorkArea(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam) {
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  if (::GetMonitorInfoA(hMonitor, &mi))
    reinterpret_cast<ZQScreen*>(lParam)->aMonitorWork.emplace_back(
        mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom);
  // TRUE goes on to the next monitor, so one that cannot be read is skipped and does not cut the
  // list short.
  return TRUE;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CZQGameFrameWnd)

const CRuntimeClass* CMainFrame::s_pRightPaneClass = nullptr;

BEGIN_MESSAGE_MAP(CMainFrame, CZQGameFrameWnd)
  ON_COMMAND(ID_ZQ_CAPTION_CLOSE, OnCaptionClose)
  ON_COMMAND(ID_ZQ_GAME_HELP, OnGameHelp)
  ON_MESSAGE(WM_ZQ_FRAME_DEFERRED_CLOSE, OnDeferredClose)
  ON_MESSAGE(WM_USER + 305, OnShowTableEffect)
  ON_MESSAGE(WM_USER + 306, OnShowCardCountEffect)
  ON_MESSAGE(WM_USER + 307, OnShowResultStrip)
  ON_MESSAGE(WM_USER + 308, OnShowSeatOrnament)
  ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_pAlive(std::make_shared<bool>(true)) {
  // Windows requires length to be filled in before a placement call.
  m_wndPlacement.length = sizeof m_wndPlacement;
}

// Covers a frame deleted without passing through OnDestroy: whoever still holds a copy of the flag
// sees false.
CMainFrame::~CMainFrame() { *m_pAlive = false; }

ZQScreen CMainFrame::CurrentScreen() {
  ZQScreen s;
  s.cx = ::GetSystemMetrics(SM_CXSCREEN);
  s.cy = ::GetSystemMetrics(SM_CYSCREEN);
  // Starts as the full primary screen, so a failed work area query still leaves a usable
  // rectangle.
  RECT rc = {0, 0, s.cx, s.cy};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
  s.rcWork = CRect(rc.left, rc.top, rc.right, rc.bottom);
  ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitorWorkArea, reinterpret_cast<LPARAM>(&s));
  return s;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  // The base first: it sets the skinned frame's whole style, which would drop
  // what the frame adds before it.
  if (!CZQGameFrameWnd::PreCreateWindow(cs)) return FALSE;
  // The clip styles keep the frame's own painting off its child windows.
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN | FWS_ADDTOTITLE;
  cs.dwExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  // TRUE marks the idle prompt request as handled, so it is neither dispatched nor passed to the
  // base.
  if (pMsg->message == ZQ_STATUS_TEXT_REQUEST && pMsg->wParam == ZQ_IDLE_PROMPT_TEXT) return TRUE;
  return CZQGameFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  CZendralApp* pApp = ZQGetApp();
  ZQSplitterFolders folders;
  folders.strProgramFolder = ProgramFolder();
  folders.strThemeFile = ZQGetThemeFile();
  if (pApp) {
    folders.strSkinFolder = pApp->m_strSkinFolder;
    folders.strProfileFolder = pApp->GetProfilePath();
  }
  m_wndSplitter.SetFolders(folders);
  m_wndSplitter.m_bPlainMode = FALSE;
  m_wndSplitter.LoadBarImage("ZQSPLITTER", "SPLITTER");
  m_wndSplitter.LoadArrowImages("ZQSPLITTER", "LARROW", 0, 0);
  m_wndSplitter.LoadArrowImages2("ZQSPLITTER", "RARROW", 0, 0);
  // One row, two columns: the table view is pane (0, 0) and the right pane (0, 1), the position
  // the later GetPane calls rely on.
  if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
    return FALSE;
  // The left pane has no fallback class: without a view class in the context the creation fails,
  // while the right pane can fall back to a blank view.
  const CRuntimeClass* pLeft = pContext ? pContext->m_pNewViewClass : nullptr;
  const CRuntimeClass* pRight = s_pRightPaneClass ? s_pRightPaneClass : RUNTIME_CLASS(CBlankPane);
  if (!pLeft || !m_wndSplitter.CreateView(0, 0, pLeft, SIZE{0, 0}, pContext) ||
      !m_wndSplitter.CreateView(0, 1, pRight, SIZE{0, 0}, pContext))
    return FALSE;
  // Set once both panes exist. OnSize, LoadSplitterInfo, CloseGate and AdPane test it before they
  // touch a pane, since messages can arrive earlier.
  m_bSplitterReady = TRUE;
  CreatePopupWindows();
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 makes Windows abandon the window.
  if (CZQGameFrameWnd::OnCreate(lpcs) == -1) return -1;
  LoadWindowPlacement();
  SetAdKeys(ZQ_AD_KEY1, ZQ_AD_KEY2, ZQ_AD_KEY3);
  SetFrameIcon(IDR_ZQ_MAINFRAME);
  AddAboutMenu(ID_ZQ_ABOUT_GAME);
  m_nAboutCmdId = GetAboutCommand();
  if (CWinApp* pApp = AfxGetApp()) {
    // Both values are rewritten when either differs; a profile that already matches is not
    // touched.
    if (DWORD(pApp->GetProfileInt("", "KeyValue1", 0)) != ZQ_AD_KEY1 ||
        DWORD(pApp->GetProfileInt("", "KeyValue2", 0)) != ZQ_AD_KEY2) {
      pApp->WriteProfileInt("", "KeyValue1", int(ZQ_AD_KEY1));
      pApp->WriteProfileInt("", "KeyValue2", int(ZQ_AD_KEY2));
    }
  }
  ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, ZQ_MAIN_FRAME_MARK);
  // Published at the end, when the frame is set up; OnDestroy takes it back.
  if (CZendralApp* pZApp = ZQGetApp()) pZApp->m_pFrame = this;
  return 0;
}

// Derives the mode from the primary screen's width and hands it to the splitter and the program.
// It does not lay out the panes: a caller follows it with RecalcPanes.
ZQDisplayMode CMainFrame::UpdateDisplayMode() {
  const ZQScreen s = CurrentScreen();
  if (CZendralApp* pApp = ZQGetApp())
    pApp->m_log.Write("------------%s(%d) nScreenWidth:%d nScreenHeight:%d", ZQ_LOGPOS(kLogMainFrm),
                      s.cx, s.cy);
  m_dispMode = ZQChooseDisplayMode(s.cx);
  m_wndSplitter.m_nRightPaneWidth = ZQRightPaneWidth(m_dispMode);
  if (CZendralApp* pApp = ZQGetApp()) pApp->m_dispMode = int(m_dispMode);
  return m_dispMode;
}

// Works from m_dispMode and the normal rectangle in m_wndPlacement, so after a screen change
// UpdateDisplayMode has to run first.
void CMainFrame::ReplaceWindow() {
  const ZQScreen s = CurrentScreen();
  const CRect rcSized = ZQNormalRect(
      m_dispMode,
      CRect(m_wndPlacement.rcNormalPosition.left, m_wndPlacement.rcNormalPosition.top,
            m_wndPlacement.rcNormalPosition.right, m_wndPlacement.rcNormalPosition.bottom),
      s);
  // Size comes before position: the work area is picked by where the sized rectangle lies, and
  // that rectangle is then fitted to it.
  const CRect rc = ZQKeepOnArea(rcSized, ZQWorkAreaFor(rcSized, s));
  m_wndPlacement.rcNormalPosition = rc;
  // The record is set to a normal window; a hidden or minimised state goes into the local copy
  // below.
  m_wndPlacement.showCmd = SW_SHOWNORMAL;
  if (CZendralApp* pApp = ZQGetApp())
    pApp->m_log.Write("---【ReplaceWindow】---------%s(%d) m_dispMode:%d, width:%d,height:%d",
                      ZQ_LOGPOS(kLogMainFrm), int(m_dispMode), rc.Width(), rc.Height());
  // Only the normal place changes for a window the lobby hid or the player
  // minimised: a display change must not bring it back.
  WINDOWPLACEMENT wp = m_wndPlacement;
  if (!IsWindowVisible())
    wp.showCmd = SW_HIDE;
  else if (IsIconic())
    wp.showCmd = SW_SHOWMINNOACTIVE;
  SetWindowPlacement(&wp);
}

void CMainFrame::LoadWindowPlacement() {
  CWinApp* pApp = AfxGetApp();
  const CString strPos = pApp ? pApp->GetProfileString(kSettings, "WindowPos", "") : CString();
  // Sets the right pane's width before the RecalcPanes call at the end.
  UpdateDisplayMode();
  const ZQPlacement p = ZQStartPlacement(strPos, CurrentScreen());
  m_wndPlacement.length = sizeof m_wndPlacement;
  m_wndPlacement.flags = p.flags;
  m_wndPlacement.showCmd = p.showCmd;
  m_wndPlacement.ptMinPosition = p.ptMin;
  m_wndPlacement.ptMaxPosition = p.ptMax;
  m_wndPlacement.rcNormalPosition = p.rcNormal;
  // The placement is applied hidden: start-up shows the window itself.
  WINDOWPLACEMENT hidden = m_wndPlacement;
  hidden.showCmd = SW_HIDE;
  SetWindowPlacement(&hidden);
  // Taken from p and not from m_wndPlacement: the size and move handlers that SetWindowPlacement
  // can set off may already have read the record back from the still hidden window.
  if (pApp) pApp->m_nCmdShow = int(p.showCmd);
  if (CZendralApp* pZApp = ZQGetApp()) pZApp->m_nFirstShowCmd = pZApp->m_nShowCmd = int(p.showCmd);
  m_wndSplitter.RecalcPanes();
}

void CMainFrame::SaveWindowPlacement() {
  // A hidden window leaves the stored position as it was, so a save has to come before the window
  // is hidden or destroyed.
  if (!IsWindowVisible()) return;
  ZQPlacement p;
  p.flags = m_wndPlacement.flags;
  p.showCmd = m_wndPlacement.showCmd;
  p.ptMin = m_wndPlacement.ptMinPosition;
  p.ptMax = m_wndPlacement.ptMaxPosition;
  p.rcNormal = m_wndPlacement.rcNormalPosition;
  if (CWinApp* pApp = AfxGetApp())
    pApp->WriteProfileString(
        kSettings, "WindowPos",
        ZQFormatWindowPos(p, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN))
            .c_str());
}

void CMainFrame::LoadSplitterInfo() {
  if (!m_bSplitterReady) return;
  // The chat pane hands its stored height to its control again.
  if (CWnd* pPane = m_wndSplitter.GetPane(0, 1)) pPane->SendMessage(WM_ZQ_RELOAD_CHAT_SETTING);
}

void CMainFrame::SetRoundRegion() {
  RECT rc;
  GetClientRect(&rc);
  // A client area of 800 by 600 gives a region from (0, 0) to (801, 601) with 9 by 9 corner
  // ellipses. Once set, the region belongs to the system, so it must not be deleted here.
  SetWindowRgn(::CreateRoundRectRgn(0, 0, rc.right + 1, rc.bottom + 1, 9, 9), TRUE);
}

void CMainFrame::PostSeatOrnaments() {
  CZendralApp* pApp = ZQGetApp();
  CZendralDoc* pDoc = pApp ? pApp->GetDoc() : nullptr;
  if (!pDoc || pDoc->m_nSchedule <= 2) return;
  // Posted, so the ornaments are placed after the current size or move has been handled.
  // OnShowSeatOrnament reads lParam as a side, not a slot; as 0 to 3 are all posted, each seat is
  // covered.
  for (int nSlot = 0; nSlot < 4; ++nSlot) PostMessage(WM_USER + 308, 0, nSlot);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  if (cx == 0 || cy == 0) {  // minimised
    HideResultStrip();
    // Leaving here keeps the last real size in m_wndPlacement and spares the region and the panes
    // a zero-sized layout.
    return;
  }
  SetRoundRegion();
  CZQGameFrameWnd::OnSize(nType, cx, cy);
  if (!m_bSplitterReady) return;
  CZendralApp* pApp = ZQGetApp();
  // Before the program has started, the layout is left to LoadWindowPlacement and ShowForPlay.
  if (pApp && pApp->m_bStarted) {
    m_wndSplitter.RecalcPanes();
    m_wndSplitter.Invalidate(TRUE);
  }
  // Refreshed before ReplaceWindow, which starts from this record.
  if (!IsIconic()) GetWindowPlacement(&m_wndPlacement);
  // A restore message for a window that still counts as maximised: it is put back to the normal
  // rectangle of the current mode.
  if (nType == SIZE_RESTORED && IsZoomed()) ReplaceWindow();
  PostSeatOrnaments();
}

void CMainFrame::OnMove(int x, int y) {
  CZQGameFrameWnd::OnMove(x, y);
  // Read while minimised, the placement would carry the minimised show command, and the next save
  // would store it.
  if (IsIconic()) return;
  GetWindowPlacement(&m_wndPlacement);
  PostSeatOrnaments();
}

// Unlike OnDisplayChange, this leaves the window's own place and size alone; the mode and the
// panes follow the new settings.
void CMainFrame::OnSettingChange(UINT uFlags, LPCSTR lpszSection) {
  CZQGameFrameWnd::OnSettingChange(uFlags, lpszSection);
  UpdateDisplayMode();
  m_wndSplitter.RecalcPanes();
  m_wndSplitter.Invalidate(TRUE);
}

LRESULT CMainFrame::OnDisplayChange(WPARAM, LPARAM) {
  // The order matters: ReplaceWindow sizes by the mode chosen here, and the panes are then laid
  // out in the resulting client area.
  UpdateDisplayMode();
  ReplaceWindow();
  m_wndSplitter.RecalcPanes();
  m_wndSplitter.Invalidate(TRUE);
  return 0;
}

LRESULT CMainFrame::OnNcHitTest(CPoint point) {
  return LRESULT(ZQFrameHitCode(long(CZQGameFrameWnd::OnNcHitTest(point))));
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  RECT rcWork;
  // The work area is that of the monitor nearest the window; the primary monitor's is the
  // fallback.
  if (::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi))
    rcWork = mi.rcWork;
  else
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
  int nDevices = 0;
  // Counts display devices up to the end of the list or the first one without a current mode. The
  // structures are made afresh each round because their size fields must be set before each call.
  for (DWORD i = 0;; ++i) {
    DISPLAY_DEVICEA dd = {};
    dd.cb = sizeof dd;
    DEVMODEA dm = {};
    dm.dmSize = sizeof dm;
    if (!::EnumDisplayDevicesA(nullptr, i, &dd, 0) ||
        !::EnumDisplaySettingsA(dd.DeviceName, ENUM_CURRENT_SETTINGS, &dm))
      break;
    ++nDevices;
  }
  CRect rc(rcWork.left, rcWork.top, rcWork.right, rcWork.bottom);
  if (nDevices > 1) {
    // An information context is enough to ask for the DPI and needs no window; 96, the unscaled
    // value, stands in when it cannot be made.
    HDC hIC = ::CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    const int nLogPixels = hIC ? ::GetDeviceCaps(hIC, LOGPIXELSX) : 96;
    if (hIC) ::DeleteDC(hIC);
    rc = ZQScaleWorkArea(rc, nLogPixels);
  }
  // Just a maximised window gets its tracking size limited to the work area; otherwise the limits
  // Windows filled in go on to the base.
  if (IsZoomed()) {
    lpMMI->ptMaxTrackSize.x = rc.Width();
    lpMMI->ptMaxTrackSize.y = rc.Height();
  }
  CZQGameFrameWnd::OnGetMinMaxInfo(lpMMI);
}

// Posted, so the caption's command has returned before OnClose may open a question box.
void CMainFrame::OnCaptionClose() { PostMessage(WM_CLOSE); }

// Null before the panes exist, or when the right pane has no say in closing, as with the blank
// pane; OnDeferredClose then closes without asking.
IZQCloseGate* CMainFrame::CloseGate() const {
  return m_bSplitterReady ? dynamic_cast<IZQCloseGate*>(m_wndSplitter.GetPane(0, 1)) : nullptr;
}

// Null under the same conditions as CloseGate; NotifyDocWindow then works with an empty list.
IZQAdPane* CMainFrame::AdPane() const {
  return m_bSplitterReady ? dynamic_cast<IZQAdPane*>(m_wndSplitter.GetPane(0, 1)) : nullptr;
}

// The header must be followed directly by dwLength bytes of record, since that length is passed on
// as the body's size.
void CMainFrame::NotifyDocWindow(const ZQMsgHeader* pMsg) {
  if (!pMsg) return;
  // Stays 0 when no pane supplies controls; the record is still dispatched, with a null list.
  int nCount = 0;
  IZQAdPane* pPane = AdPane();
  CZQAdCtrl* const* ppControls = pPane ? pPane->GetAdControls(&nCount) : nullptr;
  const ZQLaunchArgs& args = ZQGetLaunchArgs();
  // The record is the message's body; the connection hands the whole message.
  DispatchAd(reinterpret_cast<const BYTE*>(pMsg + 1), pMsg->dwLength, args.szUserName,
             args.szNickName, nCount, ppControls);
  int nReady = 0;
  // Counts for the log just the controls that exist: three entries with one null give 2.
  for (int i = 0; ppControls && i < nCount; ++i) nReady += ppControls[i] != nullptr;
  if (CZendralApp* pApp = ZQGetApp())
    pApp->m_log.Write("【广告】%s(%d) dwLength:%u, nControls:%d", ZQ_LOGPOS(kLogMainFrm),
                      unsigned(pMsg->dwLength), nReady);
}

// The leave question is the plain yes/no box of string 3010: the exit-choice
// dialog is not what this frame asks with.
BOOL CMainFrame::ConfirmExit() {
  CZendralApp* pApp = ZQGetApp();
  if (!pApp) return TRUE;
  CZendralDoc* pDoc = pApp->GetDoc();
  // Without a document both trust flags read as false.
  const bool bTrustExit = pDoc && pDoc->m_bTrustExit;
  const bool bTrustPlay = pDoc && pDoc->m_bTrustPlay;
  if (!ZQExitNeedsQuestion(pApp->m_socket.IsOpen() != FALSE, pApp->m_bWatch != FALSE, bTrustExit,
                           bTrustPlay))
    return TRUE;
  // Any result other than IDYES means the player stays.
  return ZQMessageBoxIdClose(IDS_ZQ_EXIT_QUESTION, kQuestionStyle, kQuestionSeconds) == IDYES;
}

// The placement is saved first, while the window is still there to be tested for visibility. The
// base close may destroy the frame, so callers do nothing with it afterwards.
void CMainFrame::CloseAtOnce() {
  SaveWindowPlacement();
  CZQGameFrameWnd::OnClose();
}

void CMainFrame::CloseLeavingOnTrust() {
  // A copy on the stack keeps the flag readable after the frame, and m_pAlive with it, has been
  // destroyed.
  const std::shared_ptr<bool> pAlive = m_pAlive;
  const int nAnswer = ZQMessageBoxClose(kLeaveOnTrustQuestion, kQuestionStyle, kQuestionSeconds);
  // The box ran a nested loop: the server may have ended the game and the
  // frame gone meanwhile; the request then has nobody to wait for.
  if (!*pAlive || nAnswer != IDYES) return;
  // This just makes the request: unlike CloseBetweenGames it neither saves the placement nor posts
  // the deferred close.
  if (CZendralApp* pApp = ZQGetApp()) pApp->m_socket.RequestTrustExit();
}

void CMainFrame::CloseBetweenGames() {
  const std::shared_ptr<bool> pAlive = m_pAlive;
  // ConfirmExit may have run a box, so the flag is tested before any member is used; ConfirmExit
  // itself touches none after its box.
  if (!ConfirmExit() || !*pAlive) return;
  // Saved ahead of the request, because the frame may not survive the wait.
  SaveWindowPlacement();
  if (CZendralApp* pApp = ZQGetApp()) pApp->m_socket.RequestTrustExit();
  // The request waited for its answer in a nested loop.
  if (*pAlive) PostMessage(WM_ZQ_FRAME_DEFERRED_CLOSE);
}

void CMainFrame::OnClose() {
  CZendralApp* pApp = ZQGetApp();
  if (!pApp) {
    CloseAtOnce();
    return;
  }
  CZQGameSocket& socket = pApp->m_socket;
  ZQCloseState state;
  state.bTrueWatch = pApp->m_bTrueWatch != FALSE;
  state.bTrustExitDone = socket.m_bTrustExitAllowed != FALSE;
  state.bGameIdle = socket.m_bCanLeave != FALSE;
  // Just the lowest bit counts: flags of 5 allow the exit, flags of 4 do not.
  state.bTrustExitAllowed = (socket.m_dwLeaveFlags & 1) != 0;
  state.bServerEnded = socket.m_bServerEnded != FALSE;
  // Written before the decision, so a player's attempt that ends in KeepOpen records them too.
  if (!state.bTrueWatch) RecordCloseMilestones();
  switch (ZQDecideClose(state)) {
    case ZQCloseAction::ByeAndCloseNow:
      // The goodbye goes out before CloseAtOnce, which may take the frame down.
      socket.SendByeAndClose();
      CloseAtOnce();
      break;
    case ZQCloseAction::CloseNow:
      CloseAtOnce();
      break;
    case ZQCloseAction::KeepOpen:
      break;
    case ZQCloseAction::AskLeaveOnTrust:
      CloseLeavingOnTrust();
      break;
    case ZQCloseAction::ByeThenDeferred:
      socket.SendByeAndClose();
      // Saved now as well as in the deferred close: if the window is hidden by then, that later
      // save writes nothing.
      SaveWindowPlacement();
      // Posting leads to OnDeferredClose, where the right pane can still hold the window back.
      PostMessage(WM_ZQ_FRAME_DEFERRED_CLOSE);
      break;
    case ZQCloseAction::ConfirmThenDeferred:
      CloseBetweenGames();
      break;
  }
}

void CMainFrame::RecordCloseMilestones() {
  if (CZendralApp* pApp = ZQGetApp()) {
    pApp->UpdateRunState(CRunStateFile::kSocketClose, "1");
    pApp->UpdateRunState(CRunStateFile::kMainFrameClose, "1");
  }
}

LRESULT CMainFrame::OnDeferredClose(WPARAM, LPARAM) {
  IZQCloseGate* pGate = CloseGate();
  if (pGate && !pGate->CanClose()) {
    // Asked again a little later, not at once: a re-posted message would
    // keep the queue busy as long as the control refuses.
    SetTimer(ZQTIMER_FRAME_DEFERRED_CLOSE, ZQ_DEFERRED_CLOSE_RETRY_MS);
    return 1;
  }
  // A retry timer from an earlier refusal may still be running when another posted request gets
  // through; it must not fire during the close.
  KillTimer(ZQTIMER_FRAME_DEFERRED_CLOSE);
  CloseAtOnce();
  return 1;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  // The timer works as a one-shot: its first tick stops it and posts the request again, and a new
  // refusal starts it anew. At 100 ms, a pane that keeps refusing is asked at most about ten times
  // a second.
  if (nIDEvent == ZQTIMER_FRAME_DEFERRED_CLOSE) {
    KillTimer(nIDEvent);
    PostMessage(WM_ZQ_FRAME_DEFERRED_CLOSE);
    return;
  }
  CZQGameFrameWnd::OnTimer(nIDEvent);
}

// Start-up laid the panes out while the window was hidden; they are laid out again here once it
// has been shown and the chat height handed over.
void CMainFrame::ShowForPlay(int nShowCmd) {
  ShowWindow(nShowCmd);
  LoadSplitterInfo();
  m_wndSplitter.RecalcPanes();
}

void CMainFrame::OnDestroy() {
  *m_pAlive = false;
  if (CZendralApp* pApp = ZQGetApp()) {
    // The pointer is cleared just if it still names this frame, so another frame registered
    // meanwhile stays known.
    if (pApp->m_pFrame == this) pApp->m_pFrame = nullptr;
  }
  KillTimer(ZQTIMER_FRAME_DEFERRED_CLOSE);
  // The popups were created with this frame as their parent, so they are destroyed and deleted
  // before the base handles the frame's own end.
  DestroyPopupWindows();
  CZQGameFrameWnd::OnDestroy();
}
