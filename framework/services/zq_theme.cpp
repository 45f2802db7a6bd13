#include "framework/services/zq_theme.h"

#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_skin_package.h"
#include "framework/services/zq_text_utils.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

char g_szThemeFolder[MAX_PATH];
char g_szThemeFile[MAX_PATH];
BOOL g_bSkinnedLook = FALSE;

void ReadValue(const char* pszSection, const char* pszKey, const char* pszIniFile,
               char (&value)[64]) {
  value[0] = '\0';
  if (!pszSection || !pszKey || !pszIniFile) return;
  ::GetPrivateProfileStringA(pszSection, pszKey, "", value, sizeof value, pszIniFile);
}

int MeasureOnDc(void* context, const char* text, int n) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(static_cast<HDC>(context), text, n, &size);
  return size.cx;
}

}  // namespace

BOOL SetupThemePaths(const char* pszGameName, const CZQSkinPackage* pSkinPackage) {
  std::string root;
  if (pSkinPackage && pSkinPackage->m_szPath4[0]) {
    root = pSkinPackage->m_szPath4;
  } else {
    root = ZQGetProgramFolder();
    if (root.empty()) return FALSE;
  }
  std::snprintf(g_szThemeFolder, sizeof g_szThemeFolder, "%s\\Theme\\", root.c_str());
  std::snprintf(g_szThemeFile, sizeof g_szThemeFile, "%s\\%s.thm", root.c_str(),
                pszGameName ? pszGameName : "");
  g_bSkinnedLook = TRUE;
  return TRUE;
}

const char* ZQGetThemeFolder() { return g_szThemeFolder; }
const char* ZQGetThemeFile() { return g_szThemeFile; }
BOOL ZQIsSkinnedLook() { return g_bSkinnedLook; }

int GetThemeColor(const char* pszSection, const char* pszKey, int nDefault,
                  const char* pszIniFile) {
  char value[64];
  ReadValue(pszSection, pszKey, pszIniFile, value);
  return ZQThemeColorFromText(value, nDefault);
}

void GetThemePair(const char* pszSection, const char* pszKey, int* pnFirst, int* pnSecond,
                  const char* pszIniFile) {
  char value[64];
  ReadValue(pszSection, pszKey, pszIniFile, value);
  ZQThemePairFromText(value, pnFirst, pnSecond);
}

const char* EllipsisText(HDC hdc, const char* pszText, int nWidth, int nExtra) {
  static char s_szBuffer[ZQ_ELLIPSIS_BUFFER];
  if (!pszText || !*pszText || !hdc) return pszText;
  bool shortened = false;
  size_t keep = ZQEllipsisKeepLength(pszText, std::strlen(pszText), nWidth, nExtra, MeasureOnDc,
                                     hdc, &shortened);
  if (!shortened) return pszText;
  std::memcpy(s_szBuffer, pszText, keep);
  std::memcpy(s_szBuffer + keep, "...", 4);
  return s_szBuffer;
}
