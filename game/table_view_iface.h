// What the game document needs of the table view, the main frame and the chat
// pane. The document owns the game state; it drives these windows only through
// the operations below, the fields it writes directly and the view's timers.
// The real windows implement these classes; tests use recording fakes.
#pragma once

#include "afx/cstring.h"
#include "afx/types.h"
#include "framework/net/zq_msg.h"
#include "game/game_messages.h"

#include <windows.h>

// Timers of the table view that the document starts (or that the view's own
// phase change starts for it).
constexpr UINT ZQTIMER_PLAY_LAST_CARD = 2;    // one shot, 2000 ms
constexpr UINT ZQTIMER_CLOCK = 100;           // every 1000 ms
constexpr UINT ZQTIMER_SHOW_RESULT = 103;     // one shot, 500 ms
constexpr UINT ZQTIMER_TRIBUTE_RESULT = 104;  // one shot, 2000 ms
constexpr UINT ZQTIMER_RETURN_RESULT = 105;   // one shot, 2000 ms
constexpr UINT ZQTIMER_LEVEL_SHOWN = 106;     // one shot, 2000 ms
constexpr UINT ZQTIMER_COUNTER_TIME = 108;    // every 1000 ms
constexpr UINT ZQTIMER_DOUBLE_TIME = 109;     // every 1000 ms

// The clock shows two digits: a longer time counts down from this.
constexpr int ZQ_CLOCK_MAX_SECONDS = 99;

// Messages between the document and the windows.
constexpr UINT WM_ZQ_GAME_MESSAGE = WM_USER + 301;   // sent to the view: lParam the centre text
constexpr UINT WM_ZQ_CARD_TRANSFER = WM_USER + 302;  // posted to the view by timers 104 and 105
constexpr UINT WM_ZQ_TABLE_EFFECT = WM_USER + 305;   // posted to the frame: m_effectTable
constexpr UINT WM_ZQ_COUNT_EFFECT = WM_USER + 306;   // posted to the frame: m_effectCardCount
constexpr UINT WM_ZQ_RESULT_STRIP = WM_USER + 307;   // posted to the frame: (x, y), (0, 0) none
constexpr UINT WM_ZQ_SEAT_ORNAMENT = WM_USER + 308;  // posted to the frame: (0, side)
constexpr UINT WM_ZQ_DEFERRED_CLOSE = 0x812C;        // posted to the frame

// Commands routed to the document.
constexpr UINT ID_ZQ_OVERTIME = 1057;       // the countdown clock at zero
constexpr UINT ID_ZQ_SHOW_PREVIOUS = 1020;  // the table form's previous-plays button

// The view's image buttons.
enum ZQTableButton : int {
  ZQBTN_TAKEOUT = 0,
  ZQBTN_PASS = 1,
  ZQBTN_SEARCH = 2,
  ZQBTN_CANNOT_TAKE = 3,
  ZQBTN_TRIBUTE = 4,
  ZQBTN_RETURN = 5,
};
enum ZQButtonState : int { ZQBS_HIDDEN = 0, ZQBS_NORMAL = 1, ZQBS_HOVER = 2, ZQBS_DISABLED = 3 };

// The view's copy of a tribute or return-tribute result: the message's first
// 28 bytes (header, count, two entries), the rest zero.
struct ZQTributeResultCopy {
  BOOL bSet = FALSE;
  BYTE aby[28] = {};
};

class CZQTableView {
 public:
  virtual ~CZQTableView() = default;

  // ---- fields the document reads and writes directly ---------------------------
  int m_nClockSeconds = 0;
  BOOL m_abPassMark[4] = {};  // pass sign at a side during play
  BOOL m_bAllReady = FALSE;   // both teams' levels are shown
  BOOL m_bLevelEffectShown = FALSE;
  BOOL m_bShowResult = FALSE;             // the result panel (phase 9)
  BOOL m_bResultButtons = FALSE;          // the result panel's buttons respond
  BOOL m_bResultEffect = FALSE;           // the result drawing asks for one effect
  int m_nShangGong = 0;                   // the tribute choice is offered (phase 3)
  int m_nHuanGong = 0;                    // the return-tribute choice is offered (phase 4)
  ZQTributeResultCopy m_shangGongResult;  // for timer 104
  ZQTributeResultCopy m_huanGongResult;   // for timer 105
  int m_nFlushSuit = -1;                  // suit the flush buttons last walked
  int m_nSelected = 0;
  CString m_strFeedbackUrl;

  // ---- phase and buttons ---------------------------------------------------------
  virtual void SetSchedule(int nSchedule) = 0;
  virtual void ShowStartButton(BOOL bShow) = 0;
  virtual void SetButtonState(int nButton, int nState) = 0;
  virtual void InvalidateButtons() = 0;
  virtual void CalcButtonLayout(int nUnused) = 0;
  virtual void SetCurrentSide(int nSide) = 0;
  virtual void PlaceClock() = 0;
  virtual void ClosePopup() = 0;
  virtual BOOL ShowNoticeWindow(CString strText) = 0;
  virtual void ShowNotice(const char* pszText) = 0;

  // ---- the own hand --------------------------------------------------------------
  virtual int CountSelected() = 0;
  virtual void DeselectAll() = 0;
  virtual void SetHandCards(const CardRecord* pCards, int nCount) = 0;
  virtual void RemoveCards(const CardRecord* pCards, int nCount) = 0;
  virtual BOOL RemoveColumnCard(int nValue) = 0;
  virtual void CalcHandColumnStep() = 0;
  // The arranged own hand as the report carries it.
  virtual ZQHandArrangement GetArrangement() const = 0;
  // A spectator sees the watched player's arrangement: FALSE, and nothing
  // changed, for a report the hand cannot take.
  virtual BOOL ShowArrangement(const ZQHandArrangement& groups) = 0;

  // ---- repainting ----------------------------------------------------------------
  // The whole table changed: the view lays it out again and repaints all of it.
  virtual void InvalidateView(BOOL bErase) = 0;
  virtual void UpdateView() = 0;  // paints at once
  virtual void InvalidateTableCards(int nSide, BOOL bErase) = 0;
  virtual void RedrawHand(int nSide) = 0;
  virtual void InvalidateHandArea() = 0;
  virtual void InvalidateArrangeButtons() = 0;
  virtual void InvalidateReadyMarks() = 0;
  virtual void InvalidateCardCount(int nSide) = 0;
  virtual void InvalidateRobotMark(int nSide) = 0;
  // The trust button's picture, which shows whether the own player is on trust.
  virtual void InvalidateTrustPicture() = 0;
  virtual void InvalidateDoubleScore(int nSide) = 0;
  virtual void InvalidateCardCounter() = 0;
  virtual void UpdateAvatarStatus(int nSide) = 0;

  // ---- clock, timers, centre text --------------------------------------------------
  virtual void SetClock(int nSeconds) = 0;
  virtual void ShowClockFrame(BOOL bShow) = 0;
  virtual void StartClock(int nSeconds) = 0;
  virtual void StopClock() = 0;
  // The clock control's window, when it exists, to a place in the view.
  virtual BOOL MoveClockTo(int x, int y) = 0;
  virtual void StartTimer(UINT nId, UINT nMilliseconds) = 0;
  virtual void StopTimer(UINT nId) = 0;
  // WM_USER+301, sent: the text is only valid during the call.
  virtual void SendGameMessage(const char* pszText) = 0;
  virtual void TakeFocus() = 0;

  // ---- layout the document places effects by ---------------------------------------
  virtual int GetClientWidth() = 0;
  virtual POINT GetTableCardsOrigin(int nSide) = 0;
  virtual POINT GetSeatAnchor(int nSide) = 0;
};

// The main frame's request slot of one effect animation.
struct EffectRequest {
  int x = 0, y = 0;    // frame client coordinates
  int cx = 0, cy = 0;  // window size
  CString strName;     // animation name in the "effect" folder
};

// The decoration a seat shows as its ornament.
struct SeatDecoration {
  int nItemId = 0;  // 0 or less: none
  int nScore = 0;
  CString strText1;
  CString strText2;
  RECT rcScreen = {};
};

class CZQGameFrame {
 public:
  virtual ~CZQGameFrame() = default;

  EffectRequest m_effectTable;
  EffectRequest m_effectCardCount;
  SeatDecoration m_aDecoration[4];

  virtual BOOL PostFrameMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) = 0;
  // The main window has WS_VISIBLE.
  virtual BOOL IsFrameVisible() = 0;
  virtual BOOL IsFrameActive() = 0;
  virtual void FlashFrame(BOOL bInvert) = 0;
  // A player's window at the end of start-up: the show command, the splitter
  // laid out, then its settings handed on again.
  virtual void ShowAtStart(int nShowCmd) = 0;
  // Shows a window that started hidden when the game shows: the show command,
  // the splitter's settings handed on again, then the splitter laid out.
  virtual void ShowForPlay(int nShowCmd) = 0;
  // The advertisement message, whole.
  virtual void NotifyDocWindow(const ZQMsgHeader* pMsg) = 0;
  // The score sheet.
  virtual BOOL HasScoreSheet() = 0;
  virtual BOOL IsScoreSheetVisible() = 0;
  virtual void AddRoundResult(int nCounter, const int anScore[4], const int anPlace[4],
                              const int anDouble[4]) = 0;
  virtual void InvalidateScoreSheet() = 0;
  // The backpack page: its script call, when the window exists.
  virtual BOOL HasBackpack() = 0;
  virtual void RunBackpackScript(const char* pszScript) = 0;
};

class CZQChatPane {
 public:
  virtual ~CZQChatPane() = default;
  virtual void RefreshScore() = 0;
  // The game is shown: the start scores are read again.
  virtual void RefreshStartScores() = 0;
  // The second column (the nickname) of the user list's row of that user, cut
  // to cbName - 1 bytes; FALSE when the list has no such row.
  virtual BOOL GetListedName(const char* pszUserName, char* pszName, int cbName) {
    (void)pszUserName, (void)pszName, (void)cbName;
    return FALSE;
  }
  // The keyboard focus goes to the pane (its chat control, when it has one).
  virtual void TakeFocus() = 0;
  // One line at the end of the chat, in that colour and font size.
  virtual void AddChatText(const char* pszText, COLORREF crText, int nFontSize) = 0;
};

// Everything audible the document asks for. The default plays resource and
// file sounds with the system (without stopping the current one); the cached
// waves, the music and the enable flag go to the sound manager.
class CZQGameSounds {
 public:
  virtual ~CZQGameSounds() = default;
  virtual void PlayResource(UINT nId);
  virtual void PlayFile(const char* pszPath);
  virtual void PlayCachedWave(UINT nId);
  virtual void PlayMusic(const char* pszFile, int nValue);
  virtual void StopMusic(const char* pszFile);
  virtual void CloseAllMusic();
  virtual void SetEnabled(BOOL bEnabled);
};
