// CODListBox.
#include "odctrl/od_list_box.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CODListBox, CODScrollCtrl)

namespace {

constexpr UINT_PTR kPropListBoxValue = 0x1006;
constexpr int kDefaultItemHeight = 12;
constexpr int kImageTextGap = 2;
constexpr UINT kOwnerDrawStyles = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;

// kODListBoxNoFill as a colour leaves whatever is already drawn there.
void Fill(HDC hDC, const RECT& rc, COLORREF cr) {
  if (cr != kODListBoxNoFill && !::IsRectEmpty(&rc)) ODFillSolid(hDC, rc, cr);
}

LOGFONTA DefaultFont() {
  LOGFONTA lf = {};
  // A negative height asks for characters 12 units high, without the internal leading a positive
  // value would include.
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH;
  lstrcpyA(lf.lfFaceName, "宋体");
  return lf;
}

}  // namespace

// The window class has to be registered before a window of that name can be created. Height and
// colours are set here too, so the model and GetColor have values while no window exists.
CODListBox::CODListBox() {
  // The scroll control's look under the list box's own name.
  ODRegisterWndClass(kODListBoxClass, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                     ODButtonFaceBackground());
  m_model.SetFixedHeight(kDefaultItemHeight);
  ApplyThemeColors();
}

CODListBox::~CODListBox() {
  // The window goes while this class still answers its last messages.
  if (m_hWnd) DestroyWindow();
}

void CODListBox::LoadThemeSettings() { ODListBoxSettings::LoadThemeSettings(); }

void CODListBox::ApplyThemeColors() {
  const ODListBoxSettings& s = g_odListBox;
  // Listed in the order of ODListBoxColor, whose values index this array, m_crColors and m_bFixed
  // alike. A new colour needs its entry here at the same place.
  const COLORREF theme[] = {s.crNormalBk, s.crSelBk, s.crNormalText, s.crSelText, s.crHotText};
  for (int i = 0; i < int(ODListBoxColor::kCount); ++i)
    if (!m_bFixed[i]) m_crColors[i] = theme[i];
  if (m_hWnd) Invalidate(TRUE);
}

// Marks the colour as fixed, so ApplyThemeColors passes over it when the theme changes later.
void CODListBox::SetColor(ODListBoxColor which, COLORREF cr) {
  m_crColors[int(which)] = cr;
  m_bFixed[int(which)] = TRUE;
  if (m_hWnd) Invalidate(FALSE);
}

// ---- creation ---------------------------------------------------------------------------

int CODListBox::OnCreated() {
  // Runs after the base class has handled WM_CREATE. The heights must be settled before
  // UpdateScrollSizes, which takes the total height from the model.
  ApplyThemeColors();
  RECT rc;
  GetClientRect(&rc);
  m_pageSize = CSize(rc.right, rc.bottom);
  m_lineSize = CSize(kLineSize, kLineSize);
  m_font = DefaultFont();
  m_model.SetFixedHeight(kDefaultItemHeight);
  // Decides whether InsertString asks the owner for the height of each new item.
  m_model.SetVariable((GetStyle() & LBS_OWNERDRAWVARIABLE) != 0);
  if (GetStyle() & LBS_OWNERDRAWFIXED) {
    // The owner's answer becomes the height of every item.
    MEASUREITEMSTRUCT mis = {ODT_LISTBOX,    UINT(GetDlgCtrlID()),     0,
                             UINT(rc.right), UINT(kDefaultItemHeight), 0};
    MeasureItem(&mis);
    // An answer of 0 keeps the default height of 12.
    if (mis.itemHeight > 0) m_model.SetFixedHeight(int(mis.itemHeight));
  }
  UpdateScrollSizes();
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, kODListBoxClass, kPropListBoxValue);
  return 0;
}

// ---- items --------------------------------------------------------------------------------

int CODListBox::AddString(const char* pszText, DWORD dwData) {
  // Index -1 leaves the place to the model; the index it chose is returned.
  return InsertString(-1, pszText, dwData);
}

int CODListBox::InsertString(int nIndex, const char* pszText, DWORD dwData) {
  // The model's answer n is used from here on, since nIndex may be -1. Items can be added before
  // the window exists; they are stored, but not measured here.
  const int n = m_model.Insert(nIndex, pszText, dwData);
  if (m_hWnd) {
    // Measured before the scroll sizes are updated, because the new height is part of the total.
    if (m_model.IsVariable()) MeasureOne(n);
    UpdateScrollSizes();
    Invalidate(FALSE);
  }
  return n;
}

BOOL CODListBox::DeleteString(int nIndex) {
  if (!m_model.Delete(nIndex)) return FALSE;
  if (m_hWnd) {
    UpdateScrollSizes();
    Invalidate(FALSE);
  }
  return TRUE;
}

void CODListBox::ResetContent() {
  m_model.Clear();
  if (m_hWnd) {
    UpdateScrollSizes();
    Invalidate(FALSE);
  }
}

BOOL CODListBox::SetItemImage(int nIndex, int nImage, ODListBoxImagePos pos) {
  if (!m_model.SetImage(nIndex, nImage, pos)) return FALSE;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// Gives 0 for an index without an item, which looks the same as an item whose data is 0.
DWORD CODListBox::GetItemData(int nIndex) const {
  const CODListBoxItem* pItem = m_model.GetItem(nIndex);
  return pItem ? pItem->dwData : 0;
}

std::string CODListBox::GetText(int nIndex) const {
  const CODListBoxItem* pItem = m_model.GetItem(nIndex);
  return pItem ? pItem->strText : std::string();
}

int CODListBox::ClientWidth() const {
  RECT rc = {};
  if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
  return rc.right - rc.left;
}

// The rectangle is in list coordinates, with the scroll position not subtracted: an item with top
// 36 and height 12 spans 36 to 48 however far the list is scrolled. Without a set item width it is
// as wide as the client area.
BOOL CODListBox::GetItemRect(int nIndex, RECT* pRect) const {
  if (!pRect || !m_model.GetItem(nIndex)) return FALSE;
  const int nTop = m_model.GetItemTop(nIndex);
  const int nWidth = m_nItemWidth > 0 ? m_nItemWidth : ClientWidth();
  *pRect = RECT{0, nTop, nWidth, nTop + m_model.GetItemHeight(nIndex)};
  return TRUE;
}

// pRect receives list coordinates, as the drawing code needs them, and is filled even when the
// item turns out to be out of view. Scrolled down by 30, an item from 24 to 36 lies at -6 to 6 in
// the client area: visible with bPartial, not without it.
BOOL CODListBox::IsItemVisible(int nIndex, RECT* pRect, BOOL bPartial) {
  RECT rcItem;
  if (!GetItemRect(nIndex, &rcItem)) return FALSE;
  if (pRect) *pRect = rcItem;
  const CPoint pos = GetScrollPosition();
  ::OffsetRect(&rcItem, -pos.x, -pos.y);
  RECT rcClient, rcBoth;
  GetClientRect(&rcClient);
  if (bPartial) return ::IntersectRect(&rcBoth, &rcItem, &rcClient);
  return rcItem.top >= rcClient.top && rcItem.bottom <= rcClient.bottom &&
         rcItem.left >= rcClient.left && rcItem.right <= rcClient.right;
}

RECT CODListBox::VisibleArea() {
  RECT rc;
  GetClientRect(&rc);
  if (m_nItemWidth > 0) rc.right = std::min<LONG>(rc.right, m_nItemWidth);
  // Shifts the client area into list coordinates: a client 60 high scrolled down by 30 covers 30
  // to 90.
  const CPoint pos = GetScrollPosition();
  ::OffsetRect(&rc, pos.x, pos.y);
  return rc;
}

int CODListBox::GetFirstVisible() {
  const RECT rc = VisibleArea();
  return m_model.FirstIntersecting(rc.top, rc.bottom);
}

// Takes client coordinates and adds the scroll position before asking the model. GetItemRect turns
// away an index without an item, and the right edge is exclusive: with an item width of 80, x = 79
// hits and x = 80 does not.
int CODListBox::ItemFromPoint(int x, int y) {
  const CPoint pos = GetScrollPosition();
  const int n = m_model.ItemAtY(y + pos.y);
  RECT rc;
  if (!GetItemRect(n, &rc)) return CODListBoxModel::kNone;
  return x + pos.x >= rc.left && x + pos.x < rc.right ? n : CODListBoxModel::kNone;
}

// ---- selection ------------------------------------------------------------------------------

ODListBoxSelMode CODListBox::SelMode() const {
  // Read from the window style at each call, so a style change takes effect at once.
  // LBS_MULTIPLESEL wins if both styles are set, and without a window the mode is single.
  const DWORD dwStyle = m_hWnd ? GetStyle() : 0;
  if (dwStyle & LBS_MULTIPLESEL) return ODListBoxSelMode::kMultiple;
  if (dwStyle & LBS_EXTENDEDSEL) return ODListBoxSelMode::kExtended;
  return ODListBoxSelMode::kSingle;
}

// Does nothing in the multiple and extended modes; SetSel is the call that works there. With
// m_bNotify set the parent gets LBN_SELCHANGE for a call from code too, unlike with the system
// list box.
void CODListBox::SetCurSel(int nIndex) {
  if (SelMode() != ODListBoxSelMode::kSingle) return;
  m_model.SelectOnly(nIndex);
  if (m_bNotify) Notify(LBN_SELCHANGE);
  if (m_hWnd) Invalidate(FALSE);
}

// Sends no notification and repaints only when the model returns true.
void CODListBox::SetSel(int nIndex, BOOL bSelect) {
  if (m_model.SetSel(nIndex, bSelect != FALSE) && m_hWnd) Invalidate(FALSE);
}

void CODListBox::Notify(WORD nCode) {
  // The message is sent, not posted: the parent has handled it before this returns. Callers
  // therefore update the model first, so that the parent reads the new selection.
  HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!hParent) return;
  ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), LPARAM(m_hWnd));
}

// ---- scrolling -------------------------------------------------------------------------------

int CODListBox::GetScrollPos32(int nBar, BOOL bTrack) {
  SCROLLINFO si = {};
  // The tracking position follows the thumb while it is dragged, whereas SIF_POS gives the
  // position last set.
  const UINT nMask = bTrack ? SIF_TRACKPOS : SIF_POS;
  si.fMask = nMask;
  if (!GetScrollInfo(nBar, &si, nMask)) return 0;
  return bTrack ? si.nTrackPos : si.nPos;
}

// Changes the position alone, leaving range and page as they are, and returns the position before
// the change.
int CODListBox::SetScrollPos32(int nBar, int nPos, BOOL bRedraw) {
  const int nOld = GetScrollPos32(nBar);
  SCROLLINFO si = {};
  si.fMask = SIF_POS;
  si.nPos = nPos;
  SetScrollInfo(nBar, &si, bRedraw);
  return nOld;
}

void CODListBox::SetTopIndex(int nIndex) {
  // A negative index means the first item.
  int nPos = m_model.GetItemTop(std::max(nIndex, 0));
  // A container whose vertical bar is hidden keeps the list at its top.
  if (CSBContainerWnd* pContainer = m_hWnd ? ODGetSBContainer(::GetParent(m_hWnd)) : nullptr) {
    CODScrollBarCtrl* pBar = pContainer->GetScrollBarCtrl(SB_VERT);
    if (!pBar || !pBar->GetSafeHwnd() || !(pBar->GetStyle() & WS_VISIBLE)) nPos = 0;
  }
  if (!m_hWnd) return;
  SetScrollPos32(SB_VERT, nPos, TRUE);
  Invalidate(FALSE);
}

// The items' own extent, also right after creation (not the item height by
// nothing): a list of any length scrolls to its last item.
void CODListBox::UpdateScrollSizes() {
  // Has to follow any change to the item count, the heights or the item width. An item width of 0
  // asks for no horizontal extent.
  if (!m_hWnd) return;
  SetScrollSizes(MM_TEXT, SIZE{m_nItemWidth, m_model.GetTotalHeight()}, m_pageSize, m_lineSize);
}

void CODListBox::ScrollMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hFrom = HWND(lParam);
  const UINT nCode = LOWORD(wParam);
  // Positions past 16 bits come from the thumb's 32-bit tracking position.
  if (nCode == SB_THUMBTRACK && !(hFrom && ::IsChild(m_hWnd, hFrom))) {
    const int nBar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    // OnScroll takes the horizontal code in the low byte and the vertical one in the high byte,
    // with 0xFF for the axis that does not move.
    const UINT nScroll = message == WM_HSCROLL ? MAKEWORD(nCode, 0xFF) : MAKEWORD(0xFF, nCode);
    // The message itself has 16 bits for the position, so 70000 would arrive as 4464.
    OnScroll(nScroll, UINT(GetScrollPos32(nBar, TRUE)), TRUE);
    return;
  }
  CODScrollCtrl::WindowProc(message, wParam, lParam);
}

// ---- looks ------------------------------------------------------------------------------------

BOOL CODListBox::SetImageStrip(HBITMAP hStrip, int nFrameWidth) {
  // The old strip goes first, so a failure below leaves the list without images. A null strip is
  // the way to remove them and counts as success.
  m_pStrip.reset();
  // This only marks the window for painting; the new strip is in place by the time the paint
  // message is handled.
  if (m_hWnd) Invalidate(FALSE);
  if (!hStrip) return TRUE;
  auto pStrip = std::make_unique<CZQSpriteSheet>();
  pStrip->m_pSurface = std::make_unique<CZQDibSurface>();
  // The width test also guards the division that gives the frame count.
  if (nFrameWidth <= 0 || !pStrip->m_pSurface->CreateFromBitmap(hStrip)) return FALSE;
  pStrip->m_nFrameWidth = nFrameWidth;
  pStrip->m_nFrameHeight = pStrip->m_pSurface->GetHeight();
  // A remainder is ignored: a strip 100 wide with frames of 16 has 6 frames.
  pStrip->m_nFrameCount = pStrip->m_pSurface->GetWidth() / nFrameWidth;
  m_pStrip = std::move(pStrip);
  return TRUE;
}

void CODListBox::SetItemWidth(int nWidth) {
  // 0 or less makes the items as wide as the client area.
  m_nItemWidth = std::max(nWidth, 0);
  UpdateScrollSizes();
  if (m_hWnd) Invalidate(FALSE);
}

void CODListBox::SetTextIndent(int nIndent) {
  m_nTextIndent = nIndent;
  if (m_hWnd) Invalidate(FALSE);
}

// ---- measuring ---------------------------------------------------------------------------------

void CODListBox::MeasureOne(int nIndex) {
  // The owner is given the client width and a height of 0, which stays 0 if it does not answer.
  MEASUREITEMSTRUCT mis = {ODT_LISTBOX, UINT(GetDlgCtrlID()), UINT(nIndex), UINT(ClientWidth()),
                           0,           GetItemData(nIndex)};
  MeasureItem(&mis);
  m_model.SetMeasuredHeight(nIndex, int(mis.itemHeight));
}

void CODListBox::MeasureAll() {
  // Clears all heights before the first question, so heights for the old width are not mixed with
  // new ones while the owner answers.
  for (int i = 0; i < GetCount(); ++i) m_model.SetMeasuredHeight(i, 0);
  for (int i = 0; i < GetCount(); ++i) MeasureOne(i);
}

void CODListBox::Resized() {
  // Item heights depend on the width the owner was given, so an unchanged width needs no new
  // measuring.
  if (!(GetStyle() & LBS_OWNERDRAWVARIABLE) || ClientWidth() == m_nMeasuredWidth) return;
  // Stored before the work starts: updating the scroll sizes can resize the client area and bring
  // another WM_SIZE, which then returns at once if the width is the same.
  m_nMeasuredWidth = ClientWidth();
  MeasureAll();
  RECT rc;
  GetClientRect(&rc);
  m_pageSize = CSize(rc.right, rc.bottom);
  UpdateScrollSizes();
}

// ---- drawing -----------------------------------------------------------------------------------

bool CODListBox::IsOwnerDraw() const { return (GetStyle() & kOwnerDrawStyles) != 0; }

void CODListBox::OnDraw(HDC hDC) {
  if (!m_bRedraw) return;
  // Mode and text colour are saved because drawing an item changes them, and the DC is handed back
  // as it came.
  const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF crOldText = ::GetTextColor(hDC);
  const RECT visible = VisibleArea();
  if (IsOwnerDraw())
    DrawOwnerItems(hDC, visible);
  else
    DrawItems(hDC, visible);
  ::SetTextColor(hDC, crOldText);
  ::SetBkMode(hDC, nOldMode);
}

void CODListBox::DrawOwnerItems(HDC hDC, const RECT& visible) {
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = UINT(GetDlgCtrlID());
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = m_hWnd;
  dis.hDC = hDC;
  dis.rcItem = visible;
  // The first call covers the whole visible area and lets the owner paint the background. itemID
  // is still 0 here, so itemAction is what tells this call from the one for item 0.
  DrawItem(&dis);
  // A negative answer from GetFirstVisible is raised to 0; in an empty list the loop does not run.
  for (int i = std::max(GetFirstVisible(), 0); i < GetCount(); ++i) {
    // Fills rcItem as well. Items lie one below the other, so the first one out of view ends the
    // loop.
    if (!IsItemVisible(i, &dis.rcItem, TRUE)) break;
    dis.itemID = UINT(i);
    dis.itemAction = ODA_SELECT;
    dis.itemData = GetItemData(i);
    dis.itemState =
        (m_model.IsSelected(i) ? ODS_SELECTED : 0) | (i == m_model.GetHot() ? ODS_HOTLIGHT : 0);
    DrawItem(&dis);
  }
}

void CODListBox::DrawItems(HDC hDC, const RECT& visible) {
  // The plain colour is used only if DrawBackground reports that it painted nothing.
  if (!DrawBackground(hDC, visible)) Fill(hDC, visible, GetColor(ODListBoxColor::kNormalBk));
  HFONT hFont = ::CreateFontIndirectA(&m_font);
  // The old font is put back before the new one is deleted, since GDI must not delete an object
  // still selected into a DC.
  const HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
  for (int i = std::max(GetFirstVisible(), 0); i < GetCount(); ++i) {
    RECT rc;
    if (!IsItemVisible(i, &rc, TRUE)) break;
    DrawOneItem(hDC, i, rc);
  }
  ::SelectObject(hDC, hOldFont);
  ::DeleteObject(hFont);
}

void CODListBox::DrawOneItem(HDC hDC, int nIndex, const RECT& rcItem) {
  // The pointer is not tested: DrawItems passes only indexes that IsItemVisible has accepted, so
  // the item exists.
  const CODListBoxItem& item = *m_model.GetItem(nIndex);
  RECT rcText = rcItem;
  rcText.left += m_nTextIndent;
  RECT rcFill = rcText;
  if ((item.nFlags & OD_LBIF_IMAGE) && m_pStrip) {
    // A selected item's image takes on the selection colour.
    const UINT nFlags = item.IsSelected() ? UINT(CZQSpriteSheet::DRAW_TINT_LIGHT) : 0u;
    m_pStrip->m_crTint = GetColor(ODListBoxColor::kSelBk);
    m_pStrip->DrawFrame(hDC, item.nImage, rcText.left, rcText.top, nFlags);
    // The fill starts to the right of the image so as not to cover it. With indent 4 and a frame
    // of 16 the image is at 4, the fill starts at 20 and the text at 22; for other image positions
    // the text starts at 4, over the image.
    rcFill.left = rcText.left + m_pStrip->m_nFrameWidth;
    if (item.imagePos == ODListBoxImagePos::kLeft) rcText.left = rcFill.left + kImageTextGap;
  }
  // An item without text ends here and keeps the list background around its image.
  if (!(item.nFlags & OD_LBIF_TEXT)) return;
  // Only the hot item shows the selection colours.
  const bool bHot = nIndex == m_model.GetHot();
  Fill(hDC, rcFill, GetColor(bHot ? ODListBoxColor::kSelBk : ODListBoxColor::kNormalBk));
  ::SetTextColor(hDC, GetColor(bHot ? ODListBoxColor::kSelText : ODListBoxColor::kNormalText));
  ::SetBkMode(hDC, TRANSPARENT);
  ::DrawTextA(hDC, item.strText.c_str(), int(item.strText.size()), &rcText,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- input
// ---------------------------------------------------------------------------------------

void CODListBox::ClickAt(UINT nFlags, CPoint pt) {
  ::SetFocus(m_hWnd);
  // A click beside the items finds kNone: it takes the focus but leaves the selection alone and
  // sends nothing.
  const int n = ItemFromPoint(pt.x, pt.y);
  if (n != CODListBoxModel::kNone) {
    m_model.Click(n, SelMode(), (nFlags & MK_CONTROL) != 0, (nFlags & MK_SHIFT) != 0);
    if (m_bNotify) {
      // Both go out for every click on an item, ODLBN_CLICK first, even if the selection stays the
      // same.
      Notify(ODLBN_CLICK);
      Notify(LBN_SELCHANGE);
    }
  }
  Invalidate(FALSE);
}

// Mouse moves come in quick succession, so the list repaints only when the model returns true. The
// parent is not notified of hovering.
void CODListBox::HoverAt(CPoint pt) {
  // Only a single selection follows the mouse: a multiple one stays as clicked.
  if (m_model.Hover(ItemFromPoint(pt.x, pt.y), SelMode() == ODListBoxSelMode::kSingle))
    Invalidate(FALSE);
}

void CODListBox::KeyDown(UINT nKey) {
  // The keys held for a Ctrl- or Shift-click must not undo a multiple selection.
  if (SelMode() != ODListBoxSelMode::kSingle && (nKey == VK_CONTROL || nKey == VK_SHIFT)) return;
  const ODListBoxKey key = nKey == VK_UP     ? ODListBoxKey::kUp
                           : nKey == VK_DOWN ? ODListBoxKey::kDown
                                             : ODListBoxKey::kOther;
  // The model moves first, then the list scrolls, and the parent is told last, when both are up to
  // date.
  const ODListBoxKeyMove move = m_model.Key(key);
  // An item that shows even in part does not make the list scroll.
  if (move.nNew != CODListBoxModel::kNone && !IsItemVisible(move.nNew, nullptr, TRUE)) {
    // Two items' height per key press: with items 12 high the list moves by 24. The first and last
    // items are reached directly instead, by position 0 and by the item's own top.
    const int nStep = 2 * m_model.GetItemHeight(move.nNew);
    int nPos = GetScrollPos32(SB_VERT);
    if (move.nNew == 0)
      nPos = 0;
    else if (move.nNew == GetCount() - 1)
      nPos = m_model.GetItemTop(move.nNew);
    else if (key == ODListBoxKey::kUp)
      nPos -= nStep;
    else if (key == ODListBoxKey::kDown)
      nPos += nStep;
    SetScrollPos32(SB_VERT, nPos, TRUE);
  }
  Invalidate(FALSE);
  if (move.bMoved && m_bNotify) Notify(LBN_SELCHANGE);
}

LRESULT CODListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep the sign: with the mouse captured, a point left of or above the window
  // arrives as 0xFFFB and must read as -5.
  const CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
  switch (message) {
    case WM_CREATE:
      // A result of -1 makes Windows give up the creation, so OnCreated must not run then.
      if (CODScrollCtrl::WindowProc(message, wParam, lParam) == -1) return -1;
      return OnCreated();
    case WM_ERASEBKGND:
      // Reports the background as erased without painting it, which avoids flicker; OnDraw paints
      // the background itself.
      return TRUE;
    case WM_GETDLGCODE:
      // Without this flag a dialog would use the arrow keys to move between controls and KeyDown
      // would not see them.
      return CODScrollCtrl::WindowProc(message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      CODScrollCtrl::WindowProc(message, wParam, lParam);
      ClickAt(UINT(wParam), pt);
      return 0;
    case WM_LBUTTONDBLCLK:
      // With CS_DBLCLKS this message replaces the second WM_LBUTTONDOWN, so ClickAt does not run
      // for the second press.
      if (m_bNotify) Notify(LBN_DBLCLK);
      break;
    case WM_MOUSEMOVE:
      CODScrollCtrl::WindowProc(message, wParam, lParam);
      HoverAt(pt);
      return 0;
    case WM_KEYDOWN:
      CODScrollCtrl::WindowProc(message, wParam, lParam);
      KeyDown(UINT(wParam));
      return 0;
    case WM_SIZE: {
      // The base class handles the new size first; its result is what gets returned, whatever
      // Resized does.
      const LRESULT r = CODScrollCtrl::WindowProc(message, wParam, lParam);
      Resized();
      return r;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollMessage(message, wParam, lParam);
      return 0;
    default:
      break;
  }
  return CODScrollCtrl::WindowProc(message, wParam, lParam);
}

LRESULT CODListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    // The settings have to be loaded before ApplyThemeColors copies them, or the list would keep
    // the old colours. The message then goes on to the base class as usual.
    LoadThemeSettings();
    ApplyThemeColors();
  }
  return CODScrollCtrl::DefWindowProc(message, wParam, lParam);
}
