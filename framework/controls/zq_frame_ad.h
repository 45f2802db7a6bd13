// The skinned game frame's advertisement slot filled with our advertisement
// control. The frame knows the slot only as an interface; the program installs
// this maker at start-up.
#pragma once

#include "framework/controls/zq_ad_ctrl.h"
#include "framework/skin/zq_game_frame.h"

#include <memory>

class CZQFrameAdControl : public IZQFrameAd {
 public:
  BOOL CreateAd(CWnd* pFrame, UINT nID) override;
  BOOL CheckAd(CWnd* pFrame, long nKey) override;

  CZQAdCtrl& Control() { return m_ad; }

 private:
  CZQAdCtrl m_ad;
};

std::unique_ptr<IZQFrameAd> ZQMakeFrameAd();
// Every game frame created afterwards carries the advertisement control.
void ZQInstallFrameAd();
