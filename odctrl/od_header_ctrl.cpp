// CODHeaderCtrl: a system header painted from the theme, with its own column
// drag (the drop maths are in od_header_model).
#include "odctrl/od_class_settings.h"
#include "odctrl/od_list_ctrl.h"

#include "odctrl/od_scrollbar.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

#include <cstring>
#include <memory>
#include <utility>

#include <commctrl.h>

#include <algorithm>

namespace {
// Side of the square the arrow is drawn in. DrawSortArrow runs from x0 to x0 + 7, which is these
// eight pixels, and DrawItem reserves this width plus a margin.
constexpr int kSortArrowSize = 8;
constexpr COLORREF kArrowFirst = RGB(150, 128, 89);
constexpr COLORREF kArrowSecond = RGB(10, 2, 0);
// RGB() leaves the top byte zero, so this value can't collide with a real colour. DrawEachItem
// skips a divider that has it.
constexpr COLORREF kNoColor = 0xFFFFFFFF;
// The tool of an item tip: always shown, text asked by callback.
constexpr UINT kToolFlags = 0x40000000;
// szText in the tip structures holds 80 characters, so 79 leaves room for the terminator.
constexpr int kTipChars = 79;

// The old pixels go first, so a null bitmap leaves the surface empty and DrawBackground falls back
// to the plain colour. With bDelete the handle belongs to this function, which deletes it once the
// surface is built; otherwise the caller still owns it.
void ReplaceSurface(CZQDibSurface* pSurface, BOOL bDelete, HBITMAP hBitmap) {
  pSurface->Free();
  if (!hBitmap) return;
  pSurface->CreateFromBitmap(hBitmap);
  if (bDelete) ::DeleteObject(hBitmap);
}

// Id 0 means no image and gives null, which ReplaceSurface turns into an empty surface.
HBITMAP ThemeImage(int nId) { return nId ? ODThemeGetImage(nId, kODImageType) : nullptr; }

// Paints into an off-screen bitmap of rc while the header double-buffers,
// else straight into the target.
class HeaderPaintBuffer {
 public:
  HeaderPaintBuffer(HDC hTarget, const RECT& rc, BOOL bBuffer) : m_hTarget(hTarget) {
    // An empty rectangle gets no buffer; dc() then hands out the target itself, so callers need no
    // special case.
    if (bBuffer && !::IsRectEmpty(&rc)) m_pBuffer = std::make_unique<CODMemDC>(hTarget, &rc, FALSE);
  }
  HDC dc() const { return m_pBuffer ? m_pBuffer->m_hDC : m_hTarget; }

 private:
  HDC m_hTarget;
  std::unique_ptr<CODMemDC> m_pBuffer;
};

// LineTo leaves out the end pixel and keeps the current position there, so a caller can go on from
// that point with a bare LineTo.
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

CODHeaderCtrl::~CODHeaderCtrl() {
  if (m_pDragWnd) m_pDragWnd->DestroyWindow();  // each deletes itself
  if (m_pDropWnd) m_pDropWnd->DestroyWindow();
}

// The system header window is made first and subclassed afterwards, so the handlers below see only
// what is sent after SubclassWindow. WS_CHILD is added whatever dwStyle holds.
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
  // TRUE hands the loaded bitmaps over for deletion. A header made here tiles its background; a
  // later theme change switches to stretching through DefWindowProc.
  SetBackgroundImage(TRUE, ThemeImage(g_odHeaderCtrl.nHeaderImageID), OD_BITMAP_TILE, FALSE);
  SetLeftShadowImage(TRUE, ThemeImage(g_odHeaderCtrl.nLeftShadowImageID), FALSE);
  ::SetPropA(hWnd, "ODCtrl", reinterpret_cast<HANDLE>(0x1000));
  ::SetPropA(hWnd, "ODHeaderCtrl", reinterpret_cast<HANDLE>(0x100C));
  return TRUE;
}

// Copies from g_odHeaderCtrl, so LoadThemeSettings has to run first. It passes FALSE for both
// repaints, which leaves the one Invalidate to the caller.
void CODHeaderCtrl::ApplyTheme(int nBkMode) {
  m_crText = g_odHeaderCtrl.crText;
  m_crDividerLight = g_odHeaderCtrl.crDividerLight;
  m_crDividerDark = g_odHeaderCtrl.crDividerDark;
  SetBackgroundImage(TRUE, ThemeImage(g_odHeaderCtrl.nHeaderImageID), nBkMode, FALSE);
  SetLeftShadowImage(TRUE, ThemeImage(g_odHeaderCtrl.nLeftShadowImageID), FALSE);
}

void CODHeaderCtrl::SetBackgroundImage(BOOL bDelete, HBITMAP hBitmap, int nMode, BOOL bRepaint) {
  ReplaceSurface(&m_bkImage, bDelete, hBitmap);
  m_nBkMode = nMode;
  if (bRepaint && m_hWnd) Invalidate(FALSE);
}

void CODHeaderCtrl::SetLeftShadowImage(BOOL bDelete, HBITMAP hBitmap, BOOL bRepaint) {
  ReplaceSurface(&m_shadowImage, bDelete, hBitmap);
  if (bRepaint && m_hWnd) Invalidate(FALSE);
}

// ---- item tips ----------------------------------------------------------------------

BOOL CODHeaderCtrl::SetItemTipText(int nItem, const char* pszText) {
  // m_own holds one record per header item at the same index, kept in step by OnInsertItem and
  // OnDeleteItem. An index outside it is refused, and a null text clears the tip.
  if (nItem < 0 || nItem >= int(m_own.size())) return FALSE;
  m_own[size_t(nItem)].strTip = pszText ? pszText : "";
  return TRUE;
}

// The item index doubles as the hit code, so moving to another column gives a different code; -1
// means no tool here. pTI is filled only when the caller passes one.
INT_PTR CODHeaderCtrl::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  HDHITTESTINFO hit = {};
  hit.pt = point;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, LPARAM(&hit));
  if (hit.iItem < 0) return -1;
  RECT rc = {};
  if (!::SendMessageA(m_hWnd, HDM_GETITEMRECT, WPARAM(hit.iItem), LPARAM(&rc))) return -1;
  if (pTI) {
    // The V1 size leaves out the structure's later members, so older common controls accept it
    // too.
    pTI->cbSize = TTTOOLINFOA_V1_SIZE;
    pTI->uFlags = kToolFlags;
    pTI->hwnd = m_hWnd;
    // All items share one tool id, so a text request can't say which column it is for. OnNeedText
    // takes that from m_nHotItem instead.
    pTI->uId = kToolId;
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
    pTI->rect = rc;
  }
  return hit.iItem;
}

// The hot item's tip, cut to what the request's buffer holds.
LRESULT CODHeaderCtrl::OnNeedText(NMHDR* pHdr) {
  if (pHdr->idFrom != kToolId) return 0;
  ItemInfo info;
  // m_nHotItem comes from the last OnNcHitTest. It is -1 off the columns, which GetItemInfo
  // refuses, so no text is given there.
  if (!GetItemInfo(m_nHotItem, &info) || info.strTip.empty()) return 0;
  if (pHdr->code == TTN_NEEDTEXTA) {
    auto* p = reinterpret_cast<NMTTDISPINFOA*>(pHdr);
    // A tip of 100 characters copies 79 and puts the terminator in szText[79], the last element.
    const size_t n = std::min<size_t>(info.strTip.size(), kTipChars);
    std::memcpy(p->szText, info.strTip.data(), n);
    p->szText[n] = '\0';
    p->lpszText = p->szText;
    return 1;
  }
  auto* p = reinterpret_cast<NMTTDISPINFOW*>(pHdr);
  // Converts into a roomy buffer and cuts afterwards, because MultiByteToWideChar returns 0 when
  // the output doesn't fit; going straight into szText would lose a long tip altogether.
  wchar_t wsz[1024] = {};
  const int nLen = std::min<int>(int(info.strTip.size()), 1023);
  int n = ::MultiByteToWideChar(CP_ACP, 0, info.strTip.data(), nLen, wsz, 1023);
  // A failed conversion gives 0 here and so an empty string, not a stale one.
  n = std::min(std::max(n, 0), kTipChars);
  std::memcpy(p->szText, wsz, size_t(n) * sizeof(wchar_t));
  p->szText[n] = L'\0';
  p->lpszText = p->szText;
  return 1;
}

// ---- the list's view of the header ----------------------------------------------------

int CODHeaderCtrl::GetItemCount() const {
  return m_hWnd ? int(::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

bool CODHeaderCtrl::GetOrderArray(std::vector<int>* pOrder) const {
  const int n = GetItemCount();
  // Sized before the message is sent, since the control writes n integers straight into it. With
  // no items the result is an empty order and success.
  pOrder->assign(size_t(std::max(n, 0)), 0);
  if (n <= 0) return true;
  return ::SendMessageA(m_hWnd, HDM_GETORDERARRAY, WPARAM(n), LPARAM(pOrder->data())) != 0;
}

int CODHeaderCtrl::GetItemData(int nItem) const {
  HDITEMA item = {};
  item.mask = HDI_LPARAM;
  // -1 stands for failure, so a caller can't tell it from an item whose stored data is -1.
  if (!::SendMessageA(m_hWnd, HDM_GETITEMA, WPARAM(nItem), LPARAM(&item))) return -1;
  return int(item.lParam);
}

bool CODHeaderCtrl::GetItemRect(int nItem, CRect* pRect) const {
  RECT rc = {};
  if (!::SendMessageA(m_hWnd, HDM_GETITEMRECT, WPARAM(nItem), LPARAM(&rc))) return false;
  *pRect = rc;
  return true;
}

// Going through the window message makes OnInsertItem add the matching m_own record. The return
// value is the new item's index, or -1 on failure.
int CODHeaderCtrl::InsertItem(int nIndex, int nWidth, int nData) {
  HDITEMA item = {};
  item.mask = HDI_WIDTH | HDI_LPARAM | HDI_FORMAT | HDI_TEXT;
  item.cxy = nWidth;
  item.lParam = nData;
  // HDF_STRING is set although the text is still empty: SetItemText changes only the text, and
  // DrawTextPart draws nothing without this flag.
  item.fmt = HDF_LEFT | HDF_STRING;
  item.pszText = const_cast<char*>("");
  return int(::SendMessageA(m_hWnd, HDM_INSERTITEMA, WPARAM(nIndex), LPARAM(&item)));
}

bool CODHeaderCtrl::DeleteItem(int nItem) {
  // Forgets the sort column when it is the one going, so the arrow doesn't turn up on the item
  // that takes over its index.
  if (m_nSortItem == nItem) m_nSortItem = -1;
  return ::SendMessageA(m_hWnd, HDM_DELETEITEM, WPARAM(nItem), 0) != 0;
}

// Applies no width limits itself; FitColumns passes widths that have already been worked out.
bool CODHeaderCtrl::SetItemWidth(int nItem, int nWidth) {
  HDITEMA item = {};
  item.mask = HDI_WIDTH;
  item.cxy = nWidth;
  return ::SendMessageA(m_hWnd, HDM_SETITEMA, WPARAM(nItem), LPARAM(&item)) != 0;
}

int CODHeaderCtrl::GetItemWidth(int nItem) const {
  HDITEMA item = {};
  item.mask = HDI_WIDTH;
  if (!::SendMessageA(m_hWnd, HDM_GETITEMA, WPARAM(nItem), LPARAM(&item))) return 0;
  return item.cxy;
}

// Asks the control to lay itself out in a large dummy rectangle and reads the height it wants. The
// message passes through OnLayout, so a fixed height is honoured, but in fit mode the call also
// refits the columns.
int CODHeaderCtrl::GetHeight() const {
  RECT rc = {0, 0, 10000, 10000};
  WINDOWPOS wp = {};
  HDLAYOUT layout = {&rc, &wp};
  ::SendMessageA(m_hWnd, HDM_LAYOUT, 0, LPARAM(&layout));
  return wp.cy;
}

void CODHeaderCtrl::SetSortIndicator(int nItem, bool bAscending) {
  // -1 matches no item, so it shows no arrow at all.
  m_nSortItem = nItem;
  m_bSortAscending = bAscending;
  if (m_hWnd) Invalidate(FALSE);
}

void CODHeaderCtrl::SetSortArrowVisible(BOOL bOn, BOOL bRepaint) {
  m_bSortArrow = bOn;
  if (bRepaint && m_hWnd) Invalidate(FALSE);
}

void CODHeaderCtrl::SetItemText(int nItem, const char* pszText) {
  HDITEMA item = {};
  item.mask = HDI_TEXT;
  item.pszText = const_cast<char*>(pszText);
  ::SendMessageA(m_hWnd, HDM_SETITEMA, WPARAM(nItem), LPARAM(&item));
}

// Refits the columns that stand to the right of nAfterItem in display order. With order {2, 0, 1}
// and nAfterItem 0, nFirst becomes 2 and only item 1 changes. When nAfterItem is last or not
// found, as with -1, nFirst stays 0 and the whole row is refitted.
void CODHeaderCtrl::FitColumns(int nAfterItem) {
  CWnd* pParent = GetParent();
  RECT rcParent = {};
  if (pParent) pParent->GetClientRect(&rcParent);
  // A parent with no width yet would squeeze the columns for nothing, so their widths are left
  // alone.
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
  for (size_t i = nFirst; i < order.size(); ++i) {
    ItemInfo info;
    // For a fixed-width column this reports the current width as both limits, which is how the fit
    // learns to keep it.
    GetItemInfo(order[i], &info);
    columns.push_back({GetItemWidth(order[i]), info.nMinWidth, info.nMaxWidth});
  }
  const std::vector<int> widths =
      ODHeaderFitWidths(columns, ODHeaderFitTarget(columns, rcParent.right, nRight));
  // The flag is up only while these width messages run. widths[0] belongs to order[nFirst], hence
  // the offset.
  m_bFitting = TRUE;
  for (size_t i = 0; i < widths.size(); ++i) SetItemWidth(order[nFirst + i], widths[i]);
  m_bFitting = FALSE;
}

int CODHeaderCtrl::FixedDividerAt(CPoint pt) const {
  HDHITTESTINFO hit = {};
  hit.pt = pt;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, LPARAM(&hit));
  // HHT_ONDIVOPEN is the divider of a zero-width column, which can still be dragged open, so it
  // counts as a divider too.
  if (!(hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) return kNoDivider;
  ItemInfo info;
  if (GetItemInfo(hit.iItem, &info) && (info.nFlags & ODHIF_FIXEDWIDTH)) return kFixedDivider;
  return kSizableDivider;
}

BOOL CODHeaderCtrl::GetItemInfo(int nItem, ItemInfo* pInfo) const {
  if (nItem < 0 || nItem >= int(m_own.size())) return FALSE;
  *pInfo = m_own[size_t(nItem)];
  // Works on the caller's copy, so the stored limits survive. A fixed column 60 wide reports
  // minimum and maximum 60, and code that respects limits needs no separate test for fixed
  // columns.
  if (pInfo->nFlags & ODHIF_FIXEDWIDTH) pInfo->nMinWidth = pInfo->nMaxWidth = GetItemWidth(nItem);
  return TRUE;
}

BOOL CODHeaderCtrl::SetItemFlags(int nItem, UINT nFlags) {
  if (nItem < 0 || nItem >= int(m_own.size())) return FALSE;
  // Replaces the whole set of flags; a caller who wants to add one must read the old ones first.
  m_own[size_t(nItem)].nFlags = nFlags;
  return TRUE;
}

BOOL CODHeaderCtrl::SetItemWidthLimits(int nItem, int nMin, int nMax) {
  if (nItem < 0 || nItem >= int(m_own.size())) return FALSE;
  // Zero or less means no limit on that side, as DividerClip reads it.
  m_own[size_t(nItem)].nMinWidth = nMin;
  m_own[size_t(nItem)].nMaxWidth = nMax;
  return TRUE;
}

// Gives the range, in header client coordinates, in which the item's divider may move. An item
// starting at 100 with limits 40 and 200 gives 140 to 300. FALSE means no limits are set and the
// cursor needs no clipping.
BOOL CODHeaderCtrl::DividerClip(int nItem, int* pLeft, int* pRight) const {
  ItemInfo info;
  if (!GetItemInfo(nItem, &info) || (info.nMinWidth <= 0 && info.nMaxWidth <= 0)) return FALSE;
  CRect rcItem;
  if (!GetItemRect(nItem, &rcItem)) return FALSE;
  int nMin = std::max(info.nMinWidth, 0);
  int nMax = info.nMaxWidth > 0 ? info.nMaxWidth : kODHeaderNoMaximum;
  if (m_bFitMode) {
    // The columns after this one must still fit within their own limits.
    std::vector<int> order;
    GetOrderArray(&order);
    const auto at = std::find(order.begin(), order.end(), nItem);
    int nLaterMin = 0, nLaterMax = 0;
    // Starting at at + 1 is valid only when the item was found; otherwise the loop starts at the
    // end and does nothing.
    for (auto it = at == order.end() ? at : at + 1; it != order.end(); ++it) {
      ItemInfo later;
      GetItemInfo(*it, &later);
      nLaterMin += std::max(later.nMinWidth, 0);
      nLaterMax += later.nMaxWidth > 0 ? later.nMaxWidth : kODHeaderNoMaximum;
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int nRight = int(rcClient.right);
    // Say the client is 500 wide, the item starts at 100 and has no maximum, and the later columns
    // need 100 together: nMax is 500 - 100 - 100 + 1 = 301, so the divider stops at 401.
    nMax = std::min(nMax, nRight - nLaterMin - int(rcItem.left) + 1);
    // The opposite bound: if the later columns can take at most 300 together in that same client,
    // nMin is 501 - 300 - 100 = 101, since a narrower item would leave a gap they can't fill.
    nMin = std::max(nMin, nRight + 1 - nLaterMax - int(rcItem.left));
  }
  *pLeft = rcItem.left + nMin;
  *pRight = rcItem.left + nMax;
  return TRUE;
}

// Limits a system divider drag by penning in the mouse cursor: the control does its own tracking
// and can't go where the cursor can't. OnLButtonUp lifts the clip.
BOOL CODHeaderCtrl::DividerDown(CPoint pt) {
  HDHITTESTINFO hit = {};
  hit.pt = pt;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, LPARAM(&hit));
  m_nTrackedItem = hit.iItem;
  int nLeft = 0, nRight = 0;
  if (DividerClip(hit.iItem, &nLeft, &nRight)) {
    // Starts from the clip now in force and replaces only left and right, so vertical movement
    // stays as it was.
    RECT rcClip;
    ::GetClipCursor(&rcClip);
    POINT pts[2] = {{nLeft, 0}, {nRight, 0}};
    ::MapWindowPoints(m_hWnd, nullptr, pts, 2);
    rcClip.left = pts[0].x;
    // A clip rectangle excludes its right edge, so one is added to keep the last allowed position
    // reachable.
    rcClip.right = pts[1].x + 1;
    // Remembers whether the clip took hold, so that OnLButtonUp releases only one that was set
    // here.
    m_bClipped = ::ClipCursor(&rcClip);
  }
  m_bTracking = TRUE;
  return TRUE;
}

void CODHeaderCtrl::DividerUp() {
  // Needs m_nTrackedItem, so it runs before the reset below. m_bTracking is still TRUE, which
  // stops OnLayout from refitting the whole row meanwhile.
  if (m_bFitMode) FitColumns(m_nTrackedItem);
  m_bTracking = FALSE;
  m_nTrackedItem = -1;
}

// ---- painting -----------------------------------------------------------------------

BOOL CODHeaderCtrl::ReadItem(int nItem, HDITEMA* pItem, char* pszText, int nSize) const {
  *pItem = HDITEMA{};
  pItem->mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE | HDI_LPARAM;
  // pItem points into pszText afterwards, so the caller's buffer has to live as long as the item
  // is used.
  pItem->pszText = pszText;
  pItem->cchTextMax = nSize;
  // Terminated beforehand, so an item without text reads as an empty string.
  pszText[0] = '\0';
  return ::SendMessageA(m_hWnd, HDM_GETITEMA, WPARAM(nItem), LPARAM(pItem)) != 0;
}

// Draws the image at one end of the room and then shrinks the room from that side, so the next
// part starts beside it. FALSE means nothing was drawn and the room is unchanged.
BOOL CODHeaderCtrl::DrawImagePart(HDC hDC, RECT* pRoom, const HDITEMA& item, bool bRight) const {
  HIMAGELIST hImages = HIMAGELIST(::SendMessageA(m_hWnd, HDM_GETIMAGELIST, 0, 0));
  const int nRoom = pRoom->right - pRoom->left;
  if (!hImages || m_nImageWidth <= 0 || m_nImageHeight <= 0 || nRoom <= 0) return FALSE;
  // Only the drawing is cut to the room; the space taken below is the full width. With a margin of
  // 4, a 16-pixel image in a 10-pixel room moves left by 20, past right, and DrawTextPart then
  // draws nothing.
  const int w = std::min(m_nImageWidth, nRoom);
  const int x = bRight ? pRoom->right - w : pRoom->left;
  const int y = pRoom->top + (pRoom->bottom - pRoom->top - m_nImageHeight) / 2;
  ::ImageList_DrawEx(hImages, item.iImage, hDC, x, y, w, m_nImageHeight, CLR_NONE, CLR_NONE,
                     ILD_TRANSPARENT);
  if (bRight) {
    pRoom->right -= m_nImageWidth + m_nMargin;
  } else {
    pRoom->left += m_nImageWidth + m_nMargin;
  }
  return TRUE;
}

BOOL CODHeaderCtrl::DrawBitmapPart(HDC hDC, RECT* pRoom, const HDITEMA& item, bool bRight) const {
  BITMAP bm = {};
  if (!(item.fmt & HDF_BITMAP) || !item.hbm || !::GetObjectA(item.hbm, sizeof bm, &bm))
    return FALSE;
  // Unlike an image, a bitmap that is too wide is not cut but left out, and the room stays whole.
  if (bm.bmWidth > pRoom->right - pRoom->left) return FALSE;
  const int x = bRight ? pRoom->right - bm.bmWidth : pRoom->left;
  const int y = pRoom->top + (pRoom->bottom - pRoom->top - bm.bmHeight) / 2;
  HDC hMem = ::CreateCompatibleDC(hDC);
  // The item's bitmap must be selected out again before the DC goes, because a bitmap can be in
  // only one DC at a time.
  HGDIOBJ hOld = ::SelectObject(hMem, item.hbm);
  ::BitBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  if (bRight) {
    pRoom->right -= bm.bmWidth + m_nMargin;
  } else {
    pRoom->left += bm.bmWidth + m_nMargin;
  }
  return TRUE;
}

// The text's counted width: its extent, at most the room; 0 without text.
int CODHeaderCtrl::DrawTextPart(HDC hDC, RECT* pRoom, const HDITEMA& item, UINT nAlign) const {
  if (!(item.mask & HDI_TEXT) || !(item.fmt & HDF_STRING) || !item.pszText) return 0;
  const int nRoom = pRoom->right - pRoom->left;
  if (nRoom <= 0) return 0;
  const int nLength = int(std::strlen(item.pszText));
  SIZE size = {};
  ::GetTextExtentPoint32A(hDC, item.pszText, nLength, &size);
  RECT rc = *pRoom;
  ::DrawTextA(hDC, item.pszText, nLength, &rc,
              nAlign | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  // A text 120 pixels wide in a room of 80 is shown with an ellipsis and counts as 80.
  return std::min<int>(size.cx, nRoom);
}

void CODHeaderCtrl::DrawSortArrow(HDC hDC, int x0, const RECT& rcItem, BOOL bAscending) const {
  // Centres the arrow's eight rows: in an item from 0 to 24 this is (24 - 8 - 1) >> 1 = 7, so the
  // arrow covers rows 7 to 14.
  const int y0 = rcItem.top + ((rcItem.bottom - rcItem.top - kSortArrowSize - 1) >> 1);
  HPEN hFirst = ::CreatePen(PS_SOLID, 1, kArrowFirst);
  HPEN hSecond = ::CreatePen(PS_SOLID, 1, kArrowSecond);
  // The old pen is kept so that it can go back before the two pens are deleted; GDI won't delete a
  // pen that is still selected.
  HGDIOBJ hOld = ::SelectObject(hDC, hFirst);
  if (bAscending) {
    // Points up: the first colour draws the right slope and the base, the second the left slope.
    Line(hDC, x0 + 4, y0, x0 + 7, y0 + 7);
    ::LineTo(hDC, x0, y0 + 7);
    ::SelectObject(hDC, hSecond);
    Line(hDC, x0 + 3, y0, x0, y0 + 7);
  } else {
    // Points down: the first colour draws the right slope, the second the left slope and the top
    // edge. That edge runs to x0 + 8 because LineTo omits its last pixel.
    Line(hDC, x0 + 4, y0 + 7, x0 + 7, y0);
    ::SelectObject(hDC, hSecond);
    Line(hDC, x0 + 3, y0 + 7, x0, y0);
    ::LineTo(hDC, x0 + 8, y0);
  }
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hFirst);
  ::DeleteObject(hSecond);
}

// Lays out one item by letting each part take its share of room in turn, so the order of the calls
// decides what gives way when the column is narrow. rcItem is expected without its side margins,
// which DrawEachItem takes off.
void CODHeaderCtrl::DrawItem(HDC hDC, const RECT& rcItem, const HDITEMA& item, BOOL bSortItem,
                             BOOL bAscending) {
  const int m = m_nMargin, a = kSortArrowSize;
  const UINT nAlign = UINT(item.fmt & HDF_JUSTIFYMASK);
  if (nAlign > HDF_CENTER) return;  // the fourth alignment shows nothing
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, m_crText);
  const bool bArrow = bSortItem && m_bSortArrow;
  const bool bWantsImage = (item.mask & HDI_IMAGE) && (item.fmt & HDF_IMAGE);
  const bool bBitmapRight = (item.fmt & HDF_BITMAP_ON_RIGHT) != 0;
  RECT room = rcItem;
  // Only a right-aligned item can have its bitmap on the left, and then it is drawn before the
  // image so that it stands outermost.
  if (nAlign == HDF_RIGHT && !bBitmapRight) DrawBitmapPart(hDC, &room, item, false);
  // An image asked for but not drawn leaves the item empty.
  if (bWantsImage && !DrawImagePart(hDC, &room, item, false)) return;
  switch (nAlign) {
    case HDF_LEFT: {
      // Space for the arrow is held back while the text is drawn, so a long text is shortened
      // instead of pushing the arrow out. With margin 4, room 0 to 100 and a text of 50, the text
      // sees 0 to 88, the arrow starts at 54 and the bitmap gets 66 to 100.
      if (bArrow) room.right -= a + m;
      room.left += DrawTextPart(hDC, &room, item, DT_LEFT) + m;
      if (bArrow) {
        room.right += a + m;  // the arrow right after the text
        if (room.right - room.left >= a) {
          DrawSortArrow(hDC, room.left, rcItem, bAscending);
          room.left += a + m;
        }
      }
      DrawBitmapPart(hDC, &room, item, true);
      break;
    }
    case HDF_RIGHT:
    case HDF_CENTER:
      if (nAlign == HDF_CENTER || bBitmapRight) DrawBitmapPart(hDC, &room, item, true);
      // Here the arrow sits at the right edge and is drawn before the text. With margin 4 and room
      // 0 to 100 it starts at 92, and the text has to end by 84.
      if (bArrow && room.right - room.left >= a) {
        DrawSortArrow(hDC, room.right - a, rcItem, bAscending);
        room.right -= a + 2 * m;
      }
      DrawTextPart(hDC, &room, item, nAlign == HDF_RIGHT ? DT_RIGHT : DT_CENTER);
      break;
    default:
      break;
  }
}

// The drag picture calls this too, so a dragged column has the same background as the header.
void CODHeaderCtrl::DrawBackground(HDC hDC, const RECT& rc) const {
  if (m_bkImage.HasPixels()) {
    ODDrawSurface(hDC, m_bkImage, rc, m_nBkMode);
    return;
  }
  HBRUSH hBack = ::CreateSolidBrush(m_crBack);
  ::FillRect(hDC, &rc, hBack);
  ::DeleteObject(hBack);
}

void CODHeaderCtrl::DrawEachItem(HDC hDC, const RECT& rcPaint) {
  const int nCount = GetItemCount();
  for (int nOrder = 0; nOrder < nCount; ++nOrder) {
    // Walks the columns in display order, while item data, m_own and m_nSortItem go by item index,
    // hence the translation.
    const int nItem = int(::SendMessageA(m_hWnd, HDM_ORDERTOINDEX, WPARAM(nOrder), 0));
    // Room for 80 characters and the terminator; item is only valid while this buffer is, that is
    // for one turn of the loop.
    char szText[81];
    HDITEMA item;
    CRect rc;
    if (!ReadItem(nItem, &item, szText, sizeof szText) || !GetItemRect(nItem, &rc)) continue;
    // Columns wholly outside the strip to be repainted are skipped.
    if (rc.right <= rcPaint.left || rc.left >= rcPaint.right) continue;
    // The application draws such an item through the DRAWITEMSTRUCT overload; the dividers below
    // are still added by this class.
    if (item.fmt & HDF_OWNERDRAW) {
      DRAWITEMSTRUCT dis = {};
      dis.CtlType = ODT_HEADER;
      dis.CtlID = UINT(GetDlgCtrlID());
      dis.itemID = UINT(nItem);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.hwndItem = m_hWnd;
      dis.hDC = hDC;
      dis.rcItem = rc;
      dis.itemData = ULONG_PTR(item.lParam);
      DrawItem(&dis);
    } else {
      const RECT rcInner = {rc.left + m_nMargin, rc.top, rc.right - m_nMargin, rc.bottom};
      DrawItem(hDC, rcInner, item, nItem == m_nSortItem, m_bSortAscending);
    }
    const struct {
      // The dark line is the column's own last pixel; the light one at rc.right already lies on
      // the next column's first.
      COLORREF cr;
      int x;
    } dividers[2] = {{m_crDividerDark, rc.right - 1}, {m_crDividerLight, rc.right}};
    for (const auto& d : dividers) {
      if (d.cr == kNoColor) continue;
      HPEN hPen = ::CreatePen(PS_SOLID, 1, d.cr);
      HGDIOBJ hOld = ::SelectObject(hDC, hPen);
      Line(hDC, d.x, rc.top + 2, d.x, rc.bottom - 2);
      ::SelectObject(hDC, hOld);
      ::DeleteObject(hPen);
    }
  }
}

void CODHeaderCtrl::Paint() {
  PAINTSTRUCT ps;
  HDC hTarget = ::BeginPaint(m_hWnd, &ps);
  RECT rcClient;
  GetClientRect(&rcClient);
  {
    // The block ends the buffer's life before EndPaint gives back the hTarget it was built on.
    const HeaderPaintBuffer buffer(hTarget, ps.rcPaint, m_bDoubleBuffer);
    HDC hDC = buffer.dc();
    // Uses the whole client area and not ps.rcPaint, so a tiled or stretched image lines up
    // whichever part is being repainted.
    DrawBackground(hDC, rcClient);
    // Goes over the background and under the items, at its own size in the top left corner.
    if (m_shadowImage.HasPixels()) {
      const RECT rcShadow = {0, 0, m_shadowImage.GetWidth(), m_shadowImage.GetHeight()};
      ODDrawSurface(hDC, m_shadowImage, rcShadow, OD_BITMAP_COPY);
    }
    HGDIOBJ hOldFont = ::SelectObject(hDC, DrawFont());
    ::SetBkColor(hDC, m_crBack);
    ::SetTextColor(hDC, m_crText);
    DrawEachItem(hDC, ps.rcPaint);
    ::SelectObject(hDC, hOldFont);
  }
  ::EndPaint(m_hWnd, &ps);
}

HFONT CODHeaderCtrl::DrawFont() const {
  // Before a font is set, or after WM_SETFONT with null, the stock font stands in; it needs no
  // deleting.
  return m_font.GetSafeHandle() ? HFONT(m_font) : HFONT(::GetStockObject(DEFAULT_GUI_FONT));
}

// ---- pressing and dragging ---------------------------------------------------------------

int CODHeaderCtrl::OrderAt(CPoint pt, bool* pRight) const {
  std::vector<int> order;
  GetOrderArray(&order);
  for (size_t i = 0; i < order.size(); ++i) {
    CRect rc;
    // Tests x only, so callers who care about the height must check y themselves. The right edge
    // is excluded, so neighbouring columns never both match.
    if (GetItemRect(order[i], &rc) && pt.x >= rc.left && pt.x < rc.right) {
      // In a column from 100 to 200, x = 150 is still the left half and 151 the right.
      if (pRight) *pRight = pt.x > rc.left + rc.Width() / 2;
      return int(i);
    }
  }
  return -1;
}

// Starts this class's own press handling. It keeps both the display position, which the drop maths
// use, and the item index, which the notifications carry.
void CODHeaderCtrl::ButtonDown(CPoint pt) {
  m_bPressed = TRUE;
  m_ptPress = pt;
  m_nPressedOrder = OrderAt(pt, nullptr);
  std::vector<int> order;
  GetOrderArray(&order);
  m_nPressedItem = m_nPressedOrder >= 0 ? order[size_t(m_nPressedOrder)] : -1;
  ItemInfo info;
  m_nPressedFlags = GetItemInfo(m_nPressedItem, &info) ? info.nFlags : 0;
  // The item is copied at the press and m_pressed points into m_szPressedText. Notifications and
  // the drag picture use this copy, so a failed read clears it and leaves no data from an earlier
  // press.
  if (m_nPressedItem < 0 ||
      !ReadItem(m_nPressedItem, &m_pressed, m_szPressedText, sizeof m_szPressedText))
    m_pressed = HDITEMA{};
  m_nDropPosition = -1;
  ::SetCapture(m_hWnd);
}

void CODHeaderCtrl::MouseMove(UINT nFlags, CPoint pt) {
  // A press to the right of the last column has no item and can't become a drag.
  if (!m_bPressed || !(nFlags & MK_LBUTTON) || m_nPressedItem < 0) return;
  NMHEADERA nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  nm.iItem = m_nPressedItem;
  nm.pitem = &m_pressed;
  if (!m_bDragging) {
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    // The press stays a click until the mouse is beyond the system's drag distance in either
    // direction: with a distance of 4, a move of 4 is still a click and 5 starts the drag.
    if (std::abs(pt.x - m_ptPress.x) <= cx && std::abs(pt.y - m_ptPress.y) <= cy) return;
    if (!(GetStyle() & HDS_DRAGDROP)) return;
    nm.hdr.code = HDN_BEGINDRAG;
    nm.iButton = 1;
    // A non-zero answer from the parent refuses the drag. m_bDragging stays FALSE, so the next
    // mouse move asks again.
    if (::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm)) != 0) return;
    m_bDragging = TRUE;
  }
  // If the picture can't be made the drag goes on without it, and the next move tries again.
  if (!m_pDragWnd) BeginDragPicture();
  CPoint ptScreen = pt;
  ClientToScreen(&ptScreen);
  if (m_pDragWnd) {
    RECT rcDrag;
    m_pDragWnd->GetWindowRect(&rcDrag);
    ::SetWindowPos(m_pDragWnd->GetSafeHwnd(), nullptr,
                   ptScreen.x - (rcDrag.right - rcDrag.left) / 2,
                   ptScreen.y - (rcDrag.bottom - rcDrag.top) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  bool bRight = false;
  RECT rcClient;
  GetClientRect(&rcClient);
  const int nOrder = OrderAt(pt, &bRight);
  const int nOldPosition = m_nDropPosition;
  // Off the columns there is no drop position, and m_nDropState says why: 2 when the column may
  // not leave, 1 over the drop target, -1 anywhere else. Over a column it is 0.
  if (nOrder < 0 || pt.y < rcClient.top || pt.y >= rcClient.bottom) {
    if (m_nPressedFlags & ODHIF_NOREMOVE) {
      m_nDropState = 2;  // this column may not leave the header
      ::SetCursor(::LoadCursorA(nullptr, IDC_NO));
    } else if (::PtInRect(&m_rcDropTarget, ptScreen)) {
      m_nDropState = 1;
      ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    } else {
      m_nDropState = -1;
      HCURSOR hRemove =
          m_nRemoveCursor ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nRemoveCursor))
                          : nullptr;
      ::SetCursor(hRemove ? hRemove : ::LoadCursorA(nullptr, IDC_NO));
    }
    m_nDropPosition = -1;
  } else {
    m_nDropState = 0;
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    m_nDropPosition = ODHeaderDropPosition(nOrder, bRight, m_nPressedOrder);
  }
  // Sent only on a change, so the marker window isn't moved on each mouse move. OnSetHotDivider
  // receives it, and -1 takes the marker away.
  if (m_nDropPosition != nOldPosition)
    ::SendMessageA(m_hWnd, HDM_SETHOTDIVIDER, FALSE, LPARAM(m_nDropPosition));
}

void CODHeaderCtrl::BeginDragPicture() {
  CRect rcItem;
  if (!GetItemRect(m_nPressedItem, &rcItem)) return;
  RECT rc = rcItem;
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  m_pDragWnd = new CODFHDragWnd;
  if (!m_pDragWnd->Create(rc, this, m_nPressedItem, m_pressed)) {
    delete m_pDragWnd;
    m_pDragWnd = nullptr;
  }
  // The target's rectangle is read once, when the picture is made, and isn't updated during the
  // drag. It stays empty when the window is gone or not shown.
  m_rcDropTarget = RECT{};
  if (m_hDropTarget && ::IsWindow(m_hDropTarget)) {
    HWND hShown = ::GetParent(m_hDropTarget) ? ::GetParent(m_hDropTarget) : m_hDropTarget;
    if (::IsWindowVisible(hShown)) ::GetWindowRect(m_hDropTarget, &m_rcDropTarget);
  }
}

// Takes down the picture and the marker but leaves m_bPressed and m_nDropPosition to its callers.
// The pointer is cleared because the window object no longer exists after DestroyWindow.
void CODHeaderCtrl::EndDrag() {
  if (m_pDragWnd) m_pDragWnd->DestroyWindow();  // deletes itself
  m_pDragWnd = nullptr;
  m_bDragging = FALSE;
  SetHotDivider(FALSE, -1);
  Invalidate(FALSE);
}

// Places the marker at a gap between columns: 0 is before the first, the item count after the
// last. With bPoint the lParam packs a screen point; otherwise it is the gap itself.
int CODHeaderCtrl::SetHotDivider(BOOL bPoint, LPARAM lParam) {
  int nPosition = int(lParam);
  std::vector<int> order;
  GetOrderArray(&order);
  if (bPoint) {
    // The casts to short keep negative coordinates, which occur on a monitor to the left of or
    // above the main one.
    CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
    ScreenToClient(&pt);
    bool bRight = false;
    nPosition = OrderAt(pt, &bRight);
    // Over the right half the gap after the column is meant: position 1 becomes 2.
    if (nPosition >= 0 && bRight) ++nPosition;
  }
  // Anything outside the valid gaps, -1 included, removes the marker.
  if (nPosition < 0 || nPosition > int(order.size()) || order.empty()) {
    if (m_pDropWnd) m_pDropWnd->DestroyWindow();
    m_pDropWnd = nullptr;
    return nPosition;
  }
  RECT rcClient;
  GetClientRect(&rcClient);
  if (!m_pDropWnd) {
    m_pDropWnd = new CODFHDropWnd(m_crDropMarker);
    if (!m_pDropWnd->Create(rcClient.bottom)) {
      delete m_pDropWnd;
      m_pDropWnd = nullptr;
      return nPosition;
    }
  }
  CRect rcItem;
  int x = 0;
  if (nPosition < int(order.size())) {
    GetItemRect(order[size_t(nPosition)], &rcItem);
    x = rcItem.left - 1;
  } else {
    // The gap after the last column has no item of its own, so its place comes from the last
    // column's right edge.
    GetItemRect(order.back(), &rcItem);
    x = rcItem.right;
  }
  POINT pt = {x, rcClient.bottom / 2};
  ClientToScreen(&pt);
  m_pDropWnd->MoveTo(pt.x, pt.y);
  return nPosition;
}

void CODHeaderCtrl::ButtonUp(CPoint pt) {
  if (!m_bPressed) return;
  // Cleared before the capture is released, so messages caused by the release don't find a press
  // still going on.
  m_bPressed = FALSE;
  ::ReleaseCapture();
  NMHEADERA nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  nm.iItem = m_nPressedItem;
  HWND hParent = ::GetParent(m_hWnd);
  if (m_bDragging) {
    nm.hdr.code = HDN_ENDDRAG;
    nm.pitem = &m_pressed;
    const LRESULT nAnswer = ::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
    // The column moves only if the parent answers 0 and the mouse was over the header. HDN_ENDDRAG
    // goes out in either case.
    if (nAnswer == 0 && m_nDropPosition >= 0) {
      std::vector<int> order;
      GetOrderArray(&order);
      // Both arguments are display positions, not item indices, so they match the order array just
      // read.
      order = ODHeaderMoveColumn(order, m_nPressedOrder, m_nDropPosition);
      ::SendMessageA(m_hWnd, HDM_SETORDERARRAY, WPARAM(order.size()), LPARAM(order.data()));
    }
    m_nDropPosition = -1;
    EndDrag();
    return;
  }
  // A click counts only when press and release meet the same column. Both positions can be -1
  // beside the columns, hence the test of m_nPressedItem.
  if (OrderAt(pt, nullptr) == m_nPressedOrder && m_nPressedItem >= 0) {
    nm.hdr.code = HDN_ITEMCLICKA;
    ::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
  }
}

// The ANSI and Unicode inserts share a handler, which is possible because it reads only the index
// in wParam and not the item structure.
BEGIN_MESSAGE_MAP(CODHeaderCtrl, CWnd)
  ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
  ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
  ON_MESSAGE(HDM_SETHOTDIVIDER, OnSetHotDivider)
  ON_MESSAGE(HDM_SETIMAGELIST, OnSetImageList)
  ON_MESSAGE(HDM_INSERTITEMA, OnInsertItem)
  ON_MESSAGE(HDM_INSERTITEMW, OnInsertItem)
  ON_MESSAGE(HDM_DELETEITEM, OnDeleteItem)
  ON_MESSAGE(HDM_LAYOUT, OnLayout)
  ON_MESSAGE(WM_SETFONT, OnSetFont)
END_MESSAGE_MAP()

LRESULT CODHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The settings are reloaded before ApplyTheme copies them. The message is then still passed on.
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    ApplyTheme(OD_BITMAP_STRETCH);
    Invalidate(FALSE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CODHeaderCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
  if (pHdr->code == TTN_NEEDTEXTA || pHdr->code == TTN_NEEDTEXTW) {
    *pResult = OnNeedText(pHdr);
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CODHeaderCtrl::OnPaint() { Paint(); }

// Paint fills the whole background itself; erasing first would only flicker.
BOOL CODHeaderCtrl::OnEraseBkgnd(CDCHandle* /*pDC*/) { return TRUE; }

void CODHeaderCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  const int nDivider = FixedDividerAt(point);
  if (nDivider == kFixedDivider) return;  // a fixed width cannot be dragged
  if (nDivider == kSizableDivider) {
    // Runs before Default so that the cursor is already penned in when the system's tracking
    // begins.
    DividerDown(point);
    Default();  // the system tracks the divider
    return;
  }
  // Default is not called here, so the system never starts a press of its own. ButtonUp therefore
  // has to send the click notification itself.
  ButtonDown(point);
}

void CODHeaderCtrl::OnLButtonDblClk(UINT /*nFlags*/, CPoint point) {
  // Swallows the double click on a fixed column's divider, so the control doesn't report it and
  // nothing resizes the column in response.
  if (FixedDividerAt(point) != kFixedDivider) Default();
}

void CODHeaderCtrl::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
  if (m_bPressed) {
    ButtonUp(point);
    return;
  }
  if (!m_bTracking) {
    Default();
    return;
  }
  if (m_bClipped) ::ClipCursor(nullptr);
  m_bClipped = FALSE;
  // The system finishes the tracking first, so DividerUp fits the other columns to the final
  // width.
  Default();
  DividerUp();
}

void CODHeaderCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bPressed) {
    MouseMove(nFlags, point);
    return;
  }
  Default();
}

BOOL CODHeaderCtrl::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  POINT ptCursor;
  ::GetCursorPos(&ptCursor);
  ScreenToClient(&ptCursor);
  // Otherwise the system would show its resize cursor over a divider that can't be moved.
  if (FixedDividerAt(CPoint(ptCursor.x, ptCursor.y)) == kFixedDivider) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
  }
  return BOOL(Default());
}

LRESULT CODHeaderCtrl::OnNcHitTest(CPoint point) {
  HDHITTESTINFO hit = {};
  hit.pt = point;
  ::ScreenToClient(m_hWnd, &hit.pt);
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, LPARAM(&hit));
  // Windows sends this hit test ahead of the mouse messages, so the hot item is current when a tip
  // asks for its text.
  m_nHotItem = hit.iItem;
  return Default();
}

// Another window or a dialog can end the press at any time. The drag is dropped without
// HDN_ENDDRAG and the column order stays as it was.
LRESULT CODHeaderCtrl::OnCancelMode(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (m_bDragging) EndDrag();
  m_bPressed = m_bDragging = FALSE;
  m_nDropPosition = -1;
  return Default();
}

LRESULT CODHeaderCtrl::OnSysColorChange(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // Only the fallback background follows the system colours; the text and divider colours come
  // from the theme.
  m_crBack = ::GetSysColor(COLOR_BTNFACE);
  return Default();
}

LRESULT CODHeaderCtrl::OnSetHotDivider(WPARAM wParam, LPARAM lParam) {
  return SetHotDivider(BOOL(wParam), lParam);
}

LRESULT CODHeaderCtrl::OnSetImageList(WPARAM /*wParam*/, LPARAM lParam) {
  IMAGEINFO info = {};
  // The size of image 0 stands for the whole list. With a null or empty list the old sizes stay,
  // and DrawImagePart checks for the list itself.
  if (lParam && ::ImageList_GetImageInfo(HIMAGELIST(lParam), 0, &info)) {
    m_nImageWidth = info.rcImage.right - info.rcImage.left;
    m_nImageHeight = info.rcImage.bottom - info.rcImage.top;
  }
  return Default();
}

LRESULT CODHeaderCtrl::OnInsertItem(WPARAM wParam, LPARAM /*lParam*/) {
  const int nCount = GetItemCount();
  // Follows the control's own rule that an index beyond the end appends: with 3 items, 7 becomes
  // 3.
  const int nAt = (int(wParam) < 0 || int(wParam) > nCount) ? nCount : int(wParam);
  // The record is there before the control inserts the item, so a layout or notification caused by
  // the insertion finds the indices in step.
  m_own.insert(m_own.begin() + std::min<ptrdiff_t>(nAt, ptrdiff_t(m_own.size())), ItemInfo());
  const LRESULT r = Default();
  // The control refused the item, so its record goes again.
  if (r < 0) m_own.erase(m_own.begin() + std::min<ptrdiff_t>(nAt, ptrdiff_t(m_own.size()) - 1));
  return r;
}

LRESULT CODHeaderCtrl::OnDeleteItem(WPARAM wParam, LPARAM /*lParam*/) {
  if (int(wParam) >= 0 && int(wParam) < int(m_own.size()))
    m_own.erase(m_own.begin() + ptrdiff_t(wParam));
  return Default();
}

LRESULT CODHeaderCtrl::OnLayout(WPARAM /*wParam*/, LPARAM lParam) {
  auto* pLayout = reinterpret_cast<HDLAYOUT*>(lParam);
  // With a border the header is laid out two border widths wider than the space it was offered.
  if (m_bBorder && pLayout && pLayout->prc)
    pLayout->prc->right += 2 * ::GetSystemMetrics(SM_CXBORDER);
  const LRESULT r = Default();
  // Set after Default, which would otherwise overwrite the height with its own.
  if (m_nFixedHeight > 0 && pLayout && pLayout->pwpos) pLayout->pwpos->cy = m_nFixedHeight;
  // Not during a divider drag, where refitting the whole row would work against the user;
  // DividerUp does the fitting then.
  if (m_bFitMode && !m_bTracking) FitColumns(-1);
  return r;
}

LRESULT CODHeaderCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // The system header keeps the copy too, so its own measuring and WM_GETFONT
  // never meet a deleted font; the one it had goes once it has the new one.
  LOGFONTA lf = {};
  CFont font;
  // A null wParam, or one that can't be read, leaves the font empty: the system gets a null handle
  // and DrawFont falls back to the stock font.
  if (wParam && ::GetObjectA(HFONT(wParam), sizeof lf, &lf)) font.CreateFontIndirect(&lf);
  const LRESULT r = CWnd::DefWindowProc(WM_SETFONT, WPARAM(HFONT(font)), lParam);
  m_font = std::move(font);
  return r;
}

// ---- the list's header ------------------------------------------------------------------

void CODListHeaderCtrl::OnRButtonDown(UINT /*nFlags*/, CPoint point) {
  // Null when the parent isn't a CODListCtrl with a permanent object; the click then just gets the
  // default handling.
  auto* pList = dynamic_cast<CODListCtrl*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  if (pList) {
    HDHITTESTINFO hit = {};
    hit.pt = point;
    ::SendMessageA(m_hWnd, HDM_HITTEST, 0, LPARAM(&hit));
    ODListNotify n;
    n.nCode = ODLN_HEADERRCLICK;
    // Reports the column's stored data and not its header index; -1 stands for the area beside the
    // columns.
    n.nSubItem = hit.iItem >= 0 ? GetItemData(hit.iItem) : -1;
    // A non-zero answer means the list has dealt with the click, so the default handling is
    // skipped.
    if (pList->Model().SendNotify(n) != 0) return;
  }
  Default();
}

// ---- the drag picture and the drop marker ---------------------------------------------------

namespace {
constexpr const char* kDragClass = "MFCODFHDragWnd";
constexpr const char* kDropClass = "MFCODFHDropWnd";
}  // namespace

CODFHDragWnd::CODFHDragWnd() {
  // CS_SAVEBITS lets the system restore what was underneath as the window moves, so the windows
  // below needn't repaint.
  ODRegisterWndClass(kDragClass, CS_SAVEBITS, ODButtonFaceBackground());
}

BOOL CODFHDragWnd::Create(const RECT& rcScreen, CODHeaderCtrl* pHeader, int nItem,
                          const HDITEMA& item) {
  m_pHeader = pHeader;
  m_nItem = nItem;
  m_item = item;
  // The text is copied and the pointer turned to the copy, because item.pszText refers to the
  // header's press buffer, which the next press overwrites.
  if (item.pszText) lstrcpynA(m_szText, item.pszText, sizeof m_szText);
  m_item.pszText = m_szText;
  // Disabled, so the picture takes no mouse input although it lies right under the cursor.
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kDragClass, "", WS_POPUP | WS_DISABLED,
                        rcScreen, nullptr, 0);
  return m_bCreated;
}

// Borrows the header's font, colours and DrawItem, so the picture looks like the column. The
// header must therefore outlive this window, which its destructor sees to.
void CODFHDragWnd::Paint() {
  PAINTSTRUCT ps;
  HDC hTarget = ::BeginPaint(m_hWnd, &ps);
  RECT rc;
  GetClientRect(&rc);
  {
    const HeaderPaintBuffer buffer(hTarget, rc, m_pHeader->IsDoubleBuffer());
    HDC hDC = buffer.dc();
    HBRUSH hBack = ::CreateSolidBrush(m_pHeader->GetBackColor());
    ::FillRect(hDC, &rc, hBack);
    ::DeleteObject(hBack);
    HGDIOBJ hOldFont = ::SelectObject(hDC, m_pHeader->DrawFont());
    ::SetBkColor(hDC, m_pHeader->GetBackColor());
    ::SetTextColor(hDC, m_pHeader->GetTextColor());
    m_pHeader->DrawBackground(hDC, rc);
    m_pHeader->DrawItem(hDC, rc, m_item, m_nItem == m_pHeader->GetSortIndicator(),
                        m_pHeader->IsSortAscending());
    ::SelectObject(hDC, hOldFont);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CODFHDragWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return TRUE;
  if (message == WM_PAINT) {
    Paint();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CODFHDropWnd::CODFHDropWnd(COLORREF cr) : m_cr(cr), m_hBrush(::CreateSolidBrush(cr)) {
  // The marker paints its own brush; the class keeps a system one that never goes.
  ODRegisterWndClass(kDropClass, CS_SAVEBITS, ODButtonFaceBackground());
}

CODFHDropWnd::~CODFHDropWnd() {
  if (m_hBrush) ::DeleteObject(m_hBrush);
}

BOOL CODFHDropWnd::Create(int nHeaderHeight) {
  // Ten pixels stick out above the header and ten below, one arrow's height each. A header of 24
  // gives 44: the upper arrow takes rows 0 to 9 and the lower one starts at row 34.
  m_nHeight = nHeaderHeight + 20;
  if (!CreateEx(WS_EX_TOOLWINDOW, kDropClass, "", WS_POPUP | WS_DISABLED,
                RECT{0, 0, kWidth, m_nHeight}, nullptr, 0))
    return FALSE;
  m_bCreated = TRUE;
  const int h = m_nHeight;
  const POINT down[7] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
  const POINT up[7] = {{4, h},      {4, h - 4}, {0, h - 4}, {6, h - 10},
                       {12, h - 4}, {8, h - 4}, {8, h}};
  // Both arrows are joined into hDown, after which hUp is no longer needed and is deleted.
  HRGN hDown = ::CreatePolygonRgn(down, 7, WINDING);
  HRGN hUp = ::CreatePolygonRgn(up, 7, WINDING);
  ::CombineRgn(hDown, hDown, hUp, RGN_OR);
  ::DeleteObject(hUp);
  SetWindowRgn(hDown, TRUE);  // the window owns the region now
  return TRUE;
}

// Takes the marker's centre in screen coordinates. It is shown without being activated, so the
// focus stays where it was.
void CODFHDropWnd::MoveTo(int x, int y) {
  ::SetWindowPos(m_hWnd, nullptr, x - kWidth / 2, y - m_nHeight / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT CODFHDropWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Erasing is all the painting the marker needs: the whole rectangle is filled and the window
  // region cuts the two arrows out of it.
  if (message == WM_ERASEBKGND) {
    const RECT rc = {0, 0, kWidth, m_nHeight};
    ::FillRect(HDC(wParam), &rc, m_hBrush);
    return TRUE;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
