/*
 * Turns the four finishing places into the result panel's rows, badge and tribute role, and the
 * scores into its totals. Sides 3 and 1 are the own team, 2 and 0 the other. The level gain picks
 * the winning branch; it comes from ZQLevelUp or straight from the caller.
 */
#include "game/result_panel.h"

namespace {

constexpr int kOwn = 3, kPartner = 1;
// The other team's sides, in the order the panel lists them.
constexpr int kOpponentFirst = 2, kOpponentSecond = 0;

}  // namespace

int ZQLevelUp(int nOwnPlace, int nPartnerPlace) {
  // A team without the first place gains nothing.
  if (nOwnPlace != 1 && nPartnerPlace != 1) return -1;
  // The teammate's place sets the gain: places 3 and 1 make this 3 and give 2 levels.
  const int other = nOwnPlace == 1 ? nPartnerPlace : nOwnPlace;
  return other == 2 ? 3 : other == 3 ? 2 : other == 4 ? 1 : -1;
}

ZQResultPanel ComputeResultPanel(const int anPlace[4]) {
  return ComputeResultPanel(anPlace, ZQLevelUp(anPlace[kOwn], anPlace[kPartner]));
}

ZQResultPanel ComputeResultPanel(const int anPlace[4], int nLevelUp) {
  ZQResultPanel r;
  const int own = anPlace[kOwn], partner = anPlace[kPartner];
  r.nLevelUp = nLevelUp;
  if (r.nLevelUp >= 1) {
    r.bOwnWon = true;
    r.nBadge = r.nLevelUp;
    if (own == 1) {
      r.aWinners[0] = {kOwn, 1};
      r.aWinners[1] = {kPartner, partner};
      r.nTributeRole = kTributeReceives;
    } else {
      r.aWinners[0] = {kPartner, 1};
      r.aWinners[1] = {kOwn, own};
      if (own == 2) r.nTributeRole = kTributeReceives;
      if (own == 4) r.nTributeRole = kTributeGives;
    }
    r.aLosers[0] = {kOpponentFirst, anPlace[kOpponentFirst]};
    r.aLosers[1] = {kOpponentSecond, anPlace[kOpponentSecond]};
    return r;
  }
  // The other team won: its first player first, the badge from the other's place.
  const int first = anPlace[2] == 1 ? 2 : 0, second = 2 - first;
  // With neither opponent placed first, the winner rows and the badge keep their defaults.
  if (anPlace[first] == 1) {
    r.aWinners[0] = {first, 1};
    r.aWinners[1] = {second, anPlace[second]};
    const int p = anPlace[second];
    r.nBadge = p == 2 ? 3 : p == 3 ? 2 : p == 4 ? 1 : 0;
  }
  r.aLosers[0] = {kOwn, own};
  r.aLosers[1] = {kPartner, partner};
  // Third place gives too when the partner is last, since the other team then holds first and
  // second.
  if (own == 4 || (partner == 4 && own == 3)) r.nTributeRole = kTributeGives;
  return r;
}

ZQResultScores ComputeResultScores(bool bOwnWon, const int anScore[4], bool bOwnOnTrust,
                                   bool bSide2OnTrust, int nPassReward, int nDecScore) {
  ZQResultScores r;
  const long long own = anScore[bOwnOnTrust ? kPartner : kOwn];
  // After a loss an own score of -20 shows as 20 for the winners and -20 for the losers.
  r.nWinners = bOwnWon ? own : -own;
  r.nLosers = bOwnWon ? anScore[bSide2OnTrust ? kOpponentSecond : kOpponentFirst] : own;
  // Widened before adding, so two large ints do not overflow.
  r.nExtra = static_cast<long long>(nPassReward) + (bOwnWon ? nDecScore : 0);
  return r;
}
