// A program that starts the crash reporter the way the game does and then
// crashes on purpose.
//   crix_victim PROJECT PORT AUTO [overflow]
// "overflow" crashes by running out of stack instead of writing through a null
// pointer. Exit code 2: the reporter could not be set up; otherwise the crash's.
#include "outside/crix/crix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Crash() {
  volatile int* p = nullptr;
  *p = 1;
  std::abort();
}

// Deep enough for any stack; the volatile buffer keeps every frame.
int Overflow(int depth) {
  volatile char frame[4096];
  frame[0] = char(depth);
  if (depth == 1 << 30) return 0;  // never: the stack ends long before
  return Overflow(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: crix_victim PROJECT PORT AUTO [overflow]\n");
    return 2;
  }
  CRIX_HANDLE h = CRIX_CreateA(argv[1], "2.21.6.4", "Zendral");
  if (!h) {
    std::fprintf(stderr, "CRIX_Init() fail. CRIX_GetLastError()=%d\n", CRIX_GetLastError());
    return 2;
  }
  if (!CRIX_SetReportServerA(h, "127.0.0.1", std::atoi(argv[2])) ||
      !CRIX_SetUserIDA(h, "测试用户") || CRIX_DeleteLocalDumpFile(h, 0) < 0 ||
      !CRIX_SetAutoReport(h, std::atoi(argv[3])) || !CRIX_StartCrashHandler(h)) {
    std::fprintf(stderr, "crix_victim: set-up failed, error %d\n", CRIX_GetLastError());
    return 2;
  }
  if (argc == 5 && std::strcmp(argv[4], "overflow") == 0) std::exit(Overflow(0));
  Crash();
}
