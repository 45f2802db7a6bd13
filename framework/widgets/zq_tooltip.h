// CZQToolTipCtrl: the framework's tooltip. A modal state of the frame does not
// deactivate it, so its tips show again once the modal dialog has closed,
// without anyone activating it.
#pragma once

#include "afx/tooltip.h"

class CZQToolTipCtrl : public CToolTipCtrl {
  DECLARE_DYNAMIC(CZQToolTipCtrl)

 protected:
  // 0, and nothing else: the frame disables and later enables it as usual.
  LRESULT OnDisableModal(WPARAM wParam, LPARAM lParam) override;
};
