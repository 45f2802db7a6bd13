// CefBrowser.dll: the system's WebBrowser control in a child window, held by
// an OLE site of our own; page callbacks go to the creating parent only.
#include "outside/cefbrowser/cef_browser.h"

#include "outside/cefbrowser/zq_web_control.h"

#include <windows.h>

#include <exdisp.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <ole2.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

// The linker puts this symbol at the start of the module that holds this code, so its address
// serves as the library's own HINSTANCE, not the program's. The host class is registered, used and
// unregistered with that same handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr wchar_t kHostClass[] = L"ZQCefBrowserHost";
// GetIDsOfNames hands this id out and Invoke accepts no other, so the two must agree.
constexpr DISPID kDispSendClientMessage = 1;
// A page's callback text beyond this is refused.
constexpr UINT kMaxCallbackChars = 1u << 20;
// {8856F961-340A-11D0-A96B-00C04FD705A2}
constexpr CLSID kClsidWebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

class Site;
class External;

// One browser, owned by the map in g. While recording is set, site, ole and web stay null;
// otherwise they are made when the first page is asked for. external is made at creation and kept
// until DestroyBrowser.
struct Browser {
  CEFBROWSER id = 0;
  HWND parent = nullptr;  // where callbacks go; none once the host is destroyed
  HWND host = nullptr;
  // Copied from Library::recording at creation. Switching recording later does not change browsers
  // that already exist.
  bool recording = false;
  External* external = nullptr;
  Site* site = nullptr;
  IOleObject* ole = nullptr;
  IWebBrowser2* web = nullptr;
  bool startFailed = false;  // the control could not come up: it is not tried again
};

// State of the whole library, kept without a lock because browser handles are resolved on one
// thread only. Shutdown leaves record and nextId as they are, so a handle from before it does not
// come to mean a new browser after the next Initialize.
struct Library {
  bool initialized = false;
  DWORD thread = 0;
  bool oleStarted = false;
  bool recording = false;
  std::string record;
  CEFBROWSER nextId = 1;
  std::map<CEFBROWSER, std::unique_ptr<Browser>> browsers;
};
Library g;

// The callbacks being delivered on the user-interface thread, innermost first
// (a window may run a nested loop while it handles one).
struct Delivery {
  WPARAM wParam;
  LPARAM lParam;
  const Delivery* outer;
};
// Null while no callback is under way. The nodes are locals of Deliver, so the chain holds only
// while those calls are still on the stack.
const Delivery* g_delivery = nullptr;

// False before Initialize and after Shutdown as well as on another thread, so exports that begin
// with this test fail in all three cases.
bool OnUiThread() { return g.initialized && ::GetCurrentThreadId() == g.thread; }

// Null for an unknown id, for 0 (ids start at 1) and off the user-interface thread. The pointer is
// good until DestroyBrowser erases the entry.
Browser* Find(CEFBROWSER id) {
  if (!OnUiThread()) return nullptr;
  auto it = g.browsers.find(id);
  return it == g.browsers.end() ? nullptr : it->second.get();
}

std::string Rect(int l, int t, int r, int b) {
  return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
         std::to_string(b);
}

// The first call counts the terminating zero and the resize cuts it off again: "abc" gives n = 4,
// a buffer of 4 and a result of 3 characters. A failed conversion gives n = 0, and the buffer of 1
// is then cut to an empty string.
std::wstring AnsiToWide(const char* psz) {
  if (!psz || !*psz) return std::wstring();
  const int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  std::wstring w(size_t(n > 0 ? n : 1), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, psz, -1, &w[0], n);
  w.resize(w.size() - 1);
  return w;
}

// The length is passed explicitly, so no terminator is counted and, unlike in AnsiToWide, nothing
// has to be cut off.
std::string WideToUtf8(const wchar_t* p, UINT n) {
  if (n == 0) return std::string();
  const int len = ::WideCharToMultiByte(CP_UTF8, 0, p, int(n), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(len > 0 ? len : 0), '\0');
  if (len > 0) ::WideCharToMultiByte(CP_UTF8, 0, p, int(n), &out[0], len, nullptr, nullptr);
  return out;
}

// The one road of a page's text to the program.
LRESULT Deliver(CEFBROWSER id, const std::string& utf8) {
  // The id is looked up afresh for each delivery, so a page object that outlived its browser gets
  // 0 here, and so does a call on another thread.
  Browser* b = Find(id);
  if (!b || !b->parent || !::IsWindow(b->parent)) return 0;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(b->parent, &pid);
  // The system may give the number of a destroyed window to a new one, so a handle that IsWindow
  // accepts can still belong to another process.
  if (pid != ::GetCurrentProcessId()) return 0;
  if (b->recording) CefRecord("callback " + std::to_string(id) + " " + utf8);
  const HWND parent = b->parent;  // the handler may destroy the browser
  const std::string text = utf8;
  // The node joins the chain before the message is sent, because the handler calls
  // IsBrowserCallback while SendMessageW is still running. The pointer in lParam leads to the
  // local copy, so it stays good even if the handler ends the browser.
  const Delivery d{kCefCallbackMark, reinterpret_cast<LPARAM>(text.c_str()), g_delivery};
  g_delivery = &d;
  const LRESULT r = ::SendMessageW(parent, WM_CEF_CALLBACK, d.wParam, d.lParam);
  // Back to the outer delivery, or to null. From here on the same pair of values is no longer
  // recognised as this callback.
  g_delivery = d.outer;
  return r;
}

// ---- window.external ----------------------------------------------------------------
class External final : public IDispatch {
 public:
  // Holds the browser's number and no pointer: a page may keep this object after the browser is
  // gone, and its calls then find nothing. The count starts at 1, and that reference belongs to
  // Browser::external.
  explicit External(CEFBROWSER id) : m_id(id) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv =
        (riid == IID_IUnknown || riid == IID_IDispatch) ? static_cast<IDispatch*>(this) : nullptr;
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ULONG(::InterlockedIncrement(&m_ref)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG n = ::InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return ULONG(n);
  }

  STDMETHODIMP GetTypeInfoCount(UINT* pn) override {
    if (pn) *pn = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Only the first name can be the method; further ones would name arguments, and those stay
  // DISPID_UNKNOWN. Letter case does not matter. "SendClientMessage" alone gives S_OK; with an
  // argument name added, ids[0] is still filled but the answer is DISP_E_UNKNOWNNAME.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) override {
    if (n == 0 || !names || !ids) return E_INVALIDARG;
    for (UINT i = 0; i < n; ++i) ids[i] = DISPID_UNKNOWN;
    if (!names[0] || ::lstrcmpiW(names[0], L"SendClientMessage") != 0) return DISP_E_UNKNOWNNAME;
    ids[0] = kDispSendClientMessage;
    return n == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  // Where a page's call arrives. The one argument is converted to a string, so a page may pass the
  // number 42 and the window receives the text "42". The window's answer goes back to the script
  // as a 32-bit integer.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT* argError) override {
    if (id != kDispSendClientMessage || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    VARIANT text;
    ::VariantInit(&text);
    if (FAILED(::VariantChangeType(&text, &params->rgvarg[0], 0, VT_BSTR))) {
      if (argError) *argError = 0;
      return DISP_E_TYPEMISMATCH;
    }
    const UINT n = ::SysStringLen(V_BSTR(&text));
    // Remains the answer when the text is too long: 1,048,576 characters still pass, one more is
    // refused and nothing is sent. The count is in UTF-16 units, taken before the conversion to
    // UTF-8.
    HRESULT hr = E_INVALIDARG;
    LRESULT r = 0;
    if (n <= kMaxCallbackChars) {
      r = Deliver(m_id, WideToUtf8(V_BSTR(&text), n));
      hr = S_OK;
    }
    ::VariantClear(&text);
    if (result && SUCCEEDED(hr)) {
      ::VariantInit(result);
      V_VT(result) = VT_I4;
      V_I4(result) = LONG(r);
    }
    return hr;
  }

 private:
  LONG m_ref = 1;
  CEFBROWSER m_id;
};

// ---- The OLE site that holds one WebBrowser control -----------------------------------
class Site final : public IOleClientSite,
                   public IOleInPlaceSite,
                   public IOleInPlaceFrame,
                   public IDocHostUIHandler {
 public:
  // The host is the window the control lives in, the frame is the browser's parent. The site takes
  // its own reference on external and gives it back in Release. Its own count starts at 1, held by
  // Browser::site.
  Site(HWND host, HWND frame, External* external)
      : m_host(host), m_frame(frame), m_external(external) {
    m_external->AddRef();
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // Each interface is a base of its own and needs its own cast. IUnknown has to give the same
    // pointer every time, here the IOleClientSite one. IOleWindow is inherited twice, so one
    // branch is picked: the site's.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
      *ppv = static_cast<IOleClientSite*>(this);
    } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
      *ppv = static_cast<IOleInPlaceSite*>(this);
    } else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame) {
      *ppv = static_cast<IOleInPlaceFrame*>(this);
    } else if (riid == __uuidof(IDocHostUIHandler)) {
      *ppv = static_cast<IDocHostUIHandler*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ULONG(::InterlockedIncrement(&m_ref)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG n = ::InterlockedDecrement(&m_ref);
    if (n == 0) {
      m_external->Release();
      delete this;
    }
    return ULONG(n);
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP GetContainer(IOleContainer** pp) override {
    if (pp) *pp = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (both the site and the frame)
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    if (!phwnd) return E_POINTER;
    *phwnd = m_host;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                LPRECT prcPos, LPRECT prcClip,
                                LPOLEINPLACEFRAMEINFO pInfo) override {
    // This object is its own frame, and the reference added below is the one the control receives
    // through ppFrame. There is no document window, so ppDoc becomes null. Position and clip both
    // cover the host's whole client area.
    if (!ppFrame || !ppDoc || !prcPos || !prcClip || !pInfo) return E_POINTER;
    *ppFrame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *ppDoc = nullptr;
    ::GetClientRect(m_host, prcPos);
    *prcClip = *prcPos;
    pInfo->fMDIApp = FALSE;
    pInfo->hwndFrame = m_frame;
    pInfo->haccel = nullptr;
    pInfo->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow, IOleInPlaceFrame: no menus, tools or status line here.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE says the key was not used here, which leaves it to the caller.
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDocHostUIHandler: no context menu, no 3-D border, our window.external.
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override {
    if (!pInfo) return E_POINTER;
    pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
  }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  STDMETHODIMP HideUI() override { return S_OK; }
  STDMETHODIMP UpdateUI() override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* pKey, DWORD) override {
    if (pKey) *pKey = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  // This is how External reaches a page: the control asks its site for the object, the page sees
  // it as window.external, and its calls land in External::Invoke. The added reference belongs to
  // the caller.
  STDMETHODIMP GetExternal(IDispatch** pp) override {
    if (!pp) return E_POINTER;
    *pp = m_external;
    m_external->AddRef();
    return S_OK;
  }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* pp) override {
    if (pp) *pp = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** pp) override {
    if (pp) *pp = nullptr;
    return S_FALSE;
  }

 private:
  LONG m_ref = 1;
  HWND m_host;
  HWND m_frame;
  External* m_external;
};

// ---- Browsers ---------------------------------------------------------------------------
void ReleaseControl(Browser& b) {
  // Takes apart whatever MakeControl got done, complete or not. It can run twice, since each
  // released pointer becomes null: DestroyBrowser calls it, and its DestroyWindow then brings
  // HostProc here again.
  if (b.web) b.web->Release();
  b.web = nullptr;
  if (b.ole) {
    // Close comes before the site is taken away, so the control can still reach its site while it
    // shuts down. Our own reference on the site is released last.
    b.ole->Close(OLECLOSE_NOSAVE);
    b.ole->SetClientSite(nullptr);
    b.ole->Release();
  }
  b.ole = nullptr;
  if (b.site) b.site->Release();
  b.site = nullptr;
}

// Makes the control fill the host. HostProc calls it on WM_SIZE, so CefB_MoveBrowseWindow has to
// move only the host. Without a control, as in recording mode, it does nothing.
void FitControl(Browser& b) {
  if (!b.ole || !b.host) return;
  IOleInPlaceObject* ip = nullptr;
  if (SUCCEEDED(b.ole->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&ip)))) {
    RECT rc;
    ::GetClientRect(b.host, &rc);
    ip->SetObjectRects(&rc, &rc);
    ip->Release();
  }
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Zero until CefB_CreateBrowser stores the id after CreateWindowExW has returned. Messages sent
  // during creation therefore find no browser and get the default handling.
  const CEFBROWSER id = CEFBROWSER(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_SIZE) {
    if (Browser* b = Find(id)) FitControl(*b);
  } else if (msg == WM_DESTROY) {
    // With its window (the parent's going takes it along) the browser ends:
    // no callback may reach a window that reuses the parent's handle.
    if (Browser* b = Find(id)) {
      // If the window was destroyed from outside, the entry stays in the map without a host:
      // moving, loading and running scripts then answer FALSE, and Shutdown removes the entry.
      ReleaseControl(*b);
      b->host = nullptr;
      b->parent = nullptr;
    }
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool StartControl(Browser& b);

// Makes the control first if there is none yet, so the first LoadURL of a browser created without
// a page bears the start-up cost. True means that the control took the request, not that the page
// has loaded.
bool NavigateTo(Browser& b, const char* pszUrl) {
  if (!StartControl(b)) return false;
  BSTR url = ::SysAllocString(AnsiToWide(pszUrl).c_str());
  // Empty variants stand for the optional flags, target frame, post data and headers.
  VARIANT empty;
  ::VariantInit(&empty);
  const HRESULT hr = b.web->Navigate(url, &empty, &empty, &empty, &empty);
  ::SysFreeString(url);
  return SUCCEEDED(hr);
}

// The steps build on each other: the site must be set before activation, because the control asks
// it for its window and frame while DoVerb runs. On false, the parts made so far remain in b for
// StartControl to release.
bool MakeControl(Browser& b) {
  b.site = new Site(b.host, b.parent, b.external);
  if (FAILED(::CoCreateInstance(kClsidWebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&b.ole)))) {
    b.ole = nullptr;
    return false;
  }
  if (FAILED(b.ole->SetClientSite(static_cast<IOleClientSite*>(b.site)))) return false;
  RECT rc;
  ::GetClientRect(b.host, &rc);
  if (FAILED(b.ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(b.site),
                           0, b.host, &rc))) {
    return false;
  }
  if (FAILED(b.ole->QueryInterface(__uuidof(IWebBrowser2), reinterpret_cast<void**>(&b.web)))) {
    b.web = nullptr;
    return false;
  }
  b.web->put_Silent(VARIANT_TRUE);  // script errors are the page's, not the player's
  return true;
}

// The web control in the host, made once; what a failed attempt made is let go.
bool StartControl(Browser& b) {
  // web is filled by the last step of MakeControl that can fail, so a non-null value means a
  // complete control.
  if (b.web) return true;
  if (b.startFailed) return false;
  if (MakeControl(b)) return true;
  ReleaseControl(b);
  b.startFailed = true;
  return false;
}

// DestroyWindow runs HostProc while the entry is still in the map, and HostProc clears host and
// parent through it. The erase therefore comes last, and b must not be used after it. An unknown
// id is ignored.
void DestroyBrowser(CEFBROWSER id) {
  auto it = g.browsers.find(id);
  if (it == g.browsers.end()) return;
  Browser& b = *it->second;
  ReleaseControl(b);
  if (b.host) ::DestroyWindow(b.host);
  // Gives up the browser's own reference only; whoever else holds the object keeps it alive.
  if (b.external) b.external->Release();
  g.browsers.erase(it);
}

// Goes from the control to its document, to that document's window, and runs the script there.
// False when no page was ever asked for, when the document is not an HTML one or when execScript
// fails. The script's own result is dropped.
bool RunScript(Browser& b, const char* pszScript) {
  if (!b.web) return false;
  IDispatch* docDisp = nullptr;
  if (FAILED(b.web->get_Document(&docDisp)) || !docDisp) return false;
  IHTMLDocument2* doc = nullptr;
  IHTMLWindow2* win = nullptr;
  HRESULT hr = docDisp->QueryInterface(__uuidof(IHTMLDocument2), reinterpret_cast<void**>(&doc));
  if (SUCCEEDED(hr)) hr = doc->get_parentWindow(&win);
  if (SUCCEEDED(hr) && win) {
    BSTR code = ::SysAllocString(AnsiToWide(pszScript).c_str());
    BSTR lang = ::SysAllocString(L"JavaScript");
    VARIANT ret;
    ::VariantInit(&ret);
    hr = win->execScript(code, lang, &ret);
    ::VariantClear(&ret);
    ::SysFreeString(code);
    ::SysFreeString(lang);
  }
  if (win) win->Release();
  if (doc) doc->Release();
  docDisp->Release();
  // win has been released by now and only its value is compared: a success code with a null window
  // means that no script ran.
  return SUCCEEDED(hr) && win;
}

}  // namespace

void CefRecord(const std::string& line) { g.record += line + "\n"; }

// ---- Exports ----------------------------------------------------------------------------
extern "C" {

BOOL CEF_BROWSER_CALL CefB_Initialize(HINSTANCE) {
  // A repeated call does not start OLE again, so a single Shutdown ends it however often
  // Initialize was called. Another thread gets FALSE.
  if (g.initialized) return ::GetCurrentThreadId() == g.thread;
  const HRESULT hr = ::OleInitialize(nullptr);
  // S_FALSE, the answer on a thread where OLE already runs, passes as success and needs its
  // OleUninitialize all the same.
  if (FAILED(hr)) return FALSE;
  g.oleStarted = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = HostProc;
  wc.hInstance = reinterpret_cast<HINSTANCE>(&__ImageBase);
  wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kHostClass;
  if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ::OleUninitialize();
    g.oleStarted = false;
    return FALSE;
  }
  char env[8];
  const DWORD n = ::GetEnvironmentVariableA("ZENDRAL_BROWSER_RECORD", env, sizeof env);
  // A value too long for the buffer makes n the size it would need, which fails the second test,
  // and the value is ignored. A value of 0 does not switch recording off: an earlier
  // CefTestSetRecording(TRUE) stays in force.
  if (n > 0 && n < sizeof env && std::atoi(env) != 0) g.recording = true;
  g.initialized = true;
  g.thread = ::GetCurrentThreadId();
  if (g.recording) {
    CefRecord("initialize");
    // Registers a COM class object, so it has to come after OleInitialize.
    CefRegisterWebControl();
  }
  return TRUE;
}

void CEF_BROWSER_CALL CefB_Shutdown(void) {
  if (!OnUiThread()) return;
  while (!g.browsers.empty()) DestroyBrowser(g.browsers.begin()->first);
  ::UnregisterClassW(kHostClass, reinterpret_cast<HINSTANCE>(&__ImageBase));
  CefRevokeWebControl();
  if (g.oleStarted) ::OleUninitialize();
  g.oleStarted = false;
  // The record outlives the shutdown, so CefTestGetRecord can still read this line.
  if (g.recording) CefRecord("shutdown");
  g.initialized = false;
  g.thread = 0;
}

CEFBROWSER CEF_BROWSER_CALL CefB_CreateBrowser(HWND hParent, int left, int top, int right,
                                               int bottom, const char* pszUrl) {
  if (!OnUiThread() || !::IsWindow(hParent)) return 0;
  // Callbacks are sent to the parent on this thread, where IsBrowserCallback
  // can vouch for them: a parent of another thread or process gets none.
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(hParent, &pid) != g.thread || pid != ::GetCurrentProcessId()) {
    return 0;
  }
  auto owned = std::make_unique<Browser>();
  Browser& b = *owned;
  b.id = g.nextId++;
  b.parent = hParent;
  b.recording = g.recording;
  // Right and bottom are edges, not sizes: (10, 20, 210, 170) makes a host of 200 by 150. Equal or
  // swapped edges give a size of 0 instead of a negative one.
  b.host = ::CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, left, top,
                             right > left ? right - left : 0, bottom > top ? bottom - top : 0,
                             hParent, nullptr, reinterpret_cast<HINSTANCE>(&__ImageBase), nullptr);
  if (!b.host) return 0;
  ::SetWindowLongPtrW(b.host, GWLP_USERDATA, LONG_PTR(b.id));
  b.external = new External(b.id);
  // From here on HostProc can find the browser by its id. The reference b stays valid, because the
  // move hands over the pointer and the Browser itself stays where it is.
  g.browsers[b.id] = std::move(owned);
  if (b.recording) {
    CefRecord("create " + std::to_string(b.id) + " " + Rect(left, top, right, bottom) +
              " url=" + (pszUrl ? pszUrl : ""));
    return b.id;
  }
  // The control comes up with the first page: most windows that have a
  // browser are never opened in a game, and each control costs the start-up
  // time and memory (the first one the whole web stack).
  if (!pszUrl || !*pszUrl) return b.id;
  if (!StartControl(b)) {
    // Takes the host window, the External and the map entry along, so a failed creation keeps
    // nothing.
    DestroyBrowser(b.id);
    return 0;
  }
  // The result is not passed on: the control is up, so the handle is valid even if this address is
  // refused, and LoadURL can be called with another.
  NavigateTo(b, pszUrl);
  return b.id;
}

BOOL CEF_BROWSER_CALL CefB_MoveBrowseWindow(CEFBROWSER hBrowser, int left, int top, int right,
                                            int bottom) {
  Browser* b = Find(hBrowser);
  if (!b || !b->host) return FALSE;
  if (b->recording)
    CefRecord("move " + std::to_string(b->id) + " " + Rect(left, top, right, bottom));
  return ::MoveWindow(b->host, left, top, right > left ? right - left : 0,
                      bottom > top ? bottom - top : 0, TRUE);
}

BOOL CEF_BROWSER_CALL CefB_LoadURL(CEFBROWSER hBrowser, const char* pszUrl) {
  Browser* b = Find(hBrowser);
  if (!b || !b->host || !pszUrl) return FALSE;
  // A recording browser has no control, so the line is all that happens and the answer is TRUE
  // whatever the address.
  if (b->recording) {
    CefRecord("load " + std::to_string(b->id) + " " + pszUrl);
    return TRUE;
  }
  return NavigateTo(*b, pszUrl);
}

BOOL CEF_BROWSER_CALL CefB_ExecuteJavaScript(CEFBROWSER hBrowser, const char* pszScript) {
  Browser* b = Find(hBrowser);
  if (!b || !b->host || !pszScript) return FALSE;
  if (b->recording) {
    CefRecord("js " + std::to_string(b->id) + " " + pszScript);
    return TRUE;
  }
  return RunScript(*b, pszScript);
}

BOOL CEF_BROWSER_CALL CefB_IsBrowserCallback(WPARAM wParam, LPARAM lParam) {
  if (!OnUiThread()) return FALSE;
  // Compares the two values without reading through lParam, which may be any number in a message
  // from elsewhere. The whole chain is searched: when a second callback arrives during the first,
  // both are recognised until their own SendMessageW returns.
  for (const Delivery* d = g_delivery; d; d = d->outer) {
    if (d->wParam == wParam && d->lParam == lParam) return TRUE;
  }
  return FALSE;
}

void CEF_BROWSER_CALL CefB_CefTestSetRecording(BOOL bOn) {
  g.recording = bOn != FALSE;
  if (!OnUiThread()) return;  // Initialize registers the stand-in then
  if (g.recording)
    CefRegisterWebControl();
  else
    CefRevokeWebControl();
}

int CEF_BROWSER_CALL CefB_CefTestGetRecord(char* pBuffer, int nCapacity, BOOL bClear) {
  const int n = int(g.record.size());
  if (pBuffer && nCapacity > 0) {
    // With 10 characters recorded and a capacity of 4, three are copied, the zero goes to index 3
    // and 10 is returned. A null buffer or a capacity of 0 asks for the length alone, though
    // bClear still empties the record.
    const int copy = n < nCapacity - 1 ? n : nCapacity - 1;
    g.record.copy(pBuffer, size_t(copy));
    pBuffer[copy] = '\0';
  }
  if (bClear) g.record.clear();
  return n;
}

LRESULT CEF_BROWSER_CALL CefB_CefTestPageCallback(CEFBROWSER hBrowser, const char* pszUtf8) {
  // Takes the same way as a real page from Deliver on, with its checks of thread, browser and
  // parent, but without the length limit, which sits in External::Invoke.
  return pszUtf8 ? Deliver(hBrowser, pszUtf8) : 0;
}

IDispatch* CEF_BROWSER_CALL CefB_CefTestGetExternal(CEFBROWSER hBrowser) {
  Browser* b = Find(hBrowser);
  if (!b || !b->external) return nullptr;
  // The caller owes a Release for this reference and may hold the object beyond the browser's end.
  b->external->AddRef();
  return b->external;
}

}  // extern "C"

// GetProcAddress knows nothing of types, so a changed parameter here would go unnoticed until the
// call. The check compares each function with the pointer type the program uses and stops the
// build when they differ.
#define CEF_CHECK_EXPORT(name)                                           \
  static_assert(std::is_same<decltype(&CefB_##name), PFN_##name>::value, \
                #name " differs from its bound type")
CEF_CHECK_EXPORT(Initialize);
CEF_CHECK_EXPORT(Shutdown);
CEF_CHECK_EXPORT(CreateBrowser);
CEF_CHECK_EXPORT(MoveBrowseWindow);
CEF_CHECK_EXPORT(LoadURL);
CEF_CHECK_EXPORT(ExecuteJavaScript);
CEF_CHECK_EXPORT(IsBrowserCallback);
CEF_CHECK_EXPORT(CefTestSetRecording);
CEF_CHECK_EXPORT(CefTestGetRecord);
CEF_CHECK_EXPORT(CefTestPageCallback);
CEF_CHECK_EXPORT(CefTestGetExternal);
