// Theme look-ups of the skinned windows: a key of a window's own theme section,
// then of the common section "ZQDLG", then a built-in default.
#pragma once

#include "afx/cstring.h"

#include <windows.h>

constexpr const char* ZQ_SKIN_COMMON_SECTION = "ZQDLG";
constexpr const char* ZQ_SKIN_SECTION_PREFIX = "ZQDLG_";

// The value of the key in the section, else in "ZQDLG" (with bCommon), else "".
CString ZQSkinString(const char* pszSection, const char* pszKey, BOOL bCommon = TRUE);
int ZQSkinInt(const char* pszSection, const char* pszKey, int nDefault, BOOL bCommon = TRUE);
// Colours through the theme colour reader.
COLORREF ZQSkinColor(const char* pszSection, const char* pszKey, COLORREF crDefault);
// The theme folder followed by a file name.
CString ZQThemePath(const char* pszFile);
