// The owner-drawn list and tree control as real windows under Wine: sorting
// from a header click, finding and clicking a row, editing a cell, expanding
// and collapsing tree rows, the wheel; windows made once for the program.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_combo.h"
#include "odctrl/od_list_box.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Notice {
  int nCode;
  int nItem;
  int nSubItem;
};
std::vector<Notice> g_notices;
struct Command {
  WORD nId;
  WORD nCode;
  bool operator==(const Command& o) const { return nId == o.nId && nCode == o.nCode; }
};
std::vector<Command> g_commands;

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    const NMHDR* p = reinterpret_cast<const NMHDR*>(l);
    const int nCode = int(p->code);
    if (nCode <= -2048 && nCode >= -2067) {
      Notice n = {nCode, -1, -1};
      if (nCode == ODLN_BEGINEDIT) {
        const auto* b = reinterpret_cast<const ODListBeginEdit*>(l);
        n.nItem = b->nItem;
        n.nSubItem = b->nColumn;
      } else if (nCode == ODLN_ENDEDIT) {
        const auto* e = reinterpret_cast<const ODListEndEdit*>(l);
        n.nItem = e->nItem;
        n.nSubItem = e->nColumn;
      } else if (nCode == ODLN_COLUMNCLICK || nCode == ODLN_COLUMNCHANGED ||
                 nCode == ODLN_DIVIDERDBLCLK || nCode == ODLN_HEADERRCLICK) {
        n.nSubItem = reinterpret_cast<const ODListColumnNotify*>(l)->nColumn;
      } else if (nCode != ODLN_GETITEM && nCode != ODLN_DRAWEXTRA && nCode != ODLN_DRAWCELL) {
        const auto* r = reinterpret_cast<const ODListNotifyRecord*>(l);
        n.nItem = r->nItem;
        n.nSubItem = r->nSubItem;
      }
      g_notices.push_back(n);
    }
    return 0;
  }
  if (m == WM_COMMAND) {
    g_commands.push_back({LOWORD(w), HIWORD(w)});
    return 0;
  }
  return ::DefWindowProcA(h, m, w, l);
}

bool Near(COLORREF a, COLORREF b, int tolerance = 8) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

std::string Hex(COLORREF c) {
  char s[16];
  std::snprintf(s, sizeof s, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

bool HasNotice(int nCode) {
  for (const Notice& n : g_notices) {
    if (n.nCode == nCode) return true;
  }
  return false;
}

constexpr UINT kListId = 101;
constexpr UINT kTreeId = 102;
constexpr UINT kBoxId = 103;
constexpr UINT kComboId = 104;
constexpr UINT kContainedId = 105;

class ListWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ODListTestParent";
    ::RegisterClassA(&wc);
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "lists", WS_POPUP | WS_VISIBLE, 20, 20, 640,
                                 300, nullptr, nullptr, wc.hInstance, nullptr);
    CWnd* parent = CWnd::FromHandle(s_parent);
    s_list = new CODListCtrl;
    s_list->Create(WS_CHILD | WS_VISIBLE | ODLS_CELLFOCUS, RECT{10, 10, 310, 210}, parent, kListId);
    ODListModel& m = s_list->Model();
    m.AddColumn("Name", 120);
    m.AddColumn("Score", 100);
    s_list->Header().SetItemText(0, "Name");
    s_list->Header().SetItemText(1, "Score");
    const char* names[] = {"delta", "alpha", "echo", "charlie", "bravo"};
    const char* scores[] = {"4", "1", "5", "3", "2"};
    for (int i = 0; i < 5; ++i) {
      const int n = m.InsertItem(names[i]);
      m.SetItemText(n, 1, scores[i]);
    }
    s_tree = new CODListCtrl;
    s_tree->Create(WS_CHILD | WS_VISIBLE | ODLS_TREE, RECT{320, 10, 620, 210}, parent, kTreeId);
    ODListModel& t = s_tree->Model();
    t.AddColumn("Tree", 200);
    s_tree->Header().SetItemText(0, "Tree");
    ODListTreeNode* a = t.InsertTreeItem("north", nullptr);
    t.InsertTreeItem("north one", a);
    t.InsertTreeItem("north two", a);
    t.InsertTreeItem("south", nullptr);
    s_box = new CODListBox;
    s_box->Create(WS_CHILD | WS_VISIBLE, RECT{10, 220, 150, 290}, parent, kBoxId);
    for (const char* p : {"one", "two", "three"}) s_box->AddString(p);
    s_combo = new CODComboBox;
    s_combo->Create(WS_CHILD | WS_VISIBLE, RECT{160, 220, 300, 244}, parent, kComboId, 60);
    for (const char* p : {"red", "green", "blue"}) s_combo->List().AddString(p);
    s_container = new CSBContainerWnd;
    s_container->Create(RECT{320, 215, 620, 295}, parent, 0);
    s_contained = new CODListCtrl;
    s_contained->Create(WS_CHILD | WS_VISIBLE | ODLS_NOHEADER, RECT{0, 0, 300, 80}, s_container,
                        kContainedId);
    s_container->SetChild(s_contained);
    s_contained->Model().AddColumn("n", 100);
    for (int i = 0; i < 30; ++i) s_contained->Model().InsertItem(std::to_string(i).c_str());
    s_contained->Model().ScrollTo(ODScrollBarId::kVertical, 0);
    ::SetForegroundWindow(s_parent);
    PumpPending();
  }
  static void TearDownTestSuite() {
    delete s_list;
    delete s_tree;
    delete s_box;
    delete s_combo;
    delete s_contained;
    delete s_container;
    ::DestroyWindow(s_parent);
    ODCtrlUninit();
  }
  void SetUp() override {
    g_notices.clear();
    g_commands.clear();
  }

  static std::vector<std::string> Rows(CODListCtrl* p, int nColumn = 0) {
    std::vector<std::string> out;
    ODListModel& m = p->Model();
    for (int r = 0; r < m.GetRowCount(); ++r)
      out.push_back(m.GetItemText(m.GetItemAtRow(r), nColumn));
    return out;
  }
  static CPoint RowPoint(CODListCtrl* p, int nRow, int x) {
    CRect rc;
    EXPECT_TRUE(p->Model().GetRowRect(nRow, &rc));
    return CPoint(x, rc.top + rc.Height() / 2);
  }
  static void Click(HWND h, CPoint pt) {
    ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    PumpPending();
  }
  static COLORREF Probe(HWND h, int x, int y) {
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = ::GetDC(h);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(h, dc);
    return c;
  }

  static HWND s_parent;
  static CODListCtrl* s_list;
  static CODListCtrl* s_tree;
  static CODListBox* s_box;
  static CODComboBox* s_combo;
  static CSBContainerWnd* s_container;
  static CODListCtrl* s_contained;
};
CODListBox* ListWinTest::s_box = nullptr;
CODComboBox* ListWinTest::s_combo = nullptr;
CSBContainerWnd* ListWinTest::s_container = nullptr;
CODListCtrl* ListWinTest::s_contained = nullptr;
HWND ListWinTest::s_parent = nullptr;
CODListCtrl* ListWinTest::s_list = nullptr;
CODListCtrl* ListWinTest::s_tree = nullptr;

TEST_F(ListWinTest, HeaderClicks_SortAscendingThenDescending) {
  HWND hHeader = s_list->Header().GetSafeHwnd();
  Click(hHeader, CPoint(40, 8));
  EXPECT_EQ(Rows(s_list), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta", "echo"}));
  EXPECT_TRUE(HasNotice(ODLN_COLUMNCLICK));
  EXPECT_EQ(s_list->Header().GetSortIndicator(), 0);
  Click(hHeader, CPoint(40, 8));
  EXPECT_EQ(Rows(s_list), (std::vector<std::string>{"echo", "delta", "charlie", "bravo", "alpha"}));
  Click(hHeader, CPoint(160, 8));  // the score column, ascending
  EXPECT_EQ(Rows(s_list, 1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(ListWinTest, FoundRowClicked_IsSelectedAndReported) {
  ODListFindInfo find;
  find.nFlags = ODLFI_TEXT | ODLFI_WRAP;
  find.pszText = "charlie";
  const int nItem = s_list->Model().FindItem(&find, 0, -2);
  ASSERT_GE(nItem, 0);
  const int nRow = s_list->Model().ItemToDisplayIndex(nItem);
  Click(s_list->GetSafeHwnd(), RowPoint(s_list, nRow, 40));
  EXPECT_EQ(s_list->Model().GetSelectedItems(), std::vector<int>{nItem});
  ASSERT_TRUE(HasNotice(ODLN_CLICK));
  EXPECT_EQ(g_notices.back().nItem, nItem);
  // Down moves the selection one row on.
  ::SendMessageA(s_list->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(s_list->Model().GetFocusCell(nullptr), nRow + 1);
  EXPECT_EQ(s_list->Model().GetSelectedItems(),
            std::vector<int>{s_list->Model().GetItemAtRow(nRow + 1)});
}

TEST_F(ListWinTest, SecondClickOnFocusedCell_EditsAndEnterSaves) {
  HWND hList = s_list->GetSafeHwnd();
  const CPoint pt = RowPoint(s_list, 0, 160);  // column 1 of row 0
  Click(hList, pt);
  Click(hList, pt);
  HWND hEdit = s_list->GetEditor();
  ASSERT_NE(hEdit, nullptr);
  EXPECT_TRUE(HasNotice(ODLN_BEGINEDIT));
  ::SetWindowTextA(hEdit, "99");
  ::SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
  PumpPending();
  EXPECT_EQ(s_list->GetEditor(), nullptr);
  EXPECT_FALSE(::IsWindow(hEdit));
  const int nItem = s_list->Model().GetItemAtRow(0);
  EXPECT_EQ(s_list->Model().GetItemText(nItem, 1), "99");
  ASSERT_TRUE(HasNotice(ODLN_ENDEDIT));
  EXPECT_EQ(g_notices.back().nItem, nItem);
  EXPECT_EQ(g_notices.back().nSubItem, 1);
}

TEST_F(ListWinTest, EscapeInEditor_KeepsTheOldText) {
  HWND hList = s_list->GetSafeHwnd();
  const CPoint pt = RowPoint(s_list, 1, 160);
  Click(hList, pt);
  Click(hList, pt);
  HWND hEdit = s_list->GetEditor();
  ASSERT_NE(hEdit, nullptr);
  const int nItem = s_list->Model().GetItemAtRow(1);
  const std::string before = s_list->Model().GetItemText(nItem, 1);
  ::SetWindowTextA(hEdit, "lost");
  ::SendMessageA(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpPending();
  EXPECT_EQ(s_list->Model().GetItemText(nItem, 1), before);
}

TEST_F(ListWinTest, ExpandButtonAndArrowKeys_OpenAndCloseTreeRows) {
  HWND hTree = s_tree->GetSafeHwnd();
  EXPECT_EQ(Rows(s_tree), (std::vector<std::string>{"north", "south"}));
  // A top-level row is one indent in: its expand button is the first square.
  const int nSquare = s_tree->Model().GetRowHeight();
  Click(hTree, RowPoint(s_tree, 0, nSquare / 2));
  EXPECT_EQ(Rows(s_tree), (std::vector<std::string>{"north", "north one", "north two", "south"}));
  EXPECT_TRUE(HasNotice(ODLN_EXPANDING));
  EXPECT_TRUE(HasNotice(ODLN_EXPANDED));
  const CPoint pt = RowPoint(s_tree, 0, nSquare + 30);
  Click(hTree, pt);
  ::SendMessageA(hTree, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Rows(s_tree), (std::vector<std::string>{"north", "south"}));
  ::SendMessageA(hTree, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Rows(s_tree), (std::vector<std::string>{"north", "north one", "north two", "south"}));
  ::SendMessageA(hTree, WM_KEYDOWN, VK_RIGHT, 0);  // expanded: on to the first child
  EXPECT_EQ(s_tree->Model().GetFocusCell(nullptr), 1);
  ::SendMessageA(hTree, WM_KEYDOWN, VK_LEFT, 0);  // a leaf: up to its parent
  EXPECT_EQ(s_tree->Model().GetFocusCell(nullptr), 0);
}

TEST_F(ListWinTest, WheelOf240With3Lines_PostsSixLineUps) {
  HWND hList = s_list->GetSafeHwnd();
  s_list->SetWheelLines(3);
  PumpPending();
  ::SendMessageA(hList, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(50, 50));
  int nLineUps = 0;
  MSG msg;
  while (::PeekMessageA(&msg, hList, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
    if (LOWORD(msg.wParam) == SB_LINEUP) ++nLineUps;
  }
  EXPECT_EQ(nLineUps, 6);
}

TEST_F(ListWinTest, ListBoxKeys_WrapAndAnyKeyClearsToOneItem) {
  HWND h = s_box->GetSafeHwnd();
  s_box->ClearSelection();
  ::SendMessageA(h, WM_KEYDOWN, 'A', 0);  // nothing selected: the last item
  EXPECT_EQ(s_box->GetCurSel(), 2);
  ::SendMessageA(h, WM_KEYDOWN, VK_DOWN, 0);  // past the end: item 0
  EXPECT_EQ(s_box->GetCurSel(), 0);
  ::SendMessageA(h, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(s_box->GetCurSel(), 2);
  s_box->SetSel(0, TRUE);  // two selected; any key leaves only the current one
  ::SendMessageA(h, WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_EQ(s_box->GetCurSel(), 0);
  EXPECT_EQ(g_commands.size(), 3u);  // LBN_SELCHANGE for each change of item
}

TEST_F(ListWinTest, ListBoxClick_SendsClickThenSelChange) {
  HWND h = s_box->GetSafeHwnd();
  ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 18));  // item 1
  const std::vector<Command> expected = {{WORD(kBoxId), ODLBN_CLICK},
                                         {WORD(kBoxId), WORD(LBN_SELCHANGE)}};
  EXPECT_EQ(g_commands, expected);
  EXPECT_EQ(s_box->GetCurSel(), 1);
}

TEST_F(ListWinTest, ComboSetCurSelAndDropButton_NotifyInOrder) {
  HWND h = s_combo->GetSafeHwnd();
  EXPECT_EQ(::SendMessageA(h, CB_SETCURSEL, 3, 0), 0);
  EXPECT_EQ(::SendMessageA(h, CB_SETCURSEL, 2, 0), 2);
  char sz[5] = {};
  EXPECT_EQ(::SendMessageA(h, WM_GETTEXT, sizeof sz, LPARAM(sz)), 4);
  EXPECT_STREQ(sz, "blue");
  ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(kODComboDropButtonId, BN_CLICKED),
                 LPARAM(s_combo->GetDropButton()));
  EXPECT_TRUE(s_combo->IsDropped());
  ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(kODComboDropButtonId, BN_CLICKED),
                 LPARAM(s_combo->GetDropButton()));
  s_combo->MarkClosed(true);  // closing twice notifies once
  const WORD id = WORD(kComboId);
  const std::vector<Command> expected = {{id, WORD(CBN_SELCHANGE)},
                                         {id, WORD(CBN_DROPDOWN)},
                                         {id, WORD(CBN_SELENDOK)},
                                         {id, WORD(CBN_CLOSEUP)}};
  EXPECT_EQ(g_commands, expected);
}

TEST_F(ListWinTest, ListInContainer_UsesTheSkinnedBarsAndScrollsThroughThem) {
  ASSERT_TRUE(s_container->IsVBarVisible());
  CODScrollBarCtrl* pBar = s_container->GetScrollBarCtrl(1);
  int nMin = 0, nMax = 0;
  pBar->GetScrollRange(&nMin, &nMax);
  EXPECT_EQ(nMax, 29);
  ::SendMessageA(s_container->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, LPARAM(pBar->GetSafeHwnd()));
  EXPECT_EQ(s_contained->Model().GetScrollPos(ODScrollBarId::kVertical), 1);
  EXPECT_EQ(pBar->GetScrollPos(), 1);
  // The wheel with Ctrl held stays with the container.
  ::SendMessageA(s_container->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120), 0);
  PumpPending();
  EXPECT_EQ(s_contained->Model().GetScrollPos(ODScrollBarId::kVertical), 1);
  RECT rcList;
  ::GetWindowRect(s_contained->GetSafeHwnd(), &rcList);
  RECT rcBar;
  ::GetWindowRect(pBar->GetSafeHwnd(), &rcBar);
  EXPECT_EQ(rcList.right, rcBar.left);
}

TEST_F(ListWinTest, DividerDoubleClick_FitsTheColumnToItsWidestCell) {
  HWND hHeader = s_list->Header().GetSafeHwnd();
  NMHEADERA nm = {};
  nm.hdr.hwndFrom = hHeader;
  nm.hdr.code = HDN_DIVIDERDBLCLICKA;
  nm.iItem = 0;
  ::SendMessageA(s_list->GetSafeHwnd(), WM_NOTIFY, 0, LPARAM(&nm));
  const int nWidth = s_list->Model().GetColumn(0)->nWidth;
  EXPECT_LT(nWidth, 120);  // "charlie" and two margins are narrower than the 120 set
  EXPECT_GT(nWidth, 2 * s_list->Model().GetMargin());
  EXPECT_EQ(s_list->Header().GetItemWidth(0), nWidth);
  ASSERT_TRUE(HasNotice(ODLN_DIVIDERDBLCLK));
  for (const Notice& n : g_notices) {
    if (n.nCode == ODLN_DIVIDERDBLCLK) {
      EXPECT_EQ(n.nSubItem, 0);  // the column, at offset 12
    }
  }
  s_list->Model().SetColumnWidth(0, 120);
}

TEST_F(ListWinTest, ExplicitColour_SurvivesThemeChange) {
  s_tree->SetColor(3, RGB(1, 2, 3));
  ::SendMessageA(s_tree->GetSafeHwnd(), g_nODChangeThemeMsg, 0, 0);
  EXPECT_EQ(s_tree->GetColor(3), RGB(1, 2, 3));
  EXPECT_EQ(s_tree->GetColor(0), g_odListCtrl.crColors[0]);
}

TEST_F(ListWinTest, Screenshot_ThemeColoursOnRowsHeaderAndSelection) {
  HWND hList = s_list->GetSafeHwnd();
  Click(hList, RowPoint(s_list, 2, 40));
  ::SetFocus(hList);
  PumpPending();
  const COLORREF crBack = g_odListCtrl.crColors[0];
  const COLORREF crSel = g_odListCtrl.crColors[1];
  EXPECT_TRUE(Near(crBack, RGB(255, 250, 240))) << Hex(crBack);
  EXPECT_TRUE(Near(crSel, RGB(156, 125, 93))) << Hex(crSel);
  const CPoint rowSel = RowPoint(s_list, 2, 200);
  const CPoint rowPlain = RowPoint(s_list, 3, 200);
  EXPECT_TRUE(Near(Probe(hList, rowSel.x, rowSel.y), crSel))
      << Hex(Probe(hList, rowSel.x, rowSel.y));
  EXPECT_TRUE(Near(Probe(hList, rowPlain.x, rowPlain.y), crBack))
      << Hex(Probe(hList, rowPlain.x, rowPlain.y));
  EXPECT_TRUE(Near(Probe(hList, 250, 190), crBack)) << Hex(Probe(hList, 250, 190));
  HWND hHeader = s_list->Header().GetSafeHwnd();
  // The sample theme's header tile.
  EXPECT_TRUE(Near(Probe(hHeader, 118, 3), RGB(70, 130, 180))) << Hex(Probe(hHeader, 118, 3));

  RECT rc;
  ::GetClientRect(s_parent, &rc);
  ::RedrawWindow(s_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  DibSurface shot(rc.right, rc.bottom);
  HDC dc = ::GetDC(s_parent);
  ::BitBlt(shot.dc(), 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
  ::ReleaseDC(s_parent, dc);
  std::vector<uint8_t> rgb(size_t(rc.right) * rc.bottom * 3);
  for (int y = 0; y < rc.bottom; ++y) {
    for (int x = 0; x < rc.right; ++x) {
      const COLORREF c = shot.Pixel(x, y);
      uint8_t* p = &rgb[(size_t(y) * rc.right + x) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  ASSERT_TRUE(png_writer::Write(ProgramFolder() + "odctrl_list.png", rc.right, rc.bottom, rgb));
}

}  // namespace
