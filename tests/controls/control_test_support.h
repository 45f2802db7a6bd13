// What the tests of our hosted controls share: registering the controls for
// the test's user, pointing the shared folder somewhere, a control's call log
// and the texts of its list.
#pragma once

#include "afx/wnd.h"
#include "framework/services/zq_config.h"
#include "outside/zqcontrols/zq_control_kit.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>
#include <windows.h>

#include <string>
#include <vector>

// zqregsvr beside the test program with the given arguments; its exit code.
inline DWORD RunRegsvr(const std::string& strArgs) {
  std::string strCommand = "\"" + ProgramFolder() + "zqregsvr.exe\" " + strArgs;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessA(nullptr, &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr,
                        ProgramFolder().c_str(), &si, &pi))
    return DWORD(-1);
  ::WaitForSingleObject(pi.hProcess, 60000);
  DWORD dwCode = DWORD(-1);
  ::GetExitCodeProcess(pi.hProcess, &dwCode);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return dwCode;
}

// The shared folder's path in the user's settings.
inline void SetSharePath(const std::string& strPath) {
  HKEY hKey;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey,
                        nullptr) != ERROR_SUCCESS)
    return;
  ::RegSetValueExA(hKey, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(strPath.c_str()),
                   DWORD(strPath.size() + 1));
  ::RegCloseKey(hKey);
}

// The control's calls so far: "id" or "id:detail", comma-separated, oldest first.
inline std::string CallLog(CWnd& control) {
  CString strLog;
  control.InvokeHelper(ZQ_DISPID_TEST_CALL_LOG, DISPATCH_METHOD, VT_BSTR, &strLog, nullptr);
  return strLog.GetString();
}

inline std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= s.size() && !s.empty()) {
    size_t comma = s.find(',', start);
    parts.push_back(
        s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The calls a control received since a given log.
inline std::vector<std::string> CallsSince(CWnd& control, const std::string& strBefore) {
  std::string strNow = CallLog(control);
  std::string strNew = strNow.substr(strBefore.size());
  if (!strNew.empty() && strNew[0] == ',') strNew.erase(0, 1);
  return Split(strNew);
}

inline std::string ItemText(HWND hList, int nItem, int nSubItem) {
  char sz[64] = {};
  LVITEMA item{};
  item.iSubItem = nSubItem;
  item.pszText = sz;
  item.cchTextMax = sizeof sz;
  ::SendMessageA(hList, LVM_GETITEMTEXTA, WPARAM(nItem), reinterpret_cast<LPARAM>(&item));
  return sz;
}
