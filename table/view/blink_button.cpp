/*
 * Steps a frame index through a bitmap strip on a timer and repaints through the parent. Each step
 * invalidates the control, and its paint has the parent redraw the area beneath at once.
 */
#include "table/view/blink_button.h"

#include "afx/module.h"

namespace {

constexpr UINT_PTR kStepTimer = 1;
// The parent's repaint may paint this control again: one paint at a time.
volatile LONG g_nPainting = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CBlinkButton, CStatic)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBlinkButton::~CBlinkButton() {
  // Destroying the window first runs OnDestroy, which stops the timer before the strip is deleted.
  if (GetSafeHwnd()) DestroyWindow();
  if (m_hStrip) ::DeleteObject(m_hStrip);
}

BOOL CBlinkButton::Create(CWnd* pParent, UINT nId, UINT nBitmapId, int cx, int cy, COLORREF crMask,
                          UINT nPeriodMs) {
  const RECT rc = {0, 0, cx, cy};
  if (!CStatic::Create("", WS_CHILD, rc, pParent, nId)) return FALSE;
  m_crMask = crMask;
  m_hStrip = HBITMAP(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapId), IMAGE_BITMAP,
                                  0, 0, LR_CREATEDIBSECTION));
  BITMAP bm = {};
  // A missing strip leaves no frames: the index always returns to 0.
  m_nFrames = m_hStrip && ::GetObjectA(m_hStrip, sizeof bm, &bm) && cx > 0 ? bm.bmWidth / cx : 0;
  m_nFrame = 0;
  SetTimer(kStepTimer, nPeriodMs);
  return TRUE;
}

void CBlinkButton::Step() {
  // Create makes the control without WS_VISIBLE, so the index stands still until it is shown.
  if (!(GetStyle() & WS_VISIBLE)) return;
  ++m_nFrame;
  // A strip 160 wide with cx 40 has 4 frames, so 3 is followed by 0.
  if (m_nFrame >= m_nFrames) m_nFrame = 0;
  Invalidate(TRUE);
}

void CBlinkButton::OnTimer(UINT_PTR nId) {
  if (nId == kStepTimer)
    Step();
  else
    CStatic::OnTimer(nId);
}

void CBlinkButton::OnDestroy() {
  KillTimer(kStepTimer);
  CStatic::OnDestroy();
}

void CBlinkButton::OnPaint() {
  if (g_nPainting != 0) {
    // Validated even when skipped, or WM_PAINT would keep coming.
    ValidateRect(nullptr);
    return;
  }
  ::InterlockedIncrement(&g_nPainting);
  RECT rc;
  GetWindowRect(&rc);
  if (CWnd* pParent = GetParent()) {
    pParent->ScreenToClient(&rc);
    pParent->RedrawWindow(&rc, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
  // No BeginPaint is called here, so the area must be validated by hand.
  ValidateRect(nullptr);
  if (!m_bNoDraw) {
    HDC hDC = ::GetDC(m_hWnd);
    DrawFrame(hDC, 0, 0);
    ::ReleaseDC(m_hWnd, hDC);
  }
  ::InterlockedDecrement(&g_nPainting);
}
