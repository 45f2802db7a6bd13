// The skinned splitter in a real window: the theme look-up, the split that
// follows the width and the right pane, and the arrow that hides and shows it.
#include "table/frame/splitter_ex.h"

#include "afx/frame.h"

#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

// A 24-bit bottom-up BMP whose column x has colour colourOf(x).
std::string Bmp(int cx, int cy, COLORREF (*colourOf)(int)) {
  // BMP rows are padded to a multiple of four bytes: 6 pixels take 18 bytes and become 20, while
  // 20 pixels take 60 and need no padding.
  const int nStride = (cx * 3 + 3) & ~3;
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  ih.biSize = sizeof ih;
  ih.biWidth = cx;
  ih.biHeight = cy;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = DWORD(nStride * cy);
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  std::string out(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.append(reinterpret_cast<const char*>(&ih), sizeof ih);
  // Starts as zeros, so the padding bytes at the end are already right.
  std::string row(size_t(nStride), '\0');
  for (int x = 0; x < cx; ++x) {
    const COLORREF c = colourOf(x);
    // A 24-bit BMP stores blue, green, red, the reverse of the usual order.
    row[size_t(x * 3)] = char(GetBValue(c));
    row[size_t(x * 3 + 1)] = char(GetGValue(c));
    row[size_t(x * 3 + 2)] = char(GetRValue(c));
  }
  // The rows are identical, so the bottom-up order doesn't affect the picture.
  for (int y = 0; y < cy; ++y) out += row;
  return out;
}

COLORREF BarColour(int) { return RGB(0, 0, 200); }
// Four 5-pixel frames: normal red, hover green, pressed yellow, spare white.
COLORREF ArrowColour(int x) {
  static const COLORREF frames[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(200, 200, 0),
                                    RGB(255, 255, 255)};
  // Valid for x from 0 to 19 only, which is the width of the strips made below.
  return frames[x / 5];
}

class CPaneView : public CView {
  DECLARE_DYNCREATE(CPaneView)

 public:
  void OnDraw(CDCHandle*) override {}
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

class CHostWnd : public CWnd {};

// Host window, splitter and images are built once and shared by the tests. SetUp() restores only
// the shown pane, the layout and the picture, so a test that changes anything else must put it
// back.
class SplitterExTest : public ::testing::Test {
 protected:
  static TempDir* s_pDir;
  static CHostWnd* s_pHost;
  static CSplitterEx* s_pSplitter;
  static constexpr int kClientWidth = 1300;

  static void SetUpTestSuite() {
    s_pDir = new TempDir;
    const std::string skin = s_pDir->file("skin"), program = s_pDir->file("program"),
                      profile = s_pDir->file("profile");
    // CreateDirectoryA makes only the last folder of a path, so each parent stands before its
    // "theme" folder.
    for (const std::string& d : {skin, skin + "\\theme", program, profile, profile + "\\theme"})
      ::CreateDirectoryA(d.c_str(), nullptr);
    TempDir::WriteAll(skin + "\\vorl.thm",
                      "[ZQSPLITTER]\r\nSPLITTER=bar.bmp\r\nLARROW=larrow.bmp\r\n");
    // RARROW is missing from the skin's file on purpose: the look-up has to go on to the program
    // folder's file.
    TempDir::WriteAll(program + "\\vorl.thm", "[ZQSPLITTER]\r\nRARROW=rarrow.bmp\r\n");
    TempDir::WriteAll(skin + "\\theme\\bar.bmp", Bmp(6, 30, BarColour));
    TempDir::WriteAll(skin + "\\theme\\larrow.bmp", Bmp(20, 12, ArrowColour));
    // Not in the skin: taken from the profile's folder.
    TempDir::WriteAll(profile + "\\theme\\rarrow.bmp", Bmp(20, 12, ArrowColour));

    s_pHost = new CHostWnd;
    // A popup without border or caption has a client area of exactly the size given, which the
    // pixel arithmetic of the tests relies on.
    s_pHost->CreateEx(0, nullptr, "splitter host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                      kClientWidth, 400, nullptr, nullptr);
    s_pSplitter = new CSplitterEx;
    ZQSplitterFolders folders;
    folders.strSkinFolder = skin.c_str();
    folders.strProgramFolder = (program + "\\").c_str();
    folders.strProfileFolder = profile.c_str();
    // The folders must be known before the Load calls below, which search them for the names and
    // pictures.
    s_pSplitter->SetFolders(folders);
    s_pSplitter->m_bPlainMode = FALSE;
    s_pSplitter->m_nRightPaneWidth = 160;
    ASSERT_TRUE(s_pSplitter->LoadBarImage("ZQSPLITTER", "SPLITTER"));
    ASSERT_TRUE(s_pSplitter->LoadArrowImages("ZQSPLITTER", "LARROW", 0, 0));
    ASSERT_TRUE(s_pSplitter->LoadArrowImages2("ZQSPLITTER", "RARROW", 0, 0));
    ASSERT_TRUE(s_pSplitter->CreateStatic(s_pHost, 1, 2));
    // The initial sizes don't matter, since RecalcPanes() sets the widths before each test.
    ASSERT_TRUE(s_pSplitter->CreateView(0, 0, RUNTIME_CLASS(CPaneView), SIZE{0, 0}, nullptr));
    ASSERT_TRUE(s_pSplitter->CreateView(0, 1, RUNTIME_CLASS(CPaneView), SIZE{0, 0}, nullptr));
  }
  static void TearDownTestSuite() {
    // The splitter is a child of the host window, so it goes first.
    delete s_pSplitter;
    delete s_pHost;
    delete s_pDir;
  }
  void SetUp() override {
    s_pSplitter->m_bRightPaneShown = TRUE;
    s_pSplitter->RecalcPanes();
    Paint();
  }
  // Redraws at once instead of waiting for the next paint message. Tests call it after a change,
  // before they read pixels or look for the arrow in its new place.
  static void Paint() {
    s_pSplitter->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    PumpPending();
  }
  static int LeftWidth() {
    int cx = 0, cxMin = 0;
    s_pSplitter->GetColumnInfo(0, cx, cxMin);
    return cx;
  }
  // Sends the message straight to the splitter in its client coordinates; the real cursor doesn't
  // move. Only the press carries the button flag.
  static void Mouse(UINT message, CPoint pt) {
    s_pSplitter->SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                             MAKELPARAM(pt.x, pt.y));
  }
  static CPoint ArrowCentre() {
    const CRect& rc = s_pSplitter->GetArrowRect();
    return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  }
  // Reads what is really on the screen, so the window must be visible and already painted.
  static COLORREF PixelAt(CPoint pt) {
    HDC hDC = ::GetDC(s_pSplitter->m_hWnd);
    const COLORREF c = ::GetPixel(hDC, pt.x, pt.y);
    ::ReleaseDC(s_pSplitter->m_hWnd, hDC);
    return c;
  }
};
TempDir* SplitterExTest::s_pDir = nullptr;
CHostWnd* SplitterExTest::s_pHost = nullptr;
CSplitterEx* SplitterExTest::s_pSplitter = nullptr;

TEST_F(SplitterExTest, BarImage6Wide_MakesBarAndGap6AndTheTableView1300Less166) {
  EXPECT_EQ(6, s_pSplitter->GetSplitterWidth());
  EXPECT_EQ(6, s_pSplitter->GetSplitterGap());
  // The pane's 160 and the bar's 6 leave 1134 for the table view.
  EXPECT_EQ(kClientWidth - 166, LeftWidth());
  RECT rcRight;
  s_pSplitter->GetPane(0, 1)->GetWindowRect(&rcRight);
  EXPECT_EQ(160, rcRight.right - rcRight.left);
}

TEST_F(SplitterExTest, Arrow_SitsOnTheBarCentredAndShowsTheRightStripsFrames) {
  const CRect& rc = s_pSplitter->GetArrowRect();
  EXPECT_EQ(kClientWidth - 166, rc.left);
  // The strip is 20 pixels wide with four frames of 5. The rectangle's right edge is the last
  // pixel itself, 1134 to 1138, so Width() gives one less than the frame.
  EXPECT_EQ(4, rc.Width()) << "5 pixels, inclusive";
  EXPECT_EQ((400 - 12) / 2, rc.top);
  EXPECT_EQ(RGB(200, 0, 0), PixelAt(ArrowCentre()));
  Mouse(WM_MOUSEMOVE, ArrowCentre());
  Paint();
  EXPECT_EQ(ZQArrowState::Hover, s_pSplitter->GetArrowState());
  EXPECT_EQ(RGB(0, 200, 0), PixelAt(ArrowCentre()));
  // The bar beside the arrow shows the bar image.
  EXPECT_EQ(RGB(0, 0, 200), PixelAt(CPoint(rc.left + 1, 5)));
  // Sent by hand because the real cursor never entered the window; the position has no meaning for
  // this message.
  Mouse(WM_MOUSELEAVE, CPoint());
  EXPECT_EQ(ZQArrowState::Normal, s_pSplitter->GetArrowState());
}

TEST_F(SplitterExTest, ArrowClick_HidesTheRightPaneThenShowsItAgain) {
  // The press only changes the arrow's look; the pane is hidden on release.
  Mouse(WM_LBUTTONDOWN, ArrowCentre());
  EXPECT_EQ(ZQArrowState::Pressed, s_pSplitter->GetArrowState());
  Mouse(WM_LBUTTONUP, ArrowCentre());
  EXPECT_FALSE(s_pSplitter->m_bRightPaneShown);
  EXPECT_EQ(kClientWidth, LeftWidth());
  EXPECT_FALSE(s_pSplitter->GetPane(0, 1)->IsWindowVisible());
  EXPECT_EQ(ZQArrowState::Normal, s_pSplitter->GetArrowState());
  // A capture still held would keep sending mouse input to the splitter after the click.
  EXPECT_EQ(nullptr, ::GetCapture());

  Paint();  // the arrow now sits at the right edge
  Mouse(WM_LBUTTONDOWN, ArrowCentre());
  Mouse(WM_LBUTTONUP, ArrowCentre());
  EXPECT_TRUE(s_pSplitter->m_bRightPaneShown);
  EXPECT_EQ(kClientWidth - 166, LeftWidth());
  EXPECT_TRUE(s_pSplitter->GetPane(0, 1)->IsWindowVisible());
}

TEST_F(SplitterExTest, PressOnTheArrowReleasedOutside_LeavesThePaneAndResetsTheArrow) {
  Mouse(WM_LBUTTONDOWN, ArrowCentre());
  // The point lies over the table pane. A release away from the arrow cancels the click, but the
  // pressed look must still be cleared.
  Mouse(WM_LBUTTONUP, CPoint(100, 100));
  EXPECT_TRUE(s_pSplitter->m_bRightPaneShown);
  EXPECT_EQ(kClientWidth - 166, LeftWidth());
  EXPECT_EQ(ZQArrowState::Normal, s_pSplitter->GetArrowState());
}

TEST_F(SplitterExTest, DragOnTheBarOutsideTheArrow_DoesNotMoveTheSplit) {
  // Three pixels into the 6-pixel bar and at height 20, well above the arrow, which starts at 194.
  const CPoint onBar(kClientWidth - 166 + 3, 20);
  Mouse(WM_LBUTTONDOWN, onBar);
  Mouse(WM_MOUSEMOVE, CPoint(700, 20));
  Mouse(WM_LBUTTONUP, CPoint(700, 20));
  EXPECT_EQ(kClientWidth - 166, LeftWidth());
}

TEST_F(SplitterExTest, Plain_RecalcPanesDoesNothing) {
  // With the pane hidden, a working recalculation would widen the left side to 1300. That it stays
  // at 1134 shows that nothing was done.
  s_pSplitter->m_bRightPaneShown = FALSE;
  s_pSplitter->m_bPlainMode = TRUE;
  s_pSplitter->RecalcPanes();
  EXPECT_EQ(kClientWidth - 166, LeftWidth());
  // SetUp() doesn't reset this flag, and the shared splitter would stay plain for later tests.
  s_pSplitter->m_bPlainMode = FALSE;
}

TEST(SplitterExImages, MissingValuesAndPictures_KeepTheDefaultBarAndNoArrow) {
  TempDir dir;
  // A splitter of its own, without a window: the shared one already has its pictures, which would
  // hide the defaults.
  CSplitterEx splitter;
  ZQSplitterFolders folders;
  // All three folders are the same empty one, so neither a theme file nor a picture can be found
  // in any of them.
  folders.strSkinFolder = dir.path().c_str();
  folders.strProgramFolder = (dir.path() + "\\").c_str();
  folders.strProfileFolder = dir.path().c_str();
  splitter.SetFolders(folders);
  EXPECT_FALSE(splitter.LoadBarImage("ZQSPLITTER", "SPLITTER"));
  EXPECT_FALSE(splitter.LoadArrowImages("ZQSPLITTER", "LARROW", 7, 8));
  // A failed load leaves bar and gap at the built-in 2 and 4, and the arrow's rectangle stays
  // empty.
  EXPECT_EQ(2, splitter.GetSplitterWidth());
  EXPECT_EQ(4, splitter.GetSplitterGap());
  EXPECT_EQ(0, splitter.GetArrowRect().Width());
}

}  // namespace
