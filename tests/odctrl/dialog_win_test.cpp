// The skinned dialog base, the message and wait dialogs, and the theme change
// of the controls, as real windows under Wine with two themes made here:
// buttons clicked with the real mouse and keys sent through the dialog's own
// loop, pixels read back from the windows' own DCs.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_dialog.h"
#include "odctrl/od_edit.h"
#include "odctrl/od_msg_dlg.h"
#include "odctrl/od_static.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/png_writer.h"
#include "tests/art/screen_capture.h"
#include "tests/odctrl/od_theme_pack.h"
#include "tests/support/message_pump.h"
#include "tests/support/real_mouse.h"
#include "tests/support/test_allocations.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two themes' colours, 0xRRGGBB.
struct ThemeColours {
  // The two themes fill these thirteen fields by position, so a field added or moved here must be
  // added or moved in both initialisers as well.
  uint32_t caption, closeNormal, closeHot, closePressed, client, border, editBack, labelBack;
  uint32_t buttonOut, buttonIn, edgeLight, edgeDark, checked;
};
constexpr ThemeColours kThemeA = {0xC82828, 0x28A028, 0x28C8C8, 0x145014, 0xF0E6C8,
                                  0x603020, 0x203CC8, 0xC8A020, 0xC0A060, 0xE0C880,
                                  0xF8F0E0, 0x402010, 0x00B050};
constexpr ThemeColours kThemeB = {0x2828C8, 0xA02828, 0xC8C828, 0x501414, 0xC8E6F0,
                                  0x206030, 0x20C83C, 0x8020C8, 0x60A0C0, 0x80C8E0,
                                  0xE0F0F8, 0x102040, 0xB00050};
constexpr int kCaptionHeight = 24;
// The size of one state of the button. The image made for it holds four states side by side and is
// 64 pixels wide.
constexpr int kCloseWidth = 16, kCloseHeight = 14;
constexpr int kCloseGap = 4;  // from the caption's right edge
constexpr int kPwdWidth = 6, kPwdHeight = 8;
// The password test counts the pixels near this colour, so nothing else that the edit paints may
// come within the tolerance of it.
constexpr uint32_t kPwdColour = 0x10E040;

// A COLORREF keeps red in its lowest byte, so the theme values can't be compared with pixels as
// they stand: 0xC82828 becomes 0x2828C8 here.
COLORREF Ref(uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Writes a colour as decimal channels for the ini, each led by a hash sign: 0xC82828 gives
// "#200#40#40".
std::string Hash(uint32_t rgb) {
  return "#" + std::to_string(rgb >> 16) + "#" + std::to_string((rgb >> 8) & 0xFF) + "#" +
         std::to_string(rgb & 0xFF);
}

// The images keep 5-6-5 pixels: a channel may move by a few steps.
bool Near(COLORREF a, COLORREF b, int tolerance = 8) {
  // A channel cut to five bits moves by up to 7, which the default tolerance of 8 covers. Colours
  // that don't pass through an image are compared with tolerance 0.
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

// Builds a whole theme in memory, the ini and the bitmaps it names. Both themes share the layout
// and differ only in colours, so a test can read the same points under either and tell which one
// is loaded.
std::string ThemePack(const ThemeColours& c) {
  // The sections refer to images by their ZQImage number: "0,3" under [ODEdit] means edit.bmp.
  // Renumbering the list means changing these references and the "0,6,0" of the transparent
  // caption test. Start and end colour of the client are equal, which makes it flat, so one pixel
  // is enough to check it.
  const std::string ini =
      "[Resource]\r\nZQImage1=caption.bmp\r\nZQImage2=close.bmp\r\nZQImage3=edit.bmp\r\n"
      "ZQImage4=label.bmp\r\nZQImage5=checked.bmp\r\nZQImage6=keyed_caption.bmp\r\n"
      "ZQImage7=password.bmp\r\n"
      "[ODDialog]\r\nTitleBkMode=1\r\nTitleCenterImg=0,1\r\nTitleExitBtnImg=0,2,-1,4,4,1\r\n"
      "TitleTextPos=(6,65535)\r\nBorderColor=" +
      Hash(c.border) + "\r\nClientStartColor=" + Hash(c.client) +
      "\r\nClientEndColor=" + Hash(c.client) +
      "\r\n"
      "[ODEdit]\r\nBkMode=1\r\nBkImg=0,3\r\nUsePwdImg=1\r\nPwdImg=0,7\r\n"
      "[ODStatic]\r\nBkMode=1\r\nBkImg=0,4\r\nBorderWidth=0\r\n"
      "[ODButton]\r\nImageBtnChecked=5\r\nTransBtnChecked=0\r\nColorBkOut=" +
      Hash(c.buttonOut) + "\r\nColorBkIn=" + Hash(c.buttonIn) +
      "\r\nColor3DTopLeft=" + Hash(c.edgeLight) + "\r\nColor3DBottomRight=" + Hash(c.edgeDark) +
      "\r\n";
  // One colour for each 16 pixel cell of close.bmp, picked by x / kCloseWidth: columns 0 to 15 are
  // normal, 16 to 31 hot, 32 to 47 pressed, and the last cell is grey.
  const uint32_t states[4] = {c.closeNormal, c.closeHot, c.closePressed, 0x808080};
  return od_test::PackBytes(
      {{"ZQTheme.ini", ini},
       {"caption.bmp", od_test::SolidBmp(8, kCaptionHeight, c.caption)},
       {"close.bmp", od_test::BmpFile(kCloseWidth * 4, kCloseHeight,
                                      [&](int x, int) { return states[x / kCloseWidth]; })},
       {"edit.bmp", od_test::SolidBmp(6, 6, c.editBack)},
       {"password.bmp", od_test::SolidBmp(kPwdWidth, kPwdHeight, kPwdColour)},
       // A caption whose top row is the colour left out (the top-left pixel's).
       {"keyed_caption.bmp",
        od_test::BmpFile(8, kCaptionHeight, [&](int, int y) { return y ? c.caption : 0xFF00FFu; })},
       {"label.bmp", od_test::SolidBmp(6, 6, c.labelBack)},
       // The button leaves out the colour of the top-left pixel: a magenta ring.
       {"checked.bmp", od_test::BmpFile(12, 12, [&](int x, int y) {
          const bool bRing = x == 0 || y == 0 || x == 11 || y == 11;
          return bRing ? 0xFF00FFu : c.checked;
        })}});
}

// Both counts cover the whole process, so they only mean something as a difference between two
// moments with the same windows open.
DWORD GdiObjects() { return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS); }
DWORD UserObjects() { return ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS); }

// The pixel at a point of a window's rectangle, as the window painted it.
COLORREF WindowPixel(HWND hWnd, int x, int y) {
  // The window DC has its origin at the corner of the whole window, not of the client area, so the
  // caption and the border can be read too.
  HDC hDC = ::GetWindowDC(hWnd);
  const COLORREF cr = ::GetPixel(hDC, x, y);
  ::ReleaseDC(hWnd, hDC);
  return cr;
}

// The same at a point of the screen that lies in the window.
COLORREF WindowPixelAt(HWND hWnd, POINT ptScreen) {
  // Lets a child's screen position be read through its parent's DC. With the dialog at (40, 40),
  // the screen point (80, 41) is its pixel (40, 1).
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return WindowPixel(hWnd, ptScreen.x - rc.left, ptScreen.y - rc.top);
}

// In screen coordinates, for the mouse: 4 + 8 = 12 pixels left of the window's right edge and 12
// below its top.
POINT CloseButtonCentre(HWND hWnd) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return {rc.right - kCloseGap - kCloseWidth / 2, rc.top + kCaptionHeight / 2};
}

void ClickChild(CWnd* pWnd) {
  // A client rectangle starts at (0, 0), so half of right and bottom is the centre. This MoveTo
  // takes the window and a point in its client area, the other one a point of the screen.
  RECT rc;
  ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
  real_mouse::MoveTo(pWnd->GetSafeHwnd(), rc.right / 2, rc.bottom / 2);
  real_mouse::LeftDown();
  real_mouse::LeftUp();
}

// A key queued as the keyboard would queue it; the dialog's own loop takes it
// (a nested pump of the test would pass the dialog's key handling by).
void PostKey(HWND hDlg, UINT vk) {
  // GetFocus knows only the windows of the calling thread and may return null. A focus outside the
  // dialog is not used either; the keys then go to the dialog itself.
  HWND hFocus = ::GetFocus();
  HWND hTarget = hFocus && (hFocus == hDlg || ::IsChild(hDlg, hFocus)) ? hFocus : hDlg;
  ::PostMessageA(hTarget, WM_KEYDOWN, vk, 1);
  ::PostMessageA(hTarget, WM_KEYUP, vk, 0xC0000001);
}

// A message dialog that runs a script once its loop has shown it.
class CScriptedMsgDlg : public CODMsgDlg {
 public:
  using CODMsgDlg::CODMsgDlg;
  // Called once, from inside DoModal, with the dialog visible. What a script captures by reference
  // therefore only has to live until DoModal returns.
  std::function<void(CScriptedMsgDlg&)> script;
  // Runs a while after the script, from the dialog's loop.
  std::function<void(CScriptedMsgDlg&)> after;

 protected:
  // OnTimer tells the timers apart by id alone and takes these two before the base class sees
  // them, so they must differ from the ids CODMsgDlg uses, such as kTimerCountdown.
  enum : UINT_PTR { kTimerScript = 77, kTimerAfter = 78 };
  BOOL OnInitDialog() override {
    const BOOL b = CODMsgDlg::OnInitDialog();
    // A timer comes only once the queue is empty: after the loop showed the dialog.
    SetTimer(kTimerScript, 30, nullptr);
    return b;
  }
  // Runs the script on the first timer and the follow-up on the second, and hands every other id
  // to the base class, which needs its own ticks for the countdown.
  void OnTimer(UINT_PTR nIDEvent) override {
    if (nIDEvent == kTimerAfter) {
      KillTimer(kTimerAfter);
      if (after) after(*this);
      return;
    }
    if (nIDEvent != kTimerScript) {
      CODMsgDlg::OnTimer(nIDEvent);
      return;
    }
    // Stopped before anything else: the pumping below and in the scripts dispatches timers too,
    // and a timer still running would start the script again inside itself.
    KillTimer(kTimerScript);
    PumpUntil([this] { return ::IsWindowVisible(m_hWnd) != FALSE; }, 2000);
    ::SetForegroundWindow(m_hWnd);
    // A condition that is never true makes PumpUntil run for its full time, here 50 ms. The tests
    // use it this way wherever they just need messages handled for a while.
    PumpUntil([] { return false; }, 50);
    if (script) script(*this);
    // Started after the script has returned. Timer messages come behind posted ones, so keys the
    // script queued are taken before the follow-up looks at the dialog.
    if (after) SetTimer(kTimerAfter, 300, nullptr);
  }
};

// A skinned dialog holding one control of each kind whose looks the theme
// change reloads.
class CThemedDialog : public CODDialog {
 public:
  enum : UINT { kIdPush = 303, kIdCheck = 304 };
  // The controls are members, so the dialog's window must be destroyed before the object is
  // deleted, as the suite's teardown does.
  CODEdit edit;
  CODStatic label;
  CODEdit secret;
  CODButton push, check;
  // The control ids of the clicks in the order they came, repeats included. The dialog is shared,
  // so a test clears the list before it counts.
  std::vector<UINT> commands;
  // Creates the dialog modeless from a template in memory, then its controls. Returns FALSE, with
  // no control created, when the dialog itself can't be made.
  BOOL Make() {
    static CMemDialogTemplate s_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 160,
                                         80, "Themed");
    if (!CreateIndirect(s_template.Get(), nullptr, ::GetModuleHandleA(nullptr))) return FALSE;
    // The template's size is in dialog units, which depend on the font. This fixes it in pixels,
    // so the control rectangles below, reaching to 270 across and 114 down, fit inside.
    SetWindowPos(nullptr, 40, 40, 300, 160, SWP_NOZORDER);
    edit.Create(0, RECT{10, 10, 150, 34}, this, 301);
    label.Create("Zendral", RECT{10, 50, 150, 80}, this, 302);
    secret.Create(ES_PASSWORD, RECT{10, 90, 150, 114}, this, 305);
    push.Create("Deal", ODButtonKind::kPush, RECT{170, 10, 270, 36}, this, kIdPush);
    check.Create("Trust", ODButtonKind::kCheck, RECT{170, 50, 270, 76}, this, kIdCheck);
    return TRUE;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A control's notification carries its code in the high word and its id in the low word. The
    // id is noted first and the message still goes on to the base class.
    if (HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
    return CODDialog::OnCommand(wParam, lParam);
  }
};

// All tests share one temporary folder, two theme packs and one themed dialog. They start with
// theme A loaded and the controls at rest, so a test that changes the theme, a control or a global
// setting has to put it back.
class DialogWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir;
    s_themeA = s_dir->file("a.pak");
    s_themeB = s_dir->file("b.pak");
    TempDir::WriteAll(s_themeA, ThemePack(kThemeA));
    TempDir::WriteAll(s_themeB, ThemePack(kThemeB));
    // Drops whatever theme an earlier suite may have loaded before this one loads its own.
    ODCtrlUninit();
    ODCtrlInit(s_themeA.c_str(), OD_THEME_PACK);
    // Made only after the theme is loaded, so the controls are created with theme A's looks.
    s_themed = new CThemedDialog;
    s_themed->Make();
    PumpUntil([] { return false; }, 100);
  }
  static void TearDownTestSuite() {
    // Undoes the setup backwards: the window goes before its object, the library is closed next,
    // and the folder with the packs goes last.
    s_themed->DestroyWindow();
    delete s_themed;
    ODCtrlUninit();
    delete s_dir;
  }
  // Only swaps the loaded theme. Controls that already exist take it up when the caller sends them
  // the change message. A failed ASSERT leaves this function alone, not the test that called it.
  static void UseTheme(const std::string& path) {
    ODCtrlUninit();
    ASSERT_EQ(ODCtrlInit(path.c_str(), OD_THEME_PACK), 1) << path;
  }

  static TempDir* s_dir;
  static std::string s_themeA, s_themeB;
  // The controls whose looks the theme gives, on a skinned dialog of their own.
  static CThemedDialog* s_themed;
};
TempDir* DialogWinTest::s_dir = nullptr;
CThemedDialog* DialogWinTest::s_themed = nullptr;
std::string DialogWinTest::s_themeA;
std::string DialogWinTest::s_themeB;

// ---- the message dialog -------------------------------------------------------------------

struct ClickCase {
  UINT uType;
  int nButtons;
  // Counted from 0, from the first button of the set.
  int nClicked;
  int nResult;
};

TEST_F(DialogWinTest, MsgDlg_EachButtonSetReturnsTheClickedButtonsResult) {
  const ClickCase cases[] = {
      {MB_OK, 1, 0, IDOK},
      {MB_OKCANCEL, 2, 0, IDOK},
      {MB_OKCANCEL, 2, 1, IDCANCEL},
      {MB_YESNO, 2, 0, IDYES},
      {MB_YESNO, 2, 1, IDNO},
      {MB_YESNOCANCEL, 3, 1, IDNO},
      {MB_YESNOCANCEL, 3, 2, IDCANCEL},
      {MB_ABORTRETRYIGNORE, 3, 0, IDABORT},
      {MB_ABORTRETRYIGNORE, 3, 2, IDIGNORE},
      {MB_RETRYCANCEL, 2, 0, IDRETRY},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.uType << " button " << c.nClicked);
    CScriptedMsgDlg dlg("Play again?", "Zendral", c.uType | MB_ICONQUESTION);
    // Starts at a count no dialog can have, so a script that never ran fails the check below
    // instead of passing by chance.
    int nShown = -1;
    dlg.script = [&](CScriptedMsgDlg& d) {
      nShown = d.GetButtonCount();
      // This click ends the dialog, so the button count has to be taken before it.
      ClickChild(d.GetButton(c.nClicked));
    };
    EXPECT_EQ(dlg.DoModal(), c.nResult);
    EXPECT_EQ(nShown, c.nButtons);
  }
}

struct KeyCase {
  UINT uType;
  UINT vk;
  int nResult;  // 0: the dialog stays open
};

TEST_F(DialogWinTest, MsgDlg_EnterTakesTheFirstButtonEscapeCancelsByTheStyle) {
  // Escape gives IDCANCEL where the set has a cancel button and IDOK where OK is the only one.
  // Yes/No and Abort/Retry/Ignore offer no way to cancel, so there the key must do nothing.
  const KeyCase cases[] = {
      {MB_YESNO, VK_RETURN, IDYES},
      {MB_OKCANCEL, VK_RETURN, IDOK},
      {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_YESNO, VK_ESCAPE, 0},
      {MB_ABORTRETRYIGNORE, VK_ESCAPE, 0},
  };
  // Not the result of any button, so it can only come from the follow-up that ends the dialog.
  constexpr int kStillOpen = 1234;
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.uType << " key " << c.vk);
    CScriptedMsgDlg dlg("Leave the table?", "Zendral", c.uType);
    dlg.script = [&](CScriptedMsgDlg& d) { PostKey(d.GetSafeHwnd(), c.vk); };
    // Still open a while later: the test ends it itself.
    dlg.after = [&](CScriptedMsgDlg& d) {
      // A dialog that the key has already ended is hidden, and its result must not be overwritten.
      if (::IsWindowVisible(d.GetSafeHwnd())) d.EndDialog(kStillOpen);
    };
    EXPECT_EQ(dlg.DoModal(), c.nResult ? c.nResult : kStillOpen);
  }
}

TEST_F(DialogWinTest, MsgDlg_CountdownOfOneEndsOnTheFirstTickWithMinusOne) {
  CScriptedMsgDlg dlg("Starting", "Zendral", MB_OK, 1);
  // The tick is sent rather than waited for, so the count goes from 1 to 0 within this call and
  // the dialog ends with -1, which is no button's id.
  dlg.script = [](CScriptedMsgDlg& d) { d.SendMessage(WM_TIMER, CODMsgDlg::kTimerCountdown); };
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogWinTest, MsgDlg_EachTickPutsTheRemainingCountBeforeTheTitle) {
  CScriptedMsgDlg dlg("Starting", "Zendral", MB_OK, 6);
  // The second entry shows that the count is put before the original title each time. Putting it
  // before the shown one would give "4 5 Zendral".
  std::vector<std::string> titles;
  dlg.script = [&](CScriptedMsgDlg& d) {
    for (int i = 0; i < 2; ++i) {
      d.SendMessage(WM_TIMER, CODMsgDlg::kTimerCountdown);
      ODTextCell cell;
      d.GetCaption().GetTitle().GetCell(0, 0, cell);
      titles.push_back(cell.strText);
    }
    ClickChild(d.GetButton(0));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(titles, (std::vector<std::string>{"5 Zendral", "4 Zendral"}));
}

TEST_F(DialogWinTest, MsgDlg_TickWithoutATitleCell_ShowsNothing) {
  CScriptedMsgDlg dlg("Starting", "Zendral", MB_OK, 6);
  int nRows = -1;
  dlg.script = [&](CScriptedMsgDlg& d) {
    // With no rows left there is no cell to write the count into. The tick must then leave the
    // title empty and not add a row, and the dialog must still take its click.
    d.GetCaption().GetTitle().Clear();
    d.SendMessage(WM_TIMER, CODMsgDlg::kTimerCountdown);
    nRows = d.GetCaption().GetTitle().GetRowCount();
    ClickChild(d.GetButton(0));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(nRows, 0);
}

TEST_F(DialogWinTest, MsgDlg_CloseButtonGoesNormalHotPressedAndCloses) {
  CScriptedMsgDlg dlg("Quit?", "Zendral", MB_OKCANCEL);
  std::vector<COLORREF> faces;
  dlg.script = [&](CScriptedMsgDlg& d) {
    const HWND h = d.GetSafeHwnd();
    RECT rc;
    ::GetWindowRect(h, &rc);
    // Relative to the window, for reading pixels. CloseButtonCentre gives the same point in screen
    // coordinates for the mouse.
    const int x = rc.right - rc.left - kCloseGap - kCloseWidth / 2, y = kCaptionHeight / 2;
    real_mouse::MoveTo(rc.left + 5, rc.bottom + 40);  // off the dialog
    faces.push_back(WindowPixel(h, x, y));
    const POINT pt = CloseButtonCentre(h);
    real_mouse::MoveTo(pt.x, pt.y);
    faces.push_back(WindowPixel(h, x, y));
    real_mouse::LeftDown();
    faces.push_back(WindowPixel(h, x, y));
    // Letting go over the button closes the dialog, so there is no fourth reading.
    real_mouse::LeftUp();
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_TRUE(Near(faces[0], Ref(kThemeA.closeNormal))) << std::hex << faces[0];
  EXPECT_TRUE(Near(faces[1], Ref(kThemeA.closeHot))) << std::hex << faces[1];
  EXPECT_TRUE(Near(faces[2], Ref(kThemeA.closePressed))) << std::hex << faces[2];
}

TEST_F(DialogWinTest, MsgDlg_CaptionBorderAndClientComeFromTheThemeNotTheSystem) {
  CScriptedMsgDlg dlg("Your partner left the table.", "Zendral", MB_OK | MB_ICONWARNING);
  // Taken while the dialog is up and examined after DoModal, when the window no longer exists. The
  // size is kept for the same reason.
  std::unique_ptr<DibSurface> shot;
  SIZE size = {};
  dlg.script = [&](CScriptedMsgDlg& d) {
    RECT rc;
    ::GetWindowRect(d.GetSafeHwnd(), &rc);
    real_mouse::MoveTo(rc.left + 5, rc.bottom + 40);  // no button is hot
    // The system tells of the mouse leaving a while later.
    PumpUntil([&] { return d.GetCaption().GetButtonState(OD_BTN_CLOSE) == OD_BTNSTATE_NORMAL; },
              2000);
    shot = CaptureWindow(d.GetSafeHwnd(), CaptureFrom::kOwnDc);
    size = {rc.right - rc.left, rc.bottom - rc.top};
    // Ended directly, since a click on OK would bring the mouse back over the dialog.
    d.EndDialog(IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  ASSERT_TRUE(shot);
  WritePng(*shot, png_writer::ShotPath("od_msg_dialog.png"));
  // The top row of the caption is the centre image all along, no system caption.
  int nCaption = 0;
  // Each match adds 1. The first and last column belong to the border and are left out, so a
  // dialog 300 wide must give 298 matches; a single pixel of another colour fails the test.
  for (int x = 1; x < size.cx - 1; ++x) nCaption += Near(shot->Pixel(x, 1), Ref(kThemeA.caption));
  EXPECT_EQ(nCaption, size.cx - 2);
  const COLORREF crClose = shot->Pixel(size.cx - kCloseGap - kCloseWidth / 2, kCaptionHeight / 2);
  EXPECT_TRUE(Near(crClose, Ref(kThemeA.closeNormal))) << std::hex << crClose;
  // Border and client are painted from the ini's colours and not from an image, so they must match
  // exactly.
  EXPECT_TRUE(Near(shot->Pixel(0, size.cy / 2), Ref(kThemeA.border), 0));
  EXPECT_TRUE(Near(shot->Pixel(size.cx / 2, size.cy - 1), Ref(kThemeA.border), 0));
  EXPECT_TRUE(Near(shot->Pixel(4, kCaptionHeight + 4), Ref(kThemeA.client), 0));
}

TEST_F(DialogWinTest, MsgDlg_LeavesNoWindowOrGdiObjectBehind) {
  auto run = [] {
    CScriptedMsgDlg dlg("Again?", "Zendral", MB_YESNOCANCEL | MB_ICONQUESTION, 5);
    dlg.script = [](CScriptedMsgDlg& d) { ClickChild(d.GetButton(2)); };
    return dlg.DoModal();
  };
  ASSERT_EQ(run(), IDCANCEL);  // the first run creates what stays for the process
  // Both counts are taken with the queue empty, so that messages left from a closed dialog don't
  // blur the comparison.
  PumpPending();
  const DWORD nGdi = GdiObjects(), nUser = UserObjects();
  // Several runs, so that even one object left behind by each would show as a difference of three.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(run(), IDCANCEL);
  PumpPending();
  EXPECT_EQ(GdiObjects(), nGdi);
  EXPECT_EQ(UserObjects(), nUser);
}

// ---- the wait dialog ------------------------------------------------------------------------

TEST_F(DialogWinTest, WaitDlg_ShowsRunsItsBarAndCloses) {
  const DWORD nGdi = GdiObjects();
  {
    CODWaitDlg wait("Connecting to the game server...", TRUE);
    ASSERT_TRUE(wait.Create(nullptr));
    const HWND h = wait.GetSafeHwnd();
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(::IsWindowVisible(h));
    // The bar is already moving by now, so progress is measured from where it stands and not from
    // 0.
    const int nStart = wait.GetProgress().GetPos();
    PumpUntil([&] { return wait.GetProgress().GetPos() >= nStart + 3; }, 3000);
    EXPECT_GE(wait.GetProgress().GetPos(), nStart + 3);
    WritePng(*CaptureWindow(h, CaptureFrom::kOwnDc), png_writer::ShotPath("od_wait_dialog.png"));
    wait.Close();
    // Close must destroy the window at once, not just hide it: the object is still in scope here,
    // so its destructor can't have done it.
    EXPECT_FALSE(::IsWindow(h));
  }
  PumpPending();
  EXPECT_EQ(GdiObjects(), nGdi);
}

// The ids of the template in the test's resources.
enum : UINT {
  kWaitTemplateId = 310,
  kWaitTemplateText = 311,
  kWaitTemplateBar = 312,
  kWaitTemplateButton = 313
};

// Walks the direct children and counts those with the id. GetDlgItem returns just the first match,
// so it would not reveal a second control created on top of the template's.
int ChildrenWithId(HWND hParent, UINT nId) {
  int n = 0;
  for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    n += ::GetDlgCtrlID(h) == int(nId);
  return n;
}

TEST_F(DialogWinTest, WaitDlg_TakesOverTheTemplatesTextBarAndButton) {
  // The settings are global and other tests use them, so they are copied here and put back at the
  // end.
  const ODWaitDlgSettings saved = g_odWaitDlg;
  g_odWaitDlg.nDialogID = kWaitTemplateId;
  g_odWaitDlg.nTextID = kWaitTemplateText;
  g_odWaitDlg.nProgressID = kWaitTemplateBar;
  g_odWaitDlg.nBtnID = kWaitTemplateButton;
  {
    CODWaitDlg wait("Taking over", TRUE);
    ASSERT_TRUE(wait.Create(nullptr));
    const HWND h = wait.GetSafeHwnd();
    wait.KillTimer(CODWaitDlg::kTimerStep);  // the bar's position is the test's
    // The template's own windows, no second one beside them.
    const HWND hBar = ::GetDlgItem(h, int(kWaitTemplateBar));
    // The progress object must be attached to the very window that the template created.
    EXPECT_EQ(hBar, wait.GetProgress().GetSafeHwnd());
    char szClass[32] = "";
    ::GetClassNameA(hBar, szClass, sizeof szClass);
    // The bar stands in the template as a plain static, and taking it over keeps that window
    // class. System class names are compared without regard to case.
    EXPECT_STRCASEEQ(szClass, "Static");
    for (UINT nId : {kWaitTemplateText, kWaitTemplateBar, kWaitTemplateButton})
      EXPECT_EQ(ChildrenWithId(h, nId), 1) << nId;
    char szText[32] = "";
    ::GetDlgItemTextA(h, int(kWaitTemplateText), szText, sizeof szText);
    EXPECT_STREQ(szText, "Taking over");
    // The taken-over bar paints itself: filled on its left half, back on its right.
    int nLower = 0, nUpper = 0;
    wait.GetProgress().GetRange(nLower, nUpper);
    // Half way, so that the two sample points lie well inside each part: on a bar 200 wide the
    // fill ends at 100 and the samples are at 50 and 150.
    wait.GetProgress().SetPos((nLower + nUpper) / 2);
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WritePng(*CaptureWindow(h, CaptureFrom::kOwnDc), png_writer::ShotPath("od_wait_template.png"));
    RECT rc;
    ::GetClientRect(hBar, &rc);
    HDC hDC = ::GetDC(hBar);
    const COLORREF crFilled = ::GetPixel(hDC, rc.right / 4, rc.bottom / 2);
    const COLORREF crRest = ::GetPixel(hDC, rc.right * 3 / 4, rc.bottom / 2);
    ::ReleaseDC(hBar, hDC);
    // The settings hold COLORREF values already, so they need no Ref.
    EXPECT_TRUE(Near(crFilled, g_odProgress.crBarStart)) << std::hex << crFilled;
    EXPECT_TRUE(Near(crRest, g_odProgress.crBkgnd)) << std::hex << crRest;
    wait.Close();
  }
  g_odWaitDlg = saved;
}

struct ModeCase {
  int nMode;
  int nStart;
  std::vector<int> positions;  // after each step
};

TEST_F(DialogWinTest, WaitDlg_ModesRunForwardBackwardOrBounce) {
  // Each case starts one step before the end of the range. Mode 0 goes from 100 straight to 1 and
  // mode 1 from 0 straight to 99, so a wrap takes its step in the same tick and one end is
  // skipped. Mode 2 turns round at 100 without showing it twice.
  const ModeCase cases[] = {
      {0, 99, {100, 1, 2}},
      {1, 1, {0, 99, 98}},
      {2, 99, {100, 99, 98}},
  };
  const int nSaved = g_odWaitDlg.nMode;
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " from " << c.nStart);
    g_odWaitDlg.nMode = c.nMode;
    CODWaitDlg wait("Waiting");
    ASSERT_TRUE(wait.Create(nullptr));
    wait.KillTimer(CODWaitDlg::kTimerStep);  // the steps are the test's
    // Set only after the timer is gone, or a tick of its own could move the bar off the starting
    // position.
    wait.GetProgress().SetPos(c.nStart);
    std::vector<int> seen;
    for (size_t i = 0; i < c.positions.size(); ++i) {
      // Sent, not posted: the step is done when the call returns, so each reading belongs to
      // exactly one tick.
      wait.SendMessage(WM_TIMER, CODWaitDlg::kTimerStep);
      seen.push_back(wait.GetProgress().GetPos());
    }
    EXPECT_EQ(seen, c.positions);
    wait.Close();
  }
  g_odWaitDlg.nMode = nSaved;
}

TEST_F(DialogWinTest, WaitDlg_BouncingBarRunsUpToTheTopAndBackDown) {
  const int nSaved = g_odWaitDlg.nMode;
  g_odWaitDlg.nMode = 2;
  CODWaitDlg wait("Waiting");
  ASSERT_TRUE(wait.Create(nullptr));
  wait.KillTimer(CODWaitDlg::kTimerStep);
  std::vector<int> seen, expected;
  // A full round from 0 is 100 steps up and 100 down, and the last entry shows the bar turning at
  // 0 too. Both ends appear once per turn, which makes 201 steps.
  for (int i = 1; i <= 100; ++i) expected.push_back(i);
  for (int i = 99; i >= 0; --i) expected.push_back(i);
  expected.push_back(1);
  for (size_t i = 0; i < expected.size(); ++i) {
    wait.SendMessage(WM_TIMER, CODWaitDlg::kTimerStep);
    seen.push_back(wait.GetProgress().GetPos());
  }
  EXPECT_EQ(seen, expected);
  wait.Close();
  g_odWaitDlg.nMode = nSaved;
}

// ---- the theme change -----------------------------------------------------------------------

TEST_F(DialogWinTest, ThemeChange_ControlsReloadTheirImagesAndRepaint) {
  CThemedDialog& dlg = *s_themed;
  const HWND h = dlg.GetSafeHwnd();
  // The box has to be checked for the theme's checked image to appear at the last probe point.
  dlg.check.SetCheck(1, TRUE);
  // Reads one pixel for each themed part. The redraw has no RDW_INVALIDATE, so it paints only what
  // is already invalid: a control that reloads its image but doesn't invalidate itself keeps the
  // old colour and fails.
  auto probe = [&] {
    PumpUntil([] { return false; }, 50);
    ::RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rcEdit, rcLabel, rcCheck, rcDlg;
    ::GetWindowRect(dlg.edit.GetSafeHwnd(), &rcEdit);
    ::GetWindowRect(dlg.label.GetSafeHwnd(), &rcLabel);
    ::GetWindowRect(dlg.check.GetSafeHwnd(), &rcCheck);
    ::GetWindowRect(h, &rcDlg);
    return std::vector<COLORREF>{
        WindowPixelAt(h, {rcDlg.left + 40, rcDlg.top + 1}),         // caption
        WindowPixelAt(h, {rcEdit.right - 8, rcEdit.top + 8}),       // edit background
        WindowPixelAt(h, {rcLabel.right - 4, rcLabel.bottom - 4}),  // label background
        WindowPixelAt(h, {rcDlg.right - 10, rcDlg.bottom - 10}),    // client
        WindowPixelAt(h, {rcCheck.left + 8, rcCheck.top + 12}),     // the checked box's image
    };
  };
  auto expect = [](const std::vector<COLORREF>& px, const ThemeColours& c) {
    // In the order of the probe's points; the two lists are matched by index.
    const uint32_t want[] = {c.caption, c.editBack, c.labelBack, c.client, c.checked};
    for (size_t i = 0; i < px.size(); ++i)
      EXPECT_TRUE(Near(px[i], Ref(want[i]))) << "probe " << i << ": " << std::hex << px[i];
  };
  {
    SCOPED_TRACE("theme A");
    expect(probe(), kThemeA);
  }
  WritePng(*CaptureWindow(h, CaptureFrom::kOwnDc), png_writer::ShotPath("od_theme_a.png"));
  // Counted under theme A and compared under theme A again, so a difference in what the two themes
  // need can't show up as a leak.
  const DWORD nGdi = GdiObjects();
  // The theme has to be loaded before the message goes out, because the controls reload from
  // whatever is loaded when they receive it.
  UseTheme(s_themeB);
  // The change message as a broadcast would bring it to the top-level dialog.
  dlg.SendMessage(g_nODChangeThemeMsg);
  {
    SCOPED_TRACE("theme B");
    expect(probe(), kThemeB);
  }
  WritePng(*CaptureWindow(h, CaptureFrom::kOwnDc), png_writer::ShotPath("od_theme_b.png"));
  // The way back tests a second reload and also leaves the suite with the theme that the other
  // tests compare against.
  UseTheme(s_themeA);
  dlg.SendMessage(g_nODChangeThemeMsg);
  {
    SCOPED_TRACE("theme A again");
    expect(probe(), kThemeA);
  }
  EXPECT_EQ(GdiObjects(), nGdi);  // reloading swaps the images, it keeps none extra
  // The check box test counts on a box that starts unchecked.
  dlg.check.SetCheck(0, TRUE);
}

TEST_F(DialogWinTest, PasswordEdit_ShowsTheThemesImageOncePerCharacter) {
  CODEdit& secret = s_themed->secret;
  std::vector<int> counts;
  // The empty text comes first and must give 0, which shows that neither the background nor the
  // border is counted as part of an image.
  for (const char* psz : {"", "abc", "abcde"}) {
    secret.SetText(psz);
    ::UpdateWindow(secret.GetSafeHwnd());
    auto shot = CaptureWindow(secret.GetSafeHwnd(), CaptureFrom::kOwnDc);
    int n = 0;
    for (int y = 0; y < shot->height(); ++y)
      for (int x = 0; x < shot->width(); ++x) n += Near(shot->Pixel(x, y), Ref(kPwdColour));
    counts.push_back(n);
  }
  // One image is 6 * 8 = 48 pixels, so three characters must give 144 and five 240. Images that
  // overlap or are cut off give less.
  const int nImage = kPwdWidth * kPwdHeight;
  EXPECT_EQ(counts, (std::vector<int>{0, 3 * nImage, 5 * nImage}));
  secret.SetText("");
}

// ---- the caption strip on its own -------------------------------------------------------------

struct PlaceCase {
  int y;     // of the close button's position
  int nTop;  // where the button's top lands
};

TEST_F(DialogWinTest, Dialog_CarriesTheLibrarysPropertyAndOneNamedAfterItsClass) {
  const HWND h = s_themed->GetSafeHwnd();
  EXPECT_EQ(::GetPropA(h, "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
  // Only its presence is checked; the value is left open.
  EXPECT_NE(::GetPropA(h, "CODDialog"), nullptr);
}

TEST_F(DialogWinTest, Caption_ATitleThereIsNoMemoryForIsRefusedAndTheDialogGoesOn) {
  char szTitle[128] = "";
  s_themed->GetWindowText(szTitle, sizeof szTitle);
  // Built before the allocation limit is in force, as it is larger than the limit itself.
  const std::string strBig(200000, 'x');
  {
    test_allocations::FailFrom fail(100000);
    EXPECT_EQ(s_themed->SendMessage(WM_SETTEXT, 0, LPARAM(strBig.c_str())), FALSE);
  }
  // Outside the block allocations work again. This also restores the shared dialog's title, and
  // the cell read below shows that the refused text left nothing behind.
  EXPECT_EQ(s_themed->SendMessage(WM_SETTEXT, 0, LPARAM(szTitle)), TRUE);
  ODTextCell cell;
  s_themed->GetCaption().GetTitle().GetCell(0, 0, cell);
  EXPECT_EQ(cell.strText, szTitle);
}

TEST_F(DialogWinTest, Caption_ButtonTopFollowsItsPositionRule) {
  const ODDialogCaptionSettings saved = g_odDialogCaption;
  const RECT caption = {0, 0, 200, kCaptionHeight};
  // 200 - 4 - 8 = 188, the middle of a button that covers columns 180 to 195.
  const int x = caption.right - kCloseGap - kCloseWidth / 2;
  // With a caption 24 high and a button 14 high, the tops are (24 - 14) / 2 = 5, then 24 - 4 = 20,
  // then 2.
  const PlaceCase cases[] = {
      {CODDialogCaption::kCentred, (kCaptionHeight - kCloseHeight) / 2},
      {-4, kCaptionHeight - 4},  // measured up from the bottom
      {2, 2},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y);
    g_odDialogCaption.ptTitleExitBtn = {kCloseGap, c.y};
    // A new strip for each case, made after the setting has changed, so nothing is carried over
    // from the case before. It works without a window, on the rectangle alone.
    CODDialogCaption strip;
    strip.SetStyle(WS_SYSMENU);
    strip.ApplyTheme(nullptr);
    // A hit on the top row and a miss one row higher pin the top exactly. The last point, at
    // column 172, lies left of the button.
    EXPECT_EQ(strip.HitTest(caption, {x, c.nTop}), OD_CAPTION_CLOSE);
    EXPECT_EQ(strip.HitTest(caption, {x, c.nTop - 1}), OD_CAPTION_NONE);
    EXPECT_EQ(strip.HitTest(caption, {x - kCloseWidth, c.nTop}), OD_CAPTION_NONE);
  }
  g_odDialogCaption = saved;
}

TEST_F(DialogWinTest, Caption_WithoutImagesHasNoButtonsAndNoRegion) {
  const ODDialogCaptionSettings saved = g_odDialogCaption;
  // An empty text stands for no image. The style below still asks for all the buttons, so it is
  // the lack of images that must keep them away.
  g_odDialogCaption.szTitleCenterImg[0] = '\0';
  g_odDialogCaption.szTitleExitBtnImg[0] = '\0';
  g_odDialogCaption.nTitleBkMode = 0;
  CODDialogCaption strip;
  strip.SetStyle(WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
  strip.ApplyTheme(nullptr);
  const RECT caption = {0, 0, 200, kCaptionHeight};
  // Steps of 4 are fine enough to land several times on a button as wide as the theme's.
  for (int x = 0; x < 200; x += 4) EXPECT_EQ(strip.HitTest(caption, {x, 12}), OD_CAPTION_NONE);
  EXPECT_EQ(strip.GetRegion(caption), nullptr);
  EXPECT_EQ(strip.GetImageHeight(), 0);
  g_odDialogCaption = saved;
}

TEST_F(DialogWinTest, Caption_TransparentRowOfItsImageIsCutFromTheWindow) {
  const ODDialogCaptionSettings saved = g_odDialogCaption;
  // Image 6 is the caption whose top row is magenta, and the strip leaves that colour out.
  std::snprintf(g_odDialogCaption.szTitleCenterImg, OD_SPEC_TEXT_SIZE, "0,6,0");
  CODDialogCaption strip;
  strip.SetStyle(WS_SYSMENU);
  strip.ApplyTheme(nullptr);
  const RECT caption = {0, 0, 200, kCaptionHeight};
  HRGN hCut = strip.GetRegion(caption);
  ASSERT_NE(hCut, nullptr);
  RECT box;
  ::GetRgnBox(hCut, &box);
  EXPECT_EQ(box.top, 0);
  // A region's box excludes its bottom edge, so a cut of row 0 alone ends at 1. It is 200 wide
  // although the image is only 8, because the image is repeated along the caption.
  EXPECT_EQ(box.bottom, 1);  // only the keyed top row
  EXPECT_EQ(box.right - box.left, 200);
  ::DeleteObject(hCut);
  g_odDialogCaption = saved;
}

// ---- the button under the real mouse ----------------------------------------------------

TEST_F(DialogWinTest, Button_RealMouseWalksNormalHoverPressedAndClicks) {
  CThemedDialog& dlg = *s_themed;
  ::SetForegroundWindow(dlg.GetSafeHwnd());
  dlg.commands.clear();
  const HWND hPush = dlg.push.GetSafeHwnd();
  RECT rc;
  ::GetWindowRect(hPush, &rc);
  struct Step {
    const char* pszName;
    std::function<void()> act;
    ODButtonFace face;
    // Pointers to members let a step name a colour without fixing the theme; the checks below
    // apply them to theme A.
    uint32_t ThemeColours::*back;
    uint32_t ThemeColours::*edge;  // the top-left corner: raised or sunken
  };
  // The order matters, since each step starts from where the last one left the mouse and its
  // button. Only the press turns the corner dark, and letting go over the button returns it to
  // hover and not to normal.
  const Step steps[] = {
      {"away", [&] { real_mouse::MoveTo(rc.left - 30, rc.bottom + 30); }, ODButtonFace::kNormal,
       &ThemeColours::buttonOut, &ThemeColours::edgeLight},
      {"over", [&] { real_mouse::MoveTo(rc.left + 20, rc.top + 12); }, ODButtonFace::kHover,
       &ThemeColours::buttonIn, &ThemeColours::edgeLight},
      {"down", [] { real_mouse::LeftDown(); }, ODButtonFace::kPressed, &ThemeColours::buttonIn,
       &ThemeColours::edgeDark},
      {"up", [] { real_mouse::LeftUp(); }, ODButtonFace::kHover, &ThemeColours::buttonIn,
       &ThemeColours::edgeLight},
      {"away again", [&] { real_mouse::MoveTo(rc.left - 30, rc.bottom + 30); },
       ODButtonFace::kNormal, &ThemeColours::buttonOut, &ThemeColours::edgeLight},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.pszName);
    step.act();
    // The mouse messages must be handled and the button repainted first, as the face and the
    // pixels below are those of its last painting.
    PumpUntil([] { return false; }, 50);
    ::UpdateWindow(hPush);
    EXPECT_EQ(dlg.push.GetLastFace(), step.face);
    // (4, 4) lies inside the edge and away from the text in the middle, while (0, 0) is on the
    // edge itself.
    const COLORREF back = WindowPixel(hPush, 4, 4);
    const COLORREF edge = WindowPixel(hPush, 0, 0);
    EXPECT_TRUE(Near(back, Ref(kThemeA.*step.back))) << std::hex << back;
    EXPECT_TRUE(Near(edge, Ref(kThemeA.*step.edge))) << std::hex << edge;
  }
  // The whole walk must give a single click, from letting go over the button.
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{CThemedDialog::kIdPush}));
}

TEST_F(DialogWinTest, Button_DisabledTakesNoClickAndACheckBoxShowsTheThemesImage) {
  CThemedDialog& dlg = *s_themed;
  ::SetForegroundWindow(dlg.GetSafeHwnd());
  dlg.commands.clear();
  dlg.push.EnableWindow(FALSE);
  // Nothing is checked right here; a click that got through would appear as an extra id in the
  // command list compared below.
  ClickChild(&dlg.push);
  ::UpdateWindow(dlg.push.GetSafeHwnd());
  EXPECT_EQ(dlg.push.GetLastFace(), ODButtonFace::kDisabled);
  // The button is shared and must be usable again for the other tests.
  dlg.push.EnableWindow(TRUE);
  std::vector<COLORREF> boxes;
  for (int i = 0; i < 2; ++i) {
    // Apart by more than the double-click time: two single clicks.
    PumpUntil([] { return false; }, UINT(::GetDoubleClickTime()) + 100);
    ClickChild(&dlg.check);
    PumpUntil([] { return false; }, 50);
    ::UpdateWindow(dlg.check.GetSafeHwnd());
    // The same point in the box that the theme change test reads: the first click must bring the
    // image up, the second must take it away.
    boxes.push_back(WindowPixel(dlg.check.GetSafeHwnd(), 8, 12));
  }
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{CThemedDialog::kIdCheck, CThemedDialog::kIdCheck}));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(Near(boxes[0], Ref(kThemeA.checked))) << std::hex << boxes[0];
  EXPECT_FALSE(Near(boxes[1], Ref(kThemeA.checked))) << std::hex << boxes[1];
  EXPECT_EQ(dlg.check.GetCheck(), 0);
}

}  // namespace
