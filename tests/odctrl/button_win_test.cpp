// The owner-draw button as real windows under Wine with the sample theme:
// the radio group, the style and dialog codes, the focus move when disabled,
// the drop-down menu opened by a real click and chosen from with the real
// mouse, the menu's keys and measuring, the cursor, the sounds through a
// recording sound backend and the system colours; windows made once.
#include "odctrl/od_button.h"
#include "odctrl/od_class_settings.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/screen_capture.h"
#include "tests/support/message_pump.h"
#include "tests/support/real_mouse.h"
#include "tests/support/recording_sound.h"
#include "tests/support/thread_windows.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

enum : UINT {
  kIdRadio1 = 201,
  kIdRadio2,
  kIdRadio3,
  kIdRadioOther,
  kIdFirst,
  kIdSecond,
  kIdMenu,
  kIdSound,
  kIdCursor,
  kIdAlone,
  kIdGuest,
};
// The notice lies in the WM_APP range, clear of the system's own messages.
enum : UINT { kCmdDeal = 501, kCmdLeave = 502, kMsgMenuOpening = WM_APP + 5 };
constexpr LPARAM kNotifyValue = 77;
constexpr int kThemeCursor = 200;
constexpr UINT kClickWave = 7;

// One message as it arrived, comparable so that a whole sequence can be checked in one go.
struct Heard {
  UINT nMessage;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Heard& o) const {
    return nMessage == o.nMessage && wParam == o.wParam && lParam == o.lParam;
  }
};

// A window that notes the commands and notices it is sent or posted.
class CRecordingWnd : public CWnd {
 public:
  std::vector<Heard> heard;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND || message == kMsgMenuOpening)
      heard.push_back({message, wParam, lParam});
    // Noting a message doesn't swallow it: it still gets the normal handling.
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A button whose web address is noted, not opened.
class CNotingButton : public CODButton {
 public:
  // Stays 0 as long as no click is taken as a visit to the address.
  int nOpened = 0;

 protected:
  void OpenWebAddress() override { ++nOpened; }
};

// A bar with one pop-up, whose items are "Deal again" at 0, the separator at 1 and "Leave the
// table" at 2. The separator counts, so the tests use position 2 for the last item.
HMENU MakeMenu() {
  HMENU hSub = ::CreatePopupMenu();
  ::AppendMenuA(hSub, MF_STRING, kCmdDeal, "&Deal again");
  ::AppendMenuA(hSub, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(hSub, MF_STRING, kCmdLeave, "&Leave the table");
  HMENU hBar = ::CreateMenu();
  ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "Table");
  return hBar;
}

// A key pressed and let go through the input queue, for the menu's own loop.
void TapKey(WORD nKey) {
  // Both events go in with one call, so no other input can come between the press and the release.
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = nKey;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, in, sizeof in[0]);
}

// Runs the step once the menu of the click is open: the menu's own loop
// hands timer messages on.
std::function<void()> g_whileOpen;
// Runs at each tick and does nothing until a menu window exists. The timer is ended before the
// step, so that a step which lets messages through isn't started a second time.
void CALLBACK WhileOpen(HWND, UINT, UINT_PTR nId, DWORD) {
  if (!OpenMenuWindow()) return;
  ::KillTimer(nullptr, nId);
  if (g_whileOpen) g_whileOpen();
}

// The windows are made once and shared by the tests, so a test that disables a button, changes a
// colour or turns the sound off has to put it back.
class ButtonWinTest : public ::testing::Test {
 protected:
  // The order matters: the theme is loaded before the buttons and the cursor that use it, and each
  // parent exists before its children. The mouse is first moved to a corner clear of the windows,
  // so no button starts out hovered.
  static void SetUpTestSuite() {
    ::SetCursorPos(5, 5);
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    s_sound = new CRecordingSoundBackend;
    g_soundManager.SetBackend(s_sound);
    const LPCSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                                HBRUSH(::GetStockObject(WHITE_BRUSH)));
    s_parent = new CRecordingWnd;
    // WS_EX_CONTROLPARENT lets the search for the next tab stop go into this window's children,
    // which the focus test depends on.
    s_parent->CreateEx(WS_EX_CONTROLPARENT, pszClass, "buttons", WS_POPUP | WS_VISIBLE, 40, 40, 420,
                       200, nullptr, nullptr);
    s_target = new CRecordingWnd;
    s_target->CreateEx(0, pszClass, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    auto make = [](CODButton* p, const char* pszText, ODButtonKind kind, RECT rc, UINT nId) {
      p->Create(pszText, kind, rc, s_parent, nId);
      return p;
    };
    // One group of three radio buttons, then one of its own.
    s_radio[0] = make(new CODButton, "One", ODButtonKind::kRadio, {10, 10, 90, 34}, kIdRadio1);
    s_radio[1] = make(new CODButton, "Two", ODButtonKind::kRadio, {10, 40, 90, 64}, kIdRadio2);
    s_radio[2] = make(new CODButton, "Three", ODButtonKind::kRadio, {10, 70, 90, 94}, kIdRadio3);
    s_radio[3] =
        make(new CODButton, "Other", ODButtonKind::kRadio, {10, 100, 90, 124}, kIdRadioOther);
    // A group runs from a control with WS_GROUP to the next one that has it. So this button opens
    // the group of three, "Other" opens one of its own, and "First" ends that.
    s_radio[0]->ModifyStyle(0, WS_GROUP);
    s_radio[3]->ModifyStyle(0, WS_GROUP);
    s_first = make(new CODButton, "First", ODButtonKind::kPush, {100, 10, 180, 34}, kIdFirst);
    s_first->ModifyStyle(0, WS_GROUP);
    s_second = make(new CODButton, "Second", ODButtonKind::kPush, {100, 40, 180, 64}, kIdSecond);
    s_menu = static_cast<CNotingButton*>(
        make(new CNotingButton, "Table", ODButtonKind::kPush, {200, 10, 300, 36}, kIdMenu));
    s_menu->SetMenu(MakeMenu());
    // Choices and the opening notice go to a window other than the parent, so the tests can tell
    // that the set target is used.
    s_menu->SetCommandTarget(s_target->GetSafeHwnd());
    s_menu->SetMenuNotify(s_target->GetSafeHwnd(), kMsgMenuOpening, kNotifyValue);
    s_menu->SetWebAddress("https://example.org/");  // the menu wins
    s_sound_button =
        make(new CODButton, "Sound", ODButtonKind::kPush, {200, 50, 300, 76}, kIdSound);
    // The two sounds take different routes, a file name without a module and a resource id with
    // one, so that both can be seen in the backend's lines.
    s_sound_button->SetHoverSound("hover.wav", nullptr, SND_ASYNC | SND_FILENAME);
    s_sound_button->SetClickSound(MAKEINTRESOURCEA(kClickWave), s_sound->ResourceModule(),
                                  SND_ASYNC | SND_RESOURCE);
    s_cursor_button =
        make(new CODButton, "Cursor", ODButtonKind::kPush, {200, 90, 300, 116}, kIdCursor);
    s_cursor = ODThemeGetCursor(kThemeCursor);
    s_cursor_button->SetButtonCursor(s_cursor);
    // A parent with one button only: disabling it leaves the focus to the parent.
    s_lonely = new CRecordingWnd;
    s_lonely->CreateEx(0, pszClass, "lonely", WS_POPUP | WS_VISIBLE, 480, 40, 120, 60, nullptr,
                       nullptr);
    s_alone = new CODButton;
    s_alone->Create("Alone", ODButtonKind::kPush, {10, 10, 100, 34}, s_lonely, kIdAlone);
    // A parent of another framework: its colour answer is the system's button face.
    s_foreign = ::CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 480, 120, 120, 60, nullptr,
                                  nullptr, nullptr, nullptr);
    s_guest = new CODButton;
    // The parent is a plain STATIC window known only by its handle, so it is wrapped for the call.
    s_guest->Create("Guest", ODButtonKind::kPush, {10, 10, 100, 34}, CWnd::FromHandle(s_foreign),
                    kIdGuest);
    ::SetForegroundWindow(s_parent->GetSafeHwnd());
    // Handles the messages left over from making the windows, so the first test doesn't meet them.
    PumpPending();
  }
  static void TearDownTestSuite() {
    // Buttons go before the windows that hold them, since destroying a parent window destroys its
    // children too. For the same reason the guest is deleted before its foreign parent is
    // destroyed.
    for (CWnd* p : std::vector<CWnd*>{s_radio[0], s_radio[1], s_radio[2], s_radio[3], s_first,
                                      s_second, s_menu, s_sound_button, s_cursor_button, s_alone,
                                      s_guest, s_lonely, s_target, s_parent})
      delete p;
    ::DestroyWindow(s_foreign);
    if (s_cursor) ::DestroyCursor(s_cursor);
    // The manager must let go of the backend before it is deleted, or it would keep a dangling
    // pointer.
    g_soundManager.SetBackend(nullptr);
    delete s_sound;
    ODCtrlUninit();
  }
  // The recorders are shared as well, so what an earlier test left in them is dropped.
  void SetUp() override {
    s_target->heard.clear();
    s_sound->Clear();
  }

  // Clicks the menu button with the real mouse and runs step once its menu is open.
  static void ClickMenuButtonAndThen(std::function<void()> step) {
    // Stored before the timer starts, since a tick uses it. The step has to close the menu, by a
    // key or a choice: the click below doesn't return while the menu is open.
    g_whileOpen = std::move(step);
    ::SetTimer(nullptr, 0, 20, WhileOpen);
    RECT rc;
    s_menu->GetWindowRect(&rc);
    // Clicks land apart: a second one on the same spot would be a double click.
    static int s_nClicks = 0;
    // The clicks go in turn to 20 and 60 pixels from the left edge, and the count carries over
    // from one test to the next.
    real_mouse::MoveTo(rc.left + (s_nClicks++ % 2 ? 60 : 20), rc.top + 10);
    real_mouse::LeftDown();
    real_mouse::LeftUp();  // the click: the menu's loop runs inside it
  }

  static CRecordingSoundBackend* s_sound;
  static CRecordingWnd* s_parent;
  static CRecordingWnd* s_target;
  static CRecordingWnd* s_lonely;
  static CODButton* s_radio[4];
  static CODButton* s_first;
  static CODButton* s_second;
  static CNotingButton* s_menu;
  static CODButton* s_sound_button;
  static CODButton* s_cursor_button;
  static CODButton* s_alone;
  static HWND s_foreign;
  static CODButton* s_guest;
  static HCURSOR s_cursor;
};
CRecordingSoundBackend* ButtonWinTest::s_sound = nullptr;
CRecordingWnd* ButtonWinTest::s_parent = nullptr;
CRecordingWnd* ButtonWinTest::s_target = nullptr;
CRecordingWnd* ButtonWinTest::s_lonely = nullptr;
CODButton* ButtonWinTest::s_radio[4] = {};
CODButton* ButtonWinTest::s_first = nullptr;
CODButton* ButtonWinTest::s_second = nullptr;
CNotingButton* ButtonWinTest::s_menu = nullptr;
CODButton* ButtonWinTest::s_sound_button = nullptr;
CODButton* ButtonWinTest::s_cursor_button = nullptr;
CODButton* ButtonWinTest::s_alone = nullptr;
HWND ButtonWinTest::s_foreign = nullptr;
CODButton* ButtonWinTest::s_guest = nullptr;
HCURSOR ButtonWinTest::s_cursor = nullptr;

TEST_F(ButtonWinTest, RadioGroup_AClickChecksItAndUnchecksTheOthersOfItsGroupOnly) {
  struct Step {
    int nClicked;  // -1: the states are set as given first
    std::vector<int> states;
  };
  // Each row starts from the states the row before left. The first row sets a state that clicking
  // couldn't produce, with two of one group checked, and the click on "Two" must clear both of
  // them. The click on "Other" finds it checked already and changes nothing in the first group.
  const Step steps[] = {
      {-1, {1, 0, 1, 1}},                     // two of the group checked, and the other group's one
      {1, {0, 1, 0, 1}},  {1, {0, 1, 0, 1}},  // a checked radio button stays checked
      {2, {0, 0, 1, 1}},  {3, {0, 0, 1, 1}},
  };
  for (const Step& step : steps) {
    if (step.nClicked < 0) {
      for (int i = 0; i < 4; ++i) s_radio[i]->SetCheck(step.states[size_t(i)], TRUE);
    } else {
      s_radio[step.nClicked]->SendMessage(BM_CLICK);
    }
    std::vector<int> states;
    for (CODButton* p : s_radio) states.push_back(int(p->SendMessage(BM_GETCHECK)));
    EXPECT_EQ(states, step.states) << "after clicking " << step.nClicked;
  }
}

// The face is painted whole by the button: an erase, whatever the parent's
// colour answer, leaves the pixels as they were.
TEST_F(ButtonWinTest, EraseBackground_PaintsNothing) {
  // A strong colour that is easy to tell from a face or a parent's brush if the erase did paint.
  constexpr COLORREF kBefore = RGB(255, 0, 255);
  HDC hScreen = ::GetDC(nullptr);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 120, 40);
  ::ReleaseDC(nullptr, hScreen);
  const HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  // One button has a parent of this framework and the other a system window, so the parent's
  // colour answer differs between the two.
  for (CODButton* p : {s_first, s_guest}) {
    SCOPED_TRACE(p->GetDlgCtrlID());
    HBRUSH hBrush = ::CreateSolidBrush(kBefore);
    const RECT all = {0, 0, 120, 40};
    ::FillRect(hMem, &all, hBrush);
    ::DeleteObject(hBrush);
    // Any answer but 0 tells Windows that the background is dealt with, so it doesn't erase it
    // itself.
    EXPECT_NE(p->SendMessage(WM_ERASEBKGND, WPARAM(hMem)), 0);
    EXPECT_EQ(::GetPixel(hMem, 5, 5), kBefore);
  }
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hMem);
}

TEST_F(ButtonWinTest, SetStyle_PushTypesSetTheDefaultFlag_TheButtonStaysOwnerDrawn) {
  struct Case {
    UINT nStyle;
    BOOL bDefault;
    UINT nDlgCode;
  };
  // The rows build on each other: the check box row expects TRUE only because the row before set
  // the flag, and the radio row FALSE for the same reason.
  const Case cases[] = {
      {BS_DEFPUSHBUTTON, TRUE, DLGC_DEFPUSHBUTTON},
      {BS_CHECKBOX, TRUE, DLGC_DEFPUSHBUTTON},  // other types leave the flag
      {BS_PUSHBUTTON, FALSE, DLGC_UNDEFPUSHBUTTON},
      {BS_AUTORADIOBUTTON, FALSE, DLGC_UNDEFPUSHBUTTON},
  };
  for (const Case& c : cases) {
    s_first->SendMessage(BM_SETSTYLE, c.nStyle, TRUE);
    EXPECT_EQ(s_first->IsDefault(), c.bDefault) << c.nStyle;
    // The type bits must still say owner-drawn, whatever type the message asked for, or the button
    // would lose its own painting.
    EXPECT_EQ(s_first->GetStyle() & 0x1F, UINT(BS_OWNERDRAW)) << c.nStyle;
    const UINT nCode = UINT(s_first->SendMessage(WM_GETDLGCODE));
    EXPECT_EQ(nCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON), c.nDlgCode) << c.nStyle;
    EXPECT_FALSE(nCode & DLGC_RADIOBUTTON);
  }
  EXPECT_TRUE(s_radio[0]->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON);
}

TEST_F(ButtonWinTest, Disable_MovesTheFocusToTheNextTabStop_OrToTheParent) {
  s_first->SetFocus();
  s_first->EnableWindow(FALSE);
  EXPECT_EQ(::GetFocus(), s_second->GetSafeHwnd());
  // The focus is put on a button that isn't the one to be disabled.
  s_radio[3]->SetFocus();
  // Enabled first, so that the next call is a real change from enabled to disabled.
  s_first->EnableWindow(TRUE);
  s_first->EnableWindow(FALSE);  // without the focus, the focus still moves on
  EXPECT_EQ(::GetFocus(), s_second->GetSafeHwnd());
  s_first->EnableWindow(TRUE);
  ::SetForegroundWindow(s_lonely->GetSafeHwnd());
  // This parent has no other button to take the focus, so it takes it itself.
  s_alone->SetFocus();
  s_alone->EnableWindow(FALSE);
  EXPECT_EQ(::GetFocus(), s_lonely->GetSafeHwnd());
  s_alone->EnableWindow(TRUE);
  ::SetForegroundWindow(s_parent->GetSafeHwnd());
}

TEST_F(ButtonWinTest, DropDownMenu_OpensUnderTheButton_TheChoiceGoesToTheTarget_NothingLeft) {
  // Once to have the menu's classes and brushes made, then counted.
  ClickMenuButtonAndThen([] { TapKey(VK_ESCAPE); });
  // The first opening may create things that are kept for later ones. Taking the counts only after
  // it keeps those from looking like a leak.
  PumpPending();
  s_target->heard.clear();
  const DWORD nGdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD nUser = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
  const int nWindows = ThreadWindowCount();
  RECT rcButton, rcMenu = {};
  s_menu->GetWindowRect(&rcButton);
  BOOL bOpenWhileTracked = FALSE;
  ODButtonFace faceWhileTracked = ODButtonFace::kNormal;
  // The step can use the locals by reference, because it runs while this call is still waiting for
  // the menu to close.
  ClickMenuButtonAndThen([&] {
    const HWND hMenu = OpenMenuWindow();
    ::GetWindowRect(hMenu, &rcMenu);
    bOpenWhileTracked = s_menu->IsMenuOpen();
    ::UpdateWindow(s_menu->GetSafeHwnd());
    // Read after the button has been made to repaint, so it is the face drawn while the menu is
    // open.
    faceWhileTracked = s_menu->GetLastFace();
    HMENU hSub = s_menu->GetMenu()->GetSubMenuAt(0)->GetSafeHmenu();
    // The rectangle is in screen coordinates, so its middle can be given to the mouse as it is.
    // Position 2 is "Leave the table".
    RECT rcItem = {};
    ::GetMenuItemRect(nullptr, hSub, 2, &rcItem);
    real_mouse::Send(MOUSEEVENTF_MOVE, (rcItem.left + rcItem.right) / 2,
                     (rcItem.top + rcItem.bottom) / 2);
    real_mouse::Send(MOUSEEVENTF_LEFTDOWN);
    real_mouse::Send(MOUSEEVENTF_LEFTUP);
  });
  // The choice may reach the target only after the click has returned, so messages are handled
  // until both the notice and the command are there.
  ASSERT_TRUE(PumpUntil([] { return s_target->heard.size() >= 2; }, 5000));
  EXPECT_EQ(rcMenu.left, rcButton.left);
  EXPECT_EQ(rcMenu.top, rcButton.bottom);
  EXPECT_TRUE(bOpenWhileTracked);
  EXPECT_EQ(faceWhileTracked, ODButtonFace::kPressed);
  EXPECT_FALSE(s_menu->IsMenuOpen());
  // The opening notice carries the sub-menu's object in wParam, not its handle, and the value set
  // for it in lParam.
  const WPARAM pSub = reinterpret_cast<WPARAM>(s_menu->GetMenu()->GetSubMenuAt(0));
  const std::vector<Heard> expected = {{kMsgMenuOpening, pSub, kNotifyValue},
                                       {WM_COMMAND, MAKEWPARAM(kCmdLeave, 0), 0}};
  EXPECT_EQ(s_target->heard, expected);
  EXPECT_EQ(s_menu->nOpened, 0);  // a button with a menu opens no address
  PumpPending();
  EXPECT_EQ(OpenMenuWindow(), nullptr);
  // With the menu closed, the windows, GDI objects and user objects must be back at the counts
  // taken before it opened.
  EXPECT_EQ(ThreadWindowCount(), nWindows);
  EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), nGdi);
  EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS), nUser);
}

TEST_F(ButtonWinTest, DropDownMenu_ClosedWithoutAChoicePostsNothing) {
  ClickMenuButtonAndThen([] { TapKey(VK_ESCAPE); });
  PumpPending();
  // Only the opening notice is there: escape must not leave a command behind.
  ASSERT_EQ(s_target->heard.size(), 1u);
  EXPECT_EQ(s_target->heard[0].nMessage, UINT(kMsgMenuOpening));
  EXPECT_FALSE(s_menu->IsMenuOpen());
}

TEST_F(ButtonWinTest, MenuChar_FindsTheMnemonicOfTheConvertedSubMenuOnly) {
  HMENU hSub = s_menu->GetMenu()->GetSubMenuAt(0)->GetSafeHmenu();
  // This menu has an item with the same mnemonic, so the answer 0 for it shows that the handle
  // decides.
  HMENU hOther = ::CreatePopupMenu();
  ::AppendMenuA(hOther, MF_STRING, 9, "&Leave");
  // The message carries the key and the menu's flags in wParam and its handle in lParam. The
  // answer holds the item's position in the low word and what to do in the high word, so 'l' gives
  // position 2 with MNC_EXECUTE. 0 leaves the key to the system.
  struct Case {
    const char* pszName;
    char cKey;
    UINT nFlags;
    HMENU hMenu;
    LRESULT nAnswer;
  };
  const Case cases[] = {
      {"the second item", 'l', MF_POPUP, hSub, MAKELRESULT(2, MNC_EXECUTE)},
      {"either case", 'D', MF_POPUP, hSub, MAKELRESULT(0, MNC_EXECUTE)},
      {"no such mnemonic", 'x', MF_POPUP, hSub, 0},
      {"not a pop-up", 'l', 0, hSub, 0},
      {"another menu", 'l', MF_POPUP, hOther, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        s_menu->SendMessage(WM_MENUCHAR, MAKEWPARAM(WORD(c.cKey), WORD(c.nFlags)), LPARAM(c.hMenu)),
        c.nAnswer)
        << c.pszName;
  ::DestroyMenu(hOther);
}

TEST_F(ButtonWinTest, MeasureItem_TheMenusItemsAreMeasuredByTheMenu) {
  const CODBitmapMenu* pSub = s_menu->GetMenu()->GetSubMenuAt(0);
  // The last field ties the request to the menu's own record of its first item. The second request
  // below has no record and an unknown id, so its sizes must stay 0.
  MEASUREITEMSTRUCT mine = {ODT_MENU, 0, kCmdDeal,
                            0,        0, reinterpret_cast<ULONG_PTR>(pSub->GetRecord(0))};
  s_menu->SendMessage(WM_MEASUREITEM, 0, LPARAM(&mine));
  EXPECT_GT(mine.itemHeight, 0u);
  EXPECT_GT(mine.itemWidth, 0u);
  MEASUREITEMSTRUCT other = {ODT_MENU, 0, 999, 0, 0, 0};
  s_menu->SendMessage(WM_MEASUREITEM, 0, LPARAM(&other));
  EXPECT_EQ(other.itemHeight, 0u);
}

TEST_F(ButtonWinTest, Sounds_HoverPlaysOnEnteringOnly_ClickPlaysEachTime_OffPlaysNothing) {
  RECT rc;
  s_sound_button->GetWindowRect(&rc);
  real_mouse::MoveTo(rc.left + 10, rc.top + 10);
  // Moving within the button is no new entry, so the hover sound is heard once.
  real_mouse::MoveTo(rc.left + 30, rc.top + 12);  // still over it: no second hover
  s_sound_button->SendMessage(BM_CLICK);
  PumpPending();
  real_mouse::MoveTo(5, 5);
  // Leaving is noticed a little later. Without this wait the next move might not count as an
  // entry, and the silence would prove nothing.
  ASSERT_TRUE(PumpUntil([] { return !s_sound_button->IsHover(); }, 5000));
  g_soundManager.SetEnabled(FALSE);
  real_mouse::MoveTo(rc.left + 10, rc.top + 10);
  s_sound_button->SendMessage(BM_CLICK);
  PumpPending();
  // Turned on again for the other tests, and only then is the mouse moved away.
  g_soundManager.SetEnabled(TRUE);
  real_mouse::MoveTo(5, 5);
  // Two lines in all: the first entry and the first click. The second entry and click fell in the
  // time when the sound was off.
  const std::vector<std::string> expected = {"PlaySound file hover.wav async",
                                             "PlaySound resource 7 module async"};
  EXPECT_EQ(s_sound->Lines(), expected);
}

TEST_F(ButtonWinTest, SetCursor_TheButtonsOwnCursor_ElseTheDefault) {
  const LRESULT r = s_cursor_button->SendMessage(
      WM_SETCURSOR, WPARAM(s_cursor_button->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // TRUE stops Windows from going on to set another cursor.
  EXPECT_EQ(r, TRUE);
  EXPECT_EQ(::GetCursor(), s_cursor);
  // A button without a cursor of its own must not keep the one just set by its neighbour.
  s_second->SendMessage(WM_SETCURSOR, WPARAM(s_second->GetSafeHwnd()),
                        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(::GetCursor(), s_cursor);
}

TEST_F(ButtonWinTest, SysColorChange_TakesTheThemeColoursAgain) {
  // The theme's colour is global, so it is kept and put back. The second message then makes the
  // shared button take the old value again.
  const COLORREF crKept = g_odButton.crBkOut;
  g_odButton.crBkOut = RGB(9, 8, 7);
  s_second->SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(s_second->GetColor(2), RGB(9, 8, 7));
  g_odButton.crBkOut = crKept;
  s_second->SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(s_second->GetColor(2), crKept);
}

}  // namespace
