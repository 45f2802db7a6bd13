#include "table/logic/table_view_logic.h"

#include "game/game_socket.h"
#include "game/player_info.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/table_text.h"

#include <algorithm>
#include <cstring>

static_assert(kPhaseReady == SCHEDULE_READY && kPhaseDeal == SCHEDULE_DEAL &&
                  kPhaseTribute == SCHEDULE_TRIBUTE && kPhaseReturn == SCHEDULE_RETURN &&
                  kPhaseStartTrick == SCHEDULE_STARTTRICK && kPhasePlay == SCHEDULE_PLAY &&
                  kPhaseLastPlay == SCHEDULE_LASTPLAY && kPhaseResult == SCHEDULE_RESULT,
              "the table's phases are the document's");
static_assert(int(kLayTakeOut) == ZQBTN_TAKEOUT && int(kLayPass) == ZQBTN_PASS &&
                  int(kLaySearch) == ZQBTN_SEARCH && int(kLayCannotTake) == ZQBTN_CANNOT_TAKE &&
                  int(kLayTribute) == ZQBTN_TRIBUTE && int(kLayReturn) == ZQBTN_RETURN,
              "the layout places the view's buttons");

namespace {

constexpr UINT IDS_ZQ_PRESS_START = 3006;
constexpr int kMaxArranged = 10;
// Around a seat: its panel, the card count and the robot mark beside it.
constexpr int kSeatAreaLeft = 60, kSeatAreaTop = 10, kSeatAreaRight = 160, kSeatAreaBottom = 180;

POINT ToPoint(ZQPt p) { return POINT{p.x, p.y}; }

constexpr COLORREF kScreenshotTextColour = 0xFF0000;

bool IsWebAddress(const CString& s) {
  CString lower = s;
  lower.MakeLower();
  return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

// The name whose chat lines the notice bar echoes (room data, 20 bytes).
std::string EchoName(const CZendralDoc& doc) {
  const char* p = reinterpret_cast<const char*>(doc.m_abRoomData);
  size_t n = 0;
  while (n < sizeof doc.m_abRoomData && p[n]) ++n;
  return std::string(p, n);
}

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
      if (nCur < 0) break;
      if (!bOnTrust) ClosePopup();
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
        SetButtonState(ZQBTN_PASS, doc.m_bFirstTakeOut ? ZQBS_HIDDEN : ZQBS_NORMAL);
        SetButtonState(ZQBTN_SEARCH, doc.m_bFirstTakeOut ? ZQBS_DISABLED : ZQBS_NORMAL);
        InvalidateButtons();
        if (CountSelected() > 0) SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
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
  InvalidateRect(m_hot.rcStart, TRUE);
}

void CTableViewLogic::SetButtonState(int nButton, int nState) {
  if (nButton >= ZQBTN_TAKEOUT && nButton <= ZQBTN_CANNOT_TAKE)
    m_anButtonState[nButton] = nState;
  else if (nButton == ZQBTN_TRIBUTE || nButton == ZQBTN_RETURN)
    InvalidateRect(Layout().rcButton[nButton], TRUE);
}

void CTableViewLogic::EnablePassButton(BOOL bEnable) {
  if (!m_pDoc->App().m_bTrueWatch)
    m_anButtonState[ZQBTN_PASS] = bEnable ? ZQBS_NORMAL : ZQBS_DISABLED;
}

void CTableViewLogic::EnableSearchButton(BOOL bEnable) {
  if (!m_pDoc->App().m_bTrueWatch)
    m_anButtonState[ZQBTN_SEARCH] = bEnable ? ZQBS_NORMAL : ZQBS_DISABLED;
}

void CTableViewLogic::SetCurrentSide(int nSide) {
  (void)nSide;
  PlaceClock();
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_PLAY) return;
  StopTimer(ZQTIMER_CLOCK);
  // Cut as the countdown is, so that the painted clock reaches 0 with the time-out.
  const int nSeconds = doc.m_bInitCard ? doc.App().m_nFirstPlayTime : doc.App().m_nOverTime;
  SetClock(std::min(nSeconds, ZQ_CLOCK_MAX_SECONDS));
  StartTimer(ZQTIMER_CLOCK, 1000);
}

void CTableViewLogic::PlaceClock() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_PLAY) return;
  int nSide = doc.m_nCurSide;
  if (nSide < 0 || nSide >= kSideCount) return;
  if (doc.Player(nSide).dwStatus & ZQPS_ABSENT) return;
  MoveTurnMarker(SideToSlot(nSide, doc.GetDirection()));
}

BOOL CTableViewLogic::ShowNoticeWindow(CString strText) {
  if (strText.IsEmpty()) return FALSE;
  ShowNoticeControl();
  return TRUE;
}

void CTableViewLogic::ShowNotice(const char* pszText) {
  if (!m_pDoc->App().m_bGameShown || !m_pDoc->m_bFlyMsg) return;
  m_strNotice = pszText ? pszText : "";
  if (!m_strNotice.IsEmpty()) AddFloatText(m_strNotice);
}

// ---- the own hand ------------------------------------------------------------------------

int CTableViewLogic::CountSelected() {
  const int n = OwnCount(*m_pDoc);
  m_nSelected = 0;
  for (int i = 0; i < n; ++i) m_nSelected += m_pDoc->m_aHands[kOwnSide][i].bySelected != 0;
  return m_nSelected;
}

void CTableViewLogic::DeselectAll() {
  CardRecord* pHand = m_pDoc->m_aHands[kOwnSide];
  const int n = OwnCount(*m_pDoc);
  for (int i = 0; i < n; ++i) {
    if (pHand[i].bySelected) InvalidateHandCard(Layout().ColumnOfCard(pHand[i].byVal));
    pHand[i].bySelected = 0;
    pHand[i].bHun = 0;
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

void CTableViewLogic::SetHandCards(const CardRecord* pCards, int nCount) {
  m_hand.SetHandCards(pCards, nCount);
  CalcHandColumnStep();
}

void CTableViewLogic::RemoveCards(const CardRecord* pCards, int nCount) {
  if (nCount <= 0) return;
  DeselectAll();
  for (int i = 0; i < nCount; ++i) m_hand.RemoveValue(pCards[i].byVal);
  ResortMiddle(FALSE);
}

BOOL CTableViewLogic::RemoveColumnCard(int nValue) {
  const BOOL bFound = m_hand.RemoveValue(nValue);
  ResortMiddle(FALSE);
  return bFound;
}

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
  std::memcpy(&r, copy.aby, sizeof r);
  // Whatever count the server wrote, the copy holds two entries at the most.
  const int n = std::clamp(r.nCount, 0, ZQ_MAX_TRIBUTE_ENTRIES);
  CZendralDoc& doc = *m_pDoc;
  for (int i = 0; i < n; ++i) {
    const ZQTributeEntry& e = r.aEntries[i];
    const int nFrom = doc.GetSide(e.bySeatFrom), nTo = doc.GetSide(e.bySeatTo);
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
  CZendralDoc& doc = *m_pDoc;
  // Only the seconds timer counts towards the keep-alive: other running timers
  // must not shorten the idle period.
  if (nId == ZQTIMER_SECONDS && m_keepAlive.OnSecond(int(CZQGameSocket::GetIdleSeconds())) &&
      doc.Socket().IsOpen())
    doc.Socket().SendKeepAlive();
  switch (nId) {
    case ZQTIMER_PLAY_LAST_CARD: {
      StopTimer(nId);
      if (doc.m_bTrustPlay || doc.m_bTrustExit || doc.m_nSchedule != SCHEDULE_PLAY) break;
      if (doc.GetHandCount(kOwnSide) != 1 || doc.m_aHands[kOwnSide][0].bySelected) break;
      ToggleHandCard(doc.m_aHands[kOwnSide][0].byVal);
      ToggleColumnCard(doc.m_aHands[kOwnSide][0].byVal);
      SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
      OnTakeOut();
      break;
    }
    case ZQTIMER_CLOCK: {
      if (m_nClockSeconds <= 1) {
        m_nClockSeconds = 0;
        StopTimer(nId);
      } else {
        --m_nClockSeconds;
      }
      InvalidateRect(Layout().InvalidRect(TableElement::kClock, doc.m_nCurSide), TRUE);
      if (doc.m_bSound && m_nClockSeconds == 5) {
        const CString path = doc.m_strExeDir + "\\sound\\5.倒计时剩余5秒抖动时的音效.mp3";
        doc.PlaySoundFile(path);
      }
      break;
    }
    case ZQTIMER_GAME_MESSAGE: {
      StopTimer(nId);
      const char* pszUser = doc.GetOwnUserName();
      doc.Log("%s(%d)【结束提示消息Timer】  username:%s, m_nSchedule:%d m_strGameMsg:%s", ZQ_LOGPOS,
              pszUser, doc.m_nSchedule, static_cast<const char*>(m_strGameMsg));
      if (m_strGameMsg.Find("抗贡") >= 0) {
        doc.m_nKangGongSide1 = doc.m_nKangGongSide2 = -1;
        doc.Log("%s(%d)【结束抗贡提示-----------】  username:%s, m_nSchedule:%d m_strGameMsg:%s",
                ZQ_LOGPOS, pszUser, doc.m_nSchedule, static_cast<const char*>(m_strGameMsg));
      }
      m_strGameMsg.Empty();
      InvalidateRect(Layout().CentreMessageRect(), TRUE);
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
      std::memcpy(&nCount, m_huanGongResult.aby + offsetof(ZQTributeResultRecord, nCount),
                  sizeof nCount);
      doc.Log("%s(%d)【还贡Timer】 m_pHuanGongResult->nCount:%d, m_nSchedule:%d", ZQ_LOGPOS, nCount,
              doc.m_nSchedule);
      ReplayTributeResult(m_huanGongResult, TRUE);
      InvalidateView(TRUE);
      doc.SetSchedule(SCHEDULE_PLAY);
      for (int nSide : {doc.m_nLastSide, doc.m_nCurSide}) {
        InvalidateTableCards(nSide, TRUE);
        RedrawHand(nSide);
      }
      doc.Log("%s(%d)【还贡完成，播放动画-------------】 ", ZQ_LOGPOS);
      break;
    }
    case ZQTIMER_LEVEL_SHOWN:
      doc.SetSchedule(doc.m_nShangGongData != -1 ? SCHEDULE_TRIBUTE : SCHEDULE_PLAY);
      doc.Log("%s(%d)【不再显示对方打几-------------】 ", ZQ_LOGPOS);
      m_bAllReady = FALSE;
      StopTimer(nId);
      m_bLevelEffectShown = FALSE;
      InvalidateView(FALSE);
      break;
    case ZQTIMER_COUNTER_TIME:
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

void CTableViewLogic::OnCardTransfer(const CardRecord& card, int nToSide, int nFromSide) {
  CZendralDoc& doc = *m_pDoc;
  doc.SetPlayedCount(nFromSide, 0);
  if (nToSide == kOwnSide) {
    const int n = doc.GetHandCount(kOwnSide);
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
  bool bDone = false;
  for (auto& c : m_hand.m_aLeftCols) bDone = bDone || toggle(c.aCards.data(), c.Count());
  bDone = bDone || toggle(m_hand.m_aMid, m_hand.m_nMidCount);
  for (auto& c : m_hand.m_aRightCols) bDone = bDone || toggle(c.aCards.data(), c.Count());
  CZendralDoc& doc = *m_pDoc;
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
  if (doc.App().m_bTrueWatch || doc.m_bOverTimeSent || doc.m_nCurSide != kOwnSide ||
      doc.m_bActionPending || m_anButtonState[ZQBTN_CANNOT_TAKE] == ZQBS_NORMAL ||
      doc.App().IsSending())
    return;
  CardRecord aCards[kMaxHandCards];
  const int n = CopySelected(doc, aCards, false);
  if (n == 6) {
    CardRecord aTry[6];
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
  if (doc.m_nSchedule == SCHEDULE_READY) doc.SendContinue();
  doc.App().m_nOverTime = doc.App().m_nOverTimeSaved;
}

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
  const CardHint hint = doc.GetHint(doc.m_nHintIndex);
  ++doc.m_nHintIndex;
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
  if (m_pDoc->Socket().m_dwLeaveFlags & 1) m_pDoc->SendTrust(0);
}

void CTableViewLogic::OnTrustButton() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_PLAY || doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  doc.Log("OnLButtonDown%s(%d) 点击托管", ZQ_LOGPOS);
  doc.SendTrust(1);
}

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
  if (m_nSelected > kMaxArranged) {
    SendGameMessage("理牌最多不能超出10张请重新选择");
    return;
  }
  CardRecord aCards[kMaxHandCards];
  const int n = CopySelected(doc, aCards, true);
  const int nType = doc.GetCardType(aCards, n);
  m_hand.MakeColumn(aCards, n, nType, doc);
  ResortMiddle(TRUE);
  doc.SendDiyCards();
}

void CTableViewLogic::OnRestore() {
  CZendralDoc& doc = *m_pDoc;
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

void CTableViewLogic::SelectFlush(int nSuit) {
  TakeFocus();
  CZendralDoc& doc = *m_pDoc;
  if (nSuit != m_nFlushSuit) {
    m_nFlushSuit = nSuit;
    doc.m_nFlushIndex = 0;
  }
  const int nCount = doc.GetFlushCount();
  if (doc.m_nFlushIndex >= nCount) doc.m_nFlushIndex = 0;
  if (nCount <= 0) return;
  const int nStart = doc.m_nFlushIndex;
  int nFound = -1;
  for (int i = nStart; i < nCount && nFound < 0; ++i)
    if (doc.GetFlushHint(i).nColor == nSuit) nFound = i;
  for (int i = 0; i < nStart && nFound < 0; ++i)
    if (doc.GetFlushHint(i).nColor == nSuit) nFound = i;
  if (nFound >= 0) {
    const CardHint hint = doc.GetFlushHint(nFound);
    DeselectAll();
    SelectCardsLike(hint.aCards, std::clamp(int(hint.nCardCount), 0, kMaxHandCards));
    RedrawHand(kOwnSide);
    if (m_nSelected > 0 && !doc.m_bTrustPlay && doc.m_nCurSide == kOwnSide &&
        m_anButtonState[ZQBTN_CANNOT_TAKE] != ZQBS_NORMAL) {
      SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
      InvalidateButtons();
    }
    doc.m_nFlushIndex = nFound + 1;
  }
  if (doc.m_nFlushIndex >= nCount) doc.m_nFlushIndex = 0;
}

void CTableViewLogic::OnChatLine(const char* pszLine) {
  if (!pszLine) return;
  const std::string text = ChatEchoText(pszLine, EchoName(*m_pDoc));
  if (!text.empty()) AddNoticeText(text.c_str());
}

// ---- the layout ---------------------------------------------------------------------------

void CTableViewLogic::SetClientSize(int cx, int cy) {
  // A minimised window keeps the last layout.
  if (cx <= 0 || cy <= 0) return;
  m_client = ZQSize{cx, cy};
  m_bReDraw = TRUE;
  InvalidateView(TRUE);
}

TableState CTableViewLogic::CurrentState() const {
  const CZendralDoc& doc = *m_pDoc;
  TableState s;
  s.nPhase = doc.m_nSchedule;
  s.bDirection = doc.GetDirection();
  s.nScoreBoard = int(doc.m_bScoreBoard);  // holds the setting's 0, 1 or 2
  for (int side = 0; side < kSideCount; ++side) {
    const PlayerInfo& p = doc.Player(side);
    s.aSides[side].nHandCount = p.nHandCount;
    s.aSides[side].nPlayedCount = p.nPlayedCount;
    s.aSides[side].nPlace = p.nPlace;
  }
  s.pOwnHand = doc.m_aHands[kOwnSide];
  s.nOwnHand = OwnCount(doc);
  s.pGroups = &m_hand;
  s.bTrueWatch = doc.App().m_bTrueWatch;
  s.bOwnAllowWatch = doc.Player(kOwnSide).bEnableWatch;
  s.bCounterShown = doc.m_bUsingJipai && !doc.App().m_bTrueWatch;
  s.images = m_images;
  return s;
}

const TableLayout& CTableViewLogic::Layout() {
  // Cheap enough to follow the hand, the phase and the places at every call.
  m_layout = CalcLayout(CurrentState(), m_client, m_nHandHeight);
  m_nHandHeight = m_layout.nHandHeight;
  return m_layout;
}

void CTableViewLogic::CalcHandColumnStep() { Layout(); }

void CTableViewLogic::CalcButtonLayout(int) { Layout(); }

BOOL CTableViewLogic::ShowArrangement(const ZQHandArrangement& groups) {
  if (!m_hand.FromArrangement(groups, *m_pDoc)) return FALSE;
  InvalidateHandArea();
  return TRUE;
}

POINT CTableViewLogic::GetTableCardsOrigin(int nSide) {
  return ToPoint(Layout().TableCardsOrigin(nSide));
}

POINT CTableViewLogic::GetSeatAnchor(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return POINT{0, 0};
  const TableLayout& l = Layout();
  return ToPoint(l.ptPlayedCards[l.Slot(nSide)]);
}

// ---- invalidation ---------------------------------------------------------------------------

void CTableViewLogic::InvalidateView(BOOL bErase) {
  m_bReDraw = TRUE;
  InvalidateRect(ZQRect::At(0, 0, m_client.cx, m_client.cy), bErase);
}

void CTableViewLogic::InvalidateButtons() {
  const TableLayout& l = Layout();
  if (m_pDoc->m_nSchedule == SCHEDULE_TRIBUTE) InvalidateRect(l.rcButton[kLayTribute], TRUE);
  if (m_pDoc->m_nSchedule == SCHEDULE_RETURN) InvalidateRect(l.rcButton[kLayReturn], TRUE);
  InvalidateRect(l.ButtonRowRect(), TRUE);
}

void CTableViewLogic::InvalidateTableCards(int nSide, BOOL bErase) {
  if (nSide < 0 || nSide >= kSideCount) return;
  m_bReDraw = TRUE;
  const ZQRect r = Layout().InvalidRect(TableElement::kTableCards, nSide);
  if (!r.IsEmpty()) InvalidateRect(r, bErase);
}

void CTableViewLogic::RedrawHand(int nSide) {
  if (nSide != kOwnSide) return;
  m_bReDraw = TRUE;
  RefreshPlayerNames();
  const TableLayout& l = Layout();
  InvalidateRect(l.RedrawHandRect(), TRUE);
  InvalidateRect(l.OwnLabelRect(), TRUE);
  UpdateClockWindow();
}

void CTableViewLogic::InvalidateHandArea() {
  m_bReDraw = TRUE;
  InvalidateRect(Layout().HandAreaRect(), FALSE);
}

void CTableViewLogic::InvalidateHandCard(int nColumn) {
  const ZQRect r = Layout().InvalidRect(TableElement::kHandColumn, nColumn);
  if (r.IsEmpty()) return;
  m_bReDraw = TRUE;
  InvalidateRect(r, TRUE);
}

void CTableViewLogic::InvalidateArrangeButtons() {
  InvalidateRect(Layout().ArrangeButtonsRect(), TRUE);
}

void CTableViewLogic::InvalidateReadyMarks() {
  m_bReDraw = TRUE;
  const TableLayout& l = Layout();
  for (int side = 0; side < kSideCount; ++side)
    InvalidateRect(l.InvalidRect(TableElement::kReadyMark, side), TRUE);
}

void CTableViewLogic::InvalidateCardCount(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  const TableLayout& l = Layout();
  const ZQPt p = l.ptSeatPanel[l.Slot(nSide)];
  InvalidateRect(
      ZQRect{p.x - kSeatAreaLeft, p.y - kSeatAreaTop, p.x + kSeatAreaRight, p.y + kSeatAreaBottom},
      TRUE);
}

void CTableViewLogic::InvalidateRobotMark(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  const TableLayout& l = Layout();
  InvalidateRect(m_hot.rcInfoBox[l.Slot(nSide)]
                     .Inflated(kSeatAreaTop)
                     .Union(l.InvalidRect(TableElement::kSeat, nSide)),
                 TRUE);
}

void CTableViewLogic::InvalidateDoubleScore(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  // The painter records the boxes by slot.
  const ZQRect r = m_hot.rcInfoBox[Layout().Slot(nSide)];
  InvalidateRect(r, TRUE);
  m_pDoc->Log("【刷新双倍积分区域】%s(%d) left:%d, right:%d, top:%d, bottom:%d", ZQ_LOGPOS, r.left,
              r.right, r.top, r.bottom);
}

void CTableViewLogic::InvalidateCardCounter() {
  const ZQRect r = Layout().CardCounterRect();
  InvalidateRect(r, TRUE);
  m_pDoc->Log("【刷新记牌器区域】%s(%d) left:%d, right:%d, top:%d, bottom:%d", ZQ_LOGPOS, r.left,
              r.right, r.top, r.bottom);
}

void CTableViewLogic::InvalidateAroundPoint(ZQPt pt) {
  InvalidateRect(
      ZQRect{pt.x - kCardWidth, pt.y - kCardHeight, pt.x + kCardWidth, pt.y + kCardHeight}, TRUE);
}

void CTableViewLogic::InvalidateIconBar() {
  const int w = m_hot.rcWatch.Width(), h = m_hot.rcWatch.Height();
  InvalidateRect(ZQRect{m_client.cx - (5 * w + 25), 5, m_client.cx, 5 + h}, FALSE);
}

// ---- the mouse ------------------------------------------------------------------------------

void CTableViewLogic::PlayClickSound() {
  CZendralDoc& doc = *m_pDoc;
  if (!doc.m_bSound) return;
  doc.PlayWaveFile(doc.m_strExeDir + "\\sound\\1.按钮音效1.wav");
}

void CTableViewLogic::ToggleHit(int nValue, BOOL bTurnWasMine) {
  CZendralDoc& doc = *m_pDoc;
  ToggleHandCard(nValue);
  ToggleColumnCard(nValue);
  if (m_nSelected > 0 && bTurnWasMine && doc.GetHintCount() > 0) {
    SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
    if (doc.m_bFirstTakeOut) SetButtonState(ZQBTN_PASS, ZQBS_HIDDEN);
  }
}

void CTableViewLogic::OnLButtonDown(ZQPt pt) {
  CZendralDoc& doc = *m_pDoc;
  const int nPhase = doc.m_nSchedule;
  if (nPhase != SCHEDULE_TRIBUTE && nPhase != SCHEDULE_RETURN && nPhase != SCHEDULE_PLAY) return;
  if (doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  const BOOL bTurnWasMine = doc.m_nCurSide == kOwnSide;
  m_nLastHit = HitTestHand(pt);
  if (m_nLastHit < 0) return;
  CaptureMouse();
  ToggleHit(m_nLastHit, bTurnWasMine);
  InvalidateAroundPoint(pt);
  InvalidateButtons();
}

void CTableViewLogic::OnMouseMove(BOOL bLeftDown, ZQPt pt) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  for (int side : {1, 3, 2, 0}) {
    const ZQRect& r = l.rcAvatar[side];
    if (!AvatarContains(side, pt)) continue;
    if (side == 1) {
      doc.Log("%s(%d)【OnMouseMove】 point.x:%d, point.y:%d, left:%d right:%d top:%d bottom:%d",
              ZQ_LOGPOS, pt.x, pt.y, r.left, r.right, r.top, r.bottom);
      FocusAvatar(side);
    }
    SetHandCursor();
  }
  if (doc.m_bTrustPlay && l.GetHandRect().Contains(pt)) return;
  const int nPhase = doc.m_nSchedule;
  if (nPhase == SCHEDULE_RESULT) return;
  m_bStartHover = m_hot.rcStart.Contains(pt) && m_bShowStart;
  if (nPhase == SCHEDULE_READY) InvalidateRect(m_hot.rcStart, TRUE);
  ShowDoubleScoreTip(pt);
  TrackOrnaments(pt);
  if (doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  if (!HasMouseCapture()) return;
  if (!bLeftDown) {
    ReleaseMouse();
    return;
  }
  if (nPhase != SCHEDULE_PLAY && nPhase != SCHEDULE_TRIBUTE && nPhase != SCHEDULE_RETURN) return;
  const int nHit = HitTestHand(pt);
  if (nHit < 0 || nHit == m_nLastHit) return;
  m_nLastHit = nHit;
  ToggleHit(nHit, doc.m_nCurSide == kOwnSide);
  InvalidateAroundPoint(pt);
}

void CTableViewLogic::ShowDoubleScoreTip(ZQPt pt) {
  CZendralDoc& doc = *m_pDoc;
  const ZQRect& mark = m_hot.rcDoubleMark;
  const ZQRect zone{mark.left + 28, mark.top, mark.left + 53, mark.bottom};
  if (!zone.Contains(pt) || doc.m_nUsingDouble[kOwnSide] <= 0 || IsBubbleTipVisible() ||
      doc.m_nSchedule <= SCHEDULE_READY || doc.App().m_bTrueWatch)
    return;
  // The own double-score card in use holds its effect type.
  const int nType = doc.m_nUsingDouble[kOwnSide];
  CString text;
  if (nType == int(ZQEFFECT_BY_TIME))
    text = (" 有效期 " + FormatSeconds(doc.m_nDoubleLeftTime)).c_str();
  else if (nType == int(ZQEFFECT_BY_COUNT))
    text.Format("剩余%d局（含当局）", doc.m_nDoubleNumbers);
  if (!text.IsEmpty()) ShowBubbleTip(text, pt, pt.x + 100, pt.y + 5);
}

void CTableViewLogic::TrackOrnaments(ZQPt pt) {
  const ZQPt screen = ClientToScreen(pt);
  CZQGameFrame& frame = m_pDoc->Frame();
  for (int seat = 0; seat < kSideCount; ++seat) {
    const RECT& rc = frame.m_aDecoration[seat].rcScreen;
    const BOOL bIn = ZQRect{rc.left, rc.top, rc.right, rc.bottom}.Contains(screen);
    if (bIn == m_abOrnamentHover[seat]) continue;
    m_abOrnamentHover[seat] = bIn;
    InvalidateHandArea();
    InvalidateTableCards(m_pDoc->GetSide(seat), TRUE);
  }
}

TableClickState CTableViewLogic::ClickState() {
  CZendralDoc& doc = *m_pDoc;
  TableClickState s;
  s.nPhase = doc.m_nSchedule;
  s.bPlayer = !doc.App().m_bTrueWatch;
  s.bFree = doc.m_nPartnerMode == 0;
  s.bOnTrust = doc.m_bTrustPlay || doc.m_bTrustExit;
  s.bMyTurn = doc.m_nCurSide == kOwnSide;
  s.bPlateChoice = m_bPlateChoice;
  s.bIconBarOpen = m_bIconBarOpen;
  s.bResultButtons = m_bResultButtons;
  s.bShowStart = m_bShowStart;
  std::copy(std::begin(m_anButtonState), std::end(m_anButtonState), s.anButton);
  s.nShangGong = m_nShangGong;
  s.nHuanGong = m_nHuanGong;
  s.nSelected = CountSelected();
  s.bTimedCounterOwned = doc.m_bCounterOwned;
  s.bCounterInUse = doc.m_bUsingJipai;
  s.nCounterCount = doc.m_nJipaiNumbers;
  return s;
}

void CTableViewLogic::HideActionButtons() {
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) SetButtonState(b, ZQBS_HIDDEN);
}

void CTableViewLogic::OnLButtonUp(ZQPt pt) {
  if (HasMouseCapture()) ReleaseMouse();
  const TableClickResult r = ResolveClick(Layout(), m_hot, ClickState(), pt);
  if (r.action == TableClick::kNone) {
    ClickOutsideTheButtons(pt);
    return;
  }
  ExecuteClick(r);
  if (r.bSound) PlayClickSound();
}

void CTableViewLogic::ExecuteClick(const TableClickResult& r) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  auto invalidateCurrent = [&] {
    if (doc.m_nCurSide != -1) InvalidateTableCards(doc.m_nCurSide, TRUE);
  };
  switch (r.action) {
    case TableClick::kDetrust:
      doc.Log("OnLButtonDown%s(%d) 解除托管", ZQ_LOGPOS);
      CancelTrust();
      break;
    case TableClick::kPlateTriples:
    case TableClick::kPlatePairs:
      OnPlateChoice(r.action == TableClick::kPlateTriples);
      break;
    case TableClick::kIconBarClose:
    case TableClick::kIconBarOpen:
      m_bIconBarOpen = r.action == TableClick::kIconBarOpen;
      InvalidateIconBar();
      break;
    case TableClick::kWatch:
      OnWatchToggle();
      InvalidateRect(m_hot.rcWatch, FALSE);
      break;
    case TableClick::kSetup:
      OpenWindow(TableWindow::kSetup);
      break;
    case TableClick::kUseCounter: {
      const int nId = doc.GetSmallestPropId();
      if (nId != -1) doc.SendUseProp(DWORD(nId), 1);
      break;
    }
    case TableClick::kBuyCounter:
      OpenWindow(TableWindow::kBuyCounter);
      break;
    case TableClick::kBackpack:
      OpenWindow(TableWindow::kBackpack);
      break;
    case TableClick::kHelp:
      OpenWindow(TableWindow::kHelp);
      break;
    case TableClick::kHistory:
      OpenWindow(TableWindow::kHistory);
      break;
    case TableClick::kShop:
      OpenWindow(TableWindow::kShop);
      break;
    case TableClick::kFlush:
      switch (r.nSuit) {
        case kSuitSpades:
          doc.Log("OnLButtonDown%s(%d) 点击同花顺黑桃", ZQ_LOGPOS);
          break;
        case kSuitHearts:
          doc.Log("OnLButtonDown%s(%d) 点击同花顺红桃", ZQ_LOGPOS);
          break;
        case kSuitClubs:
          doc.Log("OnLButtonDown%s(%d) 点击同花顺梅花 color:%d", ZQ_LOGPOS, r.nSuit);
          break;
        default:
          doc.Log("OnLButtonDown%s(%d) 点击同花顺方片 color:%d", ZQ_LOGPOS, r.nSuit);
          break;
      }
      SelectFlush(r.nSuit);
      break;
    case TableClick::kArrange:
      OnArrange();
      break;
    case TableClick::kRestore:
      OnRestore();
      break;
    case TableClick::kTrust:
      OnTrustButton();
      break;
    case TableClick::kTribute:
    case TableClick::kReturnTribute:
      OnTributeButton();
      break;
    case TableClick::kContinue:
      OnContinueButton();
      break;
    case TableClick::kExit:
      doc.Log("OnLButtonDown%s(%d) 退出", ZQ_LOGPOS);
      m_bResultButtons = FALSE;
      LeaveTable();
      break;
    case TableClick::kStart:
      ShowStartButton(FALSE);
      OnStart();
      break;
    case TableClick::kTakeOut:
      for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_SEARCH; ++b) SetButtonState(b, ZQBS_HIDDEN);
      OnTakeOut();
      InvalidateRect(l.rcButton[kLayTakeOut], TRUE);
      invalidateCurrent();
      break;
    case TableClick::kPass:
      doc.Log("OnLButtonDown%s(%d) 点击不出", ZQ_LOGPOS);
      for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_SEARCH; ++b) SetButtonState(b, ZQBS_HIDDEN);
      InvalidateRect(l.rcButton[kLayPass], TRUE);
      OnPass();
      invalidateCurrent();
      break;
    case TableClick::kSearch:
      OnHint();
      InvalidateRect(l.rcButton[kLaySearch], TRUE);
      InvalidateHandArea();
      break;
    case TableClick::kCannotTake:
      doc.Log("OnLButtonDown%s(%d) 点击要不起", ZQ_LOGPOS);
      HideActionButtons();
      InvalidateRect(l.rcButton[kLayCannotTake], TRUE);
      OnPass();
      invalidateCurrent();
      break;
    case TableClick::kNone:
    case TableClick::kEnd:
      break;
  }
}

// No button took the click: the avatars, then a miss clears the selection.
void CTableViewLogic::ClickOutsideTheButtons(ZQPt pt) {
  CZendralDoc& doc = *m_pDoc;
  const BOOL bWatch = doc.App().m_bTrueWatch;
  for (int side = 0; side < kSideCount; ++side) {
    if (!AvatarContains(side, pt)) continue;
    if (bWatch)
      PostAvatarMessage(side, WM_ZQ_AVATAR_WATCH_MENU, 3);
    else
      PostAvatarMessage(kOwnSide, WM_ZQ_AVATAR_MENU, 0);
  }
  if (bWatch || doc.m_bActionPending || doc.m_nPartnerMode != 0 || doc.App().IsSending()) return;
  const int nPhase = doc.m_nSchedule;
  if (HitTestHand(pt) < 0 && m_nLastHit < 0) {
    DeselectAll();
    if (nPhase == SCHEDULE_PLAY && doc.m_nCurSide == kOwnSide &&
        m_anButtonState[ZQBTN_CANNOT_TAKE] != ZQBS_NORMAL) {
      SetButtonState(ZQBTN_TAKEOUT, ZQBS_DISABLED);
      InvalidateButtons();
    }
  } else if (nPhase == SCHEDULE_TRIBUTE || nPhase == SCHEDULE_RETURN || nPhase == SCHEDULE_PLAY) {
    InvalidateButtons();
    InvalidateArrangeButtons();
  }
}

void CTableViewLogic::OnRButtonDown(ZQPt pt) {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule == SCHEDULE_PLAY) OnTakeOut();
  for (int side = 0; side < kSideCount; ++side) {
    if (side == 1 && doc.App().m_nPlayerCount <= 3) continue;
    if (AvatarContains(side, pt)) PostAvatarMessage(side, WM_ZQ_AVATAR_WATCH_MENU, 3);
  }
}

// ---- commands of the view's window --------------------------------------------------------

void CTableViewLogic::ShowDirectionButton(UINT nId, BOOL bShow) {
  // After ten games the player knows the buttons: they stay as they are.
  if (m_pDoc->m_nShowOrder >= 10) return;
  ZQRect rc;
  if (ShowChildWindow(nId, bShow, &rc)) InvalidateRect(rc.Inflated(3), TRUE);
}

void CTableViewLogic::OnSwitchDirection() {
  CZendralDoc& doc = *m_pDoc;
  doc.ToggleDirection();
  const BOOL bOn = doc.GetDirection() != 0;
  ShowDirectionButton(ID_ZQ_DIRECTION, bOn);
  ShowDirectionButton(ID_ZQ_DIRECTION2, !bOn);
  PlaceAvatars();
  InvalidateView(TRUE);
  PlaceClock();
}

void CTableViewLogic::OnFeedback() {
  // The address comes from the server: only a web page is opened, never a
  // program or a file.
  if (IsWebAddress(m_strFeedbackUrl)) OpenAddress(m_strFeedbackUrl);
}

void CTableViewLogic::OnScreenshot() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  const ZQLocalTime t{st.wYear,   st.wMonth,  st.wDay,         st.wHour,
                      st.wMinute, st.wSecond, st.wMilliseconds};
  const std::string path = SnapshotFileName(static_cast<const char*>(m_pDoc->m_strSnapshotPath), t);
  if (!WriteSnapshot(path.c_str())) return;
  CString line;
  line.Format("截图文件保存在:%s", path.c_str());
  AddChatText(line, kScreenshotTextColour, 10);
}

void CTableViewLogic::OnCardTransferMessage(const CardRecord& card, int nToSide, int nFromSide) {
  AnimateCardTransfer(card, nFromSide, nToSide);
  OnCardTransfer(card, nToSide, nFromSide);
}
