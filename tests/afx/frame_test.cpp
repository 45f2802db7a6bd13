// The document/view layer: the single-document template's creation order,
// command routing, the close's destruction order, a failing client area, and
// the static splitter's layout and drag.
#include "afx/frame.h"

#include "afx/app.h"
#include "afx/splitter.h"

#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
// Written by the document, view and frame classes alike; the tests compare the order of the
// entries, so adding or moving a push changes expected results.
Log g_log;
// Raised in the constructors and lowered in the destructors of the three classes, so zero after a
// test means that none of them leaked.
int g_nLiveObjects = 0;
// Read while the frame makes its client area, so a test must set it before it opens a document.
BOOL g_bFailClient = FALSE;
BOOL g_bUseSplitter = FALSE;

// The first three are each mapped in one class; ID_EVERYONE is mapped in all three, to show which
// one wins.
constexpr UINT ID_ONLY_VIEW = 100, ID_ONLY_DOC = 101, ID_ONLY_FRAME = 102, ID_EVERYONE = 103;

class CTestDoc : public CDocument {
  // The template is handed only the runtime class, so the object has to be creatable from it
  // without arguments.
  DECLARE_DYNCREATE(CTestDoc)

 public:
  CTestDoc() { ++g_nLiveObjects, g_log.push_back("doc constructed"); }
  ~CTestDoc() override { --g_nLiveObjects, g_log.push_back("doc deleted"); }
  BOOL OnNewDocument() override {
    // Records whether the view was already attached at this moment, which fixes the order of view
    // creation and document set-up.
    g_log.push_back(GetFirstView() ? "doc new, has a view" : "doc new, no view");
    return TRUE;
  }
  void OnOnlyDoc() { g_log.push_back("doc command"); }
  void OnEveryone() { g_log.push_back("doc everyone"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
  ON_COMMAND(ID_ONLY_DOC, OnOnlyDoc)
  ON_COMMAND(ID_EVERYONE, OnEveryone)
END_MESSAGE_MAP()

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)

 public:
  CTestView() { ++g_nLiveObjects; }
  ~CTestView() override { --g_nLiveObjects, g_log.push_back("view deleted"); }
  void OnDraw(CDCHandle*) override {}
  void OnInitialUpdate() override {
    g_log.push_back(GetDocument() ? "view initial update with its document" : "view orphan");
  }
  void OnDestroy() override {
    g_log.push_back("view destroyed");
    CView::OnDestroy();
  }
  void OnOnlyView() { g_log.push_back("view command"); }
  void OnEveryone() { g_log.push_back("view everyone"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
  ON_COMMAND(ID_ONLY_VIEW, OnOnlyView)
  ON_COMMAND(ID_EVERYONE, OnEveryone)
END_MESSAGE_MAP()

// A splitter that records what it is asked to draw and to track.
class CTestSplitter : public CSplitterWnd {
 public:
  int nBarsDrawn = 0;
  int nTrackerInverts = 0;
  void OnDrawSplitter(CDCHandle* pDC, ESplitType nType, const CRect& rect) override {
    // Borders and other parts are passed on but not counted, so the total is the number of bars
    // alone.
    if (pDC && nType == splitBar) ++nBarsDrawn;
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
  }
  // Leaves out the base class, so a drag draws no tracker on the screen and is only counted.
  void OnInvertTracker(const CRect&) override { ++nTrackerInverts; }
  // Lets the tests work out expected positions from the splitter's own sizes instead of fixed
  // pixel values.
  int Gap() const { return m_cxSplitterGap; }
  int Border() const { return m_cxBorder; }
};

class CTestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CTestFrame)

 public:
  CTestSplitter m_wndSplitter;
  CTestFrame() { ++g_nLiveObjects; }
  ~CTestFrame() override { --g_nLiveObjects, g_log.push_back("frame deleted"); }
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override {
    g_log.push_back("frame client");
    if (g_bFailClient) {
      // The base call makes a view first, so the failure leaves something to clean up; returning
      // FALSE at once would test much less.
      CFrameWnd::OnCreateClient(lpcs, pContext);  // a view that must go again
      return FALSE;
    }
    if (!g_bUseSplitter) return CFrameWnd::OnCreateClient(lpcs, pContext);
    // The grid must exist before its panes, and a failing step stops the chain and fails the
    // frame. Column 0 asks for 300 pixels; column 1 asks for 0 because the last column takes what
    // is left. Both views get the same context and so join the same document.
    return m_wndSplitter.CreateStatic(this, 1, 2) &&
           m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTestView), SIZE{300, 0}, pContext) &&
           m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CTestView), SIZE{0, 0}, pContext);
  }
  // Windows sends WM_DESTROY to a parent before its children, so this entry comes ahead of "view
  // destroyed".
  void OnDestroy() override {
    g_log.push_back("frame destroyed");
    CFrameWnd::OnDestroy();
  }
  void OnOnlyFrame() { g_log.push_back("frame command"); }
  void OnEveryone() { g_log.push_back("frame everyone"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_COMMAND(ID_ONLY_FRAME, OnOnlyFrame)
  ON_COMMAND(ID_EVERYONE, OnEveryone)
END_MESSAGE_MAP()

class FrameTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the main window pointer and the templates
  // don't carry over.
  CWinApp app{"FrameTest"};
  void SetUp() override {
    // The globals outlive the fixture and have to be reset by hand.
    g_log.clear();
    g_nLiveObjects = 0;
    g_bFailClient = g_bUseSplitter = FALSE;
    app.m_nCmdShow = SW_SHOWNORMAL;
    app.AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CTestDoc),
                                              RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView)));
  }
  void TearDown() override {
    // Closing the frame closes the document too.
    if (app.m_pMainWnd) app.m_pMainWnd->SendMessage(WM_CLOSE);
    // The frame's end posts WM_QUIT for the message loop: drop it here.
    MSG msg;
    // A WM_QUIT left in the thread's queue would still be there in the next test, and could
    // satisfy the close test's check without any close.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(0, g_nLiveObjects);
  }
  // Gives null when there is no main window or it is of another class.
  CTestFrame* Frame() const { return dynamic_cast<CTestFrame*>(app.m_pMainWnd); }
  // Uses Frame() unchecked, so a test must assert that it isn't null first. The zero high word and
  // lParam mark the command as coming from a menu.
  void Command(UINT nID) { Frame()->SendMessage(WM_COMMAND, nID, 0); }
};

TEST_F(FrameTest, OnFileNew_MakesDocumentFrameAndViewInOrderAndShowsTheMainWindow) {
  app.OnFileNew();
  ASSERT_NE(nullptr, Frame());
  // The client area, and with it the view, exists before OnNewDocument runs, and the initial
  // update comes last, when the document is ready.
  const Log expected = {"doc constructed", "frame client", "doc new, has a view",
                        "view initial update with its document"};
  EXPECT_EQ(expected, g_log);
  EXPECT_TRUE(Frame()->IsWindowVisible());
  EXPECT_EQ(Frame()->GetActiveView(), Frame()->GetActiveDocument()->GetFirstView());
  EXPECT_EQ(Frame()->GetActiveView()->GetParentFrame(), Frame());
  // One document only.
  app.OnFileNew();
  // A second view would make this 2.
  EXPECT_EQ(1u, Frame()->GetActiveDocument()->GetViews().size());
}

TEST_F(FrameTest, Commands_GoToTheViewThenTheDocumentThenTheFrame) {
  app.OnFileNew();
  ASSERT_NE(nullptr, Frame());
  g_log.clear();
  for (UINT nID : {ID_ONLY_VIEW, ID_ONLY_DOC, ID_ONLY_FRAME, ID_EVERYONE}) Command(nID);
  // Four commands leave four entries: the view takes ID_EVERYONE and the routing stops there, so
  // neither the document nor the frame logs it.
  const Log expected = {"view command", "doc command", "frame command", "view everyone"};
  EXPECT_EQ(expected, g_log);
}

TEST_F(FrameTest, Close_DestroysViewThenFrameThenDeletesTheDocumentAndEndsTheLoop) {
  app.OnFileNew();
  ASSERT_NE(nullptr, Frame());
  g_log.clear();
  Frame()->SendMessage(WM_CLOSE);
  // The destroy messages go parent first, but the deletions go child first; the document outlives
  // both windows.
  const Log expected = {"frame destroyed", "view destroyed", "view deleted", "frame deleted",
                        "doc deleted"};
  EXPECT_EQ(expected, g_log);
  // The null pointer also keeps TearDown from sending WM_CLOSE to a window that has gone.
  EXPECT_EQ(nullptr, app.m_pMainWnd);
  MSG msg;
  EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(FrameTest, ClientAreaFails_NoDocumentNoWindowAndNothingLeft) {
  g_bFailClient = TRUE;
  // Calls the template directly so that the returned document can be checked.
  CDocument* pDoc = app.GetFirstDocTemplate()->OpenDocumentFile(nullptr);
  EXPECT_EQ(nullptr, pDoc);
  EXPECT_EQ(nullptr, app.m_pMainWnd);
  EXPECT_EQ(0, g_nLiveObjects);
  // Proves that a view had really been made, so the zero count above comes from cleaning up.
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "view deleted"), g_log.end());
}

TEST_F(FrameTest, Splitter_PlacesTheColumnsAndDragsTheBar) {
  g_bUseSplitter = TRUE;
  app.OnFileNew();
  ASSERT_NE(nullptr, Frame());
  CTestSplitter& split = Frame()->m_wndSplitter;
  Frame()->SetWindowPos(nullptr, 0, 0, 900, 500, SWP_NOZORDER);
  RECT rcClient;
  split.GetClientRect(&rcClient);
  RECT rcFrameClient;
  Frame()->GetClientRect(&rcFrameClient);
  EXPECT_EQ(rcFrameClient.right, rcClient.right) << "the splitter fills the frame";
  ASSERT_EQ(2u, Frame()->GetActiveDocument()->GetViews().size());
  EXPECT_EQ(split.GetPane(0, 0), Frame()->GetActiveView());

  // Brings a pane's screen rectangle into the splitter's client coordinates, where the expected
  // edges are computed.
  auto paneRect = [&](int col) {
    RECT rc;
    split.GetPane(0, col)->GetWindowRect(&rc);
    split.ScreenToClient(&rc);
    return rc;
  };
  const int b = split.Border(), g = split.Gap();
  // From left to right: border, 300 pixels of column 0, gap, then column 1 up to the right border.
  EXPECT_EQ(b, paneRect(0).left);
  EXPECT_EQ(b + 300, paneRect(0).right);
  EXPECT_EQ(b + 300 + g, paneRect(1).left);
  EXPECT_EQ(rcClient.right - b, paneRect(1).right);
  EXPECT_EQ(split.vSplitterBar1, split.HitTest(CPoint(b + 300 + g / 2, 50)));
  EXPECT_EQ(split.noHit, split.HitTest(CPoint(b + 10, 50)));
  split.UpdateWindow();
  PumpPending();

  // Drag the bar to x = 400.
  const int yBar = 50;
  split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b + 300 + g / 2, yBar));
  split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, yBar));
  split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, yBar));
  int cxCur = 0, cxMin = 0;
  split.GetColumnInfo(0, cxCur, cxMin);
  // The bar was grabbed at its middle, so its left edge ends at 400 - g / 2, and the column is
  // that less the border. With a gap of 6 and a border of 2 it would be 395.
  EXPECT_EQ(400 - g / 2 - b, cxCur);
  EXPECT_EQ(400 - g / 2, paneRect(1).left - g);
  EXPECT_EQ(4, split.nTrackerInverts) << "shown, moved (off and on), taken away";

  // A column whose ideal width is below its minimum is hidden.
  split.SetColumnInfo(0, 10, 20);
  split.RecalcLayout();
  EXPECT_FALSE(split.GetPane(0, 0)->IsWindowVisible());
  // The hidden column takes no width, but its gap stays, so column 1 starts at b + g and not at b.
  EXPECT_EQ(b + g, paneRect(1).left);
}

TEST_F(FrameTest, Splitter_PaintsEachBarThroughTheOverridable) {
  g_bUseSplitter = TRUE;
  app.OnFileNew();
  ASSERT_NE(nullptr, Frame());
  CTestSplitter& split = Frame()->m_wndSplitter;
  // Showing the window may already have painted the bar, so counting starts afresh.
  split.nBarsDrawn = 0;
  split.RedrawWindow();
  EXPECT_EQ(1, split.nBarsDrawn);
}

}  // namespace
