/*
 * Runs the table's timed steps: the keep-alive, the clock, the messages, the result and the phase
 * changes around tribute. OnTimer() passes each timer id to its handler, and handlers for single
 * steps stop their own timer so that the step does not repeat. The tribute and return timers
 * replay a stored result through PostCardTransfer() and then move the document to the next phase.
 * Each posted card arrives at OnCardTransferMessage(), which animates it and then updates the
 * receiving hand.
 */
#include "table/logic/table_view_logic.h"

#include "game/game_socket.h"
#include "game/player_info.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/table_view_detail.h"

#include <algorithm>
#include <cstring>

using table_detail::OwnCount;

// ---- timers ---------------------------------------------------------------------------------

void CTableViewLogic::ReplayTributeResult(const ZQTributeResultCopy& copy, BOOL bClearPlayed) {
  // Replays a stored result as one posted transfer per valid entry. Without a stored result it
  // does nothing, and a bad entry is skipped without stopping the others.
  if (!copy.bSet) return;
  ZQTributeResultRecord r;
  static_assert(sizeof r == sizeof copy.aby, "the view keeps the whole record");
  std::memcpy(&r, copy.aby, sizeof r);
  // One or two cards change hands; any other count is no result to replay.
  if (r.nCount < 1 || r.nCount > ZQ_MAX_TRIBUTE_ENTRIES) return;
  CZendralDoc& doc = *m_pDoc;
  for (int i = 0; i < r.nCount; ++i) {
    const ZQTributeEntry& e = r.aEntries[i];
    const int nFrom = doc.SeatSide(e.bySeatFrom), nTo = doc.SeatSide(e.bySeatTo);
    if (nFrom < 0 || nTo < 0) continue;  // refused when the result came in
    // A value outside the two decks names no card to hand over.
    if (e.dwValue >= DWORD(kCardValueCount)) continue;
    // Cards still shown as played by giver and receiver are cleared before the transfer is posted.
    // The tribute asks for this; the return does not.
    if (bClearPlayed) {
      doc.SetPlayedCount(nFrom, 0);
      doc.SetPlayedCount(nTo, 0);
    }
    CardRecord card;
    doc.DecodeCard(&card, int(e.dwValue));
    PostCardTransfer(card, nTo, nFrom);
  }
}

void CTableViewLogic::OnTimer(UINT nId) {
  // The seconds timer has no case below and falls to the default, so its work is done here.
  if (nId == ZQTIMER_SECONDS) OnKeepAliveTick();
  switch (nId) {
    case ZQTIMER_PLAY_LAST_CARD:
      OnLastCardTimer();
      break;
    case ZQTIMER_CLOCK:
      OnClockTimer();
      break;
    case ZQTIMER_GAME_MESSAGE:
      OnGameMessageTimer();
      break;
    case ZQTIMER_SHOW_RESULT:
      OnShowResultTimer();
      break;
    case ZQTIMER_TRIBUTE_RESULT:
      OnTributeResultTimer();
      break;
    case ZQTIMER_RETURN_RESULT:
      OnReturnResultTimer();
      break;
    case ZQTIMER_LEVEL_SHOWN:
      OnLevelShownTimer();
      break;
    case ZQTIMER_COUNTER_TIME:
      OnCounterTimeTimer();
      break;
    case ZQTIMER_DOUBLE_TIME:
      OnDoubleTimeTimer();
      break;
    default:
      break;
  }
}

void CTableViewLogic::OnKeepAliveTick() {
  // Only the seconds timer counts towards the keep-alive: other running timers
  // must not shorten the idle period.
  CZendralDoc& doc = *m_pDoc;
  // The counter stands first in the condition so that it advances on every second, even while the
  // socket is closed.
  if (m_keepAlive.OnSecond(int(CZQGameSocket::GetIdleSeconds())) && doc.Socket().IsOpen())
    doc.Socket().SendKeepAlive();
}

void CTableViewLogic::OnLastCardTimer() {
  StopTimer(ZQTIMER_PLAY_LAST_CARD);
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_bTrustPlay || doc.m_bTrustExit || doc.m_nSchedule != SCHEDULE_PLAY) return;
  // Acts only on a single card that is not yet selected. The calls below toggle, so a card the
  // player had already raised would be lowered again before the take-out.
  if (doc.GetHandCount(kOwnSide) != 1 || doc.m_aHands[kOwnSide][0].bySelected) return;
  ToggleHandCard(doc.m_aHands[kOwnSide][0].byVal);
  ToggleColumnCard(doc.m_aHands[kOwnSide][0].byVal);
  SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
  OnTakeOut();
}

void CTableViewLogic::OnClockTimer() {
  CZendralDoc& doc = *m_pDoc;
  // The step from 1 to 0 is the last: the timer stops there and the clock never goes below zero.
  if (m_nClockSeconds <= 1) {
    m_nClockSeconds = 0;
    StopTimer(ZQTIMER_CLOCK);
  } else {
    --m_nClockSeconds;
  }
  // The clock of the side to play, in the slot the table shows that side in
  // (the left and right seats trade places while the direction flag is 0).
  InvalidateRect(Layout().InvalidRect(TableElement::kClock, doc.m_nCurSide), TRUE);
  // Tested after the countdown step, so the warning sounds on the tick from 6 to 5 and once per
  // countdown. A clock started at 5 goes straight to 4 without it.
  if (doc.m_bSound && m_nClockSeconds == 5) {
    const CString path = doc.m_strExeDir + "\\sound\\5.倒计时剩余5秒抖动时的音效.mp3";
    doc.PlaySoundFile(path);
  }
}

void CTableViewLogic::OnGameMessageTimer() {
  StopTimer(ZQTIMER_GAME_MESSAGE);
  CZendralDoc& doc = *m_pDoc;
  const char* pszUser = doc.GetOwnUserName();
  doc.Log("%s(%d)【结束提示消息Timer】  username:%s, m_nSchedule:%d m_strGameMsg:%s",
          ZQ_LOGPOS(kLogGameView), pszUser, doc.m_nSchedule,
          static_cast<const char*>(m_strGameMsg));
  // This must look at the text before it is emptied below, since the text alone tells whether the
  // two stored sides have to be reset to -1.
  if (m_strGameMsg.Find("抗贡") >= 0) {
    doc.m_nKangGongSide1 = doc.m_nKangGongSide2 = -1;
    doc.Log("%s(%d)【结束抗贡提示-----------】  username:%s, m_nSchedule:%d m_strGameMsg:%s",
            ZQ_LOGPOS(kLogGameView), pszUser, doc.m_nSchedule,
            static_cast<const char*>(m_strGameMsg));
  }
  m_strGameMsg.Empty();
  InvalidateRect(Layout().CentreMessageRect(), TRUE);
}

void CTableViewLogic::OnShowResultTimer() {
  StopTimer(ZQTIMER_SHOW_RESULT);
  CZendralDoc& doc = *m_pDoc;
  // Both flags are set before the repaint, so the result first appears without its buttons, and
  // the click state reports them as absent too.
  m_bShowResult = TRUE;
  m_bResultButtons = FALSE;
  doc.Log(
      "%s(%d)【牌局结束，准备显示结果-------------】  username:%s, m_nSchedule:%d "
      "m_bLastOne:%d",
      ZQ_LOGPOS(kLogGameView), doc.GetOwnUserName(), doc.m_nSchedule, 1);
  InvalidateView(TRUE);
  doc.StartCountdown(TRUE);
}

void CTableViewLogic::OnTributeResultTimer() {
  StopTimer(ZQTIMER_TRIBUTE_RESULT);
  CZendralDoc& doc = *m_pDoc;
  // The replay comes before the phase change, while the stored result still belongs to the tribute
  // just made.
  ReplayTributeResult(m_shangGongResult, TRUE);
  InvalidateView(TRUE);
  doc.SetSchedule(SCHEDULE_RETURN);
  doc.Log("%s(%d)【上贡完成，播放动画-------------】 ", ZQ_LOGPOS(kLogGameView));
}

void CTableViewLogic::OnReturnResultTimer() {
  StopTimer(ZQTIMER_RETURN_RESULT);
  CZendralDoc& doc = *m_pDoc;
  int nCount = 0;
  // The count is copied out of the raw bytes for the log line alone; ReplayTributeResult() checks
  // the record itself.
  std::memcpy(&nCount, m_huanGongResult.aby + offsetof(ZQTributeResultRecord, nCount),
              sizeof nCount);
  doc.Log("%s(%d)【还贡Timer】 m_pHuanGongResult->nCount:%d, m_nSchedule:%d",
          ZQ_LOGPOS(kLogGameView), nCount, doc.m_nSchedule);
  ReplayTributeResult(m_huanGongResult, FALSE);
  InvalidateView(TRUE);
  doc.SetSchedule(SCHEDULE_PLAY);
  // Both sides are read after the change to play, so the repaint follows the turn as the document
  // holds it then.
  for (int nSide : {doc.m_nLastSide, doc.m_nCurSide}) {
    InvalidateTableCards(nSide, TRUE);
    RedrawHand(nSide);
  }
  doc.Log("%s(%d)【还贡完成，播放动画-------------】 ", ZQ_LOGPOS(kLogGameView));
}

void CTableViewLogic::OnLevelShownTimer() {
  CZendralDoc& doc = *m_pDoc;
  // A stored value of -1 means no tribute is due, and play begins at once.
  doc.SetSchedule(doc.m_nShangGongData != -1 ? SCHEDULE_TRIBUTE : SCHEDULE_PLAY);
  doc.Log("%s(%d)【不再显示对方打几-------------】 ", ZQ_LOGPOS(kLogGameView));
  m_bAllReady = FALSE;
  StopTimer(ZQTIMER_LEVEL_SHOWN);
  m_bLevelEffectShown = FALSE;
  InvalidateView(FALSE);
}

void CTableViewLogic::OnCounterTimeTimer() {
  CZendralDoc& doc = *m_pDoc;
  // Zero is shown for one tick before the timer stops: 1 becomes 0 and the timer runs on, then 0
  // becomes -1, which is set back to 0.
  if (--doc.m_nRemeberLeftTime < 0) {
    doc.m_nRemeberLeftTime = 0;
    StopTimer(ZQTIMER_COUNTER_TIME);
  }
  // Only the time line changes: its text is centred on the rectangle's left edge.
  const ZQRect& r = m_hot.rcCounterTime;
  // The area is widened by its own width to the left: a rectangle from 300 to 360 repaints 240 to
  // 360, which covers text centred on 300.
  InvalidateRect(ZQRect{r.left - r.Width(), r.top, r.right, r.bottom}, FALSE);
}

void CTableViewLogic::OnDoubleTimeTimer() {
  CZendralDoc& doc = *m_pDoc;
  // Counts down like the counter's time but repaints nothing, as ShowDoubleScoreTip() reads the
  // value when it builds the tip.
  if (--doc.m_nDoubleLeftTime < 0) {
    doc.m_nDoubleLeftTime = 0;
    StopTimer(ZQTIMER_DOUBLE_TIME);
  }
}

void CTableViewLogic::OnCardTransfer(const CardRecord& card, int nToSide, int nFromSide) {
  CZendralDoc& doc = *m_pDoc;
  doc.SetPlayedCount(nFromSide, 0);
  if (nToSide == kOwnSide) {
    const int n = doc.GetHandCount(kOwnSide);
    // The new card goes into the first free place, so the count must still be below the capacity
    // before writing and is raised only afterwards.
    if (n >= 0 && n < kHandCapacity) {
      doc.m_aHands[kOwnSide][n] = card;
      doc.SetHandCount(kOwnSide, n + 1);
    }
    AddHandCard(card);
    // The card was appended at the end, so the hand is sorted again once it is in.
    doc.SortPlayerCards(kOwnSide, 1);
  }
  InvalidateTableCards(nToSide, TRUE);
}

void CTableViewLogic::OnCardTransferMessage(const CardRecord& card, int nToSide, int nFromSide) {
  // The flight runs first, so the card joins the hand only after it has crossed the table. The two
  // calls take the sides in opposite order: from and to here, to and from below.
  AnimateCardTransfer(card, nFromSide, nToSide);
  OnCardTransfer(card, nToSide, nFromSide);
}
