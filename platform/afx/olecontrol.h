// ActiveX control containment.
//   AfxEnableControlContainer   OLE on for this thread; CreateControl refuses before it
//   COleControlSite             the container's side of one control (internal)
//   VTS_*                       parameter lists of CWnd::InvokeHelper and ON_EVENT, as
//                               MFC spells them
//
// Events: the site connects a sink to the control's outgoing dispatch interface
// (its default source, as IProvideClassInfo2 or the control's type information
// names it) through the control's connection point. Each event the control
// fires goes to the parent window's message map as AFX_WM_CONTROL_EVENT, where
// ON_EVENT entries take it; an event nobody maps is dropped.
//
// CWnd::CreateControl creates the control by its class identifier, activates
// it in place inside the parent and ties the control's own window to the CWnd,
// which from then on is an ordinary child window. Dispatch calls go through
// CWnd::InvokeHelper / SetProperty / GetProperty with MFC's conventions:
// strings are ANSI texts (code page 936) passed as BSTR, a null string stays a
// null BSTR, BOOL goes as VT_BOOL (-1 for TRUE), and a result is coerced to the
// asked type with VariantChangeType. Unlike MFC nothing is thrown: the calls
// give an HRESULT, and a CWnd without a control answers E_UNEXPECTED.
#pragma once

#include <windows.h>
// after windows.h
#include <oleauto.h>

// Argument kinds of InvokeHelper's parameter list (one byte each).
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_I8 "\x14"
#define VTS_BSTR "\x08"   // an LPCSTR argument (null gives a null BSTR)
#define VTS_BOOL "\x0B"   // a BOOL argument
#define VTS_PI2 "\x42"    // a short* argument, passed by reference
#define VTS_PI4 "\x43"    // a long* argument, passed by reference
#define VTS_PBOOL "\x4B"  // a VARIANT_BOOL* argument, passed by reference (events)
#if defined(_WIN64)
#define VTS_PTR VTS_I8  // an INT_PTR argument: addresses and handles at full width
#else
#define VTS_PTR VTS_I4
#endif

// The code page of ANSI texts crossing into and out of controls.
constexpr UINT AFX_OLE_CODEPAGE = 936;

// OLE on for the calling thread (once); FALSE when OLE cannot start.
BOOL AfxEnableControlContainer();
BOOL AfxControlContainerEnabled();
// OLE off again for the calling thread when AfxEnableControlContainer turned it on.
void AfxControlContainerTerm();

class CWnd;

// The container's side of one control: its client and in-place site, the
// control's object and dispatch interfaces. Owned by the CWnd it created.
class COleControlSite {
 public:
  // Creates and activates the control; null on failure (nothing left behind).
  static COleControlSite* Create(REFCLSID clsid, HWND hWndParent, const RECT& rect, DWORD dwStyle,
                                 UINT nID, LPCSTR pszWindowName);
  // Closes the control and drops the site's own reference.
  void Destroy();

  HWND GetControlWindow() const { return m_hWndCtrl; }
  IDispatch* GetDispatch() const { return m_pDispatch; }

  class Impl;

 private:
  explicit COleControlSite(Impl* pImpl);
  Impl* m_pImpl;
  HWND m_hWndCtrl = nullptr;
  IDispatch* m_pDispatch = nullptr;
};

// One event of a hosted control, as AFX_WM_CONTROL_EVENT carries it.
struct AFX_EVENT {
  DISPID dispid;
  DISPPARAMS* pDispParams;  // the control's, valid during the message
};

// One dispatch call on an interface: the core of CWnd::InvokeHelper.
HRESULT AfxInvokeDispatch(IDispatch* pDispatch, DISPID dwDispID, WORD wFlags, VARTYPE vtRet,
                          void* pvRet, const BYTE* pbParamInfo, va_list argList);
