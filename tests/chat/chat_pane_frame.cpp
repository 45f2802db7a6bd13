/*
 * Builds the frame, document and panes for the chat pane's test and gives the test access to them
 * through the app's main window. The template has to be added before a document is opened, as that
 * creates the frame. Without a CMainFrame as main window, the lookups give null or 0 and the
 * actions do nothing.
 */
#include "tests/chat/chat_pane_frame.h"

#include "afx/app.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/app/game_view_pane.h"
#include "table/chat/chat_view.h"
#include "table/frame/main_frame.h"

namespace chat_test {

void AddProgramTemplate(CWinApp* pApp) {
  // The template below names just the left view, so the right pane's class is set here first.
  CMainFrame::s_pRightPaneClass = RUNTIME_CLASS(CChatView);
  pApp->AddDocTemplate(new CSingleDocTemplate(IDR_ZQ_DOC_TEMPLATE, RUNTIME_CLASS(CZendralDoc),
                                              RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CGameViewPane)));
}

// The checked cast lets the static_casts below see either null or a real CMainFrame.
CWnd* Frame(CWinApp* pApp) { return pApp ? dynamic_cast<CMainFrame*>(pApp->m_pMainWnd) : nullptr; }

CWnd* FramePane(CWinApp* pApp, int nColumn) {
  auto* pFrame = static_cast<CMainFrame*>(Frame(pApp));
  return pFrame ? pFrame->m_wndSplitter.GetPane(0, nColumn) : nullptr;
}

void ShowFrame(CWinApp* pApp) {
  if (auto* pFrame = static_cast<CMainFrame*>(Frame(pApp))) {
    // Maximised, as on this screen the program starts: the whole frame is on it.
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pFrame->m_wndSplitter.RecalcPanes();
  }
}

int RightPaneWidth(CWinApp* pApp) {
  auto* pFrame = static_cast<CMainFrame*>(Frame(pApp));
  return pFrame ? ZQRightPaneWidth(pFrame->GetDisplayMode()) : 0;
}

void LoadSplitterInfo(CWinApp* pApp) {
  if (auto* pFrame = static_cast<CMainFrame*>(Frame(pApp))) pFrame->LoadSplitterInfo();
}

}  // namespace chat_test
