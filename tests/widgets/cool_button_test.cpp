// CCoolButton on real windows under the real mouse: strips from the theme, the
// four frames on screen, sounds once per hover and per press, clicks that post
// the command, the five-frame shape and the transparent look. CZQToolTipCtrl
// and the modal state.
#include "framework/widgets/zq_cool_button.h"
#include "framework/widgets/zq_tooltip.h"

#include "framework/services/zq_skin_package.h"
#include "framework/services/zq_sound_manager.h"
#include "framework/services/zq_theme.h"
#include "tests/art/dib_builder.h"
#include "tests/art/screen_capture.h"
#include "tests/support/message_pump.h"
#include "tests/support/real_mouse.h"
#include "tests/support/recording_sound.h"
#include "tests/support/win_temp_dir.h"
#include "tests/widgets/widget_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a button with the real pointer and checks the pixels on screen, the recorded sounds and
// the commands its host gets. The suite writes strip bitmaps and a theme file to a temporary
// directory once, points the theme and the sound manager at its own data, and shares one host
// window; a test gets a fresh button at (60, 40), 100 x 40 until a strip is loaded. Flat frame
// colours let a single pixel tell which frame is shown. Results depend on where the pointer is, so
// SetUp parks it before the button is made.
constexpr int kFrameW = 20, kFrameH = 12;
// The four frames of the test strips, each of its own colour (0xRRGGBB).
constexpr uint32_t kFrameColours[4] = {0xC80000, 0x00C800, 0x0000C8, 0x808080};
constexpr uint32_t kDefaultStripColour = 0x602040;  // every frame of "dlgbutton.bmp"
constexpr UINT kHoverSound = 166, kPressSound = 171;
constexpr UINT kButtonId = 2001;

// COLORREF keeps red in the low byte, so the channels swap places: 0xC80000 becomes 0x0000C8.
COLORREF Ref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string FourFrameStrip() {
  return Bytes(BmpFile(
      PackedDib24(4 * kFrameW, kFrameH, [](int x, int) { return kFrameColours[x / kFrameW]; })));
}

// Five frames: the fifth is the mask, white (see-through) in 4 x 4 corners.
bool InCorner(int x, int y) { return (x < 4 || x >= kFrameW - 4) && (y < 4 || y >= kFrameH - 4); }
std::string FiveFrameStrip() {
  return Bytes(BmpFile(PackedDib24(5 * kFrameW, kFrameH, [](int x, int y) -> uint32_t {
    // x 85 is in frame 4 at column 5, so it is a mask pixel outside the corners. The picture
    // frames are black where the mask is white.
    const int nFrame = x / kFrameW, fx = x % kFrameW;
    if (nFrame == 4) return InCorner(fx, y) ? 0xFFFFFF : 0x000000;
    return InCorner(fx, y) ? 0x000000 : kFrameColours[nFrame];
  })));
}

// Frame 0 has a key-coloured (teal 0x008080) left half; the key is pixel (0, 0).
std::string KeyedStrip() {
  return Bytes(BmpFile(PackedDib24(4 * kFrameW, kFrameH, [](int x, int) -> uint32_t {
    return x < kFrameW / 2 ? 0x008080 : kFrameColours[x / kFrameW];
  })));
}

class CoolButtonTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_theme = new TempDir;
    ::CreateDirectoryA(s_theme->file("Theme").c_str(), nullptr);
    ASSERT_TRUE(TempDir::WriteAll(s_theme->file("Theme\\strip4.bmp"), FourFrameStrip()));
    ASSERT_TRUE(TempDir::WriteAll(s_theme->file("Theme\\strip5.bmp"), FiveFrameStrip()));
    ASSERT_TRUE(TempDir::WriteAll(s_theme->file("Theme\\keyed.bmp"), KeyedStrip()));
    // Frames of 16 x 10 differ from the other strips' 20 x 12, so the button's size alone tells
    // that this strip was taken.
    ASSERT_TRUE(TempDir::WriteAll(
        s_theme->file("Theme\\dlgbutton.bmp"),
        Bytes(BmpFile(PackedDib24(4 * 16, 10, [](int, int) { return kDefaultStripColour; })))));
    // OK stands in both sections with different files, so a test can tell which section won;
    // Cancel is in the common section alone. The value with a number and a comma is tried with and
    // without a space.
    const std::string ini =
        "[ZQDLG_Test]\r\nOK=strip4.bmp\r\nShaped=3, strip5.bmp\r\n"
        "[ZQDLG]\r\nCancel=1,strip5.bmp\r\nOK=dlgbutton.bmp\r\n";
    ASSERT_TRUE(TempDir::WriteAll(s_theme->file("Test.thm"), ini));
    CZQSkinPackage package;
    std::snprintf(package.m_szPath4, sizeof package.m_szPath4, "%s", s_theme->path().c_str());
    ASSERT_TRUE(SetupThemePaths("Test", &package));

    s_sound = new CRecordingSoundBackend;
    g_soundManager.SetBackend(s_sound);
    s_host = new CWidgetHost;
    ASSERT_TRUE(s_host->CreateAt(200, 150, 300, 120));
  }
  static void TearDownTestSuite() {
    s_host->DestroyWindow();
    delete s_host;
    // The sound manager is global and outlives the suite, so it has to let go of the recorder
    // before that is deleted.
    g_soundManager.SetBackend(nullptr);
    delete s_sound;
    delete s_theme;
  }
  void SetUp() override {
    real_mouse::MoveTo(5, 5);  // away from every button
    m_button = std::make_unique<CCoolButton>();
    ASSERT_TRUE(m_button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(60, 40, 160, 80),
                                 s_host, kButtonId));
    s_host->m_commands.clear();
    s_sound->Clear();
  }
  void TearDown() override {
    // A failed ASSERT between LeftDown and LeftUp leaves the real mouse button held, which would
    // spoil the tests after it.
    if (::GetKeyState(VK_LBUTTON) & 0x8000) real_mouse::LeftUp();
    m_button->DestroyWindow();
  }

  // The button's on-screen pixel at (x, y) of its client area.
  COLORREF ScreenPixel(int x, int y) {
    ::UpdateWindow(*m_button);
    PumpPending();
    POINT pt{x, y};
    ::ClientToScreen(*m_button, &pt);
    // Reading the screen instead of the button's own device context shows what is really visible,
    // including the host through cut or transparent parts.
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(hScreen, pt.x, pt.y);
    ::ReleaseDC(nullptr, hScreen);
    return c;
  }
  CSize ButtonSize() const {
    RECT rc{};
    m_button->GetWindowRect(&rc);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
  }
  std::vector<std::string> Sounds() const { return s_sound->Lines(); }

  static TempDir* s_theme;
  static CRecordingSoundBackend* s_sound;
  static CWidgetHost* s_host;
  std::unique_ptr<CCoolButton> m_button;
};
TempDir* CoolButtonTest::s_theme = nullptr;
CRecordingSoundBackend* CoolButtonTest::s_sound = nullptr;
CWidgetHost* CoolButtonTest::s_host = nullptr;

const std::string kPurge = "PlaySound stop purge";
std::string Played(UINT nId) {
  return "PlaySound resource " + std::to_string(nId) + " module async";
}

}  // namespace

// ---- strips from the theme ------------------------------------------------------------

TEST_F(CoolButtonTest, SetSkin_SectionKey_FourFramesSizedToOneFrameKeepingCorner) {
  // The section's own OK wins over the common one: an 80-pixel strip of four frames gives a
  // 20-pixel button, and the corner stays where SetUp put it.
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "OK", 0, 0, FALSE));
  EXPECT_FALSE(m_button->IsFiveFrame());
  EXPECT_EQ(CSize(kFrameW, kFrameH), ButtonSize());
  RECT rc{};
  m_button->GetWindowRect(&rc);
  s_host->ScreenToClient(&rc);
  EXPECT_EQ(60, rc.left);
  EXPECT_EQ(40, rc.top);
  EXPECT_EQ(kButtonId, m_button->GetCommandId());
}

// The named section has no Cancel, so the common one supplies it; its comma makes the 100-pixel
// strip five frames of 20.
TEST_F(CoolButtonTest, SetSkin_KeyOnlyInCommonSection_TakesIt) {
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "Cancel", 0, 0, FALSE));
  EXPECT_TRUE(m_button->IsFiveFrame());
  EXPECT_EQ(CSize(kFrameW, kFrameH), ButtonSize());
}

TEST_F(CoolButtonTest, SetSkin_NoKeyAnywhereOrNoSection_DefaultStrip) {
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "Missing", 0, 0, FALSE));
  EXPECT_EQ(CSize(16, 10), ButtonSize());
  EXPECT_EQ(Ref(kDefaultStripColour), ScreenPixel(3, 3));
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, nullptr, nullptr, 0, 0, FALSE));
  EXPECT_EQ(CSize(16, 10), ButtonSize());
}

TEST_F(CoolButtonTest, SetSkin_NumberCommaFile_FiveFramesShapedByMask) {
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "Shaped", 0, 0, FALSE));
  EXPECT_TRUE(m_button->IsFiveFrame());
  EXPECT_EQ(CSize(kFrameW, kFrameH), ButtonSize());
  // GetWindowRgn copies into a region that already exists and returns ERROR when the window has
  // none, so an empty one is made first.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(*m_button, hRgn));
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_FALSE(::PtInRegion(hRgn, kFrameW - 1, kFrameH - 1));
  EXPECT_TRUE(::PtInRegion(hRgn, 4, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, kFrameW / 2, kFrameH / 2));
  ::DeleteObject(hRgn);
  // On screen the cut corners show the host (its right stripe) through.
  EXPECT_EQ(Ref(kFrameColours[0]), ScreenPixel(kFrameW / 2, kFrameH / 2));
  EXPECT_EQ(kHostRight, ScreenPixel(1, 1));
  EXPECT_EQ(kHostRight, ScreenPixel(kFrameW - 2, kFrameH - 2));
  EXPECT_EQ(Ref(kFrameColours[0]), ScreenPixel(5, 1));
  std::unique_ptr<DibSurface> shot = CaptureWindow(*s_host);
  EXPECT_TRUE(WritePng(*shot, "cool_button_shaped.png"));
}

TEST_F(CoolButtonTest, ParseStripValue_CommaNamesFiveFrameFile) {
  // The text before the comma isn't kept, and the spaces after it are not part of the file name.
  const ZQCoolStripName a = ZQParseCoolStripValue("12,   dir\\b.bmp");
  EXPECT_STREQ("dir\\b.bmp", a.szFile);
  EXPECT_TRUE(a.bFiveFrame);
  const ZQCoolStripName b = ZQParseCoolStripValue("plain.bmp");
  EXPECT_STREQ("plain.bmp", b.szFile);
  EXPECT_FALSE(b.bFiveFrame);
}

// 100 x 40 is the size from SetUp, so a failed load must leave the window alone.
TEST_F(CoolButtonTest, MissingStrip_FalseAndSizeUnchanged) {
  EXPECT_FALSE(
      m_button->SetBitmapFile(s_host, kButtonId, s_theme->file("none.bmp").c_str(), FALSE));
  EXPECT_EQ(CSize(100, 40), ButtonSize());
}

TEST_F(CoolButtonTest, SubclassMissingItem_FalseAndNothingLoaded) {
  CCoolButton other;
  // No child of the host has id 4321. A frame width of 0 afterwards shows that the strip wasn't
  // loaded before the item was found missing.
  EXPECT_FALSE(other.SetSkin(s_host, 4321, "ZQDLG_Test", "OK", 0, 0, TRUE));
  EXPECT_EQ(0, other.GetFrameWidth());
}

// ---- the frames under the real mouse ---------------------------------------------------

TEST_F(CoolButtonTest, Frames_NormalHoverPressedDisabled_OnScreen) {
  ASSERT_TRUE(m_button->SetBitmapFile(s_host, kButtonId, s_theme->file("Theme\\strip4.bmp").c_str(),
                                      FALSE));
  DibSurface strip(4 * kFrameW, kFrameH);
  // Copies the button as it looks now into its place in the strip, so the four states end up side
  // by side in one picture.
  auto take = [&](int nFrame) {
    std::unique_ptr<DibSurface> shot = CaptureWindow(*m_button);
    ::BitBlt(strip.dc(), nFrame * kFrameW, 0, kFrameW, kFrameH, shot->dc(), 0, 0, SRCCOPY);
  };
  EXPECT_EQ(Ref(kFrameColours[0]), ScreenPixel(5, 5));
  EXPECT_EQ(CCoolButton::STATE_NORMAL, m_button->GetLastState());
  take(0);
  real_mouse::MoveTo(*m_button, 10, 6);
  EXPECT_EQ(Ref(kFrameColours[1]), ScreenPixel(5, 5));
  EXPECT_EQ(CCoolButton::STATE_HOVER, m_button->GetLastState());
  take(1);
  real_mouse::LeftDown();
  EXPECT_EQ(Ref(kFrameColours[2]), ScreenPixel(5, 5));
  EXPECT_EQ(CCoolButton::STATE_PRESSED, m_button->GetLastState());
  take(2);
  real_mouse::LeftUp();
  m_button->EnableWindow(FALSE);
  m_button->Invalidate();
  EXPECT_EQ(Ref(kFrameColours[3]), ScreenPixel(5, 5));
  take(3);
  // Disabled stays frame 3 whatever the pointer does.
  real_mouse::MoveTo(*m_button, 2, 2);
  real_mouse::MoveTo(5, 5);
  EXPECT_EQ(Ref(kFrameColours[3]), ScreenPixel(5, 5));
  ASSERT_TRUE(WritePng(strip, "cool_button_frames.png"));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Ref(kFrameColours[i]), strip.Pixel(i * kFrameW + kFrameW / 2, kFrameH / 2)) << i;
}

TEST_F(CoolButtonTest, Sounds_OncePerHoverAndPerPress) {
  // The pointer entering plays the hover sound, and moves inside add nothing. Two presses play
  // theirs, and each release over the button counts as a new entry: hover, press, hover, press,
  // hover, with a purge line before each.
  ASSERT_TRUE(
      m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "OK", kHoverSound, kPressSound, FALSE));
  real_mouse::MoveTo(*m_button, 3, 3);
  real_mouse::MoveTo(*m_button, 8, 4);
  real_mouse::MoveTo(*m_button, 12, 7);
  real_mouse::LeftDown();
  real_mouse::MoveTo(*m_button, 13, 7);
  real_mouse::LeftUp();
  real_mouse::LeftDown();
  real_mouse::LeftUp();
  real_mouse::MoveTo(5, 5);
  // Coming back over after each release counts as hovering again.
  const std::vector<std::string> expected = {
      kPurge, Played(kHoverSound), kPurge, Played(kPressSound), kPurge, Played(kHoverSound),
      kPurge, Played(kPressSound), kPurge, Played(kHoverSound)};
  EXPECT_EQ(expected, Sounds());
}

TEST_F(CoolButtonTest, Click_ReleaseOverButton_PostsCommandOnce) {
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "OK", 0, 0, FALSE));
  real_mouse::MoveTo(*m_button, 10, 6);
  real_mouse::LeftDown();
  real_mouse::LeftUp();
  // The command is posted, not sent, so it reaches the host once messages are pumped; one second
  // is the limit for that.
  PumpUntil([] { return !s_host->m_commands.empty(); }, 1000);
  EXPECT_EQ(std::vector<WPARAM>{kButtonId}, s_host->m_commands);
}

TEST_F(CoolButtonTest, Click_ReleaseOutside_PostsNothing) {
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "OK", 0, 0, FALSE));
  real_mouse::MoveTo(*m_button, 10, 6);
  real_mouse::LeftDown();
  real_mouse::MoveTo(*m_button, 40, 6);
  real_mouse::LeftUp();
  // The condition is never true, so this pumps for the full 100 ms and gives an unwanted command
  // time to arrive.
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(s_host->m_commands.empty());
}

TEST_F(CoolButtonTest, Click_OverCoveringSibling_PostsNothing) {
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "OK", 0, 0, FALSE));
  CWnd cover;
  // The sibling covers x 70 to 80 of the host, the right half of the button at 60 to 80: client x
  // 14 is beneath it and x 4 is free.
  ASSERT_TRUE(
      cover.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 70, 40, 10, 12, *s_host, nullptr));
  cover.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  real_mouse::MoveTo(*m_button, 14, 6);  // under the sibling
  EXPECT_FALSE(m_button->IsPointerOver());
  real_mouse::LeftDown();
  real_mouse::LeftUp();
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(s_host->m_commands.empty());
  real_mouse::MoveTo(*m_button, 4, 6);  // the uncovered part
  EXPECT_TRUE(m_button->IsPointerOver());
  cover.DestroyWindow();
}

TEST_F(CoolButtonTest, ProgramClick_BmClick_PostsCommand) {
  ASSERT_TRUE(m_button->SetSkin(s_host, kButtonId, "ZQDLG_Test", "OK", 0, 0, FALSE));
  // BM_CLICK makes the button act as pressed and released while the real pointer is parked
  // elsewhere, so the command must not depend on hovering.
  m_button->SendMessage(BM_CLICK);
  PumpUntil([] { return !s_host->m_commands.empty(); }, 1000);
  EXPECT_EQ(std::vector<WPARAM>{kButtonId}, s_host->m_commands);
}

TEST_F(CoolButtonTest, Blink_TimerTicksAlternateHoverAndNormalWhileOver) {
  ASSERT_TRUE(m_button->SetBitmapFile(s_host, kButtonId, s_theme->file("Theme\\strip4.bmp").c_str(),
                                      FALSE));
  real_mouse::MoveTo(*m_button, 10, 6);
  std::vector<COLORREF> seen;
  // Sent ticks are handled at once, so no real interval is waited for. The first draws hover
  // again, the second normal, the third hover.
  for (int i = 0; i < 3; ++i) {
    m_button->SendMessage(WM_TIMER, 7);  // the owner's timer; the button starts none
    seen.push_back(ScreenPixel(5, 5));
  }
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(
      (std::vector<COLORREF>{Ref(kFrameColours[1]), Ref(kFrameColours[0]), Ref(kFrameColours[1])}),
      seen);
  real_mouse::MoveTo(5, 5);
  m_button->SendMessage(WM_TIMER, 7);  // not over it: nothing drawn
  EXPECT_EQ(Ref(kFrameColours[0]), ScreenPixel(5, 5));
}

// ---- transparent look --------------------------------------------------------------------

TEST_F(CoolButtonTest, Transparent_KeyPixelsShowParentPicture) {
  ASSERT_TRUE(m_button->SetBitmapFileTransparent(s_host, kButtonId,
                                                 s_theme->file("Theme\\keyed.bmp").c_str(), TRUE));
  // The button sits at x 60..80 of the host, over its right stripe.
  EXPECT_EQ(kHostRight, ScreenPixel(2, 5));
  EXPECT_EQ(Ref(kFrameColours[0]), ScreenPixel(15, 5));
  // Across the stripes' border at x 50: both show through.
  m_button->SetWindowPos(nullptr, 45, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Moving a window may carry its old pixels along, so the parts that show the host have to be
  // drawn again for the new place.
  m_button->Invalidate();
  // With the button at x 45, columns 2 and 7 lie at host x 47 and 52, on either side of the
  // border.
  EXPECT_EQ(kHostLeft, ScreenPixel(2, 5));
  EXPECT_EQ(kHostRight, ScreenPixel(7, 5));
  EXPECT_EQ(Ref(kFrameColours[0]), ScreenPixel(15, 5));
  std::unique_ptr<DibSurface> shot = CaptureWindow(*s_host);
  EXPECT_TRUE(WritePng(*shot, "cool_button_transparent.png"));
}

// ---- tooltip -------------------------------------------------------------------------------

namespace {
// A tooltip shown at once over the host, and whether it shows after a popup request.
template <class Tip>
bool ShowsAfterModalState(CWnd* pHost) {
  Tip tip;
  if (!tip.Create(pHost)) return false;
  tip.AddTool(pHost, "tip text");
  tip.SetDelayTime(TTDT_INITIAL, 1);
  // Sent before the pointer moves, so what follows shows whether the control is still active after
  // the message.
  const LRESULT nModal = tip.SendMessage(WM_DISABLEMODAL);
  EXPECT_EQ(0, nModal);
  real_mouse::MoveTo(*pHost, 20, 20);
  real_mouse::MoveTo(*pHost, 22, 21);
  const bool bShown = PumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; }, 1500);
  tip.DestroyWindow();
  return bShown;
}
}  // namespace

TEST_F(CoolButtonTest, ToolTip_ModalState_StaysActive) {
  // Running the plain control through the same steps shows that the message really does keep a
  // tooltip from appearing, so the first result means something.
  EXPECT_TRUE(ShowsAfterModalState<CZQToolTipCtrl>(s_host));
  // The plain control deactivates itself and would need activating again.
  EXPECT_FALSE(ShowsAfterModalState<CToolTipCtrl>(s_host));
}
