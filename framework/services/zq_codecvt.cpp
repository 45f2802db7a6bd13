/*
 * Holds the program's code page and converts text through an optional library. LoadCodeConverter
 * sets the page and binds the library; before that the page is 0. ZQTranStrCodePage converts into
 * a scratch buffer large enough for the raw export, then cuts the result to the caller's buffer at
 * a character boundary.
 */
#include "framework/services/zq_codecvt.h"

#include "framework/services/zq_outside_libs.h"
#include "framework/services/zq_text_utils.h"

#include "afx/cstring.h"

#include <cstring>
#include <vector>

namespace {

UINT g_nProgramCodePage = 0;

// The longest prefix of at most nMax bytes that ends on a character boundary
// of the code page.
size_t WholeCharacters(const char* p, size_t nMax, UINT nCodePage) {
  size_t n = 0;
  while (n < nMax && p[n]) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(p[n]);
    if (nCodePage == CP_UTF8) {
      // The lead byte alone decides the length. A stray continuation byte counts as one, so the
      // scan still advances over malformed text.
      len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    } else if (::IsDBCSLeadByteEx(nCodePage, c)) {
      len = 2;
    }
    // With nMax 3 and two double-byte characters, the second would need bytes 2 and 3, so the cut
    // is at 2.
    if (n + len > nMax) break;
    size_t k = 1;
    while (k < len && p[n + k]) ++k;
    if (k < len) break;  // the text ends inside the character
    n += len;
  }
  return n;
}

int CopyCut(const char* pszSource, char* pszDest, int nDestSize, UINT nCodePage) {
  size_t n = WholeCharacters(pszSource, size_t(nDestSize - 1), nCodePage);
  // memmove, because in the unconverted case source and destination may be the same buffer.
  std::memmove(pszDest, pszSource, n);
  pszDest[n] = '\0';
  return int(n);
}

}  // namespace

BOOL LoadCodeConverter() {
  CString page;
  // The code page is the resource library's in use: one that names none leaves none.
  g_nProgramCodePage = 0;
  if (!page.LoadString(29936) || page.IsEmpty()) return FALSE;
  g_nProgramCodePage = UINT(ZQAtol(page));
  return ZQCodecvtLibrary().Bind();
}

BOOL ZQIsCodeConverterBound() { return ZQCodecvtLibrary().IsBound(); }

UINT ZQGetProgramCodePage() { return g_nProgramCodePage; }

PFN_TranStrCodePage ZQGetTranStrCodePage() {
  return ZQCodecvtLibrary().Get<PFN_TranStrCodePage>(kCvtTranStrCodePage);
}

int ZQTranStrCodePage(const char* pszSource, char* pszDest, int nDestSize, UINT nFromCodePage,
                      UINT nToCodePage) {
  if (!pszDest || nDestSize <= 0) return 0;
  if (!pszSource) {
    pszDest[0] = '\0';
    return 0;
  }
  PFN_TranStrCodePage fn = ZQGetTranStrCodePage();
  if (fn) {
    const size_t n = std::strlen(pszSource);
    std::vector<char> out(n * 4 + 1);
    // A negative result falls through to the plain copy.
    if (fn(pszSource, out.data(), nFromCodePage, nToCodePage, 0x5F5F) >= 0)
      return CopyCut(out.data(), pszDest, nDestSize, nToCodePage);
  }
  // The text is still in the source code page here, so its boundaries are judged by that page.
  return CopyCut(pszSource, pszDest, nDestSize, nFromCodePage);
}
