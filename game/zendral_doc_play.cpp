// The deal, the play and pass broadcasts, the refused play, the own play and
// pass, the automatic pass, the partner's hand and the previous plays.
#include "game/zendral_doc.h"

#include "game/game_socket.h"
#include "game/zendral_app.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

// The rank a card counts as: a wild card with a role counts as the card it stands for.
int EffectiveWhat(const CardRecord& c) {
  return c.bHun && c.nReplacedWhat != kNoCard ? c.nReplacedWhat : c.byWhat;
}

// Index into m_vecCardCounter: ordinary ranks use their own number, the jokers take 13 and 14, and
// anything else gives -1. A wild card is counted under its printed rank, not under the card it
// stands for.
int CounterIndex(const CardRecord& c) {
  if (c.byWhat == kSmallJoker) return 13;
  if (c.byWhat == kBigJoker) return 14;
  return c.byWhat <= kRankAce ? c.byWhat : -1;
}

// The seat a broadcast names to move next: a seat off the table names nobody.
int NextSeatOrNone(int nSeat) { return nSeat >= 0 && nSeat < kSideCount ? nSeat : ZQ_NO_NEXT_SEAT; }

// The range test relies on CARDTYPE_SIX to CARDTYPE_TEN being consecutive. Straight flushes and
// four jokers are not included, so callers that treat them like bombs test for them separately.
bool IsBombOfKind(int nType) {
  return nType == CARDTYPE_FOUR || nType == CARDTYPE_FIVE ||
         (nType >= CARDTYPE_SIX && nType <= CARDTYPE_TEN);
}

}  // namespace

// An inactive frame costs the caller five rounds of 50 ms, about a quarter of a second of
// blocking; an active one costs nothing.
void CZendralDoc::FlashMainWindow() {
  CZQGameFrame& frame = Frame();
  if (frame.IsFrameActive()) return;
  for (int i = 0; i < 5; ++i) {
    frame.FlashFrame(FALSE);
    frame.FlashFrame(TRUE);
    ::Sleep(50);
  }
}

void CZendralDoc::InitCard(const ZQMsgHeader* pMsg) {
  ZQInitCardInfo d;
  if (!ZQReadInitCard(pMsg, &d)) return;
  CZQTableView& view = View();
  if (!IsWatching()) FlashMainWindow();

  m_bInitCard = TRUE;
  // A tribute result still waiting for its timer belongs to an earlier deal:
  // its cards must not move in the new hand.
  view.StopTimer(ZQTIMER_TRIBUTE_RESULT);
  view.StopTimer(ZQTIMER_RETURN_RESULT);
  view.m_shangGongResult.bSet = view.m_huanGongResult.bSet = FALSE;
  ResetCardCounter();
  // AnnouncePlay multiplies these as the hand goes on, so each deal has to start them from 1.
  m_nOwnMultiple = m_nOppMultiple = 1;
  m_nPartnerMode = kPartnerHandNone;
  view.InvalidateReadyMarks();
  for (int i = 0; i < kSideCount; ++i) {
    // Only the ready bit is dropped; the other status bits, such as ZQPS_ABSENT, stay as they are.
    Player(i).dwStatus &= ~ZQPS_READY;
    view.UpdateAvatarStatus(i);
    Player(i).bLastTenShown = 0;
    m_anFlushButtons[i] = 0;
  }
  view.ShowStartButton(FALSE);

  // A banker seat outside the table means none: the first lead names it then.
  const int nBankerSeat = d.record.nBanker;
  const int nBankerSide = nBankerSeat >= 0 && nBankerSeat <= 3 ? GetSide(nBankerSeat) : -1;
  if (m_bFirstStage) m_nBanker = nBankerSide;
  Log("【发牌InitCard】 username:%s m_nSchedule:%d m_nBanker:%d pic->nBanker:%d", GetOwnUserName(),
      m_nSchedule, m_nBanker, nBankerSeat);
  for (int i = 0; i < kSideCount; ++i) {
    SetPlayedCount(i, 0);
    Player(i).nPlace = 0;
    view.InvalidateTableCards(i, TRUE);
  }
  m_nBanker = nBankerSide;
  // Without a banker the levels are read from the players themselves: the own side's for the own
  // team and side 0's for the opponents.
  if (m_nBanker < 0) {
    m_nOwnLevel = Player(kOwnSide).nLevel;
    m_nOppLevel = Player(0).nLevel;
  }
  // Banker sides 1 and 3 select the own level. Everything else, including -1 for no banker, falls
  // to the opponents' level.
  m_nLevel = (m_nBanker == 1 || m_nBanker == 3) ? m_nOwnLevel : m_nOppLevel;
  view.UpdateView();
  view.ShowStartButton(FALSE);

  m_nDealCount = d.nCount;
  SetHandCount(kOwnSide, d.nCount);
  // The cards are decoded and sorted in the document first, and the view is handed the result
  // afterwards, so both start from the same order.
  for (int i = 0; i < d.nCount; ++i) DecodeCard(&m_aHands[kOwnSide][i], d.abyValues[i]);
  m_nSortMode = SORT_RANK;
  SortPlayerCards(kOwnSide);
  BuildFlushHints();
  view.SetHandCards(m_aHands[kOwnSide], d.nCount);

  m_bFirstTakeOut = TRUE;
  m_bOverTimeSent = FALSE;
  view.ShowStartButton(FALSE);
  // The message's single count serves for the other sides too. PutPlayOnTable later lowers it by
  // the size of each play they make.
  for (int i = 0; i < kOwnSide; ++i) SetHandCount(i, d.nCount);
  view.InvalidateView(TRUE);

  m_bActionPending = FALSE;
  // The first stage ends here, at the bottom, because the banker assignment further up still tests
  // the flag.
  if (m_bFirstStage) {
    view.m_bAllReady = TRUE;
    view.StartTimer(ZQTIMER_LEVEL_SHOWN, 2000);
    m_bFirstStage = FALSE;
  }
}

// The order of steps matters. The play goes on the table first, then leaves the hand it came from,
// then a refused lead is cut back, and only then are the cards counted and the turn passed. pTable
// points into m_aTableCards, so it shows the cards as each step leaves them.
void CZendralDoc::OnTakeOut(const ZQMsgHeader* pMsg) {
  ZQTakeOutInfo t;
  if (!ZQReadTakeOut(pMsg, &t)) return;
  const int nSide = SeatSide(int(t.record.dwSeat));
  if (nSide < 0) return;
  const int n = t.nCount;
  const int nNextSeat = NextSeatOrNone(t.record.byNextTakeOut);
  const CardRecord* pTable = m_aTableCards[nSide];

  const int nType = PutPlayOnTable(nSide, t);
  // The first play after the partner's hand arrived shows that hand in the own area.
  if (m_nPartnerMode == kPartnerHandArrived) m_nPartnerMode = kPartnerHandShown;
  // Runs before the refusal is handled, because TakeBackRefusedCards appends the returned cards to
  // a hand that has already lost the whole play.
  if (IsShownInOwnArea(nSide)) RemoveFromOwnArea(pTable, n);
  int nPlayed = n;
  // A refusal is considered just for the side that led the trick, and only if somebody moves next
  // and the server sent a notice code.
  if (nSide == m_nWhoFirstTakeOut && nNextSeat != ZQ_NO_NEXT_SEAT && t.record.byNotice != 0)
    nPlayed = TakeBackRefusedCards(nSide, n, t.record.byNotice);
  // Counted once the server's cut is known: the cards it sent back were not played.
  CountPlayedCards(pTable, nPlayed);
  PassTurnAfterPlay(nSide, nNextSeat, int(t.record.IsLastOne));
  if (t.record.IsLastOne) {
    KeepLastCardsToBeat(nSide, n);
    return;
  }
  FollowTrick(nSide, n);
  AnnouncePlay(nSide, nType, pTable, n);
  // FollowTrick has just worked out the flag and entered SCHEDULE_PLAY with the clock off, so the
  // pass can go out directly. True watchers do not send it.
  if (!IsTrueWatch() && m_bAutoPassPending) {
    Log("%s(%d) 【用户手里的余牌只有3张以下时】 m_nSeat:%d ,m_nSchedule:%d", ZQ_LOGFILE, m_nSeat,
        m_nSchedule);
    SendPass();
  }
}

// The own hand array has two uses: the own cards, and later the partner's once OnPartnerCards has
// filled it and the partner has moved. Code that changes a played hand asks here whether that
// array is concerned.
bool CZendralDoc::IsShownInOwnArea(int nSide) const {
  return nSide == kOwnSide || (nSide == kPartnerSide && m_nPartnerMode == kPartnerHandShown);
}

// Returns the card type, or -1 for a play without cards. The hand itself is not touched here;
// RemoveFromOwnArea does that.
int CZendralDoc::PutPlayOnTable(int nSide, ZQTakeOutInfo& t) {
  CZQTableView& view = View();
  const int n = t.nCount;
  SetHintStale();
  // From the first play on, StartCountdown gives the ordinary turn time instead of the first-play
  // time.
  m_bInitCard = FALSE;
  m_nDoubleWin = -1;
  m_nLastPlayCount = n;
  if (nSide == kOwnSide) HideActionButtons();
  for (int i = 0; i < n; ++i) t.aCards[i].bHidden = t.aCards[i].bFilled = 0;

  SetPlayedCount(nSide, n);
  // The own count is left alone because RemoveFromOwnArea shortens it together with the cards.
  // When the partner's hand is shown in the own area, the partner's count drops here and the own
  // area's count drops there.
  if (nSide != kOwnSide) {
    SetHandCount(nSide, std::max(0, GetHandCount(nSide) - n));
    view.InvalidateCardCount(nSide);
  }
  CardRecord* pTable = m_aTableCards[nSide];
  if (n) std::memcpy(pTable, t.aCards, size_t(n) * sizeof(CardRecord));

  int nType = -1;
  if (n > 0) {
    // Such a straight arrives in the order 2-3-4-5-A, with rank 0 being the two. The rotation
    // moves the last card to the front. Wild cards are compared by the rank they stand for.
    nType = GetCardType(pTable, n);
    // An ace-low straight shows as A-2-3-4-5.
    if ((nType == CARDTYPE_STRAIGHT || nType == CARDTYPE_STRAIGHTFLUSH) && n == 5 &&
        EffectiveWhat(pTable[4]) == kRankAce && EffectiveWhat(pTable[0]) == 0)
      std::rotate(pTable, pTable + 4, pTable + 5);
    if (m_nSchedule == SCHEDULE_PLAY) view.InvalidateTableCards(nSide, TRUE);
  }
  Log("【收到出牌信息】usename:%s，m_nSchedule:%d, nSeat:%d, nSide:%d---------------------",
      Player(nSide).szUserName, m_nSchedule, int(t.record.dwSeat), nSide);
  for (int i = 0; i < n; ++i)
    Log("【收到出牌信息】 byColor:%d byWhat:%d byVal:%d bHun:%d nReplacedColor:%d nReplacedWhat:%d",
        pTable[i].byColor, pTable[i].byWhat, pTable[i].byVal, pTable[i].bHun,
        pTable[i].nReplacedColor, pTable[i].nReplacedWhat);
  return nType;
}

void CZendralDoc::CountPlayedCards(const CardRecord* pCards, int n) {
  for (int i = 0; i < n; ++i) {
    const int k = CounterIndex(pCards[i]);
    // A counter stops at 0, and a card without an index is skipped.
    if (k >= 0 && k < m_vecCardCounter.GetSize() && m_vecCardCounter[k] > 0) --m_vecCardCounter[k];
  }
}

void CZendralDoc::RemoveFromOwnArea(const CardRecord* pCards, int n) {
  CZQTableView& view = View();
  CardRecord* pHand = m_aHands[kOwnSide];
  int nHand = std::clamp(GetHandCount(kOwnSide), 0, kHandCapacity);
  for (int i = 0; i < nHand; ++i) pHand[i].bySelected = 0;
  // A watcher who may not see the hand has no faces to match, so just the count shrinks, not going
  // below 0.
  if (IsTrueWatch() && !Player(kOwnSide).bEnableWatch) {
    nHand = std::max(0, nHand - n);
  } else {
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < nHand; ++k) {
        // Matching is by byVal, and the inner loop stops at the first hit. Each played card thus
        // removes one record, and a second card of equal value stays in the hand.
        if (pHand[k].byVal != pCards[i].byVal) continue;
        // Closes the gap: with 5 cards and a hit at index 1, the 3 records behind it move down by
        // one.
        std::memmove(&pHand[k], &pHand[k + 1], size_t(nHand - k - 1) * sizeof(CardRecord));
        --nHand;
        break;
      }
    }
  }
  SetHandCount(kOwnSide, nHand);
  view.RemoveCards(pCards, n);
  view.CalcHandColumnStep();
  BuildFlushHints();
  view.InvalidateArrangeButtons();
}

int CZendralDoc::TakeBackRefusedCards(int nSide, int n, int nNotice) {
  // The notice of a refused lead, by the server's code: a bigger card of the kind is out.
  static const UINT anText[] = {
      0, IDS_ZQ_LEAD_LOW_SINGLE, IDS_ZQ_LEAD_LOW_PAIR,   IDS_ZQ_LEAD_LOW_RUN,
      0, IDS_ZQ_LEAD_LOW_PAIRS,  IDS_ZQ_LEAD_LOW_TRIPLES};
  CZQTableView& view = View();
  PlayResourceSound(IDW_ZQ_REFUSED);
  // Codes 0 and 4 have no text, and codes past the table are not looked up; in those cases the
  // sound plays alone.
  if (nNotice < int(std::size(anText)) && anText[nNotice])
    ShowCentreText(LoadText(anText[nNotice]));
  view.InvalidateTableCards(nSide, TRUE);
  // Only what the server marked stays on the table; the rest goes back to the
  // hand it left: the hand shown in the own area (own or partner's) and the
  // player's count.
  CardRecord* pTable = m_aTableCards[nSide];
  const bool bOwnArea = IsShownInOwnArea(nSide);
  int nKept = 0;
  for (int i = 0; i < n; ++i) {
    if (pTable[i].bMark) {
      // Packing in place works because nKept never runs ahead of i. If only the third of three
      // cards is marked, it moves to slot 0 and nKept ends at 1. The caller then counts just this
      // front part as played.
      pTable[nKept++] = pTable[i];
    } else if (bOwnArea) {
      // Read again for each card, since the count grows with every card put back and names the
      // next free slot. The capacity test keeps the write inside the array.
      const int nHand = GetHandCount(kOwnSide);
      if (nHand >= 0 && nHand < kHandCapacity) {
        // Back in the hand as a card at rest: not raised, no wild-card role.
        CardRecord& c = m_aHands[kOwnSide][nHand];
        c = pTable[i];
        c.bySelected = 0;
        ClearMarks(&c, 1, 1);
        SetHandCount(kOwnSide, nHand + 1);
      }
    }
  }
  if (bOwnArea) {
    // The returned cards were appended at the end, so the hand has to be put in rank order again
    // before the view gets it.
    SortCards(m_aHands[kOwnSide], GetHandCount(kOwnSide), SORT_RANK);
    // The view shows the hand the document holds again.
    view.SetHandCards(m_aHands[kOwnSide], GetHandCount(kOwnSide));
  }
  if (nSide != kOwnSide) {
    // Gives back what PutPlayOnTable took off: a play of 6 with 2 kept adds 4. The own side was
    // already corrected card by card in the loop above.
    SetHandCount(nSide, GetHandCount(nSide) + (n - nKept));
    view.InvalidateCardCount(nSide);
  }
  SetPlayedCount(nSide, nKept);
  // The play to beat is what stayed: the automatic pass weighs the own hand against it.
  m_nLastPlayCount = nKept;
  return nKept;
}

void CZendralDoc::PassTurnAfterPlay(int nSide, int nNextSeat, int nLastOne) {
  CZQTableView& view = View();
  view.SetCurrentSide(nSide);
  view.InvalidateTableCards(nSide, TRUE);
  if (nSide == kOwnSide) {
    view.InvalidateHandArea();
    // The own play has been confirmed, which lets SendPass work again on a later turn.
    m_bActionPending = FALSE;
  }

  // Saved before m_nCurSide changes, because the side that had the turn is redrawn when nobody
  // moves next.
  const int nOldCur = m_nCurSide;
  if (nNextSeat == ZQ_NO_NEXT_SEAT) {
    view.InvalidateTableCards(nSide, TRUE);
    view.RedrawHand(nSide);
    view.InvalidateTableCards(nOldCur, TRUE);
    view.RedrawHand(nOldCur);
    m_nCurSide = -1;
  } else {
    m_nCurSide = GetSide(nNextSeat);
    view.InvalidateTableCards(m_nCurSide, TRUE);
  }
  if (m_nCurSide == kOwnSide) {
    ClearHandMarks(kOwnSide);
    view.m_abPassMark[kOwnSide] = FALSE;
  }
  // The partner is about to move from the own area, so the partner's earlier cards and pass mark
  // are cleared from the table first.
  if (m_nPartnerMode == kPartnerHandShown && m_nCurSide == kPartnerSide) {
    SetPlayedCount(kPartnerSide, 0);
    view.m_abPassMark[kPartnerSide] = FALSE;
  }
  Log("【收到出牌广播】%s(%d) usename:%s, NextUserName:%s, nNextTakeOut:%d, m_nCurSide:%d, "
      "ptoc->IsLastOne:%d",
      ZQ_LOGFILE, Player(nSide).szUserName, m_nCurSide >= 0 ? Player(m_nCurSide).szUserName : "",
      nNextSeat, m_nCurSide, nLastOne);
}

void CZendralDoc::KeepLastCardsToBeat(int nSide, int n) {
  // The last cards stay the play to beat: the next players answer them, and only
  // the partner's lead (OnJieFeng) opens a new trick.
  if (n > 0) {
    m_nLastSide = nSide;
    m_bFirstTakeOut = FALSE;
  }
  // The side that moves next counts as the leader, or -1 if there is none.
  m_nWhoFirstTakeOut = m_nCurSide;
  SetSchedule(SCHEDULE_LASTPLAY);
}

void CZendralDoc::FollowTrick(int nSide, int n) {
  CZQTableView& view = View();
  // Three outcomes: cards make this side the one to beat, an empty play that brings the turn back
  // to that side opens a new trick, and any other empty play is marked as a pass.
  if (n > 0) {
    m_nLastSide = nSide;
    m_bFirstTakeOut = FALSE;
  } else if (!m_bFirstTakeOut && m_nLastSide == m_nCurSide) {
    m_bFirstTakeOut = TRUE;  // the turn came back to the last player: a new trick
    for (int i = 0; i < kSideCount; ++i) {
      // The side that just moved is left out, so its own table state is not wiped by the new
      // trick.
      if (i == nSide) continue;
      SetPlayedCount(i, 0);
      view.m_abPassMark[i] = FALSE;
    }
  } else {
    view.m_abPassMark[nSide] = TRUE;
  }
  if (m_nSchedule == SCHEDULE_PLAY) view.InvalidateTableCards(nSide, TRUE);

  const int nOwn = GetHandCount(kOwnSide);
  // With at most 3 cards left and a longer play to beat, the turn is passed without asking.
  // Holding 2 cards against a play of 3 sets the flag, while 2 against a pair does not, and
  // neither does holding 4 against a play of 5. It must be set before SetSchedule, which keeps the
  // countdown off because of it.
  m_bAutoPassPending =
      m_nCurSide == kOwnSide && nOwn <= 3 && m_nLastPlayCount > nOwn && m_nLastSide != kOwnSide;
  SetSchedule(SCHEDULE_PLAY);
  // Once this side holds the play to beat, earlier passes no longer say anything about the trick.
  if (m_nLastSide == nSide)
    for (BOOL& b : view.m_abPassMark) b = FALSE;
  if (!IsTrueWatch() && m_nCurSide == kOwnSide) FlashMainWindow();
  if (m_nSchedule == SCHEDULE_PLAY) {
    view.InvalidateTableCards(nSide, TRUE);
    view.RedrawHand(nSide);
    view.InvalidateTableCards(m_nCurSide, TRUE);
    view.RedrawHand(m_nCurSide);
  }
}

void CZendralDoc::AnnouncePlay(int nSide, int nType, const CardRecord* pCards, int n) {
  // The voice has the gender of the player who moves next; with nobody to move,
  // the player who played.
  const int nVoiceSide = m_nCurSide >= 0 ? -1 : nSide;
  const int nVoice = PlayVoiceOf(nType, pCards, n);
  if (nVoice >= 0) PlayTheVoice(nVoice, nVoiceSide);
  if (nVoice == kVoiceThreePairs)
    Log("%s(%d), 【播放木板】 szFileName:%s", ZQ_LOGFILE, static_cast<const char*>(m_strLastVoice));
  // A reference to the multiple of the team that played. Bombs and straight flushes double it and
  // four jokers make it four times as large, so one of each, starting from 1, gives 2, 4 and then
  // 16.
  int& nTeamMultiple =
      (nSide == kPartnerSide || nSide == kOwnSide) ? m_nOwnMultiple : m_nOppMultiple;
  if (nType == CARDTYPE_FOURJOKERS)
    nTeamMultiple *= 4;
  else if (IsBombOfKind(nType) || nType == CARDTYPE_STRAIGHTFLUSH)
    nTeamMultiple *= 2;
  PlayEffect(nSide, nType, n);
}

int CZendralDoc::PlayVoiceOf(int nType, const CardRecord* pCards, int n) {
  // Read even when the play is empty, so pCards must point to at least one record, as the table
  // rows do. Type -1 then falls to the default and gives no voice.
  const CardRecord& c = pCards[0];
  const bool bJoker = c.byWhat == kSmallJoker || c.byWhat == kBigJoker;
  switch (nType) {
    case CARDTYPE_FOURJOKERS:
      return kVoiceFourJokers;
    case CARDTYPE_STRAIGHT:
      return kVoiceStraight;
    case CARDTYPE_STRAIGHTFLUSH:
      return kVoiceStraightFlush;
    case CARDTYPE_FULLHOUSE:
      return kVoiceFullHouse;
    case CARDTYPE_TRIPLE:
      // The card type alone does not tell one triple from two, so the count decides; pairs below
      // are split the same way between one and three.
      return n == 6 ? kVoiceTwoTriples : n == 3 ? kVoiceTriple : -1;
    case CARDTYPE_PAIR:
      if (n == 6) return kVoiceThreePairs;
      if (n != 2) return -1;
      if (bJoker) return c.byWhat == kSmallJoker ? kVoiceSmallJokerPair : kVoiceBigJokerPair;
      // The pair voices follow one another by rank, with rank 0 at kVoicePairOf2. The effective
      // rank is used, so a wild card in front still names the pair it completes.
      return kVoicePairOf2 + EffectiveWhat(c);
    case CARDTYPE_SINGLE:
      if (n != 1) return -1;
      if (bJoker) return c.byWhat == kSmallJoker ? kVoiceSmallJoker : kVoiceBigJoker;
      // A single is named by its printed rank, even if it is a wild card.
      return kVoiceSingle2 + c.byWhat;
    default:
      return IsBombOfKind(nType) ? kVoiceBomb : -1;
  }
}

void CZendralDoc::PlayEffect(int nSide, int nType, int nCount) {
  // Type -1, from an empty play, ends here together with the case of effects being switched off.
  if (!m_bGif || nType <= 0) return;
  struct Look {
    const char* pszName;
    int dx, dy, cx, cy;
  };
  Look look{};
  // The offsets are relative to where the side's table cards begin. For bombs the x offset grows
  // by 11 for each card, less 50 up to six cards: 4 cards give -6, 6 give 16 and 7 give 77.
  if (nType == CARDTYPE_FULLHOUSE)
    look = {"三带二", 10, 35, 256, 92};
  else if (nType == CARDTYPE_TRIPLE && nCount == 6)
    look = {"钢板", -20, -65, 359, 300};
  else if (nType == CARDTYPE_PAIR && nCount == 6)
    look = {"木板", 23, -78, 278, 236};
  else if (IsBombOfKind(nType) || nType == CARDTYPE_FOURJOKERS)
    look = {"炸弹", 11 * nCount - (nCount <= 6 ? 50 : 0), -160, 235, 337};
  else if (nType == CARDTYPE_STRAIGHTFLUSH)
    look = {"同花顺", 20, -77, 240, 250};
  else
    return;
  const POINT pt = View().GetTableCardsOrigin(nSide);
  // There is one shared request, filled before the message is posted. A second effect requested
  // before the frame handles the first replaces its data.
  EffectRequest& e = Frame().m_effectTable;
  e.x = pt.x + look.dx;
  e.y = pt.y + look.dy;
  e.cx = look.cx;
  e.cy = look.cy;
  e.strName = look.pszName;
  Frame().PostFrameMessage(WM_ZQ_TABLE_EFFECT, 0, 0);
}

void CZendralDoc::OnPassAnswer(const ZQMsgHeader* pMsg) {
  ZQPassRecord r;
  if (!ZQReadRecord(pMsg, ZQ_PASS_READ, &r)) return;
  const int nSide = SeatSide(r.wSeat);
  if (nSide < 0) return;
  CZQTableView& view = View();
  if (nSide == kOwnSide) {
    StartCountdown(FALSE);
    // The loop hides the buttons by number, so the ids from ZQBTN_TAKEOUT to ZQBTN_CANNOT_TAKE
    // must stay consecutive.
    for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) view.SetButtonState(b, ZQBS_HIDDEN);
    m_bActionPending = FALSE;
    ResetHandSelection(kOwnSide);
    ClearHandMarks(kOwnSide);
    view.InvalidateButtons();
    view.InvalidateHandArea();
  }
  view.m_abPassMark[nSide] = TRUE;
  view.InvalidateTableCards(nSide, TRUE);
  m_nCurSide = SeatSide(r.byNextTakeOut);  // 255, or any seat off the table: nobody
  if (m_nCurSide >= 0) view.m_abPassMark[m_nCurSide] = FALSE;
  Log("【Pass消息应答】%s(%d) usename:%s, NextUserName:%s, wSeat:%d, byNextTakeOut:%d, nSide:%d, "
      "m_nCurSide:%d",
      ZQ_LOGFILE, Player(nSide).szUserName, m_nCurSide >= 0 ? Player(m_nCurSide).szUserName : "",
      r.wSeat, r.byNextTakeOut, nSide, m_nCurSide);
  // The turn has come back to the side whose play stands, so a new trick begins. The table is
  // cleared except for the side that just passed, whose pass mark stays visible.
  if (!m_bFirstTakeOut && m_nLastSide == m_nCurSide) {
    m_bFirstTakeOut = TRUE;
    for (int i = 0; i < kSideCount; ++i) {
      if (i == nSide) continue;
      SetPlayedCount(i, 0);
      view.m_abPassMark[i] = FALSE;
    }
  }
  if (m_nCurSide == kOwnSide) {
    ClearHandMarks(kOwnSide);
    view.m_abPassMark[kOwnSide] = FALSE;
  }
  PlayTheVoice(kVoicePass, m_nCurSide >= 0 ? -1 : nSide);
  const int nOwn = GetHandCount(kOwnSide);
  // The same rule as in FollowTrick, worked out again because a pass also moves the turn. Here too
  // it has to come before SetSchedule.
  m_bAutoPassPending =
      m_nCurSide == kOwnSide && nOwn <= 3 && m_nLastPlayCount > nOwn && m_nLastSide != kOwnSide;
  SetSchedule(SCHEDULE_PLAY);
  if (!IsTrueWatch()) {
    if (m_nCurSide == kOwnSide) FlashMainWindow();
    if (m_bAutoPassPending) {
      Log("%s(%d) 【用户手里的余牌只有3张以下时】 m_nSeat:%d ,m_nSchedule:%d", ZQ_LOGFILE, m_nSeat,
          m_nSchedule);
      SendPass();
    }
  }
}

void CZendralDoc::OnTakeOutError(const ZQMsgHeader* pMsg) {
  ZQTakeOutErrorRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  CZQTableView& view = View();
  Log("%s(%d) m_nSeat:%d prte->nCode:%d, 出牌错误", ZQ_LOGFILE, m_nSeat, r.nCode);
  if (r.nCode != 0) {
    ShowCentreText("当前牌型不符合出牌规则请重新选择！");
    PlayResourceSound(IDW_ZQ_REFUSED);
    // The request is over, so the flags that block another action are released; with
    // m_bActionPending left set, SendPass would do nothing.
    m_bActionPending = m_bTakeOutSent = FALSE;
    view.ShowClockFrame(TRUE);
    view.ShowStartButton(TRUE);
  }
  // The button reset from here on runs for code 0 as well.
  SetHintStale();
  view.SetButtonState(ZQBTN_TAKEOUT, ZQBS_DISABLED);
  view.SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_HIDDEN);
  // Passing and searching make sense only against a play to beat. For a lead, the pass button is
  // hidden and the search button disabled.
  if (!m_bFirstTakeOut) {
    view.SetButtonState(ZQBTN_PASS, ZQBS_NORMAL);
    view.SetButtonState(ZQBTN_SEARCH, ZQBS_NORMAL);
  } else {
    view.SetButtonState(ZQBTN_PASS, ZQBS_HIDDEN);
    view.SetButtonState(ZQBTN_SEARCH, ZQBS_DISABLED);
  }
  view.DeselectAll();
  view.InvalidateButtons();
}

void CZendralDoc::PlaySelectedCards() { SendSelectedCards(0); }
void CZendralDoc::PlayAsWoodenBoard() { SendSelectedCards(1); }
void CZendralDoc::PlayAsSteelPlate() { SendSelectedCards(2); }

// Works on copies of the selected cards and leaves the hand at full length. The cards leave it
// when the server's broadcast reaches OnTakeOut, so a refused play needs nothing put back here.
void CZendralDoc::SendSelectedCards(int nVariant) {
  SetHintStale();
  CardRecord aCards[kMaxHandCards];
  int n = 0;
  const int nHand = std::clamp(GetHandCount(kOwnSide), 0, kHandCapacity);
  for (int i = 0; i < nHand && n < kMaxHandCards; ++i)
    if (m_aHands[kOwnSide][i].bySelected) aCards[n++] = m_aHands[kOwnSide][i];
  // Set before sending, so that an automatic or timed-out pass cannot follow while the answer is
  // outstanding.
  m_bActionPending = m_bTakeOutSent = TRUE;
  ClearMarks(aCards, n, 1);
  // The variant chooses which check reads the cards: 1 asks for the pairs form, 2 for the triples
  // form and 0 takes what GetCardType finds. The type goes to the log; the request itself carries
  // just the seat and the cards.
  int nType;
  if (nVariant == 1)
    nType = IsManySame2(aCards, n);
  else if (nVariant == 2)
    nType = IsManySame3(aCards, n);
  else
    nType = GetCardType(aCards, n);
  for (int i = 0; i < n; ++i) {
    const CardRecord& c = aCards[i];
    if (!IsHun(&c)) continue;
    if (nVariant == 1)
      Log("【选择出木板】username:%s, bHun:%d nColor:%d nWhat:%d nVal:%d  nReplacedColor:%d "
          "nReplacedWhat:%d",
          GetOwnUserName(), c.bHun, c.byColor, c.byWhat, c.byVal, c.nReplacedColor,
          c.nReplacedWhat);
    else if (nVariant == 2)
      Log("【选择出钢板】username:%s, bHun:%d nColor:%d nWhat:%d nVal:%d  nReplacedColor:%d "
          "nReplacedWhat:%d",
          GetOwnUserName(), c.bHun, c.byColor, c.byWhat, c.byVal, c.nReplacedColor,
          c.nReplacedWhat);
    else
      Log("【出的牌】username:%s, nType%d, bHun:%d nColor:%d nWhat:%d nVal:%d  nReplacedColor:%d "
          "nReplacedWhat:%d",
          GetOwnUserName(), nType, c.bHun, c.byColor, c.byWhat, c.byVal, c.nReplacedColor,
          c.nReplacedWhat);
  }
  View().ShowStartButton(FALSE);
  View().ShowClockFrame(FALSE);
  const ZQTakeOutRequest r = ZQMakeTakeOut(m_nSeat, aCards, n);
  SendRequest(&r.header);
  // The request already holds what it needs from the copies, so the selection and the marks in the
  // hand can be dropped now.
  ResetHandSelection(kOwnSide);
  ClearHandMarks(kOwnSide);
}

void CZendralDoc::SendPass() {
  // The timeout, the broadcast handlers and a play already sent can compete for the same turn.
  // These two flags let one action through until the server's answer or a new deal clears them.
  if (m_bActionPending || m_bOverTimeSent) return;
  SetHintStale();
  m_bActionPending = TRUE;
  View().ShowStartButton(FALSE);
  CZendralApp& app = App();
  app.BeginSend();
  const ZQPassRecord r = ZQMakePass(m_nSeat);
  SendRequest(&r.header);
  app.EndSend();
  Log("OnLButtonDown%s(%d) 发送ZQID_PASS", ZQ_LOGFILE);
  View().ShowStartButton(FALSE);
  HideActionButtons();
}

void CZendralDoc::OnPartnerCards(const ZQMsgHeader* pMsg) {
  ZQPartnerCardsInfo d;
  if (!ZQReadPartnerCards(pMsg, &d)) return;
  const int nSide = SeatSide(int(d.record.dwSeat));
  if (nSide < 0) return;
  const int nPlace = Player(kOwnSide).nPlace;
  Log("%s(%d)【在一方出完牌后收到同伴手牌-------------】nSeat:%d, nCount:%d, nSide:%d, nResult:%d, "
      "cnHandCard:%d ",
      ZQ_LOGFILE, int(d.record.dwSeat), d.nCount, nSide, nPlace, GetHandCount(kOwnSide));
  // The partner's cards are taken over only if the own hand is empty, the own player finished
  // first or second, and the message really names the partner with at least one card. Otherwise
  // the own area keeps what it has.
  if (GetHandCount(kOwnSide) != 0 || (nPlace != 1 && nPlace != 2) || nSide != kPartnerSide ||
      d.nCount <= 0)
    return;
  m_nPartnerMode = kPartnerHandArrived;
  // From here the own side's hand count means the partner's cards. m_nPartnerMode records this,
  // and OnTakeOut moves it on from arrived to shown at the next play.
  SetHandCount(kOwnSide, d.nCount);
  for (int i = 0; i < d.nCount; ++i) DecodeCard(&m_aHands[kOwnSide][i], d.abyValues[i]);
  View().SetHandCards(m_aHands[kOwnSide], d.nCount);
  View().InvalidateHandArea();
  Log("%s(%d)【读取同伴手牌-------------】nSeat:%d, nCount:%d, nSide:%d, nResult:%d, "
      "cnHandCard:%d ",
      ZQ_LOGFILE, int(d.record.dwSeat), d.nCount, nSide, nPlace, GetHandCount(kOwnSide));
}

void CZendralDoc::OnShowPrevious() {
  // The flag keeps a second request from saving the temporary state over the real one.
  if (m_nSchedule != SCHEDULE_PLAY || m_bShowingPrev) return;
  CZQTableView& view = View();
  m_bShowingPrev = TRUE;
  for (int i = 0; i < kSideCount; ++i) view.InvalidateTableCards(i, FALSE);
  std::memcpy(m_aSavedTableCards, m_aTableCards, sizeof m_aSavedTableCards);
  for (int i = 0; i < kSideCount; ++i) {
    // The current count is saved before the earlier one replaces it, since the restore below
    // depends on it.
    m_anSavedCounts[i] = GetPlayedCount(i);
    SetPlayedCount(i, m_anPrevCounts[i]);
  }
  view.InvalidateView(TRUE);
  // Painted now, because the sleep that follows would hold back an ordinary repaint for its full 3
  // seconds. With the frame hidden there is no wait, and the table is restored at once.
  view.UpdateView();
  Delay(6);
  for (int i = 0; i < kSideCount; ++i) view.InvalidateTableCards(i, FALSE);
  // Cards and counts are both put back before the final redraw, so play goes on from the state
  // saved above.
  std::memcpy(m_aTableCards, m_aSavedTableCards, sizeof m_aTableCards);
  for (int i = 0; i < kSideCount; ++i) SetPlayedCount(i, m_anSavedCounts[i]);
  for (int i = 0; i < kSideCount; ++i) view.InvalidateTableCards(i, FALSE);
  m_bShowingPrev = FALSE;
}
