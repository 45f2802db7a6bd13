/*
 * Checks how the launch record is filled, from a list of text values or from a raw block of the
 * same layout. Both ways turn a seat of 1 to 8 into 0 to 7 and end each text inside its fixed
 * field. Tests of the first way change one entry of a valid sample and go through Fill, so a
 * failure points to that entry. Tests of the second way build the block by hand, with a valid seat
 * wherever something else is being checked.
 */
#include "framework/services/zq_launch_args.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A complete set without the optional fourteenth value. Position gives a value its meaning, so
// tests replace entries by index: 0 is the seat, 7 the game port, 12 the score.
std::vector<std::string> SampleValues() {
  return {"5", "alice", "Ali", "R1", "7", "tok", "h", "8000", "x", "ch", "9000", "L3", "1200"};
}

// The pointers lead into the caller's strings and are used only during the call.
BOOL Fill(const std::vector<std::string>& values, ZQLaunchArgs* args) {
  std::vector<const char*> v;
  for (const auto& s : values) v.push_back(s.c_str());
  return ZQLaunchArgsFromValues(int(v.size()), v.data(), args);
}

}  // namespace

TEST(LaunchArgs, ThirteenValues_FillEveryFieldAndNoHiddenStart) {
  ZQLaunchArgs a;
  ASSERT_TRUE(Fill(SampleValues(), &a));
  EXPECT_EQ(4, a.nSeat);
  EXPECT_STREQ("alice", a.szUserName);
  EXPECT_STREQ("Ali", a.szNickName);
  EXPECT_STREQ("R1", a.szRoomName);
  EXPECT_EQ(7, a.wLoginNo);
  EXPECT_STREQ("tok", a.szLoginText);
  EXPECT_STREQ("h", a.szGameServer);
  EXPECT_EQ(8000, a.wGamePort);
  EXPECT_STREQ("x", a.szSpare);
  EXPECT_STREQ("ch", a.szChatServer);
  EXPECT_EQ(9000, a.wChatPort);
  EXPECT_STREQ("L3", a.szLevel);
  EXPECT_EQ(1200, a.nScore);
  EXPECT_EQ(0, a.nHiddenStart);
}

TEST(LaunchArgs, FourteenthValueOne_SetsHiddenStartAtOffset488) {
  auto values = SampleValues();
  values.push_back("1");
  ZQLaunchArgs a;
  ASSERT_TRUE(Fill(values, &a));
  int32_t atOffset = 0;
  // Reading by offset instead of by field name pins the layout itself, since the lobby's raw
  // record is read with the same one.
  std::memcpy(&atOffset, reinterpret_cast<const char*>(&a) + 488, 4);
  EXPECT_EQ(1, atOffset);
}

TEST(LaunchArgs, UserNameOf25Characters_Keeps19BytesAndNul) {
  auto values = SampleValues();
  values[1] = "abcdefghijklmnopqrstuvwxy";
  ZQLaunchArgs a;
  ASSERT_TRUE(Fill(values, &a));
  // The field has 20 bytes and the last is kept for the NUL, so 19 of the 25 characters stay.
  EXPECT_STREQ("abcdefghijklmnopqrs", a.szUserName);
}

TEST(LaunchArgs, ChineseNameTooLong_IsCutBetweenWholeCharacters) {
  auto values = SampleValues();
  // Ten characters of two bytes: the 20-byte field keeps nine of them.
  std::string name;
  for (int i = 0; i < 10; ++i) name += "\xD6\xD0";
  values[2] = name;
  ZQLaunchArgs a;
  ASSERT_TRUE(Fill(values, &a));
  // Nineteen bytes would fit, but the nineteenth would be the first half of the tenth character.
  // The cut goes back to 18.
  EXPECT_EQ(18u, std::strlen(a.szNickName));
}

TEST(LaunchArgs, Port70000_KeepsLow16Bits) {
  auto values = SampleValues();
  values[7] = "70000";
  ZQLaunchArgs a;
  ASSERT_TRUE(Fill(values, &a));
  // 70000 - 65536 leaves 4464; a port that is too large is not refused.
  EXPECT_EQ(70000 & 0xFFFF, a.wGamePort);
}

TEST(LaunchArgs, NumbersThatAreNoNumbers_CountZero) {
  auto values = SampleValues();
  values[12] = "lots";
  ZQLaunchArgs a;
  ASSERT_TRUE(Fill(values, &a));
  EXPECT_EQ(0, a.nScore);
}

TEST(LaunchArgs, WrongNumberOfValues_Fails) {
  // Only 13 and 14 values are accepted. All of them are "1", a valid seat, so the count alone
  // causes the failure.
  for (size_t count : {0u, 1u, 12u, 15u, 16u}) {
    std::vector<std::string> values(count, "1");
    ZQLaunchArgs a;
    EXPECT_FALSE(Fill(values, &a)) << count << " values";
  }
}

TEST(LaunchArgs, SeatOutsideOneToEight_Fails) {
  // Texts that are no numbers count as zero and so fall outside the range too.
  for (const char* seat : {"0", "9", "-1", "abc", ""}) {
    auto values = SampleValues();
    values[0] = seat;
    ZQLaunchArgs a;
    EXPECT_FALSE(Fill(values, &a)) << "seat '" << seat << "'";
  }
}

TEST(LaunchArgs, SeatsOneAndEight_AreTheEnds) {
  auto values = SampleValues();
  ZQLaunchArgs a;
  values[0] = "1";
  ASSERT_TRUE(Fill(values, &a));
  EXPECT_EQ(0, a.nSeat);
  values[0] = "8";
  ASSERT_TRUE(Fill(values, &a));
  EXPECT_EQ(7, a.nSeat);
}

TEST(LaunchRecord, FromMapping_SeatIsOneBasedThere) {
  ZQLaunchArgs in;
  std::memset(&in, 0, sizeof in);
  in.nSeat = 6;
  std::strcpy(in.szUserName, "bob");
  ZQLaunchArgs out;
  ASSERT_TRUE(ZQLaunchArgsFromRecord(&in, sizeof in, &out));
  EXPECT_EQ(5, out.nSeat);
  EXPECT_STREQ("bob", out.szUserName);
}

TEST(LaunchRecord, UnterminatedTexts_AreEndedInsideTheirFields) {
  ZQLaunchArgs in;
  std::memset(&in, 'x', sizeof in);
  // The fill leaves no NUL anywhere and ruins the seat as well. A valid seat is put back so that
  // the record is accepted.
  in.nSeat = 1;
  ZQLaunchArgs out;
  ASSERT_TRUE(ZQLaunchArgsFromRecord(&in, sizeof in, &out));
  // One less than the field's size means that the NUL stands in its last byte. strnlen stays
  // inside the field even if there were none.
  EXPECT_EQ(19u, strnlen(out.szUserName, sizeof out.szUserName));
  EXPECT_EQ(19u, strnlen(out.szNickName, sizeof out.szNickName));
  EXPECT_EQ(39u, strnlen(out.szRoomName, sizeof out.szRoomName));
  EXPECT_EQ(39u, strnlen(out.szLoginText, sizeof out.szLoginText));
  EXPECT_EQ(39u, strnlen(out.szGameServer, sizeof out.szGameServer));
  EXPECT_EQ(255u, strnlen(out.szSpare, sizeof out.szSpare));
  EXPECT_EQ(39u, strnlen(out.szChatServer, sizeof out.szChatServer));
  EXPECT_EQ(15u, strnlen(out.szLevel, sizeof out.szLevel));
}

TEST(LaunchRecord, SeatZeroOrShortRecord_Fails) {
  ZQLaunchArgs in;
  std::memset(&in, 0, sizeof in);
  ZQLaunchArgs out;
  EXPECT_FALSE(ZQLaunchArgsFromRecord(&in, sizeof in, &out));
  // With a valid seat only the missing last byte can cause the failure.
  in.nSeat = 1;
  EXPECT_FALSE(ZQLaunchArgsFromRecord(&in, sizeof in - 1, &out));
}
