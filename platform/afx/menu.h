// CMenu: a menu handle, owned (the menu is destroyed with the object unless
// detached first), thinly: each method is one call. Movable by Attach and
// Detach, not copyable; an object with run-time class information, so a
// derived menu can be asked what it is.
#pragma once

#include "afx/object.h"

#include <windows.h>

#include <cassert>
#include <utility>

class CMenu : public CObject {
  DECLARE_DYNAMIC(CMenu)

 public:
  CMenu() = default;
  ~CMenu() override { DestroyMenu(); }
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // attributes
  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }  // NOLINT: passes to the API as MFC does
  HMENU GetSafeHmenu() const { return m_hMenu; }

  // creation and ownership
  BOOL CreateMenu() { return Take(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Take(::CreatePopupMenu()); }
  // Takes the menu over: it is destroyed with this object from now on.
  BOOL Attach(HMENU hMenu) {
    assert(m_hMenu == nullptr);
    m_hMenu = hMenu;
    return hMenu != nullptr;
  }
  HMENU Detach() { return std::exchange(m_hMenu, nullptr); }
  BOOL DestroyMenu() { return m_hMenu ? ::DestroyMenu(Detach()) : FALSE; }

  // items
  // -1 when the menu is not one.
  int GetMenuItemCount() const {
    assert(::IsMenu(m_hMenu));
    return ::GetMenuItemCount(m_hMenu);
  }
  UINT GetMenuItemID(int nPos) const {
    assert(::IsMenu(m_hMenu));
    return ::GetMenuItemID(m_hMenu, nPos);
  }
  UINT GetMenuState(UINT nID, UINT nFlags) const {
    assert(::IsMenu(m_hMenu));
    return ::GetMenuState(m_hMenu, nID, nFlags);
  }
  // The item's text (bytes in the ANSI code page); its length without the
  // terminator, the whole length when lpString is null.
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    assert(::IsMenu(m_hMenu));
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
  }
  // The pop-up's menu at a position (it stays its parent's), or none.
  HMENU GetSubMenu(int nPos) const {
    assert(::IsMenu(m_hMenu));
    return ::GetSubMenu(m_hMenu, nPos);
  }
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
    assert(::IsMenu(m_hMenu));
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                  LPCSTR lpszNewItem = nullptr) {
    assert(::IsMenu(m_hMenu));
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) {
    assert(::IsMenu(m_hMenu));
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
  }

  // Shows the menu at a screen point and tracks it for hWnd; with
  // TPM_RETURNCMD the chosen command (0 for none).
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, HWND hWnd, LPCRECT lpRect = nullptr) const {
    assert(::IsMenu(m_hMenu));
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, hWnd, lpRect);
  }

 private:
  BOOL Take(HMENU hMenu) {
    DestroyMenu();
    m_hMenu = hMenu;
    return hMenu != nullptr;
  }
};
