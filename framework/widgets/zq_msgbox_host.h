// The program's message-box host: the real boxes behind ZQMessageBox,
// ZQMessageBoxId and ZQInputBox, plain until the theme is set up and skinned
// afterwards. The program installs it at start-up.
#pragma once

#include "framework/services/zq_msgbox.h"

enum class ZQBoxLook { Plain, Skinned };

// Shows one box modally in the given look; the result of the button that
// ended it, the default result when the countdown did, -1 when no box could
// be shown. With ppszAnswer the box has an answer field (see ZQInputBox).
int ZQShowBox(ZQBoxLook look, const char* pszText, UINT nStyle, int nSeconds, char** ppszAnswer);

class CZQMessageBoxHost : public IZQMessageBoxHost {
 public:
  int Show(const char* pszText, UINT nTextId, UINT nStyle, int nSeconds,
           char** ppszAnswer) override;
};

// Makes the real boxes the host of the front ends.
void ZQInstallMessageBoxes();
