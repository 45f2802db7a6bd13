#include "table/app/game_view_pane.h"

#include "framework/services/zq_file_utils.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/view/game_view.h"

IMPLEMENT_DYNCREATE(CGameViewPane, CView)

BEGIN_MESSAGE_MAP(CGameViewPane, CView)
  ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CGameViewPane::~CGameViewPane() = default;

int CGameViewPane::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  auto* pDoc = dynamic_cast<CZendralDoc*>(GetDocument());
  if (!pDoc) return -1;
  m_pGameView = std::make_unique<CGameView>(pDoc);
  CZendralApp* pApp = ZQGetApp();
  const std::string strSkin = pApp ? std::string(pApp->GetSkinFolder()) : std::string();
  // Pictures missing from the skin come from the installation's folder; the
  // program's own stands in while the profile names none.
  std::string strFallback = pApp ? std::string(pApp->GetProfilePath()) : std::string();
  if (strFallback.empty()) strFallback = ZQGetProgramFolder();
  const RECT rc = {0, 0, lpcs->cx > 0 ? lpcs->cx : 1, lpcs->cy > 0 ? lpcs->cy : 1};
  if (!m_pGameView->Create(m_hWnd, rc, strSkin, strFallback)) return -1;
  pDoc->m_pView = m_pGameView.get();
  return 0;
}

void CGameViewPane::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_pGameView) m_pGameView->OnInitialUpdate();
}

BOOL CGameViewPane::OnCmdMsg(WPARAM wParam, LPARAM lParam) {
  // Menu and accelerator commands only: a control's notification is its own.
  const bool bCommand = lParam == 0 && HIWORD(wParam) <= 1;
  if (bCommand && m_pGameView && m_pGameView->OnViewCommand(LOWORD(wParam))) return TRUE;
  return CView::OnCmdMsg(wParam, lParam);
}

void CGameViewPane::OnPrint(CDCHandle* pDC, SIZE sizePage) {
  if (!m_pGameView) return;
  HBITMAP hbm = m_pGameView->ComposeClient();
  if (!hbm) return;
  BITMAP bm = {};
  ::GetObjectA(hbm, sizeof bm, &bm);
  if (bm.bmWidth > 0 && bm.bmHeight > 0) {
    // The table's shape kept: as wide as the page, or as high.
    SIZE out{sizePage.cx, ::MulDiv(sizePage.cx, bm.bmHeight, bm.bmWidth)};
    if (out.cy > sizePage.cy)
      out = SIZE{::MulDiv(sizePage.cy, bm.bmWidth, bm.bmHeight), sizePage.cy};
    HDC hMem = ::CreateCompatibleDC(*pDC);
    const HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    ::SetStretchBltMode(*pDC, HALFTONE);
    ::StretchBlt(*pDC, 0, 0, out.cx, out.cy, hMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  ::DeleteObject(hbm);
}

void CGameViewPane::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_pGameView && m_pGameView->GetSafeHwnd())
    ::MoveWindow(m_pGameView->GetSafeHwnd(), 0, 0, cx, cy, TRUE);
}

void CGameViewPane::OnDestroy() {
  // The document outlives its views: it must not reach the view once it goes.
  if (auto* pDoc = dynamic_cast<CZendralDoc*>(GetDocument()))
    if (pDoc->m_pView == m_pGameView.get()) pDoc->m_pView = nullptr;
  CView::OnDestroy();
}
