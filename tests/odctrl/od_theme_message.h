// The owner-draw windows and "ChangeThemeMsg": its registration made to look
// failed for a while.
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

}  // namespace od_test
