// Filling the program's launch record from its command line: 13 or 14 values,
// or one value naming the lobby's file mapping.
#pragma once

#include "framework/services/zq_launch_args.h"

#include <windows.h>

// The string the start-up shows when the program was not started by the lobby.
constexpr UINT ZQ_IDS_ONLY_FROM_LOBBY = 3013;

// The program's one launch record.
ZQLaunchArgs& ZQGetLaunchArgs();

// From the C runtime's argument count and vector, into the program's record.
BOOL ParseLaunchParams();
// From the given arguments (argv[0] is the program) into a record.
BOOL ParseLaunchParams(int argc, const char* const* argv, ZQLaunchArgs* pArgs);
// The record from the named mapping, opened for reading.
BOOL ZQReadLaunchMapping(const char* pszName, ZQLaunchArgs* pArgs);

// ParseLaunchParams, and when it fails the lobby-only message (string 3013,
// hand icon, 10-second countdown, open popup modes closed first). The start-up
// ends when this is FALSE.
BOOL ZQTakeLaunchArgs();
