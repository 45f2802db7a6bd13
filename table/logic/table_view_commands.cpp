/*
 * Carries out the player's commands: selecting and playing cards, passing, hints, tribute, trust,
 * arranging the hand and the window's own buttons. The selection is held twice, in the document's
 * own hand and in the column groups of m_hand, and both have to change together; m_nSelected
 * counts the flags in the document's hand. Commands first test the turn, the phase or the watching
 * state where these matter, then update selection and buttons, and leave the sending to the
 * document.
 */
#include "table/logic/table_view_logic.h"

#include "framework/widgets/zq_web_address.h"
#include "game/game_socket.h"
#include "game/player_info.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/table_text.h"
#include "table/logic/table_view_detail.h"

#include <algorithm>
#include <cstring>
#include <string>

using table_detail::CopySelected;
using table_detail::OwnCount;

namespace {

constexpr int kMaxArranged = 10;
constexpr COLORREF kScreenshotTextColour = 0xFF0000;
constexpr int kScreenshotTextSize = 10;

// The name whose chat lines the notice bar echoes (room data, 20 bytes).
std::string EchoName(const CZendralDoc& doc) {
  // The name may fill the whole array without a terminator, so the scan is bounded by the array's
  // size.
  const char* p = reinterpret_cast<const char*>(doc.m_abRoomData);
  size_t n = 0;
  while (n < sizeof doc.m_abRoomData && p[n]) ++n;
  return std::string(p, n);
}

}  // namespace

// ---- commands -------------------------------------------------------------------------------

void CTableViewLogic::ToggleHandCard(int nValue) {
  CardRecord* pHand = m_pDoc->m_aHands[kOwnSide];
  const int n = OwnCount(*m_pDoc);
  // The first record with this byVal is switched and the search ends; a value not in the hand
  // changes nothing.
  for (int i = 0; i < n; ++i) {
    if (pHand[i].byVal != nValue) continue;
    if (pHand[i].bySelected) {
      pHand[i].bySelected = 0;
      // SelectCardsLike may have copied bHun from a hint, and it must not outlast the selection.
      pHand[i].bHun = 0;
      --m_nSelected;
    } else {
      pHand[i].bySelected = 1;
      ++m_nSelected;
    }
    return;
  }
}

// Switches the flag on the card's copy in m_hand and leaves the document's hand alone. On the own
// turn it then sets the buttons from a count of the document's hand, so a caller has to change
// that hand first.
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
  // Once a group has found the card, the short-circuit skips the later groups, so at most one copy
  // is switched.
  for (auto& c : m_hand.m_aLeftCols) bDone = bDone || toggle(c.aCards.data(), c.Count());
  bDone = bDone || toggle(m_hand.m_aMid, m_hand.m_nMidCount);
  for (auto& c : m_hand.m_aRightCols) bDone = bDone || toggle(c.aCards.data(), c.Count());
  CZendralDoc& doc = *m_pDoc;
  // While the cannot-take button shows, a selection does not bring the other buttons back.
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

// Plays the selected cards once the turn tests pass. Six cards that read both as pairs and as
// triples wait for OnPlateChoice, an invalid type is refused with a message, and the rest goes to
// PlaySelectedCards.
void CTableViewLogic::OnTakeOut() {
  // SetSchedule starts this timer when the own side opens with its last card. The click stops it
  // even if the tests below refuse the play.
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
    // Each test gets a fresh copy, so neither depends on what the other does to the array.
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
      // Nothing is sent yet: the selection stays in the hand until the answer arrives in
      // OnPlateChoice.
      m_bPlateChoice = TRUE;
      InvalidateButtons();
      return;
    }
  }
  // The copy serves the type check and the log; PlaySelectedCards is passed no cards, so the
  // selection in the hand must still stand when it is called.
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
    // With the selection gone there is nothing to play, so take-out is disabled and the others
    // return to their state at the start of the turn.
    DeselectAll();
    SetButtonState(ZQBTN_TAKEOUT, ZQBS_DISABLED);
    SetButtonState(ZQBTN_CANNOT_TAKE, ZQBS_HIDDEN);
    SetButtonState(ZQBTN_PASS, doc.m_bFirstTakeOut ? ZQBS_HIDDEN : ZQBS_NORMAL);
    SetButtonState(ZQBTN_SEARCH, doc.m_bFirstTakeOut ? ZQBS_DISABLED : ZQBS_NORMAL);
    InvalidateButtons();
    return;
  }
  // The loop relies on the four button ids being consecutive, from take-out to cannot-take.
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) SetButtonState(b, ZQBS_HIDDEN);
  InvalidateButtons();
  doc.PlaySelectedCards();
}

void CTableViewLogic::OnPlateChoice(BOOL bTriples) {
  if (!m_bPlateChoice) return;
  // Cleared before the play, so a second answer to the same question returns at the test above.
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
  // A refused click leaves the start button showing.
  if (doc.m_bOverTimeSent || doc.App().IsSending()) return;
  ShowStartButton(FALSE);
  if (doc.m_nSchedule == SCHEDULE_READY) doc.SendContinue();
  // SetCurrentSide takes the turn's seconds from m_nOverTime, so the saved value applies to the
  // clocks started after this.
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
  // The passed cards stay in the hand, so their selection is dropped.
  DeselectAll();
}

// Selects in the own hand the cards given, usually a hint's, along with their replacement data.
// The column copies are switched rather than set, so the selection must be empty beforehand;
// OnHint and SelectFlush call DeselectAll first.
void CTableViewLogic::SelectCardsLike(const CardRecord* pCards, int nCount) {
  CZendralDoc& doc = *m_pDoc;
  CardRecord* pHand = doc.m_aHands[kOwnSide];
  const int n = OwnCount(doc);
  for (int k = 0; k < nCount; ++k) {
    for (int i = 0; i < n; ++i) {
      // Skipping selected records lets two given cards with the same byVal take two different
      // records.
      if (pHand[i].byVal != pCards[k].byVal || pHand[i].bySelected) continue;
      pHand[i].bySelected = 1;
      pHand[i].bHun = pCards[k].bHun;
      pHand[i].nReplacedColor = pCards[k].nReplacedColor;
      pHand[i].nReplacedWhat = pCards[k].nReplacedWhat;
      ToggleColumnCard(pHand[i].byVal);
      break;
    }
  }
  // Counted once from the hand: on the own turn the column toggle counts already.
  CountSelected();
}

void CTableViewLogic::OnHint() {
  StopTimer(ZQTIMER_PLAY_LAST_CARD);
  CZendralDoc& doc = *m_pDoc;
  if (doc.App().m_bTrueWatch || doc.m_nCurSide != kOwnSide) return;
  TakeFocus();
  // A search without result keeps the current selection and the hint index.
  if (doc.Search(kOwnSide) == 0) return;
  const CardHint hint = doc.GetHint(doc.m_nHintIndex);
  // The next click asks for the following hint.
  ++doc.m_nHintIndex;
  DeselectAll();
  // The count is clamped because it bounds the loop over the hint's cards.
  SelectCardsLike(hint.aCards, std::clamp(int(hint.nCardCount), 0, kMaxHandCards));
  RedrawHand(kOwnSide);
  if (m_nSelected > 0 && !doc.m_bTrustPlay) {
    SetButtonState(ZQBTN_TAKEOUT, ZQBS_NORMAL);
    InvalidateButtons();
  }
}

void CTableViewLogic::OnSortOrder() {
  m_pDoc->ToggleSortOrder();
  // The order changes in any phase, but the hand is redrawn here during play only.
  if (m_pDoc->m_nSchedule == SCHEDULE_PLAY) RedrawHand(kOwnSide);
}

void CTableViewLogic::CancelTrust() {
  // Trust is withdrawn only while bit 0 of the leave flags is set.
  if (m_pDoc->Socket().m_dwLeaveFlags & 1) m_pDoc->SendTrust(0);
}

void CTableViewLogic::OnTrustButton() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_PLAY || doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  doc.Log("OnLButtonDown%s(%d) 点击托管", ZQ_LOGPOS(kLogGameView));
  doc.SendTrust(1);
}

// Gives or returns the one selected card, depending on the phase. TRUE means that the document
// reported the card as sent.
BOOL CTableViewLogic::OnTributeButton() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.App().m_bTrueWatch || CountSelected() != 1) return FALSE;
  if (doc.m_nSchedule == SCHEDULE_TRIBUTE && m_nShangGong == 1) {
    doc.Log("OnLButtonDown%s(%d) 点击上贡", ZQ_LOGPOS(kLogGameView));
    if (doc.SendShangGong() != 1) return FALSE;
    // Cleared only after a successful send, so after a failure the button's state still allows
    // another try.
    m_nShangGong = 0;
    return TRUE;
  }
  if (doc.m_nSchedule == SCHEDULE_RETURN && m_nHuanGong == 1) {
    doc.Log("OnLButtonDown%s(%d) 点击还贡", ZQ_LOGPOS(kLogGameView));
    if (doc.SendHuanGong() != 1) return FALSE;
    m_nHuanGong = 0;
    return TRUE;
  }
  return FALSE;
}

void CTableViewLogic::OnContinueButton() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.m_nSchedule != SCHEDULE_RESULT || doc.App().m_bTrueWatch) return;
  doc.Log("OnLButtonDown%s(%d) 继续游戏", ZQ_LOGPOS(kLogGameView));
  m_bResultButtons = FALSE;
  doc.SendContinue();
  doc.SetSchedule(SCHEDULE_READY);
}

void CTableViewLogic::OnExitButton() {
  CZendralDoc& doc = *m_pDoc;
  doc.Log("OnLButtonDown%s(%d) 退出", ZQ_LOGPOS(kLogGameView));
  m_bResultButtons = FALSE;
  // The game is over: the deferred close asks nothing more of the player.
  doc.Socket().SendByeAndClose();
  // Posted rather than called, so the close is handled after this click has returned.
  doc.Frame().PostFrameMessage(WM_ZQ_DEFERRED_CLOSE, 0, 0);
}

void CTableViewLogic::OnWatchToggle() {
  CZendralDoc& doc = *m_pDoc;
  if (doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  doc.SetEnableWatch(!doc.Player(kOwnSide).bEnableWatch);
}

void CTableViewLogic::OnArrange() {
  CZendralDoc& doc = *m_pDoc;
  // CountSelected also refreshes m_nSelected, which the limit below reads.
  if (CountSelected() == 0) return;
  if (m_nSelected > kMaxArranged) {
    SendGameMessage("理牌最多不能超出10张请重新选择");
    return;
  }
  CardRecord aCards[kMaxHandCards];
  const int n = CopySelected(doc, aCards, true);
  const int nType = doc.GetCardType(aCards, n);
  // The type is passed along with the cards; unlike OnTakeOut, this does not refuse an invalid
  // one.
  m_hand.MakeColumn(aCards, n, nType, doc);
  ResortMiddle(TRUE);
  // Sent last, when the new column stands and the middle group is sorted again.
  doc.SendDiyCards();
}

void CTableViewLogic::OnRestore() {
  CZendralDoc& doc = *m_pDoc;
  // With nothing selected the whole hand is sorted and grouped anew; otherwise only the selected
  // cards go back to the middle group.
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

// Selects the next straight flush of the suit, so repeated clicks go round its hints.
void CTableViewLogic::SelectFlush(int nSuit) {
  TakeFocus();
  CZendralDoc& doc = *m_pDoc;
  // Another suit starts again from the first hint.
  if (nSuit != m_nFlushSuit) {
    m_nFlushSuit = nSuit;
    doc.m_nFlushIndex = 0;
  }
  const int nCount = doc.GetFlushCount();
  // The number of hints may have shrunk since the last click, so the index is brought back into
  // range before use.
  if (doc.m_nFlushIndex >= nCount) doc.m_nFlushIndex = 0;
  if (nCount <= 0) return;
  const int nStart = doc.m_nFlushIndex;
  int nFound = -1;
  // The two loops search in a ring: with 4 hints and a start of 2 they try 2, 3, 0 and 1. A hit at
  // 3 sets the index to 4, which the last line turns into 0.
  for (int i = nStart; i < nCount && nFound < 0; ++i)
    if (doc.GetFlushHint(i).nColor == nSuit) nFound = i;
  for (int i = 0; i < nStart && nFound < 0; ++i)
    if (doc.GetFlushHint(i).nColor == nSuit) nFound = i;
  if (nFound >= 0) {
    const CardHint hint = doc.GetFlushHint(nFound);
    DeselectAll();
    SelectCardsLike(hint.aCards, std::clamp(int(hint.nCardCount), 0, kMaxHandCards));
    RedrawHand(kOwnSide);
    // Flushes can be selected outside the own turn too, but take-out is enabled only when a play
    // is possible.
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
  // An empty text means that the line is not from the echo name or lacks the expected form.
  if (!text.empty()) AddNoticeText(text.c_str());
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
  // Read after the switch, so the two buttons show the new direction, one visible and the other
  // hidden.
  const BOOL bOn = doc.GetDirection() != 0;
  ShowDirectionButton(ID_ZQ_DIRECTION, bOn);
  ShowDirectionButton(ID_ZQ_DIRECTION2, !bOn);
  PlaceAvatars();
  InvalidateView(TRUE);
  // The marker's slot depends on the direction, so it moves even though the turn does not.
  PlaceClock();
  // The left and right seats traded places: their ornaments follow them.
  for (int side = 0; side < kSideCount; ++side)
    if (side != kOwnSide && side != kPartnerSide)
      doc.Frame().PostFrameMessage(WM_ZQ_SEAT_ORNAMENT, 0, side);
}

void CTableViewLogic::OnFeedback() {
  // The address comes from the server: only a web page is opened, never a
  // program or a file.
  if (ZQIsWebAddress(std::string(m_strFeedbackUrl))) {
    OpenAddress(m_strFeedbackUrl);
    return;
  }
  m_pDoc->Log("%s(%d) feedback address not opened: not an http or https address",
              ZQ_LOGPOS(kLogGameView));
}

void CTableViewLogic::OnScreenshot() {
  // The application's picture of the whole main window, in the snapshot folder.
  char szPath[MAX_PATH] = {};
  // Without a saved picture no line goes to the chat.
  if (!m_pDoc->App().SnapshotWindow(szPath, sizeof szPath)) return;
  CString line;
  line.Format("截图文件保存在:%s", szPath);
  AddChatText(line, kScreenshotTextColour, kScreenshotTextSize);
}
