/*
 * Checks the rules of the message box without opening a window: splitting the text into lines,
 * choosing buttons, icon and default from the style value, counting down, and placing the parts.
 * The style is read by hex digits, the lowest for the button set, the next for the icon and the
 * third for the default button, so 0x124 means set 4, icon 0x20 and the second button. The layout
 * gets all its sizes as input, so the expected positions are plain arithmetic and do not depend on
 * fonts or screen.
 */
#include "framework/services/zq_msgbox_style.h"
#include "framework/widgets/zq_msgbox_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(BoxLines, BreaksCountOnceAndBackslashNBreaks) {
  // Two break characters in a row, in either order, count as one break. Three therefore make two
  // breaks with an empty line between them. A backslash at the very end has no n after it and
  // stays as text.
  struct Case {
    const char* text;
    Lines lines;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\\nb", {"a", "b"}},
      {"a\n\nb", {"a", "b"}},
      {"a\n\rb", {"a", "b"}},
      {"a\n\n\nb", {"a", "", "b"}},
      {"", {""}},
      {"one line", {"one line"}},
      {"a\\", {"a\\"}},
      // The trail byte of this character is a backslash: no break inside it.
      {"\xB0\x5Cn", {"\xB0\x5Cn"}},
      {"\xC4\xE3\\n\xBA\xC3", {"\xC4\xE3", "\xBA\xC3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, ZQSplitBoxLines(c.text)) << c.text;
  // Null acts like empty text, so there is one line even then.
  EXPECT_EQ(Lines{""}, ZQSplitBoxLines(nullptr));
}

TEST(BoxStyle, ButtonSetsAndUndefinedSetsActAsOk) {
  EXPECT_EQ(1, ZQGetButtonSet(0).nCount);
  EXPECT_EQ(IDS_ZQ_BOX_OK, ZQGetButtonSet(0).anCaption[0]);
  const ZQButtonSet& yesNoCancel = ZQGetButtonSet(3);
  EXPECT_EQ(3, yesNoCancel.nCount);
  EXPECT_EQ(ZQBOX_YES, yesNoCancel.anResult[0]);
  EXPECT_EQ(ZQBOX_NO, yesNoCancel.anResult[1]);
  EXPECT_EQ(ZQBOX_CANCEL, yesNoCancel.anResult[2]);
  EXPECT_STREQ("IDCANCEL", yesNoCancel.apszThemeKey[2]);
  EXPECT_EQ(ZQBOX_RETRY, ZQGetButtonSet(5).anResult[0]);
  // The set digit can hold 0 to 15, but sets end at 5; the rest must still give a box that can be
  // answered.
  for (UINT set = 6; set < 16; ++set) {
    EXPECT_EQ(1, ZQGetButtonSet(set).nCount) << set;
    EXPECT_EQ(ZQBOX_OK, ZQGetButtonSet(set).anResult[0]) << set;
  }
}

TEST(BoxStyle, IconsAndTheirThemeKeys) {
  EXPECT_EQ(ZQBoxIcon::Exclamation, ZQGetBoxIcon(0));
  EXPECT_STREQ("IDI_EXCLAMATION", ZQGetBoxIconKey(0));
  EXPECT_EQ(ZQBoxIcon::Hand, ZQGetBoxIcon(0x10));
  // The 4 in 0x24 belongs to the button set and must not affect the icon.
  EXPECT_STREQ("ICONQUESTION", ZQGetBoxIconKey(0x24));
  EXPECT_STREQ("ICONEXCLAMATION", ZQGetBoxIconKey(0x30));
  EXPECT_EQ(ZQBoxIcon::Asterisk, ZQGetBoxIcon(0x40));
  EXPECT_EQ(ZQBoxIcon::Exclamation, ZQGetBoxIcon(0x70));
  // An undefined icon value gets the key of style 0, which differs from the key of 0x30 although
  // the icon is the same.
  EXPECT_STREQ("IDI_EXCLAMATION", ZQGetBoxIconKey(0x70));
}

TEST(BoxStyle, DefaultButtonChoice) {
  // For 0x124 the third digit picks index 1, the No of a Yes/No set. 0x201 asks for index 2 in a
  // set of two, so there is no default button (-1), while focus and result fall back to the first.
  // The high bit of 0x80000001 changes nothing.
  struct Case {
    UINT style;
    int defaultButton, focus, result;
  } cases[] = {
      {0x000, 0, 0, ZQBOX_OK},       {0x124, 1, 1, ZQBOX_NO},
      {0x201, -1, 0, ZQBOX_OK},  // a third button that does not exist
      {0x203, 2, 2, ZQBOX_CANCEL},   {0x100, -1, 0, ZQBOX_OK},
      {0x304, -1, 0, ZQBOX_YES},  // not a default value: focus on the first
      {0x80000001u, 0, 0, ZQBOX_OK},
  };
  for (const Case& c : cases) {
    const ZQDefaultChoice choice = ZQChooseDefault(c.style);
    EXPECT_EQ(c.defaultButton, choice.nDefaultButton) << std::hex << c.style;
    EXPECT_EQ(c.focus, choice.nFocusButton) << std::hex << c.style;
    EXPECT_EQ(c.result, choice.nDefaultResult) << std::hex << c.style;
    EXPECT_EQ(c.result, ZQDefaultResult(c.style)) << std::hex << c.style;
  }
}

TEST(BoxCountdown, OnlyTimerOneCountsAndNegativeMeansNone) {
  // Goes from 3 to 2 to 1 to 0. The tick that reaches 0 reports Expired, and later ones are
  // ignored, so expiry is reported once only.
  CZQBoxCountdown three(3);
  EXPECT_TRUE(three.IsRunning());
  EXPECT_EQ(CZQBoxCountdown::Tick::Ignored, three.OnTimer(2));
  EXPECT_EQ(3, three.Remaining());
  EXPECT_EQ(CZQBoxCountdown::Tick::Counted, three.OnTimer(1));
  EXPECT_EQ(CZQBoxCountdown::Tick::Counted, three.OnTimer(1));
  EXPECT_EQ(CZQBoxCountdown::Tick::Expired, three.OnTimer(1));
  EXPECT_EQ(0, three.Remaining());
  EXPECT_EQ(CZQBoxCountdown::Tick::Ignored, three.OnTimer(1));

  // A negative start never runs, so a timer message cannot make it expire.
  CZQBoxCountdown negative(-5);
  EXPECT_FALSE(negative.IsRunning());
  EXPECT_EQ(CZQBoxCountdown::Tick::Ignored, negative.OnTimer(1));

  CZQBoxCountdown stopped(10);
  stopped.Stop();
  EXPECT_EQ(CZQBoxCountdown::Tick::Ignored, stopped.OnTimer(1));
}

// Base sizes for the layout tests; each test changes only the fields its case is about.
ZQBoxLayoutInput PlainInput() {
  ZQBoxLayoutInput in;
  in.nTextWidth = 100;
  in.nTextHeight = 14;
  in.bIcon = true;
  in.nIconWidth = 32;
  in.nIconHeight = 32;
  in.nButtonWidth = 60;
  in.nButtonHeight = 22;
  in.nButtons = 2;
  in.nCountdownWidth = 20;
  in.nCountdownHeight = 12;
  return in;
}

TEST(BoxLayout, ShortTextCentresOnTheIcon) {
  const ZQBoxLayout out = ZQLayoutBox(PlainInput());
  EXPECT_EQ(8, out.icon.x);
  EXPECT_EQ(8, out.icon.y);
  EXPECT_EQ(48, out.text.x);  // icon width + 16
  // The text block of 16 is centred on the icon's 32, which gives 8 below the top margin of 8.
  EXPECT_EQ((32 - 16) / 2 + 8, out.text.y);
  EXPECT_EQ(16, out.text.cy);  // H + 2
  EXPECT_EQ(32 + 16, out.buttons[0].y);
  // At least (bw + 10) * n + 54 wide; the row starts 32 right of centre.
  EXPECT_EQ(194, out.nWidth);
  EXPECT_EQ(32, out.buttons[0].x);
  EXPECT_EQ(32 + 70, out.buttons[1].x);
  EXPECT_EQ(48 + 22 + 8, out.nHeight);
  // The countdown sits between the last button and the right edge, on the row.
  EXPECT_EQ(162 + (194 - 162 - 20) / 2, out.countdown.x);
  // Half of what the button height 22 leaves beside the countdown's 12.
  EXPECT_EQ(48 + 5, out.countdown.y);
}

TEST(BoxLayout, TallTextMovesTheIconDownAndAnAnswerRowIsAdded) {
  ZQBoxLayoutInput in = PlainInput();
  in.nTextWidth = 300;
  in.nTextHeight = 64;
  in.bAnswer = true;
  const ZQBoxLayout out = ZQLayoutBox(in);
  // Now the text block of 66 is taller than the icon, so the icon is centred on it, at 17 + 8 =
  // 25.
  EXPECT_EQ((66 - 32) / 2 + 8, out.icon.y);
  EXPECT_EQ(8, out.text.y);
  EXPECT_EQ(64 + 10 - 8, out.text.cy);
  EXPECT_EQ(48 + 300 + 8, out.nWidth);
  EXPECT_EQ(64 + 10 + 4, out.answer.y);
  // Without the answer row the buttons would be at 64 + 26 = 90; the row moves them down by 30 to
  // 120.
  EXPECT_EQ(64 + 26 + 30, out.buttons[0].y);  // below the answer row
  EXPECT_EQ(64 + 26 + 30 + 22 + 8, out.nHeight);
}

TEST(BoxLayout, SkinnedLookWorksInsideTheInnerRectangle) {
  ZQBoxLayoutInput in = PlainInput();
  in.bSkinned = true;
  in.nInnerLeft = 4;
  in.nInnerTop = 20;
  in.nIconWidth = 48;  // the skinned icon cell is at most 32 x 32
  in.nIconHeight = 48;
  const ZQBoxLayout out = ZQLayoutBox(in);
  EXPECT_EQ(12, out.icon.x);
  EXPECT_EQ(28, out.icon.y);
  EXPECT_EQ(32, out.icon.cx);
  // The inner left edge counts twice for the text, giving 56, but once for the icon, giving 12.
  EXPECT_EQ(2 * 4 + 32 + 16, out.text.x);
  EXPECT_EQ(20 + 32 + 16, out.buttons[0].y);
  // The height comes to 78 although the buttons end at 68 + 22 = 90 in the window, because the
  // inner top of 20 is not part of it.
  EXPECT_EQ(32 + 16 + 22 + 8, out.nHeight);  // measured from the inner top
  // Buttons are placed from the window's left edge, as in the plain look.
  EXPECT_EQ((out.nWidth - 194) / 2 + 32, out.buttons[0].x);
}

TEST(BoxLayout, NoIconStartsTheTextAtTheMargin) {
  ZQBoxLayoutInput in = PlainInput();
  in.bIcon = false;
  in.nButtons = 1;
  const ZQBoxLayout out = ZQLayoutBox(in);
  EXPECT_EQ(8, out.text.x);
  EXPECT_EQ(8, out.text.y);
  // With no icon the text height alone sets the row, by the same 26 as for tall text.
  EXPECT_EQ(14 + 26, out.buttons[0].y);
  EXPECT_EQ(124, out.nWidth);  // 8 + 100 + 8 beats (60 + 10) + 54
}

}  // namespace
