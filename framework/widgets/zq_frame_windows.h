// The framework windows behind the game frame and the connection's web
// notice: the frame's About item runs the framework About dialog, and pushed
// pages (message 585) show in the real web notice. The program installs them
// at start-up (after or instead of ZQInstallFrameworkWindows).
#pragma once

#include "framework/widgets/zq_framework_windows.h"

// The framework factory, with pushed pages shown in CZQWebNoticeDlg.
class CZQFrameNetWindowFactory : public CZQNetWindowFactory {
 public:
  std::unique_ptr<IZQWebNotice> CreateWebNotice(CWnd* pParent) override;
};

// ZQInstallFrameworkWindows, the web-notice factory and the frame's About dialog.
void ZQInstallFrameWindows();
