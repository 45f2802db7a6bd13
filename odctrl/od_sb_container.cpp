#include "odctrl/od_sb_container.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "afx/module.h"

#include <stdexcept>

namespace {
void RegisterContainerClass() {
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kODSBContainerClass;
  if (!AfxRegisterClass(&wc)) throw std::runtime_error("MFCSBContainerWnd class");
}
constexpr const char* kContainerProp = "SBContainer";
}  // namespace

// ---- non-client manager ------------------------------------------------------------------

CODNcMgrWnd::CODNcMgrWnd() : m_crBorder(g_odNcMgr.crBorder) {}

void CODNcMgrWnd::LoadThemeSettings() { ODNcMgrSettings::LoadThemeSettings(); }

void CODNcMgrWnd::RefreshBorder() {
  m_crBorder = g_odNcMgr.crBorder;
  if (m_hWnd) PostMessage(WM_NCPAINT, 0, 0);
}

void CODNcMgrWnd::SetRedraw(BOOL bOn) {
  m_bRedraw = bOn;
  SendMessage(WM_SETREDRAW, WPARAM(bOn), 0);
  if (CSBContainerWnd* pContainer = ODGetSBContainer(::GetParent(m_hWnd))) {
    for (int n : {0, 1}) {
      if (CODScrollBarCtrl* pBar = pContainer->GetScrollBarCtrl(n))
        ::SendMessageA(pBar->GetSafeHwnd(), WM_SETREDRAW, WPARAM(bOn), 0);
    }
  }
  if (bOn) {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CODNcMgrWnd::SetBkImage(HBITMAP hBitmap, int nMode, BOOL bDelete) {
  m_bkImage.Free();
  m_nBkMode = nMode;
  if (hBitmap) m_bkImage.CreateFromBitmap(hBitmap);
  if (hBitmap && bDelete) ::DeleteObject(hBitmap);
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CODNcMgrWnd::DrawBkImage(HDC hDC, const RECT& rc) const {
  HBITMAP hBitmap = m_bkImage.HasPixels() ? m_bkImage.ToBitmap() : nullptr;
  if (!hBitmap) return FALSE;
  ODDrawBitmap(hDC, rc, hBitmap, m_nBkMode);
  ::DeleteObject(hBitmap);
  return TRUE;
}

void CODNcMgrWnd::PaintBorder() {
  if (!(GetStyle() & WS_BORDER)) return;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  const int nRegion = ::GetWindowRgn(m_hWnd, hRgn);
  ::DeleteObject(hRgn);
  if (nRegion != ERROR) return;
  RECT rc;
  GetWindowRect(&rc);
  HDC hDC = ::GetWindowDC(m_hWnd);
  HPEN hPen = ::CreatePen(PS_SOLID, 1, m_crBorder);
  HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
  HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(hDC, 0, 0, rc.right - rc.left, rc.bottom - rc.top);
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
  ::DeleteObject(hPen);
  ::ReleaseDC(m_hWnd, hDC);
}

LRESULT CODNcMgrWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_nODChangeThemeMsg) {
    LoadThemeSettings();
    RefreshBorder();
    Invalidate(TRUE);
  }
  if (message == WM_NCPAINT) {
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

CSBContainerWnd* ODGetSBContainer(HWND hWnd) {
  if (!hWnd || !::GetPropA(hWnd, kContainerProp)) return nullptr;
  return dynamic_cast<CSBContainerWnd*>(CWnd::FromHandlePermanent(hWnd));
}

CSBContainerWnd::CSBContainerWnd() {
  RegisterContainerClass();
  SetArrowLengths(13, 13);
}

CSBContainerWnd::~CSBContainerWnd() {
  if (m_hWnd) DestroyWindow();
}

void CSBContainerWnd::LoadThemeSettings() { ODSBContainerSettings::LoadThemeSettings(); }

BOOL CSBContainerWnd::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle) {
  m_bCreated = TRUE;
  if (!CreateEx(0, kODSBContainerClass, "", dwStyle, rect, pParent, nID)) return FALSE;
  ::SetPropA(m_hWnd, kContainerProp, reinterpret_cast<HANDLE>(0x100D));
  return CreateScrollBars();
}

BOOL CSBContainerWnd::CreateScrollBars() {
  ::SetWindowLongA(m_hWnd, GWL_STYLE, LONG(GetStyle() | WS_CLIPCHILDREN));
  if (!m_horz.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, kODHorzBarId)) return FALSE;
  m_horz.SetFaceColor(RGB(198, 215, 255));
  m_horz.SetHotColors(RGB(148, 182, 255), 0, TRUE);
  m_horz.SetTrackColor(RGB(170, 170, 187));
  if (!m_vert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{0, 0, 0, 0}, this, kODVertBarId))
    return FALSE;
  m_vert.SetFaceColor(RGB(198, 215, 255));
  m_vert.SetHotColors(RGB(148, 182, 255), 0, TRUE);
  m_vert.SetTrackColor(RGB(170, 170, 187));
  ApplyThemeSettings();
  return TRUE;
}

void CSBContainerWnd::ApplyThemeSettings() {
  const ODSBContainerSettings& s = g_odSBContainer;
  m_horz.SetMinThumbLength(s.nMinSliderSize);
  m_vert.SetMinThumbLength(s.nMinSliderSize);
  SetArrowLengths(s.nScrollSize, s.nScrollSize);
  SetBarSizes(s.nScrollSize, s.nScrollSize);
  m_horz.BuildPartTable(s.nScrollSize, s.nScrollSize, s.nScrollSize, s.nScrollSize);
  m_vert.BuildPartTable(s.nScrollSize, s.nScrollSize, s.nScrollSize, s.nScrollSize);
  if (HBITMAP hSkin = s.nScrollImageID ? ODThemeGetImage(s.nScrollImageID, "ZQImage") : nullptr) {
    HBITMAP hCopy = HBITMAP(::CopyImage(hSkin, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (m_horz.SetSkinBitmap(TRUE, hSkin) && hCopy) {
      m_vert.SetSkinBitmap(TRUE, hCopy);
    } else if (hCopy) {
      ::DeleteObject(hCopy);
    }
  }
}

void CSBContainerWnd::SetChild(CWnd* pChild) {
  m_pChild = pChild;
  LayOut();
}

CODScrollBarCtrl* CSBContainerWnd::GetScrollBarCtrl(int nWhich) {
  if (nWhich == 0) return &m_horz;
  if (nWhich == 1) return &m_vert;
  return nullptr;
}

int CSBContainerWnd::GetScrollPos(int nWhich) {
  CODScrollBarCtrl* p = GetScrollBarCtrl(nWhich);
  return p && p->GetSafeHwnd() ? p->GetScrollPos() : 0;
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

void CSBContainerWnd::SetBarSizes(int nVertWidth, int nHorzHeight) {
  if (nVertWidth == m_nVertWidth && nHorzHeight == m_nHorzHeight) return;
  m_nVertWidth = nVertWidth;
  m_nHorzHeight = nHorzHeight;
  LayOut();
}

BOOL CSBContainerWnd::IsHBarVisible() const {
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
  LayOut();
}

void CSBContainerWnd::LayOut() {
  if (!m_hWnd || !m_horz.GetSafeHwnd() || !m_vert.GetSafeHwnd()) return;
  RECT rc;
  GetClientRect(&rc);
  RECT child = rc;
  const bool bH = m_horz.IsVisibleFlag() != 0, bV = m_vert.IsVisibleFlag() != 0;
  const bool bLeft = VertOnLeft();
  if (bH) {
    RECT band = {rc.left, rc.bottom - m_nHorzHeight, rc.right, rc.bottom};
    if (bV) (bLeft ? band.left : band.right) += bLeft ? m_nVertWidth : -m_nVertWidth;
    ::MoveWindow(m_horz.GetSafeHwnd(), band.left, band.top, band.right - band.left,
                 band.bottom - band.top, TRUE);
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
  if (m_pChild && ::IsWindow(m_pChild->GetSafeHwnd()) && child.right > child.left &&
      child.bottom > child.top)
    ::MoveWindow(m_pChild->GetSafeHwnd(), child.left, child.top, child.right - child.left,
                 child.bottom - child.top, TRUE);
}

void CSBContainerWnd::DrawCorner(HDC hDC, const RECT& rc) {
  if (!m_vert.GetSafeHwnd()) {
    HBRUSH h = ::CreateSolidBrush(RGB(128, 128, 128));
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

LRESULT CSBContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_nODChangeThemeMsg) {
    LoadThemeSettings();
    ApplyThemeSettings();
    Invalidate(TRUE);
  }
  switch (message) {
    case WM_SIZE: {
      const int cx = LOWORD(lParam), cy = HIWORD(lParam);
      if (m_nLastWidth >= 0 && m_pChild && !::IsWindow(m_pChild->GetSafeHwnd())) return 0;
      if (m_nLastWidth >= 0 && m_pChild) {
        RECT rcChild;
        ::GetWindowRect(m_pChild->GetSafeHwnd(), &rcChild);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcChild), 2);
        m_horz.SetDrawingEnabled(FALSE);
        m_vert.SetDrawingEnabled(FALSE);
        ::MoveWindow(m_pChild->GetSafeHwnd(), rcChild.left, rcChild.top,
                     rcChild.right - rcChild.left + cx - m_nLastWidth,
                     rcChild.bottom - rcChild.top + cy - m_nLastHeight, TRUE);
        m_horz.SetDrawingEnabled(TRUE);
        m_vert.SetDrawingEnabled(TRUE);
      }
      m_nLastWidth = cx;
      m_nLastHeight = cy;
      LayOut();
      return 0;
    }
    case WM_ERASEBKGND:
      if (m_pChild) return TRUE;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (m_pChild)
        ::SendMessageA(m_pChild->GetSafeHwnd(), message, MAKEWPARAM(LOWORD(wParam), HIWORD(wParam)),
                       0);
      return 0;
    case WM_MOUSEWHEEL:
      if (m_pChild && !(LOWORD(wParam) & (MK_SHIFT | MK_CONTROL)))
        return ::SendMessageA(m_pChild->GetSafeHwnd(), message, wParam, lParam), TRUE;
      break;
    case WM_COMMAND:
      if (m_pChild && ::GetParent(m_hWnd))
        return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
      break;
    case WM_NOTIFY:
      if (m_pChild && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == m_pChild->GetSafeHwnd() &&
          ::GetParent(m_hWnd))
        return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(m_hWnd, &ps);
      if (IsWindowVisible() && IsHBarVisible() && IsVBarVisible()) {
        RECT h, v;
        ::GetWindowRect(m_horz.GetSafeHwnd(), &h);
        ::GetWindowRect(m_vert.GetSafeHwnd(), &v);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&h), 2);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&v), 2);
        const RECT corner = VertOnLeft() ? RECT{v.left, h.top, v.right, h.bottom}
                                         : RECT{h.right, h.top, v.right, h.bottom};
        DrawCorner(hDC, corner);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return CODNcMgrWnd::WindowProc(message, wParam, lParam);
}
