// Commands over the hyperlink static:
//   link TEXT...   a CZQLinkStatic showing TEXT on a host window; answers
//                  "link N ADDRESS" for each link it recorded, then "hwnd 0xHEX"
//   click N        clicks link N (from 1) through the static's own hit test and
//                  button handling; "open URL" when the address went to the
//                  shell (recorded here, not opened), else "refused"
#include "tests/tools/window_probe/probe.h"

#include "framework/widgets/zq_link_static.h"

#include "afx/wnd.h"

#include <memory>
#include <string>

namespace {

constexpr UINT kLinkStaticId = 3001;

std::unique_ptr<CWnd> g_pHost;
std::unique_ptr<CZQLinkStatic> g_pLink;
std::string g_strOpened;
bool g_bOpened = false;

void RecordOpen(const char* pszAddress) {
  g_bOpened = true;
  g_strOpened = pszAddress;
}

bool EnsureHost() {
  if (g_pHost && ::IsWindow(*g_pHost)) return true;
  g_pHost = std::make_unique<CWnd>();
  return g_pHost->CreateEx(
             0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), HBRUSH(COLOR_WINDOW + 1)),
             "link host", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, 420, 220, nullptr,
             nullptr) != FALSE;
}

void RunLink(const ProbeLine& line) {
  ZQSetLinkOpener(&RecordOpen);
  if (!EnsureHost()) {
    Say("error link no host window");
    return;
  }
  if (g_pLink && ::IsWindow(*g_pLink)) g_pLink->DestroyWindow();
  g_pLink = std::make_unique<CZQLinkStatic>();
  const std::string strText = ProbeUnescape(line.Rest(1));
  if (!g_pLink->Create(strText.c_str(), WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 210),
                       g_pHost.get(), kLinkStaticId)) {
    Say("error link not created");
    return;
  }
  g_pLink->UpdateWindow();  // the link table is built at the first paint
  for (int i = 0; i < g_pLink->GetLinkCount(); ++i)
    Say("link " + std::to_string(i + 1) + " " + g_pLink->GetLink(i)->szAddress);
  Say("hwnd " + ProbeHex(g_pLink->GetSafeHwnd()));
}

void RunClick(const ProbeLine& line) {
  const long n = line.Number(1, 0);
  const CZQLinkStatic::LinkRecord* pLink =
      g_pLink && ::IsWindow(*g_pLink) ? g_pLink->GetLink(int(n - 1)) : nullptr;
  g_bOpened = false;
  if (pLink) {
    if (::GetCapture() == *g_pLink) ::ReleaseCapture();
    POINT pt{(pLink->rc.left + pLink->rc.right) / 2, (pLink->rc.top + pLink->rc.bottom) / 2};
    POINT ptScreen = pt;
    ::ClientToScreen(*g_pLink, &ptScreen);
    g_pLink->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    g_pLink->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    g_pLink->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    if (::GetCapture() == *g_pLink) ::ReleaseCapture();
  }
  Say(g_bOpened ? "open " + g_strOpened : "refused");
}

}  // namespace

ZQ_PROBE_COMMAND("link", &RunLink);
ZQ_PROBE_COMMAND("click", &RunClick);
