// Commands over any window: destroy.
#include "tests/tools/window_probe/probe.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Parses the second word as a hexadecimal handle and destroys that window; a missing word gives a
// null handle, which gets the error reply.
void RunDestroy(const ProbeLine& line) {
  HWND hWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(
      std::strtoull(line.words.size() > 1 ? line.words[1].c_str() : "0", nullptr, 16)));
  if (!::IsWindow(hWnd)) {
    Say("error destroy no window");
    return;
  }
  ::DestroyWindow(hWnd);
  Say("ok");
}

}  // namespace

ZQ_PROBE_COMMAND("destroy", &RunDestroy);
