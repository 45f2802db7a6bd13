/*
 * Draws a push button from an image strip and turns mouse messages into sounds, repaints and a
 * posted WM_COMMAND. The set-up methods end in ApplyStrip, which loads the strip and fits an
 * existing window to one frame. Mouse and capture messages reach UpdateHover, which compares the
 * live pointer and key with m_nLastState, the state DrawItem recorded last, and plays a sound or
 * repaints only on a change. That comparison relies on Repaint painting before it returns.
 */
#include "framework/widgets/zq_cool_button.h"

#include "framework/paint/zq_image.h"
#include "framework/services/zq_sound_manager.h"
#include "framework/services/zq_theme.h"

#include "afx/gdi.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CCoolButton, CButton)

BEGIN_MESSAGE_MAP(CCoolButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(BM_CLICK, OnClick)
END_MESSAGE_MAP()

namespace {

// Every sound of the buttons goes through the sound manager, which stops the
// one playing before.
void PlayButtonSound(UINT nId) {
  if (nId) g_soundManager.PlayResourceSound(nId);
}

// The high bit means down, as of the last message this thread took from its queue.
BOOL IsLeftButtonDown() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

std::string ReadThemeValue(const char* pszSection, const char* pszKey) {
  char szValue[MAX_PATH] = "";
  ::GetPrivateProfileStringA(pszSection, pszKey, "", szValue, sizeof szValue, ZQGetThemeFile());
  return szValue;
}

}  // namespace

// "5, ok.bmp" gives "ok.bmp" and a five-frame strip, "ok.bmp" gives the same file with four
// frames. The text before the comma is not checked, null gives an empty name, and an overlong name
// is cut to the buffer.
ZQCoolStripName ZQParseCoolStripValue(const char* pszValue) {
  ZQCoolStripName name{};
  const char* pszFile = pszValue ? pszValue : "";
  if (const char* pszComma = std::strchr(pszFile, ',')) {
    pszFile = pszComma + 1;
    while (*pszFile == ' ' || *pszFile == '\t') ++pszFile;
    name.bFiveFrame = TRUE;
  }
  std::snprintf(name.szFile, sizeof name.szFile, "%s", pszFile);
  return name;
}

// ---- attributes -------------------------------------------------------------------

int CCoolButton::GetFrameWidth() const {
  int w = 0, h = 0;
  if (!m_bitmap.GetSize(w, h)) return 0;
  return w / (m_bFiveFrame ? kFramesWithMask : kFrames);
}

int CCoolButton::GetFrameHeight() const {
  int w = 0, h = 0;
  return m_bitmap.GetSize(w, h) ? h : 0;
}

// Reads the cursor's position now, not a message's point, so paint, timer and capture handlers can
// ask too.
BOOL CCoolButton::IsPointerOver() const {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return FALSE;
  POINT pt{};
  if (!::GetCursorPos(&pt)) return FALSE;
  POINT ptClient = pt;
  ::ScreenToClient(m_hWnd, &ptClient);
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  // ERROR means the window has no region, and its client rectangle decides instead.
  if (::GetWindowRgn(m_hWnd, rgn) != ERROR) {
    // The window region counts from the window's corner, the point from the client's.
    RECT rcWindow{};
    ::GetWindowRect(m_hWnd, &rcWindow);
    if (!rgn.PtInRegion(pt.x - rcWindow.left, pt.y - rcWindow.top)) return FALSE;
  } else {
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    if (!::PtInRect(&rc, ptClient)) return FALSE;
  }
  HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!hOwner) hOwner = ::GetParent(m_hWnd);
  if (!hOwner) return TRUE;
  POINT ptOwner = pt;
  ::ScreenToClient(hOwner, &ptOwner);
  // This finds the topmost visible child at the point, so a sibling lying over the button makes
  // the answer FALSE.
  return ::ChildWindowFromPointEx(hOwner, ptOwner, CWP_SKIPINVISIBLE) == m_hWnd;
}

// ---- set-up -----------------------------------------------------------------------

BOOL CCoolButton::SetSkin(CWnd* pParent, UINT nID, LPCSTR lpszSection, LPCSTR lpszKey,
                          UINT nHoverSound, UINT nPressSound, BOOL bSubclass) {
  if (bSubclass && !SubclassDlgItem(nID, pParent)) return FALSE;
  std::string strValue;
  if (lpszSection && *lpszSection && lpszKey && *lpszKey) {
    strValue = ReadThemeValue(lpszSection, lpszKey);
    if (strValue.empty()) strValue = ReadThemeValue(kCommonSection, lpszKey);
  }
  if (strValue.empty()) strValue = kDefaultStrip;
  const ZQCoolStripName name = ZQParseCoolStripValue(strValue.c_str());
  // Joined without a separator, so the folder text must end in one.
  const std::string strPath = std::string(ZQGetThemeFolder()) + name.szFile;
  return ApplyStrip(pParent, nID, strPath.c_str(), name.bFiveFrame, nHoverSound, nPressSound);
}

BOOL CCoolButton::SetBitmapFile(CWnd* pParent, UINT nID, LPCSTR lpszPath, BOOL bSubclass) {
  if (bSubclass && !SubclassDlgItem(nID, pParent)) return FALSE;
  return ApplyStrip(pParent, nID, lpszPath, FALSE, 0, 0);
}

BOOL CCoolButton::SetBitmapFileTransparent(CWnd* pParent, UINT nID, LPCSTR lpszPath,
                                           BOOL bTransparent) {
  if (!ApplyStrip(pParent, nID, lpszPath, FALSE, 0, 0)) return FALSE;
  m_bTransparent = bTransparent;
  if (bTransparent) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectScope sel(dc);
    // Needs the strip ApplyStrip has just loaded; if it cannot be selected, the key colour stays
    // as it was.
    if (sel.Select(m_bitmap)) m_crKey = dc.GetPixel(0, 0);
  }
  return TRUE;
}

BOOL CCoolButton::ApplyStrip(CWnd* /*pParent*/, UINT nID, LPCSTR lpszPath, BOOL bFiveFrame,
                             UINT nHoverSound, UINT nPressSound) {
  if (!lpszPath || !m_bitmap.LoadFile(lpszPath)) return FALSE;
  // Set before the sizing below, because GetFrameWidth divides by it: a strip 400 wide has frames
  // of 100 with four, 80 with five.
  m_bFiveFrame = bFiveFrame;
  if (m_hWnd) {
    // Owner-drawn from now on, whatever the template said.
    SetButtonStyle((GetStyle() & ~DWORD(BS_TYPEMASK) & 0xFF) | BS_OWNERDRAW, FALSE);
    SetWindowPos(nullptr, 0, 0, GetFrameWidth(), GetFrameHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_bFiveFrame) ApplyFiveFrameRegion();
  }
  m_nCommandId = nID;
  m_nHoverSound = nHoverSound;
  m_nPressSound = nPressSound;
  return TRUE;
}

// Cuts the window to the mask frame's shape. With frames 80 wide, the strip's region moves left by
// 320, so the fifth frame starts at 0, and the intersection drops the other four.
void CCoolButton::ApplyFiveFrameRegion() {
  CRgn shape;
  shape.Attach(BitmapToRegion(m_bitmap, -1, -1));
  if (!shape.m_hObject) return;
  const int cx = GetFrameWidth();
  shape.OffsetRgn(-kFrames * cx, 0);
  CRgn frame;
  frame.CreateRectRgn(0, 0, cx, GetFrameHeight());
  shape.CombineRgn(shape, frame, RGN_AND);
  // The system owns the region after this call, so it is detached to keep the destructor from
  // deleting it.
  SetWindowRgn(shape.Detach(), FALSE);
}

// ---- drawing ----------------------------------------------------------------------

CCoolButton::State CCoolButton::CurrentState() const {
  if (!IsWindowEnabled()) return STATE_DISABLED;
  if (m_bClicking) return STATE_HOVER;
  // Pressed needs both the key and the pointer, so dragging off with the key held shows the normal
  // frame.
  if (IsPointerOver()) return IsLeftButtonDown() ? STATE_PRESSED : STATE_HOVER;
  return STATE_NORMAL;
}

// The state is worked out afresh; the system's itemState flags are not used.
void CCoolButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const State nState = CurrentState();
  CRect rcClient;
  GetClientRect(&rcClient);
  DrawFrame(lpDrawItemStruct->hDC, nState, lpDrawItemStruct->rcItem.left,
            lpDrawItemStruct->rcItem.top, rcClient.Width(), rcClient.Height());
  m_nLastState = nState;
}

void CCoolButton::DrawFrame(HDC hDC, int nFrame, int x, int y, int cx, int cy) {
  if (!m_bitmap.m_hObject) return;
  if (m_bTransparent) {
    CopyParentPicture(hDC, cx, cy);
    DrawKeyedFrame(hDC, nFrame, x, y, cx, cy);
    return;
  }
  // Frames lie side by side: with a width of 80, pressed (2) starts at x = 160 and the mask at
  // 320.
  const POINT ptSrc{nFrame * GetFrameWidth(), 0};
  const SIZE size{cx, cy};
  if (m_bFiveFrame) {
    const POINT ptMask{kFrames * GetFrameWidth(), 0};
    m_bitmap.Draw(hDC, x, y, cx, cy, CZQBitmap::DRAW_MASKED, &ptSrc, &ptMask, &size);
  } else {
    m_bitmap.Draw(hDC, x, y, cx, cy, 0, &ptSrc, nullptr, &size);
  }
}

// Destination XOR frame, AND a mask that is white where the frame has the key
// colour, XOR frame: key pixels keep what was there.
void CCoolButton::DrawKeyedFrame(HDC hDC, int nFrame, int x, int y, int cx, int cy) {
  CDC dcStrip, dcMask;
  CBitmap mask;
  if (!dcStrip.CreateCompatibleDC(hDC) || !dcMask.CreateCompatibleDC(hDC) ||
      !mask.CreateBitmap(cx, cy, 1, 1, nullptr))
    return;
  CSelectScope selStrip(dcStrip), selMask(dcMask);
  if (!selStrip.Select(m_bitmap) || !selMask.Select(mask)) return;
  const int nSrcX = nFrame * GetFrameWidth();
  // Copying colour to monochrome turns pixels of the source's background colour white and the
  // others black, which makes the mask.
  dcStrip.SetBkColor(m_crKey);
  dcMask.BitBlt(0, 0, cx, cy, dcStrip, nSrcX, 0, SRCCOPY);
  CDCHandle dc(hDC);
  // Copying monochrome back to colour uses the target's text and background colours, so these must
  // be black and white for the AND to clear or keep pixels.
  const COLORREF crOldBk = dc.SetBkColor(RGB(255, 255, 255));
  const COLORREF crOldText = dc.SetTextColor(RGB(0, 0, 0));
  // For a target pixel D, a key pixel K goes D^K, is kept by white, then ^K gives D back. A
  // picture pixel F goes D^F, is cleared by black, then ^F leaves F.
  dc.BitBlt(x, y, cx, cy, dcStrip, nSrcX, 0, SRCINVERT);
  dc.BitBlt(x, y, cx, cy, dcMask, 0, 0, SRCAND);
  dc.BitBlt(x, y, cx, cy, dcStrip, nSrcX, 0, SRCINVERT);
  dc.SetBkColor(crOldBk);
  dc.SetTextColor(crOldText);
}

// The parent paints the part of its client area under the button into hDC: its
// background, then its picture (WM_PRINTCLIENT).
void CCoolButton::CopyParentPicture(HDC hDC, int cx, int cy) {
  HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return;
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
  CDCHandle dc(hDC);
  const int nSaved = dc.SaveDC();
  // Clipped while the origin is still the button's, then shifted: for a button at (200, 150) in
  // the parent, the parent's point (200, 150) lands on (0, 0). RestoreDC undoes both.
  dc.IntersectClipRect(0, 0, cx, cy);
  POINT ptOld{};
  ::OffsetViewportOrgEx(hDC, -rc.left, -rc.top, &ptOld);
  ::SendMessageA(hParent, WM_ERASEBKGND, WPARAM(hDC), 0);
  ::SendMessageA(hParent, WM_PRINTCLIENT, WPARAM(hDC), PRF_CLIENT);
  dc.RestoreDC(nSaved);
}

void CCoolButton::Repaint() {
  Invalidate(TRUE);
  // Drawn at once, so the drawn state is current when the next mouse message
  // decides on a sound.
  UpdateWindow();
}

// ---- the mouse ----------------------------------------------------------------------

void CCoolButton::UpdateHover() {
  // A button disabled since its last paint gets its new frame without a sound.
  if (!IsWindowEnabled() && m_nLastState != STATE_DISABLED) {
    Repaint();
    return;
  }
  if (IsPointerOver()) {
    // Capture keeps mouse moves coming after the pointer leaves; without it the hover frame could
    // stay on.
    if (::GetCapture() != m_hWnd) SetCapture();
    if (IsLeftButtonDown()) {
      if (m_nLastState == STATE_PRESSED) return;
      PlayButtonSound(m_nPressSound);
    } else {
      if (m_nLastState == STATE_HOVER) return;
      // Also reached when the key is released over the button, since the state goes from pressed
      // back to hover.
      PlayButtonSound(m_nHoverSound);
    }
    Repaint();
  } else {
    if (::GetCapture() == m_hWnd) ReleaseCapture();
    // ReleaseCapture sends WM_CAPTURECHANGED, which re-enters this method, so the normal frame may
    // already be drawn here.
    if (m_nLastState == STATE_NORMAL) return;
    Repaint();
  }
}

void CCoolButton::OnMouseMove(UINT, CPoint) {
  UpdateHover();
  Default();
}

void CCoolButton::OnLButtonDown(UINT, CPoint) {
  UpdateHover();
  Default();
}

// The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so it
// takes the same steps.
void CCoolButton::OnLButtonDblClk(UINT, CPoint) {
  UpdateHover();
  Default();
}

void CCoolButton::OnCaptureChanged(CWnd*) {
  UpdateHover();
  Default();
}

void CCoolButton::OnLButtonUp(UINT, CPoint) {
  // A release outside the button cancels the click. Default() is left out here, as the system's
  // button would add a BN_CLICKED of its own to the posted command.
  if (IsPointerOver()) PostClick();
  UpdateHover();
}

void CCoolButton::PostClick() {
  m_bClicking = TRUE;
  HWND hTarget = ::GetWindow(m_hWnd, GW_OWNER);
  if (!hTarget) hTarget = ::GetParent(m_hWnd);
  // Posted, not sent, so the handler runs after this mouse message is finished, even if it closes
  // the window. The zero high word reads as BN_CLICKED; no button handle is passed.
  if (hTarget) ::PostMessageA(hTarget, WM_COMMAND, WPARAM(m_nCommandId), 0);
  m_bClicking = FALSE;
}

// A click asked for by a program (BM_CLICK) has no pointer over the button:
// it posts the command straight away.
LRESULT CCoolButton::OnClick(WPARAM, LPARAM) {
  if (IsWindowEnabled()) PostClick();
  return 0;
}

// Reports the background as erased without filling it, which avoids a flash between frames; a
// transparent button fetches its background in CopyParentPicture.
BOOL CCoolButton::OnEraseBkgnd(CDCHandle*) { return TRUE; }

// Makes the button blink under the pointer by swapping the normal and hover frames on each tick.
// It draws directly and leaves m_nLastState alone, so UpdateHover does not take a blink for a
// change of state.
void CCoolButton::OnTimer(UINT_PTR) {
  Default();
  if (!IsWindowEnabled() || (m_nLastState != STATE_NORMAL && m_nLastState != STATE_HOVER) ||
      !IsPointerOver())
    return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  DrawFrame(dc, m_nBlinkFrame, 0, 0, rc.Width(), rc.Height());
  m_nBlinkFrame = m_nBlinkFrame == STATE_HOVER ? STATE_NORMAL : STATE_HOVER;
}

BOOL CCoolButton::PreTranslateMessage(MSG* pMsg) { return CButton::PreTranslateMessage(pMsg); }
