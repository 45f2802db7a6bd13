// What our in-process controls share:
//   CZQControl        one control object: IDispatch by dispatch id, IOleObject and
//                     IOleInPlaceObject as far as an in-place container needs, its window
//   CZQDispArgs       the arguments of one dispatch call, first argument first
//   ZQControlInfo     what a control's DLL tells the kit (its class, name, maker)
// The kit implements the DLL's exports: DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer and DllUnregisterServer; registration is per user
// (HKCU\Software\Classes) and unregistration leaves nothing of ours behind.
#pragma once

#include <windows.h>
// after windows.h
#include <ole2.h>
#include <oleauto.h>

#include <cstdint>
#include <string>
#include <vector>

// The code page of ANSI texts passed as BSTR.
constexpr UINT ZQ_CONTROL_CODEPAGE = 936;

// Test-only dispatch id of every control: the calls received so far, as text.
constexpr DISPID ZQ_DISPID_TEST_CALL_LOG = 200;
// Test-only: with this environment variable naming a file, every control of
// the process also appends each call to it, one a line: the control's file
// name without extension, "#" and its number in this process (from 1), a
// space, then "id" or "id:detail" as the call log has it.
constexpr char ZQ_CONTROL_RECORD_VAR[] = "ZENDRAL_CONTROL_RECORD";

// A test switch of the environment: set and not "0".
bool ZQTestSwitch(const char* pszName);

class CZQDispArgs {
 public:
  explicit CZQDispArgs(const DISPPARAMS* pParams) : m_pParams(pParams) {}
  UINT Count() const { return m_pParams ? m_pParams->cArgs : 0; }
  // The argument coerced to a 32-bit integer; FALSE when missing or not a number.
  BOOL Int(UINT i, LONG* pn) const;
  // An address or handle at full width (VT_I4 or VT_I8), as the program passes it.
  BOOL Pointer(UINT i, INT_PTR* pn) const;
  // A text in code page 936; *pbNull says the BSTR was null.
  BOOL Text(UINT i, std::string* pstr, bool* pbNull = nullptr) const;
  // A by-reference argument's address (null when passed as null).
  BOOL ByRef(UINT i, void** pp) const;

 private:
  const VARIANT* Arg(UINT i) const;
  const DISPPARAMS* m_pParams;
};

// A text as a BSTR result.
HRESULT ZQReturnText(VARIANT* pResult, const std::string& strText);
HRESULT ZQReturnInt(VARIANT* pResult, LONG n);

class CZQControl : public IOleObject, public IOleInPlaceObject, public IDispatch {
 public:
  CZQControl();
  virtual ~CZQControl();
  CZQControl(const CZQControl&) = delete;
  CZQControl& operator=(const CZQControl&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                      DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                      UINT* puArgErr) override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* pClientSite) override;
  STDMETHODIMP GetClientSite(IOleClientSite** ppClientSite) override;
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD dwSaveOption) override;
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override;
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** ppDataObject) override;
  STDMETHODIMP DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent,
                      LPCRECT lprcPosRect) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) override;
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* pClsid) override;
  STDMETHODIMP GetUserType(DWORD, LPOLESTR* pszUserType) override;
  STDMETHODIMP SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
  STDMETHODIMP GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
  STDMETHODIMP Advise(IAdviseSink*, DWORD* pdwConnection) override;
  STDMETHODIMP Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** ppenumAdvise) override;
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* pdwStatus) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow / IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  STDMETHODIMP SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

 protected:
  // One dispatch call; DISP_E_MEMBERNOTFOUND for an id the control does not know.
  virtual HRESULT Call(DISPID id, WORD wFlags, const CZQDispArgs& args, VARIANT* pResult) = 0;
  // The control's window inside the container's (hidden; the container shows it).
  virtual HWND CreateControlWindow(HWND hWndParent, const RECT& rc) = 0;
  // The control's own window has gone.
  virtual void OnWindowGone() {}

  // Registers a class of this DLL whose windows lead to their CZQControl.
  static ATOM RegisterControlClass(const char* pszClassName, HBRUSH hbrBackground);
  // The window procedure of such a class calls this.
  virtual LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Appends an entry to the call log ("id" or "id:detail").
  void LogCall(DISPID id, const std::string& strDetail = std::string());

  HWND m_hWnd = nullptr;
  std::string m_strCallLog;

 private:
  // The call's line in the record file, when one is named.
  void RecordCall(const std::string& strCall) const;
  const LONG m_nInstance;
  static LRESULT CALLBACK ClassWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT ActivateInPlace(IOleClientSite* pSite, HWND hWndParent, LPCRECT lprcPosRect);

  ULONG m_cRef = 1;
  IOleClientSite* m_pClientSite = nullptr;
  IOleInPlaceSite* m_pInPlaceSite = nullptr;
  SIZEL m_extent{4000, 4000};
};

// What each control's DLL defines once.
struct ZQControlInfo {
  CLSID clsid;
  const char* pszName;  // the registered class name
  CZQControl* (*pfnCreate)();
};
extern const ZQControlInfo kZQControlInfo;

// The DLL's module handle (for window classes and resources).
HINSTANCE ZQControlModule();
// Register or unregister kZQControlInfo for this user; S_OK on success.
HRESULT ZQRegisterControl(const ZQControlInfo& info, const char* pszModulePath);
HRESULT ZQUnregisterControl(const ZQControlInfo& info);
