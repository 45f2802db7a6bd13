/*
 * Runs the right pane: it builds the banner and the chat control, lays them out, and moves scores
 * between the control's user list and the game. OnInitialUpdate does the setup and registers the
 * pane with the document and the connection; OnDestroy takes both registrations back. m_pChat
 * stays null when the control could not be made, so methods called later test IsWindowAlive before
 * they use it. GetStartScore has to read a player's row before RefreshScore writes to it, because
 * both use the same column.
 */
#include "table/chat/chat_view.h"

#include "afx/app.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/frame/ad_keys.h"
#include "table/view/game_view.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kSettings[] = "Settings";
constexpr UINT kStretch = 8;  // CZQBitmap::DrawInRect: fill the rectangle
constexpr int kAdCorner = 3;  // the advertisement's rounded corners

RECT ToRect(const ZQRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A child window's rectangle in the pane's client coordinates.
RECT ChildRect(HWND hPane, HWND hChild) {
  RECT rc;
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, hPane, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

}  // namespace

IMPLEMENT_DYNCREATE(CChatView, CView)

BEGIN_MESSAGE_MAP(CChatView, CView)
  ON_MESSAGE(WM_ZQ_RELOAD_CHAT_SETTING, OnReloadChatSetting)
END_MESSAGE_MAP()

CChatView::CChatView() {
  if (CWinApp* pApp = AfxGetApp()) {
    m_nChatHeight =
        ZQClampChatHeight(pApp->GetProfileInt(kSettings, "ChatHeight", ZQ_CHAT_HEIGHT_DEFAULT));
    m_nChatviewPos = pApp->GetProfileInt(kSettings, "ChatviewPos", 0);
  }
}

CChatView::~CChatView() {
  // A height of 0 is not saved, so the profile keeps its earlier value. The default of -1 passes
  // the clamp unchanged and is written.
  if (m_nChatHeight == 0) return;
  if (CWinApp* pApp = AfxGetApp())
    pApp->WriteProfileInt(kSettings, "ChatHeight", ZQClampChatHeight(m_nChatHeight));
}

CZendralDoc* CChatView::ZendralDoc() const { return dynamic_cast<CZendralDoc*>(GetDocument()); }

HWND CChatView::TableViewWnd() const {
  CZendralDoc* pDoc = ZendralDoc();
  auto* pView = pDoc ? dynamic_cast<CGameView*>(pDoc->m_pView) : nullptr;
  return pView ? pView->GetSafeHwnd() : nullptr;
}

void CChatView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // Made before the first layout below, so that LayOut already knows whether the banner takes room
  // above the host.
  CreateAdControl();
  m_pChat = m_host.Create(int(ZQChatHostType::ModeA), this);
  // On failure the pane is not registered with the document or the connection, and neither can
  // call into a pane without a control.
  if (!m_pChat) {
    LayOut();  // the empty host, where the control would be
    return;
  }
  m_pChat->SetOption81(0);
  CZendralApp* pApp = ZQGetApp();
  if (CZendralDoc* pDoc = ZendralDoc()) pDoc->m_pChatView = this;
  // A spectator's own row names the player it watches (the last record).
  const std::string strWatch = pApp && pApp->m_bTrueWatch ? PlayerName(3) : std::string();
  if (m_nChatviewPos == 0) m_pChat->SetModeB();
  // The own row carries the code page the login answer gave.
  m_host.Setup(ZQ_CHAT_EMOTION_NAME, 0, IDS_ZQ_CHAT_SCORE_HEADER, strWatch.c_str(), 0, 0,
               pApp ? pApp->m_socket.GetServerCodePage() : ZQ_CHAT_DEFAULT_SERVER_CODEPAGE);
  if (pApp) pApp->m_socket.m_pChatWnd = this;
  LayOut();
  m_pChat->EnableOption(FALSE);
  if (pApp) m_bmpBack.LoadFile(pApp->GetResPicPath(ZQ_PIC_CHAT_BACKGROUND));
  m_pChat->SetChatSetting(short(m_nChatHeight));
  // The control takes the window handle as a long. That loses nothing on 64-bit Windows, where
  // only the low 32 bits of a window handle are significant.
  m_pChat->SetNotify(long(reinterpret_cast<INT_PTR>(TableViewWnd())),
                     long(ZQ_CHAT_NOTIFY_REGISTERED), long(ZQ_CHAT_NOTIFY_LINE));
}

// The banner beside the chat: our advertisement control, made hidden and used
// only once it answered the challenge; the frame shows the server's records in it.
void CChatView::CreateAdControl() {
  const RECT rc = ToRect(AdRect());
  // Either failure leaves m_apAd[0] null, and LayOut then gives the banner's room to the chat
  // host.
  if (!m_ad.Create(nullptr, nullptr, 0, rc, this, ZQ_IDC_AD_CONTROL)) return;
  if (!m_ad.VerifyControl(GetParentFrame(), long(ZQ_AD_KEY2))) return;
  m_apAd[0] = &m_ad;
  m_ad.ShowWindow(SW_SHOWNA);
}

ZQRect CChatView::AdRect() const {
  const CZendralApp* pApp = ZQGetApp();
  return ZQChatAdRect(pApp ? ZQDisplayMode(pApp->m_dispMode) : ZQDisplayMode::Narrow);
}

void CChatView::LayOut() {
  RECT rc;
  GetClientRect(&rc);
  const ZQRect rcAd = AdRect();
  const bool bAd = m_apAd[0] != nullptr;
  if (bAd) {
    // GDI leaves out the right and bottom edge of a region, so the region below is made one larger
    // each way to cover the banner's last column and row.
    const RECT rcWnd = ToRect(rcAd);
    m_ad.MoveWindow(&rcWnd, TRUE);
    // The window takes the region: it goes with the window.
    m_ad.SetWindowRgn(
        ::CreateRoundRectRgn(0, 0, rcAd.Width() + 1, rcAd.Height() + 1, kAdCorner, kAdCorner),
        TRUE);
  }
  m_rcHost = ToRect(ZQChatHostRect(rc.right, rc.bottom, bAd ? &rcAd : nullptr));
  if (m_host.GetSafeHwnd()) m_host.MoveWindow(&m_rcHost, TRUE);
}

void CChatView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // A size of zero, as when the frame is minimised, would give the host a rectangle with negative
  // width or height; the old layout stays instead.
  if (cx != 0 && cy != 0) LayOut();
}

BOOL CChatView::OnEraseBkgnd(CDCHandle* pDC) {
  const HDC hDC = *pDC;
  RECT rcClient;
  GetClientRect(&rcClient);
  // The host and the advertisement paint themselves.
  for (CWnd* pChild : {static_cast<CWnd*>(&m_host), static_cast<CWnd*>(&m_ad)}) {
    // A hidden banner is not cut out of the clip region, so the background is painted where it
    // would stand.
    if (!pChild->GetSafeHwnd() || !pChild->IsWindowVisible()) continue;
    const RECT rcChild = ChildRect(m_hWnd, pChild->m_hWnd);
    ::ExcludeClipRect(hDC, rcChild.left, rcChild.top, rcChild.right, rcChild.bottom);
  }
  if (!m_bmpBack.GetSafeHandle()) return TRUE;  // no picture: the border stays as it is
  const int cx = rcClient.right, cy = rcClient.bottom;
  // The picture is stretched into a memory bitmap and copied over in one step, which avoids
  // flicker. The copy still respects the clip region set above, so the children are not painted
  // over.
  HDC hMem = ::CreateCompatibleDC(hDC);
  HBITMAP hBmp = hMem ? ::CreateCompatibleBitmap(hDC, cx, cy) : nullptr;
  // Without the memory bitmap the picture is drawn straight to the window.
  if (!hMem || !hBmp) {
    if (hMem) ::DeleteDC(hMem);
    m_bmpBack.DrawInRect(hDC, &rcClient, kStretch);
    return TRUE;
  }
  HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
  m_bmpBack.DrawInRect(hMem, &rcClient, kStretch);
  ::BitBlt(hDC, 0, 0, cx, cy, hMem, 0, 0, SRCCOPY);
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hBmp);
  ::DeleteDC(hMem);
  return TRUE;
}

void CChatView::OnDraw(CDCHandle* pDC) {
  if (!m_host.GetSafeHwnd()) return;
  RECT rc = ChildRect(m_hWnd, m_host.m_hWnd);
  // Moved up and left by one, the rectangle's edges lie just outside the host, as its right and
  // bottom are already exclusive. In a 160 x 400 pane without a banner the host is 1,1 to 159,399,
  // so the lines run at x = 0, y = 399 and x = 159. The top side is not drawn.
  --rc.left;
  --rc.top;
  // The default pen: left side down, along the bottom, up the right side.
  pDC->MoveTo(rc.left, rc.top);
  pDC->LineTo(rc.left, rc.bottom);
  pDC->LineTo(rc.right, rc.bottom);
  pDC->LineTo(rc.right, rc.top);
  m_host.Invalidate(TRUE);
}

// Each pointer is cleared only while it still names this pane, so another pane's registration
// would survive.
void CChatView::ForgetPointers() {
  // The document and the connection outlive the pane: they must not reach it.
  if (CZendralDoc* pDoc = ZendralDoc())
    if (pDoc->m_pChatView == this) pDoc->m_pChatView = nullptr;
  if (CZendralApp* pApp = ZQGetApp())
    if (pApp->m_socket.m_pChatWnd == this) pApp->m_socket.m_pChatWnd = nullptr;
}

void CChatView::OnDestroy() {
  // The height must be fetched here, while the control's window still exists: a parent gets
  // WM_DESTROY before its children. The destructor then saves it to the profile.
  if (IsWindowAlive()) m_nChatHeight = int(m_pChat->GetChatSetting());
  ForgetPointers();
  CView::OnDestroy();
}

BOOL CChatView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The whole wParam is the code here, not an id and a notification. Narrowing it to 32 signed
  // bits makes -100 compare equal whether or not the sender extended the sign to 64 bits.
  if (static_cast<int32_t>(wParam) == ZQ_CHAT_CMD_READ_START_SCORES) {
    GetStartScore();
    return TRUE;
  }
  return CView::OnCommand(wParam, lParam);
}

LRESULT CChatView::OnReloadChatSetting(WPARAM, LPARAM) {
  if (IsWindowAlive()) m_pChat->SetChatSetting(short(m_nChatHeight & 0xFFFF));
  return 0;
}

// The pointer alone is not enough, because the control's window can be gone while m_pChat is still
// set.
BOOL CChatView::IsWindowAlive() const { return m_pChat && ::IsWindow(m_pChat->m_hWnd); }

BOOL CChatView::CanClose() { return IsWindowAlive() ? m_pChat->CanClose() : TRUE; }

void CChatView::SetUserScore(const char* pszUserName, DWORD dwScore) {
  if (IsWindowAlive()) m_pChat->SetUserScore(pszUserName, long(dwScore));
}

void CChatView::TakeFocus() {
  if (IsWindowAlive())
    m_pChat->SetFocus();
  else if (m_hWnd)
    SetFocus();
}

void CChatView::AddChatText(const char* pszText, COLORREF crText, int nFontSize) {
  if (IsWindowAlive()) m_pChat->AppendText(ZQChatLineMarkup(pszText, crText, nFontSize).c_str());
}

// The control's list, only when it is the control's own child window: the
// handle comes from outside code.
HWND CChatView::UserList() const {
  if (!IsWindowAlive()) return nullptr;
  HWND hList = reinterpret_cast<HWND>(INT_PTR(m_pChat->GetUserListWnd()));
  return hList && ::IsChild(m_pChat->m_hWnd, hList) ? hList : nullptr;
}

BOOL CChatView::GetListedName(const char* pszUserName, char* pszName, int cbName) {
  HWND hList = UserList();
  if (!hList || !pszUserName || !*pszUserName || !pszName || cbName <= 0) return FALSE;
  const int nItem = FindUser(hList, pszUserName);
  if (nItem < 0) return FALSE;
  // Emptied first, so a fetch that writes nothing leaves an empty name. The terminator is set
  // again afterwards in case the text filled the buffer.
  pszName[0] = '\0';
  LVITEMA item{};
  item.iSubItem = ZQ_CHAT_NICKNAME_SUBITEM;
  item.pszText = pszName;
  item.cchTextMax = cbName;
  ::SendMessageA(hList, LVM_GETITEMTEXTA, WPARAM(nItem), reinterpret_cast<LPARAM>(&item));
  pszName[cbName - 1] = '\0';
  return TRUE;
}

CZQAdCtrl* const* CChatView::GetAdControls(int* pnCount) {
  // The count is the array's size, not the number of usable controls: entry 0 is null until the
  // banner has been verified.
  if (pnCount) *pnCount = int(sizeof m_apAd / sizeof m_apAd[0]);
  return m_apAd;
}

// Searches from the first row for an item whose whole text matches, since no partial match is
// asked for. The result is the row, or -1 when there is none.
int CChatView::FindUser(HWND hList, const std::string& strUser) {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = strUser.c_str();
  return int(::SendMessageA(hList, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
}

std::string CChatView::PlayerName(int nIndex) const {
  const CZendralApp* pApp = ZQGetApp();
  if (!pApp || nIndex < 0 || nIndex >= 4) return std::string();
  const char* psz = pApp->m_aPlayers[nIndex].szUserName;
  // The length is bounded by the array, so a name that fills it without a terminator is still read
  // correctly.
  return std::string(psz, strnlen(psz, sizeof pApp->m_aPlayers[nIndex].szUserName));
}

void CChatView::GetStartScore() {
  HWND hList = UserList();
  if (!hList) return;
  CZendralApp* pApp = ZQGetApp();
  for (int i = 0; i < 4; ++i) {
    // A second read would count the total twice, because RefreshScore writes into the same column.
    // With a start score of 100 and a total of 20 the row shows 120; read again as the start
    // score, it would become 140 at the next refresh.
    if (m_startScores.abRead[i]) continue;
    const std::string strName = PlayerName(i);
    if (strName.empty()) continue;  // an empty seat matches no row
    const int nItem = FindUser(hList, strName);
    if (nItem < 0) continue;  // not in the list yet: tried again next time
    char szScore[ZQ_CHAT_SCORE_TEXT] = {};
    LVITEMA item{};
    item.iSubItem = ZQ_CHAT_SCORE_SUBITEM;
    item.pszText = szScore;
    item.cchTextMax = sizeof szScore;
    ::SendMessageA(hList, LVM_GETITEMTEXTA, WPARAM(nItem), reinterpret_cast<LPARAM>(&item));
    szScore[sizeof szScore - 1] = '\0';
    m_startScores.abRead[i] = TRUE;
    // Text that does not begin with a number counts as 0, and the player is still marked as read.
    m_startScores.anScore[i] = std::atoi(szScore);
    if (pApp)
      pApp->m_log.Write(
          "【GetStartScore】i(%d) username:%s, m_abStartScore[i](%d) "
          "m_anStartScore[i](%d)",
          i, strName.c_str(), m_startScores.abRead[i], m_startScores.anScore[i]);
  }
}

// A start score not yet read counts as 0 here, so GetStartScore must come first, as in
// RefreshStartScores. Players without a row are skipped.
void CChatView::RefreshScore() {
  HWND hList = UserList();
  CZendralDoc* pDoc = ZendralDoc();
  if (!hList || !pDoc) return;
  CZendralApp* pApp = ZQGetApp();
  for (int i = 0; i < 4; ++i) {
    const std::string strName = PlayerName(i);
    if (strName.empty()) continue;
    const int nItem = FindUser(hList, strName);
    if (nItem < 0) continue;
    std::string strScore = ZQChatScoreText(m_startScores.anScore[i], pDoc->m_anTotalScore[i]);
    LVITEMA item{};
    item.iSubItem = ZQ_CHAT_SCORE_SUBITEM;
    // The list item wants a writable pointer. SendMessage returns only after the list has handled
    // the text, so the local string lives long enough.
    item.pszText = &strScore[0];
    ::SendMessageA(hList, LVM_SETITEMTEXTA, WPARAM(nItem), reinterpret_cast<LPARAM>(&item));
    if (pApp)
      pApp->m_log.Write("【RefreshScore】i(%d) username:%s, szScore[i](%s) m_anTotalScore[i](%d)",
                        i, strName.c_str(), strScore.c_str(), pDoc->m_anTotalScore[i]);
  }
}
