/*
 * Turns the text of theme values into numbers, colours, points, image descriptions and paths, with
 * no state kept between calls. Numbers go through ScanInt, which moves its cursor only on success,
 * so the colour and point parsers can chain it and stop at the first part that does not fit. Image
 * descriptions are first cut at commas and then read field by field. ODIniKeyIsEmpty works on raw
 * ini text instead, line by line.
 */
#include "odctrl/od_theme_values.h"

#include <cstring>
#include <vector>

namespace {

// Compares bytes directly, so the result does not depend on the locale, and a negative char, as in
// Chinese text, is simply no blank.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One "%d" conversion starting at p: blanks, a sign, at least one digit.
// Advances p past what it read; false when no digit was there.
bool ScanInt(const char*& p, const char* end, int* pnValue) {
  const char* q = p;
  while (q < end && IsBlank(*q)) ++q;
  bool bNegative = false;
  if (q < end && (*q == '+' || *q == '-')) {
    bNegative = *q == '-';
    ++q;
  }
  if (q >= end || !IsDigit(*q)) return false;
  // Unsigned arithmetic wraps by rule, where signed overflow would be undefined: "4294967297" ends
  // as 1.
  uint32_t u = 0;
  while (q < end && IsDigit(*q)) u = u * 10u + uint32_t(*q++ - '0');
  // Above 0x7FFFFFFF the next step takes off 2^32 to get the signed value: "-5" is 4294967291 here
  // and becomes -5.
  if (bNegative) u = 0u - u;
  *pnValue = int(int64_t(u) - (u > 0x7FFFFFFFu ? int64_t(1) << 32 : 0));
  p = q;
  return true;
}

// The value as the 256-byte read buffer holds it.
const char* CutEnd(const char* pszText) {
  // Characters past the limit are ignored, so a number that crosses it loses its last digits.
  const size_t n = strnlen(pszText, OD_THEME_VALUE_MAX);
  return pszText + n;
}

}  // namespace

int ODAtoi(const char* pszText) {
  if (!pszText) return 0;
  const char* p = pszText;
  int n = 0;
  return ScanInt(p, p + std::strlen(p), &n) ? n : 0;
}

COLORREF ODParseColor(const char* pszText) {
  int rgb[3] = {0, 0, 0};
  if (pszText) {
    const char* p = pszText;
    const char* end = CutEnd(pszText);
    // A component needs its '#' right after the digits before it, and the first misfit leaves the
    // rest at 0. "#255#128#0" gives 0x000080FF, as red is the low byte; "#10 #20" gives red 10
    // alone.
    for (int& c : rgb) {
      if (p >= end || *p != '#') break;
      ++p;
      if (!ScanInt(p, end, &c)) break;
    }
  }
  return ODMakeColor(unsigned(rgb[0]), unsigned(rgb[1]), unsigned(rgb[2]));
}

int ODParseValue(const char* pszText, int nDefault) {
  if (!pszText || !*pszText) return nDefault;
  // Only a '#' in the very first place makes a colour; with a blank before it the text goes to the
  // number scan and gives 0.
  if (*pszText == '#') return int(ODParseColor(pszText));
  const char* p = pszText;
  int n = 0;
  return ScanInt(p, CutEnd(pszText), &n) ? n : 0;
}

BOOL ODParsePoint(const char* pszText, int* pnX, int* pnY) {
  if (!pszText || !*pszText) return FALSE;
  int x = 0, y = 0;
  const char* p = pszText;
  const char* end = CutEnd(pszText);
  if (p < end && *p == '(') {
    ++p;
    // The closing bracket is not checked. "(10,20" gives 10 and 20, "(10;20)" gives 10 and 0, and
    // "10,20" without its bracket gives 0 and 0, still with TRUE.
    if (ScanInt(p, end, &x) && p < end && *p == ',') {
      ++p;
      ScanInt(p, end, &y);
    }
  }
  *pnX = x;
  *pnY = y;
  return TRUE;
}

int ODSplitString(char cSep, const char* pszText, int nMax, char* const* ppszFields,
                  size_t cbField) {
  if (nMax <= 0 || !pszText) return 0;
  int nPieces = 0;
  const char* p = pszText;
  for (;;) {
    const char* q = std::strchr(p, cSep);
    const size_t n = q ? size_t(q - p) : std::strlen(p);
    // Pieces past nMax or with a null buffer are counted but not copied. "a,,b" counts 3 with an
    // empty middle piece, and an empty text counts 1.
    if (nPieces < nMax && ppszFields && ppszFields[nPieces] && cbField > 0) {
      const size_t nCopy = n < cbField - 1 ? n : cbField - 1;
      std::memcpy(ppszFields[nPieces], p, nCopy);
      ppszFields[nPieces][nCopy] = '\0';
    }
    ++nPieces;
    if (!q) break;
    p = q + 1;
  }
  return nPieces;
}

BOOL ODParseImageSpec(const char* pszSpec, ODImageSpec* pSpec) {
  *pSpec = ODImageSpec();
  if (!pszSpec || !*pszSpec) return FALSE;
  std::vector<char> store(OD_SPEC_MAX_FIELDS * OD_SPEC_FIELD_SIZE, '\0');
  char* fields[OD_SPEC_MAX_FIELDS];
  for (int i = 0; i < OD_SPEC_MAX_FIELDS; ++i) fields[i] = &store[size_t(i) * OD_SPEC_FIELD_SIZE];
  const int nPieces = ODSplitString(',', pszSpec, OD_SPEC_MAX_FIELDS, fields, OD_SPEC_FIELD_SIZE);
  if (nPieces < 2) return FALSE;
  // The count also covers pieces that were not stored, so it is capped before it bounds an index
  // into fields.
  const int nFields = nPieces < OD_SPEC_MAX_FIELDS ? nPieces : OD_SPEC_MAX_FIELDS;
  // The default serves only a field that is absent. In "0,12,,4" the third field is there but
  // empty, so nTransparency becomes 0, while nStates, past the end, stays 1.
  auto field = [&](int i, int nDefault) { return i < nFields ? ODAtoi(fields[i]) : nDefault; };
  switch (ODAtoi(fields[0])) {
    case 0:
      pSpec->kind = ODImageSpecKind::kThemeImage;
      pSpec->nId = field(1, 0);
      pSpec->nTransparency = field(2, -1);
      pSpec->nCells = field(3, 1);
      pSpec->nStates = field(4, 1);
      pSpec->nFrames = field(5, 1);
      pSpec->nDelay = field(6, 0);
      return TRUE;
    case 1:
      pSpec->kind = ODImageSpecKind::kAnimation;
      pSpec->strFile = fields[1];
      return TRUE;
    default:
      return FALSE;
  }
}

std::string ODResourceLibraryPath(const char* pszIniPath, const char* pszName) {
  const std::string name = pszName ? pszName : "";
  if (name.find_first_of("\\/:") != std::string::npos) return name;
  const std::string ini = pszIniPath ? pszIniPath : "";
  const size_t cut = ini.find_last_of("\\/");
  if (cut == std::string::npos) return ".\\" + name;
  // The separator stays with the folder: "skins/a.ini" and "x.dll" give "skins/x.dll".
  return ini.substr(0, cut + 1) + name;
}

namespace {

std::string Trim(const char* b, const char* e) {
  while (b < e && (*b == ' ' || *b == '\t' || *b == '\r')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) --e;
  return std::string(b, e);
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualNoCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

BOOL ODIniKeyIsEmpty(const char* pText, size_t cbText, const char* pszSection, const char* pszKey) {
  if (!pText || !pszSection || !pszKey) return FALSE;
  bool bInSection = false, bEmpty = false;
  const char* p = pText;
  const char* end = pText + cbText;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!eol) eol = end;
    const std::string line = Trim(p, eol);
    p = eol + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // A header without its closing bracket leaves the current section as it was.
      if (close != std::string::npos)
        bInSection = EqualNoCase(Trim(line.c_str() + 1, line.c_str() + close), pszSection);
      continue;
    }
    const size_t eq = line.find('=');
    if (!bInSection || eq == std::string::npos) continue;
    if (!EqualNoCase(Trim(line.c_str(), line.c_str() + eq), pszKey)) continue;
    // A ';' after the value starts a remark, so "ResFile= ;none" counts as empty.
    const size_t semi = line.find(';', eq + 1);
    const std::string value = Trim(line.c_str() + eq + 1,
                                   line.c_str() + (semi == std::string::npos ? line.size() : semi));
    // One value that is not empty settles the answer, even after empty ones. Otherwise the scan
    // runs to the end, since the key or its section may come again.
    if (!value.empty()) return FALSE;
    bEmpty = true;
  }
  return bEmpty ? TRUE : FALSE;
}
