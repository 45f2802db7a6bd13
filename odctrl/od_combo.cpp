// The combo boxes and their drop-downs.
#include "odctrl/od_combo.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "afx/module.h"

#include <commctrl.h>

#include <new>

namespace {

constexpr DWORD kDropListStyles = ODLS_SINGLESEL | ODLS_SHOWSELALWAYS;

LPCSTR PopupClass() { return AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorA(nullptr, IDC_ARROW)); }

// Switches a list box's notices off for as long as it lives.
class CQuietListBox {
 public:
  explicit CQuietListBox(CODListBox& list) : m_list(list), m_bNotify(list.GetNotify()) {
    list.SetNotify(FALSE);
  }
  ~CQuietListBox() { m_list.SetNotify(m_bNotify); }
  CQuietListBox(const CQuietListBox&) = delete;
  CQuietListBox& operator=(const CQuietListBox&) = delete;
  // Whether the list box told its parent of changes before.
  BOOL WasNotifying() const { return m_bNotify; }

 private:
  CODListBox& m_list;
  BOOL m_bNotify;
};

// The window whose caption should stay active while a drop-down has the focus.
HWND CaptionOwner(HWND hCombo) {
  HWND hParent = ::GetParent(hCombo);
  if (!hParent) return nullptr;
  HWND hOwner = ::GetWindow(hParent, GW_OWNER);
  return hOwner ? hOwner : ::GetAncestor(hParent, GA_ROOT);
}

}  // namespace

// ---- the drop button --------------------------------------------------------------------

void CODComboDropButton::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
  // Only a pressed button holds the capture; asked before the release frees it.
  const bool bComplete = ::GetCapture() == m_hWnd && ReleasedOnTheFace(point);
  Default();
  if (bComplete)
    ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                   LPARAM(m_hWnd));
}

bool CODComboDropButton::ReleasedOnTheFace(CPoint point) const {
  HWND hCombo = ::GetParent(m_hWnd);
  if (!hCombo || (::GetWindowLongA(hCombo, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) return false;
  RECT rcButton, rcFace;
  ::GetClientRect(m_hWnd, &rcButton);
  // Released on the button itself, the button clicks by itself.
  if (::PtInRect(&rcButton, point)) return false;
  POINT pt = point;
  ::MapWindowPoints(m_hWnd, hCombo, &pt, 1);
  ::GetClientRect(hCombo, &rcFace);
  return ::PtInRect(&rcFace, pt) != FALSE;
}

// ---- the combo ---------------------------------------------------------------------------

CODComboBase::~CODComboBase() {
  if (m_hWnd) DestroyWindow();
  for (HBITMAP h : {m_hButtonOut, m_hButtonIn}) {
    if (h) ::DeleteObject(h);
  }
}

void CODComboBase::SetDropButtonImages(int nOutId, int nInId) {
  for (HBITMAP* p : {&m_hButtonOut, &m_hButtonIn}) {
    if (*p) ::DeleteObject(*p);
    *p = nullptr;
  }
  if (nOutId) m_hButtonOut = ODThemeGetImage(nOutId, kODImageType);
  if (nInId) m_hButtonIn = ODThemeGetImage(nInId, kODImageType);
  if (HWND hButton = GetDropButton()) ::InvalidateRect(hButton, nullptr, FALSE);
}

void CODComboBase::DrawDropButton(const DRAWITEMSTRUCT& dis) const {
  const bool bPressed = (dis.itemState & ODS_SELECTED) != 0;
  HBITMAP hFace = bPressed ? m_hButtonIn : m_hButtonOut;
  if (hFace) {
    ODDrawBitmap(dis.hDC, dis.rcItem, hFace, OD_BITMAP_STRETCH);
    return;
  }
  RECT rc = dis.rcItem;
  ::DrawFrameControl(dis.hDC, &rc, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (bPressed ? DFCS_PUSHED : 0));
}

BOOL CODComboBase::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID,
                          int nDropHeight) {
  LPCSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  if (!CreateEx(0, pszClass, "", dwStyle | WS_CLIPCHILDREN, rect, pParent, nID)) return FALSE;
  LoadLooks();
  m_nDropHeight = nDropHeight;
  m_nDropWidth = rect.right - rect.left;
  // LoadLooks has given the edit box its background colour already.
  CODEdit* pEdit = GetEdit();
  if (!pEdit->Create(WS_CHILD | ES_AUTOHSCROLL, RECT{0, 0, 1, 1}, this, 0)) return FALSE;
  // A drop-down list shows its text in the face: the edit box keeps it unseen.
  if (IsDropDownList()) pEdit->ShowWindow(SW_HIDE);
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 1, 1}, this,
                       kODComboDropButtonId))
    return FALSE;
  RECT rc;
  GetClientRect(&rc);
  LayOut(rc.right, rc.bottom);
  return CreateDropDown();
}

void CODComboBase::LayOut(int cx, int cy) {
  if (HWND hButton = GetDropButton())
    ::MoveWindow(hButton, cx - m_nButtonWidth, 0, m_nButtonWidth, cy, TRUE);
  if (HWND hEdit = GetEdit()->GetSafeHwnd())
    ::MoveWindow(hEdit, 0, 0, std::max(cx - m_nButtonWidth, 0), cy, TRUE);
}

bool CODComboBase::EditIsPassword() {
  const CODEdit* pEdit = GetEdit();
  return !pEdit->GetSafeHwnd() || pEdit->GetModel().GetStyle().bPassword;
}

void CODComboBase::RepaintEdit() {
  if (HWND hEdit = GetEdit()->GetSafeHwnd()) ::InvalidateRect(hEdit, nullptr, TRUE);
}

void CODComboBase::SetBackColor(COLORREF cr) {
  m_crBack = cr;
  GetEdit()->SetBkgndColor(cr);
}

RECT CODComboBase::DropRect() const {
  RECT rc;
  ::GetWindowRect(m_hWnd, &rc);
  RECT out = {rc.left, rc.bottom, rc.left + m_nDropWidth, rc.bottom + m_nDropHeight};
  if (rc.bottom + m_nDropHeight > ::GetSystemMetrics(SM_CYSCREEN))
    out = RECT{out.left, rc.top - m_nDropHeight, out.right, rc.top};
  if (rc.left + m_nDropWidth > ::GetSystemMetrics(SM_CXSCREEN))
    out = RECT{rc.right - m_nDropWidth, out.top, rc.right, out.bottom};
  return out;
}

void CODComboBase::Notify(WORD nCode) {
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent)
    ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), LPARAM(m_hWnd));
}

void CODComboBase::MarkClosed(bool bOk) {
  if (!m_bDropped) return;
  m_bDropped = FALSE;
  Notify(bOk ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Notify(CBN_CLOSEUP);
}

void CODComboBase::Toggle() {
  CWnd* pDrop = GetDropDown();
  if (m_bDropped) {
    pDrop->ShowWindow(SW_HIDE);
    MarkClosed(true);
  } else {
    const RECT rc = DropRect();
    OnOpening();
    ::SetWindowPos(pDrop->GetSafeHwnd(), HWND_NOTOPMOST, rc.left, rc.top, rc.right - rc.left,
                   rc.bottom - rc.top, SWP_SHOWWINDOW);
    if (HWND hOwner = CaptionOwner(m_hWnd)) {
      ::SendMessageA(hOwner, WM_NCACTIVATE, TRUE, 0);
      ::SendMessageA(hOwner, WM_SETREDRAW, TRUE, 0);
    }
    m_bDropped = TRUE;
    OnOpened();
    Notify(CBN_DROPDOWN);
  }
  RepaintEdit();
}

void CODComboBase::TakeText(const std::string& text) {
  GetEdit()->SetText(text.c_str());
  if (IsDropDownList()) Invalidate(FALSE);
  Notify(CBN_SELCHANGE);
}

void CODComboBase::DrawFace(HDC hDC, const RECT& rc) {
  const std::string& strText = GetEdit()->GetModel().GetText();
  RECT rcText = {rc.left + 3, rc.top, rc.right - m_nButtonWidth - 2, rc.bottom};
  ::SetTextColor(hDC, ::GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  ::DrawTextA(hDC, strText.c_str(), int(strText.size()), &rcText,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  ::SelectObject(hDC, hOld);
}

BEGIN_MESSAGE_MAP(CODComboBase, CODNcMgrWnd)
  ON_BN_CLICKED(kODComboDropButtonId, OnDropButton)
  ON_MESSAGE(CB_GETCURSEL, OnGetCurSel)
  ON_MESSAGE(CB_SETCURSEL, OnSetCurSel)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_DRAWITEM, OnDrawItemMsg)
  ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMsg)
END_MESSAGE_MAP()

LRESULT CODComboBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    LoadLooks();
    Invalidate(TRUE);
  }
  return CODNcMgrWnd::WindowProc(message, wParam, lParam);
}

void CODComboBase::OnDropButton() { Toggle(); }

void CODComboBase::OnSetFocus(CWnd* /*pOldWnd*/) {
  Notify(CBN_SETFOCUS);
  Default();
  HWND hEdit = GetEdit()->GetSafeHwnd();
  // A drop-down list keeps its edit box hidden: there the focus would take no keys
  // and show no caret, so it stays with the combo.
  if (::GetFocus() != GetDropButton() && hEdit && ::IsWindowVisible(hEdit)) ::SetFocus(hEdit);
}

void CODComboBase::OnKillFocus(CWnd* /*pNewWnd*/) {
  Default();
  Notify(CBN_KILLFOCUS);
  RepaintEdit();
}

void CODComboBase::OnLButtonDown(UINT nFlags, CPoint /*point*/) {
  // The button takes the press and the capture; its release on the face clicks it
  // all the same (CODComboDropButton).
  HWND hButton = GetDropButton();
  if (!m_bDropped && IsDropDownList() && hButton)
    ::SendMessageA(hButton, WM_LBUTTONDOWN, WPARAM(nFlags), 0);
  Default();
}

void CODComboBase::OnSize(UINT /*nType*/, int cx, int cy) {
  Default();
  RECT rcWindow;
  GetWindowRect(&rcWindow);
  m_nDropWidth = rcWindow.right - rcWindow.left;
  LayOut(WORD(cx), WORD(cy));
}

BOOL CODComboBase::OnEraseBkgnd(CDCHandle* /*pDC*/) { return TRUE; }

void CODComboBase::OnPaint() {
  PAINTSTRUCT ps;
  HDC hTarget = ::BeginPaint(m_hWnd, &ps);
  RECT rc;
  GetClientRect(&rc);
  {
    // Without a fill colour what lies there already shows through.
    CODMemDC mem(hTarget, &rc, m_crBack == CLR_INVALID);
    HDC hDC = mem.m_hDC;
    if (!DrawBackground(hDC, rc) && m_crBack != CLR_INVALID) {
      HBRUSH h = ::CreateSolidBrush(m_crBack);
      ::FillRect(hDC, &rc, h);
      ::DeleteObject(h);
    }
    ::SetBkMode(hDC, TRANSPARENT);
    if (IsDropDownList()) DrawFace(hDC, rc);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CODComboBase::OnGetCurSel(WPARAM /*wParam*/, LPARAM /*lParam*/) { return GetCurSel(); }

LRESULT CODComboBase::OnSetCurSel(WPARAM wParam, LPARAM /*lParam*/) {
  const int n = int(wParam);
  if (n < 0 || n >= GetItemCount()) return 0;
  const std::string text = SelectIndex(n);
  // Selected all the same, an item without text leaves the combo's text alone.
  if (!text.empty()) TakeText(text);
  return n;
}

LRESULT CODComboBase::OnGetText(WPARAM wParam, LPARAM lParam) {
  if (EditIsPassword()) return 0;
  return GetEdit()->GetModel().CopyOut(reinterpret_cast<char*>(lParam), int(wParam));
}

LRESULT CODComboBase::OnGetTextLength(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (EditIsPassword()) return 0;
  return GetEdit()->GetModel().GetLength();
}

LRESULT CODComboBase::OnSetText(WPARAM /*wParam*/, LPARAM lParam) {
  if (EditIsPassword()) return 0;
  // A text there is no memory for is refused, not thrown through the system.
  try {
    GetEdit()->SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (IsDropDownList()) Invalidate(FALSE);
  return 1;
}

LRESULT CODComboBase::OnDrawItemMsg(WPARAM wParam, LPARAM lParam) {
  auto* pDis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (pDis->hwndItem != GetDropButton()) {
    CODNcMgrWnd::OnDrawItem(int(wParam), pDis);
    return 0;
  }
  DrawDropButton(*pDis);
  return TRUE;
}

LRESULT CODComboBase::OnMouseActivateMsg(WPARAM /*wParam*/, LPARAM lParam) {
  POINT pt;
  // A press on the toggle of an open drop-down would take the focus from it, which
  // cancels it, and then open it again: it works the toggle at once instead.
  if (m_bDropped && HIWORD(lParam) == WM_LBUTTONDOWN && ::GetCursorPos(&pt) && IsToggleAt(pt)) {
    Toggle();
    return MA_ACTIVATEANDEAT;
  }
  return Default();
}

bool CODComboBase::IsToggleAt(POINT ptScreen) const {
  HWND hAt = ::WindowFromPoint(ptScreen);
  return hAt && (hAt == GetDropButton() || (hAt == m_hWnd && IsDropDownList()));
}

// ---- the list-box combo ------------------------------------------------------------------

void CODComboBox::LoadThemeSettings() { ODComboBoxSettings::LoadThemeSettings(); }

void CODComboBox::LoadLooks() {
  SetBackColor(g_odComboBox.crBk);
  SetDropButtonImages(g_odComboBox.nImageDropBtnOut, g_odComboBox.nImageDropBtnIn);
}

void CODComboBox::OnOpening() {
  if (List().GetCurSel() >= 0) List().SetTopIndex(List().GetCurSel());
}

std::string CODComboBox::SelectIndex(int nIndex) {
  bool bTold = false;
  {
    // Told of it, the drop-down would take the text itself, and the combo again.
    const CQuietListBox quiet(List());
    List().SetCurSel(nIndex);
    bTold = quiet.WasNotifying() != FALSE;
  }
  // What the drop-down does on the list box's notice: an open one closes, chosen.
  if (bTold && IsDropped()) {
    m_dropDown.ShowWindow(SW_HIDE);
    MarkClosed(true);
  }
  return List().GetText(nIndex);
}

// ---- the list-control combo ----------------------------------------------------------------

void CODComboList::LoadThemeSettings() { ODComboListSettings::LoadThemeSettings(); }

void CODComboList::LoadLooks() {
  SetBackColor(g_odComboList.crBk);
  SetDropButtonImages(g_odComboList.nImageDropBtnOut, g_odComboList.nImageDropBtnIn);
}

void CODComboList::OnOpened() {
  if (List().GetSafeHwnd()) ::SetFocus(List().GetSafeHwnd());
}

int CODComboList::GetCurSel() {
  if (!List().GetSafeHwnd()) return -1;
  return List().Model().GetFocusCell(nullptr);
}

std::string CODComboList::SelectIndex(int nIndex) {
  ODListModel& model = List().Model();
  model.SetFocusCell(nIndex, 0);
  const int nItem = model.GetItemAtRow(nIndex);
  model.SetItemState(nItem, ODLIS_SELECTED, ODLIS_SELECTED);
  return model.GetItemText(nItem, 0);
}

// ---- the drop-downs --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CODComboDropDown, CODNcMgrWnd)

BOOL CODComboDropDown::CreatePopup(CODComboBase* pOwner) {
  m_pOwner = pOwner;
  return CreateEx(WS_EX_TOOLWINDOW, PopupClass(), "", WS_POPUP | WS_BORDER, RECT{0, 0, 100, 100},
                  pOwner, 0);
}

void CODComboDropDown::Close(bool bOk) {
  ShowWindow(SW_HIDE);
  if (m_pOwner) m_pOwner->MarkClosed(bOk);
}

void CODComboDropDown::Cancel() {
  if (m_pOwner && IsWindowVisible()) Close(false);
}

bool CODComboDropDown::IsInside(HWND hWnd) const {
  return hWnd && (hWnd == m_hWnd || ::IsChild(m_hWnd, hWnd));
}

void CODComboDropDown::ListLostFocus(HWND hList, HWND hTo) {
  // A scroll bar would keep the focus where no loss of it is heard: the list takes it back.
  if (IsScrollBar(hTo)) {
    ::SetFocus(hList);
    return;
  }
  if (!IsInside(hTo)) Cancel();
}

bool CODComboDropDown::IsScrollBar(HWND hWnd) {
  for (int n : {0, 1}) {
    CODScrollBarCtrl* pBar = m_container.GetScrollBarCtrl(n);
    if (pBar && hWnd && pBar->GetSafeHwnd() == hWnd) return true;
  }
  return false;
}

BEGIN_MESSAGE_MAP(CODComboDropDown, CODNcMgrWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEWHEEL()
  ON_WM_KILLFOCUS()  // each drop-down's own
END_MESSAGE_MAP()

int CODComboDropDown::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CODNcMgrWnd::OnCreate(lpCreateStruct) == -1) return -1;
  RECT rc;
  GetClientRect(&rc);
  if (!m_container.Create(rc, this, 0, WS_CHILD | WS_VISIBLE) || !CreateList(rc)) return -1;
  return 0;
}

void CODComboDropDown::OnSize(UINT /*nType*/, int cx, int cy) {
  Default();
  if (m_container.GetSafeHwnd()) ::MoveWindow(m_container.GetSafeHwnd(), 0, 0, cx, cy, TRUE);
}

BOOL CODComboDropDown::OnEraseBkgnd(CDCHandle* /*pDC*/) { return TRUE; }

BOOL CODComboDropDown::OnMouseWheel(UINT nFlags, short zDelta, CPoint point) {
  if (!m_container.GetSafeHwnd()) return BOOL(Default());
  ::SendMessageA(m_container.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta),
                 MAKELPARAM(point.x, point.y));
  return TRUE;
}

// ---- the list-box drop-down ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CODComboLB, CODComboDropDown)

BOOL CODComboLB::Create(CODComboBox* pOwner) { return CreatePopup(pOwner); }

CODComboBox* CODComboLB::Owner() const { return static_cast<CODComboBox*>(m_pOwner); }

BOOL CODComboLB::CreateList(const RECT& rc) {
  if (!m_list.Create(WS_CHILD | WS_VISIBLE, rc, &m_container, 0)) return FALSE;
  m_container.SetChild(&m_list);
  return TRUE;
}

BOOL CODComboLB::PreTranslateMessage(MSG* pMsg) {
  bool bListHasTheKey = false;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    Close(false);
  } else if (pMsg->message == WM_KEYDOWN && m_pOwner && m_list.GetSafeHwnd()) {
    switch (pMsg->wParam) {
      case VK_RETURN:
        ChooseByEnter();
        break;
      case VK_UP:
      case VK_DOWN:
        SendMoveKey(*pMsg);
        // A key meant for the list has moved it now: dispatched, it would move it again.
        bListHasTheKey = pMsg->hwnd == m_list.GetSafeHwnd();
        break;
      default:
        break;
    }
  }
  const BOOL bTranslated = CODComboDropDown::PreTranslateMessage(pMsg);
  return bTranslated || bListHasTheKey;
}

void CODComboLB::SendMoveKey(const MSG& msg) {
  {
    // The move must not close the drop-down: the list box stays quiet meanwhile.
    const CQuietListBox quiet(m_list);
    ::SendMessageA(m_list.GetSafeHwnd(), WM_KEYDOWN, msg.wParam, msg.lParam);
  }
  if (m_list.GetCurSel() >= 0) Owner()->TakeSelectionText();
}

void CODComboLB::ChooseByEnter() {
  if (m_list.GetCurSel() < 0 && m_list.GetHotItem() >= 0) {
    // Quietly: told, the drop-down would take the text and close before Enter does.
    const CQuietListBox quiet(m_list);
    m_list.SetCurSel(m_list.GetHotItem());
  }
  // The mouse selects the item it is over without a word: the text comes now.
  if (m_list.GetCurSel() >= 0) Owner()->TakeSelectionText();
  ::SendMessageA(m_pOwner->GetSafeHwnd(), WM_COMMAND,
                 MAKEWPARAM(m_list.GetDlgCtrlID(), LBN_SELCHANGE), LPARAM(m_list.GetSafeHwnd()));
  m_pOwner->MarkClosed(true);
  ShowWindow(SW_HIDE);
}

void CODComboLB::OnKillFocus(CWnd* pNewWnd) {
  HWND hTo = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
  if (IsScrollBar(hTo)) {
    ::SetFocus(m_hWnd);
    return;
  }
  Default();
  // A click into the list moves the focus there: that must not cancel the choice.
  if (!IsInside(hTo)) Cancel();
}

BOOL CODComboLB::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_pOwner && m_list.GetSafeHwnd()) {
    if (HWND(lParam) == m_list.GetSafeHwnd() &&
        (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK)) {
      Owner()->TakeSelectionText();
      ::SendMessageA(m_pOwner->GetSafeHwnd(), WM_COMMAND, wParam, lParam);
      m_pOwner->MarkClosed(true);
      ShowWindow(SW_HIDE);
    }
  } else if (HWND hParent = ::GetParent(m_hWnd)) {
    ::SendMessageA(hParent, WM_COMMAND, wParam, lParam);
  }
  return CODComboDropDown::OnCommand(wParam, lParam);
}

// ---- the list-control drop-down --------------------------------------------------------------

IMPLEMENT_DYNCREATE(CODComboLC, CODComboDropDown)

BOOL CODComboLC::Create(CODComboList* pOwner) { return CreatePopup(pOwner); }

BOOL CODComboLC::CreateList(const RECT& rc) {
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | kDropListStyles, rc, &m_container, 0)) return FALSE;
  m_container.SetChild(&m_list);
  return TRUE;
}

BOOL CODComboLC::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    Close(false);
  } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pOwner) {
    if (m_list.GetSafeHwnd())
      ::SendMessageA(m_pOwner->GetSafeHwnd(), WM_COMMAND,
                     MAKEWPARAM(m_list.GetDlgCtrlID(), kODComboListEnter),
                     LPARAM(m_list.GetSafeHwnd()));
    m_pOwner->MarkClosed(true);
    ShowWindow(SW_HIDE);
  }
  return CODComboDropDown::PreTranslateMessage(pMsg);
}

void CODComboLC::OnKillFocus(CWnd* pNewWnd) {
  HWND hTo = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
  if (IsScrollBar(hTo)) return;
  if (hTo && hTo == m_list.GetSafeHwnd()) {
    ::SetFocus(hTo);
    return;
  }
  Default();
  Cancel();
}

BOOL CODComboLC::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CODComboDropDown::OnNotify(wParam, lParam, pResult);
  HWND hTo = (m_pOwner && m_list.GetSafeHwnd()) ? m_pOwner->GetSafeHwnd() : ::GetParent(m_hWnd);
  *pResult = hTo ? ::SendMessageA(hTo, WM_NOTIFY, wParam, lParam) : 0;
  return TRUE;
}
