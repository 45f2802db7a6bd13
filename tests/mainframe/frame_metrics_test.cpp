// The main frame's arithmetic: display modes, normal sizes, the start
// placement from the profile, the scaled work area, the split and the close.
#include "table/frame/frame_metrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The work area is the full width less a taskbar along the bottom edge. The list of monitor work
// areas keeps its default, so a test about several monitors fills it itself.
ZQScreen Screen(int cx, int cy, int nTaskbar) {
  ZQScreen s;
  s.cx = cx;
  s.cy = cy;
  s.rcWork = CRect(0, 0, cx, cy - nTaskbar);
  return s;
}

// The limit belongs to the narrow mode: 1440 still gives a 160-pixel right pane, 1441 already
// gives 240.
TEST(DisplayMode, UpTo1440IsNarrowWith160_WiderIsWideWith240) {
  struct Case {
    int cx;
    ZQDisplayMode mode;
    int nPane;
  } cases[] = {{1024, ZQDisplayMode::Narrow, 160},
               {1440, ZQDisplayMode::Narrow, 160},
               {1441, ZQDisplayMode::Wide, 240},
               {1920, ZQDisplayMode::Wide, 240}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.mode, ZQChooseDisplayMode(c.cx)) << c.cx;
    EXPECT_EQ(c.nPane, ZQRightPaneWidth(ZQChooseDisplayMode(c.cx))) << c.cx;
  }
}

TEST(NormalRect, ShortScreensLoseTheTaskbar_TallOnesGetTheFixedHeight) {
  // The height at which the fixed size starts differs by mode: above 800 for narrow, above 768 for
  // wide. At the limit or below, these rows with a 40-pixel taskbar come out 10 pixels lower, 710
  // against 720 and 878 against 888.
  struct Case {
    int cx, cy, nTaskbar, nWidth, nHeight;
  } cases[] = {{1280, 800, 40, 1300, 710},
               {1280, 801, 40, 1300, 720},
               {1920, 1080, 40, 1524, 888},
               {1600, 768, 40, 1524, 878},
               {1600, 769, 40, 1524, 888}};
  for (const Case& c : cases) {
    const ZQScreen s = Screen(c.cx, c.cy, c.nTaskbar);
    // The incoming rectangle is one pixel in size, so only its top-left corner can show up in the
    // result; width and height must come from the mode and the screen.
    const CRect r = ZQNormalRect(ZQChooseDisplayMode(c.cx), CRect(10, 20, 11, 21), s);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(c.nWidth, r.Width()) << c.cx << "x" << c.cy;
    EXPECT_EQ(c.nHeight, r.Height()) << c.cx << "x" << c.cy;
  }
}

TEST(StartPlacement, Narrow1280x800WithTaskbar_Is1300x710Maximised) {
  // An empty profile text is the first start: there is no position to restore, and the narrow mode
  // opens maximised.
  const ZQPlacement p = ZQStartPlacement("", Screen(1280, 800, 40));
  EXPECT_EQ(1300, p.rcNormal.Width());
  EXPECT_EQ(710, p.rcNormal.Height());
  EXPECT_EQ(ZQ_SW_SHOWMAXIMIZED, p.showCmd);
  EXPECT_EQ(ZQ_WPF_RESTORETOMAXIMIZED, p.flags);
}

TEST(StartPlacement, Wide1920x1080_Is1524x888AtTheStoredPositionShownNormal) {
  // The text holds flags, show command, minimised point, maximised point, the normal rectangle and
  // the screen size. The stored command 3 means maximised, yet the wide mode shows the window
  // normal. Of the stored rectangle only the corner counts: 100 + 1524 = 1624 and 50 + 888 = 938.
  const ZQPlacement p =
      ZQStartPlacement("0,3,-1,-1,-8,-8,100,50,900,700,1920,1080", Screen(1920, 1080, 40));
  EXPECT_EQ(CRect(100, 50, 1624, 938), p.rcNormal);
  EXPECT_EQ(ZQ_SW_SHOWNORMAL, p.showCmd);
  EXPECT_EQ(0u, p.flags);
  EXPECT_EQ(CPoint(-8, -8), p.ptMax);
}

TEST(StartPlacement, PositionSavedOffTheScreen_IsBroughtBackOntoTheWorkArea) {
  // The window is moved, not shrunk. Too far right and down, it ends flush with the work area:
  // 1920 - 1524 = 396 and 1040 - 888 = 152. Negative positions become 0, 0.
  struct Case {
    const char* pszPos;
    CRect expected;
  } cases[] = {
      {"0,1,0,0,0,0,3000,2000,3100,2100,3840,2160", CRect(396, 152, 1920, 1040)},
      {"0,1,0,0,0,0,-900,-400,0,0,1920,1080", CRect(0, 0, 1524, 888)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ZQStartPlacement(c.pszPos, Screen(1920, 1080, 40)).rcNormal) << c.pszPos;
}

TEST(StartPlacement, PositionOnASecondMonitor_StaysThere_OneWhereNoneIsComesBack) {
  // The primary monitor, and a second one to its right.
  ZQScreen s = Screen(1920, 1080, 40);
  // With this list filled, the position is fitted to one monitor's work area instead of the
  // primary one's. From 1800 the window would reach 3324, with 120 pixels on the primary and 1404
  // on the second, so it moves to 1920. From 5000 it goes back to 3840 - 1524 = 2316.
  s.aMonitorWork = {CRect(0, 0, 1920, 1040), CRect(1920, 0, 3840, 1040)};
  struct Case {
    const char* what;
    const char* pszPos;
    CRect expected;
  } cases[] = {
      {"on the second", "0,1,0,0,0,0,2000,100,2100,200,1920,1080", CRect(2000, 100, 3524, 988)},
      {"across both, mostly the second", "0,1,0,0,0,0,1800,100,1900,200,1920,1080",
       CRect(1920, 100, 3444, 988)},
      {"right of both", "0,1,0,0,0,0,5000,100,5100,200,1920,1080", CRect(2316, 100, 3840, 988)},
      {"on the primary", "0,1,0,0,0,0,100,50,200,150,1920,1080", CRect(100, 50, 1624, 938)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ZQStartPlacement(c.pszPos, s).rcNormal) << c.what;
  // The second monitor gone: back onto the primary one.
  s.aMonitorWork.resize(1);
  // Only the horizontal position has to change, to 1920 - 1524 = 396; the top of 100 still fits
  // and stays.
  EXPECT_EQ(CRect(396, 100, 1920, 988), ZQStartPlacement(cases[0].pszPos, s).rcNormal);
}

TEST(WindowPos, ShortTextFillsWhatItHas_FormatReadsBack) {
  ZQPlacement p;
  p.rcNormal = CRect(1, 2, 3, 4);
  // The return value counts the fields read. Four fields reach as far as the minimised point, so
  // the rectangle set above must survive.
  EXPECT_EQ(4, ZQParseWindowPos("2,1,5,6", &p));
  EXPECT_EQ(2u, p.flags);
  EXPECT_EQ(CPoint(5, 6), p.ptMin);
  EXPECT_EQ(CRect(1, 2, 3, 4), p.rcNormal) << "fields the text does not supply stay";
  EXPECT_EQ(0, ZQParseWindowPos("", &p));
  EXPECT_EQ(0, ZQParseWindowPos("junk", &p));

  // The calls that read nothing have left the placement as it was, so the values of the four-field
  // text come out again. The screen size is no part of the placement and is passed in, which makes
  // twelve fields: ten and two.
  const std::string text = ZQFormatWindowPos(p, 1920, 1080);
  EXPECT_EQ("2,1,5,6,0,0,1,2,3,4,1920,1080", text);
  ZQPlacement back;
  EXPECT_EQ(12, ZQParseWindowPos(text.c_str(), &back));
  EXPECT_EQ(p.rcNormal, back.rcNormal);
}

TEST(ScaleWorkArea, At144DpiIsTwoThirds_At96Unchanged) {
  // 1040 * 96 / 144 is 693.33, and the fraction is dropped.
  EXPECT_EQ(CRect(0, 0, 1280, 693), ZQScaleWorkArea(CRect(0, 0, 1920, 1040), 144));
  EXPECT_EQ(CRect(0, 0, 1920, 1040), ZQScaleWorkArea(CRect(0, 0, 1920, 1040), 96));
  // 120 dpi is 1.25, not 1: the factor is a fraction.
  EXPECT_EQ(CRect(0, 0, 1536, 832), ZQScaleWorkArea(CRect(0, 0, 1920, 1040), 120));
  // Toward zero for negative coordinates (a display left of the primary one).
  EXPECT_EQ(-1280, ZQScaleWorkArea(CRect(-1921, 0, 0, 10), 144).left);
}

TEST(Split, RightPaneShownTakesPaneAndBar_HiddenGivesTheWholeWidth) {
  // A shown pane costs its own width and the bar's, 160 + 6. A hidden one costs neither, so the
  // bar takes no room then.
  EXPECT_EQ(1300 - 166, ZQSplitLeftWidth(1300, 160, 6, true));
  EXPECT_EQ(1300, ZQSplitLeftWidth(1300, 160, 6, false));
  EXPECT_EQ(1524 - 244, ZQArrowSplitX(1524, 240, 4, true));
}

TEST(FrameHitCode, OnlyTheBottomRightCornerResizes) {
  // Codes 10 to 16 are the Windows hit-test values for the other borders and corners. Turning them
  // into 1, the client area, stops resizing there, while 17 (bottom right) and 2 (caption) pass
  // through.
  for (long code = 10; code <= 16; ++code) EXPECT_EQ(1, ZQFrameHitCode(code)) << code;
  EXPECT_EQ(17, ZQFrameHitCode(17));
  EXPECT_EQ(2, ZQFrameHitCode(2));
}

TEST(DecideClose, EachStateGetsItsAction) {
  // The flags are filled by position, so reordering the fields of ZQCloseState silently changes
  // these cases. The first row shows precedence: its fourth flag alone would ask about leaving on
  // trust, but the first flag wins. The last two rows differ only in the fifth flag, which skips
  // the confirmation.
  struct Case {
    ZQCloseState s;
    ZQCloseAction action;
  } cases[] = {
      {{true, false, false, true, false}, ZQCloseAction::ByeAndCloseNow},
      {{false, true, false, false, false}, ZQCloseAction::CloseNow},
      {{false, false, false, false, false}, ZQCloseAction::KeepOpen},
      {{false, false, false, true, false}, ZQCloseAction::AskLeaveOnTrust},
      {{false, false, true, false, true}, ZQCloseAction::ByeThenDeferred},
      {{false, false, true, false, false}, ZQCloseAction::ConfirmThenDeferred},
  };
  for (const Case& c : cases) EXPECT_EQ(c.action, ZQDecideClose(c.s)) << int(c.action);
}

TEST(ExitQuestion, AskedOnlyOfAPlayerWithAnOpenConnectionAndNoTrust) {
  // Each later call changes exactly one argument of this one, so each argument is shown to be
  // enough to drop the question.
  EXPECT_TRUE(ZQExitNeedsQuestion(true, false, false, false));
  EXPECT_FALSE(ZQExitNeedsQuestion(false, false, false, false));
  EXPECT_FALSE(ZQExitNeedsQuestion(true, true, false, false));
  EXPECT_FALSE(ZQExitNeedsQuestion(true, false, true, false));
  EXPECT_FALSE(ZQExitNeedsQuestion(true, false, false, true));
}

}  // namespace
