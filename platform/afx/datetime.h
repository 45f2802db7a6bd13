// CTime: seconds since 1970 in local time, formatted with strftime.
#pragma once

#include "afx/cstring.h"

#include <ctime>

// Holds a single time_t. The field getters each call Local() and convert afresh, while comparisons
// and differences work on the raw value and ignore the time zone.
class CTime {
 public:
  CTime() = default;
  // Explicit, so a plain integer does not silently become a time.
  explicit CTime(time_t t) : m_time(t) {}
  // Local date and time; nDST -1 lets the C runtime decide.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

  static CTime GetCurrentTime() { return CTime(::time(nullptr)); }
  time_t GetTime() const { return m_time; }
  // struct tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  int GetDayOfWeek() const { return Local().tm_wday + 1; }  // 1 = Sunday
  CString Format(const char* pszFormat) const;

  bool operator==(const CTime& o) const { return m_time == o.m_time; }
  bool operator!=(const CTime& o) const { return m_time != o.m_time; }
  bool operator<(const CTime& o) const { return m_time < o.m_time; }
  bool operator<=(const CTime& o) const { return m_time <= o.m_time; }
  bool operator>(const CTime& o) const { return m_time > o.m_time; }
  bool operator>=(const CTime& o) const { return m_time >= o.m_time; }
  // A plain count of seconds, negative when o is later.
  time_t operator-(const CTime& o) const { return m_time - o.m_time; }

 private:
  struct tm Local() const;
  time_t m_time = 0;
};
