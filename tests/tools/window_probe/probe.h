// window_probe: real framework windows on the display, driven line by line.
// Each area registers its commands in its own probe_*.cpp file:
//   ZQ_PROBE_COMMAND("clock", &RunClock);
// A handler answers with Say() lines (tests/tools/console_io.h). The loop keeps
// pumping messages between commands, so another program can drive the windows.
#pragma once

#include "tests/tools/console_io.h"

#include <windows.h>

#include <string>
#include <vector>

struct ProbeLine {
  std::string text;                // the line as typed
  std::vector<std::string> words;  // split at blanks; words[0] is the command
  // The text after the first nWords words, blanks inside kept.
  std::string Rest(size_t nWords) const;
  // words[i] as a number (decimal, or hex with 0x); nDefault when absent or bad.
  long Number(size_t i, long nDefault = 0) const;
  unsigned long Hex(size_t i, unsigned long nDefault = 0) const;  // hex without 0x too
};

using ProbeHandler = void (*)(const ProbeLine&);

struct ProbeCommand {
  ProbeCommand(const char* pszName, ProbeHandler pfn);
};
#define ZQ_PROBE_CONCAT2(a, b) a##b
#define ZQ_PROBE_CONCAT(a, b) ZQ_PROBE_CONCAT2(a, b)
#define ZQ_PROBE_COMMAND(name, fn) \
  static const ProbeCommand ZQ_PROBE_CONCAT(s_probeCommand, __LINE__)(name, fn)

// "0x" and the handle in hex, as the probe prints windows.
std::string ProbeHex(const void* p);
inline std::string ProbeHex(HWND h) { return ProbeHex(static_cast<const void*>(h)); }
// "\n" in a typed text becomes a line feed; "\\" a backslash.
std::string ProbeUnescape(const std::string& s);
// Pumps window messages until fnDone() is true (for commands that wait).
template <class Done>
void ProbePumpUntil(Done fnDone) {
  MSG msg;
  while (!fnDone()) {
    if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
}
