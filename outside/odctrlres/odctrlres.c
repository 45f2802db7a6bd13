/* ODCtrlRes.dll holds resources only; the program maps it as data and never
   runs it. The entry point is here for loaders that do. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved) {
  (void)hInstance;
  (void)dwReason;
  (void)lpReserved;
  return TRUE;
}
