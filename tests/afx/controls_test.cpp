// The common controls' wrappers: each operation reaches the control, and an
// owner-drawn control paints in its own DrawItem.
#include "afx/controls.h"

#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// "中文" in code page 936.
const char kTabText[] = "\xD6\xD0\xCE\xC4";

// A popup that starts hidden; the tab control is a child window and needs a parent to be created
// in.
class CTabParent : public CWnd {
 public:
  BOOL Make() { return CreateEx(0, nullptr, "tabs", WS_POPUP, 0, 0, 300, 120, nullptr, nullptr); }
};

// Notes the item numbers instead of painting. Windows sends WM_DRAWITEM to the parent, so a filled
// list shows that the message was handed back to the control's own object.
class CDrawingTabs : public CTabCtrl {
 public:
  std::vector<UINT> drawn;  // the tabs DrawItem was given
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    if (lpDIS->CtlType == ODT_TAB) drawn.push_back(lpDIS->itemID);
  }
};

// "(none)" marks a failed read, which an empty string would hide behind a tab without a label.
std::string TabText(const CTabCtrl& tabs, int nItem) {
  char sz[32] = "";
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = sz;
  item.cchTextMax = sizeof sz;
  return tabs.GetItem(nItem, &item) ? std::string(sz) : std::string("(none)");
}

}  // namespace

TEST(CTabCtrl, TabsAreInsertedReadSelectedAndDeleted) {
  CTabParent parent;
  ASSERT_TRUE(parent.Make());
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE, RECT{0, 0, 280, 100}, &parent, 7));
  EXPECT_EQ(tabs.GetDlgCtrlID(), 7);
  EXPECT_EQ(tabs.InsertItem(0, "one"), 0);
  EXPECT_EQ(tabs.InsertItem(1, kTabText), 1);
  EXPECT_EQ(tabs.InsertItem(0, "zero"), 0);  // before the others
  EXPECT_EQ(tabs.GetItemCount(), 3);
  EXPECT_EQ(TabText(tabs, 0), "zero");
  EXPECT_EQ(TabText(tabs, 2), kTabText);

  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("renamed");
  ASSERT_TRUE(tabs.SetItem(1, &item));
  EXPECT_EQ(TabText(tabs, 1), "renamed");

  EXPECT_EQ(tabs.GetCurSel(), 1);  // the first tab stays selected as others come before it
  // The return value is the tab selected before, index 1.
  EXPECT_EQ(tabs.SetCurSel(2), 1);
  EXPECT_EQ(tabs.GetCurSel(), 2);

  ASSERT_TRUE(tabs.DeleteItem(0));
  EXPECT_EQ(tabs.GetItemCount(), 2);
  // "renamed" stood at index 1 and moves down to 0 once "zero" is gone.
  EXPECT_EQ(TabText(tabs, 0), "renamed");
}

TEST(CTabCtrl, ItemRectanglesLieAboveTheDisplayArea) {
  CTabParent parent;
  ASSERT_TRUE(parent.Make());
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE, RECT{0, 0, 280, 100}, &parent, 7));
  tabs.InsertItem(0, "one");
  tabs.InsertItem(1, "two");
  RECT first = {}, second = {};
  ASSERT_TRUE(tabs.GetItemRect(0, &first));
  ASSERT_TRUE(tabs.GetItemRect(1, &second));
  EXPECT_FALSE(::IsRectEmpty(&first));
  EXPECT_GE(second.left, first.right - 2);  // side by side (the selected one overlaps)
  // Only indexes 0 and 1 exist, so asking for 5 must fail.
  EXPECT_FALSE(tabs.GetItemRect(5, &first));

  RECT display;
  tabs.GetClientRect(&display);
  // AdjustRect overwrites its argument, so the client rectangle is kept for the comparisons below.
  const RECT client = display;
  tabs.AdjustRect(FALSE, &display);
  EXPECT_GE(display.top, second.bottom);
  EXPECT_LT(display.bottom, client.bottom);
  // TRUE is the inverse direction, from display area to window rectangle; the round trip must
  // restore all four edges exactly.
  RECT back = display;
  tabs.AdjustRect(TRUE, &back);  // and back to the window's rectangle
  EXPECT_EQ(back.left, client.left);
  EXPECT_EQ(back.top, client.top);
  EXPECT_EQ(back.right, client.right);
  EXPECT_EQ(back.bottom, client.bottom);
}

TEST(CTabCtrl, OwnerDrawnTabs_PaintInTheirOwnDrawItem) {
  CTabParent parent;
  ASSERT_TRUE(parent.Make());
  CDrawingTabs tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE | TCS_OWNERDRAWFIXED, RECT{0, 0, 280, 100}, &parent, 8));
  tabs.InsertItem(0, "one");
  tabs.InsertItem(1, "two");
  // The control is not painted while its parent is hidden, whatever its own WS_VISIBLE says.
  // SW_SHOWNA shows the parent without activating it.
  parent.ShowWindow(SW_SHOWNA);
  parent.UpdateWindow();
  // Two calls could both be for the same tab, so the lines below look for each number.
  ASSERT_TRUE(PumpUntil([&] { return tabs.drawn.size() >= 2; }));
  EXPECT_NE(std::find(tabs.drawn.begin(), tabs.drawn.end(), 0u), tabs.drawn.end());
  EXPECT_NE(std::find(tabs.drawn.begin(), tabs.drawn.end(), 1u), tabs.drawn.end());
}
