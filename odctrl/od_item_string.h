// The list control's item string: one field per column, each
// "(image,overlay,check,colour,length)text|". Fields are read by the length
// they carry, so a "|" inside a cell's text is just text. Portable.
#pragma once

#include <string>

// Cell texts are stored cut to this many bytes.
constexpr int kODCellTextMax = 255;

struct ODCellField {
  int nImage = -1;    // frame in the image strip
  int nOverlay = -1;  // frame drawn over the image
  int nCheck = -1;    // check frame or kind of drawn check box
  int nColor = -1;    // palette index of the text colour
  int nLength = -1;   // -1: the cell has no text (not an empty one)
  std::string strText;

  bool IsBlank() const {
    return nImage == -1 && nOverlay == -1 && nCheck == -1 && nColor == -1 && nLength == -1;
  }
  bool HasText() const { return nLength >= 0; }
};

enum class ODFieldRead : int {
  kMissing = -1,  // no such field, or the string is damaged there
  kBlank = 0,     // all five numbers -1
  kFilled = 1,
};

namespace ODItemString {

// "(-1,-1,-1,-1,-1)|"
const std::string& BlankField();
// nColumns blank fields.
std::string Blank(int nColumns);
// The field as written: a null text writes length -1 and no text; a text is
// cut to kODCellTextMax bytes, never inside a double-byte character.
std::string Format(int nImage, int nOverlay, int nCheck, int nColor, const char* pszText);
std::string Format(const ODCellField& field);
// Byte span [*pBegin, *pEnd) of field n, the separator included.
bool FindField(const std::string& s, int n, size_t* pBegin, size_t* pEnd);
int CountFields(const std::string& s);
ODFieldRead ReadField(const std::string& s, int n, ODCellField* pField);
// Writes a field before field n (n equal to the field count appends).
bool InsertField(std::string& s, int n, const ODCellField& field);
bool DeleteField(std::string& s, int n);
bool ReplaceField(std::string& s, int n, const ODCellField& field);

// Code page 936 prefix of at most nMax bytes that does not split a character.
size_t CutLength(const char* psz, size_t nMax);
// _mbscmp of code page 936: double-byte characters compare as one unit.
int CompareMbcs(const char* a, const char* b);

}  // namespace ODItemString
