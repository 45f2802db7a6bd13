// rules_probe: answers card-rule commands read from standard input, one per line,
// so that recognition and the hint search can be checked from outside (see
// probe_commands.h for the commands).
#include "tests/tools/rules_probe/probe_commands.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main() {
#ifdef _WIN32
  // Plain "\n" line ends on every platform, so the answers compare byte for byte.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  CRulesProbe probe;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string answer = probe.Answer(line);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    // Answered at once: a program may hold a conversation over a pipe.
    if (!answer.empty()) std::fflush(stdout);
  }
  std::fflush(stdout);
  return 0;
}
