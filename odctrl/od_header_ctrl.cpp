// CODHeaderCtrl: a system header painted from the theme, with its own column
// drag (the drop maths are in od_header_model).
#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_ctrl.h"

#include "odctrl/od_scrollbar.h"

#include "afx/module.h"

#include <commctrl.h>

#include <algorithm>

namespace {
constexpr int kSortArrowSize = 8;
constexpr COLORREF kArrowFirst = RGB(150, 128, 89);
constexpr COLORREF kArrowSecond = RGB(10, 2, 0);

void Line(HDC hDC, int x0, int y0, int x1, int y1) {
  ::MoveToEx(hDC, x0, y0, nullptr);
  ::LineTo(hDC, x1, y1);
}
}  // namespace

void CODHeaderCtrl::LoadThemeSettings() { ODHeaderCtrlSettings::LoadThemeSettings(); }

CODHeaderCtrl::CODHeaderCtrl()
    : m_crText(g_odHeaderCtrl.crText),
      m_crDividerLight(g_odHeaderCtrl.crDividerLight),
      m_crDividerDark(g_odHeaderCtrl.crDividerDark),
      m_crBack(::GetSysColor(COLOR_BTNFACE)) {}

BOOL CODHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
  HWND hWnd =
      ::CreateWindowExA(0, WC_HEADERA, "", dwStyle | WS_CHILD, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, pParent->GetSafeHwnd(),
                        reinterpret_cast<HMENU>(UINT_PTR(nID)), AfxGetInstanceHandle(), nullptr);
  if (!hWnd || !SubclassWindow(hWnd)) return FALSE;
  m_crText = g_odHeaderCtrl.crText;
  m_crDividerDark = g_odHeaderCtrl.crDividerDark;
  ::SetPropA(hWnd, "ODCtrl", reinterpret_cast<HANDLE>(0x1000));
  ::SetPropA(hWnd, "ODHeaderCtrl", reinterpret_cast<HANDLE>(0x100C));
  return TRUE;
}

// ---- the list's view of the header ----------------------------------------------------

int CODHeaderCtrl::GetItemCount() const {
  return m_hWnd ? int(::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

bool CODHeaderCtrl::GetOrderArray(std::vector<int>* pOrder) const {
  const int n = GetItemCount();
  pOrder->assign(size_t(std::max(n, 0)), 0);
  if (n <= 0) return true;
  return ::SendMessageA(m_hWnd, HDM_GETORDERARRAY, WPARAM(n), LPARAM(pOrder->data())) != 0;
}

int CODHeaderCtrl::GetItemData(int nItem) const {
  HDITEMA item = {};
  item.mask = HDI_LPARAM;
  if (!::SendMessageA(m_hWnd, HDM_GETITEMA, WPARAM(nItem), LPARAM(&item))) return -1;
  return int(item.lParam);
}

bool CODHeaderCtrl::GetItemRect(int nItem, CRect* pRect) const {
  RECT rc = {};
  if (!::SendMessageA(m_hWnd, HDM_GETITEMRECT, WPARAM(nItem), LPARAM(&rc))) return false;
  *pRect = rc;
  return true;
}

int CODHeaderCtrl::InsertItem(int nIndex, int nWidth, int nData) {
  HDITEMA item = {};
  item.mask = HDI_WIDTH | HDI_LPARAM | HDI_FORMAT | HDI_TEXT;
  item.cxy = nWidth;
  item.lParam = nData;
  item.fmt = HDF_LEFT | HDF_STRING;
  item.pszText = const_cast<char*>("");
  m_bWriting = TRUE;
  const int n = int(::SendMessageA(m_hWnd, HDM_INSERTITEMA, WPARAM(nIndex), LPARAM(&item)));
  m_bWriting = FALSE;
  return n;
}

bool CODHeaderCtrl::DeleteItem(int nItem) {
  if (m_nSortItem == nItem) m_nSortItem = -1;
  m_bWriting = TRUE;
  const bool bDone = ::SendMessageA(m_hWnd, HDM_DELETEITEM, WPARAM(nItem), 0) != 0;
  m_bWriting = FALSE;
  return bDone;
}

bool CODHeaderCtrl::SetItemWidth(int nItem, int nWidth) {
  HDITEMA item = {};
  item.mask = HDI_WIDTH;
  item.cxy = nWidth;
  m_bWriting = TRUE;
  const bool bDone = ::SendMessageA(m_hWnd, HDM_SETITEMA, WPARAM(nItem), LPARAM(&item)) != 0;
  m_bWriting = FALSE;
  return bDone;
}

int CODHeaderCtrl::GetItemWidth(int nItem) const {
  HDITEMA item = {};
  item.mask = HDI_WIDTH;
  if (!::SendMessageA(m_hWnd, HDM_GETITEMA, WPARAM(nItem), LPARAM(&item))) return 0;
  return item.cxy;
}

int CODHeaderCtrl::GetHeight() const {
  RECT rc = {0, 0, 10000, 10000};
  WINDOWPOS wp = {};
  HDLAYOUT layout = {&rc, &wp};
  ::SendMessageA(m_hWnd, HDM_LAYOUT, 0, LPARAM(&layout));
  return wp.cy;
}

void CODHeaderCtrl::SetSortIndicator(int nItem, bool bAscending) {
  m_nSortItem = nItem;
  m_bSortAscending = bAscending;
  if (m_hWnd) Invalidate(FALSE);
}

void CODHeaderCtrl::SetItemText(int nItem, const char* pszText) {
  HDITEMA item = {};
  item.mask = HDI_TEXT;
  item.pszText = const_cast<char*>(pszText);
  ::SendMessageA(m_hWnd, HDM_SETITEMA, WPARAM(nItem), LPARAM(&item));
}

void CODHeaderCtrl::FitColumns(int nAfterItem) {
  CWnd* pParent = GetParent();
  RECT rcParent = {};
  if (pParent) pParent->GetClientRect(&rcParent);
  if (rcParent.right <= 0) return;
  std::vector<int> order;
  GetOrderArray(&order);
  size_t nFirst = 0;
  int nRight = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == nAfterItem && i + 1 < order.size()) {
      CRect rc;
      GetItemRect(nAfterItem, &rc);
      nRight = rc.right;
      nFirst = i + 1;
    }
  }
  std::vector<ODFitColumn> columns;
  for (size_t i = nFirst; i < order.size(); ++i) columns.push_back({GetItemWidth(order[i]), 0, 0});
  const std::vector<int> widths =
      ODHeaderFitWidths(columns, ODHeaderFitTarget(columns, rcParent.right, nRight));
  m_bFitting = TRUE;
  for (size_t i = 0; i < widths.size(); ++i) SetItemWidth(order[nFirst + i], widths[i]);
  m_bFitting = FALSE;
}

// ---- painting -----------------------------------------------------------------------

void CODHeaderCtrl::DrawItem(HDC hDC, const RECT& rcItem, int nItem) {
  char szText[81] = {};
  HDITEMA item = {};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = szText;
  item.cchTextMax = sizeof szText;
  ::SendMessageA(m_hWnd, HDM_GETITEMA, WPARAM(nItem), LPARAM(&item));
  RECT rc = rcItem;
  rc.left += m_nMargin;
  rc.right -= m_nMargin;
  const bool bSort = nItem == m_nSortItem;
  if (bSort) rc.right -= kSortArrowSize + m_nMargin;
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, m_crText);
  UINT nAlign = DT_LEFT;
  if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) nAlign = DT_RIGHT;
  if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) nAlign = DT_CENTER;
  ::DrawTextA(hDC, szText, -1, &rc,
              nAlign | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (bSort && rc.right + m_nMargin + kSortArrowSize <= rcItem.right) {
    const int x0 = rc.right + m_nMargin;
    const int y0 = rcItem.top + (rcItem.bottom - rcItem.top - kSortArrowSize - 1) / 2;
    HPEN hFirst = ::CreatePen(PS_SOLID, 1, kArrowFirst);
    HPEN hSecond = ::CreatePen(PS_SOLID, 1, kArrowSecond);
    HGDIOBJ hOld = ::SelectObject(hDC, hFirst);
    if (m_bSortAscending) {
      Line(hDC, x0 + 4, y0, x0 + 7, y0 + 7);
      ::LineTo(hDC, x0, y0 + 7);
      ::SelectObject(hDC, hSecond);
      Line(hDC, x0 + 3, y0, x0, y0 + 7);
    } else {
      Line(hDC, x0 + 4, y0 + 7, x0 + 7, y0);
      ::SelectObject(hDC, hSecond);
      Line(hDC, x0 + 3, y0 + 7, x0, y0);
      ::LineTo(hDC, x0 + 8, y0);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFirst);
    ::DeleteObject(hSecond);
  }
}

void CODHeaderCtrl::Paint() {
  PAINTSTRUCT ps;
  HDC hTarget = ::BeginPaint(m_hWnd, &ps);
  RECT rcClient;
  GetClientRect(&rcClient);
  {
    CODOffscreenDC dc;
    dc.Begin(hTarget, rcClient);
    HDC hDC = dc.m_hDC;
    HBRUSH hBack = ::CreateSolidBrush(m_crBack);
    ::FillRect(hDC, &rcClient, hBack);
    ::DeleteObject(hBack);
    HGDIOBJ hOldFont = ::SelectObject(hDC, HFONT(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0))
                                               ? HFONT(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0))
                                               : HFONT(::GetStockObject(DEFAULT_GUI_FONT)));
    std::vector<int> order;
    GetOrderArray(&order);
    for (int nItem : order) {
      CRect rc;
      if (!GetItemRect(nItem, &rc)) continue;
      DrawItem(hDC, rc, nItem);
      HPEN hDark = ::CreatePen(PS_SOLID, 1, m_crDividerDark);
      HPEN hLight = ::CreatePen(PS_SOLID, 1, m_crDividerLight);
      HGDIOBJ hOld = ::SelectObject(hDC, hDark);
      Line(hDC, rc.right - 1, rc.top + 2, rc.right - 1, rc.bottom - 2);
      ::SelectObject(hDC, hLight);
      Line(hDC, rc.right, rc.top + 2, rc.right, rc.bottom - 2);
      ::SelectObject(hDC, hOld);
      ::DeleteObject(hDark);
      ::DeleteObject(hLight);
    }
    ::SelectObject(hDC, hOldFont);
  }
  ::EndPaint(m_hWnd, &ps);
}

// ---- pressing and dragging ---------------------------------------------------------------

int CODHeaderCtrl::OrderAt(CPoint pt, bool* pRight) const {
  std::vector<int> order;
  GetOrderArray(&order);
  for (size_t i = 0; i < order.size(); ++i) {
    CRect rc;
    if (GetItemRect(order[i], &rc) && pt.x >= rc.left && pt.x < rc.right) {
      if (pRight) *pRight = pt.x > rc.left + rc.Width() / 2;
      return int(i);
    }
  }
  return -1;
}

void CODHeaderCtrl::ButtonDown(CPoint pt) {
  m_bPressed = TRUE;
  m_ptPress = pt;
  m_nPressedOrder = OrderAt(pt, nullptr);
  std::vector<int> order;
  GetOrderArray(&order);
  m_nPressedItem = m_nPressedOrder >= 0 ? order[size_t(m_nPressedOrder)] : -1;
  m_nDropPosition = -1;
  ::SetCapture(m_hWnd);
}

void CODHeaderCtrl::MouseMove(UINT nFlags, CPoint pt) {
  if (!m_bPressed || !(nFlags & MK_LBUTTON) || m_nPressedItem < 0) return;
  NMHEADERA nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  nm.iItem = m_nPressedItem;
  if (!m_bDragging) {
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    if (std::abs(pt.x - m_ptPress.x) <= cx && std::abs(pt.y - m_ptPress.y) <= cy) return;
    if (!(GetStyle() & HDS_DRAGDROP)) return;
    nm.hdr.code = HDN_BEGINDRAG;
    nm.iButton = 1;
    if (::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm)) != 0) return;
    m_bDragging = TRUE;
  }
  bool bRight = false;
  RECT rcClient;
  GetClientRect(&rcClient);
  const int nOrder = OrderAt(pt, &bRight);
  if (nOrder < 0 || pt.y < rcClient.top || pt.y >= rcClient.bottom) {
    m_nDropState = -1;
    m_nDropPosition = -1;
  } else {
    m_nDropState = 0;
    m_nDropPosition = ODHeaderDropPosition(nOrder, bRight, m_nPressedOrder);
  }
}

void CODHeaderCtrl::ButtonUp(CPoint pt) {
  if (!m_bPressed) return;
  m_bPressed = FALSE;
  ::ReleaseCapture();
  NMHEADERA nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  nm.iItem = m_nPressedItem;
  HWND hParent = ::GetParent(m_hWnd);
  if (m_bDragging) {
    m_bDragging = FALSE;
    nm.hdr.code = HDN_ENDDRAG;
    const LRESULT nAnswer = ::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
    if (nAnswer == 0 && m_nDropPosition >= 0) {
      std::vector<int> order;
      GetOrderArray(&order);
      order = ODHeaderMoveColumn(order, m_nPressedOrder, m_nDropPosition);
      ::SendMessageA(m_hWnd, HDM_SETORDERARRAY, WPARAM(order.size()), LPARAM(order.data()));
    }
    m_nDropPosition = -1;
    Invalidate(FALSE);
    return;
  }
  if (OrderAt(pt, nullptr) == m_nPressedOrder && m_nPressedItem >= 0) {
    nm.hdr.code = HDN_ITEMCLICKA;
    ::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
  }
}

LRESULT CODHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_LBUTTONDOWN: {
      HDHITTESTINFO hit = {};
      hit.pt = pt;
      ::SendMessageA(m_hWnd, HDM_HITTEST, 0, LPARAM(&hit));
      if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) break;  // the system tracks dividers
      ButtonDown(pt);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (m_bPressed) {
        MouseMove(UINT(wParam), pt);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (m_bPressed) {
        ButtonUp(pt);
        return 0;
      }
      break;
    case WM_CANCELMODE:
      m_bPressed = m_bDragging = FALSE;
      m_nDropPosition = -1;
      break;
    case WM_SYSCOLORCHANGE:
      m_crBack = ::GetSysColor(COLOR_BTNFACE);
      break;
    case HDM_LAYOUT: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      if (m_bFitMode) FitColumns(-1);
      return r;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
