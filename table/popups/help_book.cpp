/*
 * Works out the bottom row's positions and moves the tab and page on a click, telling the window
 * how much to repaint.
 */
#include "table/popups/help_book.h"

// With a client width of 800, a centring width of 100, an arrow 40 wide and 5 pages, the arrow
// starts at 290, the numbers stand at 390 to 630 and the next arrow at 690.
HelpRow HelpRowLayout(int nClientWidth, int nCentringWidth, int nPrevWidth, int nPageCount) {
  HelpRow row{};
  row.nPrevLeft = (nClientWidth - nCentringWidth) / 2 - 30 * (nPageCount / 2);
  const int prevRight = row.nPrevLeft + nPrevWidth;
  for (int i = 1; i <= nPageCount && i <= 6; ++i) row.nNumberX[i - 1] = prevRight + 60 * i;
  row.nNextLeft = prevRight + 60 * (nPageCount + 1);
  return row;
}

HelpRepaint HelpBook::Click(HelpHit hit) {
  switch (hit) {
    case HelpHit::kClose:
      return HelpRepaint::kHide;
    case HelpHit::kTab0:
    case HelpHit::kTab1:
    case HelpHit::kTab2:
    case HelpHit::kTab3:
      // Relies on kTab0 to kTab3 being consecutive. The page returns to 0, since the new tab may
      // have fewer pages.
      m_nTab = int(hit) - int(HelpHit::kTab0);
      m_nPage = 0;
      return HelpRepaint::kAll;
    case HelpHit::kPrev:
      if (m_nPage == 0) return HelpRepaint::kNone;
      --m_nPage;
      return HelpRepaint::kPages;
    case HelpHit::kNext:
      if (m_nPage >= PageCount() - 1) return HelpRepaint::kNone;
      ++m_nPage;
      return HelpRepaint::kPages;
    case HelpHit::kNone:
      break;
  }
  return HelpRepaint::kNone;
}
