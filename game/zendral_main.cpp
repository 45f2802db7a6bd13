// The game program. Start-up grows with the application object; for now it
// keeps its log and leaves at once, as it does when no lobby started it.
#include "framework/widgets/zq_framework_windows.h"
#include "game/log_file.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CLogFile log;
  log.SetPath(CLogFile::DefaultPath());
  log.Start();
  // The real message boxes and the connection's skinned notice.
  ZQInstallFrameworkWindows();
  log.End();
  return 0;
}
