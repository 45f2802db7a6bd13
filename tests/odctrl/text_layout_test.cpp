/*
 * Exercises a text layout made of rows of cells, from splitting a text into rows to hit testing,
 * moving and drawing it. Measuring is done by simple functions instead of a font, so each expected
 * position is plain arithmetic. Rows come from SetText or from AddRow and AddCell; Arrange or Draw
 * then gives the cells their places, and HitTest works on the places given last. The hover cell it
 * finds is what the link, tip and visited calls refer to. Subclasses override the start, stop and
 * hit operations to record or steer them, and a recording canvas stands in for the screen.
 */
#include "odctrl/od_text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Eight pixels a byte, sixteen a row.
ODTextSize Fixed(const std::string& s) { return {static_cast<int>(s.size()) * 8, 16}; }

// Reads column 0 only, which is enough for SetText's one cell a row. The cell is new for each row,
// because GetCell leaves its output alone when a position does not exist.
std::vector<std::string> RowTexts(const CODTextLayout& layout) {
  std::vector<std::string> out;
  for (int r = 0; r < layout.GetRowCount(); ++r) {
    ODTextCell cell;
    layout.GetCell(r, 0, cell);
    out.push_back(cell.strText);
  }
  return out;
}

TEST(TextLayout, SetTextSplitsAtLineBreaks) {
  struct Case {
    const char* pszText;
    std::vector<std::string> rows;
  };
  // An empty line between two others becomes a single space, while the empty rest after a final
  // break, or an empty text, stays an empty row.
  const Case cases[] = {
      {"a\n\nb", {"a", " ", "b"}},
      {"a\n", {"a", ""}},
      {"", {""}},
      {"one line", {"one line"}},
  };
  for (const Case& c : cases) {
    CODTextLayout layout;
    // SetText returns the index of the last row, not the count: 2 for three rows, and 0 for an
    // empty text, which still makes one row.
    EXPECT_EQ(layout.SetText(c.pszText), static_cast<int>(c.rows.size()) - 1) << c.pszText;
    EXPECT_EQ(RowTexts(layout), c.rows) << c.pszText;
  }
}

TEST(TextLayout, SetTextRowsTakeTheDefaultsAndPlainCells) {
  CODTextLayout layout;
  // The defaults must be set before SetText, which copies them into the rows it makes: 7 and 9
  // fill the first two values and the third stays 0.
  layout.SetRowDefaults(7, 9);
  layout.SetText("x");
  const ODTextRow* pRow = layout.GetRow(0);
  ASSERT_NE(pRow, nullptr);
  EXPECT_EQ(pRow->dwValue[0], 7u);
  EXPECT_EQ(pRow->dwValue[1], 9u);
  EXPECT_EQ(pRow->dwValue[2], 0u);
  EXPECT_EQ(pRow->cells[0].kind, ODCellKind::kText);
  EXPECT_EQ(pRow->cells[0].nAttr[1], -1);
}

TEST(TextLayout, SetCellWithLinkMakesALinkAndClearingItPlainAgain) {
  CODTextLayout layout;
  layout.SetText("x");
  ODTextCell cell;
  layout.GetCell(0, 0, cell);
  cell.strLink = "https://example.org/";
  layout.SetCell(0, 0, cell);
  layout.GetCell(0, 0, cell);
  EXPECT_EQ(cell.kind, ODCellKind::kLink);
  // The cell still carries kind kLink when it is written back, so the plain result below shows
  // that SetCell works the kind out from the link text and ignores the one passed in.
  cell.strLink.clear();
  layout.SetCell(0, 0, cell);
  layout.GetCell(0, 0, cell);
  EXPECT_EQ(cell.kind, ODCellKind::kText);
}

TEST(TextLayout, OutOfRangePositionsAreIgnored) {
  CODTextLayout layout;
  layout.SetText("x");
  // There is no row 5, and the call must not create it: the counts at the end are still one row
  // with one cell.
  layout.AddCell(5, "no", "", "");
  ODTextCell cell;
  cell.strText = "kept";
  layout.GetCell(0, 3, cell);
  layout.GetCell(-1, 0, cell);
  EXPECT_EQ(cell.strText, "kept");
  layout.SetCell(2, 0, cell);
  EXPECT_EQ(layout.GetRowCount(), 1);
  EXPECT_EQ(layout.GetCellCount(0), 1);
}

TEST(TextLayout, HitTestFindsTheCellUnderThePoint) {
  CODTextLayout layout;
  const int nRow = layout.AddRow(0, 0, 0, 0);
  layout.AddCell(nRow, "see ", "", "");
  layout.AddCell(nRow, "here", "http://example.org/", "the tip");
  // Starting at x = 10, "see " takes 4 * 8 = 32 pixels and ends at 42, and "here" runs from 42 to
  // 74; the row covers y from 5 to 21. The point (46, 10) is thus 4 pixels into the link.
  layout.Arrange(10, 5, Fixed);
  std::string s;
  layout.HitTest(true, 10 + 32 + 4, 10);
  EXPECT_EQ(layout.GetHoverColumn(), 1);
  ASSERT_TRUE(layout.GetHoverString(&s, ODHoverString::kLink));
  EXPECT_EQ(s, "http://example.org/");
  ASSERT_TRUE(layout.GetHoverString(&s, ODHoverString::kTip));
  EXPECT_EQ(s, "the tip");
  layout.MarkHoverVisited();
  layout.MarkHoverVisited();  // a visited link stays visited
  EXPECT_EQ(layout.GetRow(0)->cells[1].kind, ODCellKind::kVisited);
  // 200 is past the row's end at 74, so the earlier hover is dropped. The next call has its point
  // over "see " but passes false, which also leaves no hover.
  layout.HitTest(true, 200, 10);
  EXPECT_FALSE(layout.GetHoverString(&s, ODHoverString::kText));
  layout.HitTest(false, 12, 10);
  EXPECT_FALSE(layout.GetHoverString(&s, ODHoverString::kText));
}

TEST(TextLayout, MarkHoverVisitedLeavesPlainTextPlain) {
  CODTextLayout layout;
  layout.SetText("plain");
  layout.Arrange(0, 0, Fixed);
  // The point is over the text, so a hover cell exists; it stays plain because it has no link to
  // mark.
  layout.HitTest(true, 1, 1);
  layout.MarkHoverVisited();
  EXPECT_EQ(layout.GetRow(0)->cells[0].kind, ODCellKind::kText);
}

TEST(TextLayout, ArrangeStacksRowsAndMovingTextStartsOver) {
  CODTextLayout layout;
  layout.SetText("ab\nabcd");
  const ODTextSize size = layout.Arrange(0, 0, Fixed);
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(size.cy, 32);
  layout.SetMoving(true);
  // Each step moves the text one pixel left. It is 32 wide, so 32 steps bring its end to the left
  // edge and the 33rd starts it again at 100, the width passed in.
  for (int i = 0; i < 33; ++i) layout.StepMoving(100);
  EXPECT_EQ(layout.GetMoveOffset(), 100);
}

TEST(TextLayout, ANewTextStartsAtTheLeftEdgeWhereverTheOldOneHadMoved) {
  CODTextLayout layout;
  layout.SetText("abcd");
  layout.Arrange(0, 0, Fixed);
  layout.SetMoving(true);
  for (int i = 0; i < 5; ++i) layout.StepMoving(100);
  ASSERT_EQ(layout.GetMoveOffset(), -5);
  layout.SetText("efgh");
  // The offset is already 0 before the new text is arranged, so the Arrange that follows cannot
  // place it at the old -5.
  EXPECT_EQ(layout.GetMoveOffset(), 0);
  layout.Arrange(0, 0, Fixed);
  EXPECT_EQ(layout.GetRow(0)->cells[0].nLeft, 0);
}

// A layout whose start and stop operations answer as told and are counted.
class CScriptedLayout : public CODTextLayout {
 public:
  bool bStartWorks = true;
  bool bStopWorks = true;
  std::vector<std::string> calls;

 protected:
  // The call is noted before the answer is given, so a refused start is counted too.
  bool StartMoving() override {
    calls.push_back("start");
    return bStartWorks;
  }
  bool StopMoving() override {
    calls.push_back("stop");
    return bStopWorks;
  }
};

TEST(TextLayout, SetMovingTakesTheStartAndStopOperationsWord) {
  struct Step {
    bool bOn;
    bool bWorks;
    bool bMovingAfter;
  };
  struct Case {
    const char* pszName;
    std::vector<Step> steps;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"start and stop", {{true, true, true}, {false, true, false}}, {"start", "stop"}},
      {"a start that fails leaves it still", {{true, false, false}}, {"start"}},
      {"the same state asks nobody",
       {{true, true, true}, {true, true, true}, {false, true, false}, {false, true, false}},
       {"start", "stop"}},
      {"a stop that fails keeps it moving",
       {{true, true, true}, {false, false, true}},
       {"start", "stop"}},
  };
  for (const Case& c : cases) {
    // One layout goes through all steps of a case, since each step's result depends on the moving
    // state the one before it left.
    CScriptedLayout layout;
    for (const Step& step : c.steps) {
      if (step.bOn)
        layout.bStartWorks = step.bWorks;
      else
        layout.bStopWorks = step.bWorks;
      layout.SetMoving(step.bOn);
      EXPECT_EQ(layout.IsMoving(), step.bMovingAfter) << c.pszName;
    }
    // Comparing the calls catches what the state alone cannot: in the third case four requests
    // lead to just one start and one stop.
    EXPECT_EQ(layout.calls, c.calls) << c.pszName;
  }
}

TEST(TextLayout, TimerOwnerIsKeptWithItsIdAndFlag) {
  CODTextLayout layout;
  int owner = 0;
  layout.SetTimerOwner(&owner, 7, false);
  EXPECT_EQ(layout.GetTimerOwner(), &owner);
  EXPECT_EQ(layout.GetTimerId(), 7u);
  layout.SetMoving(true);  // the owner runs the timer: nothing to fail
  EXPECT_TRUE(layout.IsMoving());
}

TEST(TextLayout, AddCellKeepsItsFiveAttributesAndTheGapSpacesTheCells) {
  CODTextLayout layout;
  const int nRow = layout.AddRow(0, 0, 0, 0);
  // The last attribute is the gap after the cell. "ab" is 2 * 10 = 20 wide, the gap of 6 puts "cd"
  // at 26, and its 16 pixels end the row at 42.
  const ODCellAttrs bold = {OD_CELL_BOLD, 0x0000FF, -1, 0x00FFFF, 6};
  layout.AddCell(nRow, "ab", "", "", bold);
  layout.AddCell(nRow, "cd", "", "");
  const ODTextRow* pRow = layout.GetRow(nRow);
  EXPECT_EQ(pRow->cells[0].nAttr, bold);
  EXPECT_EQ(pRow->cells[1].nAttr, kODCellPlain);
  // Bold cells measure two pixels wider a byte here.
  const ODTextSize size =
      layout.Arrange(0, 0, CODTextLayout::CellMeasure([](const ODTextCell& c) {
                       const int nByte = (c.nAttr[OD_CELL_STYLE] & OD_CELL_BOLD) ? 10 : 8;
                       return ODTextSize{static_cast<int>(c.strText.size()) * nByte, 16};
                     }));
  EXPECT_EQ(pRow->cells[0].nRight, 20);
  EXPECT_EQ(pRow->cells[1].nLeft, 26);
  EXPECT_EQ(size.cx, 42);
}

TEST(TextLayout, OnlyWebAddressesAreLinksToOpen) {
  EXPECT_TRUE(ODIsWebAddress("http://example.org/"));
  EXPECT_TRUE(ODIsWebAddress("HTTPS://example.org/"));
  EXPECT_FALSE(ODIsWebAddress("file:///c:/windows/system32/calc.exe"));
  EXPECT_FALSE(ODIsWebAddress("c:\\windows\\notepad.exe"));
  // The scheme must be matched together with what follows it, as this one also begins with "http".
  EXPECT_FALSE(ODIsWebAddress("httpx://a"));
  EXPECT_FALSE(ODIsWebAddress(""));
}

}  // namespace

namespace {

// Notes what the draw pass hands it: each cell's text, place and hover.
class RecordingCanvas : public ODTextCanvas {
 public:
  struct Drawn {
    std::string strText;
    int nLeft, nTop;
    bool bHover;
    bool operator==(const Drawn& o) const {
      return strText == o.strText && nLeft == o.nLeft && nTop == o.nTop && bHover == o.bHover;
    }
  };
  // Uses the same measure as the tests' own Arrange calls, so cells differ only by the corner they
  // start from.
  ODTextSize MeasureCell(const ODTextCell& cell) override { return Fixed(cell.strText); }
  void DrawCell(const ODTextCell& cell, bool bHover) override {
    drawn.push_back({cell.strText, cell.nLeft, cell.nTop, bHover});
  }
  std::vector<Drawn> drawn;
};

// A layout whose own hit pass makes the first link the hover cell wherever
// the point is.
class FirstLinkLayout : public CODTextLayout {
 public:
  int nPasses = 0;

 protected:
  // The point is ignored. Returning from the inner loop ends the search at the first link; without
  // one, no hover is set here.
  void HitPass(int, int) override {
    ++nPasses;
    for (int r = 0; r < GetRowCount(); ++r)
      for (int c = 0; c < GetCellCount(r); ++c)
        if (!GetRow(r)->cells[size_t(c)].strLink.empty()) return SetHover(r, c);
  }
};

}  // namespace

TEST(TextLayout, DrawPlacesTheRowsFromTheBoxCornerAndPaintsEveryCellThroughTheCanvas) {
  CODTextLayout layout;
  const int nRow = layout.AddRow(0, 0, 0, 0);
  layout.AddCell(nRow, "see ", "", "");
  layout.AddCell(nRow, "here", "http://example.org/", "");
  layout.AddCell(layout.AddRow(0, 0, 0, 0), "x", "", "");
  layout.Arrange(0, 0, Fixed);
  // The hover is kept as a cell, not as a point: "here" is at 32 to 64 now and is drawn at 42, yet
  // still counts as hovered.
  layout.HitTest(true, 32 + 4, 4);  // over "here" as last arranged
  RecordingCanvas canvas;
  const ODTextSize whole = layout.Draw(canvas, {10, 5, 200, 100});
  EXPECT_EQ(whole.cx, 64);
  EXPECT_EQ(whole.cy, 32);
  const std::vector<RecordingCanvas::Drawn> expected = {
      {"see ", 10, 5, false}, {"here", 42, 5, true}, {"x", 10, 21, false}};
  EXPECT_EQ(canvas.drawn, expected);
  // Hit testing then finds the cells where they were drawn.
  layout.HitTest(true, 12, 22);
  // Drawn at x = 10, the second row's cell spans 10 to 18 and contains 12; at its earlier place, 0
  // to 8, the point would have missed it.
  EXPECT_EQ(layout.GetHoverRow(), 1);
}

TEST(TextLayout, HitTestRunsTheLayoutsOwnHitPassOnlyWhenSwitchedOn) {
  FirstLinkLayout layout;
  const int nRow = layout.AddRow(0, 0, 0, 0);
  layout.AddCell(nRow, "plain", "", "");
  layout.AddCell(nRow, "link", "http://example.org/", "its tip");
  layout.HitTest(true, 9999, 9999);
  EXPECT_EQ(layout.nPasses, 1);
  std::string strTip;
  ASSERT_TRUE(layout.GetHoverString(&strTip, ODHoverString::kTip));
  EXPECT_EQ(strTip, "its tip");
  layout.HitTest(false, 0, 0);
  EXPECT_EQ(layout.nPasses, 1);
  EXPECT_EQ(layout.GetHoverColumn(), -1);
}
