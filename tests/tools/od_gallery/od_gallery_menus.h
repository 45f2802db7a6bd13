// The gallery's menus: the popup menu in the sample theme with its edge
// images, a decoration strip with an image and one with a painter and a
// text, item icons and an arrow image, its sub-menu open and its tip shown;
// and the bitmap menu with a command picture, open while the shot is taken.
#pragma once

#include "tests/art/dib_surface.h"

#include "afx/wnd.h"

#include <windows.h>

#include <functional>

class CODMenu;

class CGalleryMenus {
 public:
  // Opens the popup menu at the point for the owner, its sub-menu and tip.
  void Open(CWnd* pOwner, POINT ptAt);
  // Opens the bitmap menu at the point, owned by a window of its own beside
  // the owner, and runs shoot while it
  // shows; returns when the menu has closed again.
  void ShootWithBitmapMenu(CWnd* pOwner, POINT ptAt, const std::function<void()>& shoot);
  // The probes of a shot of the screen from (0, 0); the number that failed.
  int Probe(const DibSurface& shot) const;
  void Close();

 private:
  CODMenu* m_pMenu = nullptr;  // deletes itself
  CODMenu* m_pSub = nullptr;
  HWND m_hMenu = nullptr;
  RECT m_rcMenu = {}, m_rcSub = {}, m_rcTip = {}, m_rcBitmapMenu = {};
  RECT m_rcDeal = {}, m_rcLeave = {}, m_rcMore = {}, m_rcDeep = {};
  int m_nTopMargin = 0;
  HRGN m_hTipShape = nullptr;
  int m_nBitmapPicture = -1;
};
