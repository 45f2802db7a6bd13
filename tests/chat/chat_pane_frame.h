// The main frame for the chat pane's test, in a file of its own: the frame's
// header and the table view's cannot meet in one file.
#pragma once

#include "afx/frame.h"

class CWinApp;

namespace chat_test {

// The program's template: the game document, the main frame, the table pane
// on the left and the chat pane on the right.
void AddProgramTemplate(CWinApp* pApp);
// The main window as the main frame, or null.
CWnd* Frame(CWinApp* pApp);
CWnd* FramePane(CWinApp* pApp, int nColumn);
void ShowFrame(CWinApp* pApp);
int RightPaneWidth(CWinApp* pApp);
void LoadSplitterInfo(CWinApp* pApp);

}  // namespace chat_test
