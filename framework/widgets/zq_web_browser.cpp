/*
 * Opens an address in the system's WebBrowser control through a late-bound dispatch call.
 * ZQCreateWebBrowser hands out the installed factory's object, or a CWebBrowser2 when none is set.
 * Create has to succeed before Navigate: without a control site there is no dispatch pointer, and
 * Navigate returns FALSE.
 */
#include "framework/widgets/zq_web_browser.h"

#include "afx/olecontrol.h"

IMPLEMENT_DYNCREATE(CWebBrowser2, CWnd)

const CLSID CWebBrowser2::kClsid = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

BOOL CWebBrowser2::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          UINT nID) {
  return CreateControl(kClsid, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWebBrowser2::Navigate(LPCSTR lpszUrl) {
  COleControlSite* pSite = GetControlSite();
  return SUCCEEDED(ZQInvokeNavigate(pSite ? pSite->GetDispatch() : nullptr, lpszUrl));
}

HRESULT ZQInvokeNavigate(IDispatch* pDispatch, LPCSTR lpszUrl) {
  if (!pDispatch) return E_UNEXPECTED;
  constexpr int kOptional = 4;
  VARIANT empty[kOptional];
  // The dispatch interface takes its arguments last first: the address goes last.
  VARIANT args[kOptional + 1];
  // Each optional argument refers to its own variant in empty, so that array must stay alive until
  // Invoke has returned.
  for (int i = 0; i < kOptional; ++i) {
    ::VariantInit(&empty[i]);
    ::VariantInit(&args[i]);
    args[i].vt = VT_BYREF | VT_VARIANT;
    args[i].pvarVal = &empty[i];
  }
  VARIANT& url = args[kOptional];
  ::VariantInit(&url);
  url.vt = VT_BSTR;
  url.bstrVal = nullptr;
  if (lpszUrl) {
    // The length -1 makes the count include the terminator: "abc" gives 4, so 3 characters are
    // requested and SysAllocStringLen adds room for the terminator that the second conversion
    // writes.
    const int cch = ::MultiByteToWideChar(AFX_OLE_CODEPAGE, 0, lpszUrl, -1, nullptr, 0);
    url.bstrVal = ::SysAllocStringLen(nullptr, UINT(cch > 0 ? cch - 1 : 0));
    if (!url.bstrVal) return E_OUTOFMEMORY;
    if (cch > 0) ::MultiByteToWideChar(AFX_OLE_CODEPAGE, 0, lpszUrl, -1, url.bstrVal, cch);
  }
  DISPPARAMS params{args, nullptr, UINT(kOptional + 1), 0};
  EXCEPINFO excep{};
  UINT uArgErr = 0;
  const HRESULT hr = pDispatch->Invoke(CWebBrowser2::kDispNavigate, IID_NULL, 0, DISPATCH_METHOD,
                                       &params, nullptr, &excep, &uArgErr);
  ::SysFreeString(excep.bstrSource);
  ::SysFreeString(excep.bstrDescription);
  ::SysFreeString(excep.bstrHelpFile);
  ::VariantClear(&url);
  for (VARIANT& v : empty) ::VariantClear(&v);
  return hr;
}

namespace {

ZQWebBrowserFactory g_pfnFactory = nullptr;

}  // namespace

void ZQSetWebBrowserFactory(ZQWebBrowserFactory pfnFactory) { g_pfnFactory = pfnFactory; }

std::unique_ptr<IZQWebBrowser> ZQCreateWebBrowser() {
  if (g_pfnFactory) return g_pfnFactory();
  return std::make_unique<CWebBrowser2>();
}
