/*
 * Keeps a scroll bar's numbers and turns them into pixels and back, builds the table of skin
 * source rectangles, and times the repeat of a held part. The upper end of the range is not
 * stored: m_nLargest holds the last reachable position, max - page + 1, and GetScrollRange works
 * the maximum back out of it and m_nPage, so those two must change together. Range and page
 * changes end in UpdateThumbSize, whose mode and value ThumbLength later reads; Thumb, HitTest and
 * DragPosition all build on that length. CODScrollPress stands apart from the model and reaches
 * its window only through the sink.
 */
#include "odctrl/od_scrollbar_model.h"

#include <cmath>

namespace {

// Rounds a half up for the sizes given here: 17 gives 9 and 16 gives 8.
int HalfUp(int n) { return (n + 1) / 2; }

}  // namespace

void ODScrollPartTable::Build(int nA, int nB, int nC, int nD) {
  // The sizes are clamped first, so the sums and products below stay inside an int.
  a = ODBarPixels(nA);
  b = ODBarPixels(nB);
  c = ODBarPixels(nC);
  d = ODBarPixels(nD);
  aHalf = HalfUp(a);
  cHalf = HalfUp(c);
  bHalf = HalfUp(b);
  dHalf = HalfUp(d);
  const int hx = 4 * c;  // the horizontal cells start after the four vertical ones
  for (int s = 0; s < kStates; ++s) {
    const int yh = s * b;
    const int yv = s * d;
    ODSkinRect* h = horz[s];
    // Each state row holds, left to right, two arrows, the thumb and the track, each a wide, then
    // the grips. The track entries are one pixel wide. The thumb is cut into two halves and a
    // one-pixel middle: with a = 16 these are columns 0..7, column 8 and columns 8..15, so the
    // middle is also the right half's first column.
    h[0] = {hx, yh, a, b};
    h[1] = {hx + a, yh, a, b};
    h[2] = h[3] = {hx + 3 * a, yh, 1, b};
    h[4] = {-1, -1, -1, -1};
    h[5] = {hx + 2 * a, yh, a / 2, b};
    h[6] = {hx + 2 * a + a / 2, yh, 1, b};
    h[7] = {hx + 2 * a + a / 2, yh, a / 2, b};
    ODSkinRect* v = vert[s];
    v[0] = {0, yv, c, d};
    v[1] = {c, yv, c, d};
    v[2] = v[3] = {3 * c, yv, c, 1};
    v[4] = {-1, -1, -1, -1};
    v[5] = {2 * c, yv, c, d / 2};
    v[6] = {2 * c, yv + d / 2, c, 1};
    v[7] = {2 * c, yv + d / 2, c, d / 2};
  }
  gripRight = {hx + 4 * a, 0, c, b};
  gripLeft = {hx + 4 * a, b, c, b};
}

// The minimum is tested last and so wins when the page exceeds the range: 0..9 with page 20 gives
// m_nLargest = -10, and every position becomes 0.
int CODScrollBarModel::Clamp(int nPos) const {
  if (nPos > m_nLargest) nPos = m_nLargest;
  if (nPos < m_nMin) nPos = m_nMin;
  return nPos;
}

BOOL CODScrollBarModel::SetScrollRange(int nMin, int nMax) {
  m_nMin = nMin;
  if (nMax <= nMin) {
    // No range: nothing to scroll, every position is the minimum.
    m_bEmptyRange = TRUE;
    m_nPage = 0;
    m_nLargest = nMin;
    m_nPos = m_nTrackPos = nMin;
    return FALSE;
  }
  m_bEmptyRange = FALSE;
  // Computed in 64 bits, so the steps in between cannot overflow. For 0..100 with page 10 the last
  // position is 91, and an older position of 95 is pulled back to it.
  m_nLargest = int(int64_t(nMax) - m_nPage + 1);
  m_nPos = Clamp(m_nPos);
  UpdateThumbSize();
  return TRUE;
}

BOOL CODScrollBarModel::SetPageSize(int nPage) {
  if (m_bEmptyRange) {
    // The page is only remembered here; the next SetScrollRange with a real range uses it.
    m_nPage = nPage;
    return FALSE;
  }
  int nMin = 0, nMax = 0;
  GetScrollRange(&nMin, &nMax);
  const int64_t n = int64_t(nMax) - nMin + 1;
  // Shifts the last position by the change in page, which leaves the maximum as it was: 0..100
  // going from page 10 to 20 moves it from 91 to 81. It needs the old m_nPage, so it must come
  // before the assignment below.
  m_nLargest = int(int64_t(m_nLargest) + m_nPage - nPage);
  if (m_nPos > m_nLargest) m_nPos = m_nLargest;
  m_nPage = nPage;
  if (n <= 0) return FALSE;
  UpdateThumbSize();
  return TRUE;
}

int CODScrollBarModel::SetScrollPos(int nPos) {
  const int nOld = m_nPos;
  m_nPos = Clamp(nPos);
  return nOld;
}

int CODScrollBarModel::SetTrackPos(int nPos) {
  const int nOld = m_nTrackPos;
  m_nTrackPos = Clamp(nPos);
  return nOld;
}

void CODScrollBarModel::GetScrollRange(int* pnMin, int* pnMax) const {
  *pnMin = m_nMin;
  *pnMax = m_bEmptyRange ? m_nMin : int(int64_t(m_nLargest) + m_nPage - 1);
}

void CODScrollBarModel::SetThumbSize(ODThumbMode mode, int nValue) {
  m_thumbMode = mode;
  // Only the low 16 bits are kept, as a signed value: 40000 becomes -25536, which ThumbLength then
  // raises to the minimum length.
  m_nThumbSize = int(int16_t(nValue));
}

void CODScrollBarModel::ApplyFixedSliderSize() {
  if (m_nFixedSliderSize != -1) SetThumbSize(ODThumbMode::kFixed, m_nFixedSliderSize);
}

// Runs on range and page changes, so it replaces a thumb size that a caller set directly through
// SetThumbSize.
void CODScrollBarModel::UpdateThumbSize() {
  int nMin = 0, nMax = 0;
  GetScrollRange(&nMin, &nMax);
  const int64_t n = int64_t(nMax) - nMin + 1;
  if (n <= 0) return;
  if (m_nFixedSliderSize != -1) {
    SetThumbSize(ODThumbMode::kFixed, m_nFixedSliderSize);
    return;
  }
  // The page's share of the range in whole percent: page 10 of 0..100 gives 1000 / 101 = 9. A
  // negative page turns into a huge unsigned number and ends at the cap of 100.
  const uint64_t pct = uint64_t(uint32_t(m_nPage)) * 100u / uint64_t(n);
  SetThumbSize(ODThumbMode::kPercent, int(pct < 100 ? pct : 100));
}

ODSpan CODScrollBarModel::Arrow(int nWhich, int nExtent) const {
  return nWhich == 0 ? ODSpan{0, m_nArrowLength} : ODSpan{nExtent - m_nArrowLength, m_nArrowLength};
}

ODSpan CODScrollBarModel::Track(int nExtent) const {
  return {m_nArrowLength, nExtent - 2 * m_nArrowLength};
}

int CODScrollBarModel::ThumbLength(int nExtent, int nSystemThumb) const {
  const int nTrack = Track(nExtent).nLength;
  int n = nSystemThumb;
  if (m_thumbMode == ODThumbMode::kFixed) {
    n = m_nThumbSize;
  } else if (m_thumbMode == ODThumbMode::kPercent) {
    n = int(std::floor(float(nTrack) * float(m_nThumbSize) * 0.01f));
  }
  // The minimum also covers a track too short, or negative, for the bar's extent.
  return n < m_nMinThumbLength ? m_nMinThumbLength : n;
}

// With extent 200, arrows of 18 and 9 percent, the track is 164 and the thumb 14, leaving 150
// pixels of travel. Position 45 of 0..91 gives offset 74, so the thumb starts at 92.
ODSpan CODScrollBarModel::Thumb(int nExtent, int nSystemThumb, BOOL bUseTrackPos) const {
  const int nTrack = Track(nExtent).nLength;
  const int nLength = ThumbLength(nExtent, nSystemThumb);
  const int nValue = bUseTrackPos ? m_nTrackPos : m_nPos;
  float r = 0.0f;
  // With a single reachable position the division would be by zero; the thumb then stays at the
  // start of the track.
  if (m_nLargest != m_nMin)
    r = float(double(int64_t(nValue) - m_nMin) / double(int64_t(m_nLargest) - m_nMin));
  const int nOffset = int(r * float(nTrack - nLength));
  return {m_nArrowLength + nOffset, nLength};
}

ODScrollHit CODScrollBarModel::HitTest(int a, int nExtent, int nSystemThumb,
                                       ODBarOrientation orientation) const {
  const bool bVert = orientation == ODBarOrientation::kVertical;
  if (a < 0 || a >= nExtent) return OD_HIT_NONE;
  // The arrows are tested before the thumb, so they win where a short bar makes the spans overlap.
  if (Arrow(0, nExtent).Contains(a)) return bVert ? OD_HIT_UP_ARROW : OD_HIT_LEFT_ARROW;
  if (Arrow(1, nExtent).Contains(a)) return bVert ? OD_HIT_DOWN_ARROW : OD_HIT_RIGHT_ARROW;
  // Uses the settled position, not the track position.
  const ODSpan thumb = Thumb(nExtent, nSystemThumb, FALSE);
  if (thumb.Contains(a)) return OD_HIT_THUMB;
  if (a < thumb.nStart) return bVert ? OD_HIT_PAGE_UP : OD_HIT_PAGE_LEFT;
  return bVert ? OD_HIT_PAGE_DOWN : OD_HIT_PAGE_RIGHT;
}

// The inverse of Thumb, truncating as well, so a round trip can lose one: in the example of Thumb,
// a start of 92 gives 74 / 150 * 91 = 44.9, hence 44 and not 45.
int CODScrollBarModel::DragPosition(int a, int nDragOffset, int nExtent, int nSystemThumb) const {
  const int nFree = Track(nExtent).nLength - ThumbLength(nExtent, nSystemThumb);
  // A thumb that fills the track has no travel to divide by.
  if (nFree <= 0) return m_nMin;
  const double ratio = double(a - nDragOffset - m_nArrowLength) / double(nFree);
  const double span = ratio * double(int64_t(m_nLargest) - m_nMin);
  int64_t pos = int64_t(m_nMin) + int64_t(std::trunc(span));
  if (pos > m_nLargest) pos = m_nLargest;
  if (pos < m_nMin) pos = m_nMin;
  return int(pos);
}

int ODScrollCodeOfHit(int nHit) {
  switch (nHit) {
    case OD_HIT_LEFT_ARROW:
    case OD_HIT_UP_ARROW:
      return OD_SB_LINEUP;
    case OD_HIT_RIGHT_ARROW:
    case OD_HIT_DOWN_ARROW:
      return OD_SB_LINEDOWN;
    case OD_HIT_PAGE_LEFT:
    case OD_HIT_PAGE_UP:
      return OD_SB_PAGEUP;
    case OD_HIT_PAGE_RIGHT:
    case OD_HIT_PAGE_DOWN:
      return OD_SB_PAGEDOWN;
    default:
      return -1;
  }
}

BOOL CODScrollPress::Press(int nHit) {
  if (ODScrollCodeOfHit(nHit) < 0) return FALSE;
  m_nPressed = nHit;
  // The pressed part and the timer are set before Repeat calls out, so a Release made from inside
  // PartActs finds both and clears them.
  m_pSink->StartTimer(OD_TIMER_FIRST_DELAY, OD_FIRST_DELAY_MS);
  Repeat();  // the first code goes out on the press
  return TRUE;
}

BOOL CODScrollPress::OnTimer(UINT nId) {
  // A timer message already queued when Release stopped the timers is turned away here.
  if (m_nPressed == OD_HIT_NONE) return FALSE;
  if (nId == OD_TIMER_FIRST_DELAY) {
    // Window timers are periodic, so the delay must be stopped by hand. Nothing is sent on this
    // tick: the second code follows one repeat period later, 430 + 50 = 480 ms after the press.
    m_pSink->StopTimer(OD_TIMER_FIRST_DELAY);
    m_pSink->StartTimer(OD_TIMER_REPEAT, OD_REPEAT_MS);
    return TRUE;
  }
  if (nId == OD_TIMER_REPEAT) {
    Repeat();
    return TRUE;
  }
  return FALSE;
}

void CODScrollPress::Repeat() {
  // Off the part the repeat goes on without acting, so it acts again when the
  // cursor comes back; track paging stops where the thumb reaches the cursor.
  if (m_pSink->HitTestCursor() == m_nPressed)
    m_pSink->PartActs(m_nPressed, ODScrollCodeOfHit(m_nPressed));
  else
    m_pSink->PartLeft(m_nPressed);
}

void CODScrollPress::Release() {
  m_nPressed = OD_HIT_NONE;
  m_pSink->StopTimer(OD_TIMER_FIRST_DELAY);
  m_pSink->StopTimer(OD_TIMER_REPEAT);
}
