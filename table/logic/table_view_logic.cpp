/*
 * Sets buttons, timers and notices for each phase, keeps the grouped hand in step with the
 * document and marks what must be repainted. Geometry comes from Layout(), which recalculates from
 * the document, the hand groups and the client size at every call; where only the painter knows
 * the place, the rectangles it recorded in m_hot are used. Selection flags live in both the
 * document's hand and m_hand, and DeselectAll clears the two together. Button states are stored
 * first and shown by a later invalidation.
 */
#include "table/logic/table_view_logic.h"

#include "game/game_socket.h"
#include "game/player_info.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/table_view_detail.h"

#include <algorithm>
#include <cstring>

// CurrentState copies the document's phase into the layout's state without a mapping, so the two
// sets of values have to agree.
static_assert(kPhaseReady == SCHEDULE_READY && kPhaseDeal == SCHEDULE_DEAL &&
                  kPhaseTribute == SCHEDULE_TRIBUTE && kPhaseReturn == SCHEDULE_RETURN &&
                  kPhaseStartTrick == SCHEDULE_STARTTRICK && kPhasePlay == SCHEDULE_PLAY &&
                  kPhaseLastPlay == SCHEDULE_LASTPLAY && kPhaseResult == SCHEDULE_RESULT,
              "the table's phases are the document's");
// SetButtonState indexes the layout's rectangles with the view's button ids; a shifted value would
// repaint the wrong place.
static_assert(int(kLayTakeOut) == ZQBTN_TAKEOUT && int(kLayPass) == ZQBTN_PASS &&
                  int(kLaySearch) == ZQBTN_SEARCH && int(kLayCannotTake) == ZQBTN_CANNOT_TAKE &&
                  int(kLayTribute) == ZQBTN_TRIBUTE && int(kLayReturn) == ZQBTN_RETURN,
              "the layout places the view's buttons");

using table_detail::OwnCount;

namespace {

constexpr UINT IDS_ZQ_PRESS_START = 3006;
// Around a seat: its panel, the card count and the robot mark beside it.
constexpr int kSeatAreaLeft = 60, kSeatAreaTop = 10, kSeatAreaRight = 160, kSeatAreaBottom = 180;

POINT ToPoint(ZQPt p) { return POINT{p.x, p.y}; }

}  // namespace

// ---- phase and buttons ------------------------------------------------------------------

void CTableViewLogic::SetSchedule(int nSchedule) {
  // The phase itself is not stored here. The side whose turn it is must already be set in the
  // document, because the play branch works from it.
  CZendralDoc& doc = *m_pDoc;
  CZendralApp& app = doc.App();
  const int nCur = doc.m_nCurSide;
  doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS(kLogGameView), nSchedule,
          nCur);
  // Brings the layout up to date before any branch uses its rectangles.
  CalcButtonLayout(0);
  const BOOL bOnTrust = doc.m_bTrustPlay || doc.m_bTrustExit;
  auto hideFour = [this] {
    for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) SetButtonState(b, ZQBS_HIDDEN);
    InvalidateButtons();
  };
  switch (nSchedule) {
    case SCHEDULE_READY:
      ClosePopup();
      // Invalidated before the count is zeroed: the layout reads the played count, and the area of
      // the old cards is wanted.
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
        // OnTributeButton accepts a click only while this is 1, and sets it to 0 once the card is
        // sent.
        m_nShangGong = 1;
        doc.Log("%s(%d) 【设置阶段，上贡阶段】m_nShangGong:%d m_bShangGonging:%d",
                ZQ_LOGPOS(kLogGameView), m_nShangGong, doc.m_bShangGonging);
      } else {
        m_nHuanGong = 1;
        doc.Log(
            "%s(%d) 【设置阶段，还贡阶段】m_nHuanGong:%d m_bHuanGonging:%d m_bReDraw:%d, "
            "m_bFinishHuanGong:%d",
            ZQ_LOGPOS(kLogGameView), m_nHuanGong, doc.m_bHuanGonging, m_bReDraw,
            doc.m_bFinishHuanGong);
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
      // With no side to move, popup, buttons and clock stay as they are.
      if (nCur < 0) break;
      // On trust an open popup is left alone.
      if (!bOnTrust) ClosePopup();
      EnablePassButton(FALSE);
      EnableSearchButton(FALSE);
      // As in the ready phase, the area is taken while the side's played count still stands.
      InvalidateTableCards(nCur, TRUE);
      doc.SetPlayedCount(nCur, 0);
      doc.Log(
          "%s(%d) m_nSeat:%d nCurSide:%d, m_bTrueWatch:%d, m_bTrustPlay:%d, m_bTrustExit:%d, "
          "m_bFirstTakeOut:%d",
          ZQ_LOGPOS(kLogGameView), doc.m_nSeat, nCur, app.m_bTrueWatch, doc.m_bTrustPlay,
          doc.m_bTrustExit, doc.m_bFirstTakeOut);
      if (nCur == kOwnSide && !app.m_bTrueWatch && !bOnTrust) {
        // The search runs only when another side's play has to be beaten. If it finds nothing,
        // cannot-take is the one button of the four left showing.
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
        // Cards selected before the turn began make take-out available at once.
        if (CountSelected() > 0) SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
        // Opening with a single card leaves no choice, so a timer of 2000 ms starts; a click on
        // take-out, pass, hint or start stops it.
        if (doc.m_bFirstTakeOut && doc.GetHandCount(kOwnSide) == 1)
          StartTimer(ZQTIMER_PLAY_LAST_CARD, 2000);
        doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS(kLogGameView),
                nSchedule, kOwnSide);
      } else {
        doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS(kLogGameView),
                nSchedule, nCur);
        hideFour();
      }
      doc.Log("%s(%d) nSchedule:%d, nCurSide:%d, SetSchedule 开始", ZQ_LOGPOS(kLogGameView),
              nSchedule, nCur);
      // Comes after the buttons: it moves the turn marker and restarts the countdown.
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

// The four play buttons have a stored state, and storing it repaints nothing, so callers follow
// with InvalidateButtons. For the two tribute buttons nState is ignored and only their rectangle
// is repainted.
void CTableViewLogic::SetButtonState(int nButton, int nState) {
  if (nButton >= ZQBTN_TAKEOUT && nButton <= ZQBTN_CANNOT_TAKE)
    m_anButtonState[nButton] = nState;
  else if (nButton == ZQBTN_TRIBUTE || nButton == ZQBTN_RETURN)
    InvalidateRect(Layout().rcButton[nButton], TRUE);
}

void CTableViewLogic::EnablePassButton(BOOL bEnable) {
  // For a watcher the stored state stays unchanged.
  if (!m_pDoc->App().m_bTrueWatch)
    m_anButtonState[ZQBTN_PASS] = bEnable ? ZQBS_NORMAL : ZQBS_DISABLED;
}

void CTableViewLogic::EnableSearchButton(BOOL bEnable) {
  if (!m_pDoc->App().m_bTrueWatch)
    m_anButtonState[ZQBTN_SEARCH] = bEnable ? ZQBS_NORMAL : ZQBS_DISABLED;
}

void CTableViewLogic::SetCurrentSide(int nSide) {
  CZendralDoc& doc = *m_pDoc;
  // A side outside the range leaves no player marked as current.
  for (int side = 0; side < kSideCount; ++side) doc.Player(side).bCurrent = side == nSide;
  PlaceClock();
  if (doc.m_nSchedule != SCHEDULE_PLAY) return;
  // Restarted, so that the first tick comes a full second after the new value is set.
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
  // For an absent player the marker stays where it was.
  if (doc.Player(nSide).dwStatus & ZQPS_ABSENT) return;
  MoveTurnMarker(SideToSlot(nSide, doc.GetDirection()));
}

BOOL CTableViewLogic::ShowNoticeWindow(CString strText) {
  // The text only decides whether the control is shown; it is not handed on here.
  if (strText.IsEmpty()) return FALSE;
  ShowNoticeControl();
  return TRUE;
}

void CTableViewLogic::ShowNotice(const char* pszText) {
  // While notices are off, the previous text is kept too.
  if (!m_pDoc->App().m_bGameShown || !m_pDoc->m_bFlyMsg) return;
  // A null text clears the stored notice and floats nothing.
  m_strNotice = pszText ? pszText : "";
  if (!m_strNotice.IsEmpty()) AddFloatText(m_strNotice);
}

// ---- the own hand ------------------------------------------------------------------------

int CTableViewLogic::CountSelected() {
  // Recounts from the document's hand, the reference for m_nSelected, and ignores the copies in
  // the columns.
  const int n = OwnCount(*m_pDoc);
  m_nSelected = 0;
  for (int i = 0; i < n; ++i) m_nSelected += m_pDoc->m_aHands[kOwnSide][i].bySelected != 0;
  return m_nSelected;
}

// Clears the selection in the document's hand and in the groups, along with what a hint wrote into
// the cards, so that SelectCardsLike can start from a clean state.
void CTableViewLogic::DeselectAll() {
  CardRecord* pHand = m_pDoc->m_aHands[kOwnSide];
  const int n = OwnCount(*m_pDoc);
  for (int i = 0; i < n; ++i) {
    if (pHand[i].bySelected) InvalidateHandCard(Layout().ColumnOfCard(pHand[i].byVal));
    pHand[i].bySelected = 0;
    pHand[i].bHun = 0;
    // kNoCard marks a card that replaces no other; a value left from an old hint would go along
    // with the next copy of the selection.
    pHand[i].nReplacedColor = pHand[i].nReplacedWhat = kNoCard;
  }
  m_nSelected = 0;
  m_hand.ClearSelection();
  InvalidateHandArea();
}

void CTableViewLogic::ResortMiddle(BOOL bDeselect) {
  if (bDeselect) DeselectAll();
  // The layout is refreshed after the deselection and before the sort, and the repaint is asked
  // for last.
  CalcHandColumnStep();
  m_hand.SortMiddle(*m_pDoc);
  InvalidateHandArea();
}

void CTableViewLogic::SetHandCards(const CardRecord* pCards, int nCount) {
  m_hand.SetHandCards(pCards, nCount);
  // A watched or the partner's hand comes in the server's order. The middle group
  // takes the hand order here, before anything reads the layout: the caller's
  // invalidation, the paint and the hit test then all see the columns as painted.
  m_hand.OrderMiddle(*m_pDoc);
  CalcHandColumnStep();
}

// Takes the cards out of the groups only; the document's hand is not changed here.
void CTableViewLogic::RemoveCards(const CardRecord* pCards, int nCount) {
  // An empty list leaves the selection untouched.
  if (nCount <= 0) return;
  DeselectAll();
  for (int i = 0; i < nCount; ++i) m_hand.RemoveValue(pCards[i].byVal);
  // The selection is already cleared above, so it is not cleared again.
  ResortMiddle(FALSE);
}

BOOL CTableViewLogic::RemoveColumnCard(int nValue) {
  const BOOL bFound = m_hand.RemoveValue(nValue);
  // Found or not, the selection goes: a given card leaves none behind.
  ResortMiddle(TRUE);
  return bFound;
}

void CTableViewLogic::AddHandCard(const CardRecord& card) {
  m_hand.AddCard(card);
  // A new card is sorted into the middle group, and unlike in ResortMiddle the selection stays.
  m_hand.SortMiddle(*m_pDoc);
  InvalidateHandArea();
}

// ---- the layout ---------------------------------------------------------------------------

void CTableViewLogic::SetClientSize(int cx, int cy) {
  // A minimised window keeps the last layout.
  if (cx <= 0 || cy <= 0) return;
  // Only the size is stored; the next call of Layout() works out the new positions.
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
  // The state points into the document and at m_hand instead of copying them, so it is meant for
  // immediate use, as in Layout().
  s.pOwnHand = doc.m_aHands[kOwnSide];
  // The clamped count keeps readers of the pointer within the hand's capacity.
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

// Called for its effect on m_layout and m_nHandHeight; the result is dropped.
void CTableViewLogic::CalcHandColumnStep() { Layout(); }

// The argument is not used.
void CTableViewLogic::CalcButtonLayout(int) { Layout(); }

BOOL CTableViewLogic::ShowArrangement(const ZQHandArrangement& groups) {
  // If the groups do not accept the arrangement, the caller gets FALSE and nothing is repainted.
  if (!m_hand.FromArrangement(groups, *m_pDoc)) return FALSE;
  InvalidateHandArea();
  return TRUE;
}

POINT CTableViewLogic::GetTableCardsOrigin(int nSide) {
  return ToPoint(Layout().AnimationOrigin(nSide));
}

POINT CTableViewLogic::GetSeatAnchor(int nSide) {
  // A side out of range gets the point 0, 0 instead of indexing the slots.
  if (nSide < 0 || nSide >= kSideCount) return POINT{0, 0};
  const TableLayout& l = Layout();
  // Positions are stored by screen slot, so the side is converted first.
  return ToPoint(l.ptPlayedCards[l.Slot(nSide)]);
}

// ---- invalidation ---------------------------------------------------------------------------

void CTableViewLogic::InvalidateView(BOOL bErase) {
  m_bReDraw = TRUE;
  InvalidateRect(ZQRect::At(0, 0, m_client.cx, m_client.cy), bErase);
}

void CTableViewLogic::InvalidateButtons() {
  const TableLayout& l = Layout();
  // Each tribute button is repainted only in its own phase; the row of play buttons is repainted
  // in any phase.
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
  // Only the own hand is redrawn here; other sides are ignored.
  if (nSide != kOwnSide) return;
  m_bReDraw = TRUE;
  RefreshPlayerNames();
  // Taken after the names are refreshed, so the rectangles come from the layout as it stands then.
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
  // A column without a rectangle causes no repaint.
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
  // With the panel at 100, 50 the area runs from 40, 40 to 260, 230.
  const ZQPt p = l.ptSeatPanel[l.Slot(nSide)];
  InvalidateRect(
      ZQRect{p.x - kSeatAreaLeft, p.y - kSeatAreaTop, p.x + kSeatAreaRight, p.y + kSeatAreaBottom},
      TRUE);
}

void CTableViewLogic::InvalidateRobotMark(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  const TableLayout& l = Layout();
  const int k = l.Slot(nSide);
  // Both the layout and the painter's boxes are indexed by slot, not by side.
  InvalidateRect(l.RobotMarkRect(k, m_hot.rcInfoBox[k]), TRUE);
}

void CTableViewLogic::InvalidateTrustPicture() {
  // Where the painter last drew it; nothing before the first paint.
  if (m_hot.rcTrust.IsEmpty()) return;
  m_bReDraw = TRUE;
  InvalidateRect(m_hot.rcTrust, TRUE);
}

void CTableViewLogic::InvalidateDoubleScore(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  // The painter records the boxes by slot.
  const ZQRect r = m_hot.rcInfoBox[Layout().Slot(nSide)];
  InvalidateRect(r, TRUE);
  m_pDoc->Log("【刷新双倍积分区域】%s(%d) left:%d, right:%d, top:%d, bottom:%d",
              ZQ_LOGPOS(kLogGameView), r.left, r.right, r.top, r.bottom);
}

void CTableViewLogic::InvalidateCardCounter() {
  const ZQRect r = Layout().CardCounterRect();
  InvalidateRect(r, TRUE);
  m_pDoc->Log("【刷新记牌器区域】%s(%d) left:%d, right:%d, top:%d, bottom:%d",
              ZQ_LOGPOS(kLogGameView), r.left, r.right, r.top, r.bottom);
}

void CTableViewLogic::InvalidateAroundPoint(ZQPt pt) {
  // The area is two cards wide and two high, with the point at its centre.
  InvalidateRect(
      ZQRect{pt.x - kCardWidth, pt.y - kCardHeight, pt.x + kCardWidth, pt.y + kCardHeight}, TRUE);
}

void CTableViewLogic::InvalidateIconBar() {
  // The strip is measured from the recorded watch picture: at a width of 40 it starts 225 pixels
  // from the right edge.
  const int w = m_hot.rcWatch.Width(), h = m_hot.rcWatch.Height();
  InvalidateRect(ZQRect{m_client.cx - (5 * w + 25), 5, m_client.cx, 5 + h}, FALSE);
}
