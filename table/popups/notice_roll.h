// The notice bar's motion apart from its window: the roll height of a step,
// and the one-timer-at-a-time machine of idle, roll down, scroll and roll up
// over the queue of lines.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The bar's timers; exactly one runs at a time.
enum class NoticeTimer : unsigned { kIdle = 1, kRollDown = 2, kRollUp = 3, kScroll = 4 };
constexpr unsigned kNoticeIdlePeriod = 1000;  // ms
constexpr unsigned kNoticeStepPeriod = 30;    // ms, rolling and scrolling
constexpr size_t kNoticeMaxText = 1023;       // bytes of one line

unsigned NoticeTimerPeriod(NoticeTimer t);

// accel × n² / 2 + speed × n, as a float, truncated: the height at step n.
int NoticeRollHeight(int nStep, int nAccel, int nSpeed);

// How many bytes of a line the bar shows: up to its first zero, at most
// kNoticeMaxText, whatever length the caller gave.
size_t NoticeTextLength(const char* pszText, size_t nLength);

struct NoticeLine {
  std::string text;    // at most kNoticeMaxText bytes
  int cx = 0, cy = 0;  // its extent as drawn
};

class NoticeRoll {
 public:
  NoticeRoll(int nWidth, int nHeight, int nAccel = 1, int nSpeed = 1)
      : m_nWidth(nWidth), m_nHeight(nHeight), m_nAccel(nAccel), m_nSpeed(nSpeed) {}

  // Queues the line's shown bytes (NoticeTextLength) with their extent; false
  // when memory runs out, and the line is dropped as if it never came.
  bool Queue(const char* pszText, size_t nLength, int cx, int cy);
  // One tick of the running timer; returns the timer running afterwards.
  NoticeTimer Tick();

  NoticeTimer Running() const { return m_running; }
  int Height() const { return m_nShownHeight; }  // the window's height now
  int Width() const { return m_nWidth; }
  int FullHeight() const { return m_nHeight; }
  // Where the current line's left edge stands in the bar.
  int TextLeft() const;
  const NoticeLine& Current() const { return m_current; }
  // What the last scroll tick drew: its line and that line's left edge.
  const std::string& DrawnText() const { return m_drawnText; }
  int DrawnLeft() const { return m_nDrawnLeft; }
  size_t Queued() const { return m_queue.size(); }
  void Clear() { m_queue.clear(); }

 private:
  bool TakeLine();

  int m_nWidth, m_nHeight, m_nAccel, m_nSpeed;
  int m_nStep = 0;
  float m_fScroll = 0.0f;
  int m_nShownHeight = 0;
  NoticeTimer m_running = NoticeTimer::kIdle;
  NoticeLine m_current;
  std::string m_drawnText;
  int m_nDrawnLeft = 0;
  std::deque<NoticeLine> m_queue;
};
