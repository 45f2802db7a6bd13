// The main frame's windows around the table: made once, hidden, with the client
// area; the effect, ornament and result-strip messages that place and play
// them; the document's score sheet and backpack calls; the system menu's About.
#include "table/frame/main_frame.h"

#include "game/player_info.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/frame/frame_help.h"
#include "table/frame/frame_popup_helpers.h"
#include "table/layout/table_state.h"
#include "table/popups/game_about_run.h"
#include "table/popups/gift_dlg.h"
#include "table/popups/help_dlg.h"
#include "table/popups/page_windows.h"
#include "table/popups/score_dlg.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr char kLangRscSection[] = "Zendral";
constexpr char kResultStripKey[] = "GameShow";
// Where a page goes when its template is missing from LangRsc.ini.
constexpr char kHomePage[] = "about:blank";
constexpr int kTemplateBuffer = 1024;
constexpr int kOrnamentSize = 50;
constexpr int kOwnPlayerSide = 3;
// The ornaments stand beside the seat panels (view client coordinates).
constexpr int kOrnamentOffsetBeside = 113;  // slots 1 and 2: right of the panel
constexpr int kOrnamentOffsetRight = -40;   // slot 0: left of the panel
constexpr int kOrnamentOwnX = 130;          // slot 3: a fixed x
constexpr int kOrnamentOffsetY = 100;
constexpr int kFirstTablePhase = 2;  // below it no ornament shows

std::string ReadLangRsc(const char* pszKey, const char* pszDefault) {
  CZendralApp* pApp = ZQGetApp();
  if (!pApp) return pszDefault;
  char sz[kTemplateBuffer] = {};
  ::GetPrivateProfileStringA(kLangRscSection, pszKey, pszDefault, sz, sizeof sz,
                             pApp->m_strLagRscFile);
  return sz;
}

CZendralDoc* ActiveDoc() {
  CZendralApp* pApp = ZQGetApp();
  return pApp ? pApp->GetDoc() : nullptr;
}

std::string NameOf(const PlayerInfo& p) {
  return std::string(p.szUserName, strnlen(p.szUserName, sizeof p.szUserName));
}

template <class T>
void DestroyPopup(T*& p) {
  if (!p) return;
  if (p->GetSafeHwnd()) p->DestroyWindow();
  delete p;
  p = nullptr;
}

}  // namespace

// ---- creation -------------------------------------------------------------------------

PageServices CMainFrame::PopupPageServices() {
  PageServices s;
  CZendralApp* pApp = ZQGetApp();
  s.hBrowserLib = pApp ? pApp->GetBrowserModule() : nullptr;
  s.templateOf = [](const char* pszKey) { return ReadLangRsc(pszKey, kHomePage); };
  s.userNameAnsi = [] {
    CZendralDoc* pDoc = ActiveDoc();
    return pDoc ? NameOf(pDoc->Player(kOwnPlayerSide)) : std::string();
  };
  s.ticket = [] {
    CZendralApp* p = ZQGetApp();
    return p ? std::string(p->GetTicket()) : std::string();
  };
  s.refreshProps = [](int nItem) {
    if (CZendralDoc* pDoc = ActiveDoc()) pDoc->SendRefreshProps(DWORD(nItem));
  };
  s.useProp = [](int nItem, int nType) {
    if (CZendralDoc* pDoc = ActiveDoc()) pDoc->SendUseProp(DWORD(nItem), DWORD(nType));
  };
  s.switchProp = [](int nItem, int nType) {
    if (CZendralDoc* pDoc = ActiveDoc()) pDoc->SendSwitchProp(DWORD(nItem), DWORD(nType));
  };
  s.log = [](const std::string& line) {
    if (CZendralApp* p = ZQGetApp()) p->m_log.Write("%s", line.c_str());
  };
  return s;
}

void CMainFrame::CreatePopupWindows() {
  // A window that cannot be made stays an object without a window: every use
  // checks its handle.
  if (!m_pHelpDlg) {
    m_pHelpDlg = new CHelpDlg;
    m_pHelpDlg->CreateHidden(this);
  }
  if (!m_pScoreDlg) {
    m_pScoreDlg = new CScoreDlg;
    m_pScoreDlg->SetHeadSource([] {
      ScoreHead head;
      if (CZendralDoc* pDoc = ActiveDoc()) {
        for (int side = 0; side < kScoreSides; ++side) {
          head.names[side] = NameOf(pDoc->Player(side));
          head.totals[side] = pDoc->m_anTotalScore[side];
        }
      }
      return head;
    });
    m_pScoreDlg->CreateSheet(this);
  }
  if (!m_pBackbagDlg) {
    m_pBackbagDlg = new CBackbagDlg;
    m_pBackbagDlg->CreateHidden(this, PopupPageServices());
  }
  if (!m_pShopDlg) {
    m_pShopDlg = new CShopDlg;
    m_pShopDlg->CreateHidden(this, PopupPageServices());
  }
  if (!m_pResultExDlg) {
    m_pResultExDlg = new CResultExDlg;
    m_pResultExDlg->CreateHidden(this, PopupPageServices());
  }
  if (!m_pBuyDlg) {
    m_pBuyDlg = new CBuyDlg;
    m_pBuyDlg->CreateHidden(this, PopupPageServices());
  }
  for (CGeneralGiftGifDlg** pp : {&m_pEffectDlg, &m_pCardCountEffectDlg, &m_apOrnamentDlg[0],
                                  &m_apOrnamentDlg[1], &m_apOrnamentDlg[2], &m_apOrnamentDlg[3]}) {
    if (*pp) continue;
    *pp = new CGeneralGiftGifDlg;
    (*pp)->CreateHidden(this);
  }
}

void CMainFrame::DestroyPopupWindows() {
  m_apHiddenWithFrame.clear();
  DestroyPopup(m_pHelpDlg);
  DestroyPopup(m_pScoreDlg);
  DestroyPopup(m_pBackbagDlg);
  DestroyPopup(m_pShopDlg);
  DestroyPopup(m_pResultExDlg);
  DestroyPopup(m_pBuyDlg);
  DestroyPopup(m_pEffectDlg);
  DestroyPopup(m_pCardCountEffectDlg);
  for (CGeneralGiftGifDlg*& p : m_apOrnamentDlg) DestroyPopup(p);
  DestroyPopup(m_pHelpWnd);
}

// ---- the document's calls ---------------------------------------------------------------

BOOL CMainFrame::HasScoreSheet() { return m_pScoreDlg && m_pScoreDlg->GetSafeHwnd(); }

BOOL CMainFrame::IsScoreSheetVisible() { return HasScoreSheet() && m_pScoreDlg->IsWindowVisible(); }

void CMainFrame::AddRoundResult(int nCounter, const int anScore[4], const int anPlace[4],
                                const int anDouble[4]) {
  if (HasScoreSheet()) m_pScoreDlg->AddRoundResult(nCounter, anScore, anPlace, anDouble);
}

void CMainFrame::InvalidateScoreSheet() {
  if (HasScoreSheet()) m_pScoreDlg->Invalidate(FALSE);
}

BOOL CMainFrame::HasBackpack() { return m_pBackbagDlg && m_pBackbagDlg->GetSafeHwnd(); }

void CMainFrame::RunBackpackScript(const char* pszScript) {
  if (HasBackpack() && pszScript) m_pBackbagDlg->ExecuteJavaScript(pszScript);
}

// ---- effects, ornaments and the result strip ------------------------------------------------

namespace {

void PlayEffect(CWnd* pFrame, CGeneralGiftGifDlg* pDlg, const EffectRequest& e) {
  if (!pDlg || !pDlg->GetSafeHwnd()) return;
  POINT pt{e.x, e.y};
  pFrame->ClientToScreen(&pt);
  pDlg->SetWindowPos(nullptr, pt.x, pt.y, e.cx, e.cy, SWP_NOACTIVATE | SWP_HIDEWINDOW);
  pDlg->ShowGift(e.strName);
}

}  // namespace

LRESULT CMainFrame::OnShowTableEffect(WPARAM, LPARAM) {
  PlayEffect(this, m_pEffectDlg, m_effectTable);
  return 0;
}

LRESULT CMainFrame::OnShowCardCountEffect(WPARAM, LPARAM) {
  PlayEffect(this, m_pCardCountEffectDlg, m_effectCardCount);
  return 0;
}

LRESULT CMainFrame::OnShowSeatOrnament(WPARAM, LPARAM lParam) {
  // The document names the seat by its side; windows and records go by side.
  const int nSide = int(lParam);
  if (nSide < 0 || nSide >= 4) return 0;
  CGeneralGiftGifDlg* pDlg = m_apOrnamentDlg[nSide];
  if (!pDlg || !pDlg->GetSafeHwnd()) return 0;
  CZendralDoc* pDoc = ActiveDoc();
  if (!pDoc) return 0;
  SeatDecoration& dec = m_aDecoration[nSide];
  if (pDoc->m_nSchedule < kFirstTablePhase) {
    if (pDlg->IsWindowVisible()) pDlg->ShowWindow(SW_HIDE);
    // Where it stood is no ornament any more: the pointer there gets no tip.
    dec.rcScreen = RECT{};
    return 0;
  }
  if (dec.nItemId <= 0) return 0;
  // The ornament stands beside its seat, in the slot the table shows the seat in;
  // the view's tip reads the same slot.
  const int nSlot = SideToSlot(nSide, pDoc->GetDirection());
  POINT panel;
  if (!ZQSeatPanelPoint(pDoc->m_pView, nSlot, &panel)) return 0;
  POINT pt{nSlot == kSlotOwn
               ? kOrnamentOwnX
               : panel.x + (nSlot == kSlotRight ? kOrnamentOffsetRight : kOrnamentOffsetBeside),
           panel.y + kOrnamentOffsetY};
  ClientToScreen(&pt);
  dec.rcScreen = RECT{pt.x, pt.y, pt.x + kOrnamentSize, pt.y + kOrnamentSize};
  pDlg->m_bAutoHide = FALSE;
  pDlg->SetWindowPos(nullptr, pt.x, pt.y, kOrnamentSize, kOrnamentSize,
                     SWP_NOACTIVATE | SWP_HIDEWINDOW);
  pDlg->ShowGift(std::to_string(dec.nItemId).c_str());
  return 0;
}

void CMainFrame::HideResultStrip() {
  if (m_pResultExDlg && m_pResultExDlg->GetSafeHwnd() && m_pResultExDlg->IsWindowVisible())
    m_pResultExDlg->ShowWindow(SW_HIDE);
}

LRESULT CMainFrame::OnShowResultStrip(WPARAM wParam, LPARAM lParam) {
  if (!m_pResultExDlg || !m_pResultExDlg->GetSafeHwnd()) return 0;
  // No strip page configured, or (x, 0): the strip goes; and it does not show
  // over a frame that left the screen after the place was told.
  if (ReadLangRsc(kResultStripKey, "").empty() || int(lParam) == 0 || m_bAwayFromScreen) {
    HideResultStrip();
    return 0;
  }
  m_pResultExDlg->SetWindowPos(this, int(wParam), int(lParam), CResultExDlg::kStripWidth,
                               CResultExDlg::kStripHeight, SWP_NOACTIVATE | SWP_HIDEWINDOW);
  m_pResultExDlg->LoadResultPage();
  m_pResultExDlg->ShowWindow(SW_SHOWNOACTIVATE);
  return 0;
}

void CMainFrame::OnPaint() {
  if (!IsWindowVisible()) HideResultStrip();
  CZQGameFrameWnd::OnPaint();
}

void CMainFrame::HidePopupsOverTable() {
  HideResultStrip();
  for (CGeneralGiftGifDlg* p : {m_pEffectDlg, m_pCardCountEffectDlg, m_apOrnamentDlg[0],
                                m_apOrnamentDlg[1], m_apOrnamentDlg[2], m_apOrnamentDlg[3]})
    if (p) p->HideGift();
  m_apHiddenWithFrame.clear();
  for (CWnd* p : std::initializer_list<CWnd*>{m_pHelpDlg, m_pScoreDlg, m_pBackbagDlg, m_pShopDlg,
                                              m_pBuyDlg}) {
    if (!p || !p->GetSafeHwnd() || !p->IsWindowVisible()) continue;
    p->ShowWindow(SW_HIDE);
    m_apHiddenWithFrame.push_back(p);
  }
}

void CMainFrame::ShowPopupsAgain() {
  for (CWnd* p : m_apHiddenWithFrame)
    if (p->GetSafeHwnd()) p->ShowWindow(SW_SHOWNOACTIVATE);
  m_apHiddenWithFrame.clear();
  PostSeatOrnaments();
}

void CMainFrame::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  // A hidden or minimised frame gets no paint that would take the strip away,
  // and the strip, the effects and the ornaments are windows of their own over
  // whatever lies beneath. Back on screen, the view tells where the strip goes
  // at its next paint, and the ornaments are placed again.
  const BOOL bAway = (lpwndpos->flags & SWP_HIDEWINDOW) || !IsWindowVisible() || IsIconic();
  if (bAway && !m_bAwayFromScreen) HidePopupsOverTable();
  if (!bAway && m_bAwayFromScreen) ShowPopupsAgain();
  m_bAwayFromScreen = bAway;
  CZQGameFrameWnd::OnWindowPosChanged(lpwndpos);
}

// ---- the help command and the system menu
// ---------------------------------------------------------------------------

void CMainFrame::OnGameHelp() { m_pHelpWnd = ZQToggleFrameHelp(this, m_pHelpWnd); }

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  if (CZendralApp* pApp = ZQGetApp())
    pApp->m_log.Write("-【OnSysCommand】-----------%s(%d) nID:%08x", ZQ_LOGPOS(kLogMainFrm), nID);
  if (m_nAboutCmdId && nID == m_nAboutCmdId) {
    ZQRunGameAbout(IDR_ZQ_MAINFRAME);
    return;
  }
  if ((nID & 0xFFF0) == SC_RESTORE) {
    // The view lays the table out again at its next paint.
    if (CZendralDoc* pDoc = ActiveDoc())
      if (pDoc->m_pView) pDoc->m_pView->InvalidateView(FALSE);
  }
  CZQGameFrameWnd::OnSysCommand(nID, lParam);
}
