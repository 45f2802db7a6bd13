// The paint time of an owner-drawn tree list with tree lines at 800 x 600 in
// its skinned container (a benchmark, not a test): trees of 1,000, 10,000 and
// 100,000 rows, groups of a node and nine children, scrolled to the middle;
// then thumb tracking in the 100,000-row tree to row 50,000, the step and its
// repaint, and the scroll bar's repaint alone. Prints the median and the
// quartiles in milliseconds. Last, without a window, the deletion of a
// subtree of 100,000 items, 50,000 levels deep, from a tree of 200,002.
#include "odctrl/od_header_model.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRuns = 220;
constexpr int kWarmUp = 20;

double Now() {
  LARGE_INTEGER f, t;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&t);
  return double(t.QuadPart) * 1000.0 / double(f.QuadPart);
}

// Times the step nRuns times after nWarmUp more, each after its untimed
// preparation, and prints the median and quartiles.
void Report(const char* pszWhat, const std::function<void(int)>& step, int nRuns = kRuns,
            int nWarmUp = kWarmUp, const std::function<void(int)>& prepare = nullptr) {
  std::vector<double> ms;
  for (int i = 0; i < nRuns + nWarmUp; ++i) {
    if (prepare) prepare(i);
    const double t0 = Now();
    step(i);
    const double t1 = Now();
    if (i >= nWarmUp) ms.push_back(t1 - t0);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.3f ms, quartiles %.3f .. %.3f ms (%zu runs)\n", pszWhat,
              ms[ms.size() / 2], ms[ms.size() / 4], ms[ms.size() * 3 / 4], ms.size());
}

struct TreeList {
  CSBContainerWnd container;
  CODListCtrl list;
};

std::unique_ptr<TreeList> MakeTree(CWnd* pParent, int nRows) {
  auto p = std::make_unique<TreeList>();
  p->container.Create(RECT{0, 0, kWidth, kHeight}, pParent, 1);
  p->list.Create(WS_CHILD | WS_VISIBLE | ODLS_TREELINES | ODLS_SHOWSELALWAYS,
                 RECT{0, 0, kWidth, kHeight}, &p->container, 1);
  p->container.SetChild(&p->list);
  ODListModel& m = p->list.Model();
  m.AddColumn("Player", 300);
  m.AddColumn("Score", 120);
  m.SetRedraw(false);
  char sz[32];
  for (int n = 0; n < nRows; n += 10) {
    std::snprintf(sz, sizeof sz, "table %d", n / 10);
    ODListTreeNode* pTable = m.InsertTreeItem(sz, nullptr);
    pTable->bExpanded = TRUE;
    for (int i = 1; i < 10; ++i) {
      std::snprintf(sz, sizeof sz, "player %d", n + i);
      ODListTreeNode* pPlayer = m.InsertTreeItem(sz, pTable);
      m.SetItemText(m.GetNodeItem(pPlayer), 1, "120");
    }
  }
  m.SetRedraw(true);
  p->list.SetTreeLines(TRUE);
  // A child row in the middle: the lines of its parent come from above the view.
  m.ScrollTo(ODScrollBarId::kVertical, nRows / 2 + 5);
  return p;
}

constexpr int kSubtreeItems = 100000;
constexpr int kItemsAfter = 100000;
constexpr int kDeletionRuns = 9;

// A leaf, then the subtree: its top, and levels of a "b" that goes on down
// before an "a" that does not; then a collapsed group whose items all move
// down when the subtree goes. Everything is collapsed and each node is put
// first or into an empty list, so building it stays linear.
struct DeletionTree {
  ODHeaderColumns header;
  ODListModel list;
  ODListTreeNode* pSubtree = nullptr;
};

std::unique_ptr<DeletionTree> MakeDeletionTree() {
  auto p = std::make_unique<DeletionTree>();
  ODListModel& m = p->list;
  m.SetStyle(ODLS_TREE);
  m.SetHeader(&p->header);
  m.AddColumn("Player", 300);
  m.InsertTreeItem("first", nullptr);
  p->pSubtree = m.InsertTreeItem("subtree", nullptr);
  ODListTreeNode* pLevel = p->pSubtree;
  for (int n = 1; n < kSubtreeItems; n += 2) {
    m.InsertTreeItem("a", pLevel);
    if (n + 1 < kSubtreeItems) pLevel = m.InsertTreeItem("b", pLevel, kODInsertFirst);
  }
  ODListTreeNode* pGroup = m.InsertTreeItem("group", nullptr);
  for (int i = 0; i < kItemsAfter; ++i) m.InsertTreeItem("after", pGroup, kODInsertFirst);
  return p;
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  if (!ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1)) {
    std::printf("the sample theme did not load\n");
    return 1;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "ODListPaintBench";
  ::RegisterClassA(&wc);
  HWND hParent = ::CreateWindowExA(0, wc.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                   kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  CWnd* pParent = CWnd::FromHandle(hParent);
  std::unique_ptr<TreeList> pLargest;
  for (int nRows : {1000, 10000, 100000}) {
    std::unique_ptr<TreeList> p = MakeTree(pParent, nRows);
    PumpPending();
    HWND hList = p->list.GetSafeHwnd();
    char szWhat[64];
    std::snprintf(szWhat, sizeof szWhat, "paint 800x600, %d rows", nRows);
    // The list's rows as the list itself asks for them: the header is a window
    // of its own that draws when it changes.
    Report(szWhat, [hList](int) {
      ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
      ::UpdateWindow(hList);
    });
    if (nRows == 100000) {
      pLargest = std::move(p);
    } else {
      p->container.DestroyWindow();
    }
  }
  // Thumb tracking as the bar reports it: the position past 16 bits, then the repaint.
  CODScrollBarCtrl* pBar = pLargest->container.GetScrollBarCtrl(1);
  HWND hContainer = pLargest->container.GetSafeHwnd();
  Report("thumb track to row 50000, 100000 rows", [pBar, hContainer](int i) {
    const int nTrack = (i % 2) ? 50000 : 49000;
    SCROLLINFO si = {sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, nTrack};
    pBar->SetScrollInfo(&si, FALSE);
    ::SendMessageA(hContainer, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, WORD(nTrack)),
                   LPARAM(pBar->GetSafeHwnd()));
  });
  std::printf("first row after tracking to 50000: %d\n",
              pLargest->list.Model().GetScrollPos(ODScrollBarId::kVertical));
  // The bar's share of the step: its own repaint, as a WM_PAINT brings it.
  HWND hBar = pBar->GetSafeHwnd();
  Report("vertical scroll bar repaint", [hBar](int) {
    ::RedrawWindow(hBar, nullptr, nullptr, RDW_INVALIDATE);
    ::UpdateWindow(hBar);
  });
  pLargest->container.DestroyWindow();
  std::unique_ptr<DeletionTree> pDeletion;
  Report(
      "delete a subtree of 100000 items from 200002",
      [&pDeletion](int) { pDeletion->list.DeleteNode(pDeletion->pSubtree, false); }, kDeletionRuns,
      1, [&pDeletion](int) { pDeletion = MakeDeletionTree(); });
  std::printf("items left after the deletion: %d\n", pDeletion->list.GetItemCount());
  ::DestroyWindow(hParent);
  ODCtrlUninit();
  return 0;
}
