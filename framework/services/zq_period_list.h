// Periods of use written as short date and time texts, tested against the
// local time: "2009-2010", "2021.6.1 20:00-2021.6.30", and the split form
// "2021.6.1-2021.6.30&20:00-22:00" (a range of days with a daily window).
#pragma once

#include "afx/types.h"

#include <vector>

// A date and time of day, laid out as a Windows SYSTEMTIME.
struct ZQTimeStamp {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
static_assert(sizeof(ZQTimeStamp) == 16, "SYSTEMTIME layout");

ZQTimeStamp ZQMakeTime(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0,
                       int nSecond = 0);
// The local time now.
ZQTimeStamp ZQLocalTimeNow();

struct ZQTimePeriod {
  ZQTimeStamp stStart;
  ZQTimeStamp stEnd;
  int nForm;  // 1 range, 2 range of days with a daily window
  int nValue;
};

class CZQTimePeriodList {
 public:
  enum { kFormRange = 1, kFormDaily = 2 };
  enum Where { kBefore = -1, kInside = 0, kAfter = 1 };

  // 0 or less: the defaults (4 items at first, 8 more at a time).
  explicit CZQTimePeriodList(int nInitial = 4, int nGrowBy = 8);
  virtual ~CZQTimePeriodList();

  void SetRangeSeparator(char ch) { m_chRange = ch; }
  void SetTimeSeparator(char ch) { m_chTime = ch; }

  // Parses a period and appends it. bRejectEnded also refuses a period whose
  // end date lies before today (pToday: the local date now when null) or
  // whose start lies after its end.
  BOOL Add(const char* pszPeriod, int nValue, BOOL bRejectEnded,
           const ZQTimeStamp* pToday = nullptr);
  // The value of the first period containing the time (null: now).
  BOOL FindCurrent(const ZQTimeStamp* pTime, int* pnValue) const;
  // Every period lies wholly before now (and an empty list).
  BOOL AllExpired(const ZQTimeStamp* pNow = nullptr) const;
  void RemoveAll();

  int GetCount() const { return int(m_items.size()); }
  const ZQTimePeriod& GetAt(int i) const { return m_items[size_t(i)]; }

  static Where Test(const ZQTimePeriod& period, const ZQTimeStamp& t);

 private:
  std::vector<ZQTimePeriod> m_items;
  int m_nGrowBy;
  char m_chRange = '-';
  char m_chTime = ',';
};
