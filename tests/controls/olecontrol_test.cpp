// The window layer's dispatch calls, against a recording dispatch interface:
// the argument conventions (order, BOOL, null and Chinese strings, pointer
// width, by-reference) and the coercion of results.
#include "afx/olecontrol.h"
#include "afx/cstring.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace {

// Records each call's arguments (first argument first) and answers with a set result.
class CRecordingDispatch final : public IDispatch {
 public:
  // Hands out the object without counting the reference, which fits the fixed counts below: the
  // test's stack frame owns it.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = this;
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // AddRef and Release return fixed numbers and never delete, since each test keeps its recorder
  // as a local variable.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* p) override {
    *p = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Stores the call's id, flags, named argument and argument copies, then answers with m_result
  // and m_hrAnswer, which a test sets beforehand. Each call overwrites the record of the one
  // before, so a test checks it before calling again.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* p, VARIANT* pResult,
                      EXCEPINFO*, UINT*) override {
    m_id = id;
    m_wFlags = wFlags;
    m_nNamed = p->cNamedArgs;
    m_namedId = p->cNamedArgs ? p->rgdispidNamedArgs[0] : 0;
    m_args.clear();
    m_nullBstr.clear();
    // IDispatch passes arguments last first, so walking down from cArgs puts them back in calling
    // order. With seven arguments, rgvarg[6] becomes m_args[0].
    for (UINT i = p->cArgs; i-- > 0;) {
      VARIANT v;
      ::VariantInit(&v);
      ::VariantCopy(&v, &p->rgvarg[i]);  // a copy makes a null BSTR empty: noted first
      m_nullBstr.push_back(p->rgvarg[i].vt == VT_BSTR && !p->rgvarg[i].bstrVal);
      m_args.push_back(v);
    }
    // The caller gets its own copy to clear, so m_result stays with the test and can answer
    // several calls.
    if (pResult) ::VariantCopy(pResult, &m_result);
    return m_hrAnswer;
  }

  DISPID m_id = 0;
  WORD m_wFlags = 0;
  UINT m_nNamed = 0;
  DISPID m_namedId = 0;
  // Copies of the last call's arguments. VARIANT has no destructor, so a test that passes strings
  // clears them itself.
  std::vector<VARIANT> m_args;
  std::vector<bool> m_nullBstr;
  VARIANT m_result{};
  HRESULT m_hrAnswer = S_OK;
};

// Turns a variable argument list into the va_list that AfxInvokeDispatch takes. A null pbParams
// means the call has no arguments.
HRESULT Invoke(IDispatch* p, DISPID id, WORD wFlags, VARTYPE vtRet, void* pvRet,
               const BYTE* pbParams, ...) {
  va_list args;
  va_start(args, pbParams);
  HRESULT hr = AfxInvokeDispatch(p, id, wFlags, vtRet, pvRet, pbParams, args);
  va_end(args);
  return hr;
}

// A null BSTR is spelled out because a wstring may not be built from a null pointer.
std::wstring Wide(const VARIANT& v) { return v.bstrVal ? std::wstring(v.bstrVal) : L"(null)"; }

}  // namespace

TEST(DispatchCall, Arguments_GoFirstToLastWithMfcConventions) {
  CRecordingDispatch d;
  // The VTS_ literals join into one byte string that gives the kind of each argument in order, so
  // this list and the values passed below must match one for one.
  static const BYTE params[] = VTS_I2 VTS_I4 VTS_BOOL VTS_BOOL VTS_BSTR VTS_BSTR VTS_PTR;
  int nMarker = 0;
  // The values are picked to show conversion mistakes: 70000 does not fit in 16 bits, and TRUE is
  // 1 but has to arrive as -1. The casts matter because an ellipsis does no conversion to a
  // parameter type.
  ASSERT_EQ(S_OK, Invoke(&d, 47, DISPATCH_METHOD, VT_EMPTY, nullptr, params, short(-2), 70000L,
                         TRUE, FALSE, "用户名", static_cast<const char*>(nullptr),
                         reinterpret_cast<INT_PTR>(&nMarker)));
  EXPECT_EQ(47, d.m_id);
  ASSERT_EQ(7u, d.m_args.size());
  EXPECT_EQ(VT_I2, d.m_args[0].vt);
  EXPECT_EQ(-2, d.m_args[0].iVal);
  EXPECT_EQ(VT_I4, d.m_args[1].vt);
  EXPECT_EQ(70000, d.m_args[1].lVal);
  EXPECT_EQ(VT_BOOL, d.m_args[2].vt);
  EXPECT_EQ(-1, d.m_args[2].boolVal);  // VARIANT_TRUE
  EXPECT_EQ(0, d.m_args[3].boolVal);
  EXPECT_EQ(VT_BSTR, d.m_args[4].vt);
  EXPECT_EQ(L"\u7528\u6237\u540d", Wide(d.m_args[4]));  // from code page 936
  EXPECT_EQ(VT_BSTR, d.m_args[5].vt);
  EXPECT_TRUE(d.m_nullBstr[5]);  // a null string stays a null BSTR
  EXPECT_FALSE(d.m_nullBstr[4]);
  // Addresses at full width on both builds.
  EXPECT_EQ(sizeof(void*) == 8 ? VT_I8 : VT_I4, d.m_args[6].vt);
  INT_PTR address = sizeof(void*) == 8 ? INT_PTR(d.m_args[6].llVal) : INT_PTR(d.m_args[6].lVal);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(&nMarker), address);
  for (VARIANT& v : d.m_args) ::VariantClear(&v);
}

TEST(DispatchCall, ByReference_PassesTheAddressAndNullStaysNull) {
  CRecordingDispatch d;
  static const BYTE params[] = VTS_PI2 VTS_PI4;
  LONG n = 5;
  // Copying a VT_BYREF variant copies only the pointer, so the recorder still holds the caller's
  // own addresses to compare.
  ASSERT_EQ(S_OK, Invoke(&d, 10, DISPATCH_METHOD, VT_EMPTY, nullptr, params,
                         static_cast<short*>(nullptr), &n));
  EXPECT_EQ(VT_BYREF | VT_I2, d.m_args[0].vt);
  EXPECT_EQ(nullptr, d.m_args[0].piVal);
  EXPECT_EQ(VT_BYREF | VT_I4, d.m_args[1].vt);
  EXPECT_EQ(&n, d.m_args[1].plVal);
}

TEST(DispatchCall, Results_AreCoercedToTheAskedType) {
  CRecordingDispatch d;
  // One string answer serves two requests: "1200" becomes the number 1200 for VT_I4 and, being
  // nonzero, TRUE for VT_BOOL.
  d.m_result.vt = VT_BSTR;
  d.m_result.bstrVal = ::SysAllocString(L"1200");
  LONG n = 0;
  EXPECT_EQ(S_OK, Invoke(&d, 73, DISPATCH_METHOD, VT_I4, &n, nullptr));
  EXPECT_EQ(1200, n);
  BOOL b = FALSE;
  EXPECT_EQ(S_OK, Invoke(&d, 56, DISPATCH_METHOD, VT_BOOL, &b, nullptr));
  EXPECT_TRUE(b);
  CString str;
  ::VariantClear(&d.m_result);
  d.m_result.vt = VT_I4;
  d.m_result.lVal = -7;
  EXPECT_EQ(S_OK, Invoke(&d, 1, DISPATCH_METHOD, VT_BSTR, &str, nullptr));
  EXPECT_STREQ("-7", str.GetString());
  // A result that cannot be coerced leaves the caller's value alone.
  ::VariantClear(&d.m_result);
  d.m_result.vt = VT_BSTR;
  d.m_result.bstrVal = ::SysAllocString(L"not a number");
  // 99 is a marker: it shows whether the failed conversion wrote to the output.
  n = 99;
  EXPECT_TRUE(FAILED(Invoke(&d, 73, DISPATCH_METHOD, VT_I4, &n, nullptr)));
  EXPECT_EQ(99, n);
  ::VariantClear(&d.m_result);
}

TEST(DispatchCall, PropertyPut_NamesTheValueAsThePutArgument) {
  CRecordingDispatch d;
  static const BYTE params[] = VTS_I2;
  // A property put has to name its value with DISPID_PROPERTYPUT, although the caller passes it
  // like an ordinary argument.
  ASSERT_EQ(S_OK, Invoke(&d, 19, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, short(5000)));
  EXPECT_EQ(DISPATCH_PROPERTYPUT, d.m_wFlags);
  EXPECT_EQ(1u, d.m_nNamed);
  EXPECT_EQ(DISPID_PROPERTYPUT, d.m_namedId);
}

TEST(DispatchCall, FailuresAndBadKinds_ComeBackAsHresults) {
  CRecordingDispatch d;
  d.m_hrAnswer = DISP_E_MEMBERNOTFOUND;
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, Invoke(&d, 99, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr));
  static const BYTE bad[] = "\x0C";  // VT_VARIANT: not a kind the wrappers pass
  // The call above left 99 here, so the id is reset for the check that Invoke was not reached.
  d.m_id = 0;
  EXPECT_EQ(E_INVALIDARG, Invoke(&d, 5, DISPATCH_METHOD, VT_EMPTY, nullptr, bad, 1));
  EXPECT_EQ(0, d.m_id);  // nothing was called
  EXPECT_EQ(E_UNEXPECTED, Invoke(nullptr, 5, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr));
}
