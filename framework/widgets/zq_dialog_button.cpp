/*
 * Loads a four-frame strip named by the theme, sizes the button to one frame and picks the frame
 * to draw from the system's item state, without tracking the mouse.
 */
#include "framework/widgets/zq_dialog_button.h"

#include "framework/skin/zq_skin_theme.h"

BOOL CZQDialogButton::SetSkin(CWnd* pParent, UINT nID, const char* pszSection, const char* pszKey,
                              UINT, UINT, BOOL bSubclass) {
  if (bSubclass && !SubclassDlgItem(nID, pParent)) return FALSE;
  CString file = (pszSection && pszKey) ? ZQSkinString(pszSection, pszKey) : CString();
  if (file.IsEmpty()) file = "dlgbutton.bmp";
  const int comma = file.Find(',');
  if (comma >= 0) {
    // "5, ok.bmp" becomes "ok.bmp"; the number is dropped.
    file = file.Mid(comma + 1);
    file.TrimLeft();
  }
  if (!m_strip.LoadFile(ZQThemePath(file))) return FALSE;
  int w = 0, h = 0;
  m_strip.GetSize(w, h);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, w / 4, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CZQDialogButton::DrawItem(LPDRAWITEMSTRUCT lpDis) {
  // Disabled wins over selected, and frame 1 is not used.
  int nFrame = 0;
  if (lpDis->itemState & ODS_DISABLED)
    nFrame = 3;
  else if (lpDis->itemState & ODS_SELECTED)
    nFrame = 2;
  const RECT& rc = lpDis->rcItem;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // The offset uses the control's width, so it relies on SetSkin's sizing.
  const POINT src = {nFrame * w, 0};
  const SIZE size = {w, h};
  m_strip.Draw(lpDis->hDC, rc.left, rc.top, w, h, 0, &src, nullptr, &size);
}
