// CTableViewLogic: what the table view does without drawing: its side of a
// phase change, the button states, the own hand's selection and arranged
// groups, the layout every paint, invalidation and click reads, the mouse,
// the timers and the player's commands (table_view_logic.cpp, _mouse.cpp,
// _commands.cpp, _timers.cpp). A window class derives from it, sets the client
// size and the pictures' sizes, supplies the window primitives at the bottom and
// paints from Layout(); tests and the table host use a recording one.
#pragma once

#include "game/table_view_iface.h"
#include "table/layout/table_layout.h"
#include "table/logic/card_motion.h"
#include "table/logic/hand_groups.h"
#include "table/logic/table_clicks.h"
#include "table/logic/table_text.h"

class CZendralDoc;

// The view's own timer: one tick a second, for the keep-alive.
constexpr UINT ZQTIMER_SECONDS = 1;
constexpr UINT ZQTIMER_GAME_MESSAGE = 101;  // one shot, 3000 ms: the centre text goes

// Every timer the table's logic handles, the document's and the view's own.
constexpr UINT kTableTimers[] = {
    ZQTIMER_SECONDS,      ZQTIMER_PLAY_LAST_CARD, ZQTIMER_CLOCK,         ZQTIMER_GAME_MESSAGE,
    ZQTIMER_SHOW_RESULT,  ZQTIMER_TRIBUTE_RESULT, ZQTIMER_RETURN_RESULT, ZQTIMER_LEVEL_SHOWN,
    ZQTIMER_COUNTER_TIME, ZQTIMER_DOUBLE_TIME};

// The windows a click opens; the view's window shows them.
enum class TableWindow : int { kSetup, kHelp, kHistory, kShop, kBackpack, kBuyCounter };

// Avatar menus posted to an avatar control's notify window.
constexpr UINT WM_ZQ_AVATAR_MENU = WM_USER + 211;
constexpr UINT WM_ZQ_AVATAR_WATCH_MENU = WM_USER + 212;

// The two play-direction buttons of the table form.
constexpr UINT ID_ZQ_DIRECTION = 1018;
constexpr UINT ID_ZQ_DIRECTION2 = 1019;
// The table's commands: its form's buttons and the keys of accelerator table 128.
constexpr UINT ID_ZQ_START = 1006;       // Alt+S: ready
constexpr UINT ID_ZQ_SORT_ORDER = 1008;  // Alt+H
constexpr UINT ID_ZQ_PASS = 1009;
constexpr UINT ID_ZQ_TAKEOUT = 1016;
constexpr UINT ID_ZQ_FEEDBACK = 1029;
constexpr UINT ID_ZQ_IGNORED = 1033;     // Alt+R: taken and dropped
constexpr UINT ID_ZQ_SCREENSHOT = 1036;  // Alt+C
constexpr UINT ID_ZQ_HINT = 1038;
// Alt+O (1007), F1 (57670) and Shift+F1 (57669) of the same table have no
// handler at the table, its document, the frame or the application: they
// reach the frame and nothing happens.

class CTableViewLogic : public CZQTableView {
 public:
  explicit CTableViewLogic(CZendralDoc* pDoc) : m_pDoc(pDoc) {}

  CZendralDoc* GetDocument() const { return m_pDoc; }

  // attributes
  BOOL m_bReDraw = TRUE;        // lay out and rebuild the back buffer at the next paint
  int m_anButtonState[4] = {};  // take-out, pass, search, cannot-take
  BOOL m_bShowStart = FALSE;
  BOOL m_bPlateChoice = FALSE;  // six cards read two ways: the player chooses
  BOOL m_bIconBarOpen = FALSE;
  BOOL m_bStartHover = FALSE;
  BOOL m_abOrnamentHover[kSideCount] = {};
  CString m_strNotice;
  CString m_strGameMsg;  // the centre text
  CHandGroups m_hand;    // the arranged own hand
  int m_nLastHit = -1;   // the card the last button-down or drag step hit
  TableHotRects m_hot;   // clickable pictures, as the painters recorded them
  TableImageSizes m_images;

  // ---- the layout ------------------------------------------------------------------
  void SetClientSize(int cx, int cy);
  ZQSize GetClientSize() const { return m_client; }
  // The layout of the table as it stands: painting, invalidation and hit testing
  // all read it.
  const TableLayout& Layout();
  TableState CurrentState() const;
  int HitTestHand(ZQPt pt) { return Layout().HitTestHand(pt); }

  // ---- the document's operations ------------------------------------------------
  void SetSchedule(int nSchedule) override;
  void ShowStartButton(BOOL bShow) override;
  void SetButtonState(int nButton, int nState) override;
  void SetCurrentSide(int nSide) override;
  void PlaceClock() override;
  void ClosePopup() override {}
  BOOL ShowNoticeWindow(CString strText) override;
  void ShowNotice(const char* pszText) override;
  int CountSelected() override;
  void DeselectAll() override;
  void SetHandCards(const CardRecord* pCards, int nCount) override;
  void RemoveCards(const CardRecord* pCards, int nCount) override;
  BOOL RemoveColumnCard(int nValue) override;
  void CalcHandColumnStep() override;
  void CalcButtonLayout(int nUnused) override;
  ZQHandArrangement GetArrangement() const override { return m_hand.ToArrangement(); }
  BOOL ShowArrangement(const ZQHandArrangement& groups) override;

  // ---- invalidation, all from the layout ---------------------------------------------
  void InvalidateView(BOOL bErase) override;
  void InvalidateButtons() override;
  void InvalidateTableCards(int nSide, BOOL bErase) override;
  void RedrawHand(int nSide) override;
  void InvalidateHandArea() override;
  void InvalidateHandCard(int nColumn);
  void InvalidateArrangeButtons() override;
  void InvalidateReadyMarks() override;
  void InvalidateCardCount(int nSide) override;
  void InvalidateRobotMark(int nSide) override;
  void InvalidateTrustPicture() override;
  void InvalidateDoubleScore(int nSide) override;
  void InvalidateCardCounter() override;
  int GetClientWidth() override { return m_client.cx; }
  POINT GetTableCardsOrigin(int nSide) override;
  POINT GetSeatAnchor(int nSide) override;

  void EnablePassButton(BOOL bEnable);
  void EnableSearchButton(BOOL bEnable);
  void AddHandCard(const CardRecord& card);

  // ---- timers and the card transfer ---------------------------------------------------
  // One tick of a timer of the view.
  void OnTimer(UINT nId);
  // A tribute card moves from the giver's to the receiver's hand.
  void OnCardTransfer(const CardRecord& card, int nToSide, int nFromSide);

  // ---- the mouse -------------------------------------------------------------------------
  void OnLButtonDown(ZQPt pt);
  void OnLButtonUp(ZQPt pt);
  void OnLButtonDblClk(ZQPt pt) { OnLButtonDown(pt); }
  void OnRButtonDown(ZQPt pt);
  void OnMouseMove(BOOL bLeftDown, ZQPt pt);
  // The decoration tip of a side's ornament, in client pixels.
  DecorationTip OrnamentTip(int nSide);

  // ---- the player's commands ----------------------------------------------------------
  void ToggleHandCard(int nValue);
  void ToggleColumnCard(int nValue);
  void OnTakeOut();
  void OnStart();
  void OnPass();
  void OnHint();
  void OnSortOrder();
  void SelectFlush(int nSuit);
  void CancelTrust();
  void OnTrustButton();
  // The tribute or return-tribute button, in its phase: TRUE when the card went out.
  BOOL OnTributeButton();
  // The result panel's continue button, in phase 9.
  void OnContinueButton();
  // Its exit button: good-bye to the server, then the frame's deferred close.
  void OnExitButton();
  void OnWatchToggle();
  void OnArrange();
  void OnRestore();
  // The six-card question: three consecutive pairs (FALSE) or two triples (TRUE).
  void OnPlateChoice(BOOL bTriples);
  // A chat line of the chat control: the echo name's own lines go to the notice bar.
  void OnChatLine(const char* pszLine);
  void OnSwitchDirection();
  void OnFeedback();
  void OnScreenshot();
  void ShowDirectionButton(UINT nId, BOOL bShow);
  // WM_USER+302: the card moves across the table, then changes hands.
  void OnCardTransferMessage(const CardRecord& card, int nToSide, int nFromSide);

 protected:
  // ---- window primitives of the real view ---------------------------------------------
  virtual void InvalidateRect(const ZQRect& rc, BOOL bErase) = 0;
  virtual void ShowNoticeControl() = 0;
  virtual void AddFloatText(const char* pszText) = 0;
  // The turn marker: FALSE while its window does not exist.
  virtual BOOL MoveTurnMarker(int nSlot) = 0;
  // Timers 104 and 105 hand each card over through WM_USER+302.
  virtual void PostCardTransfer(const CardRecord& card, int nToSide, int nFromSide) = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual BOOL HasMouseCapture() = 0;
  virtual void OpenWindow(TableWindow w) = 0;
  // The avatar window of a side contains the point: post it the menu message.
  virtual BOOL AvatarContains(int nSide, ZQPt pt) = 0;
  virtual void PostAvatarMessage(int nSide, UINT nMsg, WPARAM wParam) = 0;
  virtual void AddNoticeText(const char* pszText) = 0;
  // The players' shown names from the chat pane, before the own seat repaints.
  virtual void RefreshPlayerNames() {}
  virtual void UpdateClockWindow() {}
  virtual void SetHandCursor() {}
  virtual void FocusAvatar(int nSide) { (void)nSide; }
  virtual BOOL IsBubbleTipVisible() { return FALSE; }
  virtual void ShowBubbleTip(const char* pszText, ZQPt pt, int x2, int y2) {
    (void)pszText, (void)pt, (void)x2, (void)y2;
  }
  virtual ZQPt ClientToScreen(ZQPt pt) { return pt; }
  // Shows or hides a child window of the view: FALSE when it does not exist;
  // its rectangle in client coordinates.
  virtual BOOL ShowChildWindow(UINT nId, BOOL bShow, ZQRect* pRect) {
    (void)nId, (void)bShow, (void)pRect;
    return FALSE;
  }
  // The avatar windows to the layout's places.
  virtual void PlaceAvatars() {}
  virtual void OpenAddress(const char* pszAddress) { (void)pszAddress; }
  virtual void AddChatText(const char* pszText, COLORREF colour, int nSize) {
    (void)pszText, (void)colour, (void)nSize;
  }
  // The card's flight from one seat to the other (the window draws the frames of
  // CardMotionFrames).
  virtual void AnimateCardTransfer(const CardRecord& card, int nFromSide, int nToSide) {
    (void)card, (void)nFromSide, (void)nToSide;
  }

  void PlayClickSound();
  void ClearColumnSelection();
  void SelectCardsLike(const CardRecord* pCards, int nCount);
  void ReplayTributeResult(const ZQTributeResultCopy& copy, BOOL bClearPlayed);
  void ResortMiddle(BOOL bDeselect);
  void ToggleHit(int nValue, BOOL bTurnWasMine);
  void InvalidateAroundPoint(ZQPt pt);
  void InvalidateIconBar();
  void ExecuteClick(const TableClickResult& r);
  void ExecuteActionButton(TableClick action);
  void OnUseCounterButton();
  void OnFlushButton(int nSuit);
  void InvalidateCurrentSideCards();
  // The view's timers, one step each.
  void OnKeepAliveTick();
  void OnLastCardTimer();
  void OnClockTimer();
  void OnGameMessageTimer();
  void OnShowResultTimer();
  void OnTributeResultTimer();
  void OnReturnResultTimer();
  void OnLevelShownTimer();
  void OnCounterTimeTimer();
  void OnDoubleTimeTimer();
  void ShowDoubleScoreTip(ZQPt pt);
  void TrackButtonHover(ZQPt pt);
  void TrackOrnaments(ZQPt pt);
  void ClickOutsideTheButtons(ZQPt pt);
  TableClickState ClickState();
  void HideActionButtons();

  CZendralDoc* m_pDoc;
  ZQSize m_client{1000, 700};
  TableLayout m_layout;
  int m_nHandHeight = kInitialHandHeight;
  CKeepAliveCounter m_keepAlive;
};
