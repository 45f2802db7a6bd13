#include "framework/paint/zq_gdiplus.h"

// clang-format off
#include <objidl.h>  // PROPID, left out by the lean windows.h, before GDI+
#include <gdiplus.h>
// clang-format on

#include <mutex>

namespace {

// The session that is up, 0 while none is; user-interface thread only.
ULONG_PTR g_token = 0;

}  // namespace

ULONG_PTR ZQGdiplusStartup() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 0;
  if (!g_token) g_token = token;
  return token;
}

BOOL ZQEnsureGdiplusSession() {
  static std::once_flag once;
  if (!g_token) std::call_once(once, [] { ZQGdiplusStartup(); });
  return g_token != 0;
}
