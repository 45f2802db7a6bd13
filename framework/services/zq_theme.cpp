/*
 * Keeps the theme's folder and file paths in two static buffers and turns ini values into colours
 * and number pairs. SetupThemePaths fills both buffers and then sets the look flag; until it
 * succeeds, both paths read as empty strings. The value readers do not use those buffers: the
 * caller passes the ini path, normally the one ZQGetThemeFile returns. Parsing is left to the text
 * helpers, so this code just fetches the text and measures widths.
 */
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
  // Windows answers a null section or key with a list of names instead of one value, so such calls
  // end here with the empty text, which the colour reader turns into its default.
  if (!pszSection || !pszKey || !pszIniFile) return;
  ::GetPrivateProfileStringA(pszSection, pszKey, "", value, sizeof value, pszIniFile);
}

int MeasureOnDc(void* context, const char* text, int n) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(static_cast<HDC>(context), text, n, &size);
  return size.cx;
}

}  // namespace

namespace {

// The theme folder and file of a root, set only when both fit whole: a cut
// path would name other files.
bool SetThemeRoot(const std::string& root, const char* pszGameName) {
  char folder[MAX_PATH], file[MAX_PATH];
  const int nFolder = std::snprintf(folder, sizeof folder, "%s\\Theme\\", root.c_str());
  const int nFile = std::snprintf(file, sizeof file, "%s\\%s.thm", root.c_str(), pszGameName);
  // snprintf returns the length it needed, so a result equal to the buffer size already means a
  // cut path.
  if (nFolder < 0 || nFile < 0 || size_t(nFolder) >= sizeof folder || size_t(nFile) >= sizeof file)
    return false;
  // The globals change after both checks, so a root that fails leaves the earlier pair whole.
  std::memcpy(g_szThemeFolder, folder, sizeof folder);
  std::memcpy(g_szThemeFile, file, sizeof file);
  return true;
}

}  // namespace

BOOL SetupThemePaths(const char* pszGameName, const CZQSkinPackage* pSkinPackage) {
  const char* pszGame = pszGameName ? pszGameName : "";
  // A package folder too deep for the theme's paths leaves the program's folder the root;
  // a program folder too deep for them is as good as none.
  if (!pSkinPackage || !pSkinPackage->m_szPath4[0] ||
      !SetThemeRoot(pSkinPackage->m_szPath4, pszGame)) {
    const std::string root = ZQGetProgramFolder();
    if (root.empty() || !SetThemeRoot(root, pszGame)) return FALSE;
  }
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
  // A shortened text keeps at most 1020 bytes, so the three dots and their zero still end inside
  // the 1024-byte buffer.
  std::memcpy(s_szBuffer, pszText, keep);
  std::memcpy(s_szBuffer + keep, "...", 4);
  return s_szBuffer;
}
