/*
 * Shows gift animations in real windows and checks which frames get drawn, when the window hides
 * and what its owner's state does to it. Three dialogs are made once and shared by the tests: an
 * effect that plays once and hides, an ornament that loops, and an ornament owned by a table
 * window. A test starts its picture with ShowGift and follows it through the picture's record of
 * drawn frames, which has to be switched on first. Hide timers are fired by sending WM_TIMER
 * directly, so no test waits for the real period.
 */
#include "table/popups/gift_dlg.h"

#include "framework/services/zq_test_records.h"
#include "tests/popups/popups_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Drawn = CAnimatedGifImage::DrawnFrame;

// Waits (without running the window's timers) until the picture drew n frames;
// the deadline only catches a picture that stopped.
std::vector<Drawn> WaitForFrames(const CAnimatedGifImage* p, size_t n) {
  const DWORD deadline = ::GetTickCount() + 10000;
  while (p->DrawnCount() < n && ::GetTickCount() < deadline) ::Sleep(10);
  return p->DrawnFrames();
}

class GiftWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ZQSetTestRecords(true);  // the frames each picture draws
    LoadPopupResources();
    s_effect = Make(TRUE, 100);
    s_ornament = Make(FALSE, 200);
    // An ornament over a table window of its own, as the frame owns its ornaments.
    s_hTable = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "table", WS_POPUP | WS_CAPTION, 300,
                                 300, 200, 100, nullptr, nullptr, nullptr, nullptr);
    s_owned = Make(FALSE, 300, CWnd::FromHandle(s_hTable));
  }
  // Uses EXPECT, not ASSERT, because a fatal assertion can't return from a function with a result.
  // At x 100, 200 and 300 the 64-pixel windows stand side by side without overlapping.
  static CGeneralGiftGifDlg* Make(BOOL bAutoHide, int x, CWnd* pOwner = nullptr) {
    auto* d = new CGeneralGiftGifDlg;
    d->m_bAutoHide = bAutoHide;
    EXPECT_TRUE(d->CreateHidden(pOwner));
    ::SetWindowPos(d->m_hWnd, HWND_TOPMOST, x, 100, 64, 64, SWP_NOACTIVATE);
    return d;
  }
  static void TearDownTestSuite() {
    delete s_effect;
    delete s_ornament;
    // The owned dialog goes before the table window, because Windows destroys owned windows
    // together with their owner.
    delete s_owned;
    ::DestroyWindow(s_hTable);
  }
  static CGeneralGiftGifDlg* s_effect;
  static CGeneralGiftGifDlg* s_ornament;
  static CGeneralGiftGifDlg* s_owned;
  static HWND s_hTable;
};
CGeneralGiftGifDlg* GiftWindow::s_effect = nullptr;
CGeneralGiftGifDlg* GiftWindow::s_ornament = nullptr;
CGeneralGiftGifDlg* GiftWindow::s_owned = nullptr;
HWND GiftWindow::s_hTable = nullptr;

TEST_F(GiftWindow, Effect_DelaysPlayAs80_50_80_ThenHoldsAndHidesOnItsTimer) {
  s_effect->ShowGift("test_gift");
  ASSERT_NE(s_effect->Picture(), nullptr);
  EXPECT_EQ(s_effect->Picture()->FrameCount(), 3u);
  EXPECT_TRUE(::IsWindowVisible(s_effect->m_hWnd));
  EXPECT_EQ(s_effect->HidePeriodAsked(), 1200u);
  // An exact match is possible only because the effect plays once: waiting for 3 frames can't
  // overshoot, while a looping picture might already have drawn a fourth.
  const std::vector<Drawn> expected = {{0, 80}, {1, 50}, {2, 80}};
  EXPECT_EQ(WaitForFrames(s_effect->Picture(), 3), expected);
  ::Sleep(300);  // played once: the last frame stays, nothing more is drawn
  EXPECT_EQ(s_effect->Picture()->DrawnFrames(), expected);
  ::SendMessageA(s_effect->m_hWnd, WM_TIMER, CGeneralGiftGifDlg::kHideTimer, 0);
  EXPECT_FALSE(::IsWindowVisible(s_effect->m_hWnd));
  EXPECT_EQ(s_effect->Picture(), nullptr);
}

// A dialog class without runtime class information of its own would answer with its base's name
// here.
TEST_F(GiftWindow, AnswersItsOwnRunTimeClass) {
  EXPECT_STREQ("CGeneralGiftGifDlg", s_effect->GetRuntimeClass()->m_lpszClassName);
  EXPECT_TRUE(s_effect->IsKindOf(RUNTIME_CLASS(CDialog)));
}

// The window is shown even without a picture, so the hide timer has to work in that case too or it
// would stay up empty.
TEST_F(GiftWindow, MissingFile_ShowsNothingAndStillHides) {
  s_effect->ShowGift("no_such_effect");
  EXPECT_EQ(s_effect->Picture(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(s_effect->m_hWnd));
  ::SendMessageA(s_effect->m_hWnd, WM_TIMER, CGeneralGiftGifDlg::kHideTimer, 0);
  EXPECT_FALSE(::IsWindowVisible(s_effect->m_hWnd));
}

TEST_F(GiftWindow, NameWithoutAFile_EndsThePictureItReplaces) {
  s_ornament->ShowGift("test_gift");
  ASSERT_NE(s_ornament->Picture(), nullptr);
  // Waiting for one frame makes sure the old picture is really playing when the second name
  // replaces it.
  WaitForFrames(s_ornament->Picture(), 1);
  s_ornament->ShowGift("no_such_ornament");
  EXPECT_EQ(s_ornament->Picture(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(s_ornament->m_hWnd));
}

// The rows run in order on one owner, so each hidden state follows a shown one and must also end
// the picture already playing. Minimised needs a row of its own because a minimised window still
// counts as visible to IsWindowVisible.
TEST_F(GiftWindow, OwnerHiddenOrMinimised_NothingShows) {
  const struct {
    const char* state;
    int nShow;
    bool bShown;
  } cases[] = {{"hidden", SW_HIDE, false},
               {"shown", SW_SHOWNOACTIVATE, true},
               {"minimised", SW_SHOWMINNOACTIVE, false},
               {"restored", SW_SHOWNOACTIVATE, true}};
  for (const auto& c : cases) {
    ::ShowWindow(s_hTable, c.nShow);
    s_owned->ShowGift("test_gift");
    EXPECT_EQ(c.bShown, bool(::IsWindowVisible(s_owned->m_hWnd))) << c.state;
    EXPECT_EQ(c.bShown, s_owned->Picture() != nullptr) << c.state;
  }
  s_owned->HideGift();
  EXPECT_FALSE(::IsWindowVisible(s_owned->m_hWnd));
  EXPECT_EQ(s_owned->Picture(), nullptr);
  ::ShowWindow(s_hTable, SW_HIDE);
}

TEST_F(GiftWindow, Ornament_LoopsAndStays) {
  s_ornament->ShowGift("test_gift");
  ASSERT_NE(s_ornament->Picture(), nullptr);
  EXPECT_EQ(s_ornament->HidePeriodAsked(), 0u);
  const auto drawn = WaitForFrames(s_ornament->Picture(), 5);
  ASSERT_GE(drawn.size(), 5u);
  // The size is asserted first, so a stalled picture ends the test before the index runs past the
  // record. Five draws of three frames give 0, 1, 2, 0, 1.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(drawn[i].nFrame, i % 3) << i;
  // Pump the window's messages a while: no timer hides an ornament.
  const DWORD until = ::GetTickCount() + 300;
  MSG msg;
  while (::GetTickCount() < until) {
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::Sleep(10);
  }
  EXPECT_TRUE(::IsWindowVisible(s_ornament->m_hWnd));
  auto shot = CaptureWindow(s_ornament->m_hWnd);
  EXPECT_TRUE(WritePng(*shot, TestProgramFolder() + "gift_window.png"));
  // One of the three discs is on the window.
  const RECT all{0, 0, shot->width(), shot->height()};
  // The capture can fall on any frame of the loop, so the three disc colours are added up and the
  // sum has to pass the limit, whichever disc is showing.
  const int discs = CountNear(*shot, all, RGB(0xD0, 0x20, 0x20)) +
                    CountNear(*shot, all, RGB(0x20, 0xA0, 0x40)) +
                    CountNear(*shot, all, RGB(0x20, 0x40, 0xD0));
  EXPECT_GT(discs, 500);
  // Paused, it draws no further frame.
  s_ornament->Picture()->SetPlaying(FALSE);
  ::Sleep(200);
  // The 200 ms before this outlast the longest frame delay of 80 ms, so a frame under way at the
  // pause is normally counted already. The check after it still allows one late frame.
  const size_t paused = s_ornament->Picture()->DrawnCount();
  ::Sleep(300);
  EXPECT_LE(s_ornament->Picture()->DrawnCount(), paused + 1);
  s_ornament->Picture()->SetPlaying(TRUE);
  // Two more frames are asked for because one is within what the paused check tolerates and would
  // not prove that playing resumed.
  WaitForFrames(s_ornament->Picture(), paused + 2);
  EXPECT_GE(s_ornament->Picture()->DrawnCount(), paused + 2);
}

TEST_F(GiftWindow, OrnamentLoopingOn_KeepsOnlyItsFirstFramesOnRecord) {
  s_ornament->ShowGift("test_gift");
  const CAnimatedGifImage* p = s_ornament->Picture();
  ASSERT_NE(p, nullptr);
  // Three times the kept number, so the count goes well past the cap. The record must still begin
  // at frame 0 and stop growing at kKeptFrames.
  const size_t nDrawn = 3 * CAnimatedGifImage::kKeptFrames;
  const std::vector<Drawn> kept = WaitForFrames(p, nDrawn);
  ASSERT_GE(p->DrawnCount(), nDrawn);
  ASSERT_EQ(kept.size(), CAnimatedGifImage::kKeptFrames);
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].nFrame, i % 3) << i;
}

}  // namespace
