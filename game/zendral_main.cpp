// The game program. Start-up grows with the application object; for now it
// keeps its log and leaves at once, as it does when no lobby started it.
#include "framework/widgets/zq_frame_windows.h"
#include "game/help_scroll_bar.h"
#include "game/log_file.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CLogFile log;
  log.SetPath(CLogFile::DefaultPath());
  log.Start();
  // The real message boxes, the connection's skinned notice and web notice,
  // the frame's About dialog and the help dialog's scroll bar.
  ZQInstallFrameWindows();
  ZQInstallHelpScrollBar();
  log.End();
  return 0;
}
