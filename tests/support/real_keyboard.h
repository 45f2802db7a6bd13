// The real keyboard, driven through the system's input queue: a key goes down
// and up with its modifier key held around it, as a person presses it, so the
// foreground window's thread gets genuine key messages (and GetKeyState agrees
// with them). Tests that use it run alone: the keyboard is the display's.
#pragma once

#include <windows.h>

#include <vector>

namespace real_keyboard {

// wModifier: VK_MENU, VK_SHIFT, VK_CONTROL or 0. TRUE when every event went in.
inline BOOL Press(WORD wVk, WORD wModifier) {
  std::vector<INPUT> in;
  auto key = [&in](WORD vk, bool bUp) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  };
  if (wModifier) key(wModifier, false);
  key(wVk, false);
  key(wVk, true);
  if (wModifier) key(wModifier, true);
  return ::SendInput(UINT(in.size()), in.data(), sizeof(INPUT)) == in.size();
}

}  // namespace real_keyboard
