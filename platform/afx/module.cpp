/*
 * Resolves the module that supplies resources through two process-wide handles: an unset resource
 * handle falls back to the instance handle, and that to the module containing this code. A scope
 * object swaps both and restores them.
 */
#include "afx/module.h"

namespace {
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;
}  // namespace

HINSTANCE AfxThisModule() {
  HMODULE h = nullptr;
  ::GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&AfxThisModule), &h);
  return h;
}

HINSTANCE AfxGetInstanceHandle() { return g_hInstance ? g_hInstance : AfxThisModule(); }
void AfxSetInstanceHandle(HINSTANCE hInst) { g_hInstance = hInst; }
HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE hRes) { g_hResource = hRes; }

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
  HINSTANCE hRes = AfxGetResourceHandle();
  if (::FindResourceA(hRes, lpszName, lpszType)) return hRes;
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (hInst != hRes && ::FindResourceA(hInst, lpszName, lpszType)) return hInst;
  // Found in neither: the resource module is returned, not null, so a result does not prove the
  // resource exists.
  return hRes;
}

// Saves the raw globals, not the getters' answers, so an unset handle is restored as unset.
CAfxResourceScope::CAfxResourceScope(HINSTANCE hModule)
    : m_hOldResource(g_hResource), m_hOldInstance(g_hInstance) {
  g_hResource = hModule;
  g_hInstance = hModule;
}

CAfxResourceScope::~CAfxResourceScope() {
  g_hResource = m_hOldResource;
  g_hInstance = m_hOldInstance;
}
