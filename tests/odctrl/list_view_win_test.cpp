// The owner-drawn list's second set of behaviours as real windows under
// Wine: right clicks and their codes, the parent's draw requests in order,
// stripes and background images by pixels, the column chooser, the title tip
// over a cut cell, the header's drag picture and drop marker, the scroll view
// and the list view, and the list-control combo; windows made once.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_combo.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_list_tips.h"
#include "odctrl/od_list_view.h"
#include "odctrl/od_scroll_ctrl.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using od_test::Hex;
using od_test::Near;
using od_test::SolidBitmap;

// What the parent saw, in order.
struct Seen {
  // The code of the notification; ParentProc logs just the codes it has a recording case for, so
  // an expected list need not mention others.
  int nCode;
  // The item, or -1 for a header notice, which has a column and no row; a click below the rows
  // brings kODNoRow here.
  int nItem;
  // The column, or -1 where the notice concerns a whole row (the extra strip) or hits no cell.
  int nColumn;
  bool operator==(const Seen& o) const {
    return nCode == o.nCode && nItem == o.nItem && nColumn == o.nColumn;
  }
};
// Filled by ParentProc and emptied by SetUp, so a test sees its own notices and none from the
// making of the windows.
std::vector<Seen> g_seen;
// Copied into each begin-edit record. A test turns it on just before EditSubItem and off again
// once the editor is open, so later edits get no button.
BOOL g_bOfferBrowse = FALSE;
HWND g_hListForCombo = nullptr;  // set: the parent supplies a combo editor
// The key of the last ODLN_ENDEDIT. SetUp does not reset it, so it means something only after an
// edit has ended in the same test.
UINT g_nEndKey = 0;
// Each WM_COMMAND as control id (low word) and notification code (high word), in order of arrival.
std::vector<std::pair<WORD, WORD>> g_commands;
constexpr COLORREF kParentCell = RGB(20, 160, 40);

// Lets a failed comparison of two lists print their records instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.nCode << "," << s.nItem << "," << s.nColumn << "}";
}

// Stands in for the application's window. The value returned for WM_NOTIFY is the answer to the
// control: 1 says the parent dealt with it, 0 leaves it to the list. Tests steer the answers
// through the globals above and read back what was logged.
LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    const NMHDR* p = reinterpret_cast<const NMHDR*>(l);
    const int nCode = int(p->code);
    switch (nCode) {
      case ODLN_RCLICK: {
        const auto* r = reinterpret_cast<const ODListNotifyRecord*>(l);
        g_seen.push_back({nCode, r->nItem, r->nSubItem});
        return 0;
      }
      case ODLN_HEADERRCLICK: {
        const auto* c = reinterpret_cast<const ODListColumnNotify*>(l);
        g_seen.push_back({nCode, -1, c->nColumn});
        return 0;
      }
      case ODLN_DIVIDERDBLCLK:
        g_seen.push_back({nCode, -1, reinterpret_cast<const ODListColumnNotify*>(l)->nColumn});
        return 1;  // answered: no fitting
      // The browse flag is set in the record even when 0 is returned, since the list's own editor
      // is the one to use it. With g_hListForCombo set, the parent makes the editor itself and
      // returns 1.
      case ODLN_BEGINEDIT: {
        auto* b = reinterpret_cast<ODListBeginEdit*>(l);
        b->bBrowse = g_bOfferBrowse;
        if (!g_hListForCombo) return 0;
        auto* pCombo = new CODCellCombo(b->nItem, b->nColumn);
        RECT rc = b->rcCell;
        // The height given to a drop-down combo at creation includes its open list, so 80 pixels
        // are added below the cell; with the bare cell height there would be no room for the
        // choices.
        rc.bottom += 80;
        pCombo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rc,
                       CWnd::FromHandle(g_hListForCombo), 0);
        for (const char* p : {"east", "south"}) pCombo->AddString(p);
        // Chooses "south", which differs from the "north" in the cell, so a saved choice can be
        // told from an untouched cell.
        pCombo->SetCurSel(1);
        // Just the window handle goes back to the list; no pointer to the combo is kept here.
        b->hEditor = pCombo->GetSafeHwnd();
        return 1;
      }
      case ODLN_BROWSE: {
        const auto* b = reinterpret_cast<const ODListEndEdit*>(l);
        g_seen.push_back({nCode, b->nItem, b->nColumn});
        // The answer is written over the question in the same buffer, so the current text is
        // copied out first: snprintf may not read from the buffer it writes. "north" comes back as
        // "picked north".
        const std::string current = b->pszText;
        std::snprintf(const_cast<char*>(b->pszText), kODTextBuffer, "picked %s", current.c_str());
        return 1;
      }
      case ODLN_ENDEDIT: {
        const auto* e = reinterpret_cast<const ODListEndEdit*>(l);
        g_seen.push_back({nCode, e->nItem, e->nColumn});
        g_nEndKey = e->nEndKey;
        return 0;
      }
      // Logged but not painted; it is here so that its place among the cell requests can be
      // checked.
      case ODLN_DRAWEXTRA: {
        const auto* e = reinterpret_cast<const ODListDrawExtra*>(l);
        g_seen.push_back({nCode, e->nItem, -1});
        return 0;
      }
      // Fills the whole cell with one colour and returns 1. A test later reads a pixel of that
      // colour to see that the list put nothing over it.
      case ODLN_DRAWCELL: {
        const auto* d = reinterpret_cast<const ODListDrawCell*>(l);
        g_seen.push_back({nCode, d->pItem->iItem, d->pItem->iSubItem});
        HBRUSH hBrush = ::CreateSolidBrush(kParentCell);
        ::FillRect(d->hDC, &d->rcCell, hBrush);
        ::DeleteObject(hBrush);
        return 1;
      }
      // Other notices get 0, the answer that leaves the list to its own behaviour, and are not
      // logged.
      default:
        return 0;
    }
  }
  if (m == WM_COMMAND) {
    g_commands.push_back({LOWORD(w), HIWORD(w)});
    return 0;
  }
  return ::DefWindowProcA(h, m, w, l);
}

// Gives the colour at a client point after a full repaint. RDW_UPDATENOW has the window and its
// children painted before the call returns, so the pixel shows the present state and not an
// earlier paint that is still pending.
COLORREF Probe(HWND h, int x, int y) {
  ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = ::GetDC(h);
  const COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(h, dc);
  return c;
}

// Paints the window, copies its client area into a bitmap in memory and writes that as a PNG of
// packed RGB bytes. It returns void because ASSERT_TRUE needs that; a failed write marks the test
// as failed but the calling test goes on.
void Shoot(HWND h, const char* pszName) {
  RECT rc;
  ::GetClientRect(h, &rc);
  ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  DibSurface shot(rc.right, rc.bottom);
  HDC dc = ::GetDC(h);
  ::BitBlt(shot.dc(), 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
  ::ReleaseDC(h, dc);
  // Three bytes a pixel and no padding at the row ends. The cast comes first so that the product
  // is worked out in size_t: 760 x 420 needs 957,600 bytes.
  std::vector<uint8_t> rgb(size_t(rc.right) * rc.bottom * 3);
  for (int y = 0; y < rc.bottom; ++y) {
    for (int x = 0; x < rc.right; ++x) {
      const COLORREF c = shot.Pixel(x, y);
      // In a picture 760 wide, the pixel at x 2, y 1 starts at byte (760 + 2) * 3 = 2286.
      uint8_t* p = &rgb[(size_t(y) * rc.right + x) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  ASSERT_TRUE(png_writer::Write(pszName, rc.right, rc.bottom, rgb));
}

// A list that shows a fading tip over cells whose text does not fit.
class CTipList : public CODListCtrl {
 public:
  // Finds the row by a hit test at the last mouse position, measures the cell's text in the GUI
  // font and shows the tip when the text is wider than the label. The label comes in client
  // coordinates and the tip takes screen ones.
  void OnTitleTip(const ODListItem& /*record*/, int nColumn, const CRect& rcLabel) override {
    ODListHitTest hit;
    hit.pt = m_ptLast;
    Model().HitTest(&hit);
    const std::string text = Model().GetItemText(hit.nItem, nColumn);
    HDC hDC = ::GetDC(m_hWnd);
    // A fresh DC holds the system font, so the font the tip will use is selected before measuring;
    // the old one goes back before the DC is released.
    HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, text.c_str(), int(text.size()), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    // Text exactly as wide as the label counts as fitting.
    if (size.cx <= rcLabel.Width()) return;
    // A copy, because the mapping to the screen changes the rectangle in place; it is passed as
    // two points, its corners.
    RECT rc = rcLabel;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    m_tip.Show(rc, text.c_str(), HFONT(::GetStockObject(DEFAULT_GUI_FONT)));
  }
  CODTitleTip m_tip;
  // The last mouse position in client coordinates, written by WindowProc and read by OnTitleTip.
  CPoint m_ptLast;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Stored before the base class sees the message, since OnTitleTip can be called while the move
    // is handled and would otherwise test the point before. The casts to short keep the sign: a
    // low word of 0xFFFB is -5, not 65531.
    if (message == WM_MOUSEMOVE) m_ptLast = CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)));
    return CODListCtrl::WindowProc(message, wParam, lParam);
  }
};

// The system's creation hook, refusing windows of one class or handing every
// new edit window to another object first, so that an editor's own making fails.
enum class Intrusion { kRefuseButton, kTakeEdit };
// The hook is in for as long as the object lives and sees this thread's windows alone. A hook
// procedure gets no pointer of its own, so its state is static and there can be one intruder at a
// time.
struct CreationIntruder {
  static Intrusion s_how;
  static CWnd s_taker;
  static std::vector<HWND> s_edits;  // the edit windows made while the hook is in
  HHOOK hHook;
  // The hook goes in before s_how is set, which is harmless while no window is made between the
  // two. The list of edits is emptied here and not in the destructor, so it can still be read
  // afterwards.
  explicit CreationIntruder(Intrusion how)
      : hHook(::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId())) {
    s_how = how;
    s_edits.clear();
  }
  // Takes the hook out first, so nothing more can be attached, then empties s_taker without
  // destroying the window, ready for another use.
  ~CreationIntruder() {
    ::UnhookWindowsHookEx(hHook);
    if (s_taker.GetSafeHwnd()) s_taker.Detach();
  }
  static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam) {
    // At this point the window has a handle and a class but has not yet had its creation messages,
    // so another object can be attached to it before its maker does so.
    if (nCode == HCBT_CREATEWND) {
      HWND h = HWND(wParam);
      // A longer class name is cut to 15 characters, which does no harm: a cut name cannot equal
      // "Edit" or "Button".
      char sz[16] = {};
      ::GetClassNameA(h, sz, sizeof sz);
      if (::lstrcmpiA(sz, "Edit") == 0) {
        s_edits.push_back(h);
        if (s_how == Intrusion::kTakeEdit) s_taker.Attach(h);
      }
      // A nonzero answer to HCBT_CREATEWND makes the system drop the window, and the creating call
      // returns null.
      if (s_how == Intrusion::kRefuseButton && ::lstrcmpiA(sz, "Button") == 0) return 1;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
};
Intrusion CreationIntruder::s_how = Intrusion::kRefuseButton;
CWnd CreationIntruder::s_taker;
std::vector<HWND> CreationIntruder::s_edits;

// An editor that counts its deletions.
int g_nEditorsDeleted = 0;
// Lets a test tell an editor that was never deleted (0) from one deleted once (1) or by two owners
// (2).
class CCountedCellEdit : public CODCellEdit {
 public:
  CCountedCellEdit() : CODCellEdit(2, 2, TRUE) {}
  ~CCountedCellEdit() override { ++g_nEditorsDeleted; }
};

constexpr UINT kListId = 201;
constexpr UINT kDrawnId = 202;
constexpr UINT kPaintedId = 203;
// Comes back as the low word of the combo's WM_COMMAND notices, which the last test compares in
// full.
constexpr UINT kComboId = 204;

// The tests share one set of windows, so a test that changes a text, a flag, the column order or a
// background puts it back for those that follow.
class ListViewWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The theme is loaded before the first control is made and let go in TearDownTestSuite after
    // the last one is gone.
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ODListViewTestParent";
    ::RegisterClassA(&wc);
    // A popup without a frame: its client area is the full 760 x 420, which is also the size of
    // the picture that Shoot writes of it.
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "lists", WS_POPUP | WS_VISIBLE, 10, 10, 760,
                                 420, nullptr, nullptr, wc.hInstance, nullptr);
    CWnd* parent = CWnd::FromHandle(s_parent);

    s_list = new CTipList;
    s_list->Create(WS_CHILD | WS_VISIBLE | ODLS_TITLETIPS | ODLS_DRAGREMOVE, RECT{10, 10, 310, 150},
                   parent, kListId);
    ODListModel& m = s_list->Model();
    // The mouse positions in the header tests rest on these widths: column 0 covers 0..80, column
    // 1 80..140 and column 2 140..200. So x 100 is in "Score" and x 170 in "Seat".
    m.AddColumn("Name", 80);
    m.AddColumn("Score", 60);
    m.AddColumn("Seat", 60);
    // The second name must be wider than its 80-pixel column for the title tip, and the others
    // must fit. The five rows must also end above y 135, where a right click is expected to hit no
    // row.
    const char* names[] = {"ann", "a name far too long for its column", "cy", "di", "ed"};
    for (const char* p : names) {
      const int n = m.InsertItem(p);
      m.SetItemText(n, 1, "7");
      m.SetItemText(n, 2, "north");
    }
    // The tip's window exists from here on, hidden, so a test can ask for its handle before the
    // tip has been shown.
    s_list->m_tip.Create(s_list);
    // List and chooser refer to each other: the chooser is given the list, the list the chooser,
    // and the header the chooser's window as drop target. That last step takes a handle, so the
    // chooser must have been created by then.
    s_chooser = new CODColumnListBox(s_list);
    s_chooser->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 160, 150, 240}, parent, 0);
    s_list->SetColumnChooser(s_chooser);
    s_list->Header().SetDropTarget(s_chooser->GetSafeHwnd());

    s_drawn = new CODListCtrl;
    s_drawn->Create(WS_CHILD | WS_VISIBLE | ODLS_OWNERDRAWCELLS, RECT{320, 10, 520, 150}, parent,
                    kDrawnId);
    s_drawn->Model().AddColumn("a", 60);
    s_drawn->Model().AddColumn("b", 60);
    for (const char* p : {"x", "y", "z"}) s_drawn->Model().InsertItem(p);
    // Gives the first row 8 pixels of extra height, which makes it the one row that asks the
    // parent for an ODLN_DRAWEXTRA.
    ODListItemInfo tall;
    tall.mask = ODLIF_EXTRA;
    tall.iItem = 0;
    tall.iSubItem = 0;
    tall.nExtraHeight = 8;
    s_drawn->Model().SetItem(&tall);

    s_painted = new CODListCtrl;
    s_painted->Create(WS_CHILD | WS_VISIBLE | ODLS_STRIPES, RECT{530, 10, 750, 200}, parent,
                      kPaintedId);
    s_painted->Model().AddColumn("n", 200);
    for (int i = 0; i < 6; ++i) s_painted->Model().InsertItem(std::to_string(i).c_str());
    // Entry 0 is the colour of the stripes; entry 1 shows when a row names it as its own
    // background index.
    s_painted->SetPaletteColors({RGB(200, 230, 200), RGB(250, 200, 120)});

    s_combo = new CODComboList;
    s_combo->Create(WS_CHILD | WS_VISIBLE, RECT{320, 160, 520, 184}, parent, kComboId, 80);
    CODListCtrl& cl = s_combo->List();
    cl.Model().AddColumn("c", 180);
    // The middle text is empty on purpose: it is the row that can be selected without a notice.
    for (const char* p : {"clubs", "", "hearts"}) cl.Model().InsertItem(p);

    s_scrollView = static_cast<CODScrollView*>(CView::CreateFromClass(
        RUNTIME_CLASS(CODScrollView), parent, 0, RECT{160, 250, 360, 410}, nullptr));
    s_listView = new CODListView;
    // ODLS_TREE is given to the view's window; a later test checks that it reaches the list made
    // inside the view.
    s_listView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | ODLS_TREE,
                         RECT{370, 250, 750, 410}, parent, 0, nullptr);
    ::SetForegroundWindow(s_parent);
    // Handles what the creation left in the queue, so that the first test starts from settled
    // windows.
    PumpPending();
  }
  // The controls' objects are deleted while the parent still exists; destroying the parent then
  // takes the two views that are left.
  static void TearDownTestSuite() {
    delete s_combo;
    delete s_list;
    delete s_chooser;
    delete s_drawn;
    delete s_painted;
    ::DestroyWindow(s_parent);  // the views go with their windows
    ODCtrlUninit();
  }
  // Clears the two logs and nothing else: the windows, the g_nEndKey value and the two editor
  // switches carry over from test to test.
  void SetUp() override {
    g_seen.clear();
    g_commands.clear();
  }
  // The client point at the given x, halfway down a row: a row from 20 to 38 gives y 29. Some
  // callers pass x 0 and use just the y.
  static CPoint RowPoint(CODListCtrl* p, int nRow, int x) {
    CRect rc;
    EXPECT_TRUE(p->Model().GetRowRect(nRow, &rc));
    return CPoint(x, rc.top + rc.Height() / 2);
  }
  // The column indices from left to right as the header shows them: {1, 0, 2} means that column 1
  // stands first.
  static std::vector<int> Order(CODListCtrl* p) {
    std::vector<int> order;
    p->Header().GetOrderArray(&order);
    return order;
  }

  static HWND s_parent;
  static CTipList* s_list;
  static CODColumnListBox* s_chooser;
  static CODListCtrl* s_drawn;
  static CODListCtrl* s_painted;
  static CODComboList* s_combo;
  static CODScrollView* s_scrollView;
  static CODListView* s_listView;
};
HWND ListViewWinTest::s_parent = nullptr;
CTipList* ListViewWinTest::s_list = nullptr;
CODColumnListBox* ListViewWinTest::s_chooser = nullptr;
CODListCtrl* ListViewWinTest::s_drawn = nullptr;
CODListCtrl* ListViewWinTest::s_painted = nullptr;
CODComboList* ListViewWinTest::s_combo = nullptr;
CODScrollView* ListViewWinTest::s_scrollView = nullptr;
CODListView* ListViewWinTest::s_listView = nullptr;

TEST_F(ListViewWinTest, RightClicks_RowSelectsAndSends2061_HeaderSends2066WithItsColumn) {
  HWND hList = s_list->GetSafeHwnd();
  const CPoint pt = RowPoint(s_list, 3, 20);
  ::SendMessageA(hList, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(s_list->Model().GetSelectedItems(), std::vector<int>{3});
  ::SendMessageA(s_list->Header().GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 5));
  // Below the rows: nothing is hit and the selection stays.
  ::SendMessageA(hList, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 135));
  EXPECT_EQ(s_list->Model().GetSelectedItems(), std::vector<int>{3});
  // The header click at x 100 lies in 80..140, hence column 1. The click below the rows is still
  // reported, with kODNoRow and column -1, though it changes no selection.
  const std::vector<Seen> expected = {
      {ODLN_RCLICK, 3, 0}, {ODLN_HEADERRCLICK, -1, 1}, {ODLN_RCLICK, kODNoRow, -1}};
  EXPECT_EQ(g_seen, expected);
}

TEST_F(ListViewWinTest, OwnerDrawnCells_ParentDrawsEachCellThenTheTallRowsExtra) {
  ::RedrawWindow(s_drawn->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The extra strip of row 0 is asked for after both of its cells and before row 1 begins. The
  // repaint is synchronous, so the log is complete here.
  const std::vector<Seen> expected = {
      {ODLN_DRAWCELL, 0, 0}, {ODLN_DRAWCELL, 0, 1}, {ODLN_DRAWEXTRA, 0, -1}, {ODLN_DRAWCELL, 1, 0},
      {ODLN_DRAWCELL, 1, 1}, {ODLN_DRAWCELL, 2, 0}, {ODLN_DRAWCELL, 2, 1}};
  EXPECT_EQ(g_seen, expected);
  // What the parent painted is what shows; the row's text is not drawn over it.
  const CPoint cell = RowPoint(s_drawn, 1, 30);
  // Read without another repaint, so the pixel comes from the very paint whose requests were
  // compared above.
  HDC dc = ::GetDC(s_drawn->GetSafeHwnd());
  const COLORREF c = ::GetPixel(dc, cell.x, cell.y);
  ::ReleaseDC(s_drawn->GetSafeHwnd(), dc);
  EXPECT_TRUE(Near(c, kParentCell)) << Hex(c);
}

TEST_F(ListViewWinTest, StripesAndBackgroundImage_ShowByPixels) {
  HWND h = s_painted->GetSafeHwnd();
  const COLORREF crBack = s_painted->GetColor(0);
  // x 150 is inside the 200-pixel column but well clear of the one-digit text, so the probe meets
  // background.
  EXPECT_TRUE(Near(Probe(h, 150, RowPoint(s_painted, 0, 0).y), crBack));
  EXPECT_TRUE(Near(Probe(h, 150, RowPoint(s_painted, 1, 0).y), RGB(200, 230, 200)))
      << Hex(Probe(h, 150, RowPoint(s_painted, 1, 0).y));
  // A row's own background index beats the stripe; one outside the palette is the default.
  ODListItemInfo info;
  info.mask = ODLIF_BKCOLOR;
  info.iSubItem = 0;
  info.iItem = 3;
  // Index 1 is the second palette entry. Row 3 is odd and would be striped without it.
  info.nBkColor = 1;
  s_painted->Model().SetItem(&info);
  info.iItem = 5;
  // The palette has two entries, so 7 is outside it. Row 5 is odd too: the default colour there
  // shows that even an index out of range sets the stripe aside.
  info.nBkColor = 7;
  s_painted->Model().SetItem(&info);
  EXPECT_TRUE(Near(Probe(h, 150, RowPoint(s_painted, 3, 0).y), RGB(250, 200, 120)));
  EXPECT_TRUE(Near(Probe(h, 150, RowPoint(s_painted, 5, 0).y), crBack));
  // With a background image plain rows let the tiles show; striped rows stay filled.
  s_painted->SetBkImage(SolidBitmap(16, 16, RGB(90, 60, 200)));
  s_painted->SetCornerImages(TRUE, SolidBitmap(12, 12, RGB(250, 20, 20)), nullptr, nullptr);
  // Row 2 is even and has no index of its own, so it is a plain row and the tiles come through.
  EXPECT_TRUE(Near(Probe(h, 150, RowPoint(s_painted, 2, 0).y), RGB(90, 60, 200)))
      << Hex(Probe(h, 150, RowPoint(s_painted, 2, 0).y));
  EXPECT_TRUE(Near(Probe(h, 150, RowPoint(s_painted, 1, 0).y), RGB(200, 230, 200)));
  // The corner image is 12 x 12 and starts below the header, so a point 2 pixels in from the left
  // and 2 below the header falls on it.
  const int nHeader = s_painted->Header().GetHeight();
  EXPECT_TRUE(Near(Probe(h, 2, nHeader + 2), RGB(250, 20, 20))) << Hex(Probe(h, 2, nHeader + 2));
  Shoot(s_parent, "odctrl_list_view.png");
  // The images go for the tests that follow; the background indices of rows 3 and 5 stay as set.
  s_painted->SetBkImage(nullptr);
  s_painted->SetCornerImages(FALSE, nullptr, nullptr, nullptr);
}

TEST_F(ListViewWinTest, HeaderDrag_ShowsPictureAndMarker_AndGivesTheNewOrder) {
  HWND hHeader = s_list->Header().GetSafeHwnd();
  // The mouse positions and the expected results below hold for this order alone, so the test
  // stops here if an earlier one left another.
  ASSERT_EQ(Order(s_list), (std::vector<int>{0, 1, 2}));
  // Column 0 (0..80) to the right half of column 1 (80..140).
  ::SendMessageA(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 6));
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(125, 6));
  HWND hDrag = s_list->Header().GetDragWindow();
  HWND hMarker = s_list->Header().GetDropMarker();
  ASSERT_NE(hDrag, nullptr);
  ASSERT_NE(hMarker, nullptr);
  EXPECT_TRUE(::IsWindowVisible(hDrag));
  EXPECT_TRUE(::IsWindowVisible(hMarker));
  // The picture is the item over the header's own background image.
  ::RedrawWindow(hDrag, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT rcDrag;
  ::GetClientRect(hDrag, &rcDrag);
  HDC dcDrag = ::GetDC(hDrag);
  // A point near the top right corner of the picture, away from the caption, where the header's
  // background shows.
  const COLORREF crDragBack = ::GetPixel(dcDrag, rcDrag.right - 3, 1);
  ::ReleaseDC(hDrag, dcDrag);
  EXPECT_TRUE(Near(crDragBack, RGB(70, 130, 180))) << Hex(crDragBack);
  // x 125 is past the middle of column 1 (110), so the drop goes before position 2. Positions are
  // counted with the dragged column still in its place, which is why dropping at 2 gives {1, 0,
  // 2}.
  EXPECT_EQ(s_list->Header().GetDropPosition(), 2);
  // The marker stands on the left edge of column 2, over the middle of the header.
  RECT rcMarker, rcItem;
  ::GetWindowRect(hMarker, &rcMarker);
  ::SendMessageA(hHeader, HDM_GETITEMRECT, 2, LPARAM(&rcItem));
  ::MapWindowPoints(hHeader, nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
  // Column 2 starts at x 140 in the header, so the middle of the marker stands at 139; both sides
  // are compared in screen coordinates.
  EXPECT_EQ(rcMarker.left + CODFHDropWnd::kWidth / 2, rcItem.left - 1);
  EXPECT_EQ(rcMarker.bottom - rcMarker.top, s_list->Header().GetHeight() + 20);
  ::RedrawWindow(hMarker, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // The window DC counts from the window's own corner, not from its client area.
  HDC dc = ::GetWindowDC(hMarker);
  const COLORREF crArrow = ::GetPixel(dc, 6, 3);
  ::ReleaseDC(hMarker, dc);
  EXPECT_TRUE(Near(crArrow, RGB(255, 0, 0))) << Hex(crArrow);
  ::SendMessageA(hHeader, WM_LBUTTONUP, 0, MAKELPARAM(125, 6));
  EXPECT_EQ(Order(s_list), (std::vector<int>{1, 0, 2}));
  // Letting go of the button destroys both helper windows, not just hides them.
  EXPECT_FALSE(::IsWindow(hDrag));
  EXPECT_FALSE(::IsWindow(hMarker));
  // Dropping a column just right of itself moves nothing and shows no marker.
  ::SendMessageA(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 6));
  // Column 1 now covers 0..60 and column 0 60..140. The drag starts at 30 in column 1, and 90 is
  // in the left half of column 0 (its middle is 100), so the drop would go where column 1 already
  // ends.
  EXPECT_EQ(s_list->Header().GetDropMarker(), nullptr);
  ::SendMessageA(hHeader, WM_LBUTTONUP, 0, MAKELPARAM(90, 6));
  EXPECT_EQ(Order(s_list), (std::vector<int>{1, 0, 2}));
  ::SendMessageA(hHeader, HDM_SETORDERARRAY, 3, LPARAM(std::vector<int>{0, 1, 2}.data()));
  // The order was put back by a message straight to the header, so the model's own idea of it is
  // marked stale.
  s_list->Model().MarkColumnOrderStale();
}

TEST_F(ListViewWinTest, FixedWidthDivider_CannotBeDraggedOrDoubleClicked) {
  HWND hHeader = s_list->Header().GetSafeHwnd();
  RECT rcItem;
  ::SendMessageA(hHeader, HDM_GETITEMRECT, 0, LPARAM(&rcItem));
  // The last pixel of column 0, x 79, which belongs to the divider and not to the caption.
  const LPARAM onDivider = MAKELPARAM(rcItem.right - 1, 5);
  ASSERT_TRUE(s_list->Header().SetItemFlags(0, ODHIF_FIXEDWIDTH));
  CODHeaderCtrl::ItemInfo info;
  ASSERT_TRUE(s_list->Header().GetItemInfo(0, &info));
  EXPECT_EQ(info.nMinWidth, 80);  // a fixed width is its own limits
  EXPECT_EQ(info.nMaxWidth, 80);
  ::SendMessageA(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, onDivider);
  // Sizing would capture the mouse; without the capture the press has started nothing.
  EXPECT_NE(::GetCapture(), hHeader);
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rcItem.right + 30, 5));
  ::SendMessageA(hHeader, WM_LBUTTONUP, 0, MAKELPARAM(rcItem.right + 30, 5));
  ::SendMessageA(hHeader, WM_LBUTTONDBLCLK, MK_LBUTTON, onDivider);
  // The move went 30 pixels to the right of the divider, so a width that followed it would be
  // clearly above 80.
  EXPECT_EQ(s_list->Header().GetItemWidth(0), 80);
  EXPECT_TRUE(g_seen.empty());  // no divider double click reached the list
  // Sizable again, both for the double click below and for the later tests.
  s_list->Header().SetItemFlags(0, 0);
  ::ReleaseCapture();
  // A sizable divider's double click does reach it (the parent keeps the width).
  ::SendMessageA(hHeader, WM_LBUTTONDBLCLK, MK_LBUTTON, onDivider);
  const std::vector<Seen> expected = {{ODLN_DIVIDERDBLCLK, -1, 0}};
  EXPECT_EQ(g_seen, expected);
  ::SendMessageA(hHeader, WM_LBUTTONUP, 0, onDivider);
  ::ReleaseCapture();
  // ParentProc answered the double click with 1, so the list did not fit the column to its texts.
  EXPECT_EQ(s_list->Header().GetItemWidth(0), 80);
}

TEST_F(ListViewWinTest, ColumnDraggedOntoTheChooser_IsListedThereUntilShownAgain) {
  HWND hHeader = s_list->Header().GetSafeHwnd();
  EXPECT_EQ(s_chooser->GetCount(), 0);
  RECT rcChooser;
  ::GetWindowRect(s_chooser->GetSafeHwnd(), &rcChooser);
  // A point 20 pixels inside the chooser, then turned into header coordinates because the header
  // receives the moves. It lies far below the header, as positions do while a window has the mouse
  // captured.
  POINT over = {rcChooser.left + 20, rcChooser.top + 20};
  ::ScreenToClient(hHeader, &over);
  // A column that may not leave the header is refused (drop state 2) and stays.
  ASSERT_TRUE(s_list->Header().SetItemFlags(2, ODHIF_NOREMOVE));
  ::SendMessageA(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(170, 5));
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 6));
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
  EXPECT_EQ(s_list->Header().GetDropState(), 2);
  ::SendMessageA(hHeader, WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
  EXPECT_TRUE(s_list->Model().IsColumnShown(2));
  EXPECT_EQ(s_chooser->GetCount(), 0);
  // The same drag is repeated without the flag, so the flag alone makes the difference between
  // drop states 2 and 1.
  s_list->Header().SetItemFlags(2, 0);
  ::SendMessageA(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(170, 5));  // "Seat"
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 6));
  ::SendMessageA(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
  EXPECT_EQ(s_list->Header().GetDropState(), 1);
  ::SendMessageA(hHeader, WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
  EXPECT_FALSE(s_list->Model().IsColumnShown(2));
  ASSERT_EQ(s_chooser->GetCount(), 1);
  char sz[32] = {};
  s_chooser->GetText(0, sz);
  EXPECT_STREQ(sz, "Seat");
  // The entry carries the column's index as its item data, so the column can be found again
  // whatever its caption.
  EXPECT_EQ(s_chooser->SendMessage(LB_GETITEMDATA, 0), 2);
  // Showing the column takes it out of the chooser and restores the layout the other tests count
  // on.
  s_list->Model().ShowColumn(2, 2);
  EXPECT_EQ(s_chooser->GetCount(), 0);
  EXPECT_TRUE(s_list->Model().IsColumnShown(2));
}

TEST_F(ListViewWinTest, TitleTip_ShownOverACutCellOnly_AndFadesIn) {
  HWND hList = s_list->GetSafeHwnd();
  // The list as it is once it has the focus, told so without taking the focus
  // from whatever else runs on the desktop (which would take it back).
  ::SendMessageA(hList, WM_SETFOCUS, 0, 0);
  HWND hTip = s_list->m_tip.GetSafeHwnd();
  const CPoint fits = RowPoint(s_list, 0, 20);
  ::SendMessageA(hList, WM_MOUSEMOVE, 0, MAKELPARAM(fits.x, fits.y));
  EXPECT_FALSE(::IsWindowVisible(hTip));
  const CPoint cut = RowPoint(s_list, 1, 20);
  ::SendMessageA(hList, WM_MOUSEMOVE, 0, MAKELPARAM(cut.x, cut.y));
  // The checks below measure the tip's window, so they are pointless if it is not up.
  ASSERT_TRUE(::IsWindowVisible(hTip));
  EXPECT_EQ(s_list->m_tip.GetText(), "a name far too long for its column");
  CRect rcLabel;
  ASSERT_TRUE(s_list->Model().GetSubItemRect(s_list->Model().GetItemAtRow(1), 0, &rcLabel, 3));
  POINT corner = {rcLabel.left, rcLabel.top};
  ::ClientToScreen(hList, &corner);
  RECT rcTip;
  ::GetWindowRect(hTip, &rcTip);
  // The tip covers the cell: its top left corner is the label's, and it reaches further right to
  // hold the whole text.
  EXPECT_EQ(rcTip.left, corner.x);
  EXPECT_EQ(rcTip.top, corner.y);
  EXPECT_GT(rcTip.right - rcTip.left, rcLabel.Width());
  // The tip starts fully transparent. No messages are pumped here, so the real timer cannot tick
  // in between; the two timer messages sent by hand add 10 each and give 20.
  EXPECT_EQ(s_list->m_tip.GetAlpha(), 0);
  ::SendMessageA(hTip, WM_TIMER, CODTitleTip::kFadeTimer, 0);
  ::SendMessageA(hTip, WM_TIMER, CODTitleTip::kFadeTimer, 0);
  EXPECT_EQ(s_list->m_tip.GetAlpha(), 20);
  s_list->m_tip.Hide();
  EXPECT_FALSE(::IsWindowVisible(hTip));
}

TEST_F(ListViewWinTest, EditStartKeys_PlaceTheCaretOrReplaceTheText) {
  struct Case {
    UINT nKey;
    const char* pszText;
    DWORD dwSelStart;
    DWORD dwSelEnd;
  };
  // The cell holds "north". A click or Enter puts the caret at the end (5, 5), Backspace also
  // takes off the last letter, Tab and Space select all of it (0 to 5), and a typed character
  // replaces the text with the caret behind it.
  const Case cases[] = {
      {CODCellEdit::kStartByClick, "north", 5, 5},
      {VK_RETURN, "north", 5, 5},
      {VK_BACK, "nort", 4, 4},
      {VK_TAB, "north", 0, 5},
      {VK_SPACE, "north", 0, 5},
      {'x', "x", 1, 1},
  };
  HWND hList = s_list->GetSafeHwnd();
  for (const Case& c : cases) {
    ASSERT_TRUE(s_list->EditSubItem(2, 2, c.nKey)) << c.nKey;
    HWND hEdit = s_list->GetEditor();
    char sz[32] = {};
    ::GetWindowTextA(hEdit, sz, sizeof sz);
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hEdit, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
    EXPECT_STREQ(sz, c.pszText) << c.nKey;
    EXPECT_EQ(dwStart, c.dwSelStart) << c.nKey;
    EXPECT_EQ(dwEnd, c.dwSelEnd) << c.nKey;
    ::SendMessageA(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);  // Esc keeps the old text
    PumpPending();
    EXPECT_FALSE(::IsWindow(hEdit));
  }
  // Six edits were opened and left with Esc, two of them with an altered text in the editor, and
  // none reached the cell.
  EXPECT_EQ(s_list->Model().GetItemText(2, 2), "north");
  EXPECT_EQ(::GetFocus(), hList);
}

TEST_F(ListViewWinTest, BrowseButton_AskedTextGoesIntoTheEditorAndTheEndIsReportedOnce) {
  g_bOfferBrowse = TRUE;
  ASSERT_TRUE(s_list->EditSubItem(4, 2, CODCellEdit::kStartByClick));
  g_bOfferBrowse = FALSE;
  HWND hEdit = s_list->GetEditor();
  // FromHandlePermanent finds the object that was tied to the window when it was made, and the
  // cast gives null for another kind of editor. The pointer is borrowed from the list and not
  // deleted here.
  auto* pEdit = dynamic_cast<CODCellEdit*>(CWnd::FromHandlePermanent(hEdit));
  ASSERT_NE(pEdit, nullptr);
  ASSERT_TRUE(pEdit->HasBrowseButton());
  HWND hButton = pEdit->GetBrowseButton();
  RECT rcEdit, rcButton;
  ::GetWindowRect(hEdit, &rcEdit);
  ::GetWindowRect(hButton, &rcButton);
  EXPECT_EQ(rcButton.left, rcEdit.right);
  // The button is as wide as the editor is high, and joins its right edge.
  EXPECT_EQ(rcButton.right - rcButton.left, rcEdit.bottom - rcEdit.top);
  ::SetFocus(hButton);  // the editor stays open and asks the parent
  PumpPending();
  // Moving the focus to the button counts as a press, not as leaving: the parent is asked and the
  // focus returns to the editor.
  EXPECT_EQ(::GetFocus(), hEdit);
  char sz[64] = {};
  ::GetWindowTextA(hEdit, sz, sizeof sz);
  EXPECT_STREQ(sz, "picked north");
  ::SetFocus(s_list->GetSafeHwnd());          // clicking elsewhere saves
  ::SendMessageA(hEdit, WM_KILLFOCUS, 0, 0);  // a second loss reports nothing more
  PumpPending();
  EXPECT_FALSE(::IsWindow(hButton));
  EXPECT_EQ(s_list->Model().GetItemText(4, 2), "picked north");
  // One question and one end, although the editor was told of the focus loss twice.
  const std::vector<Seen> expected = {{ODLN_BROWSE, 4, 2}, {ODLN_ENDEDIT, 4, 2}};
  EXPECT_EQ(g_seen, expected);
  // An end by losing the focus is reported with the key that saves, the same as Enter.
  EXPECT_EQ(g_nEndKey, UINT(VK_RETURN));
  s_list->Model().SetItemText(4, 2, "north");
}

TEST_F(ListViewWinTest, EditorThatCannotBeMade_LeavesNoWindowAndIsDeletedOnceByItsOwner) {
  const struct {
    // Names the case in a failure message.
    const char* pszWhat;
    // The two failures come at different moments: the button is refused when the edit window
    // already stands, while the edit is taken before the editor can attach to it.
    Intrusion how;
  } cases[] = {{"no browse button", Intrusion::kRefuseButton},
               {"edit window taken", Intrusion::kTakeEdit}};
  for (const auto& c : cases) {
    g_nEditorsDeleted = 0;
    auto* pEdit = new CCountedCellEdit;
    {
      // In a block of its own, so the hook is out again before the editor is deleted.
      CreationIntruder intruder(c.how);
      EXPECT_FALSE(
          pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 30, 110, 50}, s_list, 0))
          << c.pszWhat;
      ASSERT_EQ(g_nEditorsDeleted, 0) << c.pszWhat;  // still the caller's to delete
      // Shows that the edit window had really been started; otherwise its absence in the next
      // check would prove nothing.
      ASSERT_EQ(CreationIntruder::s_edits.size(), 1u) << c.pszWhat;
      EXPECT_FALSE(::IsWindow(CreationIntruder::s_edits[0])) << c.pszWhat;
    }
    EXPECT_EQ(pEdit->GetSafeHwnd(), nullptr) << c.pszWhat;
    delete pEdit;
    // Exactly one deletion, the caller's: neither the failed creation nor the end of the edit
    // window deleted the object as well.
    EXPECT_EQ(g_nEditorsDeleted, 1) << c.pszWhat;
  }
}

TEST_F(ListViewWinTest, BrowseButtonThatCannotBeMade_StartsNoEditAndTheNextEditOpens) {
  g_bOfferBrowse = TRUE;
  {
    CreationIntruder intruder(Intrusion::kRefuseButton);
    // The edit as a whole fails when the button does; no editor without its button is left open.
    EXPECT_FALSE(s_list->EditSubItem(4, 2, CODCellEdit::kStartByClick));
    ASSERT_EQ(CreationIntruder::s_edits.size(), 1u);
    EXPECT_FALSE(::IsWindow(CreationIntruder::s_edits[0]));
  }
  // The list holds on to no half-made editor, which would stand in the way of the next edit.
  EXPECT_EQ(s_list->GetEditor(), nullptr);
  // The same cell with the browse flag still on: now that the hook is out the button can be made.
  ASSERT_TRUE(s_list->EditSubItem(4, 2, CODCellEdit::kStartByClick));
  g_bOfferBrowse = FALSE;
  HWND hEdit = s_list->GetEditor();
  ASSERT_TRUE(::IsWindow(hEdit));
  ::SendMessageA(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpPending();
  EXPECT_FALSE(::IsWindow(hEdit));
  EXPECT_EQ(s_list->Model().GetItemText(4, 2), "north");
}

TEST_F(ListViewWinTest, ComboEditorFromTheParent_ReportsItsEndOnceAndTheChoiceIsSaved) {
  // Makes ParentProc answer the begin-edit notice with a combo placed in this list; it is cleared
  // as soon as the edit is open.
  g_hListForCombo = s_list->GetSafeHwnd();
  ASSERT_TRUE(s_list->EditSubItem(3, 2, CODCellEdit::kStartByClick));
  g_hListForCombo = nullptr;
  HWND hCombo = s_list->GetEditor();
  ASSERT_TRUE(::IsWindow(hCombo));
  EXPECT_EQ(::GetFocus(), hCombo);
  // By asking for all keys the combo gets Enter, Tab and Esc itself instead of losing them to
  // dialog handling.
  EXPECT_EQ(::SendMessageA(hCombo, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  ::SetFocus(s_list->GetSafeHwnd());
  ::SendMessageA(s_list->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(0, CBN_KILLFOCUS), LPARAM(hCombo));
  PumpPending();
  EXPECT_FALSE(::IsWindow(hCombo));
  EXPECT_EQ(s_list->Model().GetItemText(3, 2), "south");
  // Moving the focus ended the edit, and the CBN_KILLFOCUS sent by hand after it added no second
  // end.
  const std::vector<Seen> expected = {{ODLN_ENDEDIT, 3, 2}};
  EXPECT_EQ(g_seen, expected);
  s_list->Model().SetItemText(3, 2, "north");
}

TEST_F(ListViewWinTest, ListViewMessages_FindReadAndWriteCells) {
  HWND h = s_list->GetSafeHwnd();
  struct Find {
    UINT nFlags;
    const char* psz;
    // The search starts after this item, so -1 takes in the first one.
    int nStart;
    int nFound;
  };
  // The partial search matches the beginning of a text: "a n" finds "a name far too long for its
  // column" in row 1.
  const Find finds[] = {
      {LVFI_STRING, "cy", -1, 2},
      {LVFI_STRING | LVFI_PARTIAL, "a n", -1, 1},
      {LVFI_STRING, "ann", 2, -1},             // past it, no wrap
      {LVFI_STRING | LVFI_WRAP, "ann", 2, 0},  // wrapped round
      {LVFI_STRING, "nobody", -1, -1},
  };
  for (const Find& f : finds) {
    LVFINDINFOA info = {};
    info.flags = f.nFlags;
    info.psz = f.psz;
    EXPECT_EQ(::SendMessageA(h, LVM_FINDITEMA, WPARAM(f.nStart), LPARAM(&info)), f.nFound)
        << f.psz << " from " << f.nStart;
  }
  // Room for two characters and the closing null, so the count returned is 2 and not the length of
  // the full text.
  char sz[3] = {};
  LVITEMA item = {};
  item.iSubItem = 2;
  item.pszText = sz;
  item.cchTextMax = sizeof sz;
  EXPECT_EQ(::SendMessageA(h, LVM_GETITEMTEXTA, 0, LPARAM(&item)), 2);  // "north" cut to the buffer
  EXPECT_STREQ(sz, "no");
  // A column that does not exist, and below it a null record, both give 0 characters.
  item.iSubItem = -1;
  EXPECT_EQ(::SendMessageA(h, LVM_GETITEMTEXTA, 0, LPARAM(&item)), 0);
  EXPECT_EQ(::SendMessageA(h, LVM_GETITEMTEXTA, 0, 0), 0);
  // An array and not a literal, because pszText points to non-const characters.
  char szNew[] = "8";
  LVITEMA write = {};
  write.iSubItem = 1;
  write.pszText = szNew;
  EXPECT_NE(::SendMessageA(h, LVM_SETITEMTEXTA, 2, LPARAM(&write)), 0);
  EXPECT_EQ(s_list->Model().GetItemText(2, 1), "8");
  EXPECT_EQ(::SendMessageA(h, LVM_SETITEMTEXTA, WPARAM(-1), LPARAM(&write)), 0);
  s_list->Model().SetItemText(2, 1, "7");
}

TEST_F(ListViewWinTest, NewFont_SetsRowHeightFromItsMetrics) {
  LOGFONTA lf = {};
  // A negative height asks for the height of the characters themselves, without the internal
  // leading.
  lf.lfHeight = -20;
  lstrcpyA(lf.lfFaceName, "Tahoma");
  HFONT hFont = ::CreateFontIndirectA(&lf);
  HDC hDC = ::GetDC(s_drawn->GetSafeHwnd());
  HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(hDC, &tm);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(s_drawn->GetSafeHwnd(), hDC);
  const int nOld = s_drawn->Model().GetRowHeight();
  ::SendMessageA(s_drawn->GetSafeHwnd(), WM_SETFONT, WPARAM(hFont), TRUE);
  // The same sum the list is expected to make: a font 24 high without external leading gives rows
  // of 26 and a check box of 24.
  const int nHeight = tm.tmHeight + tm.tmExternalLeading + 2;
  EXPECT_EQ(s_drawn->Model().GetRowHeight(), nHeight);
  EXPECT_EQ(s_drawn->Model().GetCheckWidth(), nHeight - 2);
  ::SendMessageA(s_drawn->GetSafeHwnd(), WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
  ::DeleteObject(hFont);
  // The list was given the stock font before hFont was deleted, because a window must not go on
  // drawing with a deleted font.
  EXPECT_NE(s_drawn->Model().GetRowHeight(), nHeight);
  EXPECT_GT(nHeight, nOld);
}

TEST_F(ListViewWinTest, ScrollView_WheelScrollsLinesAndTheMiddleButtonStartsNothing) {
  ASSERT_NE(s_scrollView, nullptr);
  s_scrollView->OnInitialUpdate();
  s_scrollView->OnInitialUpdate();  // the second one makes nothing more
  CODScrollCtrl* pCtrl = s_scrollView->GetScrollCtrl();
  ASSERT_TRUE(::IsWindow(pCtrl->GetSafeHwnd()));
  EXPECT_EQ(::GetParent(pCtrl->GetSafeHwnd()), s_scrollView->Container().GetSafeHwnd());
  // The container has no sibling after it, so the second initial update added none behind it.
  EXPECT_EQ(::GetWindow(s_scrollView->Container().GetSafeHwnd(), GW_HWNDNEXT), nullptr);
  pCtrl->SetScrollSizes(MM_TEXT, SIZE{1000, 2000});
  // With no page or line given, a page is a tenth of the document and a line a tenth of a page:
  // 2000 gives 200 and 20.
  EXPECT_EQ(pCtrl->GetDevicePage(), CSize(100, 200));
  EXPECT_EQ(pCtrl->GetDeviceLine(), CSize(10, 20));
  EXPECT_TRUE(s_scrollView->Container().IsVBarVisible());
  EXPECT_TRUE(s_scrollView->Container().IsHBarVisible());
  HWND h = pCtrl->GetSafeHwnd();
  ::SendMessageA(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  const int nLines = pCtrl->GetWheelScrollLines();
  // One notch scrolls the system's number of lines but no more than a page: 3 lines give 60, while
  // 15 would stop at 200 and not reach 300.
  EXPECT_EQ(pCtrl->GetScrollPosition(), CPoint(0, std::min(nLines * 20, 200)));
  EXPECT_EQ(s_scrollView->Container().GetScrollPos(1), pCtrl->GetScrollPosition().y);
  ::SendMessageA(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WORD(-120)), 0);
  // With Ctrl held the wheel leaves the position as it was.
  EXPECT_EQ(pCtrl->GetScrollPosition().y, std::min(nLines * 20, 200));
  const CPoint before = pCtrl->GetScrollPosition();
  ::SendMessageA(h, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(50, 50));
  ::SendMessageA(h, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(50, 150));
  ::SendMessageA(h, WM_MBUTTONUP, 0, MAKELPARAM(50, 150));
  PumpPending();
  EXPECT_EQ(pCtrl->GetScrollPosition(), before);
  EXPECT_NE(::GetCapture(), h);
  // The bottom is the scroll limit; a thumb position changes nothing.
  ::SendMessageA(h, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(pCtrl->GetScrollPosition().y, pCtrl->GetScrollLimit(SB_VERT));
  // A limit of 0 would make the comparison above true without any scrolling.
  EXPECT_GT(pCtrl->GetScrollLimit(SB_VERT), 0);
  ::SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
  EXPECT_EQ(pCtrl->GetScrollPosition().y, pCtrl->GetScrollLimit(SB_VERT));
  // A document smaller than the client hides both bars and goes back to 0.
  pCtrl->SetScrollSizes(MM_TEXT, SIZE{50, 50});
  EXPECT_FALSE(s_scrollView->Container().IsVBarVisible());
  EXPECT_EQ(pCtrl->GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ListViewWinTest, ListView_CreatesItsListOnceWithTheViewsStyleAndPassesTheFocus) {
  // Before the first initial update a resize moves nothing.
  ::MoveWindow(s_listView->GetSafeHwnd(), 370, 250, 370, 150, TRUE);
  EXPECT_FALSE(s_listView->IsInitialised());
  // Until the first initial update the view has neither container nor list, so a resize must cope
  // with their absence.
  EXPECT_EQ(s_listView->Container().GetSafeHwnd(), nullptr);
  s_listView->OnInitialUpdate();
  s_listView->OnInitialUpdate();
  CODListCtrl* pList = s_listView->GetListCtrl();
  ASSERT_TRUE(::IsWindow(pList->GetSafeHwnd()));
  EXPECT_TRUE(pList->Model().IsTree());
  EXPECT_EQ(pList->GetStyle() & 0x50010000u, 0x50010000u);
  EXPECT_EQ(::GetParent(pList->GetSafeHwnd()), s_listView->Container().GetSafeHwnd());
  ::MoveWindow(s_listView->GetSafeHwnd(), 370, 250, 380, 160, TRUE);
  RECT rcView, rcContainer;
  ::GetClientRect(s_listView->GetSafeHwnd(), &rcView);
  ::GetWindowRect(s_listView->Container().GetSafeHwnd(), &rcContainer);
  // The container follows the view's size and fills its client area.
  EXPECT_EQ(rcContainer.right - rcContainer.left, rcView.right);
  EXPECT_EQ(rcContainer.bottom - rcContainer.top, rcView.bottom);
  ::SetFocus(s_listView->GetSafeHwnd());
  // The view does not keep the focus but hands it on to the list inside.
  EXPECT_EQ(::GetFocus(), pList->GetSafeHwnd());
  // Tree rows in the view, with the container's bars serving the list.
  pList->Model().AddColumn("Tables", 200);
  // Twelve top-level rows are more than the 160-pixel view can show, so the vertical bar has to
  // appear.
  for (int i = 0; i < 12; ++i) {
    ODListTreeNode* n =
        pList->Model().InsertTreeItem(("table " + std::to_string(i)).c_str(), nullptr);
    pList->Model().InsertTreeItem("seat", n);
  }
  pList->Model().ScrollTo(ODScrollBarId::kVertical, 0);
  EXPECT_TRUE(s_listView->Container().IsVBarVisible());
}

TEST_F(ListViewWinTest, ComboList_SelectsRowsAndNotifiesOpeningAndClosingInOrder) {
  HWND h = s_combo->GetSafeHwnd();
  // There are three rows, so index 3 is past the end: the answer is 0, and the notices compared
  // below hold none for it.
  EXPECT_EQ(::SendMessageA(h, CB_SETCURSEL, 3, 0), 0);
  EXPECT_EQ(::SendMessageA(h, CB_SETCURSEL, 1, 0), 1);  // empty text: selected, no notice
  EXPECT_EQ(::SendMessageA(h, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(::SendMessageA(h, CB_SETCURSEL, 2, 0), 2);
  // Room for four characters and the null: "hearts" is cut to "hear" and the count returned is 4.
  char sz[5] = {};
  EXPECT_EQ(::SendMessageA(h, WM_GETTEXT, sizeof sz, LPARAM(sz)), 4);
  EXPECT_STREQ(sz, "hear");
  ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(kODComboDropButtonId, BN_CLICKED),
                 LPARAM(s_combo->GetDropButton()));
  EXPECT_TRUE(s_combo->IsDropped());
  EXPECT_TRUE(::IsWindowVisible(s_combo->DropDown().GetSafeHwnd()));
  EXPECT_EQ(::GetFocus(), s_combo->List().GetSafeHwnd());
  // The test runs no message loop that would offer keys to the drop-down first, so the key message
  // is built and handed over directly.
  MSG esc = {s_combo->List().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  s_combo->DropDown().PreTranslateMessage(&esc);
  EXPECT_FALSE(s_combo->IsDropped());
  EXPECT_FALSE(::IsWindowVisible(s_combo->DropDown().GetSafeHwnd()));
  ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(kODComboDropButtonId, BN_CLICKED),
                 LPARAM(s_combo->GetDropButton()));
  MSG enter = {s_combo->List().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  s_combo->DropDown().PreTranslateMessage(&enter);
  s_combo->MarkClosed(true);  // closing twice notifies once
  const WORD id = WORD(kComboId);
  // The one selection change is that of row 2. Each closing says first how it ended, cancelled by
  // Esc and accepted by Enter, and then that the list is closed.
  const std::vector<std::pair<WORD, WORD>> expected = {
      {id, WORD(CBN_SELCHANGE)}, {id, WORD(CBN_DROPDOWN)}, {id, WORD(CBN_SELENDCANCEL)},
      {id, WORD(CBN_CLOSEUP)},   {id, WORD(CBN_DROPDOWN)}, {id, WORD(CBN_SELENDOK)},
      {id, WORD(CBN_CLOSEUP)}};
  // Focus notices come and go with the drop-down; the order of the rest is the point.
  std::vector<std::pair<WORD, WORD>> seen;
  for (const auto& c : g_commands) {
    if (c.second != CBN_SETFOCUS && c.second != CBN_KILLFOCUS) seen.push_back(c);
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
