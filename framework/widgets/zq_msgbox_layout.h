// The portable part of the message boxes: how a text breaks into lines, where
// the icon, text, answer field, buttons and countdown go in either look, and
// the countdown itself. Tested natively.
#pragma once

#include "afx/types.h"

#include <string>
#include <vector>

// A carriage return or line feed ends a line, and a second one right after it
// belongs to the same break (CR LF, LF CR, LF LF); the two characters "\" "n"
// end a line too. Double-byte characters are stepped over whole, so a trail
// byte that looks like "\" never starts a break. An empty text is one empty line.
std::vector<std::string> ZQSplitBoxLines(const char* pszText);

struct ZQBoxRect {
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct ZQBoxLayoutInput {
  int nTextWidth = 0, nTextHeight = 0;  // W and H of the measured text
  bool bIcon = false;
  int nIconWidth = 0, nIconHeight = 0;      // the icon static's size
  int nButtonWidth = 0, nButtonHeight = 0;  // one button
  int nButtons = 1;
  bool bAnswer = false;                           // an answer field is shown
  int nCountdownWidth = 0, nCountdownHeight = 0;  // the countdown static
  // The skinned look: the inner rectangle's left and top (the plain look: 0, 0).
  bool bSkinned = false;
  int nInnerLeft = 0, nInnerTop = 0;
};

struct ZQBoxLayout {
  ZQBoxRect icon, text, answer, countdown;
  ZQBoxRect buttons[3];
  // The plain look: the client size; the skinned look: the inner rectangle's size.
  int nWidth = 0, nHeight = 0;
};

ZQBoxLayout ZQLayoutBox(const ZQBoxLayoutInput& in);

// A box's countdown: timer 1 ticking once a second. A negative count, as 0,
// means no countdown; other timers do not count.
class CZQBoxCountdown {
 public:
  static constexpr unsigned kTimerId = 1;
  static constexpr unsigned kIntervalMs = 1000;
  enum class Tick { Ignored, Counted, Expired };

  explicit CZQBoxCountdown(int nSeconds) : m_nSeconds(nSeconds > 0 ? nSeconds : 0) {}
  bool IsRunning() const { return m_nSeconds > 0; }
  int Remaining() const { return m_nSeconds; }
  Tick OnTimer(uintptr_t nIdEvent);
  // A button ended the box first.
  void Stop() { m_nSeconds = 0; }

 private:
  int m_nSeconds;
};
