// The file version of a module (the program itself, or a file in an installed
// product's folder), and whether it is at least a given version.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CZQModuleVersion {
 public:
  CZQModuleVersion();
  virtual ~CZQModuleVersion();

  // Path absent or empty: the module that holds this code. 1 when read.
  BOOL Load(const char* pszPath = nullptr);
  // "<install folder>\<file>", the folder from the product's registry value
  // "path" (product absent or empty: "Share"); nothing when that is missing.
  void LoadInstalled(const char* pszFileName, const char* pszProduct = nullptr);
  // The loaded version is equal to or later than the text's (ParseVersion4).
  bool IsAtLeast(const char* pszVersion) const;
  // HKCU "Software\Brennolux\Game\<product>" value "path", at most 259 bytes.
  static BOOL ReadInstallPath(const char* pszProduct, char* pszPath /* MAX_PATH */);

  // attributes
  char m_szPath[MAX_PATH];
  WORD m_wMajor = 0, m_wMinor = 0, m_wBuild = 0, m_wRevision = 0;
  char m_szVersion[64];

 private:
  void Empty();
  std::vector<BYTE> m_block;
};

// The module that holds this code.
HMODULE GetOwnModuleHandle();

// A file's version block with its fixed part; FALSE when it has none, or
// (with *pbOutOfMemory set) when there was no memory for it.
BOOL ZQReadVersionBlock(const char* pszPath, std::vector<BYTE>* pBlock, VS_FIXEDFILEINFO* pFixed,
                        bool* pbOutOfMemory = nullptr);
// A string of the block ("\StringFileInfo\%04x%04x\<key>" with the translation),
// cut to 59 characters; empty when missing.
std::string ZQVersionString(const std::vector<BYTE>& block, DWORD dwTranslation,
                            const char* pszKey);
// The first "\VarFileInfo\Translation" entry: language in the low word, code page in the high one.
DWORD ZQVersionTranslation(const std::vector<BYTE>& block);
