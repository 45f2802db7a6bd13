/*
 * Builds the document template from which the tests start the program, and reads the running main
 * frame back as a set of plain pointers. OpenFrame copies what the frame holds at the moment of
 * the call, so a window made later is seen by calling again.
 */
#include "tests/table/windows/program_frame.h"

#include "afx/frame.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/app/game_view_pane.h"
#include "table/frame/main_frame.h"

CDocTemplate* MakeProgramTemplate() {
  // The pointer is static, so a class set earlier in the process would otherwise carry over to
  // this frame.
  CMainFrame::s_pRightPaneClass = nullptr;
  return new CSingleDocTemplate(IDR_ZQ_DOC_TEMPLATE, RUNTIME_CLASS(CZendralDoc),
                                RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CGameViewPane));
}

FrameWindows OpenFrame(CWnd* pMainWnd) {
  FrameWindows w;
  auto* f = dynamic_cast<CMainFrame*>(pMainWnd);
  if (!f) return w;
  w.hFrame = f->m_hWnd;
  w.pTablePane = f->m_wndSplitter.GetPane(0, 0);
  w.pHelp = f->m_pHelpDlg;
  w.pScore = f->m_pScoreDlg;
  w.pShop = f->m_pShopDlg;
  w.pBackbag = f->m_pBackbagDlg;
  w.pBuy = f->m_pBuyDlg;
  w.pStrip = f->m_pResultExDlg;
  w.pEffect = f->m_pEffectDlg;
  w.pCountEffect = f->m_pCardCountEffectDlg;
  for (int i = 0; i < 4; ++i) w.apOrnament[i] = f->m_apOrnamentDlg[i];
  w.pEffectTable = &f->m_effectTable;
  w.pEffectCount = &f->m_effectCardCount;
  w.aDecoration = f->m_aDecoration;
  w.pHelpWnd = f->m_pHelpWnd;
  w.nAboutCmd = f->m_nAboutCmdId;
  return w;
}

void RecalcFramePanes(CWnd* pMainWnd) {
  if (auto* f = dynamic_cast<CMainFrame*>(pMainWnd)) f->m_wndSplitter.RecalcPanes();
}
