// The advertisement key values built into the program. Our advertisement
// control serves the ad slot its key names: key 1 the frame's hidden control
// (a page slot), key 2 the banner beside the chat (a banner slot, below
// 0x100000). Key 3 is the table's mark in the program's profile key.
#pragma once

#include <windows.h>

constexpr DWORD ZQ_AD_KEY1 = 0x00120001;
constexpr DWORD ZQ_AD_KEY2 = 0x00012002;
constexpr DWORD ZQ_AD_KEY3 = 0x00012001;  // 73729
