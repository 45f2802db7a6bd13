// CODListCtrl's window: creation, the parent's records, painting, input,
// header notices and in-place editing, all over the model.
#include "odctrl/od_list_ctrl.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_tips.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_scrollbar.h"
#include "odctrl/od_theme_wnd.h"

#include "afx/module.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

constexpr UINT kHeaderStyles = CCS_TOP | HDS_BUTTONS | HDS_DRAGDROP | HDS_FULLDRAG;
constexpr UINT kEditorId = 0;

void RegisterListClass() {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(5);
  wc.lpszClassName = kODListCtrlClass;
  if (!AfxRegisterClass(&wc)) throw std::runtime_error("ODListCtrl class");
}

bool KeyHeld(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

}  // namespace

// ---- the model's repaint requests ---------------------------------------------------------

void CODListCtrl::Core::OnInvalidateRows(int nRow1, int nRow2) {
  if (!m_pOwner->m_hWnd || (nRow1 == kODNoRow && nRow2 == kODNoRow)) return;
  if (nRow1 != nRow2 && nRow2 != kODNoRow) {
    OnInvalidateAll();
    return;
  }
  CRect rc;
  if (GetRowRect(nRow1, &rc)) {
    rc.left = GetItemArea().left;
    rc.right = GetItemArea().right;
    m_pOwner->InvalidateRect(&rc, FALSE);
  }
}

void CODListCtrl::Core::OnInvalidateAll() {
  if (m_pOwner->m_hWnd) m_pOwner->Invalidate(FALSE);
}

void CODListCtrl::Core::OnScrollChanged(ODScrollBarId bar) {
  if (m_pOwner->m_hWnd) m_pOwner->PushScrollBar(bar);
}

void CODListCtrl::Core::OnColumnOrderRead() { m_pOwner->RefreshColumnChooser(); }

void CODListCtrl::SetColumnChooser(CODColumnListBox* pChooser) {
  m_pChooser = pChooser;
  RefreshColumnChooser();
}

void CODListCtrl::RefreshColumnChooser() {
  if (m_pChooser && m_pChooser->GetSafeHwnd()) m_pChooser->Fill();
}

BOOL CODListCtrl::Core::OnUpdateWindow() {
  if (m_pOwner->m_hWnd) return ::UpdateWindow(m_pOwner->m_hWnd);
  return FALSE;
}

// ---- construction ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CODListCtrl, CWnd)

CODListCtrl::CODListCtrl() {
  RegisterListClass();
  m_model.SetHeader(&m_header);
  m_model.SetParent(this);
  m_model.SetMeasurer(this);
  m_nWheelLines = GetWheelScrollLines();
  InitColors();
}

CODListCtrl::~CODListCtrl() {
  if (m_hWnd) DestroyWindow();
  if (m_hPalette) ::DeleteObject(m_hPalette);
  if (m_hFont) ::DeleteObject(m_hFont);
  if (m_hBoldFont) ::DeleteObject(m_hBoldFont);
}

void CODListCtrl::LoadThemeSettings() { ODListCtrlSettings::LoadThemeSettings(); }

void CODListCtrl::InitColors() {
  for (int i = 0; i < 13; ++i) {
    m_crColors[i] = g_odListCtrl.crColors[i];
    m_bColorSet[i] = FALSE;
  }
}

void CODListCtrl::ApplyTheme() {
  for (int i = 0; i < 13; ++i) {
    if (!m_bColorSet[i]) m_crColors[i] = g_odListCtrl.crColors[i];
  }
  if (m_hWnd) Invalidate(FALSE);
  ApplyThemeImages();
}

void CODListCtrl::ApplyThemeImages() {
  const ODListCtrlSettings& g = g_odListCtrl;
  auto image = [](int nId) { return nId ? ODThemeGetImage(nId, "ZQImage") : HBITMAP(nullptr); };
  SetBkImage(image(g.nBkImageID));
  SetCornerImages(TRUE, image(g.nTopLeftImageID), image(g.nLeftImageID), image(g.nTopImageID));
}

void CODListCtrl::SetColor(int nIndex, COLORREF cr) {
  if (nIndex < 0 || nIndex >= 13) return;
  m_crColors[nIndex] = cr;
  m_bColorSet[nIndex] = TRUE;
  if (m_hWnd) Invalidate(FALSE);
}

int CODListCtrl::GetWheelScrollLines() {
  HKEY hKey = nullptr;
  int nLines = 3;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &hKey) ==
      ERROR_SUCCESS) {
    char sz[128] = {};
    DWORD cb = sizeof sz - 1, type = 0;
    if (::RegQueryValueExA(hKey, "WheelScrollLines", nullptr, &type, LPBYTE(sz), &cb) ==
            ERROR_SUCCESS &&
        sz[0] != '\0')
      nLines = std::atoi(sz);
    ::RegCloseKey(hKey);
  }
  return nLines;
}

BOOL CODListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  if (!CreateEx(0, kODListCtrlClass, "", dwStyle, rect, pParent, nID)) return FALSE;
  ::SetPropA(m_hWnd, "ODCtrl", reinterpret_cast<HANDLE>(0x1000));
  ::SetPropA(m_hWnd, "ODListCtrl", reinterpret_cast<HANDLE>(0x1009));
  if (!m_header.Create(kHeaderStyles | WS_VISIBLE, RECT{0, 0, 0, 0}, this, 0)) return FALSE;
  LOGFONTA lf = {};
  HFONT hParentFont = HFONT(::SendMessageA(pParent->GetSafeHwnd(), WM_GETFONT, 0, 0));
  ::GetObjectA(hParentFont ? hParentFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  m_hFont = ::CreateFontIndirectA(&lf);
  lf.lfWeight = FW_BOLD;
  m_hBoldFont = ::CreateFontIndirectA(&lf);
  ::SendMessageA(m_header.GetSafeHwnd(), WM_SETFONT, WPARAM(m_hFont), FALSE);
  // One row is the font's height and a little air; a grid line takes one more pixel.
  HDC hDC = ::GetDC(m_hWnd);
  HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(hDC, &tm);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(m_hWnd, hDC);
  m_model.SetRowHeight(tm.tmHeight + 4 + ((dwStyle & ODLS_HGRID) ? 1 : 0));
  m_model.SetCheckSize(tm.tmHeight + 2, tm.tmHeight + 2);
  m_model.SetStyle(dwStyle);
  m_model.SetDialogFrame(::GetSystemMetrics(SM_CYDLGFRAME));
  InitColors();
  ApplyThemeImages();
  Layout();
  return TRUE;
}

void CODListCtrl::SetFonts(HFONT hFont, bool bRedraw) {
  LOGFONTA lf = {};
  if (!hFont || !::GetObjectA(hFont, sizeof lf, &lf)) return;
  if (m_hFont) ::DeleteObject(m_hFont);
  if (m_hBoldFont) ::DeleteObject(m_hBoldFont);
  m_hFont = ::CreateFontIndirectA(&lf);
  lf.lfWeight = FW_BOLD;
  m_hBoldFont = ::CreateFontIndirectA(&lf);
  HDC hDC = ::GetDC(m_hWnd);
  if (!hDC) return;  // the row height stays
  HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(hDC, &tm);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(m_hWnd, hDC);
  int nHeight =
      tm.tmHeight + tm.tmExternalLeading + 2 + ((m_model.GetStyle() & ODLS_HGRID) ? 1 : 0);
  if (m_pImages) nHeight = std::max(nHeight, m_model.GetImageHeight() + 1);
  m_model.SetRowHeight(nHeight);
  m_model.SetCheckSize(nHeight - 2, nHeight - 2);
  if (bRedraw && m_hWnd) Layout();
}

int CODListCtrl::FindItemMessage(int nStart, const LVFINDINFOA* pInfo) {
  if (!pInfo) return -1;
  ODListFindInfo find;
  if (pInfo->flags & LVFI_PARAM) find.nFlags |= ODLFI_DATA;
  if (pInfo->flags & LVFI_STRING) find.nFlags |= ODLFI_TEXT;
  if (pInfo->flags & LVFI_PARTIAL) find.nFlags |= ODLFI_PARTIAL;
  if (pInfo->flags & LVFI_WRAP) find.nFlags |= ODLFI_WRAP;
  find.pszText = pInfo->psz;
  find.dwData = DWORD(pInfo->lParam);
  const int nFound = m_model.FindItem(&find, 0, nStart == -1 ? -2 : nStart);
  return nFound < 0 ? -1 : nFound;
}

HFONT CODListCtrl::Font(bool bBold) { return bBold ? m_hBoldFont : m_hFont; }

int CODListCtrl::TextWidth(const std::string& text, bool bBold) {
  HDC hDC = ::GetDC(m_hWnd);
  HGDIOBJ hOld = ::SelectObject(hDC, Font(bBold));
  SIZE size = {};
  ::GetTextExtentPoint32A(hDC, text.c_str(), int(text.size()), &size);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(m_hWnd, hDC);
  return size.cx;
}

void CODListCtrl::Layout() {
  RECT rc;
  GetClientRect(&rc);
  m_model.RecalcLayout(rc.right, rc.bottom);
  PushScrollBar(ODScrollBarId::kHorizontal);
}

void CODListCtrl::PushScrollBar(ODScrollBarId bar) {
  const ODListScrollInfo& info = m_model.GetScrollInfo(bar);
  SCROLLINFO si = {
      sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, info.nMin, info.nMax, UINT(info.nPage), info.nPos,
      0};
  const int nBar = bar == ODScrollBarId::kHorizontal ? SB_HORZ : SB_VERT;
  // Inside a scroll-bar container the container's skinned bars serve the list.
  if (CSBContainerWnd* pContainer = ODGetSBContainer(::GetParent(m_hWnd))) {
    // The bar shows or hides itself by its range; the container lays out on the change.
    const BOOL bVisible =
        nBar == SB_HORZ ? pContainer->IsHBarVisible() : pContainer->IsVBarVisible();
    pContainer->SetScrollInfo(nBar, &si, TRUE);
    if (bVisible != BOOL(info.Shown()) && !m_bInLayout) {
      m_bInLayout = TRUE;
      pContainer->ShowScrollBar(nBar, info.Shown());
      m_bInLayout = FALSE;
    }
  } else {
    ::SetScrollInfo(m_hWnd, nBar, &si, TRUE);
  }
  if (bar == ODScrollBarId::kHorizontal && m_header.GetSafeHwnd()) {
    const CRect& area = m_model.GetItemArea();
    const int nHeight = (m_model.GetStyle() & ODLS_NOHEADER) ? 0 : m_header.GetHeight();
    ::SetWindowPos(m_header.GetSafeHwnd(), nullptr, -info.nPos, 0,
                   std::max(area.Width(), m_model.GetTotalWidth()), nHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE |
                       ((m_model.GetStyle() & ODLS_NOHEADER) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
  }
}

// ---- the parent's records ------------------------------------------------------------------

intptr_t CODListCtrl::OnListNotify(const ODListNotify& n) {
  HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return 0;
  if (n.nCode == ODLN_COLUMNCLICK || n.nCode == ODLN_COLUMNCHANGED ||
      n.nCode == ODLN_DIVIDERDBLCLK || n.nCode == ODLN_HEADERRCLICK) {
    // Column notices carry the column index right after the header.
    ODListColumnNotify c = {};
    c.hdr.hwndFrom = m_hWnd;
    c.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    c.hdr.code = UINT(n.nCode);
    c.nColumn = n.nSubItem;
    return ::SendMessageA(hParent, WM_NOTIFY, c.hdr.idFrom, LPARAM(&c));
  }
  ODListNotifyRecord r = {};
  r.hdr.hwndFrom = m_hWnd;
  r.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  r.hdr.code = UINT(n.nCode);
  r.nValue = n.nValue;
  r.pt = n.pt;
  r.nHitFlags = n.nHitFlags;
  r.pNode = n.pNode;
  r.nItem = n.nItem;
  r.nSubItem = n.nSubItem;
  r.dwValueA = n.dwValueA;
  r.dwValueB = n.dwValueB;
  return ::SendMessageA(hParent, WM_NOTIFY, r.hdr.idFrom, LPARAM(&r));
}

intptr_t CODListCtrl::OnListRequestItem(ODListItemInfo* pInfo) {
  HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!hParent) return 0;
  ODListRequestRecord r = {};
  r.hdr.hwndFrom = m_hWnd;
  r.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  r.hdr.code = UINT(ODLN_GETITEM);
  r.item = *pInfo;
  if (pInfo->pszText) r.item.pszText = r.szText;
  const LRESULT nAnswer = ::SendMessageA(hParent, WM_NOTIFY, r.hdr.idFrom, LPARAM(&r));
  char* pszOut = pInfo->pszText;
  const int nSize = pInfo->cchTextMax;
  *pInfo = r.item;
  pInfo->pszText = pszOut;
  pInfo->cchTextMax = nSize;
  if (pszOut && nSize > 0) {
    const size_t n = strnlen(r.szText, sizeof r.szText - 1);
    std::memcpy(pszOut, r.szText, std::min(n, size_t(nSize - 1)));
    pszOut[std::min(n, size_t(nSize - 1))] = '\0';
  }
  return nAnswer;
}

// ---- painting -----------------------------------------------------------------------------

bool CODListCtrl::GetSubItemRect(int nRow, int nPosition, CRect* pRect, bool bLabel) {
  CRect rcRow;
  if (!m_model.GetRowRect(nRow, &rcRow)) return false;
  const std::vector<int>& order = m_model.GetColumnOrder();
  if (nPosition < 0 || nPosition >= int(order.size())) return false;
  CRect rcHead;
  if (!m_header.GetItemRect(order[size_t(nPosition)], &rcHead)) return false;
  const int h = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  pRect->SetRect(rcHead.left - h, rcRow.top, rcHead.right - h, rcRow.top + m_model.GetRowHeight());
  if (!bLabel) return true;
  const int nItem = m_model.GetItemAtRow(nRow);
  const int nColumn = m_model.ColumnIndexAt(nPosition);
  ODListItemInfo info;
  info.mask = ODLIF_IMAGE | ODLIF_CHECK | ODLIF_INDENT;
  info.iItem = nItem;
  info.iSubItem = nColumn;
  m_model.GetItem(&info);
  const int m = m_model.GetMargin();
  int x = pRect->left;
  if (nPosition == 0 && (info.mask & ODLIF_INDENT)) x += info.nIndent * m_model.GetRowHeight();
  x += m;
  if (info.mask & ODLIF_IMAGE) x += m_model.GetImageWidth() + m;
  if (info.mask & ODLIF_CHECK) x += m_model.GetCheckWidth() + m;
  pRect->left = x;
  pRect->right -= m;
  return pRect->right > pRect->left;
}

// ---- input --------------------------------------------------------------------------------

void CODListCtrl::MoveFocusTo(int nRow) {
  const bool bCtrl = KeyHeld(VK_CONTROL), bShift = KeyHeld(VK_SHIFT);
  if (bCtrl) {
    m_model.SetFocusCell(nRow, -1);
    m_model.SetAnchorRow(nRow);
  } else if (bShift) {
    m_model.SelectRange(nRow, m_model.GetAnchorRow(), true, false, false, true);
  } else {
    m_model.SetAnchorRow(nRow);
    m_model.SelectRange(nRow, nRow, true, false, false, true);
  }
  m_model.EnsureVisible(m_model.GetItemAtRow(nRow), true);
}

void CODListCtrl::LeftRight(bool bLeft) {
  int nFocusColumn = -1;
  const int nFocus = m_model.GetFocusCell(&nFocusColumn);
  if (m_model.IsTree() && nFocusColumn == -1) {
    ODListTreeNode* pNode = m_model.GetItemNode(m_model.GetItemAtRow(nFocus));
    if (pNode) {
      if (bLeft && pNode->pFirstChild && pNode->bExpanded) {
        m_model.ExpandNode(pNode, ODExpandAction::kCollapse);
        return;
      }
      if (!bLeft && pNode->pFirstChild) {
        if (!pNode->bExpanded) {
          m_model.ExpandNode(pNode, ODExpandAction::kExpand);
        } else {
          MoveFocusTo(m_model.ItemToDisplayIndex(pNode->pFirstChild->nItem));
        }
        return;
      }
      ODListTreeNode* pParent = m_model.GetRelatedNode(pNode, ODNodeRelation::kParent);
      if (bLeft && pParent) {
        MoveFocusTo(m_model.ItemToDisplayIndex(pParent->nItem));
        return;
      }
    }
  }
  const int nPos = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  const int w = m_model.GetItemArea().Width(), step = w / 8;
  const int t = m_model.GetTotalWidth();
  m_model.ScrollTo(ODScrollBarId::kHorizontal,
                   bLeft ? std::max(nPos - step, 0) : (t - w - nPos < step ? t - w : nPos + step));
  PushScrollBar(ODScrollBarId::kHorizontal);
}

void CODListCtrl::KeyDown(UINT nKey, UINT nFlags) {
  m_bEditOnChar = FALSE;
  int nFocusColumn = -1;
  const int nFocus = m_model.GetFocusCell(&nFocusColumn);
  ODListNotify n;
  n.nCode = ODLN_KEYDOWN;
  n.nValue = nKey;
  n.nHitFlags = nFlags;
  n.nItem = m_model.GetItemAtRow(nFocus);
  n.nSubItem = m_model.ColumnIndexAt(nFocusColumn);
  if (m_model.SendNotify(n) != 0) return;
  const int nRows = m_model.GetRowCount();
  int nFirst = m_model.GetScrollPos(ODScrollBarId::kVertical), nLast = 0;
  m_model.CountVisibleRows(true, &nFirst, &nLast, false);
  switch (nKey) {
    case VK_UP:
      if (nFocus > 0) MoveFocusTo(nFocus - 1);
      break;
    case VK_DOWN:
      if (nFocus < nRows - 1) MoveFocusTo(nFocus < 0 ? 0 : nFocus + 1);
      break;
    case VK_HOME:
      if (nRows > 0) MoveFocusTo(0);
      break;
    case VK_END:
      if (nRows > 0) MoveFocusTo(nRows - 1);
      break;
    case VK_PRIOR:
      if (nRows > 0)
        MoveFocusTo(std::max(0, nFocus == nFirst ? nFirst - (nLast - nFirst) : nFirst));
      break;
    case VK_NEXT:
      if (nRows > 0)
        MoveFocusTo(std::min(nRows - 1, nFocus == nLast ? nLast + (nLast - nFirst) : nLast));
      break;
    case VK_SPACE:
      if (nFocus >= 0) m_model.SelectRange(nFocus, nFocus, true, true, KeyHeld(VK_CONTROL), true);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      LeftRight(nKey == VK_LEFT);
      break;
    case VK_ESCAPE:
      break;
    default:
      m_bEditOnChar = !KeyHeld(VK_CONTROL);
      break;
  }
}

void CODListCtrl::ButtonDown(UINT nFlags, CPoint pt) {
  ::SetFocus(m_hWnd);
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  if (m_model.IsTree() && (hit.nFlags & ODLHT_EXPAND) && hit.pNode) {
    if (m_model.NotifyItem(ODLN_EXPANDING, hit.nItem, hit.nColumn, 0, 0) == 0) {
      m_model.ExpandNode(hit.pNode, ODExpandAction::kToggle);
      m_model.NotifyItem(ODLN_EXPANDED, hit.nItem, hit.nColumn, 0, 0);
    }
    return;
  }
  int nOldColumn = -1;
  const int nOldRow = m_model.GetFocusCell(&nOldColumn);
  int nNewColumn = -1;
  if ((m_model.GetStyle() & ODLS_CELLFOCUS) && hit.nColumn >= 0) {
    const ODListColumn* pColumn = m_model.GetColumn(hit.nColumn);
    if (pColumn && !(pColumn->nFormat & ODLCF_NOFOCUS)) nNewColumn = hit.nPosition;
  }
  if (hit.nRow == kODNoRow) {
    m_model.ClearSelection();
  } else {
    const bool bShift = (nFlags & MK_SHIFT) != 0, bCtrl = (nFlags & MK_CONTROL) != 0;
    if (bShift && !bCtrl) {
      m_model.SelectRange(hit.nRow, m_model.GetAnchorRow(), true, false, false, true);
    } else if (bCtrl && !bShift) {
      m_model.SelectRange(hit.nRow, hit.nRow, true, true, true, true);
      m_model.SetAnchorRow(hit.nRow);
    } else if (bCtrl && bShift) {
      m_model.SelectRange(hit.nRow, m_model.GetAnchorRow(), true, true, false, true);
      m_model.SetAnchorRow(hit.nRow);
    } else {
      m_model.SelectRange(hit.nRow, hit.nRow, true, false, false, true);
      m_model.SetAnchorRow(hit.nRow);
    }
    m_model.SetFocusCell(hit.nRow, nNewColumn);
    if (!bShift && !bCtrl && nOldRow == hit.nRow && nOldColumn == nNewColumn && nNewColumn >= 0 &&
        (hit.nRow == kODTopRow || (m_model.GetStyle() & ODLS_CELLFOCUS))) {
      EditSubItem(hit.nRow, nNewColumn, 1);
    }
  }
  m_model.NotifyHit(ODLN_CLICK, nFlags, hit);
}

bool CODListCtrl::RightButtonDown(UINT nFlags, CPoint pt) {
  ::SetFocus(m_hWnd);
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  if (hit.nRow != kODNoRow && !(nFlags & (MK_SHIFT | MK_CONTROL)) &&
      !(m_model.GetRowState(hit.nRow) & ODLIS_SELECTED)) {
    m_model.SelectRange(hit.nRow, hit.nRow, true, false, false, true);
    m_model.SetAnchorRow(hit.nRow);
  }
  return m_model.NotifyHit(ODLN_RCLICK, nFlags, hit) != 0;
}

void CODListCtrl::DoubleClick(UINT nFlags, CPoint pt) {
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  if (m_model.NotifyHit(ODLN_DBLCLK, nFlags, hit) != 0) return;
  if (m_model.IsTree() && hit.pNode && hit.pNode->pFirstChild && !(hit.nFlags & ODLHT_EXPAND)) {
    m_model.ExpandNode(hit.pNode, ODExpandAction::kToggle);
    m_model.NotifyItem(ODLN_EXPANDED, hit.nItem, hit.nColumn, 0, 0);
  }
}

void CODListCtrl::Wheel(short nDelta) {
  const ODWheelSteps steps = ODListWheelSteps(nDelta, m_nWheelLines);
  for (int i = 0; i < steps.nCount; ++i) PostMessage(WM_VSCROLL, WPARAM(steps.nCode), 0);
}

void CODListCtrl::MouseMove(UINT nFlags, CPoint pt) {
  if (!m_bHasFocus || nFlags != 0 || !(m_model.GetStyle() & ODLS_TITLETIPS) || m_hEditor) return;
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  if (!(hit.nFlags & ODLHT_LABEL) || m_model.GetItemText(hit.nItem, hit.nColumn).empty()) return;
  ODListItem record;
  m_model.GetRowRecord(hit.nRow, &record);
  // A row spanned by one cell takes its label from the first position.
  ODListTreeNode* pNode = m_model.IsTree() ? m_model.GetItemNode(hit.nItem) : nullptr;
  const int nPosition = (pNode && pNode->nSpanColumn >= 0) ? 0 : hit.nPosition;
  CRect rcLabel;
  if (!GetSubItemRect(hit.nRow, nPosition, &rcLabel, true)) return;
  OnTitleTip(record, hit.nColumn, rcLabel);
}

void CODListCtrl::FitColumnToCells(int nColumn) {
  const ODListColumn* pColumn = m_model.GetColumn(nColumn);
  if (!pColumn || m_model.IsVirtual() || (pColumn->nFormat & ODLCF_FIXEDWIDTH)) return;
  if (m_model.GetItemCount() == 0) return;
  int nWidest = 0;
  for (int nItem = 0; nItem < m_model.GetItemCount(); ++nItem)
    nWidest = std::max(nWidest, m_model.GetCellFitWidth(nItem, nColumn));
  m_model.SetColumnWidth(nColumn, nWidest);
  m_model.ScrollTo(ODScrollBarId::kHorizontal, m_model.GetScrollPos(ODScrollBarId::kHorizontal));
}

void CODListCtrl::VScroll(UINT nCode, int nPos) {
  if (m_hEditor) EndEditSubItem(TRUE, nullptr);
  const int r = m_model.GetScrollPos(ODScrollBarId::kVertical);
  int nFirst = r;
  const int n = m_model.CountVisibleRows(true, &nFirst, nullptr, false);
  const int c = m_model.GetRowCount();
  int nTo = r;
  switch (nCode) {
    case SB_LINEUP:
      nTo = std::max(r - 1, 0);
      break;
    case SB_LINEDOWN:
      nTo = r + n < c ? r + 1 : r;
      break;
    case SB_PAGEUP:
      nTo = std::max(r - std::max(n, 1), 0);
      break;
    case SB_PAGEDOWN:
      nTo = std::min(r + std::max(n, 1), std::max(c - n, 0));
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      nTo = nPos;
      break;
    case SB_TOP:
      nTo = 0;
      break;
    case SB_BOTTOM:
      nTo = std::max(c - n, 0);
      break;
    default:
      return;
  }
  m_model.ScrollTo(ODScrollBarId::kVertical, nTo);
}

void CODListCtrl::HScroll(UINT nCode, int nPos) {
  if (m_hEditor) EndEditSubItem(TRUE, nullptr);
  const int p = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  const int w = m_model.GetItemArea().Width(), t = m_model.GetTotalWidth();
  int nTo = p;
  switch (nCode) {
    case SB_LINELEFT:
      nTo = std::max(p - w / 8, 0);
      break;
    case SB_LINERIGHT:
      nTo = t - w - p < w / 8 ? t - w : p + w / 8;
      break;
    case SB_PAGELEFT:
      nTo = std::max(p - w, 0);
      break;
    case SB_PAGERIGHT:
      nTo = p + w > t ? t : p + w;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      nTo = nPos;
      break;
    case SB_LEFT:
      nTo = 0;
      break;
    case SB_RIGHT:
      nTo = t;
      break;
    default:
      return;
  }
  const ODListScrollInfo& info = m_model.GetScrollInfo(ODScrollBarId::kHorizontal);
  nTo = std::max(0, std::min(nTo, std::max(0, info.nMax - info.nPage + 1)));
  m_model.ScrollTo(ODScrollBarId::kHorizontal, nTo);
}

LRESULT CODListCtrl::HeaderNotify(NMHDR* pHdr) {
  NMHEADERA* pNm = reinterpret_cast<NMHEADERA*>(pHdr);
  const int nColumn = pNm->iItem >= 0 ? m_header.GetItemData(pNm->iItem) : -1;
  switch (pHdr->code) {
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW: {
      if (m_hEditor) EndEditSubItem(TRUE, nullptr);
      if (m_model.NotifyItem(ODLN_COLUMNCLICK, -1, nColumn, 0, 0) != 0) return 0;
      if (m_model.GetStyle() & (ODLS_NOSORT | ODLS_VIRTUAL)) return 0;
      const bool bAscending =
          m_header.GetSortIndicator() != pNm->iItem || !m_header.IsSortAscending();
      m_model.SortItems(nColumn, bAscending);
      return 0;
    }
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW:
      // The model's own writes to the header come back here too: they are counted already.
      if (pNm->pitem && (pNm->pitem->mask & HDI_WIDTH) && nColumn >= 0 && !m_header.IsWriting()) {
        m_model.ColumnWidthChanged(nColumn, pNm->pitem->cxy);
        if (!m_header.IsFitting())
          m_model.ScrollTo(ODScrollBarId::kHorizontal,
                           m_model.GetScrollPos(ODScrollBarId::kHorizontal));
        m_model.NotifyItem(ODLN_COLUMNCHANGED, -1, nColumn, 0, 0);
      }
      return 0;
    case HDN_BEGINDRAG:
      if (m_hEditor) EndEditSubItem(TRUE, nullptr);
      return 0;
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
      if (m_hEditor) EndEditSubItem(TRUE, nullptr);
      if (m_model.NotifyItem(ODLN_DIVIDERDBLCLK, -1, nColumn, 0, 0) == 0) FitColumnToCells(nColumn);
      return 0;
    case HDN_ENDDRAG: {
      const int nState = m_header.GetDropState();
      if (nState == -1 || nState == 1) {
        if (m_model.GetStyle() & ODLS_DRAGREMOVE) m_model.RemoveColumn(nColumn);
        return 1;
      }
      m_model.MarkColumnOrderStale();
      Invalidate(FALSE);
      return 0;
    }
    default:
      return 0;
  }
}

// ---- editing ------------------------------------------------------------------------------

BOOL CODListCtrl::EditSubItem(int nRow, int nPosition, UINT nStartKey) {
  if (nRow == kODNoRow || nPosition < 0) return FALSE;
  if (nRow == kODTopRow && !(m_model.GetStyle() & ODLS_TOPROW)) return FALSE;
  const int nItem = m_model.GetItemAtRow(nRow);
  const int nColumn = m_model.ColumnIndexAt(nPosition);
  char sz[kODTextBuffer] = {};
  ODListItemInfo info;
  info.mask = ODLIF_TEXT | ODLIF_STATE | ODLIF_DATA;
  info.iItem = nItem;
  info.iSubItem = nColumn;
  info.pszText = sz;
  info.cchTextMax = sizeof sz;
  if (!m_model.GetItem(&info) || (info.nState & ODLIS_READONLY)) return FALSE;
  CRect rcCell;
  if (!GetSubItemRect(nRow, nPosition, &rcCell, false)) return FALSE;
  m_nEditItem = nItem;
  m_nEditColumn = nColumn;
  ODListBeginEdit begin = {};
  begin.hdr.hwndFrom = m_hWnd;
  begin.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  begin.hdr.code = UINT(ODLN_BEGINEDIT);
  begin.nItem = nItem;
  begin.nColumn = nColumn;
  begin.rcCell = rcCell;
  begin.nStartKey = nStartKey;
  begin.pszText = (info.mask & ODLIF_TEXT) ? sz : nullptr;
  begin.dwData = info.dwData;
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent) {
    if (::SendMessageA(hParent, WM_NOTIFY, begin.hdr.idFrom, LPARAM(&begin)) != 0) {
      if (!begin.hEditor) return FALSE;
      m_hEditor = begin.hEditor;
      ::SetFocus(m_hEditor);
      return TRUE;
    }
  }
  CRect rcLabel;
  if (!(info.mask & ODLIF_TEXT) || !GetSubItemRect(nRow, nPosition, &rcLabel, true)) return FALSE;
  rcLabel.top += 2;
  CODCellEdit* pEdit = new CODCellEdit(nItem, nColumn, begin.bBrowse);
  if (!pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rcLabel, this, kEditorId)) {
    delete pEdit;
    return FALSE;
  }
  ::SendMessageA(pEdit->GetSafeHwnd(), WM_SETFONT, WPARAM(Font((info.nState & ODLIS_BOLD) != 0)),
                 FALSE);
  pEdit->SetWindowText(sz);
  pEdit->SelectForKey(nStartKey);
  m_hEditor = pEdit->GetSafeHwnd();
  ::SetFocus(m_hEditor);
  return TRUE;
}

void CODListCtrl::EndEditSubItem(BOOL bSave, const ODListEndEdit* pEnd) {
  if (!m_hEditor) return;
  HWND hEditor = m_hEditor;
  m_hEditor = nullptr;
  if (bSave && !m_model.IsVirtual()) {
    if (pEnd) {
      m_model.SetItemText(m_nEditItem, m_nEditColumn, pEnd->pszText);
    } else if (::IsWindow(hEditor)) {
      char sz[kODTextBuffer] = {};
      ::SetLastError(0);
      if (::GetWindowTextA(hEditor, sz, kODCellTextMax + 1) > 0 || ::GetLastError() == 0)
        m_model.SetItemText(m_nEditItem, m_nEditColumn, sz);
    }
  }
  if (::IsWindow(hEditor)) ::PostMessageA(hEditor, WM_CLOSE, 0, 0);
  if (::GetFocus() != m_hWnd) m_bHasFocus = FALSE;
  Invalidate(FALSE);
}

LRESULT CODListCtrl::EndEditNotify(const ODListEndEdit* pEnd) {
  ODListEndEdit rec = {};
  rec.hdr.hwndFrom = m_hWnd;
  rec.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  rec.hdr.code = UINT(ODLN_ENDEDIT);
  rec.hEditor = pEnd->hEditor;
  rec.nEndKey = pEnd->nEndKey;
  rec.pszText = pEnd->pszText;
  rec.dwField = pEnd->dwField;
  rec.nItem = m_nEditItem;
  rec.nColumn = m_nEditColumn;
  HWND hParent = ::GetParent(m_hWnd);
  const LRESULT nAnswer =
      hParent ? ::SendMessageA(hParent, WM_NOTIFY, rec.hdr.idFrom, LPARAM(&rec)) : 0;
  EndEditSubItem(nAnswer == 0 && pEnd->nEndKey != VK_ESCAPE, pEnd);
  return 0;
}

// ---- the message switch --------------------------------------------------------------------

LRESULT CODListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
  if (message == g_nODChangeThemeMsg) {
    LoadThemeSettings();
    ApplyTheme();
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_SIZE:
      if (m_header.GetSafeHwnd()) Layout();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      KeyDown(UINT(wParam), UINT(lParam));
      return 0;
    case WM_CHAR: {
      int nFocusColumn = -1;
      const int nFocus = m_model.GetFocusCell(&nFocusColumn);
      if (m_bEditOnChar && nFocusColumn != -1 &&
          (nFocus == kODTopRow || (m_model.GetStyle() & ODLS_CELLFOCUS)) &&
          EditSubItem(nFocus, nFocusColumn, UINT(wParam)))
        return 0;
      break;
    }
    case WM_LBUTTONDOWN:
      ButtonDown(UINT(wParam), pt);
      return 0;
    case WM_LBUTTONDBLCLK:
      DoubleClick(UINT(wParam), pt);
      return 0;
    case WM_RBUTTONDOWN:
      if (RightButtonDown(UINT(wParam), pt)) break;  // answered: the default follows
      return 0;
    case WM_QUERYNEWPALETTE:
      Invalidate(FALSE);
      break;
    case WM_PALETTECHANGED:
      if (HWND(wParam) != m_hWnd) Invalidate(FALSE);
      break;
    case WM_MOUSEWHEEL:
      Wheel(short(HIWORD(wParam)));
      return TRUE;
    case WM_MOUSEMOVE:
      MouseMove(UINT(wParam), pt);
      break;
    case WM_VSCROLL:
      VScroll(LOWORD(wParam), short(HIWORD(wParam)));
      return 0;
    case WM_HSCROLL:
      HScroll(LOWORD(wParam), short(HIWORD(wParam)));
      return 0;
    case WM_SETFOCUS:
      m_bHasFocus = TRUE;
      Invalidate(FALSE);
      break;
    case WM_KILLFOCUS: {
      HWND hTo = HWND(wParam);
      if (!hTo || !::IsChild(m_hWnd, hTo)) m_bHasFocus = FALSE;
      ODListNotify n;
      n.nCode = ODLN_KILLFOCUS;
      m_model.SendNotify(n);
      Invalidate(FALSE);
      break;
    }
    case WM_NOTIFY: {
      NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
      if (pHdr->hwndFrom == m_header.GetSafeHwnd()) return HeaderNotify(pHdr);
      if (int(pHdr->code) == ODLN_ENDEDIT)
        return EndEditNotify(reinterpret_cast<const ODListEndEdit*>(lParam));
      break;
    }
    case WM_SETFONT: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      SetFonts(HFONT(wParam), LOWORD(lParam) != 0);
      return r;
    }
    case LVM_FINDITEMA:
      return FindItemMessage(int(wParam), reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_GETITEMTEXTA: {
      const LVITEMA* pItem = reinterpret_cast<const LVITEMA*>(lParam);
      if (!pItem || !pItem->pszText || int(wParam) < 0 || pItem->iSubItem < 0) return 0;
      return m_model.GetItemText(int(wParam), pItem->iSubItem, pItem->pszText, pItem->cchTextMax);
    }
    case LVM_SETITEMTEXTA: {
      const LVITEMA* pItem = reinterpret_cast<const LVITEMA*>(lParam);
      if (!pItem || !pItem->pszText || int(wParam) < 0 || pItem->iSubItem < 0) return 0;
      return m_model.SetItemText(int(wParam), pItem->iSubItem, pItem->pszText);
    }
    case WM_SETTINGCHANGE:
      m_nWheelLines = GetWheelScrollLines();
      break;
    case WM_DESTROY:
      m_model.DeleteAllItems();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the cell editor ------------------------------------------------------------------------

CODCellEdit::~CODCellEdit() {
  if (m_hButton && ::IsWindow(m_hButton)) ::DestroyWindow(m_hButton);
}

BOOL CODCellEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  RECT rc = rect;
  const int nHeight = rc.bottom - rc.top;
  // Room for a square button, or no button at all.
  if (m_bBrowse && rc.right - rc.left > nHeight + 10) {
    rc.right -= nHeight;
  } else {
    m_bBrowse = FALSE;
  }
  HWND hWnd = ::CreateWindowExA(
      0, "EDIT", "", dwStyle, rc.left, rc.top, rc.right - rc.left, nHeight, pParent->GetSafeHwnd(),
      reinterpret_cast<HMENU>(UINT_PTR(nID)), AfxGetInstanceHandle(), nullptr);
  if (!hWnd || !SubclassWindow(hWnd)) return FALSE;
  if (!m_bBrowse) return TRUE;
  m_hButton =
      ::CreateWindowExA(0, "BUTTON", "...", WS_CHILD | WS_VISIBLE, rc.right, rc.top, nHeight,
                        nHeight, pParent->GetSafeHwnd(), nullptr, AfxGetInstanceHandle(), nullptr);
  if (!m_hButton) {
    DestroyWindow();
    return FALSE;
  }
  ::SendMessageA(m_hButton, WM_SETFONT,
                 WPARAM(::SendMessageA(pParent->GetSafeHwnd(), WM_GETFONT, 0, 0)), FALSE);
  return TRUE;
}

void CODCellEdit::SelectForKey(UINT nKey) {
  const int nLength = GetWindowTextLength();
  if (nKey == kStartByClick || nKey == VK_RETURN) {
    ::SendMessageA(m_hWnd, EM_SETSEL, WPARAM(nLength), -1);
    ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
  } else if (nKey == VK_BACK) {
    ::SendMessageA(m_hWnd, EM_SETSEL, WPARAM(nLength), -1);
    ::SendMessageA(m_hWnd, WM_CHAR, VK_BACK, 0);
  } else if (nKey == VK_TAB || (nKey >= VK_SPACE && nKey <= VK_DOWN)) {
    ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
  } else {
    // A typed character replaces the whole text.
    ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
    ::SendMessageA(m_hWnd, WM_CHAR, WPARAM(nKey), 0);
  }
}

namespace {

// An editor's end, told to its owner (else its parent) with its text; then it
// closes itself, unless the owner already destroyed it.
void ReportEditEnd(HWND hEditor, int nItem, int nColumn, BOOL bBrowse, UINT nEndKey) {
  char sz[kODTextBuffer] = {};
  ::GetWindowTextA(hEditor, sz, kODCellTextMax + 1);
  ODListEndEdit rec = {};
  rec.hdr.hwndFrom = hEditor;
  rec.hdr.idFrom = UINT_PTR(::GetDlgCtrlID(hEditor));
  rec.hdr.code = UINT(ODLN_ENDEDIT);
  rec.nItem = nItem;
  rec.nColumn = nColumn;
  rec.bBrowse = bBrowse;
  rec.hEditor = hEditor;
  rec.nEndKey = nEndKey;
  rec.pszText = sz;
  HWND hOwner = ::GetWindow(hEditor, GW_OWNER);
  ::SendMessageA(hOwner ? hOwner : ::GetParent(hEditor), WM_NOTIFY, rec.hdr.idFrom, LPARAM(&rec));
  if (::IsWindow(hEditor)) ::PostMessageA(hEditor, WM_CLOSE, 0, 0);
}

}  // namespace

void CODCellEdit::EndEdit() {
  if (m_bEnded) return;
  m_bEnded = TRUE;
  ReportEditEnd(m_hWnd, m_nItem, m_nColumn, m_bBrowse, m_nEndKey);
}

void CODCellEdit::Browse() {
  auto* pList = dynamic_cast<CODListCtrl*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  if (pList && pList->Model().IsNotifyOn(ODLN_BROWSE)) {
    char sz[kODTextBuffer] = {};
    ::GetWindowTextA(m_hWnd, sz, kODCellTextMax + 1);
    ODListEndEdit rec = {};
    rec.hdr.hwndFrom = pList->GetSafeHwnd();
    rec.hdr.idFrom = UINT_PTR(pList->GetDlgCtrlID());
    rec.hdr.code = UINT(ODLN_BROWSE);
    rec.nItem = m_nItem;
    rec.nColumn = m_nColumn;
    rec.bBrowse = m_bBrowse;
    rec.hEditor = m_hWnd;
    rec.pszText = sz;
    HWND hParent = ::GetParent(pList->GetSafeHwnd());
    if (hParent && ::SendMessageA(hParent, WM_NOTIFY, rec.hdr.idFrom, LPARAM(&rec)) == 1) {
      sz[kODTextBuffer - 1] = '\0';  // the parent's text ends inside the buffer
      SetWindowText(sz);
    }
  }
  ::SetFocus(m_hWnd);
}

LRESULT CODCellEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) {
        m_nEndKey = UINT(wParam);
        ::SetFocus(::GetParent(m_hWnd));
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
      break;
    case WM_SYSCHAR:
      return 0;
    case WM_KILLFOCUS: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      if (m_hButton && HWND(wParam) == m_hButton) {
        Browse();
      } else {
        EndEdit();
      }
      return r;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the combo-box cell editor ---------------------------------------------------------------

void CODCellCombo::EndEdit() {
  if (m_bEnded) return;
  m_bEnded = TRUE;
  ReportEditEnd(m_hWnd, m_nItem, m_nColumn, FALSE, m_nEndKey);
}

BOOL CODCellCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS) {
    EndEdit();
    return FALSE;  // the parent still hears it
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CODCellCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  return CComboBox::WindowProc(message, wParam, lParam);
}
