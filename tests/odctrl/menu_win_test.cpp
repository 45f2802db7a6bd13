// The owner-draw popup menu under Wine: a menu with a sub-menu opens, follows
// the mouse and the keys, posts the chosen command to its owner and leaves no
// window or GDI object behind; its border, strip, icons, arrows and tip show
// the sample theme's images, and it follows a theme change. The bitmap menu
// converts, finds and draws its items.
#include "framework/paint/zq_dib_surface.h"
#include "framework/paint/zq_pixel565.h"
#include "odctrl/od_bitmap_menu.h"
#include "odctrl/od_class_settings.h"
#include "odctrl/od_menu.h"
#include "odctrl/od_theme_wnd.h"
#include "outside/odctrlres/odctrl_res_ids.h"

#include "tests/art/png_writer.h"
#include "tests/art/screen_capture.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives real menu windows on the desktop and checks them by state, by window handle and by pixel.
// The cases share one loaded theme and one visible owner window, which records the command ids it
// receives. Input for a CODMenu goes in with SendMessage, so hover state can be read straight
// afterwards, while delayed openings, posted commands and paints are waited for by pumping
// messages. Root menus delete themselves when their window goes, so a case copies the window
// handles first and leaves the pointer alone after closing. A system menu blocks in its own loop,
// so timer callbacks press its keys and look at its pixels.
enum : UINT { kCmdOpen = 1001, kCmdMore = 1002, kCmdDeep = 2001 };

// Allows each channel a difference of up to 8, because a colour that passes through a 16-bit
// surface keeps only five or six bits per channel. RGB(30, 160, 90) and RGB(24, 160, 88) differ by
// 6, 0 and 2 and count as equal.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 8 &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 8 &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 8;
}

std::string Hex(COLORREF c) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return sz;
}

// Ctrl held or not, for the keys sent to a menu.
void SetCtrl(bool bDown) {
  // The whole table is read first so that only the Ctrl entry changes. It is this thread's table,
  // the one GetKeyState reads, and the high bit 0x80 means held.
  BYTE keys[256];
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = bDown ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

class CRecordingOwner : public CWnd {
 public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    // The low word of wParam is the command id; the high word tells a menu from an accelerator or
    // a control and is dropped here.
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  // Windows asks a menu's owner for the size and the drawing of owner-drawn items. What the bitmap
  // menu does not take, by returning false, goes on to CWnd, here and in OnDrawItem.
  void OnMeasureItem(int nId, LPMEASUREITEMSTRUCT lpMIS) override {
    if (!CODBitmapMenu::MeasureItem(lpMIS)) CWnd::OnMeasureItem(nId, lpMIS);
  }
  void OnDrawItem(int nId, LPDRAWITEMSTRUCT lpDIS) override {
    if (!CODBitmapMenu::DrawItem(lpDIS)) CWnd::OnDrawItem(nId, lpDIS);
  }
};

// Keys for the system menu loop, one per tick, to the open menu window.
std::vector<UINT> g_keys;
size_t g_nKey = 0;
// TrackPopupMenu does not return while the menu is open, but its loop still dispatches timer
// messages, so the keys come from here. "#32768" is the window class of system menus. A tick that
// finds no menu window returns before g_nKey moves, so no key is lost while the menu is still
// opening.
void CALLBACK PressNextKey(HWND, UINT, UINT_PTR, DWORD) {
  HWND hMenuWnd = ::FindWindowA("#32768", nullptr);
  if (!hMenuWnd || g_nKey >= g_keys.size()) return;
  ::PostMessageA(hMenuWnd, WM_KEYDOWN, g_keys[g_nKey++], 0);
}

BOOL CALLBACK CountWindow(HWND, LPARAM lParam) {
  ++*reinterpret_cast<int*>(lParam);
  // TRUE keeps the enumeration going; FALSE would stop the count at the first window.
  return TRUE;
}

struct Counts {
  int nWindows;
  DWORD nGdi;
  DWORD nUser;
  bool operator==(const Counts& o) const {
    return nWindows == o.nWindows && nGdi == o.nGdi && nUser == o.nUser;
  }
};

// The window count covers the non-child windows of this thread, while the GDI and USER counts
// cover the whole process. Take the first count before the menu is made, and the second after its
// windows are gone, or the two cannot match.
Counts Take() {
  Counts c = {0, ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS),
              ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)};
  ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, LPARAM(&c.nWindows));
  return c;
}

class MenuWinTest : public ::testing::Test {
 protected:
  static std::string SampleTheme() {
    return ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini";
  }
  static void SetUpTestSuite() {
    // The theme is loaded once for the whole suite, before a menu exists. A case that loads
    // another theme has to put this one back.
    ODCtrlInit(SampleTheme().c_str(), 1);
    s_owner = new CRecordingOwner;
    s_owner->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "owner",
                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr);
    ::SetForegroundWindow(s_owner->GetSafeHwnd());
    PumpPending();
  }
  static void TearDownTestSuite() {
    // The reverse order of the set-up: the owner window goes first, then the controls' shared
    // state. CWnd's destructor destroys the window.
    delete s_owner;
    ODCtrlUninit();
  }
  void SetUp() override {
    // The owner outlives the single case, so commands left by an earlier one would spoil the
    // comparisons.
    s_owner->commands.clear();
    SetCtrl(false);
    ::SetCursorPos(2, 2);  // over no menu: only the cases' own moves hover
  }

  // A root menu made with new, deleting itself; "More" opens a sub-menu.
  static CODMenu* MakeMenu() {
    CODMenu* pRoot = new CODMenu;
    pRoot->SetAutoDelete(TRUE);
    EXPECT_TRUE(pRoot->Create(s_owner, 1, FALSE));
    pRoot->AddItem("Open", kCmdOpen, "", FALSE, 0);
    pRoot->AddItem("", 0, "", FALSE, 0);
    // AddItem returns the slot, and a separator takes one too: "Open" is 0, the separator 1 and
    // "More" 2. Other cases use these numbers directly.
    const int nMore = pRoot->AddItem("More", kCmdMore, "", FALSE, 0);
    auto pSub = std::make_unique<CODMenu>();
    EXPECT_TRUE(pSub->Create(pRoot, 1, FALSE));
    pSub->AddItem("Deep", kCmdDeep, "", FALSE, 0);
    // Ownership of the sub-menu passes to the root here, so callers reach it through GetSubMenu
    // and do not delete it.
    pRoot->SetSubMenu(0, nMore, std::move(pSub));
    return pRoot;
  }
  static POINT Centre(const RECT& rc) {
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // Takes a point in the menu's client area. The real cursor is moved as well as the message sent,
  // so that code asking for the cursor position and code reading the message see the same place.
  // SendMessage returns after the handler has run, so hover state can be checked on the next line.
  static void Move(CODMenu* pMenu, POINT pt) {
    POINT screen = pt;
    ::ClientToScreen(pMenu->GetSafeHwnd(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    pMenu->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  }

  static CRecordingOwner* s_owner;
};
CRecordingOwner* MenuWinTest::s_owner = nullptr;

TEST_F(MenuWinTest, MenuIsAnOwnedPopupNotAChild) {
  CODMenu* pMenu = MakeMenu();
  // The handle is kept because pMenu is no longer valid after DestroyWindow: the menu was made
  // with auto-delete on.
  HWND hMenu = pMenu->GetSafeHwnd();
  EXPECT_EQ(::GetWindow(hMenu, GW_OWNER), s_owner->GetSafeHwnd());
  // The owner of a popup is not its parent. WS_POPUP without WS_CHILD lets the menu reach beyond
  // the owner's client area, while GW_OWNER still ties the two together.
  const LONG_PTR style = ::GetWindowLongPtrA(hMenu, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CHILD);
  char name[16] = "";
  ::GetWindowTextA(hMenu, name, sizeof name);
  EXPECT_STREQ(name, "ODMenu");
  EXPECT_EQ(pMenu->Create(s_owner, -1, FALSE), FALSE);
  pMenu->DestroyWindow();
  EXPECT_FALSE(::IsWindow(hMenu));
}

TEST_F(MenuWinTest, SubMenuOpensOnHoverAndItsCommandReachesTheOwner) {
  // Counted before MakeMenu, so that everything the menu and its sub-menu create has to be gone
  // again at the end.
  const Counts before = Take();
  CODMenu* pMenu = MakeMenu();
  HWND hMenu = pMenu->GetSafeHwnd();
  ASSERT_TRUE(pMenu->TrackPopup(0, 60, 60, s_owner));
  EXPECT_TRUE(::IsWindowVisible(hMenu));
  CODMenu* pSub = pMenu->GetSubMenu(0, 2);
  ASSERT_NE(pSub, nullptr);
  HWND hSub = pSub->GetSafeHwnd();
  Move(pMenu, Centre(pMenu->GetItemRect(0, 0)));
  EXPECT_EQ(pMenu->GetItem(0, 0)->GetState(), OD_MIS_HOVER);
  Move(pMenu, Centre(pMenu->GetItemRect(0, 2)));
  // Moving on to "More" must clear the highlight of the item left behind.
  EXPECT_EQ(pMenu->GetItem(0, 0)->GetState(), OD_MIS_NORMAL);
  // Hovering does not open the sub-menu within the mouse message; it opens later from the message
  // loop, hence the wait of up to three seconds.
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hSub) != FALSE; }, 3000));
  const POINT deep = Centre(pSub->GetItemRect(0, 0));
  Move(pSub, deep);
  pSub->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(deep.x, deep.y));
  // The tree goes at once from the screen, its windows from the message loop.
  EXPECT_FALSE(::IsWindowVisible(hMenu));
  EXPECT_FALSE(::IsWindowVisible(hSub));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu) && !::IsWindow(hSub); }, 2000));
  // The command is posted, not sent, so it reaches the owner only when messages are pumped.
  ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
  EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdDeep}));
  // Lets messages left over from the closing run out before the counts are compared.
  PumpPending();
  EXPECT_TRUE(Take() == before);
}

TEST_F(MenuWinTest, ClickOnTheSeparatorOrTheSubMenuItemPostsNothing) {
  CODMenu* pMenu = MakeMenu();
  HWND hMenu = pMenu->GetSafeHwnd();
  pMenu->TrackPopup(0, 60, 60, s_owner);
  RECT sep = pMenu->GetItemRect(0, 1);
  // A separator is only a few pixels high, so the point is set from its corner, two pixels down,
  // instead of from its middle.
  const POINT pt = {sep.left + 20, sep.top + 2};
  pMenu->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  const POINT more = Centre(pMenu->GetItemRect(0, 2));
  pMenu->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(more.x, more.y));
  // Both clicks must leave the menu open; only then is pMenu still valid for the Esc that follows.
  EXPECT_TRUE(::IsWindow(hMenu));
  pMenu->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(::IsWindow(hMenu));
  // A command posted by mistake would still be in the queue, so the queue is emptied before the
  // list is checked.
  PumpPending();
  EXPECT_TRUE(s_owner->commands.empty());
}

TEST_F(MenuWinTest, KeysSkipTheSeparatorAndEnterChooses) {
  const Counts before = Take();
  CODMenu* pMenu = MakeMenu();
  HWND hMenu = pMenu->GetSafeHwnd();
  pMenu->TrackPopup(0, 60, 60, s_owner);
  pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  // With nothing hovered yet, the first Down lands on slot 0.
  EXPECT_EQ(pMenu->GetHoverItem(), 0);
  pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(pMenu->GetHoverItem(), 2);  // over the separator
  pMenu->SendMessage(WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(pMenu->GetHoverItem(), 0);
  pMenu->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  // A choice made in the root destroys its window before SendMessage returns, so no pumping is
  // needed here. The command is still posted, which the next line waits for.
  EXPECT_FALSE(::IsWindow(hMenu));
  ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
  EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdOpen}));
  EXPECT_TRUE(Take() == before);
}

TEST_F(MenuWinTest, RootNearTheRightEdgeOpensLeftOfThePoint) {
  CODMenu* pMenu = MakeMenu();
  // Only two pixels remain to the right of this point, so the menu cannot open rightwards. On a
  // screen 1024 wide the point is at 1022, and the menu's right edge must be there too.
  const int nRight = ::GetSystemMetrics(SM_CXSCREEN) - 2;
  pMenu->TrackPopup(0, nRight, 60, s_owner);
  RECT rc;
  ::GetWindowRect(pMenu->GetSafeHwnd(), &rc);
  EXPECT_EQ(rc.right, nRight);
  pMenu->DestroyWindow();
}

// A sub-menu that logs when its click handler returns and when it is deleted.
std::vector<std::string> g_log;
class CLoggingMenu : public CODMenu {
 public:
  ~CLoggingMenu() override { g_log.push_back("deleted"); }

 protected:
  // Logs to a global and touches no member after the base handler. If the choice deleted this
  // object inside the base call, the log would read "deleted" before "handler returned".
  void OnLButtonUp(UINT nFlags, CPoint point) override {
    CODMenu::OnLButtonUp(nFlags, point);
    g_log.push_back("handler returned");
  }
};

TEST_F(MenuWinTest, SubMenuChoice_DeletesTheSubMenuOnlyAfterItsHandlerReturned) {
  CODMenu* pMenu = new CODMenu;
  pMenu->SetAutoDelete(TRUE);
  ASSERT_TRUE(pMenu->Create(s_owner, 1, FALSE));
  pMenu->AddItem("More", kCmdMore, "", FALSE, 0);
  auto pSub = std::make_unique<CLoggingMenu>();
  ASSERT_TRUE(pSub->Create(pMenu, 1, FALSE));
  pSub->AddItem("Deep", kCmdDeep, "", FALSE, 0);
  // The plain pointer is taken before the move empties pSub; it stays valid as long as the parent
  // keeps the sub-menu.
  CODMenu* pDeep = pSub.get();
  pMenu->SetSubMenu(0, 0, std::move(pSub));
  HWND hMenu = pMenu->GetSafeHwnd(), hSub = pDeep->GetSafeHwnd();
  pMenu->TrackPopup(0, 60, 60, s_owner);
  pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  // The Right key opens the sub-menu within the message, unlike hovering, so its visibility is
  // asserted without a wait.
  pMenu->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  ASSERT_TRUE(::IsWindowVisible(hSub));
  g_log.clear();
  const POINT deep = Centre(pDeep->GetItemRect(0, 0));
  ::SendMessageA(hSub, WM_LBUTTONUP, 0, MAKELPARAM(deep.x, deep.y));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu) && !::IsWindow(hSub); }, 2000));
  // The click handler is a method of the sub-menu itself, so the order matters: deleting the
  // object first would leave the handler running on freed memory.
  EXPECT_EQ(g_log, (std::vector<std::string>{"handler returned", "deleted"}));
  ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
  EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdDeep}));
}

// Two columns: "A", a separator, "B", "C" and "D", "E" (its command goes
// with a sub-menu it does not have), a separator, "F".
enum : UINT { kCmdA = 11, kCmdB, kCmdC, kCmdD, kCmdE, kCmdF };
// The slots are A 0, separator 1, B 2, C 3 in the first column and D 0, E 1, separator 2, F 3 in
// the second. Only "E" gets TRUE as its fourth argument, the flag that lets Ctrl with a digit
// choose it.
CODMenu* MakeTwoColumns(CWnd* pOwner) {
  CODMenu* pMenu = new CODMenu;
  pMenu->SetAutoDelete(TRUE);
  EXPECT_TRUE(pMenu->Create(pOwner, 2, FALSE));
  pMenu->AddItem("A", kCmdA, "", FALSE, 0);
  pMenu->AddItem("", 0, "", FALSE, 0);
  pMenu->AddItem("B", kCmdB, "", FALSE, 0);
  pMenu->AddItem("C", kCmdC, "", FALSE, 0);
  pMenu->AddItem("D", kCmdD, "", FALSE, 1);
  pMenu->AddItem("E", kCmdE, "", TRUE, 1);
  pMenu->AddItem("", 0, "", FALSE, 1);
  pMenu->AddItem("F", kCmdF, "", FALSE, 1);
  return pMenu;
}

TEST_F(MenuWinTest, Keys_HomeEndDigitsAndArrowsMoveAcrossColumns) {
  struct Step {
    const char* pszWhat;
    UINT nKey;
    bool bCtrl;
    int nColumn, nSlot;  // the hover item afterwards
  };
  // Each step starts where the one before left the hover, so steps cannot be reordered or removed
  // alone. Digits count the items of the hovered column without separators: in the second column 3
  // passes D and E and lands on F in slot 3, and in the first column 2 lands on B in slot 2.
  const Step steps[] = {
      {"Home", VK_HOME, false, 0, 0},
      {"End", VK_END, false, 1, 3},
      {"Down after the last column", VK_DOWN, false, 0, 0},
      {"Up before the first column", VK_UP, false, 1, 3},
      {"Up over the separator", VK_UP, false, 1, 1},
      {"Up", VK_UP, false, 1, 0},
      {"Up into the previous column", VK_UP, false, 0, 3},
      {"Down into the next column", VK_DOWN, false, 1, 0},
      {"Tab", VK_TAB, false, 1, 1},
      {"Down over the separator", VK_DOWN, false, 1, 3},
      {"Backspace", VK_BACK, false, 1, 1},
      {"1 in the hover column", '1', false, 1, 0},
      {"3 counts no separator", '3', false, 1, 3},
      {"0 with fewer than ten items", '0', false, 1, 3},
      {"Home again", VK_HOME, false, 0, 0},
      {"2", '2', false, 0, 2},
      {"Ctrl+2 on an item without the flag", '2', true, 0, 2},
  };
  CODMenu* pMenu = MakeTwoColumns(s_owner);
  HWND hMenu = pMenu->GetSafeHwnd();
  pMenu->TrackPopup(0, 60, 60, s_owner);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.pszWhat);
    // Ctrl is held only for this one message, so that the next step starts without it.
    SetCtrl(step.bCtrl);
    pMenu->SendMessage(WM_KEYDOWN, step.nKey, 1);
    SetCtrl(false);
    // Stops the case if a key closed the menu, since pMenu would then point to a deleted object.
    ASSERT_TRUE(::IsWindow(hMenu));
    EXPECT_EQ(pMenu->GetHoverColumn(), step.nColumn);
    EXPECT_EQ(pMenu->GetHoverItem(), step.nSlot);
    // The hover item alone is highlighted.
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < pMenu->GetSlotCount(c); ++i) {
        // A slot that yields no item has no state to compare and is passed over.
        if (const CODMenuItem* pItem = pMenu->GetItem(c, i)) {
          EXPECT_EQ(pItem->GetState() == OD_MIS_HOVER, c == step.nColumn && i == step.nSlot)
              << c << "," << i;
        }
      }
    }
  }
  EXPECT_TRUE(s_owner->commands.empty());
  // Ctrl+2 in the second column: "E" carries the flag and has no sub-menu.
  pMenu->SendMessage(WM_KEYDOWN, VK_END, 1);
  SetCtrl(true);
  // End has put the hover on "F" in the second column, so 2 means "E" there. Having the flag, it
  // is chosen at once: the menu closes and command 15 is posted.
  pMenu->SendMessage(WM_KEYDOWN, '2', 1);
  SetCtrl(false);
  EXPECT_FALSE(::IsWindow(hMenu));
  ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
  EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdE}));
}

TEST_F(MenuWinTest, KeyboardOpensASecondColumnsSubMenuWhereTheMouseDoes) {
  CODMenu* pMenu = MakeTwoColumns(s_owner);
  auto pSub = std::make_unique<CODMenu>();
  ASSERT_TRUE(pSub->Create(pMenu, 1, FALSE));
  pSub->AddItem("Deep", kCmdDeep, "", FALSE, 0);
  CODMenu* pDeep = pSub.get();
  // Slot 1 of the second column. With a sub-menu in place the item opens it instead of sending its
  // own command.
  pMenu->SetSubMenu(1, 1, std::move(pSub));  // "E"
  HWND hSub = pDeep->GetSafeHwnd();
  pMenu->TrackPopup(0, 60, 60, s_owner);
  pMenu->SendMessage(WM_KEYDOWN, VK_END, 1);
  // End goes to "F" in slot 3, and Up passes the separator in slot 2 to reach "E" in slot 1.
  pMenu->SendMessage(WM_KEYDOWN, VK_UP, 1);
  ASSERT_EQ(pMenu->GetHoverColumn(), 1);
  ASSERT_EQ(pMenu->GetHoverItem(), 1);
  pMenu->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  ASSERT_TRUE(::IsWindowVisible(hSub));
  // Opening by key also highlights the first item of the sub-menu, so that the keys can go on from
  // there.
  EXPECT_EQ(pDeep->GetItem(0, 0)->GetState(), OD_MIS_HOVER);
  RECT byKey, byMouse, column;
  ::GetWindowRect(hSub, &byKey);
  pDeep->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  // Left only hides the sub-menu and gives the focus back to its parent. The window lives on, and
  // the same handle is used below for the opening by mouse.
  EXPECT_FALSE(::IsWindowVisible(hSub));
  EXPECT_EQ(::GetFocus(), pMenu->GetSafeHwnd());
  // The keys left "E" highlighted: the mouse comes to it from another item.
  Move(pMenu, Centre(pMenu->GetItemRect(0, 0)));
  Move(pMenu, Centre(pMenu->GetItemRect(1, 1)));
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hSub) != FALSE; }, 3000));
  ::GetWindowRect(hSub, &byMouse);
  // The second column's right edge on the screen.
  column = pMenu->GetHoverRect(1, 1);
  ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&column), 2);
  // The hover rectangle has been mapped from client to screen coordinates, as GetWindowRect
  // reports the sub-menu in screen coordinates. Both ways of opening must put it against the right
  // edge of the second column, not of the first.
  EXPECT_EQ(byKey.left, column.right);
  EXPECT_EQ(byMouse.left, column.right);
  EXPECT_LE(std::abs(byKey.top - byMouse.top), 2);  // the spacing above the slot
  pMenu->DestroyWindow();
}

// The sample theme's images (tools/art/odctrl_art.py).
constexpr COLORREF kEdgeLeft = RGB(200, 30, 120), kEdgeRight = RGB(30, 90, 200);
constexpr COLORREF kEdgeTop = RGB(230, 200, 20), kEdgeBottom = RGB(20, 150, 60);
constexpr COLORREF kCornerLT = RGB(250, 120, 0), kCornerRT = RGB(0, 200, 200);
constexpr COLORREF kCornerLB = RGB(140, 0, 200), kCornerRB = RGB(90, 60, 20);
constexpr COLORREF kStrip = RGB(60, 40, 110), kStripMark = RGB(240, 220, 250);
constexpr COLORREF kIconFrames[2] = {RGB(220, 60, 40), RGB(40, 200, 230)};
constexpr COLORREF kArrow = RGB(16, 96, 48);
constexpr COLORREF kKeyedGreen = RGB(0, 176, 80), kField = RGB(252, 244, 224);
// Measured from the strip's corner, not the window's. With margins of 3 the middle of this 12 x 12
// square is probed at 3 + 2 + 6 = 11 across and 3 + 30 + 6 = 39 down.
constexpr RECT kExtraAt = {2, 30, 14, 42};  // in the left strip
const char kDealTip[] = "Deal the cards again";
const char kMenuTip[] = "Zendral menu";

struct PixelProbe {
  const char* pszWhere;
  POINT pt;  // in the menu window
  COLORREF cr;
};

// The window's pixels once they are what the test waits for: the menu
// paints as its messages come.
std::unique_ptr<DibSurface> ShotWhen(HWND hWnd,
                                     const std::function<bool(const DibSurface&)>& ready) {
  std::unique_ptr<DibSurface> shot;
  const UINT_PTR nTick = ::SetTimer(nullptr, 0, 20, nullptr);  // wakes the pump to look again
  // Each look replaces the last capture. When the time runs out the latest one is returned
  // although it did not satisfy the condition, so callers have to check the result again.
  PumpUntil([&] { return ready(*(shot = CaptureWindow(hWnd, CaptureFrom::kOwnDc))); }, 3000);
  ::KillTimer(nullptr, nTick);
  return shot;
}

int CountMisses(const DibSurface& shot, const std::vector<PixelProbe>& probes) {
  int nMisses = 0;
  for (const PixelProbe& p : probes) nMisses += Near(shot.Pixel(p.pt.x, p.pt.y), p.cr) ? 0 : 1;
  return nMisses;
}

// The probes that still miss once the window shows them all, or the time is up.
int Misses(HWND hWnd, const std::vector<PixelProbe>& probes,
           std::unique_ptr<DibSurface>* pShot = nullptr) {
  auto shot = ShotWhen(hWnd, [&](const DibSurface& s) { return CountMisses(s, probes) == 0; });
  for (const PixelProbe& p : probes) {
    const COLORREF c = shot->Pixel(p.pt.x, p.pt.y);
    // After the wait every probe is judged on the same final capture, so a failure names each
    // wrong place with the colour found there.
    EXPECT_TRUE(Near(c, p.cr)) << p.pszWhere << " at " << p.pt.x << "," << p.pt.y << ": " << Hex(c)
                               << ", not " << Hex(p.cr);
  }
  const int nMisses = CountMisses(*shot, probes);
  // The capture is handed over last, after its final use; callers that do not want it leave pShot
  // null.
  if (pShot) *pShot = std::move(shot);
  return nMisses;
}

// The menu the look tests share: asked for margins (the edge images take
// them over), the left strip with a keyed extra image, the field tile as the
// background image, an animated icon on "Deal again" with a tip, a
// separator, and "More" with its arrow image and a sub-menu.
CODMenu* MakeSkinnedMenu(CWnd* pOwner, int* pnIcon) {
  CODMenu* pMenu = new CODMenu;
  pMenu->SetAutoDelete(TRUE);
  // Set before Create: the tip's tool already carries this text when the menu is first looked at.
  pMenu->SetDefaultTip(kMenuTip);
  EXPECT_TRUE(pMenu->Create(pOwner, 1, FALSE));
  pMenu->SetMargins({1, 1, 1, 1});
  pMenu->SetStripOn(CODMenu::kStripLeft, TRUE);
  pMenu->GetStrip(CODMenu::kStripLeft).m_image.LoadSpec("0,158", OD_DRAW_CELL);
  pMenu->SetBackImage("0,105");
  *pnIcon = pMenu->AddImage("0,159,-1,2,1,2,60");
  // These two are added after the icon on purpose: the look test needs the icon to have index 0.
  // AddImage returns an index, and GetOwnedImage turns it into the pointer that the strip, the
  // icon and the arrow take.
  const int nArrow = pMenu->AddImage("0,180,0");
  const int nKeyed = pMenu->AddImage("0,102,0");
  pMenu->GetStrip(CODMenu::kStripLeft).m_extras.push_back({pMenu->GetOwnedImage(nKeyed), kExtraAt});
  pMenu->AddItem("Deal again", kCmdOpen, kDealTip, FALSE, 0);
  pMenu->GetItem(0, 0)->SetIcon(pMenu->GetOwnedImage(*pnIcon));
  pMenu->AddItem("", 0, "", FALSE, 0);
  pMenu->AddItem("More", kCmdMore, "", FALSE, 0);
  pMenu->GetItem(0, 2)->SetArrow(pMenu->GetOwnedImage(nArrow));
  auto pSub = std::make_unique<CODMenu>();
  EXPECT_TRUE(pSub->Create(pMenu, 1, FALSE));
  pSub->AddItem("Deep", kCmdDeep, "", FALSE, 0);
  pMenu->SetSubMenu(0, 2, std::move(pSub));
  return pMenu;
}

TEST_F(MenuWinTest, Looks_EdgeImagesStripIconAndArrowShowTheirPixels) {
  int nIcon = -1;
  CODMenu* pMenu = MakeSkinnedMenu(s_owner, &nIcon);
  ASSERT_EQ(nIcon, 0);  // its animation runs on the menu's timer 0
  pMenu->TrackPopup(0, 200, 200, s_owner);
  // The margins of 1 asked for in MakeSkinnedMenu have given way to 3, 3, 4 and 5 from the edge
  // images.
  const RECT margins = pMenu->GetMargins();
  EXPECT_EQ(margins.left, 3);
  EXPECT_EQ(margins.top, 3);
  EXPECT_EQ(margins.right, 4);
  EXPECT_EQ(margins.bottom, 5);
  EXPECT_EQ(pMenu->GetStrip(CODMenu::kStripLeft).m_nThickness, 18);
  // The items start after the left margin and the strip: 3 + 18 = 21.
  EXPECT_EQ(pMenu->GetItemArea().left, 3 + 18);
  HWND hMenu = pMenu->GetSafeHwnd();
  RECT rcMenu;
  ::GetWindowRect(hMenu, &rcMenu);
  const int w = rcMenu.right - rcMenu.left, h = rcMenu.bottom - rcMenu.top;
  const RECT deal = pMenu->GetItemRect(0, 0), more = pMenu->GetItemRect(0, 2);
  // The icon's 14 x 14 cell in the middle of the icon column, the arrow's
  // 6 x 9 picture in the middle of the arrow column.
  const POINT icon = {deal.left + 2, deal.top + 4};
  // The offsets come from columns 18 wide and items 22 high. The icon has (18 - 14) / 2 = 2 beside
  // it and (22 - 14) / 2 = 4 above; the arrow has (18 - 6) / 2 = 6 beside it and (22 - 9) / 2,
  // rounded down to 6, above. A change of either size moves these probes.
  const POINT arrow = {more.right - 6 - 6, more.top + 6};
  // A keyed probe looks at a transparent pixel of a picture and expects what lies beneath: the
  // strip's colour at the corner of the extra image, the item's colour beside the arrow.
  const std::vector<PixelProbe> probes = {
      {"left edge", {1, h / 2}, kEdgeLeft},
      {"right edge", {w - 2, h / 2}, kEdgeRight},
      {"top edge", {w / 2, 1}, kEdgeTop},
      {"bottom edge", {w / 2, h - 2}, kEdgeBottom},
      {"left-top corner", {1, 1}, kCornerLT},
      {"right-top corner", {w - 2, 1}, kCornerRT},
      {"left-bottom corner", {1, h - 2}, kCornerLB},
      {"right-bottom corner", {w - 2, h - 2}, kCornerRB},
      {"strip", {3 + 1, 3 + 1}, kStrip},
      {"strip mark", {3 + 8, 3 + 8}, kStripMark},
      {"strip's extra image", {3 + kExtraAt.left + 6, 3 + kExtraAt.top + 6}, kKeyedGreen},
      {"strip's extra image, keyed", {3 + kExtraAt.left, 3 + kExtraAt.top}, kStrip},
      {"background image above the items",
       {pMenu->GetItemArea().left + 2, pMenu->GetItemArea().top + 1},
       kField},
      {"icon, first frame", {icon.x + 7, icon.y + 7}, kIconFrames[0]},
      {"arrow", {arrow.x + 1, arrow.y + 4}, kArrow},
      {"beside the arrow (keyed)", {arrow.x + 5, arrow.y}, g_odMenu.crItemBkNormal},
      {"item background", {more.left + 30, more.top + 2}, g_odMenu.crItemBkNormal},
  };
  std::unique_ptr<DibSurface> shot;
  EXPECT_EQ(Misses(hMenu, probes, &shot), 0);
  WritePng(*shot, png_writer::ShotPath("od_menu_skinned.png"));
  // The first column's hover rectangle reaches a margin's width to its left.
  Move(pMenu, POINT{pMenu->GetItemArea().left - margins.left, (deal.top + deal.bottom) / 2});
  // The point is at 21 - 3 = 18, which is still over the strip, and yet slot 0 is hovered.
  EXPECT_EQ(pMenu->GetHoverItem(), 0);
  EXPECT_EQ(pMenu->GetItem(0, 0)->GetState(), OD_MIS_HOVER);
  // Hovered, the icon animates on timer 0: its second frame shows.
  Move(pMenu, Centre(deal));
  const CODSkinImage* pIcon = pMenu->GetOwnedImage(nIcon);
  ASSERT_TRUE(PumpUntil([&] { return pIcon->GetCurrentFrame() == 1; }, 3000));
  // The frame number can change before the menu has painted, so the pixels are waited for as well.
  EXPECT_EQ(Misses(hMenu, {{"icon, second frame", {icon.x + 7, icon.y + 7}, kIconFrames[1]}}), 0);
  pMenu->DestroyWindow();
}

// An image strip of three 12 x 12 frames, red, green and blue, each with a
// teal top-left pixel that makes its frame's key.
constexpr COLORREF kFrameColours[3] = {RGB(248, 0, 0), RGB(0, 252, 0), RGB(0, 0, 248)};
constexpr int kFrame = 12;
std::unique_ptr<CZQSpriteSheet> MakeStrip() {
  auto pStrip = std::make_unique<CZQSpriteSheet>();
  pStrip->m_pSurface = std::make_unique<CZQDibSurface>();
  EXPECT_TRUE(pStrip->m_pSurface->Create(3 * kFrame, kFrame));
  for (int f = 0; f < 3; ++f) {
    // The frames lie side by side on a surface of 36 x 12, starting at x = 0, 12 and 24.
    pStrip->m_pSurface->FillRect(f * kFrame, 0, kFrame, kFrame, ZQRgbTo565(kFrameColours[f]));
    pStrip->m_pSurface->FillRect(f * kFrame, 0, 1, 1, ZQRgbTo565(RGB(0, 128, 128)));
  }
  pStrip->m_nFrameCount = 3;
  pStrip->m_nFrameWidth = pStrip->m_nFrameHeight = kFrame;
  return pStrip;
}

TEST_F(MenuWinTest, Items_DrawIconBackgroundAndArrowFramesOfTheImageStrip) {
  // The menu is given only a plain pointer to the strip, so the strip has to outlive it. The
  // DestroyWindow at the end of the case removes the menu first.
  const auto pStrip = MakeStrip();
  CODMenu* pMenu = new CODMenu;
  pMenu->SetAutoDelete(TRUE);
  ASSERT_TRUE(pMenu->Create(s_owner, 1, FALSE));
  pMenu->SetImageStrip(pStrip.get());
  pMenu->AddItem("Framed", kCmdOpen, "", FALSE, 0);
  pMenu->AddItem("Plain", kCmdMore, "", FALSE, 0);
  CODMenuItem* pFramed = pMenu->GetItem(0, 0);
  pFramed->SetFrame(OD_MII_BACK, 1);
  pFramed->SetFrame(OD_MII_ICON, 0);
  pFramed->SetFrame(OD_MII_ARROW, 2);
  EXPECT_EQ(pFramed->GetFrame(OD_MII_ARROW), 2);
  EXPECT_EQ(pMenu->GetItem(0, 1)->GetFrame(OD_MII_ICON), OD_NO_FRAME);
  // Frames of the strip and images set on an item are kept apart: setting an icon frame leaves the
  // icon image empty. Part 3 must give an empty result too.
  EXPECT_EQ(pFramed->GetImage(OD_MII_ICON).pImage, nullptr);
  EXPECT_EQ(pFramed->GetImage(3).pImage, nullptr);
  pMenu->TrackPopup(0, 200, 200, s_owner);
  const RECT framed = pMenu->GetItemRect(0, 0), plain = pMenu->GetItemRect(0, 1);
  // Frames: the background at the item's corner, the icon in the middle of
  // the icon column, the arrow in the middle of the arrow column.
  const POINT icon = {framed.left + 3, framed.top + 5};
  // The same layout with a 12 x 12 frame: (18 - 12) / 2 = 3 beside it and (22 - 12) / 2 = 5 above.
  const POINT arrow = {framed.right - 3 - kFrame, framed.top + 5};
  // The keys prove the order of drawing. The icon's key pixel shows the green background frame
  // under it, and the background's own key pixel shows the plain item colour.
  const std::vector<PixelProbe> probes = {
      {"background frame", {framed.left + 6, framed.top + 1}, kFrameColours[1]},
      {"background frame's key", {framed.left, framed.top}, g_odMenu.crItemBkNormal},
      {"icon frame", {icon.x + 6, icon.y + 6}, kFrameColours[0]},
      {"icon frame's key", {icon.x, icon.y}, kFrameColours[1]},
      {"arrow frame", {arrow.x + 6, arrow.y + 6}, kFrameColours[2]},
      {"no frames", {plain.left + 6, plain.top + 1}, g_odMenu.crItemBkNormal},
      {"no icon frame", {icon.x + 6, plain.top + 11}, g_odMenu.crItemBkNormal},
  };
  EXPECT_EQ(Misses(pMenu->GetSafeHwnd(), probes), 0);
  pMenu->DestroyWindow();
}

TEST_F(MenuWinTest, ToolTip_FollowsTheHoveredItemsTipAndTheDefault) {
  int nIcon = -1;
  CODMenu* pMenu = MakeSkinnedMenu(s_owner, &nIcon);
  HWND hMenu = pMenu->GetSafeHwnd();
  CODToolTip& tip = pMenu->GetToolTip();
  HWND hTip = tip.GetSafeHwnd();
  ASSERT_NE(hTip, nullptr);
  EXPECT_EQ(tip.SendMessage(TTM_GETMAXTIPWIDTH), LRESULT(CODMenu::kMaxTipWidth));
  // The tip window counts as part of the menu's tree, although it is no menu.
  EXPECT_TRUE(pMenu->IsInMenuTree(hTip));
  CODToolInfo info;
  ASSERT_TRUE(tip.GetTool(0, info));
  EXPECT_EQ(info.hWnd, hMenu);
  EXPECT_EQ(info.strText, kMenuTip);
  // A short delay keeps the wait for the balloon brief.
  tip.SetShowDelay(50);
  pMenu->TrackPopup(0, 300, 300, s_owner);
  Move(pMenu, Centre(pMenu->GetItemRect(0, 0)));
  // The text changes within the mouse message, before the tip appears on the screen.
  EXPECT_EQ(pMenu->GetCurrentTip(), kDealTip);
  ASSERT_TRUE(tip.GetTool(0, info));
  EXPECT_EQ(info.strText, kDealTip);
  // A visible window may not have painted yet, so at least one paint is waited for before its
  // pixels are read.
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hTip) && tip.GetPaintCount() > 0; }, 3000));
  EXPECT_EQ(tip.GetShownTool(), 0);
  // The balloon shows the theme's background inside its shape.
  HRGN hShape = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into a region that must already exist, which is why an empty one is
  // created first. It returns ERROR when the window has no region. The copy belongs to the test,
  // which deletes it.
  ASSERT_NE(::GetWindowRgn(hTip, hShape), ERROR);
  // Only pixels inside the balloon's shape count. Whatever is drawn over the background lowers the
  // number, so the case asks for more than 100 and not for an exact figure.
  auto countBack = [hShape](const DibSurface& shot) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        n += ::PtInRegion(hShape, x, y) && Near(shot.Pixel(x, y), g_odToolTip.crBkBegin);
    return n;
  };
  auto shot = ShotWhen(hTip, [&](const DibSurface& s) { return countBack(s) > 100; });
  EXPECT_GT(countBack(*shot), 100);
  ::DeleteObject(hShape);
  WritePng(*shot, png_writer::ShotPath("od_menu_tip.png"));
  // Over the separator no item is hovered: the default tip, and the shown one goes.
  const RECT sep = pMenu->GetItemRect(0, 1);
  Move(pMenu, POINT{sep.left + 20, sep.top + 2});
  EXPECT_EQ(pMenu->GetCurrentTip(), kMenuTip);
  ASSERT_TRUE(tip.GetTool(0, info));
  EXPECT_EQ(info.strText, kMenuTip);
  // Leaving the item hides the tip within the mouse message, with no pumping in between.
  EXPECT_FALSE(::IsWindowVisible(hTip));
  pMenu->DestroyWindow();
  // The tip's window goes together with its menu.
  EXPECT_FALSE(::IsWindow(hTip));
}

TEST_F(MenuWinTest, ThemeChange_ColoursAndEdgesFollowUnlessTheProgramSetThem) {
  // Theme B: the sample's resource library beside other menu colours.
  TempDir dir;
  const std::string themeB = dir.file("b.ini");
  ASSERT_TRUE(::CopyFileA((ProgramFolder() + "sample_share\\odctrls\\ODCtrlRes.dll").c_str(),
                          dir.file("ODCtrlRes.dll").c_str(), FALSE));
  // Each colour is written as three decimal parts, so #10#60#110 is expected back as RGB(10, 60,
  // 110). The separator shadow is given here as well, to show that the program's own colour wins
  // over it.
  ASSERT_TRUE(TempDir::WriteAll(themeB,
                                "[ODMenu]\r\nTextBkColor=#10#60#110\r\nImageBkColor=#10#60#110\r\n"
                                "ItemBkNormalColor=#200#230#250\r\nSepShadowColor=#1#2#3\r\n"));
  CODMenu* pMenu = new CODMenu;
  pMenu->SetAutoDelete(TRUE);
  pMenu->SetThemeColor(CODMenu::kColorSepShadow, RGB(250, 0, 250));  // the program's own
  ASSERT_TRUE(pMenu->Create(s_owner, 1, FALSE));
  pMenu->AddItem("Deal again", kCmdOpen, "", FALSE, 0);
  pMenu->AddItem("Leave", kCmdMore, "", FALSE, 0);
  // A colour set on the item itself must outlast the theme change; the yellow probe below is the
  // same for both themes.
  pMenu->GetItem(0, 1)->SetColor(RGB(255, 255, 0), OD_MIP_BACK, OD_MIS_NORMAL);
  pMenu->TrackPopup(0, 200, 200, s_owner);
  HWND hMenu = pMenu->GetSafeHwnd();
  const RECT deal = pMenu->GetItemRect(0, 0), leave = pMenu->GetItemRect(0, 1);
  // The third probe lies one pixel below the last item, where no item covers the icon column and
  // its own colour shows.
  auto probes = [&](COLORREF crItem, COLORREF crIconColumn) {
    return std::vector<PixelProbe>{
        {"item", {deal.left + 40, deal.top + 2}, crItem},
        {"item with its own colour", {leave.left + 40, leave.top + 2}, RGB(255, 255, 0)},
        {"icon column below the items", {deal.left, leave.bottom + 1}, crIconColumn},
    };
  };
  EXPECT_EQ(Misses(hMenu, probes(g_odMenu.crItemBkNormal, g_odMenu.crImageBk)), 0);
  // The shared state is released and loaded again while the menu stays open. The menu takes over
  // the new colours when it gets the theme message, so the message has to follow the loading.
  ODCtrlUninit();
  ASSERT_EQ(ODCtrlInit(themeB.c_str(), 1), 1);
  pMenu->SendMessage(g_nODChangeThemeMsg);
  EXPECT_EQ(Misses(hMenu, probes(RGB(200, 230, 250), RGB(10, 60, 110))), 0);
  EXPECT_EQ(pMenu->GetThemeColor(CODMenu::kColorTextBk), RGB(10, 60, 110));
  EXPECT_EQ(pMenu->GetThemeColor(CODMenu::kColorSepShadow), RGB(250, 0, 250));
  ODCtrlUninit();
  // Puts the suite's theme back for the cases that follow, and leaves one open initialisation for
  // the suite's tear-down to release.
  ASSERT_EQ(ODCtrlInit(SampleTheme().c_str(), 1), 1);
  pMenu->SendMessage(g_nODChangeThemeMsg);
  EXPECT_EQ(pMenu->GetThemeColor(CODMenu::kColorTextBk), g_odMenu.crTextBk);
  pMenu->DestroyWindow();
}

// "&Open", a separator and "&More" with "&Deep" under it.
HMENU MakeSystemMenu() {
  // The positions are "&Open" 0, the separator 1 and "&More" 2. The caller attaches the handle to
  // a menu object, whose destruction destroys the whole tree, since DestroyMenu takes sub-menus
  // along.
  HMENU hSub = ::CreatePopupMenu();
  ::AppendMenuA(hSub, MF_STRING, kCmdDeep, "&Deep");
  HMENU hMenu = ::CreatePopupMenu();
  ::AppendMenuA(hMenu, MF_STRING, kCmdOpen, "&Open");
  ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&More");
  return hMenu;
}

TEST_F(MenuWinTest, BitmapMenu_ConvertingTwiceReusesEveryRecord) {
  CODBitmapMenu menu;
  menu.Attach(MakeSystemMenu());
  menu.ConvertToOwnerDraw();
  // Three records, one for each top-level item including the separator. "&Deep" is not among them,
  // as the conversion does not go down into sub-menus.
  ASSERT_EQ(menu.GetRecordCount(), 3);
  EXPECT_TRUE(CODBitmapMenu::IsMenuConverted(&menu));
  const CODBitmapMenuData* pFirst = menu.GetRecord(0);
  EXPECT_TRUE(menu.GetRecord(0)->uFlags & MF_OWNERDRAW);
  menu.ConvertToOwnerDraw();
  // The same address, not just equal contents: Windows holds the record's pointer as the item's
  // data, so a record must stay put while its item exists.
  EXPECT_EQ(menu.GetRecord(0), pFirst);
  // The drawing side reaches the record as the item's data and may hang an
  // object on it: dropping the item's record deletes it too.
  struct Probe : CODBitmapMenuOwned {
    explicit Probe(bool* p) : pbGone(p) {}
    ~Probe() override { *pbGone = true; }
    bool* pbGone;
  };
  MENUITEMINFOA mii = {};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_DATA;
  ASSERT_TRUE(::GetMenuItemInfoA(menu.GetSafeHmenu(), 0, TRUE, &mii));
  ASSERT_EQ(reinterpret_cast<const CODBitmapMenuData*>(mii.dwItemData), pFirst);
  bool bGone = false;
  // The record takes ownership of the probe, whose destructor sets bGone.
  reinterpret_cast<CODBitmapMenuData*>(mii.dwItemData)->pOwned.reset(new Probe(&bGone));
  ::DeleteMenu(menu.GetSafeHmenu(), 0, MF_BYPOSITION);
  // The item was deleted behind the menu object's back, and this conversion notices that. It drops
  // the record with what hangs on it, and the other two move down, so "&More" is now at position
  // 1.
  menu.ConvertToOwnerDraw();
  EXPECT_TRUE(bGone);
  EXPECT_EQ(menu.GetRecordCount(), 2);
  std::string text;
  EXPECT_TRUE(menu.GetMenuText(1, &text, MF_BYPOSITION));
  EXPECT_EQ(text, "&More");
  EXPECT_FALSE(menu.GetMenuText(2, &text, MF_BYPOSITION));        // the record count
  EXPECT_FALSE(menu.GetMenuText(kCmdDeep, &text, MF_BYCOMMAND));  // in a sub-menu
  int nPos = 0;
  // Unlike GetMenuText, this search does go into sub-menus. The position it gives counts within
  // the menu where the item was found, so "&Deep" is at 0.
  EXPECT_NE(menu.FindMenuItem(kCmdDeep, &nPos), nullptr);
  EXPECT_EQ(nPos, 0);
}

TEST_F(MenuWinTest, BitmapMenu_IsKnownByItsRunTimeClass) {
  CODBitmapMenu menu;
  EXPECT_EQ(CRuntimeClass::FromName("CODBitmapMenu"), menu.GetRuntimeClass());
  EXPECT_TRUE(menu.IsKindOf(RUNTIME_CLASS(CMenu)));
}

TEST_F(MenuWinTest, BitmapMenu_MnemonicMatchesEitherCaseOnlyForPopups) {
  CODBitmapMenu menu;
  menu.Attach(MakeSystemMenu());
  menu.ConvertToOwnerDraw();
  // The result has the form of an answer to WM_MENUCHAR: the item's position in the low word and
  // the action in the high word. Zero means that nothing matched.
  EXPECT_EQ(CODBitmapMenu::FindMnemonic('m', MF_POPUP, &menu), MAKELRESULT(2, MNC_EXECUTE));
  EXPECT_EQ(CODBitmapMenu::FindMnemonic('O', MF_POPUP, &menu), MAKELRESULT(0, MNC_EXECUTE));
  EXPECT_EQ(CODBitmapMenu::FindMnemonic('m', 0, &menu), 0);
  EXPECT_EQ(CODBitmapMenu::FindMnemonic('z', MF_POPUP, &menu), 0);
}

TEST_F(MenuWinTest, BitmapMenu_OpensTracksAndSendsTheChosenCommand) {
  const Counts before = Take();
  {
    CODBitmapMenu menu;
    menu.Attach(MakeSystemMenu());
    menu.ConvertToOwnerDraw();
    // The sub-menu is converted by a call of its own, because converting its parent covers only
    // the parent's items.
    menu.GetSubMenuAt(2)->ConvertToOwnerDraw();
    // The first Down reaches "&Open", the second passes the separator to "&More", Right opens the
    // sub-menu on "&Deep" and Enter chooses it.
    g_keys = {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN};
    g_nKey = 0;
    // Started before the menu opens, since TrackPopupMenu returns only once the menu has closed.
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 100, PressNextKey);
    ::SetForegroundWindow(s_owner->GetSafeHwnd());
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 80, 80, s_owner->GetSafeHwnd());
    ::KillTimer(nullptr, nTimer);
    ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
    EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdDeep}));
  }
  // The inner block has ended, so the menu object and its handles are gone before the counts are
  // taken.
  PumpPending();
  const Counts after = Take();
  EXPECT_EQ(after.nWindows, before.nWindows);
  EXPECT_EQ(after.nGdi, before.nGdi);
}

// While the system's menu loop runs: the menu window's pixels of a colour,
// looked at on every tick until they show, then Esc.
COLORREF g_crSought = 0;
int g_nSeen = -1;
int g_nTicks = 0;
void CALLBACK LookThenLeave(HWND, UINT, UINT_PTR, DWORD) {
  HWND hMenuWnd = ::FindWindowA("#32768", nullptr);
  // Once the colour has been seen, later ticks do nothing. After giving up g_nSeen is 0, so the
  // ticks go on sending Esc until the menu window is gone.
  if (!hMenuWnd || g_nSeen > 0) return;
  auto shot = CaptureWindow(hMenuWnd, CaptureFrom::kOwnDc);
  int n = 0;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) n += Near(shot->Pixel(x, y), g_crSought) ? 1 : 0;
  // The tick is counted only when the colour is missing. The 61st look without it gives up, about
  // three seconds at 50 ms a tick, so that the menu closes and the case can fail instead of
  // hanging.
  if (n > 0 || ++g_nTicks > 60) {
    g_nSeen = n;
    WritePng(*shot, png_writer::ShotPath("od_bitmap_menu.png"));
    ::PostMessageA(hMenuWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  }
}

TEST_F(MenuWinTest, BitmapMenu_CommandImagesShowBesideTheirItemsOnly) {
  EXPECT_EQ(CODBitmapMenu::GetOSVersion(), CODBitmapMenu::GetOSVersionCode());
  // 16 x 16 of a colour with a magenta ring, magenta being the mask.
  constexpr COLORREF kPicture = RGB(30, 160, 90);
  HDC hScreen = ::GetDC(nullptr);
  // Made to match the screen and not the memory DC, which starts with a monochrome bitmap and
  // would give a picture without colours.
  HBITMAP hPicture = ::CreateCompatibleBitmap(hScreen, 16, 16);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  // The old bitmap is kept to be selected back after drawing, because a bitmap still selected into
  // a DC cannot be used freely elsewhere or deleted.
  const HGDIOBJ hOld = ::SelectObject(hMem, hPicture);
  HBRUSH hRing = ::CreateSolidBrush(RGB(255, 0, 255)), hBody = ::CreateSolidBrush(kPicture);
  RECT all = {0, 0, 16, 16}, body = {2, 2, 14, 14};
  ::FillRect(hMem, &all, hRing);
  ::FillRect(hMem, &body, hBody);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  ::DeleteObject(hRing);
  ::DeleteObject(hBody);
  // The image is stored by command id in a static call, before the menu exists. The bitmap is
  // deleted right afterwards and the picture must still show, so the call has to keep a copy.
  const int nImage = CODBitmapMenu::AddCommandImage(kCmdOpen, hPicture, RGB(255, 0, 255));
  ::DeleteObject(hPicture);
  ASSERT_GE(nImage, 0);
  EXPECT_EQ(CODBitmapMenu::FindCommandImage(kCmdOpen), nImage);
  EXPECT_EQ(CODBitmapMenu::FindCommandImage(kCmdDeep), -1);
  EXPECT_EQ(CODBitmapMenu::AddCommandImage(kCmdDeep, nullptr, 0), -1);
  CODBitmapMenu menu;
  menu.Attach(MakeSystemMenu());
  menu.ConvertToOwnerDraw();
  g_crSought = kPicture;
  // -1 means that no look has finished yet, 0 that the callback gave up, and a positive number is
  // the count of matching pixels.
  g_nSeen = -1;
  g_nTicks = 0;
  const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, LookThenLeave);
  ::SetForegroundWindow(s_owner->GetSafeHwnd());
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 80, 80, s_owner->GetSafeHwnd());
  ::KillTimer(nullptr, nTimer);
  // "&Open" alone has the picture: its 12 x 12 body, the ring masked.
  EXPECT_EQ(g_nSeen, 12 * 12);
}

}  // namespace
