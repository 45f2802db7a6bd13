// Skin packages of the lobby's games: which installed package is valid now for
// this game and skin identity, the folders skin files are taken from, and the
// download requests for packages that are out of date.
#pragma once

#include "framework/services/zq_skin_line.h"

#include <windows.h>

#include <string>

class CZQSkinPackage {
 public:
  CZQSkinPackage();
  virtual ~CZQSkinPackage();

  // operations
  // Once only; 0 for a second call or a missing text.
  BOOL Init(const char* pcszGameName, const char* pcszSkinIdentify);
  // Non-zero when an installed package set at least one path.
  BOOL GetSkinPaths();
  // The server's list for this game: "key=value" strings each ended by a NUL,
  // the list by a second NUL, within nLength bytes.
  void HandleNetSkinData(const char* pData, int nLength);
  void SetDefaultPaths();
  BOOL ParseIniLine(const char* pszLine, ZQSkinLine* pLine);
  BOOL IsInstalled(const ZQSkinLine& line);
  BOOL IsOutdated(const ZQSkinLine& line);
  void RequestDownload(const ZQSkinLine& line);

  // attributes
  char m_szGameName[32];
  char m_szSkinIdentify[32];
  char m_szSkinFolder[MAX_PATH];  // "<shared folder>\skin"
  char m_szIniPath[MAX_PATH];     // "<skin folder>\GameClientSkin.ini"
  char m_szPath1[MAX_PATH];
  char m_szPath2[MAX_PATH];
  char m_szPath3[MAX_PATH];
  char m_szPath4[MAX_PATH];

 private:
  // The package's "version.ini" is there and holds the line's version.
  bool HasInstalledVersion(const ZQSkinLine& line) const;
  std::string PackageFolder(const ZQSkinLine& line) const;
  template <class Visit>
  void ForEachLine(Visit visit);
};
