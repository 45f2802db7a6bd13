/*
 * Checks how CZQTimePeriodList parses period texts and places a moment before, inside or after
 * them. A text is either one range from start to end, or a date range and a daily time range
 * joined by the separator character. Add takes the text with a value, and FindCurrent and
 * AllExpired then search the stored periods. Moments are passed in where the result depends on
 * them, so those tests do not depend on the clock.
 */
#include "framework/services/zq_period_list.h"

#include <gtest/gtest.h>

namespace {

const ZQTimeStamp kToday = ZQMakeTime(2021, 6, 1);

std::string Describe(const ZQTimeStamp& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond);
  return buf;
}

CZQTimePeriodList::Where TestOne(const char* period, const ZQTimeStamp& t, char timeSep = ',') {
  CZQTimePeriodList list;
  // Has to be set before Add, which splits the text at this character.
  list.SetTimeSeparator(timeSep);
  EXPECT_TRUE(list.Add(period, 1, FALSE)) << period;
  // Add has already been reported as failed here; leaving early avoids asking an empty list for
  // its first element.
  if (list.GetCount() != 1) return CZQTimePeriodList::kBefore;
  return CZQTimePeriodList::Test(list.GetAt(0), t);
}

}  // namespace

TEST(PeriodList, DailyWindow_BeforeInsideAfter) {
  // The window is open from 20:00 to 22:00 on each June day. At 23:00 on the 10th the next one is
  // still to come, so the answer is kBefore; at 23:00 on the 30th none is left, so it is kAfter.
  const char* period = "2021.6.1-2021.6.30&20:00-22:00";
  struct Case {
    ZQTimeStamp t;
    CZQTimePeriodList::Where where;
  } cases[] = {
      {ZQMakeTime(2021, 6, 10, 21, 0), CZQTimePeriodList::kInside},
      {ZQMakeTime(2021, 6, 10, 19, 0), CZQTimePeriodList::kBefore},
      {ZQMakeTime(2021, 6, 10, 23, 0),
       CZQTimePeriodList::kBefore},  // the next day's window is to come
      {ZQMakeTime(2021, 6, 30, 23, 0), CZQTimePeriodList::kAfter},
      {ZQMakeTime(2021, 5, 31, 21, 0), CZQTimePeriodList::kBefore},
      {ZQMakeTime(2021, 7, 1, 21, 0), CZQTimePeriodList::kAfter},
  };
  for (const Case& c : cases) EXPECT_EQ(c.where, TestOne(period, c.t, '&')) << Describe(c.t);
}

TEST(PeriodList, TwoBareYears_CoverWholeYears) {
  // Short years count from 2000, so 9 and 10 mean 2009 and 2010. A missing month and day become
  // the first of January at the start and the last of December at the end.
  for (const char* period : {"2009-2010", "9-10"}) {
    CZQTimePeriodList list;
    ASSERT_TRUE(list.Add(period, 0, FALSE)) << period;
    EXPECT_EQ("2009-01-01 00:00:00", Describe(list.GetAt(0).stStart)) << period;
    EXPECT_EQ("2010-12-31 23:59:59", Describe(list.GetAt(0).stEnd)) << period;
  }
}

TEST(PeriodList, RangeWithoutEndTime_EndsAtLastSecondOfDay) {
  CZQTimePeriodList list;
  ASSERT_TRUE(list.Add("2021.6.1 20:00-2021.6.30", 0, FALSE));
  EXPECT_EQ("2021-06-01 20:00:00", Describe(list.GetAt(0).stStart));
  EXPECT_EQ("2021-06-30 23:59:59", Describe(list.GetAt(0).stEnd));
}

TEST(PeriodList, RangeBoundaries_AreInside) {
  // Both ends belong to the range, to the second: 2010-12-31 23:59:59 is still inside and the next
  // second is after.
  EXPECT_EQ(CZQTimePeriodList::kInside, TestOne("2009-2010", ZQMakeTime(2009, 1, 1, 0, 0, 0)));
  EXPECT_EQ(CZQTimePeriodList::kInside, TestOne("2009-2010", ZQMakeTime(2010, 12, 31, 23, 59, 59)));
  EXPECT_EQ(CZQTimePeriodList::kAfter, TestOne("2009-2010", ZQMakeTime(2011, 1, 1)));
  EXPECT_EQ(CZQTimePeriodList::kBefore, TestOne("2009-2010", ZQMakeTime(2008, 12, 31, 23, 59, 59)));
}

TEST(PeriodList, OutOfRangeParts_AreRefused) {
  // In order: month 13, day 0, hour 25, a year above the limit, no range at all, a missing start,
  // and a date of four parts.
  for (const char* bad : {"2021.13.1-2022", "2021.6.0-2022", "2021.6.1 25:00-2022", "10001-2022",
                          "2021", "-2021", "2021.1.1.1-2022"}) {
    CZQTimePeriodList list;
    EXPECT_FALSE(list.Add(bad, 0, FALSE)) << bad;
  }
}

TEST(PeriodList, SplitFormWithoutBothRanges_IsRefused) {
  // The first lacks the end of its time range, the second the end of its date range, and the third
  // has both but uses hour 25.
  for (const char* bad :
       {"2021.1.1-2021.2.1&20:00", "2021.1.1&20:00-21:00", "2021.1.1-2021.2.1&25:00-26:00"}) {
    CZQTimePeriodList list;
    list.SetTimeSeparator('&');
    EXPECT_FALSE(list.Add(bad, 0, FALSE)) << bad;
  }
}

TEST(PeriodList, Hour24AndMinute60_AreAccepted) {
  CZQTimePeriodList list;
  // The limits are inclusive: 24 and 60 pass, while hour 25 is refused in the tests above.
  EXPECT_TRUE(list.Add("2021.6.1 24:60-2021.6.2", 0, FALSE));
}

TEST(PeriodList, RejectEnded_RefusesPastAndReversedPeriods) {
  CZQTimePeriodList list;
  EXPECT_FALSE(list.Add("2020-2020", 0, TRUE, &kToday));
  EXPECT_FALSE(list.Add("2023-2022", 0, TRUE, &kToday));
  // Both moments lie after kToday, so only their order can be the reason for the refusal.
  EXPECT_FALSE(list.Add("2022.1.1 10:00-2022.1.1 9:00", 0, TRUE, &kToday));
  // Without a time the end is 23:59:59 of that day, which is later than kToday at midnight.
  EXPECT_TRUE(list.Add("2021.6.1-2021.6.1", 0, TRUE, &kToday)) << "ends today: not ended yet";
}

TEST(PeriodList, EmptyList_FindsNothingAndIsAllExpired) {
  CZQTimePeriodList list;
  // Both pointers may be null when the caller wants neither a given moment nor the value.
  EXPECT_FALSE(list.FindCurrent(nullptr, nullptr));
  EXPECT_TRUE(list.AllExpired());
}

TEST(PeriodList, FindCurrent_GivesValueOfFirstContainingPeriod) {
  CZQTimePeriodList list;
  ASSERT_TRUE(list.Add("2020-2020", 1, FALSE));
  ASSERT_TRUE(list.Add("2021-2022", 2, FALSE));
  // This period contains 15 June 2021 too and is the narrower one, but the order of adding
  // decides, so value 2 wins over 3.
  ASSERT_TRUE(list.Add("2021.6-2021.6", 3, FALSE));
  int value = 0;
  const ZQTimeStamp t = ZQMakeTime(2021, 6, 15);
  ASSERT_TRUE(list.FindCurrent(&t, &value));
  EXPECT_EQ(2, value);
}

TEST(PeriodList, AllExpired_OnlyWhenEveryPeriodIsOver) {
  CZQTimePeriodList list;
  ASSERT_TRUE(list.Add("2020-2020", 1, FALSE));
  const ZQTimeStamp t = ZQMakeTime(2021, 6, 15);
  EXPECT_TRUE(list.AllExpired(&t));
  // One period still running, here until the end of 2021, is enough to make the answer false.
  ASSERT_TRUE(list.Add("2021-2021", 2, FALSE));
  EXPECT_FALSE(list.AllExpired(&t));
  list.RemoveAll();
  EXPECT_EQ(0, list.GetCount());
}
