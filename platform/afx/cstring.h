// CString: an ANSI byte string in the program's code page (936).
// Searching and case mapping skip the trail bytes of double-byte characters.
#pragma once

#include "afx/types.h"

#include <cstdarg>
#include <string>

namespace afx {
// Code page 936: lead bytes 0x81..0xFE.
inline bool IsLeadByte936(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
}  // namespace afx

// Keeps its bytes in one std::string and converts implicitly both from and to const char*, so it
// can go straight into C functions. A null pointer given to the constructors, assignment, += or a
// comparison counts as an empty string. GetAt, SetAt and operator[] do not clamp: the caller keeps
// i within 0 to GetLength() - 1.
class CString {
 public:
  // attributes
  CString() = default;
  CString(const char* psz) : m_str(psz ? psz : "") {}  // NOLINT: MFC converts implicitly
  // Takes exactly nLength bytes, embedded NULs included, so p must have that many to read. A null
  // p or a length of 0 or less gives an empty string.
  CString(const char* p, int nLength) : m_str(p ? p : "", p && nLength > 0 ? size_t(nLength) : 0) {}
  CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? size_t(nRepeat) : 0, ch) {}
  CString(const std::string& s) : m_str(s) {}  // NOLINT

  int GetLength() const { return int(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  char GetAt(int i) const { return m_str[size_t(i)]; }
  void SetAt(int i, char ch) { m_str[size_t(i)] = ch; }
  char operator[](int i) const { return m_str[size_t(i)]; }
  // The pointer holds only until the string is next changed or destroyed.
  operator const char*() const { return m_str.c_str(); }  // NOLINT
  const char* GetString() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  // operations
  CString& operator=(const char* psz) {
    m_str = psz ? psz : "";
    return *this;
  }
  CString& operator=(char ch) {
    m_str.assign(1, ch);
    return *this;
  }
  CString& operator+=(const CString& s) {
    m_str += s.m_str;
    return *this;
  }
  CString& operator+=(const char* psz) {
    if (psz) m_str += psz;
    return *this;
  }
  CString& operator+=(char ch) {
    m_str += ch;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) {
    return CString(a.m_str + b.m_str);
  }
  friend CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
  }
  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  // The const char* overloads are needed because of the conversions in both directions: without
  // them s == "x" could turn s into a pointer or "x" into a CString, and the call would be
  // ambiguous.
  friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
  friend bool operator==(const char* a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

  int Compare(const char* psz) const;
  int CompareNoCase(const char* psz) const;

  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;

  int Find(char ch, int nStart = 0) const;
  int Find(const char* psz, int nStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* pszSet) const;

  int Replace(char chOld, char chNew);
  int Replace(const char* pszOld, const char* pszNew);
  int Remove(char ch);
  int Insert(int nIndex, const char* psz);
  int Insert(int nIndex, char ch);
  int Delete(int nIndex, int nCount = 1);

  CString& MakeLower();
  CString& MakeUpper();
  CString& TrimLeft();
  CString& TrimRight();
  // Cutting the tail first leaves fewer bytes for TrimLeft to move.
  CString& Trim() { return TrimRight().TrimLeft(); }
  CString& TrimLeft(const char* pszTargets);
  CString& TrimRight(const char* pszTargets);

  // The attribute counts the object itself as argument 1, so the format is 2 and its values start
  // at 3.
  void Format(const char* pszFormat, ...)
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void AppendFormat(const char* pszFormat, ...)
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // The caller owns args: it starts the list before the call and ends it after, as Format does.
  void FormatV(const char* pszFormat, va_list args);

  // Direct buffer access in the MFC manner: GetBuffer gives at least nMinLength
  // writable bytes plus a terminator; ReleaseBuffer takes the length back
  // (-1: up to the first NUL).
  char* GetBuffer(int nMinLength = 0);
  char* GetBufferSetLength(int nLength);
  void ReleaseBuffer(int nNewLength = -1);

  // Loads a string from the current resource module (Windows only).
  BOOL LoadString(UINT nID);

 private:
  // Its size is the string's length, so it may hold NULs, while functions that take a const char*
  // stop at the first one.
  std::string m_str;
};

// A std::string formatted like printf.
std::string AfxFormat(const char* pszFormat, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 1, 2)))
#endif
    ;
