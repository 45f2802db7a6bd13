/*
 * Does the work of a byte string holding code page 936 text: searching, replacing, case mapping,
 * trimming, printf-style formatting and raw buffer access. Searches and case mapping walk from the
 * first byte through CharLen, because a trail byte cannot be recognised on its own and may equal
 * an ASCII letter. Positions and counts are bytes, not characters. The formatting functions meet
 * in FormatV, and ReleaseBuffer sets the length again after direct writes through GetBuffer.
 */
#include "afx/cstring.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Length of the character starting at s[i]: 2 for a lead byte with a trail behind it.
size_t CharLen(const std::string& s, size_t i) {
  // A lead byte that ends the string counts as 1, so a walk by CharLen never steps past s.size().
  return (afx::IsLeadByte936((unsigned char)s[i]) && i + 1 < s.size()) ? 2 : 1;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Byte offset of the first match of pat at or after start, on character boundaries only.
size_t FindAt(const std::string& s, const char* pat, size_t patLen, size_t start) {
  if (patLen == 0) return start <= s.size() ? start : std::string::npos;
  // The walk starts at 0 even for a later start, since boundaries are known only from the front.
  // If start is the trail byte of a character at 0, i goes 0, 2 and the search begins after that
  // character.
  size_t i = 0;
  while (i < start && i < s.size()) i += CharLen(s, i);
  for (; i + patLen <= s.size(); i += CharLen(s, i)) {
    if (std::memcmp(s.data() + i, pat, patLen) == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

int CString::Compare(const char* psz) const { return std::strcmp(m_str.c_str(), psz ? psz : ""); }

int CString::CompareNoCase(const char* psz) const {
  CString a(*this), b(psz);
  a.MakeLower();
  b.MakeLower();
  return a.Compare(b);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - nFirst); }

CString CString::Mid(int nFirst, int nCount) const {
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  if (nFirst >= GetLength()) return CString();
  // Subtracting avoids the overflow that nFirst + nCount could give for a huge nCount. For
  // "abcdef", Mid(4, 10) cuts nCount to 6 - 4 = 2 and gives "ef".
  if (nCount > GetLength() - nFirst) nCount = GetLength() - nFirst;
  return CString(m_str.substr(size_t(nFirst), size_t(nCount)));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  if (nCount >= GetLength()) return *this;
  return CString(m_str.substr(size_t(GetLength() - nCount)));
}

int CString::Find(char ch, int nStart) const {
  const char pat[1] = {ch};
  return Find(CString(pat, 1), nStart);
}

int CString::Find(const char* psz, int nStart) const {
  if (!psz || nStart < 0 || nStart > GetLength()) return -1;
  size_t r = FindAt(m_str, psz, std::strlen(psz), size_t(nStart));
  return r == std::string::npos ? -1 : int(r);
}

// Scans forward and keeps the last hit, because going backwards could take a trail byte for ch.
int CString::ReverseFind(char ch) const {
  int last = -1;
  for (size_t i = 0; i < m_str.size(); i += CharLen(m_str, i)) {
    if (m_str[i] == ch && CharLen(m_str, i) == 1) last = int(i);
  }
  return last;
}

int CString::FindOneOf(const char* pszSet) const {
  if (!pszSet) return -1;
  for (size_t i = 0; i < m_str.size(); i += CharLen(m_str, i)) {
    // strchr also finds the terminator of pszSet, so an embedded NUL has to be ruled out
    // separately.
    if (CharLen(m_str, i) == 1 && std::strchr(pszSet, m_str[i]) && m_str[i] != '\0') return int(i);
  }
  return -1;
}

int CString::Replace(char chOld, char chNew) {
  int n = 0;
  for (size_t i = 0; i < m_str.size(); i += CharLen(m_str, i)) {
    if (CharLen(m_str, i) == 1 && m_str[i] == chOld) {
      m_str[i] = chNew;
      ++n;
    }
  }
  return n;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
  // An empty pattern would match at pos forever without moving it.
  if (!pszOld || !*pszOld) return 0;
  const size_t oldLen = std::strlen(pszOld);
  const std::string repl = pszNew ? pszNew : "";
  std::string out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = FindAt(m_str, pszOld, oldLen, pos);
    if (hit == std::string::npos) break;
    out.append(m_str, pos, hit - pos);
    out += repl;
    // The search goes on behind the hit in the unchanged m_str, so inserted text is not scanned
    // again: "aba" with "a" replaced by "aa" becomes "aabaa" and n is 2.
    pos = hit + oldLen;
    ++n;
  }
  if (n) {
    out.append(m_str, pos, std::string::npos);
    m_str.swap(out);
  }
  return n;
}

int CString::Remove(char ch) {
  std::string out;
  int n = 0;
  for (size_t i = 0; i < m_str.size();) {
    size_t len = CharLen(m_str, i);
    if (len == 1 && m_str[i] == ch) {
      ++n;
    } else {
      out.append(m_str, i, len);
    }
    i += len;
  }
  m_str.swap(out);
  return n;
}

int CString::Insert(int nIndex, const char* psz) {
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetLength()) nIndex = GetLength();
  m_str.insert(size_t(nIndex), psz ? psz : "");
  return GetLength();
}

int CString::Insert(int nIndex, char ch) {
  const char s[2] = {ch, 0};
  return Insert(nIndex, s);
}

int CString::Delete(int nIndex, int nCount) {
  if (nIndex < 0) nIndex = 0;
  if (nCount > 0 && nIndex < GetLength()) m_str.erase(size_t(nIndex), size_t(nCount));
  return GetLength();
}

CString& CString::MakeLower() {
  for (size_t i = 0; i < m_str.size(); i += CharLen(m_str, i)) {
    if (CharLen(m_str, i) == 1) m_str[i] = LowerAscii(m_str[i]);
  }
  return *this;
}

CString& CString::MakeUpper() {
  for (size_t i = 0; i < m_str.size(); i += CharLen(m_str, i)) {
    if (CharLen(m_str, i) == 1) m_str[i] = UpperAscii(m_str[i]);
  }
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && IsSpace(m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}

// Going back byte by byte works here because the blanks in IsSpace lie below 0x40, the lowest
// trail byte of code page 936.
CString& CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && IsSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimLeft(const char* pszTargets) {
  if (!pszTargets) return *this;
  size_t i = 0;
  while (i < m_str.size() && m_str[i] != '\0' && std::strchr(pszTargets, m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight(const char* pszTargets) {
  if (!pszTargets) return *this;
  size_t n = m_str.size();
  while (n > 0 && m_str[n - 1] != '\0' && std::strchr(pszTargets, m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

// Formats into a separate buffer before m_str changes, so an argument may point to this string's
// own text. A failed conversion leaves the string empty.
void CString::FormatV(const char* pszFormat, va_list args) {
  va_list copy;
  // The first vsnprintf uses up its list, and a long result needs args for a second pass.
  va_copy(copy, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
  va_end(copy);
  if (n < 0) {
    m_str.clear();
  } else if (size_t(n) < sizeof small) {
    m_str.assign(small, size_t(n));
  } else {
    // n leaves out the terminator: 511 characters still fit small, 512 take a vector of 513.
    std::vector<char> big(size_t(n) + 1);
    std::vsnprintf(big.data(), big.size(), pszFormat, args);
    m_str.assign(big.data(), size_t(n));
  }
}

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  CString tail;
  tail.FormatV(pszFormat, args);
  va_end(args);
  m_str += tail.m_str;
}

char* CString::GetBuffer(int nMinLength) {
  // Added bytes are NUL, which is how ReleaseBuffer(-1) finds the end. "abc" with GetBuffer(10)
  // has length 10 until ReleaseBuffer() brings it back to 3, if nothing was written.
  if (nMinLength > GetLength()) m_str.resize(size_t(nMinLength));
  return &m_str[0];
}

char* CString::GetBufferSetLength(int nLength) {
  m_str.resize(nLength > 0 ? size_t(nLength) : 0);
  return &m_str[0];
}

// A length beyond the current size is ignored; the string is never extended here.
void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    m_str.resize(std::strlen(m_str.c_str()));
  } else if (size_t(nNewLength) <= m_str.size()) {
    m_str.resize(size_t(nNewLength));
  }
}

std::string AfxFormat(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  CString s;
  s.FormatV(pszFormat, args);
  va_end(args);
  return s.str();
}
