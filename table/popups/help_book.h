// The help pages window's rules apart from its window: four tabs of picture
// pages, the row of the previous arrow, page numbers and next arrow, and what a
// click does.
#pragma once

constexpr int kHelpTabs = 4;
constexpr int kHelpTabPages[kHelpTabs] = {5, 6, 3, 2};

// x positions in the row at the window's bottom, from the previous arrow's left.
struct HelpRow {
  int nPrevLeft;
  int nNumberX[6];  // centres of the page numbers 1..page count
  int nNextLeft;
};
// nClientWidth: R − L; nCentringWidth: the width of tab 3's picture.
HelpRow HelpRowLayout(int nClientWidth, int nCentringWidth, int nPrevWidth, int nPageCount);

// What the click hit, in the order the window tests them.
enum class HelpHit { kNone, kClose, kTab0, kTab1, kTab2, kTab3, kPrev, kNext };

// What a click changes.
enum class HelpRepaint { kNone, kHide, kAll, kPages };

class HelpBook {
 public:
  int Tab() const { return m_nTab; }
  int Page() const { return m_nPage; }
  int PageCount() const { return kHelpTabPages[m_nTab]; }
  bool AtFirst() const { return m_nPage == 0; }
  bool AtLast() const { return m_nPage == PageCount() - 1; }
  HelpRepaint Click(HelpHit hit);

 private:
  int m_nTab = 0;
  int m_nPage = 0;
};
