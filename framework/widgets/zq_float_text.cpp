/*
 * Shows short texts as half-transparent rounded boxes that climb over the parent window and fade
 * out. A text passes from a ring of text slots into a ring of animated boxes, one at a time, once
 * the box started last has climbed clear. A timer tick promotes a waiting text, steps the live
 * boxes and invalidates the area they touched on the parent. The pixels appear only when the
 * parent's own painting calls Draw. The timer stops itself on a tick that finds no live box.
 */
#include "framework/widgets/zq_float_text.h"

#include "framework/services/zq_text_utils.h"

#include "afx/wnd.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CZQFloatText, CStatic)

BEGIN_MESSAGE_MAP(CZQFloatText, CStatic)
  ON_WM_TIMER()
END_MESSAGE_MAP()

const char* const CZQFloatText::kFaceName = "楷体_GB2312";

namespace {

constexpr int kDefaultStartPercent = 70;
constexpr int kDefaultEndPercent = 20;
constexpr int kDefaultLifeMs = 7000;
constexpr COLORREF kDefaultText = 0x0000FFFF;  // yellow
constexpr COLORREF kDefaultBox = 0x00000000;
constexpr int kCornerEllipse = 14;
constexpr int kBoxMargin = 6;   // added to the outline's right and bottom
constexpr int kTextOffset = 3;  // where the text sits in its box
constexpr BYTE kStartAlpha = 128;

int ClientHeight(CWnd* pWnd) {
  RECT rc;
  pWnd->GetClientRect(&rc);
  return rc.bottom - rc.top;
}

RECT UnionOf(const RECT& a, const RECT& b) {
  RECT r;
  ::UnionRect(&r, &a, &b);
  return r;
}

}  // namespace

// ---- CZQFloatTextItem -------------------------------------------------------------------

CZQFloatTextItem::~CZQFloatTextItem() { Free(); }

// Puts the original bitmap and font back before the deletes, since GDI objects must not be deleted
// while selected into a DC. Handles are cleared afterwards, so a half-started item can pass
// through here again.
void CZQFloatTextItem::Free() {
  if (m_hMemDC) {
    if (m_hOldBitmap) ::SelectObject(m_hMemDC, m_hOldBitmap);
    if (m_hOldFont) ::SelectObject(m_hMemDC, m_hOldFont);
    ::DeleteDC(m_hMemDC);
  }
  m_hMemDC = nullptr;
  m_hOldBitmap = nullptr;
  m_hOldFont = nullptr;
  if (m_hMemBitmap) ::DeleteObject(m_hMemBitmap);
  m_hMemBitmap = nullptr;
  m_pen.DeleteObject();
  m_brush.DeleteObject();
  m_font.DeleteObject();
}

// Falls from 128 in equal parts: with 71 steps each takes about 1.8, so step 35 gives 128 - 63 =
// 65. The floor at 0 keeps a negative value from wrapping round to a nearly opaque one.
BYTE CZQFloatTextItem::GetAlpha() const {
  const int n = kStartAlpha - int(m_nStepCount * m_dAlphaPerStep);
  return BYTE(n < 0 ? 0 : n);
}

BOOL CZQFloatTextItem::Start(const char* pszText, CWnd* pParent, const Motion& motion,
                             HFONT hFont) {
  if (!pszText || !*pszText || !pParent || !::IsWindow(pParent->GetSafeHwnd())) return FALSE;
  Free();
  m_strText = pszText;
  m_pParent = pParent;
  m_motion = motion;
  LOGFONTA lf;
  // The item builds its own font from the caller's description, so Free can delete it without
  // touching the caller's handle.
  if (!hFont || ::GetObjectA(hFont, sizeof lf, &lf) != sizeof lf || !m_font.CreateFontIndirect(&lf))
    return FALSE;
  m_pen.CreatePen(PS_SOLID, 1, motion.crBox);
  m_brush.CreateSolidBrush(motion.crBox);
  CClientDC dcParent(pParent);
  m_hMemDC = ::CreateCompatibleDC(dcParent.m_hDC);
  if (!m_hMemDC) return FALSE;
  // Layout measures through this DC, so the font must be selected first; the bitmap follows
  // because its size comes from Layout.
  m_hOldFont = ::SelectObject(m_hMemDC, m_font);
  if (!Layout()) return FALSE;
  m_hMemBitmap = ::CreateCompatibleBitmap(dcParent.m_hDC, m_rcStart.right - m_rcStart.left,
                                          m_rcStart.bottom - m_rcStart.top);
  if (!m_hMemBitmap) return FALSE;
  m_hOldBitmap = ::SelectObject(m_hMemDC, m_hMemBitmap);

  const int nHeight = ClientHeight(pParent);
  // A life of 7000 ms makes 7100 / 100 = 71 steps. In a client area 600 high, going from 70 to 20
  // percent is 300 pixels, about 4.2 a step.
  m_nStepTotal = (motion.nLifeMs + 100) / 100;
  m_nStepCount = 0;
  m_dRisePerStep =
      nHeight * (motion.nStartPercent - motion.nEndPercent) * 0.01 / double(m_nStepTotal);
  m_dAlphaPerStep = double(kStartAlpha) / double(m_nStepTotal);
  m_blend.SourceConstantAlpha = kStartAlpha;
  pParent->InvalidateRect(&m_rcStart, TRUE);
  m_rcInvalid = m_rcStart;
  m_bFinished = FALSE;
  return TRUE;
}

BOOL CZQFloatTextItem::Layout() {
  // The text's outline decides the box.
  ::SetBkMode(m_hMemDC, OPAQUE);
  ::BeginPath(m_hMemDC);
  ::TextOutA(m_hMemDC, 0, 0, m_strText, m_strText.GetLength());
  ::EndPath(m_hMemDC);
  HRGN hRgn = ::PathToRegion(m_hMemDC);
  if (!hRgn) return FALSE;
  RECT rc;
  const int nKind = ::GetRgnBox(hRgn, &rc);
  ::DeleteObject(hRgn);
  if (nKind == NULLREGION || nKind == ERROR) return FALSE;
  rc.right += kBoxMargin;
  rc.bottom += kBoxMargin;
  const int nHeight = ClientHeight(m_pParent);
  ::OffsetRect(&rc, m_motion.nCenterX - (rc.right - rc.left) / 2,
               nHeight * m_motion.nStartPercent / 100);
  m_rcStart = m_rcCurrent = m_rcPrevious = rc;
  return TRUE;
}

BOOL CZQFloatTextItem::CanFollow() const {
  if (m_bFinished) return TRUE;
  // For a box 30 high the limit is 30 + 35 / 5 = 37, so it must have risen at least 38 pixels
  // before the next text may start below it.
  const int h = m_rcStart.bottom - m_rcStart.top;
  return m_rcStart.top - m_rcCurrent.top > h + (h + 5) / 5;
}

void CZQFloatTextItem::Step() {
  if (m_bFinished) return;
  ++m_nStepCount;
  // The step after the last one ends the item. It only records the box to erase; the host's union
  // invalidates it on the parent.
  if (m_nStepCount > m_nStepTotal) {
    m_bFinished = TRUE;
    m_rcInvalid = m_rcCurrent;
    return;
  }
  // Counted from the start box each time, so the fractions of a pixel cut off by int do not add
  // up.
  m_rcCurrent = m_rcStart;
  ::OffsetRect(&m_rcCurrent, 0, -int(m_nStepCount * m_dRisePerStep));
  m_rcInvalid = UnionOf(m_rcCurrent, m_rcPrevious);
  if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
    m_pParent->InvalidateRect(&m_rcInvalid, TRUE);
  m_rcPrevious = m_rcCurrent;
}

void CZQFloatTextItem::Draw(HDC hDC) {
  if (m_bFinished || !m_hMemDC || !hDC) return;
  const int w = m_rcCurrent.right - m_rcCurrent.left;
  const int h = m_rcCurrent.bottom - m_rcCurrent.top;
  ::BitBlt(m_hMemDC, 0, 0, w, h, hDC, m_rcCurrent.left, m_rcCurrent.top, SRCCOPY);
  // The box is drawn over a copy of the parent's pixels. Outside the rounded corners that copy
  // remains, so blending it back leaves the corners looking untouched.
  HGDIOBJ hOldPen = ::SelectObject(m_hMemDC, m_pen);
  HGDIOBJ hOldBrush = ::SelectObject(m_hMemDC, m_brush);
  ::RoundRect(m_hMemDC, 0, 0, w, h, kCornerEllipse, kCornerEllipse);
  ::SelectObject(m_hMemDC, hOldBrush);
  ::SelectObject(m_hMemDC, hOldPen);
  ::SetTextColor(m_hMemDC, m_motion.crText);
  ::SetBkColor(m_hMemDC, m_motion.crBox);
  ::SetBkMode(m_hMemDC, OPAQUE);
  ::TextOutA(m_hMemDC, kTextOffset, kTextOffset, m_strText, m_strText.GetLength());
  m_blend.SourceConstantAlpha = GetAlpha();
  ::AlphaBlend(hDC, m_rcCurrent.left, m_rcCurrent.top, w, h, m_hMemDC, 0, 0, w, h, m_blend);
}

// ---- CZQFloatText -------------------------------------------------------------------

BOOL CZQFloatText::IsActive() const {
  for (const CZQFloatTextItem& item : m_aItems)
    if (!item.IsFinished()) return TRUE;
  return FALSE;
}

int CZQFloatText::GetQueuedCount() const {
  int n = 0;
  for (const char* psz : m_aszQueue)
    if (*psz) ++n;
  return n;
}

BOOL CZQFloatText::AddText(const char* pszText) {
  if (!pszText || !*pszText) return FALSE;
  return QueueText(pszText);
}

BOOL CZQFloatText::QueueText(const char* pszText) {
  // An empty first byte marks a free slot, so a text in the write slot means all ten are taken and
  // the new one is refused.
  char* pszPlace = m_aszQueue[m_nQueueWrite];
  if (*pszPlace) return FALSE;
  // At most 255 bytes, never half a double-byte character.
  ZQCopyText(pszPlace, kTextBytes, pszText);
  m_nQueueWrite = (m_nQueueWrite + 1) % kQueue;
  PromoteQueued();
  // The timer has to run even if no box could start yet, since a later tick promotes the waiting
  // text.
  if (m_hWnd) SetTimer(kTimerId, kTimerMs);
  return TRUE;
}

void CZQFloatText::SetMotion(int nStartPercent, int nEndPercent, int nCenterX) {
  m_nStartPercent = nStartPercent;
  m_nEndPercent = nEndPercent;
  m_nCenterX = nCenterX;
}

BOOL CZQFloatText::PromoteQueued() {
  char* pszPlace = m_aszQueue[m_nQueueRead];
  if (!*pszPlace) return TRUE;
  // Looks at the box started last, one place behind the next: with m_nNextItem 0 that is (0 + 9) %
  // 10 = 9. A place not used yet counts as finished and lets the text through.
  if (!m_aItems[(m_nNextItem + kItems - 1) % kItems].CanFollow()) return FALSE;
  // A text that cannot start is dropped all the same.
  StartItem(pszPlace);
  *pszPlace = '\0';
  m_nQueueRead = (m_nQueueRead + 1) % kQueue;
  return TRUE;
}

BOOL CZQFloatText::PrepareFirstStart() {
  // The font doubles as the mark that this has succeeded, so the life and colour defaults are
  // filled in once, while StartItem replaces zero percentages and a zero centre at each start.
  if (m_font.GetSafeHandle()) return TRUE;
  CWnd* pParent = GetParent();
  HFONT hParentFont = pParent ? HFONT(pParent->SendMessage(WM_GETFONT)) : nullptr;
  LOGFONTA lf;
  if (!hParentFont || ::GetObjectA(hParentFont, sizeof lf, &lf) != sizeof lf) return FALSE;
  lf.lfHeight = -20;
  lf.lfWeight = 1000;
  ZQCopyText(lf.lfFaceName, sizeof lf.lfFaceName, kFaceName);
  if (!m_font.CreateFontIndirect(&lf)) return FALSE;
  if (m_crText == COLORREF(-1)) m_crText = kDefaultText;
  if (m_crBox == COLORREF(-1)) m_crBox = kDefaultBox;
  if (m_nLifeMs == 0) m_nLifeMs = kDefaultLifeMs;
  return TRUE;
}

BOOL CZQFloatText::StartItem(const char* pszText) {
  if (!m_hWnd || !PrepareFirstStart()) return FALSE;
  CZQFloatTextItem& item = m_aItems[m_nNextItem];
  if (!item.IsFinished()) return FALSE;
  CWnd* pParent = GetParent();
  if (!pParent) return FALSE;
  RECT rc;
  pParent->GetClientRect(&rc);
  CZQFloatTextItem::Motion motion;
  motion.nStartPercent = m_nStartPercent ? m_nStartPercent : kDefaultStartPercent;
  motion.nEndPercent = m_nEndPercent ? m_nEndPercent : kDefaultEndPercent;
  motion.nCenterX = m_nCenterX ? m_nCenterX : (rc.right - rc.left) / 2;
  motion.nLifeMs = m_nLifeMs;
  motion.crText = m_crText;
  motion.crBox = m_crBox;
  if (!item.Start(pszText, pParent, motion, m_font)) return FALSE;
  SetTimer(kTimerId, kTimerMs);
  // Moves on only after a successful start, so the place behind it is still the box started last.
  m_nNextItem = (m_nNextItem + 1) % kItems;
  return TRUE;
}

void CZQFloatText::Draw(CDCHandle* pDC) {
  if (!pDC) return;
  // The next place to be filled comes first and the box started last comes last, so newer boxes
  // are blended over older ones.
  for (int i = 0; i < kItems; ++i) m_aItems[(m_nNextItem + i) % kItems].Draw(pDC->m_hDC);
}

void CZQFloatText::OnAnimationTimer() {
  PromoteQueued();
  RECT rcUnion = {};
  BOOL bStepped = FALSE;
  for (int i = 0; i < kItems; ++i) {
    CZQFloatTextItem& item = m_aItems[(m_nNextItem + i) % kItems];
    if (item.IsFinished()) continue;
    item.Step();
    rcUnion = bStepped ? UnionOf(rcUnion, item.GetInvalidRect()) : item.GetInvalidRect();
    bStepped = TRUE;
  }
  // A box that ends in this tick still counts as stepped, so its area is invalidated below and the
  // timer stops on a later tick.
  if (!bStepped) {
    if (m_hWnd) KillTimer(kTimerId);
    return;
  }
  CWnd* pParent = m_hWnd ? GetParent() : nullptr;
  if (pParent) pParent->InvalidateRect(&rcUnion, TRUE);
}

void CZQFloatText::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId) OnAnimationTimer();
  Default();
}
