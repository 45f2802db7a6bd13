// The game's wait window on its own template: sized to its text, the icon and
// text rows where the game puts them, rounded corners, and a cancel that is
// only recorded. One window for the whole suite, shown again for each case.
#include "game/wait_dlg.h"

#include "game/zendral_app.h"
#include "tests/skin/skin_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

// The cases share one CWaitDlg, so its text, size and cancel flag carry over from case to case.
// Each case therefore starts with its own ShowMessage or ShowMessageId call and does not rely on
// the order they run in.
class GameWaitTest : public ::testing::Test {
 protected:
  static CWaitDlg* s_pWait;
  static void SetUpTestSuite() {
    SetUpSkinEnvironment();
    s_pWait = new CWaitDlg;
  }
  static void TearDownTestSuite() {
    delete s_pWait;
    s_pWait = nullptr;
  }
  static CWaitDlg& Wait() { return *s_pWait; }
  static RECT Inner() {
    RECT rc;
    Wait().GetInnerRect(&rc);
    return rc;
  }
  // Screen coordinates are mapped to the window's client area, with the RECT passed as two points,
  // so the result can be compared with Inner().
  static RECT ItemRect(UINT nId) {
    RECT rc;
    ::GetWindowRect(::GetDlgItem(Wait().m_hWnd, int(nId)), &rc);
    ::MapWindowPoints(nullptr, Wait().m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  }
  // The text's width in the window's own font.
  static int TextWidth(const std::string& strText) {
    // A fresh DC holds the system font, so the window's font is selected before measuring, and the
    // old one goes back before the DC is released.
    HDC hDC = ::GetDC(Wait().m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, Wait().GetFont());
    SIZE size{};
    ::GetTextExtentPoint32A(hDC, strText.c_str(), int(strText.size()), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(Wait().m_hWnd, hDC);
    return size.cx;
  }
};
CWaitDlg* GameWaitTest::s_pWait = nullptr;

TEST_F(GameWaitTest, HiddenStartText_ShownWithoutButtonAtTheLeastSize) {
  Wait().ShowMessageId(IDS_ZQ_READING_GAME_DATA, FALSE);
  ASSERT_TRUE(Wait().IsCreated());
  EXPECT_TRUE(Wait().IsWindowVisible());
  char sz[128] = {};
  ::GetDlgItemTextA(Wait().m_hWnd, int(IDC_ZQ_GAME_WAIT_TEXT), sz, sizeof sz);
  EXPECT_STREQ("正在读取游戏进程数据...", sz);
  const RECT inner = Inner();
  EXPECT_EQ(200, inner.right - inner.left) << "a short text keeps the least width";
  EXPECT_EQ(48, inner.bottom - inner.top);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Wait().m_hWnd, int(IDC_ZQ_GAME_WAIT_BUTTON))));
  // The icon and text rows of the game's template.
  const RECT icon = ItemRect(IDC_ZQ_GAME_WAIT_ICON), text = ItemRect(IDC_ZQ_GAME_WAIT_TEXT);
  EXPECT_EQ(inner.left + 8, icon.left);
  EXPECT_EQ(inner.top + 14, icon.top);
  EXPECT_EQ(inner.left + 48, text.left);

  const Pixels shot = GrabWindow(Wait().m_hWnd);
  ASSERT_TRUE(SavePng(shot, "game_wait.png"));
  // The text is drawn: its row holds more than the background's colour.
  const COLORREF back = shot.At(inner.left + 4, (inner.top + inner.bottom) / 2);
  int nOther = 0;
  for (int x = text.left; x < text.right; ++x)
    for (int y = text.top; y < text.bottom; ++y) nOther += !Near(back, shot.At(x, y), 40);
  EXPECT_GT(nOther, 10);
}

TEST_F(GameWaitTest, WindowRegion_HasRoundedCorners) {
  Wait().ShowMessage("loading", FALSE);
  // GetWindowRgn copies into a region that must already exist, and returns ERROR if the window has
  // none. The copy is relative to the window's top left, hence the tests with cx and cy instead of
  // screen positions.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(Wait().m_hWnd, hRgn));
  RECT rc;
  Wait().GetWindowRect(&rc);
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  EXPECT_FALSE(::PtInRegion(hRgn, 1, 1)) << "the corner is cut";
  EXPECT_TRUE(::PtInRegion(hRgn, cx / 2, 1));
  EXPECT_TRUE(::PtInRegion(hRgn, cx / 2, cy / 2));
  ::DeleteObject(hRgn);
}

TEST_F(GameWaitTest, LongText_WidensByItsWidthAndTheButtonRowSitsBelow) {
  const std::string strText(60, 'x');
  Wait().ShowMessage(strText.c_str(), TRUE);
  const int tw = TextWidth(strText);
  // The least width of 200 less the 56 around the text leaves 144, so just a wider text makes the
  // window grow. The 56 are the 48 left of the text and 8 after it.
  ASSERT_GT(tw, 144);
  const RECT inner = Inner();
  EXPECT_EQ(tw + 56, inner.right - inner.left);
  const RECT button = ItemRect(IDC_ZQ_GAME_WAIT_BUTTON);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(Wait().m_hWnd, int(IDC_ZQ_GAME_WAIT_BUTTON))));
  // The button row starts at 48, the full inner height of the window when it has no button.
  EXPECT_EQ(inner.top + 48, button.top);
  EXPECT_EQ((inner.right - inner.left - (button.right - button.left)) / 2, button.left);
  EXPECT_GE(inner.bottom, button.bottom + 8);
}

TEST_F(GameWaitTest, EnterKeepsItOpen_ButtonAndCaptionCloseOnlyRecordTheCancel) {
  const struct {
    WPARAM wCommand;
    BOOL bCancelled;
  } cases[] = {{IDOK, FALSE},
               {IDC_ZQ_GAME_WAIT_BUTTON, TRUE},
               {ID_ZQ_CAPTION_CLOSE, TRUE},
               {IDCANCEL, TRUE}};
  // From the third case on, the flag is still TRUE from the case before, so the check after
  // ShowMessage proves the reset. Pending messages are pumped before the last checks so that a
  // posted close would show up as a hidden window.
  for (const auto& c : cases) {
    Wait().ShowMessage("waiting", TRUE);
    EXPECT_FALSE(Wait().m_bCancelled) << "each show clears it";
    Wait().SendMessage(WM_COMMAND, c.wCommand, 0);
    PumpPending();
    EXPECT_EQ(c.bCancelled, Wait().m_bCancelled) << c.wCommand;
    EXPECT_TRUE(Wait().IsWindowVisible()) << c.wCommand;
  }
}

}  // namespace
