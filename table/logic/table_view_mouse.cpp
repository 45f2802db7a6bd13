/*
 * Turns mouse input at the table into card selection, hover effects and commands. A press on a
 * hand card toggles it and captures the mouse; while the capture lasts, dragging toggles each
 * further card the pointer enters, with m_nLastHit carrying the last card between press, drag and
 * release. On release, ClickState() copies the document's and view's state, ResolveClick() turns
 * the point into one action, and ExecuteClick() passes it to a window, a turn button or a command.
 * If no action results, ClickOutsideTheButtons() tries the avatars and may drop the selection.
 */
#include "table/logic/table_view_logic.h"

#include "game/game_socket.h"
#include "game/player_info.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/table_text.h"
#include "table/logic/table_view_detail.h"

#include <algorithm>

// ---- the mouse ------------------------------------------------------------------------------

void CTableViewLogic::PlayClickSound() {
  CZendralDoc& doc = *m_pDoc;
  if (!doc.m_bSound) return;
  doc.PlayWaveFile(doc.m_strExeDir + "\\sound\\1.按钮音效1.wav");
}

// Applies one card hit for both the press and the drag. The same value goes to the hand toggle and
// the column toggle, so the two selections must be changed as a pair.
void CTableViewLogic::ToggleHit(int nValue, BOOL bTurnWasMine) {
  CZendralDoc& doc = *m_pDoc;
  ToggleHandCard(nValue);
  ToggleColumnCard(nValue);
  // Take-out becomes pressable only with a selection, on the own turn and with at least one hint
  // available. Otherwise the buttons keep their states, even when the toggle has just emptied the
  // selection.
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
  // A miss is stored as well: -1 tells ClickOutsideTheButtons() that the press began off the
  // cards, so the release may clear the selection.
  m_nLastHit = HitTestHand(pt);
  if (m_nLastHit < 0) return;
  // The capture marks a drag in progress: OnMouseMove() toggles cards only while it is held, and a
  // press that misses the hand never takes it.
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
              ZQ_LOGPOS(kLogGameView), pt.x, pt.y, r.left, r.right, r.top, r.bottom);
      FocusAvatar(side);
    }
    SetHandCursor();
  }
  // Under trust play the pointer over the hand does nothing further: neither hover pictures nor
  // drag selection are updated there.
  if (doc.m_bTrustPlay && l.GetHandRect().Contains(pt)) return;
  const int nPhase = doc.m_nSchedule;
  if (nPhase == SCHEDULE_RESULT) return;
  m_bStartHover = m_hot.rcStart.Contains(pt) && m_bShowStart;
  if (nPhase == SCHEDULE_READY) InvalidateRect(m_hot.rcStart, TRUE);
  ShowDoubleScoreTip(pt);
  TrackOrnaments(pt);
  // Watchers and partner mode still get the tips and ornaments handled above, but no button hover
  // and no card dragging.
  if (doc.App().m_bTrueWatch || doc.m_nPartnerMode > 0) return;
  TrackButtonHover(pt);
  if (!HasMouseCapture()) return;
  // A move without the left button means the drag ended without its button-up reaching this view,
  // so the capture is given up here.
  if (!bLeftDown) {
    ReleaseMouse();
    return;
  }
  if (nPhase != SCHEDULE_PLAY && nPhase != SCHEDULE_TRIBUTE && nPhase != SCHEDULE_RETURN) return;
  const int nHit = HitTestHand(pt);
  // Toggles once per card entered, not once per move. Pressing on card 5, then moving to 6 and
  // back to 5, toggles 5, 6 and 5 again, leaving 5 as it began. A gap between cards does not reset
  // m_nLastHit, so leaving 5 and returning straight to it changes nothing.
  if (nHit < 0 || nHit == m_nLastHit) return;
  m_nLastHit = nHit;
  ToggleHit(nHit, doc.m_nCurSide == kOwnSide);
  InvalidateAroundPoint(pt);
}

void CTableViewLogic::TrackButtonHover(ZQPt pt) {
  // A shown action button takes its hover picture under the pointer and gives it
  // back when the pointer leaves; hidden and disabled buttons keep their states.
  if (m_bPlateChoice) return;
  const TableLayout& l = Layout();
  BOOL bChanged = FALSE;
  for (int nButton : {ZQBTN_TAKEOUT, ZQBTN_PASS, ZQBTN_SEARCH}) {
    int& nState = m_anButtonState[nButton];
    // Touching other states here would make a hidden or disabled button pressable just by pointing
    // at it.
    if (nState != ZQBS_NORMAL && nState != ZQBS_HOVER) continue;
    const int nWant = l.rcButton[nButton].Contains(pt) ? ZQBS_HOVER : ZQBS_NORMAL;
    if (nWant == nState) continue;
    nState = nWant;
    bChanged = TRUE;
  }
  // One repaint covers the row, and only after a real change, so moving within a button does not
  // redraw it each time.
  if (bChanged) InvalidateButtons();
}

void CTableViewLogic::ShowDoubleScoreTip(ZQPt pt) {
  CZendralDoc& doc = *m_pDoc;
  const ZQRect& mark = m_hot.rcDoubleMark;
  // Only a 25-pixel strip of the mark reacts: with mark.left at 100 the zone runs from 128 to 153,
  // over the mark's full height.
  const ZQRect zone{mark.left + 28, mark.top, mark.left + 53, mark.bottom};
  if (!zone.Contains(pt) || doc.m_nUsingDouble[kOwnSide] <= 0 || IsBubbleTipVisible() ||
      doc.m_nSchedule <= SCHEDULE_READY || doc.App().m_bTrueWatch)
    return;
  // The own double-score card in use holds its effect type.
  const int nType = doc.m_nUsingDouble[kOwnSide];
  // The text stays empty for an effect type that is neither timed nor counted, and then no tip
  // appears.
  CString text;
  if (nType == int(ZQEFFECT_BY_TIME))
    text = (" 有效期 " + FormatSeconds(doc.m_nDoubleLeftTime)).c_str();
  else if (nType == int(ZQEFFECT_BY_COUNT))
    text.Format("剩余%d局（含当局）", doc.m_nDoubleNumbers);
  if (!text.IsEmpty()) ShowBubbleTip(text, pt, pt.x + 100, pt.y + 5);
}

void CTableViewLogic::TrackOrnaments(ZQPt pt) {
  // Ornament rectangles are kept in screen coordinates, so the pointer is converted once and
  // compared there.
  const ZQPt screen = ClientToScreen(pt);
  CZQGameFrame& frame = m_pDoc->Frame();
  // The frame keeps its ornaments by side.
  for (int side = 0; side < kSideCount; ++side) {
    const RECT& rc = frame.m_aDecoration[side].rcScreen;
    const BOOL bIn = ZQRect{rc.left, rc.top, rc.right, rc.bottom}.Contains(screen);
    // Work is done only when the pointer enters or leaves an ornament; the stored flag is what
    // tells a crossing from a move inside it.
    if (bIn == m_abOrnamentHover[side]) continue;
    m_abOrnamentHover[side] = bIn;
    InvalidateHandArea();
    InvalidateTableCards(side, TRUE);
    // The tip's own box: it lies beside the ornament, wherever that is.
    InvalidateRect(OrnamentTip(side).rcBox, TRUE);
  }
}

// Moves the ornament's screen rectangle into client pixels by subtracting the screen position of
// the client's corner, then lets the layout place the tip for the slot that side is shown in. With
// the corner at x 200, an ornament at screen x 260 lands at client x 60.
DecorationTip CTableViewLogic::OrnamentTip(int nSide) {
  const SeatDecoration& dec = m_pDoc->Frame().m_aDecoration[nSide];
  const ZQPt origin = ClientToScreen(ZQPt{0, 0});
  const ZQRect r{dec.rcScreen.left - origin.x, dec.rcScreen.top - origin.y,
                 dec.rcScreen.right - origin.x, dec.rcScreen.bottom - origin.y};
  return LayoutDecorationTip(Layout().Slot(nSide), r, static_cast<const char*>(dec.strText1),
                             static_cast<const char*>(dec.strText2), dec.nScore);
}

// Gathers what ResolveClick() needs to judge a click. It is built afresh for each release because
// a command may change the phase, the turn or the buttons.
TableClickState CTableViewLogic::ClickState() {
  CZendralDoc& doc = *m_pDoc;
  TableClickState s;
  s.nPhase = doc.m_nSchedule;
  s.bPlayer = !doc.App().m_bTrueWatch;
  s.bFree = doc.m_nPartnerMode == 0;
  // Either flag counts as being on trust, so a trust that is being left is treated like one still
  // running.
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
  // Relies on the four button numbers being consecutive, from take-out to cannot-take.
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) SetButtonState(b, ZQBS_HIDDEN);
}

void CTableViewLogic::OnLButtonUp(ZQPt pt) {
  // The drag ends before the click is resolved, so a window opened by the click does not start
  // with the mouse still captured by the table.
  if (HasMouseCapture()) ReleaseMouse();
  const TableClickResult r = ResolveClick(Layout(), m_hot, ClickState(), pt);
  if (r.action == TableClick::kNone) {
    ClickOutsideTheButtons(pt);
    return;
  }
  // Some buttons sound as they are pressed: the setup button before its dialog runs.
  if (r.bSound && r.bSoundFirst) PlayClickSound();
  ExecuteClick(r);
  if (r.bSound && !r.bSoundFirst) PlayClickSound();
}

namespace {

// The window a click on a picture opens, for the pictures that open one.
bool WindowOfClick(TableClick action, TableWindow* pWindow) {
  switch (action) {
    case TableClick::kSetup:
      *pWindow = TableWindow::kSetup;
      return true;
    case TableClick::kBuyCounter:
      *pWindow = TableWindow::kBuyCounter;
      return true;
    case TableClick::kBackpack:
      *pWindow = TableWindow::kBackpack;
      return true;
    case TableClick::kHelp:
      *pWindow = TableWindow::kHelp;
      return true;
    case TableClick::kHistory:
      *pWindow = TableWindow::kHistory;
      return true;
    case TableClick::kShop:
      *pWindow = TableWindow::kShop;
      return true;
    default:
      return false;
  }
}

bool IsActionButton(TableClick action) {
  return action == TableClick::kTakeOut || action == TableClick::kPass ||
         action == TableClick::kSearch || action == TableClick::kCannotTake;
}

}  // namespace

// Tries the window pictures first, then the turn's buttons, then the remaining commands. The
// window variable is written only when WindowOfClick() returns true, so it must not be read
// otherwise.
void CTableViewLogic::ExecuteClick(const TableClickResult& r) {
  TableWindow window;
  if (WindowOfClick(r.action, &window)) {
    OpenWindow(window);
    return;
  }
  if (IsActionButton(r.action)) {
    ExecuteActionButton(r.action);
    return;
  }
  CZendralDoc& doc = *m_pDoc;
  switch (r.action) {
    case TableClick::kDetrust:
      doc.Log("OnLButtonDown%s(%d) 解除托管", ZQ_LOGPOS(kLogGameView));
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
    case TableClick::kUseCounter:
      OnUseCounterButton();
      break;
    case TableClick::kFlush:
      OnFlushButton(r.nSuit);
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
      OnExitButton();
      break;
    case TableClick::kStart:
      // The start button is hidden before the command runs, so a second click cannot find it while
      // OnStart() works.
      ShowStartButton(FALSE);
      OnStart();
      break;
    default:
      break;
  }
}

void CTableViewLogic::OnUseCounterButton() {
  CZendralDoc& doc = *m_pDoc;
  const int nId = doc.GetSmallestPropId();
  // An id of -1 means there is no prop to use. It has to be caught before the cast, which would
  // turn it into 4294967295.
  if (nId != -1) doc.SendUseProp(DWORD(nId), 1);
}

void CTableViewLogic::OnFlushButton(int nSuit) {
  CZendralDoc& doc = *m_pDoc;
  // The suit changes only the log line; the selection below runs the same way for each of them.
  switch (nSuit) {
    case kSuitSpades:
      doc.Log("OnLButtonDown%s(%d) 点击同花顺黑桃", ZQ_LOGPOS(kLogGameView));
      break;
    case kSuitHearts:
      doc.Log("OnLButtonDown%s(%d) 点击同花顺红桃", ZQ_LOGPOS(kLogGameView));
      break;
    case kSuitClubs:
      doc.Log("OnLButtonDown%s(%d) 点击同花顺梅花 color:%d", ZQ_LOGPOS(kLogGameView), nSuit);
      break;
    default:
      doc.Log("OnLButtonDown%s(%d) 点击同花顺方片 color:%d", ZQ_LOGPOS(kLogGameView), nSuit);
      break;
  }
  SelectFlush(nSuit);
}

void CTableViewLogic::InvalidateCurrentSideCards() {
  // Reads the side at the moment of the call, so after a take-out or pass it repaints whichever
  // side the document then names. A side of -1 has no cards to repaint.
  const int nSide = m_pDoc->m_nCurSide;
  if (nSide != -1) InvalidateTableCards(nSide, TRUE);
}

// The four buttons of the turn: each hides the row (the cannot-take button all
// four of it) and repaints its own place.
void CTableViewLogic::ExecuteActionButton(TableClick action) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  auto hideThree = [this] {
    for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_SEARCH; ++b) SetButtonState(b, ZQBS_HIDDEN);
  };
  switch (action) {
    case TableClick::kTakeOut:
      // Hiding comes before the command, so button states set by OnTakeOut() are not overwritten
      // afterwards.
      hideThree();
      OnTakeOut();
      InvalidateRect(l.rcButton[kLayTakeOut], TRUE);
      InvalidateCurrentSideCards();
      break;
    case TableClick::kPass:
      doc.Log("OnLButtonDown%s(%d) 点击不出", ZQ_LOGPOS(kLogGameView));
      hideThree();
      InvalidateRect(l.rcButton[kLayPass], TRUE);
      OnPass();
      InvalidateCurrentSideCards();
      break;
    case TableClick::kSearch:
      // A hint does not end the turn, so the row is not hidden here; the hand area is repainted
      // because the hint can change the selection.
      OnHint();
      InvalidateRect(l.rcButton[kLaySearch], TRUE);
      InvalidateHandArea();
      break;
    case TableClick::kCannotTake:
      doc.Log("OnLButtonDown%s(%d) 点击要不起", ZQ_LOGPOS(kLogGameView));
      HideActionButtons();
      InvalidateRect(l.rcButton[kLayCannotTake], TRUE);
      OnPass();
      InvalidateCurrentSideCards();
      break;
    default:
      break;
  }
}

// No button took the click: the avatars, then a miss clears the selection.
void CTableViewLogic::ClickOutsideTheButtons(ZQPt pt) {
  CZendralDoc& doc = *m_pDoc;
  const BOOL bWatch = doc.App().m_bTrueWatch;
  for (int side = 0; side < kSideCount; ++side) {
    if (!AvatarContains(side, pt)) continue;
    // A watcher opens the menu of the avatar that was clicked. A player's left click goes to the
    // own avatar's window, whichever avatar was hit.
    if (bWatch)
      PostAvatarMessage(side, WM_ZQ_AVATAR_WATCH_MENU, 3);
    else
      PostAvatarMessage(kOwnSide, WM_ZQ_AVATAR_MENU, 0);
  }
  if (bWatch || doc.m_bActionPending || doc.m_nPartnerMode != 0 || doc.App().IsSending()) return;
  const int nPhase = doc.m_nSchedule;
  // The selection is dropped only if both press and release missed the cards. After a press on
  // card 12 and a release on the bare table, m_nLastHit is still 12, so the drag's selection
  // survives.
  if (HitTestHand(pt) < 0 && m_nLastHit < 0) {
    DeselectAll();
    // With nothing selected there is nothing to take out, so the button is disabled on the own
    // turn, unless the cannot-take button is the one on show.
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
    // Side 1 gets no menu at tables of three players or fewer. Unlike the left button, a right
    // click posts to the avatar under the pointer, also for players.
    if (side == 1 && doc.App().m_nPlayerCount <= 3) continue;
    if (AvatarContains(side, pt)) PostAvatarMessage(side, WM_ZQ_AVATAR_WATCH_MENU, 3);
  }
}
