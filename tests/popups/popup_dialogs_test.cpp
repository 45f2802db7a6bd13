/*
 * Checks the exit question and the about box as real windows. The exit dialog is created without a
 * modal loop to see which buttons its two flags bring up, then run modally to see what each press
 * leaves behind. The about box is measured against its inner rectangle. Each test builds its own
 * dialogs, and only the skin environment is set up once for all.
 */
#include "table/popups/exit_dlg.h"
#include "table/popups/game_about_dlg.h"

#include "tests/skin/skin_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PopupDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpSkinEnvironment(); }
};

// Two flags given to the dialog and the buttons expected for them: shown1004 is compared with
// kExitAskOthers, shown1003 with kExitForce and shown1028 with kExitTrust.
struct FaceCase {
  BOOL askOthers, trust;
  bool shown1004, shown1003, shown1028;
};

// The trust flag wins: with it set, the trust button alone stands beside cancel, whatever the
// other flag says. Without it the force button is there and the ask-others button follows its
// flag.
TEST_F(PopupDialogs, ExitChoice_ThreeFaces) {
  const FaceCase cases[] = {
      {TRUE, FALSE, true, true, false},
      {FALSE, FALSE, false, true, false},
      {TRUE, TRUE, false, false, true},
      {FALSE, TRUE, false, false, true},
  };
  for (const FaceCase& c : cases) {
    CExitDlg dlg;
    // Both flags are set before Create, as nothing afterwards tells the dialog to choose its
    // buttons again.
    dlg.m_bAskOthersAllowed = c.askOthers;
    dlg.m_bTrustExit = c.trust;
    ASSERT_TRUE(dlg.Create(CExitDlg::IDD, nullptr));
    auto shown = [&](unsigned id) {
      // Reads the button's own style bit. IsWindowVisible would also ask whether the dialog itself
      // is on screen.
      return (::GetWindowLongA(::GetDlgItem(dlg.m_hWnd, int(id)), GWL_STYLE) & WS_VISIBLE) != 0;
    };
    EXPECT_EQ(shown(kExitAskOthers), c.shown1004) << c.askOthers << c.trust;
    EXPECT_EQ(shown(kExitForce), c.shown1003) << c.askOthers << c.trust;
    EXPECT_EQ(shown(kExitTrust), c.shown1028) << c.askOthers << c.trust;
    EXPECT_TRUE(shown(kExitCancel));
    char text[256] = {};
    ::GetDlgItemTextA(dlg.m_hWnd, int(kExitQuestion), text, sizeof text);
    // The trust question speaks of trust play ("托管"), the template's does not.
    EXPECT_EQ(std::string(text).find("\xCD\xD0\xB9\xDC") != std::string::npos, bool(c.trust));
    dlg.DestroyWindow();
  }
}

struct ChoiceCase {
  unsigned press;  // 0: Esc
  INT_PTR result;
  int choice;
};

// All three buttons end the dialog with IDOK, cancel included, so a caller has to read m_nChoice
// to tell them apart. Esc gives IDCANCEL and leaves the choice at cancel.
TEST_F(PopupDialogs, ExitChoice_RecordsTheButton_EscLeavesCancel) {
  const ChoiceCase cases[] = {
      {kExitCancel, IDOK, int(kExitCancel)},
      {kExitForce, IDOK, int(kExitForce)},
      {kExitAskOthers, IDOK, int(kExitAskOthers)},
      {0, IDCANCEL, int(kExitCancel)},
  };
  for (const ChoiceCase& c : cases) {
    // A new dialog for each case, so that no choice is carried over from the one before.
    CExitDlg dlg;
    const int result = WithBox([&] { return int(dlg.DoModal()); },
                               [&](HWND h) {
                                 // What a click on the button sends its dialog.
                                 if (c.press)
                                   ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(c.press, BN_CLICKED),
                                                  LPARAM(::GetDlgItem(h, int(c.press))));
                                 else
                                   ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
                               });
    EXPECT_EQ(result, c.result) << c.press;
    EXPECT_EQ(dlg.m_nChoice, c.choice) << c.press;
  }
}

TEST_F(PopupDialogs, GameAbout_TallerWithOkCentredAtTheBottom) {
  CGameAboutDlg about(128);
  ASSERT_TRUE(about.Create(IDD_ZQ_ABOUT, nullptr));
  RECT rc;
  ::GetWindowRect(about.m_hWnd, &rc);
  EXPECT_EQ(rc.right - rc.left, 340);  // border 4, caption 20 in the sample theme
  EXPECT_EQ(rc.bottom - rc.top, 149);
  RECT ok;
  ::GetWindowRect(::GetDlgItem(about.m_hWnd, IDOK), &ok);
  RECT inner;
  about.GetInnerRect(&inner);
  POINT okTopLeft{ok.left, ok.top};
  ::ScreenToClient(about.m_hWnd, &okTopLeft);
  // Half of the width left over, rounded down: an inner width of 332 and a button 75 wide would
  // give 257 / 2 = 128.
  EXPECT_EQ(okTopLeft.x, (inner.right - inner.left - (ok.right - ok.left)) / 2);
  EXPECT_EQ(okTopLeft.y, inner.bottom - (ok.bottom - ok.top) - 5);
  char title[64] = {};
  ::GetWindowTextA(about.m_hWnd, title, sizeof title);
  EXPECT_EQ(std::string(title).find("\xB9\xD8\xD3\xDA"), 0u);  // 关于
  about.DestroyWindow();
}

}  // namespace
