// The application's portable rules: the crash reporter's switch and the theme
// pictures by id.
#include "game/app_settings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CrixSwitch, ValuesGiveTheSwitchAndTheAutoReport) {
  struct Case {
    const char* pszValue;
    int nOn;
    int nAuto;  // -1: left as it was
  } cases[] = {
      {"0", 0, -1},  {"", 0, -1},   {"abc", 0, -1}, {"x", 0, -1},  {"0,1", 0, -1},
      {"1,0", 1, 0}, {"1,1", 1, 1}, {"2,1", 2, 1},  {"2,5", 2, 5}, {"1", 1, 0},
  };
  for (const Case& c : cases) {
    int nAuto = -1;
    EXPECT_EQ(c.nOn, ZQParseCrixSwitch(c.pszValue, &nAuto)) << c.pszValue;
    EXPECT_EQ(c.nAuto, nAuto) << c.pszValue;
  }
  EXPECT_EQ(0, ZQParseCrixSwitch(nullptr, nullptr));
}

TEST(ResPicFormat, KnownIdsNameTheirPictures_OthersNone) {
  EXPECT_STREQ("%s\\theme\\respic\\Talk_win.bmp", ZQResPicFormat(173));
  EXPECT_STREQ("%s\\theme\\respic\\start.png", ZQResPicFormat(29722));
  EXPECT_EQ(nullptr, ZQResPicFormat(170));
  EXPECT_EQ(nullptr, ZQResPicFormat(0));
}

}  // namespace
