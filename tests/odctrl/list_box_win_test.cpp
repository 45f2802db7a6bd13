// The owner-draw list box as real windows under Wine with the sample theme:
// its own drawing with the theme's image strip, owner-drawn fixed and
// variable heights, selection by real clicks with Ctrl and Shift, scrolling
// inside a scroll-bar container and the notifications; windows made once.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_box.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/png_writer.h"
#include "tests/art/screen_capture.h"
#include "tests/odctrl/list_box_clicks.h"
#include "tests/support/message_pump.h"
#include "tests/support/real_keys.h"
#include "tests/support/real_mouse.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks list boxes as live windows: one popup parent and its five list boxes are made once for
// the suite, and most cases share them. Input arrives as real mouse and key events or as sent
// messages, and the results are read back from pixels, from the draw calls an owner records and
// from the commands the parent records. Because state stays in the windows between cases, a case
// that needs known contents refills or resets its list first, and one that alters a style, size or
// picture puts it back. The theme is loaded before the windows are made and unloaded after they
// are deleted.
enum : UINT { kIdPlain = 11, kIdOwner, kIdFixed, kIdThemed, kIdScrolled };
constexpr int kStripImage = 160;  // the sample theme's strip: red, green, blue frames
// The width handed to SetImageStrip, so frame n starts at n * 12 in the strip. The pixel checks
// read at half of it, 6 pixels into a frame, well away from the edges.
constexpr int kFrame = 12;
// Indexed by frame number, so an item whose image is frame i % 3 must show kStripColors[i % 3].
const COLORREF kStripColors[] = {RGB(200, 60, 60), RGB(60, 160, 60), RGB(60, 80, 200)};
// The owner's paint of its items.
constexpr COLORREF kOwnerBack = RGB(230, 230, 250);
// The fill of an item that is not selected. It differs from kOwnerBack, so a pixel tells an item
// from the background drawn before it.
constexpr COLORREF kOwnerItem = RGB(255, 230, 180);
constexpr COLORREF kOwnerSel = RGB(40, 140, 90);
// Three items of this height lie at 0..20, 20..40 and 40..60, the rectangles expected of the fixed
// owner-draw list.
constexpr int kFixedHeight = 20;
// Wide enough that x 40 lies left of the images and shows the item's plain fill, while the middle
// of an image is at 60 + 6 = 66.
constexpr int kOwnerIndent = 60;

// Compares channel by channel: with the default tolerance RGB(60, 160, 60) matches RGB(68, 152,
// 60) but not RGB(69, 160, 60). One channel too far off is enough to fail.
bool Near(COLORREF a, COLORREF b, int nTolerance = 8) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= nTolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= nTolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= nTolerance;
}

// One WM_COMMAND split into its halves: the low word of wParam is the control's id, the high word
// its notification code. The equality operator lets whole sequences be compared in one check.
struct Command {
  WORD nId;
  WORD nCode;
  bool operator==(const Command& o) const { return nId == o.nId && nCode == o.nCode; }
};

class CRecordingParent : public CWnd {
 public:
  // In order of arrival, from whichever list box sent them. SetUp empties it, so a case sees its
  // own commands.
  std::vector<Command> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back({LOWORD(wParam), HIWORD(wParam)});
    // The base class still gets the message, but the answer is TRUE whatever it returns, so the
    // command counts as handled.
    return CWnd::OnCommand(wParam, lParam) || TRUE;
  }
};

// A copy of the fields of one DRAWITEMSTRUCT that the cases compare. The structure's device
// context is left out, as it means nothing once the paint is over.
struct DrawCall {
  UINT nAction;
  UINT nItem;
  UINT nState;
  RECT rc;
  // RECT has no equality operator of its own, hence EqualRect.
  bool operator==(const DrawCall& o) const {
    return nAction == o.nAction && nItem == o.nItem && nState == o.nState &&
           ::EqualRect(&rc, &o.rc);
  }
};

// An owner that measures items by their index and paints them plainly.
class COwnerListBox : public CODListBox {
 public:
  // The height given for a list with LBS_OWNERDRAWFIXED; other styles take HeightOf instead.
  int nFixedAnswer = kFixedHeight;
  // Counts the calls of MeasureItem, which shows when the list box asks again and when it keeps
  // the heights it has.
  int nMeasures = 0;
  std::vector<DrawCall> calls;

  // Heights repeat as 18, 24, 30, so neighbours differ and a mix-up of items shows. Six items take
  // 18 + 24 + 30 + 18 + 24 + 30 = 144 pixels.
  static int HeightOf(UINT nItem) { return 18 + 6 * int(nItem % 3); }

  // One class serves both owner-draw lists: the window's style decides whether the answer is the
  // fixed height or one by item index.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    ++nMeasures;
    lpMIS->itemHeight =
        (GetStyle() & LBS_OWNERDRAWFIXED) ? UINT(nFixedAnswer) : UINT(HeightOf(lpMIS->itemID));
  }
  // The item in its colour, its image from the list box's strip after the indent.
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    // Recorded before anything is painted, so the list holds the background call as well as the
    // items in the order they were asked for.
    calls.push_back({lpDIS->itemAction, lpDIS->itemID, lpDIS->itemState, lpDIS->rcItem});
    COLORREF cr = kOwnerBack;
    // The list box asks for its background with ODA_DRAWENTIRE and for an item with ODA_SELECT.
    // The first keeps kOwnerBack; the second takes a colour by its selected bit.
    if (lpDIS->itemAction == ODA_SELECT)
      cr = (lpDIS->itemState & ODS_SELECTED) ? kOwnerSel : kOwnerItem;
    // ETO_OPAQUE with no text fills the rectangle with the background colour, so no brush is
    // needed. The former colour is put back afterwards, because the device context belongs to the
    // caller.
    const COLORREF old = ::SetBkColor(lpDIS->hDC, cr);
    ::ExtTextOutA(lpDIS->hDC, 0, 0, ETO_OPAQUE, &lpDIS->rcItem, nullptr, 0, nullptr);
    ::SetBkColor(lpDIS->hDC, old);
    // The background call carries item 0 too, so the test of the action below is what keeps item
    // 0's image from being drawn on the background.
    const CODListBoxItem* pItem = GetItem(int(lpDIS->itemID));
    if (lpDIS->itemAction == ODA_SELECT && pItem && (pItem->nFlags & OD_LBIF_IMAGE) &&
        GetImageStrip())
      GetImageStrip()->DrawFrame(lpDIS->hDC, pItem->nImage, lpDIS->rcItem.left + GetTextIndent(),
                                 lpDIS->rcItem.top, 0);
  }
};

class ListBoxWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The theme comes first, because the strip image fetched below is taken from it.
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    s_parent = new CRecordingParent;
    // A popup without a border, so its client area is the whole 480 by 250. The lists end at x 470
    // and y 240, which leaves a free corner for the pointer.
    s_parent->CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                           HBRUSH(::GetStockObject(WHITE_BRUSH))),
                       "list boxes", WS_POPUP | WS_VISIBLE, 20, 20, 480, 250, nullptr, nullptr);
    const DWORD dwChild = WS_CHILD | WS_VISIBLE;
    s_plain = new CODListBox;
    s_plain->Create(dwChild, RECT{10, 10, 170, 130}, s_parent, kIdPlain);
    // One handle serves both the plain and the owner's list, so it is deleted after the second
    // SetImageStrip.
    HBITMAP hStrip = ODThemeGetImage(kStripImage, kODImageType);
    s_plain->SetImageStrip(hStrip, kFrame);
    // Places the images of this list at x 3 to 15, the numbers the image case builds its sample
    // points from.
    s_plain->SetTextIndent(3);
    // Item 2's image lies under its text: an empty text leaves it to be seen.
    for (int i = 0; i < 6; ++i)
      s_plain->AddString(i == 2 ? "" : ("plain " + std::to_string(i)).c_str());
    // Item 1 shows frame 0, red, beside its text, and item 2 shows frame 1, green, where its text
    // would be.
    s_plain->SetItemImage(1, 0, ODListBoxImagePos::kLeft);
    s_plain->SetItemImage(2, 1, ODListBoxImagePos::kUnderText);
    s_owner = new COwnerListBox;
    // Starts with extended selection. The click case switches the style for its table and sets
    // this one again at its end.
    s_owner->Create(dwChild | LBS_OWNERDRAWVARIABLE | LBS_EXTENDEDSEL, RECT{180, 10, 340, 230},
                    s_parent, kIdOwner);
    s_owner->SetImageStrip(hStrip, kFrame);
    s_owner->SetTextIndent(kOwnerIndent);
    ::DeleteObject(hStrip);
    FillOwner();
    s_fixed = new COwnerListBox;
    // The style is given at creation, and the one measurement this list asks for happens there,
    // before it has any items.
    s_fixed->Create(dwChild | LBS_OWNERDRAWFIXED, RECT{350, 10, 470, 100}, s_parent, kIdFixed);
    for (const char* p : {"one", "two", "three"}) s_fixed->AddString(p);
    s_themed = new CODListBox;
    s_themed->Create(dwChild, RECT{350, 110, 470, 170}, s_parent, kIdThemed);
    for (const char* p : {"red", "green"}) s_themed->AddString(p);
    // Made before the list it scrolls, since that list is created as its child and then handed
    // over with SetChild.
    s_container = new CSBContainerWnd;
    s_container->Create(RECT{10, 140, 170, 240}, s_parent, 0);
    s_scrolled = new CODListBox;
    s_scrolled->Create(dwChild, RECT{0, 0, 160, 100}, s_container, kIdScrolled);
    s_container->SetChild(s_scrolled);
    // Wider than the list's 160 pixels, so the container has to show its horizontal bar.
    s_scrolled->SetItemWidth(300);
    FillScrolled();
    ::SetForegroundWindow(s_parent->GetSafeHwnd());
    // Lets messages queued by the creation and the activation be handled before the first case
    // starts.
    PumpPending();
  }
  static void TearDownTestSuite() {
    // Children are deleted before the window that holds them: the scrolled list before its
    // container, and the parent last. The theme is released when no list box is left.
    for (CWnd* p :
         std::vector<CWnd*>{s_plain, s_owner, s_fixed, s_themed, s_scrolled, s_container, s_parent})
      delete p;
    ODCtrlUninit();
  }
  // Moving over a list box makes an item hot, so a pointer left there by an earlier case would
  // change what the next one sees.
  void SetUp() override {
    real_mouse::MoveTo(s_parent->GetSafeHwnd(), 475, 245);  // over no list box
    // Emptied after the move, so that nothing the move sets off counts for the case.
    s_parent->commands.clear();
  }

  // Six items, each with the strip's frame of its index after an indent of 60.
  static void FillOwner() {
    // Starting from an empty list drops the selection along with the items, which the click table
    // relies on between its cases.
    s_owner->ResetContent();
    for (int i = 0; i < 6; ++i) {
      s_owner->AddString(("owned " + std::to_string(i)).c_str(), 100 + i);
      // Frames go 0, 1, 2, 0, 1, 2, matching kStripColors[i % 3] in the pixel checks.
      s_owner->SetItemImage(i, i % 3, ODListBoxImagePos::kLeft);
    }
  }
  // RDW_UPDATENOW paints before the call returns, so a pixel read straight after shows the new
  // state and not the old one.
  static void Repaint(CWnd* pWnd) {
    ::RedrawWindow(pWnd->GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  // Reads what is on the window in client coordinates. The device context is given back before
  // returning, so calls in a loop hold none.
  static COLORREF Pixel(CWnd* pWnd, int x, int y) {
    HDC hDC = ::GetDC(pWnd->GetSafeHwnd());
    const COLORREF cr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(pWnd->GetSafeHwnd(), hDC);
    return cr;
  }
  // A client point in the middle of an item's height, x from its left.
  static POINT ItemPoint(CODListBox* pBox, int nIndex, int x) {
    // Item rectangles count from the top of the contents, not of the window, so the scroll
    // position is taken off. With rows of 12 and a scroll position of 300, item 25 at 300..312
    // gives y 306 - 300 = 6.
    RECT rc;
    pBox->GetItemRect(nIndex, &rc);
    const CPoint pos = pBox->GetScrollPosition();
    return POINT{x - pos.x, (rc.top + rc.bottom) / 2 - pos.y};
  }

  // The scrolled list's forty rows, wider than the list: the cases that
  // scroll start from them whatever an earlier case left.
  static void FillScrolled() {
    // Forty rows of 12 pixels make 480, far more than the list's height of 100, so the vertical
    // bar is needed.
    s_scrolled->ResetContent();
    for (int i = 0; i < 40; ++i) s_scrolled->AddString(("row " + std::to_string(i)).c_str());
  }

  // Static, because the windows belong to the suite and not to a single case.
  static CRecordingParent* s_parent;
  static CODListBox* s_plain;
  static COwnerListBox* s_owner;
  static COwnerListBox* s_fixed;
  static CODListBox* s_themed;
  static CSBContainerWnd* s_container;
  static CODListBox* s_scrolled;
};
CRecordingParent* ListBoxWinTest::s_parent = nullptr;
CODListBox* ListBoxWinTest::s_plain = nullptr;
COwnerListBox* ListBoxWinTest::s_owner = nullptr;
COwnerListBox* ListBoxWinTest::s_fixed = nullptr;
CODListBox* ListBoxWinTest::s_themed = nullptr;
CSBContainerWnd* ListBoxWinTest::s_container = nullptr;
CODListBox* ListBoxWinTest::s_scrolled = nullptr;

TEST_F(ListBoxWinTest, Window_HasItsClassPropertiesAndWantsArrows) {
  char name[32] = "";
  ::GetClassNameA(s_plain->GetSafeHwnd(), name, sizeof name);
  EXPECT_STREQ(name, "ODListBox");
  EXPECT_STREQ(s_plain->GetRuntimeClass()->m_lpszClassName, "CODListBox");
  EXPECT_EQ(::GetPropA(s_plain->GetSafeHwnd(), "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
  EXPECT_EQ(::GetPropA(s_plain->GetSafeHwnd(), "ODListBox"), reinterpret_cast<HANDLE>(0x1006));
  // A dialog asks with WM_GETDLGCODE. Without this flag it would use the arrow keys to move
  // between controls, and the list would not get them.
  EXPECT_TRUE(s_plain->SendMessage(WM_GETDLGCODE) & DLGC_WANTARROWS);
}

TEST_F(ListBoxWinTest, Paint_OnlyTheHotItemShowsTheSelectionColours) {
  // A real pointer move, as being hot depends on the mouse. The y comes from item 4's rectangle.
  real_mouse::MoveTo(s_plain->GetSafeHwnd(), 100, ItemPoint(s_plain, 4, 0).y);
  // Stops here if item 4 is not hot, since the colours compared below would then say nothing.
  ASSERT_EQ(s_plain->GetHotItem(), 4);
  s_plain->SetSel(0, TRUE);  // selected, not hot
  Repaint(s_plain);
  // The hot item is part of the selection without a click, and SetSel adds item 0 beside it.
  EXPECT_EQ(s_plain->GetSelection(), (std::vector<int>{0, 4}));
  const COLORREF crHot = Pixel(s_plain, 100, ItemPoint(s_plain, 4, 0).y);
  const COLORREF crSelected = Pixel(s_plain, 100, ItemPoint(s_plain, 0, 0).y);
  // Both items are selected, yet the selection background goes to the hot one, and item 0 keeps
  // the normal background.
  EXPECT_TRUE(Near(crHot, s_plain->GetColor(ODListBoxColor::kSelBk))) << std::hex << crHot;
  EXPECT_TRUE(Near(crSelected, s_plain->GetColor(ODListBoxColor::kNormalBk)))
      << std::hex << crSelected;
}

TEST_F(ListBoxWinTest, Paint_ImagesSitAfterTheIndentAndTheTextFillFollowsThem) {
  // Drops whatever an earlier case selected, so that item 2 is the one selected here.
  s_plain->ClearSelection();
  s_plain->SetSel(2, TRUE);  // its image takes on the selection colour
  Repaint(s_plain);
  // The middle of a frame: 3 of indent and 6 of the frame's 12 give x 9.
  const int nImageX = 3 + kFrame / 2;
  EXPECT_TRUE(Near(Pixel(s_plain, nImageX, ItemPoint(s_plain, 1, 0).y), kStripColors[0]));
  EXPECT_TRUE(Near(Pixel(s_plain, 1, ItemPoint(s_plain, 1, 0).y),
                   s_plain->GetColor(ODListBoxColor::kNormalBk)));  // the indent
  // The image covers x 3 to 14, so x 16 lies just past it. Four pixels above the middle of a row
  // of 12 is y 2 of that row.
  EXPECT_TRUE(Near(Pixel(s_plain, 3 + kFrame + 1, ItemPoint(s_plain, 1, 0).y - 4),
                   s_plain->GetColor(ODListBoxColor::kNormalBk)));  // the fill after it
  // The selected item's frame: 50 of 255 of the image over the selection colour.
  const COLORREF crTint = s_plain->GetColor(ODListBoxColor::kSelBk);
  // Mixes one channel in whole numbers. A tint of 40 under a frame value of 160 gives 40 + 120 *
  // 50 / 255 = 40 + 23 = 63.
  auto blend = [](int tint, int frame) { return tint + (frame - tint) * 50 / 255; };
  const COLORREF crTinted = RGB(blend(GetRValue(crTint), GetRValue(kStripColors[1])),
                                blend(GetGValue(crTint), GetGValue(kStripColors[1])),
                                blend(GetBValue(crTint), GetBValue(kStripColors[1])));
  const COLORREF crGot = Pixel(s_plain, nImageX, ItemPoint(s_plain, 2, 0).y);
  // Allows 12 instead of the usual 8 for each channel, as this colour is a computed mix.
  EXPECT_TRUE(Near(crGot, crTinted, 12)) << std::hex << crGot << " " << crTinted;
  // Kept as a picture to look at. The dereference needs a capture, and the case fails if the file
  // cannot be written.
  ASSERT_TRUE(WritePng(*CaptureWindow(s_plain->GetSafeHwnd(), CaptureFrom::kOwnDc),
                       png_writer::ShotPath("odctrl_list_box_plain.png")));
}

TEST_F(ListBoxWinTest, ThemeChange_KeepsTheOwnersColourAndTakesTheRest) {
  constexpr COLORREF kOwnersBack = RGB(250, 200, 210);
  // A colour set on the list box itself, as opposed to the shared values in g_odListBox.
  s_themed->SetColor(ODListBoxColor::kNormalBk, kOwnersBack);
  // Kept so that the value read back can be compared with what the theme gave at the start.
  const COLORREF crThemeSel = g_odListBox.crSelBk;
  g_odListBox.crSelBk = RGB(1, 2, 3);  // read again from the theme on the message
  g_odListBox.crNormalBk = RGB(4, 5, 6);
  s_themed->SendMessage(g_nODChangeThemeMsg);
  // The made-up RGB(1, 2, 3) is gone, so the message did read the theme again.
  EXPECT_EQ(g_odListBox.crSelBk, crThemeSel);
  EXPECT_EQ(s_themed->GetColor(ODListBoxColor::kSelBk), crThemeSel);
  // The owner's colour wins over the theme's even after the reload, while the selection colour
  // just above follows the theme.
  EXPECT_EQ(s_themed->GetColor(ODListBoxColor::kNormalBk), kOwnersBack);
  Repaint(s_themed);
  // Two rows of 12 end at y 24, so y 40 shows the background below the items.
  EXPECT_TRUE(Near(Pixel(s_themed, 60, 40), kOwnersBack));
}

TEST_F(ListBoxWinTest, Paint_TheBasesBackgroundPictureLiesUnderTheItems) {
  constexpr COLORREF kPicture = RGB(40, 90, 200);
  HDC hScreen = ::GetDC(nullptr);
  // Made compatible with the screen and not with a new memory context, which holds a one-bit
  // bitmap and would give a monochrome one.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 8, 8);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  // The former bitmap is selected again before the context is deleted, which frees hBitmap from
  // the context for use by the list box.
  const HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const RECT rc = {0, 0, 8, 8};
  HBRUSH hBrush = ::CreateSolidBrush(kPicture);
  ::FillRect(hDC, &rc, hBrush);
  ::DeleteObject(hBrush);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  ::ReleaseDC(nullptr, hScreen);
  s_themed->SetBkImage(hBitmap, OD_BITMAP_TILE, TRUE);
  Repaint(s_themed);
  EXPECT_TRUE(Near(Pixel(s_themed, 60, 40), kPicture));  // below the items
  EXPECT_TRUE(Near(Pixel(s_themed, 100, ItemPoint(s_themed, 0, 0).y),
                   s_themed->GetColor(ODListBoxColor::kNormalBk)));  // an item's own fill
  // Takes the picture away again, since the same window serves other cases.
  s_themed->SetBkImage(nullptr, OD_BITMAP_TILE, FALSE);
  Repaint(s_themed);
  // Compared with the list box's own colour and not a constant, because the theme case may have
  // left its owner's colour set.
  EXPECT_TRUE(Near(Pixel(s_themed, 60, 40), s_themed->GetColor(ODListBoxColor::kNormalBk)));
}

TEST_F(ListBoxWinTest, GetItemRect_BeforeTheWindowExistsUsesTheItemWidthOnly) {
  CODListBox unmade;
  unmade.AddString("a");
  RECT rc;
  // Filled with a pattern first, so a rectangle that is left untouched or half written cannot pass
  // as the expected one.
  std::memset(&rc, 0xCD, sizeof rc);
  // Without a window there is no client width, so the right edge is 0 until an item width is set.
  // The height of 12 does not depend on either.
  const RECT rcNoWidth = {0, 0, 0, 12}, rcItemWidth = {0, 0, 40, 12};
  ASSERT_TRUE(unmade.GetItemRect(0, &rc));
  EXPECT_TRUE(::EqualRect(&rc, &rcNoWidth));
  unmade.SetItemWidth(40);
  ASSERT_TRUE(unmade.GetItemRect(0, &rc));
  EXPECT_TRUE(::EqualRect(&rc, &rcItemWidth));
  // Index 1 is just past the single item.
  EXPECT_FALSE(unmade.GetItemRect(1, &rc));
}

TEST_F(ListBoxWinTest, FixedOwnerDraw_TheBackgroundFirstThenEachVisibleItemWithItsState) {
  // One answer stands for the whole list, so adding three strings asked for no more.
  EXPECT_EQ(s_fixed->nMeasures, 1);  // asked once, at creation
  EXPECT_EQ(s_fixed->GetItemHeight(2), kFixedHeight);
  RECT rcClient;
  s_fixed->GetClientRect(&rcClient);
  const LONG w = rcClient.right;
  // Paints once and leaves just that paint's calls behind. A negative item skips the mouse move,
  // so the state set by SetCurSel is drawn as it is.
  auto paint = [](WPARAM keys, int nItem) {
    if (nItem >= 0) {
      const POINT pt = ItemPoint(s_fixed, nItem, 10);
      s_fixed->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(pt.x, pt.y));
    }
    // Emptied after the move, which may draw on its own, so that the repaint alone is compared.
    s_fixed->calls.clear();
    Repaint(s_fixed);
  };
  s_fixed->SetCurSel(1);
  paint(0, -1);
  // The background comes first over the whole client area, then the items from the top, each at
  // the full width. Item 1 carries the selected bit and nothing is hot yet.
  const std::vector<DrawCall> first = {
      {ODA_DRAWENTIRE, 0, 0, rcClient},
      {ODA_SELECT, 0, 0, {0, 0, w, 20}},
      {ODA_SELECT, 1, ODS_SELECTED, {0, 20, w, 40}},
      {ODA_SELECT, 2, 0, {0, 40, w, 60}},
  };
  EXPECT_EQ(s_fixed->calls, first);
  paint(0, 2);  // the mouse makes item 2 hot and, in a single selection, selected
  const std::vector<DrawCall> hot = {
      {ODA_DRAWENTIRE, 0, 0, rcClient},
      {ODA_SELECT, 0, 0, {0, 0, w, 20}},
      {ODA_SELECT, 1, 0, {0, 20, w, 40}},
      {ODA_SELECT, 2, ODS_SELECTED | ODS_HOTLIGHT, {0, 40, w, 60}},
  };
  EXPECT_EQ(s_fixed->calls, hot);
}

TEST_F(ListBoxWinTest, VariableHeights_MeasuredPerItemAndAgainWhenTheWidthChanges) {
  // Each item must start where the one before ended: the tops are 0, 18, 42, 72, 90 and 114.
  int nTop = 0;
  for (int i = 0; i < s_owner->GetCount(); ++i) {
    RECT rc;
    s_owner->GetItemRect(i, &rc);
    EXPECT_EQ(rc.top, nTop) << i;
    EXPECT_EQ(rc.bottom - rc.top, COwnerListBox::HeightOf(UINT(i))) << i;
    nTop = rc.bottom;
  }
  RECT rcWindow;
  s_owner->GetWindowRect(&rcWindow);
  // MoveWindow takes a child's place in its parent's client coordinates, while GetWindowRect gives
  // screen coordinates.
  s_parent->ScreenToClient(&rcWindow);
  const int nBefore = s_owner->nMeasures;
  // The width goes from 160 to 150, and six more measurements follow, one for each item.
  s_owner->MoveWindow(rcWindow.left, rcWindow.top, 150, 210);  // narrower: all again
  EXPECT_EQ(s_owner->nMeasures, nBefore + s_owner->GetCount());
  s_owner->MoveWindow(rcWindow.left, rcWindow.top, 150, 200);  // only lower: none
  EXPECT_EQ(s_owner->nMeasures, nBefore + s_owner->GetCount());
  // Back to the first size, which the click case needs to have room below the last item.
  s_owner->MoveWindow(&rcWindow);
}

// The shared table of clicks, each a real click with the keys really held.
TEST_F(ListBoxWinTest, RealClicks_WithCtrlAndShiftSelectByStyle_ShownByPixels) {
  const HWND h = s_owner->GetSafeHwnd();
  // The first click flips it to 100, the next back to 40.
  int nX = 40;
  for (const ListBoxClickCase& c : ListBoxClickCases()) {
    const DWORD dwMode = c.mode == ODListBoxSelMode::kMultiple   ? LBS_MULTIPLESEL
                         : c.mode == ODListBoxSelMode::kExtended ? LBS_EXTENDEDSEL
                                                                 : 0;
    // Both selection bits are cleared before one is set, so a style from the case before cannot
    // remain beside the new one. Single selection is neither bit.
    s_owner->ModifyStyle(LBS_MULTIPLESEL | LBS_EXTENDEDSEL, dwMode);
    // Done after the style change, so that each case of the table begins with nothing selected
    // under its own style.
    FillOwner();
    for (const ListBoxClick& click : c.clicks) {
      // A negative index means a click below the items. The middle of item 5 is at y 129, so 40
      // further is 169, past the end at 144 and still inside the window.
      const int y = click.nIndex >= 0 ? ItemPoint(s_owner, click.nIndex, 0).y
                                      : ItemPoint(s_owner, 5, 0).y + 40;
      // Each click lands apart from the one before: never a double click.
      nX = nX == 40 ? 100 : 40;
      real_mouse::MoveTo(h, nX, y);
      // The keys go down after the move: under Wine a pointer move takes the
      // display's own key state, in which nothing is held.
      real_keys::Hold keys(click.bCtrl, click.bShift);
      real_mouse::LeftDown();
      real_mouse::LeftUp();
    }
    // The model's answer is compared first, then the same selection is looked for in the pixels.
    EXPECT_EQ(s_owner->GetSelection(), c.selection) << c.pszName;
    EXPECT_EQ(s_owner->GetAnchor(), c.nAnchor) << c.pszName;
    Repaint(s_owner);
    for (int i = 0; i < 6; ++i) {
      const bool bSelected =
          std::find(c.selection.begin(), c.selection.end(), i) != c.selection.end();
      const int y = ItemPoint(s_owner, i, 0).y;
      // x 40 lies left of the indent of 60, so the image cannot cover the fill.
      const COLORREF cr = Pixel(s_owner, 40, y);
      EXPECT_TRUE(Near(cr, bSelected ? kOwnerSel : kOwnerItem))
          << c.pszName << " item " << i << " " << std::hex << cr;
      RECT rcItem;
      s_owner->GetItemRect(i, &rcItem);  // the image at the item's top
      const COLORREF crImage = Pixel(s_owner, kOwnerIndent + kFrame / 2, rcItem.top + kFrame / 2);
      // The image keeps its own colour whether or not the item is selected, as the owner draws it
      // unblended over the fill.
      EXPECT_TRUE(Near(crImage, kStripColors[i % 3])) << c.pszName << " image " << i;
    }
  }
  ASSERT_TRUE(WritePng(*CaptureWindow(h, CaptureFrom::kOwnDc),
                       png_writer::ShotPath("odctrl_list_box_clicks.png")));
  // The table may end in any of the modes, so extended selection is set again for the cases that
  // follow.
  s_owner->ModifyStyle(LBS_MULTIPLESEL, LBS_EXTENDEDSEL);
}

TEST_F(ListBoxWinTest, Clicks_NotifyClickThenSelChangeEvenUnchanged_OutsideNothing) {
  const HWND h = s_themed->GetSafeHwnd();
  const POINT pt = ItemPoint(s_themed, 1, 20);
  // The second press hits an item that is already selected and still has to report a change.
  for (int i = 0; i < 2; ++i) ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  ::SendMessageA(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 50));  // below the items
  const WORD id = WORD(kIdThemed);
  // Two presses give two pairs and the double click adds a single notice, with no click or change
  // of its own. The press at y 50, below two rows of 12, adds nothing.
  const std::vector<Command> expected = {{id, ODLBN_CLICK},
                                         {id, WORD(LBN_SELCHANGE)},
                                         {id, ODLBN_CLICK},
                                         {id, WORD(LBN_SELCHANGE)},
                                         {id, WORD(LBN_DBLCLK)}};
  EXPECT_EQ(s_parent->commands, expected);
  // The press below the items also leaves the selection alone.
  EXPECT_EQ(s_themed->GetCurSel(), 1);
}

TEST_F(ListBoxWinTest, InAContainer_TopIndexAndThumbTrackUseTheSkinnedBarIn32Bits) {
  FillScrolled();
  ASSERT_TRUE(s_container->IsVBarVisible());
  ASSERT_TRUE(s_container->IsHBarVisible());  // the items are wider than the list
  // Row 10 at 12 pixels a row gives a position of 120. Positions are in pixels, not in rows.
  s_scrolled->SetTopIndex(10);
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_VERT), 120);
  // The list and the container's bar must agree on the position.
  EXPECT_EQ(s_container->GetScrollPos(SB_VERT), 120);
  EXPECT_EQ(s_scrolled->GetFirstVisible(), 10);
  // The last value is the tracking position; SIF_TRACKPOS makes it the field that counts.
  SCROLLINFO si = {sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 300};
  s_container->GetScrollBarCtrl(SB_VERT)->SetScrollInfo(&si, FALSE);
  // The message carries only 16 bits of a position: the bar's tracking position counts.
  s_scrolled->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5));
  // 300 comes from the bar, not the 5 in the message, and 300 / 12 makes row 25 the first.
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_VERT), 300);
  EXPECT_EQ(s_scrolled->GetFirstVisible(), 25);
  // In a horizontal message SB_LINEDOWN has the value of SB_LINERIGHT, one step to the right.
  s_scrolled->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_HORZ), CODListBox::kLineSize);
  // y 2 of the window is 302 in the contents, which still falls in row 25.
  EXPECT_EQ(s_scrolled->ItemFromPoint(2, 2), 25);
  s_scrolled->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_TOP, 0));
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_HORZ), 0);
}

TEST_F(ListBoxWinTest, InAContainer_AListThatFitsHidesTheBarAndStaysAtItsTop) {
  s_scrolled->ResetContent();
  for (const char* p : {"a", "b", "c"}) s_scrolled->AddString(p);
  // Three rows of 12 take 36 of the 100 pixels.
  EXPECT_FALSE(s_container->IsVBarVisible());
  // Row 2 would need a position of 24, but with nothing to scroll the position stays 0.
  s_scrolled->SetTopIndex(2);
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_VERT), 0);
  EXPECT_EQ(s_scrolled->GetFirstVisible(), 0);
}

TEST_F(ListBoxWinTest, Keys_ScrollTheNewItemIntoView) {
  FillScrolled();
  const HWND h = s_scrolled->GetSafeHwnd();
  s_scrolled->SetTopIndex(0);
  s_scrolled->SetCurSel(0);
  ::SendMessageA(h, WM_KEYDOWN, VK_UP, 0);  // wraps to the last item, shown at the end
  EXPECT_EQ(s_scrolled->GetCurSel(), 39);
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_VERT), s_scrolled->GetScrollLimit(SB_VERT));
  EXPECT_TRUE(s_scrolled->IsItemVisible(39, nullptr, TRUE));
  ::SendMessageA(h, WM_KEYDOWN, VK_DOWN, 0);  // wraps to the first, shown at the top
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_VERT), 0);
  // Counted from the window instead of written down, so the case does not depend on how many rows
  // fit beside the horizontal bar.
  int nFirstHidden = 0;
  while (s_scrolled->IsItemVisible(nFirstHidden, nullptr, TRUE)) ++nFirstHidden;
  // From item 0 this many presses end exactly on the first item that was out of view.
  for (int i = 0; i < nFirstHidden; ++i) ::SendMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(s_scrolled->GetHotItem(), nFirstHidden);
  // Bringing one hidden item into view moves the list by two rows, not one.
  EXPECT_EQ(s_scrolled->GetScrollPos32(SB_VERT), 2 * 12);  // two items further
  EXPECT_TRUE(s_scrolled->IsItemVisible(nFirstHidden, nullptr, TRUE));
  // One change for VK_UP, one for the VK_DOWN that wraps, and one for each press of the loop. The
  // commands reach the suite's parent although the list sits in a container.
  const size_t nSelChanges = size_t(2 + nFirstHidden);
  EXPECT_EQ(s_parent->commands.size(), nSelChanges + 1);  // SetCurSel's own too
  s_scrolled->SetTopIndex(0);
}

}  // namespace
