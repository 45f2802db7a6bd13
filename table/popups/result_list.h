// The game's result list: the library's owner-drawn list under a class of
// the game's own, creatable by its run-time class. No window of the game
// makes one today; it is kept for the result windows that would.
#pragma once

#include "odctrl/od_list_ctrl.h"

class CResultListCtrl : public CODListCtrl {
  DECLARE_DYNCREATE(CResultListCtrl)
};
