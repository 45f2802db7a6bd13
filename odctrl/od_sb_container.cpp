/*
 * Hosts one child control between two skinned scroll bars and paints a themed border ring round
 * windows of the base class. The container's window procedure relays scrolling, wheel, command and
 * notify messages between the bars, the child and the parent, while LayOut divides the client area
 * by which bars are visible. Both bars must have windows before LayOut does anything, so creating
 * them comes before SetChild. Theme messages reload the settings at both class levels, because the
 * container handles them and then passes them down to its base.
 */
#include "odctrl/od_sb_container.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

#include <cstring>

namespace {
constexpr const char* kContainerProp = "SBContainer";
constexpr UINT_PTR kContainerPropValue = 0x100D;
constexpr COLORREF kCornerGrey = RGB(128, 128, 128);
}  // namespace

// ---- non-client manager ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CODNcMgrWnd, CWnd)

CODNcMgrWnd::CODNcMgrWnd() : m_crBorder(g_odNcMgr.crBorder) {}

void CODNcMgrWnd::LoadThemeSettings() { ODNcMgrSettings::LoadThemeSettings(); }

// The repaint is posted, not sent, so the border is drawn once the current message is done; before
// the window exists only the colour is stored.
void CODNcMgrWnd::RefreshBorder() {
  m_crBorder = g_odNcMgr.crBorder;
  if (m_hWnd) PostMessage(WM_NCPAINT, 0, 0);
}

// The flag silences WM_NCPAINT here and WM_SETREDRAW silences the rest. When the parent is a
// scroll-bar container its bars are switched too, so they do not go on drawing beside a frozen
// control.
void CODNcMgrWnd::SetRedraw(BOOL bOn) {
  m_bRedraw = bOn;
  SendMessage(WM_SETREDRAW, WPARAM(bOn), 0);
  if (CSBContainerWnd* pContainer = ODGetSBContainer(::GetParent(m_hWnd))) {
    for (int n : {0, 1}) {
      CODScrollBarCtrl* pBar = pContainer->GetScrollBarCtrl(n);
      if (pBar && pBar->GetSafeHwnd())
        ::SendMessageA(pBar->GetSafeHwnd(), WM_SETREDRAW, WPARAM(bOn), 0);
    }
  }
  // Whatever changed while redrawing was off was not painted, so the whole window is invalidated
  // and updated at once.
  if (bOn) {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CODNcMgrWnd::SetBkImage(HBITMAP hBitmap, int nMode, BOOL bDelete) {
  m_bkImage.Free();
  m_nBkMode = nMode;
  if (hBitmap) m_bkImage.CreateFromBitmap(hBitmap);
  // The pixels are copied first; only then may the caller's bitmap be deleted.
  if (hBitmap && bDelete) ::DeleteObject(hBitmap);
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CODNcMgrWnd::DrawBackground(HDC hDC, const RECT& rc) const {
  return ODDrawSurface(hDC, m_bkImage, rc, m_nBkMode);
}

void CODNcMgrWnd::PaintBorder() {
  if (!(GetStyle() & WS_BORDER)) return;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers ERROR when the window has no region. A window with one is left alone,
  // since a rectangular ring would not follow its outline. The region handle must exist before the
  // call, which fills it.
  const int nRegion = ::GetWindowRgn(m_hWnd, hRgn);
  ::DeleteObject(hRgn);
  if (nRegion != ERROR) return;
  RECT rc;
  GetWindowRect(&rc);
  HDC hDC = ::GetWindowDC(m_hWnd);
  HPEN hPen = ::CreatePen(PS_SOLID, 1, m_crBorder);
  HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
  // The null brush keeps Rectangle from filling the window's inside; only the one-pixel outline is
  // drawn.
  HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(hDC, 0, 0, rc.right - rc.left, rc.bottom - rc.top);
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
  ::DeleteObject(hPen);
  ::ReleaseDC(m_hWnd, hDC);
}

LRESULT CODNcMgrWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    RefreshBorder();
    Invalidate(TRUE);
  }
  if (message == WM_NCPAINT) {
    // A hidden or frozen window swallows the message. Otherwise the default frame is painted
    // first, so that the border ring lands on top of it.
    if (!IsWindowVisible() || !m_bRedraw) return 0;
    const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    PaintBorder();
    return r;
  }
  if (message == WM_CREATE) {
    const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    if (r == -1) return -1;
    RefreshBorder();
    ::SetPropA(m_hWnd, "ODCtrl", reinterpret_cast<HANDLE>(0x1000));
    ::SetPropA(m_hWnd, "ODNcMgrWnd", reinterpret_cast<HANDLE>(0x1007));
    return r;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- scroll-bar container -----------------------------------------------------------------

BOOL ODIsSBContainer(const CWnd* pWnd) {
  // The name must match exactly: a subclass that declares its own run-time class does not count as
  // a container.
  return pWnd && std::strcmp(pWnd->GetRuntimeClass()->m_lpszClassName, "CSBContainerWnd") == 0;
}

CSBContainerWnd* ODGetSBContainer(HWND hWnd) {
  // The permanent map holds only windows that have a lasting C++ object, so a foreign handle gives
  // null instead of a temporary wrapper.
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  return ODIsSBContainer(pWnd) ? dynamic_cast<CSBContainerWnd*>(pWnd) : nullptr;
}

IMPLEMENT_DYNCREATE(CSBContainerWnd, CODNcMgrWnd)

CSBContainerWnd::CSBContainerWnd() {
  ODRegisterWndClass(kODSBContainerClass, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                     ODButtonFaceBackground());
  SetArrowLengths(13, 13);
}

CSBContainerWnd::~CSBContainerWnd() {
  // The windows are destroyed while the members are still alive, because their closing messages
  // can still reach WindowProc.
  if (m_vert.GetSafeHwnd()) m_vert.DestroyWindow();
  if (m_horz.GetSafeHwnd()) m_horz.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

void CSBContainerWnd::LoadThemeSettings() { ODSBContainerSettings::LoadThemeSettings(); }

BOOL CSBContainerWnd::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle) {
  // Set before CreateEx because PreSubclassWindow runs during creation and would otherwise make
  // the bars there, and Create would then make them a second time.
  m_bCreated = TRUE;
  if (!CreateEx(0, kODSBContainerClass, "", dwStyle, rect, pParent, nID)) return FALSE;
  return CreateScrollBars();
}

void CSBContainerWnd::PreSubclassWindow() {
  CODNcMgrWnd::PreSubclassWindow();
  // A container from a dialog template makes its bars here; without them it scrolls nothing.
  if (!m_bCreated) CreateScrollBars();
}

// WS_CLIPCHILDREN keeps the container's own painting off the bars and the child. The bars start
// with empty rectangles and get their place from LayOut; their colours are set before the theme's
// skin is applied.
BOOL CSBContainerWnd::CreateScrollBars() {
  ::SetWindowLongA(m_hWnd, GWL_STYLE, LONG(GetStyle() | WS_CLIPCHILDREN));
  struct Bar {
    CODScrollBarCtrl& bar;
    DWORD dwStyle;
    UINT nId;
  } bars[] = {{m_horz, WS_CHILD | WS_VISIBLE, kODHorzBarId},
              {m_vert, WS_CHILD | WS_VISIBLE | SBS_VERT, kODVertBarId}};
  for (Bar& b : bars) {
    if (!b.bar.Create(b.dwStyle, RECT{0, 0, 0, 0}, this, b.nId)) return FALSE;
    b.bar.SetFaceColor(RGB(198, 215, 255));
    b.bar.SetHotColors(RGB(148, 182, 255), 0, TRUE);
    b.bar.SetTrackColor(RGB(170, 170, 187));
  }
  ApplyThemeSettings();
  return TRUE;
}

// One theme value, nScrollSize, sets arrow lengths, bar thickness and part tables alike, so these
// stay in step. SetBarSizes lays out again by itself if the thickness changed and a child is set.
void CSBContainerWnd::ApplyThemeSettings() {
  const ODSBContainerSettings& s = g_odSBContainer;
  SetMinThumbLengths(s.nMinSliderSize, s.nMinSliderSize);
  SetArrowLengths(s.nScrollSize, s.nScrollSize);
  SetBarSizes(s.nScrollSize, s.nScrollSize);
  BuildPartTables(3, s.nScrollSize, s.nScrollSize, s.nScrollSize, s.nScrollSize);
  SetSkinBitmaps(3, ODThemeGetImage(s.nScrollImageID, kODImageType));
}

void CSBContainerWnd::SetChild(CWnd* pChild) {
  m_pChild = pChild;
  LayOut();
}

// The value 3 for both bars gives null here, so the per-bar getters and setters built on this do
// nothing with it.
CODScrollBarCtrl* CSBContainerWnd::GetScrollBarCtrl(int nWhich) {
  if (nWhich == 0) return &m_horz;
  if (nWhich == 1) return &m_vert;
  return nullptr;
}

int CSBContainerWnd::GetScrollPos(int nWhich) {
  CODScrollBarCtrl* p = GetScrollBarCtrl(nWhich);
  return p && p->GetSafeHwnd() ? p->GetScrollPos() : 0;
}

int CSBContainerWnd::SetScrollPos(int nWhich, int nPos, BOOL bRedraw) {
  CODScrollBarCtrl* p = GetScrollBarCtrl(nWhich);
  return p && p->GetSafeHwnd() ? p->SetScrollPos(nPos, bRedraw) : 0;
}

void CSBContainerWnd::GetScrollRange(int nWhich, int* pMin, int* pMax) {
  CODScrollBarCtrl* p = GetScrollBarCtrl(nWhich);
  // Without a bar window the two outputs stay untouched, so callers should initialise them.
  if (p && p->GetSafeHwnd()) p->GetScrollRange(pMin, pMax);
}

BOOL CSBContainerWnd::SetScrollInfo(int nWhich, const SCROLLINFO* pInfo, BOOL bRedraw) {
  CODScrollBarCtrl* p = GetScrollBarCtrl(nWhich);
  return p && p->GetSafeHwnd() ? p->SetScrollInfo(pInfo, bRedraw) : FALSE;
}

BOOL CSBContainerWnd::GetScrollInfo(int nWhich, SCROLLINFO* pInfo, UINT nMask) {
  CODScrollBarCtrl* p = GetScrollBarCtrl(nWhich);
  return p && p->GetSafeHwnd() ? p->GetScrollInfo(pInfo, nMask) : FALSE;
}

void CSBContainerWnd::SetArrowLengths(int nHorz, int nVert) {
  m_horz.SetArrowLength(nHorz);
  m_vert.SetArrowLength(nVert);
}

void CSBContainerWnd::SetMinThumbLengths(int nHorz, int nVert) {
  m_horz.SetMinThumbLength(nHorz);
  m_vert.SetMinThumbLength(nVert);
}

BOOL CSBContainerWnd::SetSkinBitmaps(int nWhich, HBITMAP hBitmap) {
  if (nWhich != 3) {
    CODScrollBarCtrl* p = GetScrollBarCtrl(nWhich);
    if (!p) {
      // The bitmap was given away by the caller, so it is deleted here when no bar can take it.
      if (hBitmap) ::DeleteObject(hBitmap);
      return FALSE;
    }
    return p->SetSkinBitmap(TRUE, hBitmap);
  }
  // One picture for two bars: the vertical one gets a bitmap of its own. A
  // bitmap the bars cannot take leaves both without a skin, never one old one.
  CZQDibSurface copy;
  // The copy is made before the horizontal bar takes over the bitmap, which must not be used here
  // afterwards.
  if (hBitmap) copy.CreateFromBitmap(hBitmap);
  m_horz.SetSkinBitmap(TRUE, hBitmap);
  m_vert.SetSkinBitmap(TRUE, copy.HasPixels() ? copy.ToBitmap() : nullptr);
  return FALSE;
}

void CSBContainerWnd::BuildPartTables(int nWhich, int a, int b, int c, int d) {
  if (nWhich == 0 || nWhich == 3) m_horz.BuildPartTable(a, b, c, d);
  if (nWhich == 1 || nWhich == 3) m_vert.BuildPartTable(a, b, c, d);
}

void CSBContainerWnd::SetBarsDrawing(BOOL bOn) {
  m_horz.SetDrawingEnabled(bOn);
  m_vert.SetDrawingEnabled(bOn);
}

void CSBContainerWnd::SetBarSizes(int nVertWidth, int nHorzHeight) {
  // The members hold converted pixels, so the conversion has to come before the comparison; equal
  // sizes then cause no new layout.
  nVertWidth = ODBarPixels(nVertWidth);
  nHorzHeight = ODBarPixels(nHorzHeight);
  if (nVertWidth == m_nVertWidth && nHorzHeight == m_nHorzHeight) return;
  m_nVertWidth = nVertWidth;
  m_nHorzHeight = nHorzHeight;
  // Each bar is given its own current flag again; the calls are made for the layout they bring.
  ShowScrollBar(0, m_horz.IsVisibleFlag());
  ShowScrollBar(1, m_vert.IsVisibleFlag());
}

BOOL CSBContainerWnd::IsHBarVisible() const {
  // IsWindowVisible also needs every ancestor to be visible, so this is FALSE while the container
  // is hidden. LayOut uses the bars' own flags instead.
  return m_horz.GetSafeHwnd() && ::IsWindowVisible(m_horz.GetSafeHwnd());
}

BOOL CSBContainerWnd::IsVBarVisible() const {
  return m_vert.GetSafeHwnd() && ::IsWindowVisible(m_vert.GetSafeHwnd());
}

void CSBContainerWnd::ShowScrollBar(int nWhich, BOOL bShow) {
  if (nWhich != 0 && nWhich != 1 && nWhich != 3) return;
  if ((nWhich == 0 || nWhich == 3) && m_horz.GetSafeHwnd())
    m_horz.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if ((nWhich == 1 || nWhich == 3) && m_vert.GetSafeHwnd())
    m_vert.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if (!m_pChild) return;
  LayOut();
}

// Each visible bar takes its band on its side; the child takes the rest.
void CSBContainerWnd::LayOut() {
  if (!m_hWnd || !m_horz.GetSafeHwnd() || !m_vert.GetSafeHwnd()) return;
  RECT rc;
  GetClientRect(&rc);
  // Example: a 200 by 100 client with both bars 13 thick on the right gives the horizontal bar
  // 0,87 to 187,100, the vertical bar 187,0 to 200,87 and the child 0,0 to 187,87. The square left
  // over is the corner that Paint fills.
  RECT child = rc;
  const bool bH = m_horz.IsVisibleFlag() != 0, bV = m_vert.IsVisibleFlag() != 0;
  const bool bLeft = VertOnLeft();
  if (bH) {
    RECT band = {rc.left, rc.bottom - m_nHorzHeight, rc.right, rc.bottom};
    // The horizontal band gives up the vertical bar's width on the side where that bar stands: its
    // left edge moves right or its right edge moves left.
    if (bV) (bLeft ? band.left : band.right) += bLeft ? m_nVertWidth : -m_nVertWidth;
    ::MoveWindow(m_horz.GetSafeHwnd(), band.left, band.top, band.right - band.left,
                 band.bottom - band.top, TRUE);
    // Must precede the vertical band, which ends at child.bottom and so stops above the horizontal
    // bar.
    child.bottom = band.top;
  }
  if (bV) {
    RECT band = bLeft ? RECT{rc.left, rc.top, rc.left + m_nVertWidth, child.bottom}
                      : RECT{rc.right - m_nVertWidth, rc.top, rc.right, child.bottom};
    ::MoveWindow(m_vert.GetSafeHwnd(), band.left, band.top, band.right - band.left,
                 band.bottom - band.top, TRUE);
    if (bLeft) {
      child.left = band.right;
    } else {
      child.right = band.left;
    }
  }
  // If the bars leave no room, the child keeps its previous rectangle instead of getting an empty
  // or negative one.
  if (m_pChild && ::IsWindow(m_pChild->GetSafeHwnd()) && child.right > child.left &&
      child.bottom > child.top)
    ::MoveWindow(m_pChild->GetSafeHwnd(), child.left, child.top, child.right - child.left,
                 child.bottom - child.top, TRUE);
}

void CSBContainerWnd::OnSize(int cx, int cy) {
  if (m_nLastWidth < 0) {
    // The first size only sets where later growth is measured from.
    m_nLastWidth = cx;
    m_nLastHeight = cy;
    return;
  }
  // Leaves before the new size is recorded, so later growth is still measured from the last size
  // that was applied.
  if (m_pChild && !::IsWindow(m_pChild->GetSafeHwnd())) return;
  if (m_pChild && m_horz.GetSafeHwnd() && m_vert.GetSafeHwnd()) {
    // The child grows by the container's change: from 200 to 230 wide, a child of 187 becomes 217,
    // which is also what LayOut then gives it beside a 13 pixel bar. Its screen rectangle is
    // mapped to client coordinates because MoveWindow expects those for a child.
    RECT rcChild;
    ::GetWindowRect(m_pChild->GetSafeHwnd(), &rcChild);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcChild), 2);
    // While the child is sized the bars still stand at their old places, so anything it changes in
    // them then happens with their drawing off.
    SetBarsDrawing(FALSE);
    ::MoveWindow(m_pChild->GetSafeHwnd(), rcChild.left, rcChild.top,
                 rcChild.right - rcChild.left + cx - m_nLastWidth,
                 rcChild.bottom - rcChild.top + cy - m_nLastHeight, TRUE);
    SetBarsDrawing(TRUE);
  }
  m_nLastWidth = cx;
  m_nLastHeight = cy;
  LayOut();
}

void CSBContainerWnd::DrawCorner(HDC hDC, const RECT& rc) {
  // The grip is drawn by the vertical bar, so that it matches the bar's skin; without that bar's
  // window a plain grey fill stands in.
  if (!m_vert.GetSafeHwnd()) {
    HBRUSH h = ::CreateSolidBrush(kCornerGrey);
    ::FillRect(hDC, &rc, h);
    ::DeleteObject(h);
    return;
  }
  ODScrollBarPart part = {hDC, rc, VertOnLeft() ? OD_PART_GRIP_LEFT : OD_PART_GRIP_RIGHT, 0};
  if (m_vert.HasSkin()) {
    m_vert.DrawSkinPart(part);
  } else {
    m_vert.DrawSystemGrip(part);
  }
}

void CSBContainerWnd::Paint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  // The corner exists only between two visible bars. BeginPaint and EndPaint run regardless, since
  // they validate the window and end the paint requests.
  if (IsWindowVisible() && IsHBarVisible() && IsVBarVisible()) {
    RECT h, v;
    ::GetWindowRect(m_horz.GetSafeHwnd(), &h);
    ::GetWindowRect(m_vert.GetSafeHwnd(), &v);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&h), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&v), 2);
    // The corner takes its width from the vertical bar's side and its height from the horizontal
    // bar.
    const RECT corner = VertOnLeft() ? RECT{v.left, h.top, v.right, h.bottom}
                                     : RECT{h.right, h.top, v.right, h.bottom};
    DrawCorner(hDC, corner);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CSBContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    ApplyThemeSettings();
    Invalidate(TRUE);
  }
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CODNcMgrWnd::WindowProc(message, wParam, lParam);
      if (r != -1)
        ::SetPropA(m_hWnd, kContainerProp, reinterpret_cast<HANDLE>(kContainerPropValue));
      return r;
    }
    case WM_SIZE:
      CODNcMgrWnd::WindowProc(message, wParam, lParam);
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_ERASEBKGND:
      // The child and the bars cover the client area, so claiming the erase as done avoids
      // flicker; without a child the base class handles it.
      if (m_pChild) return TRUE;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The bars notify their parent, this container. The child gets the message with a zero
      // lParam, as if from a standard scroll bar of its own.
      if (m_pChild)
        ::SendMessageA(m_pChild->GetSafeHwnd(), message, MAKEWPARAM(LOWORD(wParam), HIWORD(wParam)),
                       0);
      return 0;
    case WM_MOUSEWHEEL:
      // With Shift or Ctrl held the wheel goes to the base class instead of the child.
      if (m_pChild && !(LOWORD(wParam) & (MK_SHIFT | MK_CONTROL)))
        return ::SendMessageA(m_pChild->GetSafeHwnd(), message, wParam, lParam), TRUE;
      break;
    case WM_COMMAND:
      if (m_pChild && ::GetParent(m_hWnd))
        return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
      break;
    case WM_NOTIFY:
      // Only the child's own notices go up to the parent; those from other senders, the bars among
      // them, stay with the base class.
      if (m_pChild && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == m_pChild->GetSafeHwnd() &&
          ::GetParent(m_hWnd))
        return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
      break;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      break;
  }
  return CODNcMgrWnd::WindowProc(message, wParam, lParam);
}
