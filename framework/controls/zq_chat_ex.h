// The chat control's wrapper and its host window.
//   CZQChatEx         every call that reaches the outside chat control
//   CZQChatHost       the plain child window that contains it
//   SetupChatControl  the set-up sequence: server, connect, columns, own row
#pragma once

#include "afx/wnd.h"
#include "framework/controls/zq_chat_records.h"
#include "framework/services/zq_module_version.h"

// The control's file, whose version decides whether SetOption81 is sent.
constexpr char ZQ_CHAT_CONTROL_FILE[] = "ZQChatEx.dll";
constexpr char ZQ_CHAT_OPTION81_VERSION[] = "2.5.1.29";
// Window ids.
constexpr UINT ZQ_IDC_CHAT_HOST = 29740;
constexpr UINT ZQ_IDC_CHAT_CONTROL = 29741;
// The server's code page until a login answer gives one.
constexpr WORD ZQ_CHAT_DEFAULT_SERVER_CODEPAGE = 2;

enum class ZQChatHostType { ModeA = 1, ModeB = 2 };

class CZQChatEx : public CWnd {
  DECLARE_DYNCREATE(CZQChatEx)

 public:
  CZQChatEx();

  // The control by its class identifier (the class name is ignored).
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

  // operations (dispatch calls; results the callers ignore are still given)
  void SetServerHost(LPCSTR pszHost);
  void SetServerPort(short nPort);
  BOOL Connect();
  long GetUserListWnd();
  BOOL AddUserRow(const void* pRecord, long cbRecord, LPCSTR psz1, LPCSTR psz2, LPCSTR psz3,
                  long n1, long n2);
  BOOL SetColumns(const void* pRecord, long cbRecord);
  BOOL LoadEmotions(LPCSTR pszPath, LPCSTR psz2);
  void SetModeB();
  void SetModeA();
  BOOL CanClose();
  void EnableFirst(BOOL bEnable);
  long SetUserScore(LPCSTR pszUser, long nValue);
  void EnableOption(BOOL bEnable);
  BOOL SetChatSetting(short nHeight);
  long GetChatSetting();
  void AppendText(LPCSTR pszText);
  void SetNotify(long hWnd, long nMsg1, long nMsg2);
  // Sent only when the installed control is 2.5.1.29 or later.
  void SetOption81(long nValue);

  // attributes
  CZQModuleVersion m_installedVersion;  // of ZQChatEx.dll in the shared folder
};

class CZQChatHost : public CWnd {
 public:
  // The host and its control; the control, or null (windows made so far stay).
  CZQChatEx* Create(int nType, CWnd* pParentWnd);
  // The set-up sequence and the emotion file "<program folder>\<name>.emt".
  void Setup(LPCSTR pszEmotionName, UINT nLevelHeaderId, UINT nScoreHeaderId, LPCSTR pszWatchTarget,
             int nUnused1, int nUnused2, WORD wServerCodePage = ZQ_CHAT_DEFAULT_SERVER_CODEPAGE);

  CZQChatEx m_chat;

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The set-up sequence in its order: EnableFirst(TRUE), SetServerHost,
// SetServerPort, Connect, SetColumns, AddUserRow. A header id of 0 or a null
// watch-target text leaves that column out.
void SetupChatControl(CZQChatEx* pControl, UINT nLevelHeaderId, UINT nScoreHeaderId,
                      LPCSTR pszWatchTarget,
                      WORD wServerCodePage = ZQ_CHAT_DEFAULT_SERVER_CODEPAGE);
