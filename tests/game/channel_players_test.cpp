// The channel entry's placement of the players and the room attributes.
#include "game/channel_players.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how channel entries are turned into players placed by side, and how the room's attribute
// text fills the settings. Entry builds one record as the channel sends it, and Table holds the
// two arrays ZQPlacePlayers writes, made new for each call so that nothing carries over. The room
// tests read the text first and, where they check the derived times, call ZQFinishRoomSettings
// after it.
ZQChannelPlayer Entry(int nSeat, const char* pszName, int nGender = 0) {
  ZQChannelPlayer e{};
  e.dwSeat = uint32_t(nSeat) | 0x03A80000u;  // a code page in the high half
  std::strncpy(e.szUserName, pszName, sizeof e.szUserName - 1);
  std::strncpy(e.szShowName, pszName, sizeof e.szShowName - 1);
  e.dwGender = uint32_t(nGender);
  return e;
}

struct Table {
  PlayerInfo players[4] = {};
  int genders[4] = {};
};

TEST(ChannelPlayers, OwnSeat1_PutsEachSeatAtItsSide) {
  const ZQChannelPlayer e[4] = {Entry(0, "alice"), Entry(1, "bob"), Entry(2, "carol", 1),
                                Entry(3, "dave")};
  Table t;
  // The own player goes to side 3 and the others follow by seat: seat 2 to side 0, seat 3 to side
  // 1 and seat 0 to side 2.
  ASSERT_TRUE(ZQPlacePlayers(e, 4, 1, t.players, t.genders));
  EXPECT_STREQ("bob", t.players[3].szUserName);
  EXPECT_STREQ("dave", t.players[1].szUserName);
  EXPECT_STREQ("carol", t.players[0].szUserName);
  EXPECT_STREQ("alice", t.players[2].szUserName);
  // Only the low half of dwSeat is the seat; the code page above it must be gone.
  EXPECT_EQ(2, t.players[0].wSeat);
  EXPECT_EQ(-1, t.players[0].nPlace);
  // Carol is on side 0 but at seat 2, so the genders are not kept by side.
  EXPECT_EQ(1, t.genders[2]);
}

TEST(ChannelPlayers, TwoEntriesOnOneSeat_LeaveASideEmpty) {
  const ZQChannelPlayer e[4] = {Entry(0, "a"), Entry(1, "b"), Entry(1, "c"), Entry(3, "d")};
  Table t;
  // Nobody has seat 2, so side 1 would stay empty.
  EXPECT_FALSE(ZQPlacePlayers(e, 4, 0, t.players, t.genders));
}

TEST(ChannelPlayers, CountsOutsideOneToFour_AreRefused) {
  ZQChannelPlayer e[6] = {Entry(0, "a"), Entry(1, "b"), Entry(2, "c"),
                          Entry(3, "d"), Entry(4, "e"), Entry(5, "f")};
  // The array holds six entries, so even the refused counts stay within it.
  for (int n : {0, 5, 6}) {
    Table t;
    EXPECT_FALSE(ZQPlacePlayers(e, n, 0, t.players, t.genders)) << n;
  }
}

TEST(ChannelPlayers, SeatBeyondTheTable_IsRefused) {
  const ZQChannelPlayer e[4] = {Entry(0, "a"), Entry(1, "b"), Entry(2, "c"), Entry(9, "d")};
  Table t;
  EXPECT_FALSE(ZQPlacePlayers(e, 4, 0, t.players, t.genders));
}

TEST(ChannelPlayers, NameFillingItsField_IsCutInsideTheRecord) {
  ZQChannelPlayer e[1] = {Entry(0, "a")};
  // Fills the field to its last byte, leaving no terminator.
  std::memset(e[0].szUserName, 'x', sizeof e[0].szUserName);
  Table t;
  ASSERT_TRUE(ZQPlacePlayers(e, 1, 0, t.players, t.genders));
  // With a single player the own entry lands at index 0, not 3.
  EXPECT_EQ(19u, std::strlen(t.players[0].szUserName));
}

TEST(RoomAttributes, ThreeValues_SetTheFirstAndThird) {
  ZQRoomSettings r;
  // Commas and spaces both separate values. The second value, 0, sets nothing, and the third is
  // the 45.
  const char text[] = "2, 0 45";
  ZQReadRoomAttributes(text, int(sizeof text - 1), &r);
  ZQFinishRoomSettings(&r);
  EXPECT_EQ(2, r.m_nRoomSet);
  EXPECT_EQ(45, r.m_nOverTime);
  EXPECT_EQ(45, r.m_nOverTimeSaved);
  EXPECT_EQ(1, r.m_nRoomValue4);
  EXPECT_EQ(30, r.m_nReadyTime);
  EXPECT_EQ(30, r.m_nCommonTime);
  EXPECT_EQ(30, r.m_nFirstPlayTime);
  EXPECT_EQ(30, r.m_nSettleTime);
}

TEST(RoomAttributes, NoText_LeavesDefaultsAndThirtySecondTimes) {
  ZQRoomSettings r;
  ZQReadRoomAttributes(nullptr, 0, &r);
  ZQFinishRoomSettings(&r);
  EXPECT_EQ(60, r.m_nOverTime);
  EXPECT_EQ(30, r.m_nReadyTime);
}

TEST(RoomAttributes, SixteenValues_FillTheirPositionsAndDropTheOthers) {
  ZQRoomSettings r;
  const char text[] = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
  ZQReadRoomAttributes(text, int(sizeof text - 1), &r);
  const int actual[] = {r.m_nRoomSet,     r.m_nOverTime,   r.m_nRoomValue4, r.m_nRoomValue7,
                        r.m_nRoomValue8,  r.m_nSettleTime, r.m_nReadyTime,  r.m_nRoomLevel,
                        r.m_nRoomValue12, r.m_bAllowExit,  r.m_nCommonTime, r.m_nFirstPlayTime};
  // Values 2, 5, 6 and 15 have no setting, and the seventeenth lies past the last position.
  const int expected[] = {1, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 16};
  for (size_t i = 0; i < sizeof expected / sizeof *expected; ++i)
    EXPECT_EQ(expected[i], actual[i]) << "setting " << i;
}

TEST(RoomAttributes, TextWithoutTerminator_IsReadWithinItsLength) {
  ZQRoomSettings r;
  const char text[] = {'5', ',', '9', '9'};
  // The length of 3 ends the text after "5,9", so the last character must not be read.
  ZQReadRoomAttributes(text, 3, &r);
  EXPECT_EQ(5, r.m_nRoomSet);
}

}  // namespace
