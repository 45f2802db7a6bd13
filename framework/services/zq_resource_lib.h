// Loading the resource library ("<name>_Res.dll") and checking that it belongs
// to this build of the program: same file version, right file types, internal
// name of the program's followed by "...Resource".
#pragma once

#include <windows.h>

#include <string>

// Values kept for the rest of the program (filled by CheckResourceLib).
struct ZQVersionInfo {
  DWORD dwProgramMS = 0, dwProgramLS = 0;
  DWORD dwLibraryMS = 0, dwLibraryLS = 0;
  std::string strProgramVersion;  // "%d.%02d.%d.%d"
  std::string strLibraryVersion;
  std::string strShortVersion;  // "%d.%02d" and " Beta%d" unless the fourth number is 255
  DWORD dwProgramTranslation = 0, dwLibraryTranslation = 0;
  std::string strProgramInternalName, strLibraryInternalName;
  std::string strFileDescription, strProductName, strCompanyName, strLegalCopyright, strComments;
  std::string strSpecialBuild;  // the program's
  OSVERSIONINFOA osVersion{};
};
const ZQVersionInfo& ZQGetVersionInfo();

// "<program folder>\<name>_Res.dll", else the same name in the folder of the
// profile value "Path"; both by full path. The last path tried comes back.
HMODULE LoadResourceLib(const char* pszName, std::string* pstrPath);
// Loads the library, makes it the resource module and compares the version
// blocks; any failure has shown its message (style 0x10) and gives FALSE.
BOOL CheckResourceLib(const char* pszName);
