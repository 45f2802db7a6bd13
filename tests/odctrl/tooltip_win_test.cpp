// The balloon tooltip's images and its timers under Wine: named images,
// bitmap resources of the library's module and an image list drawn into a
// shown tip (counted by their pixels), and tips shown by the show timer and
// taken down by the hide timer for each kind of background.
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_tooltip.h"
#include "outside/odctrlres/odctrl_res_ids.h"

#include "tests/art/png_writer.h"
#include "tests/art/screen_capture.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include "afx/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The sample library's plain bitmap: 20 x 10 of this colour.
constexpr COLORREF kPlainColour = RGB(10, 200, 220);
constexpr int kPlainPixels = 20 * 10;
constexpr int kListImage = 16;
// Its icon: 24 x 24 of this colour, the hot spot at its centre.
constexpr COLORREF kIconColour = RGB(250, 140, 200);
constexpr int kIconSide = 24;

bool Near(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 4 &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 4 &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 4;
}

// Pixels of a colour inside the balloon's shape (outside it the window's DC
// holds what the shape leaves out).
int CountColour(const DibSurface& shot, HRGN hShape, COLORREF cr) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      n += ::PtInRegion(hShape, x, y) && Near(shot.Pixel(x, y), cr) ? 1 : 0;
  return n;
}

class TooltipWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The tag language loads its resources from the library's module: here
    // the sample resource library, taken before anything asks for the module.
    const std::string dll = ProgramFolder() + "sample_share\\odctrls\\ODCtrlRes.dll";
    s_hRes = ::LoadLibraryExA(dll.c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const HINSTANCE hOld = AfxGetInstanceHandle();
    AfxSetInstanceHandle(s_hRes);
    ODGetModuleInstance();
    AfxSetInstanceHandle(hOld);
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    s_parent = new CWnd;
    s_parent->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "tips",
                       WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr);
    s_tip = new CODToolTip;
    s_tip->Create(s_parent, FALSE);
    s_tip->AddImage({"plain", OD_RES_PLAIN_BITMAP, ODToolImageKind::kBitmap, 0});
    s_tip->AddImage({"hidden", OD_RES_PLAIN_BITMAP, ODToolImageKind::kMaskedBitmap, kPlainColour});
    s_tip->AddImage({"gone", 999, ODToolImageKind::kBitmap, 0});
    s_list = ::ImageList_Create(kListImage, kListImage, ILC_COLOR24, 2, 0);
    AddListImages();
    s_tip->SetImageList(s_list, kListImage, kListImage);
    s_tip->Activate(TRUE);
    PumpPending();
  }
  static void TearDownTestSuite() {
    delete s_tip;
    delete s_parent;
    ::ImageList_Destroy(s_list);
    ODCtrlUninit();
  }
  // Image 0 red, image 1 the plain bitmap's colour.
  static void AddListImages() {
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hStrip = ::CreateCompatibleBitmap(hScreen, 2 * kListImage, kListImage);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    const HGDIOBJ hOld = ::SelectObject(hMem, hStrip);
    RECT left = {0, 0, kListImage, kListImage}, right = {kListImage, 0, 2 * kListImage, kListImage};
    HBRUSH hRed = ::CreateSolidBrush(RGB(255, 0, 0)), hCyan = ::CreateSolidBrush(kPlainColour);
    ::FillRect(hMem, &left, hRed);
    ::FillRect(hMem, &right, hCyan);
    ::SelectObject(hMem, hOld);
    ::ImageList_Add(s_list, hStrip, nullptr);
    ::DeleteObject(hRed);
    ::DeleteObject(hCyan);
    ::DeleteDC(hMem);
    ::DeleteObject(hStrip);
    ::ReleaseDC(nullptr, hScreen);
  }
  // Shows a tip of the text at once and returns its pixels and, when asked,
  // the number of them of a colour inside its shape.
  static std::unique_ptr<DibSurface> ShowNow(const std::string& strText, COLORREF cr = 0,
                                             int* pnCount = nullptr) {
    CODToolInfo info;
    info.hWnd = s_parent->GetSafeHwnd();
    info.strText = strText;
    return ShowNow(info, cr, pnCount);
  }
  static std::unique_ptr<DibSurface> ShowNow(const CODToolInfo& info, COLORREF cr, int* pnCount) {
    std::vector<int> counts;
    auto shot = ShowOn(*s_tip, info, {cr}, &counts);
    if (pnCount) *pnCount = counts[0];
    return shot;
  }
  // The record shown at once as tool 0 of a tooltip: its pixels and, for each
  // colour, how many of them lie inside its shape (-1 without a shape).
  static std::unique_ptr<DibSurface> ShowOn(CODToolTip& tip, const CODToolInfo& info,
                                            const std::vector<COLORREF>& colours,
                                            std::vector<int>* pCounts) {
    tip.AddTool(info);
    const POINT anchor = {120, 120};
    tip.Arm(0, anchor, 0);
    tip.KillTimers(CODToolTip::kTimerShow);
    tip.ShowTip(anchor);
    ::UpdateWindow(tip.GetSafeHwnd());
    auto shot = CaptureWindow(tip.GetSafeHwnd(), CaptureFrom::kOwnDc);
    HRGN hShape = ::CreateRectRgn(0, 0, 0, 0);
    const bool bShaped = ::GetWindowRgn(tip.GetSafeHwnd(), hShape) != ERROR;
    for (COLORREF cr : colours) pCounts->push_back(bShaped ? CountColour(*shot, hShape, cr) : -1);
    ::DeleteObject(hShape);
    tip.Pop();
    return shot;
  }

  static HMODULE s_hRes;
  static CWnd* s_parent;
  static CODToolTip* s_tip;
  static HIMAGELIST s_list;
};
HMODULE TooltipWinTest::s_hRes = nullptr;
CWnd* TooltipWinTest::s_parent = nullptr;
CODToolTip* TooltipWinTest::s_tip = nullptr;
HIMAGELIST TooltipWinTest::s_list = nullptr;

bool IconAlive(HICON hIcon) {
  ICONINFO ii = {};
  if (!::GetIconInfo(hIcon, &ii)) return false;
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  return true;
}

DWORD GdiObjects() { return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS); }

TEST_F(TooltipWinTest, FindImage_MatchesNamesWithoutRegardToCase) {
  EXPECT_EQ(s_tip->FindImage("PLAIN"), 0);
  EXPECT_EQ(s_tip->FindImage("Hidden"), 1);
  EXPECT_EQ(s_tip->FindImage("nothing"), -1);
  EXPECT_EQ(s_tip->FindImage(nullptr), -1);
}

struct ImageCase {
  const char* pszMarkup;
  int nPixels;  // of the plain bitmap's colour in the shown tip
};

TEST_F(TooltipWinTest, Images_DrawAtTheirOwnOrTheAskedSizeAndMaskedPartsStayClear) {
  const ImageCase cases[] = {
      {"a<img=Plain>b", kPlainPixels},
      {"a<img=plain cx=40 cy=20>b", 40 * 20},
      {"a<img=hidden>b", 0},  // the mask colour is the whole bitmap
      {"a<img=gone>b", 0},    // no such resource
      {"a<img=nothing>b", 0},
      {"a<bmp=101>b", kPlainPixels},
      {"a<bmp=101 cx=30 cy=10>b", 30 * 10},
      {"a<bmp=101 mask=0xDCC80A>b", 0},
      {"a<bmp=0>b", 0},
      {"a<ilst=1>b", kListImage * kListImage},
      {"a<ilst=0>b", 0},
      {"a<ilst=7>b", 0},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.pszMarkup);
    int nCount = -1;
    ASSERT_TRUE(ShowNow(c.pszMarkup, kPlainColour, &nCount));
    EXPECT_EQ(nCount, c.nPixels);
  }
  WritePng(*ShowNow("<b>Zendral</b> <img=plain> <bmp=101 cx=10> <ilst=1>"),
           png_writer::ShotPath("od_tooltip_images.png"));
}

TEST_F(TooltipWinTest, IconTag_IsTwiceItsHotSpotOrTheAskedSizeAndNothingWhenMissing) {
  struct IconCase {
    const char* pszMarkup;
    int nSide;  // of the icon drawn; 0 none
  };
  const IconCase cases[] = {
      {"a<icon=181>b", kIconSide},
      {"a<icon=181 cx=0 cy=0>b", kIconSide},
      {"a<icon=181 cx=40 cy=40>b", 40},
      {"a<icon=999>b", 0},  // no such icon
      {"a<icon=0>b", 0},
      {"a<icon>b", 0},
  };
  std::vector<std::string> got, want;
  for (const IconCase& c : cases) {
    int nCount = -1;
    ASSERT_TRUE(ShowNow(c.pszMarkup, kIconColour, &nCount));
    got.push_back(std::string(c.pszMarkup) + " " + std::to_string(nCount));
    want.push_back(std::string(c.pszMarkup) + " " + std::to_string(c.nSide * c.nSide));
  }
  EXPECT_EQ(got, want);
  // The tip is as tall as the icon it holds, and a missing one takes no room.
  EXPECT_GE(ShowNow("a<icon=181 cx=40 cy=40>")->height() - ShowNow("a")->height(), 40 - 16);
  EXPECT_EQ(ShowNow("a<icon=999>")->height(), ShowNow("a")->height());
}

TEST_F(TooltipWinTest, ImageOutsideTheList_TakesNoRoom) {
  const int nWidth = ShowNow("ab")->width();
  EXPECT_EQ(ShowNow("a<ilst=7>b")->width(), nWidth);
  EXPECT_EQ(ShowNow("a<ilst=0xFFFFFFFF>b")->width(), nWidth);
  EXPECT_GT(ShowNow("a<ilst=1>b")->width(), nWidth);
}

TEST_F(TooltipWinTest, Images_MakeTheTipAsTallAsTheyAre) {
  auto small = ShowNow("a");
  auto tall = ShowNow("a<img=plain cy=60>");
  EXPECT_GE(tall->height() - small->height(), 60 - 16);
}

TEST_F(TooltipWinTest, EffectImage_IsDrawnFromItsPalette) {
  // Effect 7 without granularity: every pixel is palette entry 128, the mid
  // colour a 128th towards the begin colour, then 5 percent towards it.
  CODToolInfo info;
  info.hWnd = s_parent->GetSafeHwnd();
  info.strText = "<ct=0x010101>noise";
  info.dwMask = OD_TTM_EFFECT | OD_TTM_COLORS;
  info.dwEffect = 7;
  info.dwGranularity = 0;
  info.crBegin = RGB(255, 255, 255), info.crMid = RGB(200, 180, 120), info.crEnd = RGB(0, 0, 0);
  int nCount = -1;
  auto shot = ShowNow(info, RGB(202, 183, 127), &nCount);
  ASSERT_TRUE(shot);
  EXPECT_GT(nCount, shot->width() * shot->height() / 3);
}

TEST_F(TooltipWinTest, MouseTracking_ArmsTheShowDelayAndTheLeaveTakesTheTipDown) {
  CODToolInfo info;
  info.hWnd = s_parent->GetSafeHwnd();
  info.strText = "tracked";
  s_tip->AddTool(info);
  s_tip->SetShowDelay(30);
  const HWND hTip = s_tip->GetSafeHwnd(), hParent = s_parent->GetSafeHwnd();
  const POINT local = {50, 50};
  POINT screen = local;
  ::ClientToScreen(hParent, &screen);
  ::SetCursorPos(screen.x, screen.y);
  s_tip->RelayMouseMove(hParent, local);
  EXPECT_EQ(s_tip->GetPendingTool(), 0);
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hTip) != FALSE; }, 3000));
  // A move on the same tool with the same text keeps the tip.
  s_tip->RelayMouseMove(hParent, POINT{local.x + 1, local.y});
  EXPECT_TRUE(::IsWindowVisible(hTip));
  s_tip->RelayMouseLeave();
  EXPECT_FALSE(::IsWindowVisible(hTip));
  EXPECT_EQ(s_tip->GetPendingTool(), CODToolTip::kNoTool);
  // Off every tool nothing is armed.
  s_tip->RelayMouseMove(hParent, POINT{-40, -40});
  EXPECT_EQ(s_tip->GetPendingTool(), CODToolTip::kNoTool);
  s_tip->SetShowDelay(500);
}

// Until its first paint the shown tip's tool is the pending one: a move on it
// keeps the tip. A tooltip of its own, so that no earlier case's tool counts as shown.
TEST_F(TooltipWinTest, MoveOnItsToolBeforeTheFirstPaint_KeepsTheTip) {
  CODToolTip tip;
  ASSERT_TRUE(tip.Create(s_parent, FALSE));
  tip.Activate(TRUE);
  CODToolInfo info;
  info.hWnd = s_parent->GetSafeHwnd();
  info.strText = "unpainted";
  tip.AddTool(info);
  const POINT anchor = {120, 120};
  tip.Arm(0, anchor, 0);
  tip.KillTimers(CODToolTip::kTimerShow);
  tip.ShowTip(anchor);
  ASSERT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
  ASSERT_EQ(tip.GetPendingTool(), 0);  // not painted yet
  tip.RelayMouseMove(s_parent->GetSafeHwnd(), POINT{50, 50});
  EXPECT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
  tip.Pop();
}

// The mouse goes through the tip, yet a tip that stays over itself still finds
// the cursor on its shape when the hide timer comes.
TEST_F(TooltipWinTest, StayOverTip_TheHideTimerLeavesATipWithTheCursorOnIt) {
  CODToolInfo info;
  info.hWnd = s_parent->GetSafeHwnd();
  info.strText = "stays over the tip";
  info.dwMask = OD_TTM_BEHAVIOUR;
  info.dwBehaviour = OD_TTB_STAY_OVER_TIP;
  s_tip->AddTool(info);
  const POINT anchor = {120, 120};
  s_tip->Arm(0, anchor, 0);
  s_tip->KillTimers(CODToolTip::kTimerShow);
  s_tip->ShowTip(anchor);
  const HWND hTip = s_tip->GetSafeHwnd();
  ::UpdateWindow(hTip);
  ASSERT_TRUE(::IsWindowVisible(hTip));
  RECT rc;
  ::GetWindowRect(hTip, &rc);
  const POINT centre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::SetCursorPos(centre.x, centre.y);
  ASSERT_TRUE(PumpUntil(
      [&] {
        POINT pt;
        return ::GetCursorPos(&pt) && pt.x == centre.x && pt.y == centre.y;
      },
      2000));
  s_tip->SendMessage(WM_TIMER, CODToolTip::kTimerHide);
  EXPECT_TRUE(::IsWindowVisible(hTip));
  s_tip->Pop();
}

TEST_F(TooltipWinTest, EachBackgroundRunsFromTheShowTimerToTheHideTimer) {
  // Solid, gradients, the effect images and the background bitmap's three uses.
  const DWORD effects[] = {0, 1, 3, 7, 9, 12, 14, 15, 16, 17, 18};
  HBITMAP hBack = static_cast<HBITMAP>(
      ::LoadImageA(s_hRes, MAKEINTRESOURCEA(OD_RES_PLAIN_BITMAP), IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(hBack, nullptr);
  s_tip->SetHideDelay(200);
  RECT rc;
  ::GetWindowRect(s_parent->GetSafeHwnd(), &rc);
  const POINT anchor = {rc.left + 60, rc.top + 60};
  ::SetCursorPos(anchor.x, anchor.y);
  PumpUntil([] { return false; }, 50);
  for (DWORD effect : effects) {
    SCOPED_TRACE(testing::Message() << "effect " << effect);
    CODToolInfo info;
    info.hWnd = s_parent->GetSafeHwnd();
    info.strText = "<b>Zendral</b>\n<ct=0xff>balloon";
    info.dwMask = OD_TTM_EFFECT | OD_TTM_COLORS;
    info.dwEffect = effect;
    info.dwGranularity = 20;
    info.crBegin = RGB(255, 255, 255), info.crMid = RGB(200, 180, 120),
    info.crEnd = RGB(96, 64, 32);
    // The tip takes the bitmap of its tool: each tool gets its own copy.
    info.hBitmap =
        effect >= 16 ? static_cast<HBITMAP>(::CopyImage(hBack, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
    s_tip->AddTool(info);
    const int nPaints = s_tip->GetPaintCount();
    const HWND hTip = s_tip->GetSafeHwnd();
    s_tip->Arm(0, anchor, 30);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hTip) != FALSE; }, 2000));
    ASSERT_TRUE(PumpUntil([&] { return s_tip->GetPaintCount() > nPaints; }, 2000));
    EXPECT_EQ(s_tip->GetShownTool(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(hTip); }, 3000));
  }
  s_tip->SetHideDelay(5000);
  ::DeleteObject(hBack);
}

TEST_F(TooltipWinTest, WindowMadeAgain_DrawsTheToolsIconAndBitmapThatGoOnceWithTheTooltip) {
  constexpr COLORREF kBackColour = RGB(40, 90, 200);
  const DWORD nGdi = GdiObjects();
  HICON hIcon = static_cast<HICON>(
      ::LoadImageA(s_hRes, MAKEINTRESOURCEA(OD_RES_TIP_ICON), IMAGE_ICON, 0, 0, 0));
  HBITMAP hBack = od_test::SolidBitmap(8, 8, kBackColour);
  ASSERT_TRUE(hIcon && hBack);
  CODToolInfo info;
  info.hWnd = s_parent->GetSafeHwnd();
  info.strText = "again";
  info.hIcon = hIcon;
  info.hBitmap = hBack;
  info.dwMask = OD_TTM_EFFECT;
  info.dwEffect = 17;  // the bitmap stretched over the balloon
  auto* pTip = new CODToolTip;
  std::vector<int> first, again;
  ASSERT_TRUE(pTip->Create(s_parent, FALSE));
  pTip->Activate(TRUE);
  ASSERT_TRUE(ShowOn(*pTip, info, {kIconColour, kBackColour}, &first));
  pTip->DestroyWindow();
  EXPECT_TRUE(IconAlive(hIcon));
  EXPECT_EQ(::GetObjectType(hBack), DWORD(OBJ_BITMAP));
  ASSERT_TRUE(pTip->Create(s_parent, FALSE));
  CODToolInfo kept;
  ASSERT_TRUE(pTip->GetTool(0, kept));
  ASSERT_TRUE(ShowOn(*pTip, kept, {kIconColour, kBackColour}, &again));
  EXPECT_EQ(first[0], kIconSide * kIconSide);
  EXPECT_GT(first[1], 0);
  EXPECT_EQ(again, first);
  delete pTip;
  EXPECT_FALSE(IconAlive(hIcon));
  EXPECT_EQ(::GetObjectType(hBack), 0u);
  // Wine keeps no per-process count (it answers 0); where there is one it is back.
  if (nGdi != 0) {
    EXPECT_EQ(GdiObjects(), nGdi);
  }
}

TEST_F(TooltipWinTest, ReplacedToolsBitmap_StaysWhileTheShownRecordHoldsItAndGoesAfter) {
  HBITMAP hOld = od_test::SolidBitmap(8, 8, RGB(1, 2, 3));
  HBITMAP hNew = od_test::SolidBitmap(8, 8, RGB(4, 5, 6));
  CODToolInfo info;
  info.hWnd = s_parent->GetSafeHwnd();
  info.strText = "replaced";
  info.hBitmap = hOld;
  std::vector<int> counts;
  ShowOn(*s_tip, info, {}, &counts);
  info.hBitmap = hNew;
  s_tip->AddTool(info);  // the shown record still holds the old one
  EXPECT_EQ(::GetObjectType(hOld), DWORD(OBJ_BITMAP));
  ShowOn(*s_tip, info, {}, &counts);
  EXPECT_EQ(::GetObjectType(hOld), 0u);
  EXPECT_EQ(::GetObjectType(hNew), DWORD(OBJ_BITMAP));
  info.hBitmap = nullptr;
  ShowNow(info, 0, nullptr);
  EXPECT_EQ(::GetObjectType(hNew), 0u);
}

}  // namespace
