/*
 * Replaces the system frame of a dialog with one painted from bitmaps, and builds a web popup on
 * it. The sizes in m_size drive the non-client margins, hit testing, window region and painting
 * alike, so they have to be loaded before the frame takes its shape. Mouse messages change the
 * hover and pressed flags, and each change repaints through the virtual DrawCaption, where the web
 * notice adds its title. CreatePopup builds window, frame and browser in that order; Navigate then
 * shows them, and closing only blanks and ends the dialog.
 */
#include "framework/widgets/zq_popup_frame_dlg.h"

#include "afx/module.h"
#include "afx/olecontrol.h"
#include "framework/paint/zq_image.h"
#include "framework/widgets/zq_web_address.h"

#include <cstring>

namespace {

// Pixels of this colour in the corner bitmaps are left undrawn.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kCloseFrames = 4;
constexpr int kCloseRightGap = 4;
constexpr int kCaptionDragTop = 4;
constexpr const char* kTitleBase = "温馨提示";
constexpr const char* kTitleJoin = " - ";
constexpr const char* kBlank = "about:blank";
constexpr int kTitleTop = 8;

}  // namespace

// ---- the popup frame --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZQPopupFrameDlg, CDialog)
END_MESSAGE_MAP()

CZQPopupFrameDlg::CZQPopupFrameDlg(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd) {}

CZQPopupFrameDlg::~CZQPopupFrameDlg() { ReleaseFrameBitmaps(); }

// Runs on reload, on window destruction and in the destructor, so handles are cleared to keep a
// bitmap from being deleted twice. The zeroed sizes also take the frame's margins back to nothing.
void CZQPopupFrameDlg::ReleaseFrameBitmaps() {
  for (int i = 0; i < ZQPP_COUNT; ++i) {
    if (m_hBitmap[i]) ::DeleteObject(m_hBitmap[i]);
    m_hBitmap[i] = nullptr;
    m_size[i] = SIZE{0, 0};
  }
}

// After a failure the pieces loaded so far stay, with their sizes, until the next release.
BOOL CZQPopupFrameDlg::LoadFrameBitmaps() {
  ReleaseFrameBitmaps();
  for (int i = 0; i < ZQPP_COUNT; ++i) {
    const LPCSTR name = MAKEINTRESOURCEA(IDB_ZQ_POPUP_FIRST + UINT(i));
    HINSTANCE hRes = AfxFindResourceHandle(name, RT_BITMAP);
    m_hBitmap[i] = HBITMAP(::LoadImageA(hRes, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!m_hBitmap[i]) return FALSE;
    int w = 0, h = 0;
    GetBitmapSize(m_hBitmap[i], &w, &h);
    m_size[i] = SIZE{w, h};
  }
  return TRUE;
}

// The region starts as the full window rectangle. Each corner's cell is cut out and only the
// bitmap's own shape is added back, so a corner without a shape stays cut away. The result fits
// one window size and has to be rebuilt after a resize.
void CZQPopupFrameDlg::ApplyWindowRegion() {
  if (!m_hWnd) return;
  for (ZQPopupPiece n : {ZQPP_TOPLEFT, ZQPP_TOPRIGHT, ZQPP_BOTTOMLEFT, ZQPP_BOTTOMRIGHT})
    if (!m_hBitmap[n]) return;
  CRect rc;
  GetWindowRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  HRGN hRgn = ::CreateRectRgn(0, 0, W, H);
  struct Corner {
    ZQPopupPiece n;
    bool bRight, bBottom;
  };
  for (const Corner& c :
       {Corner{ZQPP_TOPLEFT, false, false}, Corner{ZQPP_TOPRIGHT, true, false},
        Corner{ZQPP_BOTTOMRIGHT, true, true}, Corner{ZQPP_BOTTOMLEFT, false, true}}) {
    const SIZE s = m_size[c.n];
    // In a window 300 wide, a right corner 12 wide starts at x = 288.
    const int x = c.bRight ? W - s.cx : 0, y = c.bBottom ? H - s.cy : 0;
    HRGN hCell = ::CreateRectRgn(x, y, x + s.cx, y + s.cy);
    ::CombineRgn(hRgn, hRgn, hCell, RGN_DIFF);
    ::DeleteObject(hCell);
    if (HRGN hShape = RegionFromBitmap(m_hBitmap[c.n], c.bRight ? -1 : 0, c.bBottom ? -1 : 0)) {
      ::OffsetRgn(hShape, x, y);
      ::CombineRgn(hRgn, hRgn, hShape, RGN_OR);
      ::DeleteObject(hShape);
    }
  }
  // The window owns the region from here on.
  SetWindowRgn(hRgn, TRUE);
}

BOOL CZQPopupFrameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The system's border and caption styles go, as the frame is painted here; SWP_FRAMECHANGED
  // makes the window recompute its client area at once.
  ModifyStyle(WS_SYSMENU | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
  return TRUE;
}

// Must keep the same margins as OnNcCalcSize, or hit testing would disagree with the real client
// area.
CRect CZQPopupFrameDlg::GetClientAreaRect() const {
  CRect rc;
  GetWindowRect(&rc);
  return CRect(m_size[ZQPP_LEFT].cx, m_size[ZQPP_TOP].cy, rc.Width() - m_size[ZQPP_RIGHT].cx,
               rc.Height() - m_size[ZQPP_BOTTOM].cy);
}

// The strip holds its frames side by side, so one frame is a quarter of its width. With a 64 by 14
// strip, a window 300 wide, a right edge of 5 and a top-left corner 30 high, the box runs from x =
// 275 to 291 and y = 8 to 22.
CRect CZQPopupFrameDlg::GetCloseBoxRect() const {
  CRect rc;
  GetWindowRect(&rc);
  const int fw = m_size[ZQPP_CLOSEBOX].cx / kCloseFrames, fh = m_size[ZQPP_CLOSEBOX].cy;
  const int right = rc.Width() - m_size[ZQPP_RIGHT].cx - kCloseRightGap;
  const int top = m_size[ZQPP_TOPLEFT].cy / 2 - fh / 2;
  return CRect(right - fw, top, right, top + fh);
}

// On entry the first rectangle is the proposed window, on return the client area. The base is not
// called, so the system adds no border of its own. While no pieces are loaded the margins are 0
// and the client fills the window.
void CZQPopupFrameDlg::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  RECT& r = lpncsp->rgrc[0];
  r.left += m_size[ZQPP_LEFT].cx;
  r.right -= m_size[ZQPP_RIGHT].cx;
  r.top += m_size[ZQPP_TOP].cy;
  r.bottom -= m_size[ZQPP_BOTTOM].cy;
}

// Draws in window coordinates, with the origin at the window's top left corner. A missing piece is
// skipped, and so is an edge whose corners leave it no room.
void CZQPopupFrameDlg::DrawCaption(CDCHandle dc) {
  CRect rc;
  GetWindowRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  auto keyed = [&](ZQPopupPiece n, int x, int y) {
    if (m_hBitmap[n])
      DrawTransparentBitmap(m_hBitmap[n], kKey, ZQTRANSPARENT_MASKED, dc.m_hDC, x, y, 0, 0, FALSE);
  };
  auto tiled = [&](ZQPopupPiece n, int l, int t, int r, int b) {
    if (m_hBitmap[n] && r > l && b > t)
      DrawBitmapEx(dc.m_hDC, RECT{l, t, r, b}, m_hBitmap[n], ZQDRAW_TILE);
  };
  const SIZE* s = m_size;
  // The edges run on under the corners drawn after them, so that a corner's
  // transparent pixels show the edge and never what lay there before.
  keyed(ZQPP_TOPLEFT, 0, 0);
  tiled(ZQPP_TOP, s[ZQPP_TOPLEFT].cx, 0, W, s[ZQPP_TOP].cy);
  keyed(ZQPP_TOPRIGHT, W - s[ZQPP_TOPRIGHT].cx, 0);
  tiled(ZQPP_LEFT, 0, s[ZQPP_TOPLEFT].cy, s[ZQPP_LEFT].cx, H);
  tiled(ZQPP_BOTTOM, s[ZQPP_LEFT].cx, H - s[ZQPP_BOTTOM].cy, W, H);
  tiled(ZQPP_RIGHT, W - s[ZQPP_RIGHT].cx, s[ZQPP_TOPRIGHT].cy, W, H - s[ZQPP_BOTTOM].cy);
  keyed(ZQPP_BOTTOMLEFT, 0, H - s[ZQPP_BOTTOMLEFT].cy);
  keyed(ZQPP_BOTTOMRIGHT, W - s[ZQPP_BOTTOMRIGHT].cx, H - s[ZQPP_BOTTOMRIGHT].cy);
  if (!m_hBitmap[ZQPP_CLOSEBOX]) return;
  const CRect box = GetCloseBoxRect();
  // The pressed frame needs the pointer over the box too: dragging off with the button held shows
  // the normal frame again.
  const int frame = (m_bCloseHover && m_bClosePressed) ? 2 : (m_bCloseHover ? 1 : 0);
  const RECT src = {frame * box.Width(), 0, (frame + 1) * box.Width(), box.Height()};
  DrawBitmapEx(dc.m_hDC, box, m_hBitmap[ZQPP_CLOSEBOX], ZQDRAW_COPY, &src);
}

void CZQPopupFrameDlg::RedrawFrame() {
  if (!m_hWnd) return;
  CWindowDC dc(this);
  DrawCaption(dc);
}

void CZQPopupFrameDlg::OnNcPaint() { RedrawFrame(); }

BOOL CZQPopupFrameDlg::OnNcActivate(BOOL) {
  // The frame is ours: the system draws no caption over it.
  RedrawFrame();
  // TRUE lets the activation change go ahead; FALSE would refuse a deactivation.
  return TRUE;
}

// Window coordinates differ from client ones by the frame's margins, so ScreenToClient would not
// fit the rectangles used here. For a window at (200, 100), screen point (475, 108) becomes (275,
// 8).
CPoint CZQPopupFrameDlg::ToWindow(CPoint ptScreen) const {
  CRect rc;
  GetWindowRect(&rc);
  return CPoint(ptScreen.x - rc.left, ptScreen.y - rc.top);
}

// Hit tests arrive with every mouse move, so the frame is repainted only on a real change.
void CZQPopupFrameDlg::SetHover(BOOL bHover) {
  if (m_bCloseHover == bHover) return;
  m_bCloseHover = bHover;
  RedrawFrame();
}

void CZQPopupFrameDlg::SetPressed(BOOL bPressed) {
  if (m_bClosePressed == bPressed) return;
  m_bClosePressed = bPressed;
  RedrawFrame();
}

LRESULT CZQPopupFrameDlg::OnNcHitTest(CPoint point) {
  // A button released elsewhere sends no message here, so the pressed state is checked against the
  // actual key and dropped if it is stale.
  if (m_bClosePressed && !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000)) SetPressed(FALSE);
  const CPoint pt = ToWindow(point);
  if (GetClientAreaRect().PtInRect(pt)) {
    SetHover(FALSE);
    return HTCLIENT;
  }
  if (GetCloseBoxRect().PtInRect(pt)) {
    SetHover(TRUE);
    return HTSYSMENU;
  }
  SetHover(FALSE);
  CRect rc;
  GetWindowRect(&rc);
  // The band reaches below the top edge, but points in the client area were answered above. With a
  // top edge of 30, rows 4 to 29 drag the window.
  const CRect caption(m_size[ZQPP_LEFT].cx, kCaptionDragTop, rc.Width() - m_size[ZQPP_RIGHT].cx,
                      kCaptionDragTop + m_size[ZQPP_TOP].cy);
  return caption.PtInRect(pt) ? HTCAPTION : HTNOWHERE;
}

void CZQPopupFrameDlg::OnNcLButtonDown(UINT, CPoint point) {
  SetPressed(GetCloseBoxRect().PtInRect(ToWindow(point)));
  // The close box acts on release; the system's own close tracking stays out.
  if (!m_bClosePressed) Default();
}

// The press is cleared before OnCancel, which may end the dialog, so a popup shown again does not
// start with a pressed box.
void CZQPopupFrameDlg::OnNcLButtonUp(UINT, CPoint point) {
  SetPressed(FALSE);
  RedrawFrame();
  if (GetCloseBoxRect().PtInRect(ToWindow(point)))
    OnCancel();
  else
    Default();
}

void CZQPopupFrameDlg::OnNcRButtonUp(UINT, CPoint) {
  RedrawFrame();
  Default();
}

void CZQPopupFrameDlg::OnSize(UINT, int, int) {
  RedrawFrame();
  Default();
}

BOOL CZQPopupFrameDlg::OnEraseBkgnd(CDCHandle* pDC) {
  CRect rc;
  GetClientRect(&rc);
  if (m_hBitmap[ZQPP_BACKGROUND])
    DrawBitmapEx(pDC->m_hDC, rc, m_hBitmap[ZQPP_BACKGROUND], ZQDRAW_TILE);
  // TRUE tells the system the background is done, so it does not fill over the tiles.
  return TRUE;
}

void CZQPopupFrameDlg::OnPaint() {
  // The browser covers the client area.
  CPaintDC dc(this);
}

void CZQPopupFrameDlg::OnDestroy() {
  ReleaseFrameBitmaps();
  CDialog::OnDestroy();
}

// ---- the web notice ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZQWebNoticeDlg, CZQPopupFrameDlg)
  ON_EVENT(CZQWebNoticeDlg, ID_ZQ_WEB_NOTICE_BROWSER, DISPID_ZQ_WINDOWCLOSING, OnWindowClosing,
           VTS_BOOL VTS_PBOOL)
END_MESSAGE_MAP()

CZQWebNoticeDlg::CZQWebNoticeDlg(CWnd* pParentWnd)
    : CZQPopupFrameDlg(IDD_ZQ_WEB_NOTICE, pParentWnd), m_strTitle(kTitleBase) {
  m_fontTitle.CreateFont(12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, "宋体");
}

CZQWebNoticeDlg::~CZQWebNoticeDlg() { DestroyPopup(); }

// The browser's window goes before its wrapper and before the dialog that is its parent. Each step
// checks what exists, so this also clears up after a half-finished CreatePopup.
void CZQWebNoticeDlg::DestroyPopup() {
  if (m_pBrowser) {
    if (CWnd* pWnd = m_pBrowser->GetWnd(); pWnd && pWnd->m_hWnd) pWnd->DestroyWindow();
    m_pBrowser.reset();
  }
  if (m_hWnd) DestroyWindow();
}

BOOL CZQWebNoticeDlg::OnInitDialog() {
  CZQPopupFrameDlg::OnInitDialog();
  return TRUE;
}

// A failure after Create leaves the window in place; the next call or the destructor destroys it.
// Navigate refuses to work meanwhile, as there is no browser.
BOOL CZQWebNoticeDlg::CreatePopup(int nWidth, int nHeight) {
  DestroyPopup();
  if (!Create(IDD_ZQ_WEB_NOTICE, m_pParentWnd)) return FALSE;
  // Loading has to follow DestroyPopup, because destroying the old window releases the bitmaps in
  // OnDestroy.
  if (!LoadFrameBitmaps()) return FALSE;
  ApplyWindowRegion();
  m_pBrowser = ZQCreateWebBrowser();
  if (!m_pBrowser || !m_pBrowser->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                                         ID_ZQ_WEB_NOTICE_BROWSER)) {
    m_pBrowser.reset();
    return FALSE;
  }
  // The server names the size: it stays on the screen.
  m_nWidth = ZQClampExtent(nWidth, ::GetSystemMetrics(SM_CXSCREEN));
  m_nHeight = ZQClampExtent(nHeight, ::GetSystemMetrics(SM_CYSCREEN));
  // A change of size reaches OnSize, which cuts the region again for the new extent.
  SetWindowPos(&wndNoTopMost, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOACTIVATE);
  CenterWindow(m_pParentWnd);
  // For 400 by 300 with edges of 5 and a top of 30, this is (5, 30, 395, 295) in window
  // coordinates. The browser is a child placed in client coordinates, hence at 0, 0 with size 390
  // by 265.
  m_rcInner =
      CRect(GetPieceSize(ZQPP_LEFT).cx, GetPieceSize(ZQPP_TOP).cy,
            m_nWidth - GetPieceSize(ZQPP_RIGHT).cx, m_nHeight - GetPieceSize(ZQPP_BOTTOM).cy);
  m_pBrowser->GetWnd()->MoveWindow(0, 0, m_rcInner.Width(), m_rcInner.Height());
  return TRUE;
}

// A null or empty title keeps the current one. The frame is redrawn because DrawCaption paints
// m_strTitle itself.
void CZQWebNoticeDlg::SetTitle(const char* pszTitle) {
  if (!pszTitle || !*pszTitle) return;
  m_strTitle = CString(kTitleBase) + kTitleJoin + pszTitle;
  SetWindowText(m_strTitle);
  RedrawFrame();
}

BOOL CZQWebNoticeDlg::Navigate(const char* pszUrl) {
  if (!m_hWnd || !m_pBrowser || !m_pBrowser->GetWnd()->m_hWnd) return FALSE;
  // Pushed from outside: only a web page, never a file or a script address.
  if (!pszUrl || !ZQIsWebAddress(pszUrl)) return FALSE;
  m_pBrowser->Navigate(pszUrl);
  m_strUrl = pszUrl;
  if (!IsWindowVisible()) ShowWindow(SW_SHOW);
  if (!m_pBrowser->GetWnd()->IsWindowVisible()) m_pBrowser->GetWnd()->ShowWindow(SW_SHOW);
  return TRUE;
}

// Going to the blank page unloads the notice, so it does not run on unseen. EndDialog does not
// destroy a modeless dialog; the window and browser remain for a later Navigate to show again.
void CZQWebNoticeDlg::OnCancel() {
  if (m_pBrowser && m_pBrowser->GetWnd()->m_hWnd) m_pBrowser->Navigate(kBlank);
  m_strUrl = kBlank;
  EndDialog(IDCANCEL);
}

void CZQWebNoticeDlg::OnWindowClosing() { OnCancel(); }

void CZQWebNoticeDlg::OnSize(UINT nType, int cx, int cy) {
  CZQPopupFrameDlg::OnSize(nType, cx, cy);
  ApplyWindowRegion();
}

// The title goes on after the base has painted the edges, which would otherwise cover it.
void CZQWebNoticeDlg::DrawCaption(CDCHandle dc) {
  CZQPopupFrameDlg::DrawCaption(dc);
  CSelectScope scope(dc.m_hDC);
  scope.Select(m_fontTitle.m_hObject);
  ::SetTextColor(dc.m_hDC, RGB(0, 0, 0));
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  RECT r = {0, kTitleTop, m_nWidth, m_nHeight};
  ::DrawTextA(dc.m_hDC, m_strTitle, -1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE);
}
