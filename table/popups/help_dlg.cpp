/*
 * Draws the help window from pictures and turns clicks into steps of m_book. PaintTo does double
 * duty: it draws, and it stores the rectangles of the close button, tabs and arrows that HitAt
 * tests later, so hit testing follows the last paint. A click goes from OnLButtonUp through HitAt
 * to m_book.Click, whose answer decides what is hidden or invalidated. Pictures are loaded when
 * first needed and then kept.
 */
#include "table/popups/help_dlg.h"

#include <string>

namespace {

using namespace Gdiplus;

// A COLORREF has blue in its high byte, so this is RGB(245, 60, 243); the ARGB values below have
// red there.
constexpr COLORREF kColourKey = 0xF33CF5;
constexpr ARGB kCurrentPage = 0xFF2EAB5F;  // RGB(46, 171, 95)
constexpr ARGB kOtherPage = 0xFFA2A2A2;

// The tab's picture when selected, when not selected, and the start of its page files' names,
// which Page completes with a number.
struct TabFiles {
  const char* on;
  const char* off;
  const char* pagePrefix;
};
constexpr TabFiles kTabFiles[kHelpTabs] = {
    {"base.png", "baseno.png", "base"},
    {"cardtype.png", "cardtypeno.png", "card"},
    {"Term.png", "TermNo.png", "term"},
    {"result.png", "resultno.png", "result"},
};

std::unique_ptr<Bitmap> Help(const std::string& file) {
  return ZQLoadPopupPicture(("theme\\help\\" + file).c_str());
}

int W(const std::unique_ptr<Bitmap>& p) { return ZQPictureWidth(p.get()); }
int H(const std::unique_ptr<Bitmap>& p) { return ZQPictureHeight(p.get()); }

// Scales the picture to w by h; a picture that is not there leaves its place undrawn.
void DrawIn(Graphics& g, const std::unique_ptr<Bitmap>& p, int x, int y, int w, int h) {
  if (p) g.DrawImage(p.get(), INT(x), INT(y), INT(w), INT(h));
}

RECT Sized(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

}  // namespace

BEGIN_MESSAGE_MAP(CHelpDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
END_MESSAGE_MAP()

CHelpDlg::~CHelpDlg() {
  if (m_hWnd) DestroyWindow();
}

BOOL CHelpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  ZQMakeColourKeyedToolWindow(m_hWnd, kColourKey);
  // Sized by its background as it decodes (one that does not keeps the template's
  // size); the pictures are kept from the first paint.
  const SIZE size = ZQPopupPictureSize("theme\\help\\helpbk.png");
  // The position of 0, 0 is provisional: ShowCentred places the window when it is shown.
  if (size.cx > 0 && size.cy > 0)
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CHelpDlg::LoadFrame() {
  if (m_bFrameLoaded) return;
  // Set before loading, so a missing file is not looked for again at every paint.
  m_bFrameLoaded = true;
  m_back = Help("helpbk.png");
  m_close = Help("close.png");
  for (int k = 0; k < kHelpTabs; ++k) {
    m_tabs[k].on = Help(kTabFiles[k].on);
    m_tabs[k].off = Help(kTabFiles[k].off);
  }
  m_left = Help("left.png");
  m_leftNo = Help("leftno.png");
  m_right = Help("right.png");
  m_rightNo = Help("rightno.png");
}

// Both indices count from 0 and the file names from 1: tab 1, page 2 is "card3.png". The flag is
// set whether or not the file loads, so each page is tried once. Nothing checks the range here;
// the indices from m_book stay within its page counts.
const std::unique_ptr<Gdiplus::Bitmap>& CHelpDlg::Page(int nTab, int nPage) {
  Tab& t = m_tabs[nTab];
  if (!t.abPageLoaded[nPage]) {
    t.abPageLoaded[nPage] = true;
    t.pages[nPage] = Help(kTabFiles[nTab].pagePrefix + std::to_string(nPage + 1) + ".png");
  }
  return t.pages[nPage];
}

void CHelpDlg::ShowCentred(CWnd* pOver) {
  CenterWindow(pOver);
  ShowWindow(SW_SHOW);
}

void CHelpDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  PaintTo(hDC);
  ::EndPaint(m_hWnd, &ps);
}

// Draws into the DC the sender supplies, without BeginPaint, which belongs to WM_PAINT alone.
LRESULT CHelpDlg::OnPrintClient(WPARAM wParam, LPARAM) {
  PaintTo(HDC(wParam));
  return 0;
}

void CHelpDlg::PaintTo(HDC hDC) {
  LoadFrame();
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  Graphics g(hDC);
  g.SetInterpolationMode(InterpolationModeHighQuality);
  DrawIn(g, m_back, L, T, W(m_back), H(m_back));
  m_rcClose = Sized(R - W(m_close) - 20, T + 30, W(m_close), H(m_close));
  DrawIn(g, m_close, m_rcClose.left, m_rcClose.top, W(m_close), H(m_close));

  // The tabs stack down the left; tab 2 is boxed like tab 1's picture.
  m_tabs[0].rc = Sized(L + 5, T + 100, W(m_tabs[0].on), H(m_tabs[0].on));
  // Each tab hangs 6 pixels below the one before, so they must be placed in order: tab 0 at 100
  // with a height of 50 puts tab 1 at 156.
  for (int k = 1; k < kHelpTabs; ++k)
    m_tabs[k].rc =
        Sized(m_tabs[0].rc.left, m_tabs[k - 1].rc.bottom + 6, W(m_tabs[k].on), H(m_tabs[k].on));
  for (int k = 0; k < kHelpTabs; ++k) {
    const Tab& t = m_tabs[k];
    if (k == m_book.Tab()) {
      DrawIn(g, t.on, t.rc.left, t.rc.top, W(t.on), H(t.on));
    } else {
      // The unselected picture is drawn at the selected one's size, so a tab does not change size
      // when clicked.
      const Tab& box = m_tabs[k == 2 ? 1 : k];
      DrawIn(g, t.off, t.rc.left, t.rc.top, W(box.on), H(box.on));
    }
  }
  // Every page takes the place of the first one's size.
  const SIZE page = {W(Page(0, 0)), H(Page(0, 0))};
  DrawIn(g, Page(m_book.Tab(), m_book.Page()), m_tabs[0].rc.right + 30, m_tabs[0].rc.top - 30,
         page.cx, page.cy);

  const int count = m_book.PageCount();
  const HelpRow row = HelpRowLayout(R - L, W(m_tabs[3].on), W(m_left), count);
  m_rcPrev = Sized(row.nPrevLeft, B - H(m_left) - 20, W(m_left), H(m_left));
  // Both versions of the arrow use the active one's size, which keeps the drawing in step with the
  // click rectangle.
  DrawIn(g, m_book.AtFirst() ? m_leftNo : m_left, m_rcPrev.left, m_rcPrev.top, W(m_left),
         H(m_left));
  auto family = ZQPopupFontFamily(L"\x9ED1\x4F53");  // 黑体
  // Sized in pixels, so the numbers keep their proportion to the pictures whatever the screen's
  // DPI.
  Font font(family.get(), REAL(26), FontStyleRegular, UnitPixel);
  StringFormat centred;
  // With this alignment the x given to DrawString is the middle of the number, which is what
  // nNumberX holds.
  centred.SetAlignment(StringAlignmentCenter);
  for (int i = 1; i <= count; ++i) {
    SolidBrush brush{Color(i - 1 == m_book.Page() ? kCurrentPage : kOtherPage)};
    const std::wstring n = std::to_wstring(i);
    g.DrawString(n.c_str(), INT(n.size()), &font,
                 PointF(REAL(row.nNumberX[i - 1]), REAL(m_rcPrev.top)), &centred, &brush);
  }
  m_rcNext = Sized(row.nNextLeft, B - H(m_right) - 20, W(m_right), H(m_right));
  DrawIn(g, m_book.AtLast() ? m_rightNo : m_right, m_rcNext.left, m_rcNext.top, W(m_right),
         H(m_right));
}

// Takes client coordinates. The first match wins, and the tab's value is computed, so kTab0 to
// kTab3 must stay consecutive.
HelpHit CHelpDlg::HitAt(POINT pt) const {
  if (::PtInRect(&m_rcClose, pt)) return HelpHit::kClose;
  for (int k = 0; k < kHelpTabs; ++k)
    if (::PtInRect(&m_tabs[k].rc, pt)) return HelpHit(int(HelpHit::kTab0) + k);
  if (::PtInRect(&m_rcPrev, pt)) return HelpHit::kPrev;
  if (::PtInRect(&m_rcNext, pt)) return HelpHit::kNext;
  return HelpHit::kNone;
}

// Answering HTCAPTION lets the player drag the window by any spot that is not a control. Only
// HTCLIENT spots send the client mouse messages, so OnLButtonUp depends on this answer. The point
// arrives in screen coordinates.
LRESULT CHelpDlg::OnNcHitTest(CPoint point) {
  if (!::IsWindowVisible(m_hWnd)) return HTCAPTION;
  POINT pt = point;
  ::ScreenToClient(m_hWnd, &pt);
  return HitAt(pt) == HelpHit::kNone ? HTCAPTION : HTCLIENT;
}

void CHelpDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  CDialog::OnLButtonUp(nFlags, point);
  switch (m_book.Click(HitAt(point))) {
    case HelpRepaint::kHide:
      // Only hidden: m_book keeps its tab and page for the next time the window is shown.
      ShowWindow(SW_HIDE);
      break;
    case HelpRepaint::kAll:
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      break;
    case HelpRepaint::kPages: {
      // The page, the numbers and the arrows; the tabs keep their pixels.
      RECT rc;
      ::GetClientRect(m_hWnd, &rc);
      // PaintTo still draws everything, but BeginPaint's DC is clipped to this area. A client
      // height of 600 and an arrow 40 high put its bottom at 580.
      rc.left += 170;
      rc.bottom = rc.bottom - H(m_right) + 20;
      ::InvalidateRect(m_hWnd, &rc, FALSE);
      break;
    }
    case HelpRepaint::kNone:
      break;
  }
}
