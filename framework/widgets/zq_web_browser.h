// The embedded web page of the help dialog and the web notice.
//   IZQWebBrowser   what those windows need of a browser
//   CWebBrowser2    the wrapper of the system's WebBrowser ActiveX control
// The windows take their browser from a factory: the program's makes the real
// control, tests install one that records (the control cannot render under Wine).
#pragma once

#include "afx/wnd.h"

#include <windows.h>
// after windows.h
#include <oaidl.h>

#include <memory>

class IZQWebBrowser {
 public:
  virtual ~IZQWebBrowser() = default;
  virtual BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                      UINT nID) = 0;
  // Dispatch id 104 with the address and four empty optional arguments.
  virtual BOOL Navigate(LPCSTR lpszUrl) = 0;
  virtual CWnd* GetWnd() = 0;
};

class CWebBrowser2 : public CWnd, public IZQWebBrowser {
  DECLARE_DYNCREATE(CWebBrowser2)

 public:
  static const CLSID kClsid;  // {8856F961-340A-11D0-A96B-00C04FD705A2}
  static constexpr DISPID kDispNavigate = 104;

  BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID) override;
  BOOL Navigate(LPCSTR lpszUrl) override;
  CWnd* GetWnd() override { return this; }
};

// The control's Navigate through its dispatch interface: the address as a
// string and the four optional arguments (flags, target frame, post data,
// headers), each a reference to an empty variant.
HRESULT ZQInvokeNavigate(IDispatch* pDispatch, LPCSTR lpszUrl);

using ZQWebBrowserFactory = std::unique_ptr<IZQWebBrowser> (*)();
// Null puts the real control back.
void ZQSetWebBrowserFactory(ZQWebBrowserFactory pfnFactory);
std::unique_ptr<IZQWebBrowser> ZQCreateWebBrowser();
