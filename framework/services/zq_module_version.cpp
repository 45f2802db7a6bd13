/*
 * Reads the version resource of a module file and keeps its four version numbers, their text form
 * and the raw block. Load takes a given path or the module this code sits in, while LoadInstalled
 * first finds the folder through the registry and then calls Load. The free functions do the
 * reading: ZQReadVersionBlock fetches the block, and ZQVersionTranslation gives the value that
 * ZQVersionString needs to look up a text in it.
 */
#include "framework/services/zq_module_version.h"

#include "framework/services/zq_text_utils.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

HMODULE GetOwnModuleHandle() {
  MEMORY_BASIC_INFORMATION mbi;
  // The allocation base of memory holding this function is the load address of its module. This
  // also works inside a DLL, where asking for the null module name would give the program instead.
  if (!::VirtualQuery(reinterpret_cast<LPCVOID>(&GetOwnModuleHandle), &mbi, sizeof mbi))
    return nullptr;
  return static_cast<HMODULE>(mbi.AllocationBase);
}

BOOL ZQReadVersionBlock(const char* pszPath, std::vector<BYTE>* pBlock, VS_FIXEDFILEINFO* pFixed,
                        bool* pbOutOfMemory) {
  // Cleared first, so a FALSE result with this flag still false means the version data was absent
  // or unusable.
  if (pbOutOfMemory) *pbOutOfMemory = false;
  pBlock->clear();
  DWORD handle = 0;
  DWORD size = ::GetFileVersionInfoSizeA(pszPath, &handle);
  if (size == 0) return FALSE;
  try {
    pBlock->resize(size);
  } catch (const std::bad_alloc&) {
    if (pbOutOfMemory) *pbOutOfMemory = true;
    return FALSE;
  }
  if (!::GetFileVersionInfoA(pszPath, 0, size, pBlock->data())) {
    pBlock->clear();
    return FALSE;
  }
  // Will point into the block, not at a copy, so the contents are copied out before the caller can
  // change or free it.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!::VerQueryValueA(pBlock->data(), "\\", reinterpret_cast<void**>(&fixed), &len) || !fixed ||
      len < sizeof *fixed) {
    pBlock->clear();
    return FALSE;
  }
  if (pFixed) *pFixed = *fixed;
  return TRUE;
}

DWORD ZQVersionTranslation(const std::vector<BYTE>& block) {
  if (block.empty()) return 0;
  WORD* pair = nullptr;
  UINT len = 0;
  if (!::VerQueryValueA(const_cast<BYTE*>(block.data()), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&pair), &len) ||
      !pair || len < 4)
    return 0;
  // Only the first pair is used, language in the low word and code page in the high one: 0x0409
  // and 0x04B0 give 0x04B00409.
  return DWORD(pair[0]) | DWORD(pair[1]) << 16;
}

std::string ZQVersionString(const std::vector<BYTE>& block, DWORD dwTranslation,
                            const char* pszKey) {
  if (block.empty() || !pszKey) return std::string();
  char query[128];
  // The language comes first in the query, so 0x04B00409 is looked up under 040904b0.
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s",
                unsigned(dwTranslation & 0xFFFF), unsigned(dwTranslation >> 16), pszKey);
  char* value = nullptr;
  UINT len = 0;
  if (!::VerQueryValueA(const_cast<BYTE*>(block.data()), query, reinterpret_cast<void**>(&value),
                        &len) ||
      !value || len == 0)
    return std::string();
  char cut[60];
  // The reported length may include the terminator, so the text ends at the first NUL or at that
  // length, whichever comes first.
  std::string text(value, strnlen(value, len));
  ZQCopyText(cut, sizeof cut, text.c_str());
  return cut;
}

CZQModuleVersion::CZQModuleVersion() { Empty(); }

CZQModuleVersion::~CZQModuleVersion() = default;

void CZQModuleVersion::Empty() {
  m_block.clear();
  m_szPath[0] = '\0';
  m_wMajor = m_wMinor = m_wBuild = m_wRevision = 0;
  m_szVersion[0] = '\0';
}

BOOL CZQModuleVersion::Load(const char* pszPath) {
  Empty();
  char path[MAX_PATH];
  if (!pszPath || !*pszPath) {
    DWORD n = ::GetModuleFileNameA(GetOwnModuleHandle(), path, MAX_PATH - 1);
    // A path that does not fit returns the size that was passed in, so reaching it means the name
    // was cut, and a cut name is refused.
    if (n == 0 || n >= MAX_PATH - 1) return FALSE;
    path[n] = '\0';
  } else {
    ZQCopyText(path, sizeof path, pszPath);
  }
  VS_FIXEDFILEINFO fixed;
  // Filled locally and swapped in only on success; after a failure the object stays as Empty left
  // it.
  std::vector<BYTE> block;
  if (!ZQReadVersionBlock(path, &block, &fixed)) return FALSE;
  m_block.swap(block);
  // Each half holds two numbers, the higher one in the high word: 0x00020005 and 0x00010003 read
  // as 2.5.1.3.
  m_wMajor = HIWORD(fixed.dwFileVersionMS);
  m_wMinor = LOWORD(fixed.dwFileVersionMS);
  m_wBuild = HIWORD(fixed.dwFileVersionLS);
  m_wRevision = LOWORD(fixed.dwFileVersionLS);
  std::snprintf(m_szVersion, sizeof m_szVersion, "%d.%d.%d.%d", m_wMajor, m_wMinor, m_wBuild,
                m_wRevision);
  ZQCopyText(m_szPath, sizeof m_szPath, path);
  return TRUE;
}

void CZQModuleVersion::LoadInstalled(const char* pszFileName, const char* pszProduct) {
  if (!pszFileName) return;
  char folder[MAX_PATH];
  // Without an install folder the object keeps what it held before, since only Load empties it.
  if (!ReadInstallPath(pszProduct && *pszProduct ? pszProduct : "Share", folder)) return;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%s\\%s", folder, pszFileName);
  // A joined path that is too long is not tried at all; cutting it could name another file.
  if (std::strlen(path) < MAX_PATH) Load(path);
}

bool CZQModuleVersion::IsAtLeast(const char* pszVersion) const {
  WORD want[4];
  ParseVersion4(pszVersion, want);
  const WORD have[4] = {m_wMajor, m_wMinor, m_wBuild, m_wRevision};
  for (int i = 0; i < 4; ++i) {
    if (have[i] != want[i]) return have[i] > want[i];
  }
  return true;
}

BOOL CZQModuleVersion::ReadInstallPath(const char* pszProduct, char* pszPath) {
  if (!pszProduct || !pszPath) return FALSE;
  pszPath[0] = '\0';
  char subkey[MAX_PATH];
  std::snprintf(subkey, sizeof subkey, "Software\\Brennolux\\Game\\%s", pszProduct);
  HKEY hKey = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
    return FALSE;
  char value[MAX_PATH] = {};
  DWORD type = 0, size = MAX_PATH - 1;
  LONG r = ::RegQueryValueExA(hKey, "path", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  ::RegCloseKey(hKey);
  if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return FALSE;
  // Registry text may be stored without a terminator, so one is set here; the size passed to the
  // query left a byte for it.
  value[size < MAX_PATH ? size : MAX_PATH - 1] = '\0';
  ZQCopyText(pszPath, MAX_PATH, value);
  return TRUE;
}
