// CMenu: the menu goes with the object unless detached, and each operation
// reaches the menu it holds.
#include "afx/menu.h"

#include "afx/wnd.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// None is 0, which TrackPopupMenu returns when nothing was chosen.
enum : UINT { kCmdOpen = 401, kCmdClose = 402, kCmdDeep = 403 };

// "&Open", a separator, "&More" holding "&Deep", and "&Close".
void Fill(CMenu& menu) {
  // A failed ASSERT leaves only this helper; the calling test goes on with a partly filled menu.
  ASSERT_TRUE(menu.CreatePopupMenu());
  // Stays a raw handle because a menu destroys its sub-menus with itself; a CMenu here would
  // destroy it a second time.
  HMENU hSub = ::CreatePopupMenu();
  ::AppendMenuA(hSub, MF_STRING, kCmdDeep, "&Deep");
  ASSERT_TRUE(menu.AppendMenu(MF_STRING, kCmdOpen, "&Open"));
  ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
  ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&More"));
  ASSERT_TRUE(menu.AppendMenu(MF_STRING, kCmdClose, "&Close"));
}

std::string Text(const CMenu& menu, UINT nPosition) {
  char sz[64] = "";
  const int n = menu.GetMenuString(nPosition, sz, sizeof sz, MF_BYPOSITION);
  // A failed call gives an empty string; a negative count turned into size_t would be a huge
  // length.
  return std::string(sz, size_t(n > 0 ? n : 0));
}

}  // namespace

TEST(CMenu, ItemsReadBackAsAppended) {
  CMenu menu;
  Fill(menu);
  // The separator counts as an item, so the positions run from 0 to 3.
  EXPECT_EQ(menu.GetMenuItemCount(), 4);
  EXPECT_EQ(menu.GetMenuItemID(0), UINT(kCmdOpen));
  EXPECT_EQ(menu.GetMenuItemID(2), UINT(-1));  // a pop-up
  EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(menu.GetMenuState(2, MF_BYPOSITION) & MF_POPUP);
  EXPECT_EQ(Text(menu, 0), "&Open");
  // With no buffer the call returns the length needed, and the ampersand counts: "&Open" is 5.
  EXPECT_EQ(menu.GetMenuString(0, nullptr, 0, MF_BYPOSITION), 5);
  HMENU hSub = menu.GetSubMenu(2);
  ASSERT_NE(hSub, nullptr);
  EXPECT_EQ(::GetMenuItemID(hSub, 0), UINT(kCmdDeep));
  EXPECT_EQ(menu.GetSubMenu(0), nullptr);
}

TEST(CMenu, ModifyAndDeleteChangeTheHeldMenu) {
  CMenu menu;
  Fill(menu);
  ASSERT_TRUE(menu.ModifyMenu(0, MF_BYPOSITION | MF_STRING, kCmdOpen, "&Open again"));
  EXPECT_EQ(Text(menu, 0), "&Open again");
  ASSERT_TRUE(menu.DeleteMenu(kCmdClose, MF_BYCOMMAND));
  EXPECT_EQ(menu.GetMenuItemCount(), 3);
  // A command that is no longer in the menu reads as -1, not as a state of 0.
  EXPECT_EQ(menu.GetMenuState(kCmdClose, MF_BYCOMMAND), UINT(-1));
}

TEST(CMenu, TheMenuGoesWithTheObjectUnlessDetached) {
  HMENU hOwned = nullptr;
  {
    CMenu menu;
    Fill(menu);
    hOwned = menu.GetSafeHmenu();
    EXPECT_TRUE(::IsMenu(hOwned));
  }
  EXPECT_FALSE(::IsMenu(hOwned));

  HMENU hKept = nullptr;
  {
    CMenu menu;
    Fill(menu);
    // From here the handle belongs to the caller, who must destroy it or attach it again.
    hKept = menu.Detach();
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
  }
  EXPECT_TRUE(::IsMenu(hKept));
  CMenu again;
  EXPECT_TRUE(again.Attach(hKept));
  EXPECT_EQ(HMENU(again), hKept);
  EXPECT_TRUE(again.DestroyMenu());
  EXPECT_FALSE(::IsMenu(hKept));
  // The object gave up its handle in the first call, so there is nothing left to destroy.
  EXPECT_FALSE(again.DestroyMenu());
}

TEST(CMenu, IsKnownByItsRunTimeClass) {
  CMenu menu;
  EXPECT_EQ(menu.GetRuntimeClass(), RUNTIME_CLASS(CMenu));
  EXPECT_TRUE(menu.IsKindOf(RUNTIME_CLASS(CObject)));
}

namespace {

// Walks the open menu: the first item, then Enter.
void CALLBACK ChooseFirst(HWND, UINT, UINT_PTR nId, DWORD) {
  // "#32768" is the window class Windows uses for open menus.
  HWND hMenuWnd = ::FindWindowA("#32768", nullptr);
  // The menu isn't up yet; the timer keeps running and tries again 50 ms later.
  if (!hMenuWnd) return;
  ::KillTimer(nullptr, nId);
  ::PostMessageA(hMenuWnd, WM_KEYDOWN, VK_DOWN, 0);
  ::PostMessageA(hMenuWnd, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace

TEST(CMenu, TrackPopupMenu_ReturnsTheChosenCommand) {
  CWnd owner;
  ASSERT_TRUE(
      owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr));
  ::SetForegroundWindow(owner);
  CMenu menu;
  Fill(menu);
  // Set beforehand because TrackPopupMenu doesn't return until the menu closes; its own message
  // loop delivers the timer.
  const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, ChooseFirst);
  const BOOL nChosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 10, 10, owner);
  ::KillTimer(nullptr, nTimer);
  // TPM_RETURNCMD makes the result the chosen id, here 401, and not a plain success flag.
  EXPECT_EQ(nChosen, BOOL(kCmdOpen));
}
