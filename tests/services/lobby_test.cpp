// The launch mapping and the room record as the lobby makes them, and requests
// to the lobby window: all through the fake lobby program.
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_lobby.h"

#include "tests/services/win_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Process id and counter together give each call a new name, so a test cannot open the mapping of
// another one or of a parallel run.
std::string MappingName() {
  static unsigned n = 0;
  return "zq_test_launch_" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(n++);
}

// "key=value" out of a report line.
std::string Field(const std::string& line, const std::string& key) {
  // The space before the key keeps it from matching the end of a longer key.
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "<no " + key + ">";
  const size_t start = at + key.size() + 2;
  // The text is the only field that may hold spaces; it ends before " value=".
  const size_t end = key == "text" ? line.find(" value=", start) : line.find(' ', start);
  // The last field has no space after it and runs to the end of the line.
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Wine's ntdll exports this function and the one in Windows does not.
bool IsWine() {
  return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace

TEST(LaunchMapping, SampleRecord_FillsTheRecordSeatOneBasedThere) {
  const std::string name = MappingName();
  // The lobby object must outlive the read: Windows removes a named mapping once its last handle
  // and view are gone.
  FakeLobby lobby("--launch " + name + " sample");
  ASSERT_TRUE(lobby.started());
  const char* argv[] = {"zendral.exe", name.c_str()};
  ZQLaunchArgs a;
  ASSERT_TRUE(ParseLaunchParams(2, argv, &a));
  // The lobby writes seats from 1, so seat 3 there becomes 2 here.
  EXPECT_EQ(2, a.nSeat);
  EXPECT_STREQ("alice", a.szUserName);
  EXPECT_STREQ("127.0.0.1", a.szGameServer);
  EXPECT_EQ(8000, a.wGamePort);
  EXPECT_EQ(1, a.nHiddenStart);
}

TEST(LaunchMapping, FullTextFields_EndInsideTheirFields) {
  const std::string name = MappingName();
  FakeLobby lobby("--launch " + name + " unterminated");
  ASSERT_TRUE(lobby.started());
  ZQLaunchArgs a;
  ASSERT_TRUE(ZQReadLaunchMapping(name.c_str(), &a));
  EXPECT_EQ(19u, strnlen(a.szUserName, sizeof a.szUserName));
  EXPECT_EQ(255u, strnlen(a.szSpare, sizeof a.szSpare));
  EXPECT_EQ(15u, strnlen(a.szLevel, sizeof a.szLevel));
}

TEST(LaunchMapping, SeatZero_Fails) {
  const std::string name = MappingName();
  FakeLobby lobby("--launch " + name + " seat0");
  ASSERT_TRUE(lobby.started());
  ZQLaunchArgs a;
  EXPECT_FALSE(ZQReadLaunchMapping(name.c_str(), &a));
}

TEST(LaunchMapping, MappingShorterThanRecord_Fails) {
  const std::string name = MappingName();
  FakeLobby lobby("--launch " + name + " short");
  ASSERT_TRUE(lobby.started());
  ZQLaunchArgs a;
  const BOOL ok = ZQReadLaunchMapping(name.c_str(), &a);
  if (IsWine()) {
    // Known Wine difference: Wine maps the whole page behind a 100-byte
    // section, so the view succeeds; the bytes past the section read as zero.
    EXPECT_TRUE(ok);
    // The score lies far behind the first 100 bytes, so it comes from the zero part of the page.
    EXPECT_EQ(0, a.nScore);
  } else {
    EXPECT_FALSE(ok);
  }
}

TEST(RoomRecord, MappedReadOnlyWithLobbyWindowAndTicket) {
  FakeLobby lobby("--room");
  ASSERT_TRUE(lobby.started());
  ASSERT_TRUE(OpenRoomRecord());
  MEMORY_BASIC_INFORMATION mbi{};
  ASSERT_NE(0u, ::VirtualQuery(ZQRoomRecord(), &mbi, sizeof mbi));
  // Asks Windows for the page's real protection: a write through this view would fault instead of
  // changing the lobby's record.
  EXPECT_EQ(DWORD(PAGE_READONLY), mbi.Protect);
  EXPECT_EQ(lobby.window(), ZQLobbyWindow());
  // The ticket is read at its byte offset, as the record is mapped as plain bytes.
  EXPECT_STREQ("TICKET-123", reinterpret_cast<const char*>(ZQRoomRecord() + ZQ_ROOM_TICKET));
  CloseRoomRecord();
  EXPECT_EQ(nullptr, ZQRoomRecord());
}

TEST(SendToLobby, FortyCharacterText_Arrives31BytesAndNul) {
  FakeLobby lobby("--room");
  ASSERT_TRUE(lobby.started());
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  // No OpenRoomRecord comes before this: the call maps the record itself and lets it go again, as
  // the last check shows.
  ASSERT_TRUE(SendToLobby(text.c_str(), -7, 5));
  const auto requests = lobby.Requests();
  ASSERT_EQ(1u, requests.size());
  const std::string& r = requests[0];
  EXPECT_EQ("fff03001", Field(r, "data"));
  // 32 bytes of text, 4 of value and 4 of zero make 40.
  EXPECT_EQ("40", Field(r, "size"));
  EXPECT_EQ("5", Field(r, "wparam"));
  EXPECT_EQ(text.substr(0, 31), Field(r, "text"));
  EXPECT_EQ("-7", Field(r, "value"));
  EXPECT_EQ("0", Field(r, "zero"));
  // Byte 31 ends the text inside its 32 bytes.
  EXPECT_EQ("00", Field(r, "bytes").substr(62, 2));
  EXPECT_EQ(nullptr, ZQRoomRecord()) << "mapped for the call only";
}

TEST(SendToLobby, ShortTextIsZeroFilled) {
  FakeLobby lobby("--room");
  ASSERT_TRUE(lobby.started());
  ASSERT_TRUE(SendToLobby("pk", 1, 0));
  const auto requests = lobby.Requests();
  ASSERT_EQ(1u, requests.size());
  // Two hex digits stand for a byte: "pk" is 706b, 30 zero bytes fill the text up to 32, then come
  // the value 1 with its low byte first and four zero bytes. Stale memory in the unused part of
  // the text would show up here.
  EXPECT_EQ("706b" + std::string(60, '0') + "01000000" + "00000000", Field(requests[0], "bytes"));
}

// No fake lobby runs in this test, so there is no record to tell which window to ask.
TEST(SendToLobby, NoRoomRecord_Fails) { EXPECT_FALSE(SendToLobby("x", 1, 0)); }

TEST(SendToLobby, LobbyWindowGone_Fails) {
  FakeLobby lobby("--room");
  ASSERT_TRUE(lobby.started());
  // The view opened here keeps the record in memory after the lobby has ended, so the call meets a
  // record whose window no longer exists.
  ASSERT_TRUE(OpenRoomRecord());
  lobby.Stop();
  EXPECT_FALSE(SendToLobby("x", 1, 0));
  CloseRoomRecord();
}
