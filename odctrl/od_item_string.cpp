/*
 * Reads and edits a string of fields that carry their own text length. ParseField is the single
 * reader: the lookup, count, insert, delete and replace functions walk the string from its start
 * with it, since a field's position depends on the lengths before it. Damage in one field
 * therefore hides the fields after it. Writing goes through Format, which cuts the text with
 * CutLength, and edits change the string only after the walk has succeeded.
 */
#include "odctrl/od_item_string.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsLead936(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Reads "-?digits" at s[*pAt]; values outside 32 bits are damage.
bool ReadNumber(const std::string& s, size_t* pAt, int* pValue) {
  size_t at = *pAt;
  bool bNegative = false;
  if (at < s.size() && s[at] == '-') {
    bNegative = true;
    ++at;
  }
  long long value = 0;
  size_t nDigits = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
    value = value * 10 + (s[at] - '0');
    // Lets 2147483648 through, because -2147483648 is valid; the range check after the sign
    // rejects the positive one. Stopping here also keeps a long run of digits from overflowing
    // value.
    if (value > 0x7FFFFFFFLL + 1) return false;
    ++at;
    ++nDigits;
  }
  if (nDigits == 0) return false;
  if (bNegative) value = -value;
  if (value > 0x7FFFFFFFLL || value < -0x7FFFFFFFLL - 1) return false;
  *pValue = static_cast<int>(value);
  *pAt = at;
  return true;
}

// Parses one field at *pAt; on success *pAt is just past its separator.
bool ParseField(const std::string& s, size_t* pAt, ODCellField* pField) {
  size_t at = *pAt;
  if (at >= s.size() || s[at] != '(') return false;
  ++at;
  int values[5];
  for (int i = 0; i < 5; ++i) {
    if (!ReadNumber(s, &at, &values[i])) return false;
    const char expected = i < 4 ? ',' : ')';
    if (at >= s.size() || s[at] != expected) return false;
    ++at;
  }
  // Any negative length is read as -1, no text.
  const int nLength = values[4] < 0 ? -1 : values[4];
  const size_t nText = nLength < 0 ? 0 : static_cast<size_t>(nLength);
  // The first test keeps the subtraction in the second from wrapping, and the second leaves room
  // for the separator. In "(1,-1,-1,-1,3)a|b|" the text starts at 14, the separator is at 17 and
  // the next field would start at 18.
  if (nText > s.size() - at || s.size() - at - nText < 1 || s[at + nText] != '|') return false;
  if (pField) {
    pField->nImage = values[0];
    pField->nOverlay = values[1];
    pField->nCheck = values[2];
    pField->nColor = values[3];
    pField->nLength = nLength;
    pField->strText.assign(s, at, nText);
  }
  *pAt = at + nText + 1;
  return true;
}

}  // namespace

namespace ODItemString {

const std::string& BlankField() {
  static const std::string blank = "(-1,-1,-1,-1,-1)|";
  return blank;
}

std::string Blank(int nColumns) {
  std::string s;
  for (int i = 0; i < nColumns; ++i) s += BlankField();
  return s;
}

size_t CutLength(const char* psz, size_t nMax) {
  size_t n = 0;
  while (psz[n] != '\0') {
    // A lead byte right before the terminator counts as one byte, so the scan cannot step over the
    // end.
    const size_t nChar =
        IsLead936(static_cast<unsigned char>(psz[n])) && psz[n + 1] != '\0' ? 2 : 1;
    // With 254 bytes taken and nMax 255, a double-byte character is left out whole and the result
    // is 254.
    if (n + nChar > nMax) break;
    n += nChar;
  }
  return n;
}

std::string Format(int nImage, int nOverlay, int nCheck, int nColor, const char* pszText) {
  // Five numbers of up to 11 characters, six punctuation marks and the terminator need 62 bytes at
  // most.
  char head[80];
  const size_t nText = pszText ? CutLength(pszText, kODCellTextMax) : 0;
  std::snprintf(head, sizeof head, "(%d,%d,%d,%d,%d)", nImage, nOverlay, nCheck, nColor,
                pszText ? static_cast<int>(nText) : -1);
  std::string s = head;
  if (pszText) s.append(pszText, nText);
  s += '|';
  return s;
}

std::string Format(const ODCellField& field) {
  // Only the sign of nLength matters here; the length written is counted afresh from strText.
  return Format(field.nImage, field.nOverlay, field.nCheck, field.nColor,
                field.nLength < 0 ? nullptr : field.strText.c_str());
}

bool FindField(const std::string& s, int n, size_t* pBegin, size_t* pEnd) {
  if (n < 0) return false;
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    if (!ParseField(s, &at, nullptr)) return false;
  }
  const size_t begin = at;
  if (!ParseField(s, &at, nullptr)) return false;
  if (pBegin) *pBegin = begin;
  if (pEnd) *pEnd = at;
  return true;
}

int CountFields(const std::string& s) {
  size_t at = 0;
  int n = 0;
  while (at < s.size() && ParseField(s, &at, nullptr)) ++n;
  return n;
}

ODFieldRead ReadField(const std::string& s, int n, ODCellField* pField) {
  size_t begin = 0;
  if (!FindField(s, n, &begin, nullptr)) return ODFieldRead::kMissing;
  ODCellField field;
  // Cannot fail, as FindField has just parsed the same field.
  ParseField(s, &begin, &field);
  // An empty text has length 0, not -1, so such a field reads as kFilled.
  const bool bBlank = field.IsBlank();
  if (pField) *pField = field;
  return bBlank ? ODFieldRead::kBlank : ODFieldRead::kFilled;
}

bool InsertField(std::string& s, int n, const ODCellField& field) {
  size_t at = 0;
  if (n < 0) return false;
  // Field n itself is not parsed, which is what allows n equal to the count to append; a larger n
  // fails.
  for (int i = 0; i < n; ++i) {
    if (!ParseField(s, &at, nullptr)) return false;
  }
  s.insert(at, Format(field));
  return true;
}

bool DeleteField(std::string& s, int n) {
  size_t begin = 0, end = 0;
  if (!FindField(s, n, &begin, &end)) return false;
  s.erase(begin, end - begin);
  return true;
}

bool ReplaceField(std::string& s, int n, const ODCellField& field) {
  size_t begin = 0, end = 0;
  if (!FindField(s, n, &begin, &end)) return false;
  s.replace(begin, end - begin, Format(field));
  return true;
}

int CompareMbcs(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    unsigned int ca = *p, cb = *q;
    if (IsLead936(static_cast<unsigned char>(ca)) && p[1] != 0) ca = (ca << 8) | p[1];
    if (IsLead936(static_cast<unsigned char>(cb)) && q[1] != 0) cb = (cb << 8) | q[1];
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    // A joined pair is at least 0x8100 and a single byte at most 0xFF, so the value tells how far
    // to step. It also sorts double-byte characters after single bytes.
    p += ca > 0xFF ? 2 : 1;
    q += cb > 0xFF ? 2 : 1;
  }
}

}  // namespace ODItemString
