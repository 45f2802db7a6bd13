// The room times, the continue broadcasts and request, the places, the game
// result, the last hands, the level gain and the liveness probe.
#include "game/zendral_doc.h"

#include "game/result_panel.h"
#include "game/zendral_app.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

// Carries the table from its opening settings through each round's end to the next start.
// OnContinue gathers ready marks until all sides are in; OnSingleResult and OnGameResult record
// places and scores; OnGameOverCards lays out the remaining hands, enters SCHEDULE_RESULT and
// starts the timer for the result. GetLevelUp judges the places in that schedule, and SendContinue
// leaves it and clears the prop state. Server arrays are ordered by seat, so GetSide or SeatSide
// converts an index before it reaches fields kept by side.
void CZendralDoc::OnInitialize(const ZQMsgHeader* pMsg) {
  ZQInitializeRecord r;
  if (!ZQReadRecord(pMsg, ZQ_INITIALIZE_READ, &r)) return;
  CZendralApp& app = App();
  Log("【OnInitialize】 wOverTime:%d wSettleTime:%d wReadyTime:%d wCommonTime:%d", r.wOverTime,
      r.wSettleTime, r.wReadyTime, r.wCommonTime);
  app.m_nRoomLevel = r.wRoomLevel;
  app.m_nRoomValue12 = r.wRoomValue;
  app.m_nOverTime = app.m_nOverTimeSaved = r.wOverTime;
  for (int i = 0; i < kSideCount; ++i) {
    m_anTotalScore[i] = 0;
    Log("【OnInitialize分数】 i:%d, pinit->anScore[i]:%d", i, r.anScore[i]);
  }
  app.m_nRoomSet = 2;
  app.m_nSettleTime = r.wSettleTime;
  app.m_nFirstPlayTime = r.wFirstPlayTime;
  app.m_nCommonTime = r.wCommonTime;
  app.m_bAllowExit = int(r.bAllowExit);
  Log("【OnInitialize分数】 username:%s, pinit->bAllowExit:%d", GetOwnUserName(), app.m_bAllowExit);
}

// Handles one seat's readiness. The round's leftovers are cleared on any seat's message, while the
// start button, result buttons and m_nDecScore change just for the own side.
void CZendralDoc::OnContinue(const ZQMsgHeader* pMsg) {
  ZQContinueRecord r;
  if (!ZQReadRecord(pMsg, ZQ_CONTINUE_READ, &r)) return;
  const int nSide = SeatSide(int(r.dwSeat));
  if (nSide < 0) return;
  CZendralApp& app = App();
  CZQTableView& view = View();
  if (nSide == kOwnSide) {
    view.ShowStartButton(FALSE);
    if (IsTrueWatch()) {
      SetSchedule(SCHEDULE_READY);
      view.InvalidateView(TRUE);
    }
    view.m_bResultButtons = FALSE;
  }
  m_abReady[nSide] = TRUE;
  m_nGiftBeans = 0;
  m_nLastPlayCount = 0;
  m_bAutoPassPending = FALSE;
  if (nSide == kOwnSide) app.m_nDecScore = 0;
  Log("【OnContinue开始】 usename:%s pc->nBanker:%d m_nSchedule:%d, dwSeat:%d", GetOwnUserName(),
      int(r.dwBanker), m_nSchedule, int(r.dwSeat));
  Player(nSide).bEnableWatch = int(r.bEnableWatch);
  if (nSide == kOwnSide && !IsTrueWatch()) view.ShowStartButton(FALSE);
  app.m_bPassA = 0;
  m_nBanker = SeatSide(int(r.dwBanker));  // a seat off the table: no banker
  Log("【OnContinue开始】 usename:%s m_bTrueWatch:%d bWatch:%d, pc->bEnableWatch:%d",
      GetOwnUserName(), IsTrueWatch(), IsWatching(), int(r.bEnableWatch));
  bool bAllReady = true;
  for (int i = 0; i < kSideCount; ++i) {
    const int b = GetSide(i);
    const int nLevel = int(r.adwLevel[i]);
    if (b == kOwnSide) m_nOwnLevel = nLevel;
    if (b == 0) m_nOppLevel = nLevel;
    // This needs m_nBanker from above, so the banker must be set before the loop. With no banker
    // (-1) no side matches and m_nLevel keeps its earlier value.
    if (b == m_nBanker) m_nLevel = nLevel;
    Player(b).nLevel = nLevel;
    bAllReady &= m_abReady[i] != FALSE;
  }
  if (!bAllReady) view.m_bAllReady = FALSE;
  m_nPartnerMode = kPartnerHandNone;
  // The last missing seat ends the wait: the countdown stops and a two-second timer for the level
  // begins. Until then the ready marks alone are repainted, further down.
  if (bAllReady) {
    Log("【OnContinue全开始后停止倒计时】");
    StartCountdown(FALSE);
    view.m_bAllReady = TRUE;
    view.StartTimer(ZQTIMER_LEVEL_SHOWN, 2000);
    view.InvalidateView(TRUE);
  }
  Player(nSide).dwStatus = ZQPS_READY;
  view.UpdateAvatarStatus(nSide);
  if (m_nSchedule == SCHEDULE_READY && !bAllReady) view.InvalidateReadyMarks();
}

void CZendralDoc::SendContinue() {
  // The switch the player last set; before "sound.ini" holds one, the switch the
  // table shows, so the server hears what the player sees.
  const BOOL bEnableWatch =
      int(::GetPrivateProfileIntA("SET", "EnableWatch", m_bEnableWatch, SoundIniPath()));
  const ZQContinueRecord r = ZQMakeContinue(m_nSeat, bEnableWatch);
  SendRequest(reinterpret_cast<const ZQMsgHeader*>(&r.header));
  // Any other schedule is left alone, so a request sent outside the result display does not move
  // the table.
  if (m_nSchedule == SCHEDULE_RESULT) SetSchedule(SCHEDULE_READY);
  Log("%s(%d), usernname:%s c.bEnableWatch:%d【发送Continue】", ZQ_LOGFILE, GetOwnUserName(),
      bEnableWatch);
  // The double score marks have to last until now because OnGameResult passes them to the score
  // sheet. The prop fields start empty for the next round and are filled again by OnPropList and
  // OnUseProp.
  for (int& n : m_nUsingDouble) n = 0;
  m_vecTimedCounterIds.RemoveAll();
  m_bCounterOwned = m_bUsingJipai = FALSE;
  m_nJipaiNumbers = m_nDoubleNumbers = 0;
  // The timer tests ask for a value above zero, so -1 starts nothing.
  m_nRemeberLeftTime = m_nDoubleLeftTime = -1;
  ResetCardCounter();
}

void CZendralDoc::OnSingleResult(const ZQMsgHeader* pMsg) {
  ZQPlaceResultRecord r;
  if (!ZQReadRecord(pMsg, ZQ_PLACE_RESULT_READ, &r)) return;
  const int nSide = SeatSide(r.bySeat);
  if (nSide < 0) return;
  Player(nSide).nPlace = r.byPlace;
  // Places 1 to 3 have a voice. While some side is to move, -1 lets PlayVoice choose the gender by
  // that side; when nobody is, the side that just finished is used.
  if (m_bSound && r.byPlace >= 1 && r.byPlace <= 3)
    PlayTheVoice(r.byPlace, m_nCurSide >= 0 ? -1 : nSide);
  Log("%s(%d), 【单人结果】 nSide:%d, nResult:%d", ZQ_LOGFILE, nSide, r.byPlace);
  View().InvalidateView(TRUE);
}

// Records the round by side, adds it to the totals, and then empties the hands for the result
// display.
void CZendralDoc::OnGameResult(const ZQMsgHeader* pMsg) {
  ZQGameResultRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  CZendralApp& app = App();
  CZQTableView& view = View();
  m_nPartnerMode = kPartnerHandNone;
  app.m_nPassARewardScore = 0;
  for (int i = 0; i < kSideCount; ++i) {
    const int b = GetSide(i);
    Player(b).nPlace = r.abyPlace[i];
    app.m_anLastScore[b] = r.anScore[i];
    app.m_anLastPlace[b] = r.abyPlace[i];
    // The server's scores are summed without overflow: a total stays at its bound.
    m_anTotalScore[b] =
        int(std::clamp<int64_t>(int64_t(m_anTotalScore[b]) + r.anScore[i],
                                std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    Log("【本局结果】 username:%s, nResult:%d, anScore:%d, m_anTotalScore:%d, nDecScore:%d",
        Player(b).szUserName, r.abyPlace[i], r.anScore[i], m_anTotalScore[b], r.anDecScore[i]);
    m_abReady[i] = FALSE;
    if (b == kOwnSide && r.anDecScore[i] > 0) {
      app.m_nDecScore = r.anDecScore[i];
      Log("【挂件得分】 username:%s, nSide:%d, nDecScore:%d", GetOwnUserName(), b, r.anDecScore[i]);
    }
  }
  // The own part in the next game's tribute, which the table shows while it waits.
  int anPlace[kSideCount];
  // A separate loop, because ComputeResultPanel needs the places of all sides and the loop above
  // fills them one at a time.
  for (int b = 0; b < kSideCount; ++b) anPlace[b] = Player(b).nPlace;
  m_nResultPanelState = ComputeResultPanel(anPlace).nTributeRole;
  app.m_bPassA = int(r.bPassA);
  app.m_nPassARewardScore = r.nPassARewardScore;
  Log("【本局是否允许过A】 username:%s, m_bPassA:%d, nPassARewardScore:%d", GetOwnUserName(),
      app.m_bPassA, app.m_nPassARewardScore);
  if (m_pChatView) m_pChatView->RefreshScore();
  if (IsMainFrameVisible()) {
    CZQGameFrame& frame = Frame();
    if (frame.HasScoreSheet()) {
      // The counter is passed before it is raised, so the first round is entered under the
      // starting value. Without a visible main frame or a score sheet the round is not entered and
      // the counter stays.
      frame.AddRoundResult(app.m_nGameCounter, app.m_anLastScore, app.m_anLastPlace,
                           m_nUsingDouble);
      ++app.m_nGameCounter;
      if (frame.IsScoreSheetVisible()) frame.InvalidateScoreSheet();
    }
  }
  for (int i = 0; i < kSideCount; ++i) SetHandCount(i, 0);
  view.SetHandCards(nullptr, 0);
  view.m_bResultEffect = TRUE;
  view.InvalidateView(TRUE);
  // The countdown runs only when both flags are zero, so m_bPassA has to be stored before this
  // test.
  if (!app.m_bAllowExit && !app.m_bPassA) StartCountdown(TRUE);
  m_bUsingJipai = m_bCounterOwned = FALSE;
  m_nOwnMultiple = m_nOppMultiple = 1;
}

void CZendralDoc::OnGameOverCards(const ZQMsgHeader* pMsg) {
  ZQGameOverCardsInfo d;
  if (!ZQReadGameOverCards(pMsg, &d)) return;
  const ZQGameOverCardsRecord& r = d.record;
  Log("%s(%d)【牌局结束，收到剩余手牌消息】 三游座位号:%d, 三游手牌数:%d, 末游座位号:%d, "
      "末游手牌数:%d ",
      ZQ_LOGFILE, r.byThirdSeat, r.byThirdCount, r.byLastSeat, r.byLastCount);
  const int nLast = SeatSide(r.byLastSeat), nThird = SeatSide(r.byThirdSeat);
  // Both seats must be valid before anything is written, so a bad message cannot leave one place
  // set and the other not.
  if (nLast < 0 || nThird < 0) return;
  Player(nThird).nPlace = 3;
  Player(nLast).nPlace = 4;
  // A count of zero or less leaves that side's table cards and played count as they were.
  auto show = [&](int nSide, int nCount, const BYTE* pValues, const char* pszTag) {
    if (nCount <= 0) return;
    SetPlayedCount(nSide, nCount);
    char szLine[1024];
    int w = std::snprintf(szLine, sizeof szLine, "%s cnTableCard:%d, nVal:", pszTag, nCount);
    for (int i = 0; i < nCount; ++i) {
      DecodeCard(&m_aTableCards[nSide][i], pValues[i]);
      // snprintf returns the length it wanted, so w can reach the buffer's size. At 1020, adding
      // "101," makes 1024; from then on nothing is appended, but the cards are still decoded.
      if (w > 0 && size_t(w) < sizeof szLine)
        w += std::snprintf(szLine + w, sizeof szLine - size_t(w), "%d,", pValues[i]);
    }
    Log("%s", szLine);
  };
  show(nLast, d.nLastCount, d.abyLast, "【牌局结束，末游手牌】");
  show(nThird, d.nThirdCount, d.abyThird, "【牌局结束，三游手牌】");
  CZQTableView& view = View();
  for (int i = 0; i < kSideCount; ++i) SetHandCount(i, 0);
  view.SetHandCards(nullptr, 0);
  view.InvalidateView(TRUE);
  SetSchedule(SCHEDULE_RESULT);
  // The schedule changes at once, while the result follows half a second later, which leaves the
  // last hands in view for a moment.
  view.StartTimer(ZQTIMER_SHOW_RESULT, 500);
  Log("%s(%d)【牌局结束，设置稍后显示结果-------------】 username:%s, m_nSchedule:%d", ZQ_LOGFILE,
      GetOwnUserName(), m_nSchedule);
}

void CZendralDoc::OnAlive(const ZQMsgHeader*) {
  const ZQReplyHeader r = ZQMakeAliveReply();
  SendRequest(reinterpret_cast<const ZQMsgHeader*>(&r));
}

// Outside SCHEDULE_RESULT the places may be unfinished, so the answer is -1 and m_nDoubleWin is
// untouched.
int CZendralDoc::GetLevelUp() {
  if (m_nSchedule != SCHEDULE_RESULT) return -1;
  const int nOwn = Player(kOwnSide).nPlace, nPartner = Player(1).nPlace;
  const int nOpp0 = Player(0).nPlace, nOpp2 = Player(2).nPlace;
  auto firstTwo = [](int a, int b) { return (a == 1 && b == 2) || (a == 2 && b == 1); };
  // The condition covers both pairs, own with side 1 and side 0 with side 2. Own place 2 and
  // partner place 1 give 3; own 1, partner 3 gives -1, whatever the other pair has.
  m_nDoubleWin = firstTwo(nOwn, nPartner) || firstTwo(nOpp0, nOpp2) ? 3 : -1;
  return ZQLevelUp(nOwn, nPartner);
}
