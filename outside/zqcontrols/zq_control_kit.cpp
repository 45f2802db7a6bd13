/*
 * Implements the COM plumbing that a control's DLL builds on, driven by the one kZQControlInfo
 * that DLL defines. COM enters through DllGetClassObject, the static factory makes the control,
 * and the container then sets a client site and activates it through DoVerb, which creates its
 * window. Dispatch calls pass through Invoke, which wraps the raw arguments in CZQDispArgs and
 * hands them to the derived control's Call. Window messages reach the same object through a
 * pointer stored in each window. Live objects and server locks share one counter, which decides
 * whether the DLL may unload.
 */
#include "outside/zqcontrols/zq_control_kit.h"

#include <olectl.h>

#include <atomic>
#include <cstdio>

// The linker places this symbol at the module's load address, and that address is the DLL's
// HINSTANCE, so no DllMain has to save one.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

std::atomic<LONG> g_nLocks{0};      // live objects and server locks
// Counts up only, so a number in the record file is not given to a later control after an earlier
// one is destroyed.
std::atomic<LONG> g_nInstances{0};  // controls made so far

std::string EnvironmentText(const char* pszName) {
  char sz[MAX_PATH];
  // On success n excludes the terminator; when the buffer is too small it is the size needed,
  // which is at least sizeof sz. An overlong value therefore reads the same as an unset one.
  const DWORD n = ::GetEnvironmentVariableA(pszName, sz, sizeof sz);
  return n > 0 && n < sizeof sz ? std::string(sz, n) : std::string();
}

// "ZQAdCtrl control" records as "ZQAdCtrl".
std::string RecordTag() {
  const std::string strName = kZQControlInfo.pszName;
  // Without a space, find returns npos and substr keeps the whole name.
  return strName.substr(0, strName.find(' '));
}

// Some callers wrap an argument as a reference to another VARIANT. One level is unwrapped here, so
// the readers below see the inner value.
const VARIANT* Deref(const VARIANT* pv) {
  return (pv && pv->vt == (VT_BYREF | VT_VARIANT)) ? pv->pvarVal : pv;
}

std::string GuidText(const CLSID& clsid) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(clsid.Data1), clsid.Data2, clsid.Data3, clsid.Data4[0],
                clsid.Data4[1], clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5],
                clsid.Data4[6], clsid.Data4[7]);
  return sz;
}

constexpr char kClassesClsid[] = "Software\\Classes\\CLSID";

// The one factory is a static object, so its reference counts are fixed and it is never deleted.
// Holding it does not touch g_nLocks; a client that needs the DLL kept loaded calls LockServer.
class CClassFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // static object
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (pOuter) return CLASS_E_NOAGGREGATION;
    CZQControl* pControl = kZQControlInfo.pfnCreate();
    if (!pControl) return E_OUTOFMEMORY;
    // The new control starts with a count of 1. On success QueryInterface raises it to 2 and the
    // Release below leaves the caller's 1; on failure that Release brings it to 0 and deletes the
    // control.
    HRESULT hr = pControl->QueryInterface(riid, ppv);
    pControl->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL fLock) override {
    if (fLock)
      ++g_nLocks;
    else
      --g_nLocks;
    return S_OK;
  }
};

CClassFactory g_factory;

// True only for a key that exists and has neither subkeys nor values. A key that cannot be opened
// gives false, so the caller does not try to delete it.
bool KeyIsEmpty(HKEY hRoot, const char* pszSubKey) {
  HKEY hKey;
  if (::RegOpenKeyExA(hRoot, pszSubKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD nSubKeys = 0, nValues = 0;
  LONG rc = ::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &nSubKeys, nullptr, nullptr,
                               &nValues, nullptr, nullptr, nullptr, nullptr);
  ::RegCloseKey(hKey);
  return rc == ERROR_SUCCESS && nSubKeys == 0 && nValues == 0;
}

LONG SetText(HKEY hKey, const char* pszName, const std::string& strValue) {
  // REG_SZ data counts its terminating zero, hence the + 1. A null pszName writes the key's
  // default value.
  return ::RegSetValueExA(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue.c_str()),
                          DWORD(strValue.size() + 1));
}

}  // namespace

HINSTANCE ZQControlModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// --- arguments ----------------------------------------------------------------------

const VARIANT* CZQDispArgs::Arg(UINT i) const {
  if (!m_pParams || i >= m_pParams->cArgs) return nullptr;
  // DISPPARAMS stores arguments last first. With cArgs = 3, argument 0 is rgvarg[2] and argument 2
  // is rgvarg[0].
  return Deref(&m_pParams->rgvarg[m_pParams->cArgs - 1 - i]);
}

BOOL CZQDispArgs::Int(UINT i, LONG* pn) const {
  const VARIANT* pv = Arg(i);
  if (!pv) return FALSE;
  VARIANT v;
  ::VariantInit(&v);
  // Coercion also accepts other kinds, such as the string "12" or a short. It fails on a value
  // outside 32 bits, and *pn is then left as it was. A VT_I4 result owns nothing, so v needs no
  // clearing.
  if (FAILED(::VariantChangeType(&v, const_cast<VARIANT*>(pv), 0, VT_I4))) return FALSE;
  *pn = v.lVal;
  return TRUE;
}

// Unlike Int, this does not coerce: a conversion to 32 bits could cut off an address. VT_I8 is
// taken only where pointers are 8 bytes; a VT_I4 is sign-extended to pointer width.
BOOL CZQDispArgs::Pointer(UINT i, INT_PTR* pn) const {
  const VARIANT* pv = Arg(i);
  if (!pv) return FALSE;
  if (pv->vt == VT_I8 && sizeof(INT_PTR) == 8) {
    *pn = INT_PTR(pv->llVal);
    return TRUE;
  }
  if (pv->vt == VT_I4) {
    *pn = INT_PTR(pv->lVal);
    return TRUE;
  }
  return FALSE;  // a narrower or foreign kind cannot hold an address of ours
}

BOOL CZQDispArgs::Text(UINT i, std::string* pstr, bool* pbNull) const {
  const VARIANT* pv = Arg(i);
  if (!pv) return FALSE;
  BSTR bstr = nullptr;
  VARIANT v;
  ::VariantInit(&v);
  if (pv->vt == VT_BSTR) {
    // This BSTR still belongs to the caller. v stays empty on this path, so the VariantClear at
    // the end frees only a string that the conversion made.
    bstr = pv->bstrVal;
  } else if (SUCCEEDED(::VariantChangeType(&v, const_cast<VARIANT*>(pv), 0, VT_BSTR))) {
    bstr = v.bstrVal;
  } else {
    return FALSE;
  }
  if (pbNull) *pbNull = bstr == nullptr;
  pstr->clear();
  // SysStringLen gives 0 for a null BSTR, so null and empty both yield an empty text and only
  // *pbNull tells them apart. Using the length also keeps embedded zeros.
  UINT cch = ::SysStringLen(bstr);
  if (cch) {
    // The first call only measures. Two Chinese characters give cch = 2 but cb = 4 in this code
    // page, so the character count cannot size the buffer.
    int cb =
        ::WideCharToMultiByte(ZQ_CONTROL_CODEPAGE, 0, bstr, int(cch), nullptr, 0, nullptr, nullptr);
    if (cb > 0) {
      pstr->resize(size_t(cb));
      ::WideCharToMultiByte(ZQ_CONTROL_CODEPAGE, 0, bstr, int(cch), &(*pstr)[0], cb, nullptr,
                            nullptr);
    }
  }
  ::VariantClear(&v);
  return TRUE;
}

BOOL CZQDispArgs::ByRef(UINT i, void** pp) const {
  const VARIANT* pv = Arg(i);
  if (!pv) return FALSE;
  // Any by-reference type passes, and its address comes back untyped; the caller must know what it
  // points to.
  if (pv->vt & VT_BYREF) {
    *pp = pv->byref;
    return TRUE;
  }
  if (pv->vt == VT_EMPTY || pv->vt == VT_NULL) {
    *pp = nullptr;
    return TRUE;
  }
  return FALSE;
}

HRESULT ZQReturnText(VARIANT* pResult, const std::string& strText) {
  if (!pResult) return S_OK;
  int cch = ::MultiByteToWideChar(ZQ_CONTROL_CODEPAGE, 0, strText.c_str(), int(strText.size()),
                                  nullptr, 0);
  // An empty text still gets an allocated, zero-length BSTR, so a null here means only that memory
  // ran out. The BSTR passes to whoever receives pResult, who must free it.
  BSTR bstr = ::SysAllocStringLen(nullptr, UINT(cch > 0 ? cch : 0));
  if (!bstr) return E_OUTOFMEMORY;
  if (cch > 0)
    ::MultiByteToWideChar(ZQ_CONTROL_CODEPAGE, 0, strText.c_str(), int(strText.size()), bstr, cch);
  pResult->vt = VT_BSTR;
  pResult->bstrVal = bstr;
  return S_OK;
}

HRESULT ZQReturnInt(VARIANT* pResult, LONG n) {
  if (pResult) {
    pResult->vt = VT_I4;
    pResult->lVal = n;
  }
  return S_OK;
}

// --- the object ---------------------------------------------------------------------

bool ZQTestSwitch(const char* pszName) {
  const std::string strValue = EnvironmentText(pszName);
  return !strValue.empty() && strValue != "0";
}

// Each live control holds one count in g_nLocks until its destructor runs, which keeps
// DllCanUnloadNow at S_FALSE meanwhile.
CZQControl::CZQControl() : m_nInstance(++g_nInstances) { ++g_nLocks; }

CZQControl::~CZQControl() { --g_nLocks; }

STDMETHODIMP CZQControl::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // The object has three IUnknown bases. COM identity requires the same pointer for every
  // IID_IUnknown request, so the IDispatch base is the one used. The casts matter: each interface
  // sits at its own offset in the object.
  if (riid == IID_IUnknown || riid == IID_IDispatch)
    *ppv = static_cast<IDispatch*>(this);
  else if (riid == IID_IOleObject)
    *ppv = static_cast<IOleObject*>(this);
  else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
    *ppv = static_cast<IOleInPlaceObject*>(this);
  else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CZQControl::AddRef() { return ++m_cRef; }

// The count is a plain integer, which relies on calls staying in one thread, as the "Apartment"
// registration asks.
STDMETHODIMP_(ULONG) CZQControl::Release() {
  ULONG c = --m_cRef;
  if (!c) {
    // The window must go before the object: DestroyWindow sends WM_NCDESTROY synchronously, and
    // ClassWndProc then uses this control and calls its virtual OnWindowGone. In the destructor
    // the derived part would already be gone.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    delete this;
  }
  return c;
}

STDMETHODIMP CZQControl::GetTypeInfoCount(UINT* pctinfo) {
  if (!pctinfo) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

STDMETHODIMP CZQControl::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo) *ppTInfo = nullptr;
  return DISP_E_BADINDEX;
}

STDMETHODIMP CZQControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return DISP_E_UNKNOWNNAME;  // callers use the dispatch ids
}

STDMETHODIMP CZQControl::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags,
                                DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*, UINT*) {
  // The result is treated as uninitialized storage: it is initialized, not cleared, so a caller's
  // old value in it is not freed.
  if (pVarResult) ::VariantInit(pVarResult);
  CZQDispArgs args(pDispParams);
  // Answered before Call, so reading the log does not add an entry to it. Invoke logs nothing
  // itself; an entry appears only when LogCall is called.
  if (dispIdMember == ZQ_DISPID_TEST_CALL_LOG) return ZQReturnText(pVarResult, m_strCallLog);
  return Call(dispIdMember, wFlags, args, pVarResult);
}

// Entries are joined by commas: LogCall(35) and then LogCall(64, "abc") leave "35,64:abc". The
// record file gets only the new entry.
void CZQControl::LogCall(DISPID id, const std::string& strDetail) {
  std::string strCall = std::to_string(id);
  if (!strDetail.empty()) strCall += ':' + strDetail;
  if (!m_strCallLog.empty()) m_strCallLog += ',';
  m_strCallLog += strCall;
  RecordCall(strCall);
}

void CZQControl::RecordCall(const std::string& strCall) const {
  // Read once, at the first logged call in this DLL; later changes of the variable have no effect.
  static const std::string s_strPath = EnvironmentText(ZQ_CONTROL_RECORD_VAR);
  if (s_strPath.empty()) return;
  const std::string strLine =
      RecordTag() + "#" + std::to_string(m_nInstance) + " " + strCall + "\n";
  // Opened for each line: another control, or the test, may read it meanwhile.
  HANDLE h = ::CreateFileA(s_strPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Recording is best effort: if the file cannot be opened, the line is dropped and the dispatch
  // call goes on.
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD dwWritten = 0;
  ::WriteFile(h, strLine.data(), DWORD(strLine.size()), &dwWritten, nullptr);
  ::CloseHandle(h);
}

STDMETHODIMP CZQControl::SetClientSite(IOleClientSite* pClientSite) {
  // The new site is referenced before the old one is released, so setting the same site again
  // cannot drop its last reference.
  if (pClientSite) pClientSite->AddRef();
  if (m_pClientSite) m_pClientSite->Release();
  m_pClientSite = pClientSite;
  return S_OK;
}

STDMETHODIMP CZQControl::GetClientSite(IOleClientSite** ppClientSite) {
  if (!ppClientSite) return E_POINTER;
  *ppClientSite = m_pClientSite;
  if (m_pClientSite) m_pClientSite->AddRef();
  return S_OK;
}

// Takes down the window and the in-place site but keeps the client site; SetClientSite(nullptr)
// gives that reference up.
STDMETHODIMP CZQControl::Close(DWORD) {
  InPlaceDeactivate();
  return S_OK;
}

STDMETHODIMP CZQControl::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
  if (ppmk) *ppmk = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CZQControl::GetClipboardData(DWORD, IDataObject** ppDataObject) {
  if (ppDataObject) *ppDataObject = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CZQControl::DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG,
                                HWND hwndParent, LPCRECT lprcPosRect) {
  switch (iVerb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
      return ActivateInPlace(pActiveSite ? pActiveSite : m_pClientSite, hwndParent, lprcPosRect);
    case OLEIVERB_HIDE:
      if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
      return S_OK;
    default:
      // This is a success code, so a container testing with SUCCEEDED will not see an unsupported
      // verb as an error.
      return OLEOBJ_S_INVALIDVERB;
  }
}

// Runs the in-place handshake with the container: ask, announce, find the parent window and
// position, create the window. A control that already has a window returns at once, so repeated
// show verbs are harmless.
HRESULT CZQControl::ActivateInPlace(IOleClientSite* pSite, HWND hWndParent, LPCRECT lprcPosRect) {
  if (m_hWnd) return S_OK;
  if (!pSite) return E_UNEXPECTED;
  IOleInPlaceSite* pInPlace = nullptr;
  if (FAILED(pSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pInPlace))))
    return E_NOINTERFACE;
  // A refusal is S_FALSE, which SUCCEEDED would accept, so the comparison is with S_OK.
  if (pInPlace->CanInPlaceActivate() != S_OK) {
    pInPlace->Release();
    return E_FAIL;
  }
  pInPlace->OnInPlaceActivate();
  HWND hWndSite = nullptr;
  pInPlace->GetWindow(&hWndSite);
  if (!hWndSite) hWndSite = hWndParent;
  RECT rcPos{}, rcClip{};
  IOleInPlaceFrame* pFrame = nullptr;
  IOleInPlaceUIWindow* pDoc = nullptr;
  OLEINPLACEFRAMEINFO info{};
  info.cb = sizeof info;
  if (SUCCEEDED(pInPlace->GetWindowContext(&pFrame, &pDoc, &rcPos, &rcClip, &info))) {
    // GetWindowContext hands over references to the frame and document windows. Only the position
    // is needed, so both are released at once.
    if (pFrame) pFrame->Release();
    if (pDoc) pDoc->Release();
  }
  // A rectangle given with the verb takes precedence over the site's own.
  if (lprcPosRect) rcPos = *lprcPosRect;
  m_hWnd = ::IsWindow(hWndSite) ? CreateControlWindow(hWndSite, rcPos) : nullptr;
  if (!m_hWnd) {
    // Balances the OnInPlaceActivate above, so the container does not go on treating the control
    // as active.
    pInPlace->OnInPlaceDeactivate();
    pInPlace->Release();
    return E_FAIL;
  }
  // Takes over the reference from QueryInterface; InPlaceDeactivate releases it.
  m_pInPlaceSite = pInPlace;
  return S_OK;
}

STDMETHODIMP CZQControl::EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) {
  if (ppEnumOleVerb) *ppEnumOleVerb = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CZQControl::GetUserClassID(CLSID* pClsid) {
  if (!pClsid) return E_POINTER;
  *pClsid = kZQControlInfo.clsid;
  return S_OK;
}

STDMETHODIMP CZQControl::GetUserType(DWORD, LPOLESTR* pszUserType) {
  if (pszUserType) *pszUserType = nullptr;
  // Sends the caller to the registry for the name, where ZQRegisterControl wrote it.
  return OLE_S_USEREG;
}

STDMETHODIMP CZQControl::SetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
  if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!psizel) return E_POINTER;
  // Only remembered for GetExtent, in OLE's units of 0.01 mm; the window is sized by activation
  // and SetObjectRects.
  m_extent = *psizel;
  return S_OK;
}

STDMETHODIMP CZQControl::GetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
  if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!psizel) return E_POINTER;
  *psizel = m_extent;
  return S_OK;
}

STDMETHODIMP CZQControl::Advise(IAdviseSink*, DWORD* pdwConnection) {
  if (pdwConnection) *pdwConnection = 0;
  return E_NOTIMPL;
}

STDMETHODIMP CZQControl::EnumAdvise(IEnumSTATDATA** ppenumAdvise) {
  if (ppenumAdvise) *ppenumAdvise = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CZQControl::GetMiscStatus(DWORD, DWORD* pdwStatus) {
  if (!pdwStatus) return E_POINTER;
  *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
               OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE;
  return S_OK;
}

STDMETHODIMP CZQControl::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = m_hWnd;
  return m_hWnd ? S_OK : E_FAIL;
}

STDMETHODIMP CZQControl::InPlaceDeactivate() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);  // WM_NCDESTROY clears m_hWnd
  m_hWnd = nullptr;
  if (IOleInPlaceSite* pSite = m_pInPlaceSite) {
    // Cleared before the callback, so if the container calls back into InPlaceDeactivate the site
    // is neither notified nor released twice. The site is checked apart from m_hWnd because the
    // window may already have gone with its parent.
    m_pInPlaceSite = nullptr;
    pSite->OnInPlaceDeactivate();
    pSite->Release();
  }
  return S_OK;
}

STDMETHODIMP CZQControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT) {
  if (!lprcPosRect) return E_POINTER;
  // MoveWindow wants a width and height, not edges: left 10 and right 160 make 150. Without a
  // window the rectangle is not kept.
  if (m_hWnd)
    ::MoveWindow(m_hWnd, lprcPosRect->left, lprcPosRect->top,
                 lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                 TRUE);
  return S_OK;
}

// --- windows ------------------------------------------------------------------------

ATOM CZQControl::RegisterControlClass(const char* pszClassName, HBRUSH hbrBackground) {
  WNDCLASSA wc{};
  // An already registered class gives 1, not its real atom, so callers may only test the result
  // for zero. The first registration's background brush stays in force.
  if (::GetClassInfoA(ZQControlModule(), pszClassName, &wc)) return 1;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &ClassWndProc;
  // Room in each window for the control pointer that ClassWndProc stores at offset 0.
  wc.cbWndExtra = sizeof(CZQControl*);
  wc.hInstance = ZQControlModule();
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = pszClassName;
  return ::RegisterClassA(&wc);
}

// Windows of these classes must be created with the CZQControl* itself as the creation parameter.
// It travels as an untyped pointer, so one to another base of the object would be misread here.
LRESULT CALLBACK CZQControl::ClassWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* pcs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(pcs->lpCreateParams));
  }
  auto* pControl = reinterpret_cast<CZQControl*>(::GetWindowLongPtrA(hWnd, 0));
  // Some messages arrive before WM_NCCREATE, when the slot is still zero; they get default
  // handling.
  if (!pControl) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrA(hWnd, 0, 0);
    // A control may own several such windows; only the loss of its main one clears m_hWnd and is
    // reported. WM_NCDESTROY is not passed on to WindowProc, so cleanup belongs in OnWindowGone.
    if (pControl->m_hWnd == hWnd) {
      pControl->m_hWnd = nullptr;
      pControl->OnWindowGone();
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
  }
  return pControl->WindowProc(hWnd, message, wParam, lParam);
}

LRESULT CZQControl::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// --- registration -------------------------------------------------------------------

HRESULT ZQRegisterControl(const ZQControlInfo& info, const char* pszModulePath) {
  std::string strKey = std::string(kClassesClsid) + "\\" + GuidText(info.clsid);
  HKEY hKey = nullptr, hServer = nullptr;
  LONG rc = ::RegCreateKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &hKey, nullptr);
  if (rc == ERROR_SUCCESS) rc = SetText(hKey, nullptr, info.pszName);
  if (rc == ERROR_SUCCESS)
    rc = ::RegCreateKeyExA(hKey, "InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &hServer,
                           nullptr);
  if (rc == ERROR_SUCCESS) rc = SetText(hServer, nullptr, pszModulePath);
  if (rc == ERROR_SUCCESS) rc = SetText(hServer, "ThreadingModel", "Apartment");
  if (hServer) ::RegCloseKey(hServer);
  if (hKey) ::RegCloseKey(hKey);
  if (rc != ERROR_SUCCESS) {
    ZQUnregisterControl(info);
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

HRESULT ZQUnregisterControl(const ZQControlInfo& info) {
  std::string strKey = std::string(kClassesClsid) + "\\" + GuidText(info.clsid);
  LONG rc = ::RegDeleteTreeA(HKEY_CURRENT_USER, strKey.c_str());
  // A class that was not registered counts as success, so unregistering twice, or after a partial
  // registration, works.
  if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return SELFREG_E_CLASS;
  // An empty class list carries nothing: it goes with the last class in it.
  if (KeyIsEmpty(HKEY_CURRENT_USER, kClassesClsid))
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kClassesClsid);
  return S_OK;
}

// --- the DLL's exports --------------------------------------------------------------

extern "C" {

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The DLL serves exactly one class.
  if (rclsid != kZQControlInfo.clsid) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return g_nLocks.load() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  char szPath[MAX_PATH];
  DWORD n = ::GetModuleFileNameA(ZQControlModule(), szPath, MAX_PATH);
  // A return of MAX_PATH means the path was cut off; registering it would point COM at a wrong
  // file.
  if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
  return ZQRegisterControl(kZQControlInfo, szPath);
}

STDAPI DllUnregisterServer() { return ZQUnregisterControl(kZQControlInfo); }

}  // extern "C"
