// The frame's help command: the framework's help window, whose skinned headers
// do not mix with the frame's own.
#pragma once

class CWnd;

// Makes the help window on first use (pHelp null) with the configured help
// address, then hides it when it shows and shows it otherwise. The window,
// owned by the caller (null when it could not be made).
CWnd* ZQToggleFrameHelp(CWnd* pFrame, CWnd* pHelp);
