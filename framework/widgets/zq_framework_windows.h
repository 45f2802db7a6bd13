// The real framework windows behind the lower folders' front ends: the
// message boxes of ZQMessageBox and friends, and the connection's skinned
// login notice. The program installs them at start-up.
#pragma once

#include "framework/net/zq_net_windows.h"

// The connection's windows: the skinned wait notice; pushed web pages are not
// shown by this factory.
class CZQNetWindowFactory : public IZQNetWindowFactory {
 public:
  std::unique_ptr<IZQNoticeWindow> CreateWaitNotice() override;
  std::unique_ptr<IZQWebNotice> CreateWebNotice(CWnd* pParent) override;
};

// Installs the message boxes and the connection's window factory.
void ZQInstallFrameworkWindows();
