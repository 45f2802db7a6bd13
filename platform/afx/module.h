// The module state: which module the program's resources come from.
// A DLL built on this layer switches to its own resources while an export
// runs (AFX_MANAGE_STATE), as an MFC regular library does.
#pragma once

#include <windows.h>

HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE hInst);
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hRes);
// The module that holds a resource: the resource module first, then the program.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);

// Switches the resource and instance handles for a scope and puts them back.
class CAfxResourceScope {
 public:
  explicit CAfxResourceScope(HINSTANCE hModule);
  ~CAfxResourceScope();
  CAfxResourceScope(const CAfxResourceScope&) = delete;
  CAfxResourceScope& operator=(const CAfxResourceScope&) = delete;

 private:
  HINSTANCE m_hOldResource;
  HINSTANCE m_hOldInstance;
};

// The module this code is linked into (the .exe or the .dll).
HINSTANCE AfxThisModule();

#define AFX_MANAGE_STATE_THIS_MODULE() CAfxResourceScope _afxResourceScope(AfxThisModule())
