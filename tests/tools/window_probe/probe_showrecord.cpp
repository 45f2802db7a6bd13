// "showrecord": sets show_record_hook.dll's hook on every thread of the
// desktop for as long as the probe runs (see show_record_hook.cpp); answers
// "ok" once it is set. Programs started afterwards with ZQ_SHOW_RECORD in
// their environment record their windows' shows and activations.
#include "tests/tools/window_probe/probe.h"

#include <string>

namespace {

HHOOK g_hHook = nullptr;

std::string ProbeFolder() {
  char sz[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
  std::string s(sz);
  return s.substr(0, s.find_last_of('\\') + 1);
}

void RunShowRecord(const ProbeLine&) {
  if (!g_hHook) {
    HMODULE hDll = ::LoadLibraryA((ProbeFolder() + "show_record_hook.dll").c_str());
    auto pfn = hDll ? reinterpret_cast<HOOKPROC>(
                          reinterpret_cast<void*>(::GetProcAddress(hDll, "ShowRecordHook")))
                    : nullptr;
    if (pfn) g_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, pfn, hDll, 0);
  }
  Say(g_hHook ? "ok" : "error showrecord no hook");
}

}  // namespace

ZQ_PROBE_COMMAND("showrecord", &RunShowRecord);
