/*
 * Converts between calendar fields and time_t in the local time zone: the constructor packs fields
 * with mktime, and Format unpacks them through Local() for strftime.
 */
#include "afx/datetime.h"

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  struct tm t = {};
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMin;
  t.tm_sec = nSec;
  t.tm_isdst = nDST;
  m_time = ::mktime(&t);
}

struct tm CTime::Local() const {
  struct tm out = {};
#ifdef _WIN32
  localtime_s(&out, &m_time);
#else
  localtime_r(&m_time, &out);
#endif
  return out;
}

CString CTime::Format(const char* pszFormat) const {
  struct tm t = Local();
  char buf[256];
  // A result that does not fit buf makes strftime return 0, which gives an empty string.
  size_t n = ::strftime(buf, sizeof buf, pszFormat ? pszFormat : "", &t);
  return CString(buf, int(n));
}
