// The game program's entry: the real message boxes and frame windows, then
// the application object's start-up, message loop and shutdown.
#include "afx/app.h"
#include "framework/controls/zq_frame_ad.h"
#include "framework/widgets/zq_frame_windows.h"
#include "game/help_scroll_bar.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  // The real message boxes, the connection's skinned notice and web notice,
  // the frame's About dialog and the help dialog's scroll bar.
  ZQInstallFrameWindows();
  ZQInstallHelpScrollBar();
  // The frame's advertisement slot holds our advertisement control.
  ZQInstallFrameAd();
  return AfxWinMain(hInstance, lpCmdLine, nCmdShow);
}
