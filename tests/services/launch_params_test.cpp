/*
 * Checks how the program's command line is sorted by its number of values. Thirteen values after
 * the program name fill the record directly, while a single one is taken as the name of a mapping
 * to read it from. The last test takes the program's real command line and expects a recorded
 * message box.
 */
#include "framework/services/zq_launch_params.h"

#include "tests/support/recording_msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ParseLaunchParams, ProgramAndThirteenValues_FillTheRecord) {
  const char* argv[] = {"zendral.exe", "5",    "alice", "Ali", "R1",   "7",  "tok",
                        "h",           "8000", "x",     "ch",  "9000", "L3", "1200"};
  ZQLaunchArgs a;
  ASSERT_TRUE(ParseLaunchParams(14, argv, &a));
  EXPECT_EQ(4, a.nSeat);
  EXPECT_EQ(0, a.nHiddenStart);
}

TEST(ParseLaunchParams, OtherCounts_Fail) {
  std::vector<const char*> argv(17, "1");
  // These counts include the program name. 2 is left out because one value names a mapping, 14 and
  // 15 because they carry thirteen and fourteen values.
  for (int argc : {1, 3, 13, 16, 17}) {
    ZQLaunchArgs a;
    EXPECT_FALSE(ParseLaunchParams(argc, argv.data(), &a)) << argc;
  }
}

TEST(ParseLaunchParams, OneValueNamingNoMapping_Fails) {
  const char* argv[] = {"zendral.exe", "zq_no_such_launch_mapping"};
  ZQLaunchArgs a;
  EXPECT_FALSE(ParseLaunchParams(2, argv, &a));
}

TEST(TakeLaunchArgs, NotStartedByTheLobby_ShowsString3013For10Seconds) {
  // The recorder must exist before the call, so that it catches the box.
  RecordingMessageBoxes boxes;
  // This test program is not started with the lobby's values.
  EXPECT_FALSE(ZQTakeLaunchArgs());
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(3013u, boxes.boxes[0].textId);
  EXPECT_EQ(UINT(MB_OK | MB_ICONHAND), boxes.boxes[0].style);
  EXPECT_EQ(10, boxes.boxes[0].seconds);
}
