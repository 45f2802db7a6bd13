// The syntax of theme values: numbers, "#R#G#B" colours, "(x,y)" points, image
// specifications and comma-separated fields. Portable; every read is bounded.
#pragma once

#include "afx/types.h"

#include <cstddef>
#include <string>

// Number, colour and point values count with at most this many characters.
constexpr size_t OD_THEME_VALUE_MAX = 255;
// Each field of an image description is held in a buffer of this size.
constexpr size_t OD_SPEC_FIELD_SIZE = 512;
constexpr int OD_SPEC_MAX_FIELDS = 7;

// The Windows colour value of red, green and blue, each cut to its low 8 bits.
constexpr COLORREF ODMakeColor(unsigned r, unsigned g, unsigned b) {
  return COLORREF((r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16));
}

// The C atoi rule (blanks, a sign, leading digits; none gives 0), wrapping at
// 32 bits instead of overflowing.
int ODAtoi(const char* pszText);
// A number, or with a leading "#" a colour; an empty or null text gives nDefault.
int ODParseValue(const char* pszText, int nDefault);
// "#%d#%d#%d": a component that is missing or unreadable counts 0.
COLORREF ODParseColor(const char* pszText);
// "(%d,%d)": coordinates that cannot be read count 0. FALSE only for an empty
// or null text, which leaves both coordinates alone.
BOOL ODParsePoint(const char* pszText, int* pnX, int* pnY);

// Cuts pszText at every cSep; copies the first pieces (at most nMax) into
// ppszFields, each cut to cbField - 1 bytes and terminated. Returns the number
// of pieces (separators + 1, also past nMax); nMax 0 or a null text gives 0.
int ODSplitString(char cSep, const char* pszText, int nMax, char* const* ppszFields,
                  size_t cbField);

enum class ODImageSpecKind { kThemeImage = 0, kAnimation = 1, kNone = -1 };

// An image description: "0,id[,transparency,cells,states,frames,delay]" or
// "1,file".
struct ODImageSpec {
  ODImageSpecKind kind = ODImageSpecKind::kNone;
  int nId = 0;
  int nTransparency = -1;
  int nCells = 1;
  int nStates = 1;
  int nFrames = 1;
  int nDelay = 0;
  std::string strFile;
};
// FALSE (kind kNone) for an empty text, fewer than two fields or another kind.
BOOL ODParseImageSpec(const char* pszSpec, ODImageSpec* pSpec);

// The file of the theme's resource library: a bare name (no folder part) is
// taken from the ini file's folder only, never searched for; a name with a
// folder part as it stands. An ini path without a folder means the current one.
std::string ODResourceLibraryPath(const char* pszIniPath, const char* pszName);

// TRUE when a plain ini text names the key in the section only with empty
// values (which the in-memory ini does not store, as if the key were missing).
BOOL ODIniKeyIsEmpty(const char* pText, size_t cbText, const char* pszSection, const char* pszKey);
