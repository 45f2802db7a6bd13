/*
 * Turns period texts into start and end stamps and tells whether a time lies before, inside or
 * after them. Add splits a text at the separators in force at that moment, so these must be set
 * before it is called. The parsers fill missing parts with the earliest value for a start and the
 * latest for an end, so "2009-2010" runs from 2009.1.1 00:00:00 to 2010.12.31 23:59:59. Test does
 * the comparing for FindCurrent and AllExpired, which walk the items in the order they were added.
 */
#include "framework/services/zq_period_list.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to three numbers separated by anything that is not a digit. Returns the
// count, or -1 for more than three; a number too long to hold is kept large.
int ReadNumbers(const std::string& s, long out[3]) {
  int count = 0;
  for (size_t i = 0; i < s.size();) {
    if (!IsDigit(s[i])) {
      ++i;
      continue;
    }
    long v = 0;
    while (i < s.size() && IsDigit(s[i])) {
      // Digits stop counting once the value reaches 1000000, so a long cannot overflow and the
      // result is still far above every limit checked later.
      if (v < 1000000) v = v * 10 + (s[i] - '0');
      ++i;
    }
    // The array has three slots, so a fourth number fails the whole text instead of being dropped.
    if (count == 3) return -1;
    out[count++] = v;
  }
  return count;
}

// An end of "21.6" becomes 2021.6.31. Days are not checked against the month's length; that does
// no harm to the order, as the field-by-field comparison puts 6.31 after 6.30 and before 7.1.
bool ParseDate(const std::string& s, bool bEnd, ZQTimeStamp* t) {
  long n[3] = {0, 0, 0};
  int count = ReadNumbers(s, n);
  if (count < 1) return false;
  long year = n[0];
  if (year > 10000) return false;
  if (year < 100) year += 2000;
  long month = count >= 2 ? n[1] : (bEnd ? 12 : 1);
  long day = count >= 3 ? n[2] : (bEnd ? 31 : 1);
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  t->wYear = WORD(year);
  t->wMonth = WORD(month);
  t->wDay = WORD(day);
  return true;
}

// Empty text is valid and gives the edge of the day. An end of "22:00" becomes 22:00:59, so the
// whole last minute belongs to the period.
bool ParseTime(const std::string& s, bool bEnd, ZQTimeStamp* t) {
  long n[3] = {0, 0, 0};
  int count = ReadNumbers(s, n);
  if (count < 0) return false;
  long hour = count >= 1 ? n[0] : (bEnd ? 23 : 0);
  long minute = count >= 2 ? n[1] : (bEnd ? 59 : 0);
  long second = count >= 3 ? n[2] : (bEnd ? 59 : 0);
  if (hour > 24 || minute > 60 || second > 60) return false;
  t->wHour = WORD(hour);
  t->wMinute = WORD(minute);
  t->wSecond = WORD(second);
  return true;
}

// "date[ time]": the date, then after the first space the time.
bool ParseSide(const std::string& s, bool bEnd, ZQTimeStamp* t) {
  size_t space = s.find(' ');
  if (!ParseDate(s.substr(0, space), bEnd, t)) return false;
  return ParseTime(space == std::string::npos ? std::string() : s.substr(space + 1), bEnd, t);
}

int CompareDate(const ZQTimeStamp& a, const ZQTimeStamp& b) {
  if (a.wYear != b.wYear) return a.wYear < b.wYear ? -1 : 1;
  if (a.wMonth != b.wMonth) return a.wMonth < b.wMonth ? -1 : 1;
  if (a.wDay != b.wDay) return a.wDay < b.wDay ? -1 : 1;
  return 0;
}

int CompareTime(const ZQTimeStamp& a, const ZQTimeStamp& b) {
  if (a.wHour != b.wHour) return a.wHour < b.wHour ? -1 : 1;
  if (a.wMinute != b.wMinute) return a.wMinute < b.wMinute ? -1 : 1;
  if (a.wSecond != b.wSecond) return a.wSecond < b.wSecond ? -1 : 1;
  return 0;
}

int CompareStamp(const ZQTimeStamp& a, const ZQTimeStamp& b) {
  int c = CompareDate(a, b);
  return c ? c : CompareTime(a, b);
}

}  // namespace

// Weekday and milliseconds stay zero; the comparisons above do not look at them.
ZQTimeStamp ZQMakeTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
  ZQTimeStamp t;
  std::memset(&t, 0, sizeof t);
  t.wYear = WORD(nYear);
  t.wMonth = WORD(nMonth);
  t.wDay = WORD(nDay);
  t.wHour = WORD(nHour);
  t.wMinute = WORD(nMinute);
  t.wSecond = WORD(nSecond);
  return t;
}

ZQTimeStamp ZQLocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  ZQTimeStamp t =
      ZQMakeTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  t.wDayOfWeek = WORD(tm.tm_wday);
  return t;
}

CZQTimePeriodList::CZQTimePeriodList(int nInitial, int nGrowBy)
    : m_nGrowBy(nGrowBy > 0 ? nGrowBy : 8) {
  m_items.reserve(size_t(nInitial > 0 ? nInitial : 4));
}

CZQTimePeriodList::~CZQTimePeriodList() = default;

void CZQTimePeriodList::RemoveAll() {
  m_items.clear();
  m_items.shrink_to_fit();
}

BOOL CZQTimePeriodList::Add(const char* pszPeriod, int nValue, BOOL bRejectEnded,
                            const ZQTimeStamp* pToday) {
  if (!pszPeriod) return FALSE;
  // Only the first 127 characters are read; anything longer is cut before parsing.
  std::string text(pszPeriod, strnlen(pszPeriod, 127));
  size_t lead = text.find_first_not_of(' ');
  text.erase(0, lead == std::string::npos ? text.size() : lead);

  ZQTimePeriod item;
  std::memset(&item, 0, sizeof item);
  item.nValue = nValue;
  // The time separator alone decides the form. With '&', "2021.6.1-2021.6.30&20:00-22:00" is
  // daily: the dates and the window share the two stamps, giving 2021.6.1 20:00:00 and 2021.6.30
  // 22:00:59.
  const size_t timeSep = text.find(m_chTime);
  if (timeSep == std::string::npos) {
    item.nForm = kFormRange;
    const size_t range = text.find(m_chRange);
    if (range == std::string::npos) return FALSE;
    // ParseSide splits at the first space, so in "2009 - 2010" the space before 2010 would leave
    // an empty date and refuse the period.
    size_t endStart = range + 1;
    while (endStart < text.size() && !IsDigit(text[endStart])) ++endStart;
    if (!ParseSide(text.substr(0, range), false, &item.stStart) ||
        !ParseSide(text.substr(endStart), true, &item.stEnd))
      return FALSE;
  } else {
    item.nForm = kFormDaily;
    const std::string dates = text.substr(0, timeSep), times = text.substr(timeSep + 1);
    const size_t dateRange = dates.find(m_chRange), timeRange = times.find(m_chRange);
    if (dateRange == std::string::npos || timeRange == std::string::npos) return FALSE;
    if (!ParseDate(dates.substr(0, dateRange), false, &item.stStart) ||
        !ParseDate(dates.substr(dateRange + 1), true, &item.stEnd) ||
        !ParseTime(times.substr(0, timeRange), false, &item.stStart) ||
        !ParseTime(times.substr(timeRange + 1), true, &item.stEnd))
      return FALSE;
  }
  if (bRejectEnded) {
    const ZQTimeStamp today = pToday ? *pToday : ZQLocalTimeNow();
    // Only dates are compared here, so a period that ended earlier today is still accepted.
    if (CompareDate(item.stEnd, today) < 0) return FALSE;
    if (CompareStamp(item.stStart, item.stEnd) > 0) return FALSE;
  }
  if (m_items.size() == m_items.capacity()) m_items.reserve(m_items.size() + size_t(m_nGrowBy));
  m_items.push_back(item);
  return TRUE;
}

// With the daily example, 21:00 on June 15 is inside, 22:30 that day is before the next window,
// and 22:30 on June 30 is after the period.
CZQTimePeriodList::Where CZQTimePeriodList::Test(const ZQTimePeriod& p, const ZQTimeStamp& t) {
  if (p.nForm == kFormDaily) {
    if (CompareDate(t, p.stStart) < 0) return kBefore;
    if (CompareDate(t, p.stEnd) > 0) return kAfter;
    if (CompareTime(t, p.stStart) < 0) return kBefore;
    if (CompareTime(t, p.stEnd) <= 0) return kInside;
    // Past today's window: over on the last day, else the next window is to come.
    return CompareDate(t, p.stEnd) == 0 ? kAfter : kBefore;
  }
  if (CompareStamp(t, p.stStart) < 0) return kBefore;
  if (CompareStamp(t, p.stEnd) > 0) return kAfter;
  return kInside;
}

// Where periods overlap, the one added first wins. The value is left untouched when none matches.
BOOL CZQTimePeriodList::FindCurrent(const ZQTimeStamp* pTime, int* pnValue) const {
  const ZQTimeStamp t = pTime ? *pTime : ZQLocalTimeNow();
  for (const ZQTimePeriod& p : m_items) {
    if (Test(p, t) == kInside) {
      if (pnValue) *pnValue = p.nValue;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CZQTimePeriodList::AllExpired(const ZQTimeStamp* pNow) const {
  const ZQTimeStamp t = pNow ? *pNow : ZQLocalTimeNow();
  for (const ZQTimePeriod& p : m_items) {
    if (Test(p, t) != kAfter) return FALSE;
  }
  return TRUE;
}
