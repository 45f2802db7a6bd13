/*
 * Answers the modal-disable message itself, so the base's handling never runs.
 */
#include "framework/widgets/zq_tooltip.h"

IMPLEMENT_DYNAMIC(CZQToolTipCtrl, CToolTipCtrl)

LRESULT CZQToolTipCtrl::OnDisableModal(WPARAM, LPARAM) { return 0; }
