// A browser that records where it was sent, on a plain child window: the
// system's control cannot render pages under Wine.
#pragma once

#include "framework/widgets/zq_web_browser.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

inline std::vector<std::string>& RecordedNavigations() {
  static std::vector<std::string> s_urls;
  return s_urls;
}

class CRecordingBrowser : public CWnd, public IZQWebBrowser {
 public:
  BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID) override {
    return CreateEx(0, "STATIC", lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
  }
  BOOL Navigate(LPCSTR lpszUrl) override {
    RecordedNavigations().push_back(lpszUrl ? lpszUrl : "");
    return TRUE;
  }
  CWnd* GetWnd() override { return this; }
};

inline std::unique_ptr<IZQWebBrowser> MakeRecordingBrowser() {
  return std::make_unique<CRecordingBrowser>();
}
inline void InstallRecordingBrowser() { ZQSetWebBrowserFactory(&MakeRecordingBrowser); }
