// CODListBox.
#include "odctrl/od_list_box.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_scrollbar.h"
#include "odctrl/od_theme_wnd.h"

#include "afx/module.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kLineSize = 14;
constexpr COLORREF kNoFill = 0xFFFFFFFFu;

void RegisterListBoxClass() {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kODListBoxClass;
  if (!AfxRegisterClass(&wc)) throw std::runtime_error("ODListBox class");
}

void Fill(HDC hDC, const RECT& rc, COLORREF cr) {
  if (cr == kNoFill) return;
  HBRUSH h = ::CreateSolidBrush(cr);
  ::FillRect(hDC, &rc, h);
  ::DeleteObject(h);
}

}  // namespace

// ---- list box -------------------------------------------------------------------------

CODListBox::CODListBox() {
  RegisterListBoxClass();
  ApplyThemeColors();
}

CODListBox::~CODListBox() {
  if (m_hWnd) DestroyWindow();
  if (m_hFont) ::DeleteObject(m_hFont);
}

void CODListBox::LoadThemeSettings() { ODListBoxSettings::LoadThemeSettings(); }

void CODListBox::ApplyThemeColors() {
  const COLORREF theme[kColorCount] = {g_odListBox.crNormalBk, g_odListBox.crSelBk,
                                       g_odListBox.crNormalText, g_odListBox.crSelText,
                                       g_odListBox.crHotText};
  for (int i = 0; i < kColorCount; ++i) {
    if (!m_bFixed[i]) m_crColors[i] = theme[i];
  }
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CODListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  if (!CreateEx(0, kODListBoxClass, "", dwStyle | WS_VSCROLL, rect, pParent, nID)) return FALSE;
  ApplyThemeColors();
  LOGFONTA lf = {};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH;
  lstrcpyA(lf.lfFaceName, "宋体");
  m_hFont = ::CreateFontIndirectA(&lf);
  m_nItemHeight = 12;
  ::SetPropA(m_hWnd, "ODCtrl", reinterpret_cast<HANDLE>(0x1000));
  ::SetPropA(m_hWnd, "ODListBox", reinterpret_cast<HANDLE>(0x1006));
  ScrollTo(0);
  return TRUE;
}

int CODListBox::AddString(const char* pszText, DWORD dwData) {
  m_items.push_back(Item{m_nItemHeight, pszText ? pszText : "", dwData, 0});
  if (m_hWnd) {
    ScrollTo(m_nScrollPos);
    Invalidate(FALSE);
  }
  return GetCount() - 1;
}

DWORD CODListBox::GetItemData(int n) const {
  return n >= 0 && n < GetCount() ? m_items[size_t(n)].dwData : 0;
}

int CODListBox::GetItemHeight(int n) const { return n >= 0 && n < GetCount() ? m_nItemHeight : 0; }

std::string CODListBox::GetText(int n) const {
  return n >= 0 && n < GetCount() ? m_items[size_t(n)].strText : std::string();
}

bool CODListBox::GetItemRect(int n, RECT* pRect) const {
  if (n < 0 || n >= GetCount()) return false;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  *pRect = RECT{0, n * m_nItemHeight, rc.right, (n + 1) * m_nItemHeight};
  return true;
}

BOOL CODListBox::IsItemVisible(int n, RECT* pRect, BOOL bPartial) const {
  RECT rcItem;
  if (!GetItemRect(n, &rcItem)) return FALSE;
  if (pRect) *pRect = rcItem;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  ::OffsetRect(&rcItem, 0, -m_nScrollPos);
  if (bPartial) return rcItem.bottom > rc.top && rcItem.top < rc.bottom;
  return rcItem.top >= rc.top && rcItem.bottom <= rc.bottom;
}

int CODListBox::GetFirstVisible() const {
  for (int i = std::max(0, m_nScrollPos / std::max(1, m_nItemHeight)); i < GetCount(); ++i) {
    if (IsItemVisible(i, nullptr, TRUE)) return i;
  }
  return -1;
}

int CODListBox::ItemFromPoint(int, int y) const {
  const int n = (y + m_nScrollPos) / std::max(1, m_nItemHeight);
  return y >= 0 && n >= 0 && n < GetCount() ? n : -1;
}

int CODListBox::GetCurSel() const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_items[size_t(i)].nState & 0x02) return i;
  }
  return -1;
}

void CODListBox::SetCurSel(int n) {
  if (m_hWnd && (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return;
  ClearSelection();
  if (n >= 0 && n < GetCount()) m_items[size_t(n)].nState |= 0x02;
  if (m_bNotify) Notify(LBN_SELCHANGE);
  if (m_hWnd) Invalidate(FALSE);
}

void CODListBox::SetSel(int n, BOOL bSelect) {
  if (n < 0 || n >= GetCount()) return;
  UINT& s = m_items[size_t(n)].nState;
  s = bSelect ? (s | 0x02) : (s & ~0x02u);
  if (m_hWnd) Invalidate(FALSE);
}

void CODListBox::ClearSelection() {
  for (Item& item : m_items) item.nState &= ~0x02u;
}

int CODListBox::ContentHeight() const { return GetCount() * m_nItemHeight; }

void CODListBox::ScrollTo(int nPos) {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  const int nMax = std::max<int>(0, ContentHeight() - rc.bottom);
  m_nScrollPos = std::max(0, std::min(nPos, nMax));
  SCROLLINFO si = {sizeof si,
                   SIF_RANGE | SIF_PAGE | SIF_POS,
                   0,
                   std::max(0, ContentHeight() - 1),
                   UINT(rc.bottom),
                   m_nScrollPos,
                   0};
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  Invalidate(FALSE);
}

void CODListBox::SetTopIndex(int n) { ScrollTo(std::max(0, n) * m_nItemHeight); }

void CODListBox::Notify(WORD nCode) {
  HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!hParent) return;
  ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), LPARAM(m_hWnd));
}

void CODListBox::Paint() {
  PAINTSTRUCT ps;
  HDC hTarget = ::BeginPaint(m_hWnd, &ps);
  RECT rcClient;
  GetClientRect(&rcClient);
  {
    CODOffscreenDC dc;
    dc.Begin(hTarget, rcClient);
    HDC hDC = dc.m_hDC;
    Fill(hDC, rcClient, m_crColors[kNormalBk]);
    ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, m_hFont);
    for (int i = std::max(GetFirstVisible(), 0); i < GetCount(); ++i) {
      RECT rc;
      if (!IsItemVisible(i, &rc, TRUE)) break;
      ::OffsetRect(&rc, 0, -m_nScrollPos);
      const bool bHot = i == m_nHot || (m_items[size_t(i)].nState & 0x02);
      Fill(hDC, rc, m_crColors[bHot ? kSelBk : kNormalBk]);
      ::SetTextColor(hDC, m_crColors[bHot ? kSelText : kNormalText]);
      ::DrawTextA(hDC, m_items[size_t(i)].strText.c_str(), -1, &rc,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    ::SelectObject(hDC, hOldFont);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CODListBox::KeyDown(UINT nKey) {
  const int nCurrent = GetCurSel();
  // Any key starts from a clean selection: only the moved-to item stays selected.
  ClearSelection();
  int nNew = nCurrent;
  if (nKey == VK_UP) nNew = nCurrent - 1;
  if (nKey == VK_DOWN) nNew = nCurrent + 1;
  if (GetCount() > 0) {
    if (nNew < 0) nNew = GetCount() - 1;
    if (nNew >= GetCount()) nNew = 0;
    m_nHot = nNew;
    m_items[size_t(nNew)].nState |= 0x02;
    if (!IsItemVisible(nNew, nullptr, TRUE)) {
      if (nNew == 0) {
        ScrollTo(0);
      } else if (nNew == GetCount() - 1) {
        ScrollTo(m_nItemHeight * nNew);
      } else if (nKey == VK_UP) {
        ScrollTo(m_nScrollPos - 2 * m_nItemHeight);
      } else if (nKey == VK_DOWN) {
        ScrollTo(m_nScrollPos + 2 * m_nItemHeight);
      }
    }
  }
  Invalidate(FALSE);
  if (nNew != nCurrent && m_bNotify) Notify(LBN_SELCHANGE);
}

void CODListBox::ButtonDown(UINT nFlags, CPoint pt) {
  ::SetFocus(m_hWnd);
  const int n = ItemFromPoint(pt.x, pt.y);
  Invalidate(FALSE);
  if (n < 0) return;
  if ((nFlags & MK_SHIFT) && (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) {
    const int nFrom = m_nAnchor < 0 ? 0 : m_nAnchor;
    ClearSelection();
    for (int i = std::min(nFrom, n); i <= std::max(nFrom, n); ++i) m_items[size_t(i)].nState |= 2;
  } else {
    ClearSelection();
    m_items[size_t(n)].nState |= 0x02;
    m_nAnchor = n;
  }
  if (m_bNotify) {
    Notify(ODLBN_CLICK);
    Notify(LBN_SELCHANGE);
  }
}

void CODListBox::MouseMove(CPoint pt) {
  const int n = ItemFromPoint(pt.x, pt.y);
  if (n == m_nHot) return;
  m_nHot = n;
  if (n >= 0) {
    ClearSelection();
    m_items[size_t(n)].nState |= 0x02;
  }
  Invalidate(FALSE);
}

LRESULT CODListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
  if (message == g_nODChangeThemeMsg) {
    LoadThemeSettings();
    ApplyThemeColors();
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      KeyDown(UINT(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      ButtonDown(UINT(wParam), pt);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (m_bNotify) Notify(LBN_DBLCLK);
      break;
    case WM_MOUSEMOVE:
      MouseMove(pt);
      break;
    case WM_SIZE:
      ScrollTo(m_nScrollPos);
      break;
    case WM_MOUSEWHEEL:
      ScrollTo(m_nScrollPos - short(HIWORD(wParam)) / 120 * 3 * kLineSize);
      return 0;
    case WM_VSCROLL: {
      RECT rc;
      GetClientRect(&rc);
      switch (LOWORD(wParam)) {
        case SB_LINEUP:
          ScrollTo(m_nScrollPos - kLineSize);
          break;
        case SB_LINEDOWN:
          ScrollTo(m_nScrollPos + kLineSize);
          break;
        case SB_PAGEUP:
          ScrollTo(m_nScrollPos - rc.bottom);
          break;
        case SB_PAGEDOWN:
          ScrollTo(m_nScrollPos + rc.bottom);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si = {sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          ::GetScrollInfo(m_hWnd, SB_VERT, &si);
          ScrollTo(si.nTrackPos);
          break;
        }
        default:
          break;
      }
      return 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
