/*
 * Runs a skinned button from input to paint: window messages change a few state members, each
 * change invalidates the window, and the next owner-draw request turns that state into one face
 * and paints it. Colours and face images are copied from the shared theme settings, so a theme
 * change has to reload those settings before the copies are taken again. A click sets focus, plays
 * its sound, updates the check state and then may open the drop-down menu or the web address.
 * While the menu is tracked the button is its owner window, so the menu's measure, draw and
 * mnemonic messages come back here.
 */
#include "odctrl/od_button.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_text_layout.h"
#include "odctrl/od_theme_wnd.h"

#include "framework/services/zq_sound_manager.h"

#include <shellapi.h>

#include <iterator>

IMPLEMENT_DYNAMIC(CODButton, CButton)

namespace {

constexpr UINT kButtonTypeMask = 0x1F;
// A style change keeps the button owner-drawn: bits 0x04 and 0x10 off, 0x0B on.
constexpr UINT kStyleClear = 0x04 | 0x10;
// With 0x04 and 0x10 cleared and these bits set, the low five bits end up as 0x0B (BS_OWNERDRAW)
// whatever was asked for: BS_DEFPUSHBUTTON, 0x01, becomes 0x0B.
constexpr UINT kStyleOwnerDraw = 0x0B;
constexpr int kCheckBox = 13;  // the square of a check box or radio button
constexpr int kMenuArrow = 4;  // half the width of a menu button's arrow
// No RGB value can equal this marker, because a COLORREF made by RGB() has a zero high byte.
constexpr COLORREF kNoTransparency = 0xFFFFFFFFu;

// The fifteen colours in the order of their theme keys.
enum ColorIndex : int {
  // These values index m_colors, which ResetColors fills by position, so their order must match
  // the colours that follow crBkIn in the settings.
  kBkIn,
  kFgIn,
  kBkOut,
  kFgOut,
  kBkFocus,
  kFgFocus,
  kSolidBorder,
  k3DTopLeft,
  k3DBottomRight,
  kCheckFgIn,
  kCheckFgOut,
  kCheckFgFocus,
  kRadioFgIn,
  kRadioFgOut,
  kRadioFgFocus,
};

// The bottom and right edges are filled last, so the top-right and bottom-left corner pixels take
// crBottomRight. Passing the two colours swapped turns a raised frame into a sunken one.
void Frame(HDC hDC, const RECT& rc, COLORREF crTopLeft, COLORREF crBottomRight) {
  ODFillSolid(hDC, {rc.left, rc.top, rc.right, rc.top + 1}, crTopLeft);
  ODFillSolid(hDC, {rc.left, rc.top, rc.left + 1, rc.bottom}, crTopLeft);
  ODFillSolid(hDC, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, crBottomRight);
  ODFillSolid(hDC, {rc.right - 1, rc.top, rc.right, rc.bottom}, crBottomRight);
}

// A theme face: with a transparent colour set, the image's top-left pixel
// is the colour left out.
void DrawKeyed(HDC hDC, const RECT& rc, HBITMAP hBitmap, COLORREF crTrans) {
  if (crTrans == kNoTransparency) {
    ODDrawBitmap(hDC, rc, hBitmap, OD_BITMAP_STRETCH);
    return;
  }
  BITMAP bm = {};
  ::GetObjectA(hBitmap, sizeof bm, &bm);
  HDC hMem = ::CreateCompatibleDC(hDC);
  const HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  // crTrans only decides whether anything is left out; the colour actually dropped is read from
  // the bitmap here, before the stretch.
  const COLORREF crKey = ::GetPixel(hMem, 0, 0);
  ::TransparentBlt(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hMem, 0, 0,
                   bm.bmWidth, bm.bmHeight, crKey);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
}

// The settings' colours are read as one run of fifteen starting at crBkIn; a colour inserted or
// moved there shifts the ones after it in m_colors.
const COLORREF* ThemeColors() { return &g_odButton.crBkIn; }

// Id 0 stands for no image. The null it yields makes the painting code fall back to lines and
// fills.
HBITMAP ThemeImage(int nId) { return nId ? ODThemeGetImage(nId, kODImageType) : nullptr; }

}  // namespace

// ---- sounds ------------------------------------------------------------------------------

void CODButtonSound::Set(LPCSTR pszName, HMODULE hModule, DWORD dwFlags) {
  m_bSet = pszName != nullptr;
  // A resource id is a small integer in a pointer's clothes, with nothing to copy, so it is kept
  // as it stands. A real name is copied into m_strName, and the caller's buffer need not outlive
  // the call.
  m_pszResource = pszName && IS_INTRESOURCE(pszName) ? pszName : nullptr;
  m_strName = pszName && !m_pszResource ? pszName : "";
  m_hModule = hModule;
  m_dwFlags = dwFlags;
}

void CODButtonSound::Play() const {
  // The program's sound switch holds for the library's buttons too.
  if (!m_bSet || !g_soundManager.IsEnabled()) return;
  g_soundManager.GetBackend()->PlaySound(m_pszResource ? m_pszResource : m_strName.c_str(),
                                         m_hModule, m_dwFlags);
}

// ---- the button --------------------------------------------------------------------------

CODButton::CODButton() { ResetColors(FALSE, FALSE); }

CODButton::~CODButton() {
  // The window goes while this is still a CODButton, so messages sent during its destruction reach
  // the overrides here; in a base destructor they no longer would.
  if (m_hWnd) DestroyWindow();
  FreeImages();
}

BOOL CODButton::Create(const char* pszCaption, ODButtonKind kind, const RECT& rect,
                       CWnd* pParentWnd, UINT nID) {
  // Set before the window exists, since messages during creation may already ask for the kind. The
  // window style is BS_OWNERDRAW for all three kinds and cannot tell them apart.
  m_kind = kind;
  return CButton::Create(pszCaption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rect,
                         pParentWnd, nID);
}

void CODButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODButton", kODPropCtrlValue + 1);
  LoadImages();
}

void CODButton::FreeImages() {
  for (FaceImage& face : m_faces) {
    if (face.hBitmap) ::DeleteObject(face.hBitmap);
    // Clearing the slot as well as deleting its bitmap lets this run again, on a reload or in the
    // destructor, without a second delete.
    face = FaceImage();
  }
}

void CODButton::LoadImages() {
  FreeImages();
  const ODButtonSettings& s = g_odButton;
  // The rows follow the order of FaceSlot, as the loop below pairs them by index. A non-zero own
  // id replaces the theme's image for the out or in face and is drawn without a transparent
  // colour.
  const struct {
    int nId;
    COLORREF crTrans;
  } theme[kSlotCount] = {
      {m_nOwnOut ? m_nOwnOut : s.nImageBtnOut, m_nOwnOut ? kNoTransparency : s.crTransBtnOut},
      {m_nOwnIn ? m_nOwnIn : s.nImageBtnIn, m_nOwnIn ? kNoTransparency : s.crTransBtnIn},
      {s.nImageBtnChecked, s.crTransBtnChecked},
      {s.nImageBtnUnchecked, s.crTransBtnUnchecked},
      {s.nImageBtnRadioed, s.crTransBtnRadioed},
      {s.nImageBtnUnradioed, s.crTransBtnUnradioed},
  };
  for (int i = 0; i < kSlotCount; ++i) m_faces[i] = {ThemeImage(theme[i].nId), theme[i].crTrans};
}

// Passing 0 for an id returns that face to the theme's image. It may be called before the window
// exists; the repaint is then skipped.
void CODButton::SetFaceImages(int nOutId, int nInId) {
  m_nOwnOut = nOutId;
  m_nOwnIn = nInId;
  LoadImages();
  if (m_hWnd) Invalidate(FALSE);
}

void CODButton::LoadThemeSettings() { ODButtonSettings::LoadThemeSettings(); }

void CODButton::ResetColors(BOOL bRedraw, BOOL bFlag) {
  for (int i = 0; i < 15; ++i) {
    m_colors[i] = ThemeColors()[i];
    m_colorFlags[i] = bFlag;
  }
  if (bRedraw && m_hWnd) Invalidate(TRUE);
}

// A check box reduces the state to 0 or 1 while a radio button keeps the number given: a state of
// 2 is stored as 1 and as 2 respectively. A push button ignores the call.
void CODButton::SetCheck(int nState, BOOL bRedraw) {
  if (m_kind == ODButtonKind::kCheck)
    m_nCheck = nState != 0 ? 1 : 0;
  else if (m_kind == ODButtonKind::kRadio)
    m_nCheck = nState;
  else
    return;
  if (bRedraw && m_hWnd) Invalidate(TRUE);
}

// Null or an empty string clears the address and succeeds. A refused address leaves the earlier
// one in place.
BOOL CODButton::SetWebAddress(const char* pszAddress) {
  const std::string strAddress = pszAddress ? pszAddress : "";
  if (!strAddress.empty() && !ODIsWebAddress(strAddress)) return FALSE;
  m_strWebAddress = strAddress;
  return TRUE;
}

void CODButton::SetMenu(HMENU hMenu) {
  // The previous menu's wrapper is dropped first, so a null handle simply leaves the button
  // without a menu.
  m_pMenu.reset();
  if (!hMenu) return;
  m_pMenu = std::make_unique<CODBitmapMenu>();
  m_pMenu->Attach(hMenu);
  // The sub-menu that opens carries the records its items are measured,
  // drawn and found by.
  if (CODBitmapMenu* pSub = m_pMenu->GetSubMenuAt(0)) pSub->ConvertToOwnerDraw();
}

void CODButton::SetMenuNotify(HWND hWnd, UINT nMsg, LPARAM lParam) {
  m_menuNotify = {hWnd, nMsg, lParam};
}

void CODButton::SetHoverSound(LPCSTR pszName, HMODULE hModule, DWORD dwFlags) {
  m_hoverSound.Set(pszName, hModule, dwFlags);
}

void CODButton::SetClickSound(LPCSTR pszName, HMODULE hModule, DWORD dwFlags) {
  m_clickSound.Set(pszName, hModule, dwFlags);
}

// Repaints only when a lit state really ends, so mouse leave, focus loss, deactivation and cancel
// mode can all call it freely.
void CODButton::EndHover() {
  if (m_bHoverTracking && m_bHover) {
    m_bHover = FALSE;
    Invalidate(TRUE);
  }
}

// ---- messages ------------------------------------------------------------------------------

LRESULT CODButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    // The order matters: the shared settings are reloaded first, because ResetColors copies its
    // colours from them and LoadImages its image ids.
    LoadThemeSettings();
    ResetColors(FALSE, FALSE);
    LoadImages();
    Invalidate(TRUE);
    return CButton::WindowProc(message, wParam, lParam);
  }
  switch (message) {
    case BM_SETSTYLE: {
      const UINT uType = UINT(wParam) & kButtonTypeMask;
      // The default state is taken from the style asked for, before the next statement replaces
      // the type bits; OnGetDlgCode reports it from m_bDefault afterwards.
      if (uType == BS_PUSHBUTTON || uType == BS_DEFPUSHBUTTON)
        m_bDefault = uType == BS_DEFPUSHBUTTON;
      return CButton::WindowProc(message, (wParam & ~WPARAM(kStyleClear)) | kStyleOwnerDraw,
                                 lParam);
    }
    case BM_SETCHECK:
      // An indeterminate state counts as checked. Other radio buttons of the group are left alone
      // here; only a click clears them.
      SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0, TRUE);
      return 0;
    case BM_GETCHECK:
      return m_nCheck;
    case WM_ENABLE: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      OnEnable(BOOL(wParam));
      return r;
    }
    case WM_CANCELMODE: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      EndHover();
      return r;
    }
    case WM_SYSCOLORCHANGE: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      ResetColors(TRUE, FALSE);
      return r;
    }
    case WM_MENUCHAR:
      return OnMenuChar(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

void CODButton::OnEnable(BOOL bEnable) {
  if (bEnable) return;
  // The focus goes on to the parent's next tab stop, or to the parent itself.
  HWND hParent = ::GetParent(m_hWnd);
  HWND hNext = hParent ? ::GetNextDlgTabItem(hParent, m_hWnd, FALSE) : nullptr;
  // The search wraps round, so a button that is the only tab stop gets itself back; the parent
  // then takes the focus.
  if (hNext == m_hWnd) hNext = nullptr;
  if (HWND hTo = hNext ? hNext : hParent) ::SetFocus(hTo);
  EndHover();
}

LRESULT CODButton::OnMenuChar(UINT nChar, UINT nFlags, HMENU hMenu) {
  CODBitmapMenu* pSub = m_pMenu ? m_pMenu->GetSubMenuAt(0) : nullptr;
  // Only the converted first sub-menu has the records the mnemonic search needs; a key pressed in
  // a deeper menu gets the default handling.
  if (pSub && pSub->GetSafeHmenu() == hMenu && CODBitmapMenu::IsMenuConverted(pSub))
    return CODBitmapMenu::FindMnemonic(char(nChar), nFlags, pSub);
  return Default();
}

void CODButton::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) {
  // The menu's own items are measured by it: a pop-up item by its handle,
  // a command by its place in the menu.
  if (lpMIS && lpMIS->CtlType == ODT_MENU && m_pMenu &&
      (CODBitmapMenu::IsHandleConverted(reinterpret_cast<HMENU>(UINT_PTR(lpMIS->itemID))) ||
       m_pMenu->FindMenuItem(lpMIS->itemID, nullptr))) {
    m_pMenu->MeasureItem(lpMIS);
    return;
  }
  CButton::OnMeasureItem(nIDCtl, lpMIS);
}

void CODButton::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS && lpDIS->CtlType == ODT_MENU && m_pMenu && CODBitmapMenu::DrawItem(lpDIS)) return;
  CButton::OnDrawItem(nIDCtl, lpDIS);
}

UINT CODButton::OnGetDlgCode() {
  UINT uCode = CButton::OnGetDlgCode();
  // The dialog manager reads these codes to find and move the default button, which the
  // owner-drawn style alone would not reveal.
  uCode |= m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
  if (m_kind == ODButtonKind::kRadio) uCode |= DLGC_RADIOBUTTON;
  return uCode;
}

void CODButton::OnMouseMove(UINT nFlags, CPoint point) {
  CButton::OnMouseMove(nFlags, point);
  POINT pt;
  ::GetCursorPos(&pt);
  HWND hUnder = ::WindowFromPoint(pt);
  // A drag that began elsewhere, with the left button held, does not light the button up as it
  // passes over.
  if (((nFlags & MK_LBUTTON) && !m_bHover) || !m_bHoverTracking) return;
  // The window under the cursor is checked because, with the mouse captured during a press, moves
  // keep arriving after the cursor has left. GetActiveWindow is null when no window of this thread
  // is active.
  if (hUnder == m_hWnd && (::GetActiveWindow() != nullptr || m_bHoverInactive)) {
    if (m_bHover) return;
    m_bHover = TRUE;
    Invalidate(TRUE);
    m_hoverSound.Play();
    // One request lasts until the leave message, so it is made once per hover; the early return
    // above also keeps the sound from repeating on each move.
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    return;
  }
  EndHover();
}

void CODButton::OnMouseLeave() { EndHover(); }

void CODButton::OnKillFocus(CWnd* pNewWnd) {
  CButton::OnKillFocus(pNewWnd);
  EndHover();
}

void CODButton::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) {
  CButton::OnActivate(nState, pOther, bMinimized);
  if (nState == WA_INACTIVE) EndHover();
}

BOOL CODButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return CButton::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CODButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    OnClicked();
    return FALSE;  // the parent hears of the click too
  }
  // A null brush leaves the background unpainted, as DrawItem covers the whole face.
  if (message == WM_CTLCOLORBTN) {
    *pResult = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- the click -----------------------------------------------------------------------------

void CODButton::OnClicked() {
  ::SetFocus(m_hWnd);
  m_clickSound.Play();
  if (m_kind == ODButtonKind::kRadio) {
    SetCheck(1, TRUE);
    HWND hParent = ::GetParent(m_hWnd);
    // The group walk is circular and stops on coming back to this button. Windows without a
    // permanent CODButton wrapper, or of another kind, are passed over.
    for (HWND h = ::GetNextDlgGroupItem(hParent, m_hWnd, FALSE); h && h != m_hWnd;
         h = ::GetNextDlgGroupItem(hParent, h, FALSE)) {
      CODButton* pOther = dynamic_cast<CODButton*>(CWnd::FromHandlePermanent(h));
      if (pOther && pOther->m_kind == ODButtonKind::kRadio && pOther->m_nCheck)
        pOther->SetCheck(0, TRUE);
    }
    Invalidate(TRUE);
  }
  if (m_kind == ODButtonKind::kCheck) {
    m_nCheck = m_nCheck ? 0 : 1;
    Invalidate(TRUE);
    // A check box ends here, whereas a radio button goes on like a push button. A menu takes
    // precedence over a web address.
    return;
  }
  if (m_pMenu) {
    OpenMenu();
    return;
  }
  if (!m_strWebAddress.empty()) OpenWebAddress();
}

void CODButton::OpenMenu() {
  // Keeps the face pressed while the menu is tracked, when the item state no longer says so; it is
  // cleared as soon as tracking returns.
  m_bMenuOpen = TRUE;
  Invalidate(TRUE);
  CODBitmapMenu* pSub = m_pMenu->GetSubMenuAt(0);
  // Sent, not posted, so the receiver is done with the sub-menu before it opens. The wParam is 0
  // if the menu has no first sub-menu.
  if (m_menuNotify.hWnd)
    ::SendMessageA(m_menuNotify.hWnd, m_menuNotify.nMsg, reinterpret_cast<WPARAM>(pSub),
                   m_menuNotify.lParam);
  RECT rc;
  GetWindowRect(&rc);
  const UINT nCommand = pSub ? TrackMenu(pSub, rc.left, rc.bottom) : 0;
  m_bMenuOpen = FALSE;
  Invalidate(TRUE);
  HWND hTarget = m_hCommandTarget ? m_hCommandTarget : ::GetParent(m_hWnd);
  // TPM_RETURNCMD makes the menu return the command instead of sending it, so it is passed on
  // here. Posting lets the click finish first; 0 means nothing was chosen.
  if (nCommand && hTarget) ::PostMessageA(hTarget, WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
}

UINT CODButton::TrackMenu(CODBitmapMenu* pSub, int x, int y) {
  return pSub->TrackPopupMenu(kMenuFlags, x, y, m_hWnd);
}

void CODButton::OpenWebAddress() {
  // Checked again right before the launch, because the shell opens files and programs as readily
  // as addresses.
  if (!ODIsWebAddress(m_strWebAddress)) return;
  SHELLEXECUTEINFOA sei = {};
  sei.cbSize = sizeof sei;
  sei.fMask = SEE_MASK_FLAG_NO_UI;
  sei.lpVerb = "open";
  sei.lpFile = m_strWebAddress.c_str();
  sei.nShow = SW_SHOWMAXIMIZED;
  ::ShellExecuteExA(&sei);
}

// ---- painting ------------------------------------------------------------------------------

ODButtonFace CODButton::FaceFor(UINT uItemState) const {
  // The order sets the priority: disabled, checked, pressed, hover. A checked radio button under
  // the mouse therefore stays kChecked and keeps the "Out" colours.
  if (uItemState & ODS_DISABLED) return ODButtonFace::kDisabled;
  if (m_kind != ODButtonKind::kPush && m_nCheck) return ODButtonFace::kChecked;
  if ((uItemState & ODS_SELECTED) || m_bMenuOpen) return ODButtonFace::kPressed;
  if (m_bHover) return ODButtonFace::kHover;
  return ODButtonFace::kNormal;
}

void CODButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  char szText[256] = "";
  ::GetWindowTextA(m_hWnd, szText, sizeof szText);
  CODMemDC mem(lpDIS->hDC, &lpDIS->rcItem, FALSE);
  m_lastFace = FaceFor(lpDIS->itemState);
  DrawFace(mem.m_hDC, lpDIS->rcItem, m_lastFace, szText, (lpDIS->itemState & ODS_FOCUS) != 0);
}

void CODButton::DrawPushFace(HDC hDC, const RECT& rc, ODButtonFace face) {
  const bool bIn = face == ODButtonFace::kHover || face == ODButtonFace::kPressed;
  // Without an "in" image the "out" image serves hover and pressed too; with neither, a frame is
  // drawn, sunken while pressed.
  const FaceImage& image = bIn && m_faces[kIn].hBitmap ? m_faces[kIn] : m_faces[kOut];
  if (image.hBitmap) {
    DrawKeyed(hDC, rc, image.hBitmap, image.crTrans);
  } else if (face == ODButtonFace::kPressed) {
    Frame(hDC, rc, m_colors[k3DBottomRight], m_colors[k3DTopLeft]);
  } else {
    Frame(hDC, rc, m_colors[k3DTopLeft], m_colors[k3DBottomRight]);
  }
}

// The square of a check box or the disk of a radio button.
void CODButton::DrawMark(HDC hDC, const RECT& box, ODButtonFace face) {
  const bool bOn = face == ODButtonFace::kChecked;
  const bool bRadio = m_kind == ODButtonKind::kRadio;
  const FaceImage& image =
      m_faces[bRadio ? (bOn ? kRadioed : kUnradioed) : (bOn ? kChecked : kUnchecked)];
  if (image.hBitmap) {
    DrawKeyed(hDC, box, image.hBitmap, image.crTrans);
    return;
  }
  const COLORREF crMark = m_colors[kSolidBorder];
  HPEN hPen = ::CreatePen(PS_SOLID, 1, crMark);
  HBRUSH hBrush = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
  const HGDIOBJ hOldPen = ::SelectObject(hDC, hPen), hOldBrush = ::SelectObject(hDC, hBrush);
  if (bRadio)
    ::Ellipse(hDC, box.left, box.top, box.right, box.bottom);
  else
    ::Rectangle(hDC, box.left, box.top, box.right, box.bottom);
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
  ::DeleteObject(hBrush);
  ::DeleteObject(hPen);
  // The inset of 3 on each side leaves a 7 by 7 square in the 13-pixel mark, for check boxes and
  // radio buttons alike.
  if (bOn) ODFillSolid(hDC, {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, crMark);
}

void CODButton::DrawFace(HDC hDC, const RECT& rc, ODButtonFace face, const char* pszText,
                         BOOL bFocus) {
  const bool bIn = face == ODButtonFace::kHover || face == ODButtonFace::kPressed;
  // The back is "In" under the mouse and "Out" otherwise; the text takes
  // the "Focus" colour while the button has the focus.
  const int nState = bIn ? 0 : (bFocus ? 2 : 1);
  // Rows follow ODButtonKind and columns follow nState (in, out, focus), so a new kind needs its
  // row here. A focused button under the mouse uses column 0, as hover outranks focus.
  static const int kText[][3] = {{kFgIn, kFgOut, kFgFocus},
                                 {kCheckFgIn, kCheckFgOut, kCheckFgFocus},
                                 {kRadioFgIn, kRadioFgOut, kRadioFgFocus}};
  // The fill comes first so that it shows through the transparent parts of a face image.
  ODFillSolid(hDC, rc, m_colors[bIn ? kBkIn : kBkOut]);
  RECT text = rc;
  if (m_kind == ODButtonKind::kPush) {
    DrawPushFace(hDC, rc, face);
    // Keeps 12 pixels free at the right, just the strip where the arrow and its margin go.
    if (m_pMenu) text.right -= 3 * kMenuArrow;
  } else {
    // Centres the mark vertically: in a face 23 pixels high it starts 5 pixels down and ends at
    // 18. The text then begins 19 pixels from the left edge.
    const int y = rc.top + (rc.bottom - rc.top - kCheckBox) / 2;
    DrawMark(hDC, {rc.left + 2, y, rc.left + 2 + kCheckBox, y + kCheckBox}, face);
    text.left = rc.left + 2 + kCheckBox + 4;
  }
  const COLORREF crText = face == ODButtonFace::kDisabled ? ::GetSysColor(COLOR_GRAYTEXT)
                                                          : m_colors[kText[int(m_kind)][nState]];
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, crText);
  const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  const UINT uAlign = m_kind == ODButtonKind::kPush ? DT_CENTER : DT_LEFT;
  // The text moves one pixel right and down, which shows the press even when a single image serves
  // both states.
  if (face == ODButtonFace::kPressed) ::OffsetRect(&text, 1, 1);
  ::DrawTextA(hDC, pszText, -1, &text, uAlign | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(hDC, hOld);
  if (m_kind != ODButtonKind::kPush || !m_pMenu) return;
  // A button with a menu shows a small arrow pointing down at its right.
  const int cx = rc.right - 2 * kMenuArrow, cy = (rc.top + rc.bottom) / 2 - kMenuArrow / 2;
  // Each row loses a pixel on both sides, giving widths of 8, 6, 4 and 2 from the top down.
  for (int i = 0; i < kMenuArrow; ++i)
    ODFillSolid(hDC, {cx - kMenuArrow + i, cy + i, cx + kMenuArrow - i, cy + i + 1}, crText);
}
