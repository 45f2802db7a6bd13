#include "game/result_panel.h"

namespace {

constexpr int kOwn = 3, kPartner = 1;

}  // namespace

int ZQLevelUp(int nOwnPlace, int nPartnerPlace) {
  // A team without the first place gains nothing.
  if (nOwnPlace != 1 && nPartnerPlace != 1) return -1;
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
    r.aLosers[0] = {2, anPlace[2]};
    r.aLosers[1] = {0, anPlace[0]};
    return r;
  }
  // The other team won: its first player first, the badge from the other's place.
  const int first = anPlace[2] == 1 ? 2 : 0, second = 2 - first;
  if (anPlace[first] == 1) {
    r.aWinners[0] = {first, 1};
    r.aWinners[1] = {second, anPlace[second]};
    const int p = anPlace[second];
    r.nBadge = p == 2 ? 3 : p == 3 ? 2 : p == 4 ? 1 : 0;
  }
  r.aLosers[0] = {kOwn, own};
  r.aLosers[1] = {kPartner, partner};
  if (own == 4 || (partner == 4 && own == 3)) r.nTributeRole = kTributeGives;
  return r;
}
