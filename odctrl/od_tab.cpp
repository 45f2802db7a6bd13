/*
 * Paints a tab control from the theme's values and covers its native overflow arrows with two
 * skinned buttons. Inserting a tab or resizing lets the native control work first, then looks for
 * its up-down child and subclasses it once. A click on a skinned button becomes a mouse click on
 * the native arrow beneath, and the position change that follows passes through the spin's model,
 * which can refuse it. On a theme change the shared settings are reloaded before the control
 * copies them, takes its body image again and gives the buttons new faces.
 */
#include "odctrl/od_tab.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include <commctrl.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CODFlipSpin, CWnd)
IMPLEMENT_DYNAMIC(CODTabCtrl, CTabCtrl)

namespace {

constexpr int kEscapementVertical = 900;

// Draws the top, left and right edges, one pixel each, and leaves the bottom open; DrawMainBorder
// adds the body's bottom line itself.
void Frame(HDC hDC, const RECT& rc, COLORREF cr) {
  ODFillSolid(hDC, {rc.left, rc.top, rc.right, rc.top + 1}, cr);
  ODFillSolid(hDC, {rc.left, rc.top, rc.left + 1, rc.bottom}, cr);
  ODFillSolid(hDC, {rc.right - 1, rc.top, rc.right, rc.bottom}, cr);
}

}  // namespace

// ---- the spin ------------------------------------------------------------------

BOOL CODFlipSpin::Attach(HWND hUpDown) {
  // On failure the caller's m_bSpinReplaced stays FALSE, so the next insert or resize tries again.
  if (!SubclassWindow(hUpDown)) return FALSE;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODFlipSpin", kODPropCtrlValue + 1);
  RECT rc = {};
  // Both buttons start with an empty rectangle; PlaceButtons gives them their halves once they
  // exist.
  m_first.Create("", ODButtonKind::kPush, rc, this, kIdFirst);
  m_second.Create("", ODButtonKind::kPush, rc, this, kIdSecond);
  ApplyTheme();
  PlaceButtons();
  return TRUE;
}

void CODFlipSpin::ApplyTheme() {
  const ODTabCtrlSettings& s = g_odTabCtrl;
  if (GetStyle() & UDS_HORZ) {
    m_first.SetFaceImages(s.nFlipLeftOutImage, s.nFlipLeftInImage);
    m_second.SetFaceImages(s.nFlipRightOutImage, s.nFlipRightInImage);
  } else {
    m_first.SetFaceImages(s.nFlipTopOutImage, s.nFlipTopInImage);
    m_second.SetFaceImages(s.nFlipBottomOutImage, s.nFlipBottomInImage);
  }
}

RECT CODFlipSpin::HalfOf(UINT nId) const {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  ODHalf first{}, second{};
  ODSplitSpin(rc.left, rc.top, rc.right, rc.bottom, (GetStyle() & UDS_HORZ) != 0, first, second);
  // Any id other than kIdFirst yields the second half.
  const ODHalf& half = nId == kIdFirst ? first : second;
  return RECT{half.nLeft, half.nTop, half.nRight, half.nBottom};
}

void CODFlipSpin::PlaceButtons() {
  for (UINT nId : {UINT(kIdFirst), UINT(kIdSecond)}) {
    CODButton& button = nId == kIdFirst ? m_first : m_second;
    const RECT rc = HalfOf(nId);
    // A move can arrive when a button has no window, so each one is checked.
    if (button.GetSafeHwnd())
      ::MoveWindow(button, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  }
}

void CODFlipSpin::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  PlaceButtons();
}

BOOL CODFlipSpin::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY) {
    const NMUPDOWN* pNm = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (pNm && pNm->hdr.code == UDN_DELTAPOS) {
      // The control's own position replaces the model's before the check, so the limits are tested
      // from where the control stands. A nonzero result makes the up-down control drop the change.
      m_model.SetPos(pNm->iPos);
      *pResult = m_model.OnDeltaPos(pNm->iDelta);
      if (*pResult == 0) Invalidate(FALSE);
      return TRUE;
    }
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// The buttons are children of the spin, so their clicks arrive here rather than at the tab
// control.
BOOL CODFlipSpin::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (nId == kIdFirst || nId == kIdSecond)) {
    OnFlipButton(nId);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// The native arrow under the cursor does the work; a click that did not come
// from the mouse over the button (a key) acts on the middle of its half.
void CODFlipSpin::OnFlipButton(UINT nId) {
  const RECT half = HalfOf(nId);
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  if (!::PtInRect(&half, pt))
    pt = POINT{(half.left + half.right) / 2, (half.top + half.bottom) / 2};
  // The messages go to the spin's own window in its client coordinates, where the native arrow
  // lies. The release must follow the press, or the up-down control would go on repeating the
  // step.
  SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

void CODFlipSpin::OnLButtonUp(UINT nFlags, CPoint point) {
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  CWnd::OnLButtonUp(nFlags, point);
}

// ---- the tab control -------------------------------------------------------------

CODTabCtrl::~CODTabCtrl() {
  // The window goes while the members its message handlers use still exist; in the base destructor
  // they would already be gone.
  if (m_hWnd) DestroyWindow();
  if (m_hBodyImage) ::DeleteObject(m_hBodyImage);
}

void CODTabCtrl::LoadImages() {
  m_look = g_odTabCtrl;
  m_crBack = m_look.crBackTab;
  // The bitmap is owned, so the old one is deleted before a theme change replaces it.
  if (m_hBodyImage) ::DeleteObject(m_hBodyImage);
  // A zero image number leaves the handle null, and DrawMainBorder then fills the body with
  // crSelTab instead.
  m_hBodyImage = m_look.nDefBkImage ? ODThemeGetImage(m_look.nDefBkImage, kODImageType) : nullptr;
}

BOOL CODTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The arrows the control makes when its tabs overflow are of this class.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&icc);
  // WS_CLIPCHILDREN keeps the tab painting from running over the arrows, which are a child window.
  if (!CTabCtrl::Create(dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID)) return FALSE;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODTabCtrl", kODPropCtrlValue + 1);
  // Sent through WindowProc, which records the font in m_font; without it OnPaint would start from
  // an empty LOGFONT.
  SendMessage(WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)));
  LoadImages();
  return TRUE;
}

void CODTabCtrl::LoadThemeSettings() { ODTabCtrlSettings::LoadThemeSettings(); }

LRESULT CODTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    // The order matters: LoadImages copies g_odTabCtrl, and the spin's ApplyTheme reads it
    // directly, so the shared settings must be fresh before either runs.
    LoadThemeSettings();
    LoadImages();
    if (m_bSpinReplaced) m_spin.ApplyTheme();
    Invalidate(TRUE);
    return CTabCtrl::WindowProc(message, wParam, lParam);
  }
  if (message == WM_SETFONT) {
    // The tabs are laid out for the font the control is given: painted in it too.
    LOGFONTA lf = {};
    // A null font handle, or one GetObject cannot read, leaves the previous description in place.
    if (wParam && ::GetObjectA(HGDIOBJ(wParam), sizeof lf, &lf)) m_font = lf;
  }
  if (message == TCM_INSERTITEMA || message == TCM_INSERTITEMW || message == WM_SIZE) {
    // The base call comes first because the native control makes its arrows while handling these
    // messages; a search before it would miss them.
    const LRESULT r = CTabCtrl::WindowProc(message, wParam, lParam);
    SubclassSpin();
    return r;
  }
  return CTabCtrl::WindowProc(message, wParam, lParam);
}

void CODTabCtrl::SubclassSpin() {
  if (m_bSpinReplaced) return;
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    char szClass[32] = "";
    ::GetClassNameA(h, szClass, sizeof szClass);
    // The arrows are recognised by window class alone, and the search ends at the first match
    // whether or not Attach succeeds.
    if (std::strcmp(szClass, UPDOWN_CLASSA) == 0) {
      m_bSpinReplaced = m_spin.Attach(h);
      return;
    }
  }
}

void CODTabCtrl::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  {
    // The inner block makes the memory DC go before EndPaint releases the DC it was built on.
    CODMemDC mem(hDC, &client, FALSE);
    ODFillSolid(mem.m_hDC, client, m_crBack);
    LOGFONTA lf = m_font;
    const bool bVertical = (GetStyle() & TCS_VERTICAL) != 0;
    // Escapement is in tenths of a degree, so 900 turns the text by 90 degrees for vertical tabs.
    if (bVertical) lf.lfEscapement = lf.lfOrientation = kEscapementVertical;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    const HGDIOBJ hOldFont = ::SelectObject(mem.m_hDC, hFont);
    const UINT uOldAlign = bVertical ? ::SetTextAlign(mem.m_hDC, TA_RIGHT) : 0;

    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_TAB;
    dis.CtlID = UINT(GetDlgCtrlID());
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = m_hWnd;
    dis.hDC = mem.m_hDC;
    RECT display = client;
    AdjustRect(FALSE, &display);
    dis.rcItem = client;
    // The body starts two pixels above the display area: with display.top at 24 it runs from 22 to
    // the client's bottom. It is drawn first, so the tabs lie over it.
    dis.rcItem.top = display.top - 2;
    DrawMainBorder(&dis);
    const int nCount = GetItemCount();
    const int nSel = GetCurSel();
    // One DRAWITEMSTRUCT serves the whole pass, so the item, state and rectangle are set anew for
    // each tab.
    for (const ODTabPaint& tab : ODTabPaintOrder(nCount, nSel)) {
      dis.itemID = UINT(tab.nItem);
      dis.itemState = tab.bSelected ? ODS_SELECTED : 0;
      GetItemRect(tab.nItem, &dis.rcItem);
      DrawItem(&dis);
      DrawItemBorder(&dis);
    }
    if (bVertical) ::SetTextAlign(mem.m_hDC, uOldAlign);
    ::SelectObject(mem.m_hDC, hOldFont);
    ::DeleteObject(hFont);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CODTabCtrl::DrawMainBorder(LPDRAWITEMSTRUCT lpDIS) {
  const RECT& rc = lpDIS->rcItem;
  if (m_hBodyImage)
    ODDrawBitmap(lpDIS->hDC, rc, m_hBodyImage, OD_BITMAP_TILE);
  else
    ODFillSolid(lpDIS->hDC, rc, m_look.crSelTab);
  Frame(lpDIS->hDC, rc, m_look.crBorder);
  ODFillSolid(lpDIS->hDC, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, m_look.crBorder);
}

void CODTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
  RECT rc = lpDIS->rcItem;
  // The selected tab grows by two pixels on each side, then gives one back at the bottom:
  // 10,2,60,20 becomes 8,0,62,21.
  if (bSelected) ::InflateRect(&rc, 2, 2), rc.bottom -= 1;
  ODFillSolid(lpDIS->hDC, rc, bSelected ? m_look.crSelTab : m_look.crBackTab);
  // Starts empty, so that no text is drawn if GetItem fails.
  char szText[128] = "";
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = szText;
  item.cchTextMax = sizeof szText;
  GetItem(int(lpDIS->itemID), &item);
  ::SetBkMode(lpDIS->hDC, TRANSPARENT);
  ::SetTextColor(lpDIS->hDC, bSelected ? m_look.crTabText : m_look.crBackTabText);
  if (GetStyle() & TCS_VERTICAL)
    ::TextOutA(lpDIS->hDC, rc.left + 2, rc.top + 4, szText, int(std::strlen(szText)));
  else
    ::DrawTextA(lpDIS->hDC, szText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CODTabCtrl::DrawItemBorder(LPDRAWITEMSTRUCT lpDIS) {
  RECT rc = lpDIS->rcItem;
  // Grows the selected tab's outline as DrawItem grows its fill, but keeps the last bottom row;
  // the two amounts must change together.
  if (lpDIS->itemState & ODS_SELECTED) ::InflateRect(&rc, 2, 2);
  Frame(lpDIS->hDC, rc, m_look.crBorder);
}
