// The score sheet's fonts belong to the sheet: a sheet painted and gone leaves
// nothing of them behind. A program of its own, so that its sheet is the first
// one the process paints.
#include "table/popups/score_dlg.h"

#include "tests/popups/popups_fixture.h"
#include "tests/support/test_allocations.h"

#include "afx/wnd.h"

#include <gtest/gtest.h>

namespace {

// What making a sheet, painting it nPaints times and destroying it leaves
// allocated on this thread.
long LeftByASheet(int nPaints) {
  // Windows of other programs that a message names get wrappers of their own
  // until the next idle: they go first, as the idle would take them.
  AfxDeleteTempWnds();
  const long nBefore = test_allocations::LiveOnThisThread();
  {
    CScoreDlg sheet;
    EXPECT_TRUE(sheet.CreateSheet(nullptr));
    const int score[4] = {10, 20, -10, -20}, place[4] = {3, 1, 4, 2}, dbl[4] = {0, 1, 0, 1};
    sheet.AddRoundResult(0, score, place, dbl);
    for (int i = 0; i < nPaints; ++i) PrintClient(sheet.m_hWnd);
  }
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  AfxDeleteTempWnds();
  return test_allocations::LiveOnThisThread() - nBefore;
}

TEST(ScoreSheetFonts, FirstSheetPaintedAndGone_LeavesNoFontsBehind) {
  LoadPopupResources();
  LeftByASheet(0);  // what any first window leaves for good, without a paint
  const long nUnpainted = LeftByASheet(0);
  EXPECT_EQ(nUnpainted, LeftByASheet(2));
  EXPECT_EQ(nUnpainted, LeftByASheet(1));
}

}  // namespace
