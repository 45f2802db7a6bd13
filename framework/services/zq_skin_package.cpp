/*
 * Keeps the server's package list in an ini file, one section per game, and works out skin folders
 * and download requests from it. Init must come first, because the other methods build on the game
 * name, identity and paths it stores. ForEachLine reads the list back and hands each good line to
 * a visitor: GetSkinPaths takes folders from installed packages, HandleNetSkinData requests the
 * outdated ones.
 */
#include "framework/services/zq_skin_package.h"

#include "framework/services/zq_config.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_ini_file.h"
#include "framework/services/zq_lobby.h"
#include "framework/services/zq_text_utils.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Empty texts carry meaning: no game name means Init has not succeeded, no ini path means there is
// no usable shared folder.
CZQSkinPackage::CZQSkinPackage() {
  m_szGameName[0] = m_szSkinIdentify[0] = '\0';
  m_szSkinFolder[0] = m_szIniPath[0] = '\0';
  m_szPath1[0] = m_szPath2[0] = m_szPath3[0] = m_szPath4[0] = '\0';
}

CZQSkinPackage::~CZQSkinPackage() = default;

BOOL CZQSkinPackage::Init(const char* pcszGameName, const char* pcszSkinIdentify) {
  if (m_szGameName[0] || !pcszGameName || !*pcszGameName || !pcszSkinIdentify || !*pcszSkinIdentify)
    return FALSE;
  ZQCopyText(m_szGameName, sizeof m_szGameName, pcszGameName);
  ZQCopyText(m_szSkinIdentify, sizeof m_szSkinIdentify, pcszSkinIdentify);
  // Without a shared folder there is no skin folder, rather than one at the drive's root.
  const CString share = GetRegString("Software\\Brennolux\\Game\\share", "Path", "");
  // Nor one cut short: a cut path names another file, which the server's list
  // would be written to.
  const std::string folder = std::string(share.GetString()) + "\\skin";
  const std::string ini = folder + "\\GameClientSkin.ini";
  // Both paths are set or neither is. Init still succeeds without them, and HandleNetSkinData then
  // does nothing.
  if (!share.IsEmpty() && ini.size() < sizeof m_szIniPath) {
    ZQCopyText(m_szSkinFolder, sizeof m_szSkinFolder, folder.c_str());
    ZQCopyText(m_szIniPath, sizeof m_szIniPath, ini.c_str());
  }
  return TRUE;
}

void CZQSkinPackage::SetDefaultPaths() {
  char key[MAX_PATH];
  std::snprintf(key, sizeof key, "Software\\Brennolux\\Game\\%s", m_szGameName);
  CString path = GetRegString(key, "Path", "");
  // A folder too long for the paths counts as none, never as a cut one.
  if (path.GetLength() >= int(sizeof m_szPath1)) path.Empty();
  ZQCopyText(m_szPath1, sizeof m_szPath1, path);
  ZQCopyText(m_szPath2, sizeof m_szPath2, path);
  ZQCopyText(m_szPath3, sizeof m_szPath3, path);
  ZQCopyText(m_szPath4, sizeof m_szPath4, path);
}

BOOL CZQSkinPackage::ParseIniLine(const char* pszLine, ZQSkinLine* pLine) {
  return ZQParseSkinLine(pszLine, pLine);
}

std::string CZQSkinPackage::PackageFolder(const ZQSkinLine& line) const {
  return std::string(m_szSkinFolder) + "\\" + m_szGameName + "\\" + line.szSkinId;
}

bool CZQSkinPackage::HasInstalledVersion(const ZQSkinLine& line) const {
  const std::string ini = PackageFolder(line) + "\\version.ini";
  // No package there is never the line's version, not even an empty one.
  if (!FileExists(ini.c_str())) return false;
  char version[31] = "";
  ::GetPrivateProfileStringA("Version", "Version", "", version, sizeof version, ini.c_str());
  return ZQEqualNoCase(version, line.szVersion);
}

// This is not the opposite of IsOutdated. A package whose period has yet to begin is not installed
// here, but with a wrong version it already counts as outdated and is fetched ahead of time.
BOOL CZQSkinPackage::IsInstalled(const ZQSkinLine& line) {
  return line.nFlag != 0 && ZQEqualNoCase(line.szIdentify, m_szSkinIdentify) &&
         line.periods.FindCurrent(nullptr, nullptr) && HasInstalledVersion(line);
}

BOOL CZQSkinPackage::IsOutdated(const ZQSkinLine& line) {
  return line.nFlag != 0 && ZQEqualNoCase(line.szIdentify, m_szSkinIdentify) &&
         !line.periods.AllExpired() && !HasInstalledVersion(line);
}

void CZQSkinPackage::RequestDownload(const ZQSkinLine& line) {
  SendToLobby(line.szPackName, static_cast<int>(PackDottedVersion(line.szVersion)), 0);
}

template <class Visit>
void CZQSkinPackage::ForEachLine(Visit visit) {
  CZQIniFile ini;
  if (!ini.LoadFile(m_szIniPath, FALSE, nullptr, FALSE)) return;
  char keys[1024];
  const int n = ini.GetSectionKeys(m_szGameName, keys, sizeof keys);
  // The names lie one after another, each ended by a NUL, with an empty one closing the list; n
  // bounds the walk as well.
  for (const char* key = keys; n > 0 && key < keys + n && *key; key += std::strlen(key) + 1) {
    char value[1024];
    if (ini.GetString(m_szGameName, key, nullptr, value, sizeof value) <= 0) continue;
    ZQSkinLine line;
    if (!ParseIniLine(value, &line)) continue;
    visit(line);
  }
}

// Paths start from the defaults, and a later matching line overwrites what an earlier one set.
BOOL CZQSkinPackage::GetSkinPaths() {
  if (!m_szGameName[0]) return FALSE;
  SetDefaultPaths();
  BOOL set = FALSE;
  ForEachLine([&](const ZQSkinLine& line) {
    if (!IsInstalled(line)) return;
    const std::string folder = PackageFolder(line);
    if (folder.size() >= MAX_PATH) return;
    // Bit 1 sets paths 1 and 2, bit 2 sets paths 2 and 4, bit 8 sets path 3. Flags of 3 thus leave
    // only path 3 as it was.
    if (line.nPathFlags & 1) ZQCopyText(m_szPath1, sizeof m_szPath1, folder.c_str());
    if (line.nPathFlags & 3) ZQCopyText(m_szPath2, sizeof m_szPath2, folder.c_str());
    if (line.nPathFlags & 8) ZQCopyText(m_szPath3, sizeof m_szPath3, folder.c_str());
    if (line.nPathFlags & 2) ZQCopyText(m_szPath4, sizeof m_szPath4, folder.c_str());
    if (line.nPathFlags & 0xB) set = TRUE;
  });
  return set;
}

void CZQSkinPackage::HandleNetSkinData(const char* pData, int nLength) {
  if (!m_szGameName[0] || !m_szIniPath[0] || !pData || nLength <= 0) return;
  // The list as sent may lack its closing NULs: end it within its length.
  std::vector<char> list(pData, pData + nLength);
  // One NUL ends the last string and the other ends the list, as WritePrivateProfileSectionA
  // requires.
  list.push_back('\0');
  list.push_back('\0');
  ::WritePrivateProfileSectionA(m_szGameName, list.data(), m_szIniPath);
  // The write replaced the game's whole section, so packages missing from the new list are no
  // longer seen here.
  ForEachLine([&](const ZQSkinLine& line) {
    if (IsOutdated(line)) RequestDownload(line);
  });
}
