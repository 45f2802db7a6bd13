// The main frame's arithmetic, apart from any window: the display mode from
// the screen width, the normal window size for a mode, the start placement
// from the stored "WindowPos", the work area scaled for several displays, the
// splitter's left width, the border hit codes and the close decision.
#pragma once

#include "afx/geometry.h"

#include <string>
#include <vector>

// Display modes: up to a 1440-pixel screen the narrow one.
enum class ZQDisplayMode : int { Narrow = 1, Wide = 2 };

constexpr int ZQ_NARROW_SCREEN_MAX = 1440;
constexpr int ZQ_RIGHT_PANE_NARROW = 160;
constexpr int ZQ_RIGHT_PANE_WIDE = 240;

ZQDisplayMode ZQChooseDisplayMode(int nScreenWidth);
int ZQRightPaneWidth(ZQDisplayMode mode);

// The screen as the frame sees it.
struct ZQScreen {
  int cx = 0;                       // SM_CXSCREEN
  int cy = 0;                       // SM_CYSCREEN
  CRect rcWork;                     // SPI_GETWORKAREA: the primary monitor's
  std::vector<CRect> aMonitorWork;  // every monitor's work area; none known: rcWork alone
};

// The work area a window at rc stays on: of the monitor it overlaps most, else
// of the nearest one, so a window on a second monitor stays there and one left
// where no monitor is any more comes back onto one.
CRect ZQWorkAreaFor(const CRect& rc, const ZQScreen& screen);

// rc keeps its left and top and gets the mode's normal size.
CRect ZQNormalRect(ZQDisplayMode mode, const CRect& rc, const ZQScreen& screen);

// Show commands and flags as the placement stores them (the API's values).
constexpr unsigned ZQ_SW_SHOWNORMAL = 1;
constexpr unsigned ZQ_SW_SHOWMAXIMIZED = 3;
constexpr unsigned ZQ_WPF_RESTORETOMAXIMIZED = 2;

struct ZQPlacement {
  unsigned flags = 0;
  unsigned showCmd = 0;
  CPoint ptMin;
  CPoint ptMax;
  CRect rcNormal;
};

// "WindowPos": flags, showCmd, min and max positions, the normal rectangle and
// the screen size at saving time. Parsing fills the fields in that order as
// far as the text goes; the rest keep their values. Returns the number of
// fields read (0 for an empty text).
int ZQParseWindowPos(const char* pszText, ZQPlacement* pPlacement);
std::string ZQFormatWindowPos(const ZQPlacement& placement, int cxScreen, int cyScreen);

// The placement the frame starts with: the stored one (or the default for an
// empty text) sized for the screen's mode; a narrow screen always starts
// maximised. The normal rectangle is kept on its monitor's work area
// (ZQWorkAreaFor), so a position saved on a larger screen or a monitor gone
// since cannot put the window out of reach.
ZQPlacement ZQStartPlacement(const char* pszWindowPos, const ZQScreen& screen);

// Moves rc into rcArea without changing its size where it fits; a rectangle
// larger than the area starts at the area's left or top.
CRect ZQKeepOnArea(const CRect& rc, const CRect& rcArea);

// The work area divided by the display scale nLogPixels / 96 (a fraction: 144
// logical pixels are 1.5), each coordinate truncated toward zero.
CRect ZQScaleWorkArea(const CRect& rcWork, int nLogPixels);

// The table view's width: the splitter's client width less the right pane and
// the bar while the pane is shown.
int ZQSplitLeftWidth(int cxClient, int nRightPane, int nGap, bool bRightPaneShown);
// The split position after a click on the arrow: where the bar's left edge goes.
int ZQArrowSplitX(int cxClient, int nRightPane, int nGap, bool bRightPaneShownNow);

// Only the bottom-right corner resizes: the other border codes (HTLEFT 10 to
// HTBOTTOMLEFT 16) answer as the client area (1).
long ZQFrameHitCode(long nBaseCode);

// What a close of the main window does.
enum class ZQCloseAction : int {
  ByeAndCloseNow,      // a spectator by seat: 514, then closed at once
  CloseNow,            // the server accepted the leave request
  KeepOpen,            // a game runs and leaving on trust is not allowed
  AskLeaveOnTrust,     // a game runs: yes/no box; 538 only on Yes; stays open
  ByeThenDeferred,     // the server ended the game: 514, then the deferred close
  ConfirmThenDeferred  // ConfirmExit; on consent 538, then the deferred close
};

struct ZQCloseState {
  bool bTrueWatch = false;         // a spectator by seat
  bool bTrustExitDone = false;     // the server accepted the leave request
  bool bGameIdle = true;           // no game runs
  bool bTrustExitAllowed = false;  // bit 0 of the server's trust-exit flags
  bool bServerEnded = false;       // the server ended the game
};

ZQCloseAction ZQDecideClose(const ZQCloseState& state);

// ConfirmExit asks the question (string 3010) only when the connection is
// open, the client plays, and neither leaving on trust nor trust play is on.
bool ZQExitNeedsQuestion(bool bSocketOpen, bool bWatching, bool bTrustExit, bool bTrustPlay);
