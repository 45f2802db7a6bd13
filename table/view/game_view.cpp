/*
 * Joins the table's logic to real windows: CGameViewWnd receives the messages and hands them to
 * its CGameView, which holds the child controls, fonts, pictures and buffers. Creation runs from
 * Create through WM_CREATE into OnWindowCreated, where the pictures have to be loaded before
 * anything is placed, because the layout uses their sizes. Changes travel as invalidated
 * rectangles that also set m_bReDraw, and the drawing happens at the next WM_PAINT. Card moves go
 * through a posted message whose record the view keeps until it arrives. Where no window exists,
 * sent texts and card moves are handled by direct calls instead.
 */
#include "table/view/game_view.h"

#include "framework/services/zq_cost_meter.h"
#include "framework/services/zq_memory_report.h"
#include "framework/services/zq_outside_libs.h"
#include "framework/services/zq_sound_manager.h"
#include "framework/services/zq_test_records.h"
#include "framework/widgets/zq_link_static.h"
#include "game/game_socket.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/card_motion.h"
#include "table/view/setup_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

RECT ToRect(const ZQRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A font of the view's, its face name the resource library's string.
void CreateViewFont(CFont& font, int nHeight, int nWidth, int nWeight, UINT nFaceId) {
  CString face;
  // Without the string the face name stays empty, and GDI then picks a font by the other
  // attributes.
  if (!face.LoadString(nFaceId)) face.Empty();
  // A positive height is matched against a font's cell height, which includes the internal
  // leading, so the letters come out a little smaller than the number suggests.
  font.CreateFont(nHeight, nWidth, 0, 0, nWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// The pass mark's bitmap, under the theme folder.
constexpr char kPassBitmap[] = "respic\\Pass.bmp";

// The calling convention has to match the library's export: on 32-bit x86 a mismatch leaves the
// stack pointer wrong after the call.
typedef BOOL(__cdecl* PFN_WriteBmpToPNGFile)(HBITMAP, const char*);

}  // namespace

// ---- the window ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGameViewWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

int CGameViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 from WM_CREATE makes Windows destroy the window, so CreateEx fails and
  // CGameView::Create returns FALSE.
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  return m_pView->OnWindowCreated() ? 0 : -1;
}

void CGameViewWnd::OnDestroy() {
  KillTimer(ZQTIMER_SECONDS);
  // The same test decided in OnWindowCreated whether this timer was started.
  if (ZQMemoryReportOn()) KillTimer(ZQTIMER_MEMORY_REPORT);
  CWnd::OnDestroy();
}

void CGameViewWnd::OnPaint() {
  // Declared before the paint DC and so destroyed after it: the measured time includes BeginPaint
  // and EndPaint.
  const CZQCostScope cost(ZQCost::kRepaint);
  CPaintDC dc(this);
  // Has to come before the drawing: it clears the flags of the finished invalidation. With
  // m_bAllInvalid still set, a repaint requested while drawing could be dropped by InvalidateRect.
  m_pView->OnPaintBegun(dc.m_ps.rcPaint);
  m_pView->OnDraw(dc);
}

void CGameViewWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  m_pView->OnWindowSize(cx, cy);
}

void CGameViewWnd::OnTimer(UINT_PTR nId) { m_pView->OnWindowTimer(UINT(nId)); }

void CGameViewWnd::OnMouseMove(UINT nFlags, CPoint pt) {
  // The qualified name calls the logic's handler directly, past any override, here and in the four
  // mouse handlers below. Mouse coordinates are client coordinates already.
  m_pView->CTableViewLogic::OnMouseMove((nFlags & MK_LBUTTON) != 0, ZQPt{pt.x, pt.y});
}
void CGameViewWnd::OnLButtonDown(UINT, CPoint pt) {
  m_pView->CTableViewLogic::OnLButtonDown(ZQPt{pt.x, pt.y});
}
void CGameViewWnd::OnLButtonUp(UINT, CPoint pt) {
  m_pView->CTableViewLogic::OnLButtonUp(ZQPt{pt.x, pt.y});
}
void CGameViewWnd::OnLButtonDblClk(UINT, CPoint pt) {
  m_pView->CTableViewLogic::OnLButtonDblClk(ZQPt{pt.x, pt.y});
}
void CGameViewWnd::OnRButtonDown(UINT, CPoint pt) {
  m_pView->CTableViewLogic::OnRButtonDown(ZQPt{pt.x, pt.y});
}

void CGameViewWnd::OnSetFocus(CWnd*) { m_pView->OnWindowSetFocus(); }

HBRUSH CGameViewWnd::OnCtlColor(CDCHandle* pDC, CWnd*, UINT) {
  // The form's controls paint no background over the table.
  ::SetBkMode(*pDC, TRANSPARENT);
  // The null brush leaves the pixels behind the control as they are, and a stock object needs no
  // deleting.
  return HBRUSH(::GetStockObject(NULL_BRUSH));
}

BOOL CGameViewWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The base class has the first chance at a command. What it leaves goes to the view by its id
  // alone; the notification code in the high word is not passed on.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  m_pView->OnWindowCommand(LOWORD(wParam));
  return TRUE;
}

BOOL CGameViewWnd::PreTranslateMessage(MSG* pMsg) {
  // Mouse messages for the buttons go to the buttons' own windows, so the tooltip has to see them
  // here, before they are dispatched.
  if (m_pView->m_toolTip.GetSafeHwnd()) m_pView->m_toolTip.RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CGameViewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PRINTCLIENT:
      // The see-through buttons take the table under them from the back buffer.
      if (HDC hBack = m_pView->GetBackDC()) {
        const ZQSize c = m_pView->GetClientSize();
        ::BitBlt(HDC(wParam), 0, 0, c.cx, c.cy, hBack, 0, 0, SRCCOPY);
      }
      return 0;
    case WM_GETFONT:
      // The view's font, as a form answers with its own: the floating text
      // makes its font from it, and starts no text without one.
      return reinterpret_cast<LRESULT>(HFONT(m_pView->m_fontTable));
    // This message is sent, not posted, so the text behind lParam need only live until the call
    // returns; OnGameMessage keeps its own copy.
    case WM_ZQ_GAME_MESSAGE:
      return m_pView->OnGameMessage(reinterpret_cast<const char*>(lParam));
    case WM_ZQ_CARD_TRANSFER:
      m_pView->OnCardTransferPosted(wParam, lParam);
      return 0;
    case WM_USER + 112:
      m_pView->OnChatLine(reinterpret_cast<const char*>(lParam));
      return -1;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

// ---- creation ---------------------------------------------------------------------------------

CGameView::CGameView(CZendralDoc* pDoc) : CTableViewLogic(pDoc) {
  CreateViewFont(m_fontSmall, 12, 6, 500, IDS_ZQ_SMALL_FONT_FACE);
  m_bmpPalette.LoadResourceId(IDB_ZQ_TABLE_PALETTE, TRUE);
}

CGameView::~CGameView() {
  // The connection holds a plain pointer to this view's floating text. It is cleared only if it
  // still points here, so a pointer set by another view survives.
  if (auto* pApp = dynamic_cast<CZendralApp*>(AfxGetApp()))
    if (pApp->m_socket.m_pFloatText == &m_floatText) pApp->m_socket.m_pFloatText = nullptr;
  DestroyNoticeBar();
  // Goes before the buffers and fonts, because messages sent while the window is being destroyed
  // can still reach the view and use them.
  if (m_wnd.GetSafeHwnd()) m_wnd.DestroyWindow();
  FreeBuffers();
  for (auto& f : m_fonts) ::DeleteObject(f.second);
  // GDI does not delete a bitmap that is selected into a DC, so the old one is put back and the DC
  // deleted before the bitmap. The face bitmaps below follow the same order, and codes without a
  // face are skipped.
  if (m_hShadeDC) {
    ::SelectObject(m_hShadeDC, m_hShadeOld);
    ::DeleteDC(m_hShadeDC);
  }
  if (m_hShade) ::DeleteObject(m_hShade);
  for (int i = 0; i < kFaceCodes; ++i) {
    if (m_ahFaceDC[i]) {
      ::SelectObject(m_ahFaceDC[i], m_ahFaceOld[i]);
      ::DeleteDC(m_ahFaceDC[i]);
    }
    if (m_ahFaces[i]) ::DeleteObject(m_ahFaces[i]);
  }
  if (m_hInvalid) ::DeleteObject(m_hInvalid);
}

BOOL CGameView::Create(HWND hParent, const RECT& rc, const std::string& strSkinFolder,
                       const std::string& strFallback) {
  // Stored before the window is made: WM_CREATE arrives inside CreateEx, and OnWindowCreated loads
  // the pictures from these folders.
  m_strSkinFolder = strSkinFolder;
  m_strFallback = strFallback;
  // Without CS_DBLCLKS Windows sends no double-click messages. The class has no background brush,
  // as the table paints its whole area.
  const LPCSTR pszClass =
      AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  RECT r = rc;
  // The table paints under its turn marker: no clipping of the children.
  DWORD dwStyle = WS_CHILD | WS_VISIBLE;
  if (!hParent) {
    // Without a parent the view is a top-level window. AdjustWindowRect grows the rectangle
    // outwards so that the client area keeps the size of rc, and the offset brings the corner
    // back: a left edge that went from 100 to 92 is moved right by 8.
    dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    ::AdjustWindowRect(&r, dwStyle, FALSE);
    ::OffsetRect(&r, rc.left - r.left, rc.top - r.top);
  }
  // This argument is the child id for a child window but a menu handle for a top-level one, hence
  // 1 or null.
  if (!m_wnd.CreateEx(0, pszClass, "Zendral", dwStyle, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, hParent, hParent ? HMENU(UINT_PTR(1)) : nullptr))
    return FALSE;
  // The top-level style lacks WS_VISIBLE, so the window is shown here, without taking the
  // activation from another window.
  if (!hParent) m_wnd.ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

BOOL CGameView::CreateHostWindows() {
  const RECT rc0 = {0, 0, 0, 0};
  // Both windows start hidden and without a size. The connection gets its pointer only after both
  // were made, so a failure here leaves it unchanged.
  if (!m_floatText.Create("", WS_CHILD, rc0, &m_wnd, IDC_ZQ_FLOAT_TEXT)) return FALSE;
  if (!m_wndNotice.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, rc0, &m_wnd,
                            IDC_ZQ_NOTICE_HOST))
    return FALSE;
  // The connection shows its system lines through the view's floating text.
  if (auto* pApp = dynamic_cast<CZendralApp*>(AfxGetApp()))
    pApp->m_socket.m_pFloatText = &m_floatText;
  return TRUE;
}

// Runs inside WM_CREATE. Only a failure of the two host windows stops the creation; a clock,
// marker, bubble tip, button or avatar that cannot be made is left out, which is why later code
// tests each handle before use.
BOOL CGameView::OnWindowCreated() {
  // No view without its floating text and notice host: its window is not made either.
  if (!CreateHostWindows()) return FALSE;
  const RECT rc0 = {0, 0, 0, 0};
  // The program's own key carries the table's mark, the frame's third
  // advertisement key; written only when it differs.
  if (CWinApp* pApp = AfxGetApp())
    if (DWORD(pApp->GetProfileInt("", "KeyValue3", 0)) != ZQ_AD_KEY3)
      pApp->WriteProfileInt("", "KeyValue3", int(ZQ_AD_KEY3));
  // The countdown keeps no size: the view paints the seconds itself.
  if (m_clock.Create("", WS_CHILD, rc0, &m_wnd, IDC_ZQ_CLOCK)) {
    m_clock.Setup(&m_wnd, IDC_ZQ_CLOCK, IDB_ZQ_CLOCK_DIGITS, nullptr, IDW_ZQ_CLOCK_WARN,
                  IDW_ZQ_CLOCK_END, 20, FALSE, 2, 0, 11, FALSE);
    m_clock.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
  CreateViewFont(m_fontTable, 14, 7, 500, IDS_ZQ_TABLE_FONT_FACE);
  CreateViewFont(m_fontButton, 16, 8, 600, IDS_ZQ_TABLE_FONT_FACE);
  LoadThemeImages(m_strSkinFolder, m_strFallback);
  m_wnd.SetTimer(ZQTIMER_SECONDS, 1000);
  // The report has a timer of its own, separate from the seconds timer, although both tick once a
  // second.
  if (ZQMemoryReportOn()) m_wnd.SetTimer(ZQTIMER_MEMORY_REPORT, 1000);
  // The marker keeps its frame size: its steps repaint the clock under it.
  if (m_blink.Create(&m_wnd, IDC_ZQ_BLINK, IDB_ZQ_BLINK, 32, 32, RGB(0, 255, 0), 250))
    m_blink.SetNoDraw(TRUE);
  if (m_bubbleTip.Create(&m_wnd)) {
    m_bubbleTip.m_crText = RGB(255, 255, 255);
    m_bubbleTip.m_crBox = RGB(0x4F, 0x4F, 0x4F);
    m_bubbleTip.SetAlpha(80);
    m_bubbleTip.SetAnchorSize(12, 8);
    m_bubbleTip.SetMinSize(100, 20);
    m_bubbleTip.SetMaxSize(150, 30);
    m_bubbleTip.UseFont(0);
  }
  CreateChildButtons();
  CreateAvatars();
  RECT rc;
  // The first WM_SIZE comes after WM_CREATE, so the layout and buffers get their first size here.
  // A client rectangle starts at 0, 0, which makes right and bottom its width and height.
  m_wnd.GetClientRect(&rc);
  SetClientSize(rc.right, rc.bottom);
  SizeBuffers(rc.right, rc.bottom);
  PlaceChildWindows();
  // Made whether or not the bubble tip could be: the two windows share nothing.
  CreateNoticeBar(rc.right);
  m_bReDraw = TRUE;
  return TRUE;
}

void CGameView::LoadThemeImages(const std::string& strSkinFolder, const std::string& strFallback) {
  // OnWindowCreated passes these same members in, so this can be a self-assignment, which
  // std::string allows.
  m_strSkinFolder = strSkinFolder;
  m_strFallback = strFallback;
  // The card renderer takes one folder, so the choice is made here: the fallback stands in only
  // when no skin folder is given. The other loaders receive both folders.
  const std::string folder = m_strSkinFolder.empty() ? m_strFallback : m_strSkinFolder;
  m_cardRenderer.Init(8, folder.c_str());
  // Frees the bitmap of an earlier theme, since the function can run again with other folders.
  m_bmpPass.DeleteObject();
  m_bmpPass.LoadFile(TableImagePath(m_strSkinFolder, m_strFallback, kPassBitmap).c_str(), TRUE);
  m_pictures.Load(m_strSkinFolder, m_strFallback);
  // The layout places by the decoded sizes: a picture that draws nothing takes no room.
  m_images.passBitmap = ZQSize{};
  m_bmpPass.GetSize(m_images.passBitmap.cx, m_images.passBitmap.cy);
  m_images.passMark = m_pictures.Size(TableImage::kBuchu);
  m_images.readyMark = m_pictures.Size(TableImage::kReady);
  m_images.flushBar = m_pictures.Size(TableImage::kFlushBk);
  m_images.counterPanel = m_pictures.Size(TableImage::kJipai);
  m_images.scoreIcon = m_pictures.Size(TableImage::kScore);
  m_images.robotMark = m_pictures.Size(TableImage::kRobot);
  m_bReDraw = TRUE;
}

void CGameView::OnInitialUpdate() {
  CZendralDoc& doc = *m_pDoc;
  ShowNoticeWindow(doc.m_strRoomText);
  doc.SetSchedule(SCHEDULE_READY);
  doc.Log("%s(%d), usernname:%s , m_bSound:%d", ZQ_LOGPOS(kLogGameView), doc.GetOwnUserName(),
          doc.m_bSound);
  if (doc.m_bSound) doc.PlayMusic();
}

// With a chat pane present the table passes the focus straight on, so TakeFocus too ends in the
// chat pane. The table window keeps the keyboard only when there is no pane.
void CGameView::OnWindowSetFocus() {
  if (CZQChatPane* pChat = m_pDoc->m_pChatView) pChat->TakeFocus();
}

void CGameView::TakeFocus() {
  if (m_wnd.GetSafeHwnd()) m_wnd.SetFocus();
}

void CGameView::OpenAddress(const char* pszAddress) { ZQOpenWebAddress(pszAddress); }

void CGameView::AddChatText(const char* pszText, COLORREF colour, int nSize) {
  if (CZQChatPane* pChat = m_pDoc->m_pChatView) pChat->AddChatText(pszText, colour, nSize);
}

void CGameView::CreateChildButtons() {
  struct Button {
    CCoolButton* pButton;
    UINT nId;
    const char* pszStrip;
    BOOL bTransparent;
  };
  const Button buttons[] = {
      {&m_btnShowCard, IDC_ZQ_SHOW_CARD, "respic\\showcard.bmp", FALSE},
      {&m_btnDirection, ID_ZQ_DIRECTION, "respic\\icon-3-a.bmp", TRUE},
      {&m_btnDirection2, ID_ZQ_DIRECTION2, "respic\\icon-3-b.bmp", TRUE},
  };
  const RECT rc0 = {0, 0, 0, 0};
  // A button that cannot be made is skipped and the rest are still tried.
  for (const Button& b : buttons) {
    // The table has no form to take the buttons from: they are made here, hidden.
    if (!b.pButton->Create("", WS_CHILD | BS_OWNERDRAW, rc0, &m_wnd, b.nId)) continue;
    const std::string path = TableImagePath(m_strSkinFolder, m_strFallback, b.pszStrip);
    b.pButton->SetBitmapFile(&m_wnd, b.nId, path.c_str(), FALSE);
    if (b.bTransparent) b.pButton->SetBitmapFileTransparent(&m_wnd, b.nId, path.c_str(), TRUE);
  }
  // TTS_ALWAYSTIP shows the tips even while the window is inactive. Only buttons that exist are
  // registered, and their mouse messages come in through PreTranslateMessage.
  if (m_toolTip.Create(&m_wnd, TTS_ALWAYSTIP)) {
    m_toolTip.Activate(TRUE);
    CString tip;
    if (!tip.LoadString(IDS_ZQ_SHOW_CARD_TIP)) tip.Empty();
    if (m_btnShowCard.GetSafeHwnd()) m_toolTip.AddTool(&m_btnShowCard, tip);
    if (m_btnDirection.GetSafeHwnd()) m_toolTip.AddTool(&m_btnDirection, "切换到逆时针出牌");
    if (m_btnDirection2.GetSafeHwnd()) m_toolTip.AddTool(&m_btnDirection2, "切换到顺时针出牌");
  }
}

void CGameView::CreateAvatars() {
  // Partner first; a frame that cannot be made leaves that seat and the later
  // ones without an avatar window, and the table is played without them.
  for (int side : {1, 3, 2, 0}) {
    CZQAvatarFrame& f = m_avatar[side];
    if (f.Create(m_pDoc->Player(side).szUserName, kTableAvatarFigure, &m_wnd, side, 0)) continue;
    // A failed Create can leave the frame's window behind; it is destroyed so that the handle
    // tests elsewhere see no avatar at this seat.
    if (f.GetSafeHwnd()) f.DestroyWindow();
    break;
  }
}

namespace {

// A child's rectangle in its parent's client coordinates.
ZQRect ChildRect(const CWnd& child) {
  // GetWindowRect answers in screen coordinates. MapWindowPoints reads the rectangle as two points
  // and moves both into the parent's client area.
  RECT rc = {0, 0, 0, 0};
  child.GetWindowRect(&rc);
  ::MapWindowPoints(nullptr, ::GetParent(child.GetSafeHwnd()), reinterpret_cast<POINT*>(&rc), 2);
  return ZQRect{rc.left, rc.top, rc.right, rc.bottom};
}

// Moves a child where the layout puts it, unless it is there already.
void PlaceChild(CWnd& child, const ZQRect& r) {
  // Leaving an unmoved child alone saves it needless size messages and repainting.
  if (!child.GetSafeHwnd() || ChildRect(child) == r) return;
  child.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CGameView::PlaceChildWindows() {
  const TableLayout& l = Layout();
  // The clock keeps time only: at its top-right place it has no size.
  ZQSize clock;
  if (m_clock.GetSafeHwnd()) {
    const ZQRect r = ChildRect(m_clock);
    clock = ZQSize{r.Width(), r.Height()};
  }
  const ControlPlaces places =
      ::PlaceControls(GetClientSize(), m_pDoc->App().m_nPlayerCount, clock);
  PlaceChild(m_wndNotice, places.rcNoticeHost);
  PlaceChild(m_clock, ZQRect::At(places.ptClockControl.x, places.ptClockControl.y, 0, 0));
  const ZQRect& rcShow = places.rcShowCardButton;
  // Compared with the place given last, not with the window's present one. The direction buttons
  // move in the same step because their place comes from this rectangle: a right edge at 500 puts
  // both at x = 506, with the same top.
  if (m_btnShowCard.GetSafeHwnd() && std::memcmp(&rcShow, &m_rcPlacedShowCard, sizeof rcShow)) {
    m_rcPlacedShowCard = rcShow;
    m_btnShowCard.SetWindowPos(nullptr, rcShow.left, rcShow.top, rcShow.Width(), rcShow.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    // The direction buttons sit beside it, both in one place: one shows at a time.
    for (CCoolButton* p : {&m_btnDirection, &m_btnDirection2})
      if (p->GetSafeHwnd())
        p->SetWindowPos(nullptr, rcShow.right + 6, rcShow.top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (int side = 0; side < kSideCount; ++side) {
    CZQAvatarFrame& f = m_avatar[side];
    const ZQRect& r = l.rcAvatar[side];
    // An avatar is placed again only when its rectangle differs from the one stored at the last
    // placing; any change of seat, position or size shows up in this comparison.
    if (!f.GetSafeHwnd() || !std::memcmp(&r, &m_arcPlacedAvatar[side], sizeof r)) continue;
    m_arcPlacedAvatar[side] = r;
    f.SetSizeType(r.left, r.top, ZQ_AVATAR_SIZE_CUSTOM, r.Width(), r.Height());
  }
}

CCoolButton* CGameView::ChildButton(UINT nId) {
  switch (nId) {
    case IDC_ZQ_SHOW_CARD:
      return &m_btnShowCard;
    case ID_ZQ_DIRECTION:
      return &m_btnDirection;
    case ID_ZQ_DIRECTION2:
      return &m_btnDirection2;
    default:
      return nullptr;
  }
}

// Gives the button's rectangle in the view's client coordinates whether it is shown or hidden. On
// FALSE, for an unknown id or a button that was not made, pRect is left untouched.
BOOL CGameView::ShowChildWindow(UINT nId, BOOL bShow, ZQRect* pRect) {
  CCoolButton* p = ChildButton(nId);
  if (!p || !p->GetSafeHwnd()) return FALSE;
  p->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  RECT rc;
  p->GetWindowRect(&rc);
  m_wnd.ScreenToClient(&rc);
  if (pRect) *pRect = ZQRect{rc.left, rc.top, rc.right, rc.bottom};
  return TRUE;
}

void CGameView::PlaceAvatars() {
  // The layout follows the direction: the side windows change places with it.
  PlaceChildWindows();
}

// Windows sets the class's arrow again at the next WM_SETCURSOR, so the hand has to be set anew as
// the mouse moves.
void CGameView::SetHandCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_HAND)); }

void CGameView::FocusAvatar(int nSide) {
  if (nSide >= 0 && nSide < kSideCount && m_avatar[nSide].GetSafeHwnd()) m_avatar[nSide].SetFocus();
}

void CGameView::UpdateAvatarStatus(int nSide) {
  if (nSide < 0 || nSide >= kSideCount) return;
  m_avatar[nSide].SetStatusIcon(int(m_pDoc->Player(nSide).dwStatus));
}

void CGameView::RefreshPlayerNames() {
  if (CZQChatPane* pChat = m_pDoc->m_pChatView) {
    // The player count comes from the application and is limited to the number of seats, so no
    // index goes past them.
    const int nPlayers = std::min(m_pDoc->App().m_nPlayerCount, kSideCount);
    for (int i = 0; i < nPlayers; ++i) {
      PlayerInfo& p = m_pDoc->Player(i);
      if (p.szShowName[0]) continue;
      // The length is bounded by the field's size, because a name that fills the field has no
      // terminating zero.
      const std::string strUser(p.szUserName, strnlen(p.szUserName, sizeof p.szUserName));
      // The name is fetched into a buffer of its own, so a failed lookup leaves the player's shown
      // name empty and the next refresh tries again.
      char szName[sizeof p.szShowName] = {};
      if (pChat->GetListedName(strUser.c_str(), szName, int(sizeof szName)))
        std::memcpy(p.szShowName, szName, sizeof p.szShowName);
    }
  }
  Layout();
}

void CGameView::OnWindowSize(int cx, int cy) {
  // Minimised: the old buffers and layout stay; the strip goes with the window.
  if (cx <= 0 || cy <= 0) {
    ForgetResultStrip();
    return;
  }
  SizeBuffers(cx, cy);
  SetClientSize(cx, cy);
  if (m_floatText.GetSafeHwnd()) m_floatText.SetMotion(65, 30, cx / 2);
  PlaceNoticeBar(cx);
  m_bReDraw = TRUE;
  // This bypasses the view's InvalidateRect, so m_bAllInvalid is not set here. Unless it was set
  // before, OnPaintBegun takes the full repaint that follows as an unasked one and forgets the
  // result strip.
  m_wnd.Invalidate(TRUE);
}

// The memory report is written here. Ids listed in kTableTimers go to the logic, and a tick with
// another id is ignored.
void CGameView::OnWindowTimer(UINT nId) {
  if (nId == ZQTIMER_MEMORY_REPORT) {
    CZQMemoryReport report;
    ReportMemory(report);
    report.AddProcess();
    report.Write(ZQMemoryReportFile());
    return;
  }
  // One-shot timers stop themselves in the logic; Windows' timers repeat.
  for (UINT nTable : kTableTimers) {
    if (nId != nTable) continue;
    OnTimer(nId);
    return;
  }
}

// TRUE means the command ends here; FALSE lets OnWindowCommand pass it to the document. Both
// direction buttons lead to the same switch.
BOOL CGameView::OnViewCommand(UINT nId) {
  switch (nId) {
    case ID_ZQ_START:
      OnStart();
      return TRUE;
    case ID_ZQ_TAKEOUT:
      OnTakeOut();
      return TRUE;
    case ID_ZQ_PASS:
      OnPass();
      return TRUE;
    case ID_ZQ_HINT:
      OnHint();
      return TRUE;
    case ID_ZQ_SORT_ORDER:
      OnSortOrder();
      return TRUE;
    case ID_ZQ_DIRECTION:
    case ID_ZQ_DIRECTION2:
      OnSwitchDirection();
      return TRUE;
    case ID_ZQ_FEEDBACK:
      OnFeedback();
      return TRUE;
    case ID_ZQ_SCREENSHOT:
      OnScreenshot();
      return TRUE;
    case ID_ZQ_IGNORED:
    case IDC_ZQ_SHOW_CARD:
      return TRUE;  // the show-card button and Alt+R do nothing at this table
    default:
      return FALSE;
  }
}

void CGameView::OnWindowCommand(UINT nId) {
  // The clock reports under its own control id, which is turned into the document's overtime
  // command before the view's own commands are tried.
  if (nId == IDC_ZQ_CLOCK) {
    GetDocument()->OnCmdMsg(MAKEWPARAM(ID_ZQ_OVERTIME, 0), 0);
    return;
  }
  if (!OnViewCommand(nId)) GetDocument()->OnCmdMsg(MAKEWPARAM(nId, 0), 0);
}

void CGameView::OnCardTransferPosted(WPARAM wParam, LPARAM lParam) {
  // The address serves as a search key and is not read until it is found in m_postedCards, so a
  // message with an unknown or already handled record does nothing.
  const CardRecord* pPosted = reinterpret_cast<const CardRecord*>(wParam);
  const auto it = std::find_if(m_postedCards.begin(), m_postedCards.end(),
                               [&](const auto& p) { return p.get() == pPosted; });
  if (it == m_postedCards.end()) return;  // not a record this view posted
  // The record is taken out of the list before the call: it stays alive until the function ends,
  // while the list is free to change during the call.
  const std::unique_ptr<CardRecord> pCard = std::move(*it);
  m_postedCards.erase(it);
  // Undoes the packing of PostCardTransfer: 0x00020003 gives to-side 2 and from-side 3.
  OnCardTransferMessage(*pCard, int(lParam >> 16) & 0xFFFF, int(lParam & 0xFFFF));
}

// ---- the document's operations ----------------------------------------------------------------

void CGameView::InvalidateView(BOOL bErase) { CTableViewLogic::InvalidateView(bErase); }

void CGameView::UpdateView() {
  // Paints at once if part of the window is invalid, instead of waiting until the message queue is
  // empty.
  if (m_wnd.GetSafeHwnd()) m_wnd.UpdateWindow();
}

void CGameView::ShowClockFrame(BOOL bShow) {
  if (m_clock.GetSafeHwnd()) m_clock.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

void CGameView::StartClock(int nSeconds) {
  if (m_clock.GetSafeHwnd()) m_clock.Start(nSeconds);
}

void CGameView::StopClock() {
  if (m_clock.GetSafeHwnd()) m_clock.Stop();
}

BOOL CGameView::MoveClockTo(int x, int y) {
  if (!m_clock.GetSafeHwnd()) return FALSE;
  m_clock.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  return TRUE;
}

void CGameView::StartTimer(UINT nId, UINT nMilliseconds) {
  // Setting a timer whose id is already running restarts it with the new interval; no second timer
  // appears.
  if (m_wnd.GetSafeHwnd()) m_wnd.SetTimer(nId, nMilliseconds);
}

void CGameView::StopTimer(UINT nId) {
  if (m_wnd.GetSafeHwnd()) m_wnd.KillTimer(nId);
}

// Returns after the text has been handled, with or without a window, so the caller may free it
// right away.
void CGameView::SendGameMessage(const char* pszText) {
  if (m_wnd.GetSafeHwnd())
    m_wnd.SendMessage(WM_ZQ_GAME_MESSAGE, 0, reinterpret_cast<LPARAM>(pszText));
  else
    OnGameMessage(pszText);
}

LRESULT CGameView::OnGameMessage(const char* pszText) {
  // A null text counts as an empty one.
  m_strGameMsg = pszText ? pszText : "";
  InvalidateRect(Layout().CentreMessageRect(), TRUE);
  DeselectAll();
  // A message that arrives while another is showing restarts the three seconds, so it gets its
  // full time.
  StartTimer(ZQTIMER_GAME_MESSAGE, 3000);
  return 1;
}

// ---- window primitives ---------------------------------------------------------------------

void CGameView::InvalidateRect(const ZQRect& rc, BOOL bErase) {
  if (rc.IsEmpty()) return;
  // Whatever asks for a repaint gets it from a fresh table: a repaint from the back
  // buffer as it stands would show the change only at some later rebuild.
  m_bReDraw = TRUE;
  // Recorded before the tests below, so requests made without a window, or while a full repaint is
  // pending, are recorded too.
  if (ZQTestRecordsOn()) RecordInvalid(rc);
  if (!m_wnd.GetSafeHwnd()) return;
  // With the whole client area already pending, a further rectangle adds nothing, unless it asks
  // for erasing and the pending repaint does not.
  if (m_bAllInvalid && (m_bAllInvalidErase || !bErase)) return;
  const RECT r = ToRect(rc);
  m_wnd.InvalidateRect(&r, bErase);
  // The union equals r exactly when r covers the client area: with a client of 800 x 600, an r of
  // 100 x 100 gives the client back, while one of 800 x 600 or larger gives r itself. OnPaintBegun
  // uses the same test.
  RECT client, joined;
  m_wnd.GetClientRect(&client);
  ::UnionRect(&joined, &client, &r);
  // The erasing goes with the window's whole update region, not with one rectangle.
  if (m_bAllInvalid || ::EqualRect(&joined, &r)) {
    // Forgotten once, at the first full invalidation while the window cannot be seen. The later
    // paint finds m_bAllInvalid set and would not do it.
    if (!m_bAllInvalid && IsAway()) ForgetResultStrip();
    m_bAllInvalid = TRUE;
    m_bAllInvalidErase |= bErase;
  }
}

void CGameView::OnPaintBegun(const RECT& rcPaint) {
  // All of the table repainted unasked: the window is back on screen (restored,
  // shown again), and the frame hid the result strip while it was away.
  RECT client, joined;
  m_wnd.GetClientRect(&client);
  ::UnionRect(&joined, &client, &rcPaint);
  if (!m_bAllInvalid && ::EqualRect(&joined, &rcPaint)) ForgetResultStrip();
  // Painting validated the window: what is invalidated from here on is new.
  m_bAllInvalid = m_bAllInvalidErase = FALSE;
}

// A minimised window still counts as visible, so both tests are needed. The minimised state
// belongs to the top-level window, hence the root ancestor. Without a window the view is not away.
BOOL CGameView::IsAway() const {
  const HWND h = m_wnd.GetSafeHwnd();
  return h && (!::IsWindowVisible(h) || ::IsIconic(::GetAncestor(h, GA_ROOT)));
}

// The first rectangle's region becomes the collection; later ones are merged into it and freed. It
// grows until TakeInvalidRegion empties it.
void CGameView::RecordInvalid(const ZQRect& rc) {
  HRGN h = ::CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
  if (!m_hInvalid) {
    m_hInvalid = h;
  } else {
    ::CombineRgn(m_hInvalid, m_hInvalid, h, RGN_OR);
    ::DeleteObject(h);
  }
}

// The caller takes over the region and has to delete it; null means nothing was recorded since the
// last call.
HRGN CGameView::TakeInvalidRegion() {
  HRGN h = m_hInvalid;
  m_hInvalid = nullptr;
  return h;
}

void CGameView::ShowNoticeControl() {
  if (m_wndNotice.GetSafeHwnd()) m_wndNotice.ShowWindow(SW_SHOW);
}

void CGameView::AddFloatText(const char* pszText) {
  if (m_floatText.GetSafeHwnd()) m_floatText.AddText(pszText);
}

BOOL CGameView::MoveTurnMarker(int nSlot) {
  if (!m_blink.GetSafeHwnd() || nSlot < 0 || nSlot >= kSideCount) return FALSE;
  // The slot is turned into a side by the present direction, so the same slot can lead to another
  // clock after a switch.
  const ZQRect r = Layout().ClockRect(SlotToSide(nSlot, m_pDoc->GetDirection()));
  m_blink.SetWindowPos(nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_blink.ShowWindow(SW_SHOWNA);
  InvalidateRect(r, TRUE);
  return TRUE;
}

void CGameView::PostCardTransfer(const CardRecord& card, int nToSide, int nFromSide) {
  if (!m_wnd.GetSafeHwnd()) {
    OnCardTransferMessage(card, nToSide, nFromSide);
    return;
  }
  // The copy lives until the message arrives, when the caller's card may be gone. The list holds
  // pointers, so the record's address stays valid when the list grows.
  m_postedCards.push_back(std::make_unique<CardRecord>(card));
  // The to-side goes into the high word and the from-side into the low one: 2 and 3 make
  // 0x00020003. If posting fails, no message will claim the record, so it is dropped.
  if (!m_wnd.PostMessage(WM_ZQ_CARD_TRANSFER, reinterpret_cast<WPARAM>(m_postedCards.back().get()),
                         LPARAM((nToSide << 16) | (nFromSide & 0xFFFF))))
    m_postedCards.pop_back();
}

void CGameView::CaptureMouse() {
  // The flag follows the view's own requests, so HasMouseCapture also answers when there is no
  // window.
  m_bCapture = TRUE;
  if (m_wnd.GetSafeHwnd()) m_wnd.SetCapture();
}

void CGameView::ReleaseMouse() {
  m_bCapture = FALSE;
  CWnd::ReleaseCapture();
}

BOOL CGameView::HasMouseCapture() { return m_bCapture; }

void CGameView::OpenWindow(TableWindow w) {
  // The setup dialog goes through OnSetup, which keeps a second one from opening.
  if (w == TableWindow::kSetup)
    OnSetup();
  else
    OpenPopup(w);
}

BOOL CGameView::AvatarContains(int nSide, ZQPt pt) {
  if (nSide < 0 || nSide >= kSideCount || !m_avatar[nSide].GetSafeHwnd()) return FALSE;
  RECT rc;
  m_avatar[nSide].GetWindowRect(&rc);
  m_wnd.ScreenToClient(&rc);
  return ZQRect{rc.left, rc.top, rc.right, rc.bottom}.Contains(pt);
}

void CGameView::PostAvatarMessage(int nSide, UINT nMsg, WPARAM wParam) {
  if (nSide < 0 || nSide >= kSideCount || !m_avatar[nSide].m_avatar.GetSafeHwnd()) return;
  // Posted, so the avatar's notify window handles it later and not inside this call.
  if (HWND hNotify = m_avatar[nSide].m_avatar.GetNotifyWnd())
    ::PostMessageA(hNotify, nMsg, wParam, 0);
}

void CGameView::UpdateClockWindow() {
  if (m_clock.GetSafeHwnd()) m_clock.UpdateWindow();
}

ZQPt CGameView::ClientToScreen(ZQPt pt) {
  POINT p{pt.x, pt.y};
  if (m_wnd.GetSafeHwnd()) m_wnd.ClientToScreen(&p);
  return ZQPt{p.x, p.y};
}

void CGameView::AnimateCardTransfer(const CardRecord& card, int nFromSide, int nToSide) {
  if (!m_wnd.GetSafeHwnd()) return;
  const TableLayout& l = Layout();
  // The played-card places are indexed by slot, so both sides are converted first.
  const ZQPt from = l.ptPlayedCards[l.Slot(nFromSide)];
  const ZQPt to = l.ptPlayedCards[l.Slot(nToSide)];
  CClientDC dc(m_wnd.GetSafeHwnd());
  AnimateCards(dc, &card, 1, from, to, kTransferStep, kTransferPauseMs);
}

// Slides a strip of cards straight across hDC and blocks the thread for nPauseMs after every
// frame. One bitmap keeps the background and the other composes each frame. The last frame stays
// on the screen until something repaints it.
void CGameView::AnimateCards(HDC hDC, const CardRecord* pCards, int nCount, ZQPt from, ZQPt to,
                             int nStep, int nPauseMs) {
  if (!hDC || !pCards || nCount <= 0) return;
  const int nColStep = Layout().nColStep;
  const ZQRect rcStart = ZQRect::At(from.x, from.y, CardStripWidth(nCount, nColStep), kCardHeight);
  // One rectangle around the start and the end: a strip 80 wide and 100 high going from (100, 50)
  // to (300, 90) needs (100, 50) to (380, 190), so the bitmaps are 280 x 140.
  const ZQRect rcWork = rcStart.Union(ZQRect::At(to.x, to.y, rcStart.Width(), rcStart.Height()));
  const RECT rw = ToRect(rcWork);
  // When the whole path is clipped away, the drawing and the pauses are both skipped.
  if (!::RectVisible(hDC, &rw)) return;
  const int cx = rcWork.Width(), cy = rcWork.Height();
  CDC dcSaved, dcFrame;
  CBitmap bmSaved, bmFrame;
  if (!dcSaved.CreateCompatibleDC(hDC) || !dcFrame.CreateCompatibleDC(hDC) ||
      !bmSaved.CreateCompatibleBitmap(hDC, cx, cy) || !bmFrame.CreateCompatibleBitmap(hDC, cx, cy))
    return;
  // Declared after the DCs and bitmaps and so destroyed before them; GDI would not delete a bitmap
  // that is still selected.
  CSelectScope saved(dcSaved), frame(dcFrame);
  if (!saved.Select(bmSaved) || !frame.Select(bmFrame)) return;
  // The screen as it stands, not the back buffer: the centre message and the
  // floating text live only there.
  ::BitBlt(dcSaved, 0, 0, cx, cy, hDC, rcWork.left, rcWork.top, SRCCOPY);
  // Empty at first, then the previous frame's place. Joined with the new place, it lets one copy
  // remove the old picture and show the new one.
  ZQRect rcLast;
  for (const ZQRect& r : CardMotionFrames(rcStart, to, nStep)) {
    // Each step composed off screen and copied once: the card never flickers.
    const ZQRect rcDirty = rcLast.Union(r);
    const int x = rcDirty.left - rcWork.left, y = rcDirty.top - rcWork.top;
    ::BitBlt(dcFrame, x, y, rcDirty.Width(), rcDirty.Height(), dcSaved, x, y, SRCCOPY);
    // Positions are relative to rcWork: with its left edge at 100, a frame at 140 and a step of
    // 20, the third card is drawn at x = 80. Later cards lie over earlier ones.
    for (int k = 0; k < nCount; ++k)
      DrawCard(dcFrame, pCards[k], r.left - rcWork.left + k * nColStep, r.top - rcWork.top, FALSE,
               FALSE);
    ::BitBlt(hDC, rcDirty.left, rcDirty.top, rcDirty.Width(), rcDirty.Height(), dcFrame, x, y,
             SRCCOPY);
    ++m_nAnimationFrames;
    rcLast = r;
    ::Sleep(DWORD(nPauseMs));
  }
}

BOOL CGameView::IsBubbleTipVisible() {
  return m_bubbleTip.GetSafeHwnd() && m_bubbleTip.IsWindowVisible();
}

void CGameView::ShowBubbleTip(const char* pszText, ZQPt pt, int x2, int y2) {
  // Corner 0 puts the box's top-left corner at pt, while the pointer's tip goes to (x2, y2).
  if (m_bubbleTip.GetSafeHwnd()) m_bubbleTip.Show(pszText, pt.x, pt.y, x2, y2, 0);
}

int CGameView::RunSetupDialog(int* pnSound, int* pnGif, int* pnMusic) {
  return ZQRunSetupDialog(m_pDoc, &m_wnd, pnSound, pnGif, pnMusic);
}

void CGameView::OnSetup() {
  // A click that the dialog's loop lets through opens no second dialog.
  if (m_bInSetup) return;
  m_bInSetup = TRUE;
  CZendralDoc& doc = *m_pDoc;
  // The dialog works on copies, so leaving it by anything but OK keeps the document's settings.
  int nSound = doc.m_bSound ? 1 : 0, nGif = doc.m_bGif ? 1 : 0, nMusic = doc.m_bMusic ? 1 : 0;
  const int nResult = RunSetupDialog(&nSound, &nGif, &nMusic);
  // Cleared before the result is looked at, so a cancelled dialog can be opened again.
  m_bInSetup = FALSE;
  if (nResult != IDOK) return;
  ApplySetup(nSound, nGif, nMusic);
}

void CGameView::ApplySetup(int nSound, int nGif, int nMusic) {
  CZendralDoc& doc = *m_pDoc;
  CZQGameSounds* pSounds = doc.GetSounds();
  // Turning the sound off closes all music first; the music setting below is then applied
  // separately.
  if (!nSound && pSounds) pSounds->CloseAllMusic();
  // The settings are stored before PlayMusic is called, so the document already holds the new
  // values then.
  doc.m_bSound = nSound;
  doc.m_bGif = nGif;
  doc.m_bMusic = nMusic;
  if (nMusic)
    doc.PlayMusic();
  else if (pSounds)
    pSounds->StopMusic(doc.m_strMusicFile);
  // The backslash is added here, so the directory is expected without one at its end.
  const CString ini = doc.m_strExeDir + "\\sound.ini";
  char buf[16];
  const int values[3] = {nSound, nGif, nMusic};
  const char* const keys[3] = {"SOUND", "GIF", "MUSIC"};
  for (int i = 0; i < 3; ++i) {
    // Written as decimal text; 16 bytes hold any 32-bit value with its sign and final zero.
    std::snprintf(buf, sizeof buf, "%d", values[i]);
    ::WritePrivateProfileStringA("SET", keys[i], buf, ini);
  }
}

// ---- the screenshot ----------------------------------------------------------------------------

HBITMAP CGameView::ComposeClient() {
  // Paints the client area into a new 32-bit bitmap that the caller has to delete. The result is
  // null without a window, with an empty client area, as when minimised, or when the bitmap cannot
  // be made.
  if (!m_wnd.GetSafeHwnd()) return nullptr;
  RECT rc;
  m_wnd.GetClientRect(&rc);
  if (rc.right <= 0 || rc.bottom <= 0) return nullptr;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = rc.right;
  // A negative height makes the rows run from the top down.
  bi.bmiHeader.biHeight = -rc.bottom;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hbm = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hbm) return nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  // The DC's first bitmap is put back before the DC is deleted, so the finished bitmap goes to the
  // caller selected nowhere.
  const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
  // What the window shows: the paint pipeline onto the copy, and the buttons and
  // avatars that are windows of their own.
  OnDraw(hDC);
  DrawChildButtons(hDC);
  PrintAvatarWindows(hDC);
  ::GdiFlush();
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  // The screen has no alpha: every pixel of the copy is opaque.
  BYTE* p = static_cast<BYTE*>(pBits);
  // Many GDI calls leave the fourth byte at zero, which a PNG reader would show as transparent.
  // Rows of 32-bit pixels have no padding, so pixel i has its alpha at 4 * i + 3, byte 11 for
  // pixel 2. The GdiFlush above finishes batched drawing before the bytes are touched.
  for (size_t i = 0, n = size_t(rc.right) * size_t(rc.bottom); i < n; ++i) p[4 * i + 3] = 255;
  return hbm;
}

BOOL CGameView::WriteClientPng(const char* pszPath) {
  if (!pszPath) return FALSE;
  HBITMAP hbm = ComposeClient();
  if (!hbm) return FALSE;
  BOOL bOk = FALSE;
  if (LoadPngLib()) {
    // If the library lacks this function, bOk stays FALSE; the bitmap is deleted below whether or
    // not the writing worked.
    auto fn = ZQPngLibrary().Get<PFN_WriteBmpToPNGFile>(kPngWriteBmpToPNGFile);
    bOk = fn && fn(hbm, pszPath);
  }
  ::DeleteObject(hbm);
  return bOk;
}
