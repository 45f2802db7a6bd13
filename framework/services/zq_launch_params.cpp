/*
 * Picks the source of the launch record by the number of arguments and fills the record shared by
 * the whole program. One argument names a file mapping, 13 or 14 are the values themselves, and
 * any other count fails. ZQTakeLaunchArgs runs this for the start-up and shows a message on
 * failure.
 */
#include "framework/services/zq_launch_params.h"

#include "framework/services/zq_msgbox.h"

#include <cstdlib>
#include <cstring>

ZQLaunchArgs& ZQGetLaunchArgs() {
  static ZQLaunchArgs s_args;
  return s_args;
}

BOOL ZQReadLaunchMapping(const char* pszName, ZQLaunchArgs* pArgs) {
  if (!pszName || !pArgs) return FALSE;
  std::memset(pArgs, 0, sizeof *pArgs);
  HANDLE h = ::OpenFileMappingA(FILE_MAP_READ, FALSE, pszName);
  if (!h) return FALSE;
  // Asking for the full record size makes a smaller mapping fail here instead of being read past
  // its end.
  const void* view = ::MapViewOfFile(h, FILE_MAP_READ, 0, 0, sizeof(ZQLaunchArgs));
  BOOL ok = FALSE;
  if (view) {
    ok = ZQLaunchArgsFromRecord(view, sizeof(ZQLaunchArgs), pArgs);
    ::UnmapViewOfFile(view);
  }
  ::CloseHandle(h);
  return ok;
}

BOOL ParseLaunchParams(int argc, const char* const* argv, ZQLaunchArgs* pArgs) {
  if (!pArgs) return FALSE;
  std::memset(pArgs, 0, sizeof *pArgs);
  if (argc == 2 && argv) return ZQReadLaunchMapping(argv[1], pArgs);
  // argc counts the program's name too, so 14 arguments give 13 values.
  if ((argc == 14 || argc == 15) && argv) return ZQLaunchArgsFromValues(argc - 1, argv + 1, pArgs);
  return FALSE;
}

BOOL ParseLaunchParams() { return ParseLaunchParams(__argc, __argv, &ZQGetLaunchArgs()); }

namespace {

constexpr int kOnlyFromLobbySeconds = 10;

}  // namespace

BOOL ZQTakeLaunchArgs() {
  if (ParseLaunchParams()) return TRUE;
  ZQMessageBoxIdClose(ZQ_IDS_ONLY_FROM_LOBBY, MB_OK | MB_ICONHAND, kOnlyFromLobbySeconds);
  return FALSE;
}
