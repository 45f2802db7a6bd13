// The frame tests' shared ground under Wine: the resource library, a private
// copy of the sample theme, the framework windows with a recording browser and
// the owner-draw scroll bar; pixels read back from the screen.
#pragma once

#include "afx/module.h"
#include "framework/services/zq_file_utils.h"
#include "framework/widgets/zq_frame_windows.h"
#include "game/help_scroll_bar.h"
#include "tests/art/screen_capture.h"
#include "tests/frame/private_theme.h"
#include "tests/frame/recording_browser.h"
#include "tests/support/message_pump.h"

#include <windows.h>

#include <cstdlib>

inline CPrivateTheme& FrameTheme() {
  static CPrivateTheme* s_pTheme = [] {
    if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
      AfxSetResourceHandle(hRes);
    ZQInstallFrameWindows();
    ZQInstallHelpScrollBar();
    InstallRecordingBrowser();
    return new CPrivateTheme;
  }();
  return *s_pTheme;
}

// Colours compare within a few steps: the display may hold fewer bits.
inline bool NearColour(COLORREF a, COLORREF b, int n = 12) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= n &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= n &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= n;
}
