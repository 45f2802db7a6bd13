/*
 * Implements a scroll bar that draws itself, from a skin bitmap or in a system look, and keeps its
 * numbers in m_model. Mouse and keys are turned into hits or positions there, the bar is redrawn,
 * and NotifyParent sends the parent the matching scroll message. The scroll position and the track
 * position are separate: a drag changes only the track position, and the scroll position waits for
 * SetScrollPos. Drawing goes through Draw, which composes the bar back to front in an off-screen
 * bitmap and copies it at once. SetScrollInfo holds drawing back while it changes several values.
 */
#include "odctrl/od_scrollbar.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

namespace {

constexpr UINT_PTR kPropScrollBarValue = 0x100e;
// The code a bar that loses the focus sends its parent in WM_COMMAND.
constexpr WORD kKillFocusCode = 10;

void FillSolid(HDC hDC, int x, int y, int cx, int cy, COLORREF cr) {
  ODFillSolid(hDC, RECT{x, y, x + cx, y + cy}, cr);
}

}  // namespace

// ---- the off-screen buffer ------------------------------------------------------------

void CODOffscreenDC::Begin(HDC hTarget, const RECT& rect) {
  // A second Begin before End is ignored, so the first target and bitmap stay in use.
  if (m_bActive) return;
  CreateCompatibleDC(hTarget);
  m_hTarget = hTarget;
  m_rect = rect;
  m_bitmap.CreateCompatibleBitmap(hTarget, rect.right - rect.left, rect.bottom - rect.top);
  // Kept because the bitmap has to be selected out again before End can delete it.
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
  m_bActive = TRUE;
}

// The buffer's (0, 0) is the top left corner of m_rect: with m_rect.left at 20, a left edge of 30
// becomes 10.
RECT CODOffscreenDC::ToLocal(const RECT& rect) const {
  return {rect.left - m_rect.left, rect.top - m_rect.top, rect.right - m_rect.left,
          rect.bottom - m_rect.top};
}

// With bCopy FALSE the picture is dropped. Either way the bitmap and DC are released, and Begin
// can be used again.
void CODOffscreenDC::End(BOOL bCopy) {
  if (!m_bActive) return;
  if (bCopy)
    ::BitBlt(m_hTarget, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
             m_rect.bottom - m_rect.top, m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(m_hDC, m_hOldBitmap);
  m_bitmap.DeleteObject();
  DeleteDC();
  m_bActive = FALSE;
}

// ---- construction and set-up -----------------------------------------------------------

CODScrollBarCtrl::CODScrollBarCtrl()
    : m_crTrack(::GetSysColor(COLOR_SCROLLBAR)),
      m_crFace(::GetSysColor(COLOR_BTNFACE)),
      m_crHotThumb(::GetSysColor(COLOR_BTNSHADOW)),
      m_press(this) {
  // Registered here, so the window class exists before Create can be called.
  ODRegisterWndClass(kODScrollBarClass, CS_HREDRAW | CS_VREDRAW, ODButtonFaceBackground());
  m_parts.Build(11, 11, 11, 11);
  m_model.SetFixedSliderSize(g_odScrollBar.nFixedSliderSize);
}

CODScrollBarCtrl::~CODScrollBarCtrl() {
  FreeSkinDC();
  m_skin.Free();
  if (GetSafeHwnd()) DestroyWindow();
}

// SBS_HORZ is 0, so only SBS_VERT can be tested. WS_HSCROLL and WS_VSCROLL are removed because
// Windows would add standard bars to this window for them.
BOOL CODScrollBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_orientation =
      (dwStyle & SBS_VERT) ? ODBarOrientation::kVertical : ODBarOrientation::kHorizontal;
  return CreateEx(0, kODScrollBarClass, "", dwStyle & ~(WS_HSCROLL | WS_VSCROLL), rect, pParentWnd,
                  nID);
}

void CODScrollBarCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ApplyThemeSettings();
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "ScrollBarEx", kPropScrollBarValue);
}

void CODScrollBarCtrl::LoadThemeSettings() { ODScrollBarSettings::LoadThemeSettings(); }

// Copies the shared slider setting into this bar's model. It runs when the window is set up and
// after each theme message.
void CODScrollBarCtrl::ApplyThemeSettings() {
  m_model.SetFixedSliderSize(g_odScrollBar.nFixedSliderSize);
  m_model.ApplyFixedSliderSize();
}

LRESULT CODScrollBarCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The settings are loaded before they are applied and the repaint comes last, so it shows the
  // new values. The message still goes on to the base class.
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    ApplyThemeSettings();
    Invalidate(TRUE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// The cached DC is dropped along with the old skin, since SkinDC would go on returning it. With
// bDeleteAfter the caller's bitmap is deleted even if the skin could not be made; otherwise it
// stays with the caller. Nothing is redrawn here.
BOOL CODScrollBarCtrl::SetSkinBitmap(BOOL bDeleteAfter, HBITMAP hBitmap) {
  FreeSkinDC();
  m_skin.Free();
  const BOOL bOk = m_skin.CreateFromBitmap(hBitmap);
  if (bDeleteAfter && hBitmap) ::DeleteObject(hBitmap);
  return bOk;
}

void CODScrollBarCtrl::BuildPartTable(int a, int b, int c, int d) { m_parts.Build(a, b, c, d); }

// ---- range, page and positions -----------------------------------------------------

void CODScrollBarCtrl::SetScrollRange(int nMin, int nMax, BOOL bRedraw) {
  // A range for which the model returns false hides and disables the bar, whatever bRedraw says.
  // Showing it again for a usable range depends on bRedraw.
  if (!m_model.SetScrollRange(nMin, nMax)) {
    ShowWindow(SW_HIDE);
    EnableScrollBar(FALSE);
    return;
  }
  if (bRedraw) {
    ShowWindow(SW_SHOWNORMAL);
    EnableScrollBar(TRUE);
    Redraw();
  }
}

void CODScrollBarCtrl::SetPageSize(int nPage, BOOL bRedraw) {
  // No redraw unless the model returns true for the new page.
  if (m_model.SetPageSize(nPage) && bRedraw) Redraw();
}

int CODScrollBarCtrl::SetScrollPos(int nPos, BOOL bRedraw) {
  const int nOld = m_model.SetScrollPos(nPos);
  if (bRedraw) Redraw();
  return nOld;
}

// Draws the thumb at the track position, unlike SetScrollPos, and leaves the scroll position
// alone. Returns the earlier track position.
int CODScrollBarCtrl::SetTrackPos(int nPos, BOOL bRedraw) {
  const int nOld = m_model.SetTrackPos(nPos);
  if (bRedraw) Draw(TRUE);
  return nOld;
}

BOOL CODScrollBarCtrl::SetScrollInfo(const SCROLLINFO* pInfo, BOOL bRedraw) {
  if (!pInfo) return FALSE;
  const UINT f = pInfo->fMask;
  // Each part redraws the whole bar: only the last picture is kept.
  const BOOL bWasHolding = m_bHoldDraw;
  m_bHoldDraw = TRUE;
  if (f & SIF_RANGE) SetScrollRange(pInfo->nMin, pInfo->nMax, bRedraw);
  if (f & SIF_PAGE) SetPageSize(int(pInfo->nPage), bRedraw);
  if (f & SIF_POS) SetScrollPos(pInfo->nPos, bRedraw);
  if (f & SIF_TRACKPOS) SetTrackPos(pInfo->nTrackPos, bRedraw);
  m_bHoldDraw = bWasHolding;
  // Calls can nest. An inner call finds the flag still set and leaves the drawing to the outermost
  // one, which draws once, with the thumb placed as the last held request wanted.
  if (!m_bHoldDraw && m_bDrawHeld) {
    m_bDrawHeld = FALSE;
    Draw(m_bHeldTrackPos);
  }
  return (f & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)) ? TRUE : FALSE;
}

// Fills only the fields named in nMask and leaves the others as the caller had them. FALSE for a
// null pointer or a mask that names none of the four parts.
BOOL CODScrollBarCtrl::GetScrollInfo(SCROLLINFO* pInfo, UINT nMask) const {
  if (!pInfo) return FALSE;
  if (nMask & SIF_RANGE) GetScrollRange(&pInfo->nMin, &pInfo->nMax);
  if (nMask & SIF_PAGE) pInfo->nPage = UINT(m_model.GetPage());
  if (nMask & SIF_POS) pInfo->nPos = GetScrollPos();
  if (nMask & SIF_TRACKPOS) pInfo->nTrackPos = GetTrackPos();
  return (nMask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)) ? TRUE : FALSE;
}

void CODScrollBarCtrl::EnableScrollBar(BOOL bEnable) {
  if (!GetSafeHwnd()) return;
  EnableWindow(bEnable);
  Redraw();
}

// The wish is recorded in m_bVisible even when there is no window yet.
BOOL CODScrollBarCtrl::ShowWindow(int nCmdShow) {
  m_bVisible = nCmdShow != SW_HIDE;
  return GetSafeHwnd() ? CWnd::ShowWindow(nCmdShow) : FALSE;
}

void CODScrollBarCtrl::SetTrackColor(COLORREF cr) {
  m_crTrack = cr;
  if (GetSafeHwnd()) Redraw();
}

void CODScrollBarCtrl::SetFaceColor(COLORREF cr) {
  m_crFace = cr;
  if (GetSafeHwnd()) Redraw();
}

// Does not redraw, unlike the two setters above; the colours show at the next drawing.
void CODScrollBarCtrl::SetHotColors(COLORREF crHotThumb, COLORREF crSecond, BOOL bHotTracking) {
  m_crHotThumb = crHotThumb;
  m_crSecond = crSecond;
  m_bHotTracking = bHotTracking;
}

// ---- geometry ----------------------------------------------------------------------------

int CODScrollBarCtrl::SystemThumb() const { return ::GetSystemMetrics(SM_CXHTHUMB); }

// The bar's length in pixels, or 0 without a window, since the rectangle then stays empty.
int CODScrollBarCtrl::AxisExtent() const {
  RECT rc = {};
  if (GetSafeHwnd()) GetClientRect(&rc);
  return m_orientation == ODBarOrientation::kHorizontal ? rc.right : rc.bottom;
}

int CODScrollBarCtrl::Axis(CPoint point) const {
  return m_orientation == ODBarOrientation::kHorizontal ? point.x : point.y;
}

// Turns a stretch along the bar into a rectangle over its full thickness. A negative length is cut
// to 0, so a stretch that does not exist becomes an empty rectangle.
RECT CODScrollBarCtrl::AxisRect(const RECT& client, ODSpan span) const {
  RECT rc = client;
  if (span.nLength < 0) span.nLength = 0;
  if (m_orientation == ODBarOrientation::kHorizontal) {
    rc.left = span.nStart;
    rc.right = span.End();
  } else {
    rc.top = span.nStart;
    rc.bottom = span.End();
  }
  return rc;
}

// During a drag the thumb lies at the track position, otherwise at the scroll position.
ODSpan CODScrollBarCtrl::GetThumbSpan() const {
  return m_model.Thumb(AxisExtent(), SystemThumb(), m_bDragging);
}

int CODScrollBarCtrl::HitTest(CPoint point) const {
  RECT rc = {};
  GetClientRect(&rc);
  // The model sees only the coordinate along the bar, so a point beside it must be ruled out here.
  if (!::PtInRect(&rc, point)) return OD_HIT_NONE;
  return m_model.HitTest(Axis(point), AxisExtent(), SystemThumb(), m_orientation);
}

int CODScrollBarCtrl::HitTestCursor() {
  POINT pt = {};
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  return HitTest(pt);
}

// ---- mouse and keyboard --------------------------------------------------------------

void CODScrollBarCtrl::SetPressedFlag(int nHit, BOOL bPressed) {
  switch (nHit) {
    case OD_HIT_LEFT_ARROW:
    case OD_HIT_UP_ARROW:
      m_bFirstArrowPressed = bPressed;
      break;
    case OD_HIT_RIGHT_ARROW:
    case OD_HIT_DOWN_ARROW:
      m_bSecondArrowPressed = bPressed;
      break;
    // The page areas on both sides share one flag; Draw tells them apart by m_nPressedPart.
    default:
      m_bPagePressed = bPressed;
      break;
  }
}

// The parent is told last. SendMessage returns only after it has handled the code, so it may
// already have changed the position by then.
void CODScrollBarCtrl::PartActs(int nHit, int nCode) {
  SetPressedFlag(nHit, TRUE);
  Redraw();
  NotifyParent(nCode);
}

// Clears the flag without redrawing; the change shows at the next drawing.
void CODScrollBarCtrl::PartLeft(int nHit) { SetPressedFlag(nHit, FALSE); }

void CODScrollBarCtrl::NotifyParent(int nCode) {
  HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return;
  // A thumb code carries the track position, the others carry the scroll position. The position
  // travels in the high word, so only its low 16 bits arrive.
  const int nPos = nCode == OD_SB_THUMBTRACK ? GetTrackPos() : GetScrollPos();
  const UINT msg = m_orientation == ODBarOrientation::kHorizontal ? WM_HSCROLL : WM_VSCROLL;
  ::SendMessageA(hParent, msg, MAKEWPARAM(WORD(nCode), WORD(nPos)), 0);
}

// Starts a drag on the thumb or a repeating press on a part that has a scroll code. Both take the
// capture, so moves and the release still arrive when the pointer is off the bar. Other hits end
// here with only the focus taken.
void CODScrollBarCtrl::OnLButtonDown(UINT, CPoint point) {
  if (!GetSafeHwnd() || !IsWindowEnabled()) return;
  Default();
  SetFocus();
  const int nHit = HitTest(point);
  m_nDragOffset = 0;
  const BOOL bRepeat = ODScrollCodeOfHit(nHit) >= 0;
  if (nHit == OD_HIT_THUMB) {
    m_bDragging = TRUE;
    m_bCaptured = TRUE;
  } else if (bRepeat) {
    SetPressedFlag(nHit, TRUE);
    m_bCaptured = TRUE;
  } else {
    return;
  }
  // Set before m_press.Press, as the first code goes out from there at once and a redraw during it
  // reads this field.
  m_nPressedPart = nHit;
  SetCapture();
  // The offset is where on the thumb it was grabbed: a click at 57 on a thumb starting at 50 gives
  // 7. DragPosition gets it with each move, so the thumb need not jump to put its start under the
  // pointer.
  if (m_bDragging)
    m_nDragOffset = short(Axis(point) - GetThumbSpan().nStart);
  else
    m_press.Press(nHit);  // the timer, and the first code at once
  m_bInClient = TRUE;
  Redraw();
}

void CODScrollBarCtrl::OnTimer(UINT_PTR nIDEvent) {
  // A timer that is not the press's own goes to the default handling.
  if (!m_press.OnTimer(UINT(nIDEvent))) Default();
}

void CODScrollBarCtrl::OnMouseMove(UINT, CPoint point) {
  if (!m_bCaptured) {
    // Windows reports the pointer leaving only once per request, so it is asked for on the first
    // move and again after OnMouseLeave has cleared the flag.
    if (!m_bMouseTracking) {
      TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&tme);
      m_bMouseTracking = TRUE;
      Redraw();
    } else {
      const int nHit = HitTest(point);
      // Redraws only when the pointer comes over another part, not on every move.
      if (nHit != m_nLastHover) {
        m_nLastHover = nHit;
        Redraw();
      }
    }
  } else if (m_bDragging) {
    const int nPos = m_model.DragPosition(Axis(point), m_nDragOffset, AxisExtent(), SystemThumb());
    // SIF_TRACKPOS alone: the thumb follows the pointer while the scroll position stays until
    // someone sets it.
    SCROLLINFO si = {sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, nPos};
    SetScrollInfo(&si, TRUE);
    NotifyParent(OD_SB_THUMBTRACK);
  } else if (!m_bFirstArrowPressed && !m_bSecondArrowPressed) {
    RECT rc = {};
    GetClientRect(&rc);
    const BOOL bIn = ::PtInRect(&rc, point);
    if (bIn != m_bInClient) {
      m_bInClient = bIn;
      Redraw();
    }
  }
  Default();
}

void CODScrollBarCtrl::OnMouseLeave() {
  TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE | TME_CANCEL, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  // Lets the next move ask for a leave message again.
  m_bMouseTracking = FALSE;
  Redraw();
}

void CODScrollBarCtrl::OnLButtonUp(UINT, CPoint) {
  if (m_bCaptured) {
    m_nPressedPart = OD_HIT_NONE;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. OnCaptureChanged
    // redraws with the pressed flags still set; the Redraw below then shows the released state.
    m_bCaptured = FALSE;
    ReleaseCapture();
    m_press.Release();
    m_bFirstArrowPressed = m_bSecondArrowPressed = m_bPagePressed = m_bDragging = FALSE;
    Redraw();
  }
  Default();
}

// One message scrolls one page however large zDelta is: 120 and 240 both send a single page up.
// Zero sends nothing.
BOOL CODScrollBarCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (zDelta) NotifyParent(zDelta > 0 ? OD_SB_PAGEUP : OD_SB_PAGEDOWN);
  return BOOL(Default());
}

BOOL CODScrollBarCtrl::OnSetCursor(CWnd*, UINT, UINT) {
  if (HCURSOR hCursor = ::LoadCursorA(nullptr, IDC_ARROW)) {
    ::SetCursor(hCursor);
    // TRUE ends the handling, so the default does not replace the arrow.
    return TRUE;
  }
  return BOOL(Default());
}

void CODScrollBarCtrl::OnCaptureChanged(CWnd*) {
  Default();
  Redraw();
}

void CODScrollBarCtrl::OnKillFocus(CWnd*) {
  Redraw();
  if (HWND hParent = ::GetParent(m_hWnd))
    ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID()), kKillFocusCode),
                   LPARAM(m_hWnd));
}

// In a dialog the arrow keys come to the bar instead of moving the focus. Tab is claimed only with
// WS_TABSTOP.
UINT CODScrollBarCtrl::OnGetDlgCode() {
  return DLGC_WANTARROWS | ((GetStyle() & WS_TABSTOP) ? DLGC_WANTTAB : 0);
}

// Home and End move the position here, before the parent is told, so the message already carries
// the new one. If the position does not change, as with Home at the minimum, nothing is sent.
void CODScrollBarCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  Default();
  int nCode = -1, nTarget = 0;
  if (nChar == VK_HOME) {
    nCode = OD_SB_TOP;
    nTarget = m_model.GetMin();
  } else if (nChar == VK_END) {
    nCode = OD_SB_BOTTOM;
    nTarget = m_model.GetLargest();
  }
  if (nCode < 0) return;
  const int nOld = GetScrollPos();
  m_model.SetScrollPos(nTarget);
  if (GetScrollPos() == nOld) return;
  Redraw();
  NotifyParent(nCode);
}

// ---- drawing ---------------------------------------------------------------------------

void CODScrollBarCtrl::OnPaint() {
  { CPaintDC dc(this); }
  // The paint DC is closed first, which marks the window as painted; without it WM_PAINT would
  // keep coming. The picture itself is drawn through the client DC in Draw.
  Redraw();
}

// Paints the track, then a pressed page area, the arrows and the thumb, each over the one before.
// The order matters, as the system look inverts the track already drawn for a pressed page.
// bUseTrackPos places the thumb at the track position.
void CODScrollBarCtrl::Draw(BOOL bUseTrackPos) {
  // Tested before anything else, so a held request is remembered even while the window is hidden.
  // Only the last request's thumb choice is kept.
  if (m_bHoldDraw) {
    m_bDrawHeld = TRUE;
    m_bHeldTrackPos = bUseTrackPos;
    return;
  }
  if (!GetSafeHwnd() || !IsWindowVisible() || !m_bDrawing) return;
  RECT client = {};
  GetClientRect(&client);
  CClientDC dc(this);
  CODOffscreenDC off;
  off.Begin(dc, client);
  const UINT nDisabled = IsWindowEnabled() ? 0u : UINT(ODScrollBarPart::kDisabled);
  POINT cursor = {};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  const int nExtent = AxisExtent();

  DrawPart({off, client, OD_PART_TRACK, nDisabled});
  if (m_bPagePressed) {
    // The pressed area reaches from the track's end to the thumb. With the track at 16 to 184 and
    // the thumb at 60 to 90, it is 44 long before the thumb and 94 long after it.
    const ODSpan thumb = m_model.Thumb(nExtent, SystemThumb(), FALSE);
    const ODSpan track = m_model.Track(nExtent);
    const bool bBefore = m_nPressedPart == OD_HIT_PAGE_LEFT || m_nPressedPart == OD_HIT_PAGE_UP;
    const RECT rc = bBefore ? AxisRect(client, {track.nStart, thumb.nStart - track.nStart})
                            : AxisRect(client, {thumb.End(), track.End() - thumb.End()});
    if (!::IsRectEmpty(&rc))
      DrawPart({off, rc, bBefore ? OD_PART_PAGE_BEFORE : OD_PART_PAGE_AFTER,
                ODScrollBarPart::kPressed | nDisabled});
  }
  const BOOL bPressed[2] = {m_bFirstArrowPressed, m_bSecondArrowPressed};
  for (int i = 0; i < 2; ++i) {
    const RECT rc = AxisRect(client, m_model.Arrow(i, nExtent));
    UINT nFlags = nDisabled;
    // Pressed wins over hot, and the hot look needs m_bHotTracking.
    if (bPressed[i])
      nFlags |= ODScrollBarPart::kPressed;
    else if (m_bHotTracking && ::PtInRect(&rc, cursor))
      nFlags |= ODScrollBarPart::kHot;
    DrawPart({off, rc, i == 0 ? OD_PART_ARROW_FIRST : OD_PART_ARROW_SECOND, nFlags});
  }
  const RECT thumb = AxisRect(client, m_model.Thumb(nExtent, SystemThumb(), bUseTrackPos));
  UINT nFlags = nDisabled;
  // Without hot tracking a dragged thumb keeps its normal look.
  if (m_bDragging && m_bHotTracking) nFlags |= ODScrollBarPart::kPressed;
  if (m_bHotTracking && ::PtInRect(&thumb, cursor)) nFlags |= ODScrollBarPart::kHot;
  DrawPart({off, thumb, OD_PART_THUMB, nFlags});
  off.End(TRUE);
}

// Without skin pixels the system look is used. A skinned track is drawn as the two stretches
// beside the thumb, each with its own piece of the skin.
void CODScrollBarCtrl::DrawPart(const ODScrollBarPart& part) {
  if (!m_skin.HasPixels()) {
    DrawSystemPart(part);
    return;
  }
  if (part.nPart != OD_PART_TRACK) {
    DrawSkinPart(part);
    return;
  }
  const int nExtent = AxisExtent();
  const ODSpan thumb = m_model.Thumb(nExtent, SystemThumb(), FALSE);
  const ODSpan track = m_model.Track(nExtent);
  DrawSkinPart({part.hDC, AxisRect(part.rect, {track.nStart, thumb.nStart - track.nStart}),
                OD_PART_PAGE_BEFORE, part.nFlags});
  DrawSkinPart({part.hDC, AxisRect(part.rect, {thumb.End(), track.End() - thumb.End()}),
                OD_PART_PAGE_AFTER, part.nFlags});
}

// Pressed is tested before hot, so a part with both flags looks pressed. Disabled has no table
// here: such a part takes the normal one unless another flag is set.
const ODSkinRect* CODScrollBarCtrl::StateTable(UINT nFlags) const {
  int s = ODScrollPartTable::kNormal;
  if (nFlags & ODScrollBarPart::kPressed)
    s = ODScrollPartTable::kPressed;
  else if (nFlags & ODScrollBarPart::kHot)
    s = ODScrollPartTable::kHot;
  return m_orientation == ODBarOrientation::kHorizontal ? m_parts.horz[s] : m_parts.vert[s];
}

// Creates the DC on first use and keeps it until FreeSkinDC. Returns null without a skin or when
// creation fails; a failure leaves nothing behind, so the next call tries again.
HDC CODScrollBarCtrl::SkinDC() {
  if (m_hSkinDC || !m_skin.HasPixels()) return m_hSkinDC;
  // Making the device bitmap and its DC is most of a piece's cost under Wine:
  // once per skin, not once per piece.
  m_hSkinBitmap = m_skin.ToBitmap();
  if (!m_hSkinBitmap) return nullptr;
  HDC hScreen = ::GetDC(nullptr);
  m_hSkinDC = ::CreateCompatibleDC(hScreen);
  ::ReleaseDC(nullptr, hScreen);
  if (!m_hSkinDC) {
    ::DeleteObject(m_hSkinBitmap);
    m_hSkinBitmap = nullptr;
    return nullptr;
  }
  m_hSkinOld = ::SelectObject(m_hSkinDC, m_hSkinBitmap);
  return m_hSkinDC;
}

// The old bitmap is selected back before the DC is deleted, and the skin's bitmap goes last, since
// one still selected into a DC cannot be deleted. The fields end up null, so a second call does
// nothing.
void CODScrollBarCtrl::FreeSkinDC() {
  if (m_hSkinDC) {
    ::SelectObject(m_hSkinDC, m_hSkinOld);
    ::DeleteDC(m_hSkinDC);
  }
  if (m_hSkinBitmap) ::DeleteObject(m_hSkinBitmap);
  m_hSkinDC = nullptr;
  m_hSkinBitmap = nullptr;
  m_hSkinOld = nullptr;
}

void CODScrollBarCtrl::DrawSkinPart(const ODScrollBarPart& part) {
  HDC hMem = SkinDC();
  if (!hMem) return;
  const RECT& r = part.rect;
  const int cx = r.right - r.left, cy = r.bottom - r.top;
  auto blit = [&](int x, int y, int w, int h, const ODSkinRect& s) {
    ::StretchBlt(part.hDC, x, y, w, h, hMem, s.x, s.y, s.cx, s.cy, SRCCOPY);
  };
  // Entries 0 to 3 are indexed by the part number itself; 5, 6 and 7 are the start, middle and end
  // of the thumb.
  const ODSkinRect* table = StateTable(part.nFlags);
  switch (part.nPart) {
    case OD_PART_GRIP_RIGHT:
      blit(r.left, r.top, cx, cy, m_parts.gripRight);
      break;
    case OD_PART_GRIP_LEFT:
      blit(r.left, r.top, cx, cy, m_parts.gripLeft);
      break;
    case OD_PART_THUMB:
      // Only the middle piece stretches.
      if (m_orientation == ODBarOrientation::kHorizontal) {
        // The ends keep a fixed length and the middle takes the rest: with a at 10 and aHalf at 5,
        // a thumb of 40 gets ends of 5 and a middle of 30.
        const int h = m_parts.aHalf;
        blit(r.left, r.top, h, cy, table[5]);
        blit(r.left + h, r.top, cx - m_parts.a, cy, table[6]);
        blit(r.right - h, r.top, h, cy, table[7]);
      } else {
        const int v = m_parts.dHalf;
        blit(r.left, r.top, cx, v, table[5]);
        blit(r.left, r.top + v, cx, cy - m_parts.d, table[6]);
        blit(r.left, r.bottom - v, cx, v, table[7]);
      }
      break;
    default:
      // Part numbers outside the table draw nothing.
      if (part.nPart >= 0 && part.nPart <= 3) blit(r.left, r.top, cx, cy, table[part.nPart]);
      break;
  }
}

// The flag names mislead: DFCS_SCROLLSIZEGRIPRIGHT is the grip for a lower left corner, so it goes
// with OD_PART_GRIP_LEFT.
void CODScrollBarCtrl::DrawSystemGrip(const ODScrollBarPart& part) {
  RECT rc = part.rect;
  ::DrawFrameControl(
      part.hDC, &rc, DFC_SCROLL,
      part.nPart == OD_PART_GRIP_LEFT ? DFCS_SCROLLSIZEGRIPRIGHT : DFCS_SCROLLSIZEGRIP);
}

void CODScrollBarCtrl::DrawSystemPart(const ODScrollBarPart& part) {
  RECT rc = part.rect;
  const bool bDisabled = (part.nFlags & ODScrollBarPart::kDisabled) != 0;
  const bool bVert = m_orientation != ODBarOrientation::kHorizontal;
  switch (part.nPart) {
    case OD_PART_TRACK: {
      // A disabled track is plain colour, without the pattern.
      if (bDisabled) {
        FillSolid(part.hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_crTrack);
        break;
      }
      // A checkerboard of grey and the track colour, grey at (0, 0).
      HDC hMem = ::CreateCompatibleDC(part.hDC);
      HBITMAP hPattern = ::CreateCompatibleBitmap(part.hDC, 8, 8);
      HGDIOBJ hOld = ::SelectObject(hMem, hPattern);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          ::SetPixel(hMem, x, y, ((x + y) & 1) ? m_crTrack : RGB(127, 127, 127));
      ::SelectObject(hMem, hOld);
      ::DeleteDC(hMem);
      // The pattern bitmap has been selected out of hMem by now. The brush has its own copy of the
      // pattern, and both are deleted after the fill.
      HBRUSH hBrush = ::CreatePatternBrush(hPattern);
      ::FillRect(part.hDC, &rc, hBrush);
      ::DeleteObject(hBrush);
      ::DeleteObject(hPattern);
      break;
    }
    case OD_PART_PAGE_BEFORE:
    case OD_PART_PAGE_AFTER:
      // Inverts what is already there, so the track must have been drawn first: its grey of 127
      // becomes 128 and the track colour its opposite.
      if (!::IsRectEmpty(&rc)) ::InvertRect(part.hDC, &rc);
      break;
    case OD_PART_ARROW_FIRST:
    case OD_PART_ARROW_SECOND: {
      UINT nState = part.nPart == OD_PART_ARROW_FIRST
                        ? (bVert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT)
                        : (bVert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
      if (part.nFlags & ODScrollBarPart::kPressed) nState |= DFCS_PUSHED;
      if (bDisabled) nState |= DFCS_INACTIVE;
      ::DrawFrameControl(part.hDC, &rc, DFC_SCROLL, nState);
      break;
    }
    case OD_PART_THUMB: {
      // Only the hot flag changes the thumb's colour here; the pressed flag has no effect.
      const COLORREF crFill = (part.nFlags & ODScrollBarPart::kHot) ? m_crHotThumb : m_crFace;
      FillSolid(part.hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, crFill);
      ODDraw3dRect(part.hDC, rc, crFill, RGB(0, 0, 0));
      RECT inner = rc;
      ::InflateRect(&inner, -1, -1);
      ODDraw3dRect(part.hDC, inner, ::GetSysColor(COLOR_BTNHIGHLIGHT),
                   ::GetSysColor(COLOR_BTNSHADOW));
      // Four raised grip lines across the thumb, each 2 pixels thick with 1 pixel between them:
      // around a middle of 50 they start at 44, 47, 50 and 53.
      for (int nOffset : {-6, -3, 0, 3}) {
        RECT g = rc;
        if (bVert) {
          const int c = (rc.top + rc.bottom) / 2 + nOffset;
          g = {rc.left + 2, c, rc.right - 2, c + 2};
        } else {
          const int c = (rc.left + rc.right) / 2 + nOffset;
          g = {c, rc.top + 2, c + 2, rc.bottom - 2};
        }
        ODDraw3dRect(part.hDC, g, ::GetSysColor(COLOR_BTNHIGHLIGHT),
                     ::GetSysColor(COLOR_BTNSHADOW));
      }
      break;
    }
    default:
      break;
  }
}
