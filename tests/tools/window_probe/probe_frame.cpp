// Commands of the skinned game frame and the help dialog:
//   frame W H KEY=VALUE ...   a shown CZQGameFrameWnd with those [Frame] keys
//                             ("KEY=" removes one) -> hwnd 0x... | error ...
//   lobby LPARAM              the lobby's registered message to the last frame
//                             -> lobby visible 0|1 hidden 0|1
//   button N [FILE]           adds custom caption button N (its strip FILE when the
//                             theme names none) -> button N code C at X Y
//   hit X Y                   the frame's hit code at a client point -> hit C
//   sys CMD                   WM_SYSCOMMAND (hex) to the frame -> state ...
//   state                     -> state visible V zoomed Z maxbox M buttons N
//   help KIND                 the help dialog of that kind, shown -> hwnd 0x... | error ...
#include "afx/module.h"
#include "framework/services/zq_file_utils.h"
#include "framework/skin/zq_game_frame.h"
#include "framework/skin/zq_skin_theme.h"
#include "framework/widgets/zq_frame_windows.h"
#include "framework/widgets/zq_help_dlg.h"
#include "game/help_scroll_bar.h"
#include "tests/frame/private_theme.h"
#include "tests/tools/window_probe/probe.h"

#include <memory>
#include <string>
#include <vector>

namespace {

CPrivateTheme& Theme() {
  static CPrivateTheme* s_pTheme = [] {
    if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
      AfxSetResourceHandle(hRes);
    ZQInstallFrameWindows();
    ZQInstallHelpScrollBar();
    return new CPrivateTheme;
  }();
  return *s_pTheme;
}

std::vector<std::unique_ptr<CZQGameFrameWnd>> g_frames;
std::vector<std::unique_ptr<CZQHelpDlg>> g_helps;

CZQGameFrameWnd* LastFrame() {
  return g_frames.empty() || !g_frames.back()->m_hWnd ? nullptr : g_frames.back().get();
}

std::string StateLine(CZQGameFrameWnd* pFrame) {
  return "state visible " + std::to_string(pFrame->IsWindowVisible() ? 1 : 0) + " zoomed " +
         std::to_string(pFrame->IsZoomed() ? 1 : 0) + " maxbox " +
         std::to_string((pFrame->GetStyle() & WS_MAXIMIZEBOX) ? 1 : 0) + " buttons " +
         std::to_string(pFrame->GetCaptionButtons().GetCount());
}

void RunFrame(const ProbeLine& line) {
  CPrivateTheme& theme = Theme();
  const long w = line.Number(1, -1), h = line.Number(2, -1);
  if (w <= 0 || h <= 0) {
    Say("error frame W H KEY=VALUE...");
    return;
  }
  theme.Reset();
  for (size_t i = 3; i < line.words.size(); ++i) {
    const std::string& kv = line.words[i];
    const size_t eq = kv.find('=');
    if (eq != std::string::npos)
      theme.Write("Frame", kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str());
  }
  auto frame = std::make_unique<CZQGameFrameWnd>();
  frame->m_sizeMinTrack = {100, 100};
  if (!frame->CreateEx(0, nullptr, "Zendral probe", 0, 30, 30, int(w), int(h), nullptr, nullptr)) {
    Say("error frame not created");
    return;
  }
  frame->ShowWindow(SW_SHOWNORMAL);
  frame->UpdateWindow();
  Say("hwnd " + ProbeHex(frame->m_hWnd));
  g_frames.push_back(std::move(frame));
}

void RunLobby(const ProbeLine& line) {
  CZQGameFrameWnd* pFrame = LastFrame();
  if (!pFrame) {
    Say("error lobby no frame");
    return;
  }
  pFrame->SendMessage(CZQGameFrameWnd::GetLobbyMessage(), 0, LPARAM(line.Number(1, 0)));
  Say("lobby visible " + std::to_string(pFrame->IsWindowVisible() ? 1 : 0) + " hidden " +
      std::to_string(pFrame->IsLobbyHidden() ? 1 : 0));
}

void RunButton(const ProbeLine& line) {
  CZQGameFrameWnd* pFrame = LastFrame();
  const long n = line.Number(1, 0);
  if (!pFrame || n < 1 || n > ZQ_FRAME_CUSTOM_BUTTONS) {
    Say("error button N (1..10) after frame");
    return;
  }
  const std::string key = "framesysbt_" + std::to_string(n);
  // A button the theme does not name gets the first custom button's strip.
  if (ZQSkinString("Frame", key.c_str(), FALSE).IsEmpty())
    Theme().Write("Frame", key.c_str(),
                  line.words.size() > 2 ? line.words[2].c_str() : "framebt1.bmp");
  CZQCaptionButtons& buttons = pFrame->GetCaptionButtons();
  if (!buttons.AddButton(ID_ZQ_FRAME_CUSTOM_BASE + UINT(n), "Frame", key.c_str(),
                         ZQHT_SETUP + int(n))) {
    Say("error button not added");
    return;
  }
  // A position change lays the strip out again.
  pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  pFrame->Invalidate(FALSE);
  const RECT r = buttons.GetButtonRect(buttons.GetCount() - 1);
  Say("button " + std::to_string(n) + " code " + std::to_string(ZQHT_SETUP + n) + " at " +
      std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
}

void RunHit(const ProbeLine& line) {
  CZQGameFrameWnd* pFrame = LastFrame();
  if (!pFrame) {
    Say("error hit no frame");
    return;
  }
  POINT pt = {int(line.Number(1, 0)), int(line.Number(2, 0))};
  pFrame->ClientToScreen(&pt);
  const LRESULT code = pFrame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  Say("hit " + std::to_string(long(code)));
}

void RunSys(const ProbeLine& line) {
  CZQGameFrameWnd* pFrame = LastFrame();
  if (!pFrame) {
    Say("error sys no frame");
    return;
  }
  pFrame->SendMessage(WM_SYSCOMMAND, WPARAM(line.Hex(1, 0)), 0);
  Say(StateLine(pFrame));
}

void RunState(const ProbeLine&) {
  if (CZQGameFrameWnd* pFrame = LastFrame())
    Say(StateLine(pFrame));
  else
    Say("error state no frame");
}

void RunHelp(const ProbeLine& line) {
  Theme().Reset();
  Theme().Write("ZQDLG_help", "HelpType", std::to_string(line.Number(1, 0)).c_str());
  auto dlg =
      std::make_unique<CZQHelpDlg>(nullptr, line.words.size() > 2 ? line.words[2].c_str() : "");
  if (!dlg->Create(IDD_ZQ_HELP, nullptr)) {
    Say("error help not created");
    return;
  }
  dlg->ShowWindow(SW_SHOW);
  dlg->UpdateWindow();
  Say("hwnd " + ProbeHex(dlg->m_hWnd));
  g_helps.push_back(std::move(dlg));
}

}  // namespace

ZQ_PROBE_COMMAND("frame", &RunFrame);
ZQ_PROBE_COMMAND("lobby", &RunLobby);
ZQ_PROBE_COMMAND("button", &RunButton);
ZQ_PROBE_COMMAND("hit", &RunHit);
ZQ_PROBE_COMMAND("sys", &RunSys);
ZQ_PROBE_COMMAND("state", &RunState);
ZQ_PROBE_COMMAND("help", &RunHelp);
