// The owner-draw popup menu under Wine: a menu with a sub-menu opens, follows
// the mouse, posts the chosen command to its owner and leaves no window or
// GDI object behind.
#include "odctrl/od_bitmap_menu.h"
#include "odctrl/od_menu.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum : UINT { kCmdOpen = 1001, kCmdMore = 1002, kCmdDeep = 2001 };

class CRecordingOwner : public CWnd {
 public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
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
void CALLBACK PressNextKey(HWND, UINT, UINT_PTR, DWORD) {
  HWND hMenuWnd = ::FindWindowA("#32768", nullptr);
  if (!hMenuWnd || g_nKey >= g_keys.size()) return;
  ::PostMessageA(hMenuWnd, WM_KEYDOWN, g_keys[g_nKey++], 0);
}

BOOL CALLBACK CountWindow(HWND, LPARAM lParam) {
  ++*reinterpret_cast<int*>(lParam);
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

Counts Take() {
  Counts c = {0, ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS),
              ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)};
  ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, LPARAM(&c.nWindows));
  return c;
}

class MenuWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    s_owner = new CRecordingOwner;
    s_owner->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "owner",
                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr);
    ::SetForegroundWindow(s_owner->GetSafeHwnd());
    PumpPending();
  }
  static void TearDownTestSuite() {
    delete s_owner;
    ODCtrlUninit();
  }
  void SetUp() override { s_owner->commands.clear(); }

  // A root menu made with new, deleting itself; "More" opens a sub-menu.
  static CODMenu* MakeMenu() {
    CODMenu* pRoot = new CODMenu;
    pRoot->SetAutoDelete(TRUE);
    EXPECT_TRUE(pRoot->Create(s_owner, 1, FALSE));
    pRoot->AddItem("Open", kCmdOpen, "", FALSE, 0);
    pRoot->AddItem("", 0, "", FALSE, 0);
    const int nMore = pRoot->AddItem("More", kCmdMore, "", FALSE, 0);
    auto pSub = std::make_unique<CODMenu>();
    EXPECT_TRUE(pSub->Create(pRoot, 1, FALSE));
    pSub->AddItem("Deep", kCmdDeep, "", FALSE, 0);
    pRoot->SetSubMenu(0, nMore, std::move(pSub));
    return pRoot;
  }
  static POINT Centre(const RECT& rc) {
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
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
  HWND hMenu = pMenu->GetSafeHwnd();
  EXPECT_EQ(::GetWindow(hMenu, GW_OWNER), s_owner->GetSafeHwnd());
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
  EXPECT_EQ(pMenu->GetItem(0, 0)->GetState(), OD_MIS_NORMAL);
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hSub) != FALSE; }, 3000));
  const POINT deep = Centre(pSub->GetItemRect(0, 0));
  Move(pSub, deep);
  pSub->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(deep.x, deep.y));
  EXPECT_FALSE(::IsWindow(hMenu));
  EXPECT_FALSE(::IsWindow(hSub));
  ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
  EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdDeep}));
  PumpPending();
  EXPECT_TRUE(Take() == before);
}

TEST_F(MenuWinTest, ClickOnTheSeparatorOrTheSubMenuItemPostsNothing) {
  CODMenu* pMenu = MakeMenu();
  HWND hMenu = pMenu->GetSafeHwnd();
  pMenu->TrackPopup(0, 60, 60, s_owner);
  RECT sep = pMenu->GetItemRect(0, 1);
  const POINT pt = {sep.left + 20, sep.top + 2};
  pMenu->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  const POINT more = Centre(pMenu->GetItemRect(0, 2));
  pMenu->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(more.x, more.y));
  EXPECT_TRUE(::IsWindow(hMenu));
  pMenu->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(::IsWindow(hMenu));
  PumpPending();
  EXPECT_TRUE(s_owner->commands.empty());
}

TEST_F(MenuWinTest, KeysSkipTheSeparatorAndEnterChooses) {
  const Counts before = Take();
  CODMenu* pMenu = MakeMenu();
  HWND hMenu = pMenu->GetSafeHwnd();
  pMenu->TrackPopup(0, 60, 60, s_owner);
  pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(pMenu->GetHoverItem(), 0);
  pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(pMenu->GetHoverItem(), 2);  // over the separator
  pMenu->SendMessage(WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(pMenu->GetHoverItem(), 0);
  pMenu->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_FALSE(::IsWindow(hMenu));
  ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
  EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdOpen}));
  EXPECT_TRUE(Take() == before);
}

TEST_F(MenuWinTest, RootNearTheRightEdgeOpensLeftOfThePoint) {
  CODMenu* pMenu = MakeMenu();
  const int nRight = ::GetSystemMetrics(SM_CXSCREEN) - 2;
  pMenu->TrackPopup(0, nRight, 60, s_owner);
  RECT rc;
  ::GetWindowRect(pMenu->GetSafeHwnd(), &rc);
  EXPECT_EQ(rc.right, nRight);
  pMenu->DestroyWindow();
}

// "&Open", a separator and "&More" with "&Deep" under it.
HMENU MakeSystemMenu() {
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
  ASSERT_EQ(menu.GetRecordCount(), 3);
  EXPECT_TRUE(CODBitmapMenu::IsMenuConverted(&menu));
  const CODBitmapMenuData* pFirst = menu.GetRecord(0);
  EXPECT_TRUE(menu.GetRecord(0)->uFlags & MF_OWNERDRAW);
  menu.ConvertToOwnerDraw();
  EXPECT_EQ(menu.GetRecord(0), pFirst);
  ::DeleteMenu(menu.GetSafeHmenu(), 0, MF_BYPOSITION);
  menu.ConvertToOwnerDraw();
  EXPECT_EQ(menu.GetRecordCount(), 2);
  std::string text;
  EXPECT_TRUE(menu.GetMenuText(1, &text, MF_BYPOSITION));
  EXPECT_EQ(text, "&More");
  EXPECT_FALSE(menu.GetMenuText(2, &text, MF_BYPOSITION));        // the record count
  EXPECT_FALSE(menu.GetMenuText(kCmdDeep, &text, MF_BYCOMMAND));  // in a sub-menu
  int nPos = 0;
  EXPECT_NE(menu.FindMenuItem(kCmdDeep, &nPos), nullptr);
  EXPECT_EQ(nPos, 0);
}

TEST_F(MenuWinTest, BitmapMenu_MnemonicMatchesEitherCaseOnlyForPopups) {
  CODBitmapMenu menu;
  menu.Attach(MakeSystemMenu());
  menu.ConvertToOwnerDraw();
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
    menu.GetSubMenuAt(2)->ConvertToOwnerDraw();
    g_keys = {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN};
    g_nKey = 0;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 100, PressNextKey);
    ::SetForegroundWindow(s_owner->GetSafeHwnd());
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 80, 80, s_owner->GetSafeHwnd());
    ::KillTimer(nullptr, nTimer);
    ASSERT_TRUE(PumpUntil([] { return !s_owner->commands.empty(); }, 2000));
    EXPECT_EQ(s_owner->commands, (std::vector<UINT>{kCmdDeep}));
  }
  PumpPending();
  const Counts after = Take();
  EXPECT_EQ(after.nWindows, before.nWindows);
  EXPECT_EQ(after.nGdi, before.nGdi);
}

}  // namespace
