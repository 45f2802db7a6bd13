#include "framework/controls/zq_frame_ad.h"

BOOL CZQFrameAdControl::CreateAd(CWnd* pFrame, UINT nID) {
  // The control sizes itself once it shows something; it starts empty.
  return m_ad.Create(nullptr, nullptr, 0, CRect(0, 0, 0, 0), pFrame, nID);
}

BOOL CZQFrameAdControl::CheckAd(CWnd* pFrame, long nKey) {
  return m_ad.VerifyControl(pFrame, nKey);
}

std::unique_ptr<IZQFrameAd> ZQMakeFrameAd() { return std::make_unique<CZQFrameAdControl>(); }

void ZQInstallFrameAd() { ZQSetFrameAdFactory(&ZQMakeFrameAd); }
