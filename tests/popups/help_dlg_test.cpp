/*
 * Drives the real help dialog with mouse messages and reads the result from its state and from the
 * pixels it paints. The dialog is created once and shared; before each test it is shown and
 * painted into a picture, and Click paints it again. That paint is also what places the buttons,
 * so their rectangles are good only after it.
 */
#include "table/popups/help_dlg.h"

#include "tests/popups/popups_fixture.h"

#include <gtest/gtest.h>

namespace {

class HelpWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadPopupResources();
    s_help = new CHelpDlg;
    ASSERT_TRUE(s_help->CreateHidden(nullptr));
  }
  static void TearDownTestSuite() { delete s_help; }
  void SetUp() override {
    s_help->ShowCentred(nullptr);
    s_shot = PrintClient(s_help->m_hWnd);  // the paint places the parts
  }
  // Button messages carry client coordinates, so the middle of the rectangle goes in as it is.
  // Sending makes the click complete before the new picture is taken.
  static void Click(const RECT& rc) {
    ::SendMessageA(s_help->m_hWnd, WM_LBUTTONUP, 0,
                   MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    s_shot = PrintClient(s_help->m_hWnd);
  }
  // Unlike a click, WM_NCHITTEST carries screen coordinates, hence the conversion.
  static LRESULT HitTest(int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(s_help->m_hWnd, &p);
    return ::SendMessageA(s_help->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  }
  static CHelpDlg* s_help;
  static std::unique_ptr<DibSurface> s_shot;
};
CHelpDlg* HelpWindow::s_help = nullptr;
std::unique_ptr<DibSurface> HelpWindow::s_shot;

TEST_F(HelpWindow, PagesAndTabs_FollowTheClicks) {
  EXPECT_EQ(s_shot->width(), 700);
  const RECT prev = s_help->PrevRect();
  // First page: the disabled previous arrow, page picture 1 of tab 0.
  EXPECT_TRUE(Near(s_shot->Pixel(prev.left + 5, prev.top + 5), RGB(0x90, 0x90, 0x90)));
  EXPECT_TRUE(Near(s_shot->Pixel(300, 200), RGB(40, 215, 200)));
  Click(s_help->NextRect());
  EXPECT_EQ(s_help->Book().Page(), 1);
  EXPECT_TRUE(Near(s_shot->Pixel(300, 200), RGB(80, 175, 200)));
  EXPECT_TRUE(Near(s_shot->Pixel(prev.left + 5, prev.top + 5), RGB(0x20, 0x70, 0x20)));
  Click(s_help->TabRect(3));
  EXPECT_EQ(s_help->Book().Tab(), 3);
  EXPECT_EQ(s_help->Book().Page(), 0);
  Click(s_help->NextRect());
  EXPECT_TRUE(s_help->Book().AtLast());
  // Read again after the tab change, since tab 3 has fewer pages and the row's place depends on
  // the page count.
  const RECT next = s_help->NextRect();
  EXPECT_TRUE(Near(s_shot->Pixel(next.left + 5, next.top + 5), RGB(0x90, 0x90, 0x90)));
  EXPECT_TRUE(WritePng(*s_shot, "help_pages.png"));
}

TEST_F(HelpWindow, HitTest_ButtonsAreClient_PictureDrags_CloseHides) {
  const RECT tab = s_help->TabRect(1);
  EXPECT_EQ(HitTest(tab.left + 2, tab.top + 2), HTCLIENT);
  EXPECT_EQ(HitTest(s_help->CloseRect().left + 2, s_help->CloseRect().top + 2), HTCLIENT);
  // Answering HTCAPTION over the picture lets Windows move the window when it is dragged there.
  EXPECT_EQ(HitTest(300, 200), HTCAPTION);
  Click(s_help->CloseRect());
  EXPECT_FALSE(::IsWindowVisible(s_help->m_hWnd));
  // The same point was a button before closing; once the dialog is hidden, its tabs no longer
  // answer as client area.
  EXPECT_EQ(HitTest(tab.left + 2, tab.top + 2), HTCAPTION);
}

}  // namespace
