// What the frame's popup wiring needs from the table view's layout, whose
// headers do not mix with the frame's own.
#pragma once

#include <windows.h>

class CZQTableView;

// The seat panel's top-left corner of a screen slot (0..3) in the table view's
// layout, in the view's client coordinates; FALSE when the view has no layout.
BOOL ZQSeatPanelPoint(CZQTableView* pView, int nSlot, POINT* pOut);
