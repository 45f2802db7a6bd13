/*
 * Opens the library's own menu with a sub-menu and tip, then a system popup menu with owner-drawn
 * pictures, and checks both by colour on one shot of the screen. The calls go in the order Open,
 * ShootWithBitmapMenu, Probe, Close. The first two store screen rectangles and the tip's shape
 * while the windows are up; Probe works from these and the shot alone, and Close ends the menu and
 * frees the shape. The shot itself is the caller's callback, run from a timer because the system's
 * menu loop blocks the calling code.
 */
#include "od_gallery_menus.h"

#include "odctrl/od_bitmap_menu.h"
#include "odctrl/od_class_settings.h"
#include "odctrl/od_menu.h"
#include "odctrl/od_tooltip.h"

#include "tests/art/screen_capture.h"
#include "tests/support/message_pump.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both menus use the first two commands, and the bitmap menu's picture is registered for kCmdDeal.
enum : UINT { kCmdDeal = 520, kCmdLeave, kCmdMore, kCmdDeep };
// The sample theme's menu images (tools/art/odctrl_art.py).
constexpr COLORREF kEdgeLeft = RGB(200, 30, 120), kEdgeRight = RGB(30, 90, 200);
constexpr COLORREF kEdgeTop = RGB(230, 200, 20), kEdgeBottom = RGB(20, 150, 60);
constexpr COLORREF kCornerLT = RGB(250, 120, 0), kCornerRT = RGB(0, 200, 200);
constexpr COLORREF kCornerLB = RGB(140, 0, 200), kCornerRB = RGB(90, 60, 20);
constexpr COLORREF kStripImage = RGB(60, 40, 110);
constexpr COLORREF kIcon = RGB(220, 60, 40);
constexpr COLORREF kArrow = RGB(16, 96, 48);
// The top strip: a plain painter under a still text.
constexpr COLORREF kTopStrip = RGB(96, 64, 32);
constexpr int kTopStripHeight = 18;
// The bitmap menu's picture for its first command, inside a magenta mask ring.
constexpr COLORREF kPicture = RGB(30, 160, 90);
constexpr DWORD kTipBelowRight = 3;

bool Near(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 8 &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 8 &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 8;
}

// Maps the rectangle as its two corner points, hence the count of 2. It works on a copy, so the
// caller's client rectangle stays as it was.
RECT OnScreen(HWND hWnd, RECT rc) {
  ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// Starts from an empty rectangle, so a window that is gone gives an area with no pixels to count.
RECT WindowRect(HWND hWnd) {
  RECT rc = {};
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

// Pixels of a colour inside a rectangle of the shot (and a shape, when given).
int CountColour(const DibSurface& shot, const RECT& rc, HRGN hShape, COLORREF cr) {
  int n = 0;
  // The bounds are cut to the shot, so a window partly outside it counts with its visible part.
  // The shape is relative to the rectangle's corner, as a window region is, hence the subtraction.
  for (int y = std::max(0L, rc.top); y < std::min(LONG(shot.height()), rc.bottom); ++y)
    for (int x = std::max(0L, rc.left); x < std::min(LONG(shot.width()), rc.right); ++x)
      if (!hShape || ::PtInRegion(hShape, x - rc.left, y - rc.top))
        n += Near(shot.Pixel(x, y), cr) ? 1 : 0;
  return n;
}

HBITMAP MakePicture() {
  HDC hScreen = ::GetDC(nullptr);
  // Made from the screen's DC: a fresh memory DC holds a monochrome bitmap, and one compatible
  // with it would lose the colours.
  HBITMAP hPicture = ::CreateCompatibleBitmap(hScreen, 16, 16);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  const HGDIOBJ hOld = ::SelectObject(hMem, hPicture);
  HBRUSH hRing = ::CreateSolidBrush(RGB(255, 0, 255)), hBody = ::CreateSolidBrush(kPicture);
  // The ring is 2 pixels wide, which leaves a body of 12 by 12. Probe() expects exactly these 144
  // pixels, so the two sizes must change together.
  const RECT all = {0, 0, 16, 16}, body = {2, 2, 14, 14};
  ::FillRect(hMem, &all, hRing);
  ::FillRect(hMem, &body, hBody);
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hRing);
  ::DeleteObject(hBody);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  return hPicture;
}

// The bitmap menu's owner: it hands the owner-drawn items to the menu class.
class CBitmapMenuOwner : public CWnd {
 protected:
  // Items that CODBitmapMenu does not take as its own go on to the default handling, here and in
  // OnDrawItem.
  void OnMeasureItem(int nId, LPMEASUREITEMSTRUCT lpMIS) override {
    if (!CODBitmapMenu::MeasureItem(lpMIS)) CWnd::OnMeasureItem(nId, lpMIS);
  }
  void OnDrawItem(int nId, LPDRAWITEMSTRUCT lpDIS) override {
    if (!CODBitmapMenu::DrawItem(lpDIS)) CWnd::OnDrawItem(nId, lpDIS);
  }
};

// The system's menu loop runs while the bitmap menu shows: a timer of this
// thread looks at it until its picture is on the screen, then shoots and
// closes it.
struct BitmapMenuShot {
  // Points at the caller's function, so it is valid only while ShootWithBitmapMenu() runs; the
  // timer is killed before that returns.
  const std::function<void()>* pShoot = nullptr;
  RECT* pMenuRect = nullptr;
  int nTicks = 0;
  bool bDone = false;
};
BitmapMenuShot g_bitmapShot;

void CALLBACK ShootWhenShown(HWND, UINT, UINT_PTR, DWORD) {
  // "#32768" is the window class of the system's menus. The search is not limited to this thread,
  // so another open system menu could be found too.
  HWND hMenuWnd = ::FindWindowA("#32768", nullptr);
  if (!hMenuWnd || g_bitmapShot.bDone || !::IsWindowVisible(hMenuWnd)) return;
  const RECT rc = WindowRect(hMenuWnd);
  auto shot = CaptureWindow(hMenuWnd);
  const RECT all = {0, 0, shot->width(), shot->height()};
  // Returns until the picture shows, but at most 59 times. On the 60th tick, after about 1.8
  // seconds, it shoots anyway and the probe reports the missing picture.
  if (CountColour(*shot, all, nullptr, kPicture) == 0 && ++g_bitmapShot.nTicks < 60) return;
  // Set before the callback runs: the callback may pump messages, and a further 30 ms tick would
  // otherwise start a second shot.
  g_bitmapShot.bDone = true;
  *g_bitmapShot.pMenuRect = rc;
  (*g_bitmapShot.pShoot)();
  ::PostMessageA(hMenuWnd, WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace

// Builds the menu, opens "More" by keys, waits for its tip and then stores where everything lies.
// TrackPopup() returns while the menu is open, so the menu must be ended with Close().
void CGalleryMenus::Open(CWnd* pOwner, POINT ptAt) {
  CODMenu* pMenu = m_pMenu = new CODMenu;
  // The menu object looks after its own deletion, which is why Close() drops the pointer without a
  // delete.
  pMenu->SetAutoDelete(TRUE);
  pMenu->SetDefaultTip("Zendral");
  pMenu->Create(pOwner, 1, FALSE);
  // Margins asked for: the edge images take them over.
  pMenu->SetMargins({1, 1, 1, 1});
  pMenu->SetStripOn(CODMenu::kStripLeft, TRUE);
  pMenu->GetStrip(CODMenu::kStripLeft).m_image.LoadSpec("0,158", OD_DRAW_TILE);
  pMenu->SetStripOn(CODMenu::kStripTop, TRUE);
  CODMenuStrip& top = pMenu->GetStrip(CODMenu::kStripTop);
  top.m_nThickness = kTopStripHeight;
  // Both ends of the painter have the same colour, so the probe's result does not depend on where
  // in the strip it reads.
  top.m_painter = {kTopStrip, kTopStrip};
  pMenu->SetStripText(CODMenu::kStripTop, "Zendral", RGB(255, 255, 255), 0);
  const int nIcon = pMenu->AddImage("0,159,-1,2,1,2,300");
  const int nArrow = pMenu->AddImage("0,180,0");
  pMenu->AddItem("Deal again", kCmdDeal, "<b>Deal</b> the cards again", FALSE, 0);
  pMenu->GetItem(0, 0)->SetIcon(pMenu->GetOwnedImage(nIcon));
  // The empty entry takes index 1, so "Leave the table" is item 2 and "More" is item 3, the
  // numbers used below.
  pMenu->AddItem("", 0, "", FALSE, 0);
  pMenu->AddItem("Leave the table", kCmdLeave, "", FALSE, 0);
  pMenu->AddItem("More", kCmdMore, "<b>More</b> tables", FALSE, 0);
  pMenu->GetItem(0, 3)->SetArrow(pMenu->GetOwnedImage(nArrow));
  auto pSub = std::make_unique<CODMenu>();
  // The plain pointer is kept because ownership moves into the main menu below. It is good only as
  // long as that menu exists.
  m_pSub = pSub.get();
  pSub->Create(pMenu, 1, FALSE);
  pSub->SetMargins({1, 1, 1, 1});
  pSub->AddItem("Deep", kCmdDeep, "", FALSE, 0);
  pMenu->SetSubMenu(0, 3, std::move(pSub));
  // The tip comes below the cursor, clear of the items.
  pMenu->GetToolTip().SetDefaults(OD_TTS_TAIL | OD_TTS_SHADOW | OD_TTS_ROUNDED, kTipBelowRight, 0,
                                  0, 0);
  pMenu->GetToolTip().SetShowDelay(50);
  pMenu->TrackPopup(0, ptAt.x, ptAt.y, pOwner);
  m_hMenu = pMenu->GetSafeHwnd();
  // The keys open "More"; the cursor then rests on it and its tip comes.
  pMenu->SendMessage(WM_KEYDOWN, VK_END, 1);
  pMenu->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  const RECT more = pMenu->GetItemRect(0, 3);
  const POINT ptMore = {more.right - 30, (more.top + more.bottom) / 2};
  POINT ptScreen = ptMore;
  ::ClientToScreen(m_hMenu, &ptScreen);
  ::SetCursorPos(ptScreen.x, ptScreen.y);
  // The message takes client coordinates, while the real cursor was placed with screen ones; both
  // name the same point.
  pMenu->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptMore.x, ptMore.y));
  CODToolTip& tip = pMenu->GetToolTip();
  // A visible tip may not have painted yet, so both are awaited. Running out of the 3 seconds is
  // not reported here; the tip's pixel count in Probe() then falls short.
  PumpUntil([&] { return ::IsWindowVisible(tip.GetSafeHwnd()) && tip.GetPaintCount() > 0; }, 3000);
  m_rcMenu = WindowRect(m_hMenu);
  m_rcSub = WindowRect(m_pSub->GetSafeHwnd());
  m_rcTip = WindowRect(tip.GetSafeHwnd());
  m_rcDeal = OnScreen(m_hMenu, pMenu->GetItemRect(0, 0));
  m_rcLeave = OnScreen(m_hMenu, pMenu->GetItemRect(0, 2));
  m_rcMore = OnScreen(m_hMenu, more);
  m_rcDeep = OnScreen(m_pSub->GetSafeHwnd(), m_pSub->GetItemRect(0, 0));
  // Read back from the menu, because the edge images replace the margin of 1 asked for above.
  m_nTopMargin = pMenu->GetMargins().top;
  // GetWindowRgn copies into a region that must already exist. If the tip has no region, the shape
  // becomes null and the whole tip rectangle is counted.
  m_hTipShape = ::CreateRectRgn(0, 0, 0, 0);
  if (::GetWindowRgn(tip.GetSafeHwnd(), m_hTipShape) == ERROR) {
    ::DeleteObject(m_hTipShape);
    m_hTipShape = nullptr;
  }
}

// Calls shoot once on either path: from the timer while the menu is open, or at the end if the
// timer did not get to it.
void CGalleryMenus::ShootWithBitmapMenu(CWnd* pOwner, POINT ptAt,
                                        const std::function<void()>& shoot) {
  // An owner without size that is not shown. It receives the measure and draw messages of the
  // menu, so it has to live until TrackPopupMenu() returns.
  CBitmapMenuOwner owner;
  owner.CreateEx(0, AfxRegisterWndClass(0), "bitmap menu owner", WS_POPUP, 0, 0, 0, 0,
                 pOwner->GetSafeHwnd(), nullptr);
  HBITMAP hPicture = MakePicture();
  m_nBitmapPicture = CODBitmapMenu::AddCommandImage(kCmdDeal, hPicture, RGB(255, 0, 255));
  ::DeleteObject(hPicture);
  HMENU hMenu = ::CreatePopupMenu();
  ::AppendMenuA(hMenu, MF_STRING, kCmdDeal, "&Deal again");
  ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(hMenu, MF_STRING, kCmdLeave, "&Leave the table");
  CODBitmapMenu menu;
  menu.Attach(hMenu);
  // Comes after the items were appended, as it converts those the menu holds at this moment.
  menu.ConvertToOwnerDraw();
  g_bitmapShot = {&shoot, &m_rcBitmapMenu, 0, false};
  // Without a window the system chooses the timer's id, so the returned value is the one to kill.
  // The menu's loop hands the ticks on while the call below blocks.
  const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 30, ShootWhenShown);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptAt.x, ptAt.y, owner.GetSafeHwnd());
  ::KillTimer(nullptr, nTimer);
  if (!g_bitmapShot.bDone) shoot();  // the menu did not open: the shot without it
}

int CGalleryMenus::Probe(const DibSurface& shot) const {
  struct MenuProbe {
    const char* pszWhere;
    POINT pt;
    COLORREF cr;
  };
  // Right and bottom lie one past the last pixel, so right - 2 is as far inside as left + 1. The
  // left strip is probed one row into the part below the top margin and the 18 rows of the top
  // strip.
  const RECT& m = m_rcMenu;
  const RECT& s = m_rcSub;
  // The sub-menu lies over the menu's right margin from "More" down: the
  // right side is probed above it, the right-bottom corner on the sub-menu.
  const MenuProbe probes[] = {
      {"menu left edge", {m.left + 1, (m.top + m.bottom) / 2}, kEdgeLeft},
      {"menu top edge", {m.left + 10, m.top + 1}, kEdgeTop},
      {"menu right edge", {m.right - 2, m.top + 6}, kEdgeRight},
      {"menu bottom edge", {m.left + 10, m.bottom - 2}, kEdgeBottom},
      {"menu left-top corner", {m.left + 1, m.top + 1}, kCornerLT},
      {"menu right-top corner", {m.right - 2, m.top + 1}, kCornerRT},
      {"menu left-bottom corner", {m.left + 1, m.bottom - 2}, kCornerLB},
      {"sub-menu right-bottom", {s.right - 2, s.bottom - 2}, kCornerRB},
      {"menu top strip", {m.right - 8, m.top + m_nTopMargin + 2}, kTopStrip},
      {"menu left strip", {m.left + 4, m.top + m_nTopMargin + kTopStripHeight + 1}, kStripImage},
      {"menu item icon", {m_rcDeal.left + 9, m_rcDeal.top + 11}, kIcon},
      {"menu item", {m_rcLeave.left + 60, m_rcLeave.top + 2}, g_odMenu.crItemBkNormal},
      {"menu hover item", {m_rcMore.left + 60, m_rcMore.top + 2}, g_odMenu.crItemEdgeMove},
      {"menu arrow", {m_rcMore.right - 11, m_rcMore.top + 10}, kArrow},
      {"sub-menu item", {m_rcDeep.left + 30, m_rcDeep.top + 2}, g_odMenu.crItemEdgeMove},
  };
  int nFailed = 0;
  for (const MenuProbe& p : probes) {
    const COLORREF c = shot.Pixel(p.pt.x, p.pt.y);
    const bool bOk = Near(c, p.cr);
    std::printf("%-24s (%3ld,%3ld) %02x%02x%02x %s\n", p.pszWhere, p.pt.x, p.pt.y, GetRValue(c),
                GetGValue(c), GetBValue(c), bOk ? "ok" : "WRONG");
    nFailed += bOk ? 0 : 1;
  }
  // The tip's balloon and the bitmap menu's picture, by their pixels.
  const int nTip = CountColour(shot, m_rcTip, m_hTipShape, g_odToolTip.crBkBegin);
  std::printf("%-24s %d pixels of the theme's balloon %s\n", "menu tip", nTip,
              nTip > 200 ? "ok" : "WRONG");
  nFailed += nTip > 200 ? 0 : 1;
  // Exactly 144 pixels are wanted: fewer mean a covered or missing picture, more a stretched one.
  // A negative index means that the picture was not registered, and this fails as well.
  const int nPicture = CountColour(shot, m_rcBitmapMenu, nullptr, kPicture);
  std::printf("%-24s %d pixels of its command picture %s\n", "bitmap menu", nPicture,
              nPicture == 12 * 12 && m_nBitmapPicture >= 0 ? "ok" : "WRONG");
  nFailed += nPicture == 12 * 12 && m_nBitmapPicture >= 0 ? 0 : 1;
  return nFailed;
}

void CGalleryMenus::Close() {
  // The menu may have closed by itself already, so the window is checked first.
  if (::IsWindow(m_hMenu)) ::SendMessageA(m_hMenu, WM_KEYDOWN, VK_ESCAPE, 1);
  m_hMenu = nullptr;
  // Dropped and not deleted: the main menu deletes itself and owns the sub-menu. With the handle
  // and shape cleared too, a second call does nothing.
  m_pMenu = m_pSub = nullptr;
  if (m_hTipShape) ::DeleteObject(m_hTipShape);
  m_hTipShape = nullptr;
}
