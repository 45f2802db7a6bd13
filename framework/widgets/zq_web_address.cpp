/*
 * Two checks without state: a case-blind scheme match whose matched length tells where the host
 * must begin, and a clamp for one extent.
 */
#include "framework/widgets/zq_web_address.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithNoCase(const std::string& s, const char* pszPrefix, size_t* pnLength) {
  size_t i = 0;
  for (; pszPrefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != pszPrefix[i])
      return false;
  *pnLength = i;
  return true;
}

}  // namespace

bool ZQIsWebAddress(const std::string& strUrl) {
  size_t n = 0;
  if (!StartsWithNoCase(strUrl, "http://", &n) && !StartsWithNoCase(strUrl, "https://", &n))
    return false;
  if (n >= strUrl.size() || strUrl[n] == '/') return false;
  for (unsigned char c : strUrl)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

int ZQClampExtent(int n, int nLimit) { return std::max(1, std::min(n, std::max(1, nLimit))); }
