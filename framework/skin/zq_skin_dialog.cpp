/*
 * Gives a dialog a themed look in place of the system frame and lets the lobby hide and show it.
 * OnCreate runs BuildLook, which loads images, settings and caption buttons; a failure there ends
 * the creation. The window is all client, so OnPaint draws border and title itself, and
 * OnNcHitTest answers from rectangles kept in screen coordinates, which must be refreshed after a
 * move or a new size. The free functions at the end send the lobby's command to the dialogs, where
 * OnCopyData obeys it.
 */
#include "framework/skin/zq_skin_dialog.h"

#include "afx/app.h"
#include "framework/skin/zq_region_cache.h"
#include "framework/skin/zq_skin_theme.h"

#include <cstdio>
#include <cstring>

namespace {

// The default files of the common section.
constexpr const char* kDefaultBackground = "dialogBK.jpg";
constexpr const char* kDefaultInactive = "dialogBKNA.jpg";
constexpr COLORREF kDefaultCtrlColor = RGB(128, 128, 128);
constexpr COLORREF kDefaultWhite = RGB(255, 255, 255);
constexpr int kDefaultSysBtnRight = 6;
constexpr int kDefaultSysBtnTop = 3;
// The title font: fixed cell size, the face from the theme.
constexpr int kTitleFontHeight = 12;
constexpr int kTitleFontWidth = 6;
constexpr int kTitleFontWeight = 500;
// The straight bands of the window region between the shaped corners.
constexpr int kBandInset = 8;
constexpr int kBandTrim = 16;

// A hung dialog must not stop the frame from hiding or showing the game.
constexpr UINT kForwardTimeoutMs = 2000;

}  // namespace

bool ZQIsOwnProcessWindow(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd)) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  return pid == ::GetCurrentProcessId();
}

// The process is tested first because another program may keep the same number in its own window's
// user data.
bool ZQIsSkinDialogOfThisProcess(HWND hWnd) {
  return ZQIsOwnProcessWindow(hWnd) &&
         ::GetWindowLongPtrA(hWnd, GWLP_USERDATA) == ZQ_SKIN_DIALOG_MARK;
}

// "max.bmp, restore.bmp" gives "restore.bmp", and "a,b,c" gives "b,c", since only the first comma
// splits. A value without a comma comes back whole.
CString ZQFileAfterComma(const CString& value) {
  const int comma = value.Find(',');
  if (comma < 0) return value;
  CString file = value.Mid(comma + 1);
  file.TrimLeft();
  return file;
}

CZQSkinDialog::CZQSkinDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd) {}

CZQSkinDialog::~CZQSkinDialog() {
  // A region that went into the cache is shared with other dialogs and must outlive this one; only
  // a region the cache could not take is deleted here.
  if (m_bOwnsShapedRgn) ::DeleteObject(m_hShapedRgn);
}

// Call it before the window is created, because BuildLook reads the section from OnCreate. A null
// name leaves the bare prefix, and a name too long for the buffer is cut off.
void CZQSkinDialog::SetSkinName(const char* pszName) {
  std::snprintf(m_szSkinSection, sizeof m_szSkinSection, "%s%s", ZQ_SKIN_SECTION_PREFIX,
                pszName ? pszName : "");
}

// With a border of 4 and a caption of 20, a client area of 300 by 200 gives left 4, top 20, right
// 296, bottom 196; without the caption the top is 4 too.
void CZQSkinDialog::GetInnerRect(LPRECT lpRect) const {
  GetClientRect(lpRect);
  if (!IsSkinned()) return;
  lpRect->left += m_nBorderWidth;
  lpRect->right -= m_nBorderWidth;
  lpRect->bottom -= m_nBorderWidth;
  lpRect->top += m_bShowCaption ? m_nCaptionHeight : m_nBorderWidth;
}

INT_PTR CZQSkinDialog::DoModal() {
  // The flag is up only while the modal loop runs; OnCopyData reads it when a show command
  // arrives.
  m_bModal = TRUE;
  const INT_PTR nResult = CDialog::DoModal();
  m_bModal = FALSE;
  return nResult;
}

BOOL CZQSkinDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 && HIWORD(wParam) == 0) {
    if (LOWORD(wParam) == ID_ZQ_CAPTION_CLOSE) {
      PostMessage(WM_CLOSE);
      return TRUE;
    }
    if (LOWORD(wParam) == ID_ZQ_CAPTION_MAXIMIZE) {
      ToggleMaximized();
      m_captionButtons.SetAlternate(IsZoomed(), m_nMaxButton);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- building the look ------------------------------------------------------------

int CZQSkinDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  if (!IsSkinned()) return 0;
  return BuildLook() ? 0 : -1;
}

// The image is looked for in three steps: the dialog's own, then the common one, then the default
// file. Failing to load it fails the whole look; the inactive image may fail, since OnPaint then
// uses the active one in both states.
BOOL CZQSkinDialog::LoadBackgrounds(const CString& ownImage) {
  CString image = ownImage.IsEmpty() ? ZQSkinString(nullptr, "backgrdbmp") : ownImage;
  if (image.IsEmpty()) image = kDefaultBackground;
  if (!m_bmpActive.LoadFile(ZQThemePath(image))) return FALSE;
  // A dialog naming its own background shows it in both states.
  if (ownImage.IsEmpty()) {
    CString inactive = ZQSkinString(nullptr, "backgrdbmpNA");
    if (inactive.IsEmpty()) inactive = kDefaultInactive;
    m_bmpInactive.LoadFile(ZQThemePath(inactive));
  }
  int w = 0, h = 0;
  m_bmpActive.GetSize(w, h);
  m_nCellWidth = w / 3;
  m_nCellHeight = h / 3;

  m_bAnomalyFrame = ZQSkinInt(m_szSkinSection, "AnomalyFrame", 1);
  m_bResize = ZQSkinInt(m_szSkinSection, "Resize", 0, FALSE);
  m_bUseTitleMax = ZQSkinInt(m_szSkinSection, "usetitlemax", 0);
  if (m_bAnomalyFrame) {
    bool bCached = true;
    m_hShapedRgn = ZQCacheSkinRegion(image, HBITMAP(m_bmpActive.m_hObject), &bCached);
    m_bOwnsShapedRgn = m_hShapedRgn && !bCached;
  }
  return TRUE;
}

void CZQSkinDialog::ResetLook() {
  m_captionButtons.RemoveAll();
  m_nMaxButton = 0;
  m_bHasMaxButton = FALSE;
  // LoadBackgrounds leaves this image alone for a dialog with its own background, so one left from
  // an earlier window would still be painted when inactive.
  m_bmpInactive.DeleteObject();
  if (m_bOwnsShapedRgn) ::DeleteObject(m_hShapedRgn);
  m_hShapedRgn = nullptr;
  m_bOwnsShapedRgn = false;
  // Left set, the flag would keep the next hide from recording whether the new window is visible.
  m_bLobbyHidden = FALSE;
}

// LoadBackgrounds also reads usetitlemax, which decides on the maximise button below, and the hit
// rectangles need the border and caption sizes, so they come last.
BOOL CZQSkinDialog::BuildLook() {
  // The object may have had a window before: its look is built afresh, not added to.
  ResetLook();
  if (!LoadBackgrounds(ZQSkinString(m_szSkinSection, "backgrdbmp", FALSE))) return FALSE;
  m_brushCtrl.CreateSolidBrush(ZQSkinColor(m_szSkinSection, "ctrlcolor", kDefaultCtrlColor));
  m_crCtrlText = ZQSkinColor(m_szSkinSection, "ctrltextcolor", kDefaultWhite);
  m_nBorderWidth = ZQSkinInt(m_szSkinSection, "BorderWidth", 4);
  m_nCaptionHeight = ZQSkinInt(m_szSkinSection, "CaptionHeight", 20);

  const CString title = ZQSkinString(m_szSkinSection, "title");
  if (!title.IsEmpty()) SetWindowText(title);
  CString face = ZQSkinString(m_szSkinSection, "titlefont");
  if (face.IsEmpty()) face.LoadString(IDS_ZQ_TITLE_FONT);
  m_fontTitle.CreateFont(kTitleFontHeight, kTitleFontWidth, 0, 0, kTitleFontWeight, FALSE, FALSE,
                         FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, face);
  m_crTitle = ZQSkinColor(m_szSkinSection, "titlecolor", kDefaultWhite);

  m_captionButtons.SetOwner(this);
  if (m_bUseTitleMax && m_captionButtons.AddButton(ID_ZQ_CAPTION_MAXIMIZE, m_szSkinSection,
                                                   "titlemax", ZQHT_MAXBUTTON)) {
    // The maximise button is the first one added after RemoveAll, so its index is 0. Failing to
    // add it is tolerated; failing to add the close button is not.
    m_nMaxButton = 0;
    m_bHasMaxButton = TRUE;
    const CString restore = ZQFileAfterComma(ZQSkinString(nullptr, "titlerestore"));
    if (!restore.IsEmpty())
      m_captionButtons.LoadAlternateBitmap(m_nMaxButton, ZQThemePath(restore));
  }
  if (!m_captionButtons.AddButton(ID_ZQ_CAPTION_CLOSE, m_szSkinSection, "titleclose", ZQHT_CLOSE))
    return FALSE;
  LayoutCaptionButtons();
  ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, ZQ_SKIN_DIALOG_MARK);
  ComputeHitRects();
  return TRUE;
}

void CZQSkinDialog::LayoutCaptionButtons() {
  const int right = ZQSkinInt(m_szSkinSection, "SysBtnRight", kDefaultSysBtnRight);
  const int top = ZQSkinInt(m_szSkinSection, "SysBtnTop", kDefaultSysBtnTop);
  CRect rcWnd, rcStrip;
  GetWindowRect(&rcWnd);
  m_captionButtons.GetStripRect(&rcStrip);
  // The strip is placed from the right: a window 400 wide with a strip of 40 and SysBtnRight 6
  // gives 400 - 40 - 6 = 354.
  m_captionButtons.Layout(rcWnd.Width() - rcStrip.Width() - right, top);
}

// ---- painting -------------------------------------------------------------------------

void CZQSkinDialog::OnPaint() {
  if (!IsSkinned()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  DrawBefore(&dc);
  m_captionButtons.ExcludeButtons(dc);
  // GetActiveWindow knows only the calling thread's windows, so the dialog counts as inactive
  // whenever another program is in front.
  const bool bActive = ::GetActiveWindow() == m_hWnd;
  CZQBitmap& background = (!bActive && m_bmpInactive.m_hObject) ? m_bmpInactive : m_bmpActive;
  CRect rc;
  GetClientRect(&rc);
  background.DrawNineGrid(dc, rc, 0, TRUE);
  m_captionButtons.DrawButtons(dc);
  if (m_bShowCaption) {
    CString title;
    GetWindowText(title);
    CSelectScope select(dc);
    select.Select(m_fontTitle.m_hObject);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, title, title.GetLength(), &size);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crTitle);
    ::TextOutA(dc, (rc.Width() - size.cx) / 2, (m_nCaptionHeight - size.cy) / 2 - 1, title,
               title.GetLength());
  }
  DrawAfter(&dc);
}

BOOL CZQSkinDialog::OnEraseBkgnd(CDCHandle* pDC) {
  return IsSkinned() ? TRUE : CDialog::OnEraseBkgnd(pDC);
}

void CZQSkinDialog::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  // A skinned dialog has no non-client area: the window is all client.
  if (!IsSkinned()) CDialog::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CZQSkinDialog::OnNcPaint() {
  if (!IsSkinned()) CDialog::OnNcPaint();
}

// ---- hit testing and the caption ------------------------------------------------------

void CZQSkinDialog::ComputeHitRects() {
  CRect rc;
  GetWindowRect(&rc);
  // The rectangles are computed from a corner at (0, 0) and then moved to the window's place,
  // because WM_NCHITTEST brings screen coordinates. A mere move therefore makes them stale, which
  // is why OnWindowPosChanged calls this too.
  m_hitRects = ZQComputeHitRects(rc.Width(), rc.Height(), m_nBorderWidth, m_nCaptionHeight)
                   .Offset(rc.left, rc.top);
}

CPoint CZQSkinDialog::ToClient(CPoint ptScreen) const {
  ScreenToClient(&ptScreen);
  return ptScreen;
}

LRESULT CZQSkinDialog::OnNcHitTest(CPoint point) {
  if (!IsSkinned()) return CDialog::OnNcHitTest(point);
  ZQSkinHitState state;
  state.bResize = m_bResize;
  state.bMaximized = IsZoomed();
  const int nCode =
      ZQSkinHitTest(m_hitRects, point.x, point.y, state, m_captionButtons.HitTest(ToClient(point)));
  return nCode == ZQHT_DEFAULT ? CDialog::OnNcHitTest(point) : LRESULT(nCode);
}

void CZQSkinDialog::OnNcMouseMove(UINT nHitTest, CPoint point) {
  if (IsSkinned() && m_captionButtons.OnMouseMove(ToClient(point))) return;
  CDialog::OnNcMouseMove(nHitTest, point);
}

void CZQSkinDialog::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (IsSkinned()) {
    if (m_captionButtons.OnLButtonDown(ToClient(point))) return;
    if (nHitTest == HTCAPTION && IsZoomed()) {
      // A maximised dialog is not dragged by its caption.
      ::SetActiveWindow(m_hWnd);
      return;
    }
  }
  CDialog::OnNcLButtonDown(nHitTest, point);
}

void CZQSkinDialog::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  if (IsSkinned() && m_captionButtons.OnLButtonUp(ToClient(point))) return;
  CDialog::OnNcLButtonUp(nHitTest, point);
}

void CZQSkinDialog::OnNcLButtonDblClk(UINT nHitTest, CPoint) {
  // Only the caption of a dialog with usetitlemax takes a double-click.
  if (IsSkinned() && nHitTest == HTCAPTION && m_bUseTitleMax) ToggleMaximized();
}

// The animation setting belongs to the whole desktop, not to this window, so it is saved, switched
// off for the one ShowWindow and put back. A return added between those calls would leave it off
// for other programs.
void CZQSkinDialog::ToggleMaximized() {
  ANIMATIONINFO saved{sizeof(ANIMATIONINFO), 0};
  ::SystemParametersInfoA(SPI_GETANIMATION, sizeof saved, &saved, 0);
  ANIMATIONINFO off{sizeof(ANIMATIONINFO), 0};
  ::SystemParametersInfoA(SPI_SETANIMATION, sizeof off, &off, 0);
  const int nShow = IsZoomed() ? SW_RESTORE : SW_MAXIMIZE;
  ShowWindow(nShow);
  if (CWinApp* pApp = AfxGetApp()) pApp->m_nCmdShow = nShow;
  ::SystemParametersInfoA(SPI_SETANIMATION, sizeof saved, &saved, 0);
}

// ---- activation, position and size ----------------------------------------------------

void CZQSkinDialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  // OnPaint picks its image by the active state, so these edges are invalidated when it changes.
  // At 300 wide with a border of 4, the side bands are x 0 to 4 and 296 to 300.
  if (IsSkinned()) {
    CRect rc;
    GetClientRect(&rc);
    const CRect left(0, 0, m_nBorderWidth, rc.bottom);
    const CRect right(rc.right - m_nBorderWidth, 0, rc.right, rc.bottom);
    const CRect caption(0, 0, rc.right, m_nCaptionHeight);
    InvalidateRect(&left, TRUE);
    InvalidateRect(&right, TRUE);
    InvalidateRect(&caption, TRUE);
  }
  CDialog::OnActivate(nState, pWndOther, bMinimized);
}

void CZQSkinDialog::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  if (IsSkinned()) ComputeHitRects();
  CDialog::OnWindowPosChanged(lpwndpos);
}

void CZQSkinDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (!IsSkinned()) return;
  LayoutCaptionButtons();
  // A null region means a shaped frame whose image gave none; the window then keeps the region it
  // has.
  if (HRGN hRgn = CreateWindowRgn()) SetWindowRgn(hRgn, TRUE);  // the window owns it now
  if (m_bUseTitleMax) m_captionButtons.SetAlternate(IsZoomed(), m_nMaxButton);
  Invalidate(TRUE);
}

HRGN CZQSkinDialog::CreateWindowRgn() {
  CRect rc;
  GetWindowRect(&rc);
  const int w = rc.Width(), h = rc.Height();
  if (!m_bAnomalyFrame) return ::CreateRectRgn(0, 0, w, h);
  if (!m_hShapedRgn) return nullptr;
  const int cw = m_nCellWidth, ch = m_nCellHeight;
  HRGN hResult = ::CreateRectRgn(0, 0, 0, 0);
  // Each corner cell is cut from the cached region into a region of its own,
  // which is then moved: the cached region is shared and stays as it is.
  auto addCorner = [&](int col, int row, int x, int y) {
    // With cells of 30 by 20 and a window 300 wide, the top-right cell is cut from (60, 0) to (90,
    // 20) and moved right by 270 - 60 = 210, so it ends at the window's right edge.
    HRGN hCell = ::CreateRectRgn(col * cw, row * ch, (col + 1) * cw, (row + 1) * ch);
    ::CombineRgn(hCell, hCell, m_hShapedRgn, RGN_AND);
    ::OffsetRgn(hCell, x - col * cw, y - row * ch);
    ::CombineRgn(hResult, hResult, hCell, RGN_OR);
    ::DeleteObject(hCell);
  };
  addCorner(0, 0, 0, 0);
  // The right-hand cells lie exactly where the nine-grid paints them (w - cw),
  // as the frame's corners do: one pixel further right would let the image's
  // key colour show at the rounding.
  addCorner(2, 0, w - cw, 0);
  addCorner(0, 2, 0, h - ch);
  addCorner(2, 2, w - cw, h - ch);
  // The two bands cross and fill everything but the corners. At 300 by 200 the upright one spans x
  // 8 to 284 and the level one y 8 to 184, so the image shapes only the corner blocks, 8 pixels
  // deep at left and top and 16 at right and bottom.
  HRGN hBand = ::CreateRectRgn(kBandInset, 0, w - kBandTrim, h);
  ::CombineRgn(hResult, hResult, hBand, RGN_OR);
  ::SetRectRgn(hBand, 0, kBandInset, w, h - kBandTrim);
  ::CombineRgn(hResult, hResult, hBand, RGN_OR);
  ::DeleteObject(hBand);
  return hResult;
}

HBRUSH CZQSkinDialog::OnCtlColor(CDCHandle* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (!IsSkinned()) return hBrush;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crCtrlText);
  // A null brush keeps the dialog's own background from being filled over the painted image.
  // Controls get m_brushCtrl, which stays ours and must live as long as the window.
  if (nCtlColor == CTLCOLOR_DLG) return HBRUSH(::GetStockObject(NULL_BRUSH));
  return m_brushCtrl.m_hObject;
}

void CZQSkinDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int nScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  lpMMI->ptMaxPosition = {work.left, work.top};
  const int nHeight = work.bottom - work.top;
  lpMMI->ptMaxSize = {work.right - work.left,
                      nHeight < nScreenHeight - 1 ? nHeight : nScreenHeight - 1};
  lpMMI->ptMinTrackSize = {0, 0};
}

// ---- the lobby's show and hide ---------------------------------------------------------

BOOL CZQSkinDialog::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  if (!pCopyDataStruct) return FALSE;
  const ZQLobbyCommand command = ZQReadLobbyCommand(pCopyDataStruct->dwData);
  if (command == ZQLobbyCommand::NotOurs) return FALSE;
  // The command comes from this process's main frame; another process's
  // window (or none) is not obeyed.
  if (!pWnd || !ZQIsOwnProcessWindow(pWnd->m_hWnd)) return FALSE;
  // Only what the lobby hid comes back, once: a second hide keeps what the
  // first one saw, and a show that follows no hide leaves a dialog the
  // program has hidden (or closed) as it is.
  if (command == ZQLobbyCommand::Hide) {
    if (!m_bLobbyHidden) m_bWasVisible = (GetStyle() & WS_VISIBLE) != 0;
    m_bLobbyHidden = TRUE;
    ShowWindow(SW_HIDE);
  } else if (command == ZQLobbyCommand::Show) {
    // A modal dialog is shown even when no hide came before or it was invisible at the hide.
    if ((m_bLobbyHidden && m_bWasVisible) || m_bModal) ShowWindow(SW_SHOW);
    m_bLobbyHidden = FALSE;
  }
  return TRUE;
}

// ResetLook does not release these two, so they go with the window; BuildLook creates them anew if
// the object gets another one.
void CZQSkinDialog::OnDestroy() {
  m_brushCtrl.DeleteObject();
  m_fontTitle.DeleteObject();
  CDialog::OnDestroy();
}

namespace {

struct ForwardState {
  HWND hSender;
  COPYDATASTRUCT cds;
};

// TRUE keeps EnumWindows going, also past foreign windows and after a send that timed out. The
// limit holds for each dialog apart, so three busy dialogs on other threads could hold the sender
// for up to 6 seconds.
BOOL CALLBACK ForwardToSkinDialog(HWND hWnd, LPARAM lParam) {
  if (!ZQIsSkinDialogOfThisProcess(hWnd)) return TRUE;
  auto* pState = reinterpret_cast<ForwardState*>(lParam);
  DWORD_PTR dwResult = 0;
  // The sender goes as wParam: a skinned dialog obeys only this process's windows.
  ::SendMessageTimeoutA(hWnd, WM_COPYDATA, WPARAM(pState->hSender), LPARAM(&pState->cds),
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, kForwardTimeoutMs, &dwResult);
  return TRUE;
}

}  // namespace

void ZQForwardLobbyCommand(HWND hSender, BOOL bShow) {
  ForwardState state{hSender, {}};
  // The state may live on the stack because EnumWindows returns only after its last callback.
  state.cds.dwData = ULONG_PTR(ZQ_LOBBY_COMMAND_BASE + (bShow ? 1 : 0));
  // Only this process's dialogs, and never blocked for long by one of them.
  ::EnumWindows(&ForwardToSkinDialog, LPARAM(&state));
}
