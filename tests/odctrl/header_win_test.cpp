// The owner-draw header as a real window under Wine: the theme's background
// and left-shadow images by pixels, the item tips in both character sets, the
// cursor limits of a divider press, fitting within the columns' limits, and the
// border and fixed height at layout; the windows are made once.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/png_writer.h"
#include "tests/art/screen_capture.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/support/app_pump.h"
#include "tests/support/real_mouse.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

// The object a case watches and how many times it was deleted. While it is
// watched its memory is not given back, so no later object takes its address.
static void* g_pWatched = nullptr;
// One is the wanted count. Because Release keeps the watched memory, a second delete of the same
// object is simply counted here instead of corrupting the heap.
static int g_nWatchedDeletes = 0;

namespace {
// A request for zero bytes asks malloc for one, since malloc(0) may return null and that would be
// thrown as bad_alloc.
void* Allocate(std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void Release(void* p) {
  // The null test comes first because g_pWatched is null while nothing is watched, so deleting a
  // null pointer would otherwise be counted.
  if (p && p == g_pWatched) {
    ++g_nWatchedDeletes;
    // The block stays allocated after the count; the test that watched the object gives it back
    // with std::free.
    return;
  }
  std::free(p);
}
}  // namespace

// Replacing the global operators covers deletes made in code outside this test too. Both delete
// forms go through Release, and the sized one ignores its size because free does not need it.
void* operator new(std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {

using od_test::Near;
using od_test::SolidBitmap;

constexpr int kWidth = 300;
constexpr int kHeight = 24;
// Three columns of 80 end at x 240, so the window's last 60 pixels belong to no item. The tests
// probe there for the background and for a missing tip.
constexpr int kColumn = 80;
// The sample theme's header images.
constexpr COLORREF kBackImage = RGB(70, 130, 180);
constexpr COLORREF kShadowImage = RGB(180, 60, 140);

// Item parts: an image, a bitmap on the right, an owner-drawn item, the
// fourth alignment and a sort item, each in an item of its own.
constexpr COLORREF kImage = RGB(0, 200, 0);
constexpr COLORREF kBitmap = RGB(220, 0, 220);
constexpr COLORREF kOwnerDrawn = RGB(250, 120, 0);
constexpr COLORREF kArrowFirst = RGB(150, 128, 89);
constexpr int kPartsHeight = 24;
constexpr int kMargin = 6;
// The index here is also the item number and its lParam. The widths put the left edges at 0, 90,
// 180, 240 and 300 and the end at 390, inside the 420 wide window. Changing the order or a width
// moves the probes, which go by PartLeft and by fixed item numbers.
const struct PartItem {
  int nWidth;
  int fmt;
  const char* pszText;
} kParts[] = {
    {90, HDF_LEFT | HDF_STRING | HDF_IMAGE, "Ab"},
    {90, HDF_RIGHT | HDF_STRING | HDF_BITMAP | HDF_BITMAP_ON_RIGHT, "Cd"},
    {60, HDF_OWNERDRAW, ""},
    {60, 3 | HDF_STRING, "Ef"},  // the fourth alignment
    {90, HDF_LEFT | HDF_STRING, "Gh"},
};
constexpr int kSortPart = 4;

// A header whose owner-drawn items it paints itself, recording what it was given.
class COwnerDrawHeader : public CODHeaderCtrl {
 public:
  using CODHeaderCtrl::DrawItem;
  // The structures are copied, so the ids and the rectangle can be read later, but the device
  // context in them is good only during the call.
  std::vector<DRAWITEMSTRUCT> draws;
  // The whole item rectangle is filled with one plain colour, so a single pixel inside the item
  // shows whether this override was reached.
  void DrawItem(LPDRAWITEMSTRUCT p) override {
    draws.push_back(*p);
    HBRUSH hBrush = ::CreateSolidBrush(kOwnerDrawn);
    ::FillRect(p->hDC, &p->rcItem, hBrush);
    ::DeleteObject(hBrush);
  }
};

// While it lives, the creation of each window of one class fails: by a refused
// WM_NCCREATE (the window has had messages when it goes, its WM_NCDESTROY
// among them), or by the creation hook itself (it had none). The object the
// library tied to the window is watched.
class FailedCreation {
 public:
  enum How { kNcCreateRefused, kHookRefused };
  // It must be made before the window whose creation is to fail. The hook covers this thread
  // alone, and the state is static, so two of these cannot be in use at once.
  FailedCreation(const char* pszClass, How how) {
    s_pszClass = pszClass;
    s_how = how;
    m_hHook = ::SetWindowsHookExA(WH_CBT, Filter, nullptr, ::GetCurrentThreadId());
  }
  ~FailedCreation() {
    ::UnhookWindowsHookEx(m_hHook);
    s_pszClass = nullptr;
  }
  FailedCreation(const FailedCreation&) = delete;
  FailedCreation& operator=(const FailedCreation&) = delete;

 private:
  // The library's own hook came first and tied the window to its object.
  static LRESULT CALLBACK Filter(int nCode, WPARAM wParam, LPARAM lParam) {
    // For this code wParam is the new window's handle and lParam its creation data; other hook
    // codes carry other things and go straight on.
    if (nCode == HCBT_CREATEWND && s_pszClass) {
      const CREATESTRUCTA* pcs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
      // A class may be named by an atom instead of a string; strcmp would then read through a
      // number as if it were a pointer.
      if (!IS_INTRESOURCE(pcs->lpszClass) && std::strcmp(pcs->lpszClass, s_pszClass) == 0) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        // The watch starts before the failure, so the deletes that follow from it are counted.
        g_pWatched = CWnd::FromHandlePermanent(hWnd);
        // A nonzero answer to HCBT_CREATEWND makes the system drop the window, and the create call
        // returns null.
        if (s_how == kHookRefused) return 1;
        // The hook runs before WM_NCCREATE is sent, so a procedure put in now is the one that
        // receives that message.
        s_oldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefuseNcCreate)));
      }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  static LRESULT CALLBACK RefuseNcCreate(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // FALSE here makes the create call fail. Other messages go to the replaced procedure, so the
    // library still sees WM_NCDESTROY and can clean up after its object.
    if (message == WM_NCCREATE) return FALSE;
    return ::CallWindowProcA(s_oldProc, hWnd, message, wParam, lParam);
  }
  // Static because neither a hook procedure nor a window procedure is handed a pointer to this
  // object. Null means that no creation is to fail.
  static const char* s_pszClass;
  static How s_how;
  static WNDPROC s_oldProc;
  HHOOK m_hHook;
};
const char* FailedCreation::s_pszClass = nullptr;
FailedCreation::How FailedCreation::s_how = FailedCreation::kNcCreateRefused;
WNDPROC FailedCreation::s_oldProc = nullptr;

// Two headers serve the whole suite: a plain one with three equal columns and one with the items
// of kParts. What a test changes lasts into the next unless it is put back; TearDown does that for
// the plain header's fit mode, limits and widths, and the rest is up to the test itself.
class HeaderWinTest : public ::testing::Test {
 protected:
  // The control settings are loaded before the first header is made and released after the last
  // one is deleted.
  static void SetUpTestSuite() {
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ODHeaderTestParent";
    ::RegisterClassA(&wc);
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "header", WS_POPUP | WS_VISIBLE, 20, 20,
                                 kWidth, 80, nullptr, nullptr, wc.hInstance, nullptr);
    s_header = new CODHeaderCtrl;
    s_header->Create(WS_VISIBLE | HDS_HORZ, RECT{0, 0, kWidth, kHeight}, CWnd::FromHandle(s_parent),
                     1);
    for (int i = 0; i < 3; ++i) s_header->InsertItem(i, kColumn, i);

    // This window starts at y 120 while the other ends at 20 + 80 = 100, so neither covers the
    // other when it is captured or the mouse is moved over it.
    s_partsParent = ::CreateWindowExA(0, wc.lpszClassName, "parts", WS_POPUP | WS_VISIBLE, 20, 120,
                                      420, 40, nullptr, nullptr, wc.hInstance, nullptr);
    s_parts = new COwnerDrawHeader;
    s_parts->Create(WS_VISIBLE | HDS_HORZ, RECT{0, 0, 420, kPartsHeight},
                    CWnd::FromHandle(s_partsParent), 2);
    s_images = ::ImageList_Create(12, 12, ILC_COLOR24, 1, 0);
    // ImageList_Add copies the picture, so this bitmap can be deleted right after it. The bitmap
    // in s_bitmap is different: the items refer to its handle, and it lives until the header is
    // gone.
    HBITMAP hImage = SolidBitmap(12, 12, kImage);
    ::ImageList_Add(s_images, hImage, nullptr);
    ::DeleteObject(hImage);
    ::SendMessageA(s_parts->GetSafeHwnd(), HDM_SETIMAGELIST, 0, LPARAM(s_images));
    s_bitmap = SolidBitmap(10, 10, kBitmap);
    for (int i = 0; i < int(sizeof kParts / sizeof kParts[0]); ++i) {
      HDITEMA item = {};
      // An image or a bitmap only where the format asks for one (the system
      // header adds the format bit for what it is given).
      item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT | HDI_LPARAM;
      // iImage and hbm are filled in for each item below, but the system reads only the members
      // named in the mask.
      if (kParts[i].fmt & HDF_IMAGE) item.mask |= HDI_IMAGE;
      if (kParts[i].fmt & HDF_BITMAP) item.mask |= HDI_BITMAP;
      item.cxy = kParts[i].nWidth;
      item.fmt = kParts[i].fmt;
      item.pszText = const_cast<char*>(kParts[i].pszText);
      item.iImage = 0;
      item.hbm = s_bitmap;
      item.lParam = i;
      ::SendMessageA(s_parts->GetSafeHwnd(), HDM_INSERTITEMA, WPARAM(i), LPARAM(&item));
    }
    s_parts->SetSortIndicator(kSortPart, true);
  }
  static void TearDownTestSuite() {
    ::DestroyWindow(s_partsParent);
    // Destroying the parent has already destroyed the header's window, so the object goes after
    // its window, and the images and bitmap it drew with go last.
    delete s_parts;
    ::ImageList_Destroy(s_images);
    ::DeleteObject(s_bitmap);
    ::DestroyWindow(s_parent);
    delete s_header;
    ODCtrlUninit();
  }
  void TearDown() override {
    // Fit mode and the limits go before the widths are set, so that neither has a say in the 80
    // pixels. Limits of 0 and 0 stand for no limit, as the divider test shows.
    s_header->SetFitMode(FALSE);
    for (int i = 0; i < 3; ++i) {
      s_header->SetItemWidthLimits(i, 0, 0);
      s_header->SetItemWidth(i, kColumn);
    }
  }
  // Read back from the header, so it gives the widths after limits and fitting have been applied.
  static std::vector<int> Widths() {
    std::vector<int> w;
    for (int i = 0; i < 3; ++i) w.push_back(s_header->GetItemWidth(i));
    return w;
  }
  static HWND H() { return s_header->GetSafeHwnd(); }
  // The left edge of a parts item.
  static int PartLeft(int nItem) {
    int x = 0;
    // For item 4 this adds 90 + 90 + 60 + 60 = 300. The right edge of an item is the left edge of
    // the next one.
    for (int i = 0; i < nItem; ++i) x += kParts[i].nWidth;
    return x;
  }
  static int TextWidth(const char* psz) {
    HWND h = s_parts->GetSafeHwnd();
    HDC hDC = ::GetDC(h);
    HFONT hFont = HFONT(::SendMessageA(h, WM_GETFONT, 0, 0));
    // A null answer to WM_GETFONT means no font was set, and the default GUI font is measured
    // instead. The old font is selected back before the device context is released.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, psz, int(std::strlen(psz)), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(h, hDC);
    return size.cx;
  }

  static HWND s_parent;
  static CODHeaderCtrl* s_header;
  static HWND s_partsParent;
  static COwnerDrawHeader* s_parts;
  static HIMAGELIST s_images;
  static HBITMAP s_bitmap;
};
HWND HeaderWinTest::s_parent = nullptr;
CODHeaderCtrl* HeaderWinTest::s_header = nullptr;
HWND HeaderWinTest::s_partsParent = nullptr;
COwnerDrawHeader* HeaderWinTest::s_parts = nullptr;
HIMAGELIST HeaderWinTest::s_images = nullptr;
HBITMAP HeaderWinTest::s_bitmap = nullptr;

// The same points must have the same colours tiled and stretched. The mode is not put back, so
// tests after this one find the plain header stretched.
TEST_F(HeaderWinTest, ThemeImages_BackgroundTiledUnderAShadowAtTheLeft_StretchedAfterAThemeChange) {
  EXPECT_EQ(s_header->GetBackgroundMode(), OD_BITMAP_TILE);
  struct Case {
    // The shadow is expected at x 1 and 5 and gone by x 7. The points at x 200 and 298 lie in the
    // last item and beyond it, so the background has to reach the window's free end too.
    int x, y;
    COLORREF cr;
  } cases[] = {{1, 2, kShadowImage}, {5, kHeight - 2, kShadowImage}, {7, 3, kBackImage},
               {40, 12, kBackImage}, {200, 20, kBackImage},          {kWidth - 2, 3, kBackImage}};
  auto shot = CaptureWindow(H(), CaptureFrom::kOwnDc);
  ASSERT_TRUE(WritePng(*shot, png_writer::ShotPath("odctrl_header.png")));
  for (const Case& c : cases) EXPECT_TRUE(Near(shot->Pixel(c.x, c.y), c.cr)) << c.x << "," << c.y;
  ::SendMessageA(H(), g_nODChangeThemeMsg, 0, 0);
  EXPECT_EQ(s_header->GetBackgroundMode(), OD_BITMAP_STRETCH);
  shot = CaptureWindow(H(), CaptureFrom::kOwnDc);
  for (const Case& c : cases) EXPECT_TRUE(Near(shot->Pixel(c.x, c.y), c.cr)) << c.x << "," << c.y;
}

TEST_F(HeaderWinTest, ItemParts_ImageLeftBitmapRightOwnerDrawnAndTheFourthAlignmentEmpty) {
  EXPECT_EQ(s_parts->GetImageSize().cx, 12);
  EXPECT_EQ(s_parts->GetImageSize().cy, 12);
  // Earlier paints may have left records. Cleared just before the capture, the list must end up
  // with exactly one entry, the draw the capture itself caused.
  s_parts->draws.clear();
  auto shot = CaptureWindow(s_parts->GetSafeHwnd(), CaptureFrom::kOwnDc);
  ASSERT_TRUE(WritePng(*shot, png_writer::ShotPath("odctrl_header_parts.png")));
  const int yMid = kPartsHeight / 2;
  // The 12 pixel image starts at the margin, so x 12 is its middle and x 20 is past it. The 10
  // pixel bitmap ends one margin before the right edge of item 1, at 180 - 6 = 174, so 169 hits
  // its middle and 176 the background.
  const struct {
    const char* pszWhere;
    int x;
    COLORREF cr;
  } probes[] = {
      {"image at the left", PartLeft(0) + kMargin + 6, kImage},
      {"after the image", PartLeft(0) + kMargin + 12 + 2, kBackImage},
      {"bitmap at the right", PartLeft(2) - kMargin - 5, kBitmap},
      {"right of the bitmap", PartLeft(2) - kMargin + 2, kBackImage},
      {"owner-drawn", PartLeft(2) + 30, kOwnerDrawn},
  };
  for (const auto& p : probes)
    EXPECT_TRUE(Near(shot->Pixel(p.x, yMid), p.cr)) << p.pszWhere << ": " << shot->Pixel(p.x, yMid);
  // The fourth alignment: not one pixel of the item is drawn over the background.
  int nDrawn = 0;
  // This runs over x 241 to 297. The item's outermost pixels on all four sides are left out of the
  // count.
  for (int x = PartLeft(3) + 1; x < PartLeft(4) - 2; ++x) {
    for (int y = 1; y < kPartsHeight - 1; ++y) nDrawn += !Near(shot->Pixel(x, y), kBackImage);
  }
  EXPECT_EQ(nDrawn, 0);
  ASSERT_EQ(s_parts->draws.size(), 1u);
  const DRAWITEMSTRUCT& d = s_parts->draws[0];
  EXPECT_EQ(d.CtlType, UINT(ODT_HEADER));
  // The control id and the item index are both 2 by coincidence: the parts header was created with
  // id 2, and the owner-drawn entry is the third of kParts.
  EXPECT_EQ(d.CtlID, 2u);
  EXPECT_EQ(d.itemID, 2u);
  EXPECT_EQ(d.itemAction, UINT(ODA_DRAWENTIRE));
  EXPECT_EQ(d.rcItem.left, PartLeft(2));
  EXPECT_EQ(d.rcItem.right, PartLeft(3));
}

TEST_F(HeaderWinTest, SortArrow_RightAfterLeftAlignedText_GoneWithItsSwitch) {
  // The text starts at the margin; the arrow one margin after it, its base line
  // at y0 + 7 in the first colour.
  const int x0 = PartLeft(kSortPart) + kMargin + TextWidth("Gh") + kMargin;
  // With a height of 24 this is 15 / 2 = 7 in whole numbers, so the base line is looked for at y
  // 14 and the hollow inside at y 10.
  const int y0 = (kPartsHeight - 8 - 1) / 2;
  auto shot = CaptureWindow(s_parts->GetSafeHwnd(), CaptureFrom::kOwnDc);
  EXPECT_TRUE(Near(shot->Pixel(x0 + 4, y0 + 7), kArrowFirst)) << shot->Pixel(x0 + 4, y0 + 7);
  EXPECT_TRUE(Near(shot->Pixel(x0 + 4, y0 + 3), kBackImage));  // an outline, not filled
  s_parts->SetSortArrowVisible(FALSE, TRUE);
  shot = CaptureWindow(s_parts->GetSafeHwnd(), CaptureFrom::kOwnDc);
  EXPECT_TRUE(Near(shot->Pixel(x0 + 4, y0 + 7), kBackImage)) << shot->Pixel(x0 + 4, y0 + 7);
  // The parts header is shared and TearDown does not touch it, so the arrow has to be switched on
  // again here.
  s_parts->SetSortArrowVisible(TRUE, TRUE);
}

// Each pixel must be equal, without the tolerance of Near, because the same drawing is compared
// with itself by two routes. Buffering goes back on before the comparison.
TEST_F(HeaderWinTest, WithoutDoubleBuffering_TheSamePicture) {
  auto buffered = CaptureWindow(s_parts->GetSafeHwnd(), CaptureFrom::kOwnDc);
  s_parts->SetDoubleBuffer(FALSE);
  auto direct = CaptureWindow(s_parts->GetSafeHwnd(), CaptureFrom::kOwnDc);
  s_parts->SetDoubleBuffer(TRUE);
  int nDiffer = 0;
  for (int y = 0; y < buffered->height(); ++y) {
    for (int x = 0; x < buffered->width(); ++x)
      nDiffer += buffered->Pixel(x, y) != direct->Pixel(x, y);
  }
  EXPECT_EQ(nDiffer, 0);
}

TEST_F(HeaderWinTest, ImageAskedWithoutAnImageList_TheItemShowsNothing) {
  // The plain header never gets an image list. Its item 1 asks for an image as well as text, and
  // then even the text must not appear.
  HDITEMA item = {};
  item.mask = HDI_FORMAT | HDI_TEXT | HDI_IMAGE;
  item.fmt = HDF_LEFT | HDF_STRING | HDF_IMAGE;
  item.pszText = const_cast<char*>("Seat");
  ::SendMessageA(H(), HDM_SETITEMA, 1, LPARAM(&item));
  auto shot = CaptureWindow(H(), CaptureFrom::kOwnDc);
  int nDrawn = 0;
  for (int x = kColumn + 1; x < 2 * kColumn - 2; ++x) {
    for (int y = 1; y < kHeight - 1; ++y) nDrawn += !Near(shot->Pixel(x, y), kBackImage);
  }
  EXPECT_EQ(nDrawn, 0);
  // The text and format are put back by hand, since TearDown resets widths and limits but not
  // these.
  item.mask = HDI_FORMAT | HDI_TEXT;
  item.fmt = HDF_LEFT | HDF_STRING;
  item.pszText = const_cast<char*>("");
  ::SendMessageA(H(), HDM_SETITEMA, 1, LPARAM(&item));
}

TEST_F(HeaderWinTest, ItemTips_HotItemsTextCutTo79_InBothCharacterSets) {
  const std::string strLong(100, 'x');
  ASSERT_TRUE(s_header->SetItemTipText(1, "Seat"));
  ASSERT_TRUE(s_header->SetItemTipText(2, strLong.c_str()));
  // The answer is 0 for item 0, which has no tip text, and for the tool id 7, which is not the
  // header's own. The cut at 79 leaves room for the closing null in the 80 characters of the
  // notification's text buffer.
  struct Case {
    int nItem;
    UINT_PTR nId;
    LRESULT nAnswer;
    std::string strText;
  } cases[] = {{1, CODHeaderCtrl::kToolId, 1, "Seat"},
               {2, CODHeaderCtrl::kToolId, 1, std::string(79, 'x')},
               {0, CODHeaderCtrl::kToolId, 0, ""},
               {1, 7, 0, ""}};
  for (const Case& c : cases) {
    // The request for a tip carries no position. The hit test sent first, in screen coordinates,
    // is what tells the header which item the mouse is on; without it the answer would be for an
    // earlier item.
    POINT pt = {c.nItem * kColumn + kColumn / 2, kHeight / 2};
    ::ClientToScreen(H(), &pt);
    ::SendMessageA(H(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    NMTTDISPINFOA a = {};
    a.hdr.code = TTN_NEEDTEXTA;
    a.hdr.idFrom = c.nId;
    EXPECT_EQ(::SendMessageA(H(), WM_NOTIFY, 0, LPARAM(&a)), c.nAnswer) << c.nItem;
    NMTTDISPINFOW w = {};
    w.hdr.code = TTN_NEEDTEXTW;
    w.hdr.idFrom = c.nId;
    EXPECT_EQ(::SendMessageA(H(), WM_NOTIFY, 0, LPARAM(&w)), c.nAnswer) << c.nItem;
    // With no answer there is no text to compare.
    if (c.nAnswer == 0) continue;
    EXPECT_EQ(std::string(a.lpszText), c.strText);
    EXPECT_EQ(std::wstring(w.lpszText), std::wstring(c.strText.begin(), c.strText.end()));
  }
  TOOLINFOA ti = {};
  // The point at x 120 lies on item 1, and the rectangle returned covers that item alone, from 80
  // to 160. The later point at x 270 is past the last column and gives -1.
  EXPECT_EQ(s_header->OnToolHitTest(CPoint(kColumn + 40, 5), &ti), 1);
  EXPECT_EQ(ti.uId, CODHeaderCtrl::kToolId);
  EXPECT_EQ(ti.hwnd, H());
  EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACKA);
  EXPECT_EQ(ti.rect.left, kColumn);
  EXPECT_EQ(ti.rect.right, 2 * kColumn);
  EXPECT_EQ(s_header->OnToolHitTest(CPoint(3 * kColumn + 30, 5), &ti), -1);
}

TEST_F(HeaderWinTest, ItemTips_TheMouseOverAnItem_ShowsTheTipTheHeaderGivesForIt) {
  ASSERT_TRUE(s_header->SetItemTipText(1, "Seat"));
  ASSERT_TRUE(s_header->SetItemTipText(2, "Score"));
  // A missing tip window, a hidden one and one without text all give the empty string, so a single
  // comparison serves both for waiting until a tip shows and for waiting until it goes.
  auto shownTip = [] {
    HWND hTip = s_header->GetToolTipWindow();
    char sz[80] = {};
    if (hTip && ::IsWindowVisible(hTip)) ::GetWindowTextA(hTip, sz, sizeof sz);
    return std::string(sz);
  };
  // From one item to the next: the tool follows the mouse.
  const struct {
    int nItem;
    const char* pszTip;
  } cases[] = {{1, "Seat"}, {2, "Score"}};
  for (const auto& c : cases) {
    POINT pt = {c.nItem * kColumn + kColumn / 2, kHeight / 2};
    ::ClientToScreen(H(), &pt);
    real_mouse::Send(MOUSEEVENTF_MOVE, pt.x, pt.y);
    // A tip appears after a delay and needs messages to be handled, so the test pumps them until
    // the text is right instead of looking once.
    EXPECT_TRUE(PumpAppUntil([&] { return shownTip() == c.pszTip; }))
        << c.nItem << ": " << shownTip();
  }
  // The screen's corner is outside the header, whose parent starts at 20, 20, so the tip has to
  // vanish.
  real_mouse::Send(MOUSEEVENTF_MOVE, 0, 0);
  EXPECT_TRUE(PumpAppUntil([&] { return shownTip().empty(); }));
}

TEST_F(HeaderWinTest, DividerPress_ClipsTheCursorToTheWidthLimits_FitModeKeepsLaterLimits) {
  struct Case {
    int nMin, nMax;
    BOOL bFit;
    BOOL bClip;
    int nLeft, nRight;
  } cases[] = {
      {0, 0, FALSE, FALSE, 0, 0},
      {40, 120, FALSE, TRUE, 40, 120},
      {40, 0, FALSE, TRUE, 40, kODHeaderNoMaximum},
      // later columns at 50..90 each: item 0 keeps within [300 + 1 - 180, 300 - 100 + 1]
      {10, 250, TRUE, TRUE, 121, 201},
  };
  for (const Case& c : cases) {
    s_header->SetFitMode(c.bFit);
    s_header->SetItemWidthLimits(0, c.nMin, c.nMax);
    // The limits of the later columns are set in each case but count only in fit mode: without it,
    // 40 and 120 come back unchanged.
    for (int i = 1; i < 3; ++i) s_header->SetItemWidthLimits(i, 50, 90);
    int nLeft = 0, nRight = 0;
    EXPECT_EQ(s_header->DividerClip(0, &nLeft, &nRight), c.bClip) << c.nMin;
    // Without a clip the two edges mean nothing and are not compared.
    if (!c.bClip) continue;
    EXPECT_EQ(nLeft, c.nLeft) << c.nMin;
    EXPECT_EQ(nRight, c.nRight) << c.nMin;
  }
  // A real press on the divider clips the cursor and tracks until the release.
  s_header->SetFitMode(FALSE);
  // The press below lands at x 79, one pixel before the divider at 80.
  s_header->SetItemWidthLimits(0, 40, 120);
  ::SendMessageA(H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kColumn - 1, 5));
  EXPECT_TRUE(s_header->IsTracking());
  RECT rcClip = {};
  ::GetClipCursor(&rcClip);
  // The clip rectangle is in screen coordinates, so the header's own origin is converted for the
  // comparison. Its right edge is exclusive, which is why a maximum width of 120 shows as 121.
  POINT pt = {0, 0};
  ::ClientToScreen(H(), &pt);
  EXPECT_EQ(rcClip.left, pt.x + 40);
  EXPECT_EQ(rcClip.right, pt.x + 121);
  ::SendMessageA(H(), WM_LBUTTONUP, 0, MAKELPARAM(kColumn - 1, 5));
  EXPECT_FALSE(s_header->IsTracking());
  ::GetClipCursor(&rcClip);
  // The freed cursor is only required to have more room than the 81 pixels of the clip, which does
  // not depend on the size of the screen.
  EXPECT_GT(rcClip.right - rcClip.left, 121 - 40);
}

TEST_F(HeaderWinTest, DividerReleaseInFitMode_LaterColumnsShareTheRest) {
  s_header->SetFitMode(TRUE);
  // The divider then stands at 100. Pressing and releasing at 99 moves nothing, yet the release
  // must still share the remaining 200 pixels, giving the two later columns 100 each.
  s_header->SetItemWidth(0, 100);
  ::SendMessageA(H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(99, 5));
  ASSERT_TRUE(s_header->IsTracking());
  ::SendMessageA(H(), WM_LBUTTONUP, 0, MAKELPARAM(99, 5));
  EXPECT_EQ(Widths(), (std::vector<int>{100, 100, 100}));
}

TEST_F(HeaderWinTest, FitColumns_StaysWithinEachColumnsLimits) {
  // An equal share of 100 would break both limits. With column 2 held at 60 and column 0 at 130 or
  // more, column 1 has to take what is left of 300.
  s_header->SetItemWidthLimits(2, 0, 60);
  s_header->SetItemWidthLimits(0, 130, 0);
  s_header->FitColumns(-1);
  const std::vector<int> w = Widths();
  EXPECT_EQ(w[0] + w[1] + w[2], kWidth);
  EXPECT_GE(w[0], 130);
  EXPECT_EQ(w[2], 60);
}

TEST_F(HeaderWinTest, PressAndReleaseOnAnItemsBody_RepaintThatItem) {
  RECT rcItem = {};
  ASSERT_TRUE(::SendMessageA(H(), HDM_GETITEMRECT, 1, LPARAM(&rcItem)));
  const struct {
    UINT message;
    WPARAM wFlags;
  } steps[] = {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}};
  // Pending painting is finished and the window marked valid before each message, so the update
  // rectangle read afterwards holds just what that message invalidated. The press at x 120 is in
  // the middle of item 1, away from the dividers.
  for (const auto& step : steps) {
    ::UpdateWindow(H());
    ::ValidateRect(H(), nullptr);
    ::SendMessageA(H(), step.message, step.wFlags, MAKELPARAM(kColumn + kColumn / 2, 5));
    RECT rc = {};
    ::GetUpdateRect(H(), &rc, FALSE);
    EXPECT_TRUE(::EqualRect(&rc, &rcItem))
        << step.message << ": " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
  }
  ::UpdateWindow(H());
}

TEST_F(HeaderWinTest, DragPictureOrDropMarkerThatCannotBeMade_IsDeletedOnce) {
  // The shared header was made without drag and drop. The style is added for this test and taken
  // off again at the end.
  const DWORD dwStyle = s_header->GetStyle();
  ::SetWindowLongA(H(), GWL_STYLE, LONG(dwStyle | HDS_DRAGDROP));
  const struct {
    const char* pszClass;
    FailedCreation::How how;
  } cases[] = {{"MFCODFHDragWnd", FailedCreation::kNcCreateRefused},
               {"MFCODFHDragWnd", FailedCreation::kHookRefused},
               {"MFCODFHDropWnd", FailedCreation::kNcCreateRefused},
               {"MFCODFHDropWnd", FailedCreation::kHookRefused}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszClass) +
                 (c.how == FailedCreation::kHookRefused ? " by the hook" : " by WM_NCCREATE"));
    g_nWatchedDeletes = 0;
    {
      // The inner block ends the refusal before the counts are checked.
      const FailedCreation failing(c.pszClass, c.how);
      if (std::strcmp(c.pszClass, "MFCODFHDragWnd") == 0) {
        // A press on item 0 and a move past the drag distance start a drag.
        ::SendMessageA(H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
        ::SendMessageA(H(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 6));
        // The header must not be left holding a pointer to the object whose window failed.
        EXPECT_EQ(s_header->GetDragWindow(), nullptr);
        ::SendMessageA(H(), WM_LBUTTONUP, 0, MAKELPARAM(60, 6));
      } else {
        ::SendMessageA(H(), HDM_SETHOTDIVIDER, FALSE, 1);
        EXPECT_EQ(s_header->GetDropMarker(), nullptr);
      }
    }
    // This proves that the filter met a window of the named class; otherwise a count of 0 could
    // mean that nothing was ever tried.
    ASSERT_NE(g_pWatched, nullptr);
    // Zero would be a leak and two a double delete.
    EXPECT_EQ(g_nWatchedDeletes, 1);
    // The watch is cleared before the memory goes back, so a later object at the same address is
    // deleted in the normal way. The destructor has already run, so only the raw block is left to
    // free.
    std::free(std::exchange(g_pWatched, nullptr));
  }
  ::SendMessageA(H(), HDM_SETHOTDIVIDER, FALSE, -1);
  ::SetWindowLongA(H(), GWL_STYLE, LONG(dwStyle));
}

TEST_F(HeaderWinTest, FontDeletedByWhoeverSetIt_TheHeaderDrawsOnWithItsOwnCopy) {
  HFONT hBig = ::CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  // Read while the font still exists, as the values to compare with after it is deleted.
  LOGFONTA given = {};
  ::GetObjectA(hBig, sizeof given, &given);
  ::SendMessageA(H(), WM_SETFONT, WPARAM(hBig), TRUE);
  ::DeleteObject(hBig);
  // What the items are drawn in, and what the system part was left with.
  for (HFONT hFont : {s_header->DrawFont(), HFONT(::SendMessageA(H(), WM_GETFONT, 0, 0))}) {
    LOGFONTA kept = {};
    // GetObject fails on a deleted font, so the full size coming back shows that the handle is
    // still alive.
    ASSERT_EQ(::GetObjectA(hFont, sizeof kept, &kept), int(sizeof kept));
    EXPECT_EQ(kept.lfHeight, given.lfHeight);
    EXPECT_EQ(kept.lfWeight, given.lfWeight);
    EXPECT_STREQ(kept.lfFaceName, given.lfFaceName);
  }
  ::SendMessageA(H(), WM_SETFONT, 0, TRUE);
  EXPECT_EQ(s_header->DrawFont(), HFONT(::GetStockObject(DEFAULT_GUI_FONT)));
}

TEST_F(HeaderWinTest, HeaderGoneMidDrag_TakesItsPictureAndMarkerWithIt) {
  // A header of its own, since it is deleted in the middle of a drag. It sits right below the
  // shared one in the same parent.
  auto* pHeader = new CODHeaderCtrl;
  ASSERT_TRUE(pHeader->Create(WS_VISIBLE | HDS_HORZ | HDS_DRAGDROP,
                              RECT{0, kHeight, kWidth, 2 * kHeight}, CWnd::FromHandle(s_parent),
                              3));
  for (int i = 0; i < 3; ++i) pHeader->InsertItem(i, kColumn, i);
  HWND h = pHeader->GetSafeHwnd();
  ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
  ::SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 6));
  ::SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(205, 6));  // the right half of column 2
  // The handles are taken now because the object that knows them is gone after the delete.
  HWND hDrag = pHeader->GetDragWindow();
  HWND hMarker = pHeader->GetDropMarker();
  ASSERT_NE(hDrag, nullptr);
  ASSERT_NE(hMarker, nullptr);
  delete pHeader;
  EXPECT_FALSE(::IsWindow(hDrag));
  EXPECT_FALSE(::IsWindow(hMarker));
}

TEST_F(HeaderWinTest, Layout_BorderWidensByTwoBorders_FixedHeightReplacesTheSystems) {
  const int nBorder = 2 * ::GetSystemMetrics(SM_CXBORDER);
  struct Case {
    BOOL bBorder;
    int nFixed;
    int nWidth;
    int nHeight;  // 0: the system's
  } cases[] = {{FALSE, -1, kWidth, 0},
               {TRUE, -1, kWidth + nBorder, 0},
               {FALSE, 31, kWidth, 31},
               {TRUE, 17, kWidth + nBorder, 17}};
  // A first layout with neither border nor fixed height gives the system's own height, which the
  // cases with -1 are compared with.
  RECT rc0 = {0, 0, kWidth, 1000};
  WINDOWPOS wp0 = {};
  HDLAYOUT plain = {&rc0, &wp0};
  ::SendMessageA(H(), HDM_LAYOUT, 0, LPARAM(&plain));
  for (const Case& c : cases) {
    s_header->SetBorder(c.bBorder);
    s_header->SetFixedHeight(c.nFixed);
    // A layout request reduces the rectangle it is given, so each case starts with a new one.
    RECT rc = {0, 0, kWidth, 1000};
    WINDOWPOS wp = {};
    HDLAYOUT layout = {&rc, &wp};
    ASSERT_TRUE(::SendMessageA(H(), HDM_LAYOUT, 0, LPARAM(&layout)));
    EXPECT_EQ(wp.cx, c.nWidth) << c.bBorder << c.nFixed;
    EXPECT_EQ(wp.cy, c.nHeight ? c.nHeight : wp0.cy) << c.bBorder << c.nFixed;
  }
  // TearDown leaves the border and fixed height alone, so they are reset here.
  s_header->SetBorder(FALSE);
  s_header->SetFixedHeight(-1);
}

}  // namespace
