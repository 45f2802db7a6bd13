/*
 * Supplies the wait notice to the game socket through a factory and installs the message boxes.
 */
#include "framework/widgets/zq_framework_windows.h"

#include "afx/app.h"
#include "framework/net/zq_game_socket.h"
#include "framework/widgets/zq_msgbox_host.h"
#include "framework/widgets/zq_wait_dlg.h"

std::unique_ptr<IZQNoticeWindow> CZQNetWindowFactory::CreateWaitNotice() {
  return std::make_unique<CZQWaitNotice>(AfxGetMainWnd());
}

std::unique_ptr<IZQWebNotice> CZQNetWindowFactory::CreateWebNotice(CWnd*) { return nullptr; }

void ZQInstallFrameworkWindows() {
  // Static, so the address given to the socket stays valid after this returns.
  static CZQNetWindowFactory s_factory;
  ZQInstallMessageBoxes();
  CZQGameSocket::SetWindowFactory(&s_factory);
}
