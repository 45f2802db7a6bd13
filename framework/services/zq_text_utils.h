// Small text helpers shared by the services: code page 936 aware cutting and
// comparing, the C runtime's number readers with fixed widths, version texts,
// list readers and path pieces. Portable: no window code.
#pragma once

#include "afx/types.h"

#include <cstddef>
#include <string>

// ---- code page 936 -------------------------------------------------------------

// The longest prefix of at most nMaxBytes bytes of psz (stopping at its NUL) that
// does not end inside a double-byte character.
size_t ZQMbcsPrefixLength(const char* psz, size_t nMaxBytes);
// lstrcpyn with double-byte care: copies at most nSize - 1 bytes, always ends the
// copy with a NUL (nothing happens for nSize 0). Returns the bytes copied.
size_t ZQCopyText(char* pszDest, size_t nSize, const char* pszSrc);
// ASCII letters compared without case; double-byte characters compared exactly.
int ZQCompareNoCase(const char* a, const char* b);
inline bool ZQEqualNoCase(const char* a, const char* b) { return ZQCompareNoCase(a, b) == 0; }
// ASCII letters lowered in place, trail bytes left alone.
void ZQMakeLower(char* psz);

// ---- numbers ------------------------------------------------------------------

// atol / atoi of a 32-bit C runtime: leading blanks and a sign, decimal digits,
// 0 for no number; out-of-range values are clamped instead of undefined.
int32_t ZQAtol(const char* psz);
// "0x"/"0X" then hexadecimal digits (wrapping in 32 bits), else decimal as ZQAtol.
int ParseIntHexOrDec(const char* pszText);
// Reads the next integer of a list separated by spaces and/or commas; returns the
// rest of the list, or null when the text is absent or nothing is left.
const char* NextListInt(const char* pszText, int* pnValue);

// ---- versions -----------------------------------------------------------------

// "a.b.c.d", or "a,b,c,d" when the text has no '.'; missing parts are 0.
void ParseVersion4(const char* pszText, WORD awParts[4]);
// Up to four dotted numbers, each kept in 8 bits: a << 24 | b << 16 | c << 8 | d.
DWORD PackDottedVersion(const char* pszText);
// "%d.%02d.%d.%d" of a file version's two halves.
std::string ZQFormatFullVersion(DWORD dwMS, DWORD dwLS);
// "%d.%02d" and " Beta%d" with the fourth number unless that number is 255.
std::string ZQFormatShortVersion(DWORD dwMS, DWORD dwLS);
// The resource library belongs to the program when its internal name starts
// with the program's and ends with "Resource".
bool ZQInternalNameMatches(const char* pszProgram, const char* pszLibrary);

// ---- searching ----------------------------------------------------------------

// Where pszPart first occurs in pszText without regard to case (each text taken
// up to 1023 bytes), or null.
const char* FindNoCase(const char* pszText, const char* pszPart);
// The last position at or before nStart (-1: the end) where the pattern occurs;
// -1 when there is none or either text is empty. Positions inside a double-byte
// character are not examined.
int ReverseFindText(const char* pszText, const char* pszPattern, int nStart);

// ---- paths --------------------------------------------------------------------

// Cuts the path in place before its last '\' or ':'. 0 for no path, and for a
// path holding neither (nothing is cut then), else 1.
int CutLastPathPart(char* pszPath);
// One folder name and nothing more: not empty, not "." or "..", no "..", and no
// '\', '/' or ':' outside double-byte characters.
bool ZQIsPlainFolderName(const char* pszName);
// The language ini that holds the port-80 relay ports, seen from the program's
// folder: beside a "\share" in it, else in "Share" beside the program's folder.
std::string ZQP80IniPathFromFolder(const char* pszProgramFolder);

// ---- theme values -------------------------------------------------------------

// A theme value as a number or a Windows colour (see the theme readers).
int ZQThemeColorFromText(const char* pszValue, int nDefault);
// A theme value as one or two integers; unset parts keep the caller's values.
void ZQThemePairFromText(const char* pszValue, int* pnFirst, int* pnSecond);

// ---- shortening with "..." ----------------------------------------------------

// The buffer a shortened text is written into: the kept bytes, "..." and the
// terminating zero all fit in it.
constexpr size_t ZQ_ELLIPSIS_BUFFER = 1024;
constexpr size_t ZQ_ELLIPSIS_MAX_KEEP = ZQ_ELLIPSIS_BUFFER - 4;

// Width of the first nBytes bytes of a text, in the caller's units.
typedef int (*ZQMeasureTextFn)(void* pContext, const char* pText, int nBytes);
// How many bytes of the text to keep before "..." so that it fits nWidth with
// nExtra to spare; the whole length when it fits unchanged. A shortened text
// keeps at most ZQ_ELLIPSIS_MAX_KEEP bytes, and at least the first character.
size_t ZQEllipsisKeepLength(const char* pszText, size_t nLength, int nWidth, int nExtra,
                            ZQMeasureTextFn pfnMeasure, void* pContext, bool* pbShortened);
