/*
 * Finds the resource library, compares its version block with the running program's and keeps the
 * values of a matching pair. CheckResourceLib gets the module and its path from LoadResourceLib,
 * then checks file types, version numbers and internal names in turn, and stops with a message at
 * the first failure. Results gather in a local record that replaces the shared one only after the
 * last check. ZQGetVersionInfo therefore gives zeros and empty strings until a check has
 * succeeded.
 */
#include "framework/services/zq_resource_lib.h"

#include "framework/services/zq_codecvt.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_module_version.h"
#include "framework/services/zq_text_utils.h"

#include "afx/app.h"
#include "afx/module.h"

#include <cstdio>
#include <vector>

namespace {

ZQVersionInfo g_info;

// The system's own box: the framework's boxes are drawn from the very
// library that is missing or was just refused.
void Say(const char* pszFormat, const char* pszName) {
  char text[256];
  std::snprintf(text, sizeof text, pszFormat, pszName);
  AfxMessageBox(text, MB_OK | MB_ICONHAND);
}

}  // namespace

// The reference stays valid for the whole run and shows the new values after a later successful
// check.
const ZQVersionInfo& ZQGetVersionInfo() { return g_info; }

// The profile folder is tried only when the program's folder gave no module. The path is cleared
// first, so a null name leaves it empty.
HMODULE LoadResourceLib(const char* pszName, std::string* pstrPath) {
  if (pstrPath) pstrPath->clear();
  if (!pszName) return nullptr;
  const std::string file = std::string(pszName) + "_Res.dll";
  HMODULE h = ZQLoadLibraryIn(ZQGetProgramFolder(), file.c_str(), pstrPath);
  if (h) return h;
  if (CWinApp* app = AfxGetApp()) {
    // The profile key itself holds "Path": the folder the game was installed to.
    CString folder = app->GetProfileString("", "Path", "");
    if (!folder.IsEmpty()) h = ZQLoadLibraryIn(folder.str(), file.c_str(), pstrPath);
  }
  return h;
}

BOOL CheckResourceLib(const char* pszName) {
  std::string libPath;
  HMODULE hLib = LoadResourceLib(pszName, &libPath);
  if (!hLib) {
    Say("%s_Res.dll not found !", pszName);
    return FALSE;
  }
  AfxSetResourceHandle(hLib);

  // The program's own file: the module's, which is what the lobby started.
  char program[MAX_PATH];
  // A return equal to the buffer size means the path was cut; it is treated like a failure, so a
  // cut path is never used to read a version.
  DWORD n = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) program[0] = '\0';

  // A file without version information is no resource file, whatever memory
  // is left for reading the other's.
  DWORD dwIgnored = 0;
  if (!::GetFileVersionInfoSizeA(program, &dwIgnored) ||
      !::GetFileVersionInfoSizeA(libPath.c_str(), &dwIgnored)) {
    Say("%s_Res.dll is not a valid resource file !", pszName);
    return FALSE;
  }
  // Both blocks must live to the end of the function, since the translation and the name strings
  // are read from them further down.
  std::vector<BYTE> progBlock, libBlock;
  VS_FIXEDFILEINFO progFixed, libFixed;
  bool progOutOfMemory = false, libOutOfMemory = false;
  const BOOL progRead = ZQReadVersionBlock(program, &progBlock, &progFixed, &progOutOfMemory);
  const BOOL libRead = ZQReadVersionBlock(libPath.c_str(), &libBlock, &libFixed, &libOutOfMemory);
  // Both files have been read by now, so lack of memory for either one is reported before the
  // message about an invalid file.
  if (progOutOfMemory || libOutOfMemory) {
    AfxMessageBox("Out off memory when version compare!", MB_OK | MB_ICONHAND);
    return FALSE;
  }
  if (!progRead || !libRead) {
    Say("%s_Res.dll is not a valid resource file !", pszName);
    return FALSE;
  }
  if (progFixed.dwFileType != VFT_APP || libFixed.dwFileType != VFT_DLL) {
    Say("%s_Res.dll is not a valid resource file !", pszName);
    return FALSE;
  }
  if (progFixed.dwFileVersionMS != libFixed.dwFileVersionMS ||
      progFixed.dwFileVersionLS != libFixed.dwFileVersionLS) {
    Say("Incorrect version of %s_Res.dll !", pszName);
    return FALSE;
  }

  ZQVersionInfo info;
  info.dwProgramMS = progFixed.dwFileVersionMS;
  info.dwProgramLS = progFixed.dwFileVersionLS;
  info.dwLibraryMS = libFixed.dwFileVersionMS;
  info.dwLibraryLS = libFixed.dwFileVersionLS;
  info.strProgramVersion = ZQFormatFullVersion(info.dwProgramMS, info.dwProgramLS);
  info.strLibraryVersion = ZQFormatFullVersion(info.dwLibraryMS, info.dwLibraryLS);
  info.strShortVersion = ZQFormatShortVersion(info.dwProgramMS, info.dwProgramLS);
  // Each file's translation selects its own strings, so it has to be known before any
  // ZQVersionString call on that block.
  info.dwProgramTranslation = ZQVersionTranslation(progBlock);
  info.dwLibraryTranslation = ZQVersionTranslation(libBlock);
  info.strProgramInternalName =
      ZQVersionString(progBlock, info.dwProgramTranslation, "InternalName");
  info.strLibraryInternalName =
      ZQVersionString(libBlock, info.dwLibraryTranslation, "InternalName");
  if (!ZQInternalNameMatches(info.strProgramInternalName.c_str(),
                             info.strLibraryInternalName.c_str())) {
    Say("Incorrect version of %s_Res.dll !", pszName);
    return FALSE;
  }
  info.strFileDescription = ZQVersionString(libBlock, info.dwLibraryTranslation, "FileDescription");
  info.strProductName = ZQVersionString(libBlock, info.dwLibraryTranslation, "ProductName");
  info.strCompanyName = ZQVersionString(libBlock, info.dwLibraryTranslation, "CompanyName");
  info.strLegalCopyright = ZQVersionString(libBlock, info.dwLibraryTranslation, "LegalCopyright");
  info.strComments = ZQVersionString(libBlock, info.dwLibraryTranslation, "Comments");
  info.strSpecialBuild = ZQVersionString(progBlock, info.dwProgramTranslation, "SpecialBuild");
  LoadCodeConverter();
  // GetVersionExA fails unless the structure's size is filled in first.
  info.osVersion.dwOSVersionInfoSize = sizeof info.osVersion;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ::GetVersionExA(&info.osVersion);
#pragma GCC diagnostic pop
  // Earlier returns never reach this, so a failed check leaves the previous values whole.
  g_info = info;
  return TRUE;
}
