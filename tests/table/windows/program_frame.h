// The program's main frame as the test reaches it. The frame's headers and the
// table view's do not mix in one file, so the frame is opened here alone.
#pragma once

#include <windows.h>

class CDocTemplate;
class CWnd;
class CHelpDlg;
class CScoreDlg;
class CShopDlg;
class CBackbagDlg;
class CBuyDlg;
class CResultExDlg;
class CGeneralGiftGifDlg;
struct EffectRequest;
struct SeatDecoration;

// The program's document template: document, main frame, table pane.
CDocTemplate* MakeProgramTemplate();

struct FrameWindows {
  HWND hFrame = nullptr;
  CWnd* pTablePane = nullptr;
  CHelpDlg* pHelp = nullptr;
  CScoreDlg* pScore = nullptr;
  CShopDlg* pShop = nullptr;
  CBackbagDlg* pBackbag = nullptr;
  CBuyDlg* pBuy = nullptr;
  CResultExDlg* pStrip = nullptr;
  CGeneralGiftGifDlg* pEffect = nullptr;
  CGeneralGiftGifDlg* pCountEffect = nullptr;
  CGeneralGiftGifDlg* apOrnament[4] = {};
  EffectRequest* pEffectTable = nullptr;
  EffectRequest* pEffectCount = nullptr;
  SeatDecoration* aDecoration = nullptr;  // four
  CWnd* pHelpWnd = nullptr;               // the framework help window, once made
  UINT nAboutCmd = 0;
};
// Null members when the main window is not the program's frame.
FrameWindows OpenFrame(CWnd* pMainWnd);
// The splitter lays its panes out (as start-up does after the first show).
void RecalcFramePanes(CWnd* pMainWnd);
