// The interconnect proxy's names, proxy lines and log lines.
#include "framework/net/zq_teln_proxy_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TelnNames, ScrambledAsHexOfTheKeyedBytes) {
  const std::string s = ZQTelnScrambleName("Setting", true);
  EXPECT_EQ(14u, s.size());
  // 'S' (0x53) ^ 0x37 = 0x64
  EXPECT_EQ("64", s.substr(0, 2));
  EXPECT_EQ("Setting", ZQTelnScrambleName("Setting", false));
  EXPECT_EQ("", ZQTelnScrambleName("", true));
  // '8' is 0x38 ^ 0x37 = 0x0F and '0' is 0x30 ^ 0x37 = 0x07, written as two hex digits each.
  EXPECT_EQ("0F070707", ZQTelnScrambleName("8000", true));
}

TEST(TelnLines, AddressThenThePortsItServes) {
  std::string address;
  EXPECT_TRUE(ZQTelnLineServesPort("10.1.1.1;7000;8000", 8000, &address));
  EXPECT_EQ("10.1.1.1", address);
  // 80000 begins with 8000 but is another port: the whole number has to match.
  EXPECT_FALSE(ZQTelnLineServesPort("10.1.1.1;7000;80000", 8000, &address));
  EXPECT_FALSE(ZQTelnLineServesPort("10.1.1.1", 8000, &address));
  EXPECT_TRUE(ZQTelnLineServesPort((std::string(50, 'a') + ";1").c_str(), 1, &address));
  // An address of 50 characters is cut to 39.
  EXPECT_EQ(39u, address.size());
}

TEST(TelnLog, StampPidAndMessage) {
  std::tm t = {};
  // tm counts years from 1900 and months from 0, so month 2 is March and prints as 03.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  EXPECT_EQ("24/03/07 09:05:03    42 [x]\n", ZQTelnLogLine(t, 42, "[x]"));
  // An id longer than the five places is printed whole.
  EXPECT_EQ("24/03/07 09:05:03 123456 m\n", ZQTelnLogLine(t, 123456, "m"));
}

}  // namespace
