// Props (card counter, double score), gift beans, decorations, watching, the
// hand arrangement report and the room messages that only pass data on.
#include "game/zendral_doc.h"

#include "game/game_socket.h"
#include "game/zendral_app.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Turns incoming prop, bean, decoration, watching and room messages into document fields and then
// asks the view or frame to show them, and builds the matching outgoing requests. Handlers that
// parse a record leave before changing anything when the ZQRead call fails, and they map a name
// through FindPlayer or a seat through SeatSide before indexing by side. Prop end times arrive as
// absolute seconds and are stored as seconds left. The subtraction here is done in 64 bits, so an
// end ten seconds ago gives -10 instead of wrapping, and the later "> 0" tests then start no
// timer.
int SecondsUntil(DWORD dwEnd) { return int(int64_t(dwEnd) - int64_t(std::time(nullptr))); }

}  // namespace

// The item id travels as the value of the general name-and-value record. SendSwitchProp uses the
// same layout, so the message id alone tells the two requests apart.
void CZendralDoc::SendRefreshProps(DWORD nItemId) {
  Log("%s(%d)【发送刷新道具消息】szUserName:%s", ZQ_LOGFILE, GetOwnUserName());
  const ZQNamedValueRequest r = ZQMakeNamedValue(ZQID_REFRESH_PROPS, GetOwnUserName(), nItemId);
  SendRequest(&r.header);
}

// No count or flag changes here. OnUseProp adjusts them when the server's answer arrives with
// dwResult 1, so a refused request needs no undoing.
void CZendralDoc::SendUseProp(DWORD dwPropId, DWORD dwPropType) {
  Log("%s(%d)【发送使用道具消息】szUserName:%s,dwPropId:%d, dwPropType:%d", ZQ_LOGFILE,
      GetOwnUserName(), int(dwPropId), int(dwPropType));
  const ZQUsePropRequest r = ZQMakeUseProp(GetOwnUserName(), dwPropId, dwPropType);
  SendRequest(&r.header);
}

// The request carries the prop id; dwPropType goes no further than the log line.
void CZendralDoc::SendSwitchProp(DWORD dwPropId, DWORD dwPropType) {
  Log("%s(%d)【发送切换道具消息】szUserName:%s,dwPropId:%d, dwPropType:%d", ZQ_LOGFILE,
      GetOwnUserName(), int(dwPropId), int(dwPropType));
  const ZQNamedValueRequest r = ZQMakeNamedValue(ZQID_SWITCH_PROP, GetOwnUserName(), dwPropId);
  SendRequest(&r.header);
}

// Ids keep the order in which they first arrived: 7, 9, 7 leaves 7, 9. OnPropList fills the list
// and SendContinue empties it for the next round.
void CZendralDoc::AddTimedCounterId(int nPropId) {
  // The server sends the whole list again whenever it likes: an id is held once.
  for (int v : m_vecTimedCounterIds)
    if (v == nPropId) return;
  m_vecTimedCounterIds.Add(nPropId);
}

// A negative nId means that no candidate has been found yet, so the first id is taken whatever its
// size, and an empty list returns -1. With 12, 5, 9 the result goes from 12 to 5 and stays there.
int CZendralDoc::GetSmallestPropId() {
  int nId = -1;
  for (int v : m_vecTimedCounterIds)
    if (nId < 0 || v < nId) nId = v;
  Log("%s(%d)【获取最小的道具id进行使用】szUserName:%s,dwPropId:%d", ZQ_LOGFILE, GetOwnUserName(),
      nId);
  return nId;
}

// A watcher leaves at once, so watching neither rewrites the stored switch nor sends a request.
// For a player the new value goes to the document, the own record, "sound.ini" and the server;
// SendContinue later reads it back from the ini file.
void CZendralDoc::SetEnableWatch(BOOL bEnable) {
  if (IsWatching()) return;
  m_bEnableWatch = bEnable;
  PlayerInfo& own = Player(kOwnSide);
  // The document's copy is already set at this point, so the two agree even when the record held
  // the value before. An unchanged value costs no file write and no message.
  if (own.bEnableWatch == bEnable) return;
  own.bEnableWatch = bEnable;
  CString s;
  s.Format("%d", bEnable);
  ::WritePrivateProfileStringA("SET", "EnableWatch", s, SoundIniPath());
  SendWatchable(bEnable);
}

void CZendralDoc::SendWatchable(BOOL bEnable) {
  const ZQWatchableRecord r = ZQMakeWatchable(m_nSeat, bEnable);
  SendRequest(&r.header);
}

// Reports the hand groups as the view holds them now. OnDiyCards is the receiving end, on a true
// watcher's side.
void CZendralDoc::SendDiyCards() {
  const ZQHandArrangement groups = View().GetArrangement();
  // The length follows the groups themselves, so it always matches the bytes.
  std::vector<BYTE> msg = ZQMakeDiyCards(GetOwnUserName(), groups);
  // This pointer looks into msg's own buffer, so msg must not be resized or destroyed before
  // SendRequest has returned.
  const ZQMsgHeader* pMsg = reinterpret_cast<const ZQMsgHeader*>(msg.data());
  Log("【上报理牌结果】%s(%d) username:%s, wLeft:%d， wMid:%d wRight:%d, nLength:%d, "
      "pDIYCard->header.dwLength:%d",
      ZQ_LOGFILE, GetOwnUserName(), int(groups.left.size()), int(groups.mid.size()),
      int(groups.right.size()), int(msg.size()), int(pMsg->dwLength));
  Log("【上报理牌】%s(%d) username:%s", ZQ_LOGFILE, GetOwnUserName());
  SendRequest(pMsg);
}

// Items are read before effects because a count item assigns m_nJipaiNumbers while a count effect
// adds to it. An item amount of 5 and an effect amount of 2 give 7; with the loops swapped the 2
// would be overwritten.
void CZendralDoc::OnPropList(const ZQMsgHeader* pMsg) {
  ZQPropListInfo d;
  if (!ZQReadPropList(pMsg, &d)) return;
  const std::string name = ZQNameText(d.record.szUserName);
  Log("%s(%d)【玩家道具列表消息】szUserName:%s, dwResult:%d, cnEffects:%d, cnItems:%d", ZQ_LOGFILE,
      name.c_str(), int(d.record.header.dwResult), int(d.effects.size()), int(d.items.size()));
  const int nSide = FindPlayer(d.record.szUserName);
  // The test stands after the log line, so a refused list or one for an unknown name still leaves
  // a trace. Below it nSide is a valid index for m_nUsingDouble.
  if (d.record.header.dwResult != 1 || nSide < 0) return;
  if (nSide == kOwnSide) {
    // Only the own list says what the own player owns.
    m_nJipaiNumbers = 0;
    for (const ZQPropItem& it : d.items) {
      if (it.dwPropType == ZQPROP_CARD_COUNTER) {
        if (it.dwEffectType == ZQEFFECT_BY_COUNT) m_nJipaiNumbers = int(it.dwAmount);
        if (it.dwEffectType == ZQEFFECT_BY_TIME) {
          // A counter that runs by time has no count to add. Its id is collected instead, for
          // GetSmallestPropId to choose from.
          m_bCounterOwned = TRUE;
          AddTimedCounterId(int(it.dwPropId));
        }
        Log("%s(%d)【列表 记牌器道具】szUserName:%s, dwPropId:%d, dwEffectType:%d, dwAmount:%d, "
            "m_nJipaiNumbers:%d",
            ZQ_LOGFILE, name.c_str(), int(it.dwPropId), int(it.dwEffectType), int(it.dwAmount),
            m_nJipaiNumbers);
      } else if (it.dwPropType == ZQPROP_DOUBLE_SCORE) {
        Log("%s(%d)【列表 翻倍卡道具】szUserName:%s, dwPropId:%d, dwEffectType:%d, dwAmount:%d, "
            "m_nDoubleNumbers:%d",
            ZQ_LOGFILE, name.c_str(), int(it.dwPropId), int(it.dwEffectType), int(it.dwAmount),
            m_nDoubleNumbers);
      }
    }
    for (const ZQPropEffect& e : d.effects) {
      if (e.dwPropType == ZQPROP_CARD_COUNTER) {
        m_bCounterOwned = TRUE;
        if (e.dwEffectType == ZQEFFECT_BY_COUNT) m_nJipaiNumbers += int(e.dwAmountOrTime);
        // The amount field of a timed effect holds an end time, not a duration. An end 90 seconds
        // ahead stores 90, and one already past stores a negative number.
        if (e.dwEffectType == ZQEFFECT_BY_TIME) m_nRemeberLeftTime = SecondsUntil(e.dwAmountOrTime);
        Log("%s(%d)【列表 记牌器道具效果】szUserName:%s, dwPropType:%d, dwEffectType:%d, "
            "dwAmountOrTime:%d, m_nJipaiNumbers:%d, m_nRemeberLeftTime:%d",
            ZQ_LOGFILE, name.c_str(), int(e.dwPropType), int(e.dwEffectType), int(e.dwAmountOrTime),
            m_nJipaiNumbers, m_nRemeberLeftTime);
      } else if (e.dwPropType == ZQPROP_DOUBLE_SCORE && e.dwEffectType == ZQEFFECT_BY_TIME) {
        m_nDoubleLeftTime = SecondsUntil(e.dwAmountOrTime);
        Log("%s(%d)【列表 翻倍卡道具效果】szUserName:%s, dwPropType:%d, dwEffectType:%d, "
            "pEffect->dwAmountOrTime:%d, m_nDoubleNumbers:%d, m_nDoubleLeftTime:%d",
            ZQ_LOGFILE, name.c_str(), int(e.dwPropType), int(e.dwEffectType), int(e.dwAmountOrTime),
            m_nDoubleNumbers, m_nDoubleLeftTime);
      }
    }
  }
  Log("%s(%d)【道具列表，是否在使用道具】szUserName:%s, m_bUsingJipai:%d, m_nUsingDouble[nSide]:%d",
      ZQ_LOGFILE, name.c_str(), m_bUsingJipai, m_nUsingDouble[nSide]);
  CZQTableView& view = View();
  view.InvalidateCardCounter();
  // The timers depend on the document's own remaining times and not on nSide, so another player's
  // list passes through these tests with the values the own list left.
  if (m_nRemeberLeftTime > 0) view.StartTimer(ZQTIMER_COUNTER_TIME, 1000);
  if (m_nDoubleLeftTime > 0) view.StartTimer(ZQTIMER_DOUBLE_TIME, 1000);
  view.InvalidateCardCounter();
  view.InvalidateDoubleScore(nSide);
}

// The answer to SendUseProp, which may concern any player at the table. The own side's counts and
// times change, while for other sides just the double score mark in m_nUsingDouble can change.
void CZendralDoc::OnUseProp(const ZQMsgHeader* pMsg) {
  ZQUsePropInfo d;
  if (!ZQReadUseProp(pMsg, &d)) return;
  const ZQUsePropRecord& r = d.record;
  const std::string name = ZQNameText(r.szUserName);
  Log("%s(%d)【玩家使用道具消息】szUserName:%s, dwResult:%d, cnEffects:%d", ZQ_LOGFILE,
      name.c_str(), int(r.header.dwResult), int(d.effects.size()));
  // The fixed text takes 32 characters and an int at most 11, so with the closing zero the longest
  // script needs 44 of the 64 bytes.
  char szScript[64];
  std::snprintf(szScript, sizeof szScript, "OnClientCommand('{\"result\":\"%d\"}')",
                int(r.header.dwResult));
  CZQGameFrame& frame = Frame();
  if (r.header.dwResult != 1) {
    // A refusal is passed to the backpack page before the name is looked up, and the return keeps
    // every prop field as it was.
    if (frame.HasBackpack()) frame.RunBackpackScript(szScript);
    return;
  }
  const int nSide = FindPlayer(r.szUserName);
  if (nSide < 0) return;
  // The lambda reads the members when it is called, so the same code prints the values before and
  // after the change.
  auto logValues = [&](const char* pszWhen) {
    Log("%s(%d)【使用道具%s】szUserName:%s, m_bUsingJipai:%d, m_nJipaiNumbers:%d, "
        "m_nUsingDouble:%d, m_nDoubleNumbers:%d, m_nRemeberLeftTime:%d, m_nDoubleLeftTime:%d",
        ZQ_LOGFILE, pszWhen, name.c_str(), m_bUsingJipai, m_nJipaiNumbers, m_nUsingDouble[nSide],
        m_nDoubleNumbers, m_nRemeberLeftTime, m_nDoubleLeftTime);
  };
  logValues("前");
  // There is one card counter state, the own player's, so other sides are left out here. The
  // double score is kept per side because the table shows it for each player.
  if (r.dwPropType == ZQPROP_CARD_COUNTER && nSide == kOwnSide) {
    if (r.bActiveThisRound) m_bUsingJipai = TRUE;
    if (r.dwEffectType == ZQEFFECT_BY_COUNT) m_nJipaiNumbers -= 1;
  } else if (r.dwPropType == ZQPROP_DOUBLE_SCORE) {
    // The effect type itself is stored, not a plain TRUE. OnGameResult hands the array to the
    // score sheet, and SendContinue sets it back to zero.
    if (r.bActiveThisRound) m_nUsingDouble[nSide] = int(r.dwEffectType);
    if (r.dwEffectType == ZQEFFECT_BY_COUNT && nSide == kOwnSide) m_nDoubleNumbers += 1;
  }
  if (nSide == kOwnSide) {
    for (const ZQPropEffect& e : d.effects) {
      if (e.dwPropType == ZQPROP_CARD_COUNTER && e.dwEffectType == ZQEFFECT_BY_TIME) {
        m_nRemeberLeftTime = SecondsUntil(e.dwAmountOrTime);
      } else if (e.dwPropType == ZQPROP_DOUBLE_SCORE && e.dwEffectType == ZQEFFECT_BY_COUNT) {
        // With a nonzero dwPropId the effect's amount plus one replaces the count, including any
        // increment made above; with zero the amount is added to it. If the count is 3 by now and
        // the amount is 4, the first case gives 5 and the second 7.
        m_nDoubleNumbers =
            r.dwPropId ? int(e.dwAmountOrTime) + 1 : m_nDoubleNumbers + int(e.dwAmountOrTime);
      } else if (e.dwPropType == ZQPROP_DOUBLE_SCORE && e.dwEffectType == ZQEFFECT_BY_TIME) {
        m_nDoubleLeftTime = SecondsUntil(e.dwAmountOrTime);
      }
    }
  }
  logValues("后");
  // The page is told after the fields have their new values, so the document is already up to date
  // when the script runs.
  if (frame.HasBackpack()) frame.RunBackpackScript(szScript);
  CZQTableView& view = View();
  if (m_nRemeberLeftTime > 0) view.StartTimer(ZQTIMER_COUNTER_TIME, 1000);
  if (m_nDoubleLeftTime > 0) view.StartTimer(ZQTIMER_DOUBLE_TIME, 1000);
  view.InvalidateDoubleScore(nSide);
  view.InvalidateCardCounter();
}

// A true watcher ignores the message, and a player accepts it just for the own name. The amount
// stays until OnContinue sets it to zero.
void CZendralDoc::OnGiftBeans(const ZQMsgHeader* pMsg) {
  if (IsTrueWatch()) return;
  ZQGiftBeansRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  Log("%s(%d)【收到赠送豆子消息】 szUsername:%s nChargeCoin:%d ", ZQ_LOGFILE,
      ZQNameText(r.szUserName).c_str(), r.nChargeCoin);
  if (!ZQSameName(r.szUserName, GetOwnUserName())) return;
  m_nGiftBeans = r.nChargeCoin;
  View().InvalidateView(TRUE);
}

// The decoration is kept in the frame's array, indexed by side, and not in the document. An
// unknown name ends the handler before that array is touched.
void CZendralDoc::OnDecoration(const ZQMsgHeader* pMsg) {
  ZQDecorationInfo d;
  if (!ZQReadDecoration(pMsg, &d)) return;
  Log("%s(%d)【收到玩家摆件消息】 szUsername:%s, szDecUsername:%s dwItemID:%d, dwItemScore:%d ",
      ZQ_LOGFILE, GetOwnUserName(), ZQNameText(d.record.szUserName).c_str(), int(d.record.dwItemID),
      int(d.record.dwItemScore));
  const int nSide = FindPlayer(d.record.szUserName);
  if (nSide < 0) return;
  SeatDecoration& dec = Frame().m_aDecoration[nSide];
  dec.nItemId = int(d.record.dwItemID);
  dec.nScore = int(d.record.dwItemScore);
  dec.strText1 = d.strText1.c_str();
  dec.strText2 = d.strText2.c_str();
  // Posted after the fields are filled, since the message carries nothing but the side and its
  // receiver has to find the rest in m_aDecoration.
  Frame().PostFrameMessage(WM_ZQ_SEAT_ORNAMENT, 0, nSide);
  View().InvalidateView(TRUE);
}

// The permission is stored for whichever side the seat maps to. A true watcher also repaints the
// own side's table cards and hand when that side's permission changes.
void CZendralDoc::OnWatchable(const ZQMsgHeader* pMsg) {
  ZQWatchableRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  const int nSide = SeatSide(r.wSeat);
  if (nSide < 0) return;
  Player(nSide).bEnableWatch = int(r.bEnableWatch);
  if (IsTrueWatch() && nSide == kOwnSide) {
    Log("%s(%d) m_nSeat:%d OnWatchable 开始", ZQ_LOGFILE, m_nSeat);
    View().InvalidateTableCards(kOwnSide, TRUE);
    View().InvalidateHandArea();
  }
}

void CZendralDoc::OnWatchCards(const ZQMsgHeader* pMsg) {
  ZQWatchCardsInfo d;
  if (!ZQReadWatchCards(pMsg, &d)) return;
  const int nSide = SeatSide(d.record.bySeat);
  Log("%s(%d)【旁观牌数据-------------】nSeat:%d, nCount:%d, nSide:%d ", ZQ_LOGFILE,
      d.record.bySeat, d.record.byCount, nSide);
  if (nSide != kOwnSide) return;
  // The copy is sized by the reader's nCount; the record's byCount is just logged. A count of zero
  // skips the copy, but SetHandCards still runs with 0 and so clears the shown hand.
  if (d.nCount) std::memcpy(m_aHands[kOwnSide], d.aCards, size_t(d.nCount) * sizeof(CardRecord));
  View().SetHandCards(m_aHands[kOwnSide], d.nCount);
  View().InvalidateHandArea();
}

// Useful to a true watcher alone, and then just for the player who sits at the watched side. The
// view may refuse the groups, in which case the last log line says so.
void CZendralDoc::OnDiyCards(const ZQMsgHeader* pMsg) {
  if (!IsTrueWatch()) return;
  ZQDiyCardsInfo d;
  if (!ZQReadDiyCards(pMsg, &d)) return;
  if (!ZQSameName(d.record.szUserName, Player(kOwnSide).szUserName)) return;
  Log("%s(%d)【收到理牌消息】 wLeft:%d, wMid:%d,wRight:%d", ZQ_LOGFILE, d.record.wLeft,
      d.record.wMid, d.record.wRight);
  for (size_t i = 0; i < d.groups.left.size(); ++i)
    for (BYTE v : d.groups.left[i])
      Log("%s(%d)【收到理牌消息---左边】 nLeft:%d, nVal:%d", ZQ_LOGFILE, int(i), v);
  // The middle is a single group, so its size is logged where the left and right loops log a
  // column index.
  for (BYTE v : d.groups.mid)
    Log("%s(%d)【收到理牌消息---中间】 nMid:%d, nVal:%d", ZQ_LOGFILE, int(d.groups.mid.size()), v);
  for (size_t i = 0; i < d.groups.right.size(); ++i)
    for (BYTE v : d.groups.right[i])
      Log("%s(%d)【收到理牌消息---右边】 nRight:%d, nVal:%d", ZQ_LOGFILE, int(i), v);
  if (!View().ShowArrangement(d.groups))
    Log("%s(%d)【收到理牌消息】 分组无效，不予显示", ZQ_LOGFILE);
}

void CZendralDoc::OnGameShow(const ZQMsgHeader*) {
  CZendralApp& app = App();
  if (app.m_bWatch) app.ShowMainWindowForPlay();
  // The start scores are refreshed once OnGameResult has counted at least one round, and only if a
  // chat view exists.
  if (app.m_nGameCounter > 0 && m_pChatView) m_pChatView->RefreshStartScores();
  app.m_bGameShown = TRUE;
  m_pSounds->SetEnabled(TRUE);
}

void CZendralDoc::OnRoomText(const ZQMsgHeader* pMsg) {
  const std::string text = ZQReadText(pMsg, sizeof(ZQMsgHeader));
  View().ShowNoticeWindow(CString(text.c_str()));
  m_strRoomText = text.c_str();
}

// The raw message goes to the frame unread. While no frame exists the silent one drops it.
void CZendralDoc::OnAdNotify(const ZQMsgHeader* pMsg) { Frame().NotifyDocWindow(pMsg); }

void CZendralDoc::OnNetSkinData(const ZQMsgHeader* pMsg) {
  const size_t nSize = ZQMsgSize(pMsg);
  // At least one byte must follow the offset. The test also protects the unsigned subtraction
  // below: a message one byte shorter than the offset would otherwise wrap to a huge length.
  if (nSize <= ZQ_NET_SKIN_DATA) return;
  App().m_skinPackage.HandleNetSkinData(
      reinterpret_cast<const char*>(ZQMsgAt(pMsg, ZQ_NET_SKIN_DATA)),
      int(std::min<size_t>(nSize - ZQ_NET_SKIN_DATA, INT32_MAX)));
}

void CZendralDoc::OnNoticeText(const ZQMsgHeader* pMsg) {
  ZQFeedbackUrlRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  // The address follows the record in the message. When bPresent is zero the view keeps the
  // address it had.
  if (r.bPresent) View().m_strFeedbackUrl = ZQReadText(pMsg, sizeof r).c_str();
}

void CZendralDoc::OnTableState(const ZQMsgHeader* pMsg) {
  ZQTableStateRecord r;
  if (!ZQReadRecord(pMsg, &r)) return;
  m_nTableState = r.nValue;
  View().InvalidateView(TRUE);
  View().UpdateView();
}

void CZendralDoc::OnRoomData(const ZQMsgHeader* pMsg) {
  ZQRoomDataRecord r;
  // Asking for the reply header alone lets a short refusal through to the dwResult test. The data
  // bytes are checked separately before they are copied, and until then m_abRoomData keeps its old
  // contents.
  if (!ZQReadRecord(pMsg, sizeof(ZQReplyHeader), &r)) return;
  if (r.header.dwResult == 0) return;
  if (!ZQMsgHolds(pMsg, offsetof(ZQRoomDataRecord, abyData), sizeof r.abyData)) return;
  std::memcpy(m_abRoomData, r.abyData, sizeof m_abRoomData);
}
