// CChatView: the main frame's right pane. It hosts the chat control, whose
// user list shows everyone in the table's chat room; around the control it
// paints a one-pixel border. It reads each player's start score from that
// list once, writes the current scores back after a game, appends formatted
// lines to the chat and keeps the control's chat height in the profile.
#pragma once

#include "afx/frame.h"
#include "afx/gdi.h"
#include "framework/controls/zq_chat_ex.h"
#include "framework/net/zq_net_windows.h"
#include "framework/paint/zq_bitmap.h"
#include "game/table_view_iface.h"
#include "table/chat/chat_pane_rules.h"
#include "table/frame/frame_panes.h"

#include <windows.h>

#include <string>

class CZendralDoc;

// The table view's messages the control reports on: the first is registered
// only, the second carries a chat line.
constexpr UINT ZQ_CHAT_NOTIFY_REGISTERED = WM_USER + 111;
constexpr UINT ZQ_CHAT_NOTIFY_LINE = WM_USER + 112;
constexpr UINT IDS_ZQ_CHAT_SCORE_HEADER = 29926;  // "积分"
constexpr UINT ZQ_PIC_CHAT_BACKGROUND = 173;      // "Talk_win.bmp"
constexpr char ZQ_CHAT_EMOTION_NAME[] = "zendral";

class CChatView : public CView, public CZQChatPane, public IZQCloseGate, public IZQChatScore {
  DECLARE_DYNCREATE(CChatView)

 public:
  CChatView();
  ~CChatView() override;

  // operations
  void OnInitialUpdate() override;
  void OnDraw(CDCHandle* pDC) override;
  // The start scores of the players found in the list, each once.
  void GetStartScore();
  // The start score plus the document's total into each found player's row.
  void RefreshScore() override;
  void RefreshStartScores() override {
    GetStartScore();
    RefreshScore();
  }
  void AddChatText(const char* pszText, COLORREF crText, int nFontSize) override;
  // The control's say in the close; without a control nothing holds it.
  BOOL CanClose() override;
  // The connection's score rows.
  BOOL IsWindowAlive() const override;
  void SetUserScore(const char* pszUserName, DWORD dwScore) override;

  // attributes
  CZQChatEx* GetChatControl() const { return m_pChat; }
  HWND GetHostWnd() const { return m_host.GetSafeHwnd(); }
  int GetChatHeight() const { return m_nChatHeight; }
  int GetChatviewPos() const { return m_nChatviewPos; }
  const ZQStartScores& GetStartScores() const { return m_startScores; }

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Clicks and moves on the pane's own border do nothing.
  void OnLButtonDown(UINT, CPoint) override {}
  void OnMouseMove(UINT, CPoint) override {}
  LRESULT OnReloadChatSetting(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  // implementation
 private:
  CZendralDoc* ZendralDoc() const;
  HWND UserList() const;
  static int FindUser(HWND hList, const std::string& strUser);
  std::string PlayerName(int nIndex) const;
  HWND TableViewWnd() const;
  void LayOut();
  void ForgetPointers();

  CZQChatHost m_host;
  CZQChatEx* m_pChat = nullptr;  // the host's control, null until it exists
  CZQBitmap m_bmpBack;
  int m_nChatviewPos = 0;
  int m_nChatHeight = ZQ_CHAT_HEIGHT_DEFAULT;
  RECT m_rcHost = {};
  ZQStartScores m_startScores;
};
