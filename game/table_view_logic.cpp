/*
 * Turns phase changes, timer messages and player commands into button states, card selections and
 * calls on the document. SetSchedule prepares the controls for a phase; OnTimer ends the timed
 * phases by calling the document's SetSchedule; the command methods check whose turn it is and
 * what is pending before they send or play. The own hand exists twice, as the document's flat
 * array m_aHands[kOwnSide] and as the columns in m_hand. Both copies carry selection flags, so a
 * change has to reach both, the document's array first. m_nSelected holds a count that
 * CountSelected rebuilds from that array.
 */
#include "game/table_view_logic.h"

#include "game/game_socket.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT IDS_ZQ_PRESS_START = 3006;

// The clamp keeps loops over the own hand inside its array, whatever count the document reports.
int OwnCount(const CZendralDoc& doc) {
  return std::clamp(doc.GetHandCount(kOwnSide), 0, kHandCapacity);
}

// Copies the selected cards of the own hand with their marks cleared; bUnselect also
// drops the selection flag from the copies (they go into a column or back to the middle).
int CopySelected(const CZendralDoc& doc, CardRecord (&aCards)[kMaxHandCards], bool bUnselect) {
  int n = 0;
  const int nHand = OwnCount(doc);
  for (int i = 0; i < nHand && n < kMaxHandCards; ++i) {
    if (!doc.m_aHands[kOwnSide][i].bySelected) continue;
    aCards[n] = doc.m_aHands[kOwnSide][i];
    if (bUnselect) aCards[n].bySelected = 0;
    ++n;
  }
  // Works on the copies, so the cards in the document's hand keep their marks.
  doc.ClearMarks(aCards, n, 1);
  return n;
}

}  // namespace

// ---- phase and buttons ------------------------------------------------------------------

void CTableViewLogic::SetSchedule(int nSchedule) {
  CZendralDoc& doc = *m_pDoc;
  CZendralApp& app = doc.App();
  const int nCur = doc.m_nCurSide;
  doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS, nSchedule, nCur);
  CalcButtonLayout(0);
  const BOOL bOnTrust = doc.m_bTrustPlay || doc.m_bTrustExit;
  // Relies on the four play buttons having the consecutive numbers 0 to 3. The tribute buttons, 4
  // and 5, are outside the loop.
  auto hideFour = [this] {
    for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) SetButtonState(b, ZQBS_HIDDEN);
    InvalidateButtons();
  };
  switch (nSchedule) {
    case SCHEDULE_READY:
      ClosePopup();
      InvalidateTableCards(kOwnSide, TRUE);
      doc.SetPlayedCount(kOwnSide, 0);
      m_nHuanGong = m_nShangGong = 0;
      hideFour();
      ShowStartButton(TRUE);
      ShowNotice(CZendralDoc::LoadText(IDS_ZQ_PRESS_START));
      break;
    case SCHEDULE_TRIBUTE:
    case SCHEDULE_RETURN:
      // Brings m_nSelected up to date before a card is chosen; OnTributeButton accepts exactly one
      // selected card.
      CountSelected();
      ClosePopup();
      ShowStartButton(FALSE);
      hideFour();
      if (nSchedule == SCHEDULE_TRIBUTE) {
        m_nShangGong = 1;
        doc.Log("%s(%d) 【设置阶段，上贡阶段】m_nShangGong:%d m_bShangGonging:%d", ZQ_LOGPOS,
                m_nShangGong, doc.m_bShangGonging);
      } else {
        m_nHuanGong = 1;
        doc.Log(
            "%s(%d) 【设置阶段，还贡阶段】m_nHuanGong:%d m_bHuanGonging:%d m_bReDraw:%d, "
            "m_bFinishHuanGong:%d",
            ZQ_LOGPOS, m_nHuanGong, doc.m_bHuanGonging, m_bReDraw, doc.m_bFinishHuanGong);
        // The return tribute is over already: straight on to the play.
        if (doc.m_bFinishHuanGong) doc.SetSchedule(SCHEDULE_PLAY);
      }
      m_bReDraw = TRUE;
      break;
    case SCHEDULE_STARTTRICK:
      ClosePopup();
      ShowStartButton(FALSE);
      break;
    case SCHEDULE_PLAY: {
      // A negative side means that nobody has the turn, and the steps below use nCur as a side
      // number.
      if (nCur < 0) break;
      if (!bOnTrust) ClosePopup();
      // Both buttons start out disabled; the own-turn branch below then gives them their real
      // state. For a spectator these two calls change nothing.
      EnablePassButton(FALSE);
      EnableSearchButton(FALSE);
      InvalidateTableCards(nCur, TRUE);
      doc.SetPlayedCount(nCur, 0);
      doc.Log(
          "%s(%d) m_nSeat:%d nCurSide:%d, m_bTrueWatch:%d, m_bTrustPlay:%d, m_bTrustExit:%d, "
          "m_bFirstTakeOut:%d",
          ZQ_LOGPOS, doc.m_nSeat, nCur, app.m_bTrueWatch, doc.m_bTrustPlay, doc.m_bTrustExit,
          doc.m_bFirstTakeOut);
      if (nCur == kOwnSide && !app.m_bTrueWatch && !bOnTrust) {
        // The "cannot take" button replaces the other three when another side's play has to be
        // beaten and the search finds nothing. When leading, or when the own side played last,
        // Search is not called at all.
        if (!doc.m_bFirstTakeOut && doc.m_nLastSide != kOwnSide && doc.Search(kOwnSide) == 0) {
          SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_NORMAL);
          SetButtonState(ZQBTN_TAKEOUT, ZQBS_HIDDEN);
          SetButtonState(ZQBTN_PASS, ZQBS_HIDDEN);
          SetButtonState(ZQBTN_SEARCH, ZQBS_HIDDEN);
          InvalidateButtons();
          return;
        }
        SetButtonState(ZQBTN_TAKEOUT, ZQBS_DISABLED);
        SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_HIDDEN);
        // The player who leads has nothing to pass on, so pass is hidden and search is disabled.
        SetButtonState(ZQBTN_PASS, doc.m_bFirstTakeOut ? ZQBS_HIDDEN : ZQBS_NORMAL);
        SetButtonState(ZQBTN_SEARCH, doc.m_bFirstTakeOut ? ZQBS_DISABLED : ZQBS_NORMAL);
        InvalidateButtons();
        // Cards may have been picked before the turn came; they make the take-out button usable at
        // once.
        if (CountSelected() > 0) SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
        // The last card of a leading player is played without a click after two seconds, unless a
        // command stops the timer first.
        if (doc.m_bFirstTakeOut && doc.GetHandCount(kOwnSide) == 1)
          StartTimer(ZQTIMER_PLAY_LAST_CARD, 2000);
        doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS, nSchedule,
                kOwnSide);
      } else {
        doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS, nSchedule, nCur);
        hideFour();
      }
      doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS, nSchedule, nCur);
      SetCurrentSide(nCur);
      break;
    }
    default:
      break;
  }
}

void CTableViewLogic::ShowStartButton(BOOL bShow) {
  m_bShowStart = bShow;
  InvalidateStartButton();
}

// Stores a state for buttons 0 to 3 without repainting them, so callers set several and then call
// InvalidateButtons once. For the two tribute buttons nState is ignored and a repaint is
// requested; other numbers do nothing.
void CTableViewLogic::SetButtonState(int nButton, int nState) {
  if (nButton >= ZQBTN_TAKEOUT && nButton <= ZQBTN_CANNOT_TAKE)
    m_anButtonState[nButton] = nState;
  else if (nButton == ZQBTN_TRIBUTE || nButton == ZQBTN_RETURN)
    InvalidateTributeButton(nButton);
}

// A spectator's button state is left as it is. FALSE disables the button but does not hide it.
void CTableViewLogic::EnablePassButton(BOOL bEnable) {
  if (!m_pDoc->App().m_bTrueWatch)
    m_anButtonState[ZQBTN_PASS] = bEnable ? ZQBS_NORMAL : ZQBS_DISABLED;
}

void CTableViewLogic::EnableSearchButton(BOOL bEnable) {
  if (!m_pDoc->App().m_bTrueWatch)
    m_anButtonState[ZQBTN_SEARCH] = bEnable ? ZQBS_NORMAL : ZQBS_DISABLED;
}

// The argument is unused: PlaceClock reads the side from the document's m_nCurSide, which must
// therefore be set before this call.
void CTableViewLogic::SetCurrentSide(int nSide) {
  (void)nSide;
  PlaceClock();
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_PLAY) return;
  StopTimer(ZQTIMER_CLOCK);
  // Cut as the countdown is, so that the painted clock reaches 0 with the time-out.
  const int nSeconds = doc.m_bInitCard ? doc.App().m_nFirstPlayTime : doc.App().m_nOverTime;
  // An over time of 120 seconds starts at 99, one of 30 starts at 30.
  SetClock(std::min(nSeconds, ZQ_CLOCK_MAX_SECONDS));
  StartTimer(ZQTIMER_CLOCK, 1000);
}

void CTableViewLogic::PlaceClock() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_PLAY) return;
  int nSide = doc.m_nCurSide;
  // Has to come before Player(nSide), which is called with this number.
  if (nSide < 0 || nSide >= kSideCount) return;
  if (doc.Player(nSide).dwStatus & ZQPS_ABSENT) return;
  // With the direction off, sides 0 and 2 trade places (2 - 0 = 2, 2 - 2 = 0), while 1 and 3 stay.
  if (!doc.GetDirection() && (nSide == 0 || nSide == 2)) nSide = 2 - nSide;
  MoveTurnMarker(nSide);
}

BOOL CTableViewLogic::ShowNoticeWindow(CString strText) {
  if (strText.IsEmpty()) return FALSE;
  ShowNoticeControl();
  return TRUE;
}

// Null counts as empty text: it clears m_strNotice and floats nothing. While the game is not shown
// or m_bFlyMsg is off, even the stored text stays unchanged.
void CTableViewLogic::ShowNotice(const char* pszText) {
  if (!m_pDoc->App().m_bGameShown || !m_pDoc->m_bFlyMsg) return;
  m_strNotice = pszText ? pszText : "";
  if (!m_strNotice.IsEmpty()) AddFloatText(m_strNotice);
}

// ---- the own hand ------------------------------------------------------------------------

int CTableViewLogic::CountSelected() {
  const int n = OwnCount(*m_pDoc);
  // Counted from zero instead of adjusted, which also corrects a count that went stale when the
  // document changed the hand.
  m_nSelected = 0;
  for (int i = 0; i < n; ++i) m_nSelected += m_pDoc->m_aHands[kOwnSide][i].bySelected != 0;
  return m_nSelected;
}

void CTableViewLogic::DeselectAll() {
  CardRecord* pHand = m_pDoc->m_aHands[kOwnSide];
  const int n = OwnCount(*m_pDoc);
  for (int i = 0; i < n; ++i) {
    pHand[i].bySelected = 0;
    pHand[i].bHun = 0;
    // SelectCardsLike writes replacement values into the hand; left in place, they would go along
    // with the next play of this card.
    pHand[i].nReplacedColor = pHand[i].nReplacedWhat = kNoCard;
  }
  m_nSelected = 0;
  m_hand.ClearSelection();
  InvalidateHandArea();
}

void CTableViewLogic::ResortMiddle(BOOL bDeselect) {
  if (bDeselect) DeselectAll();
  CalcHandColumnStep();
  m_hand.SortMiddle(*m_pDoc);
  InvalidateHandArea();
}

// The column step is worked out after the cards are in place. Nothing is repainted here; OnRestore
// does that through ResortMiddle.
void CTableViewLogic::SetHandCards(const CardRecord* pCards, int nCount) {
  m_hand.SetHandCards(pCards, nCount);
  CalcHandColumnStep();
}

// Takes the cards out of the columns only; the document's array is not shortened here. The
// selection is dropped first, so ResortMiddle need not do it again.
void CTableViewLogic::RemoveCards(const CardRecord* pCards, int nCount) {
  if (nCount <= 0) return;
  DeselectAll();
  for (int i = 0; i < nCount; ++i) m_hand.RemoveValue(pCards[i].byVal);
  ResortMiddle(FALSE);
}

// The middle is sorted and repainted even when the value was not found; the result tells the
// caller which case it was.
BOOL CTableViewLogic::RemoveColumnCard(int nValue) {
  const BOOL bFound = m_hand.RemoveValue(nValue);
  ResortMiddle(FALSE);
  return bFound;
}

// Adds to the columns only. The document's array needs its own entry, as OnCardTransfer shows.
void CTableViewLogic::AddHandCard(const CardRecord& card) {
  m_hand.AddCard(card);
  m_hand.SortMiddle(*m_pDoc);
  InvalidateHandArea();
}

// ---- timers ---------------------------------------------------------------------------------

void CTableViewLogic::ReplayTributeResult(const ZQTributeResultCopy& copy, BOOL bClearPlayed) {
  if (!copy.bSet) return;
  ZQTributeResultRecord r;
  static_assert(sizeof r == sizeof copy.aby, "the view keeps the whole record");
  // Copied into a real record, since a byte array need not have the alignment that its fields
  // require.
  std::memcpy(&r, copy.aby, sizeof r);
  // Whatever count the server wrote, the copy holds two entries at the most.
  const int n = std::clamp(r.nCount, 0, ZQ_MAX_TRIBUTE_ENTRIES);
  CZendralDoc& doc = *m_pDoc;
  for (int i = 0; i < n; ++i) {
    const ZQTributeEntry& e = r.aEntries[i];
    // Entries name seats at the table, while hands and played cards are indexed by side as seen
    // from the own player.
    const int nFrom = doc.GetSide(e.bySeatFrom), nTo = doc.GetSide(e.bySeatTo);
    if (bClearPlayed) {
      doc.SetPlayedCount(nFrom, 0);
      doc.SetPlayedCount(nTo, 0);
    }
    CardRecord card;
    doc.DecodeCard(&card, int(e.dwValue));
    // The receiving side comes before the giving side, the same order as in OnCardTransfer.
    PostCardTransfer(card, nTo, nFrom);
  }
}

void CTableViewLogic::OnTimer(UINT nId) {
  CZendralDoc& doc = *m_pDoc;
  // Every timer message counts towards the keep-alive period.
  static DWORD s_nIdleTicks = 0;
  // Counts messages, not seconds: at a limit of 30, one timer of 1000 ms takes about 30 seconds
  // and two running together about 15.
  if (++s_nIdleTicks >= CZQGameSocket::GetIdleSeconds()) {
    // Reset even when the socket is closed, so a new connection waits up to a full period for its
    // first keep-alive.
    s_nIdleTicks = 0;
    if (doc.Socket().IsOpen()) doc.Socket().SendKeepAlive();
  }
  switch (nId) {
    case ZQTIMER_PLAY_LAST_CARD: {
      // A Windows timer repeats until it is stopped, so the one-shot cases have to stop theirs.
      StopTimer(nId);
      // Two seconds have passed since the timer started, so trust, phase and hand are checked
      // again. A card the player has selected meanwhile is left to the player.
      if (doc.m_bTrustPlay || doc.m_bTrustExit || doc.m_nSchedule != SCHEDULE_PLAY) break;
      if (doc.GetHandCount(kOwnSide) != 1 || doc.m_aHands[kOwnSide][0].bySelected) break;
      // The document's flag goes first, because ToggleColumnCard counts the selection from the
      // document's array.
      ToggleHandCard(doc.m_aHands[kOwnSide][0].byVal);
      ToggleColumnCard(doc.m_aHands[kOwnSide][0].byVal);
      SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
      OnTakeOut();
      break;
    }
    case ZQTIMER_CLOCK: {
      // From 2 the clock goes to 1 and then to 0, where it stops; it cannot become negative.
      if (m_nClockSeconds <= 1) {
        m_nClockSeconds = 0;
        StopTimer(nId);
      } else {
        --m_nClockSeconds;
      }
      InvalidateClockArea();
      // Tested after the decrement, so it sounds on the step from 6 to 5. A clock that starts at 5
      // goes to 4 first and stays silent.
      if (doc.m_bSound && m_nClockSeconds == 5) {
        const CString path = doc.m_strExeDir + "\\sound\\5.倒计时剩余5秒抖动时的音效.mp3";
        doc.PlaySoundFile(path);
      }
      break;
    }
    case ZQTIMER_SHOW_RESULT:
      StopTimer(nId);
      m_bShowResult = TRUE;
      m_bResultButtons = FALSE;
      doc.Log(
          "%s(%d)【牌局结束，准备显示结果-------------】  username:%s, m_nSchedule:%d "
          "m_bLastOne:%d",
          ZQ_LOGPOS, doc.GetOwnUserName(), doc.m_nSchedule, 1);
      InvalidateView(TRUE);
      doc.StartCountdown(TRUE);
      break;
    case ZQTIMER_TRIBUTE_RESULT:
      StopTimer(nId);
      ReplayTributeResult(m_shangGongResult, TRUE);
      InvalidateView(TRUE);
      doc.SetSchedule(SCHEDULE_RETURN);
      doc.Log("%s(%d)【上贡完成，播放动画-------------】 ", ZQ_LOGPOS);
      break;
    case ZQTIMER_RETURN_RESULT: {
      StopTimer(nId);
      int nCount = 0;
      // This raw count is just for the log line; ReplayTributeResult clamps its own copy before it
      // loops.
      std::memcpy(&nCount, m_huanGongResult.aby + offsetof(ZQTributeResultRecord, nCount),
                  sizeof nCount);
      doc.Log("%s(%d)【还贡Timer】 m_pHuanGongResult->nCount:%d, m_nSchedule:%d", ZQ_LOGPOS, nCount,
              doc.m_nSchedule);
      ReplayTributeResult(m_huanGongResult, TRUE);
      InvalidateView(TRUE);
      doc.SetSchedule(SCHEDULE_PLAY);
      // The two sides are read after SetSchedule, so a turn that it changed is already taken into
      // account.
      for (int nSide : {doc.m_nLastSide, doc.m_nCurSide}) {
        InvalidateTableCards(nSide, TRUE);
        RedrawHand(nSide);
      }
      doc.Log("%s(%d)【还贡完成，播放动画-------------】 ", ZQ_LOGPOS);
      break;
    }
    case ZQTIMER_LEVEL_SHOWN:
      // A value of -1 in m_nShangGongData skips the tribute and goes straight to the play.
      doc.SetSchedule(doc.m_nShangGongData != -1 ? SCHEDULE_TRIBUTE : SCHEDULE_PLAY);
      doc.Log("%s(%d)【不再显示对方打几-------------】 ", ZQ_LOGPOS);
      m_bAllReady = FALSE;
      StopTimer(nId);
      m_bLevelEffectShown = FALSE;
      InvalidateView(FALSE);
      break;
    case ZQTIMER_COUNTER_TIME:
      // A value of 1 becomes 0 on one tick; the next tick gives -1, which is set back to 0 and
      // stops the timer. So 0 is shown for one more second.
      if (--doc.m_nRemeberLeftTime < 0) {
        doc.m_nRemeberLeftTime = 0;
        StopTimer(nId);
      }
      InvalidateCardCounter();
      break;
    case ZQTIMER_DOUBLE_TIME:
      if (--doc.m_nDoubleLeftTime < 0) {
        doc.m_nDoubleLeftTime = 0;
        StopTimer(nId);
      }
      break;
    default:
      break;
  }
}

// Cards are added for the own side alone; for another receiver just its table cards are repainted.
void CTableViewLogic::OnCardTransfer(const CardRecord& card, int nToSide, int nFromSide) {
  CZendralDoc& doc = *m_pDoc;
  doc.SetPlayedCount(nFromSide, 0);
  if (nToSide == kOwnSide) {
    const int n = doc.GetHandCount(kOwnSide);
    // n is the slot behind the last card, so it must lie below the capacity before it is written
    // to.
    if (n >= 0 && n < kHandCapacity) {
      doc.m_aHands[kOwnSide][n] = card;
      doc.SetHandCount(kOwnSide, n + 1);
    }
    AddHandCard(card);
    doc.SortPlayerCards(kOwnSide, 1);
  }
  InvalidateTableCards(nToSide, TRUE);
}

// ---- commands -------------------------------------------------------------------------------

void CTableViewLogic::ToggleHandCard(int nValue) {
  // Flips the first card with this value in the document's array and adjusts m_nSelected by one. A
  // value that is not in the hand changes nothing.
  CardRecord* pHand = m_pDoc->m_aHands[kOwnSide];
  const int n = OwnCount(*m_pDoc);
  for (int i = 0; i < n; ++i) {
    if (pHand[i].byVal != nValue) continue;
    if (pHand[i].bySelected) {
      pHand[i].bySelected = 0;
      pHand[i].bHun = 0;
      --m_nSelected;
    } else {
      pHand[i].bySelected = 1;
      ++m_nSelected;
    }
    return;
  }
}

void CTableViewLogic::ToggleColumnCard(int nValue) {
  auto toggle = [nValue](CardRecord* p, int n) {
    for (int i = 0; i < n; ++i) {
      if (p[i].byVal != nValue) continue;
      p[i].bySelected = !p[i].bySelected;
      if (!p[i].bySelected) p[i].bHun = 0;
      return true;
    }
    return false;
  };
  // Once a copy has been flipped, bDone short-circuits the remaining searches, so a single card
  // changes. The order is left columns, middle, right columns.
  bool bDone = false;
  for (auto& c : m_hand.m_aLeftCols) bDone = bDone || toggle(c.aCards.data(), c.Count());
  bDone = bDone || toggle(m_hand.m_aMid, m_hand.m_nMidCount);
  for (auto& c : m_hand.m_aRightCols) bDone = bDone || toggle(c.aCards.data(), c.Count());
  CZendralDoc& doc = *m_pDoc;
  // Cards can be picked outside the own turn as well; then the flags change but the buttons do
  // not. The same holds while "cannot take" is showing.
  if (doc.m_nSchedule != SCHEDULE_PLAY || doc.m_nCurSide != kOwnSide ||
      m_anButtonState[ZQBTN_CANNOT_TAKE] == ZQBS_NORMAL)
    return;
  if (CountSelected() == 0) {
    SetButtonState(ZQBTN_TAKEOUT, ZQBS_DISABLED);
  } else {
    SetButtonState(ZQBTN_PASS, doc.m_bFirstTakeOut ? ZQBS_HIDDEN : ZQBS_NORMAL);
    SetButtonState(ZQBTN_SEARCH, doc.m_bFirstTakeOut ? ZQBS_DISABLED : ZQBS_NORMAL);
    SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
    SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_HIDDEN);
  }
  InvalidateButtons();
}

void CTableViewLogic::OnTakeOut() {
  StopTimer(ZQTIMER_PLAY_LAST_CARD);
  TakeFocus();
  CZendralDoc& doc = *m_pDoc;
  // m_bActionPending, m_bOverTimeSent and IsSending keep a second click, or a click after the
  // time-out, from playing again.
  if (doc.App().m_bTrueWatch || doc.m_bOverTimeSent || doc.m_nCurSide != kOwnSide ||
      doc.m_bActionPending || m_anButtonState[ZQBTN_CANNOT_TAKE] == ZQBS_NORMAL ||
      doc.App().IsSending())
    return;
  CardRecord aCards[kMaxHandCards];
  const int n = CopySelected(doc, aCards, false);
  // Six cards may pass both as pairs and as triples. The player then has to say which is meant
  // before a play goes out.
  if (n == 6) {
    CardRecord aTry[6];
    // Each test gets a fresh copy, so nothing the first one writes into its array can reach the
    // second or the cards played.
    std::memcpy(aTry, aCards, sizeof aTry);
    const int bPairs = doc.IsManySame2(aTry, 6);
    std::memcpy(aTry, aCards, sizeof aTry);
    const int bTriples = doc.IsManySame3(aTry, 6);
    if (bPairs && bTriples) {
      doc.Log(
          "【OnTakeOut点击出牌-------------------------------------------------------------"
          "----------------------------】 username:%s",
          doc.GetOwnUserName());
      for (int i = 0; i < n; ++i)
        doc.Log(
            "【OnTakeOut点击出牌】username:%s, bHun:%d, bMark:%d, nColor:%d nWhat:%d nVal:%d  "
            "nReplacedColor:%d nReplacedWhat:%d",
            doc.GetOwnUserName(), aCards[i].bHun, aCards[i].bMark, aCards[i].byColor,
            aCards[i].byWhat, aCards[i].byVal, aCards[i].nReplacedColor, aCards[i].nReplacedWhat);
      // The play is put on hold here: OnPlateChoice finishes it, and the selection stays as it is
      // until then.
      m_bPlateChoice = TRUE;
      InvalidateButtons();
      return;
    }
  }
  const int nType = doc.GetCardType(aCards, n);
  doc.Log(
      "【OnTakeOut点击出牌--------------------------------------------------】 username:%s, "
      "nType:%d, nCount:%d",
      doc.GetOwnUserName(), nType, n);
  for (int i = 0; i < n; ++i)
    doc.Log(
        "【OnTakeOut点击出牌】username:%s, bHun:%d nColor:%d nWhat:%d nVal:%d  nReplacedColor:%d "
        "nReplacedWhat:%d",
        doc.GetOwnUserName(), aCards[i].bHun, aCards[i].byColor, aCards[i].byWhat, aCards[i].byVal,
        aCards[i].nReplacedColor, aCards[i].nReplacedWhat);
  // Nothing is sent for an invalid combination. The selection is emptied and the buttons return to
  // the state of a turn without picked cards.
  if (nType == CARDTYPE_INVALID) {
    SendGameMessage("您的牌型选择错误，请重新选择");
    DeselectAll();
    SetButtonState(ZQBTN_TAKEOUT, ZQBS_DISABLED);
    SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_HIDDEN);
    SetButtonState(ZQBTN_PASS, doc.m_bFirstTakeOut ? ZQBS_HIDDEN : ZQBS_NORMAL);
    SetButtonState(ZQBTN_SEARCH, doc.m_bFirstTakeOut ? ZQBS_DISABLED : ZQBS_NORMAL);
    InvalidateButtons();
    return;
  }
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) SetButtonState(b, ZQBS_HIDDEN);
  InvalidateButtons();
  doc.PlaySelectedCards();
}

// The flag is cleared before playing, so a repeated answer, or one that was not asked for, has no
// effect.
void CTableViewLogic::OnPlateChoice(BOOL bTriples) {
  if (!m_bPlateChoice) return;
  m_bPlateChoice = FALSE;
  if (bTriples)
    m_pDoc->PlayAsSteelPlate();
  else
    m_pDoc->PlayAsWoodenBoard();
}

void CTableViewLogic::OnStart() {
  StopTimer(ZQTIMER_PLAY_LAST_CARD);
  TakeFocus();
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_bOverTimeSent || doc.App().IsSending()) return;
  ShowStartButton(FALSE);
  // Outside the ready phase the click still hides the button and restores the saved over time, but
  // sends no continue message.
  if (doc.m_nSchedule == SCHEDULE_READY) doc.SendContinue();
  doc.App().m_nOverTime = doc.App().m_nOverTimeSaved;
}

// Unlike OnTakeOut, this does not test the "cannot take" button, so passing works when the hand
// has no answer.
void CTableViewLogic::OnPass() {
  StopTimer(ZQTIMER_PLAY_LAST_CARD);
  TakeFocus();
  CZendralDoc& doc = *m_pDoc;
  if (doc.App().m_bTrueWatch || doc.m_nCurSide != kOwnSide || doc.m_bOverTimeSent ||
      doc.m_bActionPending)
    return;
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) SetButtonState(b, ZQBS_HIDDEN);
  doc.SendPass();
  DeselectAll();
}

void CTableViewLogic::SelectCardsLike(const CardRecord* pCards, int nCount) {
  CZendralDoc& doc = *m_pDoc;
  CardRecord* pHand = doc.m_aHands[kOwnSide];
  const int n = OwnCount(doc);
  for (int k = 0; k < nCount; ++k) {
    for (int i = 0; i < n; ++i) {
      // Cards already selected are skipped: if two wanted cards have equal values, the second one
      // takes the next matching card instead of the first again.
      if (pHand[i].byVal != pCards[k].byVal || pHand[i].bySelected) continue;
      pHand[i].bySelected = 1;
      pHand[i].bHun = pCards[k].bHun;
      pHand[i].nReplacedColor = pCards[k].nReplacedColor;
      pHand[i].nReplacedWhat = pCards[k].nReplacedWhat;
      ToggleColumnCard(pHand[i].byVal);
      ++m_nSelected;
      break;
    }
  }
}

void CTableViewLogic::OnHint() {
  StopTimer(ZQTIMER_PLAY_LAST_CARD);
  CZendralDoc& doc = *m_pDoc;
  if (doc.App().m_bTrueWatch || doc.m_nCurSide != kOwnSide) return;
  TakeFocus();
  if (doc.Search(kOwnSide) == 0) return;
  // The index moves on after each use, so pressing the button again asks for the next suggestion.
  const CardHint hint = doc.GetHint(doc.m_nHintIndex);
  ++doc.m_nHintIndex;
  // The earlier selection is removed first, so the suggestion replaces it instead of adding to it.
  DeselectAll();
  SelectCardsLike(hint.aCards, std::clamp(int(hint.nCardCount), 0, kMaxHandCards));
  RedrawHand(kOwnSide);
  if (m_nSelected > 0 && !doc.m_bTrustPlay) {
    SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
    InvalidateButtons();
  }
}

void CTableViewLogic::OnSortOrder() {
  m_pDoc->ToggleSortOrder();
  if (m_pDoc->m_nSchedule == SCHEDULE_PLAY) RedrawHand(kOwnSide);
}

void CTableViewLogic::CancelTrust() {
  // Sent only if the lowest bit of the leave flags is set; the argument 0 ends the trust that
  // OnTrustButton asks for with 1.
  if (m_pDoc->Socket().m_dwLeaveFlags & 1) m_pDoc->SendTrust(0);
}

void CTableViewLogic::OnTrustButton() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_PLAY || doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  doc.Log("OnLButtonDown%s(%d) 点击托管", ZQ_LOGPOS);
  doc.SendTrust(1);
}

// Returns TRUE when a tribute or return tribute was sent. The offer flag is cleared only after the
// send reports 1, so after a failure the player can try again.
BOOL CTableViewLogic::OnTributeButton() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.App().m_bTrueWatch || CountSelected() != 1) return FALSE;
  if (doc.m_nSchedule == SCHEDULE_TRIBUTE && m_nShangGong == 1) {
    doc.Log("OnLButtonDown%s(%d) 点击上贡", ZQ_LOGPOS);
    if (doc.SendShangGong() != 1) return FALSE;
    m_nShangGong = 0;
    return TRUE;
  }
  if (doc.m_nSchedule == SCHEDULE_RETURN && m_nHuanGong == 1) {
    doc.Log("OnLButtonDown%s(%d) 点击还贡", ZQ_LOGPOS);
    if (doc.SendHuanGong() != 1) return FALSE;
    m_nHuanGong = 0;
    return TRUE;
  }
  return FALSE;
}

void CTableViewLogic::OnContinueButton() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_RESULT || doc.App().m_bTrueWatch) return;
  doc.Log("OnLButtonDown%s(%d) 继续游戏", ZQ_LOGPOS);
  m_bResultButtons = FALSE;
  doc.SendContinue();
  doc.SetSchedule(SCHEDULE_READY);
}

void CTableViewLogic::OnWatchToggle() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  doc.SetEnableWatch(!doc.Player(kOwnSide).bEnableWatch);
}

void CTableViewLogic::OnArrange() {
  CZendralDoc& doc = *m_pDoc;
  if (CountSelected() == 0) return;
  // m_nSelected is fresh here because CountSelected ran just before. Ten cards are accepted,
  // eleven are refused with the selection kept.
  if (m_nSelected > 10) {
    SendGameMessage("理牌最多不能超出10张请重新选择");
    return;
  }
  CardRecord aCards[kMaxHandCards];
  // The copies lose their selection flag, so the cards arrive in the new column unselected.
  const int n = CopySelected(doc, aCards, true);
  const int nType = doc.GetCardType(aCards, n);
  m_hand.MakeColumn(aCards, n, nType, doc);
  ResortMiddle(TRUE);
  // Sent last, when the column is built and the middle is sorted, so the arrangement is in its
  // final form.
  doc.SendDiyCards();
}

void CTableViewLogic::OnRestore() {
  CZendralDoc& doc = *m_pDoc;
  // With nothing selected the whole hand is sorted and laid out anew from the document; otherwise
  // just the selected cards go back to the middle.
  if (CountSelected() == 0) {
    doc.SortPlayerCards(kOwnSide, 1);
    SetHandCards(doc.m_aHands[kOwnSide], OwnCount(doc));
  } else {
    CardRecord aCards[kMaxHandCards];
    const int n = CopySelected(doc, aCards, true);
    m_hand.ReturnToMiddle(aCards, n);
  }
  ResortMiddle(TRUE);
  doc.SendDiyCards();
}
