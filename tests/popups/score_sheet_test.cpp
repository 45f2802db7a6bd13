/*
 * Pins down how the score sheet turns round results into records, stores them and places its
 * scroll thumb. An entry's level comes from the places of two partners, so the level rule is
 * tested both alone and through MakeScoreRecord. In a ScoreBook index 0 is the newest round, and a
 * negative wheel delta moves to older ones. ScoreThumbTop follows the shown index, so its tests
 * turn the wheel first and then ask for the position.
 */
#include "table/popups/score_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

ScoreRecord Round(int n) {
  ScoreRecord r{};
  r.nRound = n;
  return r;
}

struct LevelCase {
  int a, b, expected;
};

TEST(ScoreLevelRule, PlacePairs_GiveTheTeamsLevels) {
  // Only a team holding first place rises: with second place by 3 levels, with third by 2, with
  // fourth by 1. Other pairs give -1, as do places that are equal or outside 1 to 4. The order of
  // the two places makes no difference.
  const LevelCase cases[] = {
      {1, 2, 3},  {2, 1, 3},  {1, 3, 2},  {3, 1, 2},  {1, 4, 1},  {4, 1, 1},  {2, 3, -1},
      {3, 4, -1}, {2, 4, -1}, {0, 1, -1}, {1, 0, -1}, {1, 1, -1}, {1, 5, -1}, {-1, 2, -1},
  };
  for (const LevelCase& c : cases)
    EXPECT_EQ(LevelUpForTeam(c.a, c.b), c.expected) << c.a << " and " << c.b;
}

TEST(ScoreTexts, PlacesAndLevels_InCodePage936) {
  EXPECT_EQ(PlaceName(1), "\xCD\xB7\xD3\xCE");
  EXPECT_EQ(PlaceName(4), "\xC4\xA9\xD3\xCE");
  EXPECT_EQ(PlaceName(0), "");
  EXPECT_EQ(PlaceName(5), "");
  EXPECT_EQ(LevelUpText(-1), "\xCA\xA7\xB0\xDC");
  // The literal is split because a hex escape swallows every hex digit after it, so an unbroken
  // \xFD3 would be one escape.
  EXPECT_EQ(LevelUpText(3),
            "\xC9\xFD"
            "3\xBC\xB6");
  EXPECT_EQ(LevelUpText(0), "");
  EXPECT_EQ(LevelUpText(4), "");
}

TEST(ScoreNames, LongerThanTenBytes_AreCutWithDots) {
  EXPECT_EQ(ShownScoreName("abcdefghij"), "abcdefghij");
  EXPECT_EQ(ShownScoreName("abcdefghijkl"), "abcdefghij...");
  // Nine ASCII bytes and a double-byte character: the character is not split.
  EXPECT_EQ(ShownScoreName("abcdefghi\xD5\xC5xy"), "abcdefghi...");
  EXPECT_EQ(ShownScoreName(nullptr), "");
}

TEST(ScoreRecordMaking, SidesGoInSheetOrder_WithTeamLevels) {
  const char* names[4] = {"right", "partner", "left", "me-with-a-very-long-name"};
  const int score[4] = {-10, 20, -30, 40};
  const int place[4] = {3, 1, 4, 2};
  const int dbl[4] = {0, 1, 0, 0};
  // The input runs right, partner, left, self and the sheet runs self, partner, left, right, so
  // input 3 becomes entry 0 and input 0 becomes entry 3.
  const auto r = MakeScoreRecord(0, names, score, place, dbl);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->nRound, 1);
  EXPECT_STREQ(r->aEntry[0].szName, "me-with-a-very-long");  // 19 bytes kept
  EXPECT_STREQ(r->aEntry[1].szName, "partner");
  EXPECT_STREQ(r->aEntry[2].szName, "left");
  EXPECT_STREQ(r->aEntry[3].szName, "right");
  EXPECT_EQ(r->aEntry[0].nRoundScore, 40);
  EXPECT_EQ(r->aEntry[1].nDouble, 1);
  EXPECT_EQ(r->aEntry[0].nLevelUp, 3);  // places 2 and 1
  EXPECT_EQ(r->aEntry[1].nLevelUp, 3);
  EXPECT_EQ(r->aEntry[2].nLevelUp, -1);  // places 4 and 3
  EXPECT_EQ(r->aEntry[3].nLevelUp, -1);
}

TEST(ScoreRecordMaking, WithoutScoresOrPlaces_NoRecord) {
  const int a[4] = {};
  EXPECT_FALSE(MakeScoreRecord(0, nullptr, nullptr, a, a));
  EXPECT_FALSE(MakeScoreRecord(0, nullptr, a, nullptr, a));
}

class ScoreBookThree : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 3; ++n) book.Add(Round(n));
  }
  ScoreBook book;
  static constexpr int kTop = 100, kTrack = 110, kStrip = 60;  // thumb 20 high
};

TEST_F(ScoreBookThree, Thumb_TopMiddleBottom) {
  ASSERT_EQ(book.Shown()->nRound, 3);
  EXPECT_EQ(ScoreThumbTop(book, kTop, kTrack, kStrip), kTop);
  ASSERT_TRUE(book.Wheel(-120));
  EXPECT_EQ(book.Shown()->nRound, 2);
  EXPECT_EQ(ScoreThumbTop(book, kTop, kTrack, kStrip), kTop + 20);
  ASSERT_TRUE(book.Wheel(-120));
  EXPECT_EQ(book.Shown()->nRound, 1);
  // The oldest round puts the thumb flush with the track's end, 100 + 110 - 20 = 190, not one more
  // step of 20 down at 140.
  EXPECT_EQ(ScoreThumbTop(book, kTop, kTrack, kStrip), kTop + kTrack - 20);
}

TEST_F(ScoreBookThree, WheelPastEitherEnd_ChangesNothing) {
  EXPECT_FALSE(book.Wheel(120));
  EXPECT_EQ(book.ShowIndex(), 0);
  book.Wheel(-120);
  book.Wheel(-120);
  EXPECT_FALSE(book.Wheel(-120));
  EXPECT_EQ(book.ShowIndex(), 2);
  EXPECT_EQ(book.Shown()->nRound, 1);
  EXPECT_TRUE(book.Wheel(120));
  EXPECT_EQ(book.ShowIndex(), 1);
  EXPECT_FALSE(book.Wheel(0));
}

TEST_F(ScoreBookThree, NewRound_KeepsTheShownIndex) {
  book.Wheel(-120);
  book.Add(Round(4));
  // The index counts from the newest, so adding round 4 pushes round 2 to index 2 and brings round
  // 3 to index 1.
  EXPECT_EQ(book.ShowIndex(), 1);
  EXPECT_EQ(book.Shown()->nRound, 3);
  book.ShowNewest();
  EXPECT_EQ(book.Shown()->nRound, 4);
}

TEST(ScoreBook, EmptyOrOneRound_NoThumbAndNothingShownOutside) {
  ScoreBook book;
  EXPECT_EQ(book.Shown(), nullptr);
  EXPECT_FALSE(book.Wheel(-120));
  EXPECT_FALSE(book.Wheel(120));
  EXPECT_FALSE(ScoreThumbTop(book, 100, 110, 60));
  book.Add(Round(1));
  EXPECT_FALSE(ScoreThumbTop(book, 100, 110, 60));
  EXPECT_EQ(book.At(1), nullptr);
  EXPECT_EQ(book.At(-1), nullptr);
}

TEST(ScoreBook, BeyondItsBound_DropsTheOldest) {
  ScoreBook book;
  for (size_t n = 1; n <= kMaxScoreRecords + 5; ++n) book.Add(Round(int(n)));
  EXPECT_EQ(book.Count(), kMaxScoreRecords);
  // Rounds 1 to 5 have been dropped, which leaves round 6 at the last index.
  EXPECT_EQ(book.At(int(kMaxScoreRecords) - 1)->nRound, 6);
  while (book.Wheel(-120)) {
  }
  EXPECT_EQ(book.ShowIndex(), int(kMaxScoreRecords) - 1);
}

}  // namespace
