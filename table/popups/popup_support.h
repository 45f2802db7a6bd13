// What the popups around the table share: the process's GDI+ session,
// pictures loaded from the program's folder, the colour-keyed tool-window style
// and text in the ANSI code page handed to GDI+.
#pragma once

#include <windows.h>
// clang-format off
#include <objidl.h>  // PROPID, left out by the lean windows.h, before GDI+
#include <gdiplus.h>
// clang-format on

#include "framework/paint/zq_gdiplus.h"

#include <memory>
#include <string>

// The program's folder without a trailing backslash.
std::string ZQPopupProgramFolder();

// The picture at the program folder's relative path; null when missing or not
// decodable (a missing picture draws nothing and measures 0).
std::unique_ptr<Gdiplus::Bitmap> ZQLoadPopupPicture(const char* pszRelative);

// The size of that picture as it decodes, the picture let go again: 0 x 0 when
// missing or when its body does not decode, whatever its header states.
// Windows size themselves by their pictures when they are made and keep them
// only from their first paint: most are never shown, and decoded they hold
// megabytes.
SIZE ZQPopupPictureSize(const char* pszRelative);

// Tool window alone, layered with the colour key (alpha 128, LWA_COLORKEY).
void ZQMakeColourKeyedToolWindow(HWND hWnd, COLORREF crKey);

// A font family by name; when the system lacks it, the first of the common
// Chinese and sans-serif faces it has, then GDI+'s generic sans serif.
std::unique_ptr<Gdiplus::FontFamily> ZQPopupFontFamily(const wchar_t* pszPreferred);

// The ANSI text as UTF-16 for GDI+.
std::wstring ZQWideFromAnsi(const std::string& text);

inline int ZQPictureWidth(const Gdiplus::Image* p) {
  return p ? int(const_cast<Gdiplus::Image*>(p)->GetWidth()) : 0;
}
inline int ZQPictureHeight(const Gdiplus::Image* p) {
  return p ? int(const_cast<Gdiplus::Image*>(p)->GetHeight()) : 0;
}

// A hit test for windows that drag from anywhere but their close picture.
LRESULT ZQDragHitTest(HWND hWnd, POINT ptScreen, const RECT& rcClose);
