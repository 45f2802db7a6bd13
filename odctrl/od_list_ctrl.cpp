// CODListCtrl's window: creation, the parent's records, painting, input,
// header notices and in-place editing, all over the model.
#include "odctrl/od_list_ctrl.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_tips.h"
#include "odctrl/od_sb_container.h"
#include "odctrl/od_scrollbar.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr UINT kHeaderStyles = CCS_TOP | HDS_BUTTONS | HDS_DRAGDROP | HDS_FULLDRAG;
constexpr UINT kEditorId = 0;

// GetKeyState tells the key's state as of the message being handled, so the answer fits the key or
// click that led here.
bool KeyHeld(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

}  // namespace

// ---- the model's repaint requests ---------------------------------------------------------

void CODListCtrl::Core::OnInvalidateRows(int nRow1, int nRow2) {
  if (!m_pOwner->m_hWnd || (nRow1 == kODNoRow && nRow2 == kODNoRow)) return;
  // A single row is repainted by its own rectangle; two different rows cost a repaint of all rows.
  // An nRow2 of kODNoRow counts as one row.
  if (nRow1 != nRow2 && nRow2 != kODNoRow) {
    OnInvalidateAll();
    return;
  }
  CRect rc;
  if (GetRowRect(nRow1, &rc)) {
    // The row is repainted across the whole item area, whatever width its own rectangle has.
    rc.left = GetItemArea().left;
    rc.right = GetItemArea().right;
    m_pOwner->InvalidateRect(&rc, FALSE);
  }
}

void CODListCtrl::Core::OnInvalidateAll() {
  // The rows only: the header and the editor draw themselves when they change.
  if (m_pOwner->m_hWnd)
    ::RedrawWindow(m_pOwner->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

void CODListCtrl::Core::OnScrollChanged(ODScrollBarId bar, bool bRedraw) {
  if (m_pOwner->m_hWnd) m_pOwner->PushScrollBar(bar, bRedraw);
}

void CODListCtrl::Core::OnColumnOrderRead() { m_pOwner->RefreshColumnChooser(); }

void CODListCtrl::SetColumnChooser(CODColumnListBox* pChooser) {
  m_pChooser = pChooser;
  RefreshColumnChooser();
}

void CODListCtrl::RefreshColumnChooser() {
  // A chooser whose window does not exist yet is left alone; it has to be refreshed again once it
  // has one.
  if (m_pChooser && m_pChooser->GetSafeHwnd()) m_pChooser->Fill();
}

BOOL CODListCtrl::Core::OnUpdateWindow() {
  if (m_pOwner->m_hWnd) return ::UpdateWindow(m_pOwner->m_hWnd);
  return FALSE;
}

// ---- construction ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CODListCtrl, CWnd)

CODListCtrl::CODListCtrl() {
  // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK, which DoubleClick needs; without it the second
  // click would arrive as another button press.
  ODRegisterWndClass(kODListCtrlClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                     reinterpret_cast<HBRUSH>(5));
  // The model gets its header, its parent and its text measuring from here, before there is a
  // window; that is why the methods it calls back check m_hWnd or cope without it.
  m_model.SetHeader(&m_header);
  m_model.SetParent(this);
  m_model.SetMeasurer(this);
  m_nWheelLines = GetWheelScrollLines();
  InitColors();
}

CODListCtrl::~CODListCtrl() {
  // The window goes while this is still a whole CODListCtrl, so OnDestroy runs and empties the
  // model. The fonts are deleted after it, when no painting can need them.
  if (m_hWnd) DestroyWindow();
  if (m_hPalette) ::DeleteObject(m_hPalette);
  if (m_hFont) ::DeleteObject(m_hFont);
  if (m_hBoldFont) ::DeleteObject(m_hBoldFont);
}

void CODListCtrl::LoadThemeSettings() { ODListCtrlSettings::LoadThemeSettings(); }

BOOL CODListCtrl::InitColors() {
  // All colours return to the theme's and lose their mark as the owner's own. Initialize runs this
  // too, so an owner sets its colours after creation.
  for (int i = 0; i < 13; ++i) {
    m_crColors[i] = g_odListCtrl.crColors[i];
    m_bColorSet[i] = FALSE;
  }
  return FALSE;
}

void CODListCtrl::ApplyTheme() {
  for (int i = 0; i < 13; ++i) {
    // A colour given through SetColor is marked and survives the theme change; the others follow
    // the theme.
    if (!m_bColorSet[i]) m_crColors[i] = g_odListCtrl.crColors[i];
  }
  if (m_hWnd) Invalidate(FALSE);
  ApplyThemeImages();
}

void CODListCtrl::ApplyThemeImages() {
  const ODListCtrlSettings& g = g_odListCtrl;
  // An id of 0 stands for no image and is passed on as a null bitmap without a lookup.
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
  // This value stays when the key or the setting is missing or empty.
  int nLines = 3;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &hKey) ==
      ERROR_SUCCESS) {
    char sz[128] = {};
    // One byte of the zeroed buffer is held back, because a registry string may be stored without
    // its terminator and atoi needs one.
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
  // Set before CreateEx, because PreSubclassWindow runs while the window is being made and would
  // otherwise call Initialize a first time itself.
  m_bCreated = TRUE;
  if (!CreateEx(0, kODListCtrlClass, "", dwStyle, rect, pParent, nID)) return FALSE;
  return Initialize();
}

void CODListCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  // A list from a dialog template sets itself up here, as Create does; without its
  // header it shows rows only.
  if (!m_bCreated) Initialize();
  if (GetStyle() & ODLS_NOSORT) m_header.SetSortArrowVisible(FALSE, TRUE);
}

BOOL CODListCtrl::Initialize() {
  ::SetPropA(m_hWnd, "ODCtrl", reinterpret_cast<HANDLE>(0x1000));
  ::SetPropA(m_hWnd, "ODListCtrl", reinterpret_cast<HANDLE>(0x1009));
  // Created without a size: Layout below reaches PushScrollBar, which gives the header its place,
  // width and height.
  if (!m_header.Create(kHeaderStyles | WS_VISIBLE, RECT{0, 0, 0, 0}, this, 0)) return FALSE;
  // The style first: the row height of a font counts the grid line.
  m_model.SetStyle(GetStyle());
  m_model.SetDialogFrame(::GetSystemMetrics(SM_CYDLGFRAME));
  HWND hParent = ::GetParent(m_hWnd);
  HFONT hParentFont = hParent ? HFONT(::SendMessageA(hParent, WM_GETFONT, 0, 0)) : nullptr;
  // The parent's font if it reports one, else the stock GUI font. SetFonts makes its own copies,
  // so the parent's handle is not held, and it need not lay out, since Layout follows.
  SetFonts(hParentFont ? hParentFont : HFONT(::GetStockObject(DEFAULT_GUI_FONT)), false);
  ::SendMessageA(m_header.GetSafeHwnd(), WM_SETFONT, WPARAM(m_hFont), FALSE);
  // Only now, as the layout depends on the row height that SetFonts has just worked out.
  Layout();
  InitColors();
  ApplyThemeImages();
  return TRUE;
}

DWORD CODListCtrl::GetListStyle() const {
  // The low word holds the list's own styles and comes from the model, the high word the general
  // window styles. A model style of 0x0003 and a window style of 0x50000001 give 0x50000003;
  // without a window the high word is 0.
  return (m_model.GetStyle() & 0xFFFFu) | (m_hWnd ? (GetStyle() & 0xFFFF0000u) : 0u);
}

void CODListCtrl::SetFonts(HFONT hFont, bool bRedraw) {
  LOGFONTA lf = {};
  // A null handle or one that is not a font changes nothing: the old fonts and the row height
  // stay.
  if (!hFont || !::GetObjectA(hFont, sizeof lf, &lf)) return;
  // Both fonts are the list's own copies, made from the LOGFONT, so deleting them never touches a
  // font of the caller.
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
  // A font 13 high without external leading gives 13 + 2 = 15, and 16 with the horizontal grid
  // line. Images 16 high raise that to 17, and the check box is then 15 by 15.
  int nHeight =
      tm.tmHeight + tm.tmExternalLeading + 2 + ((m_model.GetStyle() & ODLS_HGRID) ? 1 : 0);
  if (m_pImages) nHeight = std::max(nHeight, m_model.GetImageHeight() + 1);
  m_model.SetRowHeight(nHeight);
  m_model.SetCheckSize(nHeight - 2, nHeight - 2);
  if (bRedraw && m_hWnd) Layout();
}

void CODListCtrl::SetHorzBarAllowed(BOOL bOn) {
  m_bHorzBar = bOn;
  if (m_hWnd) PushScrollBar(ODScrollBarId::kHorizontal);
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
  // In LVM_FINDITEM a start of -1 means from the beginning; the model is given -2 for it and each
  // other start as it is. Any negative result goes back as the message's -1.
  const int nFound = m_model.FindItem(&find, 0, nStart == -1 ? -2 : nStart);
  return nFound < 0 ? -1 : nFound;
}

HFONT CODListCtrl::Font(bool bBold) { return bBold ? m_hBoldFont : m_hFont; }

int CODListCtrl::TextWidth(const std::string& text, bool bBold) {
  // Without a window m_hWnd is null and GetDC gives the screen's DC, so a text can be measured
  // before creation.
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
  // Pushed even when the range is the same as before, because this call also places and sizes the
  // header.
  PushScrollBar(ODScrollBarId::kHorizontal);
}

BOOL CODListCtrl::SetBarInfo(int nBar, SCROLLINFO* pInfo, BOOL bRedraw) {
  pInfo->cbSize = sizeof *pInfo;
  // When the parent is a scroll bar container, it keeps the state of the bars. GetBarInfo makes
  // the same choice, so that positions are read from where they were written.
  if (CSBContainerWnd* pContainer = ODGetSBContainer(::GetParent(m_hWnd)))
    return pContainer->SetScrollInfo(nBar, pInfo, bRedraw);
  ::SetScrollInfo(m_hWnd, nBar, pInfo, bRedraw);
  return TRUE;
}

BOOL CODListCtrl::GetBarInfo(int nBar, SCROLLINFO* pInfo, UINT nMask) {
  pInfo->cbSize = sizeof *pInfo;
  pInfo->fMask = nMask;
  if (CSBContainerWnd* pContainer = ODGetSBContainer(::GetParent(m_hWnd)))
    return pContainer->GetScrollInfo(nBar, pInfo, nMask);
  return ::GetScrollInfo(m_hWnd, nBar, pInfo);
}

void CODListCtrl::ShowBar(int nBar, BOOL bShow) {
  CSBContainerWnd* pContainer = ODGetSBContainer(::GetParent(m_hWnd));
  if (!pContainer) {
    ::ShowScrollBar(m_hWnd, nBar, bShow);
    return;
  }
  pContainer->ShowScrollBar(nBar, bShow);
  // The list widens into the bar's band: the header is drawn again whole.
  if (!bShow && (nBar == SB_VERT || nBar == SB_BOTH) && m_header.GetSafeHwnd())
    ::InvalidateRect(m_header.GetSafeHwnd(), nullptr, FALSE);
}

int CODListCtrl::GetScrollPos(ODScrollBarId bar, bool bTrack) {
  const bool bHorz = bar == ODScrollBarId::kHorizontal;
  SCROLLINFO si = {};
  if (!m_hWnd || !GetBarInfo(bHorz ? SB_HORZ : SB_VERT, &si, bTrack ? SIF_TRACKPOS : SIF_POS))
    return 0;
  // Horizontal positions count pixels and vertical ones rows. The bar's answer is held between 0
  // and that limit: 250 read from a list of 200 rows gives 200.
  const int nLimit = bHorz ? m_model.GetTotalWidth() : m_model.GetRowCount();
  return std::max(0, std::min(bTrack ? si.nTrackPos : si.nPos, nLimit));
}

void CODListCtrl::PushScrollBar(ODScrollBarId bar, bool bRedraw) {
  const ODListScrollInfo& info = m_model.GetScrollInfo(bar);
  SCROLLINFO si = {
      sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, info.nMin, info.nMax, UINT(info.nPage), info.nPos,
      0};
  const int nBar = bar == ODScrollBarId::kHorizontal ? SB_HORZ : SB_VERT;
  // SetHorzBarAllowed rules the horizontal bar only; the vertical one depends on its range alone.
  const BOOL bShow = info.Shown() && (nBar == SB_VERT || m_bHorzBar);
  // A bar kept hidden gets no range: a range would show it again by itself.
  if (!bShow) si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  const BOOL bDraw = bRedraw && m_model.IsRedrawOn() ? TRUE : FALSE;
  if (CSBContainerWnd* pContainer = ODGetSBContainer(::GetParent(m_hWnd))) {
    // The bar shows or hides itself by the range, but only the container's own
    // showing lays the child out again: it is asked whenever the bar changed or
    // is not as it should be.
    auto visible = [pContainer, nBar] {
      return nBar == SB_HORZ ? pContainer->IsHBarVisible() : pContainer->IsVBarVisible();
    };
    const BOOL bBefore = visible();
    SetBarInfo(nBar, &si, bDraw);
    // Showing or hiding a bar lays this window out again, which comes back here through OnSize and
    // Layout. The flag stops that inner call from asking the container once more.
    if ((bBefore != bShow || visible() != bShow) && !m_bInLayout) {
      m_bInLayout = TRUE;
      ShowBar(nBar, bShow);
      m_bInLayout = FALSE;
    }
  } else {
    SetBarInfo(nBar, &si, bDraw);  // our own bars show by their range
  }
  // The header scrolls by moving as a whole. At position 40 it sits at x = -40, so its items stay
  // above their columns, and with columns of 500 in an area of 300 it is 500 wide.
  if (bar == ODScrollBarId::kHorizontal && m_header.GetSafeHwnd()) {
    const CRect& area = m_model.GetItemArea();
    const int nHeight = (m_model.GetStyle() & ODLS_NOHEADER) ? 0 : m_header.GetHeight();
    ::SetWindowPos(m_header.GetSafeHwnd(), nullptr, -info.nPos, 0,
                   std::max(area.Width(), m_model.GetTotalWidth()), nHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE |
                       ((m_model.GetStyle() & ODLS_NOHEADER) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
  }
}

// ---- the record slots ------------------------------------------------------------------------

std::string CODListCtrl::GetRowText(int nItem, char chSeparator) {
  // The qualified name runs ODListModel's own version directly, without virtual dispatch, so no
  // override in a derived class is entered. The other slots below do the same.
  return m_model.ODListModel::GetRowText(nItem, chSeparator);
}

ODListItem* CODListCtrl::CacheLookup(int nItem) { return m_model.ODListModel::CacheLookup(nItem); }

ODListItem* CODListCtrl::CacheClaim(int nItem) { return m_model.ODListModel::CacheClaim(nItem); }

void CODListCtrl::CacheInvalidate(int nItem) { m_model.ODListModel::CacheInvalidate(nItem); }

ODListItem* CODListCtrl::GetItemRecord(int nItem, int nSubItem, UINT nMask) {
  return m_model.ODListModel::GetItemRecord(nItem, nSubItem, nMask);
}

void CODListCtrl::SetItemRecord(int nItem, const ODListItem& record) {
  m_model.ODListModel::SetItemRecord(nItem, record);
}

BOOL CODListCtrl::RequestItemData(ODListItem* pRecord, int nItem, int nSubItem, UINT nMask) {
  // Nobody to ask: the record stays blank.
  if (!m_hWnd || !::GetParent(m_hWnd)) return FALSE;
  return m_model.ODListModel::RequestItemData(pRecord, nItem, nSubItem, nMask);
}

BOOL CODListCtrl::SelectRange(int nFocus, int nAnchor, bool bSelect, bool bKeepOthers, bool bToggle,
                              bool bNotify) {
  return m_model.ODListModel::SelectRange(nFocus, nAnchor, bSelect, bKeepOthers, bToggle, bNotify);
}

void CODListCtrl::SortRange(int nColumn, int nLow, int nHigh, bool bAscending) {
  m_model.ODListModel::SortRange(nColumn, nLow, nHigh, bAscending);
}

void CODListCtrl::SortChildren(int nColumn, ODListTreeNode* pNode, bool bAscending,
                               bool bAllLevels) {
  m_model.ODListModel::SortChildren(nColumn, pNode, bAscending, bAllLevels);
}

int CODListCtrl::CompareItems(int nItem1, int nSub1, int nItem2, int nSub2) {
  return m_model.ODListModel::CompareItems(nItem1, nSub1, nItem2, nSub2);
}

// ---- the parent's records ------------------------------------------------------------------

LRESULT CODListCtrl::SendNotify(NMHDR* pRecord) {
  // A notice that is switched off or has no parent to go to answers 0, which the callers here take
  // as leave to go on.
  if (!pRecord || !m_model.IsNotifyOn(int(pRecord->code))) return 0;
  HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!hParent) return 0;
  return ::SendMessageA(hParent, WM_NOTIFY, pRecord->idFrom, LPARAM(pRecord));
}

NMHDR CODListCtrl::RecordHeader(int nCode) const {
  NMHDR hdr = {};
  hdr.hwndFrom = m_hWnd;
  hdr.idFrom = m_hWnd ? UINT_PTR(GetDlgCtrlID()) : 0;
  hdr.code = UINT(nCode);
  return hdr;
}

intptr_t CODListCtrl::OnListNotify(const ODListNotify& n) {
  if (n.nCode == ODLN_COLUMNCLICK || n.nCode == ODLN_COLUMNCHANGED ||
      n.nCode == ODLN_DIVIDERDBLCLK || n.nCode == ODLN_HEADERRCLICK) {
    // Column notices carry the column index right after the header.
    ODListColumnNotify c = {};
    c.hdr = RecordHeader(n.nCode);
    c.nColumn = n.nSubItem;
    return SendNotify(&c.hdr);
  }
  // This layout differs from that of the column notices above, so a parent must look at the code
  // in the header before it casts the record.
  ODListNotifyRecord r = {};
  r.hdr = RecordHeader(n.nCode);
  r.nValue = n.nValue;
  r.pt = n.pt;
  r.nHitFlags = n.nHitFlags;
  r.pNode = n.pNode;
  r.nItem = n.nItem;
  r.nSubItem = n.nSubItem;
  r.dwValueA = n.dwValueA;
  r.dwValueB = n.dwValueB;
  return SendNotify(&r.hdr);
}

intptr_t CODListCtrl::OnListRequestItem(ODListItemInfo* pInfo) {
  ODListRequestRecord r = {};
  r.hdr = RecordHeader(ODLN_GETITEM);
  r.item = *pInfo;
  if (pInfo->pszText) r.item.pszText = r.szText;
  const LRESULT nAnswer = SendNotify(&r.hdr);
  // The caller's pointer and size are put aside, because the whole answered item is copied over
  // its own. The text is then taken from szText: a parent has to write into that buffer, as a
  // pszText pointed elsewhere is not followed.
  char* pszOut = pInfo->pszText;
  const int nSize = pInfo->cchTextMax;
  *pInfo = r.item;
  pInfo->pszText = pszOut;
  pInfo->cchTextMax = nSize;
  if (pszOut && nSize > 0) {
    // The text is cut to the caller's buffer: with room for 5 characters, an answer of 6 letters
    // is stored as its first 4 and a terminator. strnlen ends the count when the parent filled
    // szText to the last byte.
    const size_t n = strnlen(r.szText, sizeof r.szText - 1);
    std::memcpy(pszOut, r.szText, std::min(n, size_t(nSize - 1)));
    pszOut[std::min(n, size_t(nSize - 1))] = '\0';
  }
  return nAnswer;
}

// ---- input --------------------------------------------------------------------------------

// Up, Down and the page keys: Ctrl moves only the focus, Shift selects from
// the anchor, neither selects the row alone.
void CODListCtrl::MoveFocusTo(int nRow) {
  const bool bCtrl = KeyHeld(VK_CONTROL), bShift = KeyHeld(VK_SHIFT);
  // Ctrl is tested first, so with Ctrl and Shift together only the focus moves. The anchor goes
  // with it, and a later Shift starts its range there.
  if (bCtrl) {
    m_model.SelectRange(nRow, nRow, false, true, false, true);
    m_model.SetAnchorRow(nRow);
  } else if (bShift) {
    // The anchor is left alone, so with anchor 5 Shift to row 7 and then to row 3 selects 5 to 7
    // and then 3 to 5.
    m_model.SelectRange(nRow, m_model.GetAnchorRow(), true, false, false, true);
  } else {
    m_model.SetAnchorRow(nRow);
    m_model.SelectRange(nRow, nRow, true, false, false, true);
  }
  m_model.EnsureVisible(m_model.GetItemAtRow(nRow), true);
}

void CODListCtrl::SelectOnly(int nRow) {
  // Unlike MoveFocusTo this pays no heed to Ctrl and Shift; the walk through the tree uses it.
  m_model.SetAnchorRow(nRow);
  m_model.SelectRange(nRow, nRow, true, false, false, true);
  m_model.EnsureVisible(m_model.GetItemAtRow(nRow), true);
}

// Home and End: the scroll first, then the focus on nRow.
void CODListCtrl::HomeEnd(int nRow, UINT nScrollCode) {
  // Sent and not posted, so the list has scrolled, and an open edit has ended, before the focus
  // moves.
  SendMessage(WM_VSCROLL, nScrollCode);
  const bool bShift = KeyHeld(VK_SHIFT);
  if (!bShift) m_model.SetAnchorRow(nRow);
  const bool bSelect = !KeyHeld(VK_CONTROL);
  // Without Shift the anchor was just put on nRow and the range is that one row; with Shift it
  // runs from the old anchor.
  m_model.SelectRange(nRow, m_model.GetAnchorRow(), bSelect, false, false, true);
}

void CODListCtrl::PageKey(bool bDown, int nFocus) {
  int nFirst = m_model.GetScrollPos(ODScrollBarId::kVertical), nLast = 0;
  m_model.CountVisibleRows(true, &nFirst, &nLast, false);
  // The first press goes to the edge of the page in view. Only when the focus is there already
  // does the list turn a page and count its visible rows anew.
  if (nFocus == (bDown ? nLast : nFirst)) {
    SendMessage(WM_VSCROLL, bDown ? SB_PAGEDOWN : SB_PAGEUP);
    nFirst = m_model.GetScrollPos(ODScrollBarId::kVertical);
    m_model.CountVisibleRows(true, &nFirst, &nLast, false);
  }
  const int nTarget = bDown ? nLast : std::min(nFirst, nLast);
  // A target outside the rows, as an empty list can give, moves nothing.
  if (nTarget >= 0 && nTarget < m_model.GetRowCount()) MoveFocusTo(nTarget);
}

// Tree mode on the whole row: collapse, expand and walk. False when the key
// falls through to the cell focus and the horizontal scroll.
bool CODListCtrl::TreeLeftRight(bool bLeft, int nFocus) {
  ODListTreeNode* pNode = m_model.GetItemNode(m_model.GetItemAtRow(nFocus));
  if (!pNode) return false;
  if (bLeft) {
    // Left closes an open node first; pressed again, on the node now closed, it goes to the
    // parent.
    if (pNode->pFirstChild && pNode->bExpanded) {
      m_model.ExpandNode(pNode, ODExpandAction::kCollapse);
      return true;
    }
    if (ODListTreeNode* pParent = m_model.GetRelatedNode(pNode, ODNodeRelation::kParent)) {
      // Nodes keep item indices, while the selection works on display rows, so the index has to be
      // converted.
      SelectOnly(m_model.ItemToDisplayIndex(pParent->nItem));
      return true;
    }
    if (!(m_model.GetStyle() & ODLS_TOPROW)) return false;
    SelectOnly(kODTopRow);
    return true;
  }
  // Right opens a closed node and moves from an open one to its first child. A node without
  // children leaves the key to LeftRight.
  if (!pNode->pFirstChild) return false;
  if (!pNode->bExpanded) {
    m_model.ExpandNode(pNode, ODExpandAction::kExpand);
  } else {
    SelectOnly(m_model.ItemToDisplayIndex(pNode->pFirstChild->nItem));
  }
  return true;
}

bool CODListCtrl::LeftRight(bool bLeft) {
  int nFocusColumn = -1;
  const int nFocus = m_model.GetFocusCell(&nFocusColumn);
  // A focus column of -1 means that the whole row has the focus. With the focus on a single cell
  // the keys move between cells, even in a tree.
  if (m_model.IsTree() && nFocusColumn == -1 && TreeLeftRight(bLeft, nFocus)) return true;
  if (m_model.GetStyle() & ODLS_CELLFOCUS) {
    m_model.EnsureColumnVisible(m_model.MoveFocusColumn(bLeft));
    m_model.OnInvalidateRows(nFocus, nFocus);
    return false;
  }
  const int nPos = m_model.GetScrollPos(ODScrollBarId::kHorizontal);
  const int w = m_model.GetItemArea().Width(), step = w / 8;
  const int t = m_model.GetTotalWidth();
  // A step is an eighth of the visible width, and the last one is cut short. With a width of 400
  // and columns of 900 a step is 50; from 470 only 30 are left, so Right goes to 500, and Left
  // from 30 goes to 0.
  m_model.ScrollTo(ODScrollBarId::kHorizontal,
                   bLeft ? std::max(nPos - step, 0) : (t - w - nPos < step ? t - w : nPos + step));
  return false;
}

void CODListCtrl::NotifyKey(UINT nKey, UINT nFlags, int nFocus, int nFocusColumn,
                            intptr_t* pAnswer) {
  ODListNotify n;
  n.nCode = ODLN_KEYDOWN;
  n.nValue = nKey;
  n.nHitFlags = nFlags;
  n.nItem = m_model.GetItemAtRow(nFocus);
  n.nSubItem = m_model.ColumnIndexAt(nFocusColumn);
  ODListItem record;
  // dwValueB carries the data of the focused row. Without a focused row, or in a virtual list, it
  // keeps its default.
  if (nFocus != kODNoRow && !m_model.IsVirtual() &&
      m_model.GetRowRecord(nFocus, &record) != kODNoRow)
    n.dwValueB = record.dwData;
  *pAnswer = m_model.SendNotify(n);
}

// True means that the key still goes to the default handling, false that it is used up. The parent
// hears the key first, and a nonzero answer skips everything the list would do with it.
bool CODListCtrl::KeyDown(UINT nKey, UINT nFlags) {
  // Carries the decision from WM_KEYDOWN to the WM_CHAR that follows: only a key which reaches the
  // default case without Ctrl may open an editor in OnChar.
  m_bEditOnChar = FALSE;
  int nFocusColumn = -1;
  const int nFocus = m_model.GetFocusCell(&nFocusColumn);
  intptr_t nAnswer = 0;
  NotifyKey(nKey, nFlags, nFocus, nFocusColumn, &nAnswer);
  if (nAnswer != 0) return true;
  const int nRows = m_model.GetRowCount();
  const bool bTopRow = (m_model.GetStyle() & ODLS_TOPROW) != 0;
  // kODTopRow lies directly before row 0, so Up from row 0 reaches the top row and Down from there
  // returns to row 0.
  const int nTopmost = bTopRow ? kODTopRow : 0;
  switch (nKey) {
    case VK_ESCAPE:
      return true;
    case VK_SPACE:
      // Space adds the focused row to the selection, and with Ctrl it toggles the row; the other
      // rows keep their state.
      if (nFocus >= nTopmost && nFocus < nRows)
        m_model.SelectRange(nFocus, nFocus, true, true, KeyHeld(VK_CONTROL), true);
      return false;
    case VK_PRIOR:
    case VK_NEXT:
      PageKey(nKey == VK_NEXT, nFocus);
      return false;
    case VK_END:
      if (nRows > 0 && nFocus < nRows) HomeEnd(nRows - 1, SB_BOTTOM);
      return true;
    case VK_HOME:
      if (nRows > 0 && nFocus > 0) HomeEnd(0, SB_TOP);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      return LeftRight(nKey == VK_LEFT);
    case VK_UP:
      if (nFocus > nTopmost && nFocus <= nRows) MoveFocusTo(nFocus - 1);
      return false;
    case VK_DOWN: {
      // No focus yet: the next row is the first one (the top row when there is one).
      const int nFrom = nFocus == kODNoRow && !bTopRow && nRows > 0 ? kODTopRow : nFocus;
      if (nFrom + 1 >= nTopmost && nFrom + 1 < nRows) MoveFocusTo(nFrom + 1);
      return false;
    }
    default:
      m_bEditOnChar = !KeyHeld(VK_CONTROL);
      return true;
  }
}

bool CODListCtrl::ButtonDown(UINT nFlags, CPoint pt) {
  ::SetFocus(m_hWnd);
  // The focus was taken first, so an open CODCellEdit has lost it and reported its end before the
  // click is looked at.
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  if (m_model.IsTree() && (hit.nFlags & ODLHT_EXPAND) && hit.pNode) {
    // The parent can refuse the toggle with a nonzero answer. In either case the click ends here:
    // it changes neither selection nor focus cell and sends no ODLN_CLICK.
    if (m_model.NotifyItem(ODLN_EXPANDING, hit.nItem, hit.nColumn, 0, 0) == 0) {
      m_model.ExpandNode(hit.pNode, ODExpandAction::kToggle);
      m_model.NotifyItem(ODLN_EXPANDED, hit.nItem, hit.nColumn, 0, 0);
    }
    return false;
  }
  int nOldColumn = -1;
  // Read before the selection changes, because the test for a second click on the same cell below
  // compares with the old focus.
  const int nOldRow = m_model.GetFocusCell(&nOldColumn);
  int nNewColumn = -1;
  // The new column stays -1, the whole row, unless cells can take the focus and this column allows
  // it. The focus is kept as a position in the display order, not as a column index.
  if ((m_model.GetStyle() & ODLS_CELLFOCUS) && hit.nColumn >= 0) {
    const ODListColumn* pColumn = m_model.GetColumn(hit.nColumn);
    if (pColumn && !(pColumn->nFormat & ODLCF_NOFOCUS)) nNewColumn = hit.nPosition;
  }
  if (hit.nRow == kODNoRow) {
    m_model.ClearSelection();
    m_model.SetFocusCell(nOldRow, nNewColumn);  // the row keeps the focus, now whole
  } else {
    const bool bShift = (nFlags & MK_SHIFT) != 0, bCtrl = (nFlags & MK_CONTROL) != 0;
    // Shift selects from the anchor and leaves it in place. Ctrl toggles the row and moves the
    // anchor there. Both together add the range to what is selected and then move the anchor.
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
    // A plain click on the cell that already had the focus starts editing, so the first click
    // picks the cell and a later one edits it. A quick second click arrives as a double click and
    // goes to DoubleClick instead.
    if (!bShift && !bCtrl && nOldRow == hit.nRow && nOldColumn == nNewColumn && nNewColumn >= 0 &&
        (hit.nRow == kODTopRow || (m_model.GetStyle() & ODLS_CELLFOCUS))) {
      EditSubItem(hit.nRow, nNewColumn, 1);
    }
  }
  return m_model.NotifyHit(ODLN_CLICK, nFlags, hit) != 0;
}

bool CODListCtrl::RightButtonDown(UINT nFlags, CPoint pt) {
  ::SetFocus(m_hWnd);
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  // A right click on a selected row leaves the selection as it is, so that a menu can act on
  // several rows; only an unselected row is selected alone first.
  if (hit.nRow != kODNoRow && !(nFlags & (MK_SHIFT | MK_CONTROL)) &&
      !(m_model.GetRowState(hit.nRow) & ODLIS_SELECTED)) {
    m_model.SelectRange(hit.nRow, hit.nRow, true, false, false, true);
    m_model.SetAnchorRow(hit.nRow);
  }
  return m_model.NotifyHit(ODLN_RCLICK, nFlags, hit) != 0;
}

bool CODListCtrl::DoubleClick(UINT nFlags, CPoint pt) {
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  // A nonzero answer from the parent leaves the node as it is.
  if (m_model.NotifyHit(ODLN_DBLCLK, nFlags, hit) != 0) return true;
  // The expand button too: its first click toggled the node, this toggles it back.
  if (m_model.IsTree() && hit.pNode && hit.pNode->pFirstChild) {
    m_model.ExpandNode(hit.pNode, ODExpandAction::kToggle);
    m_model.NotifyItem(ODLN_EXPANDED, hit.nItem, hit.nColumn, 0, 0);
  }
  return false;
}

void CODListCtrl::Wheel(short nDelta) {
  const ODWheelSteps steps = ODListWheelSteps(nDelta, m_nWheelLines);
  // Each step goes through the message queue to OnVScroll like a click on the bar, and so ends an
  // open edit as well.
  for (int i = 0; i < steps.nCount; ++i) PostMessage(WM_VSCROLL, WPARAM(steps.nCode), 0);
}

void CODListCtrl::MouseMove(UINT nFlags, CPoint pt) {
  // The flags are nonzero while a mouse button, Ctrl or Shift is down, so no tip appears during a
  // drag.
  if (!m_bHasFocus || nFlags != 0 || !(m_model.GetStyle() & ODLS_TITLETIPS) || m_hEditor) return;
  ODListHitTest hit;
  hit.pt = pt;
  m_model.HitTest(&hit);
  if (!(hit.nFlags & ODLHT_LABEL) || m_model.GetItemText(hit.nItem, hit.nColumn).empty()) return;
  ODListItem record;
  m_model.GetRowRecord(hit.nRow, &record);
  // A row spanned by one cell takes its label from the first position.
  ODListTreeNode* pNode = m_model.IsTree() ? m_model.GetItemNode(hit.nItem) : nullptr;
  const int nColumn = (pNode && pNode->nSpanColumn >= 0) ? m_model.ColumnIndexAt(0) : hit.nColumn;
  CRect rcLabel;
  if (!m_model.GetSubItemRect(hit.nItem, nColumn, &rcLabel, 3)) return;
  OnTitleTip(record, hit.nColumn, rcLabel);
}

void CODListCtrl::KillFocus(HWND hTo) {
  // When the focus passes to a child, such as the cell editor, the list still counts as focused.
  // EndEditSubItem clears the flag later if the focus has not come back by then.
  if (!hTo || !::IsChild(m_hWnd, hTo)) m_bHasFocus = FALSE;
  // The focus record: the window that takes the focus at 44.
  ODListNotify n;
  n.nCode = ODLN_KILLFOCUS;
  n.dwValueB = DWORD(reinterpret_cast<UINT_PTR>(hTo));
  m_model.SendNotify(n);
  Invalidate(FALSE);
}

void CODListCtrl::FitColumnToCells(int nColumn) {
  const ODListColumn* pColumn = m_model.GetColumn(nColumn);
  if (!pColumn || m_model.IsVirtual() || (pColumn->nFormat & ODLCF_FIXEDWIDTH)) return;
  // Without cells the widest would be 0 and the column would vanish, so it keeps its width.
  if (m_model.GetItemCount() == 0) return;
  int nWidest = 0;
  for (int nItem = 0; nItem < m_model.GetItemCount(); ++nItem) {
    CRect rc;
    m_model.GetCellFitWidth(nItem, nColumn, &rc, false);
    nWidest = std::max(nWidest, rc.Width());
  }
  m_model.SetColumnWidth(nColumn, nWidest);
  // The columns may now be narrower than the scroll position allows for, so the position is set
  // once more.
  m_model.ScrollTo(ODScrollBarId::kHorizontal, m_model.GetScrollPos(ODScrollBarId::kHorizontal));
}

void CODListCtrl::VScroll(UINT nCode) {
  // The editor is a window of its own, placed over its cell, and would stay behind when the rows
  // move. The edit is saved and ended first.
  if (m_hEditor) EndEditSubItem(TRUE, nullptr);
  // Only the two thumb codes use a position. A thumb at row 70000 would arrive in the message's 16
  // bits as 4464.
  int nTrack = 0;
  if (nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) {
    // The bar's own 32-bit position: the message carries only 16 bits.
    nTrack = GetScrollPos(ODScrollBarId::kVertical, true);
    // Written back without a repaint: the step's own scroll draws the bar.
    m_model.SetScrollPosOnly(ODScrollBarId::kVertical, nTrack, false);
  }
  int nTo = 0;
  if (m_model.VScrollTarget(int(nCode), nTrack, &nTo))
    m_model.ScrollTo(ODScrollBarId::kVertical, nTo);
}

void CODListCtrl::HScroll(UINT nCode, int nPos) {
  if (m_hEditor) EndEditSubItem(TRUE, nullptr);
  int nTo = 0;
  if (m_model.HScrollTarget(int(nCode), nPos, &nTo))
    m_model.ScrollTo(ODScrollBarId::kHorizontal, nTo);
}

LRESULT CODListCtrl::HeaderItemChanged(const NMHEADERA* pNm, int nColumn) {
  if (m_hEditor) EndEditSubItem(TRUE, nullptr);
  const HDITEMA* pItem = pNm->pitem;
  // Changes of other header fields, such as the text, do not concern the model and send no notice.
  if (!pItem || nColumn < 0 || !(pItem->mask & (HDI_FORMAT | HDI_WIDTH))) return 0;
  if (pItem->mask & HDI_FORMAT)
    m_model.SetColumnAlignment(nColumn, UINT(pItem->fmt) & ODLCF_ALIGNMASK);
  // The list's own writes come back here too; the record already holds them.
  if (pItem->mask & HDI_WIDTH) m_model.ColumnWidthChanged(nColumn, pItem->cxy);
  if (!m_header.IsFitting())
    m_model.ScrollTo(ODScrollBarId::kHorizontal, m_model.GetScrollPos(ODScrollBarId::kHorizontal));
  m_model.NotifyItem(ODLN_COLUMNCHANGED, -1, nColumn, 0, 0);
  return 0;
}

LRESULT CODListCtrl::HeaderNotify(NMHDR* pHdr) {
  NMHEADERA* pNm = reinterpret_cast<NMHEADERA*>(pHdr);
  // Each header item carries the list's column index as its data, so the column is looked up there
  // and not taken from iItem. A notice without an item gives -1.
  const int nColumn = pNm->iItem >= 0 ? m_header.GetItemData(pNm->iItem) : -1;
  // The header may send the ANSI or the Unicode code of a notice. The fields read here lie at the
  // same place in both records, so one cast serves both.
  switch (pHdr->code) {
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW: {
      if (m_hEditor) EndEditSubItem(TRUE, nullptr);
      if (m_model.NotifyItem(ODLN_COLUMNCLICK, -1, nColumn, 0, 0) != 0) return 0;
      if (m_model.GetStyle() & (ODLS_NOSORT | ODLS_VIRTUAL)) return 0;
      // A click on the column that is sorted upwards turns the order round; a click on any other
      // column, or on one sorted downwards, sorts upwards.
      const bool bAscending =
          m_header.GetSortIndicator() != pNm->iItem || !m_header.IsSortAscending();
      m_model.SortItems(nColumn, bAscending);
      return 0;
    }
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW:
      return HeaderItemChanged(pNm, nColumn);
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
        // A nonzero answer to HDN_ENDDRAG keeps the header from putting the dragged item in a new
        // place.
        return 1;
      }
      // The header moves the item only after this answer of 0, so the new order cannot be read yet
      // and is marked to be read later.
      m_model.MarkColumnOrderStale();
      Invalidate(FALSE);
      return 0;
    }
    default:
      return 0;
  }
}

// ---- the non-client edge --------------------------------------------------------------------

void CODListCtrl::NcCalcSize(LPARAM lParam) {
  // The sunken edge exists only with WS_BORDER. NcPaint tests the same style, so that the space
  // taken here is the space drawn there.
  if (!(GetStyle() & WS_BORDER)) return;
  // The first rectangle of either form is the one that becomes the client area.
  RECT* pRect = reinterpret_cast<RECT*>(lParam);
  ::InflateRect(pRect, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
}

void CODListCtrl::NcPaint() {
  if (!(GetStyle() & WS_BORDER)) return;
  // A window DC has its origin at the window's corner, so the screen rectangle is shifted there:
  // 100, 50 to 400, 250 becomes 0, 0 to 300, 200.
  RECT rc;
  GetWindowRect(&rc);
  ::OffsetRect(&rc, -rc.left, -rc.top);
  HDC hDC = ::GetWindowDC(m_hWnd);
  ::DrawEdge(hDC, &rc, EDGE_SUNKEN, BF_RECT);
  ::ReleaseDC(m_hWnd, hDC);
}

// ---- editing ------------------------------------------------------------------------------

BOOL CODListCtrl::EditSubItem(int nRow, int nPosition, UINT nStartKey) {
  // The cell is named by row and display position; both are turned into item and column below,
  // since the order of either can change while the record is named by its index.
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
  if (!m_model.GetSubItemRect(nItem, nColumn, &rcCell, 0)) return FALSE;
  // Kept in the list before the parent is asked, because EndEditSubItem stores the text under
  // these two and a parent's own editor may end without naming a cell.
  m_nEditItem = nItem;
  m_nEditColumn = nColumn;
  ODListBeginEdit begin = {};
  begin.hdr = RecordHeader(ODLN_BEGINEDIT);
  begin.nItem = nItem;
  begin.nColumn = nColumn;
  begin.rcCell = rcCell;
  begin.nStartKey = nStartKey;
  begin.pszText = (info.mask & ODLIF_TEXT) ? sz : nullptr;
  begin.dwData = info.dwData;
  // A nonzero answer means that the parent takes over: without an editor window the edit is
  // refused, with one the list focuses it and later closes it with WM_CLOSE like its own.
  if (SendNotify(&begin.hdr) != 0) {
    if (!begin.hEditor) return FALSE;
    m_hEditor = begin.hEditor;
    ::SetFocus(m_hEditor);
    return TRUE;
  }
  CRect rcLabel;
  if (!(info.mask & ODLIF_TEXT) || !m_model.GetSubItemRect(nItem, nColumn, &rcLabel, 3))
    return FALSE;
  rcLabel.top += 2;
  CODCellEdit* pEdit = new CODCellEdit(nItem, nColumn, begin.bBrowse);
  // When Create fails the object has no window whose end could delete it, so it is deleted here.
  // After a success it belongs to its window.
  if (!pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rcLabel, this, kEditorId)) {
    delete pEdit;
    return FALSE;
  }
  pEdit->SetFontCopy(Font((info.nState & ODLIS_BOLD) != 0));
  pEdit->SetWindowText(sz);
  // Font and text come first, because this selects the text, moves the caret or types the starting
  // character over it.
  pEdit->SelectForKey(nStartKey);
  // Stored before the focus moves: should the editor lose the focus at once, its report must find
  // m_hEditor set, as EndEditSubItem does nothing without it.
  m_hEditor = pEdit->GetSafeHwnd();
  ::SetFocus(m_hEditor);
  return TRUE;
}

void CODListCtrl::EndEditSubItem(BOOL bSave, const ODListEndEdit* pEnd) {
  if (!m_hEditor) return;
  HWND hEditor = m_hEditor;
  // Cleared before anything else, so that calls arriving while the text is stored or the editor
  // closes find no open edit and return.
  m_hEditor = nullptr;
  if (bSave && !m_model.IsVirtual()) {
    // An editor that reported its end brings its text along; when the list ends the edit itself,
    // on a scroll or a resize, the text is read from the window.
    if (pEnd) {
      m_model.SetItemText(m_nEditItem, m_nEditColumn, pEnd->pszText);
    } else if (::IsWindow(hEditor)) {
      char sz[kODTextBuffer] = {};
      ::SetLastError(0);
      // A length of 0 can mean an empty text or a failure, and only the error code, reset just
      // before, tells them apart. An emptied cell is stored as empty, while a failed read leaves
      // the old text.
      if (::GetWindowTextA(hEditor, sz, kODCellTextMax + 1) > 0 || ::GetLastError() == 0)
        m_model.SetItemText(m_nEditItem, m_nEditColumn, sz);
    }
  }
  // Posted and not sent: this can run inside the editor's own WM_KILLFOCUS, and closing it there
  // would destroy the window under the method still at work.
  if (::IsWindow(hEditor)) ::PostMessageA(hEditor, WM_CLOSE, 0, 0);
  if (::GetFocus() != m_hWnd) m_bHasFocus = FALSE;
  Invalidate(FALSE);
}

LRESULT CODListCtrl::EndEditNotify(const ODListEndEdit* pEnd) {
  ODListEndEdit rec = {};
  rec.hdr = RecordHeader(ODLN_ENDEDIT);
  rec.hEditor = pEnd->hEditor;
  rec.nEndKey = pEnd->nEndKey;
  rec.pszText = pEnd->pszText;
  rec.dwField = pEnd->dwField;
  // Item and column come from the list's own notes, so an editor that the parent supplied need not
  // fill them in.
  rec.nItem = m_nEditItem;
  rec.nColumn = m_nEditColumn;
  const LRESULT nAnswer = SendNotify(&rec.hdr);
  // The text is stored only when the parent answers 0 and the edit did not end with Escape. The
  // editor is closed either way.
  EndEditSubItem(nAnswer == 0 && pEnd->nEndKey != VK_ESCAPE, pEnd);
  return 0;
}

// ---- the message handlers ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CODListCtrl, CWnd)
  ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPalette)
  ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChanged)
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(LVM_FINDITEMA, OnFindItem)
  ON_MESSAGE(LVM_GETITEMTEXTA, OnGetItemTextMsg)
  ON_MESSAGE(LVM_SETITEMTEXTA, OnSetItemTextMsg)
END_MESSAGE_MAP()

LRESULT CODListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The shared settings are loaded first, as ApplyTheme copies the colours from them. The message
  // then goes on to the default handling.
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    ApplyTheme();
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CODListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
  if (pHdr->hwndFrom == m_header.GetSafeHwnd()) {
    *pResult = HeaderNotify(pHdr);
    return TRUE;
  }
  // Told by its code and not by its window, since the editor may be one that the parent made.
  if (int(pHdr->code) == ODLN_ENDEDIT) {
    *pResult = EndEditNotify(reinterpret_cast<const ODListEndEdit*>(lParam));
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CODListCtrl::OnPaint() { Paint(); }

// TRUE tells Windows that the background is done, so it is not filled before Paint, which would
// flicker.
BOOL CODListCtrl::OnEraseBkgnd(CDCHandle* /*pDC*/) { return TRUE; }

void CODListCtrl::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* pParams) {
  // The edge comes off first; the default handling then takes borders and bars from the rectangle
  // that is left.
  NcCalcSize(LPARAM(pParams));
  Default();
}

void CODListCtrl::OnNcPaint() {
  // The default paints the frame first, else it would cover the edge.
  Default();
  NcPaint();
}

void CODListCtrl::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {
  if (m_hEditor) EndEditSubItem(TRUE, nullptr);
  Default();
  // A size message can arrive while the window is being made, before the header exists. Initialize
  // lays out by itself later.
  if (m_header.GetSafeHwnd()) Layout();
}

void CODListCtrl::OnWindowPosChanging(WINDOWPOS* /*pPos*/) {
  Default();
  // Hiding the bar moves the window again: once is enough.
  if (!m_bHorzBar && !m_bInPosChange) {
    m_bInPosChange = TRUE;
    ShowBar(SB_HORZ, FALSE);
    m_bInPosChange = FALSE;
  }
}

BOOL CODListCtrl::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  return BOOL(Default());
}

// In a dialog the arrow keys then come to the list instead of moving to the next control, while
// Tab still leaves it.
UINT CODListCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CODListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Repeat count and flags are packed again as they were in lParam, and the parent gets them in
  // this form with ODLN_KEYDOWN.
  if (KeyDown(nChar, UINT(MAKELPARAM(nRepCnt, nFlags)))) Default();
}

void CODListCtrl::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  int nFocusColumn = -1;
  const int nFocus = m_model.GetFocusCell(&nFocusColumn);
  // A typed character opens the editor of the focused cell and is handed on as its start key. If
  // the edit is refused, the character takes the default way.
  if (m_bEditOnChar && nFocusColumn != -1 &&
      (nFocus == kODTopRow || (m_model.GetStyle() & ODLS_CELLFOCUS)) &&
      EditSubItem(nFocus, nFocusColumn, nChar))
    return;
  Default();
}

void CODListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (ButtonDown(nFlags, point)) Default();  // answered: the default follows
}

void CODListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (DoubleClick(nFlags, point)) Default();  // answered: the default follows
}

void CODListCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  if (RightButtonDown(nFlags, point)) Default();  // answered: the default follows
}

BOOL CODListCtrl::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*point*/) {
  Wheel(zDelta);
  return TRUE;
}

void CODListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  MouseMove(nFlags, point);
  Default();
}

void CODListCtrl::OnVScroll(UINT nSBCode, UINT /*nPos*/, CWnd* /*pScrollBar*/) { VScroll(nSBCode); }

void CODListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CWnd* /*pScrollBar*/) {
  HScroll(nSBCode, int(nPos));
}

void CODListCtrl::OnSetFocus(CWnd* /*pOldWnd*/) {
  Default();
  m_bHasFocus = TRUE;
  Invalidate(FALSE);
}

void CODListCtrl::OnKillFocus(CWnd* pNewWnd) {
  Default();
  KillFocus(pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr);
}

void CODListCtrl::OnSettingChange(UINT /*uFlags*/, LPCSTR /*lpszSection*/) {
  Default();
  m_nWheelLines = GetWheelScrollLines();
}

void CODListCtrl::OnDestroy() {
  m_model.DeleteAllItems();
  Default();
}

LRESULT CODListCtrl::OnQueryNewPalette(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  Invalidate(FALSE);
  return Default();
}

LRESULT CODListCtrl::OnPaletteChanged(WPARAM wParam, LPARAM /*lParam*/) {
  const LRESULT r = Default();
  // The window that changed the palette gets this message too; leaving itself out keeps it from
  // answering its own change with another repaint.
  if (HWND(wParam) != m_hWnd) Invalidate(FALSE);
  return r;
}

LRESULT CODListCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
  const LRESULT r = Default();
  // The font stays the sender's, as SetFonts only copies it. The low word of lParam is the redraw
  // flag of WM_SETFONT.
  SetFonts(HFONT(wParam), LOWORD(lParam) != 0);
  return r;
}

LRESULT CODListCtrl::OnFindItem(WPARAM wParam, LPARAM lParam) {
  return FindItemMessage(int(wParam), reinterpret_cast<const LVFINDINFOA*>(lParam));
}

LRESULT CODListCtrl::OnGetItemTextMsg(WPARAM wParam, LPARAM lParam) {
  const LVITEMA* pItem = reinterpret_cast<const LVITEMA*>(lParam);
  if (!pItem || !pItem->pszText || int(wParam) < 0 || pItem->iSubItem < 0) return 0;
  return m_model.GetItemText(int(wParam), pItem->iSubItem, pItem->pszText, pItem->cchTextMax);
}

LRESULT CODListCtrl::OnSetItemTextMsg(WPARAM wParam, LPARAM lParam) {
  const LVITEMA* pItem = reinterpret_cast<const LVITEMA*>(lParam);
  // A null text is refused and not taken as an empty one.
  if (!pItem || !pItem->pszText || int(wParam) < 0 || pItem->iSubItem < 0) return 0;
  return m_model.SetItemText(int(wParam), pItem->iSubItem, pItem->pszText);
}

// ---- the cell editor ------------------------------------------------------------------------

CODCellEdit::~CODCellEdit() {
  // The button is a child of the list and not of the edit control, so it does not go with the
  // editor's window. If the list was destroyed first, it is gone already, hence the test.
  if (m_hButton && ::IsWindow(m_hButton)) ::DestroyWindow(m_hButton);
}

BOOL CODCellEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  RECT rc = rect;
  const int nHeight = rc.bottom - rc.top;
  // Room for a square button, or no button at all.
  if (m_bBrowse && rc.right - rc.left > nHeight + 10) {
    // A cell 100 wide and 16 high leaves 84 for the text and a button of 16 by 16. A cell 26 wide
    // or less gets no button, and m_bBrowse is cleared to say so.
    rc.right -= nHeight;
  } else {
    m_bBrowse = FALSE;
  }
  HWND hWnd = ::CreateWindowExA(
      0, "EDIT", "", dwStyle, rc.left, rc.top, rc.right - rc.left, nHeight, pParent->GetSafeHwnd(),
      reinterpret_cast<HMENU>(UINT_PTR(nID)), AfxGetInstanceHandle(), nullptr);
  if (!hWnd) return FALSE;
  if (!SubclassWindow(hWnd)) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  if (!m_bBrowse) return TRUE;
  m_hButton =
      ::CreateWindowExA(0, "BUTTON", "...", WS_CHILD | WS_VISIBLE, rc.right, rc.top, nHeight,
                        nHeight, pParent->GetSafeHwnd(), nullptr, AfxGetInstanceHandle(), nullptr);
  if (!m_hButton) {
    // Let go first: the window's end would delete this object, which stays the caller's.
    ::DestroyWindow(UnsubclassWindow());
    return FALSE;
  }
  ::SendMessageA(m_hButton, WM_SETFONT,
                 WPARAM(::SendMessageA(pParent->GetSafeHwnd(), WM_GETFONT, 0, 0)), FALSE);
  return TRUE;
}

void CODCellEdit::SetFontCopy(HFONT hFont) {
  LOGFONTA lf = {};
  CFont font;
  // The editor draws with a copy of its own, because SetFonts may delete the list's fonts while
  // the editor is open. If the copy fails, the current font stays.
  if (!hFont || !::GetObjectA(hFont, sizeof lf, &lf) || !font.CreateFontIndirect(&lf)) return;
  ::SendMessageA(m_hWnd, WM_SETFONT, WPARAM(HFONT(font)), FALSE);
  m_font = std::move(font);  // the one it had goes only now that it no longer draws with it
}

void CODCellEdit::SelectForKey(UINT nKey) {
  const int nLength = GetWindowTextLength();
  // A click or Enter keeps the text and puts the caret behind it. Backspace does the same and then
  // removes the last character, as if typed in the editor.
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
  // Points to the buffer on this stack, which lives until SendMessage returns; a receiver that
  // wants the text longer must copy it.
  rec.pszText = sz;
  // A child window has no owner, so an editor inside the list reports to its parent. Only a popup
  // editor with an owner takes the other way.
  HWND hOwner = ::GetWindow(hEditor, GW_OWNER);
  ::SendMessageA(hOwner ? hOwner : ::GetParent(hEditor), WM_NOTIFY, rec.hdr.idFrom, LPARAM(&rec));
  if (::IsWindow(hEditor)) ::PostMessageA(hEditor, WM_CLOSE, 0, 0);
}

}  // namespace

void CODCellEdit::EndEdit() {
  // Closing the window can take the focus away once more; the flag keeps the end from being
  // reported twice.
  if (m_bEnded) return;
  m_bEnded = TRUE;
  ReportEditEnd(m_hWnd, m_nItem, m_nColumn, m_bBrowse, m_nEndKey);
}

void CODCellEdit::Browse() {
  HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
  auto* pList =
      dynamic_cast<CODListCtrl*>(CWnd::FromHandlePermanent(hOwner ? hOwner : ::GetParent(m_hWnd)));
  // The cast gives null when the window above is not a CODListCtrl of this program. Then no notice
  // is sent and the editor only takes the focus back.
  if (pList) {
    char sz[kODTextBuffer] = {};
    ::GetWindowTextA(m_hWnd, sz, kODCellTextMax + 1);
    ODListEndEdit rec = {};
    // The notice goes out in the list's name to the list's parent, which knows the list's id but
    // not that of the editor.
    rec.hdr.hwndFrom = pList->GetSafeHwnd();
    rec.hdr.idFrom = UINT_PTR(pList->GetDlgCtrlID());
    rec.hdr.code = UINT(ODLN_BROWSE);
    rec.nItem = m_nItem;
    rec.nColumn = m_nColumn;
    rec.bBrowse = m_bBrowse;
    rec.hEditor = m_hWnd;
    rec.pszText = sz;
    // An answer of 1 says that the parent wrote a new text into the buffer. Any other answer
    // leaves the editor's text alone.
    if (pList->SendNotify(&rec.hdr) == 1) {
      sz[kODTextBuffer - 1] = '\0';  // the parent's text ends inside the buffer
      SetWindowText(sz);
    }
  }
  ::SetFocus(m_hWnd);
}

LRESULT CODCellEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // In a dialog Enter, Escape and Tab would otherwise go to the dialog and never reach the
      // code below.
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) {
        // The key is only noted. Moving the focus to the list sends WM_KILLFOCUS at once, and the
        // case below ends the edit, so keys and clicks elsewhere share one way out.
        m_nEndKey = UINT(wParam);
        ::SetFocus(::GetParent(m_hWnd));
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of the ending keys are swallowed, as a single-line edit control answers
      // them with a beep.
      if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
      break;
    case WM_SYSCHAR:
      return 0;
    case WM_KILLFOCUS: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      // Pressing the button shows itself by the focus going there. That opens the parent's choice
      // and keeps the edit running, while a focus lost to any other window ends it.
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
  // Closing the box can make it lose the focus again, so the end is reported once here too.
  if (m_bEnded) return;
  m_bEnded = TRUE;
  ReportEditEnd(m_hWnd, m_nItem, m_nColumn, FALSE, m_nEndKey);
}

BOOL CODCellCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The notice that a combo box sends its parent is handed back to the box here. It is used
  // instead of WM_KILLFOCUS, which the box also gets when the focus only passes to its own edit
  // field.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS) {
    EndEdit();
    return FALSE;  // the parent still hears it
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CODCellCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // As in CODCellEdit, a dialog around the list must not take the keys from the open editor.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  return CComboBox::WindowProc(message, wParam, lParam);
}
