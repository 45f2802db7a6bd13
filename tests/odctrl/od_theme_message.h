// The owner-draw windows and "ChangeThemeMsg": its registration made to look
// failed for a while.
#pragma once

#include "odctrl/od_theme_wnd.h"

#include <windows.h>

namespace od_test {

// While it lives, the library sees the registration of "ChangeThemeMsg" as
// failed (0): the library reads the value at each message.
class UnregisteredThemeMessage {
 public:
  UnregisteredThemeMessage() : m_nRegistered(g_nODChangeThemeMsg) { g_nODChangeThemeMsg = 0; }
  ~UnregisteredThemeMessage() { g_nODChangeThemeMsg = m_nRegistered; }
  UnregisteredThemeMessage(const UnregisteredThemeMessage&) = delete;
  UnregisteredThemeMessage& operator=(const UnregisteredThemeMessage&) = delete;

 private:
  UINT m_nRegistered;
};

}  // namespace od_test
