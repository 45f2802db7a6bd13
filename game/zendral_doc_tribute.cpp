// Tribute and return tribute: the own choice and its checks, the automatic
// choice at the time-out, the given cards, the results, the lead passed to a
// partner and the resisted tribute.
#include "game/zendral_doc.h"

#include "game/zendral_app.h"

#include <algorithm>
#include <cstring>

namespace {
// Shown both for a card stopped in SendShangGong and for a refusal that arrives in
// OnShangGongFail.
constexpr char kTributeRefused[] = "进贡的牌必须是手中最大的牌不包含红心参谋。";
constexpr char kReturnRefused[] = "还贡的牌必须等于或小于10。";
}  // namespace

// Returns the first selected card in hand order, so a caller that wants one particular card sent
// must clear other selections first. The clamp keeps the index inside the hand array if the stored
// count is out of range.
int CZendralDoc::SelectedHandIndex() const {
  const int n = std::clamp(GetHandCount(kOwnSide), 0, kHandCapacity);
  for (int i = 0; i < n; ++i)
    if (m_aHands[kOwnSide][i].bySelected) return i;
  return -1;
}

void CZendralDoc::ClearSelectedCard() { ResetHandSelection(kOwnSide); }

// Returns 0 when the choice is refused on the spot and 1 once the request is out. Sending does not
// take the card from the hand; that happens in OnShangGong.
int CZendralDoc::SendShangGong() {
  const int i = SelectedHandIndex();
  CardRecord c{};
  if (i >= 0) c = m_aHands[kOwnSide][i];
  // This tests for the wild card alone. Whether the card is the strongest is not tested here, and
  // a refusal by the server comes back through OnShangGongFail.
  if (i >= 0 && IsHun(&c)) {
    ShowCentreText(kTributeRefused);
    // Nothing was sent, so no answer will reopen the choice: the flag, the phase and the button
    // are put back here.
    m_bShangGonging = TRUE;
    View().SetSchedule(SCHEDULE_TRIBUTE);
    View().SetButtonState(ZQBTN_TRIBUTE, ZQBS_NORMAL);
    return 0;
  }
  Log("【上贡】%s(%d) username:%s, byColor:%d， byWhat:%d val:%d", ZQ_LOGFILE, GetOwnUserName(),
      c.byColor, c.byWhat, c.byVal);
  const ZQTributeCardRecord r =
      ZQMakeTributeCard(ZQID_SHANGGONG, m_nSeat, c.byColor, c.byWhat, c.byVal);
  SendRequest(&r.header);
  return 1;
}

int CZendralDoc::SendHuanGong() {
  const int i = SelectedHandIndex();
  CardRecord c{};
  if (i >= 0) c = m_aHands[kOwnSide][i];
  // A byWhat of 8 still passes and 9 is refused. Since the message allows cards up to ten, 8 is
  // the ten on this scale.
  if (i >= 0 && c.byWhat > 8) {
    ShowCentreText(kReturnRefused);
    m_bHuanGonging = TRUE;
    View().SetSchedule(SCHEDULE_RETURN);
    View().SetButtonState(ZQBTN_RETURN, ZQBS_NORMAL);
    return 0;
  }
  Log("还贡%s(%d) username:%s, byColor:%d， byWhat:%d", ZQ_LOGFILE, GetOwnUserName(), c.byColor,
      c.byWhat);
  const ZQTributeCardRecord r =
      ZQMakeTributeCard(ZQID_HUANGONG, m_nSeat, c.byColor, c.byWhat, c.byVal);
  SendRequest(&r.header);
  return 1;
}

void CZendralDoc::AutoShangGong() {
  // A card the player had already picked could stand before the automatic one, and
  // SelectedHandIndex would then send that one instead.
  ClearSelectedCard();
  const int n = std::clamp(GetHandCount(kOwnSide), 0, kHandCapacity);
  CardRecord* pHand = m_aHands[kOwnSide];
  SortCards(pHand, n, SORT_RANK);
  // The strongest card that is no wild card: a wild card is never given. Passing
  // over only the first card would offer the second wild card of a hand led by
  // both, which the tribute's check refuses, and the time-out would give nothing.
  for (int i = 0; i < n; ++i) {
    if (IsHun(&pHand[i])) continue;
    pHand[i].bySelected = 1;
    break;
  }
  SendShangGong();
  // The request was built from a copy of the card, so the mark is no longer needed.
  ClearSelectedCard();
  View().InvalidateView(TRUE);
}

void CZendralDoc::AutoHuanGong() {
  ClearSelectedCard();
  const int n = std::clamp(GetHandCount(kOwnSide), 0, kHandCapacity);
  CardRecord* pHand = m_aHands[kOwnSide];
  SortCards(pHand, n, SORT_RANK);
  // The rank sort puts the strongest card first, so the weakest is at n - 1. The test keeps an
  // empty hand from writing to index -1.
  if (n > 0) pHand[n - 1].bySelected = 1;
  SendHuanGong();
  ClearSelectedCard();
  View().InvalidateView(TRUE);
}

// Removes one card, the first whose byVal matches, so an equal second card stays in the hand.
// Without a match the count is written back unchanged and the view is refreshed all the same.
void CZendralDoc::TakeOwnCardByValue(int nValue, bool bLogTribute) {
  CardRecord* pHand = m_aHands[kOwnSide];
  int n = std::clamp(GetHandCount(kOwnSide), 0, kHandCapacity);
  for (int i = 0; i < n; ++i) {
    if (bLogTribute)
      Log("【收到上贡时的手牌】 pShangGong->card.byVal:%d, what:%d, color:%d val:%d", nValue,
          pHand[i].byWhat, pHand[i].byColor, pHand[i].byVal);
    if (pHand[i].byVal != nValue) continue;
    // Closes the gap and keeps the order of the rest: with n = 27 and a match at i = 3, 23 records
    // move down one place. For the last card the size is 0. The ranges overlap, which memmove
    // allows.
    std::memmove(&pHand[i], &pHand[i + 1], size_t(n - i - 1) * sizeof(CardRecord));
    --n;
    break;
  }
  SetHandCount(kOwnSide, n);
  View().RemoveColumnCard(nValue);
  View().InvalidateTableCards(kOwnSide, TRUE);
  View().RedrawHand(kOwnSide);
}

// Handles the tribute of any seat. The card is laid in front of its giver, and if that is the own
// side it also leaves the hand here.
void CZendralDoc::OnShangGong(const ZQMsgHeader* pMsg) {
  ZQTributeCardRecord r;
  if (!ZQReadRecord(pMsg, ZQ_TRIBUTE_CARD_READ, &r)) return;
  const int nSide = SeatSide(r.bySeat);
  if (nSide < 0) return;
  Log("【上贡应答OnShangGong】%s(%d) username:%s, nSide:%d", ZQ_LOGFILE, GetOwnUserName(), nSide);
  SetPlayedCount(nSide, 0);
  AddTableCards(nSide, r.byWhat, r.byColor, 1);
  // The mark hides the card just while the phase is SCHEDULE_TRIBUTE, see IsTributeCardFaceDown;
  // OnShangGongResult clears it.
  m_aTributeFace[nSide] = TributeCardFace::DownTribute;
  Log("上贡%s(%d) cnTableCard:%d, what:%d, color:%d val:%d", ZQ_LOGFILE, GetPlayedCount(nSide),
      r.byWhat, r.byColor, r.byVal);
  View().InvalidateTableCards(nSide, TRUE);
  if (nSide == kOwnSide) TakeOwnCardByValue(r.byVal, true);
}

void CZendralDoc::OnHuanGong(const ZQMsgHeader* pMsg) {
  ZQTributeCardRecord r;
  if (!ZQReadRecord(pMsg, ZQ_TRIBUTE_CARD_READ, &r)) return;
  const int nSide = SeatSide(r.bySeat);
  if (nSide < 0) return;
  SetPlayedCount(nSide, 0);
  AddTableCards(nSide, r.byWhat, r.byColor, 1);
  // A mark of its own, because a returned card is hidden during SCHEDULE_RETURN and not during the
  // tribute phase.
  m_aTributeFace[nSide] = TributeCardFace::DownReturn;
  Log("还贡%s(%d) cnTableCard:%d, what:%d, color:%d", ZQ_LOGFILE, GetPlayedCount(nSide), r.byWhat,
      r.byColor);
  View().InvalidateTableCards(nSide, TRUE);
  if (nSide == kOwnSide) TakeOwnCardByValue(r.byVal, false);
}

void CZendralDoc::OnShangGongFail(const ZQMsgHeader* pMsg) {
  ZQReplyHeader r;
  if (!ZQReadRecord(pMsg, &r)) return;
  Log("【上贡失败】%s(%d) dwResult:%d", ZQ_LOGFILE, int(r.dwResult));
  // A result of 0 is the refusal; other values end here without reopening the choice.
  if (r.dwResult != 0) return;
  ShowCentreText(kTributeRefused);
  // On trust the player makes no choice, so the flag stays as it was while the text and the phase
  // are still set.
  if (!IsOnTrust()) m_bShangGonging = TRUE;
  View().SetSchedule(SCHEDULE_TRIBUTE);
  View().InvalidateButtons();
}

void CZendralDoc::OnHuanGongFail(const ZQMsgHeader* pMsg) {
  ZQReplyHeader r;
  if (!ZQReadRecord(pMsg, &r)) return;
  if (r.dwResult != 0) return;
  ShowCentreText(kReturnRefused);
  if (!IsOnTrust()) m_bHuanGonging = TRUE;
  View().SetSchedule(SCHEDULE_RETURN);
  View().InvalidateButtons();
}

// The mark and the phase must agree. A card marked DownTribute therefore counts as face up as soon
// as the phase is SCHEDULE_RETURN, even if its mark was not reset.
BOOL CZendralDoc::IsTributeCardFaceDown(int nSide) const {
  if (nSide < 0 || nSide >= kSideCount) return FALSE;
  const TributeCardFace f = m_aTributeFace[nSide];
  return (m_nSchedule == SCHEDULE_TRIBUTE && f == TributeCardFace::DownTribute) ||
         (m_nSchedule == SCHEDULE_RETURN && f == TributeCardFace::DownReturn);
}

void CZendralDoc::TurnTributeCardsUp() {
  for (TributeCardFace& f : m_aTributeFace) f = TributeCardFace::Up;
}

// nSide must be a valid side: both callers check it first. They pass the giver's side, so the card
// lies there until the view moves it.
void CZendralDoc::PlaceTributeCard(int nSide, const ZQTributeEntry& e) {
  SetPlayedCount(nSide, 0);
  AddTableCards(nSide, e.byWhat, e.byColor, 1);
  View().InvalidateTableCards(nSide, TRUE);
}

void CZendralDoc::CopyTributeResult(const ZQMsgHeader* pMsg, ZQTributeResultCopy* pCopy) {
  // The first 28 bytes as far as the message reaches, the rest zero.
  std::memset(pCopy->aby, 0, sizeof pCopy->aby);
  std::memcpy(pCopy->aby, pMsg, std::min(sizeof pCopy->aby, ZQMsgSize(pMsg)));
  pCopy->bSet = TRUE;
}

// Closes the choice of tribute cards, lays the named cards on the table and leaves the view a copy
// of the message for its timer.
void CZendralDoc::OnShangGongResult(const ZQMsgHeader* pMsg) {
  ZQTributeResultInfo d;
  if (!ZQReadTributeResult(pMsg, &d)) return;
  StartCountdown(FALSE);
  m_bShangGonging = FALSE;
  m_bShangGongDone = TRUE;
  // The result shows every card it names face up, and no stale back is left behind.
  TurnTributeCardsUp();
  for (int i = 0; i < d.nEntries; ++i) {
    const ZQTributeEntry& e = d.record.aEntries[i];
    const int nTo = SeatSide(e.bySeatTo), nFrom = SeatSide(e.bySeatFrom);
    Log("【上贡结果应答】%s(%d) nCount:%d, what:%d, color:%d, val%d, bySeatTo:%d, bySeatFrom:%d, "
        "nSideTo:%d, nSideFrom:%d",
        ZQ_LOGFILE, d.record.nCount, e.byWhat, e.byColor, int(e.dwValue), e.bySeatTo, e.bySeatFrom,
        nTo, nFrom);
    // An entry with an unknown seat is not shown, but the others still are.
    if (nTo >= 0 && nFrom >= 0) PlaceTributeCard(nFrom, e);
  }
  // The view moves the cards two seconds later, and then enters phase 4.
  CopyTributeResult(pMsg, &View().m_shangGongResult);
  View().StartTimer(ZQTIMER_TRIBUTE_RESULT, 2000);
  Log("%s(%d), 【OnShangGongResult还贡阶段】 m_nHuanGongData:%d ", ZQ_LOGFILE, m_nHuanGongData);
  // With -1 the phase is left unchanged here.
  if (m_nHuanGongData != -1) SetSchedule(SCHEDULE_RETURN);
}

// Works like OnShangGongResult for the return cards, but sets no new phase itself.
void CZendralDoc::OnHuanGongResult(const ZQMsgHeader* pMsg) {
  ZQTributeResultInfo d;
  if (!ZQReadTributeResult(pMsg, &d)) return;
  m_nResultPanelState = -2;
  StartCountdown(FALSE);
  m_bHuanGonging = FALSE;
  m_bFinishHuanGong = TRUE;
  TurnTributeCardsUp();
  for (int i = 0; i < d.nEntries; ++i) {
    const ZQTributeEntry& e = d.record.aEntries[i];
    Log("【还贡结果应答】%s(%d) nCount:%d, what:%d, color:%d, bySeatTo:%d, bySeatTo:%d", ZQ_LOGFILE,
        d.record.nCount, e.byWhat, e.byColor, e.bySeatTo, e.bySeatFrom);
    const int nFrom = SeatSide(e.bySeatFrom);
    if (nFrom >= 0 && SeatSide(e.bySeatTo) >= 0) PlaceTributeCard(nFrom, e);
  }
  CopyTributeResult(pMsg, &View().m_huanGongResult);
  View().StartTimer(ZQTIMER_RETURN_RESULT, 2000);
  BuildFlushHints();
}

// Passes the lead from wSeat1 to wSeat2. Both seats must resolve to a side before anything
// changes.
void CZendralDoc::OnJieFeng(const ZQMsgHeader* pMsg) {
  ZQSeatPairRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  CZQTableView& view = View();
  const int nFrom = SeatSide(r.wSeat1), nTo = SeatSide(r.wSeat2);
  if (nFrom < 0 || nTo < 0) return;
  SetPlayedCount(nFrom, 0);
  if (nFrom == kOwnSide) {
    HideActionButtons();
    m_bActionPending = FALSE;
  }
  Log("%s(%d)【接风消息】 wSeatFrom:%d wSeatTo:%d", ZQ_LOGFILE, r.wSeat1, r.wSeat2);
  // This reads the old m_nCurSide, so it has to stay ahead of the assignment below; after it the
  // argument would always be -1.
  PlayTheVoice(kVoicePartnerLeads, m_nCurSide >= 0 ? -1 : nTo);
  if (m_bGif) {
    // The anchor is that of the slot the side is shown in, and so is the offset:
    // sides 0 and 2 trade slots while the direction flag is 0.
    const POINT a = view.GetSeatAnchor(nTo);
    const bool bSideSeat = nTo == 0 || nTo == 2;
    // With direction 0, side 0 gives false and takes the left slot, while side 2 gives true and
    // takes the right one. With any other direction the two swap.
    const bool bRightSlot = bSideSeat && (nTo == 0) == (GetDirection() != 0);
    // The posted message carries no data, so the shared request must be filled in before it is
    // posted.
    EffectRequest& e = Frame().m_effectTable;
    if (!bSideSeat)
      e.x = view.GetSeatAnchor(1).x - 35;
    else if (bRightSlot)
      e.x = a.x - 330;
    else
      e.x = a.x + 280;
    e.y = a.y + (nTo == 1 ? 100 : nTo == 3 ? -50 : 10);
    e.cx = 183;
    e.cy = 117;
    e.strName = "接风";
    Frame().PostFrameMessage(WM_ZQ_TABLE_EFFECT, 0, 0);
  }
  m_nCurSide = nTo;
  for (BOOL& b : view.m_abPassMark) b = FALSE;
  // Current and last side are now the same, which marks nTo as leading freely; OnTrustPlay tests
  // for this when it restores the buttons.
  m_nLastSide = nTo;
  SetPlayedCount(nTo, 0);
  if (!m_bFirstTakeOut) {
    m_bFirstTakeOut = TRUE;
    for (int i = 0; i < kSideCount; ++i) {
      // The table cards of nFrom were already cleared at the top.
      if (i == nFrom) continue;
      view.InvalidateTableCards(i, TRUE);
      SetPlayedCount(i, 0);
      view.m_abPassMark[i] = FALSE;
    }
  }
  SetSchedule(SCHEDULE_PLAY);
  if (!IsTrueWatch() && nTo == kOwnSide) {
    m_bActionPending = FALSE;
    FlashMainWindow();
  }
}

void CZendralDoc::OnKangGongResult(const ZQMsgHeader* pMsg) {
  ZQSeatPairRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  const int nSide1 = SeatSide(r.wSeat1), nSide2 = SeatSide(r.wSeat2);
  if (nSide1 < 0 || nSide2 < 0) return;
  // Stored after both seats are checked, so the pair is never half updated.
  m_nKangGongSide1 = nSide1;
  m_nKangGongSide2 = nSide2;
  ShowCentreText("抗贡成功!");
  View().InvalidateButtons();
  Log("【最终抗贡结果应答】 username:%s, nSide1:%d nSide2:%d wSeat1:%d wSeat2:%d", GetOwnUserName(),
      m_nKangGongSide1, m_nKangGongSide2, r.wSeat1, r.wSeat2);
}
