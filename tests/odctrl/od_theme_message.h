// The owner-draw windows and "ChangeThemeMsg": its registration made to look
// failed for a while, and whether a message made a window paint again.
#pragma once

#include "odctrl/od_theme_wnd.h"

#include <windows.h>

namespace od_test {

// While it lives, the library sees the registration of "ChangeThemeMsg" as
// failed (0). The value is written once during static construction and read
// at each message, so the library's windows read the 0 too.
class UnregisteredThemeMessage {
 public:
  UnregisteredThemeMessage() : m_nRegistered(Value()) { Value() = 0; }
  ~UnregisteredThemeMessage() { Value() = m_nRegistered; }
  UnregisteredThemeMessage(const UnregisteredThemeMessage&) = delete;
  UnregisteredThemeMessage& operator=(const UnregisteredThemeMessage&) = delete;

 private:
  static volatile UINT& Value() { return const_cast<volatile UINT&>(g_nODChangeThemeMsg); }
  UINT m_nRegistered;
};

// True when sending the message left hWnd (painted up to date before) with
// something to paint again.
inline bool InvalidatedBy(HWND hWnd, UINT message) {
  ::UpdateWindow(hWnd);
  ::ValidateRect(hWnd, nullptr);
  ::SendMessageA(hWnd, message, 0, 0);
  return ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE;
}

}  // namespace od_test
