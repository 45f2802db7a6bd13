// CMainFrame: the program's one main window on the skinned game frame. Its
// client area is the skinned splitter with the table view (the document
// template's view class) on the left and the chat pane on the right; its size
// follows the display mode chosen from the screen width and its placement is
// kept in the profile; it decides how the window may close.
#pragma once

#include "afx/cstring.h"
#include "framework/skin/zq_game_frame.h"
#include "game/table_view_iface.h"
#include "table/frame/ad_keys.h"
#include "table/frame/frame_metrics.h"
#include "table/frame/frame_panes.h"
#include "table/frame/splitter_ex.h"
#include "table/popups/table_popups.h"

#include <windows.h>

#include <memory>
#include <vector>

constexpr UINT IDR_ZQ_MAINFRAME = 128;
constexpr UINT ID_ZQ_ABOUT_GAME = 10018;   // the system menu's About entry
constexpr UINT ID_ZQ_CAPTION_CLOSE = 130;  // the caption's close: posts WM_CLOSE
constexpr UINT ID_ZQ_GAME_HELP = 131;      // the help window
constexpr UINT IDS_ZQ_EXIT_QUESTION = 3010;  // "游戏正在进行中，您确定托管退出游戏吗？"
constexpr UINT WM_ZQ_FRAME_DEFERRED_CLOSE = 0x812C;
constexpr UINT ZQ_STATUS_TEXT_REQUEST = 0x362;  // the frame's status-text request
constexpr WPARAM ZQ_IDLE_PROMPT_TEXT = 0xE001;
constexpr UINT_PTR ZQTIMER_FRAME_DEFERRED_CLOSE = 0x812C;
constexpr UINT ZQ_DEFERRED_CLOSE_RETRY_MS = 100;
constexpr LONG ZQ_MAIN_FRAME_MARK = 65230;

class CGeneralGiftGifDlg;
class CResultExDlg;
struct PageServices;

// The document's side of the frame (its request slots and the few calls it
// makes) is CZQGameFrame.
class CMainFrame : public CZQGameFrameWnd, public CZQGameFrame, public IZQTablePopups {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  // The right pane's class; the program sets the chat pane before the first
  // document. Null: the splitter's right pane is a blank view.
  static const CRuntimeClass* s_pRightPaneClass;

  // attributes
  CSplitterEx m_wndSplitter;
  BOOL m_bSplitterReady = FALSE;
  WINDOWPLACEMENT m_wndPlacement = {};
  UINT m_nAboutCmdId = 0;
  ZQDisplayMode GetDisplayMode() const { return m_dispMode; }

  // operations
  ZQDisplayMode UpdateDisplayMode();
  void ReplaceWindow();
  void LoadWindowPlacement();
  void SaveWindowPlacement();
  void LoadSplitterInfo();
  BOOL ConfirmExit();

  // the document's calls
  BOOL PostFrameMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    return PostMessage(nMsg, wParam, lParam);
  }
  BOOL IsFrameVisible() override { return IsWindowVisible(); }
  BOOL IsFrameActive() override { return ::GetActiveWindow() == m_hWnd; }
  void FlashFrame(BOOL bInvert) override { FlashWindow(bInvert); }
  void ShowForPlay(int nShowCmd) override;
  // The server's advertisement record into the chat pane's advertisement windows,
  // with the own user name and nickname for its "%1" and "%2".
  void NotifyDocWindow(const ZQMsgHeader* pMsg) override;
  // The score sheet and the backpack (main_frame_popups.cpp).
  BOOL HasScoreSheet() override;
  BOOL IsScoreSheetVisible() override;
  void AddRoundResult(int nCounter, const int anScore[4], const int anPlace[4],
                      const int anDouble[4]) override;
  void InvalidateScoreSheet() override;
  BOOL HasBackpack() override;
  void RunBackpackScript(const char* pszScript) override;

  // the windows around the table, made once hidden with the client area
  CGeneralGiftGifDlg* m_pEffectDlg = nullptr;
  CGeneralGiftGifDlg* m_pCardCountEffectDlg = nullptr;
  CHelpDlg* m_pHelpDlg = nullptr;
  CScoreDlg* m_pScoreDlg = nullptr;
  CBackbagDlg* m_pBackbagDlg = nullptr;
  CShopDlg* m_pShopDlg = nullptr;
  CBuyDlg* m_pBuyDlg = nullptr;
  CResultExDlg* m_pResultExDlg = nullptr;
  CGeneralGiftGifDlg* m_apOrnamentDlg[4] = {};
  CWnd* m_pHelpWnd = nullptr;  // the framework help window of command 131, made on first use
  CHelpDlg* GetHelpDlg() override { return m_pHelpDlg; }
  CScoreDlg* GetScoreDlg() override { return m_pScoreDlg; }
  CShopDlg* GetShopDlg() override { return m_pShopDlg; }
  CBackbagDlg* GetBackbagDlg() override { return m_pBackbagDlg; }
  CBuyDlg* GetBuyDlg() override { return m_pBuyDlg; }
  CWnd* GetPopupOwner() override { return this; }

  // overridables
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnClose() override;
  void OnDestroy() override;
  LRESULT OnNcHitTest(CPoint point) override;
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
  void OnSettingChange(UINT uFlags, LPCSTR lpszSection) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  LRESULT OnDeferredClose(WPARAM wParam, LPARAM lParam);
  LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  void OnSysCommand(UINT nID, LPARAM lParam) override;
  void OnPaint() override;
  void OnWindowPosChanged(WINDOWPOS* lpwndpos) override;
  LRESULT OnShowTableEffect(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowCardCountEffect(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowResultStrip(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowSeatOrnament(WPARAM wParam, LPARAM lParam);
  void OnGameHelp();
  void OnCaptionClose();
  DECLARE_MESSAGE_MAP()

  // implementation
 private:
  static ZQScreen CurrentScreen();
  IZQCloseGate* CloseGate() const;
  IZQAdPane* AdPane() const;
  // A player's close: the run-state milestones of the connection's and the frame's end.
  void RecordCloseMilestones();
  void PostSeatOrnaments();
  void SetRoundRegion();
  // The close for each decision; they may run nested loops.
  void CloseLeavingOnTrust();
  void CloseBetweenGames();
  void CloseAtOnce();
  // The windows around the table (main_frame_popups.cpp).
  void CreatePopupWindows();
  void DestroyPopupWindows();
  void HideResultStrip();
  // The frame left the screen (hidden, minimised): nothing of the table floats
  // on; the windows the player had open come back with the frame.
  void HidePopupsOverTable();
  void ShowPopupsAgain();
  PageServices PopupPageServices();

  // Cleared when the window goes: a handler that ran a nested loop (a box, a
  // request's wait) checks it before it touches the frame again.
  std::shared_ptr<bool> m_pAlive;
  ZQDisplayMode m_dispMode = ZQDisplayMode::Narrow;
  BOOL m_bAwayFromScreen = TRUE;  // hidden or minimised; made hidden
  std::vector<CWnd*> m_apHiddenWithFrame;
};
