// The framework's messages and requests: the login that enters the channel,
// notices, questions, close reasons, trust lines, wealth rows, web notices and
// the registration of the process for the lobby.
#include "framework/net/zq_game_socket.h"

#include "afx/app.h"
#include "afx/wnd.h"
#include "framework/net/zq_progress_notice_dlg.h"
#include "framework/services/zq_codecvt.h"
#include "framework/services/zq_config.h"
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_msgbox.h"
#include "framework/services/zq_text_utils.h"
#include "framework/services/zq_theme.h"

#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Set through SetWindowFactory and shared by every socket. It is a raw pointer that nothing here
// frees, so the factory must outlive its use. It may stay null: EnterChannel then falls back to
// the progress dialog, and OnWebNotice shows nothing.
IZQNetWindowFactory* g_pWindowFactory = nullptr;

// Holds delivery for a handler; gives it back only when it was allowed before,
// so a handler run while someone else holds delivery leaves it held.
class CDeliveryHold {
 public:
  // The flag is read in the initialiser list, before DisableReceive runs in the body; read
  // afterwards, the earlier state would be lost. In nested holds the inner one records FALSE, so
  // only the outermost turns delivery back on.
  explicit CDeliveryHold(CZQGameSocket& s) : m_s(s), m_bWasAllowed(s.m_bReceiveAllowed) {
    s.DisableReceive();
  }
  ~CDeliveryHold() {
    if (m_bWasAllowed) m_s.EnableReceive();
  }
  CDeliveryHold(const CDeliveryHold&) = delete;
  CDeliveryHold& operator=(const CDeliveryHold&) = delete;

 private:
  CZQGameSocket& m_s;
  BOOL m_bWasAllowed;
};

// The wait cursor for the length of a scope.
class CWaitCursorScope {
 public:
  CWaitCursorScope() : m_hOld(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
  ~CWaitCursorScope() { ::SetCursor(m_hOld); }
  CWaitCursorScope(const CWaitCursorScope&) = delete;
  CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

 private:
  HCURSOR m_hOld;
};

// A resource text with one "%s" or two "%d" filled in.
CString FormatId(UINT nTextId, const char* pszName) {
  CString format, text;
  format.LoadString(nTextId);
  text.Format(format, pszName);
  return text;
}
// With a text that has a single "%d" the second number is passed but not printed, which is how the
// one-number calls work.
CString FormatId(UINT nTextId, int n1, int n2 = 0) {
  CString format, text;
  format.LoadString(nTextId);
  text.Format(format, n1, n2);
  return text;
}
CString FormatLine(const char* pszFormat, const char* pszName) {
  CString text;
  text.Format(pszFormat, pszName);
  return text;
}

const char* OwnUserName() { return ZQGetLaunchArgs().szUserName; }

// Gives null both when there is no main window and when its handle is already destroyed, so
// callers need only one test.
CWnd* MainWindow() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain && ::IsWindow(pMain->m_hWnd) ? pMain : nullptr;
}
BOOL MainWindowVisible() {
  CWnd* pMain = MainWindow();
  return pMain && pMain->IsWindowVisible();
}
// WM_CLOSE is sent, not posted: the window's close handler has run by the time this returns.
// Callers must set any state that handler reads beforehand.
void CloseMainWindow() {
  if (CWnd* pMain = MainWindow()) pMain->SendMessage(WM_CLOSE);
}

BOOL CALLBACK CancelModeProc(HWND hWnd, LPARAM) {
  ::PostMessageA(hWnd, WM_CANCELMODE, 0, 0);
  // EnumChildWindows stops at the first FALSE, so TRUE is needed to reach the remaining windows.
  return TRUE;
}

// Copies the header and body as one block, using the size ZQMessageSize takes from the message, so
// the message must already be complete in memory.
std::vector<BYTE> CopyOf(const ZQMsgHeader* pMsg) {
  const BYTE* p = reinterpret_cast<const BYTE*>(pMsg);
  return std::vector<BYTE>(p, p + size_t(ZQMessageSize(pMsg)));
}
// A view, not a copy: the pointer holds only while the vector lives and isn't resized.
const ZQMsgHeader* AsMsg(const std::vector<BYTE>& m) {
  return reinterpret_cast<const ZQMsgHeader*>(m.data());
}

}  // namespace

void CZQGameSocket::SetWindowFactory(IZQNetWindowFactory* pFactory) { g_pWindowFactory = pFactory; }

// ---- dispatch

BOOL CZQGameSocket::OnMessage(const ZQMsgHeader* pMsg) {
  // In this switch TRUE means the message ends here and FALSE passes it on to the game. A message
  // whose body can't be read is logged and still answered with TRUE, so the game doesn't get a
  // malformed one.
  char name[ZQ_NAME_FIELD];
  DWORD value = 0;
  switch (pMsg->dwMsgID) {
    case ZQID_TRANSFORM:
      return InstallTransform(pMsg);
    case ZQID_REGISTER_PROCESS:
      RegisterProcess(pMsg);
      return TRUE;
    case ZQID_SERVER_NOTICE:
      OnServerNotice(pMsg);
      return TRUE;
    case ZQID_PLAYER_OFFLINE:
    case ZQID_PLAYER_BACK:
      if (!ZQReadBodyName(pMsg, name)) {
        RefuseMessage(pMsg);
        return TRUE;
      }
      // The floating line goes up before the hook is called, because the hook's default body opens
      // a box and would delay it.
      if (pMsg->dwMsgID == ZQID_PLAYER_OFFLINE) {
        ShowFloatText(FormatLine("[%s] 断线了...", name));
        OnPlayerOffline(pMsg);
      } else {
        ShowFloatText(FormatLine("[%s] 断线后回来了", name));
        OnPlayerBack(pMsg);
      }
      return TRUE;
    case ZQID_CAN_LEAVE:
      // The flag changes only when the word was read; a short body leaves the earlier permission
      // in force.
      if (ZQReadBodyWord(pMsg, &value))
        m_bCanLeave = BOOL(value);
      else
        RefuseMessage(pMsg);
      return TRUE;
    case ZQID_SERVER_QUESTION:
      OnServerQuestion(pMsg);
      return TRUE;
    case ZQID_LOCAL_ADDRESS:
      ReportLocalAddress();
      return TRUE;
    case ZQID_SERVER_MSGBOX:
      OnServerMessageBox(pMsg);
      return TRUE;
    case ZQID_USER_RECORD:
      return TRUE;
    case ZQID_WEB_NOTICE:
      OnWebNotice(pMsg);
      return TRUE;
    case ZQID_PLAYER_LEFT:
      // This check lets OnPlayerLeft read the name again without testing the result.
      // ZQID_GAME_ENDED relies on the same arrangement.
      if (!ZQReadBodyName(pMsg, name)) {
        RefuseMessage(pMsg);
        return TRUE;
      }
      OnPlayerLeft(pMsg);
      return FALSE;  // the game sees it too
    case ZQID_GAME_OVER_CLOSE:
      OnGameOverClose(pMsg);
      return TRUE;
    case ZQID_TRUST_EXIT:
      OnTrustExit(pMsg);
      return TRUE;
    case ZQID_TRUST_STATE:
      OnTrustState(pMsg);
      return TRUE;
    case ZQID_LEAVE_RULE:
      m_dwLeaveFlags = ZQMsgResult(pMsg);
      return TRUE;
    case ZQID_WEALTH_RESULT:
      OnWealthResult(pMsg);
      return TRUE;
    case ZQID_GAME_ENDED:
      if (!ZQReadBodyName(pMsg, name)) {
        RefuseMessage(pMsg);
        return TRUE;
      }
      OnGameEnded(pMsg);
      return FALSE;  // the game sees it too
    default:
      return FALSE;
  }
}

// Only writes a log line. The connection stays up, and the caller must return by itself.
void CZQGameSocket::RefuseMessage(const ZQMsgHeader* pMsg) {
  NetLog("%s(%d) framework message refused, dwMsgID:%08x dwLength:%u", ZQ_NET_LOGPOS,
         unsigned(pMsg->dwMsgID), unsigned(pMsg->dwLength));
}

// ---- boxes and lines

void CZQGameSocket::CancelMainWindowModes() {
  // Asks the main window's descendants to drop menus, captures and similar modes before a box
  // opens. The messages are posted, so they take effect once a message loop runs, which may be the
  // box's own.
  if (CWnd* pMain = MainWindow()) ::EnumChildWindows(pMain->m_hWnd, CancelModeProc, 0);
}

int CZQGameSocket::MessageBoxText(const char* pszText, UINT nStyle, int nSeconds) {
  CancelMainWindowModes();
  return ZQMessageBox(pszText, nStyle, nSeconds);
}

int CZQGameSocket::MessageBoxId(UINT nTextId, UINT nStyle, int nSeconds) {
  CancelMainWindowModes();
  return ZQMessageBoxId(nTextId, nStyle, nSeconds);
}

void CZQGameSocket::ShowFloatText(const char* pszText) {
  // Without a float text window the line is dropped silently.
  if (m_pFloatText) m_pFloatText->AddText(pszText);
}

void CZQGameSocket::ShellOpen(const char* pszUrl) {
  ::ShellExecuteA(nullptr, "open", pszUrl, nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- handlers

void CZQGameSocket::OnServerNotice(const ZQMsgHeader* pMsg) {
  ZQServerNotice n;
  if (!ZQReadServerNotice(pMsg, &n)) {
    RefuseMessage(pMsg);
    return;
  }
  // Starts as TRUE so that a notice without a box (text id -1) can still open its link. Text id 0
  // shows the text carried in the message, and other ids show a resource text.
  BOOL bLinkMayOpen = TRUE;
  if (n.nTextId != -1) {
    CString text;
    if (n.nTextId == 0) {
      text = n.strText;
      const UINT programCp = ZQGetProgramCodePage();
      // Text is converted only when the converter is bound, the program's code page is known and
      // the two pages differ; otherwise the bytes are shown as received.
      if (ZQIsCodeConverterBound() && programCp != 0 && n.nCodePage != programCp) {
        std::string converted(n.strText.size() + 1, '\0');
        const int len = ZQTranStrCodePage(n.strText.c_str(), &converted[0], int(converted.size()),
                                          n.nCodePage, programCp);
        // A conversion result of zero or less leaves an empty text, and the box still appears.
        converted.resize(size_t(len > 0 ? len : 0));
        text = converted;
      }
    } else {
      text = GetLangRscString(n.nTextId);
    }
    // An answer other than the expected one blocks only the link. The close and end steps below
    // are carried out whatever button was pressed.
    if (MessageBoxText(text, UINT(n.dwStyle), 0) != n.nAnswer) bLinkMayOpen = FALSE;
  }
  if (n.nLinkFlag != -1 && bLinkMayOpen && !n.strLink.empty()) {
    // The shell's "open" verb would also run a file or program path, so only web addresses are
    // passed on.
    if (ZQIsWebAddress(n.strLink.c_str()))
      ShellOpen(n.strLink.c_str());
    else
      NetLog("%s(%d) notice link is not a web address, not opened", ZQ_NET_LOGPOS);
  }
  if (n.bClose) Close();
  if (n.bEnd) {
    // Both flags are set first, so they are already in place if OnServerClose goes on to OnClose.
    m_bCanLeave = TRUE;
    m_bServerEnded = TRUE;
    OnServerClose(0);
  }
}

void CZQGameSocket::OnServerQuestion(const ZQMsgHeader* pMsg) {
  ZQServerQuestion q;
  switch (ZQReadServerQuestion(pMsg, &q)) {
    case ZQQuestionRead::Bad:
      RefuseMessage(pMsg);
      return;
    // A question without text is not an error: it gets neither a box nor an answer, and nothing is
    // logged.
    case ZQQuestionRead::NoText:
      return;
    case ZQQuestionRead::Ok:
      break;
  }
  // Stays null when the question wants only a button, and the answer is then built without text.
  // When the box does fill it, this method owns the memory and must wipe it before freeing it.
  char* pszAnswer = nullptr;
  const int button = ZQInputBox(q.strText.c_str(), UINT(q.dwStyle), int(q.nSeconds),
                                q.bWantsAnswer ? &pszAnswer : nullptr);
  std::vector<BYTE> answer = ZQBuildQuestionAnswer(q.dwQuestionId, button, pszAnswer);
  if (pszAnswer) {
    ::SecureZeroMemory(pszAnswer, std::strlen(pszAnswer));
    std::free(pszAnswer);
  }
  SendMsg(AsMsg(answer));
  ::SecureZeroMemory(answer.data(), answer.size());
}

void CZQGameSocket::ReportLocalAddress() {
  if (m_hSocket == INVALID_SOCKET) return;
  sockaddr_in local = {};
  int len = sizeof local;
  if (::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&local), &len) != 0 ||
      local.sin_family != AF_INET)
    return;
  // Address and port are passed in network byte order, just as getsockname stored them. Port 80,
  // for example, lies in memory as 00 50 and reads as 0x5000 on a little-endian machine.
  std::vector<BYTE> reply = ZQBuildLocalAddress(local.sin_addr.s_addr, local.sin_port);
  SendMsg(AsMsg(reply));
}

void CZQGameSocket::OnServerMessageBox(const ZQMsgHeader* pMsg) {
  ZQServerMsgBox m;
  if (!ZQReadServerMsgBox(pMsg, &m)) {
    RefuseMessage(pMsg);
    return;
  }
  // The box runs its own message loop, so without the hold another message could be delivered
  // while this handler is still inside it. A nonzero text id takes precedence over the text in the
  // message.
  CDeliveryHold hold(*this);
  if (m.dwTextId != 0)
    MessageBoxId(UINT(m.dwTextId), UINT(m.dwStyle), int(m.nSeconds));
  else
    MessageBoxText(m.strText.c_str(), UINT(m.dwStyle), int(m.nSeconds));
}

void CZQGameSocket::OnPlayerLeft(const ZQMsgHeader* pMsg) {
  char name[ZQ_NAME_FIELD];
  ZQReadBodyName(pMsg, name);
  // The name is already copied, so nothing below needs the message after Close. The connection is
  // down before the box opens, and OnClose runs only once the player has dismissed it, with the
  // close reason set.
  Close();
  m_nCloseReason = 5;
  if (m_bPrompt) ZQMessageBox(FormatId(IDS_ZQ_PLAYER_LEFT, name), MB_ICONHAND, 0);
  OnClose(ZQERR_CLOSED_BY_PROGRAM);
}

void CZQGameSocket::OnGameEnded(const ZQMsgHeader* pMsg) {
  char name[ZQ_NAME_FIELD];
  ZQReadBodyName(pMsg, name);
  CString text;
  // The codes are compared whole and not tested as bits: 1, 2, 4 and 8 become reasons 1, 2, 3 and
  // 4, while a combination such as 3 falls to the default with reason 0.
  switch (ZQMsgResult(pMsg)) {
    case 1:
      m_nCloseReason = 1;
      text = FormatId(IDS_ZQ_PLAYER_ESCAPE, name);
      break;
    case 2:
      m_nCloseReason = 2;
      text.LoadString(IDS_ZQ_KICKOUT);
      break;
    case 4:
      m_nCloseReason = 3;
      if (std::strcmp(name, OwnUserName()) == 0)
        text.LoadString(IDS_ZQ_OWN_ROOM_BREAK);
      else
        text = FormatId(IDS_ZQ_ROOM_BREAK, name);
      break;
    case 8:
      m_nCloseReason = 4;
      text = FormatId(IDS_ZQ_PLAYER_TIMEOUT, name);
      break;
    default:
      m_nCloseReason = 0;
      text.LoadString(IDS_ZQ_FATAL_END);
      break;
  }
  Close();
  if (m_bPrompt) ZQMessageBox(text, MB_ICONHAND, 0);
  OnClose(ZQERR_CLOSED_BY_PROGRAM);
}

// Runs for messages from the dispatcher and also for RequestTrustExit, which passes a copied reply
// or a refusal it built itself. Under the player's own name, result 1 closes the game and other
// results show the refusal box; another player's name gives a floating line and the hook.
void CZQGameSocket::OnTrustExit(const ZQMsgHeader* pMsg) {
  char name[ZQ_NAME_FIELD];
  if (!ZQReadBodyName(pMsg, name)) {
    RefuseMessage(pMsg);
    return;
  }
  CDeliveryHold hold(*this);
  if (ZQEqualNoCase(name, OwnUserName())) {
    if (ZQMsgResult(pMsg) == 1) {
      // Must come before CloseMainWindow, which runs the window's close handler before it returns.
      m_bTrustExitAllowed = TRUE;
      Close();
      CloseMainWindow();
    } else {
      MessageBoxId(IDS_ZQ_TRUST_EXIT_REFUSED, 0, 5);
    }
  } else {
    ShowFloatText(FormatLine("[%s] 托管退出了游戏", name));
    OnTrustExitAnswer(pMsg);
  }
}

void CZQGameSocket::OnTrustState(const ZQMsgHeader* pMsg) {
  ZQTrustState t;
  if (!ZQReadTrustState(pMsg, &t)) {
    RefuseMessage(pMsg);
    return;
  }
  // The low byte is the number used and the high byte the limit: 0x0503 gives used 3 and most 5.
  const int used = t.wCounts & 0xFF, most = t.wCounts >> 8;
  if (!t.bAccepted) {
    CDeliveryHold hold(*this);
    // Kind 1 is a refused request to enter the trust state; other kinds are a refused release.
    // With counts of zero there is no limit to quote, so the plain text is used; 0x0303 would
    // instead name the limit 3.
    if (t.wKind == 1)
      MessageBoxId(IDS_ZQ_TRUST_REFUSED, 0, 5);
    else if (t.wCounts == 0)
      MessageBoxId(IDS_ZQ_UNTRUST_REFUSED, 0, 5);
    else
      MessageBoxText(FormatId(IDS_ZQ_UNTRUST_LIMIT, most), 0, 5);
    OnTrustAnswer(pMsg);
    return;
  }
  {
    // The inner scope ends the hold right after the hook, so the boxes below open with delivery
    // restored if it was allowed before. The refusal branch above keeps its hold until its box and
    // hook are done.
    CDeliveryHold hold(*this);
    OnTrustAnswer(pMsg);
  }
  if (ZQEqualNoCase(t.szName, OwnUserName())) {
    // The player's own change is shown only in a visible main window; the hook has run by then
    // either way.
    if (!MainWindowVisible()) return;
    if (t.wKind == 1)
      ZQMessageBox(FormatId(IDS_ZQ_TRUSTED, used, most), MB_ICONASTERISK, 0);
    else if (t.wKind == 2)
      ZQMessageBox(FormatId(IDS_ZQ_TIMEOUT_TRUSTED, used, most), MB_ICONASTERISK, 0);
    else
      ZQMessageBox(FormatId(IDS_ZQ_UNTRUSTED, used, most), MB_ICONASTERISK, 5);
  } else if (t.wKind == 0) {
    ShowFloatText(FormatLine("[%s] 解除了托管状态", t.szName));
  } else if (t.wKind == 2) {
    ShowFloatText(FormatLine("[%s] 因为超时进入了托管状态，现在由服务器暂时代他玩...", t.szName));
  } else {
    ShowFloatText(FormatLine("[%s] 进入了托管状态，现在由服务器暂时代他玩...", t.szName));
  }
}

void CZQGameSocket::OnWealthResult(const ZQMsgHeader* pMsg) {
  CDeliveryHold hold(*this);
  const std::vector<ZQWealthRow> rows = ZQReadWealthRows(pMsg);
  if (m_pChatWnd) {
    // The chat window is tested again before each row, so the updates stop if it goes away partway
    // through.
    for (const ZQWealthRow& r : rows)
      if (m_pChatWnd->IsWindowAlive()) m_pChatWnd->SetUserScore(r.szName, r.dwScore);
  }
  // Scores are updated for any result. Only result 1 also asks for the table, and that needs a
  // visible main window.
  if (ZQMsgResult(pMsg) == 1 && MainWindowVisible()) {
    CString heading;
    heading.LoadString(IDS_ZQ_WEALTH_RESULT);
    MessageBoxText(ZQFormatWealthText(heading, rows).c_str(), MB_ICONASTERISK, 30);
  }
}

// ---- hooks

void CZQGameSocket::OnServerClose(int) {
  // Through a tunnel the connection can be up while the direct socket is invalid, so the call is
  // ignored only when both are absent. This also keeps an already closed connection from being
  // reported again.
  if (m_hSocket == INVALID_SOCKET && !m_bTunnelInUse) return;
  m_nCloseReason = 6;
  OnClose(ZQERR_CLOSED_BY_PROGRAM);
}

void CZQGameSocket::OnPlayerOffline(const ZQMsgHeader* pMsg) {
  char name[ZQ_NAME_FIELD];
  // The hook receives the message and not the name, so it reads the body for itself even though
  // OnMessage has checked it.
  if (!ZQReadBodyName(pMsg, name)) return;
  CDeliveryHold hold(*this);
  MessageBoxText(FormatId(IDS_ZQ_PLAYER_OFFLINE, name), 0, 5);
}

void CZQGameSocket::OnPlayerBack(const ZQMsgHeader* pMsg) {
  char name[ZQ_NAME_FIELD];
  if (!ZQReadBodyName(pMsg, name)) return;
  CDeliveryHold hold(*this);
  MessageBoxText(FormatId(IDS_ZQ_PLAYER_BACK, name), 0, 5);
}

// Empty by default. OnTrustState calls it for refused as well as accepted answers, so code put
// here must tell them apart from the message.
void CZQGameSocket::OnTrustAnswer(const ZQMsgHeader*) {}
// Called only when the answer concerns another player; the player's own case is finished inside
// OnTrustExit.
void CZQGameSocket::OnTrustExitAnswer(const ZQMsgHeader*) {}

void CZQGameSocket::OnGameOverClose(const ZQMsgHeader*) {
  // Both flags go first because CloseMainWindow runs the close handler before returning. With
  // prompts off, the window closes without a word to the player.
  m_bCanLeave = TRUE;
  m_bServerEnded = TRUE;
  if (m_bPrompt) ZQMessageBoxId(IDS_ZQ_GAME_OVER_CLOSE, MB_ICONASTERISK, 0);
  CloseMainWindow();
}

void CZQGameSocket::RegisterProcess(const ZQMsgHeader*) {
  m_bProcessRegistered = TRUE;
  // The registry value is named after the executable, so a second copy of the same program
  // overwrites the process id of the first.
  SetMPIDValue(ProgramFileName().c_str(), ::GetCurrentProcessId(), TRUE);
}

std::string CZQGameSocket::ProgramFileName() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  const char* file = std::strrchr(path, '\\');
  // A path ending in "\Games\a.exe" gives "a.exe"; a path without a backslash is returned whole.
  // The result is copied into the string before the local buffer goes away.
  return file ? file + 1 : path;
}

void CZQGameSocket::OnWebNotice(const ZQMsgHeader* pMsg) {
  ZQWebNoticeMsg w;
  if (!ZQReadWebNotice(pMsg, &w)) {
    RefuseMessage(pMsg);
    return;
  }
  CDeliveryHold hold(*this);
  // A notice without an address is dropped silently, while one that is not a web address leaves a
  // log line.
  if (w.strUrl.empty()) return;
  if (!ZQIsWebAddress(w.strUrl.c_str())) {
    NetLog("%s(%d) web notice address is not a web address, not shown", ZQ_NET_LOGPOS);
    return;
  }
  // The window is created at the first notice that needs it and reused by later ones. With no
  // factory, or when creation fails, the notice is dropped.
  if (!m_pWebNotice && g_pWindowFactory)
    m_pWebNotice = g_pWindowFactory->CreateWebNotice(MainWindow());
  if (!m_pWebNotice) return;
  // The popup has to exist at its requested size before the title and address can be given to it.
  m_pWebNotice->CreatePopup(w.nWidth, w.nHeight);
  m_pWebNotice->SetTitle(w.strTitle.c_str());
  // The address may carry the player's keys: only the size is logged.
  if (m_pWebNotice->Navigate(w.strUrl.c_str()))
    NetLog("%s(%d) web notice shown, %dx%d", ZQ_NET_LOGPOS, w.nWidth, w.nHeight);
  else
    NetLog("%s(%d) web notice not shown", ZQ_NET_LOGPOS);
}

// ---- the running-games registry

const char* CZQGameSocket::MpidKeyPath() const { return ZQ_MPID_KEY; }

// Creates the key when it is missing, then stores the process id under the file name, or deletes
// that value when bSet is FALSE; the process id is not used in that case.
void CZQGameSocket::SetMPIDValue(const char* pszFileName, DWORD dwProcessId, BOOL bSet) {
  HKEY h = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, MpidKeyPath(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &h, nullptr) == ERROR_SUCCESS) {
    if (bSet)
      ::RegSetValueExA(h, pszFileName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwProcessId),
                       sizeof dwProcessId);
    else
      ::RegDeleteValueA(h, pszFileName);
    ::RegCloseKey(h);
  }
  // The switch window is told even when the key couldn't be opened. The message is posted, so a
  // busy lobby doesn't hold up the game.
  if (HWND hSwitch = ::FindWindowA(nullptr, ZQ_SWITCH_WINDOW))
    ::PostMessageA(hSwitch, ZQ_WM_SWITCH_PROCESS, bSet ? 1 : 0, 0);
}

// The default covers a missing key, a missing value, a value of another type and one too large for
// a DWORD. A stored 0 is a valid value and is returned as 0.
DWORD CZQGameSocket::GetIdleSeconds() {
  HKEY h = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
    return ZQ_DEFAULT_IDLE_SECONDS;
  // The size goes in as the room available and must be set before the query.
  DWORD value = 0, type = 0, size = sizeof value;
  const LONG r =
      ::RegQueryValueExA(h, "IdleSecond", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  ::RegCloseKey(h);
  return r == ERROR_SUCCESS && type == REG_DWORD ? value : ZQ_DEFAULT_IDLE_SECONDS;
}

// ---- requests

BOOL CZQGameSocket::SendBody(DWORD dwMsgID, const void* pBody, size_t nBody) {
  std::vector<BYTE> m = ZQBuildMessage(dwMsgID, pBody, nBody);
  return SendMsg(AsMsg(m));
}

// Gives -1 when there is no connection; otherwise it passes on the result of the send, so 0 means
// an open connection on which sending failed.
int CZQGameSocket::SendKeepAlive() {
  if (!IsOpen()) return -1;
  return SendBody(ZQID_KEEPALIVE);
}

void CZQGameSocket::SendByeAndClose() {
  if (!IsOpen()) return;
  // The farewell has to go out before the socket is shut down and closed, since nothing can be
  // sent after that.
  SendBody(ZQID_BYE);
  ShutdownSocket();
  Close();
}

void CZQGameSocket::SendForceQuitAndClose() {
  if (!IsOpen()) return;
  // Same order as in SendByeAndClose; only the message differs.
  SendBody(ZQID_FORCE_EXIT);
  ShutdownSocket();
  Close();
}

BOOL CZQGameSocket::SendClientReady() { return SendBody(ZQID_CLIENT_READY); }

void CZQGameSocket::RequestTrustExit() {
  if (!IsOpen()) return;
  std::vector<BYTE> request = ZQBuildLeaveRequest(OwnUserName());
  ZQMsgHeader* pReply = nullptr;
  // Waits for the server's answer. Whether it arrives or not, the outcome goes through
  // OnTrustExit, so the player sees the same boxes in both cases.
  if (SendMsg(AsMsg(request), &pReply, ZQID_TRUST_EXIT)) {
    // The reply belongs to its slot, which a box's nested loop may reuse.
    const std::vector<BYTE> reply = CopyOf(pReply);
    OnTrustExit(AsMsg(reply));
    return;
  }
  BYTE name[ZQ_NAME_FIELD] = {};
  // The request body begins with the name field. Reusing it makes the built refusal carry the
  // player's own name, and its result 0 leads OnTrustExit to the refusal box.
  std::memcpy(name, request.data() + sizeof(ZQMsgHeader), sizeof name);
  const std::vector<BYTE> refusal = ZQBuildMessage(ZQID_TRUST_EXIT, name, sizeof name, 0);
  OnTrustExit(AsMsg(refusal));
}

// Connects, logs in and fills the four outputs only when the login is accepted; on FALSE they are
// untouched. It returns success with delivery held, so the caller must call EnableReceive once it
// is ready for messages.
BOOL CZQGameSocket::EnterChannel(const ZQLaunchArgs& args, int* pnPlayers,
                                 ZQLoginPlayer aPlayers[ZQ_CHANNEL_PLAYERS], int* pnAttrLen,
                                 CString* pstrAttr) {
  std::unique_ptr<IZQNoticeWindow> notice;
  // The factory's window is used only with the skinned look, and a null from it still leads to the
  // plain dialog below.
  if (ZQIsSkinnedLook() && g_pWindowFactory) notice = g_pWindowFactory->CreateWaitNotice();
  if (!notice) notice = std::make_unique<CZQProgressNoticeDlg>(MainWindow());
  notice->ShowTextId(IDS_ZQ_CONNECTING, FALSE);
  CWaitCursorScope waitCursor;

  // The server field may fill its whole array without a terminator, so the copy has one extra zero
  // byte.
  char host[sizeof args.szGameServer + 1] = {};
  std::memcpy(host, args.szGameServer, sizeof args.szGameServer);
  if (!Connect(host, args.wGamePort, TRUE)) return FALSE;
  notice->ShowTextId(IDS_ZQ_READING_PLAYERS, FALSE);
  notice.reset();

  std::vector<BYTE> login = ZQBuildLogin(args);
  ZQMsgHeader* pReply = nullptr;
  // The result is kept in a variable so that the login bytes are wiped before either way out.
  const BOOL sent = SendMsg(AsMsg(login), &pReply, ZQID_LOGIN_REPLY);
  ::SecureZeroMemory(login.data(), login.size());
  if (!sent) return FALSE;
  // Delivery stops before the reply is read, because the reply lies in a slot that a later message
  // could reuse.
  DisableReceive();

  ZQLoginReply reply;
  const ZQLoginResult result = ZQReadLoginReply(pReply, &reply);
  if (result != ZQLoginResult::Accepted) {
    // A malformed answer is logged while the reply is still at hand, before Close, and then shares
    // the refusal text with a plain refusal.
    if (result == ZQLoginResult::Malformed)
      NetLog("%s(%d) login answer malformed, dwLength:%u", ZQ_NET_LOGPOS,
             unsigned(pReply->dwLength));
    Close();
    if (m_bPrompt)
      ZQMessageBoxId(
          result == ZQLoginResult::IllegalUser ? IDS_ZQ_ILLEGAL_USER : IDS_ZQ_CHANNEL_REFUSED,
          MB_ICONHAND, 0);
    return FALSE;
  }

  m_wServerCodePage = reply.wServerCodePage;
  const UINT programCp = ZQGetProgramCodePage();
  // The player count must be at most ZQ_CHANNEL_PLAYERS, the size of the caller's array.
  for (int i = 0; i < reply.nPlayers; ++i) {
    ZQLoginPlayer& e = reply.aPlayers[i];
    // The high half of the seat word is the code page of the name and the low half the seat:
    // 0x03A80002 means code page 936 and seat 2. It must be read before the mask below removes it.
    const UINT nameCp = e.dwSeat >> 16;
    if (ZQIsCodeConverterBound() && nameCp != 0 && nameCp != programCp) {
      char converted[ZQ_NAME_FIELD] = {};
      ZQTranStrCodePage(e.szShownName, converted, sizeof converted, nameCp, programCp);
      // The whole zero-filled field is copied back, so a shorter converted name leaves no old
      // bytes behind it.
      std::memcpy(e.szShownName, converted, sizeof converted);
    }
    e.dwSeat &= 0xFFFF;
    aPlayers[i] = e;
  }
  *pnPlayers = reply.nPlayers;
  *pnAttrLen = int(reply.dwAttrLength);
  *pstrAttr = reply.strAttr;
  return TRUE;
}
