// Commands of the owner-draw library: the theme and the skinned scroll bar.
//   odinit [PATH [MODE]]  -> msgbox TEXT (per failure box), result N
//                             (no PATH: the sample theme of the build tree)
//   theme SECTION KEY     -> value N / color R G B / point X Y ok|fail / text VALUE
//   scroll MIN MAX PAGE   -> hwnd 0xHEX: a vertical bar on a host window, shown; the host
//                             answers each notification (vscroll CODE POS) by moving
//                             the bar, so the track can be held with the mouse
//   scrollpos N           -> pos P, the position stored after SetScrollPos(N)
#include "odctrl/od_class_settings.h"
#include "odctrl/od_scrollbar.h"
#include "odctrl/od_theme_wnd.h"
#include "tests/tools/window_probe/probe.h"

#include "framework/services/zq_msgbox.h"

#include <memory>
#include <string>

namespace {

// Failure boxes of the theme are printed, not shown: the probe is driven by a program.
class PrintingBoxes : public IZQMessageBoxHost {
 public:
  PrintingBoxes() { m_pPrevious = ZQSetMessageBoxHost(this); }
  ~PrintingBoxes() override { ZQSetMessageBoxHost(m_pPrevious); }
  PrintingBoxes(const PrintingBoxes&) = delete;
  PrintingBoxes& operator=(const PrintingBoxes&) = delete;
  int Show(const char* pszText, UINT, UINT nStyle, int, char** ppszAnswer) override {
    Say(std::string("msgbox ") + (pszText ? pszText : ""));
    if (ppszAnswer) *ppszAnswer = nullptr;
    return ZQDefaultResult(nStyle);
  }

 private:
  IZQMessageBoxHost* m_pPrevious;
};

std::string ProgramFolder() {
  char module[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string s(module);
  return s.substr(0, s.rfind('\\') + 1);
}

void RunOdInit(const ProbeLine& line) {
  const std::string path = line.words.size() > 1
                               ? line.words[1]
                               : ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini";
  PrintingBoxes boxes;
  Say("result " + std::to_string(ODCtrlInit(path.c_str(), int(line.Number(2, OD_THEME_FILE)))));
}

void RunTheme(const ProbeLine& line) {
  if (line.words.size() < 3) {
    Say("error theme SECTION KEY");
    return;
  }
  const char* section = line.words[1].c_str();
  const char* key = line.words[2].c_str();
  const int value = ODThemeGetValue(section, key, 0);
  Say("value " + std::to_string(value));
  const COLORREF cr = COLORREF(value);
  Say("color " + std::to_string(GetRValue(cr)) + " " + std::to_string(GetGValue(cr)) + " " +
      std::to_string(GetBValue(cr)));
  int x = 0, y = 0;
  const BOOL ok = ODThemeGetPoint(section, key, &x, &y);
  Say("point " + std::to_string(x) + " " + std::to_string(y) + (ok ? " ok" : " fail"));
  char text[256] = {};
  ODThemeGetString(section, key, "", text, sizeof text);
  Say(std::string("text ") + text);
}

constexpr UINT kProbeBarId = 29749;

// The host of the probe's bar: it moves the bar as a scrolling window would.
class CProbeBarHost : public CWnd {
 public:
  CODScrollBarCtrl m_bar;

  BOOL Make() {
    return CreateEx(0,
                    AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                    "scroll", WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80, 120, 260, nullptr,
                    nullptr) &&
           m_bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{40, 10, 56, 210}, this, kProbeBarId);
  }

 protected:
  void OnVScroll(UINT nSBCode, UINT nPos, CWnd*) override {
    int nMin = 0, nMax = 0;
    m_bar.GetScrollRange(&nMin, &nMax);
    SCROLLINFO si = {sizeof si, SIF_PAGE, 0, 0, 0, 0, 0};
    m_bar.GetScrollInfo(&si, SIF_PAGE);
    int pos = m_bar.GetScrollPos();
    switch (nSBCode) {
      case SB_LINEUP:
        pos -= 1;
        break;
      case SB_LINEDOWN:
        pos += 1;
        break;
      case SB_PAGEUP:
        pos -= int(si.nPage);
        break;
      case SB_PAGEDOWN:
        pos += int(si.nPage);
        break;
      case SB_THUMBTRACK:
        pos = int(short(nPos));
        break;
      case SB_TOP:
        pos = nMin;
        break;
      case SB_BOTTOM:
        pos = nMax;
        break;
      default:
        break;
    }
    m_bar.SetScrollPos(pos, TRUE);
    Say("vscroll " + std::to_string(nSBCode) + " " + std::to_string(m_bar.GetScrollPos()));
  }
};

std::unique_ptr<CProbeBarHost>& Host() {
  static std::unique_ptr<CProbeBarHost> host;
  return host;
}

void RunScroll(const ProbeLine& line) {
  if (line.words.size() < 4) {
    Say("error scroll MIN MAX PAGE");
    return;
  }
  if (!Host()) {
    Host() = std::make_unique<CProbeBarHost>();
    if (!Host()->Make()) {
      Host().reset();
      Say("error scroll window");
      return;
    }
    // The sample theme's skin when the theme is loaded.
    if (HBITMAP skin = ODThemeGetImage(g_odSBContainer.nScrollImageID, kODImageType)) {
      BITMAP bm = {};
      ::GetObjectA(skin, sizeof bm, &bm);
      Host()->m_bar.SetSkinBitmap(TRUE, skin);
      Host()->m_bar.BuildPartTable(bm.bmWidth / 9, bm.bmHeight / 3, bm.bmWidth / 9,
                                   bm.bmHeight / 3);
    }
  }
  SCROLLINFO si = {sizeof si,
                   SIF_RANGE | SIF_PAGE,
                   int(line.Number(1)),
                   int(line.Number(2)),
                   UINT(line.Number(3)),
                   0,
                   0};
  Host()->m_bar.SetScrollInfo(&si, TRUE);
  Say("hwnd " + ProbeHex(Host()->m_bar.GetSafeHwnd()));
}

void RunScrollPos(const ProbeLine& line) {
  if (!Host() || line.words.size() < 2) {
    Say("error scrollpos N (after scroll)");
    return;
  }
  Host()->m_bar.SetScrollPos(int(line.Number(1)), TRUE);
  Say("pos " + std::to_string(Host()->m_bar.GetScrollPos()));
}

}  // namespace

ZQ_PROBE_COMMAND("odinit", &RunOdInit);
ZQ_PROBE_COMMAND("theme", &RunTheme);
ZQ_PROBE_COMMAND("scroll", &RunScroll);
ZQ_PROBE_COMMAND("scrollpos", &RunScrollPos);
