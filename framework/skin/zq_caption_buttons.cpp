/*
 * Runs a row of image buttons that are not windows: the owner passes in mouse points in its client
 * coordinates and lends its device context for painting. AddButton appends from the left, Layout
 * places the rectangles, and hit testing, mouse handling and drawing work from those rectangles.
 * Painting takes two calls in a fixed order, ExcludeButtons and then DrawButtons, linked by the
 * saved context number.
 */
#include "framework/skin/zq_caption_buttons.h"

#include "framework/skin/zq_skin_theme.h"

namespace {

constexpr int kFrames = 4;

}  // namespace

BOOL CZQCaptionButtons::AddButton(UINT nCommand, const char* pszSection, const char* pszKey,
                                  int nHitCode) {
  if (m_nCount >= kMaxButtons) return FALSE;
  const CString file = ZQSkinString(pszSection, pszKey);
  if (file.IsEmpty()) return FALSE;
  // The slot is counted at the very end, so a strip that fails to load leaves the count unchanged
  // and the next call uses the same slot.
  Button& b = m_aButtons[m_nCount];
  if (!b.strip.LoadFile(ZQThemePath(file))) return FALSE;
  int w = 0, h = 0;
  b.strip.GetSize(w, h);
  b.nCommand = nCommand;
  b.bUseAlternate = FALSE;
  // The strip holds the four state frames side by side: a 100 x 20 image makes a button of 25 x
  // 20.
  b.rect = {0, 0, w / kFrames, h};
  b.bVisible = TRUE;
  b.nState = STATE_NORMAL;
  b.nHitCode = nHitCode;
  ++m_nCount;
  return TRUE;
}

void CZQCaptionButtons::RemoveAll() {
  for (Button& b : m_aButtons) {
    b.strip.DeleteObject();
    b.alternate.DeleteObject();
    b.bUseAlternate = FALSE;
    b.rect = RECT{};
    b.bVisible = TRUE;
    b.nState = STATE_NORMAL;
  }
  m_nCount = 0;
  m_bPressed = FALSE;
  m_nSavedDC = -1;
}

BOOL CZQCaptionButtons::LoadAlternateBitmap(int nIndex, const char* pszPath) {
  if (!Valid(nIndex)) return FALSE;
  return m_aButtons[nIndex].alternate.LoadFile(pszPath);
}

BOOL CZQCaptionButtons::SetAlternate(BOOL bAlternate, int nIndex) {
  if (!Valid(nIndex) || !m_aButtons[nIndex].alternate.m_hObject) return FALSE;
  m_aButtons[nIndex].bUseAlternate = bAlternate;
  return TRUE;
}

void CZQCaptionButtons::ShowButton(int nShowCmd, int nIndex) {
  if (Valid(nIndex)) m_aButtons[nIndex].bVisible = nShowCmd == SW_SHOW;
}

void CZQCaptionButtons::GetStripRect(RECT* pRect) const {
  *pRect = RECT{};
  if (m_nCount == 0) return;
  pRect->left = m_aButtons[0].rect.left;
  pRect->top = m_aButtons[0].rect.top;
  pRect->right = m_aButtons[m_nCount - 1].rect.right;
  pRect->bottom = m_aButtons[m_nCount - 1].rect.bottom;
}

void CZQCaptionButtons::Layout(int x, int y) {
  for (int i = 0; i < m_nCount; ++i) {
    RECT& r = m_aButtons[i].rect;
    // Sizes stay and places change. Two buttons 25 wide laid out from x = 10 take 10 to 35 and 36
    // to 61; a hidden button keeps its room too.
    const int w = r.right - r.left, h = r.bottom - r.top;
    r = {x, y, x + w, y + h};
    x += w + m_nGap;
  }
}

int CZQCaptionButtons::FirstUnder(POINT pt) const {
  for (int i = 0; i < m_nCount; ++i)
    if (m_aButtons[i].bVisible && ::PtInRect(&m_aButtons[i].rect, pt)) return i;
  return -1;
}

int CZQCaptionButtons::HitTest(POINT pt) const {
  const int i = FirstUnder(pt);
  return i < 0 ? ZQHT_NONE : m_aButtons[i].nHitCode;
}

void CZQCaptionButtons::SetState(Button& b, int nState) {
  if (b.nState == nState) return;
  b.nState = nState;
  if (m_pOwner && m_pOwner->m_hWnd) ::InvalidateRect(m_pOwner->m_hWnd, &b.rect, FALSE);
}

BOOL CZQCaptionButtons::OnMouseMove(POINT pt) {
  BOOL bOver = FALSE;
  for (int i = 0; i < m_nCount; ++i) {
    Button& b = m_aButtons[i];
    if (b.bVisible && ::PtInRect(&b.rect, pt)) {
      SetState(b, m_bPressed ? STATE_PRESSED : STATE_HOVER);
      bOver = TRUE;
    } else {
      SetState(b, STATE_NORMAL);
    }
  }
  return bOver;
}

BOOL CZQCaptionButtons::OnLButtonDown(POINT pt) {
  m_bPressed = TRUE;
  const int i = FirstUnder(pt);
  if (i < 0) {
    m_bPressed = FALSE;
    return FALSE;
  }
  m_aButtons[i].nState = -1;  // repaint even when it already showed pressed
  SetState(m_aButtons[i], STATE_PRESSED);
  return TRUE;
}

BOOL CZQCaptionButtons::OnLButtonUp(POINT pt) {
  m_bPressed = FALSE;
  const int i = FirstUnder(pt);
  if (i < 0) return FALSE;
  // As on the press, -1 matches no state, so SetState cannot return early and the button is
  // repainted.
  m_aButtons[i].nState = -1;
  SetState(m_aButtons[i], STATE_NORMAL);
  // Posted, not sent: the mouse handler is finished before the command runs, which may close the
  // owner.
  if (m_pOwner && m_pOwner->m_hWnd)
    ::PostMessageA(m_pOwner->m_hWnd, WM_COMMAND, WPARAM(m_aButtons[i].nCommand), 0);
  return TRUE;
}

void CZQCaptionButtons::ExcludeButtons(HDC hDC) {
  m_nSavedDC = ::SaveDC(hDC);
  for (int i = 0; i < m_nCount; ++i) {
    const RECT& r = m_aButtons[i].rect;
    if (m_aButtons[i].bVisible) ::ExcludeClipRect(hDC, r.left, r.top, r.right, r.bottom);
  }
}

void CZQCaptionButtons::DrawButtons(HDC hDC) {
  // Brings back the clipping from before ExcludeButtons; otherwise the buttons would be drawn into
  // the holes cut for them.
  if (m_nSavedDC != -1) {
    ::RestoreDC(hDC, m_nSavedDC);
    m_nSavedDC = -1;
  }
  for (int i = 0; i < m_nCount; ++i) {
    Button& b = m_aButtons[i];
    if (!b.bVisible) continue;
    CZQBitmap& strip = (b.bUseAlternate && b.alternate.m_hObject) ? b.alternate : b.strip;
    const int w = b.rect.right - b.rect.left, h = b.rect.bottom - b.rect.top;
    // State n reads the frame n widths into the strip: pressed (2) at a width of 25 starts at x =
    // 50.
    const POINT src = {w * (b.nState < 0 ? 0 : b.nState), 0};
    const SIZE size = {w, h};
    strip.Draw(hDC, b.rect.left, b.rect.top, w, h, 0, &src, nullptr, &size);
  }
}
