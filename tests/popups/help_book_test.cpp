/*
 * Checks the help window's logic without a window: where the row of arrows and page numbers
 * stands, and how clicks move between tabs and pages. Each click answers with how much has to be
 * repainted, and the book keeps the current tab and page between clicks.
 */
#include "table/popups/help_book.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpRowLayout, FivePages_NumbersEvery60_NextArrow360Right) {
  // With these numbers the previous arrow starts at 230 and ends at 260, the page numbers stand at
  // 320 to 560, and the next arrow starts at 620.
  const HelpRow row = HelpRowLayout(700, 120, 30, 5);
  EXPECT_EQ(row.nPrevLeft, (700 - 120) / 2 - 60);
  const int prevRight = row.nPrevLeft + 30;
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(row.nNumberX[i - 1], prevRight + 60 * i);
  EXPECT_EQ(row.nNextLeft, prevRight + 360);
}

// The shift isn't even: from 230 for five pages it goes to 200 for six, but two and three pages
// share 260.
TEST(HelpRowLayout, RowStart_ShiftsWithThePageCount) {
  const int five = HelpRowLayout(700, 120, 30, 5).nPrevLeft;
  EXPECT_EQ(HelpRowLayout(700, 120, 30, 6).nPrevLeft, five - 30);
  EXPECT_EQ(HelpRowLayout(700, 120, 30, 3).nPrevLeft, five + 30);
  EXPECT_EQ(HelpRowLayout(700, 120, 30, 2).nPrevLeft, five + 30);
}

// Pages count from zero, so the last of tab 3's two pages is page 1. A click on an arrow at its
// end asks for no repaint, while clicking the current tab still goes back to page 0 and repaints
// all.
TEST(HelpBook, TabsStartAtTheirFirstPage_ArrowsStopAtTheEnds) {
  HelpBook book;
  EXPECT_EQ(book.PageCount(), 5);
  EXPECT_EQ(book.Click(HelpHit::kPrev), HelpRepaint::kNone);
  EXPECT_EQ(book.Click(HelpHit::kNext), HelpRepaint::kPages);
  EXPECT_EQ(book.Page(), 1);
  EXPECT_EQ(book.Click(HelpHit::kTab0), HelpRepaint::kAll);  // the current tab again
  EXPECT_EQ(book.Page(), 0);
  EXPECT_EQ(book.Click(HelpHit::kTab3), HelpRepaint::kAll);
  EXPECT_EQ(book.PageCount(), 2);
  EXPECT_EQ(book.Click(HelpHit::kNext), HelpRepaint::kPages);
  EXPECT_TRUE(book.AtLast());
  EXPECT_EQ(book.Click(HelpHit::kNext), HelpRepaint::kNone);
  EXPECT_EQ(book.Page(), 1);
  EXPECT_EQ(book.Click(HelpHit::kTab1), HelpRepaint::kAll);
  EXPECT_EQ(book.PageCount(), 6);
  EXPECT_EQ(book.Page(), 0);
  EXPECT_EQ(book.Click(HelpHit::kClose), HelpRepaint::kHide);
  EXPECT_EQ(book.Click(HelpHit::kNone), HelpRepaint::kNone);
  EXPECT_EQ(book.Tab(), 1);
}

}  // namespace
