/*
 * Locates the program's folder, loads pictures from it through GDI+, and gives popups their shared
 * window style, fonts and drag hit test. Picture paths are built as ANSI text and widened only for
 * GDI+. Failures come back as null pictures or empty strings.
 */
#include "table/popups/popup_support.h"

#include "framework/paint/zq_gdiplus.h"

std::string ZQPopupProgramFolder() {
  char path[MAX_PATH] = "";
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path);
  const size_t slash = s.find_last_of('\\');
  // With no backslash in the path, as when the module name could not be read, the folder is empty.
  return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

std::unique_ptr<Gdiplus::Bitmap> ZQLoadPopupPicture(const char* pszRelative) {
  if (!ZQEnsureGdiplusSession()) return nullptr;
  const std::string path = ZQPopupProgramFolder() + "\\" + pszRelative;
  if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> p(Gdiplus::Bitmap::FromFile(ZQWideFromAnsi(path).c_str()));
  // FromFile can hand back an object even when decoding failed, so its status decides, not the
  // pointer alone.
  if (p && p->GetLastStatus() != Gdiplus::Ok) p.reset();
  return p;
}

SIZE ZQPopupPictureSize(const char* pszRelative) {
  const std::unique_ptr<Gdiplus::Bitmap> p = ZQLoadPopupPicture(pszRelative);
  return SIZE{ZQPictureWidth(p.get()), ZQPictureHeight(p.get())};
}

// Replaces the whole extended style rather than adding to it. With LWA_COLORKEY alone the alpha of
// 128 has no effect.
void ZQMakeColourKeyedToolWindow(HWND hWnd, COLORREF crKey) {
  ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW | WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(hWnd, crKey, 128, LWA_COLORKEY);
}

std::wstring ZQWideFromAnsi(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The explicit length keeps the terminator out of the count, so the string holds just the text.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring w(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &w[0], n);
  return w;
}

LRESULT ZQDragHitTest(HWND hWnd, POINT ptScreen, const RECT& rcClose) {
  if (!::IsWindowVisible(hWnd)) return HTCAPTION;
  // rcClose is in client coordinates, the hit-test point in screen ones.
  POINT pt = ptScreen;
  ::ScreenToClient(hWnd, &pt);
  return ::PtInRect(&rcClose, pt) ? HTCLIENT : HTCAPTION;
}

std::unique_ptr<Gdiplus::FontFamily> ZQPopupFontFamily(const wchar_t* pszPreferred) {
  static const wchar_t* const kFallbacks[] = {
      L"SimHei", L"WenQuanYi Micro Hei", L"WenQuanYi Zen Hei", L"SimSun",
      L"Tahoma", L"DejaVu Sans"};
  ZQEnsureGdiplusSession();
  auto family = std::make_unique<Gdiplus::FontFamily>(pszPreferred);
  if (family->IsAvailable()) return family;
  for (const wchar_t* name : kFallbacks) {
    family = std::make_unique<Gdiplus::FontFamily>(name);
    if (family->IsAvailable()) return family;
  }
  // The generic family belongs to GDI+; the clone is the caller's to delete.
  return std::unique_ptr<Gdiplus::FontFamily>(Gdiplus::FontFamily::GenericSansSerif()->Clone());
}
