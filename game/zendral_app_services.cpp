// The application's small services: theme pictures by id, the layered-window
// switch, the shared folder, the browser library, and the crash reporter's
// start, end and events, and the run-state milestones.
#include "framework/services/zq_config.h"
#include "game/app_settings.h"
#include "game/run_state.h"
#include "game/zendral_app.h"
#include "outside/crix/crix.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

constexpr char kCrixProject[] = "K_ZDL";
constexpr char kCrixVersion[] = "2.21.6.4";
constexpr char kCrixTitle[] = "Zendral";
constexpr int kCrixPort = 10007;
// The deployment's report server; a setting of LangRsc.ini's "CRIX" section.
constexpr char kCrixServerKey[] = "Server";

}  // namespace

// The path is the caller's own copy: two pictures asked one after the other
// must not share (and overwrite) one buffer.
CString CZendralApp::GetResPicPath(UINT nId) {
  const char* pszFormat = ZQResPicFormat(nId);
  if (!pszFormat) return CString();
  CString strPath;
  strPath.Format(pszFormat, (const char*)m_strSkinFolder);
  if (_access(strPath, 0) == 0) return strPath;
  // Missing from the skin: the profile's folder, whether the file is there or not.
  strPath.Format(pszFormat, (const char*)GetProfilePath());
  return strPath;
}

BOOL CZendralApp::SetLayeredAttributes(HWND hWnd, COLORREF crKey, BYTE byAlpha, DWORD dwFlags) {
  if (!::IsWindow(hWnd)) return FALSE;
  // Set, not toggled: a second call on the same window keeps it layered.
  const LONG_PTR nExStyle = ::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
  if (!(nExStyle & WS_EX_LAYERED)) ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, nExStyle | WS_EX_LAYERED);
  using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
  HMODULE hUser = ::GetModuleHandleA("user32.dll");
  auto pfn = hUser ? reinterpret_cast<SetLayeredFn>(reinterpret_cast<void*>(
                         ::GetProcAddress(hUser, "SetLayeredWindowAttributes")))
                   : nullptr;
  return pfn ? pfn(hWnd, crKey, byAlpha, dwFlags) : FALSE;
}

CString CZendralApp::GetSharePath() { return CString(ZQGetShareFolder().c_str()); }

int CZendralApp::ReadCrixSwitch(int* pnAutoReport) {
  const std::string strShare = ZQGetShareFolder();
  if (strShare.empty()) return 0;
  char szIni[512];
  if (std::snprintf(szIni, sizeof szIni, "%s\\LangRsc.ini", strShare.c_str()) >= int(sizeof szIni))
    return 0;  // a path that does not fit switches nothing on
  char szValue[256] = {};
  ::GetPrivateProfileStringA("CRIX", "20010", "0", szValue, sizeof szValue, szIni);
  return ZQParseCrixSwitch(szValue, pnAutoReport);
}

BOOL CZendralApp::StartCrashReporter(const char* pszUserName) {
  int nAuto = 0;
  m_bCrixOn = ReadCrixSwitch(&nAuto) != 0;
  if (!m_bCrixOn) return TRUE;
  m_hCrix = CRIX_CreateA(kCrixProject, kCrixVersion, kCrixTitle);
  if (!m_hCrix) {
    std::fprintf(stderr, "CRIX_Init() fail. CRIX_GetLastError()=%d\n", CRIX_GetLastError());
    return FALSE;
  }
  const std::string strShare = ZQGetShareFolder();
  char szServer[256] = {};
  ::GetPrivateProfileStringA("CRIX", kCrixServerKey, "", szServer, sizeof szServer,
                             (strShare + "\\LangRsc.ini").c_str());
  CRIX_SetReportServerA(m_hCrix, szServer, kCrixPort);
  CRIX_SetUserIDA(m_hCrix, pszUserName ? pszUserName : "");
  CRIX_DeleteLocalDumpFile(m_hCrix, 0);
  CRIX_SetAutoReport(m_hCrix, nAuto != 0 ? 1 : 0);
  CRIX_StartCrashHandler(m_hCrix);
  return TRUE;
}

void CZendralApp::StopCrashReporter() {
  if (!m_bCrixOn) return;
  CRIX_StopCrashHandler(m_hCrix);
  CRIX_Destroy(m_hCrix);
  m_hCrix = nullptr;
}

BOOL CZendralApp::UpdateRunState(const char* pszKey, const char* pszValue) {
  return m_bCrixOn && m_pRunState && m_pRunState->Update(pszKey, pszValue);
}

void CZendralApp::ReportEvent(int nLevel, const char* pszCategory, const char* pszDetails,
                              const char* pszTitle) {
  const bool bTaken = CRIX_SendLog_TCPA(m_hCrix, nLevel, pszCategory, pszDetails, pszTitle) != 0;
  const bool bKept = !bTaken && m_pRunState &&
                     m_pRunState->WriteFallback(nLevel, pszCategory, pszDetails, pszTitle);
  const char* pszFate = "reported";
  if (!bTaken) pszFate = m_bCrixOn && bKept ? "in the fallback file" : "not reported";
  m_log.Write("%s(%d) 【CRIX】 %s: %s", ZQ_LOGPOS(kLogApp), pszDetails, pszFate);
}
