#include "table/logic/result_badge.h"

namespace {

// Partner of the first: 2nd place gives 3 levels, 3rd 2, 4th 1.
int FromPartnerPlace(int nPlace) { return nPlace >= 2 && nPlace <= 4 ? 5 - nPlace : 0; }

}  // namespace

int ResultBadgeValue(int nLevelUp, int nPlaceSide0, int nPlaceSide2) {
  if (nLevelUp >= 1) return nLevelUp <= 3 ? nLevelUp : 0;
  if (nPlaceSide2 == 1) return FromPartnerPlace(nPlaceSide0);
  if (nPlaceSide0 == 1) return FromPartnerPlace(nPlaceSide2);
  return 0;
}
