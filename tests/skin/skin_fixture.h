// The Wine tests' shared ground: the resource library, a private copy of the
// sample theme (so tests may add skin sections), the real message boxes, and
// helpers to drive a modal box, grab a window's pixels and write them as PNG.
#pragma once

#include "framework/skin/zq_skin_dialog.h"
#include "tests/art/png_writer.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_temp_dir.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The theme root of this test program: Zendral.thm and Theme\ copied from
// the build's sample theme. Set up once per program.
const std::string& TestThemeRoot();
void SetUpSkinEnvironment();
// Writes key=value into the section "ZQDLG_<skin>" of the test theme.
void WriteSkinKey(const char* pszSkin, const char* pszKey, const char* pszValue);

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  COLORREF At(int x, int y) const {
    const size_t i = (size_t(y) * width + x) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
};
// The screen's pixels under the window (its region leaves what is behind).
Pixels GrabWindow(HWND hWnd);
// Written into the build tree, beside the test program's working folder.
bool SavePng(const Pixels& pixels, const std::string& name);
// Colours compare within a few steps: the display may hold fewer bits.
bool Near(COLORREF a, COLORREF b, int nTolerance = 12);

// Shows a modal box with fnShow; once a new dialog window of this thread is
// visible, fnDuring runs with it. A box still open 20 s later is ended with
// its first button, so a failing test does not hang.
int WithBox(const std::function<int()>& fnShow, const std::function<void(HWND)>& fnDuring);

// A modeless skinned dialog of the given skin (none: a plain dialog) without
// controls, from an in-memory template.
class CTestSkinDialog : public CZQSkinDialog {
 public:
  explicit CTestSkinDialog(const char* pszSkin) : CZQSkinDialog(0, nullptr) {
    if (pszSkin) SetSkinName(pszSkin);
  }
  // Created, placed and shown.
  BOOL CreateAt(int x, int y, int w, int h) {
    if (!CreateIndirect(&s_template.dlg, nullptr, ::GetModuleHandleA(nullptr))) return FALSE;
    SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER);
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
    return TRUE;
  }

 private:
  struct EmptyTemplate {
    DLGTEMPLATE dlg;
    WORD menu, windowClass, title;
  };
  static inline EmptyTemplate s_template = {{WS_POPUP, 0, 0, 0, 0, 100, 50}, 0, 0, 0};
};
