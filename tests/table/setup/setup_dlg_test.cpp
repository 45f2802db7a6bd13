// The setup dialog the table's setup button opens: the skinned look "Setup" with
// its image buttons, the radios clicked with the real mouse, and what confirming
// or cancelling leaves in the document, the sound calls and "sound.ini".
#include "tests/table/setup/setup_fixture.h"

#include "table/view/setup_run.h"
#include "tests/support/real_mouse.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

GameViewFixture::Shared* GameViewFixture::s = nullptr;

namespace {

// The sample theme's look "Setup" (tools/art/dialog_theme.py): the body of its
// background and the first frames of its two button strips; hover is lighter.
constexpr COLORREF kSetupBody = RGB(70, 150, 120);
constexpr COLORREF kSetupCaption = RGB(40, 110, 90);
constexpr COLORREF kOkNormal = RGB(40, 170, 110);
constexpr COLORREF kOkHover = RGB(50, 212, 138);
constexpr COLORREF kCancelNormal = RGB(170, 90, 40);

struct Switches {
  int nSound, nGif, nMusic;
};

RECT ItemRect(HWND hDlg, UINT nId) {
  RECT rc = {};
  ::GetWindowRect(::GetDlgItem(hDlg, int(nId)), &rc);
  return rc;
}

// A click of the real mouse a few pixels inside the item's left edge (on a
// radio's circle, inside a button's frame).
void Click(HWND hDlg, UINT nId) {
  const RECT rc = ItemRect(hDlg, nId);
  real_mouse::MoveTo(rc.left + 5, (rc.top + rc.bottom) / 2);
  real_mouse::LeftDown();
  real_mouse::LeftUp();
}

// The dialog a close click was sent to; a dialog still shown 5 s later is
// cancelled (and counted), so a failing case does not hang the program.
HWND g_hClosing = nullptr;
int g_nForcedCloses = 0;

void CALLBACK ForceClose(HWND, UINT, UINT_PTR nTimer, DWORD) {
  ::KillTimer(nullptr, nTimer);
  if (g_hClosing && ::IsWindow(g_hClosing) && ::IsWindowVisible(g_hClosing)) {
    ++g_nForcedCloses;
    ::PostMessageA(g_hClosing, WM_COMMAND, IDCANCEL, 0);
  }
  g_hClosing = nullptr;
}

// Ends the dialog: the real mouse on a button (nHow its id), on the caption's
// close button, or the Escape key; the modal loop ends once the watch that
// called us returns.
constexpr UINT kByCaptionClose = 0x10000;
constexpr UINT kByEscape = 0x10001;
constexpr COLORREF kCaptionClose = RGB(200, 40, 40);  // titleclose.bmp's first frame

void CloseBy(HWND hDlg, UINT nHow) {
  if (nHow == kByEscape) {
    ::SetForegroundWindow(hDlg);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof in[0]);
  } else if (nHow == kByCaptionClose) {
    // The close button is where its picture is drawn, in the caption's right end.
    const Pixels shot = GrabWindow(hDlg);
    RECT rc;
    ::GetWindowRect(hDlg, &rc);
    for (int y = 0; y < 24 && nHow == kByCaptionClose; ++y)
      for (int x = shot.width - 1; x >= shot.width - 40; --x)
        if (Near(kCaptionClose, shot.At(x, y), 4)) {
          real_mouse::MoveTo(rc.left + x - 4, rc.top + y + 4);
          real_mouse::LeftDown();
          real_mouse::LeftUp();
          nHow = 0;
          break;
        }
    EXPECT_EQ(0u, nHow) << "no close button in the caption";
  } else {
    Click(hDlg, nHow);
  }
  g_hClosing = hDlg;
  ::SetTimer(nullptr, 0, 5000, &ForceClose);
}

std::vector<UINT> CheckedRadios(HWND hDlg) {
  std::vector<UINT> out;
  for (UINT id = IDC_ZQ_SOUND_ON; id <= IDC_ZQ_MUSIC_OFF; ++id)
    if (::IsDlgButtonChecked(hDlg, int(id)) == BST_CHECKED) out.push_back(id);
  return out;
}

// The radios the three switches show, in id order.
std::vector<UINT> RadiosOf(const Switches& sw) {
  std::vector<UINT> out = {sw.nSound ? IDC_ZQ_SOUND_ON : IDC_ZQ_SOUND_OFF,
                           sw.nGif ? IDC_ZQ_GIF_ON : IDC_ZQ_GIF_OFF,
                           sw.nMusic ? IDC_ZQ_MUSIC_ON : IDC_ZQ_MUSIC_OFF};
  std::sort(out.begin(), out.end());
  return out;
}

int CountVisibleDialogs() {
  struct Counter {
    static BOOL CALLBACK Each(HWND h, LPARAM l) {
      char cls[16] = {};
      ::GetClassNameA(h, cls, sizeof cls);
      if (::IsWindowVisible(h) && std::string(cls) == "#32770") ++*reinterpret_cast<int*>(l);
      return TRUE;
    }
  };
  int n = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), &Counter::Each, LPARAM(&n));
  return n;
}

// A pixel of the dialog's screen image, at a point given relative to an item.
COLORREF ItemPixel(const Pixels& shot, HWND hDlg, UINT nId, int dx, int dy) {
  RECT rcDlg, rc = ItemRect(hDlg, nId);
  ::GetWindowRect(hDlg, &rcDlg);
  return shot.At(rc.left - rcDlg.left + dx, rc.top - rcDlg.top + dy);
}

std::string Hex(COLORREF c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Opens the icon bar if needed, then clicks the table's setup button with the
// real mouse: the view's button-up handler runs the dialog.
int ClickTableSetupButton() {
  HWND hView = TableSetup::view().GetSafeHwnd();
  auto clickAt = [hView](const ZQRect& rc) {
    real_mouse::MoveTo(hView, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    real_mouse::LeftDown();
    real_mouse::LeftUp();
  };
  if (!TableSetup::view().m_bIconBarOpen) {
    clickAt(TableSetup::view().m_hot.rcIconToggle);
    PumpUntil([] { return !TableSetup::view().m_hot.rcSetup.IsEmpty(); }, 2000);
  }
  EXPECT_FALSE(TableSetup::view().m_hot.rcSetup.IsEmpty());
  clickAt(TableSetup::view().m_hot.rcSetup);
  return 0;
}

using SetupDialog = TableSetup;

TEST_F(SetupDialog, Opened_DrawsTheSetupLookAndLightsTheButtonUnderThePointer) {
  doc().m_bSound = doc().m_bGif = doc().m_bMusic = TRUE;
  WithBox([] { return ClickTableSetupButton(); },
          [](HWND hDlg) {
            PumpUntil([] { return false; }, 300);
            const Pixels shot = GrabWindow(hDlg);
            EXPECT_TRUE(SavePng(shot, "setup_dialog.png"));
            // The body of the nine-part background at the bottom-left corner cell, the
            // caption band at the top middle.
            EXPECT_TRUE(Near(kSetupBody, shot.At(8, shot.height - 8)))
                << Hex(shot.At(8, shot.height - 8));
            EXPECT_TRUE(Near(kSetupCaption, shot.At(shot.width / 2, 10)))
                << Hex(shot.At(shot.width / 2, 10));
            EXPECT_TRUE(Near(kOkNormal, ItemPixel(shot, hDlg, IDOK, 3, 3)))
                << Hex(ItemPixel(shot, hDlg, IDOK, 3, 3));
            EXPECT_TRUE(Near(kCancelNormal, ItemPixel(shot, hDlg, IDCANCEL, 3, 3)))
                << Hex(ItemPixel(shot, hDlg, IDCANCEL, 3, 3));
            // The image buttons take the size of one frame of their strips.
            const RECT rcOk = ItemRect(hDlg, IDOK), rcCancel = ItemRect(hDlg, IDCANCEL);
            EXPECT_EQ(65, rcOk.right - rcOk.left);
            EXPECT_EQ(66, rcCancel.right - rcCancel.left);

            const RECT rc = ItemRect(hDlg, IDOK);
            real_mouse::MoveTo(rc.left + 5, rc.top + 5);
            PumpUntil([] { return false; }, 300);
            const Pixels hover = GrabWindow(hDlg);
            EXPECT_TRUE(SavePng(hover, "setup_dialog_hover.png"));
            EXPECT_TRUE(Near(kOkHover, ItemPixel(hover, hDlg, IDOK, 3, 3)))
                << Hex(ItemPixel(hover, hDlg, IDOK, 3, 3));
            EXPECT_TRUE(Near(kCancelNormal, ItemPixel(hover, hDlg, IDCANCEL, 3, 3)));
            CloseBy(hDlg, IDCANCEL);
          });
  EXPECT_FALSE(view().m_bInSetup);
  EXPECT_EQ(0, g_nForcedCloses);
}

TEST_F(SetupDialog, SetupButtonAgainWhileOpen_OpensNoSecondDialog) {
  int nInside = 0, nAfter = 0;
  WithBox([] { return ClickTableSetupButton(); },
          [&](HWND hDlg) {
            EXPECT_TRUE(view().m_bInSetup);
            nInside = CountVisibleDialogs();
            view().OnLButtonUp(ZQPt{view().m_hot.rcSetup.left + 2, view().m_hot.rcSetup.top + 2});
            PumpUntil([] { return false; }, 200);
            nAfter = CountVisibleDialogs();
            CloseBy(hDlg, IDCANCEL);
          });
  EXPECT_EQ(1, nInside);
  EXPECT_EQ(nInside, nAfter);
  EXPECT_FALSE(view().m_bInSetup);
  EXPECT_EQ(0, g_nForcedCloses);
}

// Each case: the document's switches before, the radios clicked, the closing
// button; then the switches, "sound.ini" [SET] and the sound calls in order.
struct SetupCase {
  const char* name;
  Switches before;
  std::vector<UINT> clicks;
  UINT nClose;  // a button id, kByCaptionClose or kByEscape
  Switches after;
  bool bWritten;                   // confirmed: sound.ini holds the three values
  std::vector<std::string> calls;  // "M" stands for the music file, "C" for the click
};

TEST_F(SetupDialog, RadiosClickedThenClosed_TheDocumentSoundsAndSoundIniFollow) {
  const std::vector<SetupCase> cases = {
      {"all on, confirmed unchanged",
       {1, 1, 1},
       {},
       IDOK,
       {1, 1, 1},
       true,
       {"File C", "StopMusic M", "Music M 1"}},
      {"music off, cancelled",
       {1, 1, 1},
       {IDC_ZQ_MUSIC_OFF},
       IDCANCEL,
       {1, 1, 1},
       false,
       {"File C"}},
      {"music off, closed in the caption",
       {1, 1, 1},
       {IDC_ZQ_MUSIC_OFF},
       kByCaptionClose,
       {1, 1, 1},
       false,
       {"File C"}},
      {"sound off, Escape", {1, 1, 1}, {IDC_ZQ_SOUND_OFF}, kByEscape, {1, 1, 1}, false, {"File C"}},
      {"sound off and on again",
       {1, 1, 1},
       {IDC_ZQ_SOUND_OFF, IDC_ZQ_SOUND_ON},
       IDOK,
       {1, 1, 1},
       true,
       {"File C", "StopMusic M", "Music M 1"}},
      {"sound off, music stays",
       {1, 1, 1},
       {IDC_ZQ_SOUND_OFF},
       IDOK,
       {0, 1, 1},
       true,
       {"File C", "CloseAllMusic", "StopMusic M", "Music M 1"}},
      {"music and animations off",
       {1, 1, 1},
       {IDC_ZQ_MUSIC_OFF, IDC_ZQ_GIF_OFF},
       IDOK,
       {1, 0, 0},
       true,
       {"File C", "StopMusic M"}},
      {"all off, animations and music on",
       {0, 0, 0},
       {IDC_ZQ_GIF_ON, IDC_ZQ_MUSIC_ON},
       IDOK,
       {0, 1, 1},
       true,
       {"CloseAllMusic", "StopMusic M", "Music M 1"}},
      {"all off, confirmed unchanged",
       {0, 0, 0},
       {},
       IDOK,
       {0, 0, 0},
       true,
       {"CloseAllMusic", "StopMusic M"}},
  };
  const std::string ini = ExeDir() + "\\sound.ini";
  const std::string music(doc().m_strMusicFile);
  const std::string click = ExeDir() + "\\sound\\1.按钮音效1.wav";
  const char* const keys[3] = {"SOUND", "GIF", "MUSIC"};
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* key : keys) ::WritePrivateProfileStringA("SET", key, "7", ini.c_str());
    doc().m_bSound = c.before.nSound;
    doc().m_bGif = c.before.nGif;
    doc().m_bMusic = c.before.nMusic;
    s->sounds.calls.Clear();
    std::vector<UINT> shown;
    WithBox([] { return ClickTableSetupButton(); },
            [&](HWND hDlg) {
              shown = CheckedRadios(hDlg);
              for (UINT id : c.clicks) Click(hDlg, id);
              CloseBy(hDlg, c.nClose);
            });
    EXPECT_EQ(0, g_nForcedCloses);
    EXPECT_EQ(RadiosOf(c.before), shown);
    EXPECT_EQ(c.after.nSound, int(doc().m_bSound));
    EXPECT_EQ(c.after.nGif, int(doc().m_bGif));
    EXPECT_EQ(c.after.nMusic, int(doc().m_bMusic));
    const int expected[3] = {c.bWritten ? c.after.nSound : 7, c.bWritten ? c.after.nGif : 7,
                             c.bWritten ? c.after.nMusic : 7};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(expected[i], int(::GetPrivateProfileIntA("SET", keys[i], -1, ini.c_str())))
          << keys[i];
    std::vector<std::string> want;
    for (std::string line : c.calls) {
      if (line.compare(line.size() - 2, 2, " C") == 0) line.replace(line.size() - 1, 1, click);
      const size_t at = line.find(" M");
      if (at != std::string::npos) line.replace(at + 1, 1, music);
      want.push_back(line);
    }
    EXPECT_EQ(want, s->sounds.calls.lines);
  }
  doc().m_bSound = doc().m_bMusic = FALSE;
}

}  // namespace

namespace {

// A look whose confirm strip is missing: that button is a plain push button,
// drawn with its text and clickable, and confirming still works.
TEST_F(SetupDialog, ConfirmStripMissing_TheButtonIsAPlainPushButtonThatConfirms) {
  WriteSkinKey(kZQSetupSkinName, "IDOK", "no_such_strip.bmp");
  doc().m_bSound = doc().m_bGif = doc().m_bMusic = FALSE;
  LONG_PTR nType = -1;
  COLORREF crFace = 0;
  WithBox([] { return ClickTableSetupButton(); },
          [&](HWND hDlg) {
            PumpUntil([] { return false; }, 300);
            nType = ::GetWindowLongPtrA(::GetDlgItem(hDlg, IDOK), GWL_STYLE) & BS_TYPEMASK;
            const Pixels shot = GrabWindow(hDlg);
            EXPECT_TRUE(SavePng(shot, "setup_dialog_plain_ok.png"));
            crFace = ItemPixel(shot, hDlg, IDOK, 3, 3);
            Click(hDlg, IDC_ZQ_GIF_ON);
            CloseBy(hDlg, IDOK);
          });
  WriteSkinKey(kZQSetupSkinName, "IDOK", "btn_setup_ok.bmp");
  EXPECT_EQ(LONG_PTR(BS_PUSHBUTTON), nType);
  EXPECT_TRUE(Near(::GetSysColor(COLOR_BTNFACE), crFace)) << Hex(crFace);
  EXPECT_EQ(0, g_nForcedCloses);
  EXPECT_TRUE(doc().m_bGif);
  doc().m_bGif = FALSE;
}

}  // namespace
