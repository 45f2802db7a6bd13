/*
 * Checks how one comma-separated skin line is read into a ZQSkinLine, judged against a time that
 * the test passes in. The cases separate faults that refuse the whole line, such as a missing
 * field or a skin id that is not one folder name, from a bad or ended period, which still gives a
 * parsed line but with an empty period list.
 */
#include "framework/services/zq_skin_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A fixed time keeps 2021 current and 2019-2020 ended on whatever day the tests run.
const ZQTimeStamp kNow = ZQMakeTime(2021, 6, 10, 12, 0);
}

TEST(SkinLine, SevenFields_AreStored) {
  ZQSkinLine line;
  ASSERT_TRUE(ZQParseSkinLine(
      "1,Zendral_skin_1,spring,2021.6.1-2021.6.30&10:00-22:00,Spring Pack,1.0.2.3,3", &line,
      &kNow));
  EXPECT_EQ(1, line.nFlag);
  EXPECT_STREQ("Zendral_skin_1", line.szIdentify);
  EXPECT_STREQ("spring", line.szSkinId);
  EXPECT_STREQ("Spring Pack", line.szPackName);
  EXPECT_STREQ("1.0.2.3", line.szVersion);
  EXPECT_EQ(3, line.nPathFlags);
  ASSERT_EQ(1, line.periods.GetCount());
  EXPECT_EQ(int(CZQTimePeriodList::kFormDaily), line.periods.GetAt(0).nForm);
}

TEST(SkinLine, MissingSeventhField_Fails) {
  ZQSkinLine line;
  EXPECT_FALSE(ZQParseSkinLine("1,id,skin,2021-2022,pack,1.0.0.1", &line, &kNow));
}

TEST(SkinLine, PathFlags_KeepOnlyBits1_2And8) {
  struct Case {
    const char* flags;
    // 15 is 8 + 4 + 2 + 1; dropping the 4 leaves 11, and a lone 4 leaves 0.
    int kept;
  } cases[] = {{"4", 0}, {"9", 9}, {"15", 11}, {"2", 2}};
  for (const Case& c : cases) {
    ZQSkinLine line;
    ASSERT_TRUE(ZQParseSkinLine((std::string("1,id,skin,2021-2022,p,1.0.0.1,") + c.flags).c_str(),
                                &line, &kNow));
    EXPECT_EQ(c.kept, line.nPathFlags) << c.flags;
  }
}

TEST(SkinLine, EndedOrBadPeriod_LineStillParsesWithNoPeriod) {
  for (const char* period : {"2019-2020", "nonsense"}) {
    ZQSkinLine line;
    ASSERT_TRUE(ZQParseSkinLine((std::string("1,id,skin,") + period + ",p,1.0.0.1,1").c_str(),
                                &line, &kNow));
    EXPECT_EQ(0, line.periods.GetCount()) << period;
  }
}

TEST(SkinLine, SkinIdThatIsNoSingleFolderName_IsRefused) {
  for (const char* id : {"..", "..\\..\\Windows", "a/b", "c:", "", "x\\y"}) {
    ZQSkinLine line;
    EXPECT_FALSE(ZQParseSkinLine((std::string("1,id,") + id + ",2021-2022,p,1.0.0.1,1").c_str(),
                                 &line, &kNow))
        << "'" << id << "'";
  }
}

TEST(SkinLine, EachLineGetsItsOwnPeriodList) {
  ZQSkinLine line;
  ASSERT_TRUE(ZQParseSkinLine("1,id,a,2021-2022,p,1.0.0.1,1", &line, &kNow));
  // The same object is parsed into again. The count must stay 1, not grow to 2, and a period that
  // has yet to start at kNow is kept.
  ASSERT_TRUE(ZQParseSkinLine("1,id,b,2023-2024,p,1.0.0.1,1", &line, &kNow));
  ASSERT_EQ(1, line.periods.GetCount());
  EXPECT_EQ(2023, line.periods.GetAt(0).stStart.wYear);
}
