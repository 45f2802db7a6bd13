// The game's About box: the framework About box with the game's icon, 40 pixels
// taller, the icon lower and OK centred at the bottom. The frame's system menu
// runs it modally with icon 128.
#pragma once

#include "framework/widgets/zq_about_dlg.h"

class CGameAboutDlg : public CZQAboutDlg {
 public:
  static constexpr int kInnerHeight = 125;
  static constexpr int kIconDrop = 15;
  static constexpr int kOkBottomGap = 5;
  explicit CGameAboutDlg(UINT nIconId) : CZQAboutDlg(nIconId) { SetSkinName("About"); }

 protected:
  BOOL OnInitDialog() override;
};
