/*
 * Checks that a time built from local calendar fields gives them back and that times order and
 * subtract in seconds.
 */
#include "afx/datetime.h"

#include <gtest/gtest.h>

TEST(CTime, FieldsAndFormat_RoundTripLocalTime) {
  CTime t(2021, 6, 10, 21, 5, 9);
  EXPECT_EQ(2021, t.GetYear());
  EXPECT_EQ(6, t.GetMonth());
  EXPECT_EQ(10, t.GetDay());
  EXPECT_EQ(21, t.GetHour());
  EXPECT_EQ(5, t.GetMinute());
  EXPECT_EQ(9, t.GetSecond());
  EXPECT_EQ(CString("20210610210509"), t.Format("%Y%m%d%H%M%S"));
}

TEST(CTime, Ordering_AndDifferenceInSeconds) {
  CTime a(2010, 12, 31, 23, 59, 59);
  CTime b(2011, 1, 1, 0, 0, 0);
  EXPECT_TRUE(a < b);
  EXPECT_EQ(1, b - a);
}

TEST(CTime, GetCurrentTime_IsNow) {
  // The clock is read on both sides of the call, so the test holds even when a second passes in
  // between.
  time_t before = time(nullptr);
  CTime now = CTime::GetCurrentTime();
  EXPECT_GE(now.GetTime(), before);
  EXPECT_LE(now.GetTime(), time(nullptr));
}
