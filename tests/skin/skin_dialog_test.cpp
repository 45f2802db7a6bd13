// The skinned dialog on the display: hit codes, the lobby command, the shared
// region, the caption strip's limit, and a screenshot checked by pixels.
#include "framework/skin/zq_caption_buttons.h"
#include "framework/skin/zq_region_cache.h"
#include "framework/skin/zq_skin_dialog.h"
#include "tests/art/dib_builder.h"
#include "tests/skin/skin_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Colours of the sample theme (tools/art/dialog_theme.py).
constexpr COLORREF kActiveBody = RGB(50, 110, 190);
constexpr COLORREF kInactiveBody = RGB(140, 140, 140);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kTitleColor = RGB(255, 255, 0);

// Three modeless dialogs are made once and shared by the tests: one with the default border, one
// with a border of 8 and one with a maximise button. A test that hides or maximises one of them
// must put it back, since later tests expect it visible and at its normal size. Tests that
// destroy, close or misconfigure a dialog make their own.
class SkinDialog : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetUpSkinEnvironment();
    // The keys are written before the dialogs that use them are made, because the skin decides the
    // border, the title and the caption buttons of the window. A key written later would miss a
    // dialog that already exists.
    WriteSkinKey("TResize", "Resize", "1");
    WriteSkinKey("TResize", "title", "Skinned 标题");
    WriteSkinKey("TWide", "Resize", "1");
    WriteSkinKey("TWide", "BorderWidth", "8");
    WriteSkinKey("TMax", "usetitlemax", "1");
    WriteSkinKey("TMax", "Resize", "1");
    s_resize = new CTestSkinDialog("TResize");
    ASSERT_TRUE(s_resize->CreateAt(60, 60, 300, 200));
    s_wide = new CTestSkinDialog("TWide");
    ASSERT_TRUE(s_wide->CreateAt(420, 60, 300, 200));
    s_max = new CTestSkinDialog("TMax");
    ASSERT_TRUE(s_max->CreateAt(60, 300, 300, 200));
    PumpPending();
  }
  // A failed assertion during setup can leave some of the pointers null, and deleting null does
  // nothing, so no check is needed here.
  static void TearDownTestSuite() {
    delete s_resize;
    delete s_wide;
    delete s_max;
  }

  // Takes a point relative to the window's corner and asks with screen coordinates, as
  // WM_NCHITTEST requires. For a window at (60, 60) the point (2, 100) is sent as (62, 160). The
  // real pointer is not moved.
  static LRESULT HitAt(CZQSkinDialog* pDlg, int x, int y) {
    RECT rc;
    ::GetWindowRect(pDlg->m_hWnd, &rc);
    return ::SendMessageA(pDlg->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left + x, rc.top + y));
  }
  // The command is the dwData value alone, without a payload. WM_COPYDATA has to be sent and not
  // posted, because the structure lives on this stack frame. The result is the dialog's own
  // answer: TRUE for a command it accepts, FALSE for one it refuses.
  static BOOL SendLobby(CZQSkinDialog* pDlg, ULONG_PTR dwData, HWND hSender) {
    COPYDATASTRUCT cds{dwData, 0, nullptr};
    return BOOL(::SendMessageA(pDlg->m_hWnd, WM_COPYDATA, WPARAM(hSender), LPARAM(&cds)));
  }

  static CTestSkinDialog* s_resize;
  static CTestSkinDialog* s_wide;
  static CTestSkinDialog* s_max;
};
CTestSkinDialog* SkinDialog::s_resize = nullptr;
CTestSkinDialog* SkinDialog::s_wide = nullptr;
CTestSkinDialog* SkinDialog::s_max = nullptr;

TEST_F(SkinDialog, BorderPointsAnswerSizingAndSystemMenuCodes) {
  // The window is 300 by 200, so (299, 199) is its last pixel. The corners win over the edges: (1,
  // 1) is the top left corner, (2, 100) only the left edge, and (9, 9), just inside the border,
  // answers as the system menu.
  EXPECT_EQ(HTLEFT, HitAt(s_resize, 2, 100));
  EXPECT_EQ(HTTOPLEFT, HitAt(s_resize, 1, 1));
  EXPECT_EQ(HTSYSMENU, HitAt(s_resize, 9, 9));
  EXPECT_EQ(HTBOTTOMRIGHT, HitAt(s_resize, 299, 199));
  EXPECT_EQ(HTCAPTION, HitAt(s_wide, 150, 5));  // the top strip stays 4 high with B8
  EXPECT_EQ(HTTOP, HitAt(s_wide, 150, 3));
}

TEST_F(SkinDialog, CaptionCloseButtonAnswersItsCode) {
  // This skin has no maximise button, so index 0 is the close button. Its rectangle is relative to
  // the window, which is what HitAt expects.
  const RECT rc = s_resize->GetCaptionButtons().GetButtonRect(0);
  EXPECT_EQ(HTCLOSE, HitAt(s_resize, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
  EXPECT_EQ(ID_ZQ_CAPTION_CLOSE, s_resize->GetCaptionButtons().GetCommand(0));
}

// The same command maximises and restores, and the button switches to its alternate image in
// between. While maximised, the corner point that used to size the window answers as the caption.
// The second command is also what returns the shared dialog to its normal size.
TEST_F(SkinDialog, MaximisedDialogReportsNoSizingCodes_RestoreGivesThemBack) {
  ASSERT_TRUE(s_max->HasMaxButton());
  ::SendMessageA(s_max->m_hWnd, WM_COMMAND, ID_ZQ_CAPTION_MAXIMIZE, 0);
  PumpPending();
  ASSERT_TRUE(::IsZoomed(s_max->m_hWnd));
  EXPECT_TRUE(s_max->GetCaptionButtons().IsAlternate(0));  // the restore image
  EXPECT_EQ(HTCAPTION, HitAt(s_max, 1, 1));
  EXPECT_NE(HTLEFT, HitAt(s_max, 2, 100));
  ::SendMessageA(s_max->m_hWnd, WM_COMMAND, ID_ZQ_CAPTION_MAXIMIZE, 0);
  PumpPending();
  EXPECT_FALSE(::IsZoomed(s_max->m_hWnd));
  EXPECT_FALSE(s_max->GetCaptionButtons().IsAlternate(0));
  EXPECT_EQ(HTTOPLEFT, HitAt(s_max, 1, 1));
}

TEST_F(SkinDialog, LobbyCommandsHideAndShow_OtherValuesAndSendersChangeNothing) {
  // The sender has to be a window of this process, and another of the shared dialogs serves for
  // that. The desktop window stands for a foreign sender further down.
  HWND hSender = s_wide->m_hWnd;
  // The value ending in 02 is accepted but changes nothing, while 0xEBEBEC00 is not a lobby
  // command at all and is answered with FALSE. Of the values tried, only the endings 00 and 01
  // hide and show.
  EXPECT_TRUE(SendLobby(s_resize, 0xEBEBEB02, hSender));
  EXPECT_TRUE(::IsWindowVisible(s_resize->m_hWnd));
  EXPECT_FALSE(SendLobby(s_resize, 0xEBEBEC00, hSender));
  EXPECT_TRUE(::IsWindowVisible(s_resize->m_hWnd));
  // A window of another process does not command ours.
  EXPECT_FALSE(SendLobby(s_resize, 0xEBEBEB00, ::GetDesktopWindow()));
  EXPECT_TRUE(::IsWindowVisible(s_resize->m_hWnd));
  EXPECT_TRUE(SendLobby(s_resize, 0xEBEBEB00, hSender));
  EXPECT_FALSE(::IsWindowVisible(s_resize->m_hWnd));
  EXPECT_TRUE(SendLobby(s_resize, 0xEBEBEB01, hSender));
  EXPECT_TRUE(::IsWindowVisible(s_resize->m_hWnd));
}

// Who hides or shows a dialog, in the order of a case.
enum class Step { ProgramHides, LobbyHides, LobbyShows };

// A dialog visible at the start, the steps in turn, then whether it is visible.
struct LobbySequence {
  const char* pszName;
  std::vector<Step> steps;
  bool bVisibleAtEnd;
};

// A lobby show may undo only a hide that the lobby itself carried out on a visible dialog, and
// doing so uses up that memory. A second hide must not erase it, so hide, hide, show ends visible.
// A dialog the program had already closed stays closed, whether or not a lobby hide comes in
// between.
TEST_F(SkinDialog, LobbyShowBringsBackOnlyWhatItsHideHid_Once) {
  const LobbySequence kCases[] = {
      {"hide, show", {Step::LobbyHides, Step::LobbyShows}, true},
      {"hide twice, show", {Step::LobbyHides, Step::LobbyHides, Step::LobbyShows}, true},
      {"closed, show", {Step::ProgramHides, Step::LobbyShows}, false},
      {"hide, show, closed, show",
       {Step::LobbyHides, Step::LobbyShows, Step::ProgramHides, Step::LobbyShows},
       false},
      {"closed, hide, show", {Step::ProgramHides, Step::LobbyHides, Step::LobbyShows}, false},
  };
  for (const LobbySequence& c : kCases) {
    // Each case gets a new dialog, so nothing remembered from an earlier sequence can affect it.
    CTestSkinDialog dlg("TResize");
    ASSERT_TRUE(dlg.CreateAt(600, 60, 160, 100)) << c.pszName;
    for (Step step : c.steps) {
      // The program's own hide goes straight to ShowWindow and sends no lobby command, so the
      // dialog has no lobby hide to undo later.
      if (step == Step::ProgramHides)
        dlg.ShowWindow(SW_HIDE);
      else
        EXPECT_TRUE(
            SendLobby(&dlg, step == Step::LobbyHides ? 0xEBEBEB00 : 0xEBEBEB01, s_wide->m_hWnd))
            << c.pszName;
    }
    EXPECT_EQ(c.bVisibleAtEnd, ::IsWindowVisible(dlg.m_hWnd) != FALSE) << c.pszName;
  }
}

// One object is given a second window after its first is destroyed, and the caption strip must be
// built afresh. TMax has a maximise and a close button, so its count has to stay 2 and not grow to
// 4.
TEST_F(SkinDialog, WindowMadeAgain_HasTheCaptionButtonsOfOne) {
  for (const char* pszSkin : {"TResize", "TMax"}) {
    CTestSkinDialog dlg(pszSkin);
    ASSERT_TRUE(dlg.CreateAt(600, 300, 200, 120)) << pszSkin;
    const int nFirst = dlg.GetCaptionButtons().GetCount();
    const BOOL bMax = dlg.HasMaxButton();
    ASSERT_TRUE(dlg.DestroyWindow()) << pszSkin;
    ASSERT_TRUE(dlg.CreateAt(600, 300, 200, 120)) << pszSkin;
    EXPECT_EQ(nFirst, dlg.GetCaptionButtons().GetCount()) << pszSkin;
    EXPECT_EQ(bMax, dlg.HasMaxButton()) << pszSkin;
    // The close button is where the window's one strip puts it.
    const int nClose = dlg.GetCaptionButtons().GetCount() - 1;
    EXPECT_EQ(ID_ZQ_CAPTION_CLOSE, dlg.GetCaptionButtons().GetCommand(nClose)) << pszSkin;
    const RECT rc = dlg.GetCaptionButtons().GetButtonRect(nClose);
    EXPECT_EQ(HTCLOSE, HitAt(&dlg, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2)) << pszSkin;
    EXPECT_EQ(ZQ_SKIN_DIALOG_MARK, ::GetWindowLongPtrA(dlg.m_hWnd, GWLP_USERDATA)) << pszSkin;
  }
}

// Forwarding finds its targets by the mark in their window user data: FALSE hides them and TRUE
// shows them again. Both dialogs are visible beforehand, so the show brings both back for the
// later tests.
TEST_F(SkinDialog, ForwardedCommandReachesEveryMarkedDialogOfThisProcess) {
  EXPECT_EQ(ZQ_SKIN_DIALOG_MARK, ::GetWindowLongPtrA(s_wide->m_hWnd, GWLP_USERDATA));
  ZQForwardLobbyCommand(s_resize->m_hWnd, FALSE);
  EXPECT_FALSE(::IsWindowVisible(s_wide->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(s_max->m_hWnd));
  ZQForwardLobbyCommand(s_resize->m_hWnd, TRUE);
  EXPECT_TRUE(::IsWindowVisible(s_wide->m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(s_max->m_hWnd));
}

// A modal dialog follows another rule than the modeless ones above: it comes back on the lobby's
// show even if it was already invisible when the lobby hid it. Were it to stay hidden, the caller
// of DoModal would be waiting on a window that nobody can answer.
TEST_F(SkinDialog, HiddenModalDialogReappearsOnShowCommand) {
  CZQSkinDialog dlg(29734);  // the wait template: a borderless popup
  dlg.SetSkinName("TResize");
  bool shownAgain = false, hidden = false;
  const int result =
      WithBox([&] { return int(dlg.DoModal()); },
              [&](HWND hBox) {
                // Invisible already when the lobby hides it.
                ::ShowWindow(hBox, SW_HIDE);
                COPYDATASTRUCT hide{0xEBEBEB00, 0, nullptr};
                ::SendMessageA(hBox, WM_COPYDATA, WPARAM(s_wide->m_hWnd), LPARAM(&hide));
                hidden = !::IsWindowVisible(hBox);
                COPYDATASTRUCT show{0xEBEBEB01, 0, nullptr};
                ::SendMessageA(hBox, WM_COPYDATA, WPARAM(s_wide->m_hWnd), LPARAM(&show));
                shownAgain = ::IsWindowVisible(hBox) != FALSE;
                ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
              });
  EXPECT_EQ(IDOK, result);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shownAgain);
}

TEST_F(SkinDialog, BackgroundNamesDifferingInCaseShareOneCachedRegion) {
  WriteSkinKey("TCaseA", "backgrdbmp", "waitBK.bmp");
  WriteSkinKey("TCaseB", "backgrdbmp", "WAITbk.BMP");
  CTestSkinDialog a("TCaseA");
  ASSERT_TRUE(a.CreateAt(500, 400, 120, 90));
  // The count is taken after the first dialog and not assumed to be 1, since the cache is shared
  // and other dialogs may have filled it already. Only the lack of growth matters.
  const int nAfterFirst = ZQSkinRegionCacheSize();
  HRGN hFirst = ZQFindSkinRegion("waitBK.bmp");
  ASSERT_NE(nullptr, hFirst);
  CTestSkinDialog b("TCaseB");
  ASSERT_TRUE(b.CreateAt(640, 400, 120, 90));
  EXPECT_EQ(nAfterFirst, ZQSkinRegionCacheSize());
  // An equal count does not prove sharing by itself. The same handle for both spellings does.
  EXPECT_EQ(hFirst, ZQFindSkinRegion("WAITbk.BMP"));
  // Cutting corners for a window never moves the shared region.
  RECT box{};
  ::GetRgnBox(hFirst, &box);
  EXPECT_EQ(0, box.left);
  EXPECT_EQ(0, box.top);
}

TEST_F(SkinDialog, SixteenthCaptionButtonIsRefused) {
  CZQCaptionButtons buttons;
  // The strip is tested by itself, without a window. The limit is 15, so ids 1000 to 1014 are
  // accepted and the next button is refused without changing the count.
  for (int i = 0; i < CZQCaptionButtons::kMaxButtons; ++i)
    EXPECT_TRUE(buttons.AddButton(1000 + i, "ZQDLG", "titleclose", HTCLOSE)) << i;
  EXPECT_FALSE(buttons.AddButton(2000, "ZQDLG", "titleclose", HTCLOSE));
  EXPECT_EQ(15, buttons.GetCount());
  EXPECT_FALSE(buttons.AddButton(2001, "ZQDLG", "nosuchkey", HTCLOSE));
}

TEST_F(SkinDialog, CaptionButtonFollowsTheMouseAndItsReleaseCloses) {
  CTestSkinDialog dlg("TResize");
  ASSERT_TRUE(dlg.CreateAt(520, 520, 200, 120));
  const RECT rcButton = dlg.GetCaptionButtons().GetButtonRect(0);
  RECT rc;
  ::GetWindowRect(dlg.m_hWnd, &rc);
  // Non-client mouse messages carry screen coordinates, so the window's origin is added to the
  // middle of the button. The other point, (100, 60), is the centre of the 200 by 120 window, well
  // away from the caption.
  const LPARAM over = MAKELPARAM(rc.left + (rcButton.left + rcButton.right) / 2,
                                 rc.top + (rcButton.top + rcButton.bottom) / 2);
  const LPARAM away = MAKELPARAM(rc.left + 100, rc.top + 60);
  ::SendMessageA(dlg.m_hWnd, WM_NCMOUSEMOVE, HTCLOSE, over);
  EXPECT_EQ(CZQCaptionButtons::STATE_HOVER, dlg.GetCaptionButtons().GetState(0));
  ::SendMessageA(dlg.m_hWnd, WM_NCMOUSEMOVE, HTCLIENT, away);
  EXPECT_EQ(CZQCaptionButtons::STATE_NORMAL, dlg.GetCaptionButtons().GetState(0));
  ::SendMessageA(dlg.m_hWnd, WM_NCLBUTTONDOWN, HTCLOSE, over);
  // The press only changes the picture. The release over the same button returns it to normal and
  // posts the close command, so the dialog goes away only once messages are pumped.
  EXPECT_EQ(CZQCaptionButtons::STATE_PRESSED, dlg.GetCaptionButtons().GetState(0));
  ::SendMessageA(dlg.m_hWnd, WM_NCLBUTTONUP, HTCLOSE, over);
  EXPECT_EQ(CZQCaptionButtons::STATE_NORMAL, dlg.GetCaptionButtons().GetState(0));
  // The posted close command ends the dialog, which hides a modeless one.
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(dlg.m_hWnd); }, 2000));
}

// A double click on the caption works as a toggle, and only for a skin with usetitlemax. The
// second one restores the shared dialog.
TEST_F(SkinDialog, CaptionDoubleClickMaximisesOnlyWithUseTitleMax) {
  ::SendMessageA(s_resize->m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  PumpPending();
  EXPECT_FALSE(::IsZoomed(s_resize->m_hWnd));
  ::SendMessageA(s_max->m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  PumpPending();
  EXPECT_TRUE(::IsZoomed(s_max->m_hWnd));
  ::SendMessageA(s_max->m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  PumpPending();
  EXPECT_FALSE(::IsZoomed(s_max->m_hWnd));
}

TEST_F(SkinDialog, InactiveDialogShowsTheInactiveBackground) {
  ::SetForegroundWindow(s_wide->m_hWnd);
  ::SetActiveWindow(s_wide->m_hWnd);
  PumpPending();
  // The check below means something only if the other dialog really took the activation, so the
  // test stops here when it did not.
  ASSERT_NE(s_resize->m_hWnd, ::GetActiveWindow());
  ::RedrawWindow(s_resize->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpPending();
  const Pixels shot = GrabWindow(s_resize->m_hWnd);
  // The point (150, 120) lies in the body of the 300 by 200 dialog, clear of the title, the
  // caption and the border.
  EXPECT_TRUE(Near(shot.At(150, 120), kInactiveBody)) << std::hex << shot.At(150, 120);
}

// A skin cannot do without its background and its close button, so a missing picture for either
// stops the window from being made. For a modal dialog the same failure shows as -1, the value
// DoModal gives when it could not create its window.
TEST_F(SkinDialog, MissingBackgroundOrCloseStripFailsCreation) {
  WriteSkinKey("TNoBack", "backgrdbmp", "nosuch.bmp");
  CTestSkinDialog noBack("TNoBack");
  EXPECT_FALSE(noBack.CreateAt(10, 10, 100, 80));
  WriteSkinKey("TNoClose", "titleclose", "nosuch.bmp");
  CTestSkinDialog noClose("TNoClose");
  EXPECT_FALSE(noClose.CreateAt(10, 10, 100, 80));
  CZQSkinDialog modal(29734);
  modal.SetSkinName("TNoBack");
  EXPECT_EQ(-1, modal.DoModal());
}

// Unlike the close strip, the maximise strip is optional. Although the skin asks for the button, a
// picture that cannot be found just drops it, and the close button moves to index 0.
TEST_F(SkinDialog, MissingMaximiseStripLeavesOnlyTheCloseButton) {
  WriteSkinKey("TNoMax", "usetitlemax", "1");
  WriteSkinKey("TNoMax", "titlemax", "nosuch.bmp");
  CTestSkinDialog dlg("TNoMax");
  ASSERT_TRUE(dlg.CreateAt(10, 10, 100, 80));
  EXPECT_FALSE(dlg.HasMaxButton());
  EXPECT_EQ(1, dlg.GetCaptionButtons().GetCount());
  EXPECT_EQ(ID_ZQ_CAPTION_CLOSE, dlg.GetCaptionButtons().GetCommand(0));
}

TEST_F(SkinDialog, RightCornerCells_ShapeTheWindowWhereTheirPixelsArePainted) {
  // A 30 x 30 background (cells of 10): its key colour fills the corner
  // pixel and the last column of the two right-hand corner cells.
  const auto dib = PackedDib24(30, 30, [](int x, int y) -> uint32_t {
    const bool bKey = (x == 0 && y == 0) || (x == 29 && (y < 10 || y >= 20));
    return bKey ? 0xFF00FF : 0x3070C0;
  });
  const auto bmp = BmpFile(dib);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the dialog looks for it. Binary mode keeps the pixel bytes from being changed as line
  // ends.
  std::ofstream(TestThemeRoot() + "\\Theme\\rimcut.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
  WriteSkinKey("TRim", "backgrdbmp", "rimcut.bmp");
  CTestSkinDialog dlg("TRim");
  ASSERT_TRUE(dlg.CreateAt(700, 420, 200, 120));
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(dlg.m_hWnd, hRgn));
  // The nine-grid paints the cells from w - 10: the key column lands on the
  // window's last column, which the region leaves out, and the cell's first
  // column (w - 10) is in.
  for (int y : {2, 117}) {
    EXPECT_FALSE(::PtInRegion(hRgn, 199, y)) << y;
    EXPECT_TRUE(::PtInRegion(hRgn, 198, y)) << y;
    EXPECT_TRUE(::PtInRegion(hRgn, 190, y)) << y;
  }
  ::DeleteObject(hRgn);
}

// Without a skin name the dialog keeps ordinary behaviour: its middle answers as client area, and
// its user data lacks the mark by which forwarded lobby commands find their targets.
TEST_F(SkinDialog, UnskinnedDialogKeepsItsFrameAndCarriesNoMark) {
  CTestSkinDialog plain(nullptr);
  ASSERT_TRUE(plain.CreateAt(700, 300, 120, 80));
  EXPECT_NE(ZQ_SKIN_DIALOG_MARK, ::GetWindowLongPtrA(plain.m_hWnd, GWLP_USERDATA));
  EXPECT_EQ(HTCLIENT, HitAt(&plain, 60, 40));
}

TEST_F(SkinDialog, Screenshot_CornersFollowTheRegion_TitleDrawn_BackgroundIsTheThemes) {
  HWND h = s_resize->m_hWnd;
  ::SetForegroundWindow(h);
  ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  PumpPending();
  ::Sleep(100);
  const Pixels shot = GrabWindow(h);
  ASSERT_TRUE(SavePng(shot, "skinned_dialog.png"));
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(h, hRgn));
  // Corners: outside the region the key colour never shows; inside it the
  // theme's rim or caption band does.
  int nOutside = 0;
  // Each entry is the top left point of an 8 by 8 square. In a window of 300 by 200 the right-hand
  // squares start at x 292 and the lower ones at y 192, so each ends on the last pixel.
  const POINT corners[] = {
      {0, 0}, {shot.width - 8, 0}, {0, shot.height - 8}, {shot.width - 8, shot.height - 8}};
  for (const POINT& c : corners) {
    for (int y = c.y; y < c.y + 8; ++y)
      for (int x = c.x; x < c.x + 8; ++x) {
        const COLORREF px = shot.At(x, y);
        EXPECT_FALSE(Near(px, kMagenta, 40)) << x << "," << y;
        // Counting the pixels that the region leaves out shows that the corners are really cut.
        // Without it, a plain rectangular window with no key colour would pass the loop as well.
        if (!::PtInRegion(hRgn, x, y)) ++nOutside;
      }
  }
  EXPECT_GT(nOutside, 8);  // the rounded corners are cut away
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 8, 0));
  ::DeleteObject(hRgn);
  // The title in the title colour, centred in the caption.
  int nTitle = 0;
  // Only columns 60 to 239 of the 300 are searched, so the count comes from a centred title and
  // not from anything drawn near the ends of the caption.
  for (int y = 0; y < 20; ++y)
    for (int x = 60; x < 240; ++x) nTitle += Near(shot.At(x, y), kTitleColor, 60) ? 1 : 0;
  EXPECT_GT(nTitle, 10);
  const COLORREF body = shot.At(150, 120);
  // Either background is accepted, because Windows may refuse to bring the window to the
  // foreground and the dialog is then painted as inactive.
  EXPECT_TRUE(Near(body, kActiveBody) || Near(body, kInactiveBody)) << std::hex << body;
}

}  // namespace
