// ZQMPDll.dll: the music player the program binds by file name. Every export
// uses the C calling convention (__cdecl: the caller pops the arguments) and is
// exported undecorated, in 32-bit builds too (zqmpdll.def), so GetProcAddress
// finds it by the plain name. File names are NUL-terminated ANSI texts (code
// page of the process) of at most 259 bytes.
//
// Recording (for tests: no sound device where the tests run): with the
// environment variable ZENDRAL_MUSIC_RECORD naming a file at ZQMPInit, every
// call from then on appends one line to that file before it acts:
//   "init", "play FILE VALUE", "stop FILE", "closeall"
#pragma once

#define ZQMP_CALL __cdecl

#include <type_traits>

extern "C" {

// Starts the player: 1 when it can play (again after ZQMPCloseAll), 0 when not.
typedef int(ZQMP_CALL* PFN_ZQMPInit)(void);
// 1 while the player is started.
typedef int(ZQMP_CALL* PFN_ZQMPIsValid)(void);
// Plays the file from its start; nValue 1 repeats it until it is stopped (the
// background music), 0 plays it once. A file already open is restarted. 1 when
// the file is there and goes to the player (which opens and plays it on a
// thread of its own, after the calls before, once the calling thread is idle),
// 0 when it is not there, its name cannot be played or the player is not
// started.
typedef int(ZQMP_CALL* PFN_ZQMPPlayFile)(const char* pszFile, int nValue);
// Stops and closes the file opened under that name: 1, or 0 when none was open.
typedef int(ZQMP_CALL* PFN_ZQMPStopPlayName)(const char* pszFile);
// Stops and closes every file; the player stays started. The files closed.
typedef int(ZQMP_CALL* PFN_ZQMPCloseAll)(void);

}  // extern "C"

// In the library: each definition has exactly the bound type.
#define ZQMP_CHECK_EXPORT(name)                                   \
  static_assert(std::is_same<decltype(&name), PFN_##name>::value, \
                #name " differs from its bound type")
