// The owner-draw header as a real window under Wine: the theme's background
// and left-shadow images by pixels, the item tips in both character sets, the
// cursor limits of a divider press, fitting within the columns' limits, and the
// border and fixed height at layout; the windows are made once.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/screen_capture.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 24;
constexpr int kColumn = 80;
// The sample theme's header images.
constexpr COLORREF kBackImage = RGB(70, 130, 180);
constexpr COLORREF kShadowImage = RGB(180, 60, 140);

bool Near(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 8 &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 8 &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 8;
}

class HeaderWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ODHeaderTestParent";
    ::RegisterClassA(&wc);
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "header", WS_POPUP | WS_VISIBLE, 20, 20,
                                 kWidth, 80, nullptr, nullptr, wc.hInstance, nullptr);
    s_header = new CODHeaderCtrl;
    s_header->Create(WS_VISIBLE | HDS_HORZ, RECT{0, 0, kWidth, kHeight}, CWnd::FromHandle(s_parent),
                     1);
    for (int i = 0; i < 3; ++i) s_header->InsertItem(i, kColumn, i);
  }
  static void TearDownTestSuite() {
    ::DestroyWindow(s_parent);
    delete s_header;
    ODCtrlUninit();
  }
  void TearDown() override {
    s_header->SetFitMode(FALSE);
    for (int i = 0; i < 3; ++i) {
      s_header->SetItemWidthLimits(i, 0, 0);
      s_header->SetItemWidth(i, kColumn);
    }
  }
  static std::vector<int> Widths() {
    std::vector<int> w;
    for (int i = 0; i < 3; ++i) w.push_back(s_header->GetItemWidth(i));
    return w;
  }
  static HWND H() { return s_header->GetSafeHwnd(); }
  static HWND s_parent;
  static CODHeaderCtrl* s_header;
};
HWND HeaderWinTest::s_parent = nullptr;
CODHeaderCtrl* HeaderWinTest::s_header = nullptr;

TEST_F(HeaderWinTest, ThemeImages_BackgroundTiledUnderAShadowAtTheLeft_StretchedAfterAThemeChange) {
  EXPECT_EQ(s_header->GetBackgroundMode(), OD_BITMAP_TILE);
  struct Case {
    int x, y;
    COLORREF cr;
  } cases[] = {{1, 2, kShadowImage}, {5, kHeight - 2, kShadowImage}, {7, 3, kBackImage},
               {40, 12, kBackImage}, {200, 20, kBackImage},          {kWidth - 2, 3, kBackImage}};
  auto shot = CaptureWindow(H());
  ASSERT_TRUE(WritePng(*shot, ProgramFolder() + "odctrl_header.png"));
  for (const Case& c : cases) EXPECT_TRUE(Near(shot->Pixel(c.x, c.y), c.cr)) << c.x << "," << c.y;
  ::SendMessageA(H(), g_nODChangeThemeMsg, 0, 0);
  EXPECT_EQ(s_header->GetBackgroundMode(), OD_BITMAP_STRETCH);
  shot = CaptureWindow(H());
  for (const Case& c : cases) EXPECT_TRUE(Near(shot->Pixel(c.x, c.y), c.cr)) << c.x << "," << c.y;
}

TEST_F(HeaderWinTest, ItemTips_HotItemsTextCutTo79_InBothCharacterSets) {
  const std::string strLong(100, 'x');
  ASSERT_TRUE(s_header->SetItemTipText(1, "Seat"));
  ASSERT_TRUE(s_header->SetItemTipText(2, strLong.c_str()));
  struct Case {
    int nItem;
    UINT_PTR nId;
    LRESULT nAnswer;
    std::string strText;
  } cases[] = {{1, CODHeaderCtrl::kToolId, 1, "Seat"},
               {2, CODHeaderCtrl::kToolId, 1, std::string(79, 'x')},
               {0, CODHeaderCtrl::kToolId, 0, ""},
               {1, 7, 0, ""}};
  for (const Case& c : cases) {
    POINT pt = {c.nItem * kColumn + kColumn / 2, kHeight / 2};
    ::ClientToScreen(H(), &pt);
    ::SendMessageA(H(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    NMTTDISPINFOA a = {};
    a.hdr.code = TTN_NEEDTEXTA;
    a.hdr.idFrom = c.nId;
    EXPECT_EQ(::SendMessageA(H(), WM_NOTIFY, 0, LPARAM(&a)), c.nAnswer) << c.nItem;
    NMTTDISPINFOW w = {};
    w.hdr.code = TTN_NEEDTEXTW;
    w.hdr.idFrom = c.nId;
    EXPECT_EQ(::SendMessageA(H(), WM_NOTIFY, 0, LPARAM(&w)), c.nAnswer) << c.nItem;
    if (c.nAnswer == 0) continue;
    EXPECT_EQ(std::string(a.lpszText), c.strText);
    EXPECT_EQ(std::wstring(w.lpszText), std::wstring(c.strText.begin(), c.strText.end()));
  }
  TOOLINFOA ti = {};
  EXPECT_EQ(s_header->OnToolHitTest(CPoint(kColumn + 40, 5), &ti), 1);
  EXPECT_EQ(ti.uId, CODHeaderCtrl::kToolId);
  EXPECT_EQ(ti.hwnd, H());
  EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACKA);
  EXPECT_EQ(ti.rect.left, kColumn);
  EXPECT_EQ(ti.rect.right, 2 * kColumn);
  EXPECT_EQ(s_header->OnToolHitTest(CPoint(3 * kColumn + 30, 5), &ti), -1);
}

TEST_F(HeaderWinTest, DividerPress_ClipsTheCursorToTheWidthLimits_FitModeKeepsLaterLimits) {
  struct Case {
    int nMin, nMax;
    BOOL bFit;
    BOOL bClip;
    int nLeft, nRight;
  } cases[] = {
      {0, 0, FALSE, FALSE, 0, 0},
      {40, 120, FALSE, TRUE, 40, 120},
      {40, 0, FALSE, TRUE, 40, kODHeaderNoMaximum},
      // later columns at 50..90 each: item 0 keeps within [300 + 1 - 180, 300 - 100 + 1]
      {10, 250, TRUE, TRUE, 121, 201},
  };
  for (const Case& c : cases) {
    s_header->SetFitMode(c.bFit);
    s_header->SetItemWidthLimits(0, c.nMin, c.nMax);
    for (int i = 1; i < 3; ++i) s_header->SetItemWidthLimits(i, 50, 90);
    int nLeft = 0, nRight = 0;
    EXPECT_EQ(s_header->DividerClip(0, &nLeft, &nRight), c.bClip) << c.nMin;
    if (!c.bClip) continue;
    EXPECT_EQ(nLeft, c.nLeft) << c.nMin;
    EXPECT_EQ(nRight, c.nRight) << c.nMin;
  }
  // A real press on the divider clips the cursor and tracks until the release.
  s_header->SetFitMode(FALSE);
  s_header->SetItemWidthLimits(0, 40, 120);
  ::SendMessageA(H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kColumn - 1, 5));
  EXPECT_TRUE(s_header->IsTracking());
  RECT rcClip = {};
  ::GetClipCursor(&rcClip);
  POINT pt = {0, 0};
  ::ClientToScreen(H(), &pt);
  EXPECT_EQ(rcClip.left, pt.x + 40);
  EXPECT_EQ(rcClip.right, pt.x + 121);
  ::SendMessageA(H(), WM_LBUTTONUP, 0, MAKELPARAM(kColumn - 1, 5));
  EXPECT_FALSE(s_header->IsTracking());
  ::GetClipCursor(&rcClip);
  EXPECT_GT(rcClip.right - rcClip.left, 121 - 40);
}

TEST_F(HeaderWinTest, DividerReleaseInFitMode_LaterColumnsShareTheRest) {
  s_header->SetFitMode(TRUE);
  s_header->SetItemWidth(0, 100);
  ::SendMessageA(H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(99, 5));
  ASSERT_TRUE(s_header->IsTracking());
  ::SendMessageA(H(), WM_LBUTTONUP, 0, MAKELPARAM(99, 5));
  EXPECT_EQ(Widths(), (std::vector<int>{100, 100, 100}));
}

TEST_F(HeaderWinTest, FitColumns_StaysWithinEachColumnsLimits) {
  s_header->SetItemWidthLimits(2, 0, 60);
  s_header->SetItemWidthLimits(0, 130, 0);
  s_header->FitColumns(-1);
  const std::vector<int> w = Widths();
  EXPECT_EQ(w[0] + w[1] + w[2], kWidth);
  EXPECT_GE(w[0], 130);
  EXPECT_EQ(w[2], 60);
}

TEST_F(HeaderWinTest, Layout_BorderWidensByTwoBorders_FixedHeightReplacesTheSystems) {
  const int nBorder = 2 * ::GetSystemMetrics(SM_CXBORDER);
  struct Case {
    BOOL bBorder;
    int nFixed;
    int nWidth;
    int nHeight;  // 0: the system's
  } cases[] = {{FALSE, -1, kWidth, 0},
               {TRUE, -1, kWidth + nBorder, 0},
               {FALSE, 31, kWidth, 31},
               {TRUE, 17, kWidth + nBorder, 17}};
  RECT rc0 = {0, 0, kWidth, 1000};
  WINDOWPOS wp0 = {};
  HDLAYOUT plain = {&rc0, &wp0};
  ::SendMessageA(H(), HDM_LAYOUT, 0, LPARAM(&plain));
  for (const Case& c : cases) {
    s_header->SetBorder(c.bBorder);
    s_header->SetFixedHeight(c.nFixed);
    RECT rc = {0, 0, kWidth, 1000};
    WINDOWPOS wp = {};
    HDLAYOUT layout = {&rc, &wp};
    ASSERT_TRUE(::SendMessageA(H(), HDM_LAYOUT, 0, LPARAM(&layout)));
    EXPECT_EQ(wp.cx, c.nWidth) << c.bBorder << c.nFixed;
    EXPECT_EQ(wp.cy, c.nHeight ? c.nHeight : wp0.cy) << c.bBorder << c.nFixed;
  }
  s_header->SetBorder(FALSE);
  s_header->SetFixedHeight(-1);
}

}  // namespace
