// The non-client manager, the scroll-bar container and the scroll control as
// real windows under Wine: the theme's border ring and its repaint after a
// theme change, the corner square, the bar on the left, the first size and
// later growth, the per-bar operations, the run-time classes, the scroll
// control's redraw switch, window rectangle and scale-to-fit, and a list and
// a container taken over from a dialog template beside created twins. The
// windows are made once for the program.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_scroll_ctrl.h"
#include "odctrl/od_theme.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/screen_capture.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/odctrl/od_theme_message.h"
#include "tests/odctrl/od_theme_pack.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include "afx/frame.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using od_test::Hex;
using od_test::Near;

// The dialog of container_win_test.rc.
constexpr int kTemplateId = 710;
// These ids are what SetUpTestSuite hands to SubclassDlgItem, so they have to match the controls
// in the dialog template; with a mismatch its ASSERT_TRUE stops the setup.
constexpr int kTemplateListId = 711;
constexpr int kTemplateContainerId = 712;

// The sample theme's images: the list background 101 (which this test's theme
// names), the header tile 130, the skin's vertical track cell and size grip
// (normal and hot rows), and the border colour.
constexpr COLORREF kListImage = RGB(10, 200, 220);
constexpr COLORREF kHeaderImage = RGB(70, 130, 180);
constexpr COLORREF kSkinVertTrack = RGB(232, 208, 120);
constexpr COLORREF kGripRight = RGB(96, 96, 96);
constexpr COLORREF kGripLeft = RGB(168, 168, 168);
// The same colour as the "#96#64#32" that WriteTheme searches for and SetUpTestSuite writes, in
// decimal parts. Change one and the others must follow.
constexpr COLORREF kThemeBorder = RGB(96, 64, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The pixel at a point of hWnd's window rectangle, border included.
COLORREF WindowPixel(HWND hWnd, int x, int y) {
  // A window DC starts at the window's outer corner, so 0,0 is on the border; GetDC would start
  // inside it. Nothing is repainted here, so a caller sees what the window itself has drawn so
  // far.
  HDC hDC = ::GetWindowDC(hWnd);
  const COLORREF c = ::GetPixel(hDC, x, y);
  ::ReleaseDC(hWnd, hDC);
  return c;
}

// A point of hWnd's client area after a repaint, read from the window itself.
COLORREF ClientPixel(HWND hWnd, int x, int y) {
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The redraw above is synchronous, so the pixel read here is current and no message pumping is
  // needed first.
  HDC hDC = ::GetDC(hWnd);
  const COLORREF c = ::GetPixel(hDC, x, y);
  ::ReleaseDC(hWnd, hDC);
  return c;
}

// The window's screen rectangle in its parent's client coordinates. A RECT is laid out as two
// POINTs, which lets one MapWindowPoints call with a count of 2 convert both corners.
RECT ChildRect(HWND hChild) {
  RECT rc;
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// A child that records the sizes it is given, in order.
class CSizeRecorder : public CWnd {
 public:
  // It also collects the sizes from creation and from every move that resizes, so a test clears it
  // just before the step it measures.
  std::vector<SIZE> sizes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // WM_SIZE carries the client size, width in the low word and height in the high word. The
    // message still goes on to CWnd.
    if (message == WM_SIZE) sizes.push_back(SIZE{LOWORD(lParam), HIWORD(lParam)});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A scroll control that counts its paintings.
class CCountingScrollCtrl : public CODScrollCtrl {
 public:
  int nDraws = 0;
  // Draws nothing, so the count is the only trace of a paint; the redraw-switch test compares it
  // before and after.
  void OnDraw(HDC /*hDC*/) override { ++nDraws; }
};

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus, and FALSE leaves every
// other message to its default handling.
INT_PTR CALLBACK TemplateProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Columns go into the model and their captions into the header, in two separate steps. The widths
// add up to 70 + 60 = 130, so the header pixel the template test reads at x = 125 lies in the
// second column.
void FillList(CODListCtrl& list, int nRows) {
  ODListModel& m = list.Model();
  m.AddColumn("Seat", 70);
  m.AddColumn("Score", 60);
  list.Header().SetItemText(0, "Seat");
  list.Header().SetItemText(1, "Score");
  for (int i = 0; i < nRows; ++i) m.InsertItem(("row " + std::to_string(i)).c_str());
  m.ScrollTo(ODScrollBarId::kVertical, 0);  // the bars take the rows
}

class ContainerWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder has to exist before anything else: the resource DLL and the theme file must both
    // be in it by the time ODCtrlInit reads the theme.
    s_dir = new TempDir;
    ::CopyFileA((TestProgramFolder() + "sample_share\\odctrls\\ODCtrlRes.dll").c_str(),
                s_dir->file("ODCtrlRes.dll").c_str(), FALSE);
    WriteTheme("#96#64#32");
    ASSERT_EQ(ODCtrlInit(s_dir->file("theme.ini").c_str(), OD_THEME_FILE), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ODContainerTestParent";
    ::RegisterClassA(&wc);
    // A popup without border or caption, so its client area is the full 760 by 440 and the child
    // rectangles below can be laid out in it without overlap. It is visible because the tests read
    // pixels from its children.
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "containers", WS_POPUP | WS_VISIBLE, 10, 10,
                                 760, 440, nullptr, nullptr, wc.hInstance, nullptr);
    CWnd* parent = CWnd::FromHandle(s_parent);
    const char* pszClass =
        AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Each entry points at the static member to fill, so one loop makes all three. They are the
    // same size, 90 - 10 = 80 by 50 - 10 = 40, and the last one differs from the first by the
    // region set after the loop.
    const struct {
      CODNcMgrWnd** pp;
      DWORD dwStyle;
      RECT rc;
    } ncs[] = {{&s_bordered, WS_BORDER, {10, 10, 90, 50}},
               {&s_plain, 0, {100, 10, 180, 50}},
               {&s_regioned, WS_BORDER, {190, 10, 270, 50}}};
    for (const auto& n : ncs) {
      *n.pp = new CODNcMgrWnd;
      (*n.pp)->CreateEx(0, pszClass, "", WS_CHILD | WS_VISIBLE | n.dwStyle, n.rc, parent, 1);
    }
    // The region covers the whole 80 by 40 window and clips nothing away, so what the border test
    // sees is the effect of having a region at all. The system owns the region once it is set, so
    // it is not deleted here.
    s_regioned->SetWindowRgn(::CreateRectRgn(0, 0, 80, 40), TRUE);

    s_right = new CSBContainerWnd;
    s_right->Create(RECT{10, 60, 210, 180}, parent, 2);
    s_counting = new CCountingScrollCtrl;
    // The container must already have its window at this point, because HostDocument creates the
    // control as its child.
    HostDocument(s_right, s_counting);
    s_left = new CSBContainerWnd;
    s_left->Create(RECT{220, 60, 420, 180}, parent, 3);
    // The style goes on before the child is hosted. Nothing resizes this container afterwards, so
    // the layout made while hosting already has to find the bar on the left.
    s_left->ModifyStyleEx(0, WS_EX_LEFTSCROLLBAR);
    s_leftChild = new CODScrollCtrl;
    HostDocument(s_left, s_leftChild);

    // This one never gets a child. The tests of showing, per-bar calls, skins and theme sizes use
    // it, and each of those that alters theme settings or skins puts them back at its end.
    s_childless = new CSBContainerWnd;
    s_childless->Create(RECT{430, 60, 630, 180}, parent, 4);

    s_growing = new CSBContainerWnd;
    s_growing->Create(RECT{10, 190, 210, 300}, parent, 5);
    s_recorder = new CSizeRecorder;
    s_recorder->CreateEx(0, pszClass, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, s_growing, 1);
    s_growing->SetChild(s_recorder);
    // Bar numbers follow the Win32 constants: 0 is horizontal, 1 vertical and 3 both. The recorder
    // is a plain window that asks for no bars, so they are shown by hand.
    s_growing->ShowScrollBar(3, TRUE);

    // This control has no container: its bars are the window's own, from WS_HSCROLL and
    // WS_VSCROLL, and the scale-to-fit test follows them through those style bits.
    s_own = new CODScrollCtrl;
    s_own->Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, RECT{220, 190, 420, 310}, parent,
                  6);

    // Created twins of the template's windows.
    s_madeList = new CODListCtrl;
    s_madeList->Create(WS_CHILD | WS_VISIBLE | ODLS_NOSORT, RECT{430, 190, 630, 330}, parent, 7);
    // Three rows leave the lower part of the 140-pixel list empty, which is where the template
    // test reads the background image.
    FillList(*s_madeList, 3);
    s_madeContainer = new CSBContainerWnd;
    s_madeContainer->Create(RECT{430, 335, 630, 435}, parent, 8);
    s_madeInner = new CODListCtrl;
    s_madeInner->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100}, s_madeContainer, 1);
    s_madeContainer->SetChild(s_madeInner);
    // Twenty rows cannot fit in the 100-pixel container, so its vertical bar appears and has
    // something to scroll.
    FillList(*s_madeInner, 20);

    // The template's list and container, taken over once the dialog exists.
    s_templList = new CODListCtrl;           // registers "ODListCtrl" for the dialog
    s_templContainer = new CSBContainerWnd;  // and "MFCSBContainerWnd"
    // Creating a dialog normally fails when a control names an unregistered window class, so the
    // two objects above must be constructed before this call.
    s_dialog = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTemplateId),
                                    s_parent, TemplateProc, 0);
    ASSERT_NE(s_dialog, nullptr);
    ::SetWindowPos(s_dialog, nullptr, 10, 460, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CWnd* dialog = CWnd::FromHandle(s_dialog);
    // Attaches the object to the window the dialog has already made, in place of a Create call.
    // From here on the list is used like its created twin.
    ASSERT_TRUE(s_templList->SubclassDlgItem(kTemplateListId, dialog));
    ASSERT_TRUE(s_templContainer->SubclassDlgItem(kTemplateContainerId, dialog));
    FillList(*s_templList, 3);
    RECT rc;
    // The template decides the container's size, so the inner list takes its rectangle from the
    // client area; the created twin can use fixed numbers.
    s_templContainer->GetClientRect(&rc);
    s_templInner = new CODListCtrl;
    s_templInner->Create(WS_CHILD | WS_VISIBLE, rc, s_templContainer, 1);
    s_templContainer->SetChild(s_templInner);
    FillList(*s_templInner, 20);
    ::SetForegroundWindow(s_parent);
    // Handles whatever the creation left in the queue, so the first test starts with settled
    // windows.
    PumpPending();
  }
  static void TearDownTestSuite() {
    // Children go before the windows that hold them: each inner list before its container, the
    // template's controls before the dialog, and the common parent after them all.
    delete s_templInner;
    delete s_templList;
    delete s_templContainer;
    ::DestroyWindow(s_dialog);
    delete s_madeInner;
    delete s_madeContainer;
    delete s_madeList;
    delete s_own;
    delete s_recorder;
    delete s_growing;
    delete s_childless;
    delete s_leftChild;
    delete s_left;
    delete s_counting;
    delete s_right;
    delete s_regioned;
    delete s_plain;
    delete s_bordered;
    ::DestroyWindow(s_parent);
    // The theme is released once no window is left to use it, and the folder goes last because
    // Windows does not delete a DLL file that is still loaded.
    ODCtrlUninit();
    delete s_dir;
  }

  // A scroll control with a document larger than the container, both bars shown.
  static void HostDocument(CSBContainerWnd* pContainer, CODScrollCtrl* pCtrl) {
    pCtrl->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 120}, pContainer, 1);
    pContainer->SetChild(pCtrl);
    // 1000 by 500 exceeds the 200 by 120 container in both directions. The sizes are set after
    // SetChild, when there is a container whose bars can be shown. The CalcWindowRect test relies
    // on these numbers.
    pCtrl->SetScrollSizes(MM_TEXT, SIZE{1000, 500});
  }
  // The sample theme with a list background image and the given border colour.
  static void WriteTheme(const char* pszBorder) {
    // Each call starts again from the sample file and not from the last theme written, so the
    // original border line is there to be replaced whatever colour was set before.
    std::string ini =
        TempDir::ReadAll(TestProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini");
    const std::string border = "ColorBorder=#96#64#32";
    // The search for the border line begins at this section, so an equal line in an earlier
    // section stays as it is.
    const size_t at = ini.find("[ODNcMgrWnd]");
    ASSERT_NE(at, std::string::npos);
    ini.replace(ini.find(border, at), border.size(), std::string("ColorBorder=") + pszBorder);
    const std::string list = "[ODListCtrl]";
    // The new key goes directly below the section's heading, which makes it part of that section
    // wherever the section stands in the file.
    ini.replace(ini.find(list), list.size(), list + "\r\nBkImageID=101");
    ASSERT_TRUE(TempDir::WriteAll(s_dir->file("theme.ini"), ini));
  }
  static void ChangeTheme(const char* pszBorder, HWND hWnd) {
    // The order matters: first the file, then the theme window, then the window under test, which
    // can only pick up the new colour once the theme has been read again.
    WriteTheme(pszBorder);
    ::SendMessageA(ODGetThemeWnd().GetSafeHwnd(), g_nODChangeThemeMsg, 0, 0);
    ::SendMessageA(hWnd, g_nODChangeThemeMsg, 0, 0);
    PumpPending();  // the border's own repaint is posted
  }

  // The test framework builds a new fixture object for each test, so the shared windows must be
  // static. A test that changes one of them has to restore it or leave a state the others can live
  // with.
  static TempDir* s_dir;
  static HWND s_parent;
  static CODNcMgrWnd* s_bordered;
  static CODNcMgrWnd* s_plain;
  static CODNcMgrWnd* s_regioned;
  static CSBContainerWnd* s_right;
  static CCountingScrollCtrl* s_counting;
  static CSBContainerWnd* s_left;
  static CODScrollCtrl* s_leftChild;
  static CSBContainerWnd* s_childless;
  static CSBContainerWnd* s_growing;
  static CSizeRecorder* s_recorder;
  static CODScrollCtrl* s_own;
  static CODListCtrl* s_madeList;
  static CSBContainerWnd* s_madeContainer;
  static CODListCtrl* s_madeInner;
  static HWND s_dialog;
  static CODListCtrl* s_templList;
  static CSBContainerWnd* s_templContainer;
  static CODListCtrl* s_templInner;
};
TempDir* ContainerWinTest::s_dir = nullptr;
HWND ContainerWinTest::s_parent = nullptr;
CODNcMgrWnd* ContainerWinTest::s_bordered = nullptr;
CODNcMgrWnd* ContainerWinTest::s_plain = nullptr;
CODNcMgrWnd* ContainerWinTest::s_regioned = nullptr;
CSBContainerWnd* ContainerWinTest::s_right = nullptr;
CCountingScrollCtrl* ContainerWinTest::s_counting = nullptr;
CSBContainerWnd* ContainerWinTest::s_left = nullptr;
CODScrollCtrl* ContainerWinTest::s_leftChild = nullptr;
CSBContainerWnd* ContainerWinTest::s_childless = nullptr;
CSBContainerWnd* ContainerWinTest::s_growing = nullptr;
CSizeRecorder* ContainerWinTest::s_recorder = nullptr;
CODScrollCtrl* ContainerWinTest::s_own = nullptr;
CODListCtrl* ContainerWinTest::s_madeList = nullptr;
CSBContainerWnd* ContainerWinTest::s_madeContainer = nullptr;
CODListCtrl* ContainerWinTest::s_madeInner = nullptr;
HWND ContainerWinTest::s_dialog = nullptr;
CODListCtrl* ContainerWinTest::s_templList = nullptr;
CSBContainerWnd* ContainerWinTest::s_templContainer = nullptr;
CODListCtrl* ContainerWinTest::s_templInner = nullptr;

TEST_F(ContainerWinTest, Border_TheThemeColourOnlyWithWSBorderAndNoWindowRegion) {
  const struct {
    CODNcMgrWnd* p;
    bool bColoured;
  } cases[] = {{s_bordered, true}, {s_plain, false}, {s_regioned, false}};
  for (const auto& c : cases) {
    HWND h = c.p->GetSafeHwnd();
    ::RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT rc;
    ::GetWindowRect(h, &rc);
    const int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
    // The middle of each side, left, top, right and bottom. For an 80 by 40 window these are 0,20,
    // then 40,0, then 79,20 and 40,39.
    const POINT ring[] = {{0, hgt / 2}, {w / 2, 0}, {w - 1, hgt / 2}, {w / 2, hgt - 1}};
    for (const POINT& pt : ring) {
      const COLORREF cr = WindowPixel(h, pt.x, pt.y);
      // Comparing with the flag checks both ways: a missing colour fails the bordered window, and
      // a theme colour on the plain or the regioned one fails too.
      EXPECT_EQ(Near(cr, kThemeBorder), c.bColoured)
          << (c.p == s_bordered ? "bordered"
              : c.p == s_plain  ? "plain"
                                : "region")
          << " at " << pt.x << "," << pt.y << ": " << Hex(cr);
    }
  }
  // Inside the ring the window is its own.
  EXPECT_TRUE(Near(WindowPixel(s_bordered->GetSafeHwnd(), 5, 5), kWhite));
}

TEST_F(ContainerWinTest, ThemeChange_RepaintsTheBorderInTheNewColourInTheSameWindow) {
  HWND h = s_bordered->GetSafeHwnd();
  // The same handle is used from start to end, so the new colour has to show without the window
  // being made again.
  ChangeTheme("#255#0#0", h);
  EXPECT_EQ(s_bordered->GetBorderColor(), RGB(255, 0, 0));
  // A point halfway down the left side. WindowPixel forces no repaint, so the new colour can only
  // come from the repaint that the theme change caused.
  EXPECT_TRUE(Near(WindowPixel(h, 0, 20), RGB(255, 0, 0))) << Hex(WindowPixel(h, 0, 20));
  // Tests the change a second time and also puts back the colour that the border test expects.
  ChangeTheme("#96#64#32", h);
  EXPECT_TRUE(Near(WindowPixel(h, 0, 20), kThemeBorder)) << Hex(WindowPixel(h, 0, 20));
}

TEST_F(ContainerWinTest, ThemeMessageNotRegistered_WmNullReloadsNothing) {
  // WM_NULL is 0, which is also what RegisterWindowMessage returns on failure, so a handler that
  // compared with an id of 0 would take it for a theme change. The object has to live until both
  // messages are sent.
  const od_test::UnregisteredThemeMessage unregistered;
  // A reload would read the theme's values again.
  const ODNcMgrSettings nc = g_odNcMgr;
  const ODSBContainerSettings bars = g_odSBContainer;
  // Two values that differ from the theme's; if either message caused a reload, they would be
  // overwritten and the checks below would fail.
  g_odNcMgr.crBorder = RGB(1, 1, 1);
  g_odSBContainer.nScrollSize = 29;
  ::SendMessageA(s_bordered->GetSafeHwnd(), WM_NULL, 0, 0);  // the border manager alone
  ::SendMessageA(s_right->GetSafeHwnd(), WM_NULL, 0, 0);     // a container over one
  EXPECT_EQ(g_odNcMgr.crBorder, RGB(1, 1, 1));
  EXPECT_EQ(g_odSBContainer.nScrollSize, 29);
  g_odNcMgr = nc;
  g_odSBContainer = bars;
}

TEST_F(ContainerWinTest, Corner_TheSkinsGripCellOnItsSide_TheSystemGripWithoutASkin) {
  const struct {
    CSBContainerWnd* p;
    COLORREF cr;
  } cases[] = {{s_right, kGripRight}, {s_left, kGripLeft}};
  for (const auto& c : cases) {
    // The corner square lies between the two bars, so its place can be worked out only when both
    // are shown.
    ASSERT_TRUE(c.p->IsHBarVisible() && c.p->IsVBarVisible());
    const RECT h = ChildRect(c.p->GetScrollBarCtrl(0)->GetSafeHwnd());
    const RECT v = ChildRect(c.p->GetScrollBarCtrl(1)->GetSafeHwnd());
    // The middle of the vertical bar gives x and the middle of the horizontal bar gives y.
    // Together they hit the centre of the corner whether the vertical bar is on the left or on the
    // right.
    const int x = (v.left + v.right) / 2, y = (h.top + h.bottom) / 2;
    const COLORREF cr = ClientPixel(c.p->GetSafeHwnd(), x, y);
    EXPECT_TRUE(Near(cr, c.cr)) << (c.p == s_left ? "left" : "right") << " " << Hex(cr);
  }
  // Without a skin the system's size grip: face colour in the square's top-left.
  s_right->SetSkinBitmaps(3, nullptr);
  const RECT h = ChildRect(s_right->GetScrollBarCtrl(0)->GetSafeHwnd());
  // On this container the square begins where the horizontal bar ends, so one pixel further right
  // and one down is just inside its top-left.
  const COLORREF crFace = ClientPixel(s_right->GetSafeHwnd(), h.right + 1, h.top + 1);
  EXPECT_TRUE(Near(crFace, ::GetSysColor(COLOR_BTNFACE), 2)) << Hex(crFace);
  // Brings the theme's skin back for the tests that use this container later.
  s_right->ApplyThemeSettings();
  // A container without bars fills the square grey.
  CSBContainerWnd barless;
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  // Made from the screen DC because a new memory DC starts with a one-pixel monochrome bitmap, on
  // which a bitmap made to match could not hold grey.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 8, 8);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  barless.DrawCorner(hDC, RECT{0, 0, 8, 8});
  EXPECT_EQ(::GetPixel(hDC, 4, 4), RGB(128, 128, 128));
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  ::ReleaseDC(nullptr, hScreen);
}

TEST_F(ContainerWinTest, LeftScrollBar_VerticalBarAtTheLeftAndTheRestRightOfIt) {
  RECT rc;
  s_left->GetClientRect(&rc);
  const RECT h = ChildRect(s_left->GetScrollBarCtrl(0)->GetSafeHwnd());
  const RECT v = ChildRect(s_left->GetScrollBarCtrl(1)->GetSafeHwnd());
  const RECT child = ChildRect(s_leftChild->GetSafeHwnd());
  // The expected edges all follow from the theme's bar size. With a bar of 16 and a client 200
  // wide, the vertical bar would span 0 to 16, and the horizontal bar and the child 16 to 200.
  const int nBar = g_odSBContainer.nScrollSize;
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.right, nBar);
  EXPECT_EQ(v.bottom, rc.bottom - nBar);  // down to the horizontal band
  EXPECT_EQ(h.left, nBar);
  EXPECT_EQ(h.right, rc.right);
  EXPECT_EQ(child.left, nBar);
  EXPECT_EQ(child.right, rc.right);
  EXPECT_EQ(child.bottom, rc.bottom - nBar);
}

TEST_F(ContainerWinTest, Size_TheFirstOnlyRecords_LaterGrowthGrowsTheChildBeforeTheBands) {
  // The template's container never saw a size: the first one lays nothing out.
  HWND hContainer = s_templContainer->GetSafeHwnd();
  // This part needs a container that has not been resized yet, so no test that runs earlier may
  // change the size of the template's container.
  HWND hVert = s_templContainer->GetScrollBarCtrl(1)->GetSafeHwnd();
  const RECT before = ChildRect(hVert);
  RECT rc;
  ::GetWindowRect(hContainer, &rc);
  // These are outer sizes, as SetWindowPos expects them; the client size would shrink the window
  // by any border it has.
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  ::SetWindowPos(hContainer, nullptr, 0, 0, cx + 20, cy + 10, SWP_NOMOVE | SWP_NOZORDER);
  const RECT after = ChildRect(hVert);
  EXPECT_TRUE(::EqualRect(&before, &after));
  ::SetWindowPos(hContainer, nullptr, 0, 0, cx + 40, cy + 20, SWP_NOMOVE | SWP_NOZORDER);
  RECT client;
  ::GetClientRect(hContainer, &client);
  EXPECT_EQ(ChildRect(hVert).right, client.right);  // the second one does
  ::SetWindowPos(hContainer, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
  // Back at the original size, the inner list again ends exactly where the vertical bar begins,
  // the arrangement the template test also checks.
  EXPECT_EQ(ChildRect(s_templInner->GetSafeHwnd()).right, ChildRect(hVert).left);

  // A created container grows its child by the change, then lays the bands out.
  HWND hChild = s_recorder->GetSafeHwnd();
  ::MoveWindow(hChild, 5, 5, 50, 30, TRUE);
  // The move above sends a size of its own, so the record is emptied after it and holds just what
  // the container's growth causes.
  s_recorder->sizes.clear();
  ::GetWindowRect(s_growing->GetSafeHwnd(), &rc);
  ::SetWindowPos(s_growing->GetSafeHwnd(), nullptr, 0, 0, rc.right - rc.left + 20,
                 rc.bottom - rc.top + 10, SWP_NOMOVE | SWP_NOZORDER);
  s_growing->GetClientRect(&client);
  const int nBar = g_odSBContainer.nScrollSize;
  // Exactly two sizes are expected, one from growing the child and one from laying out the bands.
  // Doing both in one step, or in the other order, would fail here.
  ASSERT_EQ(s_recorder->sizes.size(), 2u);
  // The child was set to 50 by 30 and the container grows by 20 and 10, so the first size is 50 +
  // 20 = 70 by 30 + 10 = 40. The second is what the bars leave of the client area.
  EXPECT_EQ(s_recorder->sizes[0].cx, 70);
  EXPECT_EQ(s_recorder->sizes[0].cy, 40);
  EXPECT_EQ(s_recorder->sizes[1].cx, client.right - nBar);
  EXPECT_EQ(s_recorder->sizes[1].cy, client.bottom - nBar);
}

TEST_F(ContainerWinTest, ShowScrollBarWithoutAChild_ShowsAndHidesButLaysNothingOut) {
  CODScrollBarCtrl* pHorz = s_childless->GetScrollBarCtrl(0);
  // Hiding first gives a known start, whatever an earlier test did to this container.
  s_childless->ShowScrollBar(0, FALSE);
  EXPECT_FALSE(s_childless->IsHBarVisible());
  s_childless->ShowScrollBar(2, TRUE);  // not a bar: nothing changes
  EXPECT_FALSE(s_childless->IsHBarVisible());
  s_childless->ShowScrollBar(3, TRUE);
  EXPECT_TRUE(s_childless->IsHBarVisible() && s_childless->IsVBarVisible());
  const RECT h = ChildRect(pHorz->GetSafeHwnd());
  EXPECT_EQ(h.right - h.left, 0);  // never laid out: there is nothing to lay out for
}

TEST_F(ContainerWinTest, PerBarOperations_ReachTheirBarOrNothing) {
  const struct {
    int nWhich;
    bool bBar;
  } cases[] = {{0, true}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    // The upper limit differs per bar, 99 for the horizontal and 100 for the vertical one, so a
    // call that reached the wrong bar would show up in the range read back.
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE, 0, 99 + c.nWhich, 10, 0, 0};
    EXPECT_EQ(s_childless->SetScrollInfo(c.nWhich, &si, FALSE), c.bBar ? TRUE : FALSE);
    // With a range of 0 to 99 and a page of 10 the last position is 99 - 10 + 1 = 90, so 30 is
    // kept unclamped.
    s_childless->SetScrollPos(c.nWhich, 30, FALSE);
    EXPECT_EQ(s_childless->GetScrollPos(c.nWhich), c.bBar ? 30 : 0) << c.nWhich;
    // A starting value no bar would return: for number 2 it has to survive, which shows that the
    // outputs are left alone when there is no such bar.
    int nMin = -7, nMax = -7;
    s_childless->GetScrollRange(c.nWhich, &nMin, &nMax);
    EXPECT_EQ(nMin, c.bBar ? 0 : -7) << c.nWhich;
    EXPECT_EQ(nMax, c.bBar ? 99 + c.nWhich : -7) << c.nWhich;
  }
  // A long range makes the thumb as short as each bar allows.
  for (int nWhich : {0, 1}) {
    // One unit out of 100000 on a bar 200 pixels long is far less than a pixel, so the minimum
    // length alone decides how long the thumb is.
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE, 0, 99999, 1, 0, 0};
    s_childless->SetScrollInfo(nWhich, &si, FALSE);
  }
  ::MoveWindow(s_childless->GetScrollBarCtrl(0)->GetSafeHwnd(), 0, 100, 200, 16, FALSE);
  ::MoveWindow(s_childless->GetScrollBarCtrl(1)->GetSafeHwnd(), 184, 0, 16, 100, FALSE);
  // The bars were given lengths by hand because this container never lays them out. At 200 and 100
  // pixels they have room for these thumbs, and the two different minimums show which argument
  // goes to which bar.
  s_childless->SetMinThumbLengths(30, 40);
  EXPECT_EQ(s_childless->GetScrollBarCtrl(0)->GetThumbSpan().nLength, 30);
  EXPECT_EQ(s_childless->GetScrollBarCtrl(1)->GetThumbSpan().nLength, 40);
  s_childless->SetMinThumbLengths(g_odSBContainer.nMinSliderSize, g_odSBContainer.nMinSliderSize);
  // Skins: one bar, then both from one bitmap (the second gets a copy).
  auto bitmap = [] { return ::CreateBitmap(16, 16, 1, 32, nullptr); };
  // The return value does not say whether a bar now has a skin: the call for both bars further
  // down gives FALSE although both are skinned afterwards. HasSkin is what tells.
  EXPECT_FALSE(s_childless->SetSkinBitmaps(0, nullptr));
  EXPECT_FALSE(s_childless->GetScrollBarCtrl(0)->HasSkin());
  // Taking the skin from one bar must leave the other bar's alone.
  EXPECT_TRUE(s_childless->GetScrollBarCtrl(1)->HasSkin());
  EXPECT_TRUE(s_childless->SetSkinBitmaps(1, bitmap()));
  EXPECT_FALSE(s_childless->SetSkinBitmaps(3, bitmap()));
  EXPECT_TRUE(s_childless->GetScrollBarCtrl(0)->HasSkin());
  EXPECT_TRUE(s_childless->GetScrollBarCtrl(1)->HasSkin());
  s_childless->ApplyThemeSettings();
}

TEST_F(ContainerWinTest, SkinImageIdZero_IsLookedUpLikeAnyOther) {
  // A pack may name image 0; an ini theme's library holds none.
  const std::string pack = s_dir->file("zero.pak");
  ASSERT_TRUE(TempDir::WriteAll(
      pack, od_test::PackBytes({{"ZQTheme.ini", "[Resource]\r\nZQImage0=skin.bmp\r\n"},
                                {"skin.bmp", od_test::SolidBmp(9 * 13, 3 * 13, 0x00C000)}})));
  // Both the switch to the pack and the image id set below change these shared settings, so they
  // are saved first and put back once the ini theme is loaded again.
  const ODSBContainerSettings saved = g_odSBContainer;
  ODCtrlUninit();
  ASSERT_EQ(ODCtrlInit(pack.c_str(), OD_THEME_PACK), 1);
  // Set after ODCtrlInit, so that loading the pack cannot replace the zero, and before
  // ApplyThemeSettings, which uses it to find the skin.
  g_odSBContainer.nScrollImageID = 0;
  s_childless->ApplyThemeSettings();
  // The answers are kept because the ini theme's skin is applied again before they are checked;
  // asking the bars at the end would report that skin instead.
  const BOOL bSkinned[2] = {s_childless->GetScrollBarCtrl(0)->HasSkin(),
                            s_childless->GetScrollBarCtrl(1)->HasSkin()};
  ODCtrlUninit();
  ASSERT_EQ(ODCtrlInit(s_dir->file("theme.ini").c_str(), OD_THEME_FILE), 1);
  g_odSBContainer = saved;
  s_childless->ApplyThemeSettings();
  EXPECT_TRUE(bSkinned[0]);
  EXPECT_TRUE(bSkinned[1]);
}

TEST_F(ContainerWinTest, ThemeScrollSizeOutOfRange_IsHeldToThePixelsABarCanHave) {
  const ODSBContainerSettings saved = g_odSBContainer;
  // One value far above the range and one far below it: the first comes back as OD_MAX_BAR_PIXELS,
  // the second as 0.
  const struct {
    int nGiven;
    int nHeld;
  } cases[] = {{INT_MAX, OD_MAX_BAR_PIXELS}, {INT_MIN, 0}};
  for (const auto& c : cases) {
    g_odSBContainer.nScrollSize = c.nGiven;
    g_odSBContainer.nMinSliderSize = c.nGiven;
    s_childless->ApplyThemeSettings();
    // Width, height and arrow length are each checked, so a limit applied to just one of them
    // would not be enough.
    EXPECT_EQ(s_childless->GetVertBarWidth(), c.nHeld) << c.nGiven;
    EXPECT_EQ(s_childless->GetHorzBarHeight(), c.nHeld) << c.nGiven;
    EXPECT_EQ(s_childless->GetScrollBarCtrl(1)->GetArrowLength(), c.nHeld) << c.nGiven;
  }
  g_odSBContainer = saved;
  // Restoring the struct alone would leave the bars at the last extreme size; they take the
  // settings over in this call.
  s_childless->ApplyThemeSettings();
}

TEST_F(ContainerWinTest, RunTimeClasses_TheContainerIsMadeByNameAndTellsItself) {
  const CRuntimeClass* pContainer = CRuntimeClass::FromName("CSBContainerWnd");
  ASSERT_NE(pContainer, nullptr);
  // CreateObject hands over a new object that the caller must delete, hence the unique_ptr. It has
  // no window at this point.
  std::unique_ptr<CObject> pObject(pContainer->CreateObject());
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(ODIsSBContainer(dynamic_cast<CWnd*>(pObject.get())));
  const CRuntimeClass* pNcMgr = CRuntimeClass::FromName("CODNcMgrWnd");
  ASSERT_NE(pNcMgr, nullptr);
  // The class is known by name but cannot be made through it: the lookup succeeds and CreateObject
  // gives null.
  EXPECT_EQ(pNcMgr->CreateObject(), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CODScrollCtrl)->m_pBaseClass, RUNTIME_CLASS(CODNcMgrWnd));
  EXPECT_TRUE(s_counting->IsKindOf(RUNTIME_CLASS(CODNcMgrWnd)));
  EXPECT_FALSE(ODIsSBContainer(s_counting));
  EXPECT_FALSE(ODIsSBContainer(nullptr));
  // The container marks its window with a property, so it can be recognised from the handle alone.
  // The value is part of what this test fixes.
  EXPECT_EQ(::GetPropA(s_right->GetSafeHwnd(), "SBContainer"), reinterpret_cast<HANDLE>(0x100D));
}

TEST_F(ContainerWinTest, ScrollCtrlRedrawSwitch_StopsItsPaintingAndItsContainersBars) {
  HWND hBar = s_right->GetScrollBarCtrl(1)->GetSafeHwnd();
  ::UpdateWindow(s_counting->GetSafeHwnd());
  // The count is taken after UpdateWindow, so a paint still pending from an earlier test cannot be
  // mistaken for one that got past the switch.
  const int nBefore = s_counting->nDraws;
  s_counting->SetRedraw(FALSE);
  s_counting->Invalidate(FALSE);
  ::UpdateWindow(s_counting->GetSafeHwnd());
  EXPECT_EQ(s_counting->nDraws, nBefore);
  EXPECT_FALSE(s_counting->IsRedrawOn());
  // The default handling of WM_SETREDRAW with FALSE clears WS_VISIBLE, so the style bit shows that
  // the message arrived at the bar.
  EXPECT_FALSE(::GetWindowLongA(hBar, GWL_STYLE) & WS_VISIBLE);  // WM_SETREDRAW went to the bar
  s_counting->SetRedraw(TRUE);                                   // repaints at once
  // Exactly one more, with no UpdateWindow in between: the paint suppressed above is not made up
  // for separately.
  EXPECT_EQ(s_counting->nDraws, nBefore + 1);
  EXPECT_TRUE(::GetWindowLongA(hBar, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(ContainerWinTest, CalcWindowRect_RoomForTheBarsTheDocumentNeeds) {
  const int nBar = g_odSBContainer.nScrollSize;  // the container's bars
  // The document is 1000 by 500. A height of 100 is too short and needs a vertical bar, which
  // widens the rectangle; a width of 100 needs a horizontal bar, which makes it taller. At 2000 by
  // 600 neither is needed.
  const struct {
    RECT rc;
    RECT expected;
  } cases[] = {
      {{0, 0, 100, 100}, {0, 0, 100 + nBar, 100 + nBar}},  // both directions scroll
      {{0, 0, 2000, 100}, {0, 0, 2000 + nBar, 100}},       // only the height is short
      {{0, 0, 2000, 600}, {0, 0, 2000, 600}},              // it all fits
  };
  for (const auto& c : cases) {
    RECT rc = c.rc;
    s_counting->CalcWindowRect(&rc, CWnd::adjustOutside);
    EXPECT_TRUE(::EqualRect(&rc, &c.expected)) << rc.right << "x" << rc.bottom;
  }
  RECT rc = {0, 0, 100, 100};
  s_counting->CalcWindowRect(&rc, CWnd::adjustBorder);  // no border: as it is
  EXPECT_EQ(rc.right, 100);

  // A frame asks its pane: a bordered scroll control's border goes outside the client.
  auto* pFrame = new CFrameWnd;
  ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{300, 300, 500, 420}));
  CODScrollCtrl pane;
  // The pane id is what RecalcLayout looks for: the window that carries it is given the client
  // area the other bars leave.
  ASSERT_TRUE(pane.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 10, 10}, pFrame,
                          AFX_IDW_PANE_FIRST));
  pFrame->RecalcLayout();
  RECT client;
  pFrame->GetClientRect(&client);
  const RECT placed = ChildRect(pane.GetSafeHwnd());
  const int b = ::GetSystemMetrics(SM_CXBORDER);
  // The pane starts one border width outside the frame's client and ends one outside it, so its
  // own client covers the frame's exactly and the border is clipped away.
  EXPECT_EQ(placed.left, -b);
  EXPECT_EQ(placed.right, client.right + b);
  // The pane is a local object, so its window is taken down first, before the frame would destroy
  // it as a child.
  pane.DestroyWindow();
  pFrame->DestroyWindow();
  delete pFrame;
}

TEST_F(ContainerWinTest, ScaleToFit_PositionsToZeroBarsHiddenAndTheTotalIsTheClient) {
  s_own->SetScrollSizes(MM_TEXT, SIZE{1000, 800});
  // The bars must be there beforehand, otherwise finding them gone after scale-to-fit would prove
  // nothing.
  ASSERT_TRUE(s_own->GetStyle() & WS_VSCROLL);
  // A position away from zero, for the same reason: the reset below has to be visible.
  s_own->ScrollToDevicePosition(POINT{50, 60});
  EXPECT_EQ(s_own->GetScrollPosition(), CPoint(50, 60));
  s_own->SetScaleToFitSize(SIZE{400, 300});
  EXPECT_EQ(s_own->GetMapMode(), kODMapScaleToFit);
  EXPECT_EQ(s_own->GetScrollPosition(), CPoint(0, 0));
  EXPECT_FALSE(s_own->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
  RECT rc;
  s_own->GetClientRect(&rc);
  // With the bars gone the client area has grown, so the rectangle is read after the switch. The
  // device total follows the window, while the logical total stays at the 400 by 300 that was
  // given.
  EXPECT_EQ(s_own->GetDeviceTotal(), CSize(rc.right, rc.bottom));
  EXPECT_EQ(s_own->GetTotalSize(), CSize(400, 300));
  ::SetWindowPos(s_own->GetSafeHwnd(), nullptr, 0, 0, 240, 150, SWP_NOMOVE | SWP_NOZORDER);
  s_own->GetClientRect(&rc);
  EXPECT_EQ(s_own->GetDeviceTotal(), CSize(rc.right, rc.bottom));  // refitted on the size
}

TEST_F(ContainerWinTest, FromADialogTemplate_ListAndContainerAreLikeCreatedOnes) {
  // Both sets go through the same checks, so any difference between a template window and a
  // created one shows up as a failure of just one of them.
  struct Case {
    const char* pszWhat;
    CODListCtrl* pList;
    CSBContainerWnd* pContainer;
    CODListCtrl* pInner;
  } cases[] = {{"template", s_templList, s_templContainer, s_templInner},
               {"created", s_madeList, s_madeContainer, s_madeInner}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    HWND hList = c.pList->GetSafeHwnd();
    HWND hHeader = c.pList->Header().GetSafeHwnd();
    // The header is a child the list makes for itself; a list taken over from a template has to
    // have one as well.
    ASSERT_NE(hHeader, nullptr);
    EXPECT_EQ(::GetParent(hHeader), hList);
    EXPECT_EQ(::GetPropA(hList, "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
    EXPECT_EQ(::GetPropA(hList, "ODListCtrl"), reinterpret_cast<HANDLE>(0x1009));
    EXPECT_FALSE(c.pList->Header().IsSortArrowVisible());  // style 0x0080
    // The low word of a window style belongs to the control's own flags; the mask drops WS_CHILD
    // and the other general bits, which may differ between the twins.
    EXPECT_EQ(c.pList->GetListStyle() & 0xFFFF, DWORD(ODLS_NOSORT));
    // The theme's pictures: the header's tile and the list's background image.
    EXPECT_TRUE(Near(ClientPixel(hHeader, 125, 1), kHeaderImage))
        << Hex(ClientPixel(hHeader, 125, 1));
    RECT rc;
    ::GetClientRect(hList, &rc);
    // Four pixels in from the bottom-right corner, beyond the three rows and the two columns, so
    // only the background can be there.
    EXPECT_TRUE(Near(ClientPixel(hList, rc.right - 4, rc.bottom - 4), kListImage))
        << Hex(ClientPixel(hList, rc.right - 4, rc.bottom - 4));
    // The container's skinned bars with the list beside the vertical one.
    CODScrollBarCtrl* pVert = c.pContainer->GetScrollBarCtrl(1);
    ASSERT_NE(pVert->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pVert->HasSkin());
    EXPECT_TRUE(c.pContainer->IsVBarVisible());
    const RECT v = ChildRect(pVert->GetSafeHwnd());
    EXPECT_EQ(ChildRect(c.pInner->GetSafeHwnd()).right, v.left);
    // In the bar's own client coordinates: 8 pixels from its left and 24 above its lower end,
    // clear of the arrow there and, with the list at the top, of the thumb.
    const COLORREF crTrack = ClientPixel(pVert->GetSafeHwnd(), 8, (v.bottom - v.top) - 24);
    EXPECT_TRUE(Near(crTrack, kSkinVertTrack)) << Hex(crTrack);
    // And they behave alike: a click selects, the bar scrolls the list.
    CRect rcRow;
    // Asking the model for the row's place keeps the click on row 1 whatever the font makes the
    // row height.
    ASSERT_TRUE(c.pInner->Model().GetRowRect(1, &rcRow));
    ::SendMessageA(c.pInner->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(20, rcRow.top + 3));
    EXPECT_EQ(c.pInner->Model().GetSelectedItems(), std::vector<int>{1});
    ::SendMessageA(c.pContainer->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN,
                   LPARAM(pVert->GetSafeHwnd()));
    // The position counts rows, so one line down from the top is 1. The message goes to the
    // container and must reach the list from there; the last message returns the list to the top.
    EXPECT_EQ(c.pInner->Model().GetScrollPos(ODScrollBarId::kVertical), 1);
    ::SendMessageA(c.pContainer->GetSafeHwnd(), WM_VSCROLL, SB_TOP, LPARAM(pVert->GetSafeHwnd()));
  }
  // The template's list takes the dialog's font, and its rows follow it.
  LOGFONTA dialogFont = {}, listFont = {};
  ::GetObjectA(HFONT(::SendMessageA(s_dialog, WM_GETFONT, 0, 0)), sizeof dialogFont, &dialogFont);
  ::GetObjectA(HFONT(::SendMessageA(s_templList->Header().GetSafeHwnd(), WM_GETFONT, 0, 0)),
               sizeof listFont, &listFont);
  // Face and height are compared, not the handles, since the list may well hold its own copy of
  // the dialog's font.
  EXPECT_STREQ(listFont.lfFaceName, dialogFont.lfFaceName);
  EXPECT_EQ(listFont.lfHeight, dialogFont.lfHeight);
  HWND hList = s_templList->GetSafeHwnd();
  HDC hDC = ::GetDC(hList);
  // The dialog's font is made anew from its description and measured on the list's own DC, which
  // gives the expected height without asking the list.
  HFONT hFont = ::CreateFontIndirectA(&dialogFont);
  HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(hDC, &tm);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hFont);
  ::ReleaseDC(hList, hDC);
  // Text height plus external leading plus 2 pixels. A font 13 high without leading gives rows of
  // 15 and a check width of 13.
  EXPECT_EQ(s_templList->Model().GetRowHeight(), tm.tmHeight + tm.tmExternalLeading + 2);
  EXPECT_EQ(s_templList->Model().GetCheckWidth(), s_templList->Model().GetRowHeight() - 2);
  // The whole dialog is saved as a picture beside the test program; a failed write fails the test.
  ASSERT_TRUE(WritePng(*CaptureWindow(s_dialog), TestProgramFolder() + "odctrl_template.png"));
}

}  // namespace
