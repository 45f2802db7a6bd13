/*
 * Turns a point on the table into one action by testing rectangles in a fixed order; the first one
 * that contains the point and whose conditions hold wins. Nothing is carried out here: the result
 * only names the action, its sound and, for a flush button, the suit. Where rectangles overlap,
 * the order of the tests decides, so moving a test can change what a click does.
 */
#include "table/logic/table_clicks.h"

namespace {

// A suit of -1 marks an action that has none.
TableClickResult Do(TableClick a, bool bSound, int nSuit = -1) {
  TableClickResult r;
  r.action = a;
  r.bSound = bSound;
  r.nSuit = nSuit;
  return r;
}

// The buttons that sound as they are pressed, before what they do.
TableClickResult SoundFirst(TableClick a) {
  TableClickResult r = Do(a, true);
  r.bSoundFirst = true;
  return r;
}

// States 1 and 2 let a button take clicks, any other value does not.
bool Shown(int nState) { return nState == 1 || nState == 2; }

// The flush buttons, then arrange and restore; kNone when the point is on none.
TableClickResult HandTools(const TableLayout& l, const TableHotRects& hot, ZQPt pt) {
  static const int kSuitOrder[] = {kSuitSpades, kSuitHearts, kSuitClubs, kSuitDiamonds};
  for (int suit : kSuitOrder)
    if (hot.rcFlush[suit].Contains(pt)) return Do(TableClick::kFlush, true, suit);
  if (l.rcButton[kLayArrange].Contains(pt)) return Do(TableClick::kArrange, true);
  if (l.rcButton[kLayRestore].Contains(pt)) return Do(TableClick::kRestore, true);
  return TableClickResult();
}

}  // namespace

TableClickResult ResolveClick(const TableLayout& l, const TableHotRects& hot,
                              const TableClickState& s, ZQPt pt) {
  const bool bPlayer = s.bPlayer, bFree = s.bFree;
  const ZQRect& rcTakeOut = l.rcButton[kLayTakeOut];
  const ZQRect& rcSearch = l.rcButton[kLaySearch];
  // Tested ahead of everything else, so it wins in any phase while the player is on trust.
  if (s.bOnTrust && bPlayer && hot.rcDetrust.Contains(pt)) return SoundFirst(TableClick::kDetrust);
  // While this choice is open, the search and take-out places carry other meanings, so they are
  // tested before the ordinary buttons. A click elsewhere goes on to the tests below.
  if (s.bPlateChoice && bPlayer && bFree) {
    if (rcSearch.Contains(pt)) return Do(TableClick::kPlateTriples, false);
    if (rcTakeOut.Contains(pt)) return Do(TableClick::kPlatePairs, false);
  }
  if (hot.rcIconToggle.Contains(pt))
    return Do(s.bIconBarOpen ? TableClick::kIconBarClose : TableClick::kIconBarOpen, false);
  if (hot.rcWatch.Contains(pt) && bPlayer && bFree) return SoundFirst(TableClick::kWatch);
  if (hot.rcSetup.Contains(pt)) return SoundFirst(TableClick::kSetup);
  if (s.bTimedCounterOwned && !s.bCounterInUse && hot.rcUseItem.Contains(pt) && bPlayer)
    return Do(TableClick::kUseCounter, false);
  // Buying needs both a count of 0 or less and no counter in use. Otherwise the click ends here
  // with kEnd and does not reach the later tests.
  if (hot.rcCounterIcon.Contains(pt) && bPlayer)
    return Do(s.nCounterCount <= 0 && !s.bCounterInUse ? TableClick::kBuyCounter : TableClick::kEnd,
              false);
  if (hot.rcBackpack.Contains(pt) && bPlayer) return Do(TableClick::kBackpack, false);
  if (hot.rcHelp.Contains(pt)) return Do(TableClick::kHelp, false);
  const bool bBeforePlay =
      s.nPhase == kPhaseTribute || s.nPhase == kPhaseReturn || s.nPhase == kPhaseStartTrick;
  if (bBeforePlay && bPlayer && bFree) {
    const TableClickResult r = HandTools(l, hot, pt);
    // kNone means no tool was hit, and the remaining tests still get their turn.
    if (r.action != TableClick::kNone) return r;
  }
  if (s.nPhase == kPhasePlay && bPlayer && bFree) {
    if (hot.rcTrust.Contains(pt)) return Do(TableClick::kTrust, true);
    const TableClickResult r = HandTools(l, hot, pt);
    if (r.action != TableClick::kNone) return r;
  }
  if (hot.rcHistory.Contains(pt)) return Do(TableClick::kHistory, false);
  if (hot.rcShop.Contains(pt) && bPlayer) return Do(TableClick::kShop, false);
  // Exactly one card must be selected; with none or two the click falls through.
  if (s.nPhase == kPhaseTribute && bPlayer && l.rcButton[kLayTribute].Contains(pt) &&
      s.nShangGong == 1 && s.nSelected == 1)
    return Do(TableClick::kTribute, true);
  if (s.nPhase == kPhaseReturn && bPlayer && l.rcButton[kLayReturn].Contains(pt) &&
      s.nHuanGong == 1 && s.nSelected == 1)
    return Do(TableClick::kReturnTribute, true);
  if (s.nPhase == kPhaseResult && bPlayer && s.bResultButtons) {
    if (hot.rcContinue.Contains(pt)) return SoundFirst(TableClick::kContinue);
    if (hot.rcExit.Contains(pt)) return SoundFirst(TableClick::kExit);
  }
  if (hot.rcStart.Contains(pt) && s.bShowStart && bPlayer) return SoundFirst(TableClick::kStart);
  const bool bMayAct = bPlayer && s.bMyTurn && bFree;
  if (bMayAct && Shown(s.anButton[kLayTakeOut]) && rcTakeOut.Contains(pt))
    return Do(TableClick::kTakeOut, true);
  if (bMayAct && Shown(s.anButton[kLayPass]) && l.rcButton[kLayPass].Contains(pt))
    return Do(TableClick::kPass, true);
  if (bMayAct && Shown(s.anButton[kLaySearch]) && rcSearch.Contains(pt))
    return Do(TableClick::kSearch, true);
  // This button lies at the search place, so a shown search button takes the click first. Unlike
  // the other three, it accepts state 1 alone.
  if (bMayAct && s.anButton[kLayCannotTake] == 1 && l.rcButton[kLayCannotTake].Contains(pt))
    return Do(TableClick::kCannotTake, false);
  return TableClickResult();
}
