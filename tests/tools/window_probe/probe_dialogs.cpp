// Commands of the skinned dialogs and message boxes:
//   dialog W H KEY=VALUE ...     a modeless skinned dialog with a fresh skin section
//   msgbox | plainbox | inputbox STYLE SECONDS TEXT...
//   about, wait TEXT...
#include "afx/module.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_msgbox.h"
#include "framework/services/zq_theme.h"
#include "framework/skin/zq_skin_dialog.h"
#include "framework/skin/zq_skin_theme.h"
#include "framework/widgets/zq_about_dlg.h"
#include "framework/widgets/zq_framework_windows.h"
#include "framework/widgets/zq_msgbox_host.h"
#include "framework/widgets/zq_wait_dlg.h"
#include "tests/tools/window_probe/probe.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kProgramIcon = 128;

// The resource library, the theme beside the probe, the real boxes: once.
void SetUp() {
  // The flag is set before the work, so a resource library that fails to load is not tried again
  // by later commands; the theme paths and the boxes are still set up.
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
    AfxSetResourceHandle(hRes);
  SetupThemePaths("Zendral", nullptr);
  ZQInstallFrameworkWindows();
}

// A dialog template of a borderless popup without controls.
struct EmptyTemplate {
  DLGTEMPLATE dlg;
  // Three zero words must follow the header directly: no menu, the standard dialog class, an empty
  // title. The style has no DS_SETFONT, so no font data follows them.
  WORD menu, windowClass, title;
};

class CProbeDialog : public CZQSkinDialog {
 public:
  explicit CProbeDialog(const std::string& skin) : CZQSkinDialog(0, nullptr) {
    // The skin name is set in the constructor, so it is in place before CreateEmpty() makes the
    // window.
    SetSkinName(skin.c_str());
  }
  BOOL CreateEmpty() {
    static EmptyTemplate s_template = {{WS_POPUP, 0, 0, 0, 0, 100, 50}, 0, 0, 0};
    return CreateIndirect(&s_template.dlg, nullptr, ::GetModuleHandleA(nullptr));
  }
};

// Keeps the modeless dialogs, the about box included, alive after their handler returns; otherwise
// the unique_ptr would destroy the object behind a window still on show.
std::vector<std::unique_ptr<CZQSkinDialog>> g_dialogs;
std::vector<std::unique_ptr<CZQWaitDlg>> g_waits;

void RunDialog(const ProbeLine& line) {
  SetUp();
  const long w = line.Number(1, -1), h = line.Number(2, -1);
  if (w <= 0 || h <= 0) {
    Say("error dialog W H KEY=VALUE...");
    return;
  }
  static int s_nSkin = 0;
  // Counter and process id keep the sections apart: the third dialog of process 4120 reads
  // "Probe3_4120" and sees no keys of the first two.
  const std::string skin =
      "Probe" + std::to_string(++s_nSkin) + "_" + std::to_string(::GetCurrentProcessId());
  const std::string section = ZQ_SKIN_SECTION_PREFIX + skin;
  for (size_t i = 3; i < line.words.size(); ++i) {
    const std::string& kv = line.words[i];
    // Splits at the first '=', so "A=b=c" stores "b=c" under A. "A=" stores an empty value, and a
    // word without '=' is skipped.
    const size_t eq = kv.find('=');
    if (eq == std::string::npos) continue;
    ::WritePrivateProfileStringA(section.c_str(), kv.substr(0, eq).c_str(),
                                 kv.substr(eq + 1).c_str(), ZQGetThemeFile());
  }
  auto dlg = std::make_unique<CProbeDialog>(skin);
  if (!dlg->CreateEmpty()) {
    Say("error dialog not created");
    return;
  }
  // The template's 100 by 50 are dialog units; the real size is set here in pixels.
  dlg->SetWindowPos(nullptr, 40, 40, int(w), int(h), SWP_NOZORDER);
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->UpdateWindow();
  Say("hwnd " + ProbeHex(dlg->m_hWnd));
  g_dialogs.push_back(std::move(dlg));
}

// Says "shown 0x..." once a new dialog window of this thread is visible.
std::set<HWND> g_known;
UINT_PTR g_nWatch = 0;

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::set<HWND>*>(lParam)->insert(hWnd);
  return TRUE;
}

// RunBox is blocked inside the box call while this runs, so the timer reaches it through the box's
// own message loop. Windows in g_known, such as dialogs left open by earlier commands, are passed
// over.
void CALLBACK WatchForBox(HWND, UINT, UINT_PTR, DWORD) {
  std::set<HWND> now;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectWindow, LPARAM(&now));
  for (HWND h : now) {
    char cls[16] = {};
    ::GetClassNameA(h, cls, sizeof cls);
    if (!g_known.count(h) && ::IsWindowVisible(h) && std::string(cls) == "#32770") {
      ::KillTimer(nullptr, g_nWatch);
      // Zero tells StopWatching() that the timer is already gone.
      g_nWatch = 0;
      Say("shown " + ProbeHex(h));
      return;
    }
  }
}

void WatchForNextBox() {
  g_known.clear();
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectWindow, LPARAM(&g_known));
  // Without a window the timer gets its id from the system, so the returned value must be kept to
  // kill it.
  g_nWatch = ::SetTimer(nullptr, 0, 50, &WatchForBox);
}

// Still needed when the box closes before a tick has seen it; then no "shown" line is printed.
void StopWatching() {
  if (g_nWatch) ::KillTimer(nullptr, g_nWatch);
  g_nWatch = 0;
}

void RunBox(const ProbeLine& line, bool bPlain, bool bAnswer) {
  SetUp();
  // The style is read as hex even without 0x: "msgbox 24 5 Hi" gives style 0x24, 5 seconds and the
  // text "Hi".
  const UINT style = UINT(line.Hex(1, 0));
  const int seconds = int(line.Number(2, 0));
  const std::string text = ProbeUnescape(line.Rest(3));
  char* answer = nullptr;
  WatchForNextBox();
  int result = 0;
  if (bPlain)
    result = ZQShowBox(ZQBoxLook::Plain, text.c_str(), style, seconds, bAnswer ? &answer : nullptr);
  else if (bAnswer)
    result = ZQInputBox(text.c_str(), style, seconds, &answer);
  else
    result = ZQMessageBox(text.c_str(), style, seconds);
  StopWatching();
  Say("result " + std::to_string(result));
  if (bAnswer) {
    Say(std::string("answer ") + (answer ? answer : "-"));
    // The answer belongs to the caller and is released with free(); it may be null, which prints
    // as "-".
    std::free(answer);
  }
}

void RunMsgBox(const ProbeLine& line) { RunBox(line, false, false); }
void RunInputBox(const ProbeLine& line) { RunBox(line, false, true); }
void RunPlainBox(const ProbeLine& line) { RunBox(line, true, false); }

void RunAbout(const ProbeLine&) {
  SetUp();
  auto dlg = std::make_unique<CZQAboutDlg>(kProgramIcon);
  if (!dlg->Create(IDD_ZQ_ABOUT, nullptr)) {
    Say("error about not created");
    return;
  }
  dlg->ShowWindow(SW_SHOW);
  dlg->UpdateWindow();
  Say("hwnd " + ProbeHex(dlg->m_hWnd));
  g_dialogs.push_back(std::move(dlg));
}

void RunWait(const ProbeLine& line) {
  SetUp();
  auto dlg = std::make_unique<CZQWaitDlg>();
  dlg->ShowText(ProbeUnescape(line.Rest(1)).c_str(), FALSE);
  // ShowText() is the call that makes the window here, so success can only be checked after it.
  if (!dlg->IsCreated()) {
    Say("error wait not created");
    return;
  }
  Say("hwnd " + ProbeHex(dlg->m_hWnd));
  g_waits.push_back(std::move(dlg));
}

}  // namespace

ZQ_PROBE_COMMAND("dialog", &RunDialog);
ZQ_PROBE_COMMAND("msgbox", &RunMsgBox);
ZQ_PROBE_COMMAND("inputbox", &RunInputBox);
ZQ_PROBE_COMMAND("plainbox", &RunPlainBox);
ZQ_PROBE_COMMAND("about", &RunAbout);
ZQ_PROBE_COMMAND("wait", &RunWait);
