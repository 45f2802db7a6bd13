/*
 * Rebuilds the table layout from a level, phase and card values, then answers lookups from that
 * stored result. Set has to run first, and again after any input changes, because PointOf and
 * Button read only m_layout.
 */
#include "tests/tools/client_driver/hand_places.h"

#include <algorithm>

void CHandPlaces::Set(int nLevel, int nPhase, const std::vector<int>& values, ZQSize client,
                      int nScoreBoard) {
  m_rules.m_nLevel = nLevel;
  // Values past kHandCapacity are dropped, which keeps the decoding loop inside m_aHand.
  m_nHand = std::min(int(values.size()), kHandCapacity);
  for (int i = 0; i < m_nHand; ++i) m_rules.DecodeCard(&m_aHand[i], values[size_t(i)]);
  // The document keeps its hand in the rank order; the view's middle group
  // follows it with the same sort.
  m_rules.SortCards(m_aHand, m_nHand, SORT_RANK);
  m_groups.SetHandCards(m_aHand, m_nHand);
  m_groups.SortMiddle(m_rules);
  TableState s;
  s.nPhase = nPhase;
  s.nScoreBoard = nScoreBoard;
  s.aSides[kOwnSide].nHandCount = m_nHand;
  s.pOwnHand = m_aHand;
  s.nOwnHand = m_nHand;
  s.pGroups = &m_groups;
  m_layout = CalcLayout(s, client);
}

bool CHandPlaces::PointOf(int nValue, ZQPt* pPt) const {
  // The first match wins. A strip 30 wide and 100 high gives the point 15, 15 from its corner:
  // min(20, 15) and min(15, 50).
  for (const HandCardPlace& p : m_layout.cards) {
    if (!p.pCard || p.pCard->byVal != nValue) continue;
    // Clear of the strip's edges: the next column starts at its right edge.
    *pPt = ZQPt{p.rcHit.left + std::min(20, p.rcHit.Width() / 2),
                p.rcHit.top + std::min(15, p.rcHit.Height() / 2)};
    return true;
  }
  // *pPt stays unwritten here.
  return false;
}

bool CHandPlaces::Button(const std::string& name, ZQRect* pRect) const {
  static const struct {
    const char* pszName;
    ZQLayoutButton button;
  } kButtons[] = {{"takeout", kLayTakeOut},       {"pass", kLayPass},       {"search", kLaySearch},
                  {"cannottake", kLayCannotTake}, {"tribute", kLayTribute}, {"return", kLayReturn},
                  {"arrange", kLayArrange},       {"restore", kLayRestore}};
  for (const auto& b : kButtons) {
    if (name != b.pszName) continue;
    *pRect = m_layout.rcButton[b.button];
    // True means the name is known; the rectangle itself is not checked.
    return true;
  }
  return false;
}
