// What the main frame asks of its right pane, apart from the frame's own
// header (which the panes need not include).
#pragma once

#include "afx/types.h"

#include <windows.h>

class CZQAdCtrl;

// Sent to the chat pane: hand the stored chat height to the control again.
constexpr UINT WM_ZQ_RELOAD_CHAT_SETTING = WM_USER + 120;

// The chat pane's say in the close: TRUE when its control lets the window go.
class IZQCloseGate {
 public:
  virtual ~IZQCloseGate() = default;
  virtual BOOL CanClose() = 0;
};

// The chat pane's advertisement windows: the list the frame shows the server's
// records in. An entry is null while the pane has no control that proved itself.
class IZQAdPane {
 public:
  virtual ~IZQAdPane() = default;
  virtual CZQAdCtrl* const* GetAdControls(int* pnCount) = 0;
};
