// An animated skin image under Wine: a two-picture GIF written by the test,
// owned by one window that draws it and advances it on its timer.
#include "odctrl/od_skin_draw.h"

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include "afx/wnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each two of these three colours differ by at least 30 in every channel, well past the 8 that
// Near allows, so neither picture can pass for the other or for the background.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFirst = RGB(220, 30, 40);   // the first picture's colour
constexpr COLORREF kSecond = RGB(30, 60, 210);  // the second's
constexpr int kSide = 4;                        // each picture is 4 x 4
constexpr UINT_PTR kTimerId = 7;
// Four times kSide, so one cell, a tiling and a stretch all look different, and smaller than the
// 24 x 24 window, which leaves a border that must stay white.
constexpr int kWndSize = 16;

// A GIF of solid pictures, one per palette index, with an LZW stream that
// clears its table every two pixels so every code stays 3 bits wide.
std::string SolidFramesGif(const std::vector<BYTE>& indexes, int nDelayCs) {
  // Indexes must lie in 0 to 3, because codes 4 and 5 mean clear and end. A picture's coded bytes
  // must number under 256, as they go out as one block with a one-byte length.
  std::string g = "GIF89a";
  auto u16 = [&](int v) { g += char(v & 0xFF), g += char((v >> 8) & 0xFF); };
  u16(kSide), u16(kSide);
  // The top bit announces a global table and the low three bits, holding 1, give 2^(1+1) = 4
  // entries, so this byte must change with the size of the array below.
  g += char(0x81), g += char(0), g += char(0);  // a table of 4 colours follows
  const COLORREF table[4] = {kWhite, kFirst, kSecond, RGB(0, 0, 0)};
  for (COLORREF c : table)
    g += char(GetRValue(c)), g += char(GetGValue(c)), g += char(GetBValue(c));
  for (BYTE index : indexes) {
    // Appending a char pointer stops at a zero byte, so only the non-zero start of the block is a
    // literal and the zeros further on are added as single chars.
    g += "\x21\xF9\x04";
    g += char(0x04);  // keep the picture, no transparency
    // The unit is a hundredth of a second: the 5 the fixture passes is read back as 50
    // milliseconds.
    u16(nDelayCs);
    g += char(0), g += char(0);
    g += char(0x2C), u16(0), u16(0), u16(kSide), u16(kSide), g += char(0);
    g += char(2);  // minimum code size
    std::vector<int> codes;
    for (int i = 0; i < kSide * kSide; ++i) {
      // 16 pixels, 8 clears and the end code make 25 codes, or 75 bits: nine full bytes and a
      // tenth holding the last 3 bits.
      if (i % 2 == 0) codes.push_back(4);  // clear
      codes.push_back(index);
    }
    codes.push_back(5);  // end
    std::string bytes;
    unsigned acc = 0, nBits = 0;
    for (int c : codes) {
      // Codes are packed from the lowest bit up. For index 1 the codes 4, 1, 1 give 4 + 8 + 64 =
      // 76, so the first byte is 0x4C and one bit is carried into the next.
      acc |= unsigned(c) << nBits, nBits += 3;
      while (nBits >= 8) bytes += char(acc & 0xFF), acc >>= 8, nBits -= 8;
    }
    if (nBits) bytes += char(acc & 0xFF);
    // The zero after the data is an empty block, which tells the decoder that this picture's data
    // is over.
    g += char(bytes.size()), g += bytes, g += char(0);
  }
  g += char(0x3B);
  return g;
}

// Paints white, then the image into its top-left 16 x 16; the image's timer
// advances the picture.
class CAnimWnd : public CWnd {
 public:
  CODWndSkinImage image;
  // Counts just the ticks the image accepted as its own; tests set it back to 0 before they
  // measure.
  int nTimerTicks = 0;

 protected:
  void OnPaint() override {
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(hDC, &client, HBRUSH(::GetStockObject(WHITE_BRUSH)));
    ODDrawSkinImage(hDC, image, {0, 0, kWndSize, kWndSize}, 0);
    ::EndPaint(m_hWnd, &ps);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // OnTimer both checks the id and moves to the next picture, so it must run once a message. An
    // id it refuses goes on to the base class.
    if (message == WM_TIMER && image.OnTimer(wParam)) {
      ++nTimerTicks;
      // This only marks the window for painting. No erase is needed, since OnPaint fills the whole
      // client area with white before it draws.
      Invalidate(FALSE);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

bool Near(COLORREF a, COLORREF b) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(GetRValue(a), GetRValue(b)) <= 8 && d(GetGValue(a), GetGValue(b)) <= 8 &&
         d(GetBValue(a), GetBValue(b)) <= 8;
}

// One window, folder and GIF serve the whole suite, and SetUp loads the image afresh so that no
// test sees the picture, timer or draw mode another one left.
class SkinAnimWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir;
    s_strGif = s_dir->file("two.gif");
    ASSERT_TRUE(TempDir::WriteAll(s_strGif, SolidFramesGif({1, 2}, 5)));
    s_wnd = new CAnimWnd;
    // A popup without border or caption has a client area as big as the window, so the point (18,
    // 18) read by the drawing test is inside it.
    s_wnd->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), nullptr), "anim",
                    WS_POPUP | WS_VISIBLE, 40, 40, 24, 24, nullptr, nullptr);
    // The owner is given by its handle, so this has to follow CreateEx.
    s_wnd->image.SetOwner(s_wnd->GetSafeHwnd(), kTimerId);
    PumpPending();
  }
  static void TearDownTestSuite() {
    delete s_wnd;
    delete s_dir;
  }
  void SetUp() override {
    CODWndSkinImage& image = s_wnd->image;
    image.StopAnimation(TRUE);
    image.Free();
    ASSERT_TRUE(image.LoadAnimation(s_strGif.c_str()));
    image.SetDrawMode(OD_DRAW_CELL);
  }
  static void Repaint() {
    ::RedrawWindow(s_wnd->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  static COLORREF Pixel(int x, int y) {
    HDC hDC = ::GetDC(s_wnd->GetSafeHwnd());
    const COLORREF cr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(s_wnd->GetSafeHwnd(), hDC);
    return cr;
  }
  static void SaveShot(const std::string& strName) {
    DibSurface shot(kWndSize, kWndSize);
    HDC hDC = ::GetDC(s_wnd->GetSafeHwnd());
    ::BitBlt(shot.dc(), 0, 0, kWndSize, kWndSize, hDC, 0, 0, SRCCOPY);
    ::ReleaseDC(s_wnd->GetSafeHwnd(), hDC);
    std::vector<uint8_t> rgb(size_t(kWndSize) * kWndSize * 3);
    for (int y = 0; y < kWndSize; ++y)
      for (int x = 0; x < kWndSize; ++x) {
        const COLORREF c = shot.Pixel(x, y);
        // Three bytes a pixel, rows from the top: pixel (3, 2) starts at (2 * 16 + 3) * 3 = 105.
        uint8_t* p = &rgb[(size_t(y) * kWndSize + x) * 3];
        p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c);
      }
    ASSERT_TRUE(png_writer::Write(strName, kWndSize, kWndSize, rgb));
  }

  static TempDir* s_dir;
  static std::string s_strGif;
  static CAnimWnd* s_wnd;
};
TempDir* SkinAnimWinTest::s_dir = nullptr;
std::string SkinAnimWinTest::s_strGif;
CAnimWnd* SkinAnimWinTest::s_wnd = nullptr;

TEST_F(SkinAnimWinTest, Load_GivesBothPicturesAndNoThird) {
  const CODSkinImage& image = s_wnd->image;
  EXPECT_EQ(image.GetKind(), ODSkinKind::kAnimation);
  EXPECT_EQ(image.GetFrameCount(), 2);
  EXPECT_EQ(image.GetCellSize().cx, kSide);
  ASSERT_NE(image.GetFrame(0), nullptr);
  ASSERT_NE(image.GetFrame(1), nullptr);
  EXPECT_NE(image.GetFrame(0)->hImage, nullptr);
  EXPECT_EQ(image.GetFrame(0)->nDelay, 50);
  EXPECT_EQ(image.GetFrame(2), nullptr);
  EXPECT_EQ(image.GetFrame(-1), nullptr);
}

// Each draw mode with each picture: where the picture lands and where the window stays white.
TEST_F(SkinAnimWinTest, Draw_ShowsTheCurrentPictureByTheDrawMode) {
  struct Case {
    int nMode;
    const char* pszName;
    POINT inside;
    POINT outside;  // x < 0: the whole 16 x 16 is covered
  };
  // (2, 2) is in the single 4 x 4 cell and (10, 10) is not; (13, 13) needs the fourth copy in both
  // directions; (14, 2) is reached only if the picture grew to the full width.
  const Case cases[] = {
      {OD_DRAW_CELL, "cell", {2, 2}, {10, 10}},
      {OD_DRAW_TILE, "tile", {13, 13}, {-1, -1}},
      {OD_DRAW_STRETCH, "stretch", {14, 2}, {-1, -1}},
  };
  const COLORREF colours[] = {kFirst, kSecond};
  for (const Case& c : cases)
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
      s_wnd->image.SetDrawMode(c.nMode);
      s_wnd->image.SetCurrentFrame(nFrame);
      Repaint();
      SaveShot(std::string("odctrl_anim_") + c.pszName + "_" + std::to_string(nFrame) + ".png");
      EXPECT_TRUE(Near(Pixel(c.inside.x, c.inside.y), colours[nFrame]))
          << c.pszName << " frame " << nFrame << " got " << std::hex
          << Pixel(c.inside.x, c.inside.y);
      if (c.outside.x >= 0) {
        EXPECT_TRUE(Near(Pixel(c.outside.x, c.outside.y), kWhite));
      }
      EXPECT_TRUE(Near(Pixel(kWndSize + 2, kWndSize + 2), kWhite)) << "drawn outside its rectangle";
    }
}

TEST_F(SkinAnimWinTest, TimerMessage_ShowsTheNextPictureAndWrapsAround) {
  const HWND hWnd = s_wnd->GetSafeHwnd();
  Repaint();
  EXPECT_TRUE(Near(Pixel(1, 1), kFirst));
  // The freshly loaded image starts at picture 0, so the first tick shows the second colour and
  // the next one wraps. The messages are sent by hand, so no real timer or waiting is involved.
  const COLORREF expected[] = {kSecond, kFirst};
  for (COLORREF cr : expected) {
    ::SendMessageA(hWnd, WM_TIMER, kTimerId, 0);
    ::UpdateWindow(hWnd);
    EXPECT_TRUE(Near(Pixel(1, 1), cr)) << std::hex << Pixel(1, 1);
  }
  // Another timer of the window leaves the picture alone.
  ::SendMessageA(hWnd, WM_TIMER, kTimerId + 1, 0);
  EXPECT_EQ(s_wnd->image.GetCurrentFrame(), 0);
}

TEST_F(SkinAnimWinTest, StartedAnimation_RunsOnTheWindowsTimerAndStops) {
  CODWndSkinImage& image = s_wnd->image;
  ASSERT_NE(image.StartAnimation(), 0u);
  s_wnd->nTimerTicks = 0;
  // Three ticks of 50 ms need about 150 ms; the 3000 is only a limit for a slow machine.
  EXPECT_TRUE(PumpUntil([] { return s_wnd->nTimerTicks >= 3; }, 3000));
  EXPECT_TRUE(image.StopAnimation(TRUE));
  EXPECT_EQ(image.GetCurrentFrame(), 0);
  s_wnd->nTimerTicks = 0;
  // The condition never holds, so messages are pumped for the full 200 ms, time for about four
  // ticks if the timer had survived.
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(s_wnd->nTimerTicks, 0) << "the timer still runs";
}

}  // namespace
