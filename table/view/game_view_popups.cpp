// The table view's windows around the table: the notice bar it holds at its top
// centre and feeds with the echoed chat lines, and the frame's windows its icons
// open (help, score sheet, shop, backpack, buy page).
#include "table/view/game_view.h"

#include "game/zendral_doc.h"
#include "table/popups/help_dlg.h"
#include "table/popups/notice_bar.h"
#include "table/popups/page_windows.h"
#include "table/popups/score_dlg.h"
#include "table/popups/table_popups.h"

#include <cstring>

namespace {

constexpr int kNoticeBarWidth = 600;
constexpr int kNoticeBarHeight = 30;

int NoticeBarLeft(int cx) { return cx / 2 - kNoticeBarWidth / 2; }

}  // namespace

void CGameView::AddChatText(const char* pszText, COLORREF crText, int nSize) {
  if (CZQChatPane* pChat = m_pDoc->m_pChatView) pChat->AddChatText(pszText, crText, nSize);
}

void CGameView::CreateNoticeBar(int cx) {
  if (m_pNoticeBar) return;
  m_pNoticeBar = new CNoticeBar;
  if (!m_pNoticeBar->Create(&m_wnd, NoticeBarLeft(cx), 0, kNoticeBarWidth, kNoticeBarHeight))
    DestroyNoticeBar();
}

void CGameView::PlaceNoticeBar(int cx) {
  if (m_pNoticeBar && m_pNoticeBar->GetSafeHwnd()) m_pNoticeBar->SetPosition(NoticeBarLeft(cx), 0);
}

void CGameView::DestroyNoticeBar() {
  // Its queued lines go with it, unshown.
  delete m_pNoticeBar;
  m_pNoticeBar = nullptr;
}

void CGameView::AddNoticeText(const char* pszText) {
  if (m_pNoticeBar && m_pNoticeBar->GetSafeHwnd() && pszText)
    m_pNoticeBar->AddText(pszText, int(std::strlen(pszText)));
}

void CGameView::OpenPopup(TableWindow w) {
  auto* pPopups = dynamic_cast<IZQTablePopups*>(&m_pDoc->Frame());
  if (!pPopups) return;
  switch (w) {
    case TableWindow::kHelp:
      if (CHelpDlg* p = pPopups->GetHelpDlg(); p && p->GetSafeHwnd())
        p->ShowCentred(pPopups->GetPopupOwner());
      break;
    case TableWindow::kHistory:
      if (CScoreDlg* p = pPopups->GetScoreDlg(); p && p->GetSafeHwnd()) p->ShowNewest();
      break;
    case TableWindow::kShop:
      if (CShopDlg* p = pPopups->GetShopDlg(); p && p->GetSafeHwnd()) {
        p->LoadShopPage();
        p->ShowCentred();
      }
      break;
    case TableWindow::kBackpack:
      if (CBackbagDlg* p = pPopups->GetBackbagDlg(); p && p->GetSafeHwnd()) {
        p->LoadBackbagPage();
        p->ShowCentred();
      }
      break;
    case TableWindow::kBuyCounter:
      if (CBuyDlg* p = pPopups->GetBuyDlg(); p && p->GetSafeHwnd()) {
        p->LoadBuyPage();
        p->ShowCentred();
      }
      break;
    case TableWindow::kSetup:
      break;
  }
}
