/*
 * Reads settings from the registry and from ini files, turning each failure into a default, an
 * empty string or 0. The shared folder comes from the registry and leads to LangRsc.ini, which
 * supplies addresses, texts and, as a second choice, relay ports.
 */
#include "framework/services/zq_config.h"

#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_text_utils.h"

#include <cstdio>
#include <string>

namespace {

// "<shared folder>\LangRsc.ini", empty without a shared folder: an empty folder
// must not turn into a file at the root of the drive.
std::string LangRscPath() {
  std::string folder = ZQGetShareFolder();
  return folder.empty() ? std::string() : folder + "\\LangRsc.ini";
}

std::string ReadIni(const std::string& ini, const char* section, const char* key, DWORD cap) {
  // A null key would make the Windows call return the list of key names instead of one value.
  if (ini.empty() || !key) return std::string();
  std::string buf(cap, '\0');
  DWORD n = ::GetPrivateProfileStringA(section, key, "", &buf[0], cap, ini.c_str());
  // The call returns the length without the NUL, so a cap of 256 yields at most 255 characters.
  buf.resize(n);
  return buf;
}

}  // namespace

// This metric is the client area of a full-screen window on the primary monitor, not the whole
// display.
int GetFullScreenWidth() { return ::GetSystemMetrics(SM_CXFULLSCREEN); }
int GetFullScreenHeight() { return ::GetSystemMetrics(SM_CYFULLSCREEN); }

CString GetRegString(const char* pszSubKey, const char* pszValueName, const char* pszDefault) {
  CString fallback(pszDefault);
  if (!pszSubKey) return fallback;
  HKEY hKey = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, pszSubKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
    return fallback;
  // Registry text need not end in a NUL. The query is told 1024 bytes, and the extra byte leaves
  // room to add one.
  char value[1025] = {};
  DWORD type = 0, size = 1024;
  LONG r =
      ::RegQueryValueExA(hKey, pszValueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  ::RegCloseKey(hKey);
  // A value longer than 1024 bytes makes the query fail and gives the default. REG_EXPAND_SZ text
  // is returned with its variables unexpanded.
  if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return fallback;
  value[size <= 1024 ? size : 1024] = '\0';
  return CString(value);
}

std::string ZQGetShareFolder() { return GetRegString(ZQ_SHARE_KEY, "Path", "").str(); }

CString GetLangRscUrl(const char* pszKey) {
  return CString(ReadIni(LangRscPath(), "URL", pszKey, 256));
}

CString GetLangRscString(int nTextId) {
  char key[16];
  std::snprintf(key, sizeof key, "%d", nTextId);
  return CString(ReadIni(LangRscPath(), "String", key, 1024));
}

int ZQP80PortFrom(const char* pszProgramFolder, int nServerPort) {
  std::string ini = ZQP80IniPathFromFolder(pszProgramFolder);
  // The choice depends on the file existing, not on the port being listed: an ini in the program
  // folder without this port gives 0 and LangRsc.ini is not tried.
  if (!FileExists(ini.c_str())) {
    ini = LangRscPath();
    if (!FileExists(ini.c_str())) return 0;
  }
  char key[16];
  std::snprintf(key, sizeof key, "%d", nServerPort);
  std::string value = ReadIni(ini, "P80Port", key, 64);
  return value.empty() ? 0 : ZQAtol(value.c_str());
}

int GetP80Port(int nServerPort) {
  std::string folder = ZQGetProgramFolder();
  if (folder.empty()) return 0;
  return ZQP80PortFrom(folder.c_str(), nServerPort);
}
