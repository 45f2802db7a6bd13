// Trust play, leaving on trust, players going offline and back, the bulk player
// states, the forced leave and the closing of the main window.
#include "game/zendral_doc.h"

#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_text_utils.h"
#include "game/game_socket.h"
#include "game/zendral_app.h"

#include <windows.h>

#include <cstdio>
#include <string>

// Sends the request without touching m_bTrustPlay, which changes when the answer reaches
// OnTrustPlay. If the low bit of the leave flags is not set, nothing is sent and the selection is
// kept.
void CZendralDoc::SendTrust(DWORD dwType) {
  if (!(Socket().m_dwLeaveFlags & 1)) return;
  ResetHandSelection(kOwnSide);
  View().DeselectAll();
  Log("%s(%d) 【发送托管Trust】 szUserName:%s ,dwType:%d", ZQ_LOGFILE, GetOwnUserName(),
      int(dwType));
  CZendralApp& app = App();
  app.BeginSend();
  const ZQTrustRequest r = ZQMakeTrust(dwType, GetOwnUserName());
  SendRequest(&r.header);
  app.EndSend();
}

// A wType of 0 ends trust play and any other value starts it. Status bits, notices and buttons
// change just for a dwResult of 1.
void CZendralDoc::OnTrustPlay(const ZQMsgHeader* pMsg) {
  ZQTrustAnswerRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  CZQTableView& view = View();
  const std::string name = ZQNameText(r.szUserName);
  // This comes before the result is tested, so the own popup closes on a refusal as well.
  if (ZQEqualNoCase(name.c_str(), ZQGetLaunchArgs().szUserName)) view.ClosePopup();
  const int nSide = FindPlayer(r.szUserName);
  Log("%s(%d) 【OnTrustPlay服务器回复托管Trust】 arg.szUserName:%s, szUserName:%s ,wType:%d, "
      "dwResult:%d, nSide:%d",
      ZQ_LOGFILE, ZQGetLaunchArgs().szUserName, name.c_str(), r.wType, int(r.header.dwResult),
      nSide);
  if (nSide < 0) return;
  // The limit text belongs to a refused cancel. A watcher sees it if wCounts is above 0, a player
  // in any case; a refused start of trust play ends silently.
  if (r.header.dwResult != 1) {
    // A refused cancel: the limit of trust plays is reached.
    if (r.wType == 0 && (r.wCounts > 0 || !IsTrueWatch()))
      ShowCentreText("您在本局游戏中的托管次数已经超过了3次，不能再解除托管!");
    return;
  }
  if (m_bSound || m_bVoice) m_pSounds->PlayCachedWave(IDW_ZQ_TRUST);
  PlayerInfo& p = Player(nSide);
  char szText[64];
  if (r.wType == 0) {
    p.dwStatus &= ~ZQPS_TRUST;
    std::snprintf(szText, sizeof szText, "%s回来了", name.c_str());
  } else {
    p.dwStatus |= ZQPS_TRUST;
    // An empty text means no notice below. It stays empty for a player already marked as having
    // left on trust.
    szText[0] = 0;
    if (!(p.dwStatus & ZQPS_TRUST_EXIT))
      std::snprintf(szText, sizeof szText, "%s托管了", name.c_str());
  }
  view.UpdateAvatarStatus(nSide);
  if (szText[0]) view.ShowNotice(szText);
  if (nSide == kOwnSide) {
    // A watcher keeps the countdown and the flag as they are when trust play starts, yet the end
    // of it clears the flag for watchers too.
    if (r.wType != 0 && !IsTrueWatch()) {
      StartCountdown(FALSE);
      m_bTrustPlay = TRUE;
      HideActionButtons();
    } else if (r.wType == 0) {
      m_bTrustPlay = FALSE;
    }
  }
  Log("【服务器回复托管Trust】 szUserName:%s ,m_bTrustPlay:%d, m_nCurSide:%d, nSide:%d, "
      "m_nLastSide:%d",
      name.c_str(), m_bTrustPlay, m_nCurSide, nSide, m_nLastSide);
  if (nSide == kOwnSide) {
    view.RedrawHand(kOwnSide);
    view.InvalidateRobotMark(kOwnSide);
    // The trust button in the top-right corner shows the own trust play too, far
    // from the hand.
    view.InvalidateTrustPicture();
  } else {
    view.InvalidateRobotMark(nSide);
  }
  // Trust play ended during the own turn, so the countdown restarts and the buttons hidden at its
  // start are rebuilt for one of three cases.
  if (r.wType == 0 && nSide == kOwnSide && m_nCurSide == kOwnSide) {
    StartCountdown(TRUE);
    // The own side played last, so it leads and there is nothing to beat: no search is made, and
    // the three play buttons are visible but disabled.
    if (m_nLastSide == kOwnSide) {
      ResetHandSelection(kOwnSide);
      view.DeselectAll();
      view.SetButtonState(ZQBTN_TAKEOUT, ZQBS_DISABLED);
      view.SetButtonState(ZQBTN_PASS, ZQBS_DISABLED);
      view.SetButtonState(ZQBTN_SEARCH, ZQBS_DISABLED);
      view.SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_HIDDEN);
      view.InvalidateButtons();
      view.InvalidateRobotMark(kOwnSide);
    } else if (Search(kOwnSide) > 0) {
      // The search found something to play, so all three play buttons work.
      view.SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
      view.SetButtonState(ZQBTN_PASS, ZQBS_NORMAL);
      view.SetButtonState(ZQBTN_SEARCH, ZQBS_NORMAL);
      view.SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_HIDDEN);
      view.InvalidateButtons();
    } else {
      // No card can be played, so the cannot-take button replaces the other three.
      view.SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_NORMAL);
      view.SetButtonState(ZQBTN_TAKEOUT, ZQBS_HIDDEN);
      view.SetButtonState(ZQBTN_PASS, ZQBS_HIDDEN);
      view.SetButtonState(ZQBTN_SEARCH, ZQBS_HIDDEN);
      view.InvalidateButtons();
    }
  }
  view.InvalidateHandArea();
}

void CZendralDoc::OnTrustExit(const ZQMsgHeader* pMsg) {
  ZQTrustExitRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  const std::string name = ZQNameText(r.szUserName);
  if (ZQEqualNoCase(name.c_str(), ZQGetLaunchArgs().szUserName)) {
    // For the own name this flag is all that is recorded; the status bits and the avatar are left
    // alone.
    m_bTrustExit = TRUE;
    return;
  }
  const int nSide = FindPlayer(r.szUserName);
  Log("%s(%d) 【OnTrustExit服务器回复托管Trust】 arg.szUserName:%s, szUserName:%s ,dwResult:%d, "
      "nSide:%d",
      ZQ_LOGFILE, ZQGetLaunchArgs().szUserName, name.c_str(), int(r.header.dwResult), nSide);
  if (nSide < 0) return;
  if (r.header.dwResult == 1) {
    m_pSounds->PlayCachedWave(IDW_ZQ_TRUST);
    // OnTrustPlay reads this bit to keep back its notice when trust play starts for this player.
    Player(nSide).dwStatus |= ZQPS_TRUST_EXIT;
    View().UpdateAvatarStatus(nSide);
  }
  // The robot mark is repainted even if the result was not 1.
  View().InvalidateRobotMark(nSide);
}

// Sets the offline bit and leaves the other status bits alone. The loop does not stop at a match,
// so each side bearing the name is updated.
void CZendralDoc::OnPlayerOffline(const ZQMsgHeader* pMsg) {
  ZQPlayerNoticeRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  Log("%s(%d)Schedule:%d", ZQ_LOGFILE, m_nSchedule);
  for (int i = 0; i < kSideCount; ++i) {
    if (!ZQSameName(Player(i).szUserName, r.szUserName)) continue;
    Player(i).dwStatus |= ZQPS_OFFLINE;
    View().UpdateAvatarStatus(i);
    View().RedrawHand(i);
  }
}

// Clears the bit that OnPlayerOffline sets, and no other, so trust play survives a reconnection.
void CZendralDoc::OnPlayerBack(const ZQMsgHeader* pMsg) {
  ZQPlayerNoticeRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  Log("%s(%d)Schedule:%d", ZQ_LOGFILE, m_nSchedule);
  for (int i = 0; i < kSideCount; ++i) {
    if (!ZQSameName(Player(i).szUserName, r.szUserName)) continue;
    Player(i).dwStatus &= ~ZQPS_OFFLINE;
    View().UpdateAvatarStatus(i);
    View().RedrawHand(i);
  }
}

void CZendralDoc::OnPlayerStates(const ZQMsgHeader* pMsg) {
  std::vector<ZQPlayerStateEntry> entries;
  if (!ZQReadPlayerStates(pMsg, &entries)) return;
  for (const ZQPlayerStateEntry& e : entries) {
    for (int i = 0; i < kSideCount; ++i) {
      if (!ZQSameName(Player(i).szUserName, e.szUserName)) continue;
      // Replaces the whole status word. Bits set earlier by the trust and offline handlers are
      // lost unless the message repeats them.
      Player(i).dwStatus = e.dwFlags;
      View().UpdateAvatarStatus(i);
      View().RedrawHand(i);
      // The own flag is kept apart from the status word and has to be brought into line with it.
      if (i == kOwnSide) RefreshTrustState();
    }
  }
}

// Turns the own trust flag on if either trust bit is set, but never off: clearing it is the work
// of OnTrustPlay.
void CZendralDoc::RefreshTrustState() {
  if (!(Player(kOwnSide).dwStatus & (ZQPS_TRUST | ZQPS_TRUST_EXIT))) return;
  m_bTrustPlay = TRUE;
  // The trust button shows it; the callers repaint only the hand.
  View().InvalidateTrustPicture();
  Log("【RefreshTrustState】 szUserName:%s ,m_bTrustPlay:%d", GetOwnUserName(), m_bTrustPlay);
}

void CZendralDoc::ForceExit() { Socket().SendForceQuitAndClose(); }

void CZendralDoc::CloseMainWindow() { Frame().PostFrameMessage(WM_CLOSE, 0, 0); }
