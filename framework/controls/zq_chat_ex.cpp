/*
 * Drives the outside chat control through dispatch calls and contains it in a plain child window.
 * The host's Create must come first, as it makes both windows and picks the mode; Setup does
 * nothing until the control's window exists. Setup passes the launch arguments on through
 * SetupChatControl and loads the emotion file last. In the other direction, the control's
 * user-change command reaches the host's OnCommand, which posts it on to the host's parent.
 */
#include "framework/controls/zq_chat_ex.h"

#include "afx/olecontrol.h"
#include "framework/controls/zq_control_host.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_params.h"

#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CZQChatEx, CWnd)

namespace {

constexpr UINT kNotifyMsgA = 0x0400 + 111;     // 1135, registered, not handled
constexpr UINT kNotifyMsgLine = 0x0400 + 112;  // 1136, a chat line for the view

}  // namespace

// The version is read here, not on each SetOption81 call, so a control file replaced later goes
// unnoticed there.
CZQChatEx::CZQChatEx() { m_installedVersion.LoadInstalled(ZQ_CHAT_CONTROL_FILE); }

BOOL CZQChatEx::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext*) {
  return CreateControl(ZQChatControlClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CZQChatEx::SetServerHost(LPCSTR pszHost) {
  SetProperty(ZQCHAT_SET_SERVER_HOST, VT_BSTR, pszHost);
}

void CZQChatEx::SetServerPort(short nPort) { SetProperty(ZQCHAT_SET_SERVER_PORT, VT_I2, nPort); }

BOOL CZQChatEx::Connect() {
  // Stays FALSE if the call stores no result; the other calls that return a value start theirs at
  // FALSE or 0 in the same way.
  BOOL bResult = FALSE;
  InvokeHelper(ZQCHAT_CONNECT, DISPATCH_METHOD, VT_BOOL, &bResult, nullptr);
  return bResult;
}

long CZQChatEx::GetUserListWnd() {
  // The window handle comes back as a 32-bit integer, which is enough because Windows handles
  // carry only 32 significant bits.
  long hWnd = 0;
  InvokeHelper(ZQCHAT_GET_USER_LIST_WND, DISPATCH_METHOD, VT_I4, &hWnd, nullptr);
  return hWnd;
}

// Addresses go at full pointer width, so the control can read the record on
// both builds.
BOOL CZQChatEx::AddUserRow(const void* pRecord, long cbRecord, LPCSTR psz1, LPCSTR psz2,
                           LPCSTR psz3, long n1, long n2) {
  // InvokeHelper reads its variable arguments by this string, so the entries must match them in
  // number, order and width. VTS_PTR goes with INT_PTR; a four-byte entry would cut the address on
  // a 64-bit build.
  static const BYTE params[] = VTS_PTR VTS_I4 VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_I4;
  BOOL bResult = FALSE;
  InvokeHelper(ZQCHAT_ADD_USER_ROW, DISPATCH_METHOD, VT_BOOL, &bResult, params,
               reinterpret_cast<INT_PTR>(pRecord), cbRecord, psz1, psz2, psz3, n1, n2);
  return bResult;
}

BOOL CZQChatEx::SetColumns(const void* pRecord, long cbRecord) {
  static const BYTE params[] = VTS_PTR VTS_I4;
  BOOL bResult = FALSE;
  InvokeHelper(ZQCHAT_SET_COLUMNS, DISPATCH_METHOD, VT_BOOL, &bResult, params,
               reinterpret_cast<INT_PTR>(pRecord), cbRecord);
  return bResult;
}

BOOL CZQChatEx::LoadEmotions(LPCSTR pszPath, LPCSTR psz2) {
  static const BYTE params[] = VTS_BSTR VTS_BSTR;
  BOOL bResult = FALSE;
  InvokeHelper(ZQCHAT_LOAD_EMOTIONS, DISPATCH_METHOD, VT_BOOL, &bResult, params, pszPath, psz2);
  return bResult;
}

void CZQChatEx::SetModeB() {
  InvokeHelper(ZQCHAT_SET_MODE_B, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CZQChatEx::SetModeA() {
  InvokeHelper(ZQCHAT_SET_MODE_A, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

BOOL CZQChatEx::CanClose() {
  BOOL bResult = FALSE;
  InvokeHelper(ZQCHAT_CAN_CLOSE, DISPATCH_METHOD, VT_BOOL, &bResult, nullptr);
  return bResult;
}

void CZQChatEx::EnableFirst(BOOL bEnable) {
  static const BYTE params[] = VTS_BOOL;
  InvokeHelper(ZQCHAT_ENABLE_FIRST, DISPATCH_METHOD, VT_EMPTY, nullptr, params, bEnable);
}

long CZQChatEx::SetUserScore(LPCSTR pszUser, long nValue) {
  static const BYTE params[] = VTS_BSTR VTS_I4;
  long nResult = 0;
  InvokeHelper(ZQCHAT_SET_USER_SCORE, DISPATCH_METHOD, VT_I4, &nResult, params, pszUser, nValue);
  return nResult;
}

void CZQChatEx::EnableOption(BOOL bEnable) {
  static const BYTE params[] = VTS_BOOL;
  InvokeHelper(ZQCHAT_ENABLE_OPTION, DISPATCH_METHOD, VT_EMPTY, nullptr, params, bEnable);
}

BOOL CZQChatEx::SetChatSetting(short nHeight) {
  static const BYTE params[] = VTS_I2;
  BOOL bResult = FALSE;
  InvokeHelper(ZQCHAT_SET_CHAT_SETTING, DISPATCH_METHOD, VT_BOOL, &bResult, params, nHeight);
  return bResult;
}

long CZQChatEx::GetChatSetting() {
  long nResult = 0;
  InvokeHelper(ZQCHAT_GET_CHAT_SETTING, DISPATCH_METHOD, VT_I4, &nResult, nullptr);
  return nResult;
}

void CZQChatEx::AppendText(LPCSTR pszText) {
  static const BYTE params[] = VTS_BSTR;
  InvokeHelper(ZQCHAT_APPEND_TEXT, DISPATCH_METHOD, VT_EMPTY, nullptr, params, pszText);
}

void CZQChatEx::SetNotify(long hWnd, long nMsg1, long nMsg2) {
  static const BYTE params[] = VTS_I4 VTS_I4 VTS_I4;
  InvokeHelper(ZQCHAT_SET_NOTIFY, DISPATCH_METHOD, VT_EMPTY, nullptr, params, hWnd, nMsg1, nMsg2);
}

void CZQChatEx::SetOption81(long nValue) {
  if (!m_installedVersion.IsAtLeast(ZQ_CHAT_OPTION81_VERSION)) return;
  static const BYTE params[] = VTS_I4;
  InvokeHelper(ZQCHAT_SET_OPTION81, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nValue);
}

// --- the host -----------------------------------------------------------------------

CZQChatEx* CZQChatHost::Create(int nType, CWnd* pParentWnd) {
  // Both windows start with no area; a later resize of the host gives the control its size through
  // OnSize.
  const RECT rcEmpty{0, 0, 0, 0};
  if (!CWnd::Create(AfxRegisterWndClass(0), nullptr, WS_VISIBLE, rcEmpty, pParentWnd,
                    ZQ_IDC_CHAT_HOST))
    return nullptr;
  if (!m_chat.Create(nullptr, nullptr, WS_VISIBLE, rcEmpty, this, ZQ_IDC_CHAT_CONTROL))
    return nullptr;
  switch (static_cast<ZQChatHostType>(nType)) {
    case ZQChatHostType::ModeA:
      m_chat.SetModeA();
      return &m_chat;
    case ZQChatHostType::ModeB:
      m_chat.SetModeB();
      return &m_chat;
  }
  // Reached for a type other than 1 or 2. Both windows exist by now, so a later Setup would still
  // run although the caller got null.
  return nullptr;
}

void CZQChatHost::Setup(LPCSTR pszEmotionName, UINT nLevelHeaderId, UINT nScoreHeaderId,
                        LPCSTR pszWatchTarget, int, int, WORD wServerCodePage) {
  if (!m_chat.m_hWnd) return;
  SetupChatControl(&m_chat, nLevelHeaderId, nScoreHeaderId, pszWatchTarget, wServerCodePage);
  if (pszEmotionName) {
    std::string strPath = ZQGetProgramFolder() + "\\" + pszEmotionName + ".emt";
    m_chat.LoadEmotions(strPath.c_str(), nullptr);
  }
}

void CZQChatHost::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can arrive while the host is still being created, before the control has a
  // window.
  if (m_chat.m_hWnd) m_chat.MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CZQChatHost::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only the low 32 bits are compared, as a signed number, so the code matches whether or not its
  // sign was extended to 64 bits.
  if (static_cast<int32_t>(wParam) == ZQCHAT_CMD_USERS_CHANGED) {
    // Posted, so the pane reads the list after the control's own call is over.
    if (CWnd* pParent = GetParent(); pParent && ::IsWindow(pParent->m_hWnd))
      pParent->PostMessage(WM_COMMAND, WPARAM(INT_PTR(ZQCHAT_CMD_USERS_CHANGED)), 0);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// --- the set-up sequence ------------------------------------------------------------

void SetupChatControl(CZQChatEx* pControl, UINT nLevelHeaderId, UINT nScoreHeaderId,
                      LPCSTR pszWatchTarget, WORD wServerCodePage) {
  if (!pControl) return;
  const ZQLaunchArgs& args = ZQGetLaunchArgs();
  pControl->EnableFirst(TRUE);
  // The text may fill its whole array without a zero, so the length is bounded by the array's
  // size.
  std::string strHost(args.szChatServer, strnlen(args.szChatServer, sizeof args.szChatServer));
  pControl->SetServerHost(strHost.c_str());
  // The property is a signed 16-bit value: port 40000 travels as -25536, which has the same bits.
  pControl->SetServerPort(static_cast<short>(args.wChatPort));
  pControl->Connect();

  // One list feeds both records: headers and own are filled in column order, so entry i of either
  // belongs to column i.
  std::vector<ZQChatColumn> columns =
      ZQChatColumns(args, nLevelHeaderId, nScoreHeaderId, pszWatchTarget);
  std::vector<std::string> headers, own;
  for (const ZQChatColumn& c : columns) {
    CString strHeader;
    strHeader.LoadString(c.nHeaderId);
    headers.emplace_back(strHeader.GetString());
    own.push_back(c.strOwnText);
  }
  BYTE record[ZQCHAT_RECORD_CAPACITY];
  int cb = ZQWriteChatRecord(columns, headers, record, sizeof record);
  // Without a record neither the columns nor the own row are sent, though Connect has already been
  // called.
  if (!cb) return;
  // The control must have finished reading when this returns, because the own row is written over
  // the same bytes.
  pControl->SetColumns(record, cb);
  // The own row over the same buffer: same length, count and sizes.
  cb = ZQWriteChatRecord(columns, own, record, sizeof record);
  std::string strLogin(args.szLoginText, strnlen(args.szLoginText, sizeof args.szLoginText));
  pControl->AddUserRow(record, cb, strLogin.c_str(), nullptr, nullptr, long(wServerCodePage), 0);
}
