// The game program. Start-up grows with the application object; for now it
// keeps its log and leaves at once, as it does when no lobby started it.
#include "game/log_file.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CLogFile log;
  log.SetPath(CLogFile::DefaultPath());
  log.Start();
  log.End();
  return 0;
}
