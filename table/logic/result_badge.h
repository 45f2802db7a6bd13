// The level badge of the result panel. Portable.
#pragma once

// The number of levels the winners go up, as the badge shows it (1..3), or 0
// for no badge. levelUp >= 1: the own team won by that much. Otherwise the
// winners' levels follow from the place of the winner's partner (record 2 or
// record 0, the opponents in side order); when neither opponent came first
// there is no badge rather than an unset value.
int ResultBadgeValue(int nLevelUp, int nPlaceSide0, int nPlaceSide2);
