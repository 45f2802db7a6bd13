/*
 * Reads theme values afresh from the theme file on each call: strings try the given section and
 * then the common one, while integers and colours read the common value first and hand it on as
 * the section's default.
 */
#include "framework/skin/zq_skin_theme.h"

#include "framework/services/zq_theme.h"

namespace {

CString ReadValue(const char* pszSection, const char* pszKey) {
  char buf[MAX_PATH] = {};
  // A null section would make the call list section names instead of reading a value.
  if (pszSection && *pszSection)
    ::GetPrivateProfileStringA(pszSection, pszKey, "", buf, sizeof buf, ZQGetThemeFile());
  return CString(buf);
}

}  // namespace

CString ZQSkinString(const char* pszSection, const char* pszKey, BOOL bCommon) {
  CString value = ReadValue(pszSection, pszKey);
  // A key that is present but empty in the window's own section also falls through.
  if (value.IsEmpty() && bCommon) value = ReadValue(ZQ_SKIN_COMMON_SECTION, pszKey);
  return value;
}

int ZQSkinInt(const char* pszSection, const char* pszKey, int nDefault, BOOL bCommon) {
  const char* pszFile = ZQGetThemeFile();
  // With nDefault 4 and a common value of 6, a section lacking the key yields 6.
  if (bCommon)
    nDefault = int(::GetPrivateProfileIntA(ZQ_SKIN_COMMON_SECTION, pszKey, nDefault, pszFile));
  if (!pszSection || !*pszSection) return nDefault;
  return int(::GetPrivateProfileIntA(pszSection, pszKey, nDefault, pszFile));
}

COLORREF ZQSkinColor(const char* pszSection, const char* pszKey, COLORREF crDefault) {
  const char* pszFile = ZQGetThemeFile();
  const int common = GetThemeColor(ZQ_SKIN_COMMON_SECTION, pszKey, int(crDefault), pszFile);
  if (!pszSection || !*pszSection) return COLORREF(common);
  return COLORREF(GetThemeColor(pszSection, pszKey, common, pszFile));
}

CString ZQThemePath(const char* pszFile) {
  CString path(ZQGetThemeFolder());
  path += pszFile;
  return path;
}
