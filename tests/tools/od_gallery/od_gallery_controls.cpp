// The gallery's second page: the edit, buttons, progress bar, tab control
// with its spin, label, balloon tooltip, popup menu and the skinned dialog
// with the wait and message dialogs, all in the sample theme and on screen at
// once beside the first page. It writes od_gallery_all.png of the whole
// screen area and probes the theme's images where the system would otherwise
// draw its own parts; it returns the number of failed probes.
#include "od_gallery_controls.h"

#include "od_gallery_menus.h"

#include "odctrl/od_button.h"
#include "odctrl/od_class_settings.h"
#include "odctrl/od_dialog.h"
#include "odctrl/od_edit.h"
#include "odctrl/od_msg_dlg.h"
#include "odctrl/od_progress.h"
#include "odctrl/od_static.h"
#include "odctrl/od_tab.h"
#include "odctrl/od_tooltip.h"

#include "tests/art/screen_capture.h"
#include "tests/support/message_pump.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Probe points are screen coordinates and index the shot directly. That works because this area
// starts at 0,0; with another origin each probe would have to subtract it.
constexpr RECT kShotArea = {0, 0, 1000, 620};
constexpr POINT kPageAt = {30, 310};
constexpr SIZE kPageSize = {560, 280};
constexpr POINT kWaitAt = {610, 30};
constexpr POINT kMsgAt = {610, 200};
constexpr POINT kMenuAt = {620, 420};
constexpr POINT kBitmapMenuAt = {845, 320};
// The sample theme's images (tools/art/odctrl_art.py).
constexpr COLORREF kCaption = RGB(120, 72, 40);
constexpr COLORREF kCloseNormal = RGB(200, 64, 48);
constexpr COLORREF kField = RGB(252, 244, 224);
constexpr COLORREF kCheckedGreen = RGB(0, 176, 80);
constexpr int kCaptionRow = 2;  // above the title text and the buttons
constexpr int kCloseGap = 4;
const char kHan[] = "\xD6\xD0\xCE\xC4";  // "中文"
// The sample theme's progress images 121 (bar) and 120 (back).
constexpr COLORREF kProgressBar = RGB(40, 120, 90);
constexpr COLORREF kProgressBack = RGB(230, 214, 160);

enum : UINT {
  kIdEdit = 401,
  kIdPassword,
  kIdPush,
  kIdCheck,
  kIdRadio,
  kIdDisabled,
  kIdProgress,
  kIdTab,
  kIdLabel,
  kCmdFirst = 500,
};

// The limit is inclusive for each channel: against the field's green of 244, values from 236 to
// 252 pass and 235 fails.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 8 &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 8 &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 8;
}

// The controls are members, so the page object has to outlive their windows. Make() comes first;
// ShowTip() needs the label's window and the tip that Make() creates.
class CGalleryPage : public CODDialog {
 public:
  CODEdit edit, password;
  CODButton push, check, radio, disabled;
  CODProgress progress;
  CODTabCtrl tab;
  CODStatic label;
  CODToolTip tip;

  BOOL Make() {
    static CMemDialogTemplate s_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 300,
                                         150, "Zendral controls");
    if (!CreateIndirect(s_template.Get(), nullptr, ::GetModuleHandleA(nullptr))) return FALSE;
    // Sets the size in pixels whatever size the template gave, since the children below and the
    // probes use fixed pixel positions.
    SetWindowPos(nullptr, kPageAt.x, kPageAt.y, kPageSize.cx, kPageSize.cy, SWP_NOZORDER);
    edit.Create(0, RECT{10, 10, 210, 34}, this, kIdEdit);
    edit.SetText((std::string("Zendral ") + kHan).c_str());
    password.Create(ES_PASSWORD, RECT{10, 44, 210, 68}, this, kIdPassword);
    password.SetText("secret");
    push.Create("Push", ODButtonKind::kPush, RECT{230, 10, 320, 36}, this, kIdPush);
    check.Create("Check", ODButtonKind::kCheck, RECT{330, 10, 430, 36}, this, kIdCheck);
    check.SetCheck(1, TRUE);
    radio.Create("Radio", ODButtonKind::kRadio, RECT{440, 10, 540, 36}, this, kIdRadio);
    disabled.Create("Off", ODButtonKind::kPush, RECT{230, 44, 320, 70}, this, kIdDisabled);
    disabled.EnableWindow(FALSE);
    progress.Create(WS_VISIBLE, RECT{10, 84, 540, 104}, this, kIdProgress);
    progress.SetRange(0, 100);
    progress.SetPos(60);
    tab.Create(WS_VISIBLE, RECT{10, 116, 260, 210}, this, kIdTab);
    // Eight tabs are put into a control 250 pixels wide so that they overrun it, which is when a
    // tab control brings up its spin.
    for (int i = 0; i < 8; ++i) tab.InsertItem(i, "Table");
    label.Create("Zendral card club", RECT{280, 116, 540, 146}, this, kIdLabel);
    tip.Create(this, FALSE);
    return TRUE;
  }
  // Shows the balloon without a mouse: the label becomes a tool, and the tip is anchored in screen
  // coordinates at the middle of the label's bottom edge.
  void ShowTip() {
    CODToolInfo info;
    info.hWnd = label.GetSafeHwnd();
    info.strText = "<b>Zendral</b>\n<ct=0xff>balloon<hr=50%>";
    tip.AddTool(info);
    tip.Activate(TRUE);
    RECT rc;
    label.GetWindowRect(&rc);
    const POINT anchor = {(rc.left + rc.right) / 2, rc.bottom};
    tip.Arm(0, anchor, 0);
    // The tip is shown by the direct call below, so the delayed show is stopped first and the
    // moment of showing does not hang on a timer.
    tip.KillTimers(CODToolTip::kTimerShow);
    tip.ShowTip(anchor);
  }
};

// A message dialog that moves beside the page, lets the gallery take its
// shot and ends itself.
class CShotMsgDlg : public CODMsgDlg {
 public:
  using CODMsgDlg::CODMsgDlg;
  // Set it before DoModal(). It may stay empty: the dialog then closes itself without a shot.
  std::function<void()> shoot;

 protected:
  // Other timer ids go on to CODMsgDlg, so this one must differ from those the base class uses.
  enum : UINT_PTR { kTimerShot = 77 };
  // The shot waits for a timer because the dialog is not yet on the screen here. The first tick
  // arrives once the modal loop runs.
  BOOL OnInitDialog() override {
    const BOOL b = CODMsgDlg::OnInitDialog();
    SetTimer(kTimerShot, 50, nullptr);
    return b;
  }
  void OnTimer(UINT_PTR nIDEvent) override {
    if (nIDEvent != kTimerShot) {
      CODMsgDlg::OnTimer(nIDEvent);
      return;
    }
    // The timer has to stop before the pump below. That pump handles messages for 150 ms, and a 50
    // ms timer left running would enter this branch again.
    KillTimer(kTimerShot);
    SetWindowPos(nullptr, kMsgAt.x, kMsgAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The condition is false at each check, so the pump runs its full time and the moved dialog
    // and the windows it uncovered can repaint.
    PumpUntil([] { return false; }, 150);
    if (shoot) shoot();
    EndDialog(IDOK);
  }
};

struct Probe {
  std::string strWhere;
  POINT pt;  // on the screen
  COLORREF crExpected;
};

// Takes a point in the window's client area. Caption points lie outside that area and are worked
// out from the window rectangle instead.
POINT OnScreen(HWND hWnd, int x, int y) {
  POINT pt = {x, y};
  ::ClientToScreen(hWnd, &pt);
  return pt;
}

// Every pixel of a caption row that is not the caption image.
int CaptionRowMisses(const DibSurface& shot, HWND hDlg) {
  RECT rc;
  ::GetWindowRect(hDlg, &rc);
  int nMisses = 0;
  // The first and last columns are left out as the frame's edge. For the page, 560 wide from x 30,
  // this reads x 31 to 588, which is 558 pixels.
  for (int x = rc.left + 1; x < rc.right - 1; ++x)
    nMisses += Near(shot.Pixel(x, rc.top + kCaptionRow), kCaption) ? 0 : 1;
  return nMisses;
}

}  // namespace

// The windows open in layers: page, wait dialog and tip first, then the modal message dialog,
// whose timer opens the menus and takes the shot from inside DoModal(). The probes run afterwards
// on the stored picture, so later changes on the screen do not affect them.
int RunControlsPage(const std::string& strFolder) {
  int nFailed = 0;
  CGalleryPage page;
  if (!page.Make()) {
    std::printf("the controls page did not open\n");
    return 1;
  }
  CODWaitDlg wait(
      "\xD5\xFD\xD4\xDA\xD3\xEB\xD3\xCE\xCF\xB7\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3...",
      TRUE);  // "正在与游戏服务器连接..."
  // Created without a modal loop, so it stays on the screen while the message dialog runs, until
  // Close() at the end.
  wait.Create(nullptr);
  wait.SetWindowPos(nullptr, kWaitAt.x, kWaitAt.y, 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  page.ShowTip();
  PumpUntil([] { return false; }, 200);

  // Filled by the callback below. If it is still null after DoModal(), the callback was not
  // reached and there is nothing to probe.
  std::unique_ptr<DibSurface> shot;
  HWND hMsg = nullptr;
  CShotMsgDlg msg("Your partner left the table.", "Zendral", MB_OKCANCEL | MB_ICONWARNING);
  CGalleryMenus menus;
  // Captures by reference, which holds because it runs inside DoModal(), while all these locals
  // are alive.
  msg.shoot = [&] {
    hMsg = msg.GetSafeHwnd();
    // The menu closes when another window takes the activation: it opens last.
    menus.Open(&page, kMenuAt);
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The inner callback runs while the bitmap menu is open, or after the attempt if that menu did
    // not open, so a shot is taken either way and the probe reports the missing menu.
    menus.ShootWithBitmapMenu(&page, kBitmapMenuAt, [&] {
      PumpUntil([] { return false; }, 100);
      const int w = kShotArea.right - kShotArea.left, h = kShotArea.bottom - kShotArea.top;
      shot = std::make_unique<DibSurface>(w, h);
      HDC hScreen = ::GetDC(nullptr);
      ::BitBlt(shot->dc(), 0, 0, w, h, hScreen, kShotArea.left, kShotArea.top, SRCCOPY);
      ::ReleaseDC(nullptr, hScreen);
    });
  };
  msg.DoModal();
  if (!shot) {
    std::printf("the message dialog took no shot\n");
    return nFailed + 1;
  }
  // The name is appended as it stands, so the folder has to end with a separator or be empty.
  const std::string path = strFolder + "od_gallery_all.png";
  if (!WritePng(*shot, path)) ++nFailed;

  // The rectangles are read after the shot but still match it, because the page, its check button
  // and the tip are not moved in between.
  RECT rcPage;
  page.GetWindowRect(&rcPage);
  RECT rcCheck;
  page.check.GetWindowRect(&rcCheck);
  RECT rcTip;
  page.tip.GetWindowRect(&rcTip);
  const HWND hPage = page.GetSafeHwnd();
  // The points keep clear of text and of other controls. For example, the bar is 530 wide at
  // position 60 of 100, so it ends near x 318: x 60 must show the bar and x 500 the back.
  const Probe probes[] = {
      {"page caption", {rcPage.left + 40, rcPage.top + 12}, kCaption},
      {"page close button",
       {rcPage.right - kCloseGap - 2, rcPage.top + 12},  // beside the cross
       kCloseNormal},
      {"page client", OnScreen(hPage, 545, 230), g_odDialog.crClientStart},
      {"edit field", OnScreen(page.edit.GetSafeHwnd(), 190, 12), kField},
      {"label field", OnScreen(page.label.GetSafeHwnd(), 250, 26), kField},
      {"checked box image", {rcCheck.left + 8, rcCheck.top + 13}, kCheckedGreen},
      {"progress bar", OnScreen(page.progress.GetSafeHwnd(), 60, 10), kProgressBar},
      {"progress rest", OnScreen(page.progress.GetSafeHwnd(), 500, 10), kProgressBack},
      {"tooltip",
       {(rcTip.left + rcTip.right) / 2, (rcTip.top + rcTip.bottom) / 2 + 2},
       g_odToolTip.crBkBegin},
  };
  // A wrong colour does not end the loop, so one run lists each probe with the colour it found.
  for (const Probe& p : probes) {
    const COLORREF c = shot->Pixel(p.pt.x, p.pt.y);
    const bool bOk = Near(c, p.crExpected);
    std::printf("%-20s (%3ld,%3ld) %02x%02x%02x %s\n", p.strWhere.c_str(), p.pt.x, p.pt.y,
                GetRValue(c), GetGValue(c), GetBValue(c), bOk ? "ok" : "WRONG");
    nFailed += bOk ? 0 : 1;
  }
  // Must come before Close(), which frees the tip's shape that this check uses.
  nFailed += menus.Probe(*shot);
  // No caption of the three skinned dialogs shows the system's caption.
  const std::pair<const char*, HWND> dialogs[] = {
      {"page", hPage}, {"wait dialog", wait.GetSafeHwnd()}, {"message dialog", hMsg}};
  for (const auto& d : dialogs) {
    const int nMisses = CaptionRowMisses(*shot, d.second);
    std::printf("%-20s caption row: %d pixels not the theme's %s\n", d.first, nMisses,
                nMisses ? "WRONG" : "ok");
    nFailed += nMisses ? 1 : 0;
  }
  std::printf("%s\n", path.c_str());
  // The menu and the tip belong to the page, so they go first and the page's window last. The
  // final pump handles what is still queued while the objects exist.
  menus.Close();
  page.tip.Pop();
  wait.Close();
  page.DestroyWindow();
  PumpPending();
  return nFailed;
}
