// The skinned look's theme: its folder and file, the readers of theme values,
// and shortening a text with "..." to a width.
#pragma once

#include <windows.h>

class CZQSkinPackage;

// Sets the theme root (the skin package's fourth path, else the program's
// folder), the theme folder "<root>\Theme\" and file "<root>\<game>.thm", and
// switches the skinned look on for good. FALSE only without the program's path.
BOOL SetupThemePaths(const char* pszGameName, const CZQSkinPackage* pSkinPackage);
const char* ZQGetThemeFolder();
const char* ZQGetThemeFile();
// Off until the theme paths are set up; message boxes choose their look by it.
BOOL ZQIsSkinnedLook();

// A value of at most 63 characters from the ini file (normally the theme file):
// empty gives the default; one character its number; no comma a 0xRRGGBB or
// decimal number turned into a Windows colour; "r,g,b" and "x,y" packed bytes.
int GetThemeColor(const char* pszSection, const char* pszKey, int nDefault, const char* pszIniFile);
// The value's first and second numbers; parts not written keep their values.
void GetThemePair(const char* pszSection, const char* pszKey, int* pnFirst, int* pnSecond,
                  const char* pszIniFile);

// The text, or a copy shortened to fit nWidth (with nExtra to spare) ending in
// "...", measured on the device context. The copy lives in one buffer until the
// next call.
const char* EllipsisText(HDC hdc, const char* pszText, int nWidth, int nExtra);
