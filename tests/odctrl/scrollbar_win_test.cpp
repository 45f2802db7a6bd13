// The skinned scroll bar as a real window under Wine: one vertical and one
// horizontal bar on a recording parent, made once for the program.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_scrollbar.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One record for two kinds of message. For a scroll message, code is the scroll code and pos the
// position sent with it; for WM_COMMAND, code is the notification code and pos the control's id.
struct Notice {
  UINT message;
  int code;
  int pos;
};
// Global because the window procedure has no object to reach. SetUp empties it, and tests empty it
// again between steps.
std::vector<Notice> g_notices;

// Only records and never moves the bar in answer, so a bar's position stays where the test put it,
// and a held press on the track never brings the thumb under the cursor.
LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL || m == WM_HSCROLL) {
    // The position travels in 16 bits; the cast to short gives a negative one its sign back.
    g_notices.push_back({m, LOWORD(w), short(HIWORD(w))});
    return 0;
  }
  if (m == WM_COMMAND) {
    g_notices.push_back({m, HIWORD(w), LOWORD(w)});
    return 0;
  }
  return ::DefWindowProcA(h, m, w, l);
}

// Also the side of one cell in the strips that SolidSkin makes.
constexpr int kBarSize = 16;
constexpr int kBarLength = 200;
// The ids come back in the low word of WM_COMMAND, so they must fit in 16 bits.
constexpr UINT kVertId = 29749;
constexpr UINT kHorzId = 29750;

// Compares channel by channel, since a display with fewer colour bits gives back a rounded value.
bool Near(COLORREF a, COLORREF b, int tolerance = 10) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

// Writes red first, while a COLORREF holds red in its lowest byte: RGB(200, 40, 40) reads c82828.
std::string Hex(COLORREF c) {
  char s[16];
  std::snprintf(s, sizeof s, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

// A bar that records, while asked to, the parts it draws: each picture of the
// whole bar starts with the track.
class RecordingBar : public CODScrollBarCtrl {
 public:
  struct Drawn {
    int nPart;
    RECT rect;
  };
  // Passes the part on after noting it, so the bar is really painted and a test can check pixels
  // as well as the list.
  void DrawPart(const ODScrollBarPart& part) override {
    if (m_bRecording) m_drawn.push_back({part.nPart, part.rect});
    CODScrollBarCtrl::DrawPart(part);
  }
  void Record() {
    m_drawn.clear();
    m_bRecording = true;
  }
  std::vector<Drawn> Stop() {
    m_bRecording = false;
    // The moved-from vector is left in no particular state; Record clears it before the next use.
    return std::move(m_drawn);
  }

 private:
  bool m_bRecording = false;
  std::vector<Drawn> m_drawn;
};

// The parent and both bars live for the whole suite, since making windows for each test would be
// slow and would shift the focus. SetUp brings the bars back to one state before each test: system
// look, 18-pixel arrows, range 0 to 100, page 10, position 0. The pixel numbers in the tests rest
// on that state.
class ScrollBarWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The theme is found from the program's folder, not the current directory; the skin tests take
    // their image from it.
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ODScrollTestParent";
    ::RegisterClassA(&wc);
    // A popup without border or caption, so its client area is the full 300 by 260 and holds both
    // bars. It must be visible, because the tests read pixels from the bars' window DCs.
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "bars", WS_POPUP | WS_VISIBLE, 40, 40, 300,
                                 260, nullptr, nullptr, wc.hInstance, nullptr);
    CWnd* parent = CWnd::FromHandle(s_parent);
    s_vert = new RecordingBar;
    s_vert->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{10, 10, 10 + kBarSize, 10 + kBarLength},
                   parent, kVertId);
    s_horz = new RecordingBar;
    // No SBS_HORZ is needed: its value is 0, so a bar without SBS_VERT is horizontal.
    s_horz->Create(WS_CHILD | WS_VISIBLE, RECT{40, 10, 40 + kBarLength, 10 + kBarSize}, parent,
                   kHorzId);
    ::SetForegroundWindow(s_parent);
  }
  static void TearDownTestSuite() {
    // The bars go before the parent, because destroying a window also destroys its children, and
    // the library is shut down after the last window is gone.
    delete s_vert;
    delete s_horz;
    ::DestroyWindow(s_parent);
    ODCtrlUninit();
  }
  void SetUp() override {
    for (CODScrollBarCtrl* bar : {s_vert, s_horz}) {
      bar->SetSkinBitmap(FALSE, nullptr);
      bar->SetArrowLength(18);
      Range(bar, 0, 100, 10, 0);
    }
    // Messages left over from the previous test are delivered before the list is emptied;
    // otherwise their notices would count in this one.
    PumpPending();
    g_notices.clear();
  }
  static void Range(CODScrollBarCtrl* bar, int nMin, int nMax, int nPage, int nPos) {
    // The last field, the track position, is not read because the mask leaves out SIF_TRACKPOS.
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, nMin, nMax, UINT(nPage), nPos, 0};
    bar->SetScrollInfo(&si, TRUE);
  }
  // Puts the cursor on the bar's client point (it hit-tests the real cursor).
  static LPARAM CursorAt(CODScrollBarCtrl* bar, int x, int y) {
    POINT pt = {x, y};
    ::ClientToScreen(bar->GetSafeHwnd(), &pt);
    ::SetCursorPos(pt.x, pt.y);
    // The same client point packed for lParam, so that the message and the real cursor agree.
    return MAKELPARAM(x, y);
  }
  // Makes the bar paint first, so it shows the bar's state but not whether an earlier call had
  // drawn it; Grab serves for that.
  static void Capture(CODScrollBarCtrl* bar, DibSurface& out) {
    bar->RedrawWindow();
    HDC dc = ::GetDC(bar->GetSafeHwnd());
    ::BitBlt(out.dc(), 0, 0, out.width(), out.height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(bar->GetSafeHwnd(), dc);
  }
  static void Screenshot(const std::string& name, CODScrollBarCtrl* vert, CODScrollBarCtrl* horz,
                         DibSurface& v, DibSurface& h) {
    Capture(vert, v);
    Capture(horz, h);
    // The vertical bar stands at the left and the horizontal one after a gap of 8: 16 + 8 + 200 =
    // 224 pixels wide. What neither covers stays white.
    const int w = kBarSize + 8 + kBarLength, ht = kBarLength;
    std::vector<uint8_t> rgb(size_t(w) * ht * 3, 255);
    auto put = [&](const DibSurface& s, int ox) {
      for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
          const COLORREF c = s.Pixel(x, y);
          // Three bytes a pixel, rows without padding: pixel (0, 1) of the horizontal bar is at
          // (224 + 24) * 3 = 744.
          uint8_t* p = &rgb[(size_t(y) * w + ox + x) * 3];
          p[0] = GetRValue(c);
          p[1] = GetGValue(c);
          p[2] = GetBValue(c);
        }
    };
    put(v, 0);
    put(h, kBarSize + 8);
    // A failed assertion here leaves only this function; the calling test goes on with v and h
    // already filled.
    ASSERT_TRUE(png_writer::Write(name, w, ht, rgb));
  }

  // Static because the framework makes a new fixture object for each test while the windows stay.
  static HWND s_parent;
  static RecordingBar* s_vert;
  static RecordingBar* s_horz;
};
HWND ScrollBarWinTest::s_parent = nullptr;
RecordingBar* ScrollBarWinTest::s_vert = nullptr;
RecordingBar* ScrollBarWinTest::s_horz = nullptr;

TEST_F(ScrollBarWinTest, Created_AsChildOfItsClassWithItsProperties) {
  char name[64] = {};
  ::GetClassNameA(s_vert->GetSafeHwnd(), name, sizeof name);
  EXPECT_STREQ(name, "ODScrollBarCtrl");
  // The property values are plain numbers stored as handles, so they are compared and never used
  // as pointers.
  EXPECT_EQ(::GetPropA(s_vert->GetSafeHwnd(), "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
  EXPECT_EQ(::GetPropA(s_vert->GetSafeHwnd(), "ScrollBarEx"), reinterpret_cast<HANDLE>(0x100e));
  EXPECT_EQ(s_vert->GetOrientation(), ODBarOrientation::kVertical);
  EXPECT_EQ(s_horz->GetOrientation(), ODBarOrientation::kHorizontal);
}

TEST_F(ScrollBarWinTest, Range0To100Page10_SetScrollPosStores91And0) {
  s_vert->SetScrollPos(200);
  EXPECT_EQ(s_vert->GetScrollPos(), 91);
  // The old position comes back as it was stored, 91, not as the 200 that was asked for.
  EXPECT_EQ(s_vert->SetScrollPos(-5), 91);
  EXPECT_EQ(s_vert->GetScrollPos(), 0);
  int nMin = -1, nMax = -1;
  s_vert->GetScrollRange(&nMin, &nMax);
  EXPECT_EQ(nMin, 0);
  EXPECT_EQ(nMax, 100);
  EXPECT_TRUE(g_notices.empty());  // setting never notifies
}

TEST_F(ScrollBarWinTest, Range0To999Page1_ThumbIsEightPixels) {
  Range(s_vert, 0, 999, 1, 0);
  // One position in 1000 is 0 per cent of the track, so the minimum length decides.
  EXPECT_EQ(s_vert->GetThumbSpan().nLength, 8);
}

TEST_F(ScrollBarWinTest, EmptyRange_HidesAndDisablesUntilARangeWithRedraw) {
  // Equal limits leave nothing to scroll; the position becomes 5, and SetScrollPos cannot move it
  // from there.
  s_vert->SetScrollRange(5, 5, TRUE);
  EXPECT_FALSE(::IsWindowVisible(s_vert->GetSafeHwnd()));
  EXPECT_FALSE(::IsWindowEnabled(s_vert->GetSafeHwnd()));
  EXPECT_FALSE(s_vert->IsVisibleFlag());
  s_vert->SetScrollPos(50);
  EXPECT_EQ(s_vert->GetScrollPos(), 5);
  // Without redraw the range is taken but the window stays hidden; the same range with TRUE brings
  // it back.
  s_vert->SetScrollRange(0, 100, FALSE);
  EXPECT_FALSE(::IsWindowVisible(s_vert->GetSafeHwnd()));
  s_vert->SetScrollRange(0, 100, TRUE);
  EXPECT_TRUE(::IsWindowVisible(s_vert->GetSafeHwnd()));
  EXPECT_TRUE(::IsWindowEnabled(s_vert->GetSafeHwnd()));
}

// The scroll notices among what the parent was told: another program taking
// the focus adds the bar's WM_COMMAND.
std::vector<Notice> ScrollNotices() {
  std::vector<Notice> scrolls;
  for (const Notice& n : g_notices)
    if (n.message == WM_VSCROLL || n.message == WM_HSCROLL) scrolls.push_back(n);
  return scrolls;
}

TEST_F(ScrollBarWinTest, HeldTrack_PagesDownAtOnceThenRepeatsUntilReleased) {
  const LPARAM at = CursorAt(s_vert, 8, 150);  // below the thumb at the top
  // SendMessage returns only after the bar has handled the press, so the first notice is already
  // recorded, with no timer involved.
  s_vert->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  const std::vector<Notice> first = ScrollNotices();
  ASSERT_EQ(first.size(), 1u);  // on the press itself
  EXPECT_EQ(first[0].message, UINT(WM_VSCROLL));
  EXPECT_EQ(first[0].code, SB_PAGEDOWN);
  EXPECT_EQ(first[0].pos, 0);
  // The parent never moves the thumb here, so the repeat goes on.
  EXPECT_TRUE(PumpUntil([] { return ScrollNotices().size() >= 4; }, 5000));
  for (const Notice& n : ScrollNotices()) EXPECT_EQ(n.code, SB_PAGEDOWN);
  s_vert->SendMessage(WM_LBUTTONUP, 0, at);
  // Emptied after the release, so that whatever arrives from here on is a repeat that should have
  // stopped.
  g_notices.clear();
  // The condition is never true, so this pumps for the full 300 ms and gives a timer still running
  // the time to fire.
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(ScrollNotices().empty());
}

TEST_F(ScrollBarWinTest, ThumbDraggedBeyondTheEnd_TracksTheLargestPosition) {
  const ODSpan thumb = s_vert->GetThumbSpan();
  // Grabs the thumb two pixels below its top, an offset the drag has to take off again.
  const LPARAM down = CursorAt(s_vert, 8, thumb.nStart + 2);
  s_vert->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, down);
  EXPECT_TRUE(g_notices.empty());
  // y = 240 lies past the bar's 200 pixels, so the result is held to 91. Nothing is pumped in this
  // test, so a mouse move queued by SetCursorPos cannot add a second notice.
  s_vert->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, kBarLength + 40));
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].code, SB_THUMBTRACK);
  EXPECT_EQ(g_notices[0].pos, 91);
  EXPECT_EQ(s_vert->GetScrollPos(), 0);  // the parent answers, the bar does not move
  s_vert->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, kBarLength + 40));
  // Still the one notice: letting go of the thumb sends nothing more.
  EXPECT_EQ(g_notices.size(), 1u);
}

TEST_F(ScrollBarWinTest, WheelAndKeys) {
  s_vert->SetScrollPos(30);
  // The high word holds the wheel's delta; one positive notch is a page up, sent with the position
  // before the move, 30.
  s_vert->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].code, SB_PAGEUP);
  EXPECT_EQ(g_notices[0].pos, 30);
  g_notices.clear();
  s_vert->SetScrollPos(0);
  s_vert->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_TRUE(g_notices.empty());  // already at the minimum
  // The notice carries the largest position, 91, and not the range's maximum of 100.
  s_vert->SendMessage(WM_KEYDOWN, VK_END, 0);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].code, SB_BOTTOM);
  EXPECT_EQ(g_notices[0].pos, 91);
  // This answer keeps a dialog from using the arrow keys to move the focus away from the bar.
  EXPECT_EQ(s_vert->SendMessage(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS));
}

TEST_F(ScrollBarWinTest, LosingTheFocus_TellsTheParentWithCode10) {
  ::SetFocus(s_vert->GetSafeHwnd());
  // Taking the focus may notify too; only what the loss sends is to be counted.
  g_notices.clear();
  ::SetFocus(s_parent);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].message, UINT(WM_COMMAND));
  EXPECT_EQ(g_notices[0].code, 10);
  EXPECT_EQ(g_notices[0].pos, int(kVertId));
}

TEST_F(ScrollBarWinTest, SkinnedScreenshot_PartsFromTheirCells) {
  for (CODScrollBarCtrl* bar : {s_vert, s_horz}) {
    HBITMAP skin = ODThemeGetImage(g_odSBContainer.nScrollImageID, "ZQImage");
    ASSERT_TRUE(skin);
    BITMAP bm = {};
    ::GetObjectA(skin, sizeof bm, &bm);
    ASSERT_TRUE(bar->SetSkinBitmap(TRUE, skin));
    // The strip is nine cells wide and three high. Both bars are cut from the same image, so both
    // pairs of sizes are equal.
    bar->BuildPartTable(bm.bmWidth / 9, bm.bmHeight / 3, bm.bmWidth / 9, bm.bmHeight / 3);
    bar->SetScrollPos(45);
  }
  DibSurface v(kBarSize, kBarLength), h(kBarLength, kBarSize);
  Screenshot("odctrl_scrollbar_skin.png", s_vert, s_horz, v, h);
  const ODSpan vt = s_vert->GetThumbSpan();
  struct Probe {
    const DibSurface& s;
    int x, y;
    COLORREF expected;
    const char* what;
  };
  // At position 45 the thumb covers rows 92 to 105, so rows 25 and 175 are track on either side of
  // it, clear of the 18-pixel arrows.
  const Probe probes[] = {
      {v, 1, 1, RGB(200, 40, 40), "up arrow"},
      {v, 1, kBarLength - 2, RGB(40, 160, 40), "down arrow"},
      {v, 4, 25, RGB(232, 208, 120), "track above the thumb"},
      {v, 4, vt.nStart + vt.nLength / 2, RGB(40, 64, 200), "thumb middle"},
      {v, 4, vt.nStart, RGB(13, 21, 66), "thumb cap"},
      {v, 4, kBarLength - 25, RGB(232, 208, 120), "track below the thumb"},
      {h, 1, 1, RGB(184, 96, 24), "left arrow"},
      {h, kBarLength - 2, 1, RGB(24, 152, 152), "right arrow"},
      {h, 25, 4, RGB(208, 232, 160), "horizontal track"},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(p.s.Pixel(p.x, p.y), p.expected))
        << p.what << ": " << Hex(p.s.Pixel(p.x, p.y)) << " for " << Hex(p.expected);
}

// A skin strip of one colour, in the cell layout the part table cuts.
HBITMAP SolidSkin(COLORREF cr) {
  HDC hScreen = ::GetDC(nullptr);
  // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible with
  // it would have no colours.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 9 * kBarSize, 3 * kBarSize);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  // The old bitmap is kept to be selected again before the DC is deleted, since a bitmap can be in
  // only one DC at a time and the bar has to select this one.
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  HBRUSH hBrush = ::CreateSolidBrush(cr);
  const RECT rc = {0, 0, 9 * kBarSize, 3 * kBarSize};
  ::FillRect(hMem, &rc, hBrush);
  ::DeleteObject(hBrush);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  return hBitmap;
}

// The window's pixels as they stand, without asking the bar to paint first.
void Grab(CODScrollBarCtrl* bar, DibSurface& out) {
  HDC dc = ::GetDC(bar->GetSafeHwnd());
  ::BitBlt(out.dc(), 0, 0, out.width(), out.height(), dc, 0, 0, SRCCOPY);
  ::ReleaseDC(bar->GetSafeHwnd(), dc);
}

TEST_F(ScrollBarWinTest, SkinSetAgain_TheNextPictureComesFromTheNewOne) {
  struct Case {
    COLORREF skin;  // CLR_INVALID: no skin, the system look
    COLORREF expected;
  };
  // The order matters: each colour differs from the one before, so a picture still drawn from the
  // earlier skin fails, also on the way to no skin and back.
  const Case cases[] = {
      {RGB(248, 0, 0), RGB(248, 0, 0)},
      {RGB(0, 0, 248), RGB(0, 0, 248)},
      {CLR_INVALID, RGB(127, 127, 127)},  // the checkered track, grey where x + y is even
      {RGB(0, 248, 0), RGB(0, 248, 0)},
  };
  for (const Case& c : cases) {
    s_vert->SetSkinBitmap(TRUE, c.skin == CLR_INVALID ? nullptr : SolidSkin(c.skin));
    s_vert->BuildPartTable(kBarSize, kBarSize, kBarSize, kBarSize);
    DibSurface v(kBarSize, kBarLength);
    Capture(s_vert, v);
    // With the position at 0 the thumb ends at row 32, so row 120 is track in every case; 4 + 120
    // is even, which picks the grey of the checkered one.
    EXPECT_TRUE(Near(v.Pixel(4, 120), c.expected))
        << Hex(v.Pixel(4, 120)) << " for " << Hex(c.expected);
  }
}

TEST_F(ScrollBarWinTest, OneSetScrollInfoWithATrackPosition_DrawsOnceWithTheThumbThere) {
  HBITMAP skin = ODThemeGetImage(g_odSBContainer.nScrollImageID, "ZQImage");
  ASSERT_TRUE(skin);
  BITMAP bm = {};
  ::GetObjectA(skin, sizeof bm, &bm);
  ASSERT_TRUE(s_vert->SetSkinBitmap(TRUE, skin));
  s_vert->BuildPartTable(bm.bmWidth / 9, bm.bmHeight / 3, bm.bmWidth / 9, bm.bmHeight / 3);
  // Paints caused by the new skin are done before recording starts, so they are not counted as the
  // call's own.
  PumpPending();
  // The position puts the thumb at the top, the track position (drawn last)
  // at the bottom; the middle is track in both pictures.
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 100, 10, 0, 91};
  s_vert->Record();
  s_vert->SetScrollInfo(&si, TRUE);
  const std::vector<RecordingBar::Drawn> drawn = s_vert->Stop();
  // One picture of the whole bar, in its order.
  const int kOnePicture[] = {OD_PART_TRACK, OD_PART_ARROW_FIRST, OD_PART_ARROW_SECOND,
                             OD_PART_THUMB};
  // Must stop the test on a mismatch, because the loop below indexes kOnePicture by the size of
  // drawn.
  ASSERT_EQ(drawn.size(), std::size(kOnePicture));
  for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].nPart, kOnePicture[i]) << i;
  // Track position 91 puts the thumb's top at 18 + 150 = 168; position 0 would put it at 18.
  EXPECT_GT(drawn.back().rect.top, kBarLength / 2);  // the thumb at the track position
  DibSurface v(kBarSize, kBarLength);
  // Grab and not Capture, which would repaint the bar and hide what SetScrollInfo itself left on
  // the window.
  Grab(s_vert, v);
  const COLORREF track = RGB(232, 208, 120), thumb = RGB(40, 64, 200);
  EXPECT_TRUE(Near(v.Pixel(4, kBarLength / 2), track)) << Hex(v.Pixel(4, kBarLength / 2));
  EXPECT_TRUE(Near(v.Pixel(4, kBarLength - 25), thumb)) << Hex(v.Pixel(4, kBarLength - 25));
}

TEST_F(ScrollBarWinTest, SetScrollInfo_DrawsOncePerCallAndOnlyWhenAsked) {
  struct Case {
    UINT nMask;
    BOOL bRedraw;
    size_t nPictures;
  };
  // However many fields the mask names, one call with redraw makes one picture; without redraw, or
  // with an empty mask, it makes none.
  const Case cases[] = {
      {SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, TRUE, 1},
      {SIF_RANGE | SIF_PAGE, TRUE, 1},
      {SIF_POS, TRUE, 1},
      {SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, FALSE, 0},
      {0, TRUE, 0},
  };
  PumpPending();
  for (const Case& c : cases) {
    // The fields are filled in the same way for each case; only the mask says which of them count.
    SCROLLINFO si = {sizeof si, c.nMask, 0, 100, 10, 30, 40};
    s_vert->Record();
    s_vert->SetScrollInfo(&si, c.bRedraw);
    size_t nPictures = 0;
    // The track is drawn once per picture, so counting tracks counts pictures. The vector returned
    // by Stop lives until the loop ends.
    for (const RecordingBar::Drawn& d : s_vert->Stop()) nPictures += d.nPart == OD_PART_TRACK;
    EXPECT_EQ(nPictures, c.nPictures) << "mask " << c.nMask << ", redraw " << c.bRedraw;
  }
}

TEST_F(ScrollBarWinTest, SystemLookScreenshot_CheckeredTrackAndFramedThumb) {
  DibSurface v(kBarSize, kBarLength), h(kBarLength, kBarSize);
  Screenshot("odctrl_scrollbar_system.png", s_vert, s_horz, v, h);
  const COLORREF grey = RGB(127, 127, 127);
  // The tolerance is only 2 here, to tell the checker's two colours apart even when the system's
  // scroll bar colour is close to the grey.
  EXPECT_TRUE(Near(v.Pixel(4, 120), grey, 2)) << Hex(v.Pixel(4, 120));  // (x + y) even
  EXPECT_TRUE(Near(v.Pixel(5, 120), ::GetSysColor(COLOR_SCROLLBAR), 2)) << Hex(v.Pixel(5, 120));
  const ODSpan vt = s_vert->GetThumbSpan();
  // Compared exactly, since black stays black however the display rounds.
  EXPECT_EQ(v.Pixel(kBarSize - 1, vt.nStart + 1), RGB(0, 0, 0));  // the thumb's outer frame
}

}  // namespace
