#include "odctrl/od_button.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_text_layout.h"
#include "odctrl/od_theme_wnd.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CODButton, CButton)

namespace {

constexpr UINT kButtonTypeMask = 0x1F;
// A style change keeps the button owner-drawn: bits 0x04 and 0x10 off, 0x0B on.
constexpr UINT kStyleClear = 0x04 | 0x10;
constexpr UINT kStyleOwnerDraw = 0x0B;
constexpr int kCheckBox = 13;  // the square of a check box or radio button

void Fill(HDC hDC, const RECT& rc, COLORREF cr) {
  const COLORREF old = ::SetBkColor(hDC, cr);
  ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(hDC, old);
}

void Frame(HDC hDC, const RECT& rc, COLORREF crTopLeft, COLORREF crBottomRight) {
  Fill(hDC, {rc.left, rc.top, rc.right, rc.top + 1}, crTopLeft);
  Fill(hDC, {rc.left, rc.top, rc.left + 1, rc.bottom}, crTopLeft);
  Fill(hDC, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, crBottomRight);
  Fill(hDC, {rc.right - 1, rc.top, rc.right, rc.bottom}, crBottomRight);
}

constexpr COLORREF kNoTransparency = 0xFFFFFFFFu;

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
  const COLORREF crKey = ::GetPixel(hMem, 0, 0);
  ::TransparentBlt(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hMem, 0, 0,
                   bm.bmWidth, bm.bmHeight, crKey);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
}

const COLORREF* ThemeColors() { return &g_odButton.crBkIn; }

}  // namespace

CODButton::CODButton() { ResetColors(FALSE, FALSE); }

CODButton::~CODButton() {
  if (m_hCheckedImage) ::DeleteObject(m_hCheckedImage);
}

BOOL CODButton::Create(const char* pszCaption, ODButtonKind kind, const RECT& rect,
                       CWnd* pParentWnd, UINT nID) {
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

void CODButton::LoadImages() {
  if (m_hCheckedImage) ::DeleteObject(m_hCheckedImage);
  m_hCheckedImage = g_odButton.nImageBtnChecked
                        ? ODThemeGetImage(g_odButton.nImageBtnChecked, "ZQImage")
                        : nullptr;
}

void CODButton::LoadThemeSettings() { ODButtonSettings::LoadThemeSettings(); }

void CODButton::ResetColors(BOOL bRedraw, BOOL bFlag) {
  for (int i = 0; i < 15; ++i) {
    m_colors[i] = ThemeColors()[i];
    m_colorFlags[i] = bFlag;
  }
  if (bRedraw && m_hWnd) Invalidate(TRUE);
}

void CODButton::SetCheck(int nState, BOOL bRedraw) {
  if (m_kind == ODButtonKind::kCheck)
    m_nCheck = nState != 0 ? 1 : 0;
  else if (m_kind == ODButtonKind::kRadio)
    m_nCheck = nState;
  else
    return;
  if (bRedraw && m_hWnd) Invalidate(TRUE);
}

BOOL CODButton::SetWebAddress(const char* pszAddress) {
  const std::string strAddress = pszAddress ? pszAddress : "";
  if (!strAddress.empty() && !ODIsWebAddress(strAddress)) return FALSE;
  m_strWebAddress = strAddress;
  return TRUE;
}

void CODButton::EndHover() {
  if (m_bHoverTracking && m_bHover) {
    m_bHover = FALSE;
    Invalidate(TRUE);
  }
}

LRESULT CODButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_nODChangeThemeMsg && message == g_nODChangeThemeMsg) {
    LoadThemeSettings();
    ResetColors(FALSE, FALSE);
    LoadImages();
    Invalidate(TRUE);
    return CButton::WindowProc(message, wParam, lParam);
  }
  switch (message) {
    case BM_SETSTYLE: {
      const UINT uType = UINT(wParam) & kButtonTypeMask;
      if (uType == BS_PUSHBUTTON || uType == BS_DEFPUSHBUTTON)
        m_bDefault = uType == BS_DEFPUSHBUTTON;
      return CButton::WindowProc(message, (wParam & ~WPARAM(kStyleClear)) | kStyleOwnerDraw,
                                 lParam);
    }
    case BM_SETCHECK:
      SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0, TRUE);
      return 0;
    case BM_GETCHECK:
      return m_nCheck;
    case WM_ENABLE: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      if (!wParam) {
        HWND hParent = ::GetParent(m_hWnd);
        HWND hNext = hParent ? ::GetNextDlgTabItem(hParent, m_hWnd, FALSE) : nullptr;
        if (::GetFocus() == m_hWnd || hNext) ::SetFocus(hNext ? hNext : hParent);
        EndHover();
      }
      return r;
    }
    case WM_CANCELMODE: {
      const LRESULT r = CButton::WindowProc(message, wParam, lParam);
      EndHover();
      return r;
    }
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

UINT CODButton::OnGetDlgCode() {
  UINT uCode = CButton::OnGetDlgCode();
  uCode |= m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
  if (m_kind == ODButtonKind::kRadio) uCode |= DLGC_RADIOBUTTON;
  return uCode;
}

void CODButton::OnMouseMove(UINT nFlags, CPoint point) {
  CButton::OnMouseMove(nFlags, point);
  POINT pt;
  ::GetCursorPos(&pt);
  HWND hUnder = ::WindowFromPoint(pt);
  if (((nFlags & MK_LBUTTON) && !m_bHover) || !m_bHoverTracking) return;
  if (hUnder == m_hWnd && (::GetActiveWindow() != nullptr || m_bHoverInactive)) {
    if (m_bHover) return;
    m_bHover = TRUE;
    Invalidate(TRUE);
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

BOOL CODButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    OnClicked();
    return FALSE;  // the parent hears of the click too
  }
  if (message == WM_CTLCOLORBTN) {
    *pResult = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

void CODButton::OnClicked() {
  ::SetFocus(m_hWnd);
  if (m_kind == ODButtonKind::kRadio) {
    SetCheck(1, TRUE);
    HWND hParent = ::GetParent(m_hWnd);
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
    return;
  }
  if (!m_strWebAddress.empty()) OpenWebAddress();
}

void CODButton::OpenWebAddress() {
  if (!ODIsWebAddress(m_strWebAddress)) return;
  SHELLEXECUTEINFOA sei = {};
  sei.cbSize = sizeof sei;
  sei.fMask = SEE_MASK_FLAG_NO_UI;
  sei.lpVerb = "open";
  sei.lpFile = m_strWebAddress.c_str();
  sei.nShow = SW_SHOWMAXIMIZED;
  ::ShellExecuteExA(&sei);
}

ODButtonFace CODButton::FaceFor(UINT uItemState) const {
  if (uItemState & ODS_DISABLED) return ODButtonFace::kDisabled;
  if (m_kind != ODButtonKind::kPush && m_nCheck) return ODButtonFace::kChecked;
  if (uItemState & ODS_SELECTED) return ODButtonFace::kPressed;
  if (m_bHover) return ODButtonFace::kHover;
  return ODButtonFace::kNormal;
}

void CODButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  char szText[256] = "";
  ::GetWindowTextA(m_hWnd, szText, sizeof szText);
  CODMemDC mem(lpDIS->hDC, &lpDIS->rcItem, FALSE);
  m_lastFace = FaceFor(lpDIS->itemState);
  DrawFace(mem.m_hDC, lpDIS->rcItem, m_lastFace, szText);
}

void CODButton::DrawFace(HDC hDC, const RECT& rc, ODButtonFace face, const char* pszText) {
  const ODButtonSettings& s = g_odButton;
  const bool bIn = face == ODButtonFace::kHover || face == ODButtonFace::kPressed;
  Fill(hDC, rc, bIn ? m_colors[0] : m_colors[2]);
  RECT text = rc;
  if (m_kind == ODButtonKind::kPush) {
    if (face == ODButtonFace::kPressed)
      Frame(hDC, rc, s.cr3DBottomRight, s.cr3DTopLeft);
    else
      Frame(hDC, rc, s.cr3DTopLeft, s.cr3DBottomRight);
  } else {
    const int y = rc.top + (rc.bottom - rc.top - kCheckBox) / 2;
    const RECT box = {rc.left + 2, y, rc.left + 2 + kCheckBox, y + kCheckBox};
    if (face == ODButtonFace::kChecked && m_hCheckedImage) {
      DrawKeyed(hDC, box, m_hCheckedImage, s.crTransBtnChecked);
    } else {
      Fill(hDC, box, ::GetSysColor(COLOR_WINDOW));
      Frame(hDC, box, s.crSolidBorder, s.crSolidBorder);
      if (face == ODButtonFace::kChecked)
        Fill(hDC, {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, s.crSolidBorder);
    }
    text.left = box.right + 4;
  }
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, face == ODButtonFace::kDisabled ? ::GetSysColor(COLOR_GRAYTEXT)
                                                      : (bIn ? m_colors[1] : m_colors[3]));
  const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  const UINT uAlign = m_kind == ODButtonKind::kPush ? DT_CENTER : DT_LEFT;
  if (face == ODButtonFace::kPressed) ::OffsetRect(&text, 1, 1);
  ::DrawTextA(hDC, pszText, -1, &text, uAlign | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(hDC, hOld);
}
