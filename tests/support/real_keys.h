// The real keyboard's modifier keys, driven through the system's input queue:
// a key held this way shows in GetKeyState and in the MK_ flags of the mouse
// messages that follow, as it would for a person. Tests that use it run alone.
#pragma once

#include "tests/support/message_pump.h"

#include <windows.h>

namespace real_keys {

inline bool IsDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

// Presses (or releases) the key and handles what that brings until the
// thread's key state agrees.
inline bool Set(WORD nKey, bool bDown) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = nKey;
  in.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
  ::SendInput(1, &in, sizeof in);
  return PumpUntil([&] { return IsDown(nKey) == bDown; }, 2000);
}

// Holds the keys for the scope.
class Hold {
 public:
  Hold(bool bCtrl, bool bShift) : m_bCtrl(bCtrl), m_bShift(bShift) {
    if (m_bCtrl) Set(VK_CONTROL, true);
    if (m_bShift) Set(VK_SHIFT, true);
  }
  ~Hold() {
    if (m_bShift) Set(VK_SHIFT, false);
    if (m_bCtrl) Set(VK_CONTROL, false);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  bool m_bCtrl;
  bool m_bShift;
};

}  // namespace real_keys
