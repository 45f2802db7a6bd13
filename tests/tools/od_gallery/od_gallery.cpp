// A gallery of the owner-drawn list controls in the sample theme: a list view
// (a list in a scroll-bar container) with a header (sorted, an image in a
// title), striped tree rows and one cell being edited, the two combo boxes and a list box. It
// writes od_gallery.png into the shot folder and probes the theme's colours at rows, header and
// selection; the exit code is the number of failed probes.
#include "od_gallery_controls.h"
#include "od_gallery_library.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_combo.h"
#include "odctrl/od_list_box.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_list_view.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/dib_surface.h"
#include "tests/art/png_writer.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using od_test::Near;
using od_test::SolidBitmap;

constexpr COLORREF kStripe = RGB(246, 236, 214);
// The header's sort arrow (its first colour) and the Score column's image.
constexpr COLORREF kArrow = RGB(150, 128, 89);
constexpr COLORREF kScoreImage = RGB(230, 60, 40);
constexpr int kHeaderMargin = 6;
constexpr int kWidth = 560;
constexpr int kHeight = 260;

LRESULT CALLBACK GalleryProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return ::DefWindowProcA(h, m, w, l);
}

struct Probe {
  const char* pszWhere;
  POINT pt;  // in the gallery's client area
  COLORREF crExpected;
};

POINT InGallery(HWND hGallery, HWND hChild, int x, int y) {
  POINT pt = {x, y};
  ::MapWindowPoints(hChild, hGallery, &pt, 1);
  return pt;
}

int HeaderTextWidth(HWND hHeader, const char* psz) {
  HDC hDC = ::GetDC(hHeader);
  HGDIOBJ hOld = ::SelectObject(hDC, HFONT(::SendMessageA(hHeader, WM_GETFONT, 0, 0)));
  SIZE size = {};
  ::GetTextExtentPoint32A(hDC, psz, int(std::strlen(psz)), &size);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(hHeader, hDC);
  return size.cx;
}

void FillList(CODListCtrl& list) {
  ODListModel& m = list.Model();
  m.AddColumn("Player", 150);
  m.AddColumn("Score", 80);
  list.Header().SetItemText(0, "Player");
  list.Header().SetItemText(1, "Score");
  ODListTreeNode* east = m.InsertTreeItem("East table", nullptr);
  m.SetItemText(m.GetNodeItem(east), 1, "320");
  const char* players[][2] = {{"Ada", "120"}, {"Bo", "90"}, {"Cai", "110"}};
  for (const auto& p : players) {
    ODListTreeNode* n = m.InsertTreeItem(p[0], east);
    m.SetItemText(m.GetNodeItem(n), 1, p[1]);
  }
  ODListTreeNode* west = m.InsertTreeItem("West table", nullptr);
  m.SetItemText(m.GetNodeItem(west), 1, "75");
  m.InsertTreeItem("Dee", west);
  m.ExpandNode(east, ODExpandAction::kExpand);
}

}  // namespace

int main() {
  if (!ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1)) {
    std::printf("the sample theme did not load\n");
    return 100;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = GalleryProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "ODGallery";
  ::RegisterClassA(&wc);
  HWND hGallery = ::CreateWindowExA(0, wc.lpszClassName, "gallery", WS_POPUP | WS_VISIBLE, 30, 30,
                                    kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  CWnd* parent = CWnd::FromHandle(hGallery);

  CODListView* pView = new CODListView;  // deletes itself with its window
  pView->CreateEx(0, nullptr, nullptr,
                  WS_CHILD | WS_VISIBLE | ODLS_TREE | ODLS_TREELINES | ODLS_CELLFOCUS |
                      ODLS_SHOWSELALWAYS | ODLS_STRIPES,
                  RECT{10, 10, 330, 240}, parent, 1, nullptr);
  pView->OnInitialUpdate();
  CODListCtrl& list = *pView->GetListCtrl();
  list.SetPaletteColors({kStripe});
  FillList(list);
  list.SetTreeLines(TRUE);
  ODListModel& m = list.Model();
  // Sorted by player: the arrow follows the column's left-aligned title.
  m.SortItems(0, true);
  // The score column's title carries an image of the header's image list.
  HIMAGELIST hImages = ::ImageList_Create(10, 10, ILC_COLOR24, 1, 0);
  HBITMAP hImage = SolidBitmap(10, 10, kScoreImage);
  ::ImageList_Add(hImages, hImage, nullptr);
  ::DeleteObject(hImage);
  HWND hHeader = list.Header().GetSafeHwnd();
  ::SendMessageA(hHeader, HDM_SETIMAGELIST, 0, LPARAM(hImages));
  HDITEMA scoreItem = {};
  scoreItem.mask = HDI_FORMAT | HDI_IMAGE;
  scoreItem.fmt = HDF_LEFT | HDF_STRING | HDF_IMAGE;
  scoreItem.iImage = 0;
  ::SendMessageA(hHeader, HDM_SETITEMA, 1, LPARAM(&scoreItem));
  m.SelectRange(2, 2, true, false, false, false);  // "Bo"
  m.SetFocusCell(2, -1);

  CODComboBox combo;
  combo.Create(WS_CHILD | WS_VISIBLE, RECT{340, 10, 540, 34}, parent, 2);
  for (const char* p : {"Spring", "Summer", "Autumn", "Winter"}) combo.List().AddString(p);
  ::SendMessageA(combo.GetSafeHwnd(), CB_SETCURSEL, 1, 0);

  CODComboList comboList;
  comboList.Create(WS_CHILD | WS_VISIBLE, RECT{340, 44, 540, 68}, parent, 4);
  comboList.List().Model().AddColumn("Seat", 180);
  for (const char* p : {"North", "East", "South", "West"}) comboList.List().Model().InsertItem(p);
  ::SendMessageA(comboList.GetSafeHwnd(), CB_SETCURSEL, 2, 0);

  CODListBox box;
  box.Create(WS_CHILD | WS_VISIBLE, RECT{340, 78, 540, 240}, parent, 3);
  for (const char* p : {"Two decks", "Four players", "Wild cards", "Tribute", "Double score"})
    box.AddString(p);
  RECT rcHot;
  box.GetItemRect(2, &rcHot);  // the item under the mouse shows the selection colours
  // The real pointer goes there too: a pointer left elsewhere by an earlier
  // program would take the hover away again with its own leave message.
  POINT ptHot{20, (rcHot.top + rcHot.bottom) / 2};
  ::ClientToScreen(box.GetSafeHwnd(), &ptHot);
  ::SetCursorPos(ptHot.x, ptHot.y);
  box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, (rcHot.top + rcHot.bottom) / 2));

  ::SetForegroundWindow(hGallery);
  PumpPending();
  // The edited cell: "Cai"'s score, with a new value typed but not yet saved.
  list.EditSubItem(3, 1, 1);
  if (list.GetEditor()) ::SetWindowTextA(list.GetEditor(), "115");
  ::RedrawWindow(hGallery, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpUntil([] { return false; }, 200);

  DibSurface shot(kWidth, kHeight);
  HDC dc = ::GetDC(hGallery);
  ::BitBlt(shot.dc(), 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
  ::ReleaseDC(hGallery, dc);
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = shot.Pixel(x, y);
      uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  const std::string path = png_writer::ShotPath("od_gallery.png");
  int nFailed = png_writer::Write(path, kWidth, kHeight, rgb) ? 0 : 1;

  CRect rcSel, rcPlain, rcStripe, rcLast;
  m.GetRowRect(2, &rcSel);
  m.GetRowRect(0, &rcPlain);
  m.GetRowRect(1, &rcStripe);
  m.GetRowRect(m.GetRowCount() - 1, &rcLast);
  RECT rcBox;
  box.GetItemRect(2, &rcBox);
  RECT rcPlayer, rcScore;
  ::SendMessageA(hHeader, HDM_GETITEMRECT, 0, LPARAM(&rcPlayer));
  ::SendMessageA(hHeader, HDM_GETITEMRECT, 1, LPARAM(&rcScore));
  const int nArrowX =
      rcPlayer.left + kHeaderMargin + HeaderTextWidth(hHeader, "Player") + kHeaderMargin + 4;
  const int nArrowY = (rcPlayer.bottom - rcPlayer.top - 8 - 1) / 2 + 7;
  const HWND hList = list.GetSafeHwnd();
  const Probe probes[] = {
      // The editor holds the focus: the selection shows in its no-focus colour.
      {"selected, no focus", InGallery(hGallery, hList, 200, rcSel.top + 3),
       g_odListCtrl.crColors[2]},
      {"plain row", InGallery(hGallery, hList, 200, rcPlain.top + 3), RGB(255, 250, 240)},
      {"striped row", InGallery(hGallery, hList, 200, rcStripe.top + 3), kStripe},
      {"below the rows", InGallery(hGallery, hList, 300, rcLast.bottom + 20), RGB(255, 250, 240)},
      {"header", InGallery(hGallery, list.Header().GetSafeHwnd(), 300, 3), RGB(70, 130, 180)},
      {"sort arrow", InGallery(hGallery, hHeader, nArrowX, nArrowY), kArrow},
      {"header image",
       InGallery(hGallery, hHeader, rcScore.left + kHeaderMargin + 5,
                 (rcScore.bottom - rcScore.top) / 2),
       kScoreImage},
      {"list box selection", InGallery(hGallery, box.GetSafeHwnd(), 150, rcBox.top + 2),
       RGB(156, 125, 93)},
      {"list box row", InGallery(hGallery, box.GetSafeHwnd(), 150, rcBox.bottom + 14),
       RGB(255, 250, 240)},
  };
  for (const Probe& p : probes) {
    const COLORREF c = shot.Pixel(p.pt.x, p.pt.y);
    const bool bOk = Near(c, p.crExpected);
    std::printf("%-20s (%3ld,%3ld) %02x%02x%02x %s\n", p.pszWhere, p.pt.x, p.pt.y, GetRValue(c),
                GetGValue(c), GetBValue(c), bOk ? "ok" : "WRONG");
    nFailed += bOk ? 0 : 1;
  }
  char szCombo[32] = {};
  ::SendMessageA(combo.GetSafeHwnd(), WM_GETTEXT, sizeof szCombo, LPARAM(szCombo));
  const bool bCombo = std::string(szCombo) == "Summer";
  std::printf("combo text           \"%s\" %s\n", szCombo, bCombo ? "ok" : "WRONG");
  nFailed += bCombo ? 0 : 1;
  char szSeat[32] = {};
  ::SendMessageA(comboList.GetSafeHwnd(), WM_GETTEXT, sizeof szSeat, LPARAM(szSeat));
  const bool bSeat = std::string(szSeat) == "South";
  std::printf("combo list text      \"%s\" %s\n", szSeat, bSeat ? "ok" : "WRONG");
  nFailed += bSeat ? 0 : 1;
  const bool bEditor = list.GetEditor() != nullptr;
  std::printf("edited cell          %s\n", bEditor ? "ok" : "WRONG");
  nFailed += bEditor ? 0 : 1;
  std::printf("%s\n", path.c_str());
  list.EndEditSubItem(FALSE, nullptr);
  nFailed += RunControlsPage(png_writer::ShotFolder());
  nFailed += RunLibraryPage(png_writer::ShotFolder());
  ::DestroyWindow(hGallery);
  ::ImageList_Destroy(hImages);
  ODCtrlUninit();
  return nFailed;
}
