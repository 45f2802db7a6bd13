/*
 * Supplies the run-time class through which the list can be created.
 */
#include "table/popups/result_list.h"

IMPLEMENT_DYNCREATE(CResultListCtrl, CODListCtrl)
