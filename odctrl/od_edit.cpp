/*
 * Window messages are turned into operations on a text model held in m_text, and the result is
 * painted by hand. An input handler changes the model, adjusts m_nScroll so the caret stays in
 * view, and invalidates; WM_PAINT then draws background, text with selection and caret, and border
 * from the current state. Byte offsets from the model become pixels through PrefixWidth, which
 * painting, hit testing and scrolling share, so the three agree. Looks come from m_look, a
 * per-window copy of the theme values that is refreshed at creation and on a theme message.
 */
#include "odctrl/od_edit.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include <ole2.h>

#include <new>

IMPLEMENT_DYNAMIC(CODEdit, CWnd)

ODLeadByteState CODEdit::s_lead;

namespace {

constexpr UINT_PTR kPropEditValue = 0x1001;
// Half a blink: the caret is shown for 500 ms and then hidden for 500 ms.
constexpr UINT kCaretBlinkMs = 500;

// GetKeyState sets the high bit while the key is down; the low bit is the toggle state and must be
// masked out.
bool KeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

}  // namespace

// The class has to be registered before Create names it. CS_DBLCLKS makes Windows send
// double-click messages, which select the whole text.
CODEdit::CODEdit() { ODRegisterWndClass(kODEditClass, CS_DBLCLKS, nullptr, IDC_IBEAM); }

CODEdit::~CODEdit() {
  // The window goes first, while this object is still a CODEdit and its members are alive to serve
  // the last messages; the font it draws with is deleted only after that.
  if (m_hWnd) DestroyWindow();
  if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CODEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, kODEditClass, "", dwStyle | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                  pParentWnd, nID);
}

void CODEdit::LoadThemeSettings() { ODEditSettings::LoadThemeSettings(); }

int CODEdit::OnCreate(LPCREATESTRUCT lpcs) {
  OnCreating(lpcs);
  // Recorded before ModifyStyle below takes WS_BORDER off, so the stored style still tells what
  // the creator asked for.
  m_dwStyle = lpcs->style | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  ODEditStyle style;
  style.bPassword = (m_dwStyle & ES_PASSWORD) != 0;
  style.bReadOnly = (m_dwStyle & ES_READONLY) != 0;
  style.bNumber = (m_dwStyle & ES_NUMBER) != 0;
  // The model enforces these flags itself, so typing, pasting and deleting need the style in place
  // before any input arrives.
  m_text.SetStyle(style);
  ApplyTheme();
  // DrawBorder paints the frame inside the client area; a system border would add a second one
  // around it.
  ModifyStyle(WS_BORDER, 0);
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, kODEditClass, kPropEditValue);
  return 0;
}

// The order matters: the copy overwrites all of m_look, an own background colour is then laid over
// it, and the font and images are loaded from the strings the copy brought in.
void CODEdit::ApplyTheme() {
  m_look = g_odEdit;
  ApplyBkgndColor();
  LoadFont();
  LoadImages();
}

// The colour is kept apart from m_look so that it outlives a theme change. Passing CLR_INVALID
// gives the theme's background back.
void CODEdit::SetBkgndColor(COLORREF cr) {
  m_crOwnBkgnd = cr;
  ApplyBkgndColor();
  if (m_hWnd) Invalidate(FALSE);
}

void CODEdit::ApplyBkgndColor() {
  if (m_crOwnBkgnd == CLR_INVALID) {
    m_look.crBkgnd = g_odEdit.crBkgnd;
    m_look.nBkMode = g_odEdit.nBkMode;
    return;
  }
  m_look.crBkgnd = m_crOwnBkgnd;
  // Mode 0 switches the background image off; otherwise DrawBackground would paint the theme's
  // image instead of the chosen colour.
  m_look.nBkMode = 0;
}

// Starts from the system's GUI font and replaces only what the theme's description gives, so an
// empty face or a zero height or weight keeps the default's value.
void CODEdit::LoadFont() {
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_font, &m_font);
  ODEditFontParts parts;
  if (ODParseEditFont(m_look.szTextFont, &parts)) {
    if (!parts.strFace.empty()) lstrcpynA(m_font.lfFaceName, parts.strFace.c_str(), LF_FACESIZE);
    // A negative lfHeight asks for the height of the characters without internal leading: a theme
    // height of 14 becomes -14.
    if (parts.nHeight) m_font.lfHeight = -parts.nHeight;
    if (parts.nWeight) m_font.lfWeight = parts.nWeight;
    m_font.lfItalic = parts.bItalic ? TRUE : FALSE;
    m_font.lfUnderline = parts.bUnderline ? TRUE : FALSE;
  }
  // The old font is deleted only once the new one exists, so a failed creation leaves the edit
  // with a usable font.
  if (HFONT hFont = ::CreateFontIndirectA(&m_font)) {
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = hFont;
  }
}

void CODEdit::LoadImages() {
  // Each image gets a timer id of its own, different from the caret's, so OnTimer can tell the
  // three apart.
  m_bkImage.SetOwner(m_hWnd, kTimerBkImage);
  m_bkImage.LoadSpec(m_look.szBkImg, OD_DRAW_TILE);
  m_pwdImage.SetOwner(m_hWnd, kTimerPwdImage);
  m_pwdImage.LoadSpec(m_look.szPwdImg, OD_DRAW_CELL);
}

// The client area less the margins, in client coordinates: a 100 by 20 client with margins of 2
// gives (2, 2, 98, 18).
RECT CODEdit::TextArea() const {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  rc.left += m_margins.left, rc.top += m_margins.top;
  rc.right -= m_margins.right, rc.bottom -= m_margins.bottom;
  return rc;
}

// Measuring and drawing both ask this, so the caret and the selection always use the same step as
// the marks on screen.
BOOL CODEdit::UsesPasswordImage() const {
  return m_text.GetStyle().bPassword && m_look.bUsePwdImg && !m_pwdImage.IsEmpty();
}

int CODEdit::PasswordImageStep() const {
  // Spacing is counted on both sides of the cell: an 8 pixel cell with spacing 1 and no gap
  // advances 10 pixels.
  return m_pwdImage.GetCellSize().cx + 2 * m_nPwdSpacing + m_nCharGap;
}

// Width of the first nBytes bytes as drawn, before text offset and scrolling. A password has one
// mark per byte, so a double-byte character takes two. The font must already be selected into hDC.
int CODEdit::PrefixWidth(HDC hDC, int nBytes) const {
  if (UsesPasswordImage()) return PasswordImageStep() * nBytes;
  if (m_text.GetStyle().bPassword) {
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, &m_look.cPwdChar, 1, &size);
    return size.cx * nBytes;
  }
  SIZE size = {};
  ::GetTextExtentPoint32A(hDC, m_text.GetText().data(), nBytes, &size);
  return size.cx;
}

int CODEdit::GetCaretX(HDC hDC) const {
  // The result is unscrolled and one more than the column DrawText paints. With offset 1 and no
  // gap an empty text gives 2, painted at column 1 of the text area.
  return PrefixWidth(hDC, m_text.GetCaret()) + m_nTextOffset + m_nCharGap + 1;
}

// x is relative to the left edge of the text area, not to the client area, so callers subtract the
// left margin first.
int CODEdit::CharFromPoint(int x) const {
  HDC hDC = ::GetDC(m_hWnd);
  // A fresh DC holds the system font; measuring without the edit's own font would put the caret
  // beside the wrong character.
  const HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
  const int n =
      m_text.CharFromPoint(x, m_nScroll, [&](int nBytes) { return PrefixWidth(hDC, nBytes); });
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(m_hWnd, hDC);
  return n;
}

int CODEdit::CaretX() const {
  HDC hDC = ::GetDC(m_hWnd);
  const HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
  const int x = GetCaretX(hDC);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(m_hWnd, hDC);
  return x;
}

int CODEdit::TextAreaWidth() const {
  const RECT rc = TextArea();
  return rc.right - rc.left;
}

void CODEdit::ScrollRight() { m_nScroll = ODEditScrollRight(CaretX(), m_nScroll, TextAreaWidth()); }

void CODEdit::ScrollLeft() {
  m_nScroll = ODEditScrollLeft(CaretX(), m_nScroll, TextAreaWidth(), m_nTextOffset);
}

// Callers pass the text as it was before their operation, so a key or command that altered nothing
// does not reach OnChange.
void CODEdit::Changed(const std::string& strBefore) {
  if (m_bNotify && m_text.GetText() != strBefore) OnChange();
}

void CODEdit::SetText(const char* pszText) {
  // Measuring the caret needs the window's DC, so without a window the call does nothing. OnChange
  // is not called from here, which lets an override set the text without calling itself again.
  if (pszText == nullptr || m_hWnd == nullptr) return;
  m_text.SetText(pszText);
  // The text area's width, not the client's: the caret at the end of a long
  // text stays inside the margins.
  m_nScroll = ODEditScrollForText(CaretX(), m_nScroll, TextAreaWidth(), m_nTextOffset);
  Invalidate(FALSE);
}

void CODEdit::SetSel(int nStart, int nEnd) {
  const int nOld = m_text.GetCaret();
  m_text.SetSel(nStart, nEnd);
  // The way the caret moved decides which edge of the text area it may have crossed; an unmoved
  // caret counts as a move to the right.
  if (m_text.GetCaret() < nOld)
    ScrollLeft();
  else
    ScrollRight();
  Invalidate(FALSE);
}

int CODEdit::GetSelText(std::string& out) const {
  out = m_text.GetSelText();
  return static_cast<int>(out.size());
}

void CODEdit::DeleteSelection() {
  m_text.DeleteSelection();
  // The old anchor may lie beyond the shortened text, so a drag that continues starts from the new
  // caret.
  m_nDragAnchor = m_text.GetCaret();
  ScrollLeft();
  Invalidate(FALSE);
}

void CODEdit::Copy() {
  if (m_text.GetStyle().bPassword) return;
  const std::string strSel = m_text.GetSelText();
  if (strSel.empty()) return;
  // The clipboard needs a movable block, and CF_TEXT ends with a zero, hence the extra byte.
  HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, strSel.size() + 1);
  if (hBlock == nullptr) return;
  char* p = static_cast<char*>(::GlobalLock(hBlock));
  memcpy(p, strSel.c_str(), strSel.size() + 1);
  ::GlobalUnlock(hBlock);
  if (!::OpenClipboard(m_hWnd)) {
    ::GlobalFree(hBlock);
    return;
  }
  ::EmptyClipboard();
  // On success the system owns the block and it must not be freed here; on failure it is still
  // ours.
  if (!::SetClipboardData(CF_TEXT, hBlock)) ::GlobalFree(hBlock);
  ::CloseClipboard();
}

void CODEdit::Cut() {
  // A password cannot be copied, so cutting it would only lose the text; it is refused as a whole.
  if (m_text.GetStyle().bPassword || m_text.GetStyle().bReadOnly) return;
  const std::string strBefore = m_text.GetText();
  Copy();
  DeleteSelection();
  Changed(strBefore);
}

namespace {

// The text of a clipboard memory block, up to its end or its first zero.
std::string BlockText(HGLOBAL hData) {
  std::string strText;
  if (const char* p = static_cast<const char*>(::GlobalLock(hData))) {
    // The block may lack a terminator, so its size bounds the search for one.
    strText.assign(p, strnlen(p, ::GlobalSize(hData)));
    ::GlobalUnlock(hData);
  }
  return strText;
}

}  // namespace

std::string CODEdit::ReadClipboard() const {
  std::string strClip;
  IDataObject* pData = nullptr;
  const HRESULT hr = ::OleGetClipboard(&pData);
  if (hr == CO_E_NOTINITIALIZED) {
    // No OLE on this thread: the clipboard itself.
    if (!::OpenClipboard(m_hWnd)) return strClip;
    if (HANDLE hData = ::GetClipboardData(CF_TEXT)) strClip = BlockText(HGLOBAL(hData));
    ::CloseClipboard();
    return strClip;
  }
  if (FAILED(hr) || !pData) return strClip;
  FORMATETC format = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (SUCCEEDED(pData->GetData(&format, &medium))) {
    // A successful GetData hands the medium to the caller, so it is released below even when its
    // type is not the one wanted.
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) strClip = BlockText(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
  }
  pData->Release();
  return strClip;
}

void CODEdit::Paste() {
  const std::string strBefore = m_text.GetText();
  // False covers an empty clipboard, a password or read-only edit and a text that came out the
  // same; none of them needs a repaint or a notification.
  if (!m_text.Paste(ReadClipboard())) return;
  ScrollRight();
  Invalidate(FALSE);
  Changed(strBefore);
}

LRESULT CODEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    // The settings are reloaded before ApplyTheme copies them into this edit; the base class still
    // gets the message afterwards.
    LoadThemeSettings();
    ApplyTheme();
    Invalidate(TRUE);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  switch (message) {
    case WM_GETTEXT:
      // Text requests are answered from the model, since the system's own window text is not kept
      // in step with it.
      return m_text.CopyOut(reinterpret_cast<char*>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
      return m_text.GetTextLengthForCaller();
    case WM_SETTEXT:
      if (m_text.GetStyle().bPassword) return FALSE;
      // A text there is no memory for is refused, not thrown through the system.
      try {
        // A null pointer means an empty text here, whereas SetText itself would ignore it.
        SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      } catch (const std::bad_alloc&) {
        return FALSE;
      }
      return TRUE;
    case WM_CLEAR:
      DeleteSelection();
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_CUT:
      Cut();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CONTEXTMENU:
      // Screen coordinates are signed: on a monitor left of the primary one a low word of 65526
      // has to be read as -10.
      OnContextMenu(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
      return 0;
    case WM_ENABLE:
      m_text.ClearSelection();
      // Text colour and background depend on the enabled state, so the change has to be repainted.
      Invalidate(FALSE);
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CODEdit::OnContextMenu(POINT ptScreen) {
  if (!m_menu.Create(this, 1, FALSE)) return;
  const ODEditSettings& s = m_look;
  m_menu.AddItem(s.szMenuCut, kCmdCut, "", FALSE, 0);
  m_menu.AddItem(s.szMenuCopy, kCmdCopy, "", FALSE, 0);
  m_menu.AddItem(s.szMenuPaste, kCmdPaste, "", FALSE, 0);
  m_menu.AddItem(s.szMenuClear, kCmdClear, "", FALSE, 0);
  m_menu.AddItem("", 0, "", FALSE, 0);
  m_menu.AddItem(s.szMenuSelAll, kCmdSelectAll, "", FALSE, 0);
  // The chosen item comes back to the edit as a posted WM_COMMAND.
  m_menu.TrackPopup(0, ptScreen.x, ptScreen.y, this);
}

// The context menu's ids lead to the same operations the keyboard and the clipboard messages use,
// so the style checks inside them hold here too.
BOOL CODEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kCmdCut:
      Cut();
      return TRUE;
    case kCmdCopy:
      Copy();
      return TRUE;
    case kCmdPaste:
      Paste();
      return TRUE;
    case kCmdClear:
      DeleteSelection();
      return TRUE;
    case kCmdSelectAll:
      SelectAll();
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}

void CODEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // One byte arrives per message, so a double-byte character takes two calls; s_lead carries the
  // state from the first to the second.
  const ODTypeResult result = m_text.TypeByte(static_cast<BYTE>(nChar), s_lead);
  if (result == ODTypeResult::kInserted || result == ODTypeResult::kInsertedLead) {
    m_bCaretVisible = TRUE;
    ScrollRight();
    Invalidate(FALSE);
    // After a lead byte the text is redrawn but OnChange waits for the trail byte, so an override
    // sees whole characters.
    if (result == ODTypeResult::kInserted && m_bNotify) OnChange();
  }
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CODEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool bShift = KeyDown(VK_SHIFT), bCtrl = KeyDown(VK_CONTROL);
  const bool bReadOnly = m_text.GetStyle().bReadOnly;
  const std::string strBefore = m_text.GetText();
  // Chooses the scroll direction at the end; the cases that move the caret to the right clear it.
  bool bLeft = true;
  switch (nChar) {
    case VK_BACK:
      m_text.Backspace();
      break;
    case VK_DELETE:
      if (bShift)
        Cut();
      else
        m_text.Delete();
      break;
    case VK_HOME:
      m_text.Home(bShift);
      break;
    case VK_END:
      m_text.End(bShift), bLeft = false;
      break;
    case VK_LEFT:
    // With a single line there is nowhere to go up or down, so these keys step left and right.
    case VK_UP:
      m_text.Left(bShift);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      m_text.Right(bShift), bLeft = false;
      break;
    case VK_INSERT:
      if (bShift && !bCtrl && !bReadOnly) Paste();
      if (bCtrl && !bShift && !bReadOnly) Copy();
      break;
    case 'A':
      if (bCtrl) SelectAll();
      break;
    case 'C':
      if (bCtrl) Copy();
      break;
    case 'X':
      if (bCtrl && !bReadOnly) Cut();
      break;
    case 'V':
      if (bCtrl && !bReadOnly) Paste(), bLeft = false;
      break;
    default:
      break;
  }
  if (bLeft)
    ScrollLeft();
  else
    ScrollRight();
  Invalidate(FALSE);
  // Compares with the text taken on entry, so plain caret movement stays silent.
  Changed(strBefore);
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CODEdit::OnLButtonDown(UINT, CPoint point) {
  const int nOldCaret = m_text.GetCaret();
  const bool bHadSel = m_text.HasSelection();
  m_text.ClearSelection();
  ::SetFocus(m_hWnd);
  ::SetCapture(m_hWnd);
  m_bSelecting = TRUE;
  // The caret goes in front of the character under the mouse, and the anchor is read back
  // afterwards because SetCaret may move the position to a character's start.
  m_text.SetCaret(CharFromPoint(point.x - m_margins.left));
  m_nDragAnchor = m_text.GetCaret();
  // A dropped selection needs a repaint even when the caret stayed where it was.
  if (m_text.GetCaret() != nOldCaret || bHadSel) Invalidate(FALSE);
}

void CODEdit::OnLButtonUp(UINT, CPoint) {
  m_bSelecting = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CODEdit::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bMouseInside) {
    // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is requested anew on the first
    // move after each entry.
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_bMouseInside = TRUE;
  }
  if (m_bSelecting && m_text.GetLength() > 0) {
    const int nCaret = CharFromPoint(point.x - m_margins.left);
    if (nCaret != m_text.GetCaret() || !m_text.HasSelection()) {
      // The selection is moved first, because the scrolling below measures the new caret. Dragging
      // past either edge brings further text into view.
      m_text.SelectRange(m_nDragAnchor, nCaret);
      const RECT rc = TextArea();
      if (point.x > rc.right) ScrollRight();
      if (point.x < rc.left) ScrollLeft();
      Invalidate(FALSE);
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CODEdit::OnSetFocus(CWnd* pOldWnd) {
  m_bFocus = TRUE;
  // The caret shows at once on gaining focus; the first toggle comes one timer period later.
  m_bCaretVisible = TRUE;
  Invalidate(FALSE);
  SetTimer(kTimerCaret, kCaretBlinkMs);
  CWnd::OnSetFocus(pOldWnd);
}

void CODEdit::OnKillFocus(CWnd* pNewWnd) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bFocus = FALSE;
  m_bCaretVisible = FALSE;
  KillTimer(kTimerCaret);
  Invalidate(FALSE);
  CWnd::OnKillFocus(pNewWnd);
}

void CODEdit::OnTimer(UINT_PTR nIDEvent) {
  // The images are offered the timer first, and one that accepts it needs only a repaint; the
  // blink is left alone.
  if (m_bkImage.OnTimer(nIDEvent) || m_pwdImage.OnTimer(nIDEvent)) {
    Invalidate(FALSE);
    return;
  }
  if (nIDEvent != kTimerCaret) return;
  m_bCaretVisible = !m_bCaretVisible;
  Invalidate(FALSE);
}

BOOL CODEdit::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  const RECT rc = TextArea();
  if (::PtInRect(&rc, pt)) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_IBEAM));
    // TRUE stops further handling, which could replace the I-beam; over the margins the default
    // handling decides.
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CODEdit::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  {
    // The inner block ends the life of mem before EndPaint takes hDC away. The border is drawn
    // last, so it lies over background and text.
    CODMemDC mem(hDC, &client, FALSE);
    const RECT area = TextArea();
    DrawBackground(mem.m_hDC, area);
    DrawText(mem.m_hDC, area);
    DrawBorder(mem.m_hDC, client);
  }
  ::EndPaint(m_hWnd, &ps);
}

// Fills the whole client area, margins included, because OnEraseBkgnd paints nothing.
void CODEdit::DrawBackground(HDC hDC, const RECT& rect) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  (void)rect;
  // The image is the background of an enabled edit only: a disabled one keeps its colour.
  if (m_look.nBkMode != 0 && !m_bkImage.IsEmpty() && ::IsWindowEnabled(m_hWnd)) {
    ODDrawSkinImage(hDC, m_bkImage, client, 0);
    return;
  }
  ODFillSolid(hDC, client, ::IsWindowEnabled(m_hWnd) ? m_look.crBkgnd : m_look.crDisableBkgnd);
}

void CODEdit::DrawBorder(HDC hDC, const RECT& rect) {
  // The strips grow inwards from the client edge, so a width above the margins of 2 covers part of
  // the text area.
  const int w = m_look.nBorderWidth;
  if (w <= 0) return;
  const COLORREF cr = m_look.crBorder;
  ODFillSolid(hDC, {rect.left, rect.top, rect.right, rect.top + w}, cr);
  ODFillSolid(hDC, {rect.left, rect.bottom - w, rect.right, rect.bottom}, cr);
  ODFillSolid(hDC, {rect.left, rect.top, rect.left + w, rect.bottom}, cr);
  ODFillSolid(hDC, {rect.right - w, rect.top, rect.right, rect.bottom}, cr);
}

void CODEdit::DrawText(HDC hDC, const RECT& rect) {
  const HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
  const int nSave = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, rect.left, rect.top, rect.right, rect.bottom);
  ::SetBkMode(hDC, TRANSPARENT);
  const bool bEnabled = ::IsWindowEnabled(m_hWnd) != FALSE;
  std::string strShown = m_text.GetText();
  // The masked string keeps the byte count, so caret and selection offsets fit it unchanged.
  if (m_text.GetStyle().bPassword) strShown.assign(strShown.size(), m_look.cPwdChar);
  // Scrolling moves the text left: with offset 1 and a scroll of 20 it starts 19 pixels before the
  // text area, and the clip region cuts that part off.
  const int x = rect.left + m_nTextOffset - m_nScroll;
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(hDC, &tm);
  const int y = rect.top + ((rect.bottom - rect.top) - tm.tmHeight) / 2;
  // The length is negative for a selection made leftwards. GetSelStart already gives the left
  // edge, so the absolute value is enough; without a selection the start is -1 and must not be
  // used.
  const int nSelStart = m_text.GetSelStart(), nSelLen = std::abs(m_text.GetSelLength());
  if (UsesPasswordImage()) {
    // One image per byte in place of the password character, over the selection.
    if (m_text.HasSelection())
      ODFillSolid(hDC,
                  {x + PrefixWidth(hDC, nSelStart), rect.top,
                   x + PrefixWidth(hDC, nSelStart + nSelLen), rect.bottom},
                  m_look.crSelBkgnd);
    const SIZE cell = m_pwdImage.GetCellSize();
    const int yImage = rect.top + ((rect.bottom - rect.top) - cell.cy) / 2;
    for (int i = 0; i < int(strShown.size()); ++i) {
      const int xi = x + i * PasswordImageStep() + m_nPwdSpacing;
      ODDrawSkinImage(hDC, m_pwdImage, {xi, yImage, xi + cell.cx, yImage + cell.cy}, 0);
    }
  } else {
    ::SetTextColor(hDC, bEnabled ? m_look.crText : m_look.crDisableText);
    ::TextOutA(hDC, x, y, strShown.data(), int(strShown.size()));
    // The selected part is drawn a second time over its own fill, at a position measured with the
    // same prefix widths, so the characters do not shift.
    if (m_text.HasSelection()) {
      const int x0 = x + PrefixWidth(hDC, nSelStart),
                x1 = x + PrefixWidth(hDC, nSelStart + nSelLen);
      ODFillSolid(hDC, {x0, rect.top, x1, rect.bottom}, m_look.crSelBkgnd);
      ::SetTextColor(hDC, m_look.crSelText);
      ::TextOutA(hDC, x0, y, strShown.data() + nSelStart, nSelLen);
    }
  }
  if (m_bFocus && m_bCaretVisible) {
    // The 1 taken off matches the one added in GetCaretX: in an area 100 wide, a scrolled caret x
    // of 100 lands on column 99, the last one visible.
    const int xc = rect.left + GetCaretX(hDC) - m_nScroll - 1;
    ODFillSolid(hDC, {xc, y, xc + 1, y + tm.tmHeight}, m_look.crText);
  }
  ::RestoreDC(hDC, nSave);
  ::SelectObject(hDC, hOld);
}
