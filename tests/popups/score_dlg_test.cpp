/*
 * Tests the score sheet through its window: it is painted into a surface whose pixels are probed,
 * and wheel, hit-test and click messages are sent to it directly. One sheet with three rounds is
 * built for the whole suite, and SetUp returns it to the newest round before each test. A second
 * sheet, whose background is missing, serves the size test.
 */
#include "table/popups/score_dlg.h"

#include "tests/popups/popups_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kPanel = RGB(0xF2, 0xE6, 0xC8);  // the sample background
constexpr COLORREF kTrack = RGB(0xA8, 0x90, 0x68);
constexpr COLORREF kThumb = RGB(0x30, 0x50, 0x80);  // top frame of the strip
// The track covers rows 100 to 209, so a thumb 20 high can stand no lower than row 190.
constexpr int kThumbHeight = 20, kTrackHeight = 110, kTrackTop = 100;

// A sheet whose background file is missing.
class CBarePictureSheet : public CScoreDlg {
 protected:
  const char* BackgroundFile() const override { return "theme\\score\\no_such_scorebk.png"; }
};

class ScoreSheetWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadPopupResources();
    s_bare = new CBarePictureSheet;
    ASSERT_TRUE(s_bare->CreateSheet(nullptr));
    s_sheet = new CScoreDlg;
    ASSERT_TRUE(s_sheet->CreateSheet(nullptr));
    // Names and totals come from this function and not with the rounds. Index i is the same player
    // in both arrays, so the last name goes with a total of 400.
    s_sheet->SetHeadSource([] {
      ScoreHead h;
      const char* names[4] = {"Right", "Partner", "Left", "\xD5\xC5\xC8\xFD"};  // 张三
      for (int i = 0; i < 4; ++i) {
        h.names[i] = names[i];
        h.totals[i] = 100 * (i + 1);
      }
      return h;
    });
    const int score[3][4] = {{10, 20, -10, -20}, {30, -30, 30, -30}, {5, 5, -5, -5}};
    const int place[3][4] = {{3, 1, 4, 2}, {1, 3, 2, 4}, {4, 2, 3, 1}};
    const int dbl[4] = {0, 1, 0, 1};
    // Added from oldest to newest, so the round added as 2 is the one ShowNewest brings up.
    for (int n = 0; n < 3; ++n) s_sheet->AddRoundResult(n, score[n], place[n], dbl);
    s_sheet->ShowNewest();
  }
  static void TearDownTestSuite() {
    delete s_sheet;
    s_sheet = nullptr;
    delete s_bare;
    s_bare = nullptr;
  }
  // Stops a test when the suite's set-up failed, and undoes the scrolling of the test before.
  void SetUp() override {
    ASSERT_TRUE(s_sheet && s_sheet->m_hWnd);
    s_sheet->ShowNewest();
  }
  static HWND Wnd() { return s_sheet->m_hWnd; }
  // The distance travels in the high word: -120 becomes 0xFF88 there and reads back as -120 when
  // taken as a signed short.
  static void Wheel(short delta) {
    ::SendMessageA(Wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(delta)), 0);
  }
  // Where the thumb stands: the first row of the track column in its colour.
  static int ThumbTop(const DibSurface& s) {
    // On the 380 wide sheet this is column 363, the one in which the track's colour is probed
    // below.
    const int x = s.width() - 20 + 3;
    for (int y = kTrackTop; y < kTrackTop + kTrackHeight; ++y)
      if (Near(s.Pixel(x, y), kThumb)) return y;
    // No row lies at -1, so a thumb that was not painted fails every comparison.
    return -1;
  }
  static CScoreDlg* s_sheet;
  static CScoreDlg* s_bare;
};
CScoreDlg* ScoreSheetWindow::s_sheet = nullptr;
CScoreDlg* ScoreSheetWindow::s_bare = nullptr;

TEST_F(ScoreSheetWindow, AnswersItsOwnRunTimeClass) {
  EXPECT_STREQ("CScoreDlg", s_sheet->GetRuntimeClass()->m_lpszClassName);
  EXPECT_TRUE(s_sheet->IsKindOf(RUNTIME_CLASS(CDialog)));
}

// A missing picture does not stop CreateSheet, which the set-up asserts, but the window stays 0 x
// 0. The ordinary sheet stands beside it for comparison.
TEST_F(ScoreSheetWindow, MissingBackground_LeavesTheWindowWithoutSize) {
  const struct {
    const CScoreDlg* pSheet;
    int cx, cy;
  } cases[] = {{s_sheet, 380, 230}, {s_bare, 0, 0}};
  for (const auto& c : cases) {
    RECT rc{};
    ::GetWindowRect(c.pSheet->m_hWnd, &rc);
    EXPECT_EQ(c.cx, rc.right - rc.left) << c.cx;
    EXPECT_EQ(c.cy, rc.bottom - rc.top) << c.cx;
  }
}

TEST_F(ScoreSheetWindow, SizedToItsBackground_WithTheRecords) {
  RECT rc;
  ::GetClientRect(Wnd(), &rc);
  EXPECT_EQ(rc.right, 380);
  EXPECT_EQ(rc.bottom, 230);
  auto shot = PrintClient(Wnd());
  EXPECT_TRUE(WritePng(*shot, "score_sheet.png"));
  EXPECT_TRUE(Near(shot->Pixel(40, 215), kPanel)) << std::hex << shot->Pixel(40, 215);
  EXPECT_TRUE(Near(shot->Pixel(363, 150), kTrack)) << std::hex << shot->Pixel(363, 150);
  // The newest round: places 2 and 1 for the own team, so its level text is red.
  EXPECT_GT(CountNear(*shot, {233, 115, 300, 140}, RGB(255, 0, 0)), 10);
  // The title and the rows have dark text.
  EXPECT_GT(CountNear(*shot, {20, 150, 80, 172}, RGB(0x21, 0x21, 0x21)), 10);
  // Text is checked by counting dark pixels in a region, with a wide colour tolerance, so that the
  // exact shape and smoothing of the letters do not matter.
  EXPECT_GT(CountNear(*shot, {90, 105, 160, 120}, RGB(0, 0, 0)), 10);
}

// A negative wheel step goes to an older record. The thumb stands at 100, then 120, then 190: the
// middle place is one thumb height below the top, not halfway down the track.
TEST_F(ScoreSheetWindow, ThreeRecords_ThumbTopMiddleBottom) {
  EXPECT_EQ(ThumbTop(*PrintClient(Wnd())), kTrackTop);
  Wheel(-WHEEL_DELTA);
  EXPECT_EQ(s_sheet->Book().ShowIndex(), 1);
  EXPECT_EQ(ThumbTop(*PrintClient(Wnd())), kTrackTop + kThumbHeight);
  Wheel(-WHEEL_DELTA);
  auto oldest = PrintClient(Wnd());
  EXPECT_EQ(ThumbTop(*oldest), kTrackTop + kTrackHeight - kThumbHeight);
  EXPECT_TRUE(WritePng(*oldest, "score_sheet_oldest.png"));
}

// Index 0 is the newest record and 2 the oldest. Five steps down from 0 therefore stop at 2, where
// the round added as 0 is shown as round 1.
TEST_F(ScoreSheetWindow, WheelPastEitherEnd_ChangesNothing) {
  Wheel(WHEEL_DELTA);
  EXPECT_EQ(s_sheet->Book().ShowIndex(), 0);
  for (int i = 0; i < 5; ++i) Wheel(-WHEEL_DELTA);
  EXPECT_EQ(s_sheet->Book().ShowIndex(), 2);
  EXPECT_EQ(s_sheet->Book().Shown()->nRound, 1);
}

TEST_F(ScoreSheetWindow, HitTest_CloseIsClientElsewhereCaption) {
  PrintClient(Wnd());  // the paint places the close picture
  const RECT rcClose = s_sheet->CloseRect();
  // With an empty rectangle the point below would not lie on the button, so the test stops here.
  ASSERT_GT(rcClose.right, rcClose.left);
  POINT in{(rcClose.left + rcClose.right) / 2, (rcClose.top + rcClose.bottom) / 2};
  POINT out{50, 200};
  ::ClientToScreen(Wnd(), &in);
  ::ClientToScreen(Wnd(), &out);
  EXPECT_EQ(::SendMessageA(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y)), HTCLIENT);
  EXPECT_EQ(::SendMessageA(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(out.x, out.y)), HTCAPTION);
}

// The click uses client coordinates, as the rectangle does. Once hidden, the sheet still answers
// messages sent to its handle, now with caption.
TEST_F(ScoreSheetWindow, ClickOnClose_HidesTheSheet) {
  PrintClient(Wnd());
  const RECT rcClose = s_sheet->CloseRect();
  ::SendMessageA(Wnd(), WM_LBUTTONUP, 0, MAKELPARAM(rcClose.left + 2, rcClose.top + 2));
  EXPECT_FALSE(::IsWindowVisible(Wnd()));
  POINT p{10, 10};
  ::ClientToScreen(Wnd(), &p);
  EXPECT_EQ(::SendMessageA(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCAPTION);
}

// Scores and places are left out in turn, each time with valid arrays for the rest, so the null
// alone must cause the refusal. The count stays at the three rounds of the set-up.
TEST_F(ScoreSheetWindow, NullScores_AddNoRound) {
  const int a[4] = {};
  s_sheet->AddRoundResult(9, nullptr, a, a);
  s_sheet->AddRoundResult(9, a, nullptr, a);
  EXPECT_EQ(s_sheet->Book().Count(), 3u);
}

}  // namespace
