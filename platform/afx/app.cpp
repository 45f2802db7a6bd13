/*
 * Holds the one application object and runs the program around it. Its constructor publishes the
 * object through a file-level pointer, by which AfxWinMain, AfxGetMainWnd and the message boxes
 * find it. AfxWinMain fills in the start-up fields, calls InitInstance and then hands control to
 * Run, which alternates idle work with message pumping until the pump stops. The profile calls
 * share one switch: an empty m_strRegistryKey sends them to an ini file, otherwise they go through
 * GetSectionKey to the registry. The file commands go through the single document template that
 * the object owns.
 */
#include "afx/app.h"

#include "afx/common_dialogs.h"
#include "afx/frame.h"
#include "afx/module.h"
#include "afx/olecontrol.h"
#include "afx/socket.h"
#include "afx/wnd.h"

#include <memory>

namespace {
// Set by the constructor, so a later CWinApp replaces an earlier one; null before the first is
// built and after the current one is destroyed.
CWinApp* g_pApp = nullptr;

// The program's file name without folder or extension: "C:\Apps\Tool.exe" gives "Tool". With no
// backslash ReverseFind returns -1, so Mid starts at 0 and keeps the whole name.
CString ModuleBaseName() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  CString s(path);
  s = s.Mid(s.ReverseFind('\\') + 1);
  int dot = s.ReverseFind('.');
  // A dot at position 0 is part of the name, not the start of an extension, hence > 0.
  return dot > 0 ? s.Left(dot) : s;
}
}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }
// Null both without an application object and before a main window is set, so callers must test
// it.
CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

CWinApp::CWinApp(const char* lpszAppName) {
  g_pApp = this;
  m_strAppName = lpszAppName ? CString(lpszAppName) : ModuleBaseName();
  // The ini form of the profile name, as "Tool.ini"; SetRegistryKey later drops the suffix.
  m_strProfileName = m_strAppName + ".ini";
}

// The object owns the template and both printer handles, so outside copies of these pointers end
// here.
CWinApp::~CWinApp() {
  delete m_pDocTemplate;
  if (m_hDevMode) ::GlobalFree(m_hDevMode);
  if (m_hDevNames) ::GlobalFree(m_hDevNames);
  // Only the current object clears the pointer; an older one being destroyed leaves its successor
  // registered.
  if (g_pApp == this) g_pApp = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  // One template: the program has one kind of document.
  if (pTemplate == m_pDocTemplate) return;
  // Reached only with a different template: without the test above, adding the same one twice
  // would delete the object about to be kept.
  delete m_pDocTemplate;
  m_pDocTemplate = pTemplate;
}

// A null path asks the template for a new document rather than one read from a file.
void CWinApp::OnFileNew() {
  if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString strFile;
  if (!DoPromptFileName(strFile)) return;
  if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(strFile);
}

// fileName is written only on success, so a cancelled dialog leaves the caller's string as it was.
BOOL CWinApp::DoPromptFileName(CString& fileName) {
  // The dialog takes its initial file name from this buffer, so it must start out as an empty
  // string.
  char szFile[MAX_PATH] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  ofn.lpstrFile = szFile;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (!AfxGetOpenFileName(&ofn)) return FALSE;
  fileName = szFile;
  return TRUE;
}

// The stored handles go in so that the dialog starts from the last choice; null handles, as on
// first use, give the default printer. A cancel returns before the members are touched, which
// keeps the earlier choice.
void CWinApp::OnFilePrintSetup() {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  pd.Flags = PD_PRINTSETUP;
  pd.hDevMode = m_hDevMode;
  pd.hDevNames = m_hDevNames;
  if (!DoPrintSetupDialog(&pd)) return;
  // The dialog may have given new handles in place of the ones it was handed.
  if (m_hDevMode && m_hDevMode != pd.hDevMode) ::GlobalFree(m_hDevMode);
  // A handle that came back unchanged is still in use and must not be freed.
  if (m_hDevNames && m_hDevNames != pd.hDevNames) ::GlobalFree(m_hDevNames);
  m_hDevMode = pd.hDevMode;
  m_hDevNames = pd.hDevNames;
}

BOOL CWinApp::DoPrintSetupDialog(PRINTDLGA* pPD) { return AfxPrintDlg(pPD); }

// Moves the profile from the ini file to the registry and resets the profile name to the bare
// application name, which becomes a subkey. Call it before anything reads the profile,
// LoadStdProfileSettings included, or those reads go to the ini file.
void CWinApp::SetRegistryKey(const char* lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey;
  m_strProfileName = m_strAppName;
}

void CWinApp::LoadStdProfileSettings(UINT) {
  m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

namespace {

// HKEY_CLASSES_ROOT\<key> = value; FALSE when it could not be written.
BOOL SetClassesValue(const CString& strKey, const CString& strValue) {
  // RegSetValueA sets the key's default value and creates the key when it is missing.
  return ::RegSetValueA(HKEY_CLASSES_ROOT, strKey, REG_SZ, strValue, DWORD(strValue.GetLength())) ==
         ERROR_SUCCESS;
}

}  // namespace

// Works from the type id outwards: the id's own key first, then its commands, and the extension
// last, so that the extension never points at a type whose key could not be written.
void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
  CString strTypeId;
  if (!m_pDocTemplate || !m_pDocTemplate->GetDocString(strTypeId, CDocTemplate::regFileTypeId) ||
      strTypeId.IsEmpty())
    return;
  CString strTypeName;
  // Without a readable name the type is shown under its id.
  if (!m_pDocTemplate->GetDocString(strTypeName, CDocTemplate::regFileTypeName) ||
      strTypeName.IsEmpty())
    strTypeName = strTypeId;
  if (!SetClassesValue(strTypeId, strTypeName)) return;
  char szModule[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, szModule, MAX_PATH);
  // The quotes keep a module path with spaces together as one argument. The icon entry uses the
  // bare path, followed by the icon index 0.
  const CString strModule = CString("\"") + szModule + "\"";
  if (bCompat) {
    SetClassesValue(strTypeId + "\\DefaultIcon", CString(szModule) + ",0");
    SetClassesValue(strTypeId + "\\shell\\print\\command", strModule + " /p \"%1\"");
    SetClassesValue(strTypeId + "\\shell\\printto\\command",
                    strModule + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
  }
  SetClassesValue(strTypeId + "\\shell\\open\\command", strModule + " \"%1\"");
  CString strExt;
  if (!m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt) || strExt.IsEmpty() ||
      strExt[0] != '.')
    return;
  // An extension another type already has stays with it.
  char szOwner[MAX_PATH] = {};
  LONG cbOwner = sizeof szOwner;
  // A missing key or an empty default value counts as free. The type's own id passes too, so
  // registering again simply rewrites the same value.
  if (::RegQueryValueA(HKEY_CLASSES_ROOT, strExt, szOwner, &cbOwner) == ERROR_SUCCESS &&
      szOwner[0] && strTypeId != szOwner)
    return;
  SetClassesValue(strExt, strTypeId);
}

// FALSE means no more idle work, so by default Run calls this once per quiet spell and then goes
// on to the pump.
BOOL CWinApp::OnIdle(LONG) { return FALSE; }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd) return FALSE;  // a thread message
  HWND hMain = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  // Tells whether the walk already offered the message to the main window, so that it isn't
  // offered there twice.
  BOOL bReachedMain = FALSE;
  if (CWnd::WalkPreTranslateTree(hMain, pMsg, &bReachedMain)) return TRUE;
  // A window outside the main window's family still gets the main window's
  // look at its keys (accelerators).
  if (hMain && !bReachedMain) return m_pMainWnd->PreTranslateMessage(pMsg);
  return FALSE;
}

// The peek leaves the message in the queue, because AfxPumpMessage is what takes it out. A false
// return from the pump ends the loop.
int CWinApp::Run() {
  if (!m_pMainWnd) return ExitInstance();
  MSG msg{};
  for (;;) {
    // The count restarts at 0 after each pumped message and rises 0, 1, 2 for as long as OnIdle
    // returns TRUE and the queue stays empty.
    for (LONG idleCount = 0; !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);) {
      // No handler runs now, so no temporary window wrapper is in use.
      if (idleCount == 0) AfxDeleteTempWnds();
      if (!OnIdle(idleCount++)) break;
    }
    if (!AfxPumpMessage(msg)) break;
  }
  // WM_QUIT carries the code given to PostQuitMessage; otherwise a code set by SetExitCode stands.
  if (msg.message == WM_QUIT) m_nExitCode = int(msg.wParam);
  return ExitInstance();
}

// The active window owns the box, so it's the one disabled while the box is up; the main window
// stands in when this thread has none active.
int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
  HWND hOwner = ::GetActiveWindow();
  if (!hOwner && m_pMainWnd) hOwner = m_pMainWnd->GetSafeHwnd();
  return ::MessageBoxA(hOwner, lpszPrompt, m_strAppName, nType);
}

// A null text is turned into an empty string before an override of DoMessageBox can see it.
int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
  if (CWinApp* pApp = AfxGetApp()) return pApp->DoMessageBox(lpszText ? lpszText : "", nType, 0);
  return ::MessageBoxA(::GetActiveWindow(), lpszText ? lpszText : "", "", nType);
}

// Passes the string id on to DoMessageBox, so an override can recognise the prompt by number; the
// text overload passes 0.
int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) {
  CString text;
  text.LoadString(nIDPrompt);
  if (CWinApp* pApp = AfxGetApp()) return pApp->DoMessageBox(text, nType, nIDPrompt);
  return ::MessageBoxA(::GetActiveWindow(), text, "", nType);
}

CString CWinApp::IniPath() const {
  // As the system does for a bare ini name: it lives in the Windows folder.
  return m_strProfileName;
}

// Opens Software, then the registry key, then the profile name beneath it, and closes the two
// outer keys. hApp stays null when a step fails, so the caller tests only the result.
HKEY CWinApp::GetAppRegistryKey() {
  if (m_strRegistryKey.IsEmpty()) return nullptr;
  HKEY hSoftware = nullptr, hKey = nullptr, hApp = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ | KEY_WRITE, &hSoftware) !=
      ERROR_SUCCESS)
    return nullptr;
  DWORD disp;
  if (::RegCreateKeyExA(hSoftware, m_strRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &hKey, &disp) == ERROR_SUCCESS) {
    ::RegCreateKeyExA(hKey, m_strProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE, nullptr, &hApp, &disp);
    ::RegCloseKey(hKey);
  }
  ::RegCloseKey(hSoftware);
  return hApp;
}

// Returns one open handle at most: either the profile key itself or the section, in which case the
// profile key is closed here. The section is created when missing, so even a read through here
// leaves an empty key behind.
HKEY CWinApp::GetSectionKey(const char* lpszSection) {
  HKEY hApp = GetAppRegistryKey();
  if (!hApp) return nullptr;
  // An empty section is the profile key itself.
  if (!lpszSection || !*lpszSection) return hApp;
  HKEY hSection = nullptr;
  DWORD disp;
  ::RegCreateKeyExA(hApp, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                    nullptr, &hSection, &disp);
  ::RegCloseKey(hApp);
  return hSection;
}

// The default comes back for a missing entry and also for one of another type: a REG_SZ "5" is not
// converted. Negative values return as their UINT bit pattern.
UINT CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault) {
  if (m_strRegistryKey.IsEmpty())
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, IniPath());
  HKEY h = GetSectionKey(lpszSection);
  if (!h) return UINT(nDefault);
  DWORD value = 0, type = 0, size = sizeof value;
  LONG r = ::RegQueryValueExA(h, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  ::RegCloseKey(h);
  if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return UINT(nDefault);
  return UINT(value);
}

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry,
                                  const char* lpszDefault) {
  if (m_strRegistryKey.IsEmpty()) {
    // Limits an ini value to 4095 characters plus the terminator; a longer one is cut.
    char buf[4096] = {};
    ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", buf,
                               sizeof buf, IniPath());
    return CString(buf);
  }
  HKEY h = GetSectionKey(lpszSection);
  if (!h) return CString(lpszDefault);
  DWORD type = 0, size = 0;
  // The first query asks only for type and size, so the buffer can be fitted to the value.
  LONG r = ::RegQueryValueExA(h, lpszEntry, nullptr, &type, nullptr, &size);
  CString out(lpszDefault);
  if (r == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // Registry strings may be stored without a terminator. The extra zero byte ends them: a 3-byte
    // "abc" gets a 4-byte buffer.
    std::string buf(size + 1, '\0');
    DWORD got = size;
    if (::RegQueryValueExA(h, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&buf[0]), &got) ==
        ERROR_SUCCESS)
      out = CString(buf.c_str());
  }
  ::RegCloseKey(h);
  return out;
}

// Stored as decimal text in the ini file but as a REG_DWORD in the registry, where -5 becomes
// 0xFFFFFFFB; converted back to int it is -5 again.
BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue) {
  if (m_strRegistryKey.IsEmpty()) {
    CString s;
    s.Format("%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, s, IniPath());
  }
  HKEY h = GetSectionKey(lpszSection);
  if (!h) return FALSE;
  DWORD value = DWORD(nValue);
  LONG r = ::RegSetValueExA(h, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof value);
  ::RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry,
                                 const char* lpszValue) {
  if (m_strRegistryKey.IsEmpty())
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, IniPath());
  // RegDeleteKeyA removes the section with its values, but fails when the section has subkeys. The
  // ini call above handles null entries and values by itself.
  if (!lpszEntry) {
    HKEY hApp = GetAppRegistryKey();
    if (!hApp) return FALSE;
    LONG r = ::RegDeleteKeyA(hApp, lpszSection);
    ::RegCloseKey(hApp);
    return r == ERROR_SUCCESS;
  }
  HKEY h = GetSectionKey(lpszSection);
  if (!h) return FALSE;
  LONG r;
  if (!lpszValue) {
    r = ::RegDeleteValueA(h, lpszEntry);
  } else {
    // REG_SZ data includes its terminator, so "abc" is stored as 4 bytes.
    r = ::RegSetValueExA(h, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                         DWORD(strlen(lpszValue) + 1));
  }
  ::RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

// Binary data lives only in the registry: with no registry key set, GetSectionKey gives null and
// this returns FALSE. On success the caller owns *ppData and frees it with delete[]; on failure it
// is null with a count of 0.
BOOL CWinApp::GetProfileBinary(const char* lpszSection, const char* lpszEntry, BYTE** ppData,
                               UINT* pBytes) {
  *ppData = nullptr;
  *pBytes = 0;
  HKEY h = GetSectionKey(lpszSection);
  if (!h) return FALSE;
  DWORD type = 0, size = 0;
  BOOL ok = FALSE;
  if (::RegQueryValueExA(h, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_BINARY) {
    *ppData = new BYTE[size ? size : 1];
    // size goes in as the buffer's capacity and comes back as the bytes read. A value that grew
    // since the first query fails here, and the buffer is released.
    if (::RegQueryValueExA(h, lpszEntry, nullptr, &type, *ppData, &size) == ERROR_SUCCESS) {
      *pBytes = size;
      ok = TRUE;
    } else {
      delete[] * ppData;
      *ppData = nullptr;
    }
  }
  ::RegCloseKey(h);
  return ok;
}

// As with reading, there is no ini form, so this returns FALSE until a registry key is set.
BOOL CWinApp::WriteProfileBinary(const char* lpszSection, const char* lpszEntry, const void* pData,
                                 UINT nBytes) {
  HKEY h = GetSectionKey(lpszSection);
  if (!h) return FALSE;
  LONG r = ::RegSetValueExA(h, lpszEntry, 0, REG_BINARY, static_cast<const BYTE*>(pData), nBytes);
  ::RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

// The object must already exist, normally as a global built before entry; without one the result
// is -1. Its fields are filled before InitInstance because start-up code may read them.
int AfxWinMain(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = hInstance;
  AfxSetInstanceHandle(hInstance);
  app->m_strCmdLine = lpCmdLine ? lpCmdLine : "";
  app->m_nCmdShow = nCmdShow;
  int nExitCode = 0;
  if (!app->InitInstance()) {
    // Start-up failed: no main window, so Run returns at once.
    app->m_pMainWnd = nullptr;
    nExitCode = app->ExitInstance();
  } else {
    nExitCode = app->Run();
  }
  // What start-up turned on for this thread ends with it: nothing is left
  // for the process's exit.
  AfxSocketTerm();
  AfxControlContainerTerm();
  return nExitCode;
}
