/*
 * Runs the notice bar's window through a whole line: rolling down, scrolling the text across,
 * rolling up and going idle. The tests act as the clock by sending WM_TIMER for whichever timer is
 * running, so nothing waits on real time. The bar and its parent are created once and shared, so
 * queued lines and the bar's state carry over from one test to the next.
 */
#include "table/popups/notice_bar.h"

#include "tests/popups/popups_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NoticeBarWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadPopupResources();
    s_hParent = ::CreateWindowExA(0, "STATIC", "table", WS_POPUP | WS_VISIBLE, 0, 0, 800, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    s_bar = new CNoticeBar;
    ASSERT_TRUE(s_bar->Create(CWnd::FromHandle(s_hParent), 100, 0, 600, 30));
  }
  static void TearDownTestSuite() {
    delete s_bar;
    s_bar = nullptr;
    ::DestroyWindow(s_hParent);
  }
  static int WindowHeight() {
    RECT rc;
    ::GetWindowRect(s_bar->m_hWnd, &rc);
    return rc.bottom - rc.top;
  }
  // The timer is asked for on each tick, because a tick can change which one runs and the bar
  // ignores a timer that isn't running.
  static void Tick() { ::SendMessageA(s_bar->m_hWnd, WM_TIMER, WPARAM(s_bar->RunningTimer()), 0); }
  static HWND s_hParent;
  static CNoticeBar* s_bar;
};
HWND NoticeBarWindow::s_hParent = nullptr;
CNoticeBar* NoticeBarWindow::s_bar = nullptr;

TEST_F(NoticeBarWindow, QueuedLine_RollsDownScrollsAcrossRollsUpAndHides) {
  ASSERT_EQ(s_bar->RunningTimer(), NoticeTimer::kIdle);
  EXPECT_EQ(WindowHeight(), 0);
  // A tick of a timer that is not running changes nothing.
  ::SendMessageA(s_bar->m_hWnd, WM_TIMER, WPARAM(NoticeTimer::kScroll), 0);
  EXPECT_EQ(s_bar->RunningTimer(), NoticeTimer::kIdle);

  s_bar->AddText("notice line", 11);
  EXPECT_EQ(s_bar->QueuedLines(), 1u);
  Tick();
  ASSERT_EQ(s_bar->RunningTimer(), NoticeTimer::kRollDown);
  std::vector<int> heights;
  // The limit of 20 ends the loop if the bar never leaves this stage; the comparison below then
  // fails instead of the test hanging.
  while (s_bar->RunningTimer() == NoticeTimer::kRollDown && heights.size() < 20) {
    Tick();
    heights.push_back(WindowHeight());
  }
  EXPECT_EQ(heights, (std::vector<int>{1, 4, 7, 12, 17, 24, 30}));
  ASSERT_EQ(s_bar->RunningTimer(), NoticeTimer::kScroll);

  // Measured on the bar's own DC so that its selected font applies. The width feeds the expected
  // number of scroll steps.
  SIZE size{};
  ::GetTextExtentPoint32A(s_bar->PictureDC(), "notice line", 11, &size);
  int steps = 0;
  bool sawText = false;
  while (s_bar->RunningTimer() == NoticeTimer::kScroll && steps < 5000) {
    Tick();
    ++steps;
    // At one pixel a tick, a line entering at 600 has its left edge near 300 by now, so its text
    // is inside the picture.
    if (steps == 300) {
      // The line is midway: red text on the blue bar.
      DibSurface pic(600, 30);
      ::BitBlt(pic.dc(), 0, 0, 600, 30, s_bar->PictureDC(), 0, 0, SRCCOPY);
      sawText = CountNear(pic, {0, 0, 600, 30}, RGB(255, 0, 0), 60) > 5;
      EXPECT_TRUE(WritePng(pic, "notice_bar.png"));
      s_bar->SetPosition(50, 0);  // keeps the full height while scrolling
      EXPECT_EQ(WindowHeight(), 30);
    }
  }
  EXPECT_TRUE(sawText);
  // The line starts just beyond the right edge and has to leave fully on the left: the bar's 600
  // pixels plus the text's own width.
  EXPECT_EQ(steps, 600 + size.cx);
  ASSERT_EQ(s_bar->RunningTimer(), NoticeTimer::kRollUp);
  heights.clear();
  while (s_bar->RunningTimer() == NoticeTimer::kRollUp && heights.size() < 20) {
    Tick();
    heights.push_back(WindowHeight());
  }
  EXPECT_EQ(heights, (std::vector<int>{24, 17, 12, 7, 4, 1, 0}));
  EXPECT_EQ(s_bar->RunningTimer(), NoticeTimer::kIdle);
  // Moving an idle bar must leave it at height 0, just as moving it during the scroll kept the
  // full 30.
  s_bar->SetPosition(100, 0);
  EXPECT_EQ(WindowHeight(), 0);
}

// No tick follows, so the cut line stays queued on the shared bar; a test that expects an empty
// queue has to come earlier. Null text adds nothing, whatever length is given.
TEST_F(NoticeBarWindow, OverlongText_IsCutAndQueued) {
  std::string text(3000, 'x');
  s_bar->AddText(text.c_str(), int(text.size()));
  EXPECT_EQ(s_bar->QueuedLines(), 1u);
  s_bar->AddText(nullptr, 5);
  EXPECT_EQ(s_bar->QueuedLines(), 1u);
}

}  // namespace
