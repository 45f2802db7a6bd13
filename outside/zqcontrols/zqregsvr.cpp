// zqregsvr [/u] FILE...: registers (or with /u unregisters) our controls for
// the current user, through each file's own DllRegisterServer or
// DllUnregisterServer. Exit code 0 when every file succeeded.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

typedef HRESULT(STDAPICALLTYPE* PFN_SelfRegister)();

int RegisterOne(const wchar_t* pszFile, bool bUnregister) {
  // Full paths only: the registration names this very file.
  wchar_t szFull[MAX_PATH];
  DWORD n = ::GetFullPathNameW(pszFile, MAX_PATH, szFull, nullptr);
  if (n == 0 || n >= MAX_PATH) {
    std::fwprintf(stderr, L"zqregsvr: bad path %ls\n", pszFile);
    return 1;
  }
  HMODULE hModule = ::LoadLibraryExW(szFull, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!hModule) {
    std::fwprintf(stderr, L"zqregsvr: cannot load %ls (%lu)\n", szFull, ::GetLastError());
    return 1;
  }
  const char* pszEntry = bUnregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto pfn = reinterpret_cast<PFN_SelfRegister>(
      reinterpret_cast<void*>(::GetProcAddress(hModule, pszEntry)));
  int nResult = 1;
  if (!pfn) {
    std::fwprintf(stderr, L"zqregsvr: %ls has no %hs\n", szFull, pszEntry);
  } else if (HRESULT hr = pfn(); FAILED(hr)) {
    std::fwprintf(stderr, L"zqregsvr: %hs of %ls failed (0x%08lx)\n", pszEntry, szFull,
                  static_cast<unsigned long>(hr));
  } else {
    nResult = 0;
  }
  ::FreeLibrary(hModule);
  return nResult;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool bUnregister = false;
  int nFiles = 0, nFailed = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::wcscmp(argv[i], L"/u") == 0 || std::wcscmp(argv[i], L"-u") == 0) {
      bUnregister = true;
      continue;
    }
    ++nFiles;
    nFailed += RegisterOne(argv[i], bUnregister);
  }
  if (nFiles == 0) {
    std::fwprintf(stderr, L"usage: zqregsvr [/u] FILE...\n");
    return 2;
  }
  return nFailed ? 1 : 0;
}
