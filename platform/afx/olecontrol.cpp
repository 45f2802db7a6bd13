/*
 * Hosts ActiveX controls inside windows. CWnd::CreateControl has COleControlSite::Create
 * instantiate the control, activate it in place and connect its events, then subclasses the
 * control's window; later property and method calls go through AfxInvokeDispatch to the control's
 * IDispatch. Events travel the other way: the sink wraps each in an AFX_EVENT and hands it to the
 * parent's message map, where AfxIsControlEvent matches it. The container must first be enabled on
 * the thread, and ReleaseControlSite undoes the hosting.
 */
#include "afx/olecontrol.h"

#include "afx/cstring.h"
#include "afx/wnd.h"

#include <ole2.h>
// after ole2.h
#include <ocidl.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Per thread, because OleInitialize works per thread: enabling one thread leaves the others
// without a container.
thread_local bool t_bContainerEnabled = false;

// A null text stays a null BSTR, as MFC passes it.
BSTR AnsiToBstr(LPCSTR psz) {
  if (!psz) return nullptr;
  // The length -1 makes the count include the terminator: in a single-byte code page "abc" gives
  // 4, so 3 characters are allocated and the extra one that SysAllocStringLen adds takes the zero.
  int cch = ::MultiByteToWideChar(AFX_OLE_CODEPAGE, 0, psz, -1, nullptr, 0);
  // Text that cannot be converted becomes an empty string, not a null one, so TakeArgument does
  // not take it for a lack of memory.
  if (cch <= 0) return ::SysAllocString(L"");
  BSTR bstr = ::SysAllocStringLen(nullptr, UINT(cch - 1));
  if (bstr) ::MultiByteToWideChar(AFX_OLE_CODEPAGE, 0, psz, -1, bstr, cch);
  return bstr;
}

// The first conversion sizes the buffer and the second fills it. The text is assigned as a C
// string, so it ends at the first embedded zero.
void BstrToAnsi(BSTR bstr, CString* pString) {
  UINT cch = ::SysStringLen(bstr);
  if (!cch) {
    *pString = "";
    return;
  }
  int cb = ::WideCharToMultiByte(AFX_OLE_CODEPAGE, 0, bstr, int(cch), nullptr, 0, nullptr, nullptr);
  std::string text(size_t(cb > 0 ? cb : 0), '\0');
  if (cb > 0)
    ::WideCharToMultiByte(AFX_OLE_CODEPAGE, 0, bstr, int(cch), &text[0], cb, nullptr, nullptr);
  *pString = text.c_str();
}

// The by-reference mark of a parameter kind byte (VTS_PI2, VTS_PI4).
constexpr BYTE kVtsByRef = 0x40;

// One argument of the parameter list, taken from the caller's va_list.
HRESULT TakeArgument(BYTE vt, va_list& args, VARIANT* pv) {
  ::VariantInit(pv);
  // The kind must match what the caller really passed, since va_arg cannot check it: a wrong kind
  // can also misread the arguments after it.
  switch (vt) {
    case VT_I2:
      pv->vt = VT_I2;
      // A short passed through an ellipsis is promoted to int and must be read as one.
      pv->iVal = static_cast<SHORT>(va_arg(args, int));
      return S_OK;
    case VT_I4:
      pv->vt = VT_I4;
      pv->lVal = va_arg(args, LONG);
      return S_OK;
    case VT_I8:
      pv->vt = VT_I8;
      pv->llVal = va_arg(args, LONGLONG);
      return S_OK;
    case VT_BOOL:
      pv->vt = VT_BOOL;
      pv->boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case VT_BSTR: {
      LPCSTR psz = va_arg(args, LPCSTR);
      pv->vt = VT_BSTR;
      pv->bstrVal = AnsiToBstr(psz);
      return (psz && !pv->bstrVal) ? E_OUTOFMEMORY : S_OK;
    }
    // A kind has one byte, too small for VT_BYREF (0x4000), so 0x40 marks it: 0x42 is a SHORT*,
    // 0x43 a LONG*. The control gets the caller's own pointer, which must stay valid during the
    // call.
    case kVtsByRef | VT_I2:
      pv->vt = VT_BYREF | VT_I2;
      pv->piVal = va_arg(args, SHORT*);
      return S_OK;
    case kVtsByRef | VT_I4:
      pv->vt = VT_BYREF | VT_I4;
      pv->plVal = va_arg(args, LONG*);
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}

// Converts the result to the type asked for, then copies it out. pvRet must point to the matching
// type: LONG for VT_I4, BOOL (not VARIANT_BOOL) for VT_BOOL, CString for VT_BSTR. If the
// conversion fails, pvRet is left untouched.
HRESULT StoreResult(VARIANT* pvResult, VARTYPE vtRet, void* pvRet) {
  if (vtRet == VT_EMPTY || !pvRet) return S_OK;
  VARIANT coerced;
  ::VariantInit(&coerced);
  HRESULT hr = ::VariantChangeType(&coerced, pvResult, 0, vtRet);
  if (FAILED(hr)) return hr;
  switch (vtRet) {
    case VT_I2:
      *static_cast<SHORT*>(pvRet) = coerced.iVal;
      break;
    case VT_I4:
      *static_cast<LONG*>(pvRet) = coerced.lVal;
      break;
    case VT_I8:
      *static_cast<LONGLONG*>(pvRet) = coerced.llVal;
      break;
    case VT_BOOL:
      *static_cast<BOOL*>(pvRet) = coerced.boolVal != VARIANT_FALSE;
      break;
    case VT_BSTR:
      BstrToAnsi(coerced.bstrVal, static_cast<CString*>(pvRet));
      break;
    default:
      hr = E_INVALIDARG;
      break;
  }
  ::VariantClear(&coerced);
  return hr;
}

typedef HRESULT(STDAPICALLTYPE* PFN_DllGetClassObject)(REFCLSID, REFIID, void**);

// The class's in-process server as registered for this user
// (HKCU\Software\Classes\CLSID\{...}\InprocServer32), by its full path only.
HRESULT CreateFromUserRegistration(REFCLSID clsid, IOleObject** ppObject) {
  wchar_t szClsid[40];
  if (!::StringFromGUID2(clsid, szClsid, 40)) return E_INVALIDARG;
  std::wstring strKey = std::wstring(L"Software\\Classes\\CLSID\\") + szClsid + L"\\InprocServer32";
  wchar_t szPath[MAX_PATH] = {};
  // One character is held back, so the zero-filled buffer stays terminated; a longer path makes
  // the read fail and counts as not registered.
  DWORD cb = sizeof szPath - sizeof(wchar_t);
  if (::RegGetValueW(HKEY_CURRENT_USER, strKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, szPath,
                     &cb) != ERROR_SUCCESS)
    return REGDB_E_CLASSNOTREG;
  // Accepts C:\dir\x.ocx or \\server\share\x.ocx. A bare x.ocx or a drive-relative C:x.ocx is
  // refused, since neither names one fixed file and LOAD_WITH_ALTERED_SEARCH_PATH requires an
  // absolute path.
  bool bAbsolute = (szPath[0] && szPath[1] == L':' && szPath[2] == L'\\') ||
                   (szPath[0] == L'\\' && szPath[1] == L'\\');
  if (!bAbsolute) return REGDB_E_CLASSNOTREG;
  // Kept loaded for the process: its objects may outlive any one control.
  HMODULE hModule = ::LoadLibraryExW(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!hModule) return CO_E_DLLNOTFOUND;
  auto pfn = reinterpret_cast<PFN_DllGetClassObject>(
      reinterpret_cast<void*>(::GetProcAddress(hModule, "DllGetClassObject")));
  if (!pfn) return CO_E_ERRORINDLL;
  IClassFactory* pFactory = nullptr;
  HRESULT hr = pfn(clsid, IID_IClassFactory, reinterpret_cast<void**>(&pFactory));
  if (FAILED(hr)) return hr;
  hr = pFactory->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(ppObject));
  pFactory->Release();
  return hr;
}

// The control's default outgoing dispatch interface: as IProvideClassInfo2 names
// it, else the default source of its class's type information.
bool DefaultSourceIid(IUnknown* pObject, IID* pIid) {
  IProvideClassInfo2* pInfo2 = nullptr;
  if (SUCCEEDED(
          pObject->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&pInfo2)))) {
    // A failure here is not final: the type information below is tried next.
    const HRESULT hr = pInfo2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, pIid);
    pInfo2->Release();
    if (SUCCEEDED(hr)) return true;
  }
  IProvideClassInfo* pInfo = nullptr;
  if (FAILED(pObject->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&pInfo))))
    return false;
  ITypeInfo* pClass = nullptr;
  const HRESULT hr = pInfo->GetClassInfo(&pClass);
  pInfo->Release();
  if (FAILED(hr) || !pClass) return false;
  bool bFound = false;
  TYPEATTR* pAttr = nullptr;
  if (SUCCEEDED(pClass->GetTypeAttr(&pAttr))) {
    for (UINT i = 0; i < pAttr->cImplTypes && !bFound; ++i) {
      INT flags = 0;
      HREFTYPE hRef = 0;
      ITypeInfo* pEvents = nullptr;
      // Both bits are required: a default incoming interface carries only FDEFAULT (1), a
      // secondary event interface only FSOURCE (2), and neither equals 3.
      constexpr INT kDefaultSource = IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
      if (FAILED(pClass->GetImplTypeFlags(i, &flags)) ||
          (flags & kDefaultSource) != kDefaultSource ||
          FAILED(pClass->GetRefTypeOfImplType(i, &hRef)) ||
          FAILED(pClass->GetRefTypeInfo(hRef, &pEvents)))
        continue;
      TYPEATTR* pEventsAttr = nullptr;
      if (SUCCEEDED(pEvents->GetTypeAttr(&pEventsAttr))) {
        *pIid = pEventsAttr->guid;
        bFound = true;
        pEvents->ReleaseTypeAttr(pEventsAttr);
      }
      pEvents->Release();
    }
    pClass->ReleaseTypeAttr(pAttr);
  }
  pClass->Release();
  return bFound;
}

// The container's end of a control's connection point: each event it fires goes
// to the parent window's message map. The control may keep it past the site's
// end; Disconnect makes it deliver nothing from then on.
class CEventSink final : public IDispatch {
 public:
  CEventSink(REFIID iid, HWND hWndParent, UINT nID)
      : m_iid(iid), m_hWndParent(hWndParent), m_nID(nID) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // The event interface is a dispinterface, so IDispatch's method table serves for m_iid too,
    // and a control may ask for either id.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_iid) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG c = --m_cRef;
    if (!c) delete this;
    return c;
  }

  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo) *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    // A handler may end the control, and the site with it: the sink stays
    // until the call is over.
    AddRef();
    // Null after Disconnect, or when no CWnd object is attached to the parent; the event is then
    // dropped.
    CWnd* pParent = m_hWndParent ? CWnd::FromHandlePermanent(m_hWndParent) : nullptr;
    if (pParent) {
      // Lives in this stack frame and points at the control's own parameters, so a handler must
      // not keep it after returning.
      AFX_EVENT event{dispid, pParams};
      LRESULT lResult = 0;
      pParent->OnWndMsg(AFX_WM_CONTROL_EVENT, WPARAM(m_nID), reinterpret_cast<LPARAM>(&event),
                        &lResult);
    }
    // May delete this object, so no member is touched afterwards.
    Release();
    return S_OK;
  }

  void Disconnect() { m_hWndParent = nullptr; }

 private:
  ~CEventSink() = default;
  // Starts at the creator's own reference, which DisconnectEvents gives up.
  ULONG m_cRef = 1;
  IID m_iid;
  HWND m_hWndParent;
  UINT m_nID;
};

// The system's class look-up first. Wine's COM (8.0) reads only the machine's
// classes, so a class registered for this user alone is then looked up here,
// as Windows itself does.
HRESULT CreateControlObject(REFCLSID clsid, IOleObject** ppObject) {
  *ppObject = nullptr;
  HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(ppObject));
  // Only a missing registration leads to the second look-up; a registered class that fails to
  // start keeps its own error.
  if (hr == REGDB_E_CLASSNOTREG) hr = CreateFromUserRegistration(clsid, ppObject);
  return hr;
}

}  // namespace

BOOL AfxEnableControlContainer() {
  // Repeated calls take no further OLE reference, so one AfxControlContainerTerm undoes any number
  // of them.
  if (t_bContainerEnabled) return TRUE;
  HRESULT hr = ::OleInitialize(nullptr);
  // S_FALSE: OLE was on already for this thread; still ours to use.
  t_bContainerEnabled = SUCCEEDED(hr);
  return t_bContainerEnabled;
}

BOOL AfxControlContainerEnabled() { return t_bContainerEnabled; }

// Call it on the thread that enabled the container, after its controls are destroyed, as they
// still need OLE. On a thread that never enabled it, nothing happens.
void AfxControlContainerTerm() {
  if (!t_bContainerEnabled) return;
  t_bContainerEnabled = false;
  ::OleUninitialize();
}

// pbParamInfo lists one kind byte per argument and ends at a zero; null means no arguments.
// argList must hold exactly those, in that order. Returns the first failure from taking the
// arguments, invoking or storing the result.
HRESULT AfxInvokeDispatch(IDispatch* pDispatch, DISPID dwDispID, WORD wFlags, VARTYPE vtRet,
                          void* pvRet, const BYTE* pbParamInfo, va_list argList) {
  if (!pDispatch) return E_UNEXPECTED;
  std::vector<BYTE> kinds;
  for (const BYTE* p = pbParamInfo; p && *p; ++p) kinds.push_back(*p);
  // The dispatch interface takes its arguments last first.
  std::vector<VARIANT> args(kinds.size());
  HRESULT hr = S_OK;
  size_t nTaken = 0;
  // Read forwards, as a va_list must be, but stored backwards: of three arguments the first goes
  // to slot 2 and the last to slot 0. nTaken also counts an argument that failed, so the clean-up
  // covers it.
  for (; nTaken < kinds.size() && SUCCEEDED(hr); ++nTaken)
    hr = TakeArgument(kinds[nTaken], argList, &args[kinds.size() - 1 - nTaken]);
  if (SUCCEEDED(hr)) {
    DISPPARAMS params{};
    params.cArgs = UINT(args.size());
    params.rgvarg = args.empty() ? nullptr : args.data();
    // A property put must name its value DISPID_PROPERTYPUT. Named arguments come first in rgvarg,
    // and slot 0 already holds the last argument passed, the new value.
    DISPID dispidPut = DISPID_PROPERTYPUT;
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      params.cNamedArgs = 1;
      params.rgdispidNamedArgs = &dispidPut;
    }
    VARIANT result;
    ::VariantInit(&result);
    EXCEPINFO excep{};
    UINT uArgErr = 0;
    // A failing control may fill the exception strings, which then belong to the caller; they are
    // freed unread and just the HRESULT is reported. Freeing a null string does nothing.
    hr = pDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params,
                           vtRet == VT_EMPTY ? nullptr : &result, &excep, &uArgErr);
    ::SysFreeString(excep.bstrSource);
    ::SysFreeString(excep.bstrDescription);
    ::SysFreeString(excep.bstrHelpFile);
    if (SUCCEEDED(hr)) hr = StoreResult(&result, vtRet, pvRet);
    ::VariantClear(&result);
  }
  for (size_t i = 0; i < nTaken; ++i) ::VariantClear(&args[kinds.size() - 1 - i]);
  return hr;
}

BOOL AfxIsControlEvent(LPARAM lParam, LONG dispid, const char* pszParamKinds) {
  const auto* pEvent = reinterpret_cast<const AFX_EVENT*>(lParam);
  if (!pEvent || pEvent->dispid != dispid) return FALSE;
  const size_t n = pszParamKinds ? std::strlen(pszParamKinds) : 0;
  const DISPPARAMS* pParams = pEvent->pDispParams;
  if ((pParams ? pParams->cArgs : 0) != n) return FALSE;
  // The arguments come last first.
  for (size_t i = 0; i < n; ++i) {
    const BYTE kind = BYTE(pszParamKinds[i]);
    // Widens the one-byte mark to the real flag: 0x43 becomes VT_BYREF | VT_I4 (0x4003), while
    // 0x03 stays VT_I4. Types are compared, never converted.
    const VARTYPE want =
        (kind & kVtsByRef) ? VARTYPE(VT_BYREF | (kind & ~kVtsByRef)) : VARTYPE(kind);
    if (pParams->rgvarg[n - 1 - i].vt != want) return FALSE;
  }
  return TRUE;
}

// --- the site -----------------------------------------------------------------------

// The client site and in-place site of one control. The control holds
// references to it; the owning COleControlSite holds one more until Destroy.
class COleControlSite::Impl final : public IOleClientSite, public IOleInPlaceSite {
 public:
  Impl(HWND hWndParent, const RECT& rect) : m_hWndParent(hWndParent), m_rect(rect) {}

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // Both bases contain an IUnknown. It is always answered through IOleClientSite, since COM
    // compares that pointer to tell whether two interfaces belong to one object.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
      *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
      *ppv = static_cast<IOleInPlaceSite*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG c = --m_cRef;
    // Runs once the owning site and the control have both let go, so a control may hold its
    // reference past Destroy.
    if (!c) delete this;
    return c;
  }

  // IOleClientSite: no persistence, no monikers, no document around us.
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override {
    if (ppmk) *ppmk = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** ppContainer) override {
    if (ppContainer) *ppContainer = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    if (!phwnd) return E_POINTER;
    *phwnd = m_hWndParent;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite: in place inside the parent, no frame or document
  // window of ours to negotiate tools or menus with.
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  // A null frame and document with S_OK tell the control there is nothing to merge menus or
  // toolbars into. Position and clip rectangles are the same, so the control is not clipped below
  // its own area.
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                LPRECT lprcPosRect, LPRECT lprcClipRect,
                                LPOLEINPLACEFRAMEINFO lpFrameInfo) override {
    if (ppFrame) *ppFrame = nullptr;
    if (ppDoc) *ppDoc = nullptr;
    if (lprcPosRect) *lprcPosRect = m_rect;
    if (lprcClipRect) *lprcClipRect = m_rect;
    if (lpFrameInfo) {
      lpFrameInfo->fMDIApp = FALSE;
      lpFrameInfo->hwndFrame = m_hWndParent;
      lpFrameInfo->haccel = nullptr;
      lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override {
    if (!lprcPosRect) return E_POINTER;
    m_rect = *lprcPosRect;
    // The request is granted as made. Before Create has fetched m_pInPlace the rectangle is only
    // remembered, for GetWindowContext to report.
    if (m_pInPlace) m_pInPlace->SetObjectRects(&m_rect, &m_rect);
    return S_OK;
  }

  // Connects a sink for the control's events, when it has a connection point
  // for its outgoing interface; without one the control simply has no events.
  void ConnectEvents(UINT nID) {
    IID iid;
    if (!DefaultSourceIid(m_pObject, &iid)) return;
    IConnectionPointContainer* pContainer = nullptr;
    if (FAILED(m_pObject->QueryInterface(IID_IConnectionPointContainer,
                                         reinterpret_cast<void**>(&pContainer))))
      return;
    const HRESULT hr = pContainer->FindConnectionPoint(iid, &m_pEventPoint);
    pContainer->Release();
    if (FAILED(hr) || !m_pEventPoint) {
      m_pEventPoint = nullptr;
      return;
    }
    // This first reference is ours; a control that accepts the sink takes its own in Advise.
    m_pSink = new CEventSink(iid, m_hWndParent, nID);
    if (FAILED(m_pEventPoint->Advise(m_pSink, &m_dwEventCookie))) DisconnectEvents();
  }
  void DisconnectEvents() {
    // Silenced first: the control may fire during Unadvise or keep its reference afterwards, and
    // neither may reach the parent.
    if (m_pSink) m_pSink->Disconnect();
    if (m_pEventPoint) {
      if (m_dwEventCookie) m_pEventPoint->Unadvise(m_dwEventCookie);
      m_pEventPoint->Release();
    }
    if (m_pSink) m_pSink->Release();
    m_pEventPoint = nullptr;
    m_pSink = nullptr;
    m_dwEventCookie = 0;
  }

  HWND m_hWndParent;
  RECT m_rect;
  // This and the three pointers below are owned references, released in Destroy or
  // DisconnectEvents.
  IOleObject* m_pObject = nullptr;
  IOleInPlaceObject* m_pInPlace = nullptr;
  IConnectionPoint* m_pEventPoint = nullptr;
  CEventSink* m_pSink = nullptr;
  DWORD m_dwEventCookie = 0;

 private:
  ~Impl() = default;
  ULONG m_cRef = 1;
};

COleControlSite::COleControlSite(Impl* pImpl) : m_pImpl(pImpl) {}

COleControlSite* COleControlSite::Create(REFCLSID clsid, HWND hWndParent, const RECT& rect,
                                         DWORD dwStyle, UINT nID, LPCSTR pszWindowName) {
  if (!AfxControlContainerEnabled() || !::IsWindow(hWndParent)) return nullptr;
  IOleObject* pObject = nullptr;
  if (FAILED(CreateControlObject(clsid, &pObject))) return nullptr;
  // From here the site owns pObject, so each later failure needs only Destroy.
  auto* pSite = new COleControlSite(new Impl(hWndParent, rect));
  Impl* p = pSite->m_pImpl;
  p->m_pObject = pObject;
  RECT rc = rect;
  // The site comes before initialization and activation, since the control asks it for its window
  // and rectangle while activating.
  bool bOk = SUCCEEDED(pObject->SetClientSite(p));
  IPersistStreamInit* pInit = nullptr;
  if (bOk && SUCCEEDED(pObject->QueryInterface(IID_IPersistStreamInit,
                                               reinterpret_cast<void**>(&pInit)))) {
    // Gives the control its default state, as there is nothing saved to load. A control without
    // this interface is still accepted, and InitNew's result decides nothing.
    pInit->InitNew();
    pInit->Release();
  }
  // Activates the control inside the parent. Each step from here runs only if the previous ones
  // succeeded, so m_pInPlace is set before it is used below.
  bOk = bOk && SUCCEEDED(pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, p, 0, hWndParent, &rc));
  bOk = bOk && SUCCEEDED(pObject->QueryInterface(IID_IOleInPlaceObject,
                                                 reinterpret_cast<void**>(&p->m_pInPlace)));
  // A windowless control fails here: CreateControl needs a real window to subclass.
  bOk = bOk && SUCCEEDED(p->m_pInPlace->GetWindow(&pSite->m_hWndCtrl)) &&
        ::IsWindow(pSite->m_hWndCtrl);
  bOk = bOk && SUCCEEDED(pObject->QueryInterface(IID_IDispatch,
                                                 reinterpret_cast<void**>(&pSite->m_pDispatch)));
  if (!bOk) {
    pSite->Destroy();
    return nullptr;
  }
  // Connected after activation, so events the control fires before this are not delivered.
  p->ConnectEvents(nID);
  HWND hWnd = pSite->m_hWndCtrl;
  ::SetWindowLongPtrA(hWnd, GWLP_ID, LONG_PTR(nID));
  if (pszWindowName) ::SetWindowTextA(hWnd, pszWindowName);
  ::ShowWindow(hWnd, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  if (dwStyle & WS_DISABLED) ::EnableWindow(hWnd, FALSE);
  return pSite;
}

// Takes the control down roughly in the reverse of Create: calls, events, in-place window, then
// the object. The site deletes itself, so it must have come from new and the caller's pointer is
// dead afterwards.
void COleControlSite::Destroy() {
  if (m_pDispatch) m_pDispatch->Release();
  m_pDispatch = nullptr;
  Impl* p = m_pImpl;
  p->DisconnectEvents();
  if (p->m_pInPlace) {
    p->m_pInPlace->InPlaceDeactivate();
    p->m_pInPlace->Release();
    p->m_pInPlace = nullptr;
  }
  if (p->m_pObject) {
    p->m_pObject->Close(OLECLOSE_NOSAVE);
    // Breaks the reference cycle: the control holds the site, and the site the control.
    p->m_pObject->SetClientSite(nullptr);
    p->m_pObject->Release();
    p->m_pObject = nullptr;
  }
  // The control may still hold references, in which case Impl outlives this object.
  p->Release();
  delete this;
}

// --- CWnd's side --------------------------------------------------------------------

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID) {
  if (m_hWnd || m_pCtrlSite || !pParentWnd) return FALSE;
  COleControlSite* pSite =
      COleControlSite::Create(clsid, pParentWnd->m_hWnd, rect, dwStyle, nID, pszWindowName);
  if (!pSite) return FALSE;
  // Stored before subclassing so that ReleaseControlSite can undo a failure.
  m_pCtrlSite = pSite;
  if (!SubclassWindow(pSite->GetControlWindow())) {
    ReleaseControlSite();
    return FALSE;
  }
  return TRUE;
}

void CWnd::ReleaseControlSite() {
  if (COleControlSite* pSite = m_pCtrlSite) {
    // Cleared before Destroy: closing the control can send messages back to this window, and a
    // nested call then finds no site to destroy twice.
    m_pCtrlSite = nullptr;
    pSite->Destroy();
  }
}

HRESULT CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                           const BYTE* pbParamInfo, ...) {
  if (!m_pCtrlSite) return E_UNEXPECTED;
  va_list args;
  va_start(args, pbParamInfo);
  HRESULT hr = AfxInvokeDispatch(m_pCtrlSite->GetDispatch(), dwDispID, wFlags, vtRet, pvRet,
                                 pbParamInfo, args);
  va_end(args);
  return hr;
}

HRESULT CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  if (!m_pCtrlSite) return E_UNEXPECTED;
  // A put is a call with one argument: its kind, then the ending zero. vtProp must be a kind
  // TakeArgument knows.
  const BYTE params[2] = {BYTE(vtProp), 0};
  va_list args;
  va_start(args, vtProp);
  HRESULT hr = AfxInvokeDispatch(m_pCtrlSite->GetDispatch(), dwDispID, DISPATCH_PROPERTYPUT,
                                 VT_EMPTY, nullptr, params, args);
  va_end(args);
  return hr;
}

HRESULT CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) {
  // With no kind list the variable arguments are never read. The value is converted to vtProp
  // before it is stored in pvProp.
  return InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}
