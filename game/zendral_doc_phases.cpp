// Phases: SetSchedule and its entry actions, the server's phase message, the own
// countdown and what happens when it runs out.
#include "game/zendral_doc.h"

#include "framework/services/zq_launch_params.h"
#include "game/game_socket.h"
#include "game/zendral_app.h"

#include <windows.h>

namespace {

// The tribute data of a phase message: seat 1, seat 2, the number who give.
struct PackedTribute {
  int nSeat1, nSeat2, nCount;
};
// Seat 1 is the low byte, seat 2 the byte above it and the count the upper 16 bits, so 0x00020301
// gives seats 1 and 3 and a count of 2. Going through DWORD keeps the shift for the count free of
// sign extension.
PackedTribute Unpack(int nData) {
  const DWORD d = DWORD(nData);
  return {int(d & 0xFF), int((d >> 8) & 0xFF), int(d >> 16)};
}

}  // namespace

// The guard covers both directions: for a true watcher, or with m_bCountdownOn off, even a stop
// leaves the clock as it is.
void CZendralDoc::StartCountdown(BOOL bOn) {
  if (IsTrueWatch() || !m_bCountdownOn) return;
  CZQTableView& view = View();
  if (!bOn) {
    view.StopClock();
    view.SetClock(0);
    view.StopTimer(ZQTIMER_CLOCK);
    return;
  }
  const CZendralApp& app = App();
  int nSeconds;
  // In SCHEDULE_PLAY the length hangs on m_bInitCard, which InitCard sets and the first play
  // broadcast clears in PutPlayOnTable. The opening play of a deal therefore gets m_nFirstPlayTime
  // and later turns get m_nOverTime.
  if (m_nSchedule == SCHEDULE_READY || m_nSchedule == SCHEDULE_RESULT)
    nSeconds = app.m_nReadyTime;
  else if (m_nSchedule == SCHEDULE_PLAY)
    nSeconds = m_bInitCard ? app.m_nFirstPlayTime : app.m_nOverTime;
  else
    nSeconds = app.m_nCommonTime;
  if (nSeconds > ZQ_CLOCK_MAX_SECONDS) nSeconds = ZQ_CLOCK_MAX_SECONDS;
  view.ShowClockFrame(TRUE);
  view.StartClock(nSeconds);
  view.SetClock(nSeconds);
  view.StartTimer(ZQTIMER_CLOCK, 1000);
  Log("【倒计时开始】 username:%s, m_nSchedule:%d nSecond:%d m_nCurSide:%d ,m_bInitCard:%d",
      GetOwnUserName(), m_nSchedule, nSeconds, m_nCurSide, m_bInitCard);
}

void CZendralDoc::SetSchedule(int nSchedule) {
  // Stored before anything else, because StartCountdown picks its seconds from m_nSchedule.
  m_nSchedule = nSchedule;
  Log("【SetSchedule 开始】arg.szUserName:%s, usename:%s m_bTrueWatch:%d, m_bTrustPlay:%d "
      "m_bTrustExit:%d nSchedule:%d, m_bFirstStage:%d",
      ZQGetLaunchArgs().szUserName, GetOwnUserName(), IsTrueWatch(), m_bTrustPlay, m_bTrustExit,
      nSchedule, m_bFirstStage);
  // These four phases leave a running clock alone on entry. Any other phase stops it first, and
  // its case below may start it afresh.
  if (nSchedule != SCHEDULE_READY && nSchedule != SCHEDULE_TRIBUTE &&
      nSchedule != SCHEDULE_RETURN && nSchedule != SCHEDULE_RESULT)
    StartCountdown(FALSE);
  if (nSchedule != SCHEDULE_RESULT) Frame().PostFrameMessage(WM_ZQ_RESULT_STRIP, 0, 0);

  CZQTableView& view = View();
  switch (nSchedule) {
    case SCHEDULE_READY: {
      if (!IsOnTrust()) {
        bool bAbsent = false;
        // The absent bits have to be read here, since the reset loop further down sets dwStatus to
        // 0 for each side.
        for (int i = 0; i < kSideCount; ++i) bAbsent |= (Player(i).dwStatus & ZQPS_ABSENT) != 0;
        if (!bAbsent && m_bFirstStage) StartCountdown(TRUE);
        view.ClosePopup();
        SetHandCount(kOwnSide, 0);
        view.RedrawHand(kOwnSide);
      }
      // While m_bOverTimeSent is set, SendPass returns without sending, so the flag must not
      // survive into the next hand.
      m_bOverTimeSent = m_bHuanGonging = m_bShangGonging = FALSE;
      m_bTrustPlay = m_bTrustExit = FALSE;
      m_nGiftBeans = 0;
      for (int i = 0; i < kSideCount; ++i) {
        PlayerInfo& p = Player(i);
        const bool bStatusChanged = p.dwStatus != 0;
        p.dwStatus = 0;
        p.nPlace = 0;
        p.nHandCount = 0;
        p.nPlayedCount = 0;
        // The seat's avatar shows every change of the status word.
        if (bStatusChanged) view.UpdateAvatarStatus(i);
      }
      if (m_bFirstStage)
        for (BOOL& b : m_abReady) b = FALSE;
      break;
    }
    case SCHEDULE_DEAL:
      if (!IsOnTrust()) StartCountdown(TRUE);
      break;
    case SCHEDULE_TRIBUTE:
    case SCHEDULE_RETURN: {
      const bool bTribute = nSchedule == SCHEDULE_TRIBUTE;
      // A reference, so that the -1 written at the end of this case lands in the member that
      // OnSchedule filled.
      int& nData = bTribute ? m_nShangGongData : m_nHuanGongData;
      // A value of -1 means there is no unused tribute data. On trust the data is still used up
      // below, but no giver flag is set and no countdown starts.
      if (nData != -1 && !IsOnTrust()) {
        if (bTribute) m_bFinishHuanGong = FALSE;
        const PackedTribute t = Unpack(nData);
        // A seat off the table is nobody's: it never makes the own player a giver.
        const int nSide1 = SeatSide(t.nSeat1), nSide2 = SeatSide(t.nSeat2);
        // With a count of 1 the second seat is ignored; with 2 either seat can make the own player
        // a giver; any other count yields no giver. The countdown below starts in each of these
        // cases, whether or not the own player gives.
        const BOOL bGives = (t.nCount == 1 && nSide1 == kOwnSide) ||
                            (t.nCount == 2 && (nSide1 == kOwnSide || nSide2 == kOwnSide));
        (bTribute ? m_bShangGonging : m_bHuanGonging) = bGives;
        if (bTribute)
          Log("%s(%d), 【上贡阶段】 nCount:%d nSeat1:%d nSeat2:%d", ZQ_LOGFILE, t.nCount, t.nSeat1,
              t.nSeat2);
        else
          Log("%s(%d), 【还贡阶段】 nCount:%d nSeat1:%d nSeat2:%d", ZQ_LOGFILE, t.nCount, t.nSeat1,
              t.nSeat2);
        StartCountdown(TRUE);
        view.PlaceClock();
      }
      // Used up: the same data entered twice acts once.
      nData = -1;
      break;
    }
    case SCHEDULE_STARTTRICK:
      view.m_bShowResult = FALSE;
      if (m_nBanker < 0 && m_bFirstStage) {
        m_bFirstStage = FALSE;
        m_nBanker = m_nWhoFirstTakeOut;
      }
      m_nCurSide = m_nWhoFirstTakeOut;
      Log("%s(%d) 【进入开始阶段SCHEDULE_STARTTRICK】m_nSeat:%d m_nBanker:%d "
          "m_nWhoFirstTakeOut:%d, m_bFirstStage:%d SetSchedule 开始",
          ZQ_LOGFILE, m_nSeat, m_nBanker, m_nWhoFirstTakeOut, m_bFirstStage);
      view.InvalidateView(TRUE);
      return;  // the view's own phase change does not run for the first lead
    case SCHEDULE_PLAY:
      if (!IsOnTrust()) {
        // With the condition false this call stops the clock. m_bAutoPassPending keeps it off
        // because the broadcast handlers send the pass themselves right after this phase change,
        // so they must set the flag before calling SetSchedule.
        StartCountdown(m_nCurSide == kOwnSide && GetHandCount(kOwnSide) > 0 && !m_bAutoPassPending);
        view.CalcButtonLayout(0);
      }
      break;
    case SCHEDULE_RESULT:
      PlaceResultClock();
      break;
    default:
      break;
  }
  view.SetSchedule(nSchedule);
  view.InvalidateView(FALSE);
}

// The tribute and return messages do not change the phase here: they store their data, which
// SetSchedule consumes when that phase is entered. A first lead, by contrast, enters its phase at
// once.
void CZendralDoc::OnSchedule(const ZQMsgHeader* pMsg) {
  ZQScheduleRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  Log("%s(%d), 【OnSchedule收到阶段信息】 pSchedule->nSchedule:%d ", ZQ_LOGFILE, r.nSchedule);
  switch (r.nSchedule) {
    case SCHEDULE_STARTTRICK: {
      // A leader off the table names nobody to lead: there is no first lead to enter.
      const int nLeader = SeatSide(r.nData);
      if (nLeader < 0) break;
      // No side has a play to beat at the start of a trick. The leader below must be set before
      // SetSchedule, which copies it into m_nCurSide.
      m_nLastSide = -1;
      m_nWhoFirstTakeOut = nLeader;
      ReadSoundSwitches();
      Log("%s(%d), 【开始新一轮SCHEDULE_STARTTRICK】 m_nWhoFirstTakeOut:%d pSchedule->nData:%d "
          "开始",
          ZQ_LOGFILE, m_nWhoFirstTakeOut, r.nData);
      for (BOOL& b : View().m_abPassMark) b = FALSE;
      SetSchedule(SCHEDULE_STARTTRICK);
      break;
    }
    case SCHEDULE_TRIBUTE:
      m_bShangGongDone = FALSE;
      m_nShangGongData = r.nData;
      break;
    case SCHEDULE_RETURN:
      m_bFinishHuanGong = FALSE;
      m_nHuanGongData = r.nData;
      break;
    default:
      break;
  }
  // Posted for each seat whatever the phase was, even when the leader was off the table.
  for (int i = 0; i < kSideCount; ++i) Frame().PostFrameMessage(WM_ZQ_SEAT_ORNAMENT, 0, i);
}

void CZendralDoc::OnOverTime() {
  const CZendralApp& app = App();
  Log("%s(%d) 【发送OverTime】 m_nSeat:%d ,m_nSchedule:%d, m_bAllowExit:%d, m_bPassA:%d",
      ZQ_LOGFILE, m_nSeat, m_nSchedule, app.m_bAllowExit, app.m_bPassA);
  if (m_nSeat < 0 || m_nSeat > 3) return;
  CZQTableView& view = View();
  switch (m_nSchedule) {
    case SCHEDULE_READY:
      SendContinue();
      break;
    case SCHEDULE_RESULT:
      // The game goes on only if both m_bAllowExit and m_bPassA are off; either one leads to the
      // deferred close instead.
      if (!app.m_bAllowExit && !app.m_bPassA)
        SendContinue();
      else
        Frame().PostFrameMessage(WM_ZQ_DEFERRED_CLOSE, 0, 0);
      break;
    case SCHEDULE_TRIBUTE:
      // The view's value is put back to 0 before the automatic tribute, so a second timeout in
      // this phase does not give again. The return phase below works the same way.
      if (m_bShangGonging && view.m_nShangGong == 1) {
        view.m_nShangGong = 0;
        AutoShangGong();
      }
      break;
    case SCHEDULE_RETURN:
      if (m_bHuanGonging && view.m_nHuanGong == 1) {
        view.m_nHuanGong = 0;
        AutoHuanGong();
      }
      break;
    case SCHEDULE_PLAY:
      // Bit 0 of the leave flags decides what a missed turn costs: set, the seat goes on trust;
      // clear, a single pass is sent.
      if (Socket().m_dwLeaveFlags & 1) {
        Log("%s(%d) 【超时，能托管】 m_nSeat:%d ,m_nSchedule:%d", ZQ_LOGFILE, m_nSeat, m_nSchedule);
        view.ShowClockFrame(FALSE);
        view.StopClock();
        HideActionButtons();
        SendTrust(2);
      } else {
        Log("%s(%d) 【超时，不能托管】 m_nSeat:%d ,m_nSchedule:%d", ZQ_LOGFILE, m_nSeat,
            m_nSchedule);
        SendPass();
      }
      break;
    default: {
      // From here on SendPass refuses to send, until SCHEDULE_READY or the next InitCard clears
      // the flag.
      m_bOverTimeSent = TRUE;
      CZendralApp& a = App();
      a.BeginSend();
      const ZQSeatRequest r = ZQMakeOverTime(m_nSeat);
      SendRequest(&r.header);
      a.EndSend();
      break;
    }
  }
}

void CZendralDoc::PlaceResultClock() {
  CZQTableView& view = View();
  // Measured from the right edge: a client width of 1024 puts the clock at x = 837.
  if (m_bClockFlowBlink) view.MoveClockTo(view.GetClientWidth() - 187, 15);
  view.TakeFocus();
}

void CZendralDoc::Delay(int nHalfSeconds) {
  // Sleep blocks the calling thread, so nothing on it is handled or painted meanwhile. Delay(6)
  // takes 3000 ms, while a hidden frame or a count of 0 or less returns at once.
  if (IsMainFrameVisible() && nHalfSeconds > 0) ::Sleep(DWORD(nHalfSeconds) * 500);
}

BOOL CZendralDoc::IsMainFrameVisible() { return Frame().IsFrameVisible(); }
