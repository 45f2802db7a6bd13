/*
 * Handles text in code page 936, where a character takes one or two bytes and the second can look
 * like a letter or a backslash. Copying, lower-casing, path and ellipsis functions therefore step
 * by whole characters from the start of the text. The number parsers for lists, versions and theme
 * values mostly rest on ZQAtol, which clamps instead of overflowing. The functions keep no state
 * between calls, and most accept a null text.
 */
#include "framework/services/zq_text_utils.h"

#include "afx/cstring.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

bool IsLead(char c) { return afx::IsLeadByte936(static_cast<unsigned char>(c)); }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the character at p: 2 for a whole double-byte character, else 1.
size_t CharLength(const char* p) { return (IsLead(p[0]) && p[1] != '\0') ? 2 : 1; }

}  // namespace

// With a limit of 3 and two double-byte characters the result is 2, as the second would be split.
size_t ZQMbcsPrefixLength(const char* psz, size_t nMaxBytes) {
  if (!psz) return 0;
  size_t i = 0;
  while (i < nMaxBytes && psz[i] != '\0') {
    if (IsLead(psz[i])) {
      // A lead byte counts only with its trail byte inside the limit.
      if (i + 2 > nMaxBytes || psz[i + 1] == '\0') break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

// nSize counts the closing zero. A null source gives an empty text, and memmove allows both texts
// to overlap.
size_t ZQCopyText(char* pszDest, size_t nSize, const char* pszSrc) {
  if (!pszDest || nSize == 0) return 0;
  size_t n = ZQMbcsPrefixLength(pszSrc, nSize - 1);
  if (n) std::memmove(pszDest, pszSrc, n);
  pszDest[n] = '\0';
  return n;
}

// Null counts as empty. Only ASCII letters are folded, and the sign gives the order: "Ab" against
// "aC" compares 'b' with 'c' and returns -1.
int ZQCompareNoCase(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;;) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (IsLead(*a) && a[1] != '\0' && ca == cb) {
      // Both start the same double-byte character: its trail byte is no letter.
      if (a[1] != b[1]) return static_cast<unsigned char>(a[1]) - static_cast<unsigned char>(b[1]);
      a += 2;
      b += 2;
      continue;
    }
    int la = static_cast<unsigned char>(LowerAscii(*a)),
        lb = static_cast<unsigned char>(LowerAscii(*b));
    if (la != lb || la == 0) return la - lb;
    ++a;
    ++b;
  }
}

void ZQMakeLower(char* psz) {
  if (!psz) return;
  while (*psz) {
    size_t n = CharLength(psz);
    // Trail bytes can fall in the range 'A' to 'Z'; changing one would turn its character into
    // another.
    if (n == 1) *psz = LowerAscii(*psz);
    psz += n;
  }
}

int32_t ZQAtol(const char* psz) {
  if (!psz) return 0;
  while (IsBlank(*psz)) ++psz;
  bool negative = false;
  if (*psz == '+' || *psz == '-') negative = *psz++ == '-';
  long long v = 0;
  while (IsDigit(*psz)) {
    // Once v passes this bound further digits are dropped. It is then far beyond 32 bits, so the
    // clamp below still gives the right limit.
    if (v <= LLONG_MAX / 100) v = v * 10 + (*psz - '0');
    ++psz;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Hex is recognised only at the very start, without blanks or sign. "0x1F" gives 31; beyond eight
// digits only the last eight count, and "0xFFFFFFFF" gives -1. Anything else is read as decimal.
int ParseIntHexOrDec(const char* pszText) {
  if (!pszText) return 0;
  if (pszText[0] == '0' && (pszText[1] == 'x' || pszText[1] == 'X')) {
    uint32_t v = 0;
    for (const char* p = pszText + 2;; ++p) {
      int d;
      if (*p >= '0' && *p <= '9')
        d = *p - '0';
      else if (*p >= 'a' && *p <= 'f')
        d = *p - 'a' + 10;
      else if (*p >= 'A' && *p <= 'F')
        d = *p - 'A' + 10;
      else
        break;
      v = (v << 4) | uint32_t(d);
    }
    return static_cast<int>(v);
  }
  return ZQAtol(pszText);
}

// Call again with the returned pointer until it is null. For "10, 20" the first call gives 10 and
// points at "20", the second gives 20 and points at the closing zero, the third returns null and
// leaves *pnValue alone.
const char* NextListInt(const char* pszText, int* pnValue) {
  if (!pszText || !*pszText) return nullptr;
  const char* p = pszText;
  while (*p == ' ' || *p == ',') ++p;
  // Nothing but separators left: no number, so no position to go on from.
  if (!*p) return nullptr;
  if (pnValue) *pnValue = ZQAtol(p);
  while (*p && *p != ' ' && *p != ',') ++p;
  while (*p == ' ' || *p == ',') ++p;
  return p;
}

void ParseVersion4(const char* pszText, WORD awParts[4]) {
  for (int i = 0; i < 4; ++i) awParts[i] = 0;
  if (!pszText) return;
  char buf[64];
  ZQCopyText(buf, sizeof buf, pszText);
  // One dot anywhere makes the dot the separator; otherwise it is the comma. Missing parts stay 0,
  // so "5,1" gives 5, 1, 0, 0.
  const char sep = std::strchr(buf, '.') ? '.' : ',';
  char* p = buf;
  for (int i = 0; i < 4; ++i) {
    char* next = std::strchr(p, sep);
    if (next) *next = '\0';
    awParts[i] = static_cast<WORD>(ZQAtol(p));
    if (!next) break;
    p = next + 1;
  }
}

// Skips a prefix up to the first digit or comma, then packs up to four dotted parts, the first in
// the top byte: "v1.5" gives 0x01050000. A comma before any digit gives 0.
DWORD PackDottedVersion(const char* pszText) {
  if (!pszText) return 0;
  const char* p = pszText;
  while (*p && !IsDigit(*p) && *p != ',') ++p;
  uint32_t parts[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    uint32_t v = 0;
    while (IsDigit(*p)) v = (v * 10 + uint32_t(*p++ - '0')) & 0xFF;
    parts[i] = v;
    if (*p != '.') break;
    ++p;
  }
  return (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
}

std::string ZQFormatFullVersion(DWORD dwMS, DWORD dwLS) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d.%02d.%d.%d", int(dwMS >> 16), int(dwMS & 0xFFFF),
                int(dwLS >> 16), int(dwLS & 0xFFFF));
  return buf;
}

std::string ZQFormatShortVersion(DWORD dwMS, DWORD dwLS) {
  char suffix[32] = "";
  // A low word of 255 means no suffix. Otherwise 0x00010005 with a low word of 3 gives "1.05
  // Beta3"; the high word of dwLS isn't shown.
  if ((dwLS & 0xFFFF) != 255) std::snprintf(suffix, sizeof suffix, " Beta%d", int(dwLS & 0xFFFF));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d.%02d%s", int(dwMS >> 16), int(dwMS & 0xFFFF), suffix);
  return buf;
}

// Case matters, and other text may stand between the two parts: "Game" matches both "GameResource"
// and "GameTwoResource".
bool ZQInternalNameMatches(const char* pszProgram, const char* pszLibrary) {
  if (!pszProgram || !pszLibrary) return false;
  static const char kEnd[] = "Resource";
  const size_t nProgram = std::strlen(pszProgram), nLibrary = std::strlen(pszLibrary);
  const size_t nEnd = sizeof kEnd - 1;
  if (nLibrary < nProgram || nLibrary < nEnd) return false;
  return std::strncmp(pszLibrary, pszProgram, nProgram) == 0 &&
         std::strcmp(pszLibrary + nLibrary - nEnd, kEnd) == 0;
}

const char* FindNoCase(const char* pszText, const char* pszPart) {
  if (!pszText || !pszPart) return nullptr;
  char text[1024], part[1024];
  ZQCopyText(text, sizeof text, pszText);
  ZQCopyText(part, sizeof part, pszPart);
  ZQMakeLower(text);
  ZQMakeLower(part);
  const char* hit = std::strstr(text, part);
  // Lower-casing keeps the length, so the offset in the copy holds in the original. Only the first
  // 1023 bytes are searched.
  return hit ? pszText + (hit - text) : nullptr;
}

// Finds the last match starting at or before nStart; -1 means from the end. It walks forward and
// keeps the latest hit, because character borders can't be told reliably going backwards. In
// "a\b\c" a backslash is found at 3, or at 1 with nStart 2.
int ReverseFindText(const char* pszText, const char* pszPattern, int nStart) {
  if (!pszText || !pszPattern || !*pszText || !*pszPattern) return -1;
  const size_t nText = std::strlen(pszText), nPattern = std::strlen(pszPattern);
  if (nText > size_t(INT_MAX)) return -1;
  if (nStart < -1) return -1;
  size_t start = size_t(nStart);
  if (nStart == -1 || start >= nText) start = nText - 1;
  // Position 0 is examined too: a pattern at the very start is a match like any other.
  // Only character starts are: a trail byte that looks like the pattern is none.
  int found = -1;
  for (size_t pos = 0; pos <= start; pos += CharLength(pszText + pos)) {
    if (pos + nPattern <= nText && std::memcmp(pszText + pos, pszPattern, nPattern) == 0)
      found = int(pos);
  }
  return found;
}

// Cuts in place, and the separator goes too: "C:\dir\x" becomes "C:\dir", and "C:\x" becomes "C:".
// Without a separator the text stays as it is.
int CutLastPathPart(char* pszPath) {
  if (!pszPath) return 0;
  char* last = nullptr;
  for (char* p = pszPath; *p; p += CharLength(p)) {
    if (*p == '\\' || *p == ':') last = p;
  }
  if (!last) return 0;
  *last = '\0';
  return 1;
}

bool ZQIsPlainFolderName(const char* pszName) {
  if (!pszName || !*pszName) return false;
  // Two dots are refused anywhere in the name, so "a..b" fails as well.
  if (std::strcmp(pszName, ".") == 0 || std::strstr(pszName, "..")) return false;
  for (const char* p = pszName; *p; p += CharLength(p)) {
    if (*p == '\\' || *p == '/' || *p == ':') return false;
  }
  return true;
}

std::string ZQP80IniPathFromFolder(const char* pszProgramFolder) {
  if (!pszProgramFolder || !*pszProgramFolder) return std::string();
  std::string lower(pszProgramFolder);
  ZQMakeLower(&lower[0]);
  // Cuts before the last "\share", or else before the last backslash. Both "C:\Game\Share\Bin" and
  // "C:\Game\Bin" give "c:\game\Share\LangRsc.ini"; the kept part stays lower-case.
  int cut = ReverseFindText(lower.c_str(), "\\share", -1);
  if (cut < 0) cut = ReverseFindText(lower.c_str(), "\\", -1);
  if (cut < 0) return std::string();
  return lower.substr(0, size_t(cut)) + "\\Share\\LangRsc.ini";
}

int ZQThemeColorFromText(const char* pszValue, int nDefault) {
  if (!pszValue || !*pszValue) return nDefault;
  if (pszValue[1] == '\0') return ZQAtol(pszValue);
  const char* c1 = std::strchr(pszValue, ',');
  if (!c1) {
    // 0xRRGGBB as written in the theme, turned into a Windows colour.
    uint32_t n = static_cast<uint32_t>(ParseIntHexOrDec(pszValue));
    // Swaps the outer bytes: 0x112233 becomes 0x332211.
    return static_cast<int>((n & 0xFF) * 65536u + (n & 0xFF00u) + (n >> 16));
  }
  uint32_t first = uint32_t(ZQAtol(pszValue)), second = uint32_t(ZQAtol(c1 + 1));
  const char* c2 = std::strchr(c1 + 1, ',');
  // Two numbers fill the low two bytes: "10,3" gives 10 + 3 * 256 = 778.
  if (!c2) return static_cast<int>(first + second * 256u);
  uint32_t third = uint32_t(ZQAtol(c2 + 1));
  return static_cast<int>(first + second * 256u + third * 65536u);
}

// A value that isn't there leaves its output untouched, so the caller can set defaults first: "5"
// changes only the first.
void ZQThemePairFromText(const char* pszValue, int* pnFirst, int* pnSecond) {
  if (!pszValue || !*pszValue) return;
  const char* c1 = std::strchr(pszValue, ',');
  if (pnFirst) *pnFirst = ZQAtol(pszValue);
  if (c1 && pnSecond) *pnSecond = ZQAtol(c1 + 1);
}

size_t ZQEllipsisKeepLength(const char* pszText, size_t nLength, int nWidth, int nExtra,
                            ZQMeasureTextFn pfnMeasure, void* pContext, bool* pbShortened) {
  if (pbShortened) *pbShortened = false;
  if (!pszText || nLength == 0) return 0;
  if (nLength > size_t(INT_MAX)) nLength = 1023;
  if (pfnMeasure(pContext, pszText, int(nLength)) + nExtra <= nWidth) return nLength;
  if (pbShortened) *pbShortened = true;
  // Only the lengths that leave room for "..." and the zero are candidates.
  const size_t n =
      ZQMbcsPrefixLength(pszText, nLength < ZQ_ELLIPSIS_MAX_KEEP ? nLength : ZQ_ELLIPSIS_MAX_KEEP);
  const int dots = pfnMeasure(pContext, "...", 3);
  // Character boundaries, walked from the start so that a cut never splits one.
  size_t first = CharLength(pszText);
  if (first > n) first = n;
  // At least the first character is kept where the limit allows, even if it doesn't fit with the
  // dots.
  size_t best = first;
  for (size_t i = first; i <= n;) {
    // With characters 10 wide, dots 30, nExtra 0 and nWidth 100, a text of 12 characters keeps 7,
    // as 70 + 30 just fits. The first length too wide ends the search.
    if (pfnMeasure(pContext, pszText, int(i)) + dots + nExtra <= nWidth)
      best = i;
    else
      break;
    i += CharLength(pszText + i);
  }
  return best;
}
