#include "framework/widgets/zq_web_browser.h"

#include "afx/olecontrol.h"

IMPLEMENT_DYNAMIC(CWebBrowser2, CWnd)

const CLSID CWebBrowser2::kClsid = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

BOOL CWebBrowser2::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          UINT nID) {
  return CreateControl(kClsid, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWebBrowser2::Navigate(LPCSTR lpszUrl) {
  // Flags, target frame, post data and headers are optional: left out, the
  // control takes them as empty.
  return SUCCEEDED(InvokeHelper(kDispNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr,
                                reinterpret_cast<const BYTE*>(VTS_BSTR), lpszUrl));
}

namespace {

ZQWebBrowserFactory g_pfnFactory = nullptr;

}  // namespace

void ZQSetWebBrowserFactory(ZQWebBrowserFactory pfnFactory) { g_pfnFactory = pfnFactory; }

std::unique_ptr<IZQWebBrowser> ZQCreateWebBrowser() {
  if (g_pfnFactory) return g_pfnFactory();
  return std::make_unique<CWebBrowser2>();
}
