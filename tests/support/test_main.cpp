// Test entry point. Under Wine the output goes to a Unix pipe: binary mode keeps
// "\r" out of it, so the output reads clean.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Test programs share one display. With the pointer over a test's window,
  // every window another program shows or hides around it brings that window a
  // real mouse move, which overrides the moves the test sends itself: the
  // pointer waits in the screen's last corner, where no test window lies.
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
