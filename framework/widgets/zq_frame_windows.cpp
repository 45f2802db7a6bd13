/*
 * Connects the web notice dialog and the modal About dialog to the game socket and the game frame,
 * through a factory and a function pointer.
 */
#include "framework/widgets/zq_frame_windows.h"

#include "framework/net/zq_game_socket.h"
#include "framework/skin/zq_game_frame.h"
#include "framework/widgets/zq_about_dlg.h"
#include "framework/widgets/zq_popup_frame_dlg.h"

namespace {

void RunAbout(CWnd*, UINT nIconId) {
  CZQAboutDlg dlg(nIconId);
  dlg.DoModal();
}

}  // namespace

std::unique_ptr<IZQWebNotice> CZQFrameNetWindowFactory::CreateWebNotice(CWnd* pParent) {
  return std::make_unique<CZQWebNoticeDlg>(pParent);
}

void ZQInstallFrameWindows() {
  static CZQFrameNetWindowFactory s_factory;
  // Comes first, since it sets the base factory that the next call replaces.
  ZQInstallFrameworkWindows();
  CZQGameSocket::SetWindowFactory(&s_factory);
  ZQSetFrameAboutRunner(&RunAbout);
}
