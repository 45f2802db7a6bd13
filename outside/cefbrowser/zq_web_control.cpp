// The recording stand-in for the system's WebBrowser control: an in-place
// ActiveX control that renders nothing, records its navigations and fires
// DWebBrowserEvents2's WindowClosing through its connection point when it is
// told that its page closed itself.
#include "outside/cefbrowser/zq_web_control.h"

#include "outside/cefbrowser/cef_browser.h"

#include <windows.h>

#include <exdisp.h>
#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

#include <map>
#include <vector>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}
constexpr CLSID kClsidWebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
constexpr DISPID kDispNavigate = 104;
constexpr DISPID kDispWindowClosing = 263;
// Window property that leads ControlProc from a window to its WebControl. It is removed before the
// object goes, so that ControlProc does not follow a pointer to a deleted control.
constexpr char kControlProp[] = "ZQCefTestWebControlObject";

// The library's own handle. The window class is registered, looked up and unregistered under it,
// so all three have to use the same one.
HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

std::string BstrToAnsi(BSTR bstr) {
  // SysStringLen gives 0 for a null BSTR, so null and empty both come out as an empty string. With
  // the length passed explicitly no terminator is counted.
  const int n = int(::SysStringLen(bstr));
  if (n == 0) return std::string();
  const int cb = ::WideCharToMultiByte(CP_ACP, 0, bstr, n, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(cb > 0 ? cb : 0), '\0');
  if (cb > 0) ::WideCharToMultiByte(CP_ACP, 0, bstr, n, &out[0], cb, nullptr, nullptr);
  return out;
}

class WebControl;

// The control's one connection point, for DWebBrowserEvents2. It outlives the
// control while the host still holds it, and then forwards nothing.
class EventPoint final : public IConnectionPoint {
 public:
  // The owner is not counted: the control already holds this object, and a reference back would
  // keep both alive for good. The control's destructor clears the pointer through Orphan.
  explicit EventPoint(WebControl* pOwner) : m_pOwner(pOwner) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
      *ppv = static_cast<IConnectionPoint*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override {
    // A plain count without interlocked calls, so references have to be taken and released on one
    // thread.
    const ULONG c = --m_cRef;
    if (!c) delete this;
    return c;
  }

  STDMETHODIMP GetConnectionInterface(IID* pIid) override {
    if (!pIid) return E_POINTER;
    *pIid = DIID_DWebBrowserEvents2;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** pp) override;
  STDMETHODIMP Advise(IUnknown* pSink, DWORD* pdwCookie) override {
    // The reference gained from QueryInterface stays in m_sinks until Unadvise or Orphan gives it
    // up. Events are sent through Invoke, so a sink that offers just IDispatch will do as well.
    if (!pSink || !pdwCookie) return E_POINTER;
    IDispatch* pDisp = nullptr;
    // A source asks for its own interface first, as the system's controls do.
    if (FAILED(pSink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&pDisp))) &&
        FAILED(pSink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDisp))))
      return CONNECT_E_CANNOTCONNECT;
    *pdwCookie = m_dwNext++;
    // Cookies count up from 1, so one that was given back does not come to mean a later sink, and
    // 0 is left to mean no connection.
    m_sinks[*pdwCookie] = pDisp;
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD dwCookie) override {
    auto it = m_sinks.find(dwCookie);
    if (it == m_sinks.end()) return CONNECT_E_NOCONNECTION;
    // The entry goes first and the reference after it, because the release may run the sink's own
    // code, and that could call back into this object.
    IDispatch* pDisp = it->second;
    m_sinks.erase(it);
    pDisp->Release();
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }

  // Every sink hears the event once, even one a handler takes away meanwhile.
  void Fire(DISPID dispid, DISPPARAMS* pParams) {
    // A copy with references of its own, since a handler may call Advise or Unadvise and change
    // m_sinks in the middle of the loop. A sink added meanwhile does not hear this event.
    std::vector<IDispatch*> sinks;
    for (const auto& kv : m_sinks) {
      kv.second->AddRef();
      sinks.push_back(kv.second);
    }
    for (IDispatch* pDisp : sinks) {
      pDisp->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, pParams, nullptr,
                    nullptr, nullptr);
      pDisp->Release();
    }
  }
  void Orphan() {
    // Cuts the link to the control and lets the sinks go. It runs from the control's destructor
    // and again from this object's own, which also releases sinks that were added in between.
    m_pOwner = nullptr;
    for (const auto& kv : m_sinks) kv.second->Release();
    m_sinks.clear();
  }

 private:
  ~EventPoint() { Orphan(); }
  ULONG m_cRef = 1;
  WebControl* m_pOwner;
  DWORD m_dwNext = 1;
  std::map<DWORD, IDispatch*> m_sinks;
};

LRESULT CALLBACK ControlProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

class WebControl final : public IOleObject,
                         public IOleInPlaceObject,
                         public IDispatch,
                         public IConnectionPointContainer,
                         public IProvideClassInfo2 {
 public:
  // Numbers run from 1 across all controls and are not browser handles: the first control writes
  // its lines as "control 1 ...". The new EventPoint starts with a count of 1, which this object
  // owns.
  WebControl() : m_nId(++s_nLast), m_pPoint(new EventPoint(this)) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // IUnknown is answered through IOleObject so that the object has one identity. IWebBrowser2 is
    // not offered: a client navigates through IDispatch::Invoke.
    if (riid == IID_IUnknown || riid == IID_IOleObject)
      *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
      *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (riid == IID_IDispatch)
      *ppv = static_cast<IDispatch*>(this);
    else if (riid == IID_IConnectionPointContainer)
      *ppv = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2)
      *ppv = static_cast<IProvideClassInfo2*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG c = --m_cRef;
    if (!c) delete this;
    return c;
  }

  // IOleObject: in place only, nothing to save or link.
  STDMETHODIMP SetClientSite(IOleClientSite* pSite) override {
    // The new site is counted before the old one is released, so setting the same site again
    // cannot destroy it in between.
    if (pSite) pSite->AddRef();
    if (m_pSite) m_pSite->Release();
    m_pSite = pSite;
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** pp) override {
    if (!pp) return E_POINTER;
    *pp = m_pSite;
    if (m_pSite) m_pSite->AddRef();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override {
    // Only the window goes. The site is kept until SetClientSite replaces it or the control is
    // deleted, and the sinks stay connected.
    DestroyControlWindow();
    return S_OK;
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND hWndParent,
                      LPCRECT prcPos) override {
    // The verb is not looked at: the first call makes the window, and later ones succeed without
    // making another. A missing rectangle gives an empty window at 0,0, while {10, 20, 110, 70}
    // gives one of 100 by 50 at 10,20.
    if (m_hWnd) return S_OK;
    if (!::IsWindow(hWndParent)) return E_INVALIDARG;
    const RECT rc = prcPos ? *prcPos : RECT{0, 0, 0, 0};
    m_hWnd = ::CreateWindowExA(0, CEF_TEST_WEB_CONTROL_CLASS, "", WS_CHILD | WS_VISIBLE, rc.left,
                               rc.top, rc.right - rc.left, rc.bottom - rc.top, hWndParent, nullptr,
                               Module(), nullptr);
    // Messages sent during the creation found no property yet, and ControlProc gave them the
    // default handling.
    if (!m_hWnd) return E_FAIL;
    ::SetPropA(m_hWnd, kControlProp, this);
    // Edges and not sizes, as in the browser's own create line, and written only once the window
    // exists.
    CefRecord(Line("create") + " " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
              std::to_string(rc.right) + "," + std::to_string(rc.bottom));
    return S_OK;
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* pClsid) override {
    if (!pClsid) return E_POINTER;
    *pClsid = kClsidWebBrowser;
    return S_OK;
  }
  STDMETHODIMP GetUserType(DWORD, LPOLESTR* pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* pStatus) override {
    if (!pStatus) return E_POINTER;
    *pStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;
    return S_OK;
  }
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow, IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND* phWnd) override {
    if (!phWnd) return E_POINTER;
    *phWnd = m_hWnd;
    // Fails before the first DoVerb and after the window is gone, with a null handle stored in
    // both cases.
    return m_hWnd ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override {
    DestroyControlWindow();
    return S_OK;
  }
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  STDMETHODIMP SetObjectRects(LPCRECT prcPos, LPCRECT) override {
    // Rectangles that arrive while there is no window are not remembered; DoVerb gets its own.
    if (m_hWnd && prcPos)
      ::MoveWindow(m_hWnd, prcPos->left, prcPos->top, prcPos->right - prcPos->left,
                   prcPos->bottom - prcPos->top, TRUE);
    return S_OK;
  }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

  // IDispatch: Navigate only, by its dispatch id.
  STDMETHODIMP GetTypeInfoCount(UINT* pn) override {
    if (pn) *pn = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* pParams, VARIANT*,
                      EXCEPINFO*, UINT* pArgErr) override {
    if (id != kDispNavigate || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    // Arguments are stored in reverse: with all five of Navigate's the address is rgvarg[4], with
    // the address alone it is rgvarg[0]. The others are neither checked nor recorded.
    if (!pParams || pParams->cArgs < 1) return DISP_E_BADPARAMCOUNT;
    // The address is the first argument, which comes last.
    VARIANT url;
    ::VariantInit(&url);
    if (FAILED(::VariantChangeType(&url, &pParams->rgvarg[pParams->cArgs - 1], 0, VT_BSTR))) {
      if (pArgErr) *pArgErr = pParams->cArgs - 1;
      return DISP_E_TYPEMISMATCH;
    }
    CefRecord(Line("navigate") + " " + BstrToAnsi(V_BSTR(&url)));
    ::VariantClear(&url);
    return S_OK;
  }

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** pp) override {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    if (riid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
    // The caller's own reference, which may keep the connection point alive longer than the
    // control.
    m_pPoint->AddRef();
    *pp = m_pPoint;
    return S_OK;
  }

  // IProvideClassInfo2: the events' interface, no type library.
  STDMETHODIMP GetClassInfo(ITypeInfo** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetGUID(DWORD dwKind, GUID* pGuid) override {
    if (!pGuid) return E_POINTER;
    // The one kind answered: a container asks for it to learn which events interface to connect to
    // when there is no type library.
    if (dwKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *pGuid = DIID_DWebBrowserEvents2;
    return S_OK;
  }

  // What the page's window.close() sets off: WindowClosing (not a child
  // window, not cancelled) to every sink.
  void PageClosesItself() {
    AddRef();  // a handler may end the control
    VARIANT_BOOL bCancel = VARIANT_FALSE;
    VARIANTARG args[2];
    ::VariantInit(&args[0]);
    ::VariantInit(&args[1]);
    // Reverse order again: the event's first argument, whether a child window is closing, is
    // args[1], and the cancel flag is args[0]. The flag points at bCancel, which the sinks share,
    // so the value left after the last of them is the one recorded.
    args[0].vt = VT_BYREF | VT_BOOL;
    args[0].pboolVal = &bCancel;
    args[1].vt = VT_BOOL;
    args[1].boolVal = VARIANT_FALSE;
    DISPPARAMS params{args, nullptr, 2, 0};
    CefRecord(Line("window.close"));
    // The handlers run inside this call, so whatever they cause to be recorded stands between the
    // "window.close" and the "closing" line.
    m_pPoint->Fire(kDispWindowClosing, &params);
    CefRecord(Line("closing") + (bCancel != VARIANT_FALSE ? " cancelled" : " not cancelled"));
    // This may be the last reference, so no member may be touched after it.
    Release();
  }
  // For a window destroyed from outside, for instance along with its host. The object lives on,
  // and DoVerb can make it a new window.
  void WindowGone() { m_hWnd = nullptr; }

 private:
  ~WebControl() {
    // The window goes first, and with it the property that points here. The connection point is
    // orphaned before it is released, because a client may still hold it and would otherwise reach
    // a deleted owner.
    DestroyControlWindow();
    m_pPoint->Orphan();
    m_pPoint->Release();
    if (m_pSite) m_pSite->Release();
  }
  std::string Line(const char* pszWhat) const {
    return std::string("control ") + std::to_string(m_nId) + " " + pszWhat;
  }
  void DestroyControlWindow() {
    if (!m_hWnd) return;
    // The member and the property are cleared before DestroyWindow. ControlProc then finds no
    // control at WM_NCDESTROY, and WindowGone runs only for windows that ended some other way.
    const HWND h = m_hWnd;
    m_hWnd = nullptr;
    ::RemovePropA(h, kControlProp);
    ::DestroyWindow(h);
  }

  static int s_nLast;
  ULONG m_cRef = 1;
  int m_nId;
  EventPoint* m_pPoint;
  IOleClientSite* m_pSite = nullptr;
  HWND m_hWnd = nullptr;
};
int WebControl::s_nLast = 0;

// Defined down here because it needs the complete WebControl. Once the control is gone it stores
// null and answers E_UNEXPECTED; before that, the caller gets a counted reference.
STDMETHODIMP EventPoint::GetConnectionPointContainer(IConnectionPointContainer** pp) {
  if (!pp) return E_POINTER;
  *pp = nullptr;
  if (!m_pOwner) return E_UNEXPECTED;
  return m_pOwner->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(pp));
}

UINT CloseMessage() {
  // Registered at the first call and kept. The system gives the same number to everyone who
  // registers the same string, so a test needs nothing but the name. 0 means that the registration
  // failed.
  static const UINT s_nMsg = ::RegisterWindowMessageA(CEF_TEST_WINDOW_CLOSE_MESSAGE);
  return s_nMsg;
}

LRESULT CALLBACK ControlProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* pControl = static_cast<WebControl*>(::GetPropA(hWnd, kControlProp));
  // 0 is also the number of WM_NULL, so a failed registration must not match an ordinary message.
  if (msg == CloseMessage() && msg != 0) {
    if (!pControl) return 0;
    // The control may be deleted during this call if a handler lets it go, so pControl is not used
    // afterwards.
    pControl->PageClosesItself();
    return 1;
  }
  // Reached with a control only when something other than DestroyControlWindow ended the window.
  // Without this step m_hWnd would keep a dead handle and DoVerb would make no new window.
  if (msg == WM_NCDESTROY && pControl) {
    ::RemovePropA(hWnd, kControlProp);
    pControl->WindowGone();
  }
  return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

bool g_bPinned = false;  // a control was made: the library stays loaded

class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // One static object for the process.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  // Fixed answers above zero: nothing is counted, and nothing deletes the object.
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (pOuter) return CLASS_E_NOAGGREGATION;
    // Controls may outlive the library's Shutdown and FreeLibrary: their code stays.
    HMODULE hSelf = nullptr;
    // Done once for the process; a failed attempt is repeated with the next control.
    if (!g_bPinned)
      g_bPinned = ::GetModuleHandleExA(
                      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                      reinterpret_cast<LPCSTR>(&__ImageBase), &hSelf) != FALSE;
    // The control starts with a count of 1. After a successful QueryInterface the Release leaves
    // the caller's reference; after a failed one it takes the count to 0 and deletes the control.
    auto* pControl = new WebControl;
    const HRESULT hr = pControl->QueryInterface(riid, ppv);
    pControl->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};
Factory g_factory;
// The cookie from CoRegisterClassObject. Nonzero means registered, and both functions below go by
// it.
DWORD g_dwRegistration = 0;

}  // namespace

bool CefRegisterWebControl() {
  if (g_dwRegistration) return true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = ControlProc;
  wc.hInstance = Module();
  wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = CEF_TEST_WEB_CONTROL_CLASS;
  // The class may still be there from an earlier registration, since CefRevokeWebControl keeps it
  // once a control was made.
  if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  // From here on CoCreateInstance for this class id reaches g_factory instead of the system's
  // control. OLE must already be started on the calling thread.
  if (FAILED(::CoRegisterClassObject(kClsidWebBrowser, &g_factory, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &g_dwRegistration))) {
    g_dwRegistration = 0;
    return false;
  }
  CloseMessage();
  return true;
}

void CefRevokeWebControl() {
  // Shutdown calls this whether or not recording was on. Controls that exist keep working; only
  // new requests no longer reach g_factory.
  if (!g_dwRegistration) return;
  ::CoRevokeClassObject(g_dwRegistration);
  g_dwRegistration = 0;
  // Windows of a control made meanwhile still use the class.
  if (!g_bPinned) ::UnregisterClassA(CEF_TEST_WEB_CONTROL_CLASS, Module());
}
