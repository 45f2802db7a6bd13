// codecvt.dll: texts between code pages, through UTF-16.
#include "outside/zq_outside_api.h"

#include <cstring>
#include <vector>

namespace {

// Code pages for which WideCharToMultiByte takes no replacement character.
bool TakesNoDefaultChar(UINT cp) {
  return cp == CP_UTF7 || cp == CP_UTF8 || cp == 42 || cp == 54936 ||
         (cp >= 50220 && cp <= 50229) || (cp >= 57002 && cp <= 57011);
}

// Converts nLength bytes; the result's length, or -1 when it cannot be made or
// would need more than nCapacity bytes.
int Convert(const char* pSource, int nLength, char* pDest, int nCapacity, UINT nFrom, UINT nTo,
            char chDefault) {
  // Zero bytes are answered here because MultiByteToWideChar returns 0 for an empty input, which
  // the check below would take for a failure.
  if (nLength == 0) return 0;
  int wide = ::MultiByteToWideChar(nFrom, 0, pSource, nLength, nullptr, 0);
  if (wide <= 0) return -1;
  std::vector<wchar_t> w(static_cast<size_t>(wide));
  // The second call must yield the count that the first one sized w for, otherwise the text is
  // given up.
  if (::MultiByteToWideChar(nFrom, 0, pSource, nLength, w.data(), wide) != wide) return -1;
  const char defaultChar[2] = {chDefault, '\0'};
  // For these target pages a non-null default character makes the call below fail, so nullptr is
  // passed and chDefault has no effect.
  const char* pDefault = TakesNoDefaultChar(nTo) ? nullptr : defaultChar;
  // Sizing first means that a result too large for nCapacity is refused before a byte of pDest is
  // written.
  int need = ::WideCharToMultiByte(nTo, 0, w.data(), wide, nullptr, 0, pDefault, nullptr);
  if (need <= 0 || need > nCapacity) return -1;
  return ::WideCharToMultiByte(nTo, 0, w.data(), wide, pDest, nCapacity, pDefault, nullptr) == need
             ? need
             : -1;
}

}  // namespace

extern "C" {

int ZQ_OUTSIDE_CALL TranStrCodePage(const char* pszSource, char* pszDest, UINT nFromCodePage,
                                    UINT nToCodePage, UINT nDefaultChars) {
  if (!pszSource || !pszDest) return -1;
  const size_t n = std::strlen(pszSource);
  // The limit keeps int(n) * 4 within an int: 0x1FFFFFFF * 4 is 0x7FFFFFFC.
  if (n > 0x1FFFFFFF) {
    pszDest[0] = '\0';
    return -1;
  }
  // The destination holds 4 x the source's length and its NUL.
  int r = Convert(pszSource, int(n), pszDest, int(n) * 4, nFromCodePage, nToCodePage,
                  char(nDefaultChars & 0xFF));
  // Convert adds no NUL, so it is set here; with r at 0 or -1 the destination becomes an empty
  // text.
  pszDest[r > 0 ? r : 0] = '\0';
  return r;
}

int ZQ_OUTSIDE_CALL TranCodePage(const char* pSource, int nLength, char* pDest, int nCapacity,
                                 UINT nFromCodePage, UINT nToCodePage) {
  if (!pSource || !pDest || nLength < 0 || nCapacity < 0) return -1;
  // The result is a bare byte count: no NUL is appended, and pDest need not have room for one.
  return Convert(pSource, nLength, pDest, nCapacity, nFromCodePage, nToCodePage, '?');
}

int ZQ_OUTSIDE_CALL TranDatCodePage(char* pBuffer, int nLength, int nCapacity, UINT nFromCodePage,
                                    UINT nToCodePage) {
  // Capacity below length is refused, which also rules out a negative capacity.
  if (!pBuffer || nLength < 0 || nCapacity < nLength) return -1;
  std::vector<char> out(size_t(nCapacity) + 1);
  int r = Convert(pBuffer, nLength, out.data(), nCapacity, nFromCodePage, nToCodePage, '?');
  // The copy back happens after a successful conversion, so on -1 the caller's buffer still holds
  // its old bytes.
  if (r > 0) std::memcpy(pBuffer, out.data(), size_t(r));
  return r;
}

}  // extern "C"

ZQ_CHECK_EXPORT(TranStrCodePage);
ZQ_CHECK_EXPORT(TranCodePage);
ZQ_CHECK_EXPORT(TranDatCodePage);

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
