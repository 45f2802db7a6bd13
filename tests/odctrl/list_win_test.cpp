// The owner-drawn list and tree control as real windows under Wine: sorting
// from a header click, finding and clicking a row, editing a cell, expanding
// and collapsing tree rows, the wheel; windows made once for the program.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_combo.h"
#include "odctrl/od_item_string.h"
#include "odctrl/od_list_box.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/odctrl/od_theme_message.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using od_test::Hex;
using od_test::Near;

// One list notification as ParentProc recorded it, copied out of the record while the record is
// still valid. nItem and nSubItem stay at -1 when the notice names no row or cell, or when
// ParentProc does not read its record; for a column notice nSubItem holds the column and nItem
// stays at -1.
struct Notice {
  int nCode;
  int nItem;
  int nSubItem;
  DWORD dwB;  // the record's field at 44
};
// Notices in the order they arrived, from all lists that are children of the parent window. SetUp
// empties it before a case; a case that reads g_notices[0] must also clear it right before the
// step it checks, or it reads a notice from its own preparation.
std::vector<Notice> g_notices;
// A WM_COMMAND taken apart into control id and notification code. The comparison lets a whole
// vector of them be checked with one EXPECT_EQ, which covers order and count as well as content.
struct Command {
  WORD nId;
  WORD nCode;
  bool operator==(const Command& o) const { return nId == o.nId && nCode == o.nCode; }
};
std::vector<Command> g_commands;
// The parent's answer to one notice code; every other notice gets 0.
struct Answer {
  int nCode = 0;
  LRESULT lResult = 0;
};
// The default code 0 lies outside the range ParentProc tests, so it matches no notice and the
// parent answers 0 throughout. SetUp does not reset this, so a case that sets it must put Answer()
// back itself.
Answer g_answer;

// Window procedure of the shared parent: it turns what the controls report into entries of
// g_notices and g_commands, which the cases then compare. The controls send these messages
// synchronously, so the entries are there as soon as the triggering SendMessage returns.
LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    const NMHDR* p = reinterpret_cast<const NMHDR*>(l);
    // The code field is unsigned; as an int the list's codes become negative numbers, which is
    // what the range below compares.
    const int nCode = int(p->code);
    // The codes run downwards, so -2048 is the upper end and -2067 the lower, twenty codes in
    // total. A notice outside the range is answered with 0 and not recorded.
    if (nCode <= -2048 && nCode >= -2067) {
      Notice n = {nCode, -1, -1, 0};
      // The code decides which structure lParam points to. The layouts differ, so a code added to
      // the wrong branch would have its fields read from the wrong offsets.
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
        // The remaining codes share this record. ODLN_GETITEM, ODLN_DRAWEXTRA and ODLN_DRAWCELL
        // are kept out of the branch, so they are logged with -1, -1 and 0 and their records stay
        // unread.
        const auto* r = reinterpret_cast<const ODListNotifyRecord*>(l);
        n.nItem = r->nItem;
        n.nSubItem = r->nSubItem;
        n.dwB = r->dwValueB;
      }
      // Recorded before the answer is looked up, so a notice answered with non-zero shows up in
      // the log like the others.
      g_notices.push_back(n);
      if (nCode == g_answer.nCode) return g_answer.lResult;
    }
    return 0;
  }
  // The low word is the id of the control and the high word its notification code. The list box
  // and the combo box report this way, while the lists use WM_NOTIFY.
  if (m == WM_COMMAND) {
    g_commands.push_back({LOWORD(w), HIWORD(w)});
    return 0;
  }
  return ::DefWindowProcA(h, m, w, l);
}

// Tells whether a code was recorded at least once since the last clear; neither its place nor its
// count is looked at. Cases that care about order compare the vector or its ends themselves.
bool HasNotice(int nCode) {
  for (const Notice& n : g_notices) {
    if (n.nCode == nCode) return true;
  }
  return false;
}

// A colour no paint of the lists' puts there: painted over a window, it stays
// until the window draws itself again.
constexpr COLORREF kMark = RGB(255, 0, 255);

// Fills the client area through GetDC, outside WM_PAINT, so nothing becomes invalid by it. A later
// paint that covers the mark therefore comes from the window being invalidated by the step under
// test, provided earlier paints were pumped first.
void PaintMark(HWND h) {
  RECT rc;
  ::GetClientRect(h, &rc);
  HDC dc = ::GetDC(h);
  HBRUSH hMark = ::CreateSolidBrush(kMark);
  ::FillRect(dc, &rc, hMark);
  ::DeleteObject(hMark);
  ::ReleaseDC(h, dc);
}

// The points across the window's middle that still show the mark.
std::vector<int> MarkedPoints(HWND h) {
  RECT rc;
  ::GetClientRect(h, &rc);
  std::vector<int> marked;
  HDC dc = ::GetDC(h);
  // Near the left edge, in the middle and 30 short of the right edge: for a client area 300 wide
  // these are 2, 150 and 270. Three points returned means the mark is untouched there, none means
  // a repaint reached them all, and one or two means a partial repaint.
  for (int x : {2, int(rc.right) / 2, int(rc.right) - 30})
    if (::GetPixel(dc, x, rc.bottom / 2) == kMark) marked.push_back(x);
  ::ReleaseDC(h, dc);
  return marked;
}

// The ids of the box and the combo come back as the low word of WM_COMMAND, so the expected
// Command entries are built from these constants.
constexpr UINT kListId = 101;
constexpr UINT kTreeId = 102;
constexpr UINT kBoxId = 103;
constexpr UINT kComboId = 104;
constexpr UINT kContainedId = 105;
constexpr UINT kCellsId = 106;
constexpr UINT kLinesId = 107;
constexpr UINT kBorderedId = 108;
constexpr UINT kBigId = 109;
constexpr UINT kHeadedId = 110;
constexpr UINT kDerivedId = 111;
constexpr UINT kReplacingId = 112;
constexpr UINT kReplacingTreeId = 113;
constexpr int kBigRows = 40000;  // past what the 16 bits of a scroll message hold
// Set as the row height of s_lines and used again to work out the probe points. Its half, 9, is
// where the tree lines run, so changing it moves the offsets written out in the tree line case.
constexpr int kLineRow = 18;
constexpr COLORREF kTreeLine = RGB(255, 0, 0);

// A virtual list that fills and keeps its own records, without asking its parent.
class CRecordList : public CODListCtrl {
 public:
  // Grows for the whole run and is not reset, so a case compares it with the value it read
  // beforehand.
  int nLookups = 0;
  ODListItem* CacheLookup(int nItem) override {
    ++nLookups;
    return CODListCtrl::CacheLookup(nItem);
  }
  // Makes the text from the indexes, so item 3, column 1 reads "v3.1", and stores it in the
  // record's cells. It returns TRUE without calling the base class, which is why the parent gets
  // no request for the data.
  BOOL RequestItemData(ODListItem* pRecord, int nItem, int nSubItem, UINT /*nMask*/) override {
    ODCellField field;
    field.nLength = 0;
    field.strText = "v" + std::to_string(nItem) + "." + std::to_string(nSubItem);
    ODItemString::ReplaceField(pRecord->strCells, nSubItem, field);
    return TRUE;
  }
  // The prefix marks that the text came through this override; the rest is what the base class
  // puts together from the cells.
  std::string GetRowText(int nItem, char chSeparator) override {
    return "row " + CODListCtrl::GetRowText(nItem, chSeparator);
  }
  // The buttons' messages handed on to the default processing.
  std::vector<UINT> defaulted;

 protected:
  // Logs the two button-down messages and passes everything on unchanged. An entry in defaulted
  // thus proves that the list handed the click on instead of keeping it.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) defaulted.push_back(message);
    return CODListCtrl::DefWindowProc(message, wParam, lParam);
  }
};

// A list with its own colours, wheel lines and comparison (the reverse of the
// list's), that logs each call of its selection, sorting and notification
// slots before it does what the list does.
constexpr COLORREF kOwnBackground = RGB(10, 200, 30);
constexpr int kOwnWheelLines = 5;
class CReplacingList : public CODListCtrl {
 public:
  // One line for each logged call, in call order and with the arguments that matter. The cases
  // compare these strings literally, so their wording is part of the check.
  std::vector<std::string> calls;
  // The base class fills in its colours first and entry 0 is replaced afterwards; the other way
  // round the base could overwrite the own background.
  BOOL InitColors() override {
    calls.push_back("InitColors");
    CODListCtrl::InitColors();
    SetColor(0, kOwnBackground);
    return FALSE;
  }
  int GetWheelScrollLines() override {
    calls.push_back("GetWheelScrollLines");
    return kOwnWheelLines;
  }
  BOOL SelectRange(int nFocus, int nAnchor, bool bSelect, bool bKeepOthers, bool bToggle,
                   bool bNotify) override {
    calls.push_back("SelectRange " + std::to_string(nFocus) + " " + std::to_string(nAnchor));
    return CODListCtrl::SelectRange(nFocus, nAnchor, bSelect, bKeepOthers, bToggle, bNotify);
  }
  // Logs the column and both ends of the range before the base class sorts, so the outermost call
  // comes first in the log.
  void SortRange(int nColumn, int nLow, int nHigh, bool bAscending) override {
    calls.push_back("SortRange " + std::to_string(nColumn) + " " + std::to_string(nLow) + " " +
                    std::to_string(nHigh));
    CODListCtrl::SortRange(nColumn, nLow, nHigh, bAscending);
  }
  // Logs whether the node is the model's root or some other node, which tells a sort of the top
  // level from one further down.
  void SortChildren(int nColumn, ODListTreeNode* pNode, bool bAscending, bool bAllLevels) override {
    calls.push_back(std::string("SortChildren ") + (pNode == Model().GetRoot() ? "root" : "node"));
    CODListCtrl::SortChildren(nColumn, pNode, bAscending, bAllLevels);
  }
  // Negating the result turns the order round: an ascending sort of "b", "c", "a" ends as "c",
  // "b", "a". That outcome is the evidence that this comparison was used, so the calls are not
  // logged.
  int CompareItems(int nItem1, int nSub1, int nItem2, int nSub2) override {
    return -CODListCtrl::CompareItems(nItem1, nSub1, nItem2, nSub2);
  }
  // Focus notices are left out: whether the list loses the focus during a case
  // is the desktop's business.
  LRESULT SendNotify(NMHDR* pRecord) override {
    // A null record is passed on without being logged, because its code could not be read.
    if (pRecord && int(pRecord->code) != ODLN_KILLFOCUS)
      calls.push_back("SendNotify " + std::to_string(int(pRecord->code)));
    return CODListCtrl::SendNotify(pRecord);
  }
};

// The windows are built once and shared by the cases, so order, selection, focus, expansion and
// texts carry over from one case to the next. A case that changes something later ones count on,
// such as the column widths behind the click points, has to put it back.
class ListWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loads the sample theme before the first control exists. The screenshot case later expects
    // colours from this ini, so another theme file would change its numbers.
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ODListTestParent";
    ::RegisterClassA(&wc);
    // The parent is a visible popup because GetPixel needs the windows on screen: a point outside
    // a DC's visible region gives CLR_INVALID. The rectangles of the children below all fit in 900
    // by 560 and do not overlap, so no control covers another's probe points.
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "lists", WS_POPUP | WS_VISIBLE, 20, 20, 900,
                                 560, nullptr, nullptr, wc.hInstance, nullptr);
    CWnd* parent = CWnd::FromHandle(s_parent);
    s_list = new CODListCtrl;
    s_list->Create(WS_CHILD | WS_VISIBLE | ODLS_CELLFOCUS, RECT{10, 10, 310, 210}, parent, kListId);
    // Columns of 120 and 100 put the boundary at x = 120 and the end at 220. The click points 40
    // and 160 in the cases rely on this: 40 falls in the first column, 160 falls 40 pixels into
    // the second.
    ODListModel& m = s_list->Model();
    m.AddColumn("Name", 120);
    m.AddColumn("Score", 100);
    s_list->Header().SetItemText(0, "Name");
    s_list->Header().SetItemText(1, "Score");
    // The rows go in unsorted, and the scores are the alphabetical ranks of the names: alpha 1,
    // bravo 2, up to echo 5. Sorting by either column gives the same order of rows, so names and
    // scores that do not match afterwards would show that cells came apart.
    const char* names[] = {"delta", "alpha", "echo", "charlie", "bravo"};
    const char* scores[] = {"4", "1", "5", "3", "2"};
    for (int i = 0; i < 5; ++i) {
      // The second cell is set through the index InsertItem returns, not through i, so it lands in
      // the right item whatever index the model gives.
      const int n = m.InsertItem(names[i]);
      m.SetItemText(n, 1, scores[i]);
    }
    s_tree = new CODListCtrl;
    s_tree->Create(WS_CHILD | WS_VISIBLE | ODLS_TREE, RECT{320, 10, 620, 210}, parent, kTreeId);
    ODListModel& t = s_tree->Model();
    t.AddColumn("Tree", 200);
    s_tree->Header().SetItemText(0, "Tree");
    // One node with two children and one leaf. Collapsed, the tree shows two rows, and with
    // "north" expanded it shows four; the cases tell the states apart by these counts.
    ODListTreeNode* a = t.InsertTreeItem("north", nullptr);
    t.InsertTreeItem("north one", a);
    t.InsertTreeItem("north two", a);
    t.InsertTreeItem("south", nullptr);
    s_box = new CODListBox;
    s_box->Create(WS_CHILD | WS_VISIBLE, RECT{10, 220, 150, 290}, parent, kBoxId);
    for (const char* p : {"one", "two", "three"}) s_box->AddString(p);
    s_combo = new CODComboBox;
    s_combo->Create(WS_CHILD | WS_VISIBLE, RECT{160, 220, 300, 244}, parent, kComboId, 60);
    // Three strings, so the valid indexes are 0 to 2 and index 3 serves as the one just past the
    // end.
    for (const char* p : {"red", "green", "blue"}) s_combo->List().AddString(p);
    s_container = new CSBContainerWnd;
    s_container->Create(RECT{320, 215, 620, 295}, parent, 0);
    s_contained = new CODListCtrl;
    // Created as a child of the container at the container's full 300 by 80 and then handed over
    // with SetChild, so the container must exist first.
    s_contained->Create(WS_CHILD | WS_VISIBLE | ODLS_NOHEADER, RECT{0, 0, 300, 80}, s_container,
                        kContainedId);
    s_container->SetChild(s_contained);
    s_contained->Model().AddColumn("n", 100);
    // Thirty rows are far more than 80 pixels can show, so the vertical bar is needed, and its
    // range must end at 29, the index of the last row.
    for (int i = 0; i < 30; ++i) s_contained->Model().InsertItem(std::to_string(i).c_str());
    // Back to the top once the rows are in, since the container case expects one line down to lead
    // from 0 to 1.
    s_contained->Model().ScrollTo(ODScrollBarId::kVertical, 0);

    // Cell focus over four columns, the third of which takes no focus, and a top row.
    s_cells = new CODListCtrl;
    // Four columns of 60 take 240 of the 260 pixels, so they are visible together without
    // scrolling sideways and x = 90 falls in column 1.
    s_cells->Create(WS_CHILD | WS_VISIBLE | ODLS_CELLFOCUS | ODLS_TOPROW, RECT{630, 10, 890, 150},
                    parent, kCellsId);
    ODListModel& c = s_cells->Model();
    for (int i = 0; i < 4; ++i)
      c.AddColumn(std::to_string(i).c_str(), 60, i == 2 ? UINT(ODLCF_NOFOCUS) : 0u);
    for (const char* p : {"a", "b", "c"}) c.InsertItem(p);
    c.ScrollTo(ODScrollBarId::kVertical, 0);

    // Three sibling rows 18 high with tree lines, under a top row.
    s_lines = new CODListCtrl;
    s_lines->Create(WS_CHILD | WS_VISIBLE | ODLS_TREELINES | ODLS_TOPROW, RECT{630, 160, 890, 300},
                    parent, kLinesId);
    ODListModel& lines = s_lines->Model();
    lines.AddColumn("Tree", 200);
    for (const char* p : {"one", "two", "three"}) lines.InsertTreeItem(p, nullptr);
    lines.SetRowHeight(kLineRow);
    // The layout is worked out again from the client size after the row height was set, since the
    // probe points assume rows exactly 18 apart.
    RECT rcLines;
    s_lines->GetClientRect(&rcLines);
    lines.RecalcLayout(rcLines.right, rcLines.bottom);
    s_lines->SetTreeLines(TRUE);
    s_lines->SetTreeLineColor(kTreeLine);

    s_bordered = new CODListCtrl;
    s_bordered->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 300, 200, 400}, parent,
                       kBorderedId);
    s_bordered->Model().AddColumn("b", 100);

    // Many rows in a container's skinned bars, and a container whose list has a header.
    ListInContainer(&s_bigContainer, &s_big, RECT{210, 300, 410, 420}, kBigId, kBigRows);
    ListInContainer(&s_headedContainer, &s_headed, RECT{420, 300, 620, 420}, kHeadedId, 30);

    s_derived = new CRecordList;
    s_derived->Create(WS_CHILD | WS_VISIBLE | ODLS_VIRTUAL, RECT{630, 310, 890, 420}, parent,
                      kDerivedId);
    s_derived->Model().AddColumn("a", 100);
    s_derived->Model().AddColumn("b", 100);
    s_derived->Model().SetVirtualCount(5);

    // Builds the same class twice, as a flat list and as a tree, from the same three texts. The
    // two can then be held to the same sorted result although one sorts a range and the other
    // sorts children.
    for (CReplacingList** pp : {&s_replacing, &s_replacingTree}) {
      const bool bTree = pp == &s_replacingTree;
      *pp = new CReplacingList;
      (*pp)->Create(WS_CHILD | WS_VISIBLE | (bTree ? DWORD(ODLS_TREE) : 0u),
                    bTree ? RECT{210, 430, 400, 550} : RECT{10, 430, 200, 550}, parent,
                    bTree ? kReplacingTreeId : kReplacingId);
      ODListModel& r = (*pp)->Model();
      r.AddColumn("r", 150);
      for (const char* p : {"b", "c", "a"}) {
        if (bTree) {
          r.InsertTreeItem(p, nullptr);
        } else {
          r.InsertItem(p);
        }
      }
    }

    // A list of its own, without a parent.
    s_orphan = new CODListCtrl;
    // Made as popups without WS_VISIBLE and with a null parent, so these two have no window to
    // send notices to or ask for data.
    s_orphan->Create(WS_POPUP, RECT{0, 0, 120, 80}, nullptr, 0);
    s_orphan->Model().AddColumn("o", 100);
    s_orphan->Model().InsertItem("x");
    s_virtualOrphan = new CODListCtrl;
    s_virtualOrphan->Create(WS_POPUP | ODLS_VIRTUAL, RECT{0, 0, 120, 80}, nullptr, 0);
    s_virtualOrphan->Model().AddColumn("v", 100);
    s_virtualOrphan->Model().SetVirtualCount(3);
    ::SetForegroundWindow(s_parent);
    // Handles the paints and posted messages left from creating the windows, so the first case
    // does not meet them.
    PumpPending();
  }
  // Undoes the setup from the inside out: a contained list goes before its container, the parent
  // window after the control objects, and ODCtrlUninit comes last, when no control is left to use
  // the theme.
  static void TearDownTestSuite() {
    delete s_list;
    delete s_tree;
    delete s_box;
    delete s_combo;
    delete s_contained;
    delete s_container;
    delete s_cells;
    delete s_lines;
    delete s_bordered;
    delete s_big;
    delete s_bigContainer;
    delete s_headed;
    delete s_headedContainer;
    delete s_derived;
    delete s_replacing;
    delete s_replacingTree;
    delete s_orphan;
    delete s_virtualOrphan;
    ::DestroyWindow(s_parent);
    ODCtrlUninit();
  }
  // Clears just the two logs. The state of the windows and g_answer are left as the previous case
  // left them.
  void SetUp() override {
    g_notices.clear();
    g_commands.clear();
  }

  // Walks the display rows and turns each into its item, so the result shows the current sort
  // order and leaves out the children of collapsed nodes. Walking item indexes instead would hide
  // both.
  static std::vector<std::string> Rows(CODListCtrl* p, int nColumn = 0) {
    std::vector<std::string> out;
    ODListModel& m = p->Model();
    for (int r = 0; r < m.GetRowCount(); ++r)
      out.push_back(m.GetItemText(m.GetItemAtRow(r), nColumn));
    return out;
  }
  // The caller picks x and thereby the column or button; y is the middle of the row as the model
  // places it. The check is an EXPECT because an ASSERT needs a function that returns void.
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
  // A container over rc with a list of nRows rows (their texts their numbers).
  static void ListInContainer(CSBContainerWnd** ppContainer, CODListCtrl** ppList, const RECT& rc,
                              UINT nId, int nRows) {
    *ppContainer = new CSBContainerWnd;
    (*ppContainer)->Create(rc, CWnd::FromHandle(s_parent), 0);
    *ppList = new CODListCtrl;
    (*ppList)->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top},
                      *ppContainer, nId);
    (*ppContainer)->SetChild(*ppList);
    // Each row's text is its own index, so a row can be told by its text.
    ODListModel& m = (*ppList)->Model();
    m.AddColumn("n", 100);
    m.SetRedraw(false);  // filled at once, painted once
    for (int i = 0; i < nRows; ++i) m.InsertItem(std::to_string(i).c_str());
    m.SetRedraw(true);
    m.ScrollTo(ODScrollBarId::kVertical, 0);
  }
  // The editor of column 1 of a row of s_list, opened by two clicks on the cell.
  static HWND OpenEditor(int nRow) {
    // x = 160 is in column 1 as long as column 0 is 120 wide. The first click gives the cell the
    // focus and the second, on the cell that now has it, opens the editor; they are two plain
    // clicks, not a double click message.
    const CPoint pt = RowPoint(s_list, nRow, 160);
    Click(s_list->GetSafeHwnd(), pt);
    Click(s_list->GetSafeHwnd(), pt);
    return s_list->GetEditor();
  }
  // Gives a window's rectangle in its parent's client coordinates. Mapping two points treats the
  // rectangle as its top-left and bottom-right corners.
  static RECT ChildOf(HWND h) {
    RECT rc;
    ::GetWindowRect(h, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(h), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  }
  // Redraws the window and its children at once and then reads one pixel in client coordinates, so
  // the colour belongs to the current state and not to a paint still pending.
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
  static CODListCtrl* s_cells;
  static CODListCtrl* s_lines;
  static CODListCtrl* s_bordered;
  static CSBContainerWnd* s_bigContainer;
  static CODListCtrl* s_big;
  static CSBContainerWnd* s_headedContainer;
  static CODListCtrl* s_headed;
  static CRecordList* s_derived;
  static CReplacingList* s_replacing;
  static CReplacingList* s_replacingTree;
  static CODListCtrl* s_orphan;
  static CODListCtrl* s_virtualOrphan;
};
CODListCtrl* ListWinTest::s_cells = nullptr;
CODListCtrl* ListWinTest::s_lines = nullptr;
CODListCtrl* ListWinTest::s_bordered = nullptr;
CSBContainerWnd* ListWinTest::s_bigContainer = nullptr;
CODListCtrl* ListWinTest::s_big = nullptr;
CSBContainerWnd* ListWinTest::s_headedContainer = nullptr;
CODListCtrl* ListWinTest::s_headed = nullptr;
CRecordList* ListWinTest::s_derived = nullptr;
CReplacingList* ListWinTest::s_replacing = nullptr;
CReplacingList* ListWinTest::s_replacingTree = nullptr;
CODListCtrl* ListWinTest::s_orphan = nullptr;
CODListCtrl* ListWinTest::s_virtualOrphan = nullptr;
CODListBox* ListWinTest::s_box = nullptr;
CODComboBox* ListWinTest::s_combo = nullptr;
CSBContainerWnd* ListWinTest::s_container = nullptr;
CODListCtrl* ListWinTest::s_contained = nullptr;
HWND ListWinTest::s_parent = nullptr;
CODListCtrl* ListWinTest::s_list = nullptr;
CODListCtrl* ListWinTest::s_tree = nullptr;

// The first click on a column sorts upwards, a second one on the same column turns the order
// round, and a click on another column starts upwards again. The case leaves the list sorted by
// score, so the rows run from alpha to echo.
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

// Keeps item index and display row apart: "charlie" was inserted fourth but stands in row 2 once
// the list is sorted by score. FindItem returns the item, the click needs the row, and the notice
// must name the item again.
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
  // The focus is given as a row and the selection as items, so the two checks go through different
  // numbers for the same line. The row below must exist for this step, so the row found cannot be
  // the last.
  EXPECT_EQ(s_list->Model().GetFocusCell(nullptr), nRow + 1);
  EXPECT_EQ(s_list->Model().GetSelectedItems(),
            std::vector<int>{s_list->Model().GetItemAtRow(nRow + 1)});
}

// Types over the text through the editor window itself and closes it with Enter. The notice for
// the end of the edit must be the last one recorded and must name the item and column that were
// saved.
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
  // Pending messages are handled before the check that the editor window is really gone.
  PumpPending();
  EXPECT_EQ(s_list->GetEditor(), nullptr);
  EXPECT_FALSE(::IsWindow(hEdit));
  // The item is looked up after saving, from the row that was clicked, and must hold the new text.
  const int nItem = s_list->Model().GetItemAtRow(0);
  EXPECT_EQ(s_list->Model().GetItemText(nItem, 1), "99");
  ASSERT_TRUE(HasNotice(ODLN_ENDEDIT));
  EXPECT_EQ(g_notices.back().nItem, nItem);
  EXPECT_EQ(g_notices.back().nSubItem, 1);
}

// The editor holds "lost" when Escape arrives, so a cell that still reads as before shows that the
// text was dropped rather than never changed.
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

// Starts with "north" collapsed and leaves it expanded. The keys have two steps each: Right
// expands a collapsed node and moves into an expanded one, Left collapses an expanded node and
// moves from a leaf to its parent.
TEST_F(ListWinTest, ExpandButtonAndArrowKeys_OpenAndCloseTreeRows) {
  HWND hTree = s_tree->GetSafeHwnd();
  EXPECT_EQ(Rows(s_tree), (std::vector<std::string>{"north", "south"}));
  // A top-level row is one indent in: its expand button is the first square.
  const int nSquare = s_tree->Model().GetRowHeight();
  // Half a row height is the middle of the button square; nSquare + 30, used further down, lies
  // beyond it on the label, where a click gives the row the focus without toggling it.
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

// Goes through the four combinations of clicked place and starting state. On the button two
// toggles cancel out, on the label one toggle remains; the notice from the double click's toggle
// comes without an ODLN_EXPANDING before it.
TEST_F(ListWinTest, DoubleClickOnANodeWithChildren_TogglesItOnceMoreAndTellsTheParent) {
  HWND hTree = s_tree->GetSafeHwnd();
  ODListModel& t = s_tree->Model();
  const int nSquare = t.GetRowHeight();
  const int nNorth = t.GetItemAtRow(0);
  ODListTreeNode* pNorth = t.GetItemNode(nNorth);
  ASSERT_NE(pNorth, nullptr);
  // The system's order of a double click: down, up, double click, up.
  const struct {
    const char* pszWhere;
    int x;
    bool bExpandedBefore;
    std::vector<int> codes;
    bool bExpandedAfter;
  } cases[] = {
      // On the expand button: the first click toggles, the double click toggles back.
      {"button, collapsed",
       nSquare / 2,
       false,
       {ODLN_EXPANDING, ODLN_EXPANDED, ODLN_DBLCLK, ODLN_EXPANDED},
       false},
      {"button, expanded",
       nSquare / 2,
       true,
       {ODLN_EXPANDING, ODLN_EXPANDED, ODLN_DBLCLK, ODLN_EXPANDED},
       true},
      // On the label: the first click selects, the double click toggles.
      {"label, collapsed", nSquare + 30, false, {ODLN_CLICK, ODLN_DBLCLK, ODLN_EXPANDED}, true},
      {"label, expanded", nSquare + 30, true, {ODLN_CLICK, ODLN_DBLCLK, ODLN_EXPANDED}, false},
  };
  for (const auto& c : cases) {
    // Sets the starting state directly, so the rows of the table do not depend on each other. The
    // log is cleared after this, because the change and its pending messages may leave notices of
    // their own.
    t.ExpandNode(pNorth, c.bExpandedBefore ? ODExpandAction::kExpand : ODExpandAction::kCollapse);
    PumpPending();
    g_notices.clear();
    const CPoint pt = RowPoint(s_tree, 0, c.x);
    const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
    ::SendMessageA(hTree, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessageA(hTree, WM_LBUTTONUP, 0, lPoint);
    ::SendMessageA(hTree, WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint);
    ::SendMessageA(hTree, WM_LBUTTONUP, 0, lPoint);
    PumpPending();
    std::vector<int> codes;
    for (const Notice& n : g_notices) {
      // Other notices, such as those for a changed selection, are left out, so the expected lists
      // hold just the click and expansion codes.
      if (n.nCode == ODLN_EXPANDING || n.nCode == ODLN_EXPANDED || n.nCode == ODLN_CLICK ||
          n.nCode == ODLN_DBLCLK) {
        codes.push_back(n.nCode);
        EXPECT_EQ(n.nItem, nNorth) << c.pszWhere;
      }
    }
    EXPECT_EQ(codes, c.codes) << c.pszWhere;
    EXPECT_EQ(pNorth->bExpanded != FALSE, c.bExpandedAfter) << c.pszWhere;
    // Four rows are "north", its two children and "south"; two rows are the top level alone.
    EXPECT_EQ(t.GetRowCount(), c.bExpandedAfter ? 4 : 2) << c.pszWhere;
  }
}

// A click (-2049) or a double click (-2050) that the parent answers with
// non-zero goes on to the default processing; an answer of 0 keeps it the list's.
TEST_F(ListWinTest, ClickAnsweredByTheParent_GoesOnToTheDefaultProcessing) {
  HWND h = s_derived->GetSafeHwnd();
  const CPoint pt = RowPoint(s_derived, 1, 30);
  const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
  const struct {
    UINT message;
    int nCode;
    LRESULT lAnswer;
  } cases[] = {{WM_LBUTTONDOWN, ODLN_CLICK, 0},
               {WM_LBUTTONDOWN, ODLN_CLICK, 1},
               {WM_LBUTTONDBLCLK, ODLN_DBLCLK, 0},
               {WM_LBUTTONDBLCLK, ODLN_DBLCLK, 1}};
  for (const auto& c : cases) {
    // The parent will answer this one code with the given value; other notices still get 0.
    g_answer = {c.nCode, c.lAnswer};
    s_derived->defaulted.clear();
    ::SendMessageA(h, c.message, MK_LBUTTON, lPoint);
    ::SendMessageA(h, WM_LBUTTONUP, 0, lPoint);
    // Put back before the check, so the answer cannot reach a later table row or another case.
    g_answer = Answer();
    // Exactly one message is expected for a non-zero answer and none for 0. The double click is
    // sent here without a press before it, so a single entry is due there too.
    const std::vector<UINT> expected =
        c.lAnswer ? std::vector<UINT>{c.message} : std::vector<UINT>{};
    EXPECT_EQ(s_derived->defaulted, expected) << c.nCode << " answered " << c.lAnswer;
  }
  PumpPending();
}

// A turn of 240 is two notches of 120, and two notches of three lines make six line-ups. The
// number of lines is set on the list, so the result does not depend on the desktop's setting.
TEST_F(ListWinTest, WheelOf240With3Lines_PostsSixLineUps) {
  HWND hList = s_list->GetSafeHwnd();
  s_list->SetWheelLines(3);
  // Empties the queue first, since a scroll message left in it would be counted below.
  PumpPending();
  ::SendMessageA(hList, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(50, 50));
  int nLineUps = 0;
  MSG msg;
  // The line-ups are posted, not sent, so they are waiting in the queue. Taking them out here
  // counts them without the list acting on them.
  while (::PeekMessageA(&msg, hList, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
    if (LOWORD(msg.wParam) == SB_LINEUP) ++nLineUps;
  }
  EXPECT_EQ(nLineUps, 6);
}

// Follows the current item through the keys: none to 2, to 0, to 2. These three changes are the
// three commands counted at the end; clearing the selection, SetSel and the Shift key add none.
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
  // Just the button press is sent, without a release, so both commands must come from the press,
  // the click before the change of selection.
  const std::vector<Command> expected = {{WORD(kBoxId), ODLBN_CLICK},
                                         {WORD(kBoxId), WORD(LBN_SELCHANGE)}};
  EXPECT_EQ(g_commands, expected);
  EXPECT_EQ(s_box->GetCurSel(), 1);
}

TEST_F(ListWinTest, ComboSetCurSelAndDropButton_NotifyInOrder) {
  HWND h = s_combo->GetSafeHwnd();
  // Index 3 is past the end of the three strings: the call returns 0 and, as the expected list
  // shows, sends no notification. Index 2 returns itself and accounts for the single
  // CBN_SELCHANGE.
  EXPECT_EQ(::SendMessageA(h, CB_SETCURSEL, 3, 0), 0);
  EXPECT_EQ(::SendMessageA(h, CB_SETCURSEL, 2, 0), 2);
  // Five bytes just hold "blue" and its terminator, and the returned length of 4 does not count
  // the terminator.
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
  // The first press of the drop button gives CBN_DROPDOWN, the second gives CBN_SELENDOK followed
  // by CBN_CLOSEUP, and the extra MarkClosed adds nothing.
  const std::vector<Command> expected = {{id, WORD(CBN_SELCHANGE)},
                                         {id, WORD(CBN_DROPDOWN)},
                                         {id, WORD(CBN_SELENDOK)},
                                         {id, WORD(CBN_CLOSEUP)}};
  EXPECT_EQ(g_commands, expected);
}

// A line down sent to the container must arrive in the list's model and come back to the bar, so
// both positions are checked. The last comparison makes sure the list ends where the bar begins,
// with neither gap nor overlap.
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
  // The notice is sent to the list by hand, as its header control would send it for a double click
  // on the divider of column 0.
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
  // Restores the 120 from the setup. Clicks at x = 160 in other cases would otherwise land at a
  // different place in the columns.
  s_list->Model().SetColumnWidth(0, 120);
}

// Colour 3 was set by hand and must outlast the theme message, while colour 0 was not set and must
// equal the theme's value.
TEST_F(ListWinTest, ExplicitColour_SurvivesThemeChange) {
  s_tree->SetColor(3, RGB(1, 2, 3));
  ::SendMessageA(s_tree->GetSafeHwnd(), g_nODChangeThemeMsg, 0, 0);
  EXPECT_EQ(s_tree->GetColor(3), RGB(1, 2, 3));
  EXPECT_EQ(s_tree->GetColor(0), g_odListCtrl.crColors[0]);
}

// While the helper object lives, the theme message counts as not registered. WM_NULL is message 0,
// and it must not be taken for a theme change then.
TEST_F(ListWinTest, ThemeMessageNotRegistered_WmNullReloadsNothing) {
  const od_test::UnregisteredThemeMessage unregistered;
  const COLORREF crTheme = g_odListCtrl.crColors[0];
  g_odListCtrl.crColors[0] = RGB(1, 1, 1);  // a reload would read the theme's again
  ::SendMessageA(s_tree->GetSafeHwnd(), WM_NULL, 0, 0);
  EXPECT_EQ(g_odListCtrl.crColors[0], RGB(1, 1, 1));
  // The colour table is global and read by other cases, so the theme's value goes back in.
  g_odListCtrl.crColors[0] = crTheme;
}

TEST_F(ListWinTest, CellFocusStyle_LeftAndRightMoveTheFocusColumnPastUnfocusableOnes) {
  HWND h = s_cells->GetSafeHwnd();
  // Column -1 stands for the whole row, so the first Right leads from there to column 0.
  s_cells->Model().SetFocusCell(0, -1);
  const struct {
    UINT nKey;
    int nColumn;
  } steps[] = {
      {VK_RIGHT, 0}, {VK_RIGHT, 1}, {VK_RIGHT, 3},  // column 2 takes no focus
      {VK_RIGHT, 3},                                // the last one stays
      {VK_LEFT, 1},  {VK_LEFT, 0},  {VK_LEFT, -1},  // left of the first: the whole row
      {VK_LEFT, -1},
  };
  for (const auto& step : steps) {
    ::SendMessageA(h, WM_KEYDOWN, step.nKey, 0);
    // Preset to a value that none of the steps expects, so a column that GetFocusCell did not
    // write would be noticed.
    int nColumn = -2;
    EXPECT_EQ(s_cells->Model().GetFocusCell(&nColumn), 0);
    // The pointer difference gives the index of the step, so the message names how many keys were
    // sent up to the failure.
    EXPECT_EQ(nColumn, step.nColumn) << "after " << (&step - steps + 1) << " keys";
  }
}

TEST_F(ListWinTest, CellFocusStyle_AClickBelowTheRowsLeavesTheFocusOnTheWholeRow) {
  ODListModel& m = s_cells->Model();
  m.SetFocusCell(1, 1);
  CRect rcLast;
  ASSERT_TRUE(m.GetRowRect(m.GetRowCount() - 1, &rcLast));
  // x = 90 lies within column 1, so the focus loses its column because there is no row at that
  // height, not because there is no column. The focused row stays 1 and the selection is emptied.
  Click(s_cells->GetSafeHwnd(), CPoint(90, rcLast.bottom + 10));
  int nColumn = -2;
  EXPECT_EQ(m.GetFocusCell(&nColumn), 1);
  EXPECT_EQ(nColumn, -1);
  EXPECT_TRUE(m.GetSelectedItems().empty());
}

TEST_F(ListWinTest, UpAndDown_ReachTheTopRowOnlyWhereThereIsOne) {
  const struct {
    CODListCtrl* pList;
    int nFrom;
    UINT nKey;
    int nTo;
  } cases[] = {
      {s_cells, 0, VK_UP, kODTopRow},  // with the top row
      {s_cells, kODTopRow, VK_UP, kODTopRow},
      {s_cells, kODTopRow, VK_DOWN, 0},
      {s_cells, kODNoRow, VK_DOWN, kODTopRow},  // no focus: the first row is the top row
      {s_list, 0, VK_UP, 0},                    // without one row 0 is the first
      {s_list, kODNoRow, VK_DOWN, 0},
  };
  for (const auto& c : cases) {
    ODListModel& m = c.pList->Model();
    // Puts the focus on the starting row, which may also be the top row or none. The check that
    // follows makes sure of it, so a failing key step is not blamed on its preparation.
    m.SelectRange(c.nFrom, c.nFrom, false, true, false, false);
    ASSERT_EQ(m.GetFocusCell(nullptr), c.nFrom);
    ::SendMessageA(c.pList->GetSafeHwnd(), WM_KEYDOWN, c.nKey, 0);
    EXPECT_EQ(m.GetFocusCell(nullptr), c.nTo) << (c.pList == s_cells ? "top row " : "plain ")
                                              << c.nFrom << (c.nKey == VK_UP ? " up" : " down");
    // Where the key does not move the focus the selection is not checked, since the preparation
    // did not select the starting row.
    if (c.nTo != c.nFrom) {
      EXPECT_NE(m.GetRowState(c.nTo) & ODLIS_SELECTED, 0u);
    }
  }
  // In a tree, Left on a top-level row goes to the top row.
  s_lines->Model().SelectRange(1, 1, true, false, false, false);
  ::SendMessageA(s_lines->GetSafeHwnd(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(s_lines->Model().GetFocusCell(nullptr), kODTopRow);
}

// Reads single pixels along the connecting lines, with offsets from the centre of the button
// column and the top of row 0. The probes at 1, 27 and 45 hit dots and 2 falls between them, so
// dots sit on odd offsets; 47 and 53 are odd as well and would show a dot if a segment ran on that
// far.
TEST_F(ListWinTest, TreeLines_ThreeSiblingsOf18_SegmentsReach10PixelsIntoTheNextSibling) {
  HWND h = s_lines->GetSafeHwnd();
  const CRect& area = s_lines->Model().GetItemArea();
  // Top-level rows sit one indent in: the connector ends and the segments run
  // at half a row, x = 9; row r starts at 18 r.
  const int x = area.left + kLineRow / 2, y0 = area.top;
  const struct {
    int dx, dy;
    bool bLine;
  } probes[] = {
      {0, 1, true},                        // row 0's segment starts at its top, dotted
      {0, 2, false},       {0, 27, true},  // down to 10 below row 1's top (its last dot at + 9)
      {0, 18 + 27, true},                  // row 1's down to 10 below row 2's top
      {0, 18 + 28, false},                 // and no further
      {0, 18 + 29, false}, {0, 36 + 17, false},  // the last sibling has no segment
      {15, 9, true},                             // row 0's connector across to the label
      {15, 18 + 9, true},  {15, 36 + 9, true},
  };
  for (const auto& p : probes) {
    HDC dc = ::GetDC(h);
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const COLORREF c = ::GetPixel(dc, x + p.dx, y0 + p.dy);
    ::ReleaseDC(h, dc);
    EXPECT_EQ(c == kTreeLine, p.bLine) << "at +" << p.dx << ",+" << p.dy << ": " << Hex(c);
  }
  // Switched off, nothing is drawn even in tree mode.
  s_lines->SetTreeLines(FALSE);
  EXPECT_NE(Probe(h, x, y0 + 1), kTreeLine);
  s_lines->SetTreeLines(TRUE);
}

TEST_F(ListWinTest, BorderStyle_ASunkenEdgeOutsideTheClientArea) {
  HWND h = s_bordered->GetSafeHwnd();
  RECT rcWindow, rcClient;
  ::GetWindowRect(h, &rcWindow);
  ::GetClientRect(h, &rcClient);
  // The border takes an edge and a plain border width on either side. With the usual 2 and 1 that
  // is 3 a side, so a window 190 wide keeps a client area of 184.
  const int nEdge = ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXBORDER);
  EXPECT_EQ(rcClient.right, rcWindow.right - rcWindow.left - 2 * nEdge);
  ::RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  // A window DC has its origin at the window's corner and includes the frame, which a client DC
  // would leave out; RDW_FRAME in the call above makes the frame paint first.
  HDC dc = ::GetWindowDC(h);
  const int w = rcWindow.right - rcWindow.left, hgt = rcWindow.bottom - rcWindow.top;
  // Two lines at the top and two at the bottom, outermost first in each pair. Dark above and light
  // below is what makes the edge look sunken.
  const struct {
    int x, y;
    int nColor;
  } edge[] = {{w / 2, 0, COLOR_BTNSHADOW},
              {w / 2, 1, COLOR_3DDKSHADOW},
              {w / 2, hgt - 1, COLOR_BTNHIGHLIGHT},
              {w / 2, hgt - 2, COLOR_3DLIGHT}};
  for (const auto& e : edge) {
    EXPECT_TRUE(Near(::GetPixel(dc, e.x, e.y), ::GetSysColor(e.nColor), 2))
        << e.x << "," << e.y << ": " << Hex(::GetPixel(dc, e.x, e.y));
  }
  ::ReleaseDC(h, dc);
}

// The same record field carries different things: the item's data for a key, and the window that
// takes the focus when the list loses it. The handle is cut to a DWORD in the expected value as in
// the record.
TEST_F(ListWinTest, KeyAndFocusRecords_CarryTheItemsDataAndTheWindowTakingTheFocus) {
  HWND h = s_list->GetSafeHwnd();
  ODListModel& m = s_list->Model();
  const int nItem = m.GetItemAtRow(1);
  ODListItemInfo data;
  data.mask = ODLIF_DATA;
  data.iItem = nItem;
  data.iSubItem = 0;
  data.dwData = 0xBEEF;
  m.SetItem(&data);
  m.SetFocusCell(1, 1);
  ::SetFocus(h);
  // Cleared after the list took the focus, so the key notice is the first entry and g_notices[0]
  // is the one meant.
  g_notices.clear();
  ::SendMessageA(h, WM_KEYDOWN, 'Q', 0x10001);
  ASSERT_TRUE(HasNotice(ODLN_KEYDOWN));
  EXPECT_EQ(g_notices[0].nItem, nItem);
  // The notice gives the column's index, while the focus was set by position, so the expected
  // value is converted with ColumnIndexAt.
  EXPECT_EQ(g_notices[0].nSubItem, m.ColumnIndexAt(1));
  EXPECT_EQ(g_notices[0].dwB, 0xBEEFu);
  g_notices.clear();
  ::SetFocus(s_tree->GetSafeHwnd());
  ASSERT_TRUE(HasNotice(ODLN_KILLFOCUS));
  EXPECT_EQ(g_notices[0].dwB, DWORD(reinterpret_cast<UINT_PTR>(s_tree->GetSafeHwnd())));
}

// Changes the format through the header alone and expects the list to follow: the open editor
// closes within the call, before messages are pumped, and the column's alignment becomes 1 for
// right and 0 for left. The second change restores the column.
TEST_F(ListWinTest, HeaderFormatChange_EndsTheEditAndAlignsTheColumn) {
  ASSERT_NE(OpenEditor(0), nullptr);
  HDITEMA item = {};
  item.mask = HDI_FORMAT;
  item.fmt = HDF_RIGHT | HDF_STRING;
  g_notices.clear();
  ::SendMessageA(s_list->Header().GetSafeHwnd(), HDM_SETITEMA, 1, LPARAM(&item));
  EXPECT_EQ(s_list->GetEditor(), nullptr);
  EXPECT_EQ(s_list->Model().GetColumn(1)->nFormat & ODLCF_ALIGNMASK, 1u);
  ASSERT_TRUE(HasNotice(ODLN_COLUMNCHANGED));
  item.fmt = HDF_LEFT | HDF_STRING;
  ::SendMessageA(s_list->Header().GetSafeHwnd(), HDM_SETITEMA, 1, LPARAM(&item));
  EXPECT_EQ(s_list->Model().GetColumn(1)->nFormat & ODLCF_ALIGNMASK, 0u);
  PumpPending();
}

// Makes sure the editor owns a font that lives as long as it does: the list replaces its fonts
// while the editor is open, and the editor must go on drawing the same pixels. At the end the list
// gets the stock font back before hBig is deleted, so it is not left holding a dead handle.
TEST_F(ListWinTest, ListFontChangedDuringAnEdit_EditorAndHeaderDrawOnWithLiveFonts) {
  HWND hList = s_list->GetSafeHwnd();
  HWND hEdit = OpenEditor(4);
  ASSERT_NE(hEdit, nullptr);
  ::SetWindowTextA(hEdit, "Wide 12345");
  // What the editor draws, asked of it into a bitmap of its own.
  auto pixels = [hEdit] {
    RECT rc;
    ::GetClientRect(hEdit, &rc);
    DibSurface shot(rc.right, rc.bottom, RGB(255, 255, 255));
    ::SendMessageA(hEdit, WM_PRINTCLIENT, WPARAM(shot.dc()), PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    std::vector<COLORREF> out;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) out.push_back(shot.Pixel(x, y));
    }
    return out;
  };
  const std::vector<COLORREF> before = pixels();
  const auto textPixels = [](const std::vector<COLORREF>& v) {
    return std::count_if(v.begin(), v.end(), [](COLORREF c) { return Near(c, RGB(0, 0, 0), 64); });
  };
  // Makes sure that text was drawn in the first place; two blank pictures would compare equal and
  // prove nothing.
  ASSERT_GT(textPixels(before), 20);
  HFONT hEditFont = HFONT(::SendMessageA(hEdit, WM_GETFONT, 0, 0));
  // GetObjectType returns OBJ_FONT for a live font and 0 for a deleted one, so it shows whether
  // the handle still stands.
  EXPECT_EQ(::GetObjectType(hEditFont), DWORD(OBJ_FONT));
  // The list takes another font and makes its own fonts again.
  HFONT hBig =
      ::CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  ::SendMessageA(hList, WM_SETFONT, WPARAM(hBig), FALSE);
  ASSERT_EQ(s_list->GetEditor(), hEdit);
  EXPECT_EQ(::GetObjectType(hEditFont), DWORD(OBJ_FONT));
  EXPECT_EQ(HFONT(::SendMessageA(hEdit, WM_GETFONT, 0, 0)), hEditFont);
  // Compared inside EXPECT_TRUE so that a failure prints the message instead of both pixel lists.
  EXPECT_TRUE(pixels() == before) << "the editor's text is drawn otherwise";
  // The header keeps a live font too.
  HWND hHeader = s_list->Header().GetSafeHwnd();
  EXPECT_EQ(::GetObjectType(HFONT(::SendMessageA(hHeader, WM_GETFONT, 0, 0))), DWORD(OBJ_FONT));
  ::SendMessageA(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpPending();
  EXPECT_FALSE(::IsWindow(hEdit));
  EXPECT_EQ(::GetObjectType(hEditFont), 0u);  // the editor's font went with it
  ::SendMessageA(hList, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  ::DeleteObject(hBig);
  PumpPending();
}

// Two pixels more in width are enough to end the edit, within the SetWindowPos call and without
// pumping. Unlike Escape this saves the text, so the case puts the old text and size back
// afterwards.
TEST_F(ListWinTest, SizeChange_EndsAnOpenEditSavingItsText) {
  HWND hList = s_list->GetSafeHwnd();
  HWND hEdit = OpenEditor(2);
  ASSERT_NE(hEdit, nullptr);
  const int nItem = s_list->Model().GetItemAtRow(2);
  const std::string before = s_list->Model().GetItemText(nItem, 1);
  ::SetWindowTextA(hEdit, "77");
  ::SetWindowPos(hList, nullptr, 0, 0, 302, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(s_list->GetEditor(), nullptr);
  EXPECT_EQ(s_list->Model().GetItemText(nItem, 1), "77");
  ::SetWindowPos(hList, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  s_list->Model().SetItemText(nItem, 1, before.c_str());
  PumpPending();
}

// Whatever widths the header arrives at must show up in the model's columns and in its total, and
// together they must fill the client width exactly, with no pixel lost to rounding.
TEST_F(ListWinTest, HeaderFittingItsColumns_TheListsColumnsAndTotalFollow) {
  ODListModel& m = s_list->Model();
  CODListHeaderCtrl& h = s_list->Header();
  h.FitColumns(-1);  // share the list's width
  int nTotal = 0;
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(m.GetColumn(c)->nWidth, h.GetItemWidth(c)) << c;
    nTotal += h.GetItemWidth(c);
  }
  EXPECT_EQ(m.GetTotalWidth(), nTotal);
  RECT rc;
  s_list->GetClientRect(&rc);
  EXPECT_EQ(nTotal, rc.right);
  // Back to the widths of the setup, whose sum 220 also shows that the total follows a change made
  // on the model's side.
  m.SetColumnWidth(0, 120);
  m.SetColumnWidth(1, 100);
  EXPECT_EQ(m.GetTotalWidth(), 220);
}

TEST_F(ListWinTest, DialogCode_TheArrowsOnly) {
  // An exact comparison: a further flag, such as one for Tab or for all keys, would take those
  // keys away from a dialog and fail here.
  EXPECT_EQ(::SendMessageA(s_list->GetSafeHwnd(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
}

// A scroll message carries the position in 16 bits; 35000 read as a signed word would be -30536.
// The list must therefore ask the bar for its track position, which is set beforehand.
TEST_F(ListWinTest, ThumbTrackPast32767Rows_GoesWhereTheBarsTrackPositionIs) {
  CODScrollBarCtrl* pBar = s_bigContainer->GetScrollBarCtrl(1);
  // The thumb can stand on the last row, but the view stops at the first row of the last full
  // page, so 39999 must lead to this row.
  const int nFullPage = s_big->Model().FullPageTop(kBigRows - 1);
  const struct {
    int nTrack;
    int nFirst;
  } cases[] = {{35000, 35000}, {kBigRows - 1, nFullPage}, {100, 100}};
  for (const auto& c : cases) {
    SCROLLINFO si = {sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, c.nTrack};
    pBar->SetScrollInfo(&si, FALSE);
    // As the bar itself tells it: the message holds only 16 bits of the position.
    ::SendMessageA(s_bigContainer->GetSafeHwnd(), WM_VSCROLL,
                   MAKEWPARAM(SB_THUMBTRACK, WORD(c.nTrack)), LPARAM(pBar->GetSafeHwnd()));
    EXPECT_EQ(s_big->Model().GetScrollPos(ODScrollBarId::kVertical), c.nFirst) << c.nTrack;
    EXPECT_EQ(pBar->GetScrollPos(), c.nFirst) << c.nTrack;
    // The model, the bar and the list's own query are three ways to the same position and must
    // agree.
    EXPECT_EQ(s_big->GetScrollPos(ODScrollBarId::kVertical, false), c.nFirst);
  }
}

TEST_F(ListWinTest, ContainerHidingTheVerticalBar_RepaintsTheWholeHeader) {
  HWND hHeader = s_headed->Header().GetSafeHwnd();
  // Columns wider than the list: the header keeps its width when the list widens.
  s_headed->Model().SetColumnWidth(0, 500);
  s_headed->Model().ScrollTo(ODScrollBarId::kHorizontal, 0);
  ASSERT_TRUE(s_headedContainer->IsVBarVisible());
  PumpPending();
  // A mark over the painted header stays unless the whole header is drawn again.
  PaintMark(hHeader);
  // Without rows the vertical bar is not needed, so the container hides it and the list becomes
  // wider.
  s_headed->Model().DeleteAllItems();
  EXPECT_FALSE(s_headedContainer->IsVBarVisible());
  PumpPending();
  EXPECT_EQ(std::vector<int>{}, MarkedPoints(hHeader));
  // Brings back the thirty rows, the width and both scroll positions, since the list is shared.
  for (int i = 0; i < 30; ++i) s_headed->Model().InsertItem(std::to_string(i).c_str());
  s_headed->Model().SetColumnWidth(0, 100);
  s_headed->Model().ScrollTo(ODScrollBarId::kHorizontal, 0);
  s_headed->Model().ScrollTo(ODScrollBarId::kVertical, 0);
}

// The list's own repaint of all its rows (here for a column's alignment, set
// again) draws the rows only: the header draws itself when it changes.
TEST_F(ListWinTest, AllRowsRepainted_TheHeaderIsLeftAsItIs) {
  HWND hHeader = s_list->Header().GetSafeHwnd();
  ODListModel& m = s_list->Model();
  // Pumped before marking, so a header paint still waiting does not wipe the mark and pass for a
  // repaint by the list.
  PumpPending();
  PaintMark(hHeader);
  // Sets the alignment the column already has, so nothing changes except that the rows are
  // invalidated.
  m.SetColumnAlignment(0, m.GetColumn(0)->nFormat & ODLCF_ALIGNMASK);
  PumpPending();
  EXPECT_EQ(3u, MarkedPoints(hHeader).size());
  ::InvalidateRect(hHeader, nullptr, TRUE);
  PumpPending();
}

// A column of 500 needs the bar, but the list is told to do without. Making the list one pixel
// narrower has the bars worked out again, and the bar must stay hidden then too; it returns when
// allowed and goes once the column fits.
TEST_F(ListWinTest, WithoutTheHorizontalBar_EveryMoveKeepsItHidden) {
  ODListModel& m = s_contained->Model();
  m.SetColumnWidth(0, 500);  // wider than the list
  m.ScrollTo(ODScrollBarId::kHorizontal, 0);
  ASSERT_TRUE(s_container->IsHBarVisible());
  s_contained->SetHorzBarAllowed(FALSE);
  EXPECT_FALSE(s_container->IsHBarVisible());
  RECT rc = ChildOf(s_contained->GetSafeHwnd());
  ::SetWindowPos(s_contained->GetSafeHwnd(), nullptr, 0, 0, rc.right - rc.left - 1,
                 rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(s_container->IsHBarVisible());
  s_contained->SetHorzBarAllowed(TRUE);
  EXPECT_TRUE(s_container->IsHBarVisible());
  m.SetColumnWidth(0, 100);
  m.ScrollTo(ODScrollBarId::kHorizontal, 0);
  EXPECT_FALSE(s_container->IsHBarVisible());
}

// Reads through the model and expects the control's overrides to answer: the cell text has the
// form RequestItemData makes, the lookup count has risen, and the row text carries the prefix.
TEST_F(ListWinTest, DerivedList_ItsRecordSlotsAreTheOnesTheListUses) {
  const int nBefore = s_derived->nLookups;
  EXPECT_EQ(s_derived->Model().GetItemText(3, 1), "v3.1");
  EXPECT_GT(s_derived->nLookups, nBefore);
  EXPECT_EQ(s_derived->Model().GetRowText(2, ','), "row v2.0,v2.1\n");
  EXPECT_TRUE(g_notices.empty());  // the parent was never asked
}

TEST_F(ListWinTest, DerivedList_ItsSelectionSortingColourWheelAndNoticeSlotsAreTheOnesTaken) {
  using Calls = std::vector<std::string>;
  HWND h = s_replacing->GetSafeHwnd();
  // Initialising took the list's own colours; the rows stand on its background.
  EXPECT_EQ(s_replacing->calls.empty() ? "" : s_replacing->calls.front(), "InitColors");
  EXPECT_EQ(s_replacing->GetColor(0), kOwnBackground);
  EXPECT_TRUE(Near(Probe(h, 100, 110), kOwnBackground)) << Hex(Probe(h, 100, 110));

  // A setting change reads its wheel lines: one notch scrolls that many rows.
  s_replacing->calls.clear();
  ::SendMessageA(h, WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(s_replacing->calls, Calls{"GetWheelScrollLines"});
  // Drains the queue, so the line-ups counted below come from this one notch of 120.
  PumpPending();
  ::SendMessageA(h, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(50, 50));
  int nLineUps = 0;
  MSG msg;
  while (::PeekMessageA(&msg, h, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
    if (LOWORD(msg.wParam) == SB_LINEUP) ++nLineUps;
  }
  EXPECT_EQ(nLineUps, kOwnWheelLines);

  // A click selects through its range selection and tells the parent through its sender.
  s_replacing->calls.clear();
  Click(h, RowPoint(s_replacing, 1, 40));
  EXPECT_EQ(s_replacing->calls,
            (Calls{"SelectRange 1 1", "SendNotify " + std::to_string(ODLN_STATECHANGING),
                   "SendNotify " + std::to_string(ODLN_STATECHANGED),
                   "SendNotify " + std::to_string(ODLN_CLICK)}));

  // A header click sorts through its range sort with its own comparison.
  s_replacing->calls.clear();
  Click(s_replacing->Header().GetSafeHwnd(), CPoint(40, 8));
  const Calls& sorting = s_replacing->calls;
  // Compares the first two entries at most, because what the sort calls after that is not part of
  // the check. The minimum keeps the end iterator within the vector when fewer were logged.
  EXPECT_EQ(Calls(sorting.begin(), sorting.begin() + std::min<size_t>(sorting.size(), 2)),
            (Calls{"SendNotify " + std::to_string(ODLN_COLUMNCLICK), "SortRange 0 0 2"}));
  // The parts "b", "c", "a" in reverse order, although the click asked for an ascending sort: the
  // own comparison was used.
  EXPECT_EQ(Rows(s_replacing), (std::vector<std::string>{"c", "b", "a"}));

  // A tree sorts its top level through its child sort, with the same comparison.
  s_replacingTree->calls.clear();
  Click(s_replacingTree->Header().GetSafeHwnd(), CPoint(40, 8));
  EXPECT_EQ(s_replacingTree->calls,
            (Calls{"SendNotify " + std::to_string(ODLN_COLUMNCLICK), "SortChildren root"}));
  EXPECT_EQ(Rows(s_replacingTree), (std::vector<std::string>{"c", "b", "a"}));
}

// The Down key has the list change its focus and selection and report it with no parent to report
// to. It must still work and reach row 0.
TEST_F(ListWinTest, ListWithoutAParent_IsMadeWithItsHeaderAndTellsNobody) {
  ASSERT_NE(s_orphan->GetSafeHwnd(), nullptr);
  EXPECT_NE(s_orphan->Header().GetSafeHwnd(), nullptr);
  ::SendMessageA(s_orphan->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(s_orphan->Model().GetFocusCell(nullptr), 0);
}

TEST_F(ListWinTest, VirtualListWithoutAParent_ItsCellsStayBlank) {
  char sz[kODTextBuffer] = {};
  ODListItemInfo info;
  info.mask = ODLIF_TEXT;
  info.iItem = 1;
  info.iSubItem = 0;
  info.pszText = sz;
  info.cchTextMax = sizeof sz;
  // The call succeeds although nobody can supply the text; what tells the caller is the cleared
  // bit in the mask that went in as ODLIF_TEXT.
  ASSERT_TRUE(s_virtualOrphan->Model().GetItem(&info));
  EXPECT_EQ(info.mask & (ODLIF_TEXT | ODLIF_IMAGE | ODLIF_CHECK), 0u);  // no text, not an empty one
}

TEST_F(ListWinTest, EditNoticesMaskedOff_TheListEditsAndSavesWithoutTellingTheParent) {
  ODListModel& m = s_list->Model();
  // Kept so the full mask can be restored; without that, later cases would wait for edit notices
  // in vain.
  const DWORD dwMask = m.GetNotifyMask();
  m.SetNotifyMask(
      dwMask & ~((1u << ODListNotifyBit(ODLN_BEGINEDIT)) | (1u << ODListNotifyBit(ODLN_ENDEDIT))));
  HWND hEdit = OpenEditor(3);
  ASSERT_NE(hEdit, nullptr);
  const int nItem = m.GetItemAtRow(3);
  const std::string before = m.GetItemText(nItem, 1);
  ::SetWindowTextA(hEdit, "66");
  ::SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
  PumpPending();
  EXPECT_EQ(m.GetItemText(nItem, 1), "66");
  // The saved text above shows that the edit did take place, so the absence of both notices is due
  // to the mask.
  EXPECT_FALSE(HasNotice(ODLN_BEGINEDIT));
  EXPECT_FALSE(HasNotice(ODLN_ENDEDIT));
  m.SetNotifyMask(dwMask);
  m.SetItemText(nItem, 1, before.c_str());
}

TEST_F(ListWinTest, CreatedList_RowHeightFromItsFontsMetrics) {
  HWND h = s_tree->GetSafeHwnd();
  HDC dc = ::GetDC(h);
  // The parent window has no font to pass on, so the list is expected to measure the stock GUI
  // font, which is measured here in the same way.
  HGDIOBJ hOld = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));  // no parent font
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc, &tm);
  ::SelectObject(dc, hOld);
  ::ReleaseDC(h, dc);
  // A font 13 high without external leading would give rows of 15, and a check box 2 less than
  // that, again 13.
  EXPECT_EQ(s_tree->Model().GetRowHeight(), tm.tmHeight + tm.tmExternalLeading + 2);
  EXPECT_EQ(s_tree->Model().GetCheckWidth(), s_tree->Model().GetRowHeight() - 2);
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
  // x = 200 is 80 pixels into column 1, clear of its short, left-aligned numbers, so the probe
  // meets the bare row background.
  const CPoint rowSel = RowPoint(s_list, 2, 200);
  const CPoint rowPlain = RowPoint(s_list, 3, 200);
  EXPECT_TRUE(Near(Probe(hList, rowSel.x, rowSel.y), crSel))
      << Hex(Probe(hList, rowSel.x, rowSel.y));
  EXPECT_TRUE(Near(Probe(hList, rowPlain.x, rowPlain.y), crBack))
      << Hex(Probe(hList, rowPlain.x, rowPlain.y));
  // x = 250 lies to the right of the columns, which end at 220, so this is background that no cell
  // covers.
  EXPECT_TRUE(Near(Probe(hList, 250, 190), crBack)) << Hex(Probe(hList, 250, 190));
  HWND hHeader = s_list->Header().GetSafeHwnd();
  // The sample theme's header tile.
  EXPECT_TRUE(Near(Probe(hHeader, 118, 3), RGB(70, 130, 180))) << Hex(Probe(hHeader, 118, 3));

  RECT rc;
  ::GetClientRect(s_parent, &rc);
  ::RedrawWindow(s_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  DibSurface shot(rc.right, rc.bottom);
  // The parent has no WS_CLIPCHILDREN, so its DC takes in the area of the child windows and one
  // copy holds all the visible controls.
  HDC dc = ::GetDC(s_parent);
  ::BitBlt(shot.dc(), 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
  ::ReleaseDC(s_parent, dc);
  std::vector<uint8_t> rgb(size_t(rc.right) * rc.bottom * 3);
  for (int y = 0; y < rc.bottom; ++y) {
    for (int x = 0; x < rc.right; ++x) {
      const COLORREF c = shot.Pixel(x, y);
      // Rows follow each other without padding, three bytes to a pixel: at a width of 900 the
      // pixel at (2, 1) starts at byte (900 + 2) * 3 = 2706.
      uint8_t* p = &rgb[(size_t(y) * rc.right + x) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  // The name has no folder, so the picture is written to the current directory of the test run.
  ASSERT_TRUE(png_writer::Write("odctrl_list.png", rc.right, rc.bottom, rgb));
}

}  // namespace
