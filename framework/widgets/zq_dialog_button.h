// The image-strip button the framework dialogs skin their push buttons with.
#pragma once

#include "afx/controls.h"
#include "framework/paint/zq_bitmap.h"

#include <windows.h>

// Until the image-strip button of the widgets lands: the same set-up, drawing
// the strip's frames (normal, hover, pressed, disabled); clicks are the
// system's own.
class CZQDialogButton : public CButton {
 public:
  // The strip: the key's file in the section, else in "ZQDLG", else
  // "dlgbutton.bmp", under the theme folder. Sounds are not played here.
  BOOL SetSkin(CWnd* pParent, UINT nID, const char* pszSection, const char* pszKey,
               UINT nHoverSound, UINT nPressSound, BOOL bSubclass);
  void DrawItem(LPDRAWITEMSTRUCT lpDis) override;

 private:
  CZQBitmap m_strip;
};
