#include "afx/cstring.h"
#include "afx/module.h"

#include <windows.h>

BOOL CString::LoadString(UINT nID) {
  // LoadStringA gives the text in the ANSI code page; grow until it fits.
  HINSTANCE hRes = AfxFindResourceHandle(MAKEINTRESOURCEA((nID >> 4) + 1), MAKEINTRESOURCEA(6));
  for (int size = 256; size <= 65536; size *= 4) {
    std::string buf(size_t(size), '\0');
    int n = ::LoadStringA(hRes, nID, &buf[0], size);
    if (n <= 0) {
      Empty();
      return FALSE;
    }
    if (n < size - 2) {
      buf.resize(size_t(n));
      *this = CString(buf);
      return TRUE;
    }
  }
  return FALSE;
}
