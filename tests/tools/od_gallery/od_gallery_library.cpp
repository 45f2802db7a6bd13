// The gallery's third page: the list boxes (owner-drawn with variable
// heights, images and an indent, and the library's own drawing with the hot
// item), the buttons in every face with a drop-down menu open under one,
// progress bars in each mode of the theme's keys, the tab control with its
// arrows, a label with link and styled cells and the edits, all in the sample
// theme. It writes od_gallery_library.png while the menu is open and probes
// the theme's images wherever the system would otherwise draw its own part;
// it returns the number of failed probes.
#include "od_gallery_library.h"

#include "odctrl/od_button.h"
#include "odctrl/od_class_settings.h"
#include "odctrl/od_edit.h"
#include "odctrl/od_list_box.h"
#include "odctrl/od_progress.h"
#include "odctrl/od_static.h"
#include "odctrl/od_tab.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/screen_capture.h"
#include "tests/support/message_pump.h"
#include "tests/support/thread_windows.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The page starts below the 620 rows that the controls page photographs. It reaches down to y 1000
// and right to x 930, and what lies beyond the screen's edge cannot be in the shot.
constexpr POINT kPageAt = {30, 640};
constexpr SIZE kPageSize = {900, 360};
// The sample theme's images (tools/art/odctrl_art.py).
constexpr int kStripImage = 160, kFrame = 12;
// Indexed by frame number. The lists give item i the frame i % 3, so item 0 must show the first
// colour and item 1 the second.
const COLORREF kStrip[] = {RGB(200, 60, 60), RGB(60, 160, 60), RGB(60, 80, 200)};
// The second colour is expected both for the button under the mouse and for the menu button while
// its menu is open.
constexpr COLORREF kPushOut = RGB(176, 140, 96), kPushIn = RGB(224, 188, 128);
constexpr COLORREF kChecked = RGB(0, 176, 80), kUnchecked = RGB(250, 240, 215);
constexpr COLORREF kRadioOn = RGB(30, 110, 190), kRadioOff = RGB(200, 210, 230);
constexpr COLORREF kFlipLeft = RGB(150, 90, 40), kFlipRight = RGB(40, 90, 150);
constexpr COLORREF kTabBody = RGB(214, 232, 200), kField = RGB(252, 244, 224);
constexpr COLORREF kProgressBar = RGB(40, 120, 90), kBlockFace = RGB(120, 170, 220);
constexpr COLORREF kBarStart = RGB(200, 80, 40);
constexpr int kIndent = 8;

enum : UINT {
  kIdOwnerList = 601,
  kIdPlainList,
  kIdPush,
  kIdHover,
  kIdMenu,
  kIdOff,
  kIdChecked,
  kIdUnchecked,
  kIdEast,
  kIdWest,
  kIdTab,
  kIdLabel,
  kIdEdit,
  kIdPassword,
  // With five bars this takes 615 to 619, so there is room before the menu commands at 650.
  kIdBars,  // one id per bar from here
  kCmdDeal = 650,
  kCmdLeave,
};

// The tolerance of 8 stays far below the gap between faces that must be told apart: the two push
// faces differ by 48 in red.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 8 &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 8 &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 8;
}

// Owner-drawn items of two heights: the theme's colours, the strip's frame
// after the indent, then the text.
class CGalleryListBox : public CODListBox {
 protected:
  // Even items are 20 high and odd ones 28, so the five items start at 0, 20, 48, 68 and 96 and
  // end at 116, inside the 160 pixel list.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    lpMIS->itemHeight = lpMIS->itemID % 2 ? 28 : 20;
  }
  // An ODA_SELECT call draws an item, selected or not. Any other action just fills the rectangle
  // with the normal background and returns before an item is looked up.
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    const bool bItem = lpDIS->itemAction == ODA_SELECT;
    const bool bSelected = bItem && (lpDIS->itemState & ODS_SELECTED);
    const COLORREF crBack =
        GetColor(bSelected ? ODListBoxColor::kSelBk : ODListBoxColor::kNormalBk);
    // An opaque ExtTextOut without text fills the rectangle with the background colour and needs
    // no brush. The old colour is put back for the next user of the DC.
    const COLORREF old = ::SetBkColor(lpDIS->hDC, crBack);
    ::ExtTextOutA(lpDIS->hDC, 0, 0, ETO_OPAQUE, &lpDIS->rcItem, nullptr, 0, nullptr);
    ::SetBkColor(lpDIS->hDC, old);
    const CODListBoxItem* pItem = bItem ? GetItem(int(lpDIS->itemID)) : nullptr;
    if (!pItem) return;
    RECT rc = lpDIS->rcItem;
    rc.left += GetTextIndent();
    // With an image the frame starts at x 8 and the text at 8 + 12 + 4 = 24. Without the flag or
    // the strip, the text starts right after the indent, at 8.
    if ((pItem->nFlags & OD_LBIF_IMAGE) && GetImageStrip()) {
      GetImageStrip()->DrawFrame(lpDIS->hDC, pItem->nImage, rc.left, rc.top + 3, 0);
      rc.left += kFrame + 4;
    }
    ::SetTextColor(lpDIS->hDC,
                   GetColor(bSelected ? ODListBoxColor::kSelText : ODListBoxColor::kNormalText));
    ::DrawTextA(lpDIS->hDC, pItem->strText.c_str(), -1, &rc,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
};

// A bare popup window that holds the controls as members, so the object must outlive their
// windows. Its probes rely on the fixed positions given in Make() and its helpers.
class CLibraryPage : public CWnd {
 public:
  CGalleryListBox ownerList;
  CODListBox plainList;
  CODButton push, hover, menu, off, checked, unchecked, east, west;
  CODTabCtrl tab;
  CODStatic label;
  CODEdit edit, password;
  CODProgress bars[5];

  BOOL Make() {
    // MFC returns the class name in a static buffer that a later call may overwrite, so it is used
    // at once.
    const LPCSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                                HBRUSH(::GetStockObject(WHITE_BRUSH)));
    if (!CreateEx(0, pszClass, "library", WS_POPUP | WS_VISIBLE, kPageAt.x, kPageAt.y, kPageSize.cx,
                  kPageSize.cy, nullptr, nullptr))
      return FALSE;
    MakeLists();
    MakeButtons();
    MakeBars();
    tab.Create(WS_VISIBLE, RECT{240, 150, 460, 250}, this, kIdTab);
    // Eight tabs do not fit into 220 pixels, so the arrows that the spin probes look for have to
    // appear.
    for (int i = 0; i < 8; ++i) tab.InsertItem(i, "Table");
    label.Create("", RECT{240, 260, 460, 300}, this, kIdLabel);
    // A reference to the label's own layout: the label is created with empty text, and its content
    // is the one row of three cells added here.
    CODTextLayout& layout = label.GetLayout();
    const int nRow = layout.AddRow(0, 0, 0, 0);
    layout.AddCell(nRow, "Zendral ", "", "");
    layout.AddCell(nRow, "club", "https://example.org/", "to the club");
    layout.AddCell(nRow, " bold", "", "", {OD_CELL_BOLD, int(RGB(150, 30, 30)), -1, -1, 0});
    edit.Create(0, RECT{240, 310, 350, 334}, this, kIdEdit);
    edit.SetText("Zendral");
    password.Create(ES_PASSWORD, RECT{360, 310, 460, 334}, this, kIdPassword);
    password.SetText("secret");
    return TRUE;
  }

 private:
  void MakeLists() {
    HBITMAP hStrip = ODThemeGetImage(kStripImage, kODImageType);
    const char* const names[] = {"Two decks", "Four players", "Wild cards", "Tribute",
                                 "Double score"};
    ownerList.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_EXTENDEDSEL,
                     RECT{10, 10, 220, 170}, this, kIdOwnerList);
    plainList.Create(WS_CHILD | WS_VISIBLE, RECT{10, 180, 220, 340}, this, kIdPlainList);
    // The cast gives both entries one pointer type; without it the list mixes two and the loop
    // does not compile. Both lists get the same strip, indent and texts, so they differ only in
    // how they draw.
    for (CODListBox* p : {static_cast<CODListBox*>(&ownerList), &plainList}) {
      p->SetImageStrip(hStrip, kFrame);
      p->SetTextIndent(kIndent);
      // The frames run 0, 1, 2, 0, 1. The last item puts its image under the text, the others to
      // the left of it.
      for (int i = 0; i < 5; ++i) {
        p->AddString(names[i]);
        p->SetItemImage(i, i % 3,
                        i == 4 ? ODListBoxImagePos::kUnderText : ODListBoxImagePos::kLeft);
      }
    }
    ::DeleteObject(hStrip);
    // Selecting two items needs the LBS_EXTENDEDSEL style given above. Item 2 between them stays
    // unselected and is probed for the normal background.
    ownerList.SetSel(1, TRUE);
    ownerList.SetSel(3, TRUE);
    // The plain list shows the item under the mouse in the selection colours.
    RECT rc;
    // The row comes from the item's own rectangle, so the message hits the middle of item 2
    // whatever the item height is.
    plainList.GetItemRect(2, &rc);
    plainList.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(150, (rc.top + rc.bottom) / 2));
  }
  void MakeButtons() {
    push.Create("Deal", ODButtonKind::kPush, RECT{240, 10, 340, 36}, this, kIdPush);
    hover.Create("Hover", ODButtonKind::kPush, RECT{350, 10, 450, 36}, this, kIdHover);
    // The system may refuse to bring the page to the front, and the hover face must show even
    // then.
    hover.SetHoverWithoutActiveWindow(TRUE);
    // The menu opens over the free space below the bars.
    menu.Create("Table", ODButtonKind::kPush, RECT{560, 260, 660, 286}, this, kIdMenu);
    // The commands sit in a popup that hangs in a menu bar, and the button gets the bar.
    // Destroying the bar destroys the popup with it.
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, kCmdDeal, "&Deal again");
    ::AppendMenuA(hSub, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hSub, MF_STRING, kCmdLeave, "&Leave the table");
    HMENU hBar = ::CreateMenu();
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "Table");
    menu.SetMenu(hBar);
    // For the picture only: no probe reads this button.
    off.Create("Off", ODButtonKind::kPush, RECT{240, 46, 340, 72}, this, kIdOff);
    off.EnableWindow(FALSE);
    checked.Create("Checked", ODButtonKind::kCheck, RECT{240, 82, 340, 106}, this, kIdChecked);
    checked.SetCheck(1, TRUE);
    unchecked.Create("Unchecked", ODButtonKind::kCheck, RECT{350, 82, 450, 106}, this,
                     kIdUnchecked);
    east.Create("East", ODButtonKind::kRadio, RECT{240, 116, 340, 140}, this, kIdEast);
    // Starts a radio group at East. West is created next without the style and so belongs to the
    // same group.
    east.ModifyStyle(0, WS_GROUP);
    east.SetCheck(1, TRUE);
    west.Create("West", ODButtonKind::kRadio, RECT{350, 116, 450, 140}, this, kIdWest);
  }
  // A mode of -1 leaves the look a bar has from the theme; other modes replace two of its
  // settings. The last bar is 20 wide and 120 high, to show the upright form.
  void MakeBars() {
    struct Bar {
      RECT rc;
      int nPrgMode;
      int nBlockFill;
      int nPos;
    };
    const Bar list[] = {
        {{480, 10, 880, 30}, -1, 0, 60},  // the theme's own look
        {{480, 40, 880, 60}, OD_PRG_BLOCKS, 0, 60},
        {{480, 70, 880, 90}, OD_PRG_GRADIENT | OD_PRG_TEXT, 0, 60},
        {{480, 100, 880, 120}, OD_PRG_BLOCKS | OD_PRG_TEXT, 1, 55},
        {{480, 130, 500, 250}, OD_PRG_BLOCKS, 0, 40},
    };
    for (int i = 0; i < 5; ++i) {
      CODProgress& bar = bars[i];
      bar.Create(WS_VISIBLE, list[i].rc, this, kIdBars + UINT(i));
      if (list[i].nPrgMode >= 0) {
        // Changes a copy of the current look and sets it back, so the settings not named here keep
        // the theme's values.
        ODProgressSettings look = bar.GetLook();
        look.nPrgMode = list[i].nPrgMode;
        look.nBlockFill = list[i].nBlockFill;
        bar.SetLook(look);
      }
      // The range comes before the position, so that the position is measured against 0 to 100. At
      // 60 a 400 pixel bar is filled for about 240, well past the probed points.
      bar.SetRange(0, 100);
      bar.SetPos(list[i].nPos);
    }
  }
};

struct Probe {
  std::string strWhere;
  POINT pt;  // on the screen
  COLORREF crExpected;
};

POINT OnScreen(const CWnd& wnd, int x, int y) {
  POINT pt = {x, y};
  ::ClientToScreen(wnd.GetSafeHwnd(), &pt);
  return pt;
}

// Adds dy to the item's own top, so the mixed heights need no care from the caller: item 2 of the
// owner-drawn list starts at 48, and dy 3 gives y 51 in the list.
POINT ItemOnScreen(CODListBox& box, int nIndex, int x, int dy) {
  RECT rc;
  box.GetItemRect(nIndex, &rc);
  return OnScreen(box, x, rc.top + dy);
}

// The offset dy moves the point down from the exact middle; the arrow probes use 2.
POINT MiddleOf(const CWnd& wnd, int dy = 0) {
  RECT rc;
  ::GetClientRect(wnd.GetSafeHwnd(), &rc);
  return OnScreen(wnd, rc.right / 2, rc.bottom / 2 + dy);
}

// The page's probes: each a theme image or colour where it must show.
std::vector<Probe> Probes(CLibraryPage& page) {
  CODFlipSpin& spin = page.tab.GetSpin();
  RECT display;
  page.tab.GetClientRect(&display);
  // With FALSE the message turns the control's rectangle, in place, into the area below the tabs,
  // so the tab body is found whatever the tab height is.
  page.tab.SendMessage(TCM_ADJUSTRECT, FALSE, LPARAM(&display));
  RECT rcLabel, rcEdit;
  page.label.GetClientRect(&rcLabel);
  page.edit.GetClientRect(&rcEdit);
  // Points lie beside the text, such as x 200 in a list 210 wide with short names. List
  // backgrounds are compared with the colours the list itself reports, images with the constants
  // above.
  return {
      {"owner list image", ItemOnScreen(page.ownerList, 0, kIndent + 7, 3 + 7), kStrip[0]},
      {"owner list selected", ItemOnScreen(page.ownerList, 1, 200, 3),
       page.ownerList.GetColor(ODListBoxColor::kSelBk)},
      {"owner list item", ItemOnScreen(page.ownerList, 2, 200, 3),
       page.ownerList.GetColor(ODListBoxColor::kNormalBk)},
      {"plain list image", ItemOnScreen(page.plainList, 1, kIndent + 7, 6), kStrip[1]},
      {"plain list hot item", ItemOnScreen(page.plainList, 2, 200, 6),
       page.plainList.GetColor(ODListBoxColor::kSelBk)},
      {"push face", OnScreen(page.push, 6, 6), kPushOut},
      {"hover face", OnScreen(page.hover, 6, 6), kPushIn},
      {"menu button, menu open", OnScreen(page.menu, 6, 6), kPushIn},
      {"checked box", OnScreen(page.checked, 8, 11), kChecked},
      {"unchecked box", OnScreen(page.unchecked, 8, 11), kUnchecked},
      {"radio on", OnScreen(page.east, 8, 11), kRadioOn},
      {"radio off", OnScreen(page.west, 8, 11), kRadioOff},
      {"spin left arrow", MiddleOf(spin.GetButton(0), 2), kFlipLeft},
      {"spin right arrow", MiddleOf(spin.GetButton(1), 2), kFlipRight},
      {"tab body", OnScreen(page.tab, display.left + 5, display.top + 10), kTabBody},
      {"label field", OnScreen(page.label, rcLabel.right - 10, rcLabel.bottom - 6), kField},
      {"edit field", OnScreen(page.edit, rcEdit.right - 10, rcEdit.bottom / 2), kField},
      {"progress bar image", OnScreen(page.bars[0], 20, 10), kProgressBar},
      {"progress blocks", OnScreen(page.bars[1], 16, 10), kBlockFace},
      {"progress blend", OnScreen(page.bars[2], 2, 4), kBarStart},
      {"upright blocks", OnScreen(page.bars[4], 10, 115), kBlockFace},
  };
}

// The shot is taken while the menu is open: the menu's own loop hands timer
// messages on, and a few of them give the display time to show everything.
struct MenuShot {
  HWND hMenuWnd = nullptr;
  RECT rcMenu = {};
  int nTicks = 0;
  std::unique_ptr<DibSurface> shot;
};
// A timer callback gets no pointer of its own from SetTimer, so it reaches the shot through this
// global.
MenuShot* g_pShot = nullptr;

// Runs from the menu's own message loop every 50 ms and shoots on the fourth tick that finds the
// menu open. Escape is posted, not sent, so the menu's loop handles it after this callback has
// returned.
void CALLBACK ShootWhileOpen(HWND, UINT, UINT_PTR nId, DWORD) {
  MenuShot& s = *g_pShot;
  s.hMenuWnd = OpenMenuWindow();
  // The count goes up only when a menu window was found, so ticks before the menu opens do not
  // shorten its time to draw.
  if (!s.hMenuWnd || ++s.nTicks < 4) return;
  ::KillTimer(nullptr, nId);
  ::GetWindowRect(s.hMenuWnd, &s.rcMenu);
  // Covers the primary screen from 0,0, so screen coordinates can be used as pixel positions
  // without an offset.
  s.shot = std::make_unique<DibSurface>(::GetSystemMetrics(SM_CXSCREEN),
                                        ::GetSystemMetrics(SM_CYSCREEN));
  HDC hScreen = ::GetDC(nullptr);
  ::BitBlt(s.shot->dc(), 0, 0, s.shot->width(), s.shot->height(), hScreen, 0, 0, SRCCOPY);
  ::ReleaseDC(nullptr, hScreen);
  ::PostMessageA(s.hMenuWnd, WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace

int RunLibraryPage(const std::string& strFolder) {
  CLibraryPage page;
  if (!page.Make()) {
    std::printf("the library page did not open\n");
    return 1;
  }
  ::SetForegroundWindow(page.GetSafeHwnd());
  // The pointer over one button shows its hover face.
  const POINT ptHover = OnScreen(page.hover, 70, 12);
  ::SetCursorPos(ptHover.x, ptHover.y);
  // Sent as well as moving the pointer, so the hover face does not wait for the system's own mouse
  // message.
  page.hover.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(70, 12));
  ::RedrawWindow(page.GetSafeHwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpUntil([] { return false; }, 200);

  // The timer has to be set before the click: BM_CLICK does not return while the menu is open, and
  // it is the timer's callback that shoots and then closes it.
  MenuShot menuShot;
  g_pShot = &menuShot;
  ::SetTimer(nullptr, 0, 50, ShootWhileOpen);
  page.menu.SendMessage(BM_CLICK);  // returns when the menu has closed again
  g_pShot = nullptr;
  int nFailed = 0;
  if (!menuShot.shot) {
    std::printf("the menu never opened\n");
    return 1;
  }
  RECT rcPage;
  page.GetWindowRect(&rcPage);
  // The page's picture is cut out of the stored screen shot and not taken anew, because the menu
  // is closed by now and would be missing.
  DibSurface pageShot(rcPage.right - rcPage.left, kPageSize.cy);
  ::BitBlt(pageShot.dc(), 0, 0, pageShot.width(), pageShot.height(), menuShot.shot->dc(),
           rcPage.left, rcPage.top, SRCCOPY);
  const std::string path = strFolder + "od_gallery_library.png";
  if (!WritePng(pageShot, path)) ++nFailed;

  // Reads the screen shot and not the cut-out, as the points are screen coordinates: 386,656 on
  // the screen would be 356,16 in the page's picture.
  for (const Probe& p : Probes(page)) {
    const COLORREF c = menuShot.shot->Pixel(p.pt.x, p.pt.y);
    const bool bOk = Near(c, p.crExpected);
    std::printf("%-24s (%3ld,%3ld) %02x%02x%02x %s\n", p.strWhere.c_str(), p.pt.x, p.pt.y,
                GetRValue(c), GetGValue(c), GetBValue(c), bOk ? "ok" : "WRONG");
    nFailed += bOk ? 0 : 1;
  }
  const RECT& rcMenu = menuShot.rcMenu;
  RECT rcButton;
  page.menu.GetWindowRect(&rcButton);
  // The match is exact: the button's corner at 560,286 on the page must give a menu at 590,926 on
  // the screen. A menu that the system shifts for lack of room fails.
  const bool bUnder = rcMenu.left == rcButton.left && rcMenu.top == rcButton.bottom;
  std::printf("%-24s (%3ld,%3ld) %s\n", "menu under its button", rcMenu.left, rcMenu.top,
              bUnder ? "ok" : "WRONG");
  nFailed += bUnder ? 0 : 1;
  std::printf("%s\n", path.c_str());
  // The window is destroyed while its member controls still exist, and the pump then handles the
  // remaining messages before they go.
  page.DestroyWindow();
  PumpPending();
  return nFailed;
}
