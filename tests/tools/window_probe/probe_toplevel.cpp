// "toplevel": every top-level window on the desktop, one line each, then
// "end". A test reads from here which windows another program shows:
//   top 0x... visible=1 title=<caption> text=<static children's texts, "|" between>
#include "tests/tools/window_probe/probe.h"

#include <string>
#include <vector>

namespace {

std::string Text(HWND hWnd) {
  char sz[512] = {};
  ::GetWindowTextA(hWnd, sz, sizeof sz);
  return sz;
}

BOOL CALLBACK AddStaticText(HWND hChild, LPARAM lParam) {
  char szClass[32] = {};
  ::GetClassNameA(hChild, szClass, sizeof szClass);
  if (lstrcmpiA(szClass, "Static") != 0) return TRUE;
  const std::string strText = Text(hChild);
  if (strText.empty()) return TRUE;
  auto* pText = reinterpret_cast<std::string*>(lParam);
  if (!pText->empty()) *pText += "|";
  *pText += strText;
  return TRUE;
}

BOOL CALLBACK AddWindow(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

void RunTopLevel(const ProbeLine&) {
  std::vector<HWND> windows;
  ::EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND hWnd : windows) {
    std::string strStatics;
    ::EnumChildWindows(hWnd, &AddStaticText, reinterpret_cast<LPARAM>(&strStatics));
    Say("top " + ProbeHex(hWnd) + " visible=" + (::IsWindowVisible(hWnd) ? "1" : "0") +
        " title=" + Text(hWnd) + " text=" + strStatics);
  }
  Say("end");
}

}  // namespace

ZQ_PROBE_COMMAND("toplevel", &RunTopLevel);
