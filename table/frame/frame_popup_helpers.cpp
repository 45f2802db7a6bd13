/*
 * Reads a seat panel's corner out of the table view's layout; when it returns FALSE, *pOut is left
 * untouched.
 */
#include "table/frame/frame_popup_helpers.h"

#include "table/logic/table_view_logic.h"

BOOL ZQSeatPanelPoint(CZQTableView* pView, int nSlot, POINT* pOut) {
  auto* pLogic = dynamic_cast<CTableViewLogic*>(pView);
  if (!pLogic || !pOut || nSlot < 0 || nSlot >= kSideCount) return FALSE;
  const ZQPt p = pLogic->Layout().ptSeatPanel[nSlot];
  *pOut = POINT{p.x, p.y};
  return TRUE;
}
