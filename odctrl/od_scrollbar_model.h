// The skinned scroll bar's numbers, apart from its window: range, page,
// position and track position; the thumb's length mode; the geometry of
// arrows, track and thumb along the bar's axis; hit testing; the skin's part
// table; and the press-and-repeat of arrows and track. Portable.
#pragma once

#include "afx/types.h"

// Scroll codes as the parent receives them.
enum ODScrollCode : int {
  OD_SB_LINEUP = 0,
  OD_SB_LINEDOWN = 1,
  OD_SB_PAGEUP = 2,
  OD_SB_PAGEDOWN = 3,
  OD_SB_THUMBTRACK = 5,
  OD_SB_TOP = 6,
  OD_SB_BOTTOM = 7,
};

enum class ODBarOrientation : int { kUnset = -1, kVertical = 0, kHorizontal = 1 };

enum class ODThumbMode : int { kSystem = 0, kFixed = 1, kPercent = 2 };

// Hit codes: horizontal 0..3, vertical 30..33, the thumb 10 in both.
enum ODScrollHit : int {
  OD_HIT_NONE = -1,
  OD_HIT_LEFT_ARROW = 0,
  OD_HIT_RIGHT_ARROW = 1,
  OD_HIT_PAGE_LEFT = 2,
  OD_HIT_PAGE_RIGHT = 3,
  OD_HIT_THUMB = 10,
  OD_HIT_UP_ARROW = 30,
  OD_HIT_DOWN_ARROW = 31,
  OD_HIT_PAGE_UP = 32,
  OD_HIT_PAGE_DOWN = 33,
};

// Part numbers drawn by the bar.
enum ODScrollPart : int {
  OD_PART_ARROW_FIRST = 0,
  OD_PART_ARROW_SECOND = 1,
  OD_PART_PAGE_BEFORE = 2,
  OD_PART_PAGE_AFTER = 3,
  OD_PART_THUMB = 5,
  OD_PART_GRIP_RIGHT = 6,
  OD_PART_GRIP_LEFT = 7,
  OD_PART_TRACK = 8,
};

// Timers of the press: the first delay, then the repeat.
constexpr UINT OD_TIMER_FIRST_DELAY = 5;
constexpr UINT OD_TIMER_REPEAT = 3;
constexpr UINT OD_FIRST_DELAY_MS = 430;
constexpr UINT OD_REPEAT_MS = 50;

// The most pixels a length of the bar (an arrow, the thumb, a skin cell)
// takes. The theme may give any int; no window is larger, and with lengths
// held to this the bar's geometry stays inside an int.
constexpr int OD_MAX_BAR_PIXELS = 32767;
constexpr int ODBarPixels(int n) {
  return n < 0 ? 0 : (n > OD_MAX_BAR_PIXELS ? OD_MAX_BAR_PIXELS : n);
}

struct ODSpan {
  int nStart;
  int nLength;
  int End() const { return nStart + nLength; }
  bool Contains(int a) const { return a >= nStart && a < End(); }
};

struct ODSkinRect {
  int x, y, cx, cy;
};

// Source rectangles of the skin strip: per orientation, three state rows of
// eight entries (0, 1 arrows; 2, 3 track; 4 unused; 5..7 thumb pieces), then
// the two size-grip cells. The cell sizes are held to OD_MAX_BAR_PIXELS.
struct ODScrollPartTable {
  enum { kNormal, kHot, kPressed, kStates };
  enum { kEntries = 8 };
  ODSkinRect horz[kStates][kEntries];
  ODSkinRect vert[kStates][kEntries];
  ODSkinRect gripRight, gripLeft;
  int a, b, c, d;
  int aHalf, cHalf, bHalf, dHalf;  // halves rounded up
  void Build(int nA, int nB, int nC, int nD);
};

class CODScrollBarModel {
 public:
  CODScrollBarModel() = default;

  // range, page and position
  // Returns FALSE for an empty range (max <= min), which pins every position
  // to the minimum and sets the page to 0: the bar then hides and disables.
  BOOL SetScrollRange(int nMin, int nMax);
  // FALSE when the range holds nothing (no thumb update).
  BOOL SetPageSize(int nPage);
  int SetScrollPos(int nPos);  // the previous position
  int SetTrackPos(int nPos);   // the previous track position
  int GetScrollPos() const { return m_nPos < m_nMin ? m_nMin : m_nPos; }
  int GetTrackPos() const { return m_nTrackPos; }
  void GetScrollRange(int* pnMin, int* pnMax) const;
  int GetPage() const { return m_nPage; }
  int GetMin() const { return m_nMin; }
  int GetLargest() const { return m_nLargest; }
  BOOL IsRangeEmpty() const { return m_bEmptyRange; }

  // thumb
  void SetThumbSize(ODThumbMode mode, int nValue);
  ODThumbMode GetThumbMode() const { return m_thumbMode; }
  int GetThumbSizeValue() const { return m_nThumbSize; }
  void SetFixedSliderSize(int nSize) { m_nFixedSliderSize = nSize; }
  // FixedSliderSize, when not -1, fixes the thumb.
  void ApplyFixedSliderSize();
  void SetMinThumbLength(int n) { m_nMinThumbLength = ODBarPixels(n); }
  void SetArrowLength(int n) { m_nArrowLength = ODBarPixels(n); }
  int GetArrowLength() const { return m_nArrowLength; }

  // geometry along the axis of extent nExtent; nSystemThumb the system's
  // thumb length (mode 0)
  ODSpan Arrow(int nWhich, int nExtent) const;
  ODSpan Track(int nExtent) const;
  int ThumbLength(int nExtent, int nSystemThumb) const;
  ODSpan Thumb(int nExtent, int nSystemThumb, BOOL bUseTrackPos) const;
  // A point at axis coordinate a (inside the client rectangle).
  ODScrollHit HitTest(int a, int nExtent, int nSystemThumb, ODBarOrientation orientation) const;
  // The track position for a drag with the cursor at axis coordinate a.
  int DragPosition(int a, int nDragOffset, int nExtent, int nSystemThumb) const;

 private:
  int Clamp(int nPos) const;
  void UpdateThumbSize();

  ODThumbMode m_thumbMode = ODThumbMode::kSystem;
  int m_nMinThumbLength = 8;
  int m_nThumbSize = 0;  // pixels (fixed) or percentage, a 16-bit value
  int m_nMin = 0;
  int m_nLargest = 101;
  int m_nPage = 10;
  int m_nPos = 0;
  int m_nTrackPos = 0;
  int m_nArrowLength = 18;
  int m_nFixedSliderSize = -1;
  BOOL m_bEmptyRange = FALSE;
};

// The scroll code a pressed part sends; -1 for the thumb or nothing.
int ODScrollCodeOfHit(int nHit);

// What the press of an arrow or the track asks of its window.
class IODScrollPressSink {
 public:
  virtual ~IODScrollPressSink() = default;
  virtual void StartTimer(UINT nId, UINT nMilliseconds) = 0;
  virtual void StopTimer(UINT nId) = 0;
  // The part under the cursor now.
  virtual int HitTestCursor() = 0;
  // The part acts: mark it pressed, redraw, tell the parent.
  virtual void PartActs(int nHit, int nCode) = 0;
  // The cursor left the part: clear its pressed look without a redraw.
  virtual void PartLeft(int nHit) = 0;
};

// The press and its repeat: the first code on the press, the next after the
// first delay and one repeat period, then one every repeat period.
class CODScrollPress {
 public:
  explicit CODScrollPress(IODScrollPressSink* pSink) : m_pSink(pSink) {}
  // A press on an arrow or the track starts the repeat (TRUE); others do not.
  BOOL Press(int nHit);
  // TRUE when the timer was the press's.
  BOOL OnTimer(UINT nId);
  void Release();
  int PressedPart() const { return m_nPressed; }
  BOOL IsRepeating() const { return m_nPressed != OD_HIT_NONE; }

 private:
  void Repeat();
  IODScrollPressSink* m_pSink;
  int m_nPressed = OD_HIT_NONE;
};
