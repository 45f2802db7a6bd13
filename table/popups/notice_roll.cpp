/*
 * Moves the notice bar through idle, roll down, scroll and roll up, with at most one change of
 * state per Tick. A line leaves the queue either from idle or when the line before it has scrolled
 * out, so waiting lines follow each other without the bar rolling up between them. Nothing here
 * locks; the owner must keep Queue and Tick apart.
 */
#include "table/popups/notice_roll.h"

#include <algorithm>
#include <cstring>
#include <new>

unsigned NoticeTimerPeriod(NoticeTimer t) {
  return t == NoticeTimer::kIdle ? kNoticeIdlePeriod : kNoticeStepPeriod;
}

// With accel and speed 1 the steps give 1, 4, 7, 12, 17, 24, 31, so a bar 30 high is fully open at
// step 7, where Tick clamps it.
int NoticeRollHeight(int nStep, int nAccel, int nSpeed) {
  const float h = float(nAccel) * float(nStep) * float(nStep) * 0.5f + float(nSpeed) * float(nStep);
  return int(h);
}

size_t NoticeTextLength(const char* pszText, size_t nLength) {
  if (!pszText) return 0;
  const size_t nMax = std::min(nLength, kNoticeMaxText);
  const void* pZero = std::memchr(pszText, 0, nMax);
  return pZero ? size_t(static_cast<const char*>(pZero) - pszText) : nMax;
}

bool NoticeRoll::Queue(const char* pszText, size_t nLength, int cx, int cy) {
  try {
    NoticeLine line;
    line.text.assign(pszText ? pszText : "", NoticeTextLength(pszText, nLength));
    line.cx = cx;
    line.cy = cy;
    m_queue.push_back(std::move(line));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool NoticeRoll::TakeLine() {
  if (m_queue.empty()) return false;
  m_current = std::move(m_queue.front());
  m_queue.pop_front();
  return true;
}

// For width 600 and a text 100 wide, the edge runs from 599 to -100 at the 700th tick; the clamp
// lets Tick test the end by equality.
int NoticeRoll::TextLeft() const {
  return std::max(-m_current.cx, int(float(m_nWidth) - m_fScroll));
}

NoticeTimer NoticeRoll::Tick() {
  switch (m_running) {
    case NoticeTimer::kIdle:
      if (TakeLine()) m_running = NoticeTimer::kRollDown;
      break;
    case NoticeTimer::kRollDown:
      ++m_nStep;
      m_nShownHeight = std::min(NoticeRollHeight(m_nStep, m_nAccel, m_nSpeed), m_nHeight);
      if (m_nShownHeight == m_nHeight) m_running = NoticeTimer::kScroll;
      break;
    case NoticeTimer::kScroll:
      m_fScroll += 1.0f;
      m_nDrawnLeft = TextLeft();
      // Copied before m_current is replaced below, so the window can still draw this step.
      m_drawnText = m_current.text;
      if (m_nDrawnLeft == -m_current.cx) {
        m_fScroll = 0.0f;
        m_current = NoticeLine{};
        if (!TakeLine()) m_running = NoticeTimer::kRollUp;
      }
      break;
    case NoticeTimer::kRollUp:
      m_nStep = std::max(m_nStep - 1, 0);
      m_nShownHeight = std::max(NoticeRollHeight(m_nStep, m_nAccel, m_nSpeed), 0);
      m_nShownHeight = std::min(m_nShownHeight, m_nHeight);
      if (m_nShownHeight == 0) m_running = NoticeTimer::kIdle;
      break;
  }
  return m_running;
}
