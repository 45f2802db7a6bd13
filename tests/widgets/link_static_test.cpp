// CZQLinkStatic on a real window under the real mouse: links drawn in their
// colour with an underline, the hand cursor, clicks that reach the opener only
// for http and https addresses, and a new text with its own links.
#include "framework/widgets/zq_link_static.h"

#include "tests/art/screen_capture.h"
#include "tests/support/message_pump.h"
#include "tests/support/real_mouse.h"
#include "tests/support/test_allocations.h"
#include "tests/widgets/widget_host.h"

#include "afx/module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The opener is a plain function pointer with no context argument, so its record has to be a
// global. The addresses are stored as copies and don't depend on the caller's buffer after the
// call.
std::vector<std::string> g_opened;
void RecordOpen(const char* pszAddress) { g_opened.push_back(pszAddress); }

constexpr UINT kStaticId = 3001;

// The suite shares one host window, the resource DLL and an opener that records addresses instead
// of starting a browser. Each case then makes its own static through Show.
class LinkStaticTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_hRes = ::LoadLibraryA((TestProgramFolder() + "Zendral_Res_936.dll").c_str());
    ASSERT_NE(nullptr, s_hRes);
    // The resource handle and the opener are settings outside this fixture, so the old values are
    // kept and put back in TearDownTestSuite.
    s_hOldRes = AfxGetResourceHandle();
    AfxSetResourceHandle(s_hRes);
    s_pfnOld = ZQSetLinkOpener(&RecordOpen);
    s_host = new CWidgetHost;
    ASSERT_TRUE(s_host->CreateAt(220, 160, 300, 120));
  }
  static void TearDownTestSuite() {
    // The window goes first, while the resources are still loaded. The DLL is freed last, once the
    // resource handle no longer points to it.
    s_host->DestroyWindow();
    delete s_host;
    ZQSetLinkOpener(s_pfnOld);
    AfxSetResourceHandle(s_hOldRes);
    ::FreeLibrary(s_hRes);
  }
  void SetUp() override {
    // Moves the real pointer away first, so that a position left by the case before can't start a
    // hover on the new static.
    real_mouse::MoveTo(5, 5);
    g_opened.clear();
  }
  void TearDown() override {
    // Null when a case ended before Show made the static.
    if (m_link) m_link->DestroyWindow();
  }

  void Show(const char* pszText) {
    m_link = std::make_unique<CZQLinkStatic>();
    ASSERT_TRUE(
        m_link->Create(pszText, WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 110), s_host, kStaticId));
    // Set before the first paint. Black text also keeps the link colour to the links, which the
    // pixel checks rely on.
    m_link->m_crText = RGB(0, 0, 0);
    // Links are recorded while the static paints, so GetLinkCount and GetLink are of use only
    // after this forced paint.
    m_link->UpdateWindow();
    PumpPending();
  }
  // Clicks at the middle of link i (client coordinates of the static).
  void ClickLink(int i) {
    // The index must be that of a recorded link; the cases check GetLinkCount before they click.
    const RECT& rc = m_link->GetLink(i)->rc;
    real_mouse::MoveTo(*m_link, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    real_mouse::LeftDown();
    real_mouse::LeftUp();
  }
  // Reads the real screen, not the window's own buffer, so the static has to be visible and
  // uncovered at that point.
  COLORREF ScreenPixel(int x, int y) {
    POINT pt{x, y};
    ::ClientToScreen(*m_link, &pt);
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(hScreen, pt.x, pt.y);
    ::ReleaseDC(nullptr, hScreen);
    return c;
  }

  static HMODULE s_hRes;
  static HINSTANCE s_hOldRes;
  static ZQLinkOpener s_pfnOld;
  static CWidgetHost* s_host;
  std::unique_ptr<CZQLinkStatic> m_link;
};
HMODULE LinkStaticTest::s_hRes = nullptr;
HINSTANCE LinkStaticTest::s_hOldRes = nullptr;
ZQLinkOpener LinkStaticTest::s_pfnOld = nullptr;
CWidgetHost* LinkStaticTest::s_host = nullptr;

}  // namespace

TEST_F(LinkStaticTest, Paint_LinkRecordedWithUnderlineInLinkColour) {
  Show("\xB5\xE3\xBB\xF7 <A href=\"www.x.cn\">\xB9\xD9\xCD\xF8</a> \xBB\xF2 http://y.cn/a");
  ASSERT_EQ(2, m_link->GetLinkCount());
  EXPECT_STREQ("www.x.cn", m_link->GetLink(0)->szAddress);
  EXPECT_STREQ("http://y.cn/a", m_link->GetLink(1)->szAddress);
  // The rectangle comes from the paint itself. Its bottom is exclusive, so the last row is bottom
  // - 1 and the underline is looked for one row above that.
  const RECT& rc = m_link->GetLink(0)->rc;
  EXPECT_GT(rc.left, 0);
  EXPECT_EQ(m_link->m_crLink, ScreenPixel(rc.left + 1, rc.bottom - 2));  // the underline
  EXPECT_NE(nullptr, m_link->GetHandCursor());
  std::unique_ptr<DibSurface> shot = CaptureWindow(*s_host);
  EXPECT_TRUE(WritePng(*shot, TestProgramFolder() + "link_static.png"));
  // The static starts at (10, 10) in the host, so (3, 3) shows the host's own left stripe and
  // proves the capture took the host too.
  EXPECT_EQ(kHostLeft, shot->Pixel(3, 3));
}

TEST_F(LinkStaticTest, ClickLink_OpensAbsoluteHttpAddress) {
  Show("see <A href=\"www.x.cn/a\">here</a> or https://y.cn");
  ASSERT_EQ(2, m_link->GetLinkCount());
  ClickLink(0);
  // Leaves the first link before the second is clicked, so each click starts without a hover.
  real_mouse::MoveTo(5, 5);
  ClickLink(1);
  EXPECT_EQ((std::vector<std::string>{"http://www.x.cn/a", "https://y.cn"}), g_opened);
}

TEST_F(LinkStaticTest, Hover_HandCursorAndCaptureUntilPointerLeaves) {
  Show("go www.x.cn now");
  ASSERT_EQ(1, m_link->GetLinkCount());
  const RECT rc = m_link->GetLink(0)->rc;
  real_mouse::MoveTo(*m_link, rc.left + 2, rc.top + 2);
  real_mouse::MoveTo(*m_link, rc.left + 3, rc.top + 3);
  EXPECT_TRUE(m_link->IsHovering());
  // With the capture the static goes on getting mouse moves after the pointer has left it, which
  // is how it can notice the end of the hover.
  EXPECT_EQ(HWND(*m_link), ::GetCapture());
  EXPECT_EQ(m_link->GetHandCursor(), ::GetCursor());
  real_mouse::MoveTo(*m_link, rc.right + 30, rc.top + 2);
  EXPECT_FALSE(m_link->IsHovering());
  EXPECT_NE(HWND(*m_link), ::GetCapture());
}

TEST_F(LinkStaticTest, ClickPlainText_NothingOpened) {
  Show("plain words www.x.cn");
  real_mouse::MoveTo(*m_link, 3, 3);
  real_mouse::LeftDown();
  real_mouse::LeftUp();
  EXPECT_TRUE(g_opened.empty());
}

TEST_F(LinkStaticTest, RefusedAddress_NeverReachesTheOpener) {
  Show("<A href=\"http://\">none</a> <A href=\"http://a.cn/x\\..\\y\">bad</a>");
  // Both are recorded and drawn as links. The address is judged only on opening: the first has no
  // host, the second holds backslashes.
  ASSERT_EQ(2, m_link->GetLinkCount());
  ClickLink(0);
  real_mouse::MoveTo(5, 5);
  ClickLink(1);
  EXPECT_TRUE(g_opened.empty());
  EXPECT_FALSE(m_link->OpenLink(0));
  // Only indexes 0 and 1 exist; one past the end returns FALSE like a refused address.
  EXPECT_FALSE(m_link->OpenLink(5));
}

TEST_F(LinkStaticTest, NewText_ItsOwnLinks) {
  Show("first www.a.cn");
  m_link->SetWindowText("second http://b.cn and http://c.cn");
  // The link table follows the paint, not SetWindowText, so the new text must be painted before
  // its links are read.
  m_link->UpdateWindow();
  ASSERT_EQ(2, m_link->GetLinkCount());
  EXPECT_STREQ("http://b.cn", m_link->GetLink(0)->szAddress);
  ClickLink(1);
  EXPECT_EQ(std::vector<std::string>{"http://c.cn"}, g_opened);
}

TEST_F(LinkStaticTest, NoMemoryForTheLinkTable_TheLinkIsDrawnAndNotRecorded) {
  // Created with no text, so that the window exists before allocations start to fail and the links
  // first come up in the paint below.
  Show("");
  m_link->SetWindowText("www.a.cn www.b.cn www.c.cn www.d.cn");
  {
    // Room for the paint's own small pieces, not for a table of four records.
    test_allocations::FailFrom fail(4 * sizeof(CZQLinkStatic::LinkRecord) - 64);
    // Only this paint runs under the limit. The guard's block ends before the messages are pumped
    // and the window is captured, as both may need larger blocks.
    m_link->UpdateWindow();
  }
  PumpPending();
  EXPECT_EQ(0, m_link->GetLinkCount());
  // The host is drawn first, then the static over it.
  std::unique_ptr<DibSurface> shot = CaptureWindow(*s_host);
  int nLinkPixels = 0;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x) nLinkPixels += shot->Pixel(x, y) == m_link->m_crLink;
  // Without a record there is no rectangle to ask for, so counting pixels in the link colour over
  // the whole host shows that the links were still drawn.
  EXPECT_GT(nLinkPixels, 40);
  // Nothing to click: the pointer over the drawn link opens nothing.
  real_mouse::MoveTo(*m_link, 40, 6);
  real_mouse::LeftDown();
  real_mouse::LeftUp();
  EXPECT_TRUE(g_opened.empty());
}
