// The owner-draw edit, button, progress bar, tab control and spin, label and
// balloon tooltip as real windows under Wine with the sample theme: made once
// on one parent, driven by real messages; and the controls whose window class
// cannot be registered.
#include "odctrl/od_button.h"
#include "odctrl/od_class_settings.h"
#include "odctrl/od_edit.h"
#include "odctrl/od_list_box.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_menu.h"
#include "odctrl/od_progress.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_scroll_ctrl.h"
#include "odctrl/od_scrollbar.h"
#include "odctrl/od_static.h"
#include "odctrl/od_tab.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_tooltip.h"
#include "outside/odctrlres/odctrl_res_ids.h"

#include "platform/afx/module.h"
#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_allocations.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// "中" in code page 936.
const char kHan[] = "\xD6\xD0";

// These numbers are the controls' child ids on the parent. They run on from 101, so kIdCheck is
// 104, and a WM_COMMAND from a control carries its number in the low word, which the parent
// records.
enum : UINT {
  kIdEdit = 101,
  kIdPassword,
  kIdPush,
  kIdCheck,
  kIdDisabled,
  kIdProgress,
  kIdTab,
  kIdLabel,
  kIdHooked,
  kIdModes,
  kIdTabWide,
  kIdOwnLayout,
};

// Compared with a tolerance of 0 in the screenshot test, so a blended or recoloured pixel does not
// pass for it.
constexpr COLORREF kCheckedImageGreen = RGB(0, 176, 80);  // the theme's image 102
// The sample theme's progress images: back tile 120, bar 121 (normal, hot), growing end 122.
constexpr COLORREF kProgressBack = RGB(230, 214, 160);
constexpr COLORREF kProgressBar = RGB(40, 120, 90);
// Shown in place of kProgressBar while the mouse is over the bar.
constexpr COLORREF kProgressBarHot = RGB(90, 190, 150);
constexpr COLORREF kProgressGrow = RGB(220, 120, 30);

// A label whose links are recorded instead of opened.
class CRecordingLabel : public CODStatic {
 public:
  // The targets in click order, repeats included, so a link clicked twice is here twice.
  std::vector<std::string> opened;
  // Returning TRUE reports the link as opened, which lets the label go on to mark the cell visited
  // although no program was started.
  BOOL OpenLink(const std::string& strTarget) override {
    opened.push_back(strTarget);
    return TRUE;
  }
};

// A label's layout of its own: it counts what the label calls, and its hit
// pass makes the first cell the hover cell wherever the mouse is.
class CCountingLayout : public CODTextLayout {
 public:
  // The three counters only grow. Tests note a value first and compare against it, because
  // painting and mouse moves in other tests add to them too.
  int nDraws = 0;
  int nSteps = 0;
  int nPasses = 0;
  // Counts and then hands over to the base, so the cells are really drawn and only the count is
  // added.
  ODTextSize Draw(ODTextCanvas& canvas, const ODTextBox& box) override {
    ++nDraws;
    return CODTextLayout::Draw(canvas, box);
  }
  void StepMoving(int nWidth) override {
    ++nSteps;
    CODTextLayout::StepMoving(nWidth);
  }

 protected:
  // Both coordinates are ignored. The cell count is checked first because an empty row has no cell
  // 0 to hover over.
  void HitPass(int, int) override {
    ++nPasses;
    if (GetCellCount(0) > 0) SetHover(0, 0);
  }
};

// An edit that notes what its creation hook saw: nothing of the window set up yet.
class CHookedEdit : public CODEdit {
 public:
  int nHookCalls = 0;
  // Starts as TRUE, the opposite of what the test expects, so a hook that was not called cannot
  // pass for one that found no property.
  BOOL bPropsAtHook = TRUE;
  DWORD dwStyleAtHook = 0;

 protected:
  // Runs inside Create. It keeps the style as it was asked for, before the edit takes the border
  // out, so the test can compare it with the finished window.
  void OnCreating(LPCREATESTRUCT lpcs) override {
    ++nHookCalls;
    bPropsAtHook = ::GetPropA(m_hWnd, "ODCtrl") != nullptr;
    dwStyleAtHook = lpcs->style;
  }
};

// A parent that records the commands its children send.
class CRecordingParent : public CWnd {
 public:
  // Control ids in order of arrival. SetUp empties this list before each test, but not notices,
  // which gathers over the life of the parent.
  std::vector<UINT> commands;
  std::vector<UINT> notices;
  // Takes the tooltip's display notice itself and reports it as handled; any other notification
  // goes on to CWnd.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->code == ODTTN_DISPLAY) {
      notices.push_back(pHdr->code);
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
  // The base is called first, so its own handling of the command still takes place, and the id is
  // recorded afterwards. The result is TRUE whatever the base answered. The notification code in
  // the high word is dropped, so each WM_COMMAND of a control adds one entry.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const BOOL bReflected = CWnd::OnCommand(wParam, lParam);
    commands.push_back(LOWORD(wParam));
    return bReflected || TRUE;
  }
};

// Compares channel by channel: with the default tolerance RGB(40, 120, 90) is near RGB(48, 120,
// 90) but not near RGB(49, 120, 90). GetPixel's failure value CLR_INVALID has 255 in each of the
// three channels and therefore reads as white here.
bool Near(COLORREF a, COLORREF b, int tolerance = 8) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

// The windows are made once and shared by the tests, so a test finds them as the one before left
// them. A test therefore sets the text, position, look or hover it starts from, and puts back
// global theme values, limits and fonts it has changed.
class ControlsWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The pointer stays where the last program left it: away from the controls.
    ::SetCursorPos(5, 5);
    // Must come before the controls are made, because they take their copy of the theme's values
    // at creation.
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    s_parent = new CRecordingParent;
    // A popup without a frame, so the client area begins at screen point (20, 20) and the control
    // rectangles below are offsets from there. The pointer parked at (5, 5) is outside it. The
    // white background is what shows wherever a control does not paint.
    s_parent->CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                           HBRUSH(::GetStockObject(WHITE_BRUSH))),
                       "controls", WS_POPUP | WS_VISIBLE, 20, 20, kWidth, kHeight, nullptr,
                       nullptr);
    s_edit = new CODEdit;
    s_edit->Create(0, RECT{10, 10, 210, 34}, s_parent, kIdEdit);
    s_password = new CODEdit;
    s_password->Create(ES_PASSWORD, RECT{10, 40, 210, 64}, s_parent, kIdPassword);
    s_hooked = new CHookedEdit;
    // The border and the read-only style are both asked for here: the hook test follows the first
    // as it disappears and the second as it stays.
    s_hooked->Create(WS_BORDER | ES_READONLY, RECT{215, 10, 315, 34}, s_parent, kIdHooked);
    s_push = new CODButton;
    s_push->Create("Push", ODButtonKind::kPush, RECT{10, 80, 110, 106}, s_parent, kIdPush);
    s_check = new CODButton;
    s_check->Create("Check", ODButtonKind::kCheck, RECT{120, 80, 220, 106}, s_parent, kIdCheck);
    s_disabled = new CODButton;
    s_disabled->Create("Off", ODButtonKind::kPush, RECT{230, 80, 310, 106}, s_parent, kIdDisabled);
    s_progress = new CODProgress;
    s_progress->Create(WS_VISIBLE, RECT{10, 120, 210, 140}, s_parent, kIdProgress);
    // A second bar for the tests that change the look, so that s_progress keeps showing the
    // theme's images.
    s_modes = new CODProgress;
    s_modes->Create(WS_VISIBLE, RECT{10, 215, 210, 235}, s_parent, kIdModes);
    s_tab = new CODTabCtrl;
    // Only 160 pixels wide, so that eight tabs do not fit and the native arrows appear.
    s_tab->Create(WS_VISIBLE, RECT{10, 150, 170, 200}, s_parent, kIdTab);
    s_tabWide = new CODTabCtrl;
    s_tabWide->Create(WS_VISIBLE, RECT{215, 205, 315, 245}, s_parent, kIdTabWide);
    // The label is the recording kind, so clicking its links in a test opens no browser.
    s_label = new CRecordingLabel;
    s_label->Create("Zendral", RECT{180, 150, 310, 200}, s_parent, kIdLabel);
    s_ownLayoutLabel = new CODStatic;
    s_ownLayoutLabel->Create("", RECT{215, 40, 315, 64}, s_parent, kIdOwnLayout);
    auto pLayout = std::make_unique<CCountingLayout>();
    // The plain pointer is taken before the move below empties pLayout. The label owns the layout
    // from then on, so this pointer is good only as long as the label keeps it.
    s_ownLayout = pLayout.get();
    s_ownLayout->AddCell(s_ownLayout->AddRow(0, 0, 0, 0), "own", "", "its own tip");
    s_ownLayoutLabel->SetLayout(std::move(pLayout));
    s_tip = new CODToolTip;
    s_tip->Create(s_parent, FALSE);
    ::SetForegroundWindow(s_parent->GetSafeHwnd());
    // Handles the messages left by creation and activation, so they do not arrive in the middle of
    // the first test.
    PumpPending();
  }
  static void TearDownTestSuite() {
    // The parent stands last in the list because destroying a window destroys its child windows
    // with it; the controls named before it are deleted while their windows still exist.
    for (CWnd* p : std::vector<CWnd*>{s_edit, s_password, s_hooked, s_push, s_check, s_disabled,
                                      s_progress, s_modes, s_ownLayoutLabel, s_parent})
      delete p;
    // The library is shut down after these windows are gone, the reverse of the order in
    // SetUpTestSuite.
    ODCtrlUninit();
  }
  // Lets a test compare the whole list of commands with what it caused itself.
  void SetUp() override { s_parent->commands.clear(); }

  // Sends one WM_CHAR per byte, so a double-byte character arrives as lead byte and trail byte in
  // two messages. The BYTE cast matters where char is signed: 0xD6 would otherwise be
  // sign-extended and reach the edit as a huge value instead of 214.
  static void Type(CODEdit* edit, const std::string& bytes) {
    for (char c : bytes) edit->SendMessage(WM_CHAR, WPARAM(BYTE(c)), 1);
  }
  // Reads through the window message rather than the model, at most 63 characters and the
  // terminator. The buffer starts empty, so an edit that refuses to answer gives an empty string.
  static std::string Text(CODEdit* edit) {
    char buffer[64] = "";
    edit->SendMessage(WM_GETTEXT, sizeof buffer, LPARAM(buffer));
    return buffer;
  }
  // Each case may run in a process of its own: the tabs come when first needed.
  static void FillTabs() {
    // Adds tabs only to an empty control, so calling it again changes nothing. The overflow test
    // counts its insertions from index 0 and so must run before any test that calls this in the
    // same process.
    if (s_tab->SendMessage(TCM_GETITEMCOUNT) == 0)
      for (int i = 0; i < 8; ++i) s_tab->InsertItem(i, "Tab page");
  }
  // Sent straight to the window and not through TranslateMessage, so no WM_CHAR follows: what a
  // test sees is the work of the key-down handler alone. The 1 is the repeat count.
  static void Key(CODEdit* edit, UINT vk) { edit->SendMessage(WM_KEYDOWN, vk, 1); }
  static bool PutOnClipboard(const char* pszText) {
    // The terminator is counted in, since CF_TEXT is read up to its null: "XY" takes 3 bytes.
    const size_t nSize = strlen(pszText) + 1;
    // The clipboard requires a movable block.
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (!hBlock) return false;
    memcpy(::GlobalLock(hBlock), pszText, nSize);
    ::GlobalUnlock(hBlock);
    // A real window is passed because EmptyClipboard makes it the owner; with a null window there
    // would be no owner and SetClipboardData would fail.
    if (!::OpenClipboard(s_parent->GetSafeHwnd())) {
      ::GlobalFree(hBlock);
      return false;
    }
    ::EmptyClipboard();
    // On success the block belongs to the system and must not be freed or written to here. Only
    // after a failure is it still ours, hence the conditional free below.
    const bool bSet = ::SetClipboardData(CF_TEXT, hBlock) != nullptr;
    if (!bSet) ::GlobalFree(hBlock);
    ::CloseClipboard();
    return bSet;
  }
  // Places the real cursor at a client point of a window and tells it.
  static void MoveMouse(CWnd* wnd, int x, int y, WPARAM keys = 0) {
    // Moves the pointer and also sends the message at once, so the result does not depend on when
    // the system delivers its own move. Both are needed: code that asks for the pointer's position
    // then agrees with the message. The keys argument carries the held buttons, such as
    // MK_LBUTTON.
    POINT pt = {x, y};
    ::ClientToScreen(wnd->GetSafeHwnd(), &pt);
    ::SetCursorPos(pt.x, pt.y);
    wnd->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
  }
  // The label's text as one row of cells, each a text, a link and a tip.
  static void SetLabelCells(const std::vector<std::array<const char*, 3>>& cells) {
    // Clear comes before AddRow so that the cells replace the old text instead of following it.
    // The layout is changed in place, so a reference to it taken earlier by a test stays valid.
    CODTextLayout& layout = s_label->GetLayout();
    layout.Clear();
    const int nRow = layout.AddRow(0, 0, 0, 0);
    for (const auto& cell : cells) layout.AddCell(nRow, cell[0], cell[1], cell[2]);
    Repaint(s_label);
  }
  // The mouse over a point of the label: the first move only brings it in.
  static void HoverLabel(int x) {
    MoveMouse(s_label, x, 8);
    MoveMouse(s_label, x, 8);
  }
  // RDW_UPDATENOW has the paint done before the call returns, so pixels can be read straight
  // afterwards without pumping messages. RDW_ALLCHILDREN makes a repaint of the parent cover the
  // controls too.
  static void Repaint(CWnd* wnd) {
    ::RedrawWindow(wnd->GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  // Writes the window's client area as a PNG into the build's shots folder.
  static void SaveShot(CWnd* wnd, const std::string& strName) {
    // Copies what the window shows now and does not paint by itself, so callers repaint first.
    RECT rc;
    ::GetClientRect(wnd->GetSafeHwnd(), &rc);
    DibSurface shot(rc.right, rc.bottom);
    HDC hDC = ::GetDC(wnd->GetSafeHwnd());
    ::BitBlt(shot.dc(), 0, 0, rc.right, rc.bottom, hDC, 0, 0, SRCCOPY);
    ::ReleaseDC(wnd->GetSafeHwnd(), hDC);
    // Three bytes per pixel without row padding, top row first. The size_t cast comes first so
    // that the product is not computed as int.
    std::vector<uint8_t> rgb(size_t(rc.right) * rc.bottom * 3);
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) {
        const COLORREF c = shot.Pixel(x, y);
        // The byte offset of a pixel: in a picture 200 wide, x 3 on row 2 is pixel 403 and starts
        // at byte 1209.
        uint8_t* p = &rgb[(size_t(y) * rc.right + x) * 3];
        p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c);
      }
    // A fatal check in a helper leaves only the helper: the test that called it is marked as
    // failed but runs on.
    ASSERT_TRUE(png_writer::Write(strName, rc.right, rc.bottom, rgb));
  }
  // Gets and releases the device context for each pixel, so loops may call it freely without using
  // up handles. Coordinates are client coordinates of the given window.
  static COLORREF ScreenPixel(CWnd* wnd, int x, int y) {
    HDC hDC = ::GetDC(wnd->GetSafeHwnd());
    const COLORREF cr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(wnd->GetSafeHwnd(), hDC);
    return cr;
  }

  // The parent's client size, and also the size of the whole-window picture in the screenshot
  // test.
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 250;
  static CRecordingParent* s_parent;
  static CODEdit* s_edit;
  static CODEdit* s_password;
  static CHookedEdit* s_hooked;
  static CODButton* s_push;
  static CODButton* s_check;
  static CODButton* s_disabled;
  static CODProgress* s_progress;
  static CODProgress* s_modes;
  static CODTabCtrl* s_tab;
  static CODTabCtrl* s_tabWide;
  static CRecordingLabel* s_label;
  static CODStatic* s_ownLayoutLabel;
  static CCountingLayout* s_ownLayout;  // the label's
  static CODToolTip* s_tip;
};
// Static members need a definition outside the class. They are null until SetUpTestSuite fills
// them.
CODTabCtrl* ControlsWinTest::s_tab = nullptr;
CODTabCtrl* ControlsWinTest::s_tabWide = nullptr;
CRecordingLabel* ControlsWinTest::s_label = nullptr;
CODStatic* ControlsWinTest::s_ownLayoutLabel = nullptr;
CCountingLayout* ControlsWinTest::s_ownLayout = nullptr;
CODToolTip* ControlsWinTest::s_tip = nullptr;
CRecordingParent* ControlsWinTest::s_parent = nullptr;
CODEdit* ControlsWinTest::s_edit = nullptr;
CODEdit* ControlsWinTest::s_password = nullptr;
CHookedEdit* ControlsWinTest::s_hooked = nullptr;
CODButton* ControlsWinTest::s_push = nullptr;
CODButton* ControlsWinTest::s_check = nullptr;
CODButton* ControlsWinTest::s_disabled = nullptr;
CODProgress* ControlsWinTest::s_progress = nullptr;
CODProgress* ControlsWinTest::s_modes = nullptr;

TEST_F(ControlsWinTest, Edit_CarriesItsClassAndProperties) {
  char name[32] = "";
  ::GetClassNameA(s_edit->GetSafeHwnd(), name, sizeof name);
  EXPECT_STREQ(name, "ODEdit");
  EXPECT_EQ(::GetPropA(s_edit->GetSafeHwnd(), "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
  EXPECT_EQ(::GetPropA(s_edit->GetSafeHwnd(), "ODEdit"), reinterpret_cast<HANDLE>(0x1001));
  // An exact comparison: any further dialog code, such as a wish for the Tab key, would fail it,
  // and Tab would then no longer move between controls in a dialog.
  EXPECT_EQ(s_edit->SendMessage(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

TEST_F(ControlsWinTest, Edit_CreationHookRunsFirst_ThenTheStyleIsKeptAndTheBorderGoes) {
  EXPECT_EQ(s_hooked->nHookCalls, 1);
  // The library's property, present on the finished window, was not yet there when the hook ran.
  EXPECT_FALSE(s_hooked->bPropsAtHook);
  EXPECT_TRUE(s_hooked->dwStyleAtHook & WS_BORDER);
  EXPECT_FALSE(s_hooked->GetStyle() & WS_BORDER);
  // Create was given only the border and read-only styles for this edit; these three are added by
  // the control itself.
  const DWORD dwAdded = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  // The mask leaves out all other bits, so the test asks only that the added styles and the
  // read-only style are kept.
  EXPECT_EQ(s_hooked->GetCreatedStyle() & (dwAdded | ES_READONLY), dwAdded | ES_READONLY);
  EXPECT_TRUE(s_hooked->GetModel().GetStyle().bReadOnly);
}

// The caret is drawn one pixel wide over the text's height, after the text.
TEST_F(ControlsWinTest, Edit_ANewTextAfterALongScrolledOneKeepsTheCaretInSight) {
  // The caret is shown only in the edit that has the focus.
  s_edit->SetFocus();
  RECT rc;
  s_edit->GetClientRect(&rc);
  const int nLeft = 2, nRight = rc.right - 2;  // the text area inside the margins
  // Works out the client column where the caret should be: left margin, plus the caret's place in
  // the text, less the scrolled part, less one. With the caret 300 pixels into the text and a
  // scroll of 105 that gives 2 + 300 - 105 - 1 = 196.
  auto caretColumn = [&] {
    HDC hDC = ::GetDC(s_edit->GetSafeHwnd());
    // GetCaretX measures with the font selected in the device context, so it has to be the one the
    // edit draws with. The old font goes back in before the context is released.
    const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    const int x = nLeft + s_edit->GetCaretX(hDC) - s_edit->GetScrollOffset() - 1;
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(s_edit->GetSafeHwnd(), hDC);
    return x;
  };
  struct Case {
    const char* pszName;
    size_t nLength;
  };
  // The order matters: each text follows a longer one, so a scroll offset kept from the previous
  // text would put the caret outside the visible area.
  const Case cases[] = {{"long", 150}, {"shorter, still scrolled", 60}, {"short", 4}};
  for (const Case& c : cases) {
    s_edit->SetText(std::string(c.nLength, 'x').c_str());
    const int x = caretColumn();
    EXPECT_GE(x, nLeft) << c.pszName;
    EXPECT_LT(x, nRight) << c.pszName;
    // Fatal, because without a caret the pixel checked next would say nothing about its place.
    ASSERT_TRUE(s_edit->IsCaretShown());
    Repaint(s_edit);
    // Above the small letters only the caret has ink.
    EXPECT_TRUE(Near(ScreenPixel(s_edit, x, 7), g_odEdit.crText)) << c.pszName;
  }
  // Four letters fit into the edit, so nothing of the earlier scrolling may remain.
  EXPECT_EQ(s_edit->GetScrollOffset(), 0);
}

TEST_F(ControlsWinTest, Edit_Limit4With3Used_RefusesDoubleByteTakesSingleByte) {
  // The limit counts bytes. With "abc" 3 are used, and the two-byte character would make 5, so it
  // is refused as a whole and no single lead byte is left behind. The one byte of "d" then fits
  // exactly.
  s_edit->SetLimitText(4);
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("abc"));
  Type(s_edit, kHan);
  EXPECT_EQ(Text(s_edit), "abc");
  Type(s_edit, "d");
  EXPECT_EQ(Text(s_edit), "abcd");
  // The edit is shared, so the limit has to go before other tests set longer texts.
  s_edit->SetLimitText(CODEditText::kNoLimit);
}

TEST_F(ControlsWinTest, Edit_KeysNeverSplitADoubleByteCharacter) {
  // Five bytes: "a" at 0 and the two characters at 1 and 3. Setting the text puts the caret at the
  // end, 5, so one step left must land on 3 and not on 4.
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM((std::string("a") + kHan + kHan).c_str()));
  Key(s_edit, VK_LEFT);
  EXPECT_EQ(s_edit->GetModel().GetCaret(), 3);
  // Removes bytes 1 and 2 together, the character before the caret.
  Key(s_edit, VK_BACK);
  EXPECT_EQ(Text(s_edit), std::string("a") + kHan);
  Key(s_edit, VK_HOME);
  Key(s_edit, VK_RIGHT);
  // The caret is at 1 after Home and Right, in front of the remaining character, and Delete takes
  // both of its bytes.
  Key(s_edit, VK_DELETE);
  EXPECT_EQ(Text(s_edit), "a");
}

TEST_F(ControlsWinTest, Edit_GetTextWithASmallBufferReturnsTheCopiedLength) {
  // The edit holds a single line: the line break is dropped, which is why the length asked for
  // below is 5 and not 7.
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("hello\r\n"));
  char buffer[4] = "";
  // The size given includes the terminator, so 4 bytes hold "hel" and the return value is 3.
  EXPECT_EQ(s_edit->SendMessage(WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 3);
  EXPECT_STREQ(buffer, "hel");
  EXPECT_EQ(s_edit->SendMessage(WM_GETTEXTLENGTH), 5);
}

TEST_F(ControlsWinTest, PasswordEdit_AnswersGetTextWith0AndRefusesSetText) {
  Type(s_password, "pw");
  // Filled with "x" beforehand to show that the refusal leaves the caller's buffer untouched and
  // does not even write a terminator.
  char buffer[16] = "x";
  EXPECT_EQ(s_password->SendMessage(WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 0);
  EXPECT_STREQ(buffer, "x");
  EXPECT_EQ(s_password->SendMessage(WM_GETTEXTLENGTH), 0);
  EXPECT_EQ(s_password->SendMessage(WM_SETTEXT, 0, LPARAM("new")), FALSE);
  // The model is asked directly, since the window messages give nothing away: what was typed is
  // still there and the refused text did not replace it.
  EXPECT_EQ(s_password->GetModel().GetText(), "pw");
}

TEST_F(ControlsWinTest, Edit_CopyAndPasteGoThroughTheClipboard) {
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("copy me"));
  // Both ends are included: 0 to 3 selects the four letters "copy".
  s_edit->SetSel(0, 3);
  s_edit->SendMessage(WM_COPY);
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("x"));
  // The caret stands behind the "x" after the text is set, so the paste is appended and gives
  // "xcopy".
  s_edit->SendMessage(WM_PASTE);
  EXPECT_EQ(Text(s_edit), "xcopy");
}

namespace {

// A data object that offers its text only through GetData: none of it is on
// the system's clipboard as a format of its own.
class CTextOnlyThroughOle : public IDataObject {
 public:
  explicit CTextOnlyThroughOle(const char* pszText) : m_strText(pszText) {}
  // Answers only for IUnknown and IDataObject and sets the pointer to null for anything else, as
  // COM requires. A successful query counts as a reference.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = riid == IID_IUnknown || riid == IID_IDataObject ? this : nullptr;
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++m_nRefs); }
  // Does not delete at zero, because the object is a local variable of the test. The count starts
  // at 1 for the test itself.
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--m_nRefs); }  // on the stack
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override {
    // tymed is a set of flags, since a caller may accept several media; one of them has to be
    // global memory.
    if (pFormat->cfFormat != CF_TEXT || !(pFormat->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, m_strText.size() + 1);
    if (!hBlock) return E_OUTOFMEMORY;
    memcpy(::GlobalLock(hBlock), m_strText.c_str(), m_strText.size() + 1);
    ::GlobalUnlock(hBlock);
    pMedium->tymed = TYMED_HGLOBAL;
    pMedium->hGlobal = hBlock;
    // With no release object the receiver frees the block through ReleaseStgMedium, so each call
    // has to hand out a new allocation.
    pMedium->pUnkForRelease = nullptr;
    // Counted only after success, so refused formats do not pass for a delivered text.
    ++nGets;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override {
    return pFormat->cfFormat == CF_TEXT ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) override {
    // The target device has to be null even when the call is not implemented.
    pOut->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** ppEnum) override {
    // As the enumerator is empty, OLE has no format to announce on the system's clipboard, and a
    // paste by GetClipboardData alone would find no text.
    return ::SHCreateStdEnumFmtEtc(0, nullptr, ppEnum);  // no formats named
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  int nGets = 0;

 private:
  std::string m_strText;
  long m_nRefs = 1;
};

}  // namespace

// With OLE on the thread the paste asks the clipboard's data object: a text
// only it gives is pasted, and so is a text copied the plain way.
TEST_F(ControlsWinTest, Edit_PasteReadsTheClipboardsDataObjectWhereOleIsOn) {
  // S_OK and not S_FALSE is demanded: S_FALSE would mean that OLE was already on for this thread.
  ASSERT_EQ(::OleInitialize(nullptr), S_OK);
  CTextOnlyThroughOle source("from ole");
  ASSERT_EQ(::OleSetClipboard(&source), S_OK);
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("x"));
  s_edit->SendMessage(WM_PASTE);
  EXPECT_EQ(Text(s_edit), "xfrom ole");
  // Shows that the text came through the object's GetData.
  EXPECT_GT(source.nGets, 0);
  // The clipboard holds a reference to the local object, so it has to let go before the object
  // goes out of scope and while OLE is still initialized.
  ASSERT_EQ(::OleSetClipboard(nullptr), S_OK);

  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("plain"));
  // Selects the two letters "pl", as the end index is included.
  s_edit->SetSel(0, 1);
  s_edit->SendMessage(WM_COPY);
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("y"));
  s_edit->SendMessage(WM_PASTE);
  EXPECT_EQ(Text(s_edit), "ypl");
  ::OleUninitialize();
}

TEST_F(ControlsWinTest, Edit_ContextMenuChoiceComesBackAsACommand) {
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("select me"));
  s_edit->SendMessage(WM_CONTEXTMENU, WPARAM(s_edit->GetSafeHwnd()), MAKELPARAM(60, 60));
  CODMenu& menu = s_edit->GetContextMenu();
  ASSERT_TRUE(::IsWindowVisible(menu.GetSafeHwnd()));
  // Slots include the separator: cut, copy, paste, delete, separator, select all.
  EXPECT_EQ(menu.GetSlotCount(0), 6);
  EXPECT_EQ(menu.GetItem(0, 4), nullptr);  // the separator before select-all
  // Slot 5 is select-all. The rectangle is in the menu's client coordinates, so its middle can be
  // used directly as the mouse position.
  const RECT rc = menu.GetItemRect(0, 5);
  const POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  menu.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  // The choice closes the menu: its window is destroyed before the message returns.
  EXPECT_FALSE(::IsWindow(menu.GetSafeHwnd()));
  // The command is posted to the edit, so the selection appears only once messages are pumped. The
  // time limit keeps a lost command from hanging the test.
  ASSERT_TRUE(PumpUntil([] { return s_edit->GetModel().HasSelection(); }, 2000));
  std::string strSel;
  // "select me" has nine characters, all of them selected.
  EXPECT_EQ(s_edit->GetSelText(strSel), 9);
}

// Every way of changing the text, on the read-only edit with "bcd" of
// "abcdef" selected and "XY" on the clipboard; the editable edit beside it
// shows what each way does where it may.
TEST_F(ControlsWinTest, ReadOnlyEdit_KeepsItsTextAndSelectionWhateverTriesToEditIt) {
  constexpr int kMenuDeleteSlot = 3;  // cut, copy, paste, delete, separator, select all
  struct Case {
    const char* pszName;
    // Takes the edit as a parameter so that the same action runs on the read-only and on the
    // editable one.
    std::function<void(CODEdit*)> edit;
    const char* pszEditable;  // the editable edit's text afterwards
  };
  const Case cases[] = {
      {"WM_CLEAR", [](CODEdit* e) { e->SendMessage(WM_CLEAR); }, "aef"},
      {"context menu Delete",
       [](CODEdit* e) {
         e->SendMessage(WM_CONTEXTMENU, WPARAM(e->GetSafeHwnd()), MAKELPARAM(60, 60));
         CODMenu& menu = e->GetContextMenu();
         // Inside the lambda a fatal check ends only this action, and the checks on the edit's
         // text still follow.
         ASSERT_TRUE(::IsWindowVisible(menu.GetSafeHwnd()));
         const RECT rc = menu.GetItemRect(0, kMenuDeleteSlot);
         menu.SendMessage(WM_LBUTTONUP, 0,
                          MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
         PumpPending();  // the choice, posted to the edit
       },
       "aef"},
      {"WM_CUT", [](CODEdit* e) { e->SendMessage(WM_CUT); }, "aef"},
      {"WM_PASTE", [](CODEdit* e) { e->SendMessage(WM_PASTE); }, "aXYef"},
      {"Backspace", [](CODEdit* e) { Key(e, VK_BACK); }, "aef"},
      {"Delete", [](CODEdit* e) { Key(e, VK_DELETE); }, "aef"},
      {"WM_CHAR", [](CODEdit* e) { Type(e, "z"); }, "azef"},
  };
  for (const Case& c : cases) {
    // The cast gives both list elements the same type, which the braced list needs.
    for (CODEdit* pEdit : {static_cast<CODEdit*>(s_hooked), s_edit}) {
      const bool bReadOnly = pEdit == s_hooked;
      // Filled anew for each edit, because the WM_CUT case leaves "bcd" on the clipboard and the
      // paste after it would otherwise not insert "XY".
      ASSERT_TRUE(PutOnClipboard("XY"));
      // WM_SETTEXT works on the read-only edit too: read-only keeps out the user's changes, not
      // the program's.
      pEdit->SendMessage(WM_SETTEXT, 0, LPARAM("abcdef"));
      // The ends 1 and 3 are both included, giving "bcd". Replacing it leaves "a" and "ef" around
      // the new text, so the paste makes "aXYef" and the typed letter "azef".
      pEdit->SetSel(1, 3);
      c.edit(pEdit);
      std::string strSel;
      pEdit->GetSelText(strSel);
      if (bReadOnly) {
        EXPECT_EQ(Text(pEdit), "abcdef") << c.pszName;
        EXPECT_EQ(strSel, "bcd") << c.pszName;
      } else {
        EXPECT_EQ(Text(pEdit), c.pszEditable) << c.pszName << ", editable";
      }
    }
  }
}

TEST_F(ControlsWinTest, Edit_DrawsInTheThemesTextFont) {
  s_parent->SetFocus();  // no caret among the ink
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("Zendral"));
  // Rows of the edit that hold some of its text's ink.
  auto inkRows = [] {
    Repaint(s_edit);
    RECT rc;
    s_edit->GetClientRect(&rc);
    int nRows = 0;
    // Three pixels on each side are left out so that the border does not count as ink.
    for (int y = 3; y < rc.bottom - 3; ++y) {
      bool bInk = false;
      // Stops at the first ink pixel of a row, as only the number of rows is wanted. The wide
      // tolerance also takes in the softened edges of the letters.
      for (int x = 3; x < rc.right - 3 && !bInk; ++x)
        bInk = Near(ScreenPixel(s_edit, x, y), g_odEdit.crText, 60);
      nRows += bInk ? 1 : 0;
    }
    return nRows;
  };
  const int nDefault = inkRows();
  const LONG nDefaultHeight = s_edit->GetFont().lfHeight;
  // The fields are face, size and weight. The face is left out here, size 18 becomes a height of
  // -18 and 700 is the weight.
  lstrcpynA(g_odEdit.szTextFont, ",18,700", OD_SPEC_TEXT_SIZE);
  // The edit reads the changed value only on this message; setting the global alone does not alter
  // its font.
  s_edit->SendMessage(g_nODChangeThemeMsg);
  EXPECT_EQ(s_edit->GetFont().lfHeight, -18);
  EXPECT_EQ(s_edit->GetFont().lfWeight, 700);
  const int nThemed = inkRows();
  g_odEdit.szTextFont[0] = '\0';
  s_edit->SendMessage(g_nODChangeThemeMsg);
  EXPECT_EQ(s_edit->GetFont().lfHeight, nDefaultHeight);
  // Guards the comparison below: a text that was not drawn at all would have no ink rows to
  // compare with.
  EXPECT_GT(nDefault, 4);
  EXPECT_GT(nThemed, nDefault + 3);
}

TEST_F(ControlsWinTest, EditAndLabel_RefuseATextThereIsNoMemoryForAndGoOn) {
  // Twice the size from which allocations are made to fail, so storing this text cannot succeed
  // while ordinary small allocations still do.
  const std::string strBig(200000, 'x');
  for (CWnd* pWnd : std::vector<CWnd*>{s_edit, s_label}) {
    {
      // The failure lasts only to the end of this block, so the text "after" finds memory again.
      test_allocations::FailFrom fail(100000);
      EXPECT_EQ(pWnd->SendMessage(WM_SETTEXT, 0, LPARAM(strBig.c_str())), FALSE);
    }
    // The refused text must leave the window in working order, able to take the next one.
    EXPECT_EQ(pWnd->SendMessage(WM_SETTEXT, 0, LPARAM("after")), TRUE);
  }
  EXPECT_EQ(Text(s_edit), "after");
  EXPECT_EQ(s_label->GetLayout().GetRow(0)->cells[0].strText, "after");
}

TEST_F(ControlsWinTest, Button_FacesFollowRealMessages) {
  // The steps build on each other: "released" expects the hover face because the pointer has been
  // over the button since "hover", and only "left" ends that.
  struct Step {
    const char* pszName;
    std::function<void()> act;
    CODButton* button;
    ODButtonFace face;
  };
  const Step steps[] = {
      {"normal",
       [] {
         // The leave message is sent by hand because the system's own would arrive only when
         // messages are pumped.
         MoveMouse(s_parent, 1, 1);
         s_push->SendMessage(WM_MOUSELEAVE);
       },
       s_push, ODButtonFace::kNormal},
      {"hover", [] { MoveMouse(s_push, 20, 10); }, s_push, ODButtonFace::kHover},
      {"pressed", [] { s_push->SendMessage(BM_SETSTATE, TRUE); }, s_push, ODButtonFace::kPressed},
      {"released", [] { s_push->SendMessage(BM_SETSTATE, FALSE); }, s_push, ODButtonFace::kHover},
      {"left", [] { s_push->SendMessage(WM_MOUSELEAVE); }, s_push, ODButtonFace::kNormal},
      {"disabled", [] { s_disabled->EnableWindow(FALSE); }, s_disabled, ODButtonFace::kDisabled},
      {"checked", [] { s_check->SendMessage(BM_SETCHECK, BST_INDETERMINATE); }, s_check,
       ODButtonFace::kChecked},
  };
  for (const Step& step : steps) {
    step.act();
    // The face is noted while painting, so without this repaint GetLastFace would still give the
    // previous step's.
    Repaint(step.button);
    EXPECT_EQ(step.button->GetLastFace(), step.face) << step.pszName;
  }
  // The box was set to BST_INDETERMINATE, which is 2, and answers 1: it knows only on and off.
  EXPECT_EQ(s_check->SendMessage(BM_GETCHECK), 1);
}

TEST_F(ControlsWinTest, Button_HeldMouseDoesNotStartTheHover) {
  // Ends a hover that an earlier test may have left, which would make the check meaningless.
  s_push->SendMessage(WM_MOUSELEAVE);
  // Arriving with the button held is a drag that began elsewhere, so the button must not light up.
  MoveMouse(s_push, 20, 10, MK_LBUTTON);
  EXPECT_FALSE(s_push->IsHover());
}

TEST_F(ControlsWinTest, CheckBox_ClickFlipsTheStateAndTheParentHearsIt) {
  // Gives a known start, as other tests leave the box checked. It sends the parent no command, so
  // the list at the end holds the two clicks alone.
  s_check->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  s_check->SendMessage(BM_CLICK);
  PumpPending();
  EXPECT_EQ(s_check->GetCheck(), 1);
  s_check->SendMessage(BM_CLICK);
  PumpPending();
  EXPECT_EQ(s_check->GetCheck(), 0);
  EXPECT_EQ(s_parent->commands, (std::vector<UINT>{kIdCheck, kIdCheck}));
}

TEST_F(ControlsWinTest, Button_TakesOnlyWebAddresses) {
  EXPECT_FALSE(s_push->SetWebAddress("c:\\windows\\system32\\cmd.exe"));
  // A refused address is not stored, not even in part.
  EXPECT_TRUE(s_push->GetWebAddress().empty());
  EXPECT_TRUE(s_push->SetWebAddress("https://example.org/"));
  EXPECT_TRUE(s_push->SetWebAddress(""));
}

TEST_F(ControlsWinTest, Button_RepaintsLeaveNoGdiObjectBehind) {
  // The first repaint comes before the count, so objects that are made once and kept do not look
  // like a leak.
  Repaint(s_parent);
  const DWORD nBefore = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 20; ++i) Repaint(s_parent);
  // Exact equality: a single object lost per repaint would already show as 20 or more.
  EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), nBefore);
}

TEST_F(ControlsWinTest, Progress_StepsFillTheBarAndStopAtTheEnd) {
  s_progress->SetPos(0);
  s_progress->SetStep(25);
  // Five steps of 25 would reach 125. The last one stays at 100 and does not start again from 0,
  // as a native progress bar does.
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    s_progress->StepIt();
    seen.push_back(s_progress->GetPos());
  }
  EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100, 100}));
}

// The bar is 200 x 20 with 1-pixel margins: 198 pixels stand for 0..100 and the
// growing end's 6 pixels close the filled part.
TEST_F(ControlsWinTest, Progress_ThemeImagesDrawBackBarAndGrowingEndAtEachPosition) {
  struct Case {
    // At 50 the filled part is 198 * 50 / 100 = 99 pixels, client x 1 to 99, and its last six, 94
    // to 99, are the growing end. Hence x 90 is bar, 97 growing end and 101 back. At 75 the fill
    // ends near x 148, between the probes 146 and 150.
    int nPos;
    std::vector<std::pair<int, COLORREF>> probes;  // client x on the middle row, colour
  };
  const Case cases[] = {
      {0, {{2, kProgressBack}, {100, kProgressBack}, {197, kProgressBack}}},
      {50, {{2, kProgressBar}, {90, kProgressBar}, {97, kProgressGrow}, {101, kProgressBack}}},
      {75, {{2, kProgressBar}, {140, kProgressBar}, {146, kProgressGrow}, {150, kProgressBack}}},
      {100, {{2, kProgressBar}, {150, kProgressBar}, {196, kProgressGrow}}},
  };
  // Without the theme's images the colours probed below would not be drawn at all, so the test
  // stops here.
  ASSERT_FALSE(s_progress->GetImage(CODProgress::kImgBar).IsEmpty());
  s_progress->SetRange(0, 100);
  for (const Case& c : cases) {
    s_progress->SetPos(c.nPos);
    Repaint(s_progress);
    SaveShot(s_progress, "odctrl_progress_" + std::to_string(c.nPos) + ".png");
    for (const auto& probe : c.probes)
      EXPECT_TRUE(Near(ScreenPixel(s_progress, probe.first, 10), probe.second))
          << "pos " << c.nPos << " x " << probe.first << " got " << std::hex
          << ScreenPixel(s_progress, probe.first, 10);
  }
}

TEST_F(ControlsWinTest, Progress_LightsUpUnderTheMouseWithTheBarsHotCell) {
  // At 50 the fill reaches x 99, so the probe at x 40 is on the bar and well before its growing
  // end.
  s_progress->SetPos(50);
  MoveMouse(s_progress, 5, 5);
  EXPECT_TRUE(s_progress->IsHover());
  Repaint(s_progress);
  EXPECT_TRUE(Near(ScreenPixel(s_progress, 40, 10), kProgressBarHot));
  s_progress->SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(s_progress->IsHover());
  Repaint(s_progress);
  EXPECT_TRUE(Near(ScreenPixel(s_progress, 40, 10), kProgressBar));
}

TEST_F(ControlsWinTest, Progress_ThemeChangeReloadsTheImages) {
  s_progress->SetPos(50);
  // The message number is registered at run time. If it were 0, the call below would send WM_NULL
  // and do nothing.
  ASSERT_NE(g_nODChangeThemeMsg, 0u);
  s_progress->SendMessage(g_nODChangeThemeMsg);
  EXPECT_FALSE(s_progress->GetImage(CODProgress::kImgBack).IsEmpty());
  Repaint(s_progress);
  // x 150 is beyond the fill, so the reloaded back tile shows there.
  EXPECT_TRUE(Near(ScreenPixel(s_progress, 150, 10), kProgressBack));
}

TEST_F(ControlsWinTest, Progress_TheThemesBlockAndModeKeysMakeEachBarsLook) {
  EXPECT_EQ(g_odProgress.nBlockCount, 12);
  EXPECT_EQ(g_odProgress.nBlockSpace, 2);
  EXPECT_EQ(g_odProgress.nBkMode, 1);
  EXPECT_EQ(s_modes->GetLook().nBlockCount, 12);
  // Works on a copy, so the global values and the other bar stay as the theme set them.
  ODProgressSettings look = g_odProgress;
  look.nBlockCount = 3;
  s_modes->SetLook(look);
  EXPECT_EQ(s_modes->GetLook().nBlockCount, 3);
  s_modes->SendMessage(g_nODChangeThemeMsg);  // the theme's look again
  EXPECT_EQ(s_modes->GetLook().nBlockCount, 12);
}

// The bar is 200 x 20 with 1-pixel margins: 198 pixels stand for 0..100.
TEST_F(ControlsWinTest, Progress_BlocksGradientAndPlainBackByTheModes) {
  constexpr COLORREF kBack = RGB(250, 250, 250), kFace = RGB(120, 170, 220),
                     kEdge = RGB(40, 70, 110), kStart = RGB(200, 0, 0), kEnd = RGB(0, 0, 200);
  struct Case {
    const char* pszName;
    int nPrgMode;
    // Decides about a block the position reaches only partly. At 55 the fill ends near x 109,
    // inside block 5, which spans 101 to 119. With 0 that block is left out and x 105 is back;
    // with 1 it is cut, so 105 is face and 115 back.
    int nBlockFill;
    // At 50 the fill ends at x 99, exactly behind block 4, which spans 81 to 99, so blocks 0 to 4
    // are shown. In the full gradient x 100 lies half way between the two end colours, which gives
    // RGB(100, 0, 100).
    int nPos;
    std::vector<std::pair<int, COLORREF>> probes;  // client x on the middle row, colour
  };
  // Ten blocks of 18 pixels, 2 apart, from client x 1: block n spans 1 + 20n .. 19 + 20n.
  const Case cases[] = {
      {"blocks",
       OD_PRG_BLOCKS,
       0,
       50,
       {{50, kFace}, {41, kEdge}, {58, kEdge}, {20, kBack}, {90, kFace}, {105, kBack}}},
      {"whole blocks only", OD_PRG_BLOCKS, 0, 55, {{105, kBack}}},
      {"the last block cut", OD_PRG_BLOCKS, 1, 55, {{105, kFace}, {101, kEdge}, {115, kBack}}},
      {"gradient", OD_PRG_GRADIENT, 0, 100, {{2, kStart}, {197, kEnd}, {100, RGB(100, 0, 100)}}},
      {"gradient shows its part", OD_PRG_GRADIENT, 0, 50, {{2, kStart}, {150, kBack}}},
  };
  ODProgressSettings look = g_odProgress;
  look.nBkMode = 0;  // the colour, though the theme gives a back image
  look.crBkgnd = kBack;
  look.crBlockFace = kFace, look.crBlockEdge = kEdge;
  look.nBlockCount = 10, look.nBlockSpace = 2;
  look.crBarStart = kStart, look.crBarEnd = kEnd;
  for (const Case& c : cases) {
    look.nPrgMode = c.nPrgMode;
    look.nBlockFill = c.nBlockFill;
    // The bar keeps a copy of the look, so changes to the local one count only after it is set
    // again.
    s_modes->SetLook(look);
    s_modes->SetPos(c.nPos);
    Repaint(s_modes);
    for (const auto& probe : c.probes) {
      const COLORREF cr = ScreenPixel(s_modes, probe.first, 10);
      EXPECT_TRUE(Near(cr, probe.second, 12))
          << c.pszName << " x " << probe.first << " got " << std::hex << cr;
    }
  }
  SaveShot(s_modes, "odctrl_progress_modes.png");
}

TEST_F(ControlsWinTest, Progress_PercentageChangesColourWhereTheBarEnds) {
  constexpr COLORREF kOnBar = RGB(255, 255, 0);
  ODProgressSettings look = g_odProgress;
  look.nBkMode = 0;
  look.crBkgnd = RGB(250, 250, 250);
  look.nPrgMode = OD_PRG_GRADIENT | OD_PRG_TEXT;
  // The same colour at both ends makes the gradient flat, so the letters are the only thing that
  // varies on the bar.
  look.crBarStart = look.crBarEnd = RGB(0, 90, 0);
  look.crText = RGB(0, 0, 0), look.crTextOnBar = kOnBar;
  s_modes->SetLook(look);
  s_modes->SetPos(50);  // the bar ends at client x 100, in the middle of "50%"
  Repaint(s_modes);
  SaveShot(s_modes, "odctrl_progress_text.png");
  // Thin strokes come out grey: ink is anything well darker than the back.
  auto ink = [](COLORREF cr) {
    return GetRValue(cr) < 170 && GetGValue(cr) < 170 && GetBValue(cr) < 170;
  };
  // Counts text pixels in the on-bar colour left of the bar's end, dark ink right of it, and
  // on-bar colour that has strayed to the right.
  int nOnBar = 0, nOff = 0, nOnBarOff = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 70; x < 130; ++x) {
      const COLORREF cr = ScreenPixel(s_modes, x, y);
      if (x < 100) nOnBar += Near(cr, kOnBar, 40) ? 1 : 0;
      // Starts beyond the bar because the bar's own dark green would count as ink too.
      if (x > 100) nOff += ink(cr) ? 1 : 0;
      if (x > 101) nOnBarOff += Near(cr, kOnBar, 40) ? 1 : 0;
    }
  EXPECT_GT(nOnBar, 5);
  EXPECT_GT(nOff, 5);
  EXPECT_EQ(nOnBarOff, 0);
}

TEST_F(ControlsWinTest, Progress_ClipRegionKeepsThePaintingInside) {
  s_modes->SetPos(50);
  // Hiding the bar and repainting the parent clears the place to white, so old painting in the
  // corners cannot pass for new.
  s_modes->ShowWindow(SW_HIDE);
  Repaint(s_parent);  // the parent's white where the bar was
  CRgn rgn;
  // An ellipse as large as the bar: its middle (100, 10) lies inside while the corner (1, 1) lies
  // outside.
  rgn.CreateEllipticRgn(0, 0, 200, 20);
  // Detach takes the handle out of the local object, whose destructor would otherwise delete the
  // region while the bar uses it.
  s_modes->SetClipRegion(rgn.Detach());
  s_modes->ShowWindow(SW_SHOW);
  Repaint(s_modes);
  EXPECT_TRUE(Near(ScreenPixel(s_modes, 1, 1), RGB(255, 255, 255)));
  EXPECT_FALSE(Near(ScreenPixel(s_modes, 100, 10), RGB(255, 255, 255)));
  // Without a region the corners are painted again, so the border shows at (0, 0); it also gives
  // later tests the whole bar back.
  s_modes->SetClipRegion(nullptr);
  Repaint(s_modes);
  EXPECT_TRUE(Near(ScreenPixel(s_modes, 0, 0), s_modes->GetLook().crBorder));
}

TEST_F(ControlsWinTest, Tab_OverflowingTabsGetTheirArrowsCoveredOnce) {
  EXPECT_FALSE(s_tab->IsSpinReplaced());  // no tab, no arrows
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s_tab->InsertItem(i, "Tab page"), i);
  // Fatal, because the spin examined below exists only once the native arrows have been taken
  // over.
  ASSERT_TRUE(s_tab->IsSpinReplaced());
  HWND hSpin = s_tab->GetSpin().GetSafeHwnd();
  char name[32] = "";
  ::GetClassNameA(hSpin, name, sizeof name);
  // The spin is the tab control's own native up-down window, with two buttons put over it.
  EXPECT_STREQ(name, UPDOWN_CLASSA);
  EXPECT_TRUE(::IsWindow(s_tab->GetSpin().GetButton(0).GetSafeHwnd()));
  EXPECT_TRUE(::IsWindow(s_tab->GetSpin().GetButton(1).GetSafeHwnd()));
  s_tab->InsertItem(8, "More");
  // The same handle shows that the arrows already covered were kept and not taken over a second
  // time when another tab was added.
  EXPECT_EQ(s_tab->GetSpin().GetSafeHwnd(), hSpin);
}

TEST_F(ControlsWinTest, Spin_AtTheUpperLimitAStepIsRefused) {
  FillTabs();
  ASSERT_TRUE(s_tab->IsSpinReplaced());
  CODFlipSpin& spin = s_tab->GetSpin();
  spin.SetRange(0, 5);
  // The notification an up-down control sends its parent before a step, built by hand and sent to
  // the tab, which is that parent.
  NMUPDOWN nm = {};
  nm.hdr.hwndFrom = spin.GetSafeHwnd();
  nm.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(spin.GetSafeHwnd()));
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = 5;
  nm.iDelta = 1;
  // 5 + 1 would pass the upper limit of 5. A non-zero answer to UDN_DELTAPOS forbids the step.
  EXPECT_EQ(s_tab->SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm)), 1);
  nm.iDelta = -1;
  // 5 - 1 = 4 is within the range: the step is allowed with 0 and the model follows to 4.
  EXPECT_EQ(s_tab->SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm)), 0);
  EXPECT_EQ(spin.GetModel().GetPos(), 4);
}

TEST_F(ControlsWinTest, Tab_TheWideInsertAlsoCoversTheArrows) {
  for (int i = 0; i < 6; ++i) {
    // An array and not a literal, because pszText points to writable text.
    wchar_t szText[] = L"Wide tab";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    // Goes in as a plain window message and not through InsertItem, so the control has to notice
    // the new tab in its message handling. The answer is the new tab's index.
    EXPECT_EQ(s_tabWide->SendMessage(TCM_INSERTITEMW, WPARAM(i), LPARAM(&item)), i);
  }
  EXPECT_TRUE(s_tabWide->IsSpinReplaced());
}

TEST_F(ControlsWinTest, Spin_AButtonClickActsOnTheNativeArrowOfItsHalf) {
  FillTabs();
  ASSERT_TRUE(s_tab->IsSpinReplaced());
  CODFlipSpin& spin = s_tab->GetSpin();
  spin.SetRange(0, 7);
  ::SetCursorPos(5, 5);  // not over the arrows: each click acts on the middle of its half
  struct Step {
    int nButton;
    int nPos;
  };
  // Each step goes on from the position before it: button 1 counts up to 1 and 2, button 0 back
  // down to 1.
  const Step steps[] = {{1, 1}, {1, 2}, {0, 1}};
  for (const Step& step : steps) {
    spin.GetButton(step.nButton).SendMessage(BM_CLICK);
    // Lets whatever the click has posted run before the position is read.
    PumpPending();
    EXPECT_EQ(spin.GetModel().GetPos(), step.nPos) << "button " << step.nButton;
  }
}

TEST_F(ControlsWinTest, Tab_ArrowsAndBodyShowTheThemesImages) {
  constexpr COLORREF kLeftOut = RGB(150, 90, 40), kRightOut = RGB(40, 90, 150);
  constexpr COLORREF kBody = RGB(214, 232, 200);
  FillTabs();
  ::SetCursorPos(5, 5);
  CODFlipSpin& spin = s_tab->GetSpin();
  // Black over the arrows first: the full repaint paints them again.
  for (int n : {0, 1}) {
    CWnd& button = spin.GetButton(n);
    RECT rc;
    button.GetClientRect(&rc);
    // Paints behind the button's back, outside WM_PAINT, so only a real repaint of the button can
    // remove the black.
    HDC hDC = ::GetDC(button.GetSafeHwnd());
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::ReleaseDC(button.GetSafeHwnd(), hDC);
  }
  Repaint(s_tab);
  SaveShot(s_parent, "odctrl_tab.png");
  for (int n : {0, 1}) {
    CWnd& button = spin.GetButton(n);
    RECT rc;
    button.GetClientRect(&rc);
    EXPECT_TRUE(
        Near(ScreenPixel(&button, rc.right / 2, rc.bottom / 2 + 2), n ? kRightOut : kLeftOut))
        << n << " " << std::hex << ScreenPixel(&button, rc.right / 2, rc.bottom / 2 + 2);
  }
  RECT display;
  s_tab->GetClientRect(&display);
  // With FALSE the message turns the control's rectangle into that of the page area below the
  // tabs, which is where the body image is drawn.
  s_tab->SendMessage(TCM_ADJUSTRECT, FALSE, LPARAM(&display));
  EXPECT_TRUE(Near(ScreenPixel(s_tab, display.left + 5, display.top + 10), kBody));
}

TEST_F(ControlsWinTest, Tab_PaintsItsTextsInTheFontItIsGiven) {
  FillTabs();
  // Rows of the tabs' strip, left of the arrows, that hold some of their texts' ink.
  auto inkRows = [] {
    Repaint(s_tab);
    RECT strip, spin;
    s_tab->GetClientRect(&strip);
    // After this strip.top is the top of the page area, so the rows above it are the tabs' own.
    s_tab->SendMessage(TCM_ADJUSTRECT, FALSE, LPARAM(&strip));
    ::GetWindowRect(s_tab->GetSpin().GetSafeHwnd(), &spin);
    ::MapWindowPoints(nullptr, s_tab->GetSafeHwnd(), reinterpret_cast<POINT*>(&spin), 2);
    int nRows = 0;
    for (int y = 0; y < strip.top; ++y) {
      bool bInk = false;
      // Stops at the spin's left edge, converted to client coordinates above, so the arrows do not
      // add ink.
      for (int x = 0; x < spin.left && !bInk; ++x)
        bInk = Near(ScreenPixel(s_tab, x, y), g_odTabCtrl.crBackTabText, 60);
      nRows += bInk ? 1 : 0;
    }
    return nRows;
  };
  const int nSmall = inkRows();
  LOGFONTA lf = {};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  // A negative height asks for the letters' height in pixels, without the internal leading.
  lf.lfHeight = -26;
  HFONT hBig = ::CreateFontIndirectA(&lf);
  s_tab->SendMessage(WM_SETFONT, WPARAM(hBig), TRUE);
  const int nBig = inkRows();
  // The control does not own the font it is given, so the stock font goes back in before the big
  // one is deleted.
  s_tab->SendMessage(WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  ::DeleteObject(hBig);
  EXPECT_GT(nSmall, 4);
  EXPECT_GT(nBig, nSmall + 6);
}

TEST_F(ControlsWinTest, Tab_IsTheWindowLayersTabControl) {
  EXPECT_TRUE(s_tab->IsKindOf(RUNTIME_CLASS(CTabCtrl)));
  char szClass[32] = "";
  ::GetClassNameA(s_tab->GetSafeHwnd(), szClass, sizeof szClass);
  // The window keeps the native class name, so code that recognises tab controls by class still
  // finds it.
  EXPECT_STREQ(szClass, WC_TABCONTROLA);
  FillTabs();
  // At least, not exactly, eight: the overflow test adds a ninth when it ran in the same process.
  EXPECT_GE(s_tab->GetItemCount(), 8);
}

TEST_F(ControlsWinTest, EachControl_CarriesTheLibrarysPropertyAndOneNamedAfterItsClass) {
  FillTabs();
  struct Case {
    CWnd* pWnd;
    const char* pszClassProperty;
  };
  const Case cases[] = {
      {s_edit, "ODEdit"},
      {s_push, "CODButton"},
      {s_progress, "CODProgress"},
      {s_tab, "CODTabCtrl"},
      {&s_tab->GetSpin(), "CODFlipSpin"},
      {s_label, "CODStatic"},
      {s_tip, "CODToolTip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszClassProperty);
    ASSERT_TRUE(::IsWindow(c.pWnd->GetSafeHwnd()));
    // The same value on each window in the table; for the class property it is enough here that it
    // is there.
    EXPECT_EQ(::GetPropA(c.pWnd->GetSafeHwnd(), "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
    EXPECT_NE(::GetPropA(c.pWnd->GetSafeHwnd(), c.pszClassProperty), nullptr);
  }
}

// Each window paints from its own copy of the theme's values, taken when it
// is made and again when the theme changes: a change of the class-wide
// values alone shows nothing until then.
TEST_F(ControlsWinTest, EditLabelAndTab_KeepTheirThemeCopyUntilTheThemeChanges) {
  constexpr COLORREF kNew = RGB(30, 200, 90);
  FillTabs();
  s_label->SendMessage(WM_MOUSELEAVE);
  // Fresh cells, with the mouse gone, so that the link is neither visited nor hovered and shows
  // the plain link colour.
  SetLabelCells({{"www web", "https://example.org/", ""}});
  RECT body;
  s_tab->GetClientRect(&body);
  s_tab->SendMessage(TCM_ADJUSTRECT, FALSE, LPARAM(&body));
  struct Case {
    const char* pszName;
    CWnd* pWnd;
    // Points into the class-wide settings, so the loop can change and restore the value itself.
    COLORREF* pClassValue;
    RECT area;  // client pixels that show the value
  };
  const Case cases[] = {
      {"edit border", s_edit, &g_odEdit.crBorder, {0, 0, 1, 20}},
      {"label link", s_label, &g_odTxtMov.crLinker, {2, 2, 60, 20}},
      {"tab border", s_tab, &g_odTabCtrl.crBorder, {0, body.top, 1, body.top + 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Repaints and counts the pixels close to the new colour, so each check sees the window as it
    // would paint now.
    auto shown = [&] {
      Repaint(c.pWnd);
      int n = 0;
      for (int y = c.area.top; y < c.area.bottom; ++y)
        for (int x = c.area.left; x < c.area.right; ++x)
          n += Near(ScreenPixel(c.pWnd, x, y), kNew, 20) ? 1 : 0;
      return n;
    };
    // Puts the new colour in and keeps the old one for the restore. The checks that follow are
    // non-fatal, so the restore is reached even when one fails.
    const COLORREF crOld = std::exchange(*c.pClassValue, kNew);
    EXPECT_EQ(shown(), 0);
    c.pWnd->SendMessage(g_nODChangeThemeMsg);
    EXPECT_GT(shown(), 0);
    *c.pClassValue = crOld;
    c.pWnd->SendMessage(g_nODChangeThemeMsg);
    EXPECT_EQ(shown(), 0);
  }
}

TEST_F(ControlsWinTest, Label_LinksOpenOnlyWebAddressesAndBecomeVisited) {
  s_label->SendMessage(WM_SETTEXT, 0, LPARAM("Zendral\n"));
  CODTextLayout& layout = s_label->GetLayout();
  layout.SetText("a\n\nb");
  // The empty line between the two breaks counts as a row of its own.
  EXPECT_EQ(layout.GetRowCount(), 3);
  SetLabelCells(
      {{"web", "https://example.org/", "to the site"}, {" file", "c:\\windows\\notepad.exe", ""}});
  // Hovers first, since a click acts on the cell the mouse is over, then presses and releases at
  // the same point.
  auto clickAt = [](int x) {
    HoverLabel(x);
    s_label->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 8));
    s_label->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 8));
    PumpPending();
  };
  clickAt(6);
  EXPECT_EQ(s_label->GetCurrentTip(), "to the site");
  // A visited link opens again, which is why the address is expected twice.
  clickAt(6);
  clickAt(40);  // the program path is refused
  EXPECT_EQ(s_label->opened,
            (std::vector<std::string>{"https://example.org/", "https://example.org/"}));
  EXPECT_EQ(layout.GetRow(0)->cells[0].kind, ODCellKind::kVisited);
}

TEST_F(ControlsWinTest, Label_MovingTextRunsOnItsTimer_StopsUnderTheMouse_GoesOnAfter) {
  CODTextLayout& layout = s_label->GetLayout();
  s_label->SendMessage(WM_MOUSELEAVE);  // wherever the pointer was, it is out now
  layout.SetText("Zendral card club");
  layout.SetMoving(true);
  ASSERT_TRUE(layout.IsMoving());
  const int nStart = layout.GetMoveOffset();
  // The offset falls as the text moves. Waiting for three pixels or more, within a time limit,
  // shows that the timer goes on firing.
  EXPECT_TRUE(PumpUntil([&] { return layout.GetMoveOffset() <= nStart - 3; }, 5000));
  MoveMouse(s_label, 10, 8);  // the mouse comes in: the text stops and its timer goes
  EXPECT_FALSE(layout.IsMoving());
  // KillTimer fails when the window has no such timer, so FALSE proves that the label had already
  // removed it.
  EXPECT_FALSE(::KillTimer(s_label->GetSafeHwnd(), CODStatic::kTimerMove));
  MoveMouse(s_parent, 1, 1);  // and goes out again: the label hears of it and goes on
  EXPECT_TRUE(PumpUntil([&] { return layout.IsMoving(); }, 5000));
  const int nResumed = layout.GetMoveOffset();
  // Any change will do here, as the offset may start over from the other side.
  EXPECT_TRUE(PumpUntil([&] { return layout.GetMoveOffset() != nResumed; }, 5000));
  // Stops the movement so that the shared label does not go on changing in later tests.
  layout.SetMoving(false);
}

TEST_F(ControlsWinTest, Label_ADerivedLayoutDrawsStepsAndFindsTheHoverCellItself) {
  const int nDraws = s_ownLayout->nDraws;
  Repaint(s_ownLayoutLabel);
  EXPECT_GT(s_ownLayout->nDraws, nDraws);
  const int nSteps = s_ownLayout->nSteps;
  // Sent directly, so exactly one step is made without waiting for a real timer.
  s_ownLayoutLabel->SendMessage(WM_TIMER, CODStatic::kTimerMove);
  EXPECT_EQ(s_ownLayout->nSteps, nSteps + 1);
  // The mouse comes in, then stands right of the text: the layout's own pass
  // still names its first cell, whose tip the label then shows.
  const int nPasses = s_ownLayout->nPasses;
  MoveMouse(s_ownLayoutLabel, 90, 8);
  MoveMouse(s_ownLayoutLabel, 90, 8);
  EXPECT_GT(s_ownLayout->nPasses, nPasses);
  EXPECT_EQ(s_ownLayoutLabel->GetCurrentTip(), "its own tip");
  ::SetCursorPos(5, 5);
  s_ownLayoutLabel->SendMessage(WM_MOUSELEAVE);
}

TEST_F(ControlsWinTest, Label_CellAttributesColourFillAndEmbolden) {
  constexpr COLORREF kInk = RGB(200, 0, 0), kBack = RGB(0, 200, 200);
  CODTextLayout& layout = s_label->GetLayout();
  layout.Clear();
  const int nRow = layout.AddRow(0, 0, 0, 0);
  // The values used here are bold, the red ink, the cyan back and, last, a gap of 4 pixels after
  // the cell, which the second cell's left edge shows below.
  layout.AddCell(nRow, "MMM", "", "", {OD_CELL_BOLD, int(kInk), -1, int(kBack), 4});
  layout.AddCell(nRow, "MMM", "", "");
  Repaint(s_label);
  // Read after the repaint, since drawing is what gives the cells their edges. The references hold
  // only until the layout is changed.
  const ODTextCell& bold = layout.GetRow(nRow)->cells[0];
  const ODTextCell& plain = layout.GetRow(nRow)->cells[1];
  // Both cells have the same text, so the extra width can come only from the bold font.
  EXPECT_GT(bold.nRight - bold.nLeft, plain.nRight - plain.nLeft);
  EXPECT_EQ(plain.nLeft, bold.nRight + 4);
  EXPECT_TRUE(Near(ScreenPixel(s_label, bold.nLeft, bold.nTop), kBack));
  int nInk = 0;
  for (int y = bold.nTop; y < bold.nBottom; ++y)
    for (int x = bold.nLeft; x < bold.nRight; ++x)
      nInk += Near(ScreenPixel(s_label, x, y), kInk, 40);
  EXPECT_GT(nInk, 10);
}

// GetIconInfo fails for a destroyed cursor, which makes it a test for life.
bool CursorAlive(HCURSOR hCursor, POINT* pHotSpot = nullptr) {
  ICONINFO ii = {};
  if (!::GetIconInfo(hCursor, &ii)) return false;
  if (pHotSpot) *pHotSpot = {LONG(ii.xHotspot), LONG(ii.yHotspot)};
  // GetIconInfo hands out copies of the bitmaps that the caller has to delete. A monochrome cursor
  // has no colour bitmap, hence the check.
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  return true;
}

TEST_F(ControlsWinTest, Label_ItsOwnCursorsShowOverLinksAndElsewhere_ElseTheThemes) {
  s_label->SendMessage(WM_MOUSELEAVE);
  SetLabelCells({{"web", "https://example.org/", ""}, {" plain text", "", ""}});
  auto cursorAt = [](int x) {
    HoverLabel(x);
    return ::GetCursor();
  };
  // Copies, because the label destroys the cursors given to it, and the shared system cursors that
  // LoadCursor returns must not be destroyed.
  HCURSOR hNormal = CopyCursor(::LoadCursorA(nullptr, IDC_CROSS));
  HCURSOR hFocus = CopyCursor(::LoadCursorA(nullptr, IDC_HAND));
  s_label->SetCursors(hNormal, hFocus);
  EXPECT_EQ(cursorAt(6), hFocus);
  EXPECT_EQ(cursorAt(60), hNormal);
  // Back to the link once more, so the change is seen in both directions.
  EXPECT_EQ(cursorAt(6), hFocus);
  s_label->SetCursors(nullptr, nullptr);  // the label's cursors go with it
  EXPECT_FALSE(CursorAlive(hNormal));
  EXPECT_FALSE(CursorAlive(hFocus));
  // Without its own the label shows the theme's: the sample library's arrow,
  // hot spot (5, 7), taken again when the theme changes.
  const int nThemeNormal = g_odStatic.nNormalCursor;
  g_odStatic.nNormalCursor = OD_RES_ARROW_CURSOR;
  // The label takes the theme's cursor number only when told of a theme change, so the global
  // value alone would have no effect.
  s_label->SendMessage(g_nODChangeThemeMsg);
  POINT hot = {};
  EXPECT_TRUE(CursorAlive(cursorAt(60), &hot));
  EXPECT_EQ(hot.x, 5);
  EXPECT_EQ(hot.y, 7);
  g_odStatic.nNormalCursor = nThemeNormal;
  s_label->SendMessage(g_nODChangeThemeMsg);
  s_label->SendMessage(WM_MOUSELEAVE);
}

TEST_F(ControlsWinTest, Label_MouseMovesFetchNoCursorsAndLeakNoHandles) {
  // One move before the counts, so anything made for the first hover is already included.
  MoveMouse(s_label, 6, 8);
  const DWORD nUser = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
  const DWORD nGdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  // x runs from 4 to 53, so the moves cross the text and are not all at one point.
  for (int i = 0; i < 50; ++i) MoveMouse(s_label, 4 + i % 60, 8);
  EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS), nUser);
  EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), nGdi);
}

TEST_F(ControlsWinTest, Tooltip_AddingASecondToolForAWindowReplacesTheFirst) {
  s_tip->AddTool(s_push, "first", nullptr, 7);
  s_tip->AddTool(s_push, "second", nullptr, 8);
  // Tools are told apart by their window, not by the id given: the second call replaces text and
  // id together.
  EXPECT_EQ(s_tip->GetToolCount(), 1);
  s_tip->UpdateTipText("changed", nullptr, 99);  // no tool has it
  CODToolInfo info;
  ASSERT_TRUE(s_tip->GetTool(0, info));
  EXPECT_EQ(info.strText, "second");
  EXPECT_EQ(s_tip->FindToolById(8), 0);
  EXPECT_EQ(s_tip->FindToolByWindow(s_check), CODToolTip::kNoTool);
  // An empty rectangle matches anywhere in the window.
  POINT pt = {30, 90};
  // The point lies inside the push button's place on the parent, (10, 80) to (110, 106), so its
  // tool at index 0 is found.
  EXPECT_EQ(s_tip->FindToolAtPoint(pt), 0);
}

TEST_F(ControlsWinTest, Tooltip_EveryEffectShowsPaintsAndPops) {
  // Has each shown tip send the parent a notice, which is counted at the end.
  s_tip->SetNotify(s_parent->GetSafeHwnd());
  s_tip->Activate(TRUE);
  CODToolInfo info;
  info.hWnd = s_push->GetSafeHwnd();
  info.strText = "<b>Zendral</b>\n<ct=0xff>balloon<hr=50%>";
  // The mask names the fields that count; a value set without its flag is not meant to be used.
  info.dwMask = OD_TTM_EFFECT | OD_TTM_COLORS;
  info.crBegin = RGB(255, 255, 255), info.crMid = RGB(200, 180, 120), info.crEnd = RGB(96, 64, 32);
  s_tip->AddTool(info);
  POINT anchor = {300, 300};
  for (DWORD effect = 0; effect <= 18; ++effect) {
    CODToolInfo tool = info;
    tool.dwEffect = effect;
    tool.dwGranularity = effect;
    // The window is the same, so this replaces the tool and its index stays 0 for Arm below.
    s_tip->AddTool(tool);
    const int nPaints = s_tip->GetPaintCount();
    s_tip->Arm(0, anchor, 0);
    // Arm starts the timer for showing. It is stopped and the tip shown directly, so the test
    // neither waits nor sees the tip appear twice.
    s_tip->KillTimers(CODToolTip::kTimerShow);
    s_tip->ShowTip(anchor);
    EXPECT_TRUE(::IsWindowVisible(s_tip->GetSafeHwnd())) << effect;
    ::UpdateWindow(s_tip->GetSafeHwnd());
    // Exactly one paint per showing, with the update just before forcing it to happen now.
    EXPECT_EQ(s_tip->GetPaintCount(), nPaints + 1) << effect;
    EXPECT_EQ(s_tip->GetShownTool(), 0) << effect;
    s_tip->Pop();
    EXPECT_FALSE(::IsWindowVisible(s_tip->GetSafeHwnd())) << effect;
  }
  // Effects 0 to 18 make 19 showings, one notice each.
  EXPECT_EQ(s_parent->notices.size(), 19u);
}

TEST_F(ControlsWinTest, Tooltip_ThatDoesNotFitRightFlipsLeft) {
  s_tip->Activate(TRUE);
  CODToolInfo info;
  info.hWnd = s_push->GetSafeHwnd();
  info.strText = "a tip that is rather wide for the corner";
  info.dwMask = OD_TTM_DIRECTION;
  info.dwDirection = 1;  // extends right
  s_tip->AddTool(info);
  s_tip->Arm(0, POINT{0, 0}, 0);
  s_tip->KillTimers(CODToolTip::kTimerShow);
  const int nScreen = ::GetSystemMetrics(SM_CXSCREEN);
  // Only 5 pixels remain to the screen's right edge, so a tip extending right cannot fit.
  s_tip->ShowTip(POINT{nScreen - 5, 300});
  // Direction 0 is left, the opposite of the 1 asked for.
  EXPECT_EQ(s_tip->GetPlacedDirection(), 0u);
  ::UpdateWindow(s_tip->GetSafeHwnd());
  s_tip->Pop();
}

TEST_F(ControlsWinTest, Screenshot_CheckedBoxShowsTheThemeImageNotASystemCheck) {
  // The pixel examined below is (128, 93): the box's control begins at (120, 80) and is 26 high,
  // so 13 down is its middle row, and 2 + 6 across is the middle of the square.
  s_check->SendMessage(BM_SETCHECK, BST_CHECKED);
  s_edit->SendMessage(WM_SETTEXT, 0, LPARAM("Zendral"));
  s_progress->SetPos(60);
  Repaint(s_parent);
  DibSurface shot(kWidth, kHeight);
  // The parent was made without WS_CLIPCHILDREN, so its device context also covers the controls
  // and one copy takes in the whole window.
  HDC hDC = ::GetDC(s_parent->GetSafeHwnd());
  ::BitBlt(shot.dc(), 0, 0, kWidth, kHeight, hDC, 0, 0, SRCCOPY);
  ::ReleaseDC(s_parent->GetSafeHwnd(), hDC);
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = shot.Pixel(x, y);
      uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c);
    }
  ASSERT_TRUE(png_writer::Write("odctrl_controls.png", kWidth, kHeight, rgb));
  // The check box's square sits at its left, vertically centred: the
  // middle of it is the image's green, never a system-drawn check mark.
  EXPECT_TRUE(Near(shot.Pixel(120 + 2 + 6, 80 + 13), kCheckedImageGreen, 0))
      << std::hex << shot.Pixel(120 + 8, 93);
}

// A module whose classes cannot be registered: the system refuses its own
// library's handle for a class of a program.
class UnregistrableModule {
 public:
  // Remembers the program's handle before replacing it. GetModuleHandle adds no reference, so
  // there is nothing to release later.
  UnregistrableModule() : m_hOld(AfxGetInstanceHandle()) {
    AfxSetInstanceHandle(::GetModuleHandleA("user32.dll"));
  }
  // Restores the handle however the test is left; window classes registered afterwards would
  // otherwise fail as well.
  ~UnregistrableModule() { AfxSetInstanceHandle(m_hOld); }

 private:
  HINSTANCE m_hOld;
};

TEST_F(ControlsWinTest, ClassThatCannotBeRegistered_MakesCreateFailWithoutThrowing) {
  const RECT rc = {0, 0, 100, 40};
  const struct {
    const char* pszClass;
    // Each call makes a temporary control that is destroyed as soon as Create has answered, so a
    // control that failed half way also has to survive its destructor.
    std::function<BOOL()> create;
  } cases[] = {
      {"edit", [&] { return CODEdit().Create(0, rc, s_parent, 0); }},
      {"progress", [&] { return CODProgress().Create(WS_VISIBLE, rc, s_parent, 0); }},
      {"tooltip", [&] { return CODToolTip().Create(s_parent, FALSE); }},
      {"menu", [&] { return CODMenu().Create(s_parent, 1, FALSE); }},
      {"list box", [&] { return CODListBox().Create(WS_CHILD, rc, s_parent, 0); }},
      {"scroll bar", [&] { return CODScrollBarCtrl().Create(WS_CHILD, rc, s_parent, 0); }},
      {"container", [&] { return CSBContainerWnd().Create(rc, s_parent, 0); }},
      {"scroll control", [&] { return CODScrollCtrl().Create(WS_CHILD, rc, s_parent, 0); }},
      {"list", [&] { return CODListCtrl().Create(WS_CHILD, rc, s_parent, 0); }},
  };
  // Placed after the shared windows and the table are ready and before the loop, so only these
  // Create calls meet the foreign handle.
  UnregistrableModule module;
  for (const auto& c : cases) {
    // Set to TRUE so that a Create that throws, and so assigns nothing, fails the second check
    // too.
    BOOL bCreated = TRUE;
    EXPECT_NO_THROW(bCreated = c.create()) << c.pszClass;
    EXPECT_FALSE(bCreated) << c.pszClass;
  }
}

}  // namespace
